#pragma once
// The groups a list works through: those in use, loaded into Gruppentabelle by the list screens and
// the overall list, and the entries a printer takes from it.
#include "app/zustand.h"

#include <vector>

// Gruppentabelle := the groups that hold participants (`team`: that hold teams), by sort.
void GruppenInVerwendungLaden(Torvidazustand& z, bool team = false);

// The first `anzahl` entries of Gruppentabelle as its loader left them; with none, one pseudo group
// (id 0, no name) for a competition without groups, which is also put into entry 0.
std::vector<Gruppeneintrag> Druckgruppen(Torvidazustand& z, int anzahl);
