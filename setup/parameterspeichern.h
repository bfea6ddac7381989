#pragma once
// Checking and storing the event parameters of either kind, and creating a new competition file
// from the template. No widgets: the screens hand in what their controls hold and show what comes back.

#include "platform/datenbank.h"

#include <QString>
#include <array>
#include <optional>

struct Torvidazustand;

// The parameter fields of the main window, one row of psbewerb or teambewerb.
struct Bewerbsparameter {
    QString Bewerbsbezeichnung;
    QString Veranstaltungsort;
    QString Veranstaltungsdatum;
    // parallel slalom
    int Durchgaenge = 0;
    QString LaufDG1;
    QString Moduszeiterfassung;
    // team event
    int Startnummernvergabe = 0;
    int Startreihenfolge = 0;
    int Anzahlstarter = 0;
    std::array<int, 5> Geschlecht{};
    int Teampunkteherren = 0;
    int Teampunktedamen = 0;
    int Punktgleichheit = 0;
    // both
    int Auslosungnach = 0;
    QString Penaltyzeit; // display text with decimal comma, "0,50"
    int Ausfahrenbisplatz = 0;
    bool Logo3Ausgeben = false;
    int Logo3Hoehe = 0;
};

Bewerbsparameter ParameterAusZustand(const Torvidazustand& z);
void ParameterInZustand(const Bewerbsparameter& p, Torvidazustand& z);

// ---- Checks --------------------------------------------------------------------------------------

// What the text boxes both parameter screens share hold, as typed.
struct Parametertexte {
    QString dateiname; // Datei_neu, new file only
    QString bezeichnung;
    QString ort;
    QString datum;
    QString penalty;
    bool logo3 = false;
    QString logo3hoehe;
};

enum class Parameterfeld { Keins, DateiNeu, Bewerbsbez, Veranstsort, Veranstsdatum, Penalty, Logo3ausg };

struct Parameterablehnung {
    QString titel;
    QString text;
    Parameterfeld fokus = Parameterfeld::Keins;
};

struct Parameterpruefung {
    std::optional<Parameterablehnung> ablehnung;
    // Set as soon as their check passed; they stand in their boxes even when a later check refuses.
    std::optional<QString> datum;
    std::optional<QString> penalty;
    QString dateipfad;             // the new file's path
    std::optional<int> logo3hoehe; // nullopt: the field keeps its value
};

inline const QString TitelSpeichernBewerbsdatei = QStringLiteral("Speichern Bewerbsdatei nicht möglich");
inline const QString TitelNeuanlageBewerbsdatei = QStringLiteral("Neuanlage Bewerbsdatei nicht möglich");

// Day.Month.Year with two-digit day and month and four-digit year; nullopt when the text is no date.
// The month's length is not considered (31.2. passes); years 1 to 100 are read as 2001 to 2100.
std::optional<QString> DatumNormalisieren(const QString& text);

// The penalty text with exactly two decimals and a decimal comma ("5" -> "5,00", "0,5" -> "0,50",
// half a hundredth rounded up); nullopt when it is no number of digits and at most one comma.
std::optional<QString> PenaltyFormatieren(const QString& text);
double PenaltySekunden(const QString& text); // of a formatted text

// Data folder, the name exactly as typed, ".mdb".
QString NeuerDateipfad(const QString& datenordner, const QString& name);

// The checks of the save in their order; the first failure ends them.
Parameterpruefung ParameterPruefen(const Parametertexte& t, bool neueDatei, const QString& datenordner);

// ---- Writing --------------------------------------------------------------------------------------

// Rewrites the one parameter row (update without row condition), or inserts it into a new file.
void PSParameterSchreiben(Verbindung& v, const Bewerbsparameter& p, bool einfuegen);
void TeamParameterSchreiben(Verbindung& v, const Bewerbsparameter& p, bool einfuegen);

// Copies the template to `pfad`, opens the copy and inserts the parameter row of the kind ("PS" or
// "Team"), then closes it again. A failure after the copy removes the copy, so nothing half-made
// stays behind.
std::optional<Parameterablehnung> BewerbsdateiAnlegen(const QString& vorlage, const QString& pfad,
                                                      const QString& bewerbsart, const Bewerbsparameter& p);
