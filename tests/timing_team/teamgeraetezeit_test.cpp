// Filing device times in a team race: the racer a time belongs to, the pair point, the rows
// written, and the times that are dropped because a result is already there.
#include "app/bewerbsdatei.h"
#include "app/zustand.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/ordnungsstrecke.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OnlinezeitTeam : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    std::shared_ptr<Verbindung> db = Verbindung::oeffnen(TeamDateiAnlegen(ordner.path()));
    Torvidazustand z;

    void SetUp() override
    {
        z.BewerbVerbindung = db;
        z.Bewerbsart = QStringLiteral("Team");
        z.Anzahlstarter = 4;
        z.Startreihenfolge = 1;
        z.UebernahmeModus = QStringLiteral("STARTNR");
        TeamRennen r;
        r.id_gruppe = 1;
        r.rundederletzten = 2;
        r.umplatz = 1;
        r.rennen = 1;
        r.lauf = QStringLiteral("r");
        r.id_team1 = 10;
        r.id_team2 = 20;
        for (size_t k = 0; k < 4; ++k) {
            r.id_teilnehmer1[k] = 101 + static_cast<int>(k);
            r.startnr1[k] = QString::number(11 + static_cast<int>(k));
            r.id_teilnehmer2[k] = 201 + static_cast<int>(k);
            r.startnr2[k] = QString::number(21 + static_cast<int>(k));
        }
        z.Rennliste = {r};
        for (size_t k = 0; k < 4; ++k)
            for (int t = 1; t <= 2; ++t)
                db->ausfuehren("insert into teilnehmer (id_teilnehmer,id_gruppe,id_team,nachname,startnr) "
                               "values (?,1,?,'X',?)",
                               {(t == 1 ? r.id_teilnehmer1 : r.id_teilnehmer2)[k], t == 1 ? r.id_team1 : r.id_team2,
                                (t == 1 ? r.startnr1 : r.startnr2)[k].toInt()});
        // The store step takes the race's teams and racers from its row.
        db->ausfuehren("insert into teamaufstellung (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_team1,"
                       "id_teilnehmer11,id_teilnehmer12,id_teilnehmer13,id_teilnehmer14,id_teilnehmer15,id_team2,"
                       "id_teilnehmer21,id_teilnehmer22,id_teilnehmer23,id_teilnehmer24,id_teilnehmer25,sieger) "
                       "values (1,2,1,1,'r',10,101,102,103,104,0,20,201,202,203,204,0,0)");
        // The list as this station read it: nobody else wrote since.
        z.RennlisteFremdstand = db->dateistand().fremd;
    }

    // The boxes of the race as the frame shows it after a redraw, marked as the screen marks them:
    // online, `rot` and `blau` the announced start numbers.
    // `anpassen` changes what a box shows before it is marked (a text typed, an outcome picked).
    void markieren(int rot = 0, int blau = 0, const std::function<void(Zeitfeldstand&)>& anpassen = {})
    {
        z.ZeiterfassungOnline = true;
        z.AnzahlRennen = 1;
        z.LetzteStartnrRot = rot;
        z.LetzteStartnrBlau = blau;
        const TeamRennen& r = z.Rennliste[0];
        std::vector<Zeitfeldstand> felder;
        for (int k = 1; k <= 4; ++k)
            for (int s = 1; s <= 2; ++s) {
                Zeitfeldstand f;
                f.schluessel = QString("1%1%2").arg(k).arg(s == 1 ? 'l' : 'r');
                f.seite = s;
                f.position = k;
                f.kurs = SlotKurs(r.lauf, z.Startreihenfolge, s, k);
                f.startnr = SlotStartnr(r, s, k).toInt();
                const Ergebnis e =
                    db->lesen("select ergcode from teamzeiten where id_teilnehmer=?", {SlotLaeufer(r, s, k)});
                f.leer = e.leer();
                f.ergcode = e.leer() ? 0 : e.erste()[0].alsInt();
                if (anpassen)
                    anpassen(f);
                felder.push_back(f);
            }
        ZeitfeldMarkieren(z, felder);
    }

    // A device line stored where the marking left the course's target; the race it went to.
    std::optional<int> zeit(const char* kurs, int startnr, double sekunden)
    {
        grund.clear();
        const Zeitablage a = OnlineZeitTeam(z, {QString::fromLatin1(kurs), startnr, sekunden});
        EXPECT_EQ(a.gespeichert(), a.grund.isEmpty());
        grund = a.grund;
        return a.gespeichert() ? std::optional<int>(a.rennen) : std::nullopt;
    }
    // zeit and punkt of a racer's row, or nothing.
    std::optional<std::pair<double, int>> zeile(int teilnehmer)
    {
        const Ergebnis e = db->lesen("select zeit, punkt from teamzeiten where id_teilnehmer=?", {teilnehmer});
        if (e.leer())
            return std::nullopt;
        return std::make_pair(e.erste()["zeit"].alsDouble(), e.erste()["punkt"].alsInt());
    }
    QString grund; // why the last time was not stored
};

} // namespace

