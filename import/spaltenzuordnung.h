#pragma once
// The pairing of a CSV file's columns with the fields of an import: target rows in the import's
// order, the automatic pairing by heading aliases, and the first steps of every save (required
// rows, column positions, the value of a field in a data line).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

enum class Ziel {
    Gruppe,
    Team,
    Code,
    Nachname,
    Vorname,
    Geschlecht,
    Verein,
    Jahrgang,
    Verband,
    Punkte,
    Zeit,
    Setzliste,
    Teamplatz,
    PlatzImTeam,
    Startnummer
};

struct Zuordnungszeile {
    Ziel ziel;
    QString titel; // caption in the first column; the required check names the row by it
    QString excel; // heading of the paired column as written in the file; empty: not paired
    int col = -1;  // position of that column, set by SpaltenAufloesen; -1: not found
};

struct Spaltenzuordnung {
    QString importDatei;
    QString trennzeichen;
    QStringList kopf; // the heading line's fields as written
    std::vector<Zuordnungszeile> zeilen;

    // Row number (from 1) of a target; 0 when the import shows no row for it.
    int nummer(Ziel ziel) const;
    const Zuordnungszeile* zeile(Ziel ziel) const;
    bool gepaart(Ziel ziel) const;
};

QString Zieltitel(Ziel ziel);

// The rows of the names-and-points list, always these eight.
std::vector<Ziel> NamenlistenZiele();
// The rows of the participants import for the file's kind and parameters.
std::vector<Ziel> TeilnehmerZiele(bool team, int auslosungnach, int startnummernvergabe);

// At least three headings are needed; fewer (or an empty file) refuse the file.
inline constexpr int MindestSpalten = 3;
inline const QString KeineSpaltenText =
    QStringLiteral("keine Spalten gefunden, das Trennzeichen für die Spalten muss Semikolon oder Tabstopp sein");
inline const QString ImportNichtMoeglich = QStringLiteral("Import nicht möglich");

// Reads the heading line, finds the separator and pairs every row automatically. Nothing when the
// file has fewer than three headings.
std::optional<Spaltenzuordnung> ZuordnungAufbauen(const QString& kopfzeile, const std::vector<Ziel>& ziele);

// The heading that pairs a row automatically, empty when none does.
QString AutomatischePaarung(Ziel ziel, const QStringList& kopf);

// The first row (in order) that is neither paired nor optional, as the warning text that names it.
std::optional<QString> FehlendeZuordnung(const Spaltenzuordnung& z, const std::function<bool(Ziel)>& optional);

// Sets each paired row's position from the heading line of the file as read at the save (of two
// equal headings the later wins). A paired column beyond the 31st gives a warning text.
std::optional<QString> SpaltenAufloesen(Spaltenzuordnung& z, const QString& kopfzeile);

// The value of a target in a data line already cut into fields; empty for an unpaired row and
// for a field the line lacks.
QString Feldwert(const Spaltenzuordnung& z, const QStringList& felder, Ziel ziel);
