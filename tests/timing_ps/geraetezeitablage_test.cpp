// Filing device times in a parallel-slalom heat: the heat, run and racer a time belongs to, the
// rows written, and the times that are dropped because a result is already there.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/uebergangene.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/zielfelder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OnlinezeitPS : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    std::shared_ptr<Verbindung> db = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
    Torvidazustand z;

    // Heat i + 1 of the round of eight, racers 10 (i + 1) + 1 and + 2, in the file and the list.
    void heatAnlegen(int i)
    {
        const int zehner = 10 * (i + 1);
        const HeatEintrag h = Heat(8, i + 1, zehner + 1, zehner + 2, zehner + 1, zehner + 2);
        for (const int id : {h.id_teilnehmer1, h.id_teilnehmer2})
            db->ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)",
                           {id, id});
        db->ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                       "id_teilnehmer2) values (0,8,1,?,'r',?,?)",
                       {h.rennen, h.id_teilnehmer1, h.id_teilnehmer2});
        z.Heatliste.push_back(h);
        z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    }

    void SetUp() override
    {
        z.BewerbVerbindung = db;
        z.Bewerbsart = QStringLiteral("PS");
        z.Durchgaenge = 2;
        z.Moduszeiterfassung = QStringLiteral("L");
        z.UebernahmeModus = QStringLiteral("STARTNR");
        z.ZeiterfassungOnline = true;
        z.Penaltyzeit = QStringLiteral("0,50");
        for (int i = 0; i < 4; ++i)
            heatAnlegen(i);
    }

    // "STARTNR": the course's box armed for the racer in that heat and run, as the marking does.
    void markiert(const char* kurs, int heat, int lauf, int teilnehmer)
    {
        (*kurs == 'r' ? z.ZielRot : z.ZielBlau) = {heat, lauf, teilnehmer};
    }

    std::optional<int> zeit(const char* kurs, int startnr, double sekunden)
    {
        if (z.UebernahmeModus == u"AUTOMATISCH")
            PSKurszieleSuchen(z);
        const Zeitablage a = OnlineZeitPS(z, {QString::fromLatin1(kurs), startnr, sekunden});
        EXPECT_EQ(a.gespeichert(), a.grund.isEmpty());
        letzterGrund = a.grund;
        return a.gespeichert() ? std::optional<int>(a.rennen) : std::nullopt;
    }
    QString letzterGrund;
    int zeilen(int teilnehmer, int lauf)
    {
        return db->wert("select count(*) from pszeiten where id_teilnehmer=? and durchgang=?", {teilnehmer, lauf})
            .alsInt();
    }
    Zeile zeile(int teilnehmer, int lauf)
    {
        return db
            ->lesen("select ergcode, zeit, zeit_el from pszeiten where id_teilnehmer=? and durchgang=?",
                    {teilnehmer, lauf})
            .erste();
    }
};

} // namespace

TEST_F(OnlinezeitPS, StartnummerKursUndLauf)
{
    z.LetzteStartnrRot = 11;
    markiert("r", 0, 1, 11);
    EXPECT_FALSE(zeit("b", 11, 23.45)); // no blue box is armed
    EXPECT_EQ(letzterGrund, "Für diesen Kurs ist kein Zeitfeld markiert.");
    EXPECT_FALSE(zeit("r", 99, 23.45));
    EXPECT_EQ(letzterGrund, "Markiert ist auf diesem Kurs Startnummer 11.");
    EXPECT_EQ(z.LetzteStartnrRot, 11); // a dropped time leaves the announced number
    EXPECT_EQ(zeit("r", 11, 61.2), 0);
    EXPECT_DOUBLE_EQ(zeile(11, 1)["zeit"].alsDouble(), 61.2);
    EXPECT_DOUBLE_EQ(zeile(11, 1)["zeit_el"].alsDouble(), 61.2);
    EXPECT_EQ(z.LetzteStartnrRot, 0);
    EXPECT_FALSE(zeit("r", 11, 10.0)); // never overwritten
    EXPECT_EQ(letzterGrund, "Der Läufer hat im 1. Lauf schon ein Ergebnis.");
    markiert("b", 0, 2, 11);
    EXPECT_EQ(zeit("b", 11, 24.0), 0); // run 2: the left racer rides blue
    EXPECT_EQ(zeilen(11, 2), 1);
    // A line that names a racer but no course (his start not seen, his time sent again) is never
    // given a course, not even where a box waits for that very racer.
    markiert("b", 0, 1, 12);
    EXPECT_FALSE(zeit("", 12, 24.0));
    EXPECT_EQ(letzterGrund, "Die Startnummer ist auf keinem Kurs angesagt (Start nicht empfangen oder Zeit schon "
                            "gespeichert).");
    EXPECT_EQ(zeilen(12, 1), 0);
    // Without a start number ("AUTOMATISCH") it counts as the other course than the heat's; heat 1 has
    // its run 1 once racer 12's is typed, and heat 2 takes its run 1 first.
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    db->ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                   "zeit,zeit_el) values (0,8,1,1,1,12,7,25.0,0)");
    EXPECT_EQ(zeit("", 0, 24.0), 1) << letzterGrund.toStdString();
}