// A line that names a racer but no course (Microgate or TAG Heuer without a start seen, or a
// finish sent again) is never given a course by guess, in either mode; one without a start number
// counts as the other course than the race's.
TEST_F(OnlinezeitTeam, OhneKursKeineGeratenePlatzierung)
{
    for (const char* modus : {"STARTNR", "AUTOMATISCH"}) {
        z.UebernahmeModus = QString::fromLatin1(modus);
        markieren(11, 21);
        EXPECT_FALSE(zeit("", 11, 20.0)) << modus;
        EXPECT_TRUE(grund.startsWith("Die Startnummer ist auf keinem Kurs angesagt")) << grund.toStdString();
    }
    EXPECT_EQ(db->wert("select count(*) from teamzeiten").alsInt(), 0);
    EXPECT_EQ(zeit("", 0, 20.0), 0);
    EXPECT_EQ(zeile(201), std::make_pair(20.0, 0)) << "blue, the other course than the race's";
}

// "STARTNR": the box of the racer the course announced takes his time, and only with his number.
TEST_F(OnlinezeitTeam, StartnummerUndKursFindenDenLaeuferUndDerZweiteEntscheidetDenPunkt)
{
    // Pattern 1 with lauf "r": team 1 rides red at positions 1 and 2, team 2 at 3 and 4.
    markieren(0, 11); // 11 rides red: no blue box carries it
    EXPECT_FALSE(zeit("b", 11, 20.0));
    EXPECT_EQ(grund, "Für diesen Kurs ist kein Zeitfeld markiert.");
    markieren(11, 0);
    EXPECT_FALSE(zeit("r", 99, 20.0));
    EXPECT_EQ(grund, "Markiert ist auf diesem Kurs Startnummer 11.");
    EXPECT_EQ(zeit("r", 11, 23.454), 0);
    EXPECT_EQ(zeile(101), std::make_pair(23.45, 0));
    // Equal to the hundredth: both get the point.
    markieren(11, 21);
    EXPECT_EQ(zeit("b", 21, 23.449), 0);
    EXPECT_EQ(zeile(201), std::make_pair(23.45, 1));
    EXPECT_EQ(zeile(101), std::make_pair(23.45, 1));
    // A second time for the same racer finds no box, and changes nothing.
    markieren(11, 21);
    EXPECT_FALSE(zeit("r", 11, 19.0));
    EXPECT_EQ(zeile(101), std::make_pair(23.45, 1));

    // Opponent out: the time gets the point, the opponent's row stays.
    ASSERT_TRUE(LaeuferergebnisSpeichern(z, {0, 2, 2, Eingabeart::Ergebniscode, ErgNaS, 0}).gespeichert);
    EXPECT_EQ(zeile(202), std::make_pair(0.0, 0));
    markieren(12, 0);
    EXPECT_EQ(zeit("r", 12, 30.0), 0);
    EXPECT_EQ(zeile(102), std::make_pair(30.0, 1));
    EXPECT_EQ(zeile(202), std::make_pair(0.0, 0));

    // The slower racer second: he gets 0 and the faster one is raised.
    markieren(23, 13);
    EXPECT_EQ(zeit("r", 23, 25.0), 0);
    EXPECT_EQ(zeit("b", 13, 25.5), 0);
    EXPECT_EQ(zeile(203), std::make_pair(25.0, 1));
    EXPECT_EQ(zeile(103), std::make_pair(25.5, 0));
}

