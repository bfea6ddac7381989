/*
 * Checks the places TeamRanglisteErmitteln derives from bracket rows, first on brackets of 16
 * teams raced to the end, then on hand-written rows for names, keys and sorting, and last on small
 * cases with open races and byes. The function leaves its result in b.z.Ranglistentabelle, and
 * rangliste copies places and names out of it so that results of several calls can be compared.
 */
#include "lists_team/teamrangliste.h"
#include "tests/lists_team/teamlistenhilfe.h"

#include <map>

namespace {

struct Platzeintrag {
    int platz;
    QString name;
    bool operator==(const Platzeintrag&) const = default;
};

// GoogleTest finds this by argument type and prints a failed entry as "5 Adler" instead of raw
// bytes.
void PrintTo(const Platzeintrag& e, std::ostream* os) { *os << e.platz << " " << e.name.toStdString(); }

// Returns a copy, but the call also refills the table in b.z, where the tests read keys and
// members of the latest run. The table counts from 1, the returned vector from 0.
std::vector<Platzeintrag> rangliste(Teamlistenbewerb& b, int gruppe, int bisPlatz = 99,
                                    const QString& sortierung = QStringLiteral("asc"))
{
    const int n = TeamRanglisteErmitteln(b.z, Gruppeneintrag{gruppe, {}, 0, 0}, bisPlatz, sortierung);
    std::vector<Platzeintrag> l;
    for (int k = 1; k <= n; ++k)
        l.push_back({b.z.Ranglistentabelle[k].platz, b.z.Ranglistentabelle[k].name});
    return l;
}

// How many teams share each place.
std::map<int, int> plaetze(const std::vector<Platzeintrag>& l)
{
    std::map<int, int> m;
    for (const Platzeintrag& e : l)
        ++m[e.platz];
    return m;
}

} // namespace

TEST(TeamRangliste, SixteenTeamsRunThroughTheBracketTakeThePlacesOfTheirLimit)
{
    // Per limit, the number of teams on each place; each line adds up to 16. With limit 4, places
    // 1 to 4 are raced out, the four quarter-final losers share 5 and the eight first-round losers
    // share 9. With limit 2 the semi-final losers share 3.
    const std::map<int, std::map<int, int>> erwartet{
        {2, {{1, 1}, {2, 1}, {3, 2}, {5, 4}, {9, 8}}},
        {4, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 4}, {9, 8}}},
        {8, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 8}}},
    };
    for (const auto& [ausfahren, verteilung] : erwartet) {
        SCOPED_TRACE(ausfahren);
        Teamlistenbewerb b;
        b.z.Ausfahrenbisplatz = ausfahren;
        Transaktion schnell(b.v());
        for (int i = 1; i <= 16; ++i)
            b.teamMit(0, QStringLiteral("Team%1").arg(i, 2, 10, QLatin1Char('0')), 2, 2);
        b.allesAusfahren();
        schnell.bestaetigen();
        const auto l = rangliste(b, 0);
        EXPECT_EQ(plaetze(l), verteilung);
        // The main final's winner stands first, its loser second.
        const Slots finale = *b.rennen(0, 2, 1, 1);
        const auto name = [&](int id) {
            return b.v().wert(QStringLiteral("select teamname from teams where id_team=?"), {id}).alsText();
        };
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[0], (Platzeintrag{1, name(finale.sieger)}));
        // The loser is whichever slot does not hold the winner.
        EXPECT_EQ(l[1], (Platzeintrag{2, name(finale.s1 == finale.sieger ? finale.s2 : finale.s1)}));
        // Places in order, names in order within a place.
        for (size_t i = 1; i < l.size(); ++i)
            EXPECT_TRUE(l[i - 1].platz < l[i].platz || (l[i - 1].platz == l[i].platz && l[i - 1].name < l[i].name));
        if (ausfahren == 4) {
            // bisPlatz cuts by place, not by number of teams: 5 lets in all four teams sharing
            // that place, which makes 8 entries, and 0 lets in none.
            const std::vector<std::pair<int, size_t>> grenzen{{3, 3}, {4, 4}, {5, 8}, {99, 16}, {0, 0}};
            for (const auto& [bis, anzahl] : grenzen)
                EXPECT_EQ(rangliste(b, 0, bis).size(), anzahl) << "bisPlatz " << bis;
        }
    }
}

