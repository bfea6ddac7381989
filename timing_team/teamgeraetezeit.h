#pragma once
// Filing a time a device measured in a team race: the racer the course was armed for, and his row
// through the race's own store step (LaeuferergebnisSpeichern), in one transaction with the pair
// point, the race's result and the bracket, as a typed time is. A time that belongs nowhere, or to
// a racer who already has a result there, is not stored, and the result says why, for the screen
// and the COM log: a device time never overwrites a result. Redisplaying is the screen's step.
#include "app/rennliste.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "devices/onlinezeit.h"

#include <optional>

struct Torvidazustand;

// A course's target as the line found it, before its store step chose anew: the racer and his race
// as the list held it then. In start-number mode a finish that then has no box says what the file
// changed for that racer since, not that no box is marked.
struct TeamKursVorher {
    TeamKursziel ziel;
    std::optional<TeamRennen> rennen;
};

// The racer the marking armed the course for (`TeamZielRot` / `TeamZielBlau`), in either mode;
// "STARTNR" takes the time only with his start number. Never another racer: a racer who left the
// race, or whose row was filled meanwhile, leaves the time to the notice with that reason. The pair
// point is decided against the opponent's row as the file holds it.
// `versuch` says which place of the course's running order the line took and whose it is, as far as
// the step came; a course whose next place is in a race not listed yet holds the line (`gehalten`).
Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch,
                          const TeamKursVorher& vorher = {});
// A device time's store step as one transaction: with the list out of date and the course's target
// to be chosen anew (ZielNeuWaehlen), the list is read again and the target chosen from the file as
// it is now, as a start line has; a target whose earlier time was not stored is chosen anew as well.
// Then OnlineZeitTeam, whose result says `neuGelesen` also when the list was read again here. On a
// failure the list and the targets stay as they were and the database error is thrown on.
Zeitablage GeraetezeitTeamSpeichern(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, Unterwegs unterwegs);
// A line held for the place of `v` (its race is listed now): stored for the racer the list has
// there, as any device time, the list read again first where another station wrote; refused where he
// has a result already or nobody is placed there.
Zeitablage TeamGehalteneAblegen(Torvidazustand& z, const Platzvermerk& v, Zeitversuch& versuch);
// The racer the file has at place `p` now and whether he has a row, the list read again first where
// another station wrote; nothing where the race is not listed.
std::optional<Platzstand> TeamPlatzstand(Torvidazustand& z, const Laufplatz& p);
// The place line `t` takes now and its racer, its course's target chosen anew from the file as its
// store step would, read only (Zeiterfassungsanschluss::kursplatz).
Kursplatz TeamKursplatz(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs);
// The race list is out of date (ListeVeraltet), or holds what the file holds (ListeAktuell).
bool TeamListeVeraltet(const Torvidazustand& z);
bool TeamListeAktuell(const Torvidazustand& z);
// The target of the course a line names (no course with no start number: the other course than
// the race's), null when that course has none or the line names a racer but no course.
const TeamKursziel* TeamZielFuer(const Torvidazustand& z, const Geraetezeit& t);
