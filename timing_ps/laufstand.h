#pragma once
// ONE rule for the heats of both kinds of file, own parallel slalom and the other program's pairs:
// which runs of a heat count as run, and so which run is due, and which places of the heat a course's
// running order (devices/laufordnung.h) finds open. The target search, the frames (the halves' course
// colours, which run's boxes are armed) and the title all ask here; the course each racer rides in a
// run is PSKursImLauf (app/rennliste.h), in both kinds.
//
// A racer's run counts as run once he has a result in it (a time or a result code), once a finish
// line given up or held has taken his place in it (devices/uebergangene.h), or once he has a result
// or his place is taken in his run after it: he cannot still be on his way in a run he has ridden
// past. The other program's racer out in run 1 has no run 2: it counts as run for him at once. The
// heat's run counts as run once it counts for each of its racers (timing mode "D": for either, one
// line carries the run), or once the heat result finds it complete.
#include "app/zustand.h"
#include "devices/laufordnung.h"
#include "timing_ps/heatergebnis.h"

#include <array>
#include <vector>

struct PSLaufstand {
    int durchgaenge = 1;
    std::array<bool, 2> gelaufen{}; // run 1 at [0]

    // Two runs, and run 1 counts as run: the racers ride the other courses now.
    bool lauf2Faellig() const { return durchgaenge == 2 && gelaufen[0]; }
    // Every run counts as run: nothing of the heat is left for a device.
    bool alleGelaufen() const { return gelaufen[0] && (durchgaenge == 1 || gelaufen[1]); }
    // The run a device time of the heat is for now: 1 or 2; 0 when every run counts as run.
    int faellig() const { return alleGelaufen() ? 0 : lauf2Faellig() ? 2 : 1; }
};

// The heat's runs from the inputs of its result (`e`: the entry's racers left and right as it has
// them, and their rows) and the places finish lines given up or held have taken in it.
PSLaufstand PSLaufstandWerten(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e);

// Every place of the heat in a course's running order, run by run, red before blue: the racer who
// rides that course in that run, and whether the run counts as run for him without his place there
// taken (`ergebnis`: his own result in it, or a result or a taken place in his run after it; timing
// mode "D": either racer's; or the heat result finds the run complete). The other program's places
// are their racers' (`position` 1 or 2). A racer slot without a racer has no place.
std::vector<Platzstand> PSPlaetze(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e);

// A finish line given up or held has taken racer `id`'s place in run `lauf` of `heat` (timing mode
// "D": the heat's run): the run counts as run for him.
bool PSUebergangen(const Torvidazustand& z, const HeatEintrag& heat, int lauf, int id);
