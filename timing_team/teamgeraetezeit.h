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
// The target of the course a line names (no course with no start number: the other course than
// the race's), null when that course has none or the line names a racer but no course.
const TeamKursziel* TeamZielFuer(const Torvidazustand& z, const Geraetezeit& t);
