#pragma once
// Filing a time a device measured in a parallel-slalom heat: the heat, run and racer its course was
// armed for, and the rows through the heat's own store step (PSLaufSpeichern), in one transaction
// with the heat's result and the bracket, as a typed time is. A time that belongs nowhere, or to a
// racer who already has a result there, is not stored, and the result says why, for the screen
// and the COM log: a device time never overwrites a result. Redisplaying is the screen's step.
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "devices/onlinezeit.h"

#include <optional>

class Verbindung;

// A course's target as the line found it, before its store step chose anew: the racer's run and his
// heat as the list held it then. In start-number mode a finish that then has no box says what the
// file changed for that racer since, not that no box is marked.
struct PSKursVorher {
    Kursziel ziel;
    std::optional<HeatEintrag> heat;
};
PSKursVorher PSKursVorherMerken(const Torvidazustand& z, const QString& kurs);

// Heat of Heatliste, run and racer of the course's target (`ZielRot` / `ZielBlau`), as the marking
// left it in either mode: marking and storing never disagree. "STARTNR" takes the time only with
// the marked racer's start number. In timing mode "D" the time is the loser's difference and the
// opponent gets the run at 0 unless he already has a result for it. Clears the course's announced
// start number when a row was written.
// `versuch` says which place of the course's running order the line took and whose it is, as far as
// the step came; a course whose next place is in a heat not listed yet holds the line (`gehalten`).
Zeitablage OnlineZeitPS(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, const PSKursVorher& vorher = {});

// The same on a file of the other program: one tblZeit row of the slalom, netto a fraction of a day.
Zeitablage OnlineZeitKandarel(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch,
                              const PSKursVorher& vorher = {});

// A line held for the place of `v` (its heat is listed now): stored for the racer the list has there,
// as any device time; refused where he has a result of that run already or nobody is placed there.
Zeitablage PSGehalteneAblegen(Torvidazustand& z, const Platzvermerk& v, Zeitversuch& versuch);

// Whether the file holds racer `teilnehmer`'s row of run `lauf` in `heat`; a file of the other
// program has no heats and is asked by racer and run alone.
bool PSLaufzeileVorhanden(Verbindung& db, bool eigeneDatei, const Rennidentitaet& heat, int lauf, int teilnehmer);

// After the heat `h` that took a time has been redisplayed in frame `rahmen` (0: none): whether the
// four frames move on by one heat (the heat is in frame 3 or 4 and has finished its run).
bool PSWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int rahmen);
bool KandarelWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int rahmen, int autoLauf);
