/*
 * Checks the bracket arithmetic on plain values, mostly through tables of inputs and expected
 * results; no test here sets up a competition. A race is named by group, round, place raced for
 * and number within the round, where the round counts the racers still in it (8 is a
 * quarter-final) and halves with each step. The sort key, the label and the routing of winner and
 * loser all derive from these numbers, while the seeding tests fix who meets whom in the first
 * round.
 */
#include "bracket/baummodell.h"

#include <gtest/gtest.h>
#include <set>

TEST(Baummodell, SchluesselUndBezeichnung)
{
    struct Fall {
        int runde, gsort, umplatz, rennen;
        const char* praefix;
        const char* schluessel;
        const char* bezeichnung;
    };
    // The key joins four zero-padded three-digit parts: 200 - round, group sort, 100 - place,
    // race. Round 8, sort 2, place 1, race 3 gives 192 002 099 003. The label names round 8 as
    // 1/4, half the round, and a final carries no race number.
    const Fall faelle[] = {
        {8, 2, 1, 3, "Damen:  ", "192002099003", "Damen:  1/4 Finale  \u2013  Rennen 3"},
        {2, 2, 1, 1, "Damen:  ", "198002099001", "Damen:  Finale"},
        {2, 0, 5, 1, "", "198000095001", "Finale um Platz 5"},
        {4, 0, 5, 2, "", "196000095002", "1/2 Finale  \u2013  Rennen 2 um Platz 5"},
        {32, 12, 1, 16, "", "168012099016", "1/16 Finale  \u2013  Rennen 16"},
        {2, 0, 31, 1, "", "198000069001", "Finale um Platz 31"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Rennschluessel(f.runde, f.gsort, f.umplatz, f.rennen), f.schluessel);
        EXPECT_EQ(Heatbezeichnung(QString::fromUtf8(f.praefix), f.runde, f.umplatz, f.rennen),
                  QString::fromUtf8(f.bezeichnung));
    }
    EXPECT_EQ(Heatbezeichnung("", 8, 1, 3, Strichform::Bindestrich), "1/4 Finale - Rennen 3");
    EXPECT_EQ(Gruppenpraefix("Damen"), "Damen:  ");
    EXPECT_EQ(Gruppenpraefix(""), "");
}

TEST(Baummodell, ReihenfolgeDerSchluessel)
{
    // Earlier rounds first; in a round the groups by sort; in a group bracket 7, 5, 3, main.
    const std::vector<QString> erwartet{
        Rennschluessel(8, 1, 1, 4), Rennschluessel(4, 1, 7, 1), Rennschluessel(4, 1, 5, 2), Rennschluessel(4, 1, 3, 1),
        Rennschluessel(4, 1, 1, 1), Rennschluessel(4, 2, 1, 1), Rennschluessel(2, 1, 1, 1)};
    // Comparing neighbours is enough, since the order of strings is transitive. The fixed width of
    // the parts makes text order equal to numeric order.
    for (size_t i = 1; i < erwartet.size(); ++i)
        EXPECT_LT(erwartet[i - 1], erwartet[i]) << i;
}

