#pragma once
// What is stored for the racers of one heat, read the way the timing screen shows it (left racer
// first), and the heat result written back: `sieger` and the bracket engine.
#include "app/zustand.h"
#include "timing_ps/heatergebnis.h"

class Verbindung;
class Zeile;

// One racer's stored result of one run: pszeiten, or tblZeit on a file of the other program
// (ergcode 0 to 3, its netto turned into seconds; no time with an out code).
struct PSLaufzeile {
    bool vorhanden = false;
    int ergcode = 0;
    double zeit = 0;    // official time in seconds
    double zeit_el = 0; // device time (own files)
};
PSLaufzeile PSLaufLesen(Verbindung& v, bool kandarel, const HeatEintrag& heat, int id_teilnehmer, int durchgang);

// Participant 1 of the heat as drawn (psheats.id_teilnehmer1). Score codes are stored in that order.
int PSHeatTeilnehmer1(Verbindung& v, const HeatEintrag& heat);

// "1:0" and "0:1" exchanged; every other code as it is.
inline int ScorecodeSpiegeln(int code) { return code == 4 ? 6 : code == 6 ? 4 : code; }

// The penalty of the event in hundredths; nothing when its text cannot be read.
std::optional<std::int64_t> PSPenalty(const Torvidazustand& z);

// What the file holds of the heat now. Own files: places, course, winner, every result row. A file
// of the other program: the pair's slalom rows of tblZeit (it holds no course and no winner).
PSDateibild PSDateibildLesen(Verbindung& v, bool kandarel, const HeatEintrag& heat);
// A pair's picture from its racers' tblZeit rows (columns teilnehmer, durchgang, ergcode, netto),
// read once for a whole list.
PSDateibild KandarelDateibild(const HeatEintrag& heat, const std::vector<PSZeitbild>& zeilen);
// One tblZeit row as a picture keeps it: the time as the frame shows it, and as stored.
PSZeitbild KandarelZeitbild(const Zeile& r);
// A racer's slalom times by his rows: one out in run 1 has no run 2 and counts 2.
int KandarelZeitenVon(const std::vector<PSZeitbild>& zeilen, int teilnehmer);

// The inputs of the heat result from a picture of the file, with the heat's left racer
// (`id_teilnehmer1` of the entry) on the left and score codes from the left racer's view; a pair of
// the other program's file with its two runs.
HeatEingabe PSHeatEingabeAusBild(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& bild,
                                 std::int64_t penalty);

// The same from the stored rows, read in one query.
HeatEingabe PSHeatEingabeLesen(const Torvidazustand& z, Verbindung& v, const HeatEintrag& heat, std::int64_t penalty);

// One of the heat's racers has a result in a later race of the group (any bracket): the heat can
// no longer change.
bool PSHeatGesperrt(Verbindung& v, const HeatEintrag& heat);
// The same as the store step says it: which racer, which race, what to do; empty when not locked.
QString PSHeatSperre(Verbindung& v, const HeatEintrag& heat);

// The store step's first question, inside its transaction: do the heat's places in the file still
// hold the racers of the entry (either side)? On a file of the other program: are they still
// active slalom racers with the start numbers the pair was made of? Empty when so; otherwise what
// the operator is told, with who is in the heat now.
QString PSHeatGeaendert(Verbindung& v, bool kandarel, const HeatEintrag& heat);
// The next question: does the file hold the heat exactly as the screen last read it
// (`heat.dateibild`)? Empty when so, or when the entry was never read from the file; otherwise what
// changed, for the operator. With two runs a row is named with its run.
QString PSHeatInhaltGeaendert(const Torvidazustand& z, const HeatEintrag& heat);
// The same against `jetzt`, what the file holds now. `nurLaeufer` (an id, 0 for none): a step for
// that racer alone asks only about the heat's places and course and his own rows.
QString PSInhaltGeaendert(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& jetzt, int nurLaeufer);
// Racer `id`'s row of run `durchgang` as the operator is told it changed since the picture; empty
// when it did not.
QString PSZeileGeaendert(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& jetzt, int durchgang,
                         int id);
// Racer `id`'s rows of a picture, by run.
std::vector<PSZeitbild> PSZeilenVon(const PSDateibild& b, int id);
// His row of run `durchgang`; nullptr for none.
const PSZeitbild* PSZeileVon(const PSDateibild& b, int durchgang, int id);

// Complete heat of an own file: `sieger` into psheats and winner and loser (0 and 0 when undecided,
// 999 and 0 for a dead heat) to the bracket engine, together in one transaction.
void PSHeatErgebnisWeitergeben(Torvidazustand& z, const HeatEintrag& heat, const HeatErgebnis& ergebnis);

// The racers of an entry exchanged, as the frame arranges them to put a course on the left.
void PSHeatTauschen(HeatEintrag& h);
