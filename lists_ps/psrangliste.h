#pragma once
// The places of one parallel-slalom group, worked out from its knockout heats: finals give their
// bracket's places, the rounds above Ausfahrenbisplatz give the places of those who leave there.
// Undecided heats count as lost by both racers, so a running competition has a provisional ranking.
#include "app/zustand.h"

#include <QString>
#include <vector>

// Fills z.Ranglistentabelle entries 1 .. n with the racers placed 1 .. bisPlatz and returns n.
// sortierung "asc" or "desc" sorts by the key (place, with the draw by qualification times the time
// in hundredths, name), stable; any other text keeps the reading order. Entries above n stay as they
// were. A racer with "NaS" in the heat that places him is left out. Database errors pass through.
int PSRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung);

// The ranks shown for entries 1 .. n in ascending order (index 0 is entry 1). With the draw by
// qualification times a rank is the row number of the first row with the same place and time, so
// racers sharing a place are told apart; otherwise it is the place itself.
std::vector<int> PSRaengeAbleiten(const Torvidazustand& z, int n);
