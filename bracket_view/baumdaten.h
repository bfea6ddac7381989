#pragma once
// What a bracket shows, read from the competition file: the groups and brackets on offer, the race
// rows of one bracket and the text of each slot. Shared by the bracket view and the bracket chart.
#include "app/zustand.h"

#include <QString>
#include <optional>
#include <vector>

class Verbindung;

// Team event: teams from teamaufstellung; any other kind: participants from psheats.
bool BaumMitTeams(const Torvidazustand& z);

// Groups of the screens and printers of the kind: the counter of the groups with teams (team
// event) or participants (otherwise); 0 when the event has no groups.
int GruppenDerArt(const Torvidazustand& z);

// The groups whose id occurs in teams (team event) or teilnehmer, ordered by sort.
std::vector<Gruppeneintrag> BaumgruppenLaden(Verbindung& v, bool team);

// The brackets of a group (umplatz ascending), ending before the first bracket whose winner row
// holds a bye: that bracket has nobody in it, and the later ones neither. nullopt: every row, no
// group condition.
std::vector<int> BaeumeDerGruppe(Verbindung& v, bool team, std::optional<int> gruppe);

struct Baumzeile {
    int rundederletzten = 0;
    int rennen = 0;
    int id1 = 0; // slot 1: an id, -1 not yet known, 0 bye
    int id2 = 0;
    int sieger = 0;
};

// The races of one bracket, largest round first, then by race number.
std::vector<Baumzeile> BaumzeilenLesen(Verbindung& v, bool team, std::optional<int> gruppe, int umplatz);

// Largest round of the whole bracket table; 0 without rows.
int GroessteRunde(Verbindung& v, bool team);

// "        ---" for a bye.
inline const QString Freilostext = QStringLiteral("        ---");

// "  7 - Name" or "12 - Name": a one-character number gets two blanks before it.
QString Slottext(const QString& nummer, const QString& name);

// The text of a slot value: -1 empty, 0 the bye, an id the team's number and name or the
// participant's start number, surname and first name. An id without its row shows empty.
QString SlottextLesen(Verbindung& v, bool team, int wert);
