// The list of the timing screen's notice: a time stays however many come after it, unreadable
// lines only count and make room for nothing but older noise, and a box that listed the times
// takes only them away.
#include "devices/onlinezeit.h"
#include "devices/verworfenliste.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Verworfenliste, ZeitenBleibenUnlesbaresZaehltNur)
{
    Verworfenliste l;
    for (int i = 1; i <= 5; ++i) {
        l.zeit(QStringLiteral("Zeit %1").arg(i));
        for (int k = 0; k < i; ++k)
            l.unlesbar(QStringLiteral("x%1").arg(i));
    }
    const QStringList zeiten{"Zeit 1", "Zeit 2", "Zeit 3", "Zeit 4", "Zeit 5"};
    const QStringList unlesbar{"Zeile nicht lesbar: x3 (3 Zeilen in Folge)",
                               "Zeile nicht lesbar: x4 (4 Zeilen in Folge)",
                               "Zeile nicht lesbar: x5 (5 Zeilen in Folge)"};
    EXPECT_EQ(l.zeilen(), QStringList({zeiten[0], zeiten[1], zeiten[2], unlesbar[0], zeiten[3], unlesbar[1], zeiten[4],
                                       unlesbar[2]}));
    EXPECT_EQ(l.zeiten(), zeiten);

    l.zeitenGesehen();
    EXPECT_EQ(l.zeilen(), unlesbar);
    EXPECT_TRUE(l.zeiten().isEmpty());
    l.zeit(QStringLiteral("Zeit 6"));
    l.gesehen();
    EXPECT_TRUE(l.leer());
}

// A line without a start number (automatic mode, where its racer is not known) says so.
TEST(Verworfenliste, OhneStartnummer)
{
    EXPECT_EQ(ZeitablageText({QStringLiteral("r"), 0, 19.99}, QStringLiteral("kaputt")),
              "Zeit nicht zugeordnet – Kurs rot, ohne Startnummer, Zeit 19,99: kaputt");
    EXPECT_EQ(ZeitablageText({QStringLiteral("b"), 12, 25.31}, QStringLiteral("kaputt")),
              "Zeit nicht zugeordnet – Kurs blau, Startnummer 12, Zeit 25,31: kaputt");
}

TEST(Verworfenliste, VermerkNachLaufUndArt)
{
    Verworfenliste l;
    // Racer 7 given up in the final's run 1 and in a semi-final's run 2, racer 8 in the final.
    const Zeitplatz finale{1, 2, 1, 1, 1, 7}, halbfinale{1, 4, 1, 1, 2, 7}, anderer{1, 2, 1, 1, 1, 8};
    const QString rot7 = ZeitablageText({QStringLiteral("r"), 7, 21.0}, QStringLiteral("Datei belegt"));
    const QString blau7 = ZeitablageText({QStringLiteral("b"), 7, 22.0}, QStringLiteral("Datei belegt"));
    const QString rot8 = ZeitablageText({QStringLiteral("r"), 8, 24.0}, QStringLiteral("Datei belegt"));
    const QString ohne7 = ZeitablageText({QString(), 7, 23.0}, QStringLiteral("ohne Kurs"));
    const QString getippt = QStringLiteral("Getippte Zeit nicht gespeichert – Startnummer 7");
    l.zeit(rot7, finale);
    l.zeit(blau7, halbfinale);
    l.zeit(rot8, anderer);
    l.zeit(ohne7);
    l.zeit(getippt);
    l.auswahl(QStringLiteral("Ausscheidung „Dis“ nicht übernommen"));
    l.unlesbar(QStringLiteral("x"));

    // A time entered for racer 7 in the final's run 1 marks that time alone: not his other heat's, not
    // another racer's, not a time whose run is not known.
    const Zeitplatzstand drin{Zeitplatzstand::Art::Eingetragen, QStringLiteral("inzwischen eingetragen: Zeit 21,00")};
    EXPECT_EQ(l.offenePlaetze(), (std::vector<Zeitplatz>{finale, halbfinale, anderer}));
    EXPECT_EQ(l.vermerken(finale, drin), 1);
    EXPECT_EQ(l.vermerken({}, drin), 0) << "no run names nobody";
    EXPECT_EQ(l.offenePlaetze(), (std::vector<Zeitplatz>{halbfinale, anderer}));
    EXPECT_EQ(l.vonHandZeiten(), QStringList{rot7 + " – inzwischen eingetragen: Zeit 21,00"});
    EXPECT_EQ(l.zeilen().at(0), rot7 + " – inzwischen eingetragen: Zeit 21,00") << "the band marks it too";
    EXPECT_EQ(l.vermerken(finale, {}), 0) << "entered since stays so";

    // Racer 8 left the final: still a time to type, with where he is now; back again, the mark goes.
    const Zeitplatzstand weg{Zeitplatzstand::Art::Verlassen, QStringLiteral("inzwischen nicht mehr im Heat: …")};
    EXPECT_EQ(l.vermerken(anderer, weg), 1);
    EXPECT_EQ(l.vermerken(anderer, weg), 0) << "nothing changed";
    EXPECT_EQ(l.offeneZeiten(), QStringList({blau7, rot8 + " – inzwischen nicht mehr im Heat: …", ohne7, getippt}));
    EXPECT_EQ(l.offenePlaetze(), (std::vector<Zeitplatz>{halbfinale, anderer})) << "asked again";
    EXPECT_EQ(l.vermerken(anderer, {}), 1);
    EXPECT_EQ(l.offeneZeiten(), QStringList({blau7, rot8, ohne7, getippt}));

    EXPECT_EQ(l.auswahlen(), QStringList{QStringLiteral("Ausscheidung „Dis“ nicht übernommen")});
    EXPECT_EQ(l.zeiten().size(), 5) << "the times as given, without the walks";

    l.zeitenGesehen();
    EXPECT_EQ(l.zeilen(), QStringList{QStringLiteral("Zeile nicht lesbar: x")});
}

