#pragma once
// Rules every import shares: names from one or two columns, sex and year of birth, the rejection
// report and the result an import hands to its screen.
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The result of an import run. `fertig`: it ran to its end and the screen closes; otherwise
// nothing was stored (a refusal, or a stop that rolled everything back) and the screen stays.
struct Importergebnis {
    bool fertig = false;
    bool warnung = false; // exclamation icon; else information
    QString titel;
    QString text;
    int importiert = 0;
};

Importergebnis Importwarnung(const QString& titel, const QString& text);

// Called now and then while lines are stored: lines done, lines in all.
using Fortschritt = std::function<void(int erledigt, int gesamt)>;

// Appends the rejection report to a closing text: a line of 62 underscores before it.
QString MitBericht(const QString& text, const QString& bericht);
// One report line: surname, blank, first name, the reason (it begins with a blank), CR LF.
QString Berichtszeile(const QString& nachname, const QString& vorname, const QString& grund);

// Surname and first name from their fields: quotes removed; when both fields hold the same text,
// it is split at the first comma (else at the first line feed) and both parts lose their blanks.
std::pair<QString, QString> NamenAufteilen(const QString& nachnameFeld, const QString& vornameFeld);

// Capitals letter by letter, so that ß stays one letter.
QString Grossschreiben(const QString& text);

// "W" or "M" by the letters the field contains; the names list also knows "d" (women) and "h" (men).
std::optional<QString> GeschlechtErkennen(const QString& feld, bool mitDamenHerren);

// The year of birth (1900 .. 2030), or the reason that rejects it.
struct Jahrgangspruefung {
    int jahrgang = 0;
    QString grund; // empty: valid
};
Jahrgangspruefung JahrgangPruefen(const QString& feld);

inline const QString GrundGeschlecht = QStringLiteral(" nicht importiert, da ungültiges Geschlecht");
inline const QString GrundPunkte = QStringLiteral(" nicht importiert, da ungültige Angabe der Punkte");

// The warning when the database refuses a row: the import stops and nothing of it stays.
QString AbbruchText(const QString& nachname, const QString& vorname, const QString& folge);
