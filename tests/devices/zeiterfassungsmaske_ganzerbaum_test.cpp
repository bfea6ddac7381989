// Whole brackets timed by device lines alone through the parallel-slalom timing screen, nobody
// touching it, and the races in which the screen's picture of the race used to go stale against
// the file: a running time left behind by a false start, a KDL heat whose armed box and stored run
// disagreed, a heat of mode "D" that became undecided again.
//
// The running-time tick is driven by the test where it matters: the window's 100 ms timer
// (Torvida::laufzeitTimer) is stopped, the stopwatches read a counter the test turns
// (Geraetesteuerung::uhren) and a tick is Geraetesteuerung::laufzeitTakt().
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/heatbaummaske.h"
#include "tests/hilfe/maskentest.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace {

const QChar Syn(0x16);

enum class Geraet { Alge, Microgate, TagHeuer };

const char* geraetename(Geraet g)
{
    return g == Geraet::Alge        ? "Alge TdC 8000/8001"
           : g == Geraet::Microgate ? "Microgate REI2"
                                    : "TAG Heuer ChronoPrinter 540";
}
const char* familienname(Geraet g)
{
    return g == Geraet::Alge ? "Alge" : g == Geraet::Microgate ? "Microgate" : "TagHeuer";
}

Geraetesimulator::Zeilenende zeilenende(Geraet g)
{
    return g == Geraet::Alge ? Geraetesimulator::Zeilenende::CR : Geraetesimulator::Zeilenende::CRLF;
}

// Microgate REI2: a start names the racer, his course is the colour the screen shows him in.
namespace microgate {

QString zeile(int nr, const char* kennung, const QString& zeit = {})
{
    return Geraetesimulator::zeileAusFeldern(
        {{1, Syn}, {2, "R  PO"}, {13, Geraetesimulator::nullgefuellt(nr, 5)}, {27, kennung}, {33, zeit}});
}
QString start(int nr) { return zeile(nr, "0000"); }
QString abbruch(int nr) { return zeile(nr, "000a"); }
QString ziel(int nr, int hundertstel)
{
    return zeile(nr, "2551",
                 Geraetesimulator::nullgefuellt(hundertstel / 6000, 2)
                     + Geraetesimulator::nullgefuellt(hundertstel / 100 % 60, 2)
                     + Geraetesimulator::nullgefuellt(hundertstel % 100, 2));
}

} // namespace microgate

// TAG Heuer ChronoPrinter 540: a start on channel 4 (red) or 1 (blue) names the racer, his finish
// finds the course by that start number.
namespace tag {

QString start(char kurs, int nr)
{
    return Geraetesimulator::zeileAusFeldern(
        {{1, "TN "}, {4, Geraetesimulator::nullgefuellt(nr, 4)}, {14, kurs == 'r' ? " 4" : " 1"}});
}
QString zeitfeld(int hundertstel)
{
    return QString::number(hundertstel / 6000) + u':' + Geraetesimulator::nullgefuellt(hundertstel / 100 % 60, 2) + u'.'
           + Geraetesimulator::nullgefuellt(hundertstel % 100, 2);
}
QString ziel(int nr, const QString& zeit)
{
    return Geraetesimulator::zeileAusFeldern({{1, "RR "}, {9, Geraetesimulator::nullgefuellt(nr, 4)}, {21, zeit}});
}

} // namespace tag

// Line noise: binary bytes where a line should be.
QString rauschen() { return QStringLiteral("\x01\x02") + QChar(0xFF) + QStringLiteral("~#\x7f") + QChar(0xE4); }

// Running-time text as the tick shows it: tenths, never the hundredths of a stored time.
bool zeigtLaufzeit(const QString& text)
{
    static const QRegularExpression laufzeit(QStringLiteral("^(\\d+:)?\\d+,\\d$"));
    return laufzeit.match(text).hasMatch();
}

