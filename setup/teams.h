#pragma once
// The teams of a team event as the teams screen edits them: read with member counts and team points,
// checked in list order, rewritten in one transaction with ids and team numbers kept.
#include "setup/gruppen.h"

#include <vector>

struct Teamkontext {
    bool mitGruppen = false; // the file has groups
    bool nachPlatz = false;  // the draw goes by current place (Auslosungnach 2), else by team points
    int teampunkteDamen = 2;
    int teampunkteHerren = 2;
};

// One row of the list, its ten columns.
struct Teamzeile {
    QString text; // "Gruppe: Team", or the name alone
    int damen = 0;
    int herren = 0;
    QString wert; // team points "1070,50", or the current place as typed
    int idGruppe = 0;
    int idTeam = 0;
    QString gruppe;   // group name; empty without a group
    QString name;     // as loaded or exactly as typed
    QString sortText; // points with four digits before the comma ("0012,50"), the place with two ("05")
    int teamnr = 0;
};

inline constexpr int MaxTeamsJeGruppe = 32;
inline constexpr double PunkteJeFehlendemPlatz = 1000.0;

struct Teamwertung {
    int damen = 0;
    int herren = 0;
    double punkte = 0;
};
// The points of the best counted women plus the best counted men, lower is better, 1000 for every
// counted place a team cannot fill. `damen` and `herren` in any order.
Teamwertung TeampunkteBerechnen(std::vector<double> damen, std::vector<double> herren, int zaehlenDamen,
                                int zaehlenHerren);

QString PunkteText(double punkte);                              // "0.00" with a decimal comma
QString PunkteSortText(double punkte);                          // "0000.00" with a decimal comma
QString PlatzSortText(const QString& platz);                    // "00"; a text that is no number stays as it is
QString Zeilentext(const QString& gruppe, const QString& name); // "Gruppe: Name", the name alone without group

// The teams ordered by their group's sort (teams without a group first), then by name.
std::vector<Teamzeile> TeamsLesen(Verbindung& v, const Teamkontext& k);

// The current place as stored: a whole number 0 to 99; nullopt for anything else.
std::optional<int> PlatzWert(const QString& text);

// The checks of the save, rows in list order; the first failure.
std::optional<Ablehnung> TeamsPruefen(const std::vector<Teamzeile>& zeilen, const Teamkontext& k);

// Deletes every team and inserts the rows in list order; all or nothing.
void TeamsSchreiben(Verbindung& v, const std::vector<Teamzeile>& zeilen, const Teamkontext& k);