// The box of closing is titled by the first kind it lists, in the order of its headings: times to type,
// entries walked to, times waiting, times entered since, held times by what became of them (not stored,
// not known, stored); it lists nothing for unreadable lines alone.
TEST(Verworfenliste, SchliesstextTiteltNachDemErstenTeil)
{
    using A = Verworfenliste::Ausgang;
    const Zeitplatz platz{1, 2, 1, 1, 1, 7};
    const QString zeit = QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer 7, Zeit 21,00: kaputt");
    const QString auswahl = QStringLiteral("Ausscheidung „Dis“ nicht übernommen");
    const Zeitplatzstand drin{Zeitplatzstand::Art::Eingetragen, QStringLiteral("inzwischen eingetragen: Zeit 21,00")};
    const QString offen = "Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n" + zeit;
    const QString gewandert = "Diese Auswahl wurde nicht übernommen:\n\n" + auswahl;
    const QString eingetragen =
        "Diese Zeit wurde inzwischen von Hand eingetragen:\n\n" + zeit + " – inzwischen eingetragen: Zeit 21,00";
    // A held time of each outcome, at places of its own.
    const QString wartet = QStringLiteral("Zeit wartet auf ihren Platz – Kurs blau, Zeit 22,00, für Finale, blau: "
                                          "Der nächste Heat wartet auf die von Hand einzutragende Zeit von …");
    const QString kopf = QStringLiteral("Kurs blau, Zeit 22,00, für Finale, blau");
    const QString gefunden = "Zeit hat ihren Platz gefunden – " + kopf;
    const Laufplatz warteplatz{1, 2, 1, 1, 1, 0, u'b'};
    const struct {
        A ausgang;
        QString vermerk, text;
    } gehalten[] = {
        {A::NichtGespeichert, "nicht gespeichert: schon ein Ergebnis",
         "Diese wartende Zeit hat ihren Platz gefunden und wurde nicht gespeichert:\n\n" + gefunden
             + " – nicht gespeichert: schon ein Ergebnis"},
        {A::Unbekannt, "inzwischen erledigt",
         "Diese wartende Zeit wartet nicht mehr:\n\n" + gefunden + " – inzwischen erledigt"},
        {A::Gespeichert, "gespeichert für Startnummer 4",
         "Diese wartende Zeit hat ihren Platz gefunden:\n\n" + gefunden + " – gespeichert für Startnummer 4"},
    };
    const QString wartend = "Diese Zeit wartet auf ihren Platz und wird gespeichert, sobald er feststeht:\n\n" + wartet;
    const struct {
        const char* fall;
        bool offen, auswahl, eingetragen;
        std::vector<int> gehalten; // indexes into `gehalten`; -1: still waiting
        QString titel, text;
    } faelle[] = {
        {"to type", true, false, false, {}, "Zeiten nicht gespeichert", offen},
        {"to type and walked", true, true, false, {}, "Zeiten nicht gespeichert", offen + "\n\n" + gewandert},
        {"walked", false, true, false, {}, "Auswahl nicht übernommen", gewandert},
        {"walked and entered", false, true, true, {}, "Auswahl nicht übernommen", gewandert + "\n\n" + eingetragen},
        {"entered", false, false, true, {}, "Zeiten inzwischen eingetragen", eingetragen},
        {"waiting and entered",
         false,
         false,
         true,
         {-1},
         "Zeiten warten auf ihren Platz",
         wartend + "\n\n" + eingetragen},
        {"held, not stored", false, false, false, {0}, "Wartende Zeiten nicht gespeichert", gehalten[0].text},
        {"held, not known", false, false, false, {1}, "Wartende Zeiten erledigt", gehalten[1].text},
        {"held, stored", false, false, false, {2}, "Wartende Zeiten gespeichert", gehalten[2].text},
        {"held, stored and not",
         false,
         false,
         false,
         {2, 0},
         "Wartende Zeiten nicht gespeichert",
         gehalten[0].text + "\n\n" + gehalten[2].text},
        {"entered and held",
         false,
         false,
         true,
         {2},
         "Zeiten inzwischen eingetragen",
         eingetragen + "\n\n" + gehalten[2].text},
        {"nothing", false, false, false, {}, "", ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        Verworfenliste l;
        l.unlesbar(QStringLiteral("x"));
        if (f.offen)
            l.zeit(zeit);
        if (f.auswahl)
            l.auswahl(auswahl);
        if (f.eingetragen) {
            l.zeit(zeit, platz);
            l.vermerken(platz, drin);
        }
        int n = 0;
        for (const int g : f.gehalten) {
            Laufplatz p = warteplatz;
            p.rennen += n++;
            l.gehalten(wartet, p);
            if (g >= 0) {
                EXPECT_EQ(l.gehaltenErledigt(p, kopf, gehalten[g].vermerk, gehalten[g].ausgang), 1);
            }
        }
        const Verworfenliste::Schliesstext s = l.schliesstext();
        EXPECT_EQ(s.titel, f.titel);
        EXPECT_EQ(s.text, f.text);
    }
}
