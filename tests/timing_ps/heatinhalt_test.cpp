// Two stations on one file: a store step stores only while the file holds what it depends on as
// this station last read it: a step for one racer the heat's racers, its course and his own rows, a
// step for the whole heat every row and the winner too. A refused step says what changed and leaves
// the list as the file holds it, so that the same step taken again stores.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/psstationen.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/rennbild.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// An own file of one run with four racers "Eins Max" to "Vier Max": two semi-finals (1 v 2, 3 v 4)
// and their final, start numbers as the ids.
class HeatinhaltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PSEinLaufOeffnen(z, ordner.path());
        z.Ausfahrenbisplatz = 2;
        z.LaufDG1 = "r";
        z.UebernahmeModus = QStringLiteral("STARTNR");
        const char* namen[] = {"Eins", "Zwei", "Drei", "Vier"};
        for (int i = 1; i <= 4; ++i)
            v().ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,vorname,id_gruppe,startnr) values "
                           "(?,?,'Max',0,?)",
                           {i, namen[i - 1], i});
        for (const auto& h : {std::array{4, 1, 1, 2}, std::array{4, 2, 3, 4}, std::array{2, 1, -1, -1}})
            v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2,sieger) values (0,?,1,?,'r',?,?,0)",
                           {h[0], h[1], h[2], h[3]});
        PSListeOeffnen(z);
    }
    Verbindung& v() { return *z.BewerbVerbindung; }
    int wert(const char* sql) { return v().wert(QString::fromLatin1(sql)).alsInt(); }

    // Another program instance on the same file stores a time typed for racer `id` of the listed
    // heat `heat`, through its own store step.
    void andereStationTippt(int heat, int id, double zeit)
    {
        Torvidazustand andere = PSAndereStation(z);
        PSLaufauftrag a;
        a.heat = andere.Heatliste[static_cast<size_t>(heat)];
        a.id = {id, id == a.heat.id_teilnehmer1 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
        ASSERT_TRUE(PSLaufSpeichern(andere, a).abgelehnt().isEmpty());
    }
    // What the screen's cells of racer `id` in run `lauf` of the listed heat `heat` give the rules:
    // the boxes as this station last showed them (its picture), the rows read now, as the screen
    // reads them.
    PSEingabe zellen(int id, double zeit, int lauf = 1, int heat = 0)
    {
        PSEingabe e;
        e.modus = z.Moduszeiterfassung;
        e.durchgaenge = z.Durchgaenge;
        e.penalty = 0.5;
        e.heat = z.Heatliste[static_cast<size_t>(heat)];
        e.seite = id == e.heat.id_teilnehmer1 ? 0 : 1;
        e.durchgang = lauf;
        const int gegner = e.seite == 0 ? e.heat.id_teilnehmer2 : e.heat.id_teilnehmer1;
        e.zeile = PSLaufLesen(v(), false, e.heat, id, lauf);
        e.gegnerZeile = PSLaufLesen(v(), false, e.heat, gegner, lauf);
        double gezeigt = 0;
        for (const PSZeitbild& r : e.heat.dateibild->zeilen)
            if (r.id_teilnehmer == gegner && r.durchgang == lauf)
                gezeigt = r.zeit;
        e.auss = ErgHandzeit;
        e.gegnerAuss = ErgHandzeit;
        e.zeit = zeit;
        e.gegnerZeit = gezeigt;
        e.gegnerZeigtZeit = gezeigt > 0;
        return e;
    }
    // This station's typed time for racer `id` of the listed heat `heat`, as the rules make it.
    QString tippen(int id, double zeit, int lauf = 1, int heat = 0)
    {
        return PSLaufSpeichern(z, PSZeitRegeln(zellen(id, zeit, lauf, heat)).auftrag).abgelehnt();
    }
    // This station's step for racer `id` of the listed heat `heat` alone, his row as given.
    PSLaufergebnis speichern(int heat, int id, double zeit)
    {
        PSLaufauftrag a;
        a.heat = z.Heatliste[static_cast<size_t>(heat)];
        a.id = {id, id == a.heat.id_teilnehmer1 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
        return PSLaufSpeichern(z, a);
    }
    // Both rows of semi-final 1 by racer: "racer/code/time/device time".
    QString zeilen()
    {
        return v()
            .wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit||'/'||zeit_el) from (select * from "
                  "pszeiten where rundederletzten=4 and rennen=1 order by id_teilnehmer,durchgang)")
            .alsText();
    }
    QString datei()
    {
        return v().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit||'/'||zeit_el) from pszeiten")
                   .alsText()
               + v().wert("select group_concat(id_teilnehmer1||'-'||id_teilnehmer2||'/'||lauf||'/'||sieger) from "
                          "psheats")
                     .alsText();
    }

    QTemporaryDir ordner;
    Torvidazustand z;
};

} // namespace

