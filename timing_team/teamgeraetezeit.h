#pragma once
// Filing a time a device measured in a team race: the racer the course was armed for, and his row
// through the race's own store step (LaeuferergebnisSpeichern), in one transaction with the pair
// point, the race's result and the bracket, as a typed time is. A time that belongs nowhere, or to
// a racer who already has a result there, is not stored, and the result says why, for the screen
// and the COM log: a device time never overwrites a result. Redisplaying is the screen's step.
#include "devices/onlinezeit.h"

struct TeamKursziel;
struct Torvidazustand;

// The racer the marking armed the course for (`TeamZielRot` / `TeamZielBlau`), in either mode;
// "STARTNR" takes the time only with his start number. Never another racer: a racer who left the
// race, or whose row was filled meanwhile, leaves the time to the notice with that reason. The pair
// point is decided against the opponent's row as the file holds it.
Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t);
// The courses whose racer was on his way (started, his finish not yet come) when a device line came.
struct Unterwegs {
    bool rot = false;
    bool blau = false;
};
// A device time's store step as one transaction: a finish whose course's racer was not on his way
// when its line came, in "AUTOMATISCH" with the list out of date (another connection wrote since it
// was read whole), has its course's target chosen anew from the file as it is now, the list read
// again, as a start line has; a course whose racer is on his way keeps the target his start took.
// Then OnlineZeitTeam, whose result says `neuGelesen` also when the list was read again here. On a
// failure the list and the targets stay as they were and the database error is thrown on.
Zeitablage GeraetezeitTeamSpeichern(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs);
// Automatic mode while connected: another connection wrote to the file since the list was read
// whole (or a list put back no longer says when it was read). False when the file cannot say.
bool TeamListeVeraltet(const Torvidazustand& z);
// The target of the course a line names (no course with no start number: the other course than
// the race's), null when that course has none or the line names a racer but no course.
const TeamKursziel* TeamZielFuer(const Torvidazustand& z, const Geraetezeit& t);
