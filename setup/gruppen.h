#pragma once
// The groups of a competition file as the group screens edit them: read with their counts, checked
// in list order, and rewritten in one transaction with every id kept.
#include "app/ablehnung.h"
#include "platform/datenbank.h"

#include <QString>
#include <optional>
#include <vector>

struct Gruppenzeile {
    QString name;      // as shown
    QString startnrAb; // parallel slalom: the text of "St-Nr ab"; empty for none
    int anzahl = 0;    // participants (PS) or teams (team) of the group when the screen opened
    int id = 0;
};

// The rows of `gruppen` ordered by sort, names without outer blanks, "St-Nr ab" empty for null or 0.
std::vector<Gruppenzeile> GruppenLesen(Verbindung& v, bool ps);

// "St-Nr ab" as a number: nullopt for an empty text; -1 for a text that is no whole number 0 to 999.
std::optional<int> StartnrAbWert(const QString& text);

// The checks of the save, rows in list order; the first failure.
std::optional<Ablehnung> GruppenPruefen(const std::vector<Gruppenzeile>& zeilen, bool ps);

// Deletes every group and inserts the named rows in list order, sort 1, 2, 3, ...; all or nothing.
void GruppenSchreiben(Verbindung& v, const std::vector<Gruppenzeile>& zeilen, bool ps);
