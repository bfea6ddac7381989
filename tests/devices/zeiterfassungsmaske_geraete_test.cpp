// Whole races timed by a device on a pseudo-terminal, through the real timing screens: connect,
// lines on the wire, rows, points, winners and the bracket.
#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class GeraeteZeiterfassung : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Eight racers of a parallel slalom, placement races down to place 8, start numbers drawn.
    void achterFeldOeffnen(int durchgaenge, const char* anzeigeLaeufer = "b")
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 8,
                                             "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'",
                                             {durchgaenge}),
                               QString::fromLatin1(anzeigeLaeufer));
    }

    // One ALGE device for both courses on the pseudo-terminal; the connect button, answered.
    void verbinden(const char* knopf, const char* modus)
    {
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QString::fromLatin1(modus), QString::fromLatin1(knopf)));
        EXPECT_EQ(c<QPushButton>(QString::fromLatin1(knopf))->text(), "Trennen");
        EXPECT_TRUE(f->titel().startsWith("Zeiterfassung online (Alge TdC 8000/8001)"));
    }

    // A run-time line of the ALGE device: course "r" or "b", start number, seconds.
    void laufzeit(char kurs, int startnr, double sekunden)
    {
        const QString zeile = QStringLiteral(" %1%2RT  00:00:%3")
                                  .arg(startnr, 4, 10, QChar(u'0'))
                                  .arg(QChar(kurs == 'r' ? u' ' : u'b'))
                                  .arg(sekunden, 5, 'f', 2, QChar(u'0'));
        ASSERT_TRUE(sim.zeileSenden(zeile));
    }

    Geraetesimulator sim;
};

} // namespace

TEST_F(GeraeteZeiterfassung, ParallelslalomAutomatischBisZumFinale)
{
    achterFeldOeffnen(1);
    verbinden("PSVerbinden", "AUTOMATISCH");

    // What real devices send besides run times passes without a message and without a row: echoes,
    // channel 1, flagged and total times, "n0000", cancels, a start number of letters.
    ASSERT_TRUE(sim.zeilenSenden({"DTF12:00:01", " 0012 C1  12:00:24.78 00", "?0012 RT  00:00:23.45",
                                  " 0012 TT  00:00:23.45", "n0000", "c0012", "nAB12", " 0012 C4  12:00:30.1234  "},
                                 Geraetesimulator::Zeilenende::CR, 5));
    Geraetesimulator::warten(200);
    EXPECT_EQ(db().wert("select count(*) from pszeiten").alsInt(), 0);

    // Each heat: the red course is faster. The start numbers play no part.
    for (int heat = 0; heat < 12; ++heat) {
        SCOPED_TRACE(heat);
        const int vorher = db().wert("select count(*) from pszeiten").alsInt();
        laufzeit('b', 0, 21.0 + heat / 100.0);
        laufzeit('r', 0, 20.0 + heat / 100.0);
        ASSERT_TRUE(Geraetesimulator::wartenBis(
            [&] { return db().wert("select count(*) from pszeiten").alsInt() == vorher + 2; }));
    }
    EXPECT_EQ(z().AnzahlRennen, 12);
    EXPECT_EQ(db().wert("select count(*) from psheats where rundederletzten>1 and sieger=0").alsInt(), 0);
    // The winner of every heat is the racer who rode red.
    for (const HeatEintrag& h : z().Heatliste) {
        const int rot = h.lauf == u"r" ? h.id_teilnehmer1 : h.id_teilnehmer2;
        EXPECT_EQ(
            db().wert("select sieger from psheats where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?",
                      {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
                .alsInt(),
            rot)
            << h.bezeichnung.toStdString();
    }
    EXPECT_EQ(db().wert("select count(*) from pszeiten where ergcode<>0 or zeit<>zeit_el").alsInt(), 0);
    EXPECT_TRUE(abfang.meldungen().empty());

    // Closing while connected: the ports close and the next build connects by itself.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->geraete().SPort_r.istOffen());
    EXPECT_TRUE(z().WiederVerbinden);
    sim.antwortenAuf(Abfragetelegramm(z().GeraetRot), QStringLiteral("DTF12:00:00"));
    f->menuepunkt("Zeiterfassung");
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return z().ZeiterfassungOnline; }));
    sim.nichtMehrAntworten();
}

