// Whole parallel-slalom brackets timed in automatic mode through the real main window, while some
// finishes cannot be stored: a trigger made through another connection refuses one racer's row, or
// the file is immutable for a while. The racers ride as the file runs them (with two runs: run 1 of
// every heat of a round, then run 2, the racers on the other courses), both of a heat together, their
// finishes in random order. After every line the file must hold the line's rows for the racer and run
// it was measured for, or the notice must name his start number and the time; no row of another
// racer may change. The times given up are typed before the next round needs their heats: on this
// screen, or one of them on a second program on the same file.
#include "app/torvidafenster.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/heatbaummaske.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/schreibschutz.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

namespace {

// A give-up placed on purpose in the first round: heat `heat` of it (-1 the round's last), run
// `lauf` (0 none), the finish that comes second of the heat's two when `zweite`, else the first.
struct Gezielt {
    int heat = 0;
    int lauf = 0;
    bool zweite = false;
};

struct Fall {
    const char* kennung;
    int durchgaenge;
    char laufdg1;
    char modus;
    std::vector<unsigned> saaten; // one bracket each
    int anteil = 0;               // percent of the finishes refused at random
    Gezielt gezielt = {};
    bool unveraenderlich = false; // the file immutable over the first three heats of round 1, run 1
    bool zweitesProgramm = false; // the first time given up is typed on a second program
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.kennung; }

// One device line as the racers ride: the racer it was measured for (slot of the heat), his course
// and run, the time in hundredths (mode "D": the loser's difference), and whether it is refused.
struct Ziel {
    Heat h;
    int lauf = 1;
    int slot = 0;
    char kurs = 'r';
    int hundertstel = 0;
    bool scheitert = false;

