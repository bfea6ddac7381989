/*
 * Checks how a heat appears on the pairing list: the texts and totals of its runs, the captions,
 * the difference between two totals and the order of the heats. The Heat fixture stores a single
 * heat between two racers; a test writes run rows with lauf and reads them back with maier and
 * huber, which see the same heat from opposite sides. One test also feeds the same rows to the
 * heat evaluation of the timing code and requires both to agree. Tests that walk a table of run
 * times clear pszeiten before each case, since the cases share one database.
 */
#include "app/zeittext.h"
#include "lists_ps/pspaarungen.h"
#include "lists_ps/psteilnehmerergebnis.h"
#include "tests/lists_ps/psbewerb.h"
#include "timing_ps/heatstand.h"

#include <gtest/gtest.h>

namespace {

// One heat of the main bracket's quarterfinal between Sepp Maier (start number 7) and Toni Huber (12).
class Heat : public ::testing::Test {
protected:
    // The racers are stored first because the heat row needs their ids. Maier is passed first and
    // so is participant 1, the side from which score codes are read.
    Heat()
    {
        PSBewerb::Tn t;
        t.nachname = "Maier";
        t.vorname = "Sepp";
        t.startnr = 7;
        m = b.tn(t);
        t.nachname = "Huber";
        t.vorname = "Toni";
        t.startnr = 12;
        h = b.tn(t);
        // Group 0, round of 8, place 1, race 2: lauf, maier and huber repeat this key and have to
        // match it.
        b.heat(0, 8, 1, 2, m, h);
    }
    void lauf(int durchgang, int t, int code, double zeit) { b.zeit(0, 8, 1, 2, durchgang, t, code, zeit); }
    // With gegner at -1 the opponent is Huber; 0 is passed on as it is and means that there is no
    // opponent.
    PSTeilnehmerErgebnis maier(int darstellung = 3, int gegner = -1)
    {
        return PSTeilnehmerErgebnisErmitteln(b.z, 0, 8, 1, 2, m, gegner < 0 ? h : gegner, darstellung);
    }
    PSTeilnehmerErgebnis huber(int darstellung = 4)
    {
        return PSTeilnehmerErgebnisErmitteln(b.z, 0, 8, 1, 2, h, m, darstellung);
    }
    PSBewerb b;
    int m = 0, h = 0;
};

} // namespace

TEST_F(Heat, NameForms)
{
    EXPECT_EQ(maier(1).name, "Maier Sepp - 7");
    EXPECT_EQ(maier(1).startnr, "");
    EXPECT_EQ(huber(2).name, "12 - Huber Toni");
    EXPECT_EQ(maier(3).name, "Maier Sepp");
    EXPECT_EQ(huber(4).startnr, "12");
    const PSTeilnehmerErgebnis leer = PSTeilnehmerErgebnisErmitteln(b.z, 0, 8, 1, 2, 0, m, 1);
    EXPECT_EQ(leer.name + leer.ergebnis1 + leer.ergebnis2, "");
    EXPECT_EQ(leer.gesamt, 0);
}

