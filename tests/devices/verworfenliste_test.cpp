// The list of the timing screen's notice: a time stays however many come after it, unreadable
// lines only count and make room for nothing but older noise, and a box that listed the times
// takes only them away.
#include "devices/onlinezeit.h"
#include "devices/verworfenliste.h"

#include <gtest/gtest.h>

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
// entries walked to, times entered since; it lists nothing for unreadable lines alone.
TEST(Verworfenliste, SchliesstextTiteltNachDemErstenTeil)
{
    const Zeitplatz platz{1, 2, 1, 1, 1, 7};
    const QString zeit = QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer 7, Zeit 21,00: kaputt");
    const QString auswahl = QStringLiteral("Ausscheidung „Dis“ nicht übernommen");
    const Zeitplatzstand drin{Zeitplatzstand::Art::Eingetragen, QStringLiteral("inzwischen eingetragen: Zeit 21,00")};
    const QString offen = "Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n" + zeit;
    const QString gewandert = "Diese Auswahl wurde nicht übernommen:\n\n" + auswahl;
    const QString eingetragen =
        "Diese Zeit wurde inzwischen von Hand eingetragen:\n\n" + zeit + " – inzwischen eingetragen: Zeit 21,00";
    const struct {
        const char* fall;
        bool offen, auswahl, eingetragen;
        QString titel, text;
    } faelle[] = {
        {"to type", true, false, false, "Zeiten nicht gespeichert", offen},
        {"to type and walked", true, true, false, "Zeiten nicht gespeichert", offen + "\n\n" + gewandert},
        {"walked", false, true, false, "Auswahl nicht übernommen", gewandert},
        {"walked and entered", false, true, true, "Auswahl nicht übernommen", gewandert + "\n\n" + eingetragen},
        {"entered", false, false, true, "Zeiten inzwischen eingetragen", eingetragen},
        {"nothing", false, false, false, "", ""},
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
        const Verworfenliste::Schliesstext s = l.schliesstext();
        EXPECT_EQ(s.titel, f.titel);
        EXPECT_EQ(s.text, f.text);
    }
}
