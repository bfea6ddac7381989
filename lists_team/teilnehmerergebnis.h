#pragma once
// What a pair line of a team pairing list shows for one racer of one race: the name text with the
// start number on the side facing the middle, the result text, and the pair point.
#include "bracket/baummodell.h"

#include <QString>

class Verbindung;
class Wert;

struct TeamTeilnehmerErgebnis {
    QString name;     // empty when no racer is placed
    QString ergebnis; // "12,30", "1:05,40*", "NaS", "---", ... empty while not run
    int punkt = 0;
};

// teamseite 1: "Nachname Vorname - 12" (team 1, left half); otherwise "12 - Nachname Vorname".
// id_teilnehmer 0 is an empty slot and reads nothing.
TeamTeilnehmerErgebnis TeamTeilnehmerErgebnisErmitteln(Verbindung& v, const Rennidentitaet& rennen, int id_team,
                                                       int id_teilnehmer, int teamseite);

// Result text of one teamzeiten row by its result code.
QString TeamErgebnistext(const Wert& ergcode, double zeit);
