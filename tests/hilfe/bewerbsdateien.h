#pragma once
// Competition files for tests, built in a folder the test owns (a QTemporaryDir).
//
//   QTemporaryDir dir;
//   QString pfad = TeamDateiAnlegen(dir.path());          // own team file, version 5, parameter row
//   auto v = Verbindung::oeffnen(pfad);
//
// Older versions, files without parameter row and files of the other program come from the
// functions with options below.

#include "platform/datenbank.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>

struct EigeneDateiOptionen {
    int version = 5;          // schema version; 0 means: no table "version"
    int versionszeile = -1;   // value of the version row; -1: the same as `version`
    bool teamTabellen = true; // teambewerb, teams, teamaufstellung, teamzeiten
    bool psTabellen = true;   // psbewerb, psheats, pszeiten
    bool listenkopf = true;   // older templates lack it
};

// An own file with the tables of `optionen` at its version and no rows but the version row.
QString EigeneDateiAnlegen(const QString& pfad, const EigeneDateiOptionen& optionen = {});

// The parameter row of a new file (the defaults of a new competition, title "Testbewerb").
// Only the columns of `version` are written.
void TeamParameterEinfuegen(Verbindung& v, int version = 5);
void PSParameterEinfuegen(Verbindung& v, int version = 5);

// A current own file of the kind in `ordner`, named `name` + ".mdb", with its parameter row.
QString TeamDateiAnlegen(const QString& ordner, const QString& name = QStringLiteral("Team"));
QString PSDateiAnlegen(const QString& ordner, const QString& name = QStringLiteral("PS"));

// A parallel slalom of `laeufer` racers without group ("Läufer1", "Läufer2", … with points 1, 2, …)
// whose parameter row gets `parameter`, the set list of an update (its `?` bound from `werte`).
QString PSFeldAnlegen(const QString& ordner, int laeufer, const QString& parameter, const Werte& werte = {},
                      const QString& name = QStringLiteral("PS"));

// `teams` teams without group ("Adler", "Bären", "Gämsen", "Luchse", "Dachse", "Eulen", "Füchse",
// "Hirsche") of `laeufer` racers each ("Adler1", …: woman, man, … by their number in the team,
// points by team and number) into the team file on `v`.
void TeamsEinfuegen(Verbindung& v, int teams, int laeufer = 4);

// A parallel slalom of `gruppen` groups (`gruppenname` "%1" the group's number) of 32 racers
// ("L<group>-<n>", points n), places raced to 32, one run starting on red.
QString PSGruppenAnlegen(const QString& ordner, int gruppen, const QString& gruppenname);
// A team event of `gruppen` groups (named as above) of `teams` teams ("T<group>-<n>") of four, woman,
// man, woman, man racing in their given order ("L<group>-<n>-<k>", or what `name` gives where it
// gives one), start-number scheme 6, places raced to `teams`.
QString TeamGruppenAnlegen(const QString& ordner, int gruppen, int teams, const QString& gruppenname,
                           const std::function<QString(int g, int n, int k)>& name = {});

// A file of the other program.
struct KandarelOptionen {
    bool bewerbZeile = true; // the one row of tblBewerb
    QString ort = QStringLiteral("Schladming");
    bool slalom = true;                       // tblDisziplin has a slalom row (dtyp 3)
    std::optional<int> slalomDurchgaenge = 2; // nullopt: column left empty
    QString bezeichnung = QStringLiteral("Vereinsmeisterschaft");
    QString datum = QStringLiteral("14.02.2025");
    int gezogeneTeilnehmer = 4;   // slalom racers with start numbers 1, 2, ...
    int ungezogeneTeilnehmer = 0; // slalom racers without start number
};
QString KandarelDateiAnlegen(const QString& pfad, const KandarelOptionen& optionen = {});

// A file whose first bytes are those of a Windows-era Jet database, and one of plain text.
QString JetDateiAnlegen(const QString& pfad);
QString TextdateiAnlegen(const QString& pfad, const QByteArray& inhalt = "kein Bewerb\n");

QByteArray DateiInhalt(const QString& pfad);

// Several statements without values, as a test sets a file up or spoils it.
void SkriptAusfuehren(Verbindung& v, const QString& sql);
// Whether `tabelle` has the column `spalte` (its letters in any case, as SQL reads them).
bool SpalteVorhanden(Verbindung& v, const QString& tabelle, const QString& spalte);

// The sha256 of every file in a folder, by name: what a reader must leave as it found it.
std::map<QString, QString> Pruefsummen(const QString& ordner);

// What a program killed in the middle of a change leaves beside a file. In a child process, with a
// cache so small that changed pages reach the file (or the log) before the commit, `gespeichert`
// runs and is committed, then `abgebrochen` runs in a transaction, and the child is killed.
struct Abbruch {
    std::function<void(Verbindung&)> gespeichert;
    std::function<void(Verbindung&)> abgebrochen;
    bool wal = false; // the file is switched to WAL mode first
};
// True when the child died as planned.
bool AbgebrochenAendern(const QString& pfad, const Abbruch& abbruch);
