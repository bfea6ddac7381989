// The lock both bracket engines share: a race is locked while one of its entrants has raced on,
// with a row of his own or as the winner of a later race decided without one.
#include "bracket/siegerweitergabe.h"
#include "tests/bracket/baumhilfe.h"

#include <gtest/gtest.h>

namespace {

// Eight entrants of one bracket: quarter-final 1 (1 v 2) decided for 1.
class RennsperreTest : public ::testing::TestWithParam<bool> {
protected:
    bool team() const { return GetParam(); }
    QString baum() const { return team() ? "teamaufstellung" : "psheats"; }
    QString ergebnisse() const { return team() ? "teamzeiten" : "pszeiten"; }
    QString spalte() const { return team() ? "id_team" : "id_teilnehmer"; }

    void rennen(int runde, int umplatz, int nr, int s1, int s2, int sieger)
    {
        const QString slotspalten = team() ? "id_team1,id_team2" : "id_teilnehmer1,id_teilnehmer2";
        b.v().ausfuehren(QStringLiteral("insert into %1 (id_gruppe,rundederletzten,umplatz,rennen,lauf,%2,sieger) "
                                        "values (0,?,?,?,'r',?,?,?)")
                             .arg(baum(), slotspalten),
                         {runde, umplatz, nr, s1, s2, sieger});
    }
    void ergebnis(int runde, int umplatz, int nr, int id)
    {
        // A team's row is one of its racers'.
        b.v().ausfuehren(team() ? QStringLiteral("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,"
                                                 "id_team,id_teilnehmer,ergcode) values (0,?,?,?,?,0,3)")
                                : QStringLiteral("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,"
                                                 "durchgang,id_teilnehmer,ergcode) values (0,?,?,?,1,?,3)"),
                         {runde, umplatz, nr, id});
    }
    std::optional<BleibendeWeitergabe> sperre()
    {
        return RennenGesperrt(b.v(), ergebnisse(), spalte(), {0, 8, 1, 1}, {1, 2});
    }

    Testbewerb b{GetParam()};
};

} // namespace

TEST_P(RennsperreTest, SiegImNaechstenRennenOhneEigeneZeile)
{
    rennen(8, 1, 1, 1, 2, 1);
    // The semi-final 1 v 3: only 3 has a row (out), 1 won it without one.
    rennen(4, 1, 1, 1, 3, 0);
    ergebnis(4, 1, 1, 3);
    EXPECT_FALSE(sperre()) << "undecided: 1 has raced nothing yet";
    b.v().ausfuehren(QStringLiteral("update %1 set sieger=1 where rundederletzten=4").arg(baum()));
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{1, {0, 4, 1, 1}}));
    // Decided for the other one: 1 holds the slot of a decided race all the same.
    b.v().ausfuehren(QStringLiteral("update %1 set sieger=3 where rundederletzten=4").arg(baum()));
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{1, {0, 4, 1, 1}}));
}

TEST_P(RennsperreTest, FreilosIstKeinErgebnis)
{
    rennen(8, 1, 1, 1, 2, 1);
    // The loser 2 meets a bye in the race for place 5 and is carried on without racing.
    rennen(4, 5, 1, 2, 0, 2);
    rennen(2, 5, 1, 2, -1, 0);
    EXPECT_FALSE(sperre());
}

// 1 raced on through the semi-final into the final: the box names the semi-final, the first
// race the lists show, also when the final has rows of his too.
TEST_P(RennsperreTest, NenntDasErsteSpaetereRennen)
{
    rennen(8, 1, 1, 1, 2, 1);
    rennen(4, 1, 1, 1, 3, 1);
    rennen(2, 1, 1, 1, 5, 5);
    ergebnis(2, 1, 1, 1);
    ergebnis(2, 1, 1, 5);
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{1, {0, 4, 1, 1}})) << "won without a row";
    ergebnis(4, 1, 1, 3);
    ergebnis(4, 1, 1, 1);
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{1, {0, 4, 1, 1}}));
    // The loser has won his semi-final for place 5, which the lists show before the main bracket's.
    rennen(4, 5, 1, 2, 6, 2);
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{2, {0, 4, 5, 1}}));
}

// Both entrants have raced on: the lock names the race the lists show first, whichever entrant
// is asked about first.
TEST_P(RennsperreTest, NenntVonBeidenDasErsteSpaetereRennen)
{
    rennen(8, 1, 1, 1, 2, 1);
    rennen(4, 1, 1, 1, 3, 0);
    ergebnis(4, 1, 1, 1);
    // The loser 2, carried into the final for place 5, has raced there.
    rennen(2, 5, 1, 2, 6, 0);
    ergebnis(2, 5, 1, 2);
    EXPECT_EQ(sperre(), (BleibendeWeitergabe{1, {0, 4, 1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(BeideBewerbe, RennsperreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Team" : "PS"; });
