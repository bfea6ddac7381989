#pragma once
// Places of the teams of one group, from its bracket: the finals (main and placement brackets) and
// the main-bracket rounds above "Plätze ausfahren bis", whose losers share a place. Read by the
// ranking screen, the ranking list and the certificates.
#include "app/zustand.h"

class Verbindung;

// Fills z.Ranglistentabelle entries 1 .. n with the places 1 .. bisPlatz of the group and returns n
// (at most 32). sortierung "asc" or "desc" orders them by key (place, then name by character
// code); any other text keeps the order in which they were found.
int TeamRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung);

// The group's main final has a winner.
bool TeamFinaleEntschieden(Verbindung& v, int id_gruppe);