TEST(Baummodell, Routing)
{
    struct Fall {
        Rennidentitaet entschieden;
        int ausfahren;
        Rennziel sieger;
        std::optional<Rennziel> verlierer;
    };
    // The winner keeps the place and goes to round/2, race (rennen + 1)/2, in slot 1 from an odd
    // race and slot 2 from an even one. The loser takes the same race and slot under place +
    // round/2: from round 16, race 5, that is place 1 + 8 = 9, race 3, slot 1.
    const Fall faelle[] = {
        {{3, 8, 1, 1}, 8, {{3, 4, 1, 1}, 1}, Rennziel{{3, 4, 5, 1}, 1}},
        {{3, 8, 1, 2}, 8, {{3, 4, 1, 1}, 2}, Rennziel{{3, 4, 5, 1}, 2}},
        {{3, 16, 1, 5}, 32, {{3, 8, 1, 3}, 1}, Rennziel{{3, 8, 9, 3}, 1}},
        {{0, 4, 1, 2}, 2, {{0, 2, 1, 1}, 2}, std::nullopt}, // semi-final losers go nowhere with 2
        {{0, 4, 1, 2}, 4, {{0, 2, 1, 1}, 2}, Rennziel{{0, 2, 3, 1}, 2}},
        {{0, 2, 1, 1}, 32, {{0, 1, 1, 1}, 1}, std::nullopt}, // a final's loser is never carried on
        {{0, 2, 5, 1}, 32, {{0, 1, 5, 1}, 1}, std::nullopt},
        {{0, 4, 5, 2}, 4, {{0, 2, 5, 1}, 2}, std::nullopt}, // 5 + 2 = 7 is not below 4
        {{0, 4, 5, 2}, 8, {{0, 2, 5, 1}, 2}, Rennziel{{0, 2, 7, 1}, 2}},
        {{0, 8, 1, 3}, 4, {{0, 4, 1, 2}, 1}, std::nullopt}, // 1 + 4 = 5 is not below 4
    };
    for (const Fall& f : faelle) {
        const Weiterleitungsziele z = Routing(f.entschieden, f.ausfahren);
        EXPECT_EQ(z.sieger, f.sieger) << f.entschieden.rundederletzten << "/" << f.entschieden.rennen;
        EXPECT_EQ(z.verlierer, f.verlierer) << f.entschieden.rundederletzten << "/" << f.entschieden.umplatz;
    }
}

TEST(Baummodell, Vereinstext)
{
    EXPECT_EQ(Vereinstext("SC Berg", "WSV"), "SC Berg (WSV)");
    EXPECT_EQ(Vereinstext("SC Berg", ""), "SC Berg");
    EXPECT_EQ(Vereinstext("", "WSV"), "WSV");
    EXPECT_EQ(Vereinstext("", ""), "");
    EXPECT_EQ(Laeufername("Huber", "Anna"), "Huber Anna");
}

TEST(Baummodell, SetzpaareUndBaumgroesse)
{
    for (int n = 1; n <= 32; ++n) {
        const int groesse = Baumgroesse(n);
        EXPECT_GE(groesse, n);
        // The size may not be twice what is needed: 17 racers need 32 because 16 is too small. A
        // single racer still gets a bracket of 2.
        EXPECT_TRUE(groesse == 2 || groesse / 2 < n) << n;
    }
    for (int groesse : {2, 4, 8, 16, 32}) {
        std::set<int> plaetze;
        for (const auto& [a, b] : Setzpaare(groesse)) {
            EXPECT_LE(a, groesse / 2); // the first of a pair always exists
            EXPECT_EQ(a + b, groesse + 1);
            plaetze.insert(a);
            plaetze.insert(b);
        }
        EXPECT_EQ(static_cast<int>(plaetze.size()), groesse);
        EXPECT_EQ(*plaetze.rbegin(), groesse);
    }
    // The order of the pairs matters too: seeds 1 and 2 sit in different halves and can meet only
    // in the final.
    EXPECT_EQ(Setzpaare(8), (std::vector<std::pair<int, int>>{{1, 8}, {4, 5}, {3, 6}, {2, 7}}));
}

TEST(Baummodell, RennenDerGruppe)
{
    struct Fall {
        int ausfahren, n, rennen;
    };
    // Byes are not counted, but a single racer counts as one race. With 5 racers and places to 8:
    // one quarter-final, two semi-finals, the final and the race for place 3 make 5.
    const Fall faelle[] = {{4, 0, 0},    {4, 1, 1},    {4, 2, 1},    {32, 3, 2}, {4, 4, 4},    {2, 4, 3},
                           {8, 5, 5},    {8, 8, 12},   {4, 8, 8},    {2, 8, 7},  {16, 12, 20}, {8, 12, 16},
                           {32, 17, 33}, {16, 17, 33}, {32, 32, 80}, {2, 32, 31}};
    for (const Fall& f : faelle)
        EXPECT_EQ(RennenDerGruppe(f.ausfahren, f.n), f.rennen) << f.ausfahren << " " << f.n;
}
