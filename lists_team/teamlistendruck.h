#pragma once
// The three PDF lists of a team event: team list, pairing list and ranking, group after group.
// Standalone (v.anhaengen false) each writes a file of its own next to the competition file and
// returns 0; chained into the overall list it draws into v.dokument and returns the page counter.
// The groups are the first AnzahlGruppenMitTeams entries of Gruppentabelle as the caller loaded them.
#include "app/pdfrahmen.h"

#include <cstdint>

struct Torvidazustand;

// "-Teilnehmerliste.pdf": every team with members, its header line and one line per member.
int32_t TeamTeamlisteDrucken(Torvidazustand& z, PdfVerkettung& v);
// "-Paarungsliste.pdf": every race whose two teams are known, with its pairs.
int32_t TeamPaarungslisteDrucken(Torvidazustand& z, PdfVerkettung& v);
// "-Rangliste.pdf": the ranking of every group whose main final is decided.
int32_t TeamRanglisteDrucken(Torvidazustand& z, PdfVerkettung& v);