class GanzerBaum : public Heatbaum {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // A parallel slalom of `laeufer` racers, start numbers drawn, the timing screen open.
    void psFeldOeffnen(int laeufer, int durchgaenge, const char* modus, int bisPlatz, const char* anzeige)
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), laeufer,
                                             "durchgaenge=?, ausfahrenbisplatz=?, laufdg1='r', moduszeiterfassung=?",
                                             {durchgaenge, bisPlatz, modus}),
                               QString::fromLatin1(anzeige));
        ASSERT_EQ(zaehlen("select count(*) from teilnehmer where startnr>0"), laeufer);
    }

    // One device for both courses on the pseudo-terminal, connected by the screen's button.
    void verbinden(Geraet g, const char* modus)
    {
        z().AnzahlZeitmessgeraete = 1;
        z().GeraetRot = QString::fromLatin1(geraetename(g));
        z().SchnittstelleRot = sim.programSeite();
        z().UebernahmeModus = QString::fromLatin1(modus);
        const QByteArray anfrage = Abfragetelegramm(z().GeraetRot);
        if (g == Geraet::Alge)
            sim.antwortenAuf(anfrage, QStringLiteral("DTF12:00:00"));
        else if (g == Geraet::TagHeuer)
            sim.antwortenAuf(anfrage, QStringLiteral("ID 540"), Geraetesimulator::Zeilenende::CRLF);
        else
            sim.antwortenAuf(anfrage, QString(Syn) + QStringLiteral("R XE1239999R 3"),
                             Geraetesimulator::Zeilenende::CRLF);
        auto* k = c<QPushButton>("PSVerbinden");
        ASSERT_TRUE(k);
        QTest::mouseClick(k, Qt::LeftButton);
        sim.nichtMehrAntworten();
        ASSERT_TRUE(z().ZeiterfassungOnline) << letzteMeldung();
    }

    bool senden(Geraet g, const QStringList& zeilen) { return sim.zeilenSenden(zeilen, zeilenende(g)); }

    int gespeichert(const Heat& h, int durchgang, int id)
    {
        const Ergebnis e = db().lesen("select ergcode,zeit from pszeiten where rundederletzten=? and umplatz=? and "
                                      "rennen=? and durchgang=? and id_teilnehmer=?",
                                      {h.runde, h.umplatz, h.rennen, durchgang, id});
        if (e.anzahl() == 0)
            return -1;
        return e.erste()["ergcode"].alsInt() != 0 ? -2
                                                  : static_cast<int>(std::lround(e.erste()["zeit"].alsDouble() * 100));
    }

    int zeilen(const Heat& h)
    {
        return db()
            .wert("select count(*) from pszeiten where rundederletzten=? and umplatz=? and rennen=?",
                  {h.runde, h.umplatz, h.rennen})
            .alsInt();
    }

    // Every time box of the four frames whose text is a running time.
    QStringList laufzeitFelder()
    {
        QStringList felder;
        for (int n = 1; n <= 4; ++n)
            for (int lauf = 1; lauf <= 2; ++lauf)
                for (const char* s : {"l", "r"}) {
                    const QString name = QStringLiteral("PSHeat%1Zeit%2%3").arg(n).arg(lauf).arg(QLatin1String(s));
                    if (c<QLineEdit>(name) && zeigtLaufzeit(text(name)))
                        felder << name + u'=' + text(name);
                }
        return felder;
    }

    Geraetesimulator sim;
};

// A whole bracket by device lines alone.

struct Fall {
    int laeufer;
    int durchgaenge;
    const char* modus;
    Geraet geraet;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.laeufer << " Läufer, " << f.durchgaenge << " Durchgänge, " << f.modus << ", " << familienname(f.geraet);
}

std::string fallname(const ::testing::TestParamInfo<Fall>& i)
{
    return std::to_string(i.param.laeufer) + "L" + std::to_string(i.param.durchgaenge) + "DG" + i.param.modus
           + familienname(i.param.geraet);
}

