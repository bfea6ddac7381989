#pragma once
// Which time boxes of the parallel-slalom timing screen take the next device time of each course:
// marks them light red / light blue in the frame images and sets `ZielfeldRot`, `ZielfeldBlau`,
// `AutoRennen`, `AutoLauf` and each course's target `ZielRot` / `ZielBlau` for the device side,
// which stores a course's time exactly where its box is armed. Offline it only removes the markings.
#include "devices/geraeteziel.h"
#include "devices/telegramm.h"
#include "timing_ps/heatrahmen.h"

#include <functional>

// Every place of a listed heat for the running order (devices/laufordnung.h), from its rows in the
// file or from the list's picture of them.
Platzleser PSPlatzleser(Torvidazustand& z, PSLesequelle quelle = PSLesequelle::Datei);

// `bilder[n - 1]` is frame n, showing the heat at list place `heats[n - 1]` (-1: none, or a picture
// of another heat). `texte(rahmen, lauf, seite)` gives the text of a time box as stored, or a time being typed
// there. "AUTOMATISCH": each course's target is the next place of its running order
// (devices/laufordnung.h), by what the file stores, whatever is being typed; a place in a heat not
// listed yet leaves the course waiting for it (`WarteplatzRot` / `WarteplatzBlau`, with the reason).
// "STARTNR": the racer announced last on the course, on the frames or off them. On an own file only
// boxes of the run a heat is due for are marked, in either mode: run 2 once run 1 of the heat counts
// as run; a target off the frames or in a run not due yet marks no box. A course that is busy or
// whose finish is pending keeps its target (heat by its place in the bracket, run, racer, or the
// place it waits for; ZielBleibt); its box shows the running time only while it is empty. From
// `PSLesequelle::Liste` nothing is read: the places come from the list's pictures. A file that fails
// leaves the targets as they were.
void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats,
                         const std::function<QString(int, int, int)>& texte, PSLesequelle quelle = PSLesequelle::Datei);

// The courses' targets from the list's pictures alone (the file cannot be read), and the frames'
// marking colours after them: a box is marked where a frame shows the target's racer in the run due.
void PSZieleAusListe(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats);

// The index in Heatliste of a course's target heat, found by its place in the bracket once the list
// was read again or sorted anew; -1 when the list no longer holds it. A target without a place
// (rennen 0) is taken by its index.
int PSZielheatIndex(const Torvidazustand& z, const Kursziel& k);

// The course racer `startnr` rides in the run now due, in the first open heat off the frames (the
// heats at `heats`) that holds him (a Microgate start of a racer not on show); empty for none.
QString PSKursAusserhalb(Torvidazustand& z, const PSRahmenheats& heats, int startnr);

// The courses' targets as the marking sets them, without any frame on show. From the list's
// pictures where the file cannot be read: a time given up then still passes its racer by, and the
// course's next time goes to the racer this station knows runs next there.
void PSKurszieleSuchen(Torvidazustand& z, PSLesequelle quelle = PSLesequelle::Datei);

// The heat list is out of date (ListeVeraltet): the targets come from the file as it is once read again.
bool PSListeVeraltet(const Torvidazustand& z);
// The heat list holds what the file holds: no other connection wrote since it was read (ListeAktuell).
bool PSListeAktuell(const Torvidazustand& z);

// Before a device time's store step, in its transaction: with the list out of date and the course's
// target to be chosen anew (ZielNeuWaehlen), the list read again and the targets chosen from the file
// as it is now; a target whose place a line given up or held took is chosen anew as well. Whether the
// list was read again.
bool PSKurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs);

// The racers of the frames in the order a Microgate start looks for its start number (frames 1 to
// 4, the left racer first), each on the course his half shows: the colour of the run now due,
// which changes once run 1 is complete. A half without a course (no racer, out in run 1, heat
// decided) is left out, so the search goes on to a frame where that racer still has a run.
std::vector<AngezeigterLaeufer>
PSAngezeigteLaeufer(const Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats);
