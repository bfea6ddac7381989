/*
 * Prints the participant, ranking and pairing lists from a small competition database and reads
 * the finished PDF back, comparing text lines, page counts and positions. A test fills the
 * database through b, then calls drucken, which recounts, reloads the groups and runs the printer
 * it is given. Settings and rows stay in the fixture between prints, so a test can change one of
 * them and print again into the same file. The ranking test also calls its printer directly, to
 * see what it hands back inside a chained document.
 */
#include "app/listengruppen.h"
#include "lists_ps/pslistendruck.h"
#include "platform/meldung.h"
#include "tests/hilfe/pdfpruefung.h"
#include "tests/lists_ps/psbewerb.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace pp = pdfpruefung;

namespace {

// Allowed distance between an expected and a measured position. Rows lie 43 apart, so 2.5 cannot
// take one row for its neighbour.
constexpr double Toleranz = 2.5;

class Listendruck : public ::testing::Test {
protected:
    Listendruck() { b.z.Auslosungnach = 1; }
    // Takes the printer as a function pointer because the three list printers share one signature.
    // Counting and group loading come after the test has stored its rows, so they run again before
    // each print; the return value is the printer's own, 0 for the standalone prints here.
    int32_t drucken(int32_t (*drucker)(Torvidazustand&, PdfVerkettung&))
    {
        b.zaehlen();
        GruppenInVerwendungLaden(b.z);
        PdfVerkettung v;
        // A fixed clock keeps the printed text the same from run to run.
        v.uhr = [] { return QDateTime(QDate(2024, 2, 17), QTime(14, 35)); };
        return drucker(b.z, v);
    }
    PSBewerb b;
    Meldungsabfang abfang;
};

} // namespace

