// The targets of the device road on both kinds of competition, at the level of the markings and the
// store steps: a target spent by a time not stored is chosen anew, a race or heat that lacks only
// the racer passed by counts as run, and a started racer keeps his target only while it is not spent
// and, in start-number mode, while the file has him there (his finish refused says what changed).
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/teamauslosung.h"
#include "devices/geraeteziel.h"
#include "platform/datenbank.h"
#include "tests/bracket/baumhilfe.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/ordnungsstrecke.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/rennbild.h"
#include "timing_ps/zielfelder.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One competition of either kind, connected: a parallel slalom of eight racers in four heats of one
// run (racer 2k - 1 red, 2k blue, start numbers as the ids), or four teams of two women and two men
// in two semi-finals, their racers placed by their order.
class Kursziele : public ::testing::Test {
protected:
    void anlegen(bool team, const QString& modus)
    {
        m_team = team;
        b = std::make_unique<Testbewerb>(team);
        Torvidazustand& s = z();
        if (team) {
            s.Startnummernvergabe = 6;
            s.ZeitIndex = 7;
            s.Punktgleichheit = 1;
            s.Startreihenfolge = 1;
            for (const char* name : {"Adler", "Bären", "Gämsen", "Luchse"})
                b->teamMit(0, QString::fromUtf8(name), 2, 2);
            ASSERT_FALSE(TeamStartnummernVergeben(s, false));
            RennlisteLaden(s);
            ASSERT_EQ(s.AnzahlRennen, 2);
        } else {
            s.Durchgaenge = 1;
            s.Moduszeiterfassung = QStringLiteral("L");
            s.Penaltyzeit = QStringLiteral("0,50");
            s.AnzeigeLaeufer = QStringLiteral("o");
            for (int id = 1; id <= 8; ++id)
                b->v().ausfuehren(
                    "insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)", {id, id});
            for (int rennen = 1; rennen <= 4; ++rennen)
                b->v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                                  "id_teilnehmer2) values (0,8,1,?,'r',?,?)",
                                  {rennen, 2 * rennen - 1, 2 * rennen});
            Heatlistenladung l = PSHeatlisteOeffnen(s);
            ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
            s.Heatliste = std::move(l.heats);
            s.AnzahlRennen = static_cast<int>(s.Heatliste.size());
            s.AktuellesRennen = 0;
        }
        s.ZeiterfassungOnline = true;
        s.UebernahmeModus = modus;
    }

    Torvidazustand& z() { return b->z; }

    // The racers of race or heat `i` on `kurs` ('r', 'b') in the order automatic mode takes them.
    std::vector<int> laeufer(int i, QChar kurs)
    {
        std::vector<int> ids;
        if (!m_team) {
            const HeatEintrag& h = z().Heatliste.at(static_cast<size_t>(i));
            ids.push_back(kurs == u'r' ? h.id_teilnehmer1 : h.id_teilnehmer2);
            return ids;
        }
        const TeamRennen& r = z().Rennliste.at(static_cast<size_t>(i));
        for (int k = 1; k <= 4; ++k)
            for (int s = 1; s <= 2; ++s)
                if (SlotKurs(r.lauf, z().Startreihenfolge, s, k) == kurs)
                    ids.push_back(SlotLaeufer(r, s, k));
        return ids;
    }
    int startnr(int id) { return b->v().wert("select startnr from teilnehmer where id_teilnehmer=?", {id}).alsInt(); }

    // The marking as the screen leaves it: the parallel slalom's targets worked out from the file, the
    // team screen's two frames of boxes as the file fills them.
    void markieren()
    {
        if (!m_team) {
            PSKurszieleSuchen(z());
            return;
        }
        std::vector<Zeitfeldstand> felder;
        for (int i = 0; i < z().AnzahlRennen; ++i) {
            const TeamRennen& r = z().Rennliste.at(static_cast<size_t>(i));
            for (int k = 1; k <= 4; ++k)
                for (int s = 1; s <= 2; ++s) {
                    Zeitfeldstand f;
                    f.schluessel = QStringLiteral("%1%2%3").arg(i + 1).arg(k).arg(QChar(s == 1 ? u'l' : u'r'));
                    f.rennindex = i;
                    f.seite = s;
                    f.position = k;
                    f.kurs = SlotKurs(r.lauf, z().Startreihenfolge, s, k);
                    f.startnr = SlotStartnr(r, s, k).toInt();
                    const Ergebnis e =
                        b->v().lesen("select ergcode from teamzeiten where id_teilnehmer=?", {SlotLaeufer(r, s, k)});
                    f.leer = e.leer();
                    f.ergcode = e.leer() ? 0 : e.erste()[0].alsInt();
                    felder.push_back(f);
                }
        }
        ZeitfeldMarkieren(z(), felder);
    }
    // The racer a course's next time is armed for, 0 for none.
    int ziel(QChar kurs)
    {
        const bool rot = kurs == u'r';
        return m_team ? (rot ? z().TeamZielRot : z().TeamZielBlau).ort.id_teilnehmer
                      : (rot ? z().ZielRot : z().ZielBlau).teilnehmer;
    }
    // The list read again as the file holds it now, as the screen does once another station wrote.
    void neuLesen()
    {
        if (m_team)
            RennlisteNeuLesen(z());
        else
            PSHeatlisteNeuLesen(z());
    }
    // A finish through the store step of the screen on show; `unterwegs` whether its racer was seen on
    // his way when the line came.
    Zeitablage ziel(QChar kurs, double sekunden, bool unterwegs = false)
    {
        const Geraetezeit t{QString(kurs), z().UebernahmeModus == UebernahmeAutomatisch ? 0 : m_startnr, sekunden};
        const Unterwegs u{kurs == u'r' && unterwegs, kurs == u'b' && unterwegs};
        (kurs == u'r' ? z().StreckeBelegtRot : z().StreckeBelegtBlau) = false;
        if (m_team)
            return GeraetezeitTeamSpeichern(z(), t, u);
        PSRennbild bild(z());
        (kurs == u'r' ? z().StreckeBelegtRot : z().StreckeBelegtBlau) = unterwegs;
        bild.zeileEmpfangen();
        (kurs == u'r' ? z().StreckeBelegtRot : z().StreckeBelegtBlau) = false;
        return Ablegen(bild, t);
    }
    // Racer `id`'s rows.
    int zeilen(int id)
    {
        return b->v()
            .wert(QStringLiteral("select count(*) from %1 where id_teilnehmer=?")
                      .arg(m_team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten")),
                  {id})
            .alsInt();
    }

    // "AUTOMATISCH": the course armed for the first red racer, then his time not stored, and no marking
    // since. The first two red racers automatic mode takes, he first.
    std::vector<int> ersterRoterUebergangen(bool team)
    {
        anlegen(team, UebernahmeAutomatisch);
        const std::vector<int> rot =
            team ? laeufer(0, u'r') : std::vector<int>{laeufer(0, u'r')[0], laeufer(1, u'r')[0]};
        markieren();
        EXPECT_EQ(ziel(u'r'), rot[0]);
        // Given up by the device road, whose marking after it does not come.
        Ordnungsstrecke strecke(z());
        strecke.geraete().anschluss.zeitfeldMarkieren = {};
        strecke.scheitern = true;
        strecke.linie(u'r', 30.01);
        return rot;
    }

    std::unique_ptr<Testbewerb> b;
    bool m_team = false;
    int m_startnr = 0; // start-number mode: the number the finish line carries
};

} // namespace

