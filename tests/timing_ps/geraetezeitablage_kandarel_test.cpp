// Device times on a file of the other program: the run a time is stored for is the run of the box
// armed for its course, which may differ between the courses and from the racer's number of rows;
// and the store step marks a pair done in the heat list, also one that is on no frame.
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/zielfelder.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

class KandarelGeraetezeit : public ::testing::Test {
protected:
    void SetUp() override
    {
        KandarelOptionen o;
        o.gezogeneTeilnehmer = 6;
        z.BewerbVerbindung = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("kdl.mdb"), o));
        z.Bewerbsart = QStringLiteral("KDL");
        z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
        z.ZeiterfassungOnline = true;
        z.ZeitIndex = 4;
        z.AnzeigeLaeufer = QStringLiteral("o"); // each pair as listed
        const Ergebnis r = v().lesen("select id from tblTeilnehmer order by id");
        ASSERT_GE(r.anzahl(), 6);
        for (int i = 0; i < 6; ++i)
            id[i] = r[i]["id"].alsInt();
        // Three pairs, each first racer on red in run 1.
        for (int i = 0; i < 3; ++i)
            z.Heatliste.push_back(Heat(0, i + 1, id[2 * i], id[2 * i + 1], 2 * i + 1, 2 * i + 2));
        z.AnzahlRennen = 3;
    }
    Verbindung& v() { return *z.BewerbVerbindung; }

    // A time on course `kurs` where the marking armed it: the heat index, -1 when dropped.
    int zeit(const char* kurs, double sekunden = 50.0)
    {
        PSKurszieleSuchen(z);
        const Zeitablage a = OnlineZeitKandarel(z, {QString::fromLatin1(kurs), 0, sekunden});
        grund = a.grund;
        return a.rennen;
    }
    // The racer's runs with a row, and their codes: "1:0 2:0".
    QString laeufe(int teilnehmer)
    {
        QStringList l;
        for (const Zeile& r : v().lesen("select durchgang, ergcode from tblZeit where disziplin=3 and teilnehmer=? "
                                        "order by durchgang",
                                        {teilnehmer}))
            l << QStringLiteral("%1:%2").arg(r["durchgang"].alsInt()).arg(r["ergcode"].alsInt());
        return l.join(u' ');
    }
    // A result chosen by hand in the racer's outcome box, through the screen's rules and store step.
    void vonHand(int heat, int seite, int lauf, int position)
    {
        PSEingabe e;
        e.kandarel = true;
        e.durchgaenge = 2;
        e.heat = z.Heatliste[static_cast<size_t>(heat)];
        e.seite = seite;
        e.durchgang = lauf;
        const int ids[2] = {e.heat.id_teilnehmer1, e.heat.id_teilnehmer2};
        e.zeile = PSLaufLesen(v(), true, e.heat, ids[seite], lauf);
        PSLaufSpeichern(z, PSAussRegeln(e, position).auftrag);
    }

    QTemporaryDir ordner;
    Torvidazustand z;
    int id[6] = {};
    QString grund; // why the last time found no place
};

} // namespace

