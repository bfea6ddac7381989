#pragma once
// Which heats the four frames of the parallel-slalom timing screen show, and when they move: a
// window over the heat list (frame 1 on `AktuellesRennen`) that follows the heats, not their places
// in it. A heat joining the list leaves the heats on show in their frames, and keeps one with a
// time typed in sight; a move that waits for the operator (his typing, his step under way) is caught
// up once nothing holds it, to where the frames would be without the wait: the heat timed next in
// frame 3 at the most.
#include "app/zustand.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/rennbild.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

class PSHeatausschnitt {
public:
    // No typed time limits how far the frames may move.
    static constexpr int Unbegrenzt = std::numeric_limits<int>::max();

    // Frame 1's place after the list changed under the frames, which showed `gezeigt`; `getippt`:
    // the racers' runs with a time typed. Frame 1 keeps its heat while the list holds it (else the first
    // heat shown that it still holds keeps its frame); a heat with a typed time that was on show
    // stays in sight, the lowest one in frame 4 at the most, as long as the uppermost stays in
    // frame 1.
    int folgen(const Torvidazustand& z, const std::array<Heatrahmenbild, 4>& gezeigt,
               const std::vector<PSLaufort>& getippt);

    // A device time finished a run that moves the frames on by one (`weiter`). Whether they move
    // now: only while `frei` (no operator's step under way) and frame 1 may go on by one without
    // passing `grenze` (the uppermost heat with a typed time); else the move waits.
    bool weiterblaettern(const Torvidazustand& z, bool weiter, bool frei, int grenze);

    // Where frame 1 goes once a waiting move may follow: the heat timed next in frame 3 at the most,
    // never past `grenze` nor the last four heats. Nothing while a typed time still holds it (it
    // keeps waiting), when no move waits, or when the operator moved the frames since (frame 1 no
    // longer shows the heat it showed when the move began to wait).
    std::optional<int> nachholen(const Torvidazustand& z, int grenze);

    bool wartet() const { return m_wartet.has_value(); }

private:
    std::optional<Rennidentitaet> m_wartet; // frame 1's heat while a move waits
};

// The heat of a list entry by its place in the bracket.
Rennidentitaet PSRennidentitaet(const HeatEintrag& h);