// "AUTOMATISCH": red's time for the first red racer was not stored, and no marking followed (one that
// failed, the file unreadable then). The course's target is spent all the same: the store step of
// the next red finish chooses anew, and the time goes to the next red racer, never to him.
TEST_F(Kursziele, VerbrauchtesZielWirdBeimSpeichernNeuGewaehlt)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        const std::vector<int> rot = ersterRoterUebergangen(team);
        const Zeitablage a = ziel(u'r', 30.02);
        ASSERT_TRUE(a.gespeichert()) << a.grund.toStdString();
        EXPECT_EQ(zeilen(rot[1]), 1);
        EXPECT_EQ(zeilen(rot[0]), 0);
    }
}

// "AUTOMATISCH": the first red racer passed by, everyone else of the first heat or race timed. It
// lacks nothing but his time, which waits to be typed: it counts as run, and each course's next
// finish goes to its first racer of the next heat or race, never to the notice.
TEST_F(Kursziele, NurDerUebergangeneFehltDannGehtEsWeiter)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen(team, UebernahmeAutomatisch));
        const std::vector<int> rot = laeufer(0, u'r'), blau = laeufer(0, u'b');
        markieren();
        Ordnungsstrecke(z()).aufgeben(u'r', 30.01);
        markieren();
        double sekunden = 31.0;
        for (size_t i = 1; i < rot.size(); ++i) {
            ASSERT_TRUE(ziel(u'r', sekunden += 0.1).gespeichert());
            markieren();
        }
        for (size_t i = 0; i < blau.size(); ++i) {
            ASSERT_TRUE(ziel(u'b', sekunden += 0.1).gespeichert());
            markieren();
        }
        for (const int id : blau)
            ASSERT_EQ(zeilen(id), 1);

        EXPECT_EQ(ziel(u'r'), laeufer(1, u'r')[0]);
        EXPECT_EQ(ziel(u'b'), laeufer(1, u'b')[0]);
        for (const QChar kurs : {u'r', u'b'}) {
            const Zeitablage a = ziel(kurs, sekunden += 0.1);
            EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
            EXPECT_EQ(zeilen(laeufer(1, kurs)[0]), 1);
        }
        EXPECT_EQ(zeilen(rot[0]), 0);
    }
}