    int id() const { return h.id[slot]; }
    int nr() const { return h.nr[slot]; }
    QString zeit() const { return QString::number(hundertstel / 100.0, 'f', 2).replace(u'.', u','); }
};

// A row of pszeiten: the heat's place, run and racer; code, time and device time in hundredths.
using Schluessel = std::tuple<int, int, int, int, int>;
using Werte3 = std::tuple<int, int, int>;

int hundertstel(double s) { return static_cast<int>(std::lround(s * 100)); }

QString zeilentext(const Schluessel& k, const Werte3& w)
{
    return QStringLiteral("(%1,%2,%3) Lauf %4 Läufer %5: %6 %7 %8")
        .arg(std::get<0>(k))
        .arg(std::get<1>(k))
        .arg(std::get<2>(k))
        .arg(std::get<3>(k))
        .arg(std::get<4>(k))
        .arg(std::get<0>(w))
        .arg(std::get<1>(w))
        .arg(std::get<2>(w));
}

class Uebergangen : public Heatbaum, public ::testing::WithParamInterface<Fall> {
protected:
    // A bracket of eight racers down to place 4, its own file, connected in automatic mode.
    void anlegen(const Fall& fall, unsigned saat)
    {
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 8,
                                             "durchgaenge=?, ausfahrenbisplatz=4, laufdg1=?, moduszeiterfassung=?",
                                             {fall.durchgaenge, QString(QChar::fromLatin1(fall.laufdg1)),
                                              QString(QChar::fromLatin1(fall.modus))},
                                             QStringLiteral("%1_%2").arg(QLatin1String(fall.kennung)).arg(saat)),
                               QStringLiteral("b"));
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH")));
        soll.clear();
        offen.clear();
        zeilenNr = 0;
    }

    // The lines of one run of a heat, in the order they come. The lower start number wins every run:
    // in mode "L" by ten seconds, in mode "D" the other is charged the difference. Every time is its own.
    std::vector<Ziel> lauf(const Heat& h, int durchgang, std::mt19937& zufall)
    {
        std::vector<Ziel> l;
        const int rot = h.rotIn(durchgang);
        if (GetParam().modus == 'D') {
            const int verlierer = 1 - h.schnell();
            l.push_back({h, durchgang, verlierer, verlierer == rot ? 'r' : 'b', 10 + ++zeilenNr});
            return l;
        }
        for (const int slot : {rot, 1 - rot})
            l.push_back(
                {h, durchgang, slot, slot == rot ? 'r' : 'b', (slot == h.schnell() ? 2000 : 3000) + ++zeilenNr});
        if (zufall() % 2 == 1)
            std::swap(l[0], l[1]);
        return l;
    }

    static QString zeile(const Ziel& ziel)
    {
        return GetParam().modus == 'D' ? alge::differenz(ziel.kurs, ziel.hundertstel / 100.0)
                                       : alge::laufzeit(ziel.kurs, 0, ziel.hundertstel / 100.0);
    }

    // Every row of the file, in the order of `soll`.
    QStringList dateiZeilen()
    {
        QStringList l;
        for (const Zeile& r :
             db().lesen("select rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit,zeit_el from "
                        "pszeiten order by rundederletzten,umplatz,rennen,durchgang,id_teilnehmer"))
            l << zeilentext({r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt(), r[4].alsInt()},
                            {r[5].alsInt(), hundertstel(r[6].alsDouble()), hundertstel(r[7].alsDouble())});
        return l;
    }
    QStringList sollZeilen() const
    {
        QStringList l;
        for (const auto& [k, w] : soll)
            l << zeilentext(k, w);
        return l;
    }
    static Schluessel schluessel(const Ziel& ziel, int slot)
    {
        return {ziel.h.runde, ziel.h.umplatz, ziel.h.rennen, ziel.lauf, ziel.h.id[slot]};
    }

    QString hinweis() const
    {
        auto* l = c<QLabel>(QStringLiteral("PSZeitVerworfenText"));
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }

    // One line sent; then the file holds its rows (mode "D": the loser's difference and the winner's
    // 0,00), or, refused, the notice names the racer and the time and the file holds nothing new.
    void senden(const Ziel& ziel)
    {
        // While the file is immutable the test cannot read it either: its rows are compared after.
        const QStringList vorher = fest ? QStringList() : dateiZeilen();
        const QString band = hinweis();
        const QString ausloeser = QStringLiteral("nein%1").arg(zeilenNr);
        const bool trigger = ziel.scheitert && !fest;
        if (trigger)
            sql(db().pfad(), {QStringLiteral("create trigger %1 before insert on pszeiten when new.id_teilnehmer=%2 "
                                             "and new.durchgang=%3 begin select raise(abort, 'kaputt'); end")
                                  .arg(ausloeser)
                                  .arg(ziel.id())
                                  .arg(ziel.lauf)});
        ASSERT_TRUE(sim.zeileSenden(zeile(ziel)));
        // A line more in the notice: the lines there may name their racers meanwhile, once they are known.
        const auto zeilenzahl = [](const QString& text) { return text.isEmpty() ? 0 : text.count(u'\n') + 1; };
        const bool reagiert = Geraetesimulator::wartenBis(
            [&] { return zeilenzahl(hinweis()) > zeilenzahl(band) || (!fest && dateiZeilen() != vorher); }, 5000);
        if (trigger)
            sql(db().pfad(), {QStringLiteral("drop trigger %1").arg(ausloeser)});
        const std::string was = std::string(ziel.scheitert ? "refused" : "stored") + " line "
                                + zeile(ziel).toStdString() + ", racer " + std::to_string(ziel.id()) + " ("
                                + std::to_string(ziel.nr()) + ") run " + std::to_string(ziel.lauf) + " of "
                                + ziel.h.name();
        ASSERT_TRUE(reagiert) << was << ": neither stored nor in the notice; " << inhalt(ziel.h);
        if (!ziel.scheitert) {
            soll[schluessel(ziel, ziel.slot)] = {0, ziel.hundertstel, ziel.hundertstel};
            if (GetParam().modus == 'D')
                soll[schluessel(ziel, 1 - ziel.slot)] = {0, 0, 0};
        }
        if (!fest) {
            ASSERT_EQ(dateiZeilen(), sollZeilen()) << was << "; notice: " << hinweis().toStdString();
        }
        if (!ziel.scheitert)
            return;
        const QString neu = hinweis().section(u'\n', -1);
        const QString kurs = ziel.kurs == 'r' ? QStringLiteral("rot") : QStringLiteral("blau");
        EXPECT_EQ(zeilenzahl(hinweis()), zeilenzahl(band) + 1) << hinweis().toStdString();
        // Where the file cannot be read after the failed write either, it cannot say who is at the
        // place now: the notice names the place, and the racer is bound to it at the first reading.
        const QString mitNummer = QStringLiteral("Zeit nicht zugeordnet – Kurs %1, Startnummer %2, Zeit %3: ")
                                      .arg(kurs)
                                      .arg(ziel.nr())
                                      .arg(ziel.zeit());
        const QString mitPlatz =
            QStringLiteral("Zeit nicht zugeordnet – Kurs %1, Zeit %2, für ").arg(kurs).arg(ziel.zeit());
        ASSERT_TRUE(neu.startsWith(mitNummer) || (fest && neu.startsWith(mitPlatz)))
            << was << "; notice: " << neu.toStdString();
        EXPECT_TRUE(f->titel().contains(QStringLiteral("Startnummer %1 (%2)").arg(ziel.nr()).arg(kurs)))
            << was << "; title: " << f->titel().toStdString();
        offen.push_back(ziel);
    }

    // An entry chosen from a selection box's list; once the list has closed the keys go to the main
    // window again.
    void auswaehlen(const QString& name, const QString& eintrag)
    {
        ASSERT_NO_FATAL_FAILURE(ausListeWaehlen(name, eintrag));
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    // The heat picked, its frame the first unless the list ends within four.
    void heatZeigen(const Heat& h)
    {
        auto* auswahl = c<Auswahlbox>(QStringLiteral("PSHeatRennen"));
        ASSERT_TRUE(auswahl);
        for (const QString& name : heatnamen(h))
            if (auswahl->findText(name) >= 0) {
                ASSERT_NO_FATAL_FAILURE(auswaehlen(QStringLiteral("PSHeatRennen"), name));
                return;
            }
        FAIL() << "no heat " << h.name() << " in the picker";
    }

    // The operator types a time given up, as measured, into its racer's box: "Zeit", the time, on.
    // His heat is brought up through the picker where the frames do not show it; right after the
    // time was given up they do, and "Zeit" opens his box at once.
    void eintippen(const Ziel& ziel)
    {
        bool gezeigt = false;
        for (int r = 1; r <= 4; ++r) {
            auto* l = c<QLabel>(QStringLiteral("PSHeat%1Rennen").arg(r));
            gezeigt = gezeigt || (l && l->isVisibleTo(f.get()) && heatnamen(ziel.h).contains(l->text()));
        }
        if (!gezeigt) {
            ASSERT_NO_FATAL_FAILURE(heatZeigen(ziel.h));
        }
        const int n = rahmenMit(ziel.h);
        ASSERT_GT(n, 0) << ziel.h.name();
        const QString seite = seiteVon(n, ziel.nr());
        ASSERT_FALSE(seite.isEmpty()) << ziel.h.name() << " " << ziel.nr();
        const QString auss = QStringLiteral("PSHeat%1Auss%2").arg(n).arg(ziel.lauf) + seite;
        if (text(auss) != u"Zeit") {
            ASSERT_NO_FATAL_FAILURE(auswaehlen(auss, QStringLiteral("Zeit")));
        }
        ASSERT_NO_FATAL_FAILURE(tippen(QStringLiteral("PSHeat%1Zeit%2").arg(n).arg(ziel.lauf) + seite, ziel.zeit()));
        verlassen(QStringLiteral("PSHeatRennen"));
    }

    // The same on a second program on the file, its timing screen open offline.
    void imZweitenProgrammEintippen(const Ziel& ziel)
    {
        struct Zurueck {
            Uebergangen& t;
            ~Zurueck()
            {
                std::swap(t.f, t.zweites);
                t.f->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(t.f.get()));
            }
        } zurueck{*this};
        std::swap(f, zweites);
        if (!f) {
            const QString eigenes = QDir(ordner.path()).filePath(QStringLiteral("programm2"));
            QDir().mkpath(eigenes);
            QFile::copy(QDir(programm).filePath(QStringLiteral("KandarelP.mdb")),
                        QDir(eigenes).filePath(QStringLiteral("KandarelP.mdb")));
            const QString erstes = std::exchange(programm, eigenes);
            programmStarten();
            programm = erstes;
            ASSERT_TRUE(oeffnen(zweites->zustand().BewerbVerbindung->pfad()));
            f->menuepunkt("Zeiterfassung");
            ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
        }
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        ASSERT_NO_FATAL_FAILURE(eintippen(ziel));
    }

    // What a typed time stores: code 7, no device time. With two runs a time more than the penalty
    // behind the opponent's counts his plus the penalty, in whichever row; mode "D" gives the opponent
    // his 0,00.
    void getippt(const Ziel& ziel)
    {
        const int penalty = 50;
        const bool zweiLaeufe = GetParam().durchgaenge == 2;
        int zeit = ziel.hundertstel;
        auto gegner = soll.find(schluessel(ziel, 1 - ziel.slot));
        if (GetParam().modus == 'D') {
            if (zweiLaeufe)
                zeit = std::min(zeit, penalty);
            if (gegner == soll.end())
                soll[schluessel(ziel, 1 - ziel.slot)] = {0, 0, 0};
            else
                std::get<1>(gegner->second) = 0;
        } else if (zweiLaeufe && gegner != soll.end() && std::get<1>(gegner->second) > 0) {
            int& andere = std::get<1>(gegner->second);
            if (zeit - penalty > andere)
                zeit = andere + penalty;
            else if (andere - penalty > zeit)
                andere = zeit + penalty;
        }
        soll[schluessel(ziel, ziel.slot)] = {7, zeit, 0};
    }

    // The times given up in this round typed, each stored as a typed time: code 7, device time 0.
    void nachtragen()
    {
        for (const Ziel& ziel : offen) {
            if (GetParam().zweitesProgramm && !zweites) {
                ASSERT_NO_FATAL_FAILURE(imZweitenProgrammEintippen(ziel));
            } else {
                ASSERT_NO_FATAL_FAILURE(eintippen(ziel));
            }
            getippt(ziel);
            ASSERT_EQ(dateiZeilen(), sollZeilen()) << "typed for " << ziel.id() << " run " << ziel.lauf << " of "
                                                   << ziel.h.name() << "; " << letzteMeldung();
        }
        offen.clear();
        if (!hinweis().isEmpty())
            klicken(QStringLiteral("PSZeitVerworfenGesehen"));
    }

    Geraetesimulator sim;
    std::map<Schluessel, Werte3> soll; // the rows the file must hold
    std::vector<Ziel> offen;           // given up in this round, not typed yet
    std::optional<Unveraenderlich> fest;
    std::unique_ptr<Torvida> zweites;
    int zeilenNr = 0;
};

} // namespace

