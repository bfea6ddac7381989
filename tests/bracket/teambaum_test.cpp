/*
 * Follows team brackets from the draw to the carrying on of winners and losers. The draw writes
 * the races with their slots, and TeamSiegerWeitergeben then puts the winner into the next round
 * and the loser into the race for the lower place. A race whose two teams are known this way also
 * enters the list of the timing screen. In a slot, 0 is a bye and -1 a place whose team is still
 * to come.
 */
#include "bracket/teamauslosung.h"
#include "bracket/teambaum.h"
#include "tests/bracket/baumhilfe.h"

#include <gtest/gtest.h>

namespace {

class TeamBaumTest : public ::testing::Test {
protected:
    Testbewerb b{true};

    // Reads the five racers stored for one slot of a race, pair 1 at index 0, with 0 where none is
    // entered. The query does not ask for the group, so it suits events with a single bracket, as
    // here.
    std::array<int, 5> laeufer(int runde, int umplatz, int rennen, int slot)
    {
        std::array<int, 5> ids{};
        const Zeile z =
            b.v()
                .lesen(QString("select * from teamaufstellung where rundederletzten=? and umplatz=? and rennen=?"),
                       {runde, umplatz, rennen})
                .erste();
        for (int k = 1; k <= 5; ++k)
            ids[static_cast<size_t>(k - 1)] = z[QString("id_teilnehmer%1%2").arg(slot).arg(k)].alsInt();
        return ids;
    }
};

} // namespace

