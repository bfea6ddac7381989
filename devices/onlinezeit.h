#pragma once
// A time a device measured, as the device road hands it to the timing screen on show, and what
// became of it. Where it belongs and the rows it writes are the timing folders' store steps
// (timing_ps/geraetezeitablage.h, timing_team/teamgeraetezeit.h), beside the steps of a typed time.

#include <QString>

struct Geraetezeit {
    QString kurs;    // "r", "b", or empty when the line named no course
    int startnr = 0; // as the line carried it
    double zeit = 0; // seconds, as received
};

// Where a device time went: the race or heat that took it, or why it found no place.
struct Zeitablage {
    int rennen = -1; // index in Rennliste or Heatliste; -1: not stored
    QString grund;   // why not, as the operator reads it
    // The race was changed elsewhere: the list now follows the file, and the frames must too.
    bool neuGelesen = false;
    bool gespeichert() const { return rennen >= 0; }
};

// The text a time without a place is shown and logged with: course, start number, time and why.
QString ZeitablageText(const Geraetezeit& t, const QString& grund);
// The racer's run a device time was given up for: the heat or race by its place in the bracket, the
// run (1 in a team race) and the racer (0: none known). A time typed or stored for that run marks it.
struct Zeitplatz {
    int id_gruppe = 0, rundederletzten = 0, umplatz = 0, rennen = 0, lauf = 0, id = 0;
    bool gesetzt() const { return id != 0; }
    bool operator==(const Zeitplatz&) const = default;
};
