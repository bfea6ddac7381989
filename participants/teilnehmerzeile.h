#pragma once
// One row of the participant list both editing screens share, and the rules for what is typed
// into it: display name, first-name capitals, number formats, the row limit.
#include <QString>
#include <QStringList>
#include <optional>

class Wert;

enum class Teilnehmerschirm { PS, Team };

// Column keys of `TmgTabelle`, in column order.
const QStringList& TmgSpalten();

inline const QString NeueZeileKennung = QStringLiteral("N"); // `tnid` of a row added on the screen
inline const QString NeuerTeilnehmerText = QStringLiteral("## neu ##");

struct Teilnehmerzeile {
    QString schluessel; // "1T", "2T", ...
    QString name;       // display name
    QString geschlecht, jahrgang, punkte, startnummer, tnid, code, nachname, vorname, verein, verband, punktesort;

    bool neu() const { return tnid == NeueZeileKennung; }
    bool ohneNamen() const { return nachname.isEmpty() && vorname.isEmpty(); }
    // The cell of a column key ("Name", "Geschlecht", ... "Punktesort").
    QString& feld(const QString& spalte);
    const QString& feld(const QString& spalte) const;
};

// Key of row number n: "nT".
QString Zeilenschluessel(int n);

// The display name while a row is edited: surname in capitals, a blank, first name; "## neu ##"
// when both are empty.
QString Anzeigename(const QString& nachname, const QString& vorname);

// A capital after the start, "-", blank, "," and "."; nothing becomes small.
QString VornameGrossschreiben(const QString& text);

// Digits with at most one decimal comma, at least one digit; nothing for anything else.
std::optional<double> ZahlLesen(const QString& text);
// A year of birth as the save takes it and the look-up matches it: exactly four digits.
bool VierstelligerJahrgang(const QString& text);
// A whole number of digits only, from 1 to `hoechstens`.
std::optional<int> NummerLesen(const QString& text, int hoechstens = 32767);

// A number with a decimal comma, `nachkomma` 0 or 2 places, at least `stellen` integer digits
// (12.5 with 2 and 4: "0012,50").
QString Zahltext(double wert, int nachkomma, int stellen = 1);
// A typed text in that format; an empty text stays empty, one that reads as no number stays as typed.
QString TextFormatieren(const QString& text, int nachkomma, int stellen = 1);

// The seeding value of a loaded row as the list shows it, and its sort text.
QString PSWertanzeige(const Wert& wert, int auslosungnach);
QString Sorttext(const Wert& wert);

// What leaving the points field makes of its text outside the qualification-time mode:
// a seeding place as a whole number, points with two decimals.
QString PunkteNormalisieren(const QString& text, Teilnehmerschirm schirm, int auslosungnach);
// Whether the points field takes qualification times.
bool ZeitModus(Teilnehmerschirm schirm, int auslosungnach);

// Members a team may have on the screen by start-number scheme (7 and unknown schemes: as 5).
int Mitgliedergrenze(int startnummernvergabe);
// Whether another row may be added to a list of `zeilen` rows.
bool NeuerTeilnehmerMoeglich(Teilnehmerschirm schirm, int zeilen, bool startnummernVorhanden, int startnummernvergabe);
inline constexpr int PSZeilenGrenze = 32;