TEST_F(GeraeteZeiterfassung, ParallelslalomZweiLaeufeNachStartnummern)
{
    achterFeldOeffnen(2, "o"); // the racers keep their sides
    verbinden("PSVerbinden", "STARTNR");
    ASSERT_EQ(z().AnzahlRennen, 4);

    // The four heats of the first round, both runs: each racer is announced on his course, then
    // his time comes. Racer 1 of a heat is faster in run 1, racer 2 in run 2, racer 1 overall.
    const std::vector<HeatEintrag> heats(z().Heatliste.begin(), z().Heatliste.begin() + 4);
    int zeilen = 0;
    for (int lauf = 1; lauf <= 2; ++lauf) {
        for (const HeatEintrag& h : heats) {
            for (int slot = 1; slot <= 2; ++slot) {
                SCOPED_TRACE(h.bezeichnung.toStdString() + " Lauf " + std::to_string(lauf) + " Platz "
                             + std::to_string(slot));
                const int nr = (slot == 1 ? h.startnr1 : h.startnr2).toInt();
                const bool aufLauf = (slot == 1) == (lauf == 1);
                const char kurs = (h.lauf == u"r") == aufLauf ? 'r' : 'b';
                ASSERT_TRUE(sim.zeileSenden(
                    QStringLiteral("n%1%2").arg(nr, 4, 10, QChar(u'0')).arg(QChar(kurs == 'r' ? u' ' : u'b'))));
                const double zeit = slot == 1 ? (lauf == 1 ? 20.0 : 21.0) : (lauf == 1 ? 20.5 : 20.9);
                laufzeit(kurs, nr, zeit);
                ++zeilen;
                ASSERT_TRUE(Geraetesimulator::wartenBis(
                    [&] { return db().wert("select count(*) from pszeiten").alsInt() == zeilen; }));
            }
        }
    }
    for (const HeatEintrag& h : heats)
        EXPECT_EQ(
            db().wert("select sieger from psheats where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?",
                      {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
                .alsInt(),
            h.id_teilnehmer1)
            << h.bezeichnung.toStdString();
    EXPECT_EQ(z().AnzahlRennen, 8) << "the semi-finals and the races for places 5 to 8 joined the list";
    EXPECT_TRUE(abfang.meldungen().empty());
}

namespace {

// How one device kind announces or starts a racer and reports his time.
struct Geraetesprache {
    const char* geraet;
    QString antwort;
    Geraetesimulator::Zeilenende ende;
    std::function<QString(int nr, QChar kurs)> start;
    std::function<QString(int nr, QChar kurs, double sekunden)> zeit;
};

QString sekundenText(double s, const char* format) { return QString::asprintf(format, s); }

} // namespace

class GeraeteTeamrennen : public GeraeteZeiterfassung, public ::testing::WithParamInterface<int> {};

TEST_P(GeraeteTeamrennen, NachStartnummern)
{
    const QChar syn(0x16);
    const Geraetesprache sprachen[] = {
        {"Alge TdC 8000/8001", QStringLiteral("DTF12:00:00"), Geraetesimulator::Zeilenende::CR,
         [](int nr, QChar k) {
             return QStringLiteral("n") + Geraetesimulator::nullgefuellt(nr, 4) + (k == u'r' ? u' ' : u'b');
         },
         [](int nr, QChar k, double s) {
             return QStringLiteral(" ") + Geraetesimulator::nullgefuellt(nr, 4) + (k == u'r' ? u' ' : u'b')
                    + QStringLiteral("RT  00:00:") + sekundenText(s, "%05.2f");
         }},
        // Channel 4 starts red, channel 1 blue; the time finds its course by the start number.
        {"TAG Heuer ChronoPrinter 540", QStringLiteral("ID 540"), Geraetesimulator::Zeilenende::CRLF,
         [](int nr, QChar k) {
             return Geraetesimulator::zeileAusFeldern(
                 {{1, "TN "}, {4, Geraetesimulator::nullgefuellt(nr, 4)}, {14, k == u'r' ? "M4" : "M1"}});
         },
         [](int nr, QChar, double s) {
             return Geraetesimulator::zeileAusFeldern({{1, "RR "},
                                                       {4, "0001"},
                                                       {9, Geraetesimulator::nullgefuellt(nr, 4)},
                                                       {21, sekundenText(s, "0:%05.2f")}});
         }},
        // The start names the racer; his course is the colour the screen shows him in.
        {"Microgate REI2", QString(syn) + QStringLiteral("R XE1239999R 3"), Geraetesimulator::Zeilenende::CRLF,
         [syn](int nr, QChar) {
             return Geraetesimulator::zeileAusFeldern(
                 {{1, syn}, {2, "R  PO"}, {13, Geraetesimulator::nullgefuellt(nr, 5)}, {27, "0000"}});
         },
         [syn](int nr, QChar, double s) {
             const int h = static_cast<int>(s * 100 + 0.5);
             return Geraetesimulator::zeileAusFeldern(
                 {{1, syn},
                  {2, "R  PO"},
                  {13, Geraetesimulator::nullgefuellt(nr, 5)},
                  {27, "2551"},
                  {33, Geraetesimulator::nullgefuellt(h / 6000, 2) + Geraetesimulator::nullgefuellt(h / 100 % 60, 2)
                           + Geraetesimulator::nullgefuellt(h % 100, 2)}});
         }},
    };
    const Geraetesprache& g = sprachen[GetParam()];
    SCOPED_TRACE(g.geraet);

    const QString pfad = TeamDateiAnlegen(ordner.path());
    {
        auto v = Verbindung::oeffnen(pfad);
        v->ausfuehren("update teambewerb set startnummernvergabe=6,anzahlstarter=4,geschlecht5=0");
        for (const char* name : {"Adler", "Bären"}) {
            v->ausfuehren("insert into teams (id_gruppe,teamname,teamnr) values (0,?,0)", {name});
            const int team = static_cast<int>(v->letzteId());
            for (int n = 1; n <= 4; ++n)
                v->ausfuehren(
                    "insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,nr_im_team) "
                    "values (0,?,?,'X',?,?,?)",
                    {team, QString("%1%2").arg(name).arg(n), n % 2 ? "W" : "M", n, n});
        }
    }
    ASSERT_TRUE(oeffnen(pfad));
    ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
    f->menuesAuffrischen(Menueauffrischung::Team);
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");

    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = QString::fromLatin1(g.geraet);
    z().SchnittstelleRot = sim.programSeite();
    z().UebernahmeModus = QStringLiteral("STARTNR");
    sim.antwortenAuf(Abfragetelegramm(z().GeraetRot), g.antwort, g.ende);
    QTest::mouseClick(f->findChild<QPushButton*>("TeamVerbinden"), Qt::LeftButton);
    sim.nichtMehrAntworten();
    ASSERT_TRUE(z().ZeiterfassungOnline);
    auto* maske = qobject_cast<TeamZeiterfassungMaske*>(f->aktiveMaske());
    ASSERT_TRUE(maske);
    ASSERT_EQ(z().AnzahlRennen, 1);

    // Pair by pair: each racer is announced or started on his course, then his time comes. Team 1
    // is faster in pairs 1 to 3.
    const TeamRennen r = z().Rennliste[0];
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 2; ++s) {
            const int nr = (s == 0 ? r.startnr1 : r.startnr2)[static_cast<size_t>(k)].toInt();
            const QChar kurs = maske->anzeige(1).kurs[static_cast<size_t>(k)][static_cast<size_t>(s)];
            ASSERT_TRUE(sim.zeileSenden(g.start(nr, kurs), g.ende));
            ASSERT_TRUE(sim.zeileSenden(g.zeit(nr, kurs, s == 0 ? (k < 3 ? 40.5 : 42.0) : 41.25), g.ende));
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
                return db().wert("select count(*) from teamzeiten").alsInt() == 2 * k + s + 1;
            })) << "pair "
                << k + 1 << " side " << s + 1;
        }
    }
    EXPECT_EQ(db().wert("select sum(punkt) from teamzeiten where id_team=?", {r.id_team1}).alsInt(), 3);
    EXPECT_EQ(db().wert("select sum(punkt) from teamzeiten where id_team=?", {r.id_team2}).alsInt(), 1);
    EXPECT_EQ(db().wert("select count(*) from teamzeiten where zeit in (40.5, 42.0, 41.25) and zeit=zeit_el").alsInt(),
              8);
    EXPECT_EQ(db().wert("select sieger from teamaufstellung where rundederletzten=2 and umplatz=1").alsInt(),
              r.id_team1);
    EXPECT_TRUE(abfang.meldungen().empty());
}

INSTANTIATE_TEST_SUITE_P(Geraete, GeraeteTeamrennen, ::testing::Values(0, 1, 2));