TEST_F(TeamBaumTest, DreiTeamsUndDasRennenUmPlatzDrei)
{
    b.z.Ausfahrenbisplatz = 4;
    const int t1 = b.teamMit(0, "Adler", 2, 2);
    const int t2 = b.teamMit(0, "Bären", 2, 2);
    const int t3 = b.teamMit(0, "Gämsen", 2, 2);
    // Adding 10 and 20 points fixes the seeding as Adler, Bären, Gämsen.
    b.v().ausfuehren("update teilnehmer set punkte=punkte+10 where id_team=?", {t2});
    b.v().ausfuehren("update teilnehmer set punkte=punkte+20 where id_team=?", {t3});
    // A leftover entry with a count of 0: AnzahlRennen says how many entries are valid, not the
    // length of the vector.
    b.z.Rennliste = {TeamRennen{}};
    b.z.AnzahlRennen = 0;
    ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
    EXPECT_EQ(b.z.AnzahlRennen, 0) << "the draw never touches the timing screen's list";
    EXPECT_EQ(b.z.GesamtzahlHeats, 4 * 2);

    // Adler has a bye, so he already stands in the final, and the race for place 3 has a bye in
    // the slot of his missing loser.
    const std::map<Rennidentitaet, Slots> erwartet{
        {{0, 4, 1, 1}, {t1, 0, t1, "r"}},
        {{0, 4, 1, 2}, {t2, t3, 0, "r"}},
        {{0, 2, 1, 1}, {t1, -1, 0, "r"}},
        {{0, 2, 3, 1}, {0, -1, 0, "r"}},
    };
    EXPECT_EQ(b.baum(), erwartet);

    b.z.AktiveMaske = "TeamZeiterfassung";
    int neuGefuellt = 0, rahmen = 0;
    b.z.ZeiterfassungAnzeige = {[&] { ++neuGefuellt; }, [&] { ++rahmen; }};
    // Gämsen wins the second semi-final and takes the second slot of the final. Bären meets the
    // bye in the race for place 3, wins it at once and moves on to the row for round 1. That race
    // has one team, so the list gains the final alone.
    TeamSiegerWeitergeben(b.z, true, t3, t2, 0, 0, 4, 1, 2);
    EXPECT_EQ(b.rennen(0, 2, 1, 1), (Slots{t1, t3, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 2, 3, 1), (Slots{0, t2, t2, "r"}));
    EXPECT_EQ(b.rennen(0, 1, 3, 1), (Slots{t2, -1, 0, "r"}));
    ASSERT_EQ(b.z.AnzahlRennen, 1);
    const TeamRennen& f = b.z.Rennliste[0];
    EXPECT_EQ(f.bezeichnung, "Finale");
    EXPECT_EQ(f.schluessel, "198000099001");
    EXPECT_EQ(f.teamname1, "Adler");
    EXPECT_EQ(f.teamnr1, "1");
    EXPECT_EQ(f.teamname2, "Gämsen");
    EXPECT_EQ(f.teamnr2, "3");
    EXPECT_EQ(f.lauf, "r");
    // Without manual order the rows carry no racers.
    EXPECT_EQ(f.id_teilnehmer1, (std::array<int, 5>{}));
    EXPECT_EQ(f.startnr1[0], "0");
    EXPECT_EQ(neuGefuellt, 1);
    EXPECT_EQ(rahmen, 1);
}

TEST_F(TeamBaumTest, ManuelleReihenfolgeFuelltDiePaare)
{
    b.z.Startnummernvergabe = 6;
    b.z.Ausfahrenbisplatz = 2;
    b.z.Anzahlstarter = 5;
    const int a = b.team(0, "Adler"); // no points: seed 1 against the bye
    std::vector<int> adler;
    // The order of insertion differs from the numbers in the team, and number 4 is missing. The
    // pairs must therefore follow the sorted numbers and close the gap.
    for (int nr : {6, 2, 5, 1, 3})
        adler.push_back(b.teilnehmer(
            {.team = a, .nachname = QString("A%1").arg(nr), .geschlecht = nr < 3 ? "W" : "M", .nr_im_team = nr}));
    const int br = b.teamMit(0, "Bären", 2, 3);
    const int ch = b.teamMit(0, "Chamois", 2, 3);
    ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));

    // nr_im_team 1, 2, 3, 5, 6 fill pairs 1 to 5 in that order; the bye writes no racers.
    const std::array<int, 5> adlerPaare{adler[3], adler[1], adler[4], adler[2], adler[0]};
    EXPECT_EQ(laeufer(4, 1, 1, 1), adlerPaare);
    EXPECT_EQ(laeufer(4, 1, 1, 2), (std::array<int, 5>{}));
    EXPECT_EQ(laeufer(2, 1, 1, 1), adlerPaare) << "carried on with the team";
    // The start number uses the number in the team, 6, and not the pair, which is 5: 1 * 10 + 6.
    EXPECT_EQ(b.startnr(adler[0]), 16);
    const auto chamoisPaare = laeufer(4, 1, 2, 2);
    // Makes sure the later comparison with these racers is not one of zeros with zeros.
    EXPECT_NE(chamoisPaare[0], 0);

    b.z.AktiveMaske = "TeamZeiterfassung";
    b.z.Rennliste.clear();
    b.z.AnzahlRennen = 0;
    TeamSiegerWeitergeben(b.z, true, ch, br, 0, 0, 4, 1, 2);
    ASSERT_EQ(b.z.AnzahlRennen, 1);
    TeamRennen f = b.z.Rennliste[0];
    EXPECT_EQ(f.id_team1, a);
    EXPECT_EQ(f.id_teilnehmer1, adlerPaare);
    EXPECT_EQ(f.startnr1[0], "11");
    EXPECT_EQ(f.startnr1[4], "16");
    EXPECT_EQ(f.id_teilnehmer2, chamoisPaare);
    EXPECT_EQ(f.startnr2[0], "31");
    EXPECT_EQ(f.teamnr2, "3");

    // Decided again the other way after the final was listed: the new team brings its racers.
    TeamSiegerWeitergeben(b.z, true, br, ch, 0, 0, 4, 1, 2);
    ASSERT_EQ(b.z.AnzahlRennen, 1);
    // The entry was copied, so it has to be fetched again to see the second decision.
    f = b.z.Rennliste[0];
    EXPECT_EQ(f.id_team2, br);
    EXPECT_EQ(f.teamname2, "Bären");
    EXPECT_EQ(f.teamnr2, "2");
    EXPECT_EQ(f.id_teilnehmer2, laeufer(4, 1, 2, 1));
    EXPECT_EQ(f.startnr2[0], "21");
    EXPECT_EQ(laeufer(2, 1, 1, 2), laeufer(4, 1, 2, 1)) << "the row itself holds the new team's racers";
}

TEST_F(TeamBaumTest, VierTeamsFuellenPlatzierungenMitFreilosen)
{
    b.z.Ausfahrenbisplatz = 8;
    for (const char* n : {"A", "B", "C", "D"})
        b.teamMit(0, n, 2, 2);
    ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
    // Four teams leave nobody for places 5 to 8, so these races hold byes on both sides.
    EXPECT_EQ(b.rennen(0, 4, 5, 1), (Slots{0, 0, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 4, 5, 2), (Slots{0, 0, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 2, 5, 1), (Slots{0, 0, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 2, 7, 1), (Slots{0, 0, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 1, 5, 1), (Slots{0, -1, 0, "r"}));
    EXPECT_EQ(b.rennen(0, 1, 7, 1), (Slots{0, -1, 0, "r"}));
    // Two semi-finals, the final and the race for place 3 at four heats each. The races made of
    // byes count nothing.
    EXPECT_EQ(b.z.GesamtzahlHeats, 4 * 4);

    // -1 enters no winner; the loser still reaches the race for place 3.
    TeamSiegerWeitergeben(b.z, false, -1, 42, 0, 0, 4, 1, 1);
    EXPECT_EQ(b.rennen(0, 2, 1, 1), std::nullopt);
    EXPECT_EQ(b.rennen(0, 2, 3, 1), (Slots{42, -1, 0, "r"}));
}