TEST_F(Heat, RunTextsAndTotalsWithPenalties)
{
    // For 1:0 both rows hold code 4, yet Maier shows 1 and Huber 0, and the loser's total is the
    // penalty, 0.5.
    struct Fall {
        const char* wie;
        int codeM, codeH;
        double zeitM, zeitH;
        QString textM, textH;
        double gesamtM, gesamtH;
    };
    // One run each (Durchgaenge 1); score codes are stored from participant 1's side on both rows.
    const Fall faelle[] = {
        {"device times", 0, 0, 23.45, 23.80, "23,45", "23,80", 23.45, 23.80},
        {"not started: opponent plus penalty", 1, 0, 0, 23.45, "NaS", "23,45", 23.95, 23.45},
        {"not finished", 2, 0, 0, 23.45, "NiZ", "23,45", 23.95, 23.45},
        {"disqualified", 3, 0, 0, 23.45, "Dis", "23,45", 23.95, 23.45},
        {"1:0", 4, 4, 0, 0, " 1 ", " 0 ", 0, 0.5},
        {"1:1", 5, 5, 0, 0, " 1 ", " 1 ", 0, 0},
        {"0:1", 6, 6, 0, 0, " 0 ", " 1 ", 0.5, 0},
        {"typed time", 7, 0, 45.6, 45.9, "45,60*", "45,90", 45.6, 45.9},
        {"a minute and more", 0, 0, 83.4, 83.5, "1:23,40", "1:23,50", 83.4, 83.5},
        {"code outside the list", 9, 0, 20.0, 23.45, "", "23,45", 0, 23.45},
        // One run: the stored times stand, however far apart; the cap only decides the winner.
        {"slower by more than the penalty", 0, 0, 29.03, 26.25, "29,03", "26,25", 29.03, 26.25},
        {"both out: the penalty each", 2, 3, 0, 0, "NiZ", "Dis", 0.5, 0.5},
        {"both not started, the penalty stored", 1, 1, 0.5, 0.5, "NaS", "NaS", 0.5, 0.5},
    };
    b.z.Durchgaenge = 1;
    for (const Fall& f : faelle) {
        // A row left from the case before would be read as part of this one.
        b.v().ausfuehren("delete from pszeiten");
        lauf(1, m, f.codeM, f.zeitM);
        lauf(1, h, f.codeH, f.zeitH);
        lauf(2, m, 0, 30.0); // a one-run event ignores run 2
        const PSTeilnehmerErgebnis em = maier(), eh = huber();
        EXPECT_EQ(em.ergebnis1, f.textM) << f.wie;
        EXPECT_EQ(eh.ergebnis1, f.textH) << f.wie;
        EXPECT_EQ(em.ergebnis2, "") << f.wie;
        EXPECT_NEAR(em.gesamt, f.gesamtM, 1e-9) << f.wie;
        EXPECT_NEAR(eh.gesamt, f.gesamtH, 1e-9) << f.wie;
    }
}

TEST_F(Heat, TwoRunsAndMissingOpponent)
{
    lauf(1, m, 0, 23.45);
    lauf(2, m, 0, 24.10);
    lauf(1, h, 0, 23.50);
    lauf(2, h, 0, 24.00);
    EXPECT_EQ(maier().ergebnis2, "24,10");
    // 23,45 + 24,10 = 47,55 and 23,50 + 24,00 = 47,50; nobody is more than 0,50 behind in a run,
    // so nothing is capped.
    EXPECT_NEAR(maier().gesamt, 47.55, 1e-9);
    EXPECT_NEAR(huber().gesamt, 47.50, 1e-9);

    // Out in run 1 without an opponent to measure against: nothing added.
    b.v().ausfuehren("update pszeiten set ergcode=1, zeit=0 where id_teilnehmer=? and durchgang=1", {m});
    EXPECT_NEAR(maier(3, 0).gesamt, 24.10, 1e-9);
    // With Huber as opponent the lost run counts 23,50 + 0,50 = 24,00.
    EXPECT_NEAR(maier().gesamt, 24.00 + 24.10, 1e-9);
}

