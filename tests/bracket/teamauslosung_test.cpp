/*
 * Checks the draw for team events directly on a test event, without a screen: the seed value of a
 * team, the numbers its members get under each scheme, the whole draw over several groups, and the
 * refusals. The helpers insert members in the order of a string of genders and read the numbers
 * back in that same order, so expected values can be written position by position. In the tests
 * with a table of cases each case builds its own event, so no case sees the rows of another.
 */
#include "bracket/teamauslosung.h"
#include "tests/bracket/baumhilfe.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Members of one team with their genders and points, numbered by their position in the list.
std::vector<int> mitglieder(Testbewerb& b, int team, const QString& geschlechter, std::vector<double> punkte = {},
                            std::vector<std::optional<int>> importe = {})
{
    std::vector<int> ids;
    // The two lists may be shorter than the string of genders. A member without points gets his
    // index, so "WWMM" alone has 0, 1, 2, 3, and one without an imported number gets none. The
    // number in the team starts at 1.
    for (int i = 0; i < geschlechter.size(); ++i)
        ids.push_back(b.teilnehmer(
            {.team = team,
             .nachname = QString("M%1").arg(i),
             .geschlecht = QString(geschlechter[i]),
             .punkte = i < static_cast<int>(punkte.size()) ? punkte[static_cast<size_t>(i)] : i,
             .startnr_import = i < static_cast<int>(importe.size()) ? importe[static_cast<size_t>(i)] : std::nullopt,
             .nr_im_team = i + 1}));
    return ids;
}

using Opt = std::vector<std::optional<int>>;

// Gives one entry per id, in the order of the ids. A member missing from the assigned pairs comes
// out empty, which is how the tables below express "no number".
Opt nummernVon(const std::vector<std::pair<int, Wert>>& vergeben, const std::vector<int>& ids)
{
    Opt n;
    for (int id : ids) {
        std::optional<int> nr;
        for (const auto& [i, w] : vergeben)
            if (i == id)
                nr = w.alsOptInt();
        n.push_back(nr);
    }
    return n;
}

} // namespace

TEST(TeamAuslosung, Setzwert)
{
    Testbewerb b(true);
    // Two women and two men count, those with the lowest points. For team A that is 10 + 30.5 and
    // 20 + 25, together 85.5, and the man with 40 is left out.
    b.z.Teampunktedamen = 2;
    b.z.Teampunkteherren = 2;
    const int t = b.team(0, "A");
    mitglieder(b, t, "WWMMM", {30.5, 10, 40, 20, 25});
    Teampruefung p = TeamPruefen(b.z, b.v(), t, "A", Wert());
    EXPECT_FALSE(p.ablehnung);
    EXPECT_DOUBLE_EQ(p.setzwert, 85.5);

    const int u = b.team(0, "B");
    // Just one woman here: 10 + 20 + 25 is 55, and the missing second woman adds 1000, which puts
    // an incomplete team far behind.
    mitglieder(b, u, "WMMM", {10, 40, 20, 25});
    p = TeamPruefen(b.z, b.v(), u, "B", Wert());
    EXPECT_DOUBLE_EQ(p.setzwert, 1055);

    // With this setting the value passed in last is the seed itself and the points play no part.
    b.z.Auslosungnach = 2;
    p = TeamPruefen(b.z, b.v(), u, "B", Wert(7));
    EXPECT_DOUBLE_EQ(p.setzwert, 7);
}

TEST(TeamAuslosung, StartnummernJeSchema)
{
    struct Fall {
        int schema;
        int teamnr;
        QString geschlechter;
        std::vector<double> punkte;
        Opt erwartet;
        bool behalten = false;
    };
    // Without imported numbers each one is the team number times ten plus a place. Scheme 4 for
    // team 3 gives women 31 and 32, leaves the third woman without one and goes on with the men at
    // 33. Scheme 1 starts the men at 4 even if there is one woman, hence 21 and then 24. Scheme 2
    // takes the women by rising points and stops after four, so the one with the most points gets
    // none.
    const Fall faelle[] = {
        {4, 3, "WWWMM", {1, 2, 3, 4, 5}, {31, 32, std::nullopt, 33, 34}},
        {1, 2, "WMMMM", {1, 2, 3, 4, 5}, {21, 24, 25, 26, 27}},
        {2, 1, "WWWWWM", {5, 4, 3, 2, 1, 0}, {std::nullopt, 14, 13, 12, 11, 15}},
        {1, 2, "WXMM", {1, 2, 3, 4}, {21, std::nullopt, 24, 25}},          // neither W nor M: no number
        {3, 5, "MWXM", {4, 3, 2, 1}, {54, 53, 52, 51}},                    // all members by points
        {7, 2, "MWMW", {1, 2, 3, 4}, {23, 21, 24, 22}},                    // women first, each by points
        {6, 4, "MMWMW", {5, 4, 3, 2, 1}, {41, 42, 43, 44, 45}},            // the given order
        {4, 3, "WWWMM", {1, 2, 3, 4, 5}, {101, 102, 103, 104, 105}, true}, // imported numbers, no cap
    };
    for (const Fall& f : faelle) {
        Testbewerb b(true);
        const int t = b.team(0, "T");
        Opt importe;
        // Imported numbers are present in each case, so the rows that do not keep them also show
        // that they are ignored unless asked for.
        for (int i = 0; i < f.geschlechter.size(); ++i)
            importe.push_back(101 + i);
        const auto ids = mitglieder(b, t, f.geschlechter, f.punkte, importe);
        int position = 1;
        EXPECT_EQ(nummernVon(MitgliederNummerieren(b.v(), f.schema, f.teamnr, t, f.behalten, position), ids),
                  f.erwartet)
            << "scheme " << f.schema << " " << f.geschlechter.toStdString();
    }
}

