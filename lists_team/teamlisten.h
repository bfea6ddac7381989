#pragma once
// The rows the team lists show, read once for the screens and the printers alike: the groups that
// have teams, the races of a group with their team and pair lines, the members of a group's teams.
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "lists_team/teilnehmerergebnis.h"

#include <QString>
#include <vector>

class Verbindung;

// The groups whose id occurs in teams, by sort.
std::vector<Gruppeneintrag> TeamGruppenLaden(Verbindung& v);

// One pair of racers, both placed.
struct TeamPaar {
    TeamTeilnehmerErgebnis links;  // racer of team 1
    TeamTeilnehmerErgebnis rechts; // racer of team 2
    QString punkte;                // "1 : 0", "1 : 1"; empty while neither has the point
};

// One race whose two teams are known, as the pairing lists show it.
struct TeamPaarung {
    Rennidentitaet rennen;
    QString bezeichnung; // "1/4 Finale  –  Rennen 3", "Finale um Platz 3"
    QString teamname1;   // trimmed as stored
    QString teamnr1;
    QString teamname2;
    QString teamnr2;
    QString zeit1; // team times; empty while 0
    QString zeit2;
    QString punkte; // "3 : 2"; empty while neither team has a pair
    bool sieger1 = false;
    bool sieger2 = false;
    std::vector<TeamPaar> paare;

    QString team1() const { return teamname1 + QStringLiteral("  (") + teamnr1 + QLatin1Char(')'); }
    QString team2() const { return QLatin1Char('(') + teamnr2 + QStringLiteral(")  ") + teamname2; }
};

// The races of a group whose teams are both known: earliest round first, within a round the
// placement brackets from the highest place down, the main bracket last.
std::vector<TeamPaarung> TeamPaarungenLesen(Verbindung& v, int id_gruppe);

// One member of a team of a group, with its team.
struct TeamlistenMitglied {
    int id_team = 0;
    QString teamname; // trimmed
    QString teamnr;   // empty for 0 or none
    QString nummer;   // start number, else position within the team, else empty
    QString name;     // "Nachname Vorname", both trimmed
    QString geschlecht;
    QString jahrgang;
    QString verein;  // trimmed
    QString verband; // trimmed
    QString punkte;  // "12,50"; empty when none
};

// Members of the group's teams in team order; within a team by start number (or, with
// `nrImTeamZuerst`, by position within the team first), women before men, points, name.
std::vector<TeamlistenMitglied> TeamMitgliederLesen(Verbindung& v, int id_gruppe, bool nrImTeamZuerst);