TEST_F(Heat, TwoRunsCountWhatTheHeatResultCountsAndMarkIt)
{
    struct Lauf {
        int code;
        double zeit;
    };
    // The texts show the stored time, the totals what counts. In "run 1 capped" Maier's 28,23 is
    // printed with the mark but counts as 25,03 + 0,50 = 25,53, so his total is 25,53 + 28,50 =
    // 54,03. When both are out in a run, each gets just the penalty for it: 23,45 + 0,50 = 23,95.
    struct Fall {
        const char* wie;
        Lauf m1, m2, h1, h2;
        QString m1Text, m2Text, h1Text, h2Text;
        double gesamtM, gesamtH;
    };
    // Penalty 0,50. A device time more than the penalty behind counts as the opponent's plus the
    // penalty and carries the mark; a typed time is stored that way already.
    const Fall faelle[] = {
        {"run 1 capped",
         {0, 28.23},
         {0, 28.50},
         {0, 25.03},
         {0, 28.60},
         "28,23\u00b0",
         "28,50",
         "25,03",
         "28,60",
         54.03,
         53.63},
        {"run 2 capped",
         {0, 24.00},
         {0, 24.10},
         {0, 24.20},
         {0, 26.00},
         "24,00",
         "24,10",
         "24,20",
         "26,00\u00b0",
         48.10,
         48.80},
        {"typed time, stored capped",
         {7, 25.53},
         {0, 28.50},
         {0, 25.03},
         {0, 28.60},
         "25,53*",
         "28,50",
         "25,03",
         "28,60",
         54.03,
         53.63},
        {"typed time beyond the cap",
         {7, 28.23},
         {0, 28.50},
         {0, 25.03},
         {0, 28.60},
         "28,23*\u00b0",
         "28,50",
         "25,03",
         "28,60",
         54.03,
         53.63},
        {"within the penalty",
         {0, 25.40},
         {0, 28.50},
         {0, 25.03},
         {0, 28.60},
         "25,40",
         "28,50",
         "25,03",
         "28,60",
         53.90,
         53.63},
        {"out in run 2", {0, 23.45}, {2, 0}, {0, 23.50}, {0, 24.00}, "23,45", "NiZ", "23,50", "24,00", 47.95, 47.50},
        {"both out in run 2", {0, 23.45}, {2, 0}, {0, 23.50}, {1, 0}, "23,45", "NiZ", "23,50", "NaS", 23.95, 24.00},
        {"both out in run 1", {3, 0}, {0, 24.10}, {2, 0}, {0, 24.00}, "Dis", "24,10", "NiZ", "24,00", 24.60, 24.50},
    };
    for (const Fall& f : faelle) {
        b.v().ausfuehren("delete from pszeiten");
        lauf(1, m, f.m1.code, f.m1.zeit);
        lauf(2, m, f.m2.code, f.m2.zeit);
        lauf(1, h, f.h1.code, f.h1.zeit);
        lauf(2, h, f.h2.code, f.h2.zeit);
        const PSTeilnehmerErgebnis em = maier(), eh = huber();
        EXPECT_EQ(em.ergebnis1 + " " + em.ergebnis2 + " " + eh.ergebnis1 + " " + eh.ergebnis2,
                  f.m1Text + " " + f.m2Text + " " + f.h1Text + " " + f.h2Text)
            << f.wie;
        EXPECT_NEAR(em.gesamt, f.gesamtM, 1e-9) << f.wie;
        EXPECT_NEAR(eh.gesamt, f.gesamtH, 1e-9) << f.wie;
    }
}

