#pragma once
// The ski federation's points list: fixed-width lines, the sex letter at position 106, and a last
// line that names the list's kind and date. Loading it replaces the points list of the open file.
#include "import/importregeln.h"

#include <QString>
#include <QStringList>
#include <vector>

class Verbindung;

struct Punktelisteneintrag {
    QString code, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte; // as cut from the line
    int zeile = 0;                                                                  // line number in the file, from 1
};

struct Verbandsliste {
    bool istListe = false; // some line as read has "M" or "F" at position 106
    QString art;           // positions 11-13 of the last line: "LSV" pupils, else active racers
    QString datum;         // positions 31-40 of the last line
    std::vector<Punktelisteneintrag> eintraege;
};

// Two characters that are a UTF-8 letter read as Windows-1252 ("Ã¼") become that letter.
QString Umlautreparatur(const QString& zeile);

// Cuts the lines (as read) into the list; no database.
Verbandsliste VerbandslisteLesen(const QStringList& zeilen);

inline const QString KeinePunktelisteText = QStringLiteral("Die ausgewählte Datei ist keine DSV-Punkteliste!");

// Replaces `punkteliste` by the list and its header row, in one transaction. A line whose year or
// points is not a number, or a row the table refuses, stops it and leaves the old list.
Importergebnis VerbandslisteSpeichern(Verbindung& v, const Verbandsliste& liste, const Fortschritt& fortschritt = {});
