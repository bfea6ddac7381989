#pragma once
// This station's note of the device times it could not store, kept beside its settings (a file in
// the program folder, never in the competition file), so that closing the program, a crash or a new
// start loses none of them: every spent target with its time (course, start number, racer, run,
// heat, time, reason), and every time the timing screen's notice shows until the operator has seen
// it. A change is written before the time is shown as not stored. Each change reads the note again
// under a lock and adds or takes away only its own entries: two programs started from one folder do
// not undo each other's. A lock left by a program that crashed is taken over at once.
#include "devices/onlinezeit.h"
#include "platform/dateidienste.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

struct Torvidazustand;
struct Platzvermerk;

// A larger note is not read but set aside as unreadable. An entry takes under 1 KB and leaves once
// its time is typed or seen, so a real note stays far below; a change of a note this size still
// takes well under a second.
inline constexpr qint64 ZeitvermerkHoechstgroesse = 4 * 1024 * 1024;

// What a change of the note did.
struct Vermerkt {
    // The note holds the change; else the program goes on with what it holds in memory.
    bool geschrieben = false;
    // The note met was unreadable and was set aside under this name, and the note written anew holds
    // every entry this program holds in memory besides the change; empty: nothing set aside.
    QString beiseite;
    explicit operator bool() const { return geschrieben; }
};

// "KandarelP-Zeiten.json" in the program folder; empty without one (logic without a program).
QString ZeitvermerkPfad(const Torvidazustand& z);
// The open competition file as the note names its entries: the file itself, as it was opened, under
// whatever name (platform/dateidienste.h); empty without a file. Costs no look at the disk.
Dateikennung ZeitvermerkDatei(const Torvidazustand& z);

// At the program's start: the entries of every competition file into `Platzvermerke` (a note of an
// earlier version, by the racer passed by, is read as such entries). A note that cannot be read is
// set aside; the name it got is returned (empty: none), for the operator to be told once
// (ZeitvermerkBeiseiteText).
QString ZeitvermerkLesen(Torvidazustand& z);
// What the operator is told of a note set aside as `beiseite`.
QString ZeitvermerkBeiseiteText(const Torvidazustand& z, const QString& beiseite);

// Whether the note holds entry `v` (true where it cannot say: no note, or one that cannot be read).
// Another program started from this folder takes out what it has done with.
bool ZeitvermerkEnthaelt(const Torvidazustand& z, const Platzvermerk& v);
// Entries done with (the place has a result, the held line is stored, the bracket was drawn anew),
// and an entry changed (bound to its racer, or a held one given up), in one change of the note each.
Vermerkt ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<Platzvermerk>& weg);
Vermerkt ZeitvermerkErsetzen(const Torvidazustand& z, const Platzvermerk& alt, const Platzvermerk& neu);
// A line given up or held: its entries and its text in the notice of `datei`, with the racer's run it
// was measured for (`platz`, where known), in ONE change, so that a crash keeps both or neither.
// A line held for its place keeps that place and its time with its text (`gehalten`, `gehaltenZeit`),
// so that after a restart it is shown as waiting, not as one to type.
Vermerkt ZeitvermerkAufgegeben(const Torvidazustand& z, const std::vector<Platzvermerk>& neu, const Dateikennung& datei,
                               const QString& text, const Zeitplatz& platz = {}, const Laufplatz& gehalten = {},
                               double gehaltenZeit = 0);
// An entry that cannot be (devices/uebergangene.h, Vermerkfehler) ends, or is given up as `neu`, and
// its line `text` joins the notice of `datei`, in one change.
Vermerkt ZeitvermerkVerworfen(const Torvidazustand& z, const Platzvermerk& alt, const std::optional<Platzvermerk>& neu,
                              const Dateikennung& datei, const QString& text);

// The notice's times of competition file `datei`, as they were shown, the oldest first, with the
// racer's run each was given up for (ZeitvermerkAufgegeben), where known. `fremd`: a time of another
// file that was at the same name before (another competition saved there): never one of this file's.
struct UngeseheneZeit {
    QString text;
    Zeitplatz platz;
    bool fremd = false;
    Laufplatz gehalten; // a line held for this place
    double zeit = 0;    // its time (0: not noted)
};
std::vector<UngeseheneZeit> ZeitvermerkUngeseheneZeiten(const Torvidazustand& z, const Dateikennung& datei);
// One more time in the notice of `datei`; all of them seen (those of another file at its name too).
Vermerkt ZeitvermerkZeigen(const Torvidazustand& z, const Dateikennung& datei, const QString& text);
Vermerkt ZeitvermerkGesehen(const Torvidazustand& z, const Dateikennung& datei);
