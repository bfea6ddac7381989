#pragma once
// Which time boxes of the team timing screen take the next red and blue device time: the target
// keys, the racer each course's next time belongs to, and the boxes' colours, worked out on the
// boxes' states.
#include "devices/laufordnung.h"

#include <QString>
#include <vector>

struct Torvidazustand;

enum class Zeitfeldfarbe { Normal, Rot, Blau, Andere }; // light red / light blue: targets

// One time box as the marking sees it, in visiting order (frame, pair, left before right).
struct Zeitfeldstand {
    QString schluessel; // "11l"; empty for a racer of a race off the frames
    int rennindex = 0;
    int seite = 1;                               // 1 team 1 (left), 2 team 2 (right)
    int position = 1;                            // pair 1 to 5
    int ergcode = 0;                             // its outcome combo; 0 " " means no result code
    bool leer = true;                            // the box shows no text
    bool nurLaufzeit = false;                    // it shows a course's running time, nothing stored or typed
    QChar kurs;                                  // 'r' or 'b' from the racer's colour; anything else: no course
    int startnr = 0;                             // of the slot's racer, 0 for none
    Zeitfeldfarbe farbe = Zeitfeldfarbe::Normal; // in: as shown; out: as to be shown
};

// Every place of a listed race for the running order (devices/laufordnung.h): pair by pair, each
// course's slot, with its racer and whether he has a row, from the file (`ausDatei`) or as the list
// holds the race.
Platzleser TeamPlatzleser(Torvidazustand& z, bool ausDatei);

// Online: sets `ZielfeldRot`, `ZielfeldBlau`, each course's target racer `TeamZielRot` /
// `TeamZielBlau` and its race `AutoRennenRot` / `AutoRennenBlau`, `AutoRennen` (race of the last
// target), and colours the open boxes. A course that is running, or whose finish waits for the
// file, keeps the racer it was armed for (ZielBleibt); his box keeps the key while it still waits
// for a time. "AUTOMATISCH": each course's racer is the next place of its running order
// (devices/laufordnung.h), as the file holds the races, on the frames or off them (no box is marked
// then); a place in a race not listed yet leaves the course waiting for it (`WarteplatzRot` /
// `WarteplatzBlau`, with the reason). "STARTNR": the boxes on show of the racer announced last.
// Offline: only takes the target colours away. `felder` holds the boxes of the races on show.
void ZeitfeldMarkieren(Torvidazustand& z, std::vector<Zeitfeldstand>& felder);
