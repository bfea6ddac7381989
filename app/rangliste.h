#pragma once
// One place line of a group ranking. The team ranking fills schluessel, platz, name and
// mitglieder; the parallel-slalom ranking fills all but mitglieder. Readers take entries
// 1 .. n right after the computation that returned n.

#include <QString>

struct Ranglisteneintrag {
    QString schluessel; // sort key, beginning with the place as three digits ("005Bergfalken")
    short platz = 0;
    QString name;       // team name, or the racer's "Familienname Vorname"
    QString geschlecht; // "W" or "M"
    short jahrgang = 0;
    QString verein;
    QString verband;
    QString mitglieder; // team members' names
};
