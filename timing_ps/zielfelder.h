#pragma once
// Which time boxes of the parallel-slalom timing screen take the next device time of each course:
// marks them light red / light blue in the frame images and sets `ZielfeldRot`, `ZielfeldBlau`,
// `AutoRennen` and `AutoLauf` for the device side. Offline it only removes the markings.
#include "timing_ps/heatrahmen.h"

#include <functional>

// `bilder[n - 1]` is frame n, showing heat `erstes` + n - 1. `texte(rahmen, lauf, seite)` gives the
// text a time box shows now (a running time or a typed one may stand there).
void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
                         const std::function<QString(int, int, int)>& texte);
