#pragma once
// The 100 ms tick that shows a running course's time in the box armed for it, the one-shot
// requests that empty that box, and the course-busy flags with the navigation lock they imply.
// Logic only: the caller names the box by the control name this gives and writes it.

#include "devices/stoppuhr.h"

#include <QString>
#include <functional>
#include <optional>

struct Torvidazustand;

// Control name of the time box a target key names: "11l" is "PSHeat1Zeit1l" on the
// parallel-slalom screen ("PS" and "KDL") and "Heat1Zeit1l" on the team screen (any other kind);
// empty for a key that names no box there.
QString ZeitfeldName(const QString& bewerbsart, const QString& schluessel);

// One tick: red running time, red request, blue running time, blue request. `schreiben` gets a
// control name and the text to show (empty to clear the box).
using Zeitfeldschreiber = std::function<void(const QString& feldname, const QString& text)>;
void LaufzeitTakt(Torvidazustand& z, Stoppuhrzustand& uhren, const Zeitfeldschreiber& schreiben);

// What the race or heat navigation of the timing screen shows.
struct Navigationsfreigabe {
    bool hoch = false;
    bool runter = false;
    bool auswahl = false;
    bool operator==(const Navigationsfreigabe&) const = default;
};

// Sets the flag of course `strecke` ("r"; any other letter is blue). While the devices are
// connected the result says how the navigation must stand, `listenindex` being the picker's
// position; offline nothing changes on the screen.
std::optional<Navigationsfreigabe> StreckeBelegtSetzen(Torvidazustand& z, const QString& strecke, bool wert,
                                                       int listenindex);
