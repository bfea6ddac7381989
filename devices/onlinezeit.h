#pragma once
// Filing a time a device measured: which race or heat, which run and which racer it belongs to,
// and the rows it writes, all in one transaction. A time that belongs nowhere, or to a racer who
// already has a result there, is not stored, and the result says why, for the screen and the COM
// log: a device time never overwrites a result. The rows go through the timing screens' own store
// steps, so a measured race ends in the same rows, points, winner and bracket as one typed by hand;
// redisplaying is the screen's step.

#include <QString>

class Verbindung;
struct TeamKursziel;
struct Torvidazustand;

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

// Team race: the racer the marking armed the course for (`TeamZielRot` / `TeamZielBlau`), in either
// mode; "STARTNR" takes the time only with his start number. Never another racer: a racer who left
// the race, or whose row was filled meanwhile, leaves the time to the notice with that reason. The
// pair point is decided against the opponent's row as the file holds it.
Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t);
// The target of the course a line names (no course with no start number: the other course than
// the race's), null when that course has none or the line names a racer but no course.
const TeamKursziel* TeamZielFuer(const Torvidazustand& z, const Geraetezeit& t);

// Heat of Heatliste, run and racer of the course's target (`ZielRot` / `ZielBlau`), as the marking
// left it in either mode: marking and storing never disagree. "STARTNR" takes the time only with
// the marked racer's start number. In timing mode "D" the time is the loser's difference and the
// opponent gets the run at 0 unless he already has a result for it. Clears the course's announced
// start number when a row was written.
Zeitablage OnlineZeitPS(Torvidazustand& z, const Geraetezeit& t);

// The same on a file of the other program: one tblZeit row of the slalom, netto a fraction of a day.
Zeitablage OnlineZeitKandarel(Torvidazustand& z, const Geraetezeit& t);

// After the heat `h` that took a time has been redisplayed: whether the four frames move on by one
// heat (the heat is in frame 3 or 4 and has finished its run).
bool PSWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h);
bool KandarelWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int autoLauf);
