// Two stations on one file: a store step stores only while the file holds the heat exactly as this
// station last read it (racers, course, winner, every result row). Every kind of step into a heat
// the other station has changed since is refused whole, says what changed, and leaves the list as
// the file holds it, so that the same step taken again stores.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/onlinezeit.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/rennbild.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An own file of one run with four racers "Eins Max" to "Vier Max": two semi-finals (1 v 2, 3 v 4)
// and their final, start numbers as the ids.
class HeatinhaltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
        z.Bewerbsart = BewerbsartPS;
        z.Durchgaenge = 1;
        z.Moduszeiterfassung = "L";
        z.Penaltyzeit = "0,50";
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
        oeffnen(z);
    }
    Verbindung& v() { return *z.BewerbVerbindung; }
    int wert(const char* sql) { return v().wert(QString::fromLatin1(sql)).alsInt(); }

    // The heat list as the timing screen opens with it.
    static void oeffnen(Torvidazustand& s)
    {
        Heatlistenladung l = PSHeatlisteOeffnen(s);
        ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        s.Heatliste = std::move(l.heats);
        s.AnzahlRennen = static_cast<int>(s.Heatliste.size());
        s.AktuellesRennen = 0;
    }
    // Another program instance on the same file stores a time typed for racer `id` of the listed
    // heat `heat`, through its own store step.
    void andereStationTippt(int heat, int id, double zeit)
    {
        Torvidazustand andere = z;
        andere.BewerbVerbindung = Verbindung::oeffnen(v().pfad());
        oeffnen(andere);
        PSLaufauftrag a;
        a.heat = andere.Heatliste[static_cast<size_t>(heat)];
        a.id = {id, id == a.heat.id_teilnehmer1 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
        ASSERT_TRUE(PSLaufSpeichern(andere, a).abgelehnt().isEmpty());
    }
    // What the screen's cells of racer `id` in semi-final 1 give the rules: the boxes as this
    // station last showed them (its picture), the rows read now, as the screen reads them.
    PSEingabe zellen(int id, double zeit)
    {
        PSEingabe e;
        e.penalty = 0.5;
        e.heat = z.Heatliste[0];
        e.seite = id == e.heat.id_teilnehmer1 ? 0 : 1;
        const int gegner = e.seite == 0 ? e.heat.id_teilnehmer2 : e.heat.id_teilnehmer1;
        e.zeile = PSLaufLesen(v(), false, e.heat, id, 1);
        e.gegnerZeile = PSLaufLesen(v(), false, e.heat, gegner, 1);
        double gezeigt = 0;
        for (const PSZeitbild& r : e.heat.dateibild->zeilen)
            if (r.id_teilnehmer == gegner)
                gezeigt = r.zeit;
        e.auss = ErgHandzeit;
        e.gegnerAuss = ErgHandzeit;
        e.zeit = zeit;
        e.gegnerZeit = gezeigt;
        e.gegnerZeigtZeit = gezeigt > 0;
        return e;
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

// Semi-final 1 as this station read it: no row. The other station stores 25,40 for Eins Max, who
// wins the heat and goes into the final. Every kind of step this station takes for the heat from
// its older picture is refused, nothing is stored, and the list holds the heat as the file does;
// taken again, the step stores and Eins Max keeps his time.
TEST_F(HeatinhaltTest, JederSchrittInEinGeaendertesHeatWirdAbgelehnt)
{
    const QString meldung = "Der Heat \"1/2 Finale  \u2013  Rennen 1\" wurde inzwischen an anderer Stelle geändert: "
                            "für Eins Max ist inzwischen 25,40 gespeichert. Bitte prüfen und noch einmal eingeben.";
    const auto auftrag = [](const HeatEintrag& h, int id, PSZeilenziel ziel) {
        PSLaufauftrag a;
        a.heat = h;
        a.id = {id, id == 1 ? 2 : 1};
        a.ziel[0] = ziel;
        return a;
    };
    const struct {
        const char* was;
        bool zweiterHatZeile; // racer 2 has a row before the other station's step
        std::function<QString()> schritt;
        const char* danach; // racer 2's row after the step taken again, "" for none
    } faelle[] = {
        {"typed time", false, [&] { return PSLaufSpeichern(z, PSZeitRegeln(zellen(2, 25.50)).auftrag).abgelehnt(); },
         "2/7/25.5/0.0"},
        {"typed time, code 7", false,
         [&] {
             return PSLaufSpeichern(z, auftrag(z.Heatliste[0], 2,
                                               {PSZeilenziel::Art::Schreiben, ErgHandzeit, ErgHandzeit, 25.50, {}}))
                 .abgelehnt();
         },
         "2/7/25.5/0.0"},
        {"outcome \"NiZ\"", false,
         [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(2, 0), 2).auftrag).abgelehnt(); }, "2/2/25.9/0.0"},
        {"outcome \"Zeit\"", true,
         [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(2, 25.60), ErgHandzeit).auftrag).abgelehnt(); },
         "2/7/25.6/0.0"},
        {"\"LöZt\"", true, [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(2, 0), 8).auftrag).abgelehnt(); }, ""},
        {"device time", false,
         [&] {
             z.ZielBlau = {0, 1, 2};
             return OnlineZeitPS(z, {QStringLiteral("b"), 2, 25.50}).grund;
         },
         "2/0/25.5/25.5"},
        {"course swap", false,
         [&] {
             PSRennbild bild(z);
             return bild.kursTauschen(1);
         },
         ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        v().ausfuehren("delete from pszeiten");
        v().ausfuehren("update psheats set sieger=0, lauf='r'");
        v().ausfuehren("update psheats set id_teilnehmer1=-1, id_teilnehmer2=-1 where rundederletzten<=2");
        oeffnen(z);
        if (f.zweiterHatZeile) {
            // This station's own step first: its picture follows it, nothing is refused.
            ASSERT_TRUE(
                PSLaufSpeichern(
                    z, auftrag(z.Heatliste[0], 2, {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 25.60, {}}))
                    .abgelehnt()
                    .isEmpty());
        }
        andereStationTippt(0, 1, 25.40);
        const QString vorher = datei();

        EXPECT_EQ(f.schritt(), meldung);
        EXPECT_EQ(datei(), vorher) << "nothing stored";
        ASSERT_TRUE(z.Heatliste[0].dateibild);
        EXPECT_EQ(*z.Heatliste[0].dateibild, PSDateibildLesen(v(), z.Heatliste[0])) << "the list follows the file";

        EXPECT_EQ(f.schritt(), "") << "taken again against the new picture";
        EXPECT_EQ(v().wert("select ergcode||'/'||zeit from pszeiten where id_teilnehmer=1").alsText(), "7/25.4")
            << "the other station's time stays";
        EXPECT_EQ(v().wert("select id_teilnehmer||'/'||ergcode||'/'||zeit||'/'||zeit_el from pszeiten where "
                           "id_teilnehmer=2")
                      .alsText(),
                  f.danach);
    }
    EXPECT_EQ(v().wert("select lauf from psheats where rundederletzten=4 and rennen=1").alsText(), "b")
        << "the course swap, taken again, stored";
}