// The racer's time of a run in hundredths: the lower start number of a heat is a second faster,
// run 2 two seconds slower than run 1; the start number makes every time of a run its own.
int sollzeit(const Heat& h, int slot, int durchgang)
{
    return 2000 + (slot == h.schnell() ? 0 : 100) + (durchgang - 1) * 200 + h.nr[slot];
}

class GanzerBaumNurGeraete : public GanzerBaum, public ::testing::WithParamInterface<Fall> {
protected:
    // Both racers of one run of a heat: announced (ALGE by start number), started, timed, the
    // lines back to back. ALGE in automatic mode sends no start numbers. With line noise (`stoerung`)
    // the blue finish comes first damaged (the point of its time turned into a 7, the time cut
    // short), a burst of noise follows, and Microgate and TAG Heuer send the red finish again
    // after it was stored: three finishes more, none with a place. `extra` counts them.
    QStringList laufZeilen(const Heat& h, int durchgang, bool stoerung, int& extra)
    {
        const Fall& fall = GetParam();
        const int rot = h.rotIn(durchgang), blau = 1 - rot;
        const int zRot = sollzeit(h, rot, durchgang), zBlau = sollzeit(h, blau, durchgang);
        const double tRot = zRot / 100.0, tBlau = zBlau / 100.0;
        QStringList z;
        if (fall.geraet == Geraet::Microgate) {
            z = QStringList{microgate::start(h.nr[rot]), microgate::start(h.nr[blau])};
            if (stoerung)
                z << microgate::ziel(h.nr[blau], zBlau).left(35) << rauschen();
            z << microgate::ziel(h.nr[rot], zRot) << microgate::ziel(h.nr[blau], zBlau);
            if (stoerung)
                z << microgate::ziel(h.nr[rot], zRot);
        } else if (fall.geraet == Geraet::TagHeuer) {
            z = QStringList{tag::start('r', h.nr[rot]), tag::start('b', h.nr[blau])};
            if (stoerung)
                z << tag::ziel(h.nr[blau], tag::zeitfeld(zBlau).replace(u'.', u'7')) << rauschen();
            z << tag::ziel(h.nr[rot], tag::zeitfeld(zRot)) << tag::ziel(h.nr[blau], tag::zeitfeld(zBlau));
            if (stoerung)
                z << tag::ziel(h.nr[rot], tag::zeitfeld(zRot));
        } else {
            const bool automatisch = QLatin1String(fall.modus) == u"AUTOMATISCH";
            const int nrRot = automatisch ? 0 : h.nr[rot], nrBlau = automatisch ? 0 : h.nr[blau];
            if (!automatisch)
                z << alge::ansage('r', nrRot) << alge::ansage('b', nrBlau);
            z << alge::start('r', nrRot) << alge::start('b', nrBlau);
            if (stoerung)
                z << alge::laufzeit('b', nrBlau, tBlau).replace(u'.', u'7') << rauschen()
                  << alge::laufzeit('b', nrBlau, tBlau).left(18);
            z << alge::laufzeit('r', nrRot, tRot) << alge::laufzeit('b', nrBlau, tBlau);
        }
        if (stoerung)
            extra += 3;
        return z;
    }

    bool laufGespeichert(const Heat& h, int durchgang)
    {
        return gespeichert(h, durchgang, h.id[0]) == sollzeit(h, 0, durchgang)
               && gespeichert(h, durchgang, h.id[1]) == sollzeit(h, 1, durchgang);
    }
};

// A false start on both courses: whether a tick falls between a cancel and the restart.
struct Fehlstartfall {
    Geraet geraet;
    bool taktNachAbbruch;
};

void PrintTo(const Fehlstartfall& f, std::ostream* os)
{
    *os << (f.geraet == Geraet::Alge ? "ALGE" : "Microgate") << (f.taktNachAbbruch ? ", Takt" : ", kein Takt")
        << " zwischen Abbruch und Neustart";
}

