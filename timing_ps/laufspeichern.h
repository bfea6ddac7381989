#pragma once
// The one store step of a run result on the parallel-slalom timing screen, shared by the result
// cells and the device road: the rows of both racers of one run, then, on an own file, the heat
// result with `sieger` and the bracket engine, and the heat list following the file, all in one
// transaction. A heat decided otherwise takes back its old advance first; a locked heat, and one
// that the file no longer holds as the screen last read it, are refused whole. On a file of the
// other program the racer's tblZeit row only, checked against the pair's picture the same way.
#include "app/zustand.h"
#include "timing_ps/heatergebnis.h"

#include <array>
#include <functional>
#include <optional>

// What becomes of one racer's row of the run.
struct PSZeilenziel {
    enum class Art { Unveraendert, Schreiben, Loeschen };
    Art art = Art::Unveraendert;
    std::optional<int> ergcode; // nothing: an existing row keeps its code, a new one gets `neuerCode`
    int neuerCode = 0;
    double zeit = 0;               // official time (tblZeit: the run time; 0 writes netto null)
    std::optional<double> zeit_el; // device time; nothing keeps it (a new row gets 0)
};

struct PSLaufauftrag {
    // The entry as shown (left racer first); its `dateibild` is the picture the step is checked
    // against (a typed time: the file as it was at the first key).
    HeatEintrag heat;
    int durchgang = 1;
    std::array<int, 2> id{};            // the racer and its opponent
    std::array<PSZeilenziel, 2> ziel{}; // their rows, in the same order
    // A step for racer id[0] alone (his time or his outcome): refused when the heat's racers, its
    // course or his own rows changed since the picture, or when it would change the opponent's row
    // of the run and that row changed since (mode "D": his difference); a change in the opponent's
    // rows is no reason otherwise. Else a step for the whole heat (a score, a deletion): refused on
    // any change.
    bool fuerLaeufer = false;
    // Both rows worked out again from the opponent's rows as the file holds them inside the step
    // (`jetzt`), for a step for one racer whose opponent's rows changed since the picture: what
    // the step writes of either racer never comes from an older picture.
    std::function<std::array<PSZeilenziel, 2>(const Torvidazustand& z, const PSDateibild& jetzt)> neuBerechnen;
};

struct PSLaufergebnis {
    HeatErgebnis ergebnis;      // the heat after the store (own files)
    bool weitergegeben = false; // `sieger` written and the bracket engine called
    // The heat is open again but a racer it carried on has raced on already: which heats to check.
    // Not shown by the store step: a device time must not wait for a box.
    QString hinweis;
    // A racer of the heat has a result in a later race: nothing is stored, and this says why. The
    // screen shows it as a box, the device road beside the time it could not place.
    QString gesperrt;
    // Another station changed what the step depends on since the screen read it (who is in the heat,
    // its course, the racer's rows, the opponent's row the step would change; for a step for the
    // whole heat also the winner and every row): nothing is stored, the heat list is read again, and
    // this says what changed.
    QString geaendert;
    // Refused whole, for either reason.
    QString abgelehnt() const { return !geaendert.isEmpty() ? geaendert : gesperrt; }
};

PSLaufergebnis PSLaufSpeichern(Torvidazustand& z, const PSLaufauftrag& auftrag);