TEST(TeamRangliste, KeysNamesMembersAndSharedPlacesByCharacterCode)
{
    Teamlistenbewerb b;
    b.z.Ausfahrenbisplatz = 4;
    const int g = b.gruppe(QStringLiteral("Herren"), 1);
    const int sieger = b.team(g, QStringLiteral("  Bergfalken "));
    const int zweiter = b.team(g, QStringLiteral("Bären"));
    const int zug = b.team(g, QStringLiteral("Zugvögel"));
    // The lower-case initial puts this team behind "Zugvögel", since capitals have the smaller
    // character codes.
    const int alpin = b.team(g, QStringLiteral("alpin"));
    const int adler = b.team(g, QStringLiteral("Adler"));
    const int y = b.team(g, QStringLiteral("Y"));
    const int x = b.team(g, QStringLiteral("X"));
    // Maier is added first, yet Huber is expected first in the member text, and the stray spaces
    // must be gone.
    b.teilnehmer({.team = sieger, .nachname = QStringLiteral(" Maier "), .vorname = QStringLiteral("Anna")});
    b.teilnehmer({.team = sieger, .nachname = QStringLiteral("Huber"), .vorname = QStringLiteral(" Paul")});
    // Quarter-final losers share place 5; a bye gives no place; the semi-finals are not read.
    b.rennenAnlegen(g, 8, 1, 1, sieger, zug, sieger);
    b.rennenAnlegen(g, 8, 1, 2, zweiter, alpin, zweiter);
    b.rennenAnlegen(g, 8, 1, 3, y, adler, y);
    b.rennenAnlegen(g, 8, 1, 4, x, 0, x);
    b.rennenAnlegen(g, 4, 1, 1, sieger, zweiter, sieger);
    // Y and X get no further than this open semi-final, which lies within the limit of 4, so
    // neither appears in the list.
    b.rennenAnlegen(g, 4, 1, 2, y, x, 0);
    b.rennenAnlegen(g, 2, 1, 1, sieger, zweiter, sieger);

    const auto asc = rangliste(b, g);
    EXPECT_EQ(asc, (std::vector<Platzeintrag>{{1, QStringLiteral("Bergfalken")},
                                              {2, QStringLiteral("Bären")},
                                              {5, QStringLiteral("Adler")},
                                              {5, QStringLiteral("Zugvögel")},
                                              {5, QStringLiteral("alpin")}}));
    // A reference into the table, so it has to be checked before the next call of rangliste
    // refills it. The key is the place in three digits followed by the trimmed name.
    const Ranglisteneintrag& erster = b.z.Ranglistentabelle[1];
    EXPECT_EQ(erster.schluessel, QStringLiteral("001Bergfalken"));
    EXPECT_EQ(erster.mitglieder, QStringLiteral("Paul Huber, Anna Maier"));
    EXPECT_EQ(b.z.Ranglistentabelle[2].mitglieder, QString());

    const auto desc = rangliste(b, g, 99, QStringLiteral("desc"));
    // Descending order reverses the names within a shared place as well, so "alpin" comes first.
    EXPECT_EQ(desc, std::vector<Platzeintrag>(asc.rbegin(), asc.rend()));
    EXPECT_EQ(b.z.Ranglistentabelle[1].schluessel, QStringLiteral("005alpin"));
    // Any other order keeps the entries as found: by round, then race.
    EXPECT_EQ(rangliste(b, g, 99, QString()).front(), (Platzeintrag{1, QStringLiteral("Bergfalken")}));
    // Zugvögel lost race 1 of the quarter-finals and is found before the other losers; sorted by
    // name, Adler would stand here.
    EXPECT_EQ(rangliste(b, g, 99, QString())[2], (Platzeintrag{5, QStringLiteral("Zugvögel")}));
}

TEST(TeamRangliste, OpenRacesAndByes)
{
    // One bracket and the places it must give. An open race gives both teams the loser's place: 2
    // in the final, 4 in the race for place 3, and 5 in an open round of 8, behind the four who go
    // on.
    struct Fall {
        const char* was;
        std::vector<std::tuple<int, int, int, int, int, int>> rennen; // runde, umplatz, nr, team1, team2, sieger
        std::vector<int> plaetze;                                     // of teams 1, 2, ... in list order
    };
    // Teams 1 .. 4 by id; Ausfahrenbisplatz 4.
    const std::vector<Fall> faelle{
        {"no bracket", {}, {}},
        {"open main final: both second", {{2, 1, 1, 1, 2, 0}}, {2, 2}},
        {"open final for place 3: both fourth", {{2, 3, 1, 3, 4, 0}}, {4, 4}},
        {"final with one team known", {{2, 1, 1, 1, -1, 0}}, {2}},
        {"final won by a bye", {{2, 3, 1, 0, 3, 3}}, {3}},
        {"open round above the limit: both share", {{8, 1, 1, 1, 2, 0}}, {5, 5}},
        {"open semi-final within the limit: not read", {{4, 1, 1, 1, 2, 0}}, {}},
        {"bye in a round above the limit", {{16, 1, 1, 1, 0, 1}}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Teamlistenbewerb b;
        b.z.Ausfahrenbisplatz = 4;
        // Each case has a fresh file, so the teams get the ids 1 to 4 that the race rows refer to.
        for (int i = 1; i <= 4; ++i)
            b.team(0, QStringLiteral("T%1").arg(i));
        for (const auto& [runde, umplatz, nr, t1, t2, sieger] : f.rennen)
            b.rennenAnlegen(0, runde, umplatz, nr, t1, t2, sieger);
        std::vector<int> ist;
        for (const auto& e : rangliste(b, 0))
            ist.push_back(e.platz);
        EXPECT_EQ(ist, f.plaetze);
    }
}