class Fehlstart : public GanzerBaum, public ::testing::WithParamInterface<Fehlstartfall> {};

} // namespace

TEST_P(GanzerBaumNurGeraete, JedeZeileBeimRichtigenLaeuferJederHeatEntschieden)
{
    const Fall fall = GetParam();
    psFeldOeffnen(fall.laeufer, fall.durchgaenge, "L", 4, "b");
    verbinden(fall.geraet, fall.modus);

    // Every finish line sent is a stored row or a notice: the log says "nicht zugeordnet" for a
    // time without a place and "verworfen" for a line that could not be read.
    f->menuepunkt("COM_Protokoll_anzeigen");
    ASSERT_TRUE(f->protokoll());
    const auto hinweise = [&] {
        const QString log = f->protokoll()->text();
        return static_cast<int>(log.count(QStringLiteral("nicht zugeordnet: "))
                                + log.count(QStringLiteral("verworfen: ")));
    };

    // Round by round, the heats in the order of the heat list, in each round run 1 of every heat
    // before run 2: the race day's order, which the automatic mode follows by itself. Run 1 of
    // every other heat comes with line noise.
    int gesendet = 0;
    int extra = 0;
    int heatNr = 0;
    std::string ersterFehler;
    for (int runde = fall.laeufer; runde >= 2 && ersterFehler.empty(); runde /= 2) {
        const std::vector<Heat> heats = heatsDerRunde(runde);
        const int erwartet = runde == 2 ? 2 : runde / 2; // the final and the race for place 3
        if (static_cast<int>(heats.size()) != erwartet) {
            ersterFehler = "Runde " + std::to_string(runde) + ": " + std::to_string(heats.size()) + " von "
                           + std::to_string(erwartet) + " Heats mit beiden Läufern";
            break;
        }
        for (int durchgang = 1; durchgang <= fall.durchgaenge && ersterFehler.empty(); ++durchgang)
            for (const Heat& h : heats) {
                ASSERT_TRUE(senden(fall.geraet, laufZeilen(h, durchgang, durchgang == 1 && ++heatNr % 2 == 1, extra)));
                gesendet += 2;
                if (!Geraetesimulator::wartenBis([&] { return laufGespeichert(h, durchgang); }, 10000)) {
                    ersterFehler = "Heat " + h.name() + " Durchgang " + std::to_string(durchgang)
                                   + " nicht wie gesendet gespeichert: " + inhalt(h);
                    break;
                }
            }
        for (const Heat& h : heats)
            if (ersterFehler.empty() && sieger(h) != h.id[h.schnell()])
                ersterFehler = "Heat " + h.name() + " hat Sieger " + std::to_string(sieger(h)) + " statt "
                               + std::to_string(h.id[h.schnell()]) + ": " + inhalt(h);
    }
    ASSERT_TRUE(ersterFehler.empty()) << ersterFehler << "\n"
                                      << zaehlen("select count(*) from pszeiten") << " von " << gesendet
                                      << " Zielzeiten gespeichert; unentschieden:" << unentschieden();

    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return hinweise() == extra; }, 5000));
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), gesendet);
    EXPECT_EQ(hinweise(), extra) << f->protokoll()->text().toStdString();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten where ergcode<>0 or zeit<>zeit_el"), 0);
    ASSERT_GT(extra, 0);
    auto* hinweis = c<QWidget>("PSZeitVerworfen");
    EXPECT_TRUE(hinweis && hinweis->isVisible()) << "the last of them still on the screen";
    EXPECT_EQ(zaehlen("select count(*) from psheats where id_teilnehmer1>0 and id_teilnehmer2>0"), fall.laeufer);
    EXPECT_EQ(unentschieden(), " keiner");
    EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), fall.laeufer) << "the heat picker lists every heat";
    EXPECT_EQ(sieger(heat(2, 1, 1)), db().wert("select id_teilnehmer from teilnehmer where startnr=1").alsInt())
        << "the final goes to start number 1";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(
    Geraete, GanzerBaumNurGeraete,
    ::testing::Values(Fall{16, 2, "AUTOMATISCH", Geraet::Alge}, Fall{16, 2, "STARTNR", Geraet::Alge},
                      Fall{16, 2, "AUTOMATISCH", Geraet::Microgate}, Fall{16, 2, "STARTNR", Geraet::Microgate},
                      Fall{16, 1, "AUTOMATISCH", Geraet::Alge}, Fall{16, 1, "STARTNR", Geraet::Microgate},
                      Fall{32, 2, "AUTOMATISCH", Geraet::Alge}, Fall{32, 2, "STARTNR", Geraet::Microgate},
                      Fall{32, 1, "STARTNR", Geraet::Alge}, Fall{32, 1, "AUTOMATISCH", Geraet::Microgate},
                      Fall{16, 2, "STARTNR", Geraet::TagHeuer}),
    fallname);

