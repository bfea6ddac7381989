#pragma once
// What the team timing screen shows, computed from the stored rows: the race list, the members a
// racer slot offers, one racer slot with its stored result, and a whole race frame with its pair
// results, totals and winner. No widget: the screen shows these values as they come.
#include "app/rennliste.h"
#include "timing_team/teamwertung.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Torvidazustand;
class Verbindung;

// A team member as the racer combos offer it.
struct TeamMitglied {
    int id_teilnehmer = 0;
    int startnr = 0;
    QString text;       // "12 - Nachname Vorname"
    int geschlecht = 0; // 1 for "W", else 2
};

// Members offered per team; further members (by start number) are not offered.
inline constexpr int MaxMitglieder = 9;
inline constexpr int MaxPaare = 5;

// The members of a team that hold a start number, by start number, at most `MaxMitglieder`.
std::vector<TeamMitglied> MitgliederLesen(Verbindung& v, int id_team);

// Loads every race whose two teams are known, in key order, into `Rennliste`, and sets
// `AktuellesRennen` to the first open race, or the last race.
void RennlisteLaden(Torvidazustand& z);

// The same after a store step found the race changed elsewhere: the list follows the file, and
// `AktuellesRennen` stays on its race while that is listed. Whether races joined or left the list
// (the race picker is then filled anew). On a failure the list stays as it was.
bool RennlisteNeuLesen(Torvidazustand& z);
// The same, and the race picker filled anew where races joined or left.
void RennlisteNachDatei(Torvidazustand& z);

// A race as the file holds it now; `vorhanden` false when the file has no row for it.
struct TeamRennstand {
    bool vorhanden = false;
    int id_team1 = 0;
    int id_team2 = 0;
    std::array<int, 5> id_teilnehmer1{};
    std::array<int, 5> id_teilnehmer2{};
    QString lauf;
    QList<TeamZeitzeile> zeiten; // by team and racer
};
TeamRennstand RennstandLesen(Verbindung& v, const TeamRennen& e);

// Entry `i` of `Rennliste` takes the racers, course and rows the file holds while the file holds its
// teams (other teams change the list itself: the entry keeps the listed ones, and the next step
// finds the race changed). Whether it did.
bool EintragNachDatei(Torvidazustand& z, size_t i);

// After a store step of this station on race `gespeichert`, inside its transaction: that race
// and every listed race of its group's later rounds (where the bracket engine carries teams and
// racers) take their teams, racers, course and rows from the file, as the step left them.
void RennenNachDatei(Torvidazustand& z, const TeamRennen& gespeichert);

// Whether entry `i` of `Rennliste` has all its results, and whether it is undecided with them all
// (TeamRennen::unentschieden), noted in the list's journal.
void ErledigtSetzen(Torvidazustand& z, size_t i, bool erledigt, bool unentschieden = false);

// "Heats gefahren / offen:   n / m", empty while it would say nothing sensible. The rows are those
// counted when the list was last read, with this station's steps since.
QString HeatAnzahlText(Torvidazustand& z);

// Name of a time box, "Heat1Zeit2l".
QString Zeitfeldname(int rahmen, int position, int seite);

// One racer slot as shown.
struct Laeuferfeld {
    QStringList laeufer{QStringLiteral(" ")}; // entries of the racer combo
    int laeuferIndex = 0;
    bool platziert = false;   // the slot's racer is offered and selected
    bool laeuferFest = false; // the combo holds only the placed racer: it may no longer change
    int ergcode = 0;          // selected outcome
    bool aussAktiv = true;
    QString zeittext;
    bool zeitGesperrt = false;
    bool eingabefarbe = false; // open for a typed time (tooltip colour)
    Laeuferwerte werte;
};

struct Feldlage {
    bool online = false;
    int zeitIndex = ErgHandzeit;
    int startnummernvergabe = 0;
    // The racers whose time box the operator opened for typing ("Zeit") and has not left: their
    // boxes open, by the racer, not by the box that showed him then.
    std::vector<TeamLaeuferort> geoeffnet;
};

// Fills one slot from the member list (`geschlecht` the gender the pair requires, 0 any) and the
// racer's stored rows. Reads only.
Laeuferfeld LaeuferfeldFuellen(Verbindung& v, const TeamRennen& e, int seite, int position, int geschlecht,
                               const std::vector<TeamMitglied>& mitglieder, const Feldlage& lage);

// One race frame as shown.
struct Rennanzeige {
    QString titel;
    QString team1, team2; // "Team 3\nName"
    std::vector<std::array<Laeuferfeld, 2>> paare;
    std::vector<std::array<QChar, 2>> kurs; // 'r', 'b'
    std::vector<TeamMitglied> mitglieder1, mitglieder2;
    Rennwertung wertung;
    bool wechselSichtbar = false;
    bool wechselAktiv = false;
    bool gesperrt = false;       // racers of the race have results in the next round
    std::vector<bool> paarAktiv; // outcome combos and time boxes of the pair can be used
    bool penaltyUngueltig = false;
    // The race as the frame shows it: what a step begun on the frame is checked against.
    TeamRennen bild;
};

// The race at `rennindex` of `Rennliste` as a frame shows it, read at one moment, the time boxes of
// the racers at `geoeffnet` open for typing (Feldlage). Writes nothing; the entry takes the racers,
// course and rows shown while the file holds its teams. The caller applies the race's `erledigt`.
Rennanzeige RennanzeigeBerechnen(Torvidazustand& z, int rennindex, const std::vector<TeamLaeuferort>& geoeffnet = {});

// The race's result from its stored rows, as any display would work it out.
Rennwertung RennenBewerten(Torvidazustand& z, const TeamRennen& e);
