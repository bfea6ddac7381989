// The four frames over the heat list: each keeps its heat when heats join or leave the list, a move
// lays them out one after another again, and a waiting move is caught up to the heat timed next.
#include "timing_ps/heatausschnitt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Grenze = PSHeatausschnitt::Grenze;

// Heats by a number: placement bracket * 100 + heat, group 1 of the round of eight.
HeatEintrag heat(int nummer)
{
    HeatEintrag h;
    h.id_gruppe = 1;
    h.rundederletzten = 8;
    h.umplatz = nummer / 100;
    h.rennen = nummer % 100;
    return h;
}

Torvidazustand liste(const std::vector<int>& nummern, int anfang = 0)
{
    Torvidazustand z;
    for (const int n : nummern)
        z.Heatliste.push_back(heat(n));
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    z.AktuellesRennen = anfang;
    return z;
}

// Heats 1 to `anzahl` of the main bracket.
std::vector<int> haupt(int anzahl)
{
    std::vector<int> n;
    for (int i = 1; i <= anzahl; ++i)
        n.push_back(100 + i);
    return n;
}

std::vector<int> ohne(std::vector<int> n, std::initializer_list<int> weg)
{
    for (const int w : weg)
        std::erase(n, w);
    return n;
}

std::vector<int> mit(std::vector<int> n, int vor, std::initializer_list<int> dazu)
{
    n.insert(std::find(n.begin(), n.end(), vor), dazu);
    return n;
}

// What the frames show, by heat number (0: none), as the list holds it now.
std::array<int, 4> rahmen(const PSHeatausschnitt& a, const Torvidazustand& z)
{
    std::array<int, 4> r{};
    for (int n = 1; n <= 4; ++n)
        if (const int i = a.heat(z, n); i >= 0) {
            const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
            r[static_cast<size_t>(n - 1)] = h.umplatz * 100 + h.rennen;
            EXPECT_EQ(a.rahmen(z, i), n);
        }
    return r;
}

} // namespace

// Ten heats, the frames on heats 3 to 6 (list places 2 to 5). Heats join the list before, inside
// and after the frames, or leave it: every frame whose heat the list still holds keeps it; a frame
// whose heat left takes the heat after the frame above (frame 1: before frame 2) unless another
// frame shows that one. Frame 1's list place follows its heat.
TEST(Heatausschnitt, JederRahmenBehaeltSeinenHeat)
{
    const struct {
        const char* name;
        std::vector<int> vorher;
        int anfang;
        std::vector<int> nachher;
        std::array<int, 4> rahmen;
        int erster;
    } faelle[] = {
        {"one joins before frame 1", haupt(10), 2, mit(haupt(10), 102, {501}), {103, 104, 105, 106}, 3},
        {"one joins before frame 4", haupt(10), 2, mit(haupt(10), 106, {501}), {103, 104, 105, 106}, 2},
        {"two join before frame 2", haupt(10), 2, mit(haupt(10), 104, {501, 502}), {103, 104, 105, 106}, 2},
        {"one joins after the frames", haupt(10), 2, mit(haupt(10), 107, {501}), {103, 104, 105, 106}, 2},
        {"frame 4's heat leaves", haupt(10), 2, ohne(haupt(10), {106}), {103, 104, 105, 107}, 2},
        {"frame 2's heat leaves, the next is on show", haupt(10), 2, ohne(haupt(10), {104}), {103, 0, 105, 106}, 2},
        {"frame 1's heat leaves", haupt(10), 2, ohne(haupt(10), {103}), {102, 104, 105, 106}, 1},
        {"one joins and frame 3's heat leaves",
         haupt(10),
         2,
         mit(ohne(haupt(10), {105}), 106, {501}),
         {103, 104, 501, 106},
         2},
        {"the last heat leaves frame 4", haupt(5), 1, ohne(haupt(5), {105}), {102, 103, 104, 0}, 1},
        {"no heat before frame 1's left", haupt(10), 0, ohne(haupt(10), {101}), {102, 103, 104, 105}, 0},
        {"all four leave", haupt(10), 2, ohne(haupt(10), {103, 104, 105, 106}), {107, 108, 109, 110}, 2},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        PSHeatausschnitt a;
        const Torvidazustand vorher = liste(f.vorher, f.anfang);
        a.zeigen(vorher, f.anfang);
        Torvidazustand z = liste(f.nachher, f.anfang);
        EXPECT_EQ(a.folgen(z), f.erster);
        EXPECT_EQ(rahmen(a, z), f.rahmen);
    }
}