// Semi-final 1 as this station read it. The other station changes something, then this station
// takes a step for Zwei Max from its older picture. A step for him alone (his typed time, his
// outcome, his device time) is refused only when the heat's racers, its course or his own rows
// changed; the other station's step for his opponent or in another heat stays, and his is stored,
// a device time with its device time. A step for the whole heat (a score, the course swap) is
// refused on any change in the heat. Refused, nothing is stored and the list holds the heat as the
// file does, so the step taken again stores.
TEST_F(HeatinhaltTest, NurWasDerSchrittBrauchtLehntAb)
{
    const auto geaendert = [](const char* was) {
        return QStringLiteral("Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer Stelle geändert: ")
               + QString::fromUtf8(was) + QStringLiteral(". Bitte prüfen und noch einmal eingeben.");
    };
    const QString andere = "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen geändert: jetzt Vier Max gegen "
                           "Zwei Max. Bitte prüfen und noch einmal eingeben.";
    const QString eins = geaendert("für Eins Max ist inzwischen 25,40 gespeichert");
    const QString zwei = geaendert("für Zwei Max ist inzwischen 25,40 gespeichert");
    const QString kurse = geaendert("die Kurse wurden getauscht");
    const QString schonDa = "Der Läufer hat im 1. Lauf schon ein Ergebnis.";
    // Zwei Max's steps: typed time, "NiZ", device time (one racer); score "1:0", course swap (whole heat).
    const struct {
        const char* was;
        std::function<QString()> schritt;
        const char* zeile; // Zwei Max's row once stored, from its start; "" for none
    } schritte[] = {
        {"typed time", [&] { return PSLaufSpeichern(z, PSZeitRegeln(zellen(2, 25.50)).auftrag).abgelehnt(); },
         "2/7/25.5/"},
        {"outcome \"NiZ\"", [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(2, 0), 2).auftrag).abgelehnt(); },
         "2/2/"},
        {"device time",
         [&] {
             z.ZielBlau = {0, 1, 2};
             return OnlineZeitPS(z, {QStringLiteral("b"), 2, 25.50}).grund;
         },
         "2/0/25.5/25.5"},
        {"score \"1:0\"", [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(2, 0), 4).auftrag).abgelehnt(); },
         "2/4/0.5/"},
        {"course swap", [&] { return PSRennbild(z).kursTauschen(1); }, ""},
    };
    const struct {
        const char* was;
        std::function<void()> andereStation;
        const char* bleibt;           // the other station's row that stays, "" for none
        std::vector<QString> gruende; // per step: why it is refused, "" when it stores
    } aenderungen[] = {
        {"opponent's row", [&] { andereStationTippt(0, 1, 25.40); }, "1/7/25.4/0.0", {"", "", "", eins, eins}},
        {"another heat", [&] { andereStationTippt(1, 3, 24.00); }, "3/7/24.0/0.0", {"", "", "", "", ""}},
        {"his own row", [&] { andereStationTippt(0, 2, 25.40); }, "", {zwei, zwei, schonDa, zwei, zwei}},
        {"the racers",
         [&] { v().ausfuehren("update psheats set id_teilnehmer1=4 where rundederletzten=4 and rennen=1"); },
         "",
         {andere, andere, andere, andere, andere}},
        {"the course",
         [&] { v().ausfuehren("update psheats set lauf='b' where rundederletzten=4 and rennen=1"); },
         "",
         {kurse, kurse, kurse, kurse, kurse}},
    };
    for (const auto& a : aenderungen)
        for (size_t i = 0; i < std::size(schritte); ++i) {
            const auto& sch = schritte[i];
            SCOPED_TRACE(std::string(a.was) + " / " + sch.was);
            v().ausfuehren("delete from pszeiten");
            v().ausfuehren("update psheats set sieger=0, lauf='r'");
            v().ausfuehren("update psheats set id_teilnehmer1=1 where rundederletzten=4 and rennen=1");
            v().ausfuehren("update psheats set id_teilnehmer1=-1, id_teilnehmer2=-1 where rundederletzten<=2");
            PSListeOeffnen(z);
            a.andereStation();
            const QString vorher = datei();
            const QString grund = a.gruende[i];
            EXPECT_EQ(sch.schritt(), grund);
            if (!grund.isEmpty()) {
                EXPECT_EQ(datei(), vorher) << "nothing stored";
                if (grund == schonDa || grund == andere)
                    continue;
                ASSERT_TRUE(z.Heatliste[0].dateibild);
                EXPECT_EQ(*z.Heatliste[0].dateibild, PSDateibildLesen(v(), false, z.Heatliste[0]))
                    << "the list follows the file";
                EXPECT_EQ(sch.schritt(), "") << "taken again against the new picture";
            } else if (QLatin1String(sch.was) == "course swap") {
                EXPECT_EQ(v().wert("select lauf from psheats where rundederletzten=4 and rennen=1").alsText(), "b");
            }
            // A score decides the run for both, the other station's row too, once he has seen it.
            if (*a.bleibt != 0 && QLatin1String(sch.was) != "score \"1:0\"") {
                EXPECT_TRUE(datei().contains(QString::fromLatin1(a.bleibt))) << "the other station's row stays";
            }
            if (*sch.zeile != 0) {
                EXPECT_TRUE(v().wert("select id_teilnehmer||'/'||ergcode||'/'||zeit||'/'||zeit_el from pszeiten "
                                     "where id_teilnehmer=2")
                                .alsText()
                                .startsWith(QString::fromLatin1(sch.zeile)))
                    << datei().toStdString();
            }
        }
}