// Forty finish lines back to back: the first round of sixteen racers, both runs, then run 1 of
// the four heats that follow, by course alone.
TEST_F(GanzerBaum, VierzigZielzeitenHintereinander)
{
    psFeldOeffnen(16, 2, "L", 4, "b");
    verbinden(Geraet::Alge, "AUTOMATISCH");

    const std::vector<Heat> erste = heatsDerRunde(16);
    ASSERT_EQ(erste.size(), 8u);
    std::vector<Heat> zweite;
    for (int k = 1; k <= 4; ++k) {
        // The bracket writes the heat once its first racer is known; with "laufdg1" r racer 1
        // starts on red.
        Heat h;
        h.runde = 8;
        h.umplatz = 1;
        h.rennen = k;
        h.lauf = QStringLiteral("r");
        for (int s = 0; s < 2; ++s) {
            const Heat& vorher = erste[static_cast<size_t>(2 * (k - 1) + s)];
            h.id[s] = vorher.id[vorher.schnell()];
            h.nr[s] = vorher.nr[vorher.schnell()];
        }
        zweite.push_back(h);
    }

    QStringList zeilen;
    const auto lauf = [&](const Heat& h, int durchgang) {
        const int rot = h.rotIn(durchgang);
        zeilen << alge::laufzeit('r', 0, sollzeit(h, rot, durchgang) / 100.0)
               << alge::laufzeit('b', 0, sollzeit(h, 1 - rot, durchgang) / 100.0);
    };
    for (int durchgang = 1; durchgang <= 2; ++durchgang)
        for (const Heat& h : erste)
            lauf(h, durchgang);
    for (const Heat& h : zweite)
        lauf(h, 1);
    ASSERT_EQ(zeilen.size(), 40);

    ASSERT_TRUE(sim.zeilenSenden(zeilen));
    // Until all are in, or nothing more has come for two seconds.
    int gespeicherteZeilen = -1;
    QElapsedTimer ruhe;
    ruhe.start();
    Geraetesimulator::wartenBis(
        [&] {
            const int n = zaehlen("select count(*) from pszeiten");
            if (n != gespeicherteZeilen) {
                gespeicherteZeilen = n;
                ruhe.restart();
            }
            return n == 40 || ruhe.elapsed() > 2000;
        },
        30000);
    EXPECT_EQ(gespeicherteZeilen, 40) << "unentschieden:" << unentschieden();
    std::string falsch;
    const auto pruefen = [&](const Heat& h, int durchgang) {
        for (int s = 0; s < 2; ++s)
            if (gespeichert(h, durchgang, h.id[s]) != sollzeit(h, s, durchgang))
                falsch += inhalt(h) + ": Durchgang " + std::to_string(durchgang) + " Läufer " + std::to_string(h.id[s])
                          + " soll " + std::to_string(sollzeit(h, s, durchgang)) + "\n";
    };
    for (const Heat& h : erste) {
        pruefen(h, 1);
        pruefen(h, 2);
        if (sieger(h) != h.id[h.schnell()])
            falsch += inhalt(h) + ": nicht entschieden für " + std::to_string(h.id[h.schnell()]) + "\n";
    }
    for (const Heat& h : zweite) {
        pruefen(h, 1);
        if (sieger(h) != 0)
            falsch += inhalt(h) + ": vor dem 2. Durchgang entschieden\n";
    }
    EXPECT_EQ(falsch, "");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A false start on both courses, then both runs called off and "NiZ" chosen for both racers:
// no stored time may come from a running-time display. Whether a tick falls between a cancel
// and the restart decided it; the test turns the clock and ticks itself.
TEST_P(Fehlstart, KeineLaufzeitWirdZurGespeichertenZeit)
{
    const Fehlstartfall fall = GetParam();
    psFeldOeffnen(8, 1, "L", 8, "b");
    f->laufzeitTimer()->stop();
    auto stand = std::make_shared<std::int64_t>(0);
    f->geraete().uhren.zaehlerstand = [stand] { return *stand; };
    f->geraete().uhren.zaehlerfrequenz = [] { return std::int64_t{1'000'000'000}; };
    const auto takt = [&](int ms) {
        *stand += std::int64_t{ms} * 1'000'000;
        f->geraete().laufzeitTakt();
    };
    verbinden(fall.geraet, "AUTOMATISCH");

    const int nrL = text("PSHeat1Startnummerl").trimmed().toInt(), nrR = text("PSHeat1Startnummerr").trimmed().toInt();
    ASSERT_GT(nrL, 0);
    ASSERT_GT(nrR, 0);
    bool& rotBelegt = z().StreckeBelegtRot;
    bool& blauBelegt = z().StreckeBelegtBlau;
    // The course of a racer is the colour he is shown in; ALGE starts red by "C0", blue by "C3".
    const auto starten = [&](int nr, char kurs) {
        return senden(fall.geraet, {fall.geraet == Geraet::Alge ? alge::start(kurs, 0) : microgate::start(nr)});
    };
    const auto abbrechen = [&](int nr, char kurs) {
        return senden(fall.geraet, {fall.geraet == Geraet::Alge ? alge::abbruch(kurs, 0) : microgate::abbruch(nr)});
    };
    const char kursL =
        c<QWidget>("FramePSHeat1Teilnehmeral")->palette().color(QPalette::Window) == QColor(255, 0, 0) ? 'r' : 'b';
    const char kursR = kursL == 'r' ? 'b' : 'r';
    const auto belegt = [&](char kurs) -> bool& { return kurs == 'r' ? rotBelegt : blauBelegt; };

    ASSERT_TRUE(starten(nrL, kursL));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return belegt(kursL); }));
    ASSERT_TRUE(starten(nrR, kursR));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return belegt(kursR); }));
    // A Microgate start also asks the next tick to empty the box, after it has shown the time.
    takt(100);
    takt(100);
    ASSERT_EQ(text("PSHeat1Zeit1l"), "0,2");
    ASSERT_EQ(text("PSHeat1Zeit1r"), "0,2");

    // Each racer jumps the start: called off, started again.
    for (const auto& [nr, kurs] : {std::pair{nrL, kursL}, std::pair{nrR, kursR}}) {
        ASSERT_TRUE(abbrechen(nr, kurs));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&, k = kurs] { return !belegt(k); }));
        if (fall.taktNachAbbruch)
            takt(50);
        ASSERT_TRUE(starten(nr, kurs));
        // An ALGE start makes the course busy only when a box is armed for it.
        Geraetesimulator::wartenBis([&, k = kurs] { return belegt(k); }, 1000);
    }
    takt(200);
    takt(100);
    // Both runs called off.
    for (const auto& [nr, kurs] : {std::pair{nrL, kursL}, std::pair{nrR, kursR}}) {
        ASSERT_TRUE(abbrechen(nr, kurs));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&, k = kurs] { return !belegt(k); }));
    }
    takt(100);
    takt(100);
    EXPECT_EQ(laufzeitFelder(), QStringList()) << "a cancelled run leaves no running time behind";

    const Heat h = heatsDerRunde(8).front();
    ASSERT_NO_FATAL_FAILURE(ausListeWaehlen("PSHeat1Auss1l", "NiZ"));
    ASSERT_NO_FATAL_FAILURE(ausListeWaehlen("PSHeat1Auss1r", "NiZ"));
    EXPECT_EQ(gespeichert(h, 1, h.id[0]), -2);
    EXPECT_EQ(gespeichert(h, 1, h.id[1]), -2);
    EXPECT_EQ(zaehlen("select count(*) from pszeiten where ergcode=2 and zeit=0 and zeit_el=0"), 2) << inhalt(h);
    takt(100);
    EXPECT_EQ(laufzeitFelder(), QStringList());
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(Geraete, Fehlstart,
                         ::testing::Values(Fehlstartfall{Geraet::Alge, false}, Fehlstartfall{Geraet::Alge, true},
                                           Fehlstartfall{Geraet::Microgate, false},
                                           Fehlstartfall{Geraet::Microgate, true}));

