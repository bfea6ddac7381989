#include "timing_ps/heatergebnis.h"

#include <gtest/gtest.h>

namespace {

constexpr int NaS = 1, NiZ = 2, Dis = 3, S10 = 4, S11 = 5, S01 = 6, Zeit = 7;
constexpr int L = 11, R = 22; // racer ids: left, right

// One heat of an own file: penalty 0,50, racers 11 left and 22 right, a quarter-final.
HeatEingabe heat(const char* modus, int durchgaenge, HeatLauf l1, HeatLauf r1, HeatLauf l2 = {}, HeatLauf r2 = {})
{
    HeatEingabe e;
    e.modus = QString::fromLatin1(modus);
    e.durchgaenge = durchgaenge;
    e.penalty = 50;
    e.rundederletzten = 4;
    e.id_links = L;
    e.id_rechts = R;
    e.links = {l1, l2};
    e.rechts = {r1, r2};
    return e;
}

HeatLauf t(double sekunden) { return {Zeit, sekunden}; }
HeatLauf c(int code, double sekunden = 0) { return {code, sekunden}; }

} // namespace

TEST(HeatAuswerten, SummenUndSieger)
{
    struct Fall {
        const char* was;
        HeatEingabe e;
        std::int64_t links, rechts;
        bool komplett;
        int sieger, verlierer;
    };
    auto finale = [](HeatEingabe e) {
        e.rundederletzten = 2;
        return e;
    };
    const Fall faelle[] = {
        // mode "L": the slower racer counts at most the faster one's time plus the penalty
        {"L run 1 within the penalty", heat("L", 2, t(20.00), t(21.50)), 2000, 2050, false, 0, 0},
        {"L run 1 without a left time", heat("L", 2, c(0), t(30.00)), 3050, 3000, false, 0, 0},
        {"L run 1 without any time", heat("L", 2, c(0), c(0)), 0, 0, false, 0, 0},
        {"L run 1 slower within the penalty", heat("L", 1, t(20.30), t(20.00)), 2030, 2000, true, R, L},
        {"L one run decided", heat("L", 1, t(20.00), t(21.50)), 2000, 2050, true, L, R},
        // score codes decide the run whatever the times; totals then are 0 or P
        {"1:0 in run 1", heat("L", 2, c(S10, 30.00), c(S10, 20.00)), 0, 50, false, 0, 0},
        {"1:1 in run 1", heat("L", 2, c(S11, 30.00), c(S11, 20.00)), 0, 0, false, 0, 0},
        {"0:1 in run 1", heat("L", 2, c(S01, 20.00), c(S01, 30.00)), 50, 0, false, 0, 0},
        {"0:1 in run 2", heat("L", 2, t(20.00), t(20.10), c(S01), c(S01)), 2050, 2010, true, R, L},
        {"1:1 in both runs: tie-break falls to the right", heat("L", 2, c(S11), c(S11), c(S11), c(S11)), 0, 0, true, R,
         L},
        {"1:0 in run 2 gives the right racer the penalty", heat("L", 2, c(S11), c(S11), c(S10), c(S10)), 0, 50, true, L,
         R},
        // one-run ties: a dead heat only in a final with real equal times
        {"one-run final dead heat", finale(heat("L", 1, t(25.31), t(25.31))), 2531, 2531, true, HeatTotesRennen, 0},
        {"one-run tie in an earlier round", heat("L", 1, t(25.31), t(25.31)), 2531, 2531, true, 0, 0},
        {"one-run final tied at 1:1", finale(heat("L", 1, c(S11), c(S11))), 0, 0, true, 0, 0},
        // out in run 2: the opponent's forced win, whatever the totals
        {"L left out in run 2, totals equal", heat("L", 2, t(20.00), t(20.50), c(NaS), t(20.00)), 4050, 4050, true, R,
         L},
        {"L right out in run 2", heat("L", 2, t(20.00), t(25.00), t(21.00), c(Dis)), 4100, 4200, true, L, R},
        {"D a difference over two runs counts at most the penalty: the forced win decides",
         heat("D", 2, t(0), t(1.00), c(NiZ, 0.50), t(3.00)), 50, 50, true, R, L},
        {"L one out in each run: equal totals, the run-2 forced win",
         heat("L", 2, c(NiZ, 25.50), t(25.00), t(26.00), c(Dis, 26.50)), 5150, 5150, true, L, R},
        {"D one out in each run", heat("D", 2, c(NiZ, 0.50), t(0), t(0), c(Dis, 0.50)), 50, 50, true, L, R},
        // an out racer counts the opponent's time plus the penalty, whatever his row still holds
        {"L out against a time, one run", heat("L", 1, t(26.00), c(NiZ, 25.50)), 2600, 2650, true, L, R},
        {"L out against a time in run 1", heat("L", 2, c(Dis, 20.00), t(25.00)), 2550, 2500, false, 0, 0},
        // both out in a run: the penalty each, no forced win, no tie-break by that run
        {"L both out in run 2: run 1 decides", heat("L", 2, t(25.00), t(25.40), c(NiZ), c(Dis)), 2550, 2590, true, L,
         R},
        {"L both out in run 2, rows as the order of entry left them",
         heat("L", 2, t(25.00), t(25.40), c(NaS, 0.50), c(NiZ, 1.00)), 2550, 2590, true, L, R},
        {"L both out in run 1: run 2 decides", heat("L", 2, c(Dis), c(NiZ), t(25.00), t(25.40)), 2550, 2590, true, L,
         R},
        {"L both out in run 1, rows as earlier times left them",
         heat("L", 2, c(NiZ, 26.00), c(NiZ, 25.50), t(25.00), t(25.20)), 2550, 2570, true, L, R},
        {"L both out in both runs: undecided, whatever side either is shown on",
         heat("L", 2, c(NiZ, 0.50), c(NiZ, 1.00), c(Dis), c(NaS, 0.50)), 100, 100, true, 0, 0},
        {"L equal times in run 1, both out in run 2: undecided", heat("L", 2, t(25.00), t(25.00), c(NiZ), c(Dis)), 2550,
         2550, true, 0, 0},
        {"L both out in run 1, equal times in run 2: undecided", heat("L", 2, c(Dis), c(NaS), t(25.00), t(25.00)), 2550,
         2550, true, 0, 0},
        {"D both out in both runs: undecided", heat("D", 2, c(NiZ, 0.50), c(Dis, 0.50), c(NaS, 0.50), c(NiZ, 0.50)),
         100, 100, true, 0, 0},
        {"D both out in run 2: tie-break by run 1, not a forced win",
         heat("D", 2, c(S11), c(S11), c(NiZ, 0.50), c(Dis, 0.50)), 50, 50, true, L, R},
        {"D both out in run 1", heat("D", 2, c(NiZ, 0.50), c(Dis, 0.50), t(0), t(0.30)), 50, 80, true, L, R},
        {"L both out, one run: undecided", heat("L", 1, c(NiZ, 26.00), c(Dis, 25.50)), 50, 50, true, 0, 0},
        {"D both out in a one-run final: no dead heat", finale(heat("D", 1, c(NiZ, 0.50), c(Dis, 0.50))), 50, 50, true,
         0, 0},
        // two-run ties: run 2, then run 1
        {"L tie broken by run 2", heat("L", 2, t(20.30), t(20.00), t(20.00), t(20.30)), 4030, 4030, true, L, R},
        {"L tie broken by the times under 1:1 in run 1", heat("L", 2, c(S11, 20.00), c(S11, 20.30), c(S11), c(S11)), 0,
         0, true, L, R},
        {"L totals compared in hundredths", heat("L", 2, t(20.03), t(20.02), t(20.01), t(20.02)), 4004, 4004, true, L,
         R},
        // mode "D": finish differences, the winner of a run has 0
        {"D decided", heat("D", 2, t(0), t(0.12), t(0.30), t(0)), 30, 12, true, R, L},
        {"D one side is enough", heat("D", 1, t(0.25), c(0)), 25, 0, true, R, L},
        {"D tie, both run-2 differences 0", heat("D", 2, c(S11), c(S11), c(S11), c(S11)), 0, 0, true, L, R},
        {"D tie, run 2 both above 0, run 1 left 0", heat("D", 2, t(0), t(0.40), t(0.50), t(0.10)), 50, 50, true, L, R},
        {"D tie, run 2 right 0", heat("D", 2, t(0), t(0.40), t(0.40), t(0)), 40, 40, true, R, L},
        {"D score code in run 2 adds nothing of its own", heat("D", 2, t(0), t(0.20), c(S01, 0.10), c(S01, 0)), 10, 20,
         true, L, R},
        // the cap at the penalty: exactly it counts as it is, one hundredth over it counts the penalty, and
        // the equal totals then fall to the run-2 tie-break
        {"D run 1 lost by exactly the penalty", heat("D", 2, t(0.50), t(0), t(0), t(0.50)), 50, 50, true, L, R},
        {"D run 1 lost by one hundredth over the penalty", heat("D", 2, t(0.51), t(0), t(0), t(0.50)), 50, 50, true, L,
         R},
        {"D one run: no cap", heat("D", 1, t(1.69), t(0)), 169, 0, true, R, L},
    };
    for (const Fall& f : faelle) {
        const HeatErgebnis erg = HeatAuswerten(f.e);
        EXPECT_EQ(erg.summeLinks, f.links) << f.was;
        EXPECT_EQ(erg.summeRechts, f.rechts) << f.was;
        EXPECT_EQ(erg.komplett, f.komplett) << f.was;
        EXPECT_EQ(erg.schreiben, f.komplett) << f.was;
        EXPECT_EQ(erg.sieger, f.sieger) << f.was;
        EXPECT_EQ(erg.verlierer, f.verlierer) << f.was;
        // Complete and undecided: the operator is told to decide by score code.
        EXPECT_EQ(erg.unentschieden, f.komplett && f.sieger == 0) << f.was;
        const HeatSeite gruen = !f.komplett || f.sieger == 0 || f.sieger == HeatTotesRennen ? HeatSeite::Keine
                                : f.sieger == L                                             ? HeatSeite::Links
                                                                                            : HeatSeite::Rechts;
        EXPECT_EQ(erg.gruen, gruen) << f.was;
    }
}

