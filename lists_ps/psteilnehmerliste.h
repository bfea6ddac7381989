#pragma once
// The participants of one parallel-slalom group in the order of the draw mode, with the texts the
// participant list shows on screen and on paper.
#include <QString>
#include <vector>

struct Torvidazustand;

struct PSTeilnehmerlistenzeile {
    QString startnr; // empty without a start number
    QString name;    // "Nachname Vorname", each trimmed
    QString geschlecht;
    QString jahrgang; // as stored
    QString verein;   // trimmed
    QString verband;  // trimmed
    QString wert;     // points, qualification time or seeding place, by the draw mode
};

// Points (1, 4) by points, qualification times (2) by time, otherwise by start number; then start
// number and name.
std::vector<PSTeilnehmerlistenzeile> PSTeilnehmerlisteLesen(Torvidazustand& z, int id_gruppe);

// Head of the draw-value column: "Punkte", "Zeit" ("Quali-Zeit" on paper) or "ges.auf".
QString PSWertueberschrift(int auslosungnach, bool druck);

// Characters 3 and 4 of a year ("1998" gives "98"); empty for a year below 100.
QString JahrgangZweistellig(const QString& jahrgang);
