#pragma once
// Which time boxes of the parallel-slalom timing screen take the next device time of each course:
// marks them light red / light blue in the frame images and sets `ZielfeldRot`, `ZielfeldBlau`,
// `AutoRennen`, `AutoLauf` and each course's target `ZielRot` / `ZielBlau` for the device side,
// which stores a course's time exactly where its box is armed. Offline it only removes the markings.
#include "devices/geraeteziel.h"
#include "devices/telegramm.h"
#include "timing_ps/heatrahmen.h"

#include <functional>

// "AUTOMATISCH": the heat of Heatliste (-1: none) and the run that take the next device time. Own
// file: the first open heat, or with two runs, once it has its first run, the first heat of the
// same round still without its first run. File of the other program: the first heat with a racer
// without any time, else the first with a racer who has run 1 only. The marking and the device
// road both ask here.
struct PSZielheat {
    int heat = -1;
    int lauf = 1;
    // No heat: the next one of a later round cannot exist yet, since a heat before it counts as run
    // without being decided and waits for the times of these racers to be typed.
    bool wartet = false;
    QStringList wartetAuf{};
};

PSZielheat PSZielheatSuchen(const Torvidazustand& z, PSLesequelle quelle = PSLesequelle::Datei);

// `bilder[n - 1]` is frame n, showing heat `erstes` + n - 1 (a picture of another heat counts as
// none). `texte(rahmen, lauf, seite)` gives the text of a time box as stored, or a time being typed
// there. On an own file only boxes of the run a heat is due for are armed, in either mode: run 2
// once run 1 of the heat is complete. A target heat off the frames is worked out from the file: no
// box is marked, but the courses' targets are set; so is a racer announced in "STARTNR" whose heat
// is off the frames. A course that is busy or whose finish is pending keeps its target (heat by its
// place in the bracket, run, racer; ZielBleibt); its box shows the running time only while it is
// empty. Automatic mode passes by a racer whose time was not stored (Verbraucht): the heat counts as
// run for him, and when his box is in the target heat his course takes the next open heat's racer.
// From `PSLesequelle::Liste` nothing is read: the heats off the frames come from the list's pictures.
// A file that fails leaves the targets as they were.
void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
                         const std::function<QString(int, int, int)>& texte, PSLesequelle quelle = PSLesequelle::Datei);

// The courses' targets from the list's pictures alone (the file cannot be read), and the frames'
// marking colours after them: a box is marked where a frame shows the target's racer in the run due.
void PSZieleAusListe(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes);

// The index in Heatliste of a course's target heat, found by its place in the bracket once the list
// was read again or sorted anew; -1 when the list no longer holds it. A target without a place
// (rennen 0) is taken by its index.
int PSZielheatIndex(const Torvidazustand& z, const Kursziel& k);

// The course racer `startnr` rides in the run now due, in the first open heat off the frames that
// holds him (a Microgate start of a racer not on show); empty for none.
QString PSKursAusserhalb(Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, int startnr);

// The courses' targets as the marking sets them, without any frame on show. From the list's
// pictures where the file cannot be read: a time given up then still passes its racer by, and the
// course's next time goes to the racer this station knows runs next there.
void PSKurszieleSuchen(Torvidazustand& z, PSLesequelle quelle = PSLesequelle::Datei);

// The heat list is out of date (ListeVeraltet): the targets come from the file as it is once read again.
bool PSListeVeraltet(const Torvidazustand& z);

// Before a device time's store step, in its transaction: with the list out of date and the course's
// target to be chosen anew (ZielNeuWaehlen), the list read again and the targets chosen from the file
// as it is now; a target whose earlier time was not stored is chosen anew as well.
void PSKurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs);

// The racers of the frames in the order a Microgate start looks for its start number (frames 1 to
// 4, the left racer first), each on the course his half shows: the colour of the run now due,
// which changes once run 1 is complete. A half without a course (no racer, out in run 1, heat
// decided) is left out, so the search goes on to a frame where that racer still has a run.
std::vector<AngezeigterLaeufer> PSAngezeigteLaeufer(const Torvidazustand& z,
                                                    const std::array<Heatrahmenbild, 4>& bilder);