// His own row changed in one field alone (this station stored 25,60 for Zwei Max before): his
// correction typed from the older picture is refused, naming it.
TEST_F(HeatinhaltTest, EigeneZeileInEinemFeldGeaendert)
{
    const QString anfang = "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer Stelle geändert: "
                           "für Zwei Max ";
    const QString ende = ". Bitte prüfen und noch einmal eingeben.";
    const struct {
        const char* feld;
        const char* text;
    } faelle[] = {
        {"ergcode=0", "wurde das Ergebnis inzwischen neu gespeichert (25,60)"},
        {"zeit=25.61", "ist inzwischen 25,61 gespeichert"},
        {"zeit_el=25.6", "wurde das Ergebnis inzwischen neu gespeichert (25,60)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.feld);
        v().ausfuehren("delete from pszeiten");
        PSListeOeffnen(z);
        ASSERT_EQ(PSLaufSpeichern(z, PSZeitRegeln(zellen(2, 25.60)).auftrag).abgelehnt(), "");
        v().ausfuehren(QStringLiteral("update pszeiten set %1 where id_teilnehmer=2").arg(QLatin1String(f.feld)));
        const QString vorher = datei();
        EXPECT_EQ(PSLaufSpeichern(z, PSZeitRegeln(zellen(2, 25.50)).auftrag).abgelehnt(),
                  anfang + QString::fromUtf8(f.text) + ende);
        EXPECT_EQ(datei(), vorher);
    }
}

// A step for one racer whose opponent's row the other station stored since the picture: what it
// writes of either racer is worked out from the file inside the step, never from the older picture,
// and the opponent's row of the run it may leave only as the file holds it. Mode "L": "NaS" for Zwei
// Max counts Eins Max's time plus the penalty, and gives Eins Max no score. Mode "D", one run: Eins
// Max's difference stays. Two runs of mode "L": Zwei Max's time is capped against the faster one of
// Eins Max; against a slower one the cap would change a time the operator never saw. Two runs of
// mode "D": Eins Max's difference of 0,30 was taken back and typed again as 0,40; Zwei Max's
// difference would make Eins Max the run's winner at 0,00. Refused, nothing is stored and the other
// station's time is named; the same step taken again against the new picture stores.
TEST_F(HeatinhaltTest, GegnerzeileAusDerDatei)
{
    const struct {
        const char* modus;
        int durchgaenge;
        bool gelaufen; // both stations read Eins Max 0,30 and Zwei Max 0,00 first
        double gegner; // the other station's time for Eins Max
        int auss;      // this station's outcome for Zwei Max; 0: his time typed
        double eigen;
        const char* grund;
        const char* danach; // both rows once stored
    } faelle[] = {
        {"L", 1, false, 25.40, ErgNaS, 0, "", "1/7/25.4/0.0,2/1/25.9/0.0"},
        {"D", 1, false, 0.50, 0, 0.30, "", "1/7/0.5/0.0,2/7/0.3/0.0"},
        {"L", 2, false, 24.00, 0, 25.00, "", "1/7/24.0/0.0,2/7/24.5/0.0"},
        {"L", 2, false, 30.00, 0, 25.00, "für Eins Max ist im 1. Lauf inzwischen 30,00 gespeichert",
         "1/7/25.5/0.0,2/7/25.0/0.0"},
        {"D", 2, true, 0.40, 0, 0.20, "für Eins Max ist im 1. Lauf inzwischen 0,40 gespeichert",
         "1/7/0.0/0.0,2/7/0.2/0.0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.modus << ", " << f.durchgaenge << " run(s), " << f.gegner);
        v().ausfuehren("delete from pszeiten");
        if (f.gelaufen)
            v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                           "ergcode,zeit,zeit_el) values (0,4,1,1,1,1,7,0.3,0),(0,4,1,1,1,2,7,0,0)");
        z.Moduszeiterfassung = QString::fromLatin1(f.modus);
        z.Durchgaenge = f.durchgaenge;
        PSListeOeffnen(z);
        andereStationTippt(0, 1, f.gegner);
        const QString vorher = zeilen();
        const auto schritt = [&] {
            return f.auss == 0 ? tippen(2, f.eigen)
                               : PSLaufSpeichern(z, PSAussRegeln(zellen(2, 0), f.auss).auftrag).abgelehnt();
        };
        const QString grund = QString::fromUtf8(f.grund);
        EXPECT_EQ(schritt(), grund.isEmpty() ? QString()
                                             : "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer "
                                               "Stelle geändert: "
                                                   + grund + ". Bitte prüfen und noch einmal eingeben.");
        if (!grund.isEmpty()) {
            EXPECT_EQ(zeilen(), vorher) << "nothing stored, the other station's time stays";
            EXPECT_EQ(schritt(), "") << "taken again, the operator has seen it";
        }
        EXPECT_EQ(zeilen(), f.danach);
    }
}

// With two runs the message names the run of the row that changed, also while the step is for the
// racer's other run.
TEST_F(HeatinhaltTest, MitZweiLaeufenNenntDieMeldungDenLauf)
{
    z.Durchgaenge = 2;
    PSListeOeffnen(z);
    andereStationTippt(0, 2, 25.20);
    EXPECT_EQ(tippen(2, 26.00, 2), "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer Stelle "
                                   "geändert: für Zwei Max ist im 1. Lauf inzwischen 25,20 gespeichert. Bitte prüfen "
                                   "und noch einmal eingeben.");
    EXPECT_EQ(zeilen(), "2/7/25.2/0.0");
}

// A station alone: its picture follows each of its own steps, the bracket moving on included, so
// that a whole bracket typed and corrected at one station is never refused.
TEST_F(HeatinhaltTest, EineStationAlleinWirdNieAbgelehnt)
{
    const auto tippen = [&](int heat, int id, double zeit) { return speichern(heat, id, zeit).abgelehnt(); };
    EXPECT_EQ(tippen(0, 1, 25.00), "");
    EXPECT_EQ(tippen(0, 2, 26.00), "");
    EXPECT_EQ(tippen(1, 3, 24.00), "");
    EXPECT_EQ(tippen(1, 4, 24.50), "");
    ASSERT_EQ(z.AnzahlRennen, 3) << "the final joined the list";
    EXPECT_EQ(tippen(2, 1, 23.00), "");
    // Corrections: the semi-final decided otherwise once the final's row is gone again.
    PSLaufauftrag loeschen;
    loeschen.heat = z.Heatliste[2];
    loeschen.id = {1, 3};
    loeschen.ziel[0].art = PSZeilenziel::Art::Loeschen;
    EXPECT_EQ(PSLaufSpeichern(z, loeschen).abgelehnt(), "");
    EXPECT_EQ(tippen(0, 2, 24.00), "");
    ASSERT_EQ(z.AnzahlRennen, 3);
    EXPECT_EQ(z.Heatliste[2].id_teilnehmer1, 2);
    EXPECT_EQ(tippen(2, 2, 23.00), "");
    EXPECT_EQ(tippen(2, 3, 23.50), "");
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 2);
    for (const HeatEintrag& h : z.Heatliste) {
        ASSERT_TRUE(h.dateibild);
        EXPECT_EQ(*h.dateibild, PSDateibildLesen(v(), false, h)) << h.bezeichnung.toStdString();
    }
}

