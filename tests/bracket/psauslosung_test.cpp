/*
 * Runs the start number draw on a test competition and checks the result both in the database and
 * in the state held in memory. The tests add groups and participants, call PSStartnummernVergeben,
 * which returns nothing on success and a message when it refuses, and read back numbers, races and
 * counters. One call numbers the racers and builds the bracket from that order, replacing an
 * earlier draw, so settings and participants must be in place before it. In the expected Slots,
 * which hold both racers, the winner and the run, 0 as a racer is a bye and -1 a slot still open.
 */
#include "bracket/psauslosung.h"
#include "tests/bracket/baumhilfe.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so nothing drawn in one test reaches the next.
class PSAuslosungTest : public ::testing::Test {
protected:
    Testbewerb b{false};

    // Keeps the order of the ids passed in, and a racer without a number stays an empty optional
    // instead of turning into 0.
    std::vector<std::optional<int>> nummern(const std::vector<int>& ids)
    {
        std::vector<std::optional<int>> n;
        for (int id : ids)
            n.push_back(b.startnr(id));
        return n;
    }

    // Pretend an earlier draw with times.
    void zeitenUndBaumAnlegen()
    {
        b.v().ausfuehren(
            "insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
            "zeit) values(0,4,1,1,1,1,0,25.5)");
        b.v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                         "id_teilnehmer2) values(0,4,1,1,'r',1,2)");
        // Reaches only participants that already exist, so they must be added before this helper
        // is called. Id 1 gets number 41, which a fresh draw starting at 1 does not give to a
        // small field.
        b.v().ausfuehren("update teilnehmer set startnr=id_teilnehmer+40");
    }
};

using Opt = std::vector<std::optional<int>>;

} // namespace

TEST_F(PSAuslosungTest, StartnummernAbJeGruppe)
{
    struct Fall {
        std::optional<int> abErste, abZweite;
        Opt erste, zweite;
    };
    const Fall faelle[] = {
        {1, 101, {1, 2, 3, 4, 5}, {101, 102, 103}},
        {1, 4, {1, 2, 3, 4, 5}, {6, 7, 8}}, // not above the running number: ignored
        {std::nullopt, std::nullopt, {1, 2, 3, 4, 5}, {6, 7, 8}},
    };
    for (const Fall& f : faelle) {
        // Every case needs its own competition, or the groups and racers of the previous case
        // would be numbered along with the new ones.
        Testbewerb t(false);
        // Created in the other order: the order of sort counts, not the id.
        const int zweite = t.gruppe("Herren", 2, f.abZweite);
        const int erste = t.gruppe("Damen", 1, f.abErste);
        std::vector<int> e, z;
        for (int i = 0; i < 5; ++i)
            e.push_back(t.teilnehmer({.gruppe = erste, .punkte = i}));
        for (int i = 0; i < 3; ++i)
            z.push_back(t.teilnehmer({.gruppe = zweite, .punkte = i}));
        ASSERT_FALSE(PSStartnummernVergeben(t.z, false));
        Opt ne, nz;
        for (int id : e)
            ne.push_back(t.startnr(id));
        for (int id : z)
            nz.push_back(t.startnr(id));
        EXPECT_EQ(ne, f.erste);
        EXPECT_EQ(nz, f.zweite);
        ASSERT_EQ(t.z.Gruppentabelle.size(), 2u);
        EXPECT_EQ(t.z.Gruppentabelle[0].gruppenname, "Damen");
        EXPECT_EQ(t.z.Gruppentabelle[0].startnr_ab, f.abErste.value_or(0));
        EXPECT_EQ(t.z.Gruppentabelle[1].id_gruppe, zweite);
    }
}

TEST_F(PSAuslosungTest, LeereGruppeHebtDieLaufendeNummer)
{
    const int a = b.gruppe("A", 1, 1);
    b.gruppe("B", 2, 50);
    const int c = b.gruppe("C", 3);
    const std::vector<int> ids{b.teilnehmer({.gruppe = a}), b.teilnehmer({.gruppe = a}), b.teilnehmer({.gruppe = c}),
                               b.teilnehmer({.gruppe = c})};
    const int ohneGruppe = b.teilnehmer({.gruppe = 99});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    // A takes 1 and 2. B has nobody but still lifts the running number to 50, so C, which sets no
    // start of its own, goes on with 50 and not with 3.
    EXPECT_EQ(nummern(ids), (Opt{1, 2, 50, 51}));
    EXPECT_EQ(b.startnr(ohneGruppe), std::nullopt) << "a participant of no listed group gets no number";
    // Two runs of one race for each of the two groups with racers; the empty group adds none.
    EXPECT_EQ(b.z.GesamtzahlHeats, 2 * (1 + 1));
    EXPECT_EQ(b.v().wert("select count(*) from psheats where id_gruppe=?", {b.z.Gruppentabelle[1].id_gruppe}).alsInt(),
              0);
}

