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
// Whether `text` is such a text for start number `startnr` (not 0) measured on course `kurs` ("r",
// "b") or on no course named: the racer a time typed by hand is for. Also for the texts the note
// beside the settings kept over a restart.
bool ZeitablageVon(const QString& text, const QString& kurs, int startnr);