TEST(TeamAuslosung, GruppenTeamnummernUndFortlaufendeNummern)
{
    Testbewerb b(true);
    b.z.Startnummernvergabe = 5;
    b.z.Ausfahrenbisplatz = 4;
    // Damen is created later but has the lower order value, so its teams are numbered first and it
    // leads the group table.
    const int herren = b.gruppe("Herren", 2);
    const int damen = b.gruppe("Damen", 1);
    // Herren: equal team points keep the order of the ids.
    const int h1 = b.team(herren, "H1");
    const int h2 = b.team(herren, "H2");
    const int h3 = b.team(herren, "H3");
    // Lower points come first, and H1 and H3 are level ahead of H2. The team numbers run on across
    // the groups: D2 and D1 get 1 and 2, then H1, H3 and H2 get 3, 4 and 5.
    const auto mh1 = mitglieder(b, h1, "WWMM", {5, 5, 5, 5});
    mitglieder(b, h2, "WWMM", {9, 9, 9, 9});
    const auto mh3 = mitglieder(b, h3, "WWMM", {5, 5, 5, 5});
    const int d1 = b.team(damen, "D1");
    const int d2 = b.team(damen, "D2");
    const auto md1 = mitglieder(b, d1, "WWMM", {7, 7, 7, 7});
    const auto md2 = mitglieder(b, d2, "WWMM", {1, 2, 3, 4});
    // A team without a group takes no part in the draw: it has no members and still causes no
    // refusal, and its number 9 stays. The removal further down does clear it.
    const int ohne = b.team(0, "Ohne Gruppe");
    b.v().ausfuehren("update teams set teamnr=9 where id_team=?", {ohne});

    ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
    const auto teamnr = [&](int id) { return b.v().wert("select teamnr from teams where id_team=?", {id}).alsInt(); };
    EXPECT_EQ(teamnr(d2), 1);
    EXPECT_EQ(teamnr(d1), 2);
    EXPECT_EQ(teamnr(h1), 3);
    EXPECT_EQ(teamnr(h3), 4);
    EXPECT_EQ(teamnr(h2), 5);
    EXPECT_EQ(teamnr(ohne), 9);
    // Scheme 5 numbers each group from 1, women then men of each team, team after team.
    EXPECT_EQ(b.startnr(md2[0]), 1);
    // The last man of the second team in the group: four numbers for the first team, then his own
    // team's four, make 8.
    EXPECT_EQ(b.startnr(md1[3]), 8);
    EXPECT_EQ(b.startnr(mh1[0]), 1);
    EXPECT_EQ(b.startnr(mh3[3]), 8);
    // Two teams: one final; three: a semi-final and a final, no race for place 3.
    EXPECT_EQ(b.z.GesamtzahlHeats, 4 * 1 + 4 * 2);
    EXPECT_EQ(b.v().wert("select gesamtzahlheats from teambewerb").alsInt(), 12);
    EXPECT_EQ(b.rennen(damen, 2, 1, 1), (Slots{d2, d1, 0, "r"}));
    // H1, the first seed, meets the bye and is entered as winner at once. That race counts no
    // heats.
    EXPECT_EQ(b.rennen(herren, 4, 1, 1), (Slots{h1, 0, h1, "r"}));
    EXPECT_EQ(b.rennen(herren, 4, 1, 2), (Slots{h3, h2, 0, "r"}));
    ASSERT_EQ(b.z.Gruppentabelle.size(), 2u);
    EXPECT_EQ(b.z.Gruppentabelle[0].id_gruppe, damen);
    EXPECT_TRUE(b.z.StartnummernVorhanden);

    TeamStartnummernEntfernen(b.z);
    EXPECT_EQ(teamnr(d2), 0);
    EXPECT_EQ(teamnr(ohne), 0);
    EXPECT_EQ(b.inhalt("teamaufstellung"), "");
    EXPECT_EQ(b.v().wert("select count(*) from teilnehmer where startnr is not null").alsInt(), 0);
    EXPECT_FALSE(b.z.StartnummernVorhanden);
}

// A team of one woman and four men passes with five starters, although one woman among four
// members is refused in the next test.
TEST(TeamAuslosung, FuenfStarterOhneGeschlechterpruefung)
{
    Testbewerb b(true);
    b.z.Anzahlstarter = 5;
    b.z.Geschlecht = {1, 1, 2, 2, 1};
    mitglieder(b, b.team(0, "A"), "WMMMM");
    mitglieder(b, b.team(0, "B"), "WMMMM");
    EXPECT_FALSE(TeamStartnummernVergeben(b.z, false));
}