// A station alone: its picture follows each of its own steps, the bracket moving on included, so
// that a whole bracket typed and corrected at one station is never refused.
TEST_F(HeatinhaltTest, EineStationAlleinWirdNieAbgelehnt)
{
    const auto tippen = [&](int heat, int id, double zeit) {
        PSLaufauftrag a;
        a.heat = z.Heatliste[static_cast<size_t>(heat)];
        a.id = {id, id == a.heat.id_teilnehmer1 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
        return PSLaufSpeichern(z, a).abgelehnt();
    };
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
        EXPECT_EQ(*h.dateibild, PSDateibildLesen(v(), h)) << h.bezeichnung.toStdString();
    }
}

// A step refused because the heat is locked reads the list again all the same: the other station's
// result in the final, which locks semi-final 1, is then in this station's picture of the final,
// and the time typed there for the other racer stores.
TEST_F(HeatinhaltTest, GesperrtesHeatLiestDieListeNeu)
{
    const auto tippen = [&](int heat, int id, double zeit) {
        PSLaufauftrag a;
        a.heat = z.Heatliste[static_cast<size_t>(heat)];
        a.id = {id, id == a.heat.id_teilnehmer1 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
        return PSLaufSpeichern(z, a);
    };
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
    oeffnen(z);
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
        EXPECT_EQ(PSHeatInhaltGeaendert(v(), heat), anfang + QString::fromUtf8(f.text) + ende) << f.anweisung;
        t.zuruecknehmen();
    }
    EXPECT_EQ(PSHeatInhaltGeaendert(v(), heat), "");
}