// A step refused because the heat is locked reads the list again all the same: the other station's
// result in the final, which locks semi-final 1, is then in this station's picture of the final,
// and the time typed there for the other racer stores.
TEST_F(HeatinhaltTest, GesperrtesHeatLiestDieListeNeu)
{
    const auto tippen = [&](int heat, int id, double zeit) { return speichern(heat, id, zeit); };
    tippen(0, 1, 25.00);
    tippen(0, 2, 26.00);
    tippen(1, 3, 24.00);
    tippen(1, 4, 24.50);
    ASSERT_EQ(z.AnzahlRennen, 3);
    andereStationTippt(2, 1, 23.00);

    const PSLaufergebnis erg = tippen(0, 2, 24.00);
    EXPECT_EQ(erg.gesperrt, "Der Heat \"1/2 Finale  \u2013  Rennen 1\" ist gesperrt: Eins Max hat schon ein "
                            "Ergebnis in \"Finale\" \u2013 dort zuerst löschen.");
    EXPECT_EQ(tippen(2, 3, 23.50).abgelehnt(), "");
    EXPECT_EQ(wert("select count(*) from pszeiten where rundederletzten=2"), 2);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 1);
}

// The message names what changed: a course, a deleted row, a score code from the racer's view,
// a winner alone.
TEST_F(HeatinhaltTest, MeldungNenntWasSichGeaendertHat)
{
    const QString anfang = "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer Stelle geändert: ";
    const QString ende = ". Bitte prüfen und noch einmal eingeben.";
    v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                   "zeit,zeit_el) values (0,4,1,1,1,1,7,25.4,0)");
    PSListeOeffnen(z);
    const HeatEintrag heat = z.Heatliste[0];
    const struct {
        const char* anweisung;
        const char* text;
    } faelle[] = {
        {"update psheats set lauf='b' where rundederletzten=4 and rennen=1", "die Kurse wurden getauscht"},
        {"delete from pszeiten", "für Eins Max ist inzwischen nichts mehr gespeichert"},
        {"update pszeiten set ergcode=6, zeit=0.5", "für Eins Max ist inzwischen \"0:1\" gespeichert"},
        {"update pszeiten set zeit_el=25.41", "für Eins Max wurde das Ergebnis inzwischen neu gespeichert (25,40)"},
        {"update psheats set sieger=2 where rundederletzten=4 and rennen=1", "als Sieger ist Zwei Max gespeichert"},
    };
    for (const auto& f : faelle) {
        Transaktion t(v());
        v().ausfuehren(QString::fromLatin1(f.anweisung));
        EXPECT_EQ(PSHeatInhaltGeaendert(z, heat), anfang + QString::fromUtf8(f.text) + ende) << f.anweisung;
        t.zuruecknehmen();
    }
    EXPECT_EQ(PSHeatInhaltGeaendert(z, heat), "");
}

