#pragma once
// What became of the racer's run a device time was given up for, as the file holds it now, in the one
// wording the notice band and the box of closing use on both timing screens: his run has a time since
// (typed here or at the other station, alike), or a correction took him out of that heat or race, and
// where the file has him in that round now.
#include "devices/onlinezeit.h"

#include <QString>
#include <optional>

struct Torvidazustand;

struct Zeitplatzstand {
    enum class Art {
        Offen,       // no time yet, and he is still there: the time is to be typed for him there
        Eingetragen, // a time is in the file for that run: none to type
        Verlassen,   // he left that heat or race: the time cannot be typed there
    };
    Art art = Art::Offen;
    // Shown after the time ("inzwischen eingetragen: Finale, Lauf 1, Startnummer 7, Zeit 21,00"); empty
    // while open.
    QString vermerk;
    bool operator==(const Zeitplatzstand&) const = default;
};

// Asked of the open file; nothing while it cannot be read (the marks stay as they are). A file of the
// other program pairs its racers by start number and moves none: there only a time entered counts.
std::optional<Zeitplatzstand> ZeitplatzStand(const Torvidazustand& z, const Zeitplatz& p);
