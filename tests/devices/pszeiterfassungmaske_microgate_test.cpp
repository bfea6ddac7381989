// A Microgate REI2 on the parallel-slalom timing screen, by start number: a start names only the
// racer, his course is the colour his half shows, which changes once run 1 is complete. Both runs
// of eight racers through the pseudo-terminal, in an own file and in one of the other program.
#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// ASCII SYN. Start and finish lines both open with it, and so does the reply that verbinden()
// prepares.
const QChar Syn(0x16);

// Carries the zero-filled start number but no time and nothing that names a course, so the screen
// has to work out the course itself.
QString start(int nr)
{
    return Geraetesimulator::zeileAusFeldern(
        {{1, Syn}, {2, "R  PO"}, {13, Geraetesimulator::nullgefuellt(nr, 5)}, {27, "0000"}});
}

// Splits the hundredths into minutes, seconds and hundredths of two digits each: 2101 gives 00, 21
// and 01, sent as "002101". Six digits hold times below 100 minutes.
QString ziel(int nr, int hundertstel)
{
    return Geraetesimulator::zeileAusFeldern({{1, Syn},
                                              {2, "R  PO"},
                                              {13, Geraetesimulator::nullgefuellt(nr, 5)},
                                              {27, "2551"},
                                              {33, Geraetesimulator::nullgefuellt(hundertstel / 6000, 2)
                                                       + Geraetesimulator::nullgefuellt(hundertstel / 100 % 60, 2)
                                                       + Geraetesimulator::nullgefuellt(hundertstel % 100, 2)}});
}

struct Fall {
    bool kandarel;
    const char* anzeigeLaeufer;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Fall;
// without it a failing case would print as raw bytes.
void PrintTo(const Fall& f, std::ostream* os) { *os << (f.kandarel ? "KDL" : "PS") << " " << f.anzeigeLaeufer; }

class MicrogateParallelslalom : public Maskentest, public ::testing::WithParamInterface<Fall> {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // the simulated device.
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Eight racers, two runs, the four heats of the first round on the screen.
    void oeffnen8()
    {
        if (GetParam().kandarel) {
            KandarelOptionen o;
            o.gezogeneTeilnehmer = 8;
            ASSERT_TRUE(oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("Slalom.mdb"), o)));
        } else {
            ASSERT_TRUE(oeffnen(PSFeldAnlegen(
                ordner.path(), 8, "durchgaenge=2, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'")));
            // Only the own file passes through the start number screen; the racers' numbers are
            // later read from the heat list.
            f->menuepunkt("BearbeitenStartnummern");
            QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
        }
        // Set before the timing screen opens, so that its first picture already follows the case's
        // setting.
        z().AnzeigeLaeufer = QString::fromLatin1(GetParam().anzeigeLaeufer);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
        ASSERT_EQ(z().AnzahlRennen, 4);
    }

    void verbinden()
    {
        z().AnzahlZeitmessgeraete = 1;
        z().GeraetRot = QStringLiteral("Microgate REI2");
        z().SchnittstelleRot = sim.programSeite();
        z().UebernahmeModus = QStringLiteral("STARTNR");
        // The reply has to be in place before the click, because the online state is checked right
        // after it without a wait.
        sim.antwortenAuf(Abfragetelegramm(z().GeraetRot), QString(Syn) + QStringLiteral("R XE1239999R 3"),
                         Geraetesimulator::Zeilenende::CRLF);
        QTest::mouseClick(f->findChild<QPushButton*>("PSVerbinden"), Qt::LeftButton);
        // From here on the device sends only the lines the test sends itself.
        sim.nichtMehrAntworten();
        ASSERT_TRUE(z().ZeiterfassungOnline);
    }

    // Counts the rows of both runs and all racers: it shows that a time arrived, not whose it is.
    // zeit() checks that.
    int gespeichert()
    {
        return db()
            .wert(GetParam().kandarel ? "select count(*) from tblZeit" : "select count(*) from pszeiten")
            .alsInt();
    }

    // The stored time of a racer and run in hundredths, -1 for none.
    int zeit(int id, int durchgang)
    {
        // The two files use different units: netto is a fraction of a day (24 * 3600 * 100 =
        // 8640000 hundredths), zeit is in seconds.
        const Wert w =
            GetParam().kandarel
                ? db().wert("select netto*8640000 from tblZeit where teilnehmer=? and durchgang=?", {id, durchgang})
                : db().wert("select zeit*100 from pszeiten where id_teilnehmer=? and durchgang=?", {id, durchgang});
        // Rounded, since a product such as 2100.9999 would be cut to 2100 by the cast alone.
        return w.istNull() ? -1 : static_cast<int>(std::lround(w.alsDouble()));
    }

    Geraetesimulator sim;
};

} // namespace