// A file of the other program, three pairs: racers 1 to 3 have run 1, racer 4 is on his way in it.
// Each course rides every run 1 before any run 2: red is armed for racer 5's run 1, not for racer
// 3's run 2 (on blue by the course rule), blue for racer 4's run 1; each course's time goes there.
TEST_F(GanzerBaum, KandarelZeitInDenLaufDesMarkiertenFelds)
{
    KandarelOptionen o;
    o.gezogeneTeilnehmer = 6;
    const QString pfad = KandarelDateiAnlegen(QDir(ordner.path()).filePath("Slalom.mdb"), o);
    sql(pfad, {"insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (1,3,1,0,30.01/86400.0)",
               "insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (2,3,1,0,30.02/86400.0)",
               "insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (3,3,1,0,30.03/86400.0)"});
    ASSERT_TRUE(oeffnen(pfad));
    z().AnzeigeLaeufer = QStringLiteral("b");
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    verbinden(Geraet::Alge, "AUTOMATISCH");

    const auto zeit = [&](int id, int durchgang) {
        const Wert w = db().wert("select netto*8640000 from tblZeit where teilnehmer=? and durchgang=? and disziplin=3",
                                 {id, durchgang});
        return w.istNull() ? -1 : static_cast<int>(std::lround(w.alsDouble()));
    };
    const auto zeiten = [&] {
        std::string s;
        for (int id = 3; id <= 5; ++id)
            for (int d = 1; d <= 2; ++d)
                s += " " + std::to_string(id) + "/" + std::to_string(d) + "=" + std::to_string(zeit(id, d));
        return s;
    };

    ASSERT_TRUE(sim.zeileSenden(alge::laufzeit('r', 5, 31.00)));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return zeit(5, 1) == 3100; })) << "racer 5, run 1:" << zeiten();
    ASSERT_TRUE(sim.zeileSenden(alge::laufzeit('b', 4, 32.00)));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return zeit(4, 1) == 3200; })) << "racer 4, run 1:" << zeiten();
    EXPECT_EQ(zeit(3, 2), -1);
    EXPECT_EQ(zaehlen("select count(*) from tblZeit"), 5);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Mode "D", one run, automatic: a heat decided by "NiZ" advances its winner; "Dis" for him makes