TEST_P(Uebergangen, JedeZeileBeimEigenenLaeuferOderImHinweis)
{
    const Fall& fall = GetParam();
    for (const unsigned saat : fall.saaten) {
        SCOPED_TRACE("Saat " + std::to_string(saat));
        ASSERT_NO_FATAL_FAILURE(anlegen(fall, saat));
        std::mt19937 zufall(saat);
        int gegeben = 0;
        for (int runde = 8, erste = 1; runde >= 2; runde /= 2, erste = 0) {
            const std::vector<Heat> heats = heatsDerRunde(runde);
            ASSERT_EQ(static_cast<int>(heats.size()), runde == 2 ? 2 : runde / 2) << unentschieden();
            for (int d = 1; d <= fall.durchgaenge; ++d)
                for (size_t i = 0; i < heats.size(); ++i) {
                    std::vector<Ziel> l = lauf(heats[i], d, zufall);
                    const int gezielt = fall.gezielt.heat < 0 ? static_cast<int>(heats.size()) - 1 : fall.gezielt.heat;
                    const bool festgesetzt = erste && d == 1 && fall.unveraenderlich && i < 3;
                    for (size_t k = 0; k < l.size(); ++k)
                        l[k].scheitert = festgesetzt || static_cast<int>(zufall() % 100) < fall.anteil
                                         || (erste && d == fall.gezielt.lauf && static_cast<int>(i) == gezielt
                                             && (l.size() == 1 || (k == 1) == fall.gezielt.zweite));
                    if (festgesetzt && i == 0) {
                        fest.emplace(db().pfad());
                        if (!fest->gesetzt())
                            GTEST_SKIP() << "no immutable flag here";
                    }
                    for (const Ziel& ziel : l) {
                        gegeben += ziel.scheitert;
                        ASSERT_NO_FATAL_FAILURE(senden(ziel));
                    }
                    if (festgesetzt && i == 2) {
                        fest.reset();
                        ASSERT_EQ(dateiZeilen(), sollZeilen()) << "nothing stored while the file was immutable";
                    }
                }
            ASSERT_NO_FATAL_FAILURE(nachtragen());
            for (const Heat& h : heats)
                EXPECT_EQ(sieger(h), h.id[h.schnell()]) << inhalt(h);
        }
        EXPECT_GT(gegeben, 0) << "the case gives no time up";
        EXPECT_EQ(unentschieden(), " keiner");
        EXPECT_EQ(sieger(heat(2, 1, 1)), db().wert("select id_teilnehmer from teilnehmer where startnr=1").alsInt());
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        zweites.reset();
        sim.beenden();
    }
}