// Racers out in a run: the winner the timing screen and the device road write is the same whichever
// side shows which racer, never has the larger total on the list, and with two runs the list's
// totals are the heat result's.
TEST_F(Heat, OutRacersWinnerAndTotalsAgreeWithTheHeatResult)
{
    struct Lauf {
        int code;
        double zeit;
    };
    struct Fall {
        const char* wie;
        const char* modus;
        int durchgaenge;
        Lauf m1, m2, h1, h2;
        // entschieden is true unless a case says otherwise; when it is false, maierGewinnt has no
        // effect and the expected winner is 0.
        bool maierGewinnt, entschieden = true;
    };
    // Penalty 0,50. Rows as the outcome and time entry leave them, in the order they were chosen.
    const Fall faelle[] = {
        {"both out in run 2", "L", 2, {0, 23.45}, {2, 0}, {0, 23.50}, {1, 0}, true},
        {"both out in run 2, left from the order of entry", "L", 2, {0, 25.00}, {1, 0.50}, {0, 25.40}, {2, 1.00}, true},
        {"both out in run 1", "L", 2, {3, 0}, {0, 24.10}, {2, 0}, {0, 24.00}, false},
        {"both out in run 1, left from earlier times", "L", 2, {2, 26.00}, {0, 25.00}, {2, 25.50}, {0, 25.20}, true},
        {"one out in each run", "L", 2, {2, 25.50}, {0, 26.00}, {0, 25.00}, {3, 26.50}, true},
        {"D both out in run 2", "D", 2, {0, 0}, {2, 0.50}, {0, 0.30}, {3, 0.50}, true},
        {"D both out in run 1", "D", 2, {2, 0.50}, {0, 0.20}, {3, 0.50}, {0, 0}, false},
        {"D one out in each run", "D", 2, {2, 0.50}, {0, 0}, {0, 0}, {3, 0.50}, true},
        {"one run, both out", "L", 1, {2, 26.00}, {}, {3, 25.50}, {}, false, false},
        {"one run, out against a later time", "L", 1, {0, 26.00}, {}, {2, 25.50}, {}, true},
        {"D one run, both out", "D", 1, {2, 0.50}, {}, {1, 0.50}, {}, false, false},
        // mode "D": a difference beside a racer out, in whichever order they came, loses nothing
        {"D one run, a difference beside \"Dis\"", "D", 1, {0, 0.80}, {}, {3, 0.50}, {}, true},
        {"D one run, a difference equal to the penalty", "D", 1, {7, 0.50}, {}, {2, 0.50}, {}, true},
        {"D two runs, \"Dis\" in run 1 beside a capped difference", "D", 2, {7, 0.50}, {7, 0.30}, {3, 0}, {0, 0}, true},
        // both out in one run and nothing else to tell them apart: undecided on either side
        {"both out in both runs", "L", 2, {2, 0}, {1, 0.50}, {3, 0}, {2, 1.00}, false, false},
        {"equal times in run 1, both out in run 2", "L", 2, {0, 25.00}, {2, 0}, {0, 25.00}, {3, 0}, false, false},
    };
    for (const Fall& f : faelle) {
        b.v().ausfuehren("delete from pszeiten");
        b.z.Moduszeiterfassung = QString::fromLatin1(f.modus);
        b.z.Durchgaenge = f.durchgaenge;
        lauf(1, m, f.m1.code, f.m1.zeit);
        lauf(1, h, f.h1.code, f.h1.zeit);
        // The one-run cases leave m2 and h2 empty; written out, they would become rows for run 2
        // with code 0 and time 0.
        if (f.durchgaenge == 2) {
            lauf(2, m, f.m2.code, f.m2.zeit);
            lauf(2, h, f.h2.code, f.h2.zeit);
        }
        const PSTeilnehmerErgebnis em = maier(), eh = huber();
        const int sieger = !f.entschieden ? 0 : f.maierGewinnt ? m : h;
        // Both passes read the same rows of pszeiten; only the racer put on the left changes. The
        // winner is a participant id, so it must stay the same, while summeLinks and summeRechts
        // change places.
        for (const bool maierLinks : {true, false}) {
            HeatEintrag heat;
            heat.rundederletzten = 8;
            heat.umplatz = 1;
            heat.rennen = 2;
            heat.id_teilnehmer1 = maierLinks ? m : h;
            heat.id_teilnehmer2 = maierLinks ? h : m;
            const HeatErgebnis erg = HeatAuswerten(PSHeatEingabeLesen(b.z, b.v(), heat, 50));
            const char* seite = maierLinks ? " (Maier left)" : " (Maier right)";
            // A heat with both racers out is complete even when nobody wins: komplett is true and
            // sieger is 0.
            EXPECT_TRUE(erg.komplett) << f.wie << seite;
            EXPECT_EQ(erg.sieger, sieger) << f.wie << seite;
            // With one run the sums are not compared: the list keeps the stored time, such as
            // 29,03 against 26,25, while the cap still plays a part in deciding the winner.
            if (f.durchgaenge == 2) {
                EXPECT_EQ(maierLinks ? erg.summeLinks : erg.summeRechts, Hundertstel(em.gesamt)) << f.wie << seite;
                EXPECT_EQ(maierLinks ? erg.summeRechts : erg.summeLinks, Hundertstel(eh.gesamt)) << f.wie << seite;
            }
        }
        // Equal totals may still have a winner, so the check is for less or equal; without a
        // winner the totals must be equal. Whole hundredths keep binary rounding out of the
        // comparison.
        if (sieger != 0)
            EXPECT_LE(Hundertstel((sieger == m ? em : eh).gesamt), Hundertstel((sieger == m ? eh : em).gesamt))
                << f.wie;
        else
            EXPECT_EQ(Hundertstel(em.gesamt), Hundertstel(eh.gesamt)) << f.wie;
    }
}

TEST_F(Heat, NotYetRun)
{
    EXPECT_EQ(maier().ergebnis1 + maier().ergebnis2 + huber().ergebnis1, "");
    EXPECT_EQ(maier().gesamt, 0);
}

