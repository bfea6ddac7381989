#pragma once
// Which time boxes of the team timing screen take the next red and blue device time: the target
// keys, the race of each course's target and the boxes' colours, worked out on the boxes' states.
#include <QString>
#include <vector>

struct Torvidazustand;

enum class Zeitfeldfarbe { Normal, Rot, Blau, Andere }; // light red / light blue: targets

// One time box as the marking sees it, in visiting order (frame, pair, left before right).
struct Zeitfeldstand {
    QString schluessel; // "11l"
    int rennindex = 0;
    int ergcode = 0;                             // its outcome combo; 0 " " means no result code
    bool leer = true;                            // the box shows no text
    bool nurLaufzeit = false;                    // it shows a course's running time, nothing stored or typed
    QChar kurs;                                  // 'r' or 'b' from the racer's colour; anything else: no course
    int startnr = 0;                             // of the slot's racer, 0 for none
    Zeitfeldfarbe farbe = Zeitfeldfarbe::Normal; // in: as shown; out: as to be shown
};

// Online: sets `ZielfeldRot`, `ZielfeldBlau`, `AutoRennen` (race of the last target) and each
// course's own target race `AutoRennenRot` / `AutoRennenBlau`, and colours the open boxes.
// Offline: only takes the target colours away. `felder` holds the boxes of the races on show.
void ZeitfeldMarkieren(Torvidazustand& z, std::vector<Zeitfeldstand>& felder);
