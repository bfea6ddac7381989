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
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/zielfelder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST_F(KandarelGeraetezeit, JederKursLaeuftDenLaufSeinesZeitfelds)
{
    // Pair 2's first racer did not finish run 1, typed by hand: he has no run 2 to take a time.
    vonHand(1, 0, 1, 2);
    ASSERT_EQ(laeufe(id[2]), "1:2");

    EXPECT_EQ(zeit("r"), 0);
    EXPECT_EQ(laeufe(id[0]), "1:0");
    // Pair 1 is due for run 1 of its second racer (blue) while its first racer, done with run 1,
    // stands on red with his run 2: the two courses take different runs of the same pair.
    PSKurszieleSuchen(z);
    EXPECT_EQ(z.ZielRot.heat, 0);
    EXPECT_EQ(z.ZielRot.lauf, 2);
    EXPECT_EQ(z.ZielBlau.lauf, 1);
    EXPECT_EQ(zeit("r"), 0);
    EXPECT_EQ(laeufe(id[0]), "1:0 2:0");
    EXPECT_EQ(zeit("b"), 0);
    EXPECT_EQ(laeufe(id[1]), "1:0");
    EXPECT_TRUE(z.Heatliste[0].erledigt == false) << "racer 2 has run 2 to go";

    // Pair 2: only its second racer rides, run 1 on blue; red goes on to pair 3.
    PSKurszieleSuchen(z);
    EXPECT_EQ(z.ZielRot.heat, 2);
    EXPECT_EQ(zeit("b"), 1);
    EXPECT_EQ(laeufe(id[3]), "1:0");
    EXPECT_EQ(laeufe(id[2]), "1:2") << "the racer out keeps his code and gets no run 2";

    // Pair 3: a time typed by hand for the second racer's run 2 before his run 1 came.
    v().ausfuehren("insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,2,0,?)",
                   {id[5], 52.0 / 86400});
    EXPECT_EQ(zeit("b"), 2);
    EXPECT_EQ(laeufe(id[5]), "1:0 2:0") << "his blue box of run 1 was armed";
    EXPECT_EQ(zeit("r"), 2);
    EXPECT_EQ(laeufe(id[4]), "1:0");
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