// "AUTOMATISCH", the race off the frames: each course's next racer without a row, as the file holds
// the race when the marking looks.
TEST_F(OnlinezeitTeam, AutomatischNimmtDenNaechstenFreienPlatzDesKurses)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    z.ZeiterfassungOnline = true;
    z.AnzahlRennen = 1;
    std::vector<Zeitfeldstand> keine; // no frame shows the race
    for (const int erwartet : {101, 102, 203, 204}) {
        ZeitfeldMarkieren(z, keine);
        ASSERT_EQ(zeit("r", 0, 20.0), 0);
        EXPECT_TRUE(zeile(erwartet)) << erwartet;
    }
    ZeitfeldMarkieren(z, keine);
    EXPECT_FALSE(zeit("r", 0, 20.0));
    EXPECT_EQ(grund, "Jeder Läufer dieses Kurses hat im Rennen schon ein Ergebnis.");

    // An empty place without a result stops the time from reaching a later one.
    db->ausfuehren("update teamaufstellung set id_teilnehmer21=0");
    z.Rennliste[0].id_teilnehmer2[0] = 0;
    ZeitfeldMarkieren(z, keine);
    EXPECT_FALSE(zeit("b", 0, 20.0));
    EXPECT_EQ(grund, "Auf dem nächsten Platz dieses Kurses steht kein Läufer.");
    z.Rennliste[0].erledigt = true;
    ZeitfeldMarkieren(z, keine);
    EXPECT_FALSE(zeit("b", 0, 20.0));
    EXPECT_EQ(grund, "Kein Rennen wartet auf eine Zeit dieses Kurses.");
}

// A start order other than 1 or 2, as a hand-made or imported file may hold (0, or an empty column
// that reads 0): a time on the course the race display paints for a slot reaches that slot, and
// on the other course it does not.
TEST_F(OnlinezeitTeam, KursmusterWieDieAnzeigeAuchOhneGueltigeStartreihenfolge)
{
    QTemporaryDir leer;
    const QString pfad = TeamDateiAnlegen(leer.path());
    Verbindung::oeffnen(pfad)->ausfuehren("update teambewerb set startreihenfolge=null");
    Torvidazustand geladen;
    ASSERT_EQ(BewerbsdateiOeffnen(geladen, pfad), Oeffnungsergebnis::Geoeffnet);
    const int ausDerDatei = geladen.Startreihenfolge;

    for (const int reihenfolge : {1, 2, 0, ausDerDatei}) {
        for (const char* lauf : {"r", "b"}) {
            z.Startreihenfolge = reihenfolge;
            z.Rennliste[0].lauf = QString::fromLatin1(lauf);
            for (int k = 1; k <= 4; ++k) {
                for (int seite = 1; seite <= 2; ++seite) {
                    SCOPED_TRACE(testing::Message() << "Startreihenfolge " << reihenfolge << " lauf " << lauf
                                                    << " Paar " << k << " Seite " << seite);
                    // The race as the file holds it: the store step takes nothing else.
                    db->ausfuehren("delete from teamzeiten");
                    db->ausfuehren("update teamaufstellung set lauf=?", {z.Rennliste[0].lauf});
                    z.Rennliste[0].zeiten.clear();
                    const QString kurs = SlotKurs(z.Rennliste[0].lauf, reihenfolge, seite, k);
                    const bool rot = kurs == u"r";
                    const TeamRennen& r = z.Rennliste[0];
                    const int nr = SlotStartnr(r, seite, k).toInt();
                    markieren(rot ? 0 : nr, rot ? nr : 0); // announced on the other course
                    EXPECT_FALSE(zeit(rot ? "b" : "r", nr, 20.0));
                    markieren(rot ? nr : 0, rot ? 0 : nr);
                    EXPECT_EQ(zeit(rot ? "r" : "b", nr, 20.0), 0);
                    EXPECT_TRUE(zeile(SlotLaeufer(r, seite, k)));
                }
            }
        }
    }
}

