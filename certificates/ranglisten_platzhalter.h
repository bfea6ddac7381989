#pragma once
// Stand-ins for the two ranking computations until their folders join this one.
#include <QString>

struct Torvidazustand;
struct Gruppeneintrag;

int TeamRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung);
int PSRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung);
