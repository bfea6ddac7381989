// The window of four frames over the heat list: it follows the heats when heats join the list, keeps
// a heat with a typed time in sight, and catches a waiting move up to the heat timed next.
#include "timing_ps/heatausschnitt.h"

#include <gtest/gtest.h>

namespace {

HeatEintrag heat(int rennen, int umplatz = 1)
{
    HeatEintrag h;
    h.id_gruppe = 1;
    h.rundederletzten = 8;
    h.umplatz = umplatz;
    h.rennen = rennen;
    return h;
}

Rennidentitaet id(int rennen, int umplatz = 1) { return PSRennidentitaet(heat(rennen, umplatz)); }
PSLaufort getippt(int rennen) { return {id(rennen), 1, 1}; }

// Heats 1 to `anzahl` of umplatz 1, `dazu` heats of umplatz 5 put in before the list's place `vor`;
// frame 1 on place `anfang`.
Torvidazustand liste(int anzahl, int anfang, int vor = 0, int dazu = 0)
{
    Torvidazustand z;
    for (int r = 1; r <= anzahl; ++r) {
        if (r - 1 == vor)
            for (int d = 1; d <= dazu; ++d)
                z.Heatliste.push_back(heat(d, 5));
        z.Heatliste.push_back(heat(r));
    }
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    z.AktuellesRennen = anfang;
    return z;
}

// The frames as they show the list from place `anfang` on.
std::array<Heatrahmenbild, 4> gezeigt(const Torvidazustand& z)
{
    std::array<Heatrahmenbild, 4> b;
    for (int n = 0; n < 4 && z.AktuellesRennen + n < z.AnzahlRennen; ++n) {
        b[static_cast<size_t>(n)].heatindex = z.AktuellesRennen + n;
        b[static_cast<size_t>(n)].identitaet =
            PSRennidentitaet(z.Heatliste[static_cast<size_t>(z.AktuellesRennen + n)]);
    }
    return b;
}

} // namespace

// Heats 3 to 6 on show (list places 2 to 5); heats join the list before one of them or before all.
// Frame 1 keeps its heat; a typed time's heat that would go below frame 4 pulls the window down, as
// long as the uppermost typed heat stays in frame 1; one typed off the frames moves nothing.
TEST(Heatausschnitt, FolgtDenHeatsNichtDenPlaetzen)
{
    const struct {
        const char* name;
        int vor, dazu;
        std::vector<PSLaufort> getippt;
        int anfang;
    } faelle[] = {
        {"nothing typed, one joins in sight", 4, 1, {}, 2},
        {"nothing typed, two join before frame 1", 1, 2, {}, 4},
        {"typed in frame 4, one joins before it", 4, 1, {getippt(6)}, 3},
        {"typed in frame 4, two join before it", 4, 2, {getippt(6)}, 4},
        {"typed in frames 1 and 4: frame 1 stays", 4, 1, {getippt(3), getippt(6)}, 2},
        {"typed in frame 3, one joins before frame 4", 5, 1, {getippt(5)}, 2},
        {"typed off the frames", 4, 1, {getippt(8)}, 2},
        {"none joins", 0, 0, {getippt(6)}, 2},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        PSHeatausschnitt a;
        const std::array<Heatrahmenbild, 4> vorher = gezeigt(liste(10, 2));
        EXPECT_EQ(a.folgen(liste(10, 2, f.vor, f.dazu), vorher, f.getippt), f.anfang);
    }
}

// Frame 1's heat left the list: the first heat shown that stays keeps its frame; the last four at
// the most. A frame that showed no heat of the list counts for nothing.
TEST(Heatausschnitt, OhneDenErstenHeat)
{
    PSHeatausschnitt a;
    Torvidazustand z = liste(10, 2);
    std::array<Heatrahmenbild, 4> vorher = gezeigt(z);
    z.Heatliste.erase(z.Heatliste.begin() + 2);
    z.AnzahlRennen = 9;
    EXPECT_EQ(a.folgen(z, vorher, {}), 1) << "heat 4 stays in frame 2";
    z.Heatliste.resize(4);
    z.AnzahlRennen = 4;
    EXPECT_EQ(a.folgen(z, vorher, {}), 0);
    z = liste(10, 2, 1, 2);
    vorher[0].heatindex = 7;
    EXPECT_EQ(a.folgen(z, vorher, {}), 4) << "heat 4 in frame 2";
}

// Sixteen heats, frame 1 on heat 1 with a correction typed there: heats 3 to 6 are timed while the
// frames wait; once it is stored the frames go to where they would be: heat 7, timed next, in
// frame 3. An operator's step under way holds them as a typed time does.
TEST(Heatausschnitt, NachgeholtBisZumNaechstenHeat)
{
    const int frei = PSHeatausschnitt::Unbegrenzt;
    PSHeatausschnitt a;
    Torvidazustand z = liste(16, 0);
    EXPECT_FALSE(a.weiterblaettern(z, false, true, frei));
    EXPECT_FALSE(a.wartet());
    EXPECT_TRUE(a.weiterblaettern(z, true, true, 1)) << "the typed heat goes to frame 1";
    EXPECT_FALSE(a.wartet());
    for (int h = 3; h <= 6; ++h)
        EXPECT_FALSE(a.weiterblaettern(z, true, true, 0));
    EXPECT_FALSE(a.weiterblaettern(z, true, false, frei)) << "a step under way";
    ASSERT_TRUE(a.wartet());
    z.AutoRennen = 6;
    EXPECT_EQ(a.nachholen(z, 0), std::nullopt) << "still typed in frame 1";
    EXPECT_TRUE(a.wartet());
    EXPECT_EQ(a.nachholen(z, 3), std::nullopt) << "the typed heat would leave the frames";
    z.ZielBlau.heat = 5;
    EXPECT_EQ(a.nachholen(z, frei), 3) << "heat 6, still being timed, in frame 3";
    EXPECT_FALSE(a.wartet());
    z.AktuellesRennen = 3;
    EXPECT_EQ(a.nachholen(z, frei), std::nullopt) << "caught up once";
}

// A waiting move is dropped when the operator moved the frames, when the heat timed next is on
// show already (or there is none), and it ends at the last four heats.
TEST(Heatausschnitt, NachholenEndet)
{
    const int frei = PSHeatausschnitt::Unbegrenzt;
    PSHeatausschnitt a;
    Torvidazustand z = liste(16, 0);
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
    z = liste(8, 0);
    z.AutoRennen = 7;
    a.weiterblaettern(z, true, false, frei);
    EXPECT_EQ(a.nachholen(z, frei), 4) << "the last four heats";
}

// A heat joining the list while a move waits: the move waits for the frames as they follow the heats.
TEST(Heatausschnitt, WartetUeberEineListenaenderung)
{
    PSHeatausschnitt a;
    const Torvidazustand vorher = liste(10, 2);
    a.weiterblaettern(vorher, true, true, 2);
    Torvidazustand z = liste(10, 2, 1, 1);
    z.AktuellesRennen = a.folgen(z, gezeigt(vorher), {getippt(3)});
    ASSERT_EQ(z.AktuellesRennen, 3);
    z.AutoRennen = 8;
    EXPECT_EQ(a.nachholen(z, PSHeatausschnitt::Unbegrenzt), 6);
}
