#pragma once
// A time a device measured, as the device road hands it to the timing screen on show, and what
// became of it. Where it belongs and the rows it writes are the timing folders' store steps
// (timing_ps/geraetezeitablage.h, timing_team/teamgeraetezeit.h), beside the steps of a typed time.

#include "app/rennliste.h"
#include "devices/laufordnung.h"

#include <QString>

struct Geraetezeit {
    QString kurs;    // "r", "b", or empty when the line named no course
    int startnr = 0; // as the line carried it
    double zeit = 0; // seconds, as received
};

// What a device time's store step tried, kept with the line by the device road: the place of its
// course's running order it took (`platz`, none where no place was tried) and, where that place's
// heat or race is listed (`bekannt`), the racer the file had there (`id` 0: nobody), as far as the
// step came; whether the place has a result is not kept. A line the file did not take is given up
// for that racer, or held for that place.
struct Zeitversuch : Platzstand {
    bool bekannt = false;
};

// Where a device time went: the race or heat that took it, or why it found no place.
struct Zeitablage {
    int rennen = -1; // index in Rennliste or Heatliste; -1: not stored
    QString grund;   // why not, as the operator reads it
    // The race was changed elsewhere: the list now follows the file, and the frames must too.
    bool neuGelesen = false;
    bool gehalten = false; // not stored: its place is in a heat or race not listed yet, it waits for it
    bool gespeichert() const { return rennen >= 0; }
};

// "Kurs rot", "Kurs blau" ("r", "b"), else "ohne Kurs".
QString Kursangabe(const QString& kurs);
// "Kurs rot, Startnummer 12, Zeit 25,31" ("ohne Startnummer" for a line without one), as the title
// and the COM log name a device time.
QString Geraetezeitangabe(const Geraetezeit& t);
// The text a time without a place is shown and logged with: course, start number, time and why.
QString ZeitablageText(const Geraetezeit& t, const QString& grund);
// The racer's run a device time was given up for: the heat or race by its place in the bracket, the
// run (1 in a team race) and the racer (0: none known). A time typed or stored for that run marks it.
struct Zeitplatz {
    int id_gruppe = 0, rundederletzten = 0, umplatz = 0, rennen = 0, lauf = 0, id = 0;
    bool gesetzt() const { return id != 0; }
    bool operator==(const Zeitplatz&) const = default;
};
