#pragma once
// Participants from a CSV file: racers of a parallel slalom, or members of the teams of a team
// event. Groups and teams a line names are created when missing. One transaction: a row the file
// refuses stops the import and nothing of it stays; so does a run that stores nobody.
#include "import/importregeln.h"
#include "import/spaltenzuordnung.h"

#include <QStringList>

class Verbindung;

struct Teilnehmerimportart {
    bool team = false;
    int auslosungnach = 1;
    int startnummernvergabe = 1;
};

// The rows the save accepts without a paired heading; `anzahlGruppen` is the file's count of groups.
bool TeilnehmerzeileOptional(const Teilnehmerimportart& art, int anzahlGruppen, Ziel ziel);

// Most participants one group of a parallel slalom takes.
inline constexpr int MaxGruppenteilnehmer = 32;
// Start numbers are whole numbers 1 .. 32767, the range the rest of the program counts in.
inline constexpr int MaxStartnummer = 32767;

// `zeilen`: the file as read again at the save, heading line first.
Importergebnis TeilnehmerImportieren(Verbindung& v, const Teilnehmerimportart& art, Spaltenzuordnung zuordnung,
                                     const QStringList& zeilen, const Fortschritt& fortschritt = {});