// "AUTOMATISCH": the first red racer's time was not stored and the marking that should follow did
// not come; then the next red racer starts. A spent target is kept by no course, running or not:
// the marking while he is on his way arms his box (his running time shows there), not the box of
// the racer passed by, and his finish is his.
TEST_F(Kursziele, LaufenderKursBehaeltKeinVerbrauchtesZiel)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        const std::vector<int> rot = ersterRoterUebergangen(team);
        z().StreckeBelegtRot = true;
        markieren();
        EXPECT_EQ(ziel(u'r'), rot[1]);

        ASSERT_TRUE(ziel(u'r', 30.02, true).gespeichert());
        EXPECT_EQ(zeilen(rot[1]), 1);
        EXPECT_EQ(zeilen(rot[0]), 0);
    }
}

// "STARTNR": the first red racer announced and started. The other station moves him to another place
// on the same course before his finish (the next heat, or the next pair of his team), and the list is
// read again. His target follows him: a started racer keeps his place only while the file has him
// there, and his finish is stored where it has him now.
TEST_F(Kursziele, GestarteterLaeuferFolgtDerDatei)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen(team, UebernahmeStartnr));
        const int er = laeufer(0, u'r')[0];
        // Who takes his place: the next heat's red racer, or his team's racer of the next red pair.
        const int anderer = team ? laeufer(0, u'r')[1] : laeufer(1, u'r')[0];
        m_startnr = startnr(er);
        z().LetzteStartnrRot = m_startnr;
        markieren();
        ASSERT_EQ(ziel(u'r'), er);
        z().StreckeBelegtRot = true;

        auto andere = Verbindung::oeffnen(b->pfad());
        if (team) {
            const TeamRennen& r = z().Rennliste.at(0);
            const int s = SlotLaeufer(r, 1, 1) == er ? 1 : 2;
            int k = 1;
            while (SlotLaeufer(r, s, k) != anderer)
                ++k;
            andere->ausfuehren(QStringLiteral("update teamaufstellung set id_teilnehmer%1%2=?, id_teilnehmer%1%3=? "
                                              "where rundederletzten=? and rennen=?")
                                   .arg(s)
                                   .arg(1)
                                   .arg(k),
                               {anderer, er, r.rundederletzten, r.rennen});
        } else {
            andere->ausfuehren("update psheats set id_teilnehmer1=case id_teilnehmer1 when ? then ? else ? end where "
                               "id_teilnehmer1 in (?,?)",
                               {er, anderer, er, er, anderer});
        }
        neuLesen();
        markieren();
        EXPECT_EQ(ziel(u'r'), er);

        const Zeitablage a = ziel(u'r', 30.02, true);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        EXPECT_EQ(a.rennen, team ? 0 : 1);
        EXPECT_EQ(zeilen(er), 1);
        EXPECT_EQ(zeilen(anderer), 0);
    }
}

// "STARTNR": the first red racer announced and started; the other station swaps his heat's or race's
// courses before his finish, and the list is read again. He rides blue there now: the red finish is
// stored nowhere, and its reason says what the other station changed, not that no box is marked.
TEST_F(Kursziele, GetauschteKurseNenntDerGrund)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen(team, UebernahmeStartnr));
        const int er = laeufer(0, u'r')[0];
        m_startnr = startnr(er);
        z().LetzteStartnrRot = m_startnr;
        markieren();
        ASSERT_EQ(ziel(u'r'), er);
        z().StreckeBelegtRot = true;
        Verbindung::oeffnen(b->pfad())->ausfuehren(
            QStringLiteral("update %1 set lauf='b' where rennen=1").arg(b->baumtabelle()));
        const Zeitablage a = ziel(u'r', 30.02, true);
        EXPECT_FALSE(a.gespeichert());
        EXPECT_TRUE(a.grund.contains(QStringLiteral("an anderer Stelle geändert: die Kurse wurden getauscht")))
            << a.grund.toStdString();
        EXPECT_EQ(zeilen(er), 0);
    }
}