TEST_P(MicrogateParallelslalom, BeideLaeufeAllerAchtLaeufer)
{
    oeffnen8();
    verbinden();

    // Start number and racer of every slot of the first round, before the display turns anything.
    std::vector<std::pair<int, int>> laeufer;
    for (int i = 0; i < 4; ++i) {
        const HeatEintrag& h = z().Heatliste[static_cast<size_t>(i)];
        laeufer.emplace_back(h.startnr1.toInt(), h.id_teilnehmer1);
        laeufer.emplace_back(h.startnr2.toInt(), h.id_teilnehmer2);
    }

    // Heat by heat, each racer started and then timed: every run 1, then every run 2.
    int zeilen = 0;
    for (int lauf = 1; lauf <= 2; ++lauf) {
        for (const auto& [nr, id] : laeufer) {
            SCOPED_TRACE(testing::Message() << "Lauf " << lauf << " Startnummer " << nr);
            ASSERT_TRUE(sim.zeileSenden(start(nr), Geraetesimulator::Zeilenende::CRLF));
            // The finish may go out only once the start has been taken. Either course counts, as
            // the test does not predict which one the racer gets. The init capture is there
            // because C++17 lambdas cannot capture a structured binding directly.
            ASSERT_TRUE(Geraetesimulator::wartenBis(
                [&, nr = nr] { return z().LetzteStartnrRot == nr || z().LetzteStartnrBlau == nr; }));
            // The time encodes run and start number: number 1 gets 2101 in run 1 and 2201 in run
            // 2. A time stored for the wrong racer or run therefore shows up in the final
            // comparison.
            ASSERT_TRUE(sim.zeileSenden(ziel(nr, 2000 + 100 * lauf + nr), Geraetesimulator::Zeilenende::CRLF));
            ++zeilen;
            EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return gespeichert() == zeilen; }))
                << "AktuellesRennen " << z().AktuellesRennen << " AnzahlRennen " << z().AnzahlRennen << " AutoRennen "
                << z().AutoRennen << " AutoLauf " << z().AutoLauf << " rot " << z().LetzteStartnrRot << " blau "
                << z().LetzteStartnrBlau << " " << z().ZielfeldRot.toStdString() << "/"
                << z().ZielfeldBlau.toStdString();
            // Takes the real count again, so that one lost time does not make every later wait
            // fail too.
            zeilen = gespeichert();
        }
    }
    // Compared only after both runs, so a later line that overwrote an earlier time is noticed as
    // well.
    for (const auto& [nr, id] : laeufer)
        for (int lauf = 1; lauf <= 2; ++lauf)
            EXPECT_EQ(zeit(id, lauf), 2000 + 100 * lauf + nr) << "Startnummer " << nr << " Lauf " << lauf;
    EXPECT_TRUE(abfang.meldungen().empty());
}

INSTANTIATE_TEST_SUITE_P(Geraete, MicrogateParallelslalom,
                         ::testing::Values(Fall{false, "o"}, Fall{false, "b"}, Fall{true, "o"}, Fall{true, "b"}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, which gives names such as "PS_o" and "KDL_b".
                             return std::string(i.param.kandarel ? "KDL" : "PS") + "_"
                                    + (*i.param.anzeigeLaeufer == 'o' ? "o" : "b");
                         });