TEST(PSPaarungen, CaptionsAndHeadings)
{
    // runde_ is the expected heading over a whole round, which leaves out the race number but
    // keeps the place raced for.
    struct Fall {
        int runde, umplatz, rennen;
        QString heat, runde_;
    };
    // The fraction is half the round: 8 gives 1/4 and 32 gives 1/16. A round of 2 is the plain
    // final and names no race.
    const Fall faelle[] = {
        {2, 1, 1, "Finale", "Finale"},
        {2, 3, 1, "Finale um Platz 3", "Finale um Platz 3"},
        {8, 1, 2, "1/4 Finale  \u2013  Rennen 2", "1/4 Finale"},
        {32, 1, 16, "1/16 Finale  \u2013  Rennen 16", "1/16 Finale"},
        {4, 5, 1, "1/2 Finale  \u2013  Rennen 1 um Platz 5", "1/2 Finale  \u2013  um Platz 5"},
    };
    for (const Fall& f : faelle) {
        PSPaarung p;
        p.rundederletzten = f.runde;
        p.umplatz = f.umplatz;
        p.rennen = f.rennen;
        EXPECT_EQ(Heatbezeichnung(p), f.heat);
        EXPECT_EQ(Rundenueberschrift(p), f.runde_);
    }
    // The dash has two blanks on either side. Counted out: 7 for a blank and Finale, 5 for the
    // dash with its blanks, 7 for Rennen and its blank, 19 in all.
    EXPECT_EQ(QString(" Finale  \u2013  Rennen ").size(), 19);
}

TEST(PSPaarungen, DifferenceInWholeHundredths)
{
    // The result is the first total less the second, and empty unless that is above zero; from a
    // minute on it is written with minutes, 130,5 - 60 = 70,5 as 1:10,50.
    EXPECT_EQ(Rueckstand(47.55, 47.20), "+ 0,35");
    EXPECT_EQ(Rueckstand(47.20, 47.55), "");
    EXPECT_EQ(Rueckstand(35.20, 0), "+ 35,20");
    EXPECT_EQ(Rueckstand(130.5, 60), "+ 1:10,50");
    // A sum that binary arithmetic makes a hair larger is still the same printed time.
    EXPECT_EQ(Rueckstand(40.48 + 40.48, 80.96), "");
    EXPECT_EQ(Rueckstand(80.96, 40.48 + 40.48), "");
}

TEST(PSPaarungen, OrderAndSelection)
{
    PSBewerb b;
    const int g = b.gruppe("Herren", 1);
    int t[9];
    for (int i = 1; i <= 8; ++i)
        t[i] = b.tn(QStringLiteral("T%1").arg(i), g);
    // The finals are stored first and race 2 before race 1, so the expected order cannot come from
    // the order of entry.
    b.heat(g, 2, 1, 1, t[1], t[2]);
    b.heat(g, 2, 3, 1, t[3], t[4]);
    b.heat(g, 2, 5, 1, t[5], t[6]);
    b.heat(g, 4, 1, 2, t[2], t[4]);
    b.heat(g, 4, 1, 1, t[1], t[3]);
    b.heat(g, 4, 5, 1, t[5], t[6]);
    b.heat(g, 8, 1, 1, t[7], 0, t[7]); // a bye
    b.heat(g, 8, 1, 2, t[8], -1);      // not yet known
    b.heat(g, 1, 1, 1, t[1], -1);
    b.heat(0, 2, 1, 1, t[1], t[2]); // another group
    QStringList l;
    // Larger rounds come first, then the higher place raced for, then the lower race number. Of
    // the ten heats six remain: those with participant 0 or -1 and the one of group 0 are left
    // out.
    for (const PSPaarung& p : PSPaarungenLesen(b.v(), g))
        l << Heatbezeichnung(p);
    EXPECT_EQ(l, (QStringList{"1/2 Finale  \u2013  Rennen 1 um Platz 5", "1/2 Finale  \u2013  Rennen 1",
                              "1/2 Finale  \u2013  Rennen 2", "Finale um Platz 5", "Finale um Platz 3", "Finale"}));
}