// "STARTNR": racer 11 announced and armed on red, and his run stored elsewhere while he was on his
// way. His finish has no place, and his announced number is spent.
TEST_F(OnlinezeitPS, AngesagteNummerVerfaelltMitGefuelltemLauf)
{
    z.LetzteStartnrRot = 11;
    PSKurszieleSuchen(z);
    ASSERT_EQ(z.ZielRot.teilnehmer, 11);
    db->ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                   "zeit,zeit_el) values (0,8,1,1,1,11,7,25.0,0)");
    EXPECT_FALSE(zeit("r", 11, 26.0));
    EXPECT_EQ(letzterGrund, "Der Läufer hat im 1. Lauf schon ein Ergebnis.");
    EXPECT_EQ(z.LetzteStartnrRot, 0);
}

TEST_F(OnlinezeitPS, AutomatischErstLauf1DerRundeDannLauf2)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    // Heat 1 complete in run 1, heat 2 half: the next red time goes to heat 2's red racer of run 1.
    ASSERT_EQ(zeit("r", 0, 20.0), 0);
    ASSERT_EQ(zeit("b", 0, 20.0), 0);
    ASSERT_EQ(zeit("b", 0, 20.0), 1);
    // The blue racer of heat 2 is done: blue's next place is heat 3's blue racer of run 1, red's
    // is still heat 2's red racer. Each course rides its own order.
    EXPECT_EQ(zeit("b", 0, 20.0), 2);
    EXPECT_EQ(zeilen(32, 1), 1);
    EXPECT_EQ(zeit("r", 0, 20.0), 1);
    EXPECT_EQ(zeilen(21, 1), 1);
    ASSERT_EQ(zeit("r", 0, 20.0), 2);
    ASSERT_EQ(zeit("r", 0, 20.0), 3);
    ASSERT_EQ(zeit("b", 0, 20.0), 3);
    // Every heat of the round has its run 1: run 2 of the first heat, red is racer 2's.
    EXPECT_EQ(zeit("r", 0, 20.0), 0);
    EXPECT_EQ(z.ZielRot.lauf, 2);
    EXPECT_EQ(zeilen(12, 2), 1);
}

TEST_F(OnlinezeitPS, DifferenzLaesstEinenEingetragenenGegnerStehen)
{
    z.Moduszeiterfassung = QStringLiteral("D");
    markiert("b", 0, 1, 12);
    EXPECT_EQ(zeit("b", 12, 0.37), 0);
    EXPECT_EQ(zeile(12, 1)["zeit"].alsDouble(), 0.37);
    EXPECT_EQ(zeile(11, 1)["zeit"].alsDouble(), 0.0);
    EXPECT_EQ(zeile(11, 1)["ergcode"].alsInt(), 0);

    // Difference 0: both rows "1:1".
    markiert("r", 1, 1, 21);
    EXPECT_EQ(zeit("r", 21, 0.0), 1);
    EXPECT_EQ(zeile(21, 1)["ergcode"].alsInt(), 5);
    EXPECT_EQ(zeile(22, 1)["ergcode"].alsInt(), 5);

    // A "Dis" typed for the opponent at this station stays as it is.
    markiert("b", 2, 1, 32);
    PSLaufauftrag dis;
    dis.heat = z.Heatliste[2];
    dis.id = {31, 32};
    dis.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgDis, ErgDis, 0, {}};
    ASSERT_EQ(PSLaufSpeichern(z, dis).abgelehnt(), "");
    EXPECT_EQ(zeit("b", 32, 0.5), 2);
    EXPECT_EQ(zeile(31, 1)["ergcode"].alsInt(), 3);
    EXPECT_EQ(zeilen(31, 1), 1);

    // Nor is a 0,00 written for an opponent passed by in that run: his line was not stored, and his
    // time waits to be typed.
    Platzvermerk wartet;
    wartet.datei = ZeitvermerkDatei(z);
    wartet.platz = {0, 8, 1, 4, 1, 0, u'r'};
    wartet.id = 41;
    wartet.laeuferStartnr = 41;
    z.Platzvermerke = {wartet};
    markiert("b", 3, 1, 42);
    EXPECT_EQ(zeit("b", 42, 0.45), 3);
    EXPECT_EQ(zeile(42, 1)["zeit"].alsDouble(), 0.45);
    EXPECT_EQ(zeilen(41, 1), 0);
}

TEST_F(OnlinezeitPS, WeiterblaetternNurImRahmenDreiOderVier)
{
    heatAnlegen(4);
    markiert("r", 2, 1, 31);
    ASSERT_EQ(zeit("r", 31, 20.0), 2);
    EXPECT_FALSE(PSWeiterblaettern(z, *db, 2, 3)); // one row in mode "L"
    markiert("b", 2, 1, 32);
    ASSERT_EQ(zeit("b", 32, 20.0), 2);
    EXPECT_TRUE(PSWeiterblaettern(z, *db, 2, 3));
    EXPECT_FALSE(PSWeiterblaettern(z, *db, 2, 2)) << "shown in frame 2";
    EXPECT_FALSE(PSWeiterblaettern(z, *db, 2, 0)) << "off the frames";
}

