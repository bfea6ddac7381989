#pragma once
// Racers of a race held with the other program, taken over as the participants of one group of a
// parallel slalom: the fastest of one discipline, of all racers or of one category, class group or
// class, each with that race's time as qualification time. The other file is only read.
#include "app/zustand.h"
#include "import/importregeln.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Verbindung;

struct Kandareldisziplin {
    int dtyp = 0;
    QString name;
    QString kuerzel; // suffix of its start-number and points columns ("sl" for startnrsl, pktesl)
};

// The suffix of a discipline name, empty for a name the table does not know.
QString Disziplinkuerzel(const QString& dname);

// Opens the chosen file for reading. Nothing, with the warning text in `meldung`, when it is not a
// file of the other program (a Jet file is refused as opening refuses it).
std::shared_ptr<Verbindung> KandareldateiOeffnen(const QString& pfad, QString& meldung);

// The groups of the open file that no participant refers to yet, ordered by `sort`.
std::vector<Gruppeneintrag> LeereGruppen(Verbindung& bewerb);
// The active disciplines of the other file, ordered by type.
std::vector<Kandareldisziplin> KandarelDisziplinen(Verbindung& imp);

enum class Kandarelauswahl { Alle = 1, Kategorie = 2, Gruppe = 3, Klasse = 4 };
// The names offered for a kind of selection (categories that have racers, class groups, classes).
QStringList KandarelNamen(Verbindung& imp, Kandarelauswahl art);

struct Kandarelimport {
    bool mitGruppen = false;
    Gruppeneintrag gruppe; // the target group when the file has groups
    int anzahl = 32;       // most racers taken
    Kandareldisziplin disziplin;
    Kandarelauswahl auswahl = Kandarelauswahl::Alle;
    QString name; // the chosen category, class group or class
};

inline const QString KandarelTitel = QStringLiteral("Importieren Teilnehmer aus Kandarel-Bewerb");

// Selects and stores the racers in one transaction; a refused row stores none of them.
Importergebnis KandarelTeilnehmerUebernehmen(Verbindung& bewerb, Verbindung& imp, const Kandarelimport& auswahl);
