#pragma once
// What the pairing lists show of one racer in one heat: start number, name, the result of each run
// and the heat total with the penalty rules.
#include <QString>

struct Torvidazustand;

struct PSTeilnehmerErgebnis {
    QString startnr;   // only in the print forms 3 and 4
    QString name;
    QString ergebnis1;
    QString ergebnis2; // empty in a one-run event
    double gesamt = 0; // seconds, penalties included, not rounded
};

// darstellung: 1 participant 1, name "Nachname Vorname - 7"; 2 participant 2, "7 - Nachname Vorname";
// 3 and 4 the same slots with the start number in `startnr` and the name alone. id_teilnehmer 0 gives
// the empty record; id_gegner 0 looks up no opponent time for the penalty of an eliminated racer.
PSTeilnehmerErgebnis PSTeilnehmerErgebnisErmitteln(Torvidazustand& z, int id_gruppe, int rundederletzten, int umplatz,
                                                   int rennen, int id_teilnehmer, int id_gegner, int darstellung);