namespace {

// The listed heats as this station holds them: racers and course as shown, and the picture.
QString listeText(const Torvidazustand& z)
{
    QStringList l;
    for (int i = 0; i < z.AnzahlRennen; ++i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        QString t = QStringLiteral("%1 %2-%3 %4 %5/%6")
                        .arg(h.bezeichnung)
                        .arg(h.id_teilnehmer1)
                        .arg(h.id_teilnehmer2)
                        .arg(h.lauf, h.name1, h.name2);
        if (h.dateibild) {
            t += QStringLiteral(" [%1-%2 %3 %4")
                     .arg(h.dateibild->id_teilnehmer1)
                     .arg(h.dateibild->id_teilnehmer2)
                     .arg(h.dateibild->lauf)
                     .arg(h.dateibild->sieger);
            for (const PSZeitbild& r : h.dateibild->zeilen)
                t += QStringLiteral(" %1/%2/%3/%4").arg(r.durchgang).arg(r.id_teilnehmer).arg(r.ergcode).arg(r.zeit);
            t += u']';
        }
        l << t;
    }
    return l.join(u'\n');
}

} // namespace

// A step the file does not keep (rolled back at its end) after the list took in what it read inside
// it: a frame's redraw, the course swap, the whole list read again. The list goes back to what it
// was, so that no entry holds a picture or a course the file never kept.
TEST_F(HeatinhaltTest, ZurueckgenommenerSchrittLaesstDieListeWieVorher)
{
    z.AnzeigeLaeufer = QStringLiteral("o");
    const struct {
        const char* was;
        std::function<void()> schritt;
    } schritte[] = {
        {"redraw",
         [&] {
             v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                            "ergcode,zeit,zeit_el) values (0,4,1,1,1,1,7,25.4,0)");
             ASSERT_TRUE(PSRennbild(z).rahmenBerechnen(1));
         }},
        {"course swap", [&] { ASSERT_EQ(PSRennbild(z).kursTauschen(1), ""); }},
        {"re-read",
         [&] {
             v().ausfuehren("update psheats set id_teilnehmer2=4 where rundederletzten=4 and rennen=1");
             PSHeatlisteNeuLesen(z);
         }},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.was);
        PSListeOeffnen(z);
        const QString vorher = listeText(z);
        {
            int tiefe = 0;
            PSListenwache wache(z, tiefe, {});
            Transaktion t(v());
            s.schritt();
            ASSERT_NE(listeText(z), vorher) << "the step changed the list";
        }
        EXPECT_EQ(listeText(z), vorher);
        EXPECT_EQ(*z.Heatliste[0].dateibild, PSDateibildLesen(v(), false, z.Heatliste[0]));
    }
}