// The store step tells the heat list at once: a heat decided off the frames is skipped by the next
// search, so the times behind it find their heat, up to the heats the bracket fills.
TEST_F(OnlinezeitPS, EntschiedenerHeatFolgtDerDatei)
{
    z.Durchgaenge = 1;
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    for (int heat = 0; heat < 4; ++heat) {
        SCOPED_TRACE(heat);
        ASSERT_EQ(zeit("r", 0, 20.0), heat);
        ASSERT_EQ(zeit("b", 0, 21.0), heat);
        EXPECT_TRUE(z.Heatliste[static_cast<size_t>(heat)].erledigt);
    }
    // The winners' semi-finals joined the list; the next time is the first one's.
    ASSERT_EQ(z.AnzahlRennen, 6);
    const std::optional<int> naechster = zeit("r", 0, 20.0);
    ASSERT_TRUE(naechster) << letzterGrund.toStdString();
    EXPECT_EQ(z.Heatliste[static_cast<size_t>(*naechster)].rundederletzten, 4);
    db->ausfuehren("delete from psheats where rundederletzten=4");
    db->ausfuehren("delete from pszeiten where rundederletzten=4");
    z.Heatliste.resize(4);
    z.AnzahlRennen = 4;
    EXPECT_FALSE(zeit("r", 0, 20.0));
    EXPECT_EQ(letzterGrund, "Kein offener Heat wartet auf eine Zeit.");
}

// A heat whose slot the bracket empties again leaves the list; one that fills joins it. The list
// is read again once a decided heat changes.
TEST_F(OnlinezeitPS, HeatlisteFolgtDemBaum)
{
    z.Durchgaenge = 1;
    markiert("r", 0, 1, 11);
    ASSERT_EQ(zeit("r", 11, 20.0), 0);
    markiert("b", 0, 1, 12);
    ASSERT_EQ(zeit("b", 12, 21.0), 0);
    ASSERT_TRUE(z.Heatliste[0].erledigt);
    db->ausfuehren("update psheats set id_teilnehmer2=0 where rundederletzten=8 and rennen=2");
    db->ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                   "id_teilnehmer2) values (0,4,1,2,'r',31,42)");

    // Racer 12's time taken back: the heat is open again.
    PSLaufauftrag a;
    a.heat = z.Heatliste[0];
    a.durchgang = 1;
    a.id = {12, 11};
    a.ziel[0].art = PSZeilenziel::Art::Loeschen;
    PSLaufSpeichern(z, a);
    std::vector<int> rennen;
    for (const HeatEintrag& h : z.Heatliste)
        rennen.push_back(h.rundederletzten * 10 + h.rennen);
    EXPECT_EQ(rennen, (std::vector<int>{81, 83, 84, 42}));
    EXPECT_EQ(z.AnzahlRennen, 4);
    EXPECT_FALSE(z.Heatliste[0].erledigt);
    EXPECT_EQ(z.Heatliste[3].startnr2, "42");
}

TEST(OnlinezeitKandarel, NettoAlsTagesbruchteilUndAutomatischeSuche)
{
    QTemporaryDir ordner;
    auto db = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("kdl.mdb")));
    const Ergebnis ids = db->lesen("select id from tblTeilnehmer order by id");
    ASSERT_GE(ids.anzahl(), 4);
    Torvidazustand z;
    z.BewerbVerbindung = db;
    z.Bewerbsart = QStringLiteral("KDL");
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    z.ZeiterfassungOnline = true;
    // The pairs as the list makes them: start numbers 1 / 2 and 3 / 4.
    for (int i = 0; i < 2; ++i)
        z.Heatliste.push_back(
            Heat(0, i + 1, ids[2 * i]["id"].alsInt(), ids[2 * i + 1]["id"].alsInt(), 2 * i + 1, 2 * i + 2));
    z.AnzahlRennen = 2;
    const auto zeit = [&](const char* kurs) {
        PSKurszieleSuchen(z);
        return OnlineZeitKandarel(z, {QString::fromLatin1(kurs), 0, 61.2}).rennen;
    };
    EXPECT_EQ(zeit("r"), 0);
    EXPECT_EQ(zeit("b"), 0);
    EXPECT_EQ(zeit("r"), 1);
    EXPECT_EQ(zeit("b"), 1);
    EXPECT_EQ(zeit("r"), 0);
    EXPECT_EQ(z.ZielRot.lauf, 2);
    const Ergebnis e =
        db->lesen("select netto, ergcode from tblZeit where teilnehmer=? and durchgang=1", {ids[0]["id"].alsInt()});
    ASSERT_EQ(e.anzahl(), 1);
    EXPECT_NEAR(e.erste()["netto"].alsDouble(), 0.000708333333333, 1e-15);
    EXPECT_EQ(e.erste()["ergcode"].alsInt(), 0);
}