// A racer out in a run loses it, whatever difference his opponent has and in whichever order the
// outcome and the difference arrived; with one run he loses the heat, never ties it.
TEST(HeatAuswerten, AusgeschiedenVerliertDenLauf)
{
    struct Fall {
        const char* was;
        HeatEingabe e;
        std::int64_t links, rechts;
        int sieger;
    };
    auto finale = [](HeatEingabe e) {
        e.rundederletzten = 2;
        return e;
    };
    auto ohnePenalty = [](HeatEingabe e) {
        e.penalty = 0;
        return e;
    };
    const Fall faelle[] = {
        // mode "D": the rows as the typed-time rule and the device road leave them
        {"D one run, \"Dis\" first, a larger difference typed", heat("D", 1, t(0.80), c(Dis, 0.50)), 0, 50, L},
        {"D one run, a larger difference from the device", heat("D", 1, c(0, 0.80), c(NiZ, 0.50)), 0, 50, L},
        {"D one run, difference equal to the penalty", heat("D", 1, c(NaS, 0.50), t(0.50)), 50, 0, R},
        {"D one run, the difference first", heat("D", 1, t(0), c(Dis, 0.50)), 0, 50, L},
        {"D one-run final, difference equal to the penalty: no dead heat", finale(heat("D", 1, t(0.50), c(Dis, 0.50))),
         0, 50, L},
        {"D one run without penalty", ohnePenalty(heat("D", 1, c(Dis), t(0))), 0, 0, R},
        {"D two runs, capped difference against \"Dis\" in run 1", heat("D", 2, t(0.50), c(Dis, 0), t(0.30), t(0)), 30,
         50, L},
        {"D two runs, \"NiZ\" in run 2 against a difference", heat("D", 2, t(0), t(0.20), t(0.80), c(NiZ, 0.50)), 0, 70,
         L},
        // mode "L" without a penalty: the time still beats the racer out
        {"L one run without penalty", ohnePenalty(heat("L", 1, t(25.00), c(NiZ, 25.00))), 2500, 2500, L},
        {"L one-run final without penalty", finale(ohnePenalty(heat("L", 1, c(Dis, 25.00), t(25.00)))), 2500, 2500, R},
        {"L equal totals without penalty, run 1 to the racer still in",
         ohnePenalty(heat("L", 2, t(20.00), c(NiZ, 20.00), t(21.00), t(21.00))), 4100, 4100, L},
    };
    for (const Fall& f : faelle) {
        const HeatErgebnis erg = HeatAuswerten(f.e);
        EXPECT_EQ(erg.summeLinks, f.links) << f.was;
        EXPECT_EQ(erg.summeRechts, f.rechts) << f.was;
        EXPECT_TRUE(erg.komplett) << f.was;
        EXPECT_EQ(erg.sieger, f.sieger) << f.was;
        EXPECT_EQ(erg.verlierer, f.sieger == L ? R : L) << f.was;
        EXPECT_FALSE(erg.unentschieden) << f.was;
    }
}