TEST_F(Listendruck, ParticipantListGroupsColumnsAndDrawValues)
{
    const int damen = b.gruppe("Damen", 1), herren = b.gruppe("Herren", 2);
    b.gruppe("Leer", 3);
    PSBewerb::Tn t;
    t.gruppe = damen;
    t.nachname = " Zach ";
    t.vorname = "Anna";
    t.geschlecht = "W";
    t.punkte = 999.99;
    t.startnr = 3;
    t.verein = " SC Lienz ";
    b.tn(t);
    // t is reused, so what is not set again carries over: Berger keeps the first name, sex and
    // club of Zach, and Egger later keeps the empty federation.
    t.nachname = "Berger";
    t.punkte = 12.5;
    t.startnr = 1;
    t.jahrgang = 2001;
    t.verband = Wert();
    b.tn(t);
    t.gruppe = herren;
    t.nachname = "Egger";
    t.vorname = "Bernhard-Maximilian-Alexander-Konstantin";
    t.geschlecht = "M";
    t.startnr = Wert();
    t.verein = Wert();
    b.tn(t);

    EXPECT_EQ(drucken(PSTeilnehmerlisteDrucken), 0);
    const QString pdf = b.datei("Teilnehmerliste");
    ASSERT_EQ(pp::Seitenzahl(pdf), 1);
    EXPECT_EQ(pp::Info(pdf).value("Title"), "Teilnehmerliste Cup");
    const pp::Dokument doc(pdf);
    EXPECT_EQ(zeile(doc, 1, "St-Nr"), "St-Nr Teilnehmer Ges Jg VB Verein Punkte");
    EXPECT_NEAR(doc.Finden(1, "Punkte").rechts, 1930, Toleranz);
    EXPECT_NEAR(doc.Finden(1, "Damen").oben, 455, Toleranz);
    // Points first, blanks trimmed, the year in two digits, a missing federation left blank.
    EXPECT_EQ(zeile(doc, 1, "1 Berger"), "1 Berger Anna W 01 SC Lienz 12,50");
    EXPECT_EQ(zeile(doc, 1, "3 Zach"), "3 Zach Anna W 99 OSV SC Lienz 999,99");
    EXPECT_NEAR(doc.Finden(1, "Berger Anna").oben, 508, Toleranz);
    // The next group 30 below the line after the last row; a long name drawn smaller and lower.
    EXPECT_NEAR(doc.Finden(1, "Herren").oben, 508 + 2 * 43 + 30, Toleranz);
    // The width of the long name runs from the left edge of its first word to the right edge of
    // its last. If neither is found both stay 0, and the check for more than 300 fails.
    double links = 0, rechts = 0;
    for (const pp::Wort& w : pp::Woerter(pdf)) {
        if (w.text == "Egger")
            links = w.links;
        if (w.text.startsWith("Bernhard"))
            rechts = w.rechts;
    }
    EXPECT_GT(rechts - links, 300);
    EXPECT_LT(rechts - links, 580);
    EXPECT_FALSE(pp::Text(pdf).contains("Leer"));
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(Listendruck, ParticipantListDrawModesAndLongGroups)
{
    struct Fall {
        int auslosungnach;
        QString kopf;
        QString erste;
    };
    for (int i = 1; i <= 60; ++i) {
        PSBewerb::Tn t;
        t.nachname = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        t.punkte = i == 1 ? 0 : 2.4 + i;
        // The times fall as i rises: N60 has 40,00 and N01 has 99,00, so ordering by time turns
        // the list round.
        t.qualizeit = 100.0 - i;
        t.startnr = i;
        b.tn(t);
    }
    // The case for mode 2 has to stay last, because the checks after the loop read the file it
    // leaves behind.
    const Fall faelle[] = {
        {4, "Punkte", "1 N01 Max M 99 OSV SC Test"}, // random draw: 0 points stay blank
        {3, "ges.auf", "1 N01 Max M 99 OSV SC Test 0"},
        {2, "Quali-Zeit", "60 N60 Max M 99 OSV SC Test 40,00"}, // by time, fastest first
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.auslosungnach);
        b.z.Auslosungnach = f.auslosungnach;
        EXPECT_EQ(drucken(PSTeilnehmerlisteDrucken), 0);
        const QString pdf = b.datei("Teilnehmerliste");
        const pp::Dokument doc(pdf);
        EXPECT_TRUE(zeile(doc, 1, "St-Nr").endsWith(f.kopf));
        EXPECT_EQ(zeile(doc, 1, f.erste.section(' ', 0, 1)), f.erste);
        // 51 rows from 455 to 2605 fit; the rest go on page 2 from 455.
        EXPECT_EQ(pp::Seitenzahl(pdf), 2);
    }
    const pp::Dokument doc(b.datei("Teilnehmerliste"));
    EXPECT_EQ(zeile(doc, 1, "59 N59"), "59 N59 Max M 99 OSV SC Test 41,00");
    // In time order N10 is the 51st row, at 455 + 50 * 43 = 2605; N09 is the 52nd and opens page
    // 2.
    EXPECT_NEAR(doc.Finden(1, "N10 Max").oben, 455 + 50 * 43, Toleranz);
    EXPECT_NEAR(doc.Finden(2, "N09 Max").oben, 455, Toleranz);
}

