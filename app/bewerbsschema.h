#pragma once
// The competition file's tables: our own files (schema version 5) and what we use of the other
// program's files, with the value sets and sentinels every subsystem reads and writes.
//
// Text columns of our own files are stored with SQLite's own NOCASE, so any SQLite tool reads the
// file. Where German comparison or order matters (equality and duplicate checks, order by on
// text), the statement writes "collate DEUTSCH" (platform/datenbank.h) out.

#include "app/programm.h"
#include "platform/datenbank.h"

#include <QString>
#include <vector>

// ---- Competition kinds -------------------------------------------------------------------------
inline const QString BewerbsartTeam = QStringLiteral("Team");
inline const QString BewerbsartPS = QStringLiteral("PS");
inline const QString BewerbsartKDL = QStringLiteral("KDL"); // a file of the other program, for timing

inline constexpr int DisziplincodeTeam = 11;
inline constexpr int DisziplincodePS = 12;
inline constexpr int DisziplincodeKDL = 3;

// ---- Result codes (column ergcode) ------------------------------------------------------------
enum Ergebniscode : int {
    ErgGeraetezeit = 0, // time from a device, or none
    ErgNaS = 1,         // "NaS" did not start
    ErgNiZ = 2,         // "NiZ" did not finish
    ErgDis = 3,         // "Dis" disqualified
    ErgEinsNull = 4,    // pair decided "1:0"
    ErgEinsEins = 5,    // "1:1"
    ErgNullEins = 6,    // "0:1"
    ErgHandzeit = 7,    // time typed by hand
};

// ---- Sentinels --------------------------------------------------------------------------------
inline constexpr int KeineGruppe = 0;                           // id_gruppe of teams/participants without groups
inline constexpr int PlatzUnbekannt = -1;                       // bracket slot whose team/participant is not known yet
inline constexpr int PlatzFreilos = 0;                          // bracket slot without anybody: a bye
inline constexpr int SiegerOffen = 0;                           // sieger while the race is undecided
inline constexpr int SiegerTotesRennen = 999;                   // psheats.sieger: dead heat in a one-run final
inline constexpr int GesperrteTeilnehmerId = SiegerTotesRennen; // never handed out as id_teilnehmer

inline constexpr double PunkteOhneWert = 9999.99;      // no points (PS CSV import, names list)
inline constexpr double PunkteOhneTeamImport = 1000.0; // no points of a team member (team CSV import)
inline constexpr double PunkteOhneTeamEditor = 999.99; // no points typed in the team-members editor
inline constexpr double QualizeitOhne = 999.0;         // no qualification time (PS CSV import)

inline const QString ListenartKopfzeile = QStringLiteral("VER"); // punkteliste: the list's header row
inline const QString ListenartNamen = QStringLiteral("NAM");     // punkteliste: names-and-points list

inline const QString TemplateDateiname = Programmtitel + QStringLiteral(".mdb");
inline const QString HilfsdateiKompaktierung = QStringLiteral("HelpCompress.mdb");

// ---- Schema of our own files ------------------------------------------------------------------
struct Spaltendefinition {
    QString name;
    QString typ;       // SQL type with default/collation, as created
    int abVersion = 0; // schema version that added the column
};

struct Indexdefinition {
    QString name;
    QString sql; // create statement
    int abVersion = 0;
    bool zugriff = false; // for speed only: created on open wherever it is missing
};

struct Tabellendefinition {
    QString name;
    std::vector<Spaltendefinition> spalten;
    QString schluessel; // table constraint (primary key), may be empty
    std::vector<Indexdefinition> indizes;
    QStringList trigger; // create statements, part of the table at every version
};

// Every table of an own file at the current version, in the order they are created.
const std::vector<Tabellendefinition>& EigeneTabellen();
const Tabellendefinition& EigeneTabelle(const QString& name);

// "create table" for the table as it was at `version`.
QString TabelleErzeugenSql(const Tabellendefinition& t, int version = DBVersionSollWert);

// Creates every table of the template (version 5, no rows but the version row) in an empty database,
// in one transaction.
void BewerbsschemaAnlegen(Verbindung& v);

// The speed-only indexes of the tables the file has that it still lacks, in one transaction. True
// when it created any.
bool ZugriffsindizesHerstellen(Verbindung& v);

// The certificate table; created by the certificate designer when missing, not by the template.
QString XtblUrkundeErzeugenSql();

// Keeps id_teilnehmer away from the dead-heat sentinel 999: once 998 is handed out, 999 is used up
// in the same statement, so the auto-number goes on with 1000. Part of every teilnehmer table.
QString TeilnehmerIdSperreSql();

// An id for a participant that an import assigns itself: the highest id plus 1, never 999.
int NeueTeilnehmerId(Verbindung& v);

// startnr_import "none" (0 or less) is stored as null, so the unique index admits many of them.
Wert StartnrImportWert(int startnr);

// ---- Files of the other program -----------------------------------------------------------------
// Only these tables and columns are used; only tblZeit is written.
inline const QString KandarelTabelleBewerb = QStringLiteral("tblBewerb");
inline constexpr int KandarelDtypSlalom = 3;

// Run times there are fractions of a day.
inline constexpr double KandarelHundertstelJeTag = 8640000.0;
inline constexpr double KandarelSekundenJeTag = 86400.0;
int KandarelHundertstel(const Wert& netto); // null reads as 0
double KandarelNetto(double sekunden);
