/*
 * Pairs the columns of a CSV file with the fields an import needs, and reads field values through
 * that pairing. ZuordnungAufbauen splits the heading line and creates one row per target, paired
 * by known headings where possible. A pairing is kept as heading text, not as a position, so
 * columns may move between the mapping and the save. At the save FehlendeZuordnung checks the
 * required rows, then SpaltenAufloesen finds the positions in the heading line read afresh.
 * Feldwert depends on that step: before it every position is -1 and every value empty.
 */
#include "import/spaltenzuordnung.h"

#include "app/programm.h"
#include "import/textdatei.h"

namespace {

// Aliases must be lower case, because ersteMitAlias lowers the heading before comparing. The
// targets with an empty list are never paired automatically; the operator has to do it.
QStringList aliase(Ziel ziel)
{
    switch (ziel) {
    case Ziel::Gruppe: return {QStringLiteral("gruppe")};
    case Ziel::Team: return {QStringLiteral("team")};
    case Ziel::Code: return {QStringLiteral("dsv-code-nr"), QStringLiteral("code"), QStringLiteral("dsv-id")};
    case Ziel::Nachname: return {QStringLiteral("name"), QStringLiteral("nachname")};
    case Ziel::Vorname: return {QStringLiteral("vorname")};
    case Ziel::Geschlecht: return {QStringLiteral("sex"), QStringLiteral("geschlecht"), QStringLiteral("kateg")};
    case Ziel::Verein: return {QStringLiteral("verein"), QStringLiteral("association")};
    case Ziel::Jahrgang: return {QStringLiteral("jahrgang"), QStringLiteral("jg"), QStringLiteral("born")};
    case Ziel::Verband:
        return {QStringLiteral("verband"), QStringLiteral("nation"), QStringLiteral("nat"),
                QStringLiteral("v/g"),     QStringLiteral("nvg"),    QStringLiteral("verbandskürzel")};
    case Ziel::Punkte: return {QStringLiteral("listenpkt"), QStringLiteral("pnt"), QStringLiteral("punkte")};
    case Ziel::Zeit: return {QStringLiteral("zeit"), QStringLiteral("gesamt")};
    case Ziel::Startnummer:
        return {QStringLiteral("startnummer"), QStringLiteral("startnr"), QStringLiteral("stnr"), QStringLiteral("no")};
    case Ziel::Setzliste:
    case Ziel::Teamplatz:
    case Ziel::PlatzImTeam: return {};
    }
    return {};
}

// The order of the columns decides, not that of the aliases: with "Nation" before "Verband" in the
// file, the target Verband gets "Nation". The heading is returned as written, since
// SpaltenAufloesen later compares it exactly.
QString ersteMitAlias(const QStringList& kopf, const QStringList& gesucht)
{
    for (const QString& feld : kopf)
        if (gesucht.contains(feld.toLower()))
            return feld;
    return {};
}

} // namespace

int Spaltenzuordnung::nummer(Ziel ziel) const
{
    for (size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].ziel == ziel)
            return static_cast<int>(i) + 1;
    return 0;
}

// The pointer leads into zeilen and is valid only until that vector changes.
const Zuordnungszeile* Spaltenzuordnung::zeile(Ziel ziel) const
{
    const int n = nummer(ziel);
    return n > 0 ? &zeilen[static_cast<size_t>(n - 1)] : nullptr;
}

bool Spaltenzuordnung::gepaart(Ziel ziel) const
{
    const Zuordnungszeile* z = zeile(ziel);
    return z && !z->excel.isEmpty();
}

QString Zieltitel(Ziel ziel)
{
    switch (ziel) {
    case Ziel::Gruppe: return QStringLiteral("Gruppe");
    case Ziel::Team: return QStringLiteral("Team");
    case Ziel::Code: return QStringLiteral("Code/DSV-Id");
    case Ziel::Nachname: return QStringLiteral("Nachname");
    case Ziel::Vorname: return QStringLiteral("Vorname");
    case Ziel::Geschlecht: return QStringLiteral("Geschlecht");
    case Ziel::Verein: return QStringLiteral("Verein");
    case Ziel::Jahrgang: return QStringLiteral("Jahrgang");
    case Ziel::Verband: return QStringLiteral("Verband/Nation");
    case Ziel::Punkte: return QStringLiteral("Punkte");
    case Ziel::Zeit: return QStringLiteral("Zeit");
    case Ziel::Setzliste: return QStringLiteral("Setzliste");
    case Ziel::Teamplatz: return QStringLiteral("Teamplatz");
    case Ziel::PlatzImTeam: return QStringLiteral("Platz im Team");
    case Ziel::Startnummer: return QStringLiteral("Startnummer");
    }
    return {};
}

std::vector<Ziel> NamenlistenZiele()
{
    return {Ziel::Code,   Ziel::Nachname, Ziel::Vorname, Ziel::Geschlecht,
            Ziel::Verein, Ziel::Jahrgang, Ziel::Verband, Ziel::Punkte};
}