TEST_F(Listendruck, RankingOnlyOfDecidedGroupsWithRowRanks)
{
    b.z.Auslosungnach = 2;
    b.z.Ausfahrenbisplatz = 2;
    const int a = b.gruppe("Damen", 1), h = b.gruppe("Herren", 2);
    // Christ precedes Dorn by name and by entry but is slower, 33 against 32, so only the
    // qualification time can put Dorn first.
    const int d1 = b.tn("Adam", a, 30), d2 = b.tn("Bach", a, 31), d3 = b.tn("Christ", a, 33), d4 = b.tn("Dorn", a, 32);
    b.heat(a, 4, 1, 1, d1, d3, d1);
    b.heat(a, 4, 1, 2, d2, d4, d2);
    b.heat(a, 2, 1, 1, d1, d2, d2);
    const int h1 = b.tn("Huber", h), h2 = b.tn("Igl", h);
    b.heat(h, 2, 1, 1, h1, h2, 0); // open final: the group is left out

    EXPECT_EQ(drucken(PSRanglisteDrucken), 0);
    const QString pdf = b.datei("Rangliste");
    const pp::Dokument doc(pdf);
    EXPECT_EQ(zeile(doc, 1, "Rang Teil"), "Rang Teilnehmer Ges Jg VB Verein");
    EXPECT_EQ(zeile(doc, 1, "1 Bach"), "1 Bach Max M 99 OSV SC Test");
    EXPECT_EQ(zeile(doc, 1, "2 Adam"), "2 Adam Max M 99 OSV SC Test");
    // Both semifinal losers share place 3; the faster qualifier shows 3, the other 4.
    EXPECT_EQ(zeile(doc, 1, "3 Dorn"), "3 Dorn Max M 99 OSV SC Test");
    EXPECT_EQ(zeile(doc, 1, "4 Christ"), "4 Christ Max M 99 OSV SC Test");
    EXPECT_NEAR(doc.Finden(1, "Damen").oben, 455, Toleranz);
    EXPECT_FALSE(pp::Text(pdf).contains("Herren"));

    // Chained with nothing decided: nothing drawn, the counter comes back as it went in.
    b.v().ausfuehren("update psheats set sieger=0");
    // The direct call below skips drucken, so the count is renewed here by hand.
    b.zaehlen();
    PdfVerkettung v;
    v.anhaengen = true;
    v.dokument = 12345; // never touched
    v.seite = 4;
    EXPECT_EQ(PSRanglisteDrucken(b.z, v), 4);
    EXPECT_FALSE(v.abgebrochen);
}

TEST_F(Listendruck, PairingListRoundsCoursesTotalsAndDifference)
{
    const int g = b.gruppe("Herren", 1);
    PSBewerb::Tn t;
    t.gruppe = g;
    int id[5];
    for (int i = 1; i <= 4; ++i) {
        t.nachname = QStringLiteral("Fahrer%1").arg(i);
        t.startnr = i;
        id[i] = b.tn(t);
    }
    // The last argument is the course of the first-named racer in run 1: "b" in the second heat
    // gives Fahrer2 blau and then rot, and Fahrer3 the reverse.
    b.heat(g, 4, 1, 1, id[1], id[4], id[1], "r");
    b.heat(g, 4, 1, 2, id[2], id[3], 0, "b");
    b.heat(g, 2, 1, 1, id[1], -1);
    b.zeit(g, 4, 1, 1, 1, id[1], 0, 23.45);
    b.zeit(g, 4, 1, 1, 1, id[4], 1, 0);    // "NaS": the opponent's time plus the penalty
    b.zeit(g, 4, 1, 1, 2, id[1], 7, 24.1); // typed
    b.zeit(g, 4, 1, 1, 2, id[4], 0, 24.3);

    EXPECT_EQ(drucken(PSPaarungslisteDrucken), 0);
    const pp::Dokument doc(b.datei("Paarungsliste"));
    EXPECT_EQ(zeile(doc, 1, "St-Nr"), "St-Nr Teilnehmer DG1 DG2 Total Diff");
    EXPECT_NEAR(doc.Finden(1, "Herren").oben, 455, Toleranz);
    EXPECT_NEAR(doc.Finden(1, "1/2 Finale").oben, 508, Toleranz);
    EXPECT_EQ(zeile(doc, 1, "1 Fahrer1"), "1 Fahrer1 Max 23,45 24,10* 47,55");
    // Fahrer4 gets 23,45 + 0,50 = 23,95 for the run not started; with 24,30 that makes 48,25,
    // which is 0,70 behind 47,55.
    EXPECT_EQ(zeile(doc, 1, "4 Fahrer4"), "4 Fahrer4 Max NaS 24,30 48,25 + 0,70");
    EXPECT_NEAR(doc.Finden(1, "Fahrer4 Max").oben, 558 + 43, Toleranz);
    // A heat not yet run names the courses; the next heat of the round gets no second heading.
    EXPECT_EQ(zeile(doc, 1, "2 Fahrer2"), "2 Fahrer2 Max blau rot");
    EXPECT_EQ(zeile(doc, 1, "3 Fahrer3"), "3 Fahrer3 Max rot blau");
    EXPECT_NEAR(doc.Finden(1, "Fahrer2 Max").oben, 558 + 103, Toleranz);
    EXPECT_EQ(pp::Text(b.datei("Paarungsliste")).count("1/2 Finale"), 1);
    EXPECT_FALSE(pp::Text(b.datei("Paarungsliste")).contains("gewertet")); // no run marked, no legend

    // The rows of run 2 stay stored but no longer count: the difference becomes 23,95 - 23,45 =
    // 0,50.
    b.z.Durchgaenge = 1;
    EXPECT_EQ(drucken(PSPaarungslisteDrucken), 0);
    const pp::Dokument eins(b.datei("Paarungsliste"));
    EXPECT_EQ(zeile(eins, 1, "St-Nr"), "St-Nr Teilnehmer Zeit Diff");
    EXPECT_EQ(zeile(eins, 1, "4 Fahrer4"), "4 Fahrer4 Max NaS + 0,50");
}

