#pragma once
// The running order of each course, for both kinds of competition and both timing screens. A course's
// racers ride in the list's own order of places: the heats or races round by round across groups and
// placement brackets, in a heat of two runs the round's run 1 before its run 2, in a team race pair
// by pair, in the other program's file every racer's run 1, pair by pair, before any run 2; the
// places of heats not listed yet (a heat before them waits for a time to be typed or decided)
// included. In automatic mode every finish line of a course takes the next place that has no result
// and is not taken by an earlier line, whatever becomes of it: stored, given up, or held until its
// heat is listed and then stored for the racer the file has there. A line given up or held is noted
// against its place (Platzvermerk, devices/uebergangene.h), so that no later line ever takes the
// place of an earlier one. The target searches of both screens, the runs counted as run, the title,
// the notice and the box of closing ask here.
#include "app/zustand.h"
#include "bracket/baummodell.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The races of the open file's bracket that will be run, from its draw: by round, the first round
// first, each round in the order of the lists.
struct Laufplan {
    struct Rennen {
        Rennidentitaet rennen;
        int gsort = 0;
        std::vector<Rennidentitaet> zubringer; // the races whose winner or loser rides it
    };
    std::map<int, std::vector<Rennen>, std::greater<>> runden;
};

// The plan of the open file (parallel slalom or team; none for the other program's file), read once
// per reading of the list; `Torvidazustand::Rennplan` keeps it until the list is read again. A file
// that cannot be read gives an empty plan for now.
const Laufplan& LaufplanVon(Torvidazustand& z);
// The list was read anew: the plan is read again when next asked (another station may have drawn).
inline void LaufplanVergessen(Torvidazustand& z) { z.Rennplan.reset(); }

// One place of a listed heat or race as its kind knows it: who is there and whether it has a result.
struct Platzstand {
    Laufplatz platz;
    int id = 0; // the racer there (0: nobody placed)
    int startnr = 0;
    int id_team = 0;
    int seite = 0; // where the list holds him: heat slot 1 or 2, team side 1 or 2
    QString name;
    // His own result in this run or a later one (he cannot still be on his way in a run he has
    // ridden past), in timing mode "D" either racer's, or the heat or race decided.
    bool ergebnis = false;
    // A result of this very run (timing mode "D": of the heat's run), or the heat or race decided:
    // nothing of it is left to be typed.
    bool eigenes = false;
};

// Every place of the listed heat or race at index `i` of the list, as the file holds it now or as the
// list's picture of it has it: a kind's timing folder reads it (a file that fails throws).
using Platzleser = std::function<std::vector<Platzstand>(int i)>;
// The same reader keeping what it read: one marking asks for a heat's or race's places twice (what
// ends entries, what each course takes next), and the file is read once. For one marking only.
Platzleser EinmalLesen(Platzleser leser);

// A file of the other program opened for timing (neither a parallel slalom nor a team event of ours).
bool KandarelDatei(const Torvidazustand& z);
// Timing mode "D": one line carries a heat's run on both courses, so its two places are one.
bool Differenzmodus(const Torvidazustand& z);
// Whether two places are one: the same heat or race, run and pair, and the same course or a run of
// timing mode "D".
bool DerselbePlatz(const Torvidazustand& z, const Laufplatz& a, const Laufplatz& b);

// A course's next place.
struct Kursplatz {
    bool gefunden = false;
    Platzstand stand;          // its place, and its racer where its heat is listed
    int listenindex = -1;      // -1: not listed yet: a line for it is held
    QStringList wartetAuf;     // not listed: the racers whose times are to be typed first (line given up)
    QStringList kommtNoch;     // the racers whose times may still come from their course
    QStringList unentschieden; // and the heats or races before it that wait for a decision
    bool bekannt() const { return gefunden && listenindex >= 0; }
};
struct Kursplaetze {
    Kursplatz rot, blau;
    Kursplatz& von(bool r) { return r ? rot : blau; }
};

// The next place of each course asked for: the first of its running order without a result that no
// line given up or held has taken. Reads the listed heats or races through `leser` as far as needed.
Kursplaetze NaechstePlaetze(Torvidazustand& z, const Platzleser& leser, bool rot = true, bool blau = true);

// What a course in automatic mode takes now: the place it waited for (`gewartet`), once its heat or
// race is listed with its racer, or else, while it is `frei`, its next place `naechster`. A place
// whose heat or race is not listed or whose racer is not known keeps the course waiting: its place
// and the reason go to `z` (`wartet`). No place: nothing to arm.
struct Kurswahl {
    std::optional<Kursplatz> platz;
    bool wartet = false;
};
Kurswahl KursplatzWaehlen(Torvidazustand& z, bool rot, const Laufplatz& gewartet, bool frei,
                          const Kursplatz& naechster);

// The place each course waits for in automatic mode (its heat or race not listed yet), kept while
// its finish is on its way or waits for the file (`belegt`) and no racer holds the course
// (`halten`) and no line has taken it since; with its reason, which goes for every other course.
// The places leave `z`: the marking sets them anew.
std::array<Laufplatz, 2> WarteplaetzeBehalten(Torvidazustand& z, const std::array<bool, 2>& halten,
                                              const std::array<bool, 2>& belegt);

// The place in the listed heat or race at index `i` where `platz` is, with its racer (nothing when
// the list lacks it).
std::optional<Platzstand> PlatzImRennen(const Torvidazustand& z, int i, const Laufplatz& platz,
                                        const Platzleser& leser);
// The racer the list holds at a place, from the list's picture alone (`ergebnis` not known: false);
// nothing when the list lacks its heat or race.
std::optional<Platzstand> PlatzInListe(const Torvidazustand& z, const Laufplatz& p);
// The index of the listed heat or race of a place; -1 when the list lacks it.
int ListenindexVon(const Torvidazustand& z, const Laufplatz& p);
// Whether the heat or race of a place can still come: listed, or of the plan with a heat or race
// before it not decided yet. True while the plan cannot be read (nothing is known then).
bool PlatzKommtNoch(Torvidazustand& z, const Laufplatz& p);

// The place a course's target stands for: a heat's run on the course, a team racer's pair on it.
Laufplatz PlatzVon(const Kursziel& k, QChar kurs);
// The same, with the racer's side where the file is the other program's (his place is his there, on
// the course he rides in that run).
Laufplatz PlatzVon(const Torvidazustand& z, const Kursziel& k, QChar kurs);
Laufplatz PlatzVon(const TeamKursziel& k);
// The place course `kurs` ("r", "b") takes its next line at now, as the marking armed it (its racer's
// place, or in automatic mode the place it waits for); none without.
Laufplatz KursPlatz(const Torvidazustand& z, const QString& kurs);
// That place with the racer the listed heat or race has there (read through `leser`); not listed:
// `listenindex` -1. Nothing found without a place.
Kursplatz KursplatzStand(const Torvidazustand& z, const QString& kurs, const Platzleser& leser);
// Whether a line given up or held has taken the place course `kurs` ("r", "b") is armed for now.
bool KursplatzVergeben(const Torvidazustand& z, const QString& kurs);

// "Startnummer 8 (rot)", as the title and the reasons name a racer on his course.
QString LaeuferAufKurs(int startnr, QChar kurs);
// "Finale um Platz 3, Lauf 2, rot": where a place is, for the notice.
QString PlatzText(const Torvidazustand& z, const Laufplatz& p);