// "AUTOMATISCH": red's time for racer 101 was not stored. Red passes him by: its next finish is the
// next red racer's, 102, never his, also once the marking looks at the frames again; his time typed
// by hand makes him a target like any other again.
TEST_F(OnlinezeitTeam, NichtGespeicherteZeitGibtDenKursWeiter)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    markieren();
    ASSERT_EQ(z.TeamZielRot.ort.id_teilnehmer, 101);
    Ordnungsstrecke(z).aufgeben(u'r', 20.0);
    markieren();
    EXPECT_EQ(z.TeamZielRot.ort.id_teilnehmer, 102);
    EXPECT_EQ(z.TeamZielBlau.ort.id_teilnehmer, 201);
    ASSERT_EQ(zeit("r", 0, 20.5), 0);
    EXPECT_TRUE(zeile(102));
    EXPECT_FALSE(zeile(101));
    markieren();
    EXPECT_EQ(z.TeamZielRot.ort.id_teilnehmer, 203);

    // "Zeit" picked in his box and a time typed, not stored: no row, he stays passed by.
    markieren(0, 0, [](Zeitfeldstand& f) {
        if (f.schluessel == "11l") {
            f.ergcode = ErgHandzeit;
            f.leer = false;
        }
    });
    EXPECT_EQ(z.Platzvermerke.size(), 1u);
    EXPECT_NE(z.TeamZielRot.ort.id_teilnehmer, 101);

    db->ausfuehren("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,id_teilnehmer,ergcode,"
                   "zeit,zeit_el,punkt) values (1,2,1,1,10,101,7,21.0,0,0)");
    markieren();
    EXPECT_TRUE(z.Platzvermerke.empty());
}

// The spent targets of another file, whose race has the same numbers (the note keeps every file's),
// spend nothing here: four red racers passed by here and there leave the race open for blue.
TEST_F(OnlinezeitTeam, ZieleEinerAnderenDateiZaehlenNicht)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    markieren();
    Ordnungsstrecke strecke(z);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(z.TeamZielRot.ort.id_teilnehmer, 0);
        strecke.aufgeben(u'r', 20.0 + i);
        markieren();
    }
    std::vector<Platzvermerk> andere = z.Platzvermerke;
    z.Platzvermerke.clear();
    for (Platzvermerk& v : andere)
        v.datei = DateikennungLesen(ordner.filePath(QStringLiteral("Anders.mdb")));
    z.Platzvermerke.insert(z.Platzvermerke.end(), andere.begin(), andere.end());
    markieren();
    EXPECT_EQ(z.TeamZielBlau.ort.id_teilnehmer, 201);
    EXPECT_EQ(zeit("b", 0, 25.0), 0);
    EXPECT_TRUE(zeile(201));
}

// A device time this station stored while the operator was typing that racer's time: his typed
// step, checked against the race as he saw it at his first key, is refused naming this station's
// device, not another station.
TEST_F(OnlinezeitTeam, EigeneGeraetezeitWirdAlsSolcheGenannt)
{
    markieren(11, 21);
    const TeamRennen bild = z.Rennliste[0];
    ASSERT_EQ(zeit("r", 11, 30.25), 0);
    const Speicherergebnis erg =
        LaeuferergebnisSpeichern(z, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.0, &bild});
    EXPECT_FALSE(erg.gespeichert);
    EXPECT_TRUE(erg.abgelehnt.contains("wurde inzwischen von der Zeitmessung an diesem Rechner geändert: für "))
        << erg.abgelehnt.toStdString();
    EXPECT_TRUE(erg.abgelehnt.contains("ist inzwischen 30,25 gespeichert")) << erg.abgelehnt.toStdString();
    EXPECT_EQ(zeile(101), std::make_pair(30.25, 0));

    // The other station typed over that device time: the row keeps it as its device mark, but what
    // it holds now is the other station's.
    db->ausfuehren("update teamzeiten set zeit=31.5, ergcode=7 where id_teilnehmer=101");
    const Speicherergebnis anders =
        LaeuferergebnisSpeichern(z, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 32.0, &bild});
    EXPECT_FALSE(anders.gespeichert);
    EXPECT_TRUE(anders.abgelehnt.contains("wurde inzwischen an anderer Stelle geändert: für "))
        << anders.abgelehnt.toStdString();
}
