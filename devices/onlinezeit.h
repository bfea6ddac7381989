#pragma once
// Filing a time a device measured: which race or heat, which run and which racer it belongs to,
// and the rows it writes, all in one transaction. A time that belongs nowhere, or to a racer who
// already has a result there, is dropped without a word: a device time never overwrites a
// result. The rows go through the timing screens' own store steps, so a measured race ends in the
// same rows, points, winner and bracket as one typed by hand; redisplaying is the screen's step.

#include <QString>
#include <optional>

class Verbindung;
struct Torvidazustand;

struct Geraetezeit {
    QString kurs;    // "r", "b", or empty when the line named no course
    int startnr = 0; // as the line carried it
    double zeit = 0; // seconds, as received
};

// Team race `autoRennen` of Rennliste (-1: none). The racer is found by start number and course
// ("STARTNR") or as the next racer on that course without a result ("AUTOMATISCH"); the pair
// point is decided against a stored opponent. The index of the race that took the time.
std::optional<int> OnlineZeitTeam(Torvidazustand& z, int autoRennen, const Geraetezeit& t);

// Heat of Heatliste and run, as the marking left them ("STARTNR") or as the marking's own search
// finds them (`PSZielheatSuchen`; "AUTOMATISCH", which writes them back). In timing mode "D" the
// time is the loser's difference and the opponent gets the run at 0 unless he already has a
// result for it. Clears the course's announced start number when a row was written. The index of
// the heat that took the time.
std::optional<int> OnlineZeitPS(Torvidazustand& z, int& autoRennen, int& autoLauf, const Geraetezeit& t);

// The same on a file of the other program: one tblZeit row of the slalom, netto a fraction of a day.
std::optional<int> OnlineZeitKandarel(Torvidazustand& z, int& autoRennen, int& autoLauf, const Geraetezeit& t);

// After the heat `h` that took a time has been redisplayed: whether the four frames move on by one
// heat (the heat is in frame 3 or 4 and has finished its run).
bool PSWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h);
bool KandarelWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int autoLauf);
