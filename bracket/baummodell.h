#pragma once
// The knockout bracket as every part of the program sees it: how a race is identified, keyed,
// captioned, where its winner and loser go, how a group is seeded and how many heats it runs.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A race: group, round of the last N, bracket (1 main, p placement bracket for place p), race
// number within the round counted from the top of the chart.
struct Rennidentitaet {
    int id_gruppe = 0;
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
    bool operator==(const Rennidentitaet&) const = default;
};

// Slot values beside an id (Platzkennung).
inline constexpr int PlatzNochOffen = -1; // the race feeding the slot is not decided
inline constexpr int PlatzLeer = 0;       // a bye

// A slot of a race.
struct Rennziel {
    Rennidentitaet rennen;
    int slot = 1; // 1 or 2
    bool operator==(const Rennziel&) const = default;
};

// Where winner and loser of a decided race go; no loser target when the loser is not carried on.
struct Weiterleitungsziele {
    Rennziel sieger;
    std::optional<Rennziel> verlierer;
};

Weiterleitungsziele Routing(const Rennidentitaet& entschieden, int ausfahrenbisplatz);

// A race that a bye decided, with its automatic winner still to be carried on.
struct Weitergabe {
    int id = 0;
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
};

// What entering one winner and one loser decided by a bye: the winner's target race, the loser's
// target race; each only when a bye decided it.
struct Folgeweitergaben {
    std::optional<Weitergabe> ausSieger;
    std::optional<Weitergabe> ausVerlierer;
};

// Twelve digits: 200 - round, group sort, 100 - bracket, race; ascending = order of the race lists.
QString Rennschluessel(int rundederletzten, int gsort, int umplatz, int rennen);

// "Gruppe A:  " (two blanks); empty without a group name.
QString Gruppenpraefix(const QString& gruppenname);

// The team timing screen writes its own list with a plain hyphen; everything the engines write
// carries the en dash.
enum class Strichform { Gedankenstrich, Bindestrich };

// "Finale", "Finale um Platz 3", "1/4 Finale  –  Rennen 3", "1/2 Finale  –  Rennen 2 um Platz 5",
// after the group prefix.
QString Heatbezeichnung(const QString& gruppenpraefix, int rundederletzten, int umplatz, int rennen,
                        Strichform strich = Strichform::Gedankenstrich);

// "Verein (Verband)", or the one of them that is given.
QString Vereinstext(const QString& verein, const QString& verband);

// "Nachname Vorname".
QString Laeufername(const QString& nachname, const QString& vorname);

// Most participants or teams one group can hold (the largest bracket).
inline constexpr int MaxProGruppe = 32;

// Smallest of 2, 4, 8, 16, 32 that holds n entrants (n from 1 to 32).
int Baumgroesse(int n);

// The seed pairs (a_j, b_j), j = 1 .. N/2: pair j meets in race j of the first round.
const std::vector<std::pair<int, int>>& Setzpaare(int baumgroesse);

// The first round of a group, drawn from its entrants' ids in seeding order (seeds beyond them are
// byes): for every seed pair j, first a_j, then b_j is handed to `setzen` as the winner of race
// 2j - 1 or 2j of the main bracket's round of the last 2N, a round that is never stored, so that
// pair j meets in race j of the round of the last N. A group without entrants draws nothing.
void ErsteRundeAuslosen(const std::vector<int>& setzliste,
                        const std::function<void(int id, int rundederletzten, int rennen)>& setzen);

// Placement races that are run in a group of n entrants.
int Platzierungsrennen(int baumgroesse, int ausfahrenbisplatz, int n);

// Races counted for a group of n entrants: main bracket plus placement races; a group of one
// still counts one, none counts nothing. The caller multiplies by runs or starters.
int RennenDerGruppe(int ausfahrenbisplatz, int n);

// A race of a group that will be run (an entrant in each place), with the races run before it whose
// winner or loser rides it, through any race a bye decides on the way.
struct GeplantesRennen {
    Rennidentitaet rennen;
    std::vector<Rennidentitaet> zubringer;
};

// Every race of group `id_gruppe` that will be run, round by round from the first: `ersteRunde` is
// the round of the last N the draw stored, and `besetzt` says for each of its races (by number)
// which places hold an entrant rather than a bye. Which races are run follows from the draw alone:
// a race of two entrants gives an entrant to its winner's and its loser's next race, one that a bye
// decides only to its winner's.
std::vector<GeplantesRennen> GefahreneRennen(int id_gruppe, int ersteRunde,
                                             const std::map<int, std::array<bool, 2>>& besetzt, int ausfahrenbisplatz);