TEST_F(PSAuslosungTest, ImportierteNummernBehalten)
{
    const int g = b.gruppe("A", 1, 200);
    const int h = b.gruppe("B", 2);
    const std::vector<int> ids{b.teilnehmer({.gruppe = g, .punkte = 1, .startnr_import = 7}),
                               b.teilnehmer({.gruppe = g, .punkte = 2}),
                               b.teilnehmer({.gruppe = g, .punkte = 3, .startnr_import = 3})};
    b.teilnehmer({.gruppe = h, .punkte = 1, .startnr_import = 12});
    b.v().ausfuehren("insert into teilnehmer (id_gruppe,nachname,punkte,startnr_import) values(?,'Null',9,0)", {h});
    const int mitNull = static_cast<int>(b.v().letzteId());
    ASSERT_FALSE(PSStartnummernVergeben(b.z, true));
    // New numbers follow the highest imported one across all groups, here 12 from the second
    // group, so the racer without an import gets 13. The group's own start at 200 does not count
    // while imports are kept.
    EXPECT_EQ(nummern(ids), (Opt{7, 13, 3}));
    EXPECT_EQ(b.startnr(mitNull), 14) << "an imported 0 counts as none";

    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    // Without keeping imports the same racers are numbered afresh from the group's start, in the
    // order of their points.
    EXPECT_EQ(nummern(ids), (Opt{200, 201, 202}));
}

TEST_F(PSAuslosungTest, ReihenfolgeNachPunktenZeitenUndSetzliste)
{
    // Points (or the seeding list's place) and qualification times ascending; equal values by id.
    const std::vector<int> ids{
        b.teilnehmer({.punkte = 30, .qualizeit = 50.1}), b.teilnehmer({.punkte = 10, .qualizeit = 50.3}),
        b.teilnehmer({.punkte = 20, .qualizeit = 49.9}), b.teilnehmer({.punkte = 10, .qualizeit = 50.1})};
    struct Fall {
        int nach;
        Opt nummern;
    };
    // By points the order is ids 1, 3, 2, 0, where the two racers with 10 points keep their id
    // order; by time it is 2, 0, 3, 1. Method 2 has to come last, because the bracket checked
    // after the loop is the one its draw leaves behind.
    for (const Fall& f : {Fall{1, {4, 1, 3, 2}}, Fall{3, {4, 1, 3, 2}}, Fall{2, {2, 4, 1, 3}}}) {
        b.z.Auslosungnach = f.nach;
        ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
        EXPECT_EQ(nummern(ids), f.nummern) << f.nach;
    }
    // Seed 1 meets seed 4, seed 2 meets seed 3.
    EXPECT_EQ(b.rennen(0, 4, 1, 1), (Slots{ids[2], ids[1], 0, "r"}));
    EXPECT_EQ(b.rennen(0, 4, 1, 2), (Slots{ids[0], ids[3], 0, "r"}));
}

TEST_F(PSAuslosungTest, ZufallsauslosungMischtGleichverteilt)
{
    b.z.Auslosungnach = 4;
    std::vector<int> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(b.teilnehmer({.punkte = i}));

    // An injected generator gives exactly the shuffle of the field in id order.
    Zufallsgenerator zufall(4711);
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false, &zufall));
    std::vector<int> gemischt = ids;
    // A second generator with the same seed is needed, since the draw has already advanced the
    // first one. The comparison holds only while the draw makes a single shuffle starting from id
    // order.
    Zufallsgenerator gleich(4711);
    std::shuffle(gemischt.begin(), gemischt.end(), gleich);
    for (size_t i = 0; i < gemischt.size(); ++i)
        EXPECT_EQ(b.startnr(gemischt[i]), static_cast<int>(i) + 1);

    // Without one, every draw is seeded afresh: two draws of 20 differ.
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    const auto erste = nummern(ids);
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    const auto zweite = nummern(ids);
    // Could fail by chance only if both shuffles came out alike, one case in 20 factorial.
    EXPECT_NE(erste, zweite);
    auto sortiert = zweite;
    // Sorted, the numbers must read 1 to 20, which rules out gaps and duplicates. A missing number
    // would sort to the front and fail at once.
    std::sort(sortiert.begin(), sortiert.end());
    for (size_t i = 0; i < sortiert.size(); ++i)
        EXPECT_EQ(sortiert[i], static_cast<int>(i) + 1);
}

