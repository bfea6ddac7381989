#pragma once
// The competition file's life: opening with kind detection and schema upgrade, the defaults of a
// new file, closing with compaction, deleting all participants. Plain logic on the state object;
// the menu handlers in app/dateimenuefenster.h put it on the window.

#include "platform/datenbank.h"

#include <QString>
#include <functional>

struct Torvidazustand;

// ---- Opening --------------------------------------------------------------------------------------

// Brings an own file up to `sollVersion`, step by step from the version its table "version" holds
// (none: 0). All in one transaction: on failure the file is left exactly as it was and the error
// is thrown. Returns the version found.
int BewerbsschemaAktualisieren(Verbindung& v, int sollVersion);

// Files of earlier builds stored our own collation DEUTSCH in their schema, which no other SQLite
// tool knows. Rebuilds the program's own tables that do with their current definition (rows, ids,
// auto-number, indexes and triggers kept; race rows get 0 for racers never chosen), in one
// transaction. True when it did.
bool StandardkollationenHerstellen(Verbindung& v);

enum class Dateibefund {
    Team,                // a row in teambewerb
    PS,                  // a row in psbewerb
    Kandarel,            // a usable file of the other program (kind KDL)
    OhneParameter,       // own file whose parameter tables are both empty
    KandarelUnbrauchbar, // file of the other program without two-run slalom or drawn racers
    Fremd,               // none of teambewerb, psbewerb, tblBewerb
};
Dateibefund BewerbsartErmitteln(Verbindung& v);

enum class Oeffnungsergebnis {
    Geoeffnet,     // kind, parameters and connection set; the caller enables closing
    OhneParameter, // own file without parameter row: nothing loaded, treated as not open
    Abgewiesen,    // refused with a message; no file open
};

// Opens the file at `pfad` into the state: path fields, per-user folder, connection, upgrade,
// kind, parameters (the steps after the dialog). Refusals show their message here.
Oeffnungsergebnis BewerbsdateiOeffnen(Torvidazustand& z, const QString& pfad);

// The window caption: with an open file its name and kind, else the program's own.
QString Fenstertitel(const Torvidazustand& z, bool dateiOffen);

// ---- New file -----------------------------------------------------------------------------------

QString Vorlagenpfad(const Torvidazustand& z);
// The event parameters a new file starts with; fields the kind does not use keep their values.
void NeuerBewerbVorgaben(Torvidazustand& z, bool team);

// ---- Closing --------------------------------------------------------------------------------------

void VerbindungTrennen(Torvidazustand& z);
// Counters of the data state and the reconnect flag back to "no file".
void DatenstandZuruecksetzen(Torvidazustand& z);

QString Hilfsdateipfad(const Torvidazustand& z);

// Zurueckschreiben: a part of the compacted content written into the file, not committed yet.
enum class Kompaktierungsschritt {
    Begonnen,
    HilfsdateiGeschrieben,
    HilfsdateiGeprueft,
    Zurueckschreiben,
    Zurueckgeschrieben
};
using Kompaktierungsbeobachter = std::function<void(Kompaktierungsschritt)>;

// Compacts the closed file into a help file of its own beside `hilfsdatei` (which names the kind,
// and is cleared away with what crashed compactions left), checks that, and writes what it checked
// back into the file itself in one transaction: the file keeps its inode and birth time, so what is
// kept for it (the device lines given up or held) stays its own; another compaction at the same
// time never mixes in. Any failure (the file held open by another program of this computer,
// changed by another connection meanwhile, not writable, not a database of ours) ends it quietly;
// the file then stays exactly as it was. True when the file was compacted.
bool Kompaktieren(const QString& datei, const QString& hilfsdatei, const Kompaktierungsbeobachter& beobachter = {});

// ---- Deleting all participants --------------------------------------------------------------------

// Deletes every time row of the kind and every participant, together or not at all.
void AlleTeilnehmerLoeschen(Verbindung& v, bool team);