// The order here is the order of the rows on the screen and of the check for missing columns.
// Without teams, auslosungnach 2 gives ten rows ending in Zeit and Startnummer; with teams, 2 and
// startnummernvergabe 6 give thirteen, with Punkte, Teamplatz and PlatzImTeam before Startnummer.
// startnummernvergabe matters only for teams.
std::vector<Ziel> TeilnehmerZiele(bool team, int auslosungnach, int startnummernvergabe)
{
    std::vector<Ziel> z{Ziel::Gruppe};
    if (team)
        z.push_back(Ziel::Team);
    for (Ziel s :
         {Ziel::Code, Ziel::Nachname, Ziel::Vorname, Ziel::Geschlecht, Ziel::Verein, Ziel::Jahrgang, Ziel::Verband})
        z.push_back(s);
    if (team) {
        z.push_back(Ziel::Punkte);
        if (auslosungnach == 2)
            z.push_back(Ziel::Teamplatz);
        if (startnummernvergabe == 6)
            z.push_back(Ziel::PlatzImTeam);
    } else if (auslosungnach == 1 || auslosungnach == 4) {
        z.push_back(Ziel::Punkte);
    } else if (auslosungnach == 2) {
        z.push_back(Ziel::Zeit);
    } else if (auslosungnach == 3) {
        z.push_back(Ziel::Setzliste);
    }
    z.push_back(Ziel::Startnummer);
    return z;
}

QString AutomatischePaarung(Ziel ziel, const QStringList& kopf)
{
    QStringList gesucht = aliase(ziel);
    // "jahr" only beside a run column, where it cannot be a year of the event
    if (ziel == Ziel::Jahrgang && kopf.contains(QStringLiteral("Lauf 1")))
        gesucht << QStringLiteral("jahr");
    QString treffer = ersteMitAlias(kopf, gesucht);
    // A file with a "Name" column but no "Vorname" pairs both name targets with that one column,
    // so both fields deliver the same text to the import.
    if (treffer.isEmpty() && ziel == Ziel::Vorname)
        treffer = ersteMitAlias(kopf, {QStringLiteral("name")});
    return treffer;
}

std::optional<Spaltenzuordnung> ZuordnungAufbauen(const QString& kopfzeile, const std::vector<Ziel>& ziele)
{
    Spaltenzuordnung z;
    z.trennzeichen = TrennzeichenBestimmen(kopfzeile);
    // An empty heading line becomes an empty list, so it falls below the minimum and is refused.
    // The split has no field limit here, so headings behind the limit can still be paired and are
    // only refused by SpaltenAufloesen.
    z.kopf = kopfzeile.isEmpty() ? QStringList() : FelderTrennen(kopfzeile, z.trennzeichen);
    if (z.kopf.size() < MindestSpalten)
        return std::nullopt;
    for (Ziel ziel : ziele)
        z.zeilen.push_back({ziel, Zieltitel(ziel), AutomatischePaarung(ziel, z.kopf), -1});
    return z;
}

std::optional<QString> FehlendeZuordnung(const Spaltenzuordnung& z, const std::function<bool(Ziel)>& optional)
{
    for (const Zuordnungszeile& zeile : z.zeilen)
        if (zeile.excel.isEmpty() && !optional(zeile.ziel))
            return QStringLiteral("Der ") + Programmtitel + QStringLiteral("-Spalte '") + zeile.titel
                   + QStringLiteral("' ist noch keine Excel-Spalte zugeordnet");
    return std::nullopt;
}

std::optional<QString> SpaltenAufloesen(Spaltenzuordnung& z, const QString& kopfzeile)
{
    // Uses the separator found when the file was opened; it is not determined again.
    const QStringList kopf = FelderTrennen(kopfzeile, z.trennzeichen);
    for (Zuordnungszeile& zeile : z.zeilen) {
        // Reset first, so that a repeated call keeps no old position. A heading that is no longer
        // in the file stays at -1, and Feldwert then returns an empty value.
        zeile.col = -1;
        if (zeile.excel.isEmpty())
            continue;
        // There is no break on purpose of the rule for equal headings: in "Name;Verein;Name" the
        // heading "Name" ends at position 2.
        for (int i = 0; i < kopf.size(); ++i)
            if (kopf.at(i) == zeile.excel)
                zeile.col = i;
        // Positions count from 0, so the last one accepted is MaxCsvFelder - 1. Data lines are cut
        // with the same limit, and a later column could not be read from them.
        if (zeile.col >= MaxCsvFelder)
            return QStringLiteral("Die Excel-Spalte '") + zeile.excel + QStringLiteral("' steht nach der ")
                   + QString::number(MaxCsvFelder) + QStringLiteral(". Spalte und kann nicht importiert werden");
    }
    return std::nullopt;
}

QString Feldwert(const Spaltenzuordnung& z, const QStringList& felder, Ziel ziel)
{
    const Zuordnungszeile* zeile = z.zeile(ziel);
    // The last test covers data lines with fewer fields than the heading line.
    if (!zeile || zeile->excel.isEmpty() || zeile->col < 0 || zeile->col >= felder.size())
        return {};
    return felder.at(zeile->col);
}
