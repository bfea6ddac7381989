#pragma once
// The loaded points list as the editing screens use it: is one loaded and what is it called, its
// associations, and the look-up of a new racer while it is typed.
#include "participants/teilnehmerzeile.h"

#include <QString>
#include <QStringList>
#include <vector>

class Verbindung;

struct Punktelisteninfo {
    bool vorhanden = false;
    QString titel; // "DSV-Punkteliste vom 01.10.2024", "Punkte- / Namenliste", or empty
};
Punktelisteninfo PunktelisteErkennen(Verbindung& v);

// The list's associations, trimmed, in order.
QStringList PunktelistenVerbaende(Verbindung& v);

// Look-up key of a row: surname|first name|sex|year (only when four digits)|club|association.
QString Suchschluessel(const Teilnehmerzeile& zeile);

inline const QString SuchreihenfolgeNamen =
    QStringLiteral(" order by nachname collate DEUTSCH,vorname collate DEUTSCH");

// One hit; the cells of `PktTabelle` by its column keys.
struct Treffer {
    QString name, geschlecht, jahrgang, punkte, code, nachname, vorname, verein, verband, punktesort;
};
// Column keys of `PktTabelle`, in column order.
const QStringList& PktSpalten();
const QString& Trefferfeld(const Treffer& t, const QString& spalte);
// The points a taken hit brings into the row: a team member the list's points (9999,99, the
// list's "none", counts 1000,00), a parallel-slalom racer only under seeding by points (1, 4).
QString TrefferPunkte(const Treffer& t, Teilnehmerschirm schirm, int auslosungnach);

// Entries (never the header row) whose texts begin with the row's texts, without regard to case,
// and whose sex and four-digit year equal the row's; `reihenfolge` is one of the order clauses
// of TrefferSortierung.
std::vector<Treffer> PunktelisteSuchen(Verbindung& v, const Teilnehmerzeile& zeile, const QString& reihenfolge);

// A typed text as a LIKE prefix pattern with `\` as escape, so % and _ match themselves.
QString PraefixMuster(const QString& text);

// A header click on a list: the column that orders the rows (from 0), the direction, and for the
// hit list the order clause of the following queries.
struct Sortierung {
    int spalte = 0;
    bool absteigend = false;
    QString reihenfolge;
};
Sortierung TrefferSortierung(int spalte);
Sortierung TmgSortierung(int spalte);
