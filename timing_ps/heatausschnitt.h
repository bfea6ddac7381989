#pragma once
// Which heats the four frames of the parallel-slalom timing screen show, and when they move. Each
// frame holds its heat by its place in the bracket: a heat joining or leaving the list (the other
// station's step read again, a step here) never changes the heat a frame shows while the list holds
// it, so the frames may show heats that are not next to each other in the list until they move. A
// move (▼/▲, the picker, the device road moving on) shows heats one after another again from frame
// 1's new heat (`AktuellesRennen`). A move that waits for the operator (his typing, his step under
// way) is caught up once nothing holds it, to where the frames would be without the wait: the heat
// timed next in frame 3 at the most. Until they are first laid out, the frames show the heats from
// `AktuellesRennen` on.
#include "app/rahmenfolge.h"
#include "app/zustand.h"
#include "bracket/baummodell.h"

#include <array>
#include <limits>
#include <optional>

class PSHeatausschnitt {
public:
    // The list places of the heats on the frames with a time typed (none: `oben` Unbegrenzt):
    // the frames may move only where all of them stay in sight.
    struct Grenze {
        int oben = Unbegrenzt; // the uppermost
        int unten = -1;        // the lowest
    };
    static constexpr int Unbegrenzt = std::numeric_limits<int>::max();

    // The frames on the heats from list place `anfang` on, one after another (a move).
    void zeigen(const Torvidazustand& z, int anfang);
    // The list changed under the frames: every frame keeps its heat while the list holds it; one
    // whose heat left may change (app/rahmenfolge.h). Frame 1's place, for `AktuellesRennen`.
    int folgen(const Torvidazustand& z);
    // The list place of the heat frame `rahmen` (1 to 4) shows; -1 for none.
    int heat(const Torvidazustand& z, int rahmen) const;
    // The frame that shows the heat at list place `heatindex`; 0 for none.
    int rahmen(const Torvidazustand& z, int heatindex) const;
    // The heat frame `rahmen` shows, listed or not.
    std::optional<Rennidentitaet> identitaet(const Torvidazustand& z, int rahmen) const;

    // A device time finished a run that moves the frames on by one (`weiter`). Whether they move
    // now: only while `frei` (no operator's step under way) and every heat with a typed time stays
    // in sight (`grenze`); else the move waits.
    bool weiterblaettern(const Torvidazustand& z, bool weiter, bool frei, Grenze grenze);

    // Where frame 1 goes once a waiting move may follow: the heat timed next in frame 3 at the most,
    // never past a heat with a typed time nor the last four heats. Nothing while a typed time still
    // holds it (it keeps waiting), when no move waits, or when the operator moved the frames since
    // (frame 1 no longer shows the heat it showed when the move began to wait).
    std::optional<int> nachholen(const Torvidazustand& z, Grenze grenze);

    bool wartet() const { return m_wartet.has_value(); }

private:
    Rahmenfolge<Rennidentitaet, 4> m_rahmen;
    bool m_gelegt = false;                  // laid out once
    std::optional<Rennidentitaet> m_wartet; // frame 1's heat while a move waits
};

// The heat of a list entry by its place in the bracket.
Rennidentitaet PSRennidentitaet(const HeatEintrag& h);
