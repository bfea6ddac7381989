#pragma once
// Start numbers and draw of a team event: every team is checked and seeded, gets its team number,
// its members their start numbers by the event's scheme, and every group's first round is drawn
// through the team bracket engine.
#include "platform/datenbank.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct Torvidazustand;

inline const QString TitelStartnummervergabe = QStringLiteral("Startnummervergabe nicht möglich");

// One team of a group's seeding list; the lower `setzwert`, the better the seed.
struct TeamSetzlisteneintrag {
    int id_team = 0;
    QString teamname;
    double setzwert = 0.0;
};

// The checks of one team and its seeding value: team points (the best women's and men's points
// that count, 1000 for every place nobody fills) or its current placing.
struct Teampruefung {
    std::optional<QString> ablehnung;
    double setzwert = 0.0;
};
Teampruefung TeamPruefen(const Torvidazustand& z, Verbindung& v, int id_team, const QString& teamname,
                         const Wert& aktplatz);

// The start numbers of one team's members by scheme 1 .. 7, as (id_teilnehmer, startnr), in the
// order they are given. `position` is the running number of scheme 5, kept across the teams of a
// group; members that get no number are left out.
std::vector<std::pair<int, Wert>> MitgliederNummerieren(Verbindung& v, int schema, int teamnr, int id_team,
                                                        bool importBehalten, int& position);

// Rows of teamzeiten as the file holds them now.
int TeamZeitenZaehlen(Verbindung& v);

// Times, bracket, start numbers and team numbers removed, in one transaction; then `BaumVerworfen` is told.
void TeamStartnummernEntfernen(Torvidazustand& z);

// Checks every team of every group first; a refusal returns its message and changes nothing.
// Then, in one transaction: times and bracket deleted, team and start numbers given, first
// rounds drawn, the total number of heats stored; then `BaumVerworfen` is told.
std::optional<QString> TeamStartnummernVergeben(Torvidazustand& z, bool importBehalten);
