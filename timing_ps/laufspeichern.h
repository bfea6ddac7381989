#pragma once
// The one store step of a run result on the parallel-slalom timing screen, shared by the result
// cells and the device road: the rows of both racers of one run, then, on an own file, the heat
// result with `sieger` and the bracket engine, and the heat list following the file, all in one
// transaction. A heat decided otherwise takes back its old advance first; a locked heat, and one
// that the file no longer holds as the screen last read it, are refused whole. On a file of the
// other program the racer's tblZeit row only.
#include "app/zustand.h"
#include "timing_ps/heatergebnis.h"

#include <array>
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
    HeatEintrag heat; // the entry as shown (left racer first)
    int durchgang = 1;
    std::array<int, 2> id{};            // the racer and its opponent
    std::array<PSZeilenziel, 2> ziel{}; // their rows, in the same order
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
    // Another station changed the heat since the screen read it (who is in it, its course, winner or
    // any result row): nothing is stored, the heat list is read again, and this says what changed.
    QString geaendert;
    // Refused whole, for either reason.
    QString abgelehnt() const { return !geaendert.isEmpty() ? geaendert : gesperrt; }
};

PSLaufergebnis PSLaufSpeichern(Torvidazustand& z, const PSLaufauftrag& auftrag);