// it undecided again (both out: a tie), he leaves the next heat, and no difference line is stored
// in the heat he left: the tie holds that heat's place, which comes first in its round, like any heat
// not decided (the line waits for it), and the heats after it take theirs.
TEST_F(GanzerBaum, DifferenzNichtInDenVerlassenenHeat)
{
    psFeldOeffnen(8, 1, "D", 6, "o");
    verbinden(Geraet::Alge, "AUTOMATISCH");

    // One difference line decides a heat for its red racer.
    int nummer = 0;
    const auto fahren = [&](const Heat& h) {
        const int vorher = zaehlen("select count(*) from pszeiten");
        EXPECT_TRUE(sim.zeileSenden(alge::differenz('b', 0.10 + ++nummer / 100.0)));
        const bool da = Geraetesimulator::wartenBis([&] { return zeilen(h) == 2; });
        EXPECT_TRUE(da) << "the difference goes to " << h.name() << "; "
                        << zaehlen("select count(*) from pszeiten") - vorher
                        << " rows elsewhere; unentschieden:" << unentschieden();
        EXPECT_EQ(sieger(h), h.id[h.rotIn(1)]) << inhalt(h);
        return da;
    };
    for (const Heat& h : heatsDerRunde(8))
        ASSERT_TRUE(fahren(h));

    const Heat platz5 = heat(4, 5, 1);
    ASSERT_GT(platz5.id[0], 0);
    ASSERT_GT(platz5.id[1], 0);
    const int a = platz5.id[0];

    // "NiZ" for racer b decides the heat at once: a goes on into (2,5,1).
    int n = rahmenMit(platz5);
    ASSERT_GT(n, 0);
    ASSERT_NO_FATAL_FAILURE(ausListeWaehlen(QStringLiteral("PSHeat%1Auss1").arg(n) + seiteVon(n, platz5.nr[1]), "NiZ"));
    ASSERT_EQ(sieger(platz5), a) << inhalt(platz5);
    ASSERT_EQ(heat(2, 5, 1).id[0], a);

    // The other heats of the round by the device.
    for (const Heat& h : {heat(4, 5, 2), heat(4, 1, 1), heat(4, 1, 2)})
        ASSERT_TRUE(fahren(h));
    const int c5 = heat(4, 5, 2).id[heat(4, 5, 2).rotIn(1)];
    ASSERT_EQ(heat(2, 5, 1).id[1], c5);

    // "Dis" for racer a: the heat is undecided again, a leaves (2,5,1) before anything is stored there.
    n = rahmenMit(platz5);
    ASSERT_GT(n, 0);
    ASSERT_NO_FATAL_FAILURE(ausListeWaehlen(QStringLiteral("PSHeat%1Auss1").arg(n) + seiteVon(n, platz5.nr[0]), "Dis"));
    EXPECT_EQ(sieger(platz5), 0) << inhalt(platz5);
    EXPECT_EQ(heat(2, 5, 1).id[0], -1) << "the advance is withdrawn, and no bye stands in for it";
    EXPECT_EQ(heat(2, 5, 1).id[1], c5);
    EXPECT_EQ(sieger(heat(2, 5, 1)), 0) << "place 5 is not given away unraced";
    for (const QString& name : heatnamen(heat(2, 5, 1)))
        EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->findText(name), -1) << "the heat list follows the bracket";

    // The race for place 5 comes first in its round: its line waits for the tie to be decided.
    const int vorher = zaehlen("select count(*) from pszeiten");
    ASSERT_TRUE(sim.zeileSenden(alge::differenz('b', 0.10 + ++nummer / 100.0)));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->titel().contains(QStringLiteral("wartet auf")); }))
        << f->titel().toStdString();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), vorher);
    // The race for place 3, then the final: each takes its own difference line.
    EXPECT_TRUE(fahren(heat(2, 3, 1)));
    EXPECT_TRUE(fahren(heat(2, 1, 1)));
    EXPECT_EQ(zeilen(heat(2, 5, 1)), 0) << inhalt(heat(2, 5, 1));
    EXPECT_EQ(unentschieden(), " (4,5,1)") << "the heat of places 5 to 8 waits for its result";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
