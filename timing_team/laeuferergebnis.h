#pragma once
// The store step of a team race: one result for one racer slot (a result code, a typed time or a
// time from a device) with the pair point of both racers, then, when the race is complete, its
// sums and winner and the hand-over to the bracket engine, all in one transaction. The race list
// and the timing screen's call-backs follow only after the commit; on a failure the file and the
// list stay as they were and the database error is thrown on.
#include "app/rennliste.h"

#include <functional>

struct Torvidazustand;
class Verbindung;

enum class Eingabeart { Ergebniscode, GetippteZeit, Geraetezeit };

struct Laeufereingabe {
    int rennindex = -1; // position in `Rennliste`
    int seite = 1;      // 1 team 1 (left), 2 team 2 (right)
    int position = 1;   // pair 1 to 5
    Eingabeart art = Eingabeart::Ergebniscode;
    int index = 0;   // the outcome chosen; for a typed time the cell's outcome as shown
    double zeit = 0; // a typed time or a device time; a result code takes the stored one
    // The race as the operator saw it when he began (a typed time: at its first key); none: the
    // list entry, as the frames show it.
    const TeamRennen* bild = nullptr;
};
// Everything else comes from the stored rows, never from a box: a box may show a running time.
// A step for one racer (a time, an outcome " ", "NaS", "NiZ", "Dis", "Zeit") depends on the race's
// teams, racers and course and on that racer's own row; a step for the pair or the race (a pair
// decided by hand, "LöZt") on every row of the race as well.

struct Speicherergebnis {
    bool gespeichert = false;     // false: a device time was dropped, nothing written
    int index = 0;                // the racer's outcome after the step
    int gegnerIndex = 0;          // the opponent's outcome after the step
    bool zeitfeldOeffnen = false; // "Zeit": the racer's box opens for typing
    bool rennenKomplett = false;
    int sieger = 0; // team id, 0 without a winner or while the race is open
    // The race is open again but a team it carried on has raced on already: which races to check.
    // Not shown by the store step: a device time must not wait for a box.
    QString hinweis;
    // Nothing was stored because the race is locked (a team of it has raced on), because the file
    // holds what the step depends on otherwise than the operator saw it (another station changed
    // the race's teams, racers or course, or a row), or because a device time found its racer's
    // row filled: why.
    QString abgelehnt;
    // The latter: the race list was read anew from the file, the frames show it as it is now.
    bool neuGelesen = false;
};

Speicherergebnis LaeuferergebnisSpeichern(Torvidazustand& z, const Laeufereingabe& e);

// Why a step for the racer in slot (`seite`, `position`) of race `bild`, as it was read, could not
// be taken now, in the words of a refused step: what the file holds otherwise of the race's teams,
// racers, course or his own row, or that the race is locked. Empty while it could. Reads only.
QString LaeuferschrittAbgelehnt(const Torvidazustand& z, const TeamRennen& bild, int seite, int position);

// Runs `schritt`, which may read the list again and take store steps, as one step: one transaction,
// the list's journal open and the timing screen's call-backs held back until the commit. On a
// failure the file and the list stay as they were and the database error is thrown on.
void TeamSchritt(Torvidazustand& z, const std::function<void()>& schritt);

// The device time stored for a racer slot (zeit_el), 0 without one.
double GeraetezeitLesen(Verbindung& v, const TeamRennen& r, int seite, int position);

// Places a member (0: none) in a racer slot: race entry and its row, then the race decided again.
// Returns the store step's `hinweis`, or why nothing changed (then `abgelehnt` is set): a locked
// race, one that the file holds otherwise than the list (the list then follows the file), or a
// racer with a result in the race, who keeps his place.
QString LaeuferSetzen(Torvidazustand& z, int rennindex, int seite, int position, int id_teilnehmer,
                      bool* abgelehnt = nullptr);

// Exchanges the courses of a race: row and entry. Results stay as they are. Returns why nothing
// changed in a locked race or in one that the file holds otherwise than the list (the list then
// follows the file), empty when swapped.
QString LaufWechseln(Torvidazustand& z, int rennindex);
