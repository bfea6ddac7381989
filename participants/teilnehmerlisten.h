#pragma once
// What the two editing screens load: the groups or teams to choose from and the rows of one
// group or team, in the order the list shows them.
#include "app/zustand.h"
#include "participants/teilnehmerzeile.h"

#include <vector>

class Verbindung;

// One entry of the team choice.
struct Teameintrag {
    int id_gruppe = 0;
    int id_team = 0;
    QString text; // "Adler", or with groups "Damen: Adler"
};

// Groups in the order of sort.
std::vector<Gruppeneintrag> GruppenLaden(Verbindung& v);
// Teams by their group's sort, teams without a group first, then by name.
std::vector<Teameintrag> TeamsLaden(Verbindung& v);

// Participants of group `gruppe` (0 without groups), ordered by seeding value and name; the
// start-number cell holds startnr while start numbers exist, else the imported start number.
std::vector<Teilnehmerzeile> PSTeilnehmerLaden(Verbindung& v, int gruppe, int auslosungnach,
                                               bool startnummernVorhanden);
// Members of team `team`, ordered by number within the team, women first, points and name; the
// number cell holds startnr while start numbers exist, else in scheme 6 nr_im_team, else nothing.
std::vector<Teilnehmerzeile> TeammitgliederLaden(Verbindung& v, int team, bool startnummernVorhanden,
                                                 int startnummernvergabe);