TEST_F(Listendruck, PairingListTotalsSayWhatCounts)
{
    const int g = b.gruppe("Damen", 1);
    PSBewerb::Tn t;
    t.gruppe = g;
    t.nachname = "Auer";
    t.startnr = 1;
    const int a = b.tn(t);
    t.nachname = "Brandl";
    t.startnr = 2;
    const int br = b.tn(t);
    b.heat(g, 2, 1, 1, a, br, br, "r");
    b.zeit(g, 2, 1, 1, 1, a, 0, 28.23); // more than the penalty behind: counts 25,53
    b.zeit(g, 2, 1, 1, 1, br, 0, 25.03);
    b.zeit(g, 2, 1, 1, 2, a, 0, 28.50);
    b.zeit(g, 2, 1, 1, 2, br, 0, 28.60);

    // Two runs: the totals of the heat result, the run that counts otherwise marked and explained.
    EXPECT_EQ(drucken(PSPaarungslisteDrucken), 0);
    const pp::Dokument zwei(b.datei("Paarungsliste"));
    // Auer's total is 25,53 + 28,50 = 54,03, not the 56,73 of the printed times; against 53,63
    // that leaves 0,40.
    EXPECT_EQ(zeile(zwei, 1, "1 Auer"), "1 Auer Max 28,23\u00b0 28,50 54,03 + 0,40");
    EXPECT_EQ(zeile(zwei, 1, "2 Brandl"), "2 Brandl Max 25,03 28,60 53,63");
    EXPECT_EQ(zeile(zwei, 1, "\u00b0"), "\u00b0 gewertet: Gegnerzeit + Penaltyzeit");
    // Brandl's row less 43 is the heat's first row; 103 further down is where another heat would
    // begin.
    EXPECT_NEAR(zwei.Finden(1, "\u00b0 gewertet: Gegnerzeit + Penaltyzeit").oben,
                zwei.Finden(1, "Brandl Max").oben - 43 + 103, Toleranz); // below the last heat

    // One run: the stored times, the whole difference.
    b.v().ausfuehren("update pszeiten set zeit = 29.03 where id_teilnehmer = ? and durchgang = 1", {a});
    b.v().ausfuehren("update pszeiten set zeit = 26.25 where id_teilnehmer = ? and durchgang = 1", {br});
    b.z.Durchgaenge = 1;
    EXPECT_EQ(drucken(PSPaarungslisteDrucken), 0);
    const pp::Dokument eins(b.datei("Paarungsliste"));
    // 29,03 - 26,25 = 2,78 is printed in full, without the limit of the penalty, so there is no
    // mark and no legend either.
    EXPECT_EQ(zeile(eins, 1, "1 Auer"), "1 Auer Max 29,03 + 2,78");
    EXPECT_FALSE(pp::Text(b.datei("Paarungsliste")).contains("gewertet"));
}
