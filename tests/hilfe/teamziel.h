#pragma once
// A course of a team race armed for one racer, as the marking arms it once his box is the course's
// target: for tests that hand a device time to the screen without a device and a marking.
#include "app/zustand.h"
#include "timing_team/teamrennanzeige.h"

// The racer of pair `k`, side `s` (1 left, 2 right) of race `i` of the list takes his course's next
// device time.
inline void TeamZielSetzen(Torvidazustand& z, int i, int s, int k)
{
    const TeamRennen& r = z.Rennliste.at(static_cast<size_t>(i));
    const QChar kurs = SlotKurs(r.lauf, z.Startreihenfolge, s, k);
    (kurs == u'r' ? z.TeamZielRot : z.TeamZielBlau) =
        TeamKursziel{LaeuferortVon(r, s, k), SlotTeam(r, s), SlotStartnr(r, s, k).toInt(), kurs};
}