INSTANTIATE_TEST_SUITE_P(Brackets, Uebergangen,
                         ::testing::Values(Fall{"ZweiLaeufeRot", 2, 'r', 'L', {1, 2, 3}, 20},
                                           Fall{"ZweiLaeufeBlau", 2, 'b', 'L', {4, 5, 6}, 20},
                                           Fall{"EinLauf", 1, 'r', 'L', {7, 8, 9}, 20},
                                           Fall{"DEinLauf", 1, 'b', 'D', {10, 11, 12}, 25},
                                           Fall{"DZweiLaeufe", 2, 'r', 'D', {13, 14, 15}, 25},
                                           Fall{"Lauf1Zuerst", 2, 'r', 'L', {16}, 0, {1, 1, false}},
                                           Fall{"Lauf1Danach", 2, 'b', 'L', {17}, 0, {1, 1, true}},
                                           Fall{"Lauf2Zuerst", 2, 'b', 'L', {18}, 0, {2, 2, false}},
                                           Fall{"Lauf2Danach", 2, 'r', 'L', {19}, 0, {1, 2, true}},
                                           Fall{"LetzterHeatLauf1", 2, 'r', 'L', {20}, 0, {-1, 1, false}},
                                           Fall{"LetzterHeatLauf2", 2, 'b', 'L', {21}, 0, {-1, 2, true}},
                                           Fall{"LetzterHeatEinLauf", 1, 'r', 'L', {22}, 0, {-1, 1, true}},
                                           Fall{"ZweitesProgramm", 2, 'r', 'L', {23}, 20, {0, 1, true}, false, true},
                                           Fall{"Unveraenderlich", 1, 'r', 'L', {24}, 0, {}, true},
                                           Fall{"UnveraenderlichD", 1, 'b', 'D', {25}, 0, {}, true}),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.kennung); });