// A move lays the frames out one after another again from frame 1's new place, the heat that
// joined among them; past the list's end a frame shows none.
TEST(Heatausschnitt, EinZugZeigtDieHeatsHintereinander)
{
    PSHeatausschnitt a;
    a.zeigen(liste(haupt(10)), 2);
    const Torvidazustand z = liste(mit(haupt(10), 106, {501}));
    ASSERT_EQ(a.folgen(z), 2);
    a.zeigen(z, 3);
    EXPECT_EQ(rahmen(a, z), (std::array{104, 105, 501, 106}));
    a.zeigen(z, 9);
    EXPECT_EQ(rahmen(a, z), (std::array{109, 110, 0, 0}));
}

// Sixteen heats, frame 1 on heat 1 with a correction typed there: heats 3 to 6 are timed while the
// frames wait; once it is stored the frames go to where they would be: heat 7, timed next, in
// frame 3. An operator's step under way holds them as a typed time does, and so does a typed heat
// that the move would leave below the frames (they showed it further down than one after another).
TEST(Heatausschnitt, NachgeholtBisZumNaechstenHeat)
{
    const Grenze frei;
    PSHeatausschnitt a;
    Torvidazustand z = liste(haupt(16));
    EXPECT_FALSE(a.weiterblaettern(z, false, true, frei));
    EXPECT_FALSE(a.wartet());
    EXPECT_TRUE(a.weiterblaettern(z, true, true, {1, 1})) << "the typed heat goes to frame 1";
    EXPECT_TRUE(a.weiterblaettern(z, true, true, {1, 4})) << "and the lower one to frame 4";
    EXPECT_FALSE(a.wartet());
    for (int h = 3; h <= 6; ++h)
        EXPECT_FALSE(a.weiterblaettern(z, true, true, {0, 0}));
    EXPECT_FALSE(a.weiterblaettern(z, true, false, frei)) << "a step under way";
    ASSERT_TRUE(a.wartet());
    z.AutoRennen = 6;
    EXPECT_EQ(a.nachholen(z, {0, 0}), std::nullopt) << "still typed in frame 1";
    EXPECT_TRUE(a.wartet());
    EXPECT_EQ(a.nachholen(z, {3, 3}), std::nullopt) << "the typed heat would leave the frames";
    EXPECT_EQ(a.nachholen(z, {4, 8}), std::nullopt) << "the lower typed heat would stay below them";
    z.ZielBlau.heat = 5;
    EXPECT_EQ(a.nachholen(z, frei), 3) << "heat 6, still being timed, in frame 3";
    EXPECT_FALSE(a.wartet());
    z.AktuellesRennen = 3;
    EXPECT_EQ(a.nachholen(z, frei), std::nullopt) << "caught up once";
    EXPECT_FALSE(a.weiterblaettern(z, true, true, {5, 8})) << "place 8 would stay below the frames";
}

// A waiting move is dropped when the operator moved the frames, when the heat timed next is on
// show already (or there is none), and it ends at the last four heats.
TEST(Heatausschnitt, NachholenEndet)
{
    const Grenze frei;
    PSHeatausschnitt a;
    Torvidazustand z = liste(haupt(16));
    z.AutoRennen = 9;
    a.weiterblaettern(z, true, false, frei);
    z.AktuellesRennen = 3;
    EXPECT_EQ(a.nachholen(z, frei), std::nullopt) << "the operator paged";
    EXPECT_FALSE(a.wartet());
    z.AktuellesRennen = 0;
    z.AutoRennen = 2;
    a.weiterblaettern(z, true, false, frei);
    EXPECT_EQ(a.nachholen(z, frei), std::nullopt) << "heat 3 in frame 3";
    EXPECT_FALSE(a.wartet());
    z.AutoRennen = -1;
    a.weiterblaettern(z, true, false, frei);
    EXPECT_EQ(a.nachholen(z, frei), std::nullopt) << "nothing timed next";
    z = liste(haupt(8));
    z.AutoRennen = 7;
    a.weiterblaettern(z, true, false, frei);
    EXPECT_EQ(a.nachholen(z, frei), 4) << "the last four heats";
}

// A heat joining the list while a move waits: the move waits for the frames as they follow the heats.
TEST(Heatausschnitt, WartetUeberEineListenaenderung)
{
    PSHeatausschnitt a;
    const Torvidazustand vorher = liste(haupt(10), 2);
    a.zeigen(vorher, 2);
    a.weiterblaettern(vorher, true, true, {2, 2});
    ASSERT_TRUE(a.wartet());
    Torvidazustand z = liste(mit(haupt(10), 102, {501}), 2);
    z.AktuellesRennen = a.folgen(z);
    ASSERT_EQ(z.AktuellesRennen, 3);
    z.AutoRennen = 8;
    EXPECT_EQ(a.nachholen(z, {}), 6);
}