// Each course rides every racer's run 1, pair by pair, before any run 2, each run on the course the
// course rule gives it (a pair's first racer rides red in run 1 and blue in run 2, the second the
// opposite); a racer out in run 1 has no run 2, and one with his run 2 in has ridden his run 1. For
// each state of the file: the racer and run each course is armed for, and where its next finish is
// stored.
TEST_F(KandarelGeraetezeit, JederKursErstAlleErstenLaeufe)
{
    struct Zeit {
        int laeufer, lauf, code; // racer 1 to 6
    };
    struct Fall {
        const char* was;
        std::vector<Zeit> zeiten;
        std::array<int, 2> rot, blau; // racer and run of the course's next finish; racer 0: none
    };
    std::vector<Zeit> erster;
    for (int l = 1; l <= 6; ++l)
        erster.push_back({l, 1, 0});
    const auto mit = [](std::vector<Zeit> a, const std::vector<Zeit>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<Zeit> ausgeschieden = mit(erster, {{2, 2, 0}, {1, 2, 0}, {4, 2, 0}});
    ausgeschieden[2].code = 2;
    std::vector<Zeit> ausImErsten = erster;
    ausImErsten[0].code = 2;
    const Fall faelle[] = {
        {"keine Zeit", {}, {1, 1}, {2, 1}},
        {"Läufer 1 bis 3 im 1. Lauf, Läufer 4 unterwegs", {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, {5, 1}, {4, 1}},
        {"jeder im 1. Lauf", erster, {2, 2}, {1, 2}},
        {"ein Teil des 2. Laufs", mit(erster, {{2, 2, 0}, {1, 2, 0}, {4, 2, 0}}), {6, 2}, {3, 2}},
        // Red is through its runs 1 while blue's racer 4 is not: red's next is racer 4's run 2, never
        // racer 3's, whose run 2 is on blue.
        {"Läufer 4 ohne 1. Lauf, Läufer 2 im 2.",
         {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {5, 1, 0}, {6, 1, 0}, {2, 2, 0}},
         {4, 2},
         {4, 1}},
        {"Läufer 3 im 1. Lauf ausgeschieden", ausgeschieden, {6, 2}, {5, 2}},
        {"Läufer 1 im 1. Lauf ausgeschieden, sonst nichts", {{1, 1, 2}}, {3, 1}, {2, 1}},
        // Out in run 1, he has no run 2, also while his partner's is still open: blue passes him by.
        {"Läufer 1 im 1. Lauf ausgeschieden, Läufer 2 im 2. Lauf offen", ausImErsten, {2, 2}, {3, 2}},
        // Racer 1's run-1 finish was lost and his run 2 is in: he has ridden his run 1, red's next is
        // the next racer without it.
        {"Läufer 1 nur im 2. Lauf, Läufer 2 im 1.", {{2, 1, 0}, {1, 2, 0}}, {3, 1}, {4, 1}},
        {"Läufer 1 nur im 2. Lauf, alle anderen im 1.",
         {{2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {1, 2, 0}},
         {2, 2},
         {3, 2}},
        {"alles gefahren",
         mit(erster, {{1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {4, 2, 0}, {5, 2, 0}, {6, 2, 0}}),
         {0, 0},
         {0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        v().ausfuehren("delete from tblZeit");
        for (const Zeit& t : f.zeiten)
            v().ausfuehren("insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,?,?,?)",
                           {id[t.laeufer - 1], t.lauf, t.code, t.code == 0 ? Wert(30.0 / 86400) : Wert()});
        Heatlistenladung l = KandarelHeatlisteLaden(v());
        ASSERT_EQ(l.heats.size(), 3u);
        z.Heatliste = std::move(l.heats);
        z.AnzahlRennen = 3;
        z.Platzvermerke.clear();
        PSKurszieleSuchen(z);
        // Blue first: a racer's run-2 finish on red would have him ride past a run 1 blue is armed for.
        for (const bool rot : {false, true}) {
            SCOPED_TRACE(rot ? "rot" : "blau");
            const std::array<int, 2>& soll = rot ? f.rot : f.blau;
            const Kursziel& k = rot ? z.ZielRot : z.ZielBlau;
            if (soll[0] == 0) {
                EXPECT_EQ(k.teilnehmer, 0);
                EXPECT_LT(zeit(rot ? "r" : "b", rot ? 41.0 : 42.0), 0);
                continue;
            }
            EXPECT_EQ(k.teilnehmer, id[soll[0] - 1]);
            EXPECT_EQ(k.lauf, soll[1]);
            EXPECT_EQ(k.heat, (soll[0] - 1) / 2);
            const double sekunden = rot ? 41.0 : 42.0;
            ASSERT_EQ(zeit(rot ? "r" : "b", sekunden), (soll[0] - 1) / 2) << grund.toStdString();
            EXPECT_EQ(v().wert("select count(*) from tblZeit where teilnehmer=? and durchgang=? and ergcode=0 and "
                               "abs(netto*86400-?)<0.005",
                               {id[soll[0] - 1], soll[1], sekunden})
                          .alsInt(),
                      1);
        }
    }
}

TEST_F(KandarelGeraetezeit, PaarAbseitsDerRahmenWirdErledigt)
{
    // No frame shows any pair: only the store step can tell the list that a pair is done.
    for (int heat = 0; heat < 3; ++heat)
        for (const char* kurs : {"r", "b"})
            ASSERT_EQ(zeit(kurs), heat);
    EXPECT_FALSE(z.Heatliste[0].erledigt);
    vonHand(0, 0, 2, 3); // the first racer disqualified in run 2
    EXPECT_FALSE(z.Heatliste[0].erledigt);
    ASSERT_EQ(zeit("r"), 0);
    EXPECT_EQ(laeufe(id[1]), "1:0 2:0");
    EXPECT_TRUE(z.Heatliste[0].erledigt);
    // The next time goes on to pair 2, the pair done is skipped.
    EXPECT_EQ(zeit("r"), 1) << grund.toStdString();

    // Taken back, the pair is open again.
    vonHand(0, 0, 2, 5); // "LöZt"
    EXPECT_FALSE(z.Heatliste[0].erledigt);
}

// The other program gave start number 2 to another racer while the pair 1 / 2 is listed: a time
// for the racer who had it is kept aside with who holds the pair's numbers now, and the pairs are
// read again.
TEST_F(KandarelGeraetezeit, PaarVonAndererStationGeaendert)
{
    v().ausfuehren("update tblTeilnehmer set nachname='Alt', vorname='Max' where id=?", {id[1]});
    v().ausfuehren("update tblTeilnehmer set startnrsl=7 where id=?", {id[1]});
    v().ausfuehren("update tblTeilnehmer set nachname='Neu', vorname='Eva', startnrsl=2 where id=?", {id[5]});
    const QString erster = Laeufername(v().wert("select nachname from tblTeilnehmer where id=?", {id[0]}).alsText(),
                                       v().wert("select vorname from tblTeilnehmer where id=?", {id[0]}).alsText());
    z.Heatliste[0].bezeichnung = QStringLiteral("Startnummer 1 / 2");
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.ZielBlau = {0, 1, id[1]};
    const Zeitablage a = OnlineZeitKandarel(z, {QStringLiteral("b"), 2, 50.0});
    EXPECT_FALSE(a.gespeichert());
    EXPECT_EQ(a.grund, "Der Heat \"Startnummer 1 / 2\" wurde inzwischen geändert: jetzt " + erster
                           + " gegen Neu Eva. Bitte prüfen und noch einmal eingeben.");
    EXPECT_EQ(v().wert("select count(*) from tblZeit").alsInt(), 0);
    ASSERT_GE(z.AnzahlRennen, 1);
    EXPECT_EQ(z.Heatliste[0].id_teilnehmer2, id[5]) << "the pairs as the file holds them now";
}