// Each case adds one fault to an otherwise valid event and expects the matching message, with file
// and memory as before.
TEST(TeamAuslosung, AblehnungLaesstDieDateiUnveraendert)
{
    struct Fall {
        const char* meldung;
        std::function<void(Testbewerb&, int gruppe)> vorbereiten;
        bool behalten = false;
    };
    // Returns a function that adds a team of these genders to the group. The string is captured by
    // value because the function runs long after this call has returned. An X counts as neither
    // gender, so "WMMX" is reported as three members.
    const auto team = [](const QString& geschlechter) {
        return [geschlechter](Testbewerb& b, int g) { mitglieder(b, b.team(g, "Zweite"), geschlechter); };
    };
    const Fall faelle[] = {
        {"Für die Beibehaltung der Startnummern müssen bei allen Teilnehmern Startnummern vorgegeben sein",
         team("WWMM"), true},
        {"Im Team Zweite ist noch kein Teilnehmer erfasst", team("")},
        {"Im Team Zweite ist nur 1 Teilnehmer erfasst", team("W")},
        {"Im Team Zweite sind nur 3 Teilnehmer erfasst", team("WMM")},
        {"Im Team Zweite sind nur 3 Teilnehmer erfasst", team("WMMX")},
        {"Im Team Zweite ist kein weiblicher Teilnehmer erfasst", team("MMMM")},
        {"Im Team Zweite ist nur ein weiblicher Teilnehmer erfasst", team("WMMM")},
        {"Im Team Zweite ist kein männlicher Teilnehmer erfasst", team("WWWW")},
        {"Im Team Zweite ist nur ein männlicher Teilnehmer erfasst", team("WWWM")},
        {"Für das Team Zweite ist keine Platzierung vorgegeben",
         [](Testbewerb& b, int g) {
             // The update runs before the new team is inserted, so the new team alone is left
             // without a place.
             b.z.Auslosungnach = 2;
             b.v().ausfuehren("update teams set aktplatz=1");
             mitglieder(b, b.team(g, "Zweite"), "WWMM");
         }},
        {"Für das Team Zweite ist die Startreihenfolge nicht komplett vorgegeben",
         [](Testbewerb& b, int g) {
             // In this scheme the order comes from the members' own numbers, and a 0 for the third
             // member counts as not given.
             b.z.Startnummernvergabe = 6;
             const auto ids = mitglieder(b, b.team(g, "Zweite"), "WWMM");
             b.v().ausfuehren("update teilnehmer set nr_im_team=0 where id_teilnehmer=?", {ids[2]});
         }},
        {"Für die Startnummernvergabe müssen mindesten 2 Teams pro Gruppe vorhanden sein", [](Testbewerb&, int) {}},
        {"Für die Startnummernvergabe dürfen höchstens 32 Teams pro Gruppe vorhanden sein",
         [](Testbewerb& b, int g) {
             // With team C already in the group these 32 make 33, one above the limit. The case
             // before adds nothing, so C stands alone there.
             for (int i = 0; i < 32; ++i)
                 b.teamMit(g, QString("T%1").arg(i), 2, 2);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        Testbewerb b(true);
        b.z.Geschlecht = {1, 1, 2, 2, 0};
        // A valid first group, and an earlier draw with times, all of which must stay.
        const int erste = b.gruppe("Erste", 1);
        const int zweite = b.gruppe("Zweite", 2);
        b.teamMit(erste, "A", 2, 2, 1);
        b.teamMit(erste, "B", 2, 2, 2);
        b.teamMit(zweite, "C", 2, 2, 3);
        // Runs before the case's own team is added. Its members therefore have no imported
        // numbers, which is what the first case is refused for.
        b.v().ausfuehren("update teilnehmer set startnr=id_teilnehmer+100, startnr_import=id_teilnehmer+200");
        b.v().ausfuehren("update teams set teamnr=id_team+10");
        b.v().ausfuehren(
            "insert into teamaufstellung (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_team1,id_team2) "
            "values(1,2,1,1,'r',1,2)");
        b.v().ausfuehren(
            "insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,id_teilnehmer,ergcode,"
            "zeit) values(1,2,1,1,1,1,0,31.2)");
        b.v().ausfuehren("update teambewerb set gesamtzahlheats=16");
        b.z.GesamtzahlHeats = 16;
        // The fault goes into the second group. A draw that wrote the first group before checking
        // the second would change the file and fail the comparison below.
        f.vorbereiten(b, zweite);
        // Taken after the preparation, which alters the file itself.
        const QString vorher = b.dateiinhalt();

        EXPECT_EQ(TeamStartnummernVergeben(b.z, f.behalten), QString::fromUtf8(f.meldung));
        EXPECT_EQ(b.dateiinhalt(), vorher);
        EXPECT_EQ(b.z.GesamtzahlHeats, 16);
    }
}