// The whole list read again after the other station changed semi-final 1: every entry takes its
// racers and course from the file; an entry whose racers stay keeps only the sides the frame
// arranged, with its course for the racer on the left.
TEST_F(HeatinhaltTest, NeuLesenNimmtKursUndLaeuferAusDerDatei)
{
    const struct {
        const char* was;
        bool getauscht; // the frame showed Zwei Max on the left
        const char* anweisung;
        const char* danach; // semi-final 1 as listed afterwards
    } faelle[] = {
        {"course", false, "update psheats set lauf='b' where rundederletzten=4 and rennen=1",
         "1-2 b Eins Max/Zwei Max"},
        {"course of a heat shown the other way round", true,
         "update psheats set lauf='b' where rundederletzten=4 and rennen=1", "2-1 r Zwei Max/Eins Max"},
        {"racer of a heat shown the other way round", true,
         "update psheats set id_teilnehmer2=4 where rundederletzten=4 and rennen=1", "1-4 r Eins Max/Vier Max"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        v().ausfuehren("update psheats set lauf='r', id_teilnehmer2=2 where rundederletzten=4 and rennen=1");
        PSListeOeffnen(z);
        if (f.getauscht)
            PSHeatTauschen(z.Heatliste[0]);
        {
            auto andere = Verbindung::oeffnen(v().pfad());
            andere->ausfuehren(QString::fromLatin1(f.anweisung));
        }
        PSHeatlisteNeuLesen(z);
        const HeatEintrag& h = z.Heatliste[0];
        EXPECT_EQ(
            QStringLiteral("%1-%2 %3 %4/%5").arg(h.id_teilnehmer1).arg(h.id_teilnehmer2).arg(h.lauf, h.name1, h.name2),
            f.danach);
        EXPECT_EQ(*h.dateibild, PSDateibildLesen(v(), false, h));
    }
}

// The final that the bracket engine joins to the list in this station's own step, and a heat whose
// course this station swapped, carry the file's picture: this station's next step on them stores,
// and a change the other station makes to them is seen.
TEST_F(HeatinhaltTest, BildNachBaumUndEigenemKurstausch)
{
    const QString anfang = "Der Heat \"Finale\" wurde inzwischen an anderer Stelle geändert: ";
    const QString ende = ". Bitte prüfen und noch einmal eingeben.";
    const auto halbfinals = [&] {
        EXPECT_EQ(speichern(0, 1, 25.00).abgelehnt(), "");
        EXPECT_EQ(speichern(0, 2, 26.00).abgelehnt(), "");
        EXPECT_EQ(speichern(1, 3, 24.00).abgelehnt(), "");
        EXPECT_EQ(speichern(1, 4, 24.50).abgelehnt(), "");
        ASSERT_EQ(z.AnzahlRennen, 3) << "the final joined the list";
    };
    halbfinals();
    EXPECT_EQ(speichern(2, 1, 23.00).abgelehnt(), "") << "the final's first step";

    v().ausfuehren("delete from pszeiten");
    v().ausfuehren("update psheats set sieger=0");
    v().ausfuehren("update psheats set id_teilnehmer1=-1, id_teilnehmer2=-1 where rundederletzten<=2");
    PSListeOeffnen(z);
    halbfinals();
    andereStationTippt(2, 3, 23.50);
    EXPECT_EQ(PSRennbild(z).kursTauschen(3), anfang + "für Drei Max ist inzwischen 23,50 gespeichert" + ende)
        << "the other station's time in the final is seen";

    // The course of semi-final 1 swapped here, then swapped back and a time typed there.
    EXPECT_EQ(PSRennbild(z).kursTauschen(1), "");
    EXPECT_EQ(PSRennbild(z).kursTauschen(1), "");
    EXPECT_EQ(PSRennbild(z).kursTauschen(1), "");
    EXPECT_EQ(tippen(1, 24.80), "");
}

// This station's own device stored Eins Max's time after the picture his typed time was begun on:
// the refusal names that device, not another station. The same time stored by the other station is
// said to come from elsewhere.
TEST_F(HeatinhaltTest, EigeneGeraetezeitWirdAlsSolcheGenannt)
{
    const QString text = "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen %1 geändert: für Eins Max ist "
                         "inzwischen 24,00 gespeichert. Bitte prüfen und noch einmal eingeben.";
    const PSEingabe getippt = zellen(1, 26.00);
    z.ZielRot = {0, 1, 1};
    ASSERT_EQ(OnlineZeitPS(z, {QStringLiteral("r"), 1, 24.00}).grund, "");
    EXPECT_EQ(PSLaufSpeichern(z, PSZeitRegeln(getippt).auftrag).abgelehnt(),
              text.arg("von der Zeitmessung an diesem Rechner"));

    Torvidazustand andere = PSAndereStation(z);
    andere.ZielRot = {1, 1, 3};
    andere.ZielBlau = {1, 1, 4};
    ASSERT_EQ(OnlineZeitPS(andere, {QStringLiteral("b"), 4, 24.00}).grund, "");
    EXPECT_TRUE(
        PSLaufSpeichern(z, PSZeitRegeln(zellen(4, 25.00, 1, 1)).auftrag).abgelehnt().contains("an anderer Stelle"));

    // The other station typed over this station's device time: the row keeps the device time as its
    // device mark, but what it holds now is the other station's.
    const PSEingabe nochmal = zellen(1, 26.50);
    ASSERT_EQ(PSAndereStationSpeichert(andere, QStringLiteral("1/2 Finale  \u2013  Rennen 1"), 1, 25.50), "");
    const QString abgelehnt = PSLaufSpeichern(z, PSZeitRegeln(nochmal).auftrag).abgelehnt();
    EXPECT_TRUE(abgelehnt.contains("an anderer Stelle geändert: für Eins Max ist inzwischen 25,50 gespeichert"))
        << abgelehnt.toStdString();
}