TEST(HeatAuswerten, VollstaendigkeitDerLaeufe)
{
    struct Fall {
        const char* was;
        HeatEingabe e;
        int laeufe;
        bool komplett;
    };
    HeatEingabe freilos = heat("L", 1, t(24.00), c(0));
    freilos.id_rechts = 0;
    const Fall faelle[] = {
        {"L one side timed", heat("L", 2, t(20.00), c(0)), 0, false},
        {"L out code counts as done", heat("L", 1, t(20.00), c(NaS)), 1, true},
        {"L empty slot counts as done", freilos, 1, true},
        {"D one side timed", heat("D", 2, t(0.10), c(0)), 1, false},
        {"L run 2 needs both sides", heat("L", 2, t(20.00), t(21.00), t(20.00), c(0)), 1, false},
        {"run 2 complete, run 1 not", heat("L", 2, t(20.00), c(0), t(20.00), t(21.00)), 1, false},
        {"L both runs", heat("L", 2, t(20.00), t(21.00), c(NaS), t(21.00)), 2, true},
    };
    for (const Fall& f : faelle) {
        const HeatErgebnis erg = HeatAuswerten(f.e);
        EXPECT_EQ(erg.abgeschlosseneLaeufe, f.laeufe) << f.was;
        EXPECT_EQ(erg.komplett, f.komplett) << f.was;
    }
    // A bye: the racer alone wins against nobody.
    const HeatErgebnis erg = HeatAuswerten(freilos);
    EXPECT_EQ(erg.sieger, L);
    EXPECT_EQ(erg.verlierer, 0);
}

