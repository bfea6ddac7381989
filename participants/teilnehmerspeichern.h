#pragma once
// The saves of the two editing screens: every row is checked first, in list order, and the first
// refusal ends the save with nothing written; then the removed rows are deleted, the added rows
// inserted and the stored rows updated, all in one transaction.
#include "participants/teilnehmerzeile.h"

#include <optional>
#include <vector>

class Verbindung;

// A refused save: the message, the row to make current (its index in the rows, -1 for none)
// and the entry field that then gets the focus (its object name, empty for none).
struct Teilnehmerablehnung {
    int zeile = -1;
    QString text;
    QString feld;
};

// What both saves are given.
struct Speicherauftrag {
    std::vector<Teilnehmerzeile> zeilen; // in list order
    int auslosungnach = 1;
    bool startnummernVorhanden = false;
    bool importStartnummernVorhanden = false;
    std::vector<int> geloeschte; // ids of stored participants removed on the screen
};

struct PSSpeicherauftrag : Speicherauftrag {
    int gruppe = 0; // 0 without groups
};

std::optional<Teilnehmerablehnung> PSTeilnehmerPruefen(Verbindung& v, const PSSpeicherauftrag& a);
// Throws Datenbankfehler when the file refuses a statement; the file then stays as it was.
void PSTeilnehmerSchreiben(Verbindung& v, const PSSpeicherauftrag& a);

struct TeamSpeicherauftrag : Speicherauftrag {
    int team = 0;
    int startnummernvergabe = 1;
};

std::optional<Teilnehmerablehnung> TeammitgliederPruefen(Verbindung& v, const TeamSpeicherauftrag& a);
void TeammitgliederSchreiben(Verbindung& v, const TeamSpeicherauftrag& a);