TEST_F(PSAuslosungTest, HeatsUndErsteRunde)
{
    b.z.Durchgaenge = 2;
    b.z.Ausfahrenbisplatz = 32;
    const int g1 = b.gruppe("Eins", 1);
    const int g2 = b.gruppe("Siebzehn", 2);
    const int allein = b.teilnehmer({.gruppe = g1});
    for (int i = 0; i < 17; ++i)
        b.teilnehmer({.gruppe = g2, .punkte = i});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    // The lone racer counts one race per run. The 17 need one race to get down to 16, then four
    // rounds of 8 races each when all places are raced: 1 + 32 = 33, written here as 16 + 17.
    const int erwartet = 2 * 1 + 2 * (16 + 17);
    EXPECT_EQ(b.z.GesamtzahlHeats, erwartet);
    EXPECT_EQ(b.v().wert("select gesamtzahlheats from psbewerb").alsInt(), erwartet);
    // The single participant wins the final at once.
    EXPECT_EQ(b.rennen(g1, 2, 1, 1), (Slots{allein, 0, allein, "r"}));
    // Round 1 is no race: its row takes the winner of the final in slot 1, and slot 2 stays open.
    EXPECT_EQ(b.rennen(g1, 1, 1, 1), (Slots{allein, -1, 0, "r"}));
    // 17 in a bracket of 32: one race is run in the first round, 15 seeds move on at once.
    EXPECT_EQ(b.v()
                  .wert("select count(*) from psheats where id_gruppe=? and rundederletzten=32 and umplatz=1 "
                        "and id_teilnehmer2>0",
                        {g2})
                  .alsInt(),
              1);
    // Slot 1 is fed by the odd races of the round before. All eight being filled shows that the
    // one race still to be run leads into a slot 2.
    EXPECT_EQ(b.v()
                  .wert("select count(*) from psheats where id_gruppe=? and rundederletzten=16 and umplatz=1 "
                        "and id_teilnehmer1>0",
                        {g2})
                  .alsInt(),
              8);
    EXPECT_TRUE(b.z.StartnummernVorhanden);
}

TEST_F(PSAuslosungTest, NeueVergabeLoeschtZeitenUndBaum)
{
    for (int i = 0; i < 2; ++i)
        b.teilnehmer({.punkte = i});
    zeitenUndBaumAnlegen();
    b.z.AnzahlZeiten = 1;
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    EXPECT_EQ(b.inhalt("pszeiten"), "");
    // Two racers fill a bracket of 2, so a race in round 4 could only be left over from the
    // earlier draw.
    EXPECT_EQ(b.rennen(0, 4, 1, 1), std::nullopt);
    EXPECT_EQ(b.rennen(0, 2, 1, 1)->sieger, 0);
    EXPECT_EQ(b.z.AnzahlZeiten, 0);
}

TEST_F(PSAuslosungTest, ZuVieleTeilnehmerAendernNichts)
{
    const int g = b.gruppe("Gross", 1);
    for (int i = 0; i < 33; ++i)
        b.teilnehmer({.gruppe = g, .punkte = i});
    zeitenUndBaumAnlegen();
    // A preset count shows whether the refused draw touched the state in memory, which the
    // comparison of the file contents cannot reveal.
    b.z.GesamtzahlHeats = 17;
    const QString vorher = b.dateiinhalt();
    EXPECT_EQ(PSStartnummernVergeben(b.z, false),
              QString("Für die Startnummernvergabe dürfen höchstens 32 Teilnehmer pro Gruppe vorhanden sein"));
    // Numbers, times and races of the earlier draw must all survive, so the size of the groups has
    // to be checked before anything is deleted.
    EXPECT_EQ(b.dateiinhalt(), vorher);
    EXPECT_EQ(b.z.GesamtzahlHeats, 17);
}

TEST_F(PSAuslosungTest, Entfernen)
{
    for (int i = 0; i < 2; ++i)
        b.teilnehmer({.punkte = i});
    zeitenUndBaumAnlegen();
    // Set by hand because the earlier draw was only written into the tables; otherwise the last
    // check could not tell whether the removal resets the flag.
    b.z.StartnummernVorhanden = true;
    PSStartnummernEntfernen(b.z);
    EXPECT_EQ(b.inhalt("pszeiten"), "");
    EXPECT_EQ(b.inhalt("psheats"), "");
    EXPECT_EQ(b.v().wert("select count(*) from teilnehmer where startnr is not null").alsInt(), 0);
    EXPECT_FALSE(b.z.StartnummernVorhanden);
}