TEST(HeatAuswerten, DifferenzGehoertZurGroesserenSumme)
{
    HeatErgebnis erg = HeatAuswerten(heat("L", 2, t(20.00), t(20.30), t(21.00), t(20.40)));
    EXPECT_EQ(erg.differenz, 20); // 40,90 (capped) against 40,70
    EXPECT_EQ(erg.differenzSeite, HeatSeite::Links);
    erg = HeatAuswerten(heat("L", 2, t(20.00), t(20.00), t(20.00), t(20.00)));
    EXPECT_EQ(erg.differenz, 0);
    EXPECT_EQ(erg.differenzSeite, HeatSeite::Keine);
    erg = HeatAuswerten(heat("L", 1, t(20.00), t(21.00)));
    EXPECT_EQ(erg.differenzSeite, HeatSeite::Keine); // one run: the totals decide alone
}

TEST(HeatAuswerten, DateiDesAnderenProgramms)
{
    auto kdl = [](HeatLauf l1, HeatLauf r1, HeatLauf l2, HeatLauf r2) {
        HeatEingabe e = heat("D", 1, l1, r1, l2, r2); // mode and runs of the file do not apply
        e.kandarel = true;
        return e;
    };
    constexpr int KZeit = 4; // "Zeit" in the other program's list
    struct Fall {
        const char* was;
        HeatEingabe e;
        std::int64_t links, rechts;
        bool komplett;
        HeatSeite gruen;
    };
    const Fall faelle[] = {
        {"right out in run 1", kdl({KZeit, 40.10}, c(NiZ), {KZeit, 41.00}, c(0)), 8110, 0, true, HeatSeite::Links},
        {"right out in run 1, left run 2 open", kdl({KZeit, 40.10}, c(NiZ), c(KZeit), c(0)), 0, 0, false,
         HeatSeite::Keine},
        {"lower total", kdl({0, 40.10}, {0, 40.00}, {0, 41.00}, {0, 40.90}), 8110, 8090, true, HeatSeite::Rechts},
        {"equal totals", kdl({0, 40.10}, {0, 40.00}, {0, 40.00}, {0, 40.10}), 8010, 8010, true, HeatSeite::Keine},
        {"both out", kdl(c(Dis), c(NaS), c(0), c(0)), 0, 0, true, HeatSeite::Keine},
    };
    for (const Fall& f : faelle) {
        const HeatErgebnis erg = HeatAuswerten(f.e);
        EXPECT_EQ(erg.summeLinks, f.links) << f.was;
        EXPECT_EQ(erg.summeRechts, f.rechts) << f.was;
        EXPECT_EQ(erg.komplett, f.komplett) << f.was;
        EXPECT_EQ(erg.gruen, f.gruen) << f.was;
        EXPECT_FALSE(erg.schreiben) << f.was; // no bracket: nothing is written
        EXPECT_EQ(erg.differenzSeite, HeatSeite::Keine) << f.was;
    }
}
