#pragma once
// Stand-in for the parallel-slalom ranking until its folder joins this one.
#include <QString>

struct Torvidazustand;
struct Gruppeneintrag;

int PSRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung);
