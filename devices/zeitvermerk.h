#pragma once
// This station's note of the device times it could not store, kept beside its settings (a file in
// the program folder, never in the competition file), so that closing the program, a crash or a new
// start loses none of them: every spent target with its time (course, start number, racer, run,
// heat, time, reason), and every time the timing screen's notice shows until the operator has seen
// it. A change is written before the time is shown as not stored. Each change reads the note again
// under a lock and adds or takes away only its own entries: two programs started from one folder do
// not undo each other's. A lock left by a program that crashed is taken over at once.
#include "devices/onlinezeit.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

struct Torvidazustand;
struct VerbrauchtesZiel;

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
// The open competition file as the note names its entries: its canonical path as it was opened, so
// that it finds its entries reached through another link or mount name; empty without a file. Costs
// no look at the disk.
QString ZeitvermerkDatei(const Torvidazustand& z);

// At the program's start: the spent targets of every competition file into `VerbrauchteZiele`. A
// note that cannot be read is set aside; the name it got is returned (empty: none), for the operator
// to be told once (ZeitvermerkBeiseiteText).
QString ZeitvermerkLesen(Torvidazustand& z);
// What the operator is told of a note set aside as `beiseite`.
QString ZeitvermerkBeiseiteText(const Torvidazustand& z, const QString& beiseite);

// Targets spent, and targets done with (the racer's row is in the file now, or the bracket was
// drawn anew), in one change of the note each.
Vermerkt ZeitvermerkVerbraucht(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu);
Vermerkt ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& weg);
// A device time given up: the targets it spent and its text in the notice of `datei`, with the
// racer's run it was measured for (`platz`, where known), in ONE change, so that a crash keeps both
// or neither.
Vermerkt ZeitvermerkAufgegeben(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu, const QString& datei,
                               const QString& text, const Zeitplatz& platz = {});

// The notice's times of competition file `datei`, as they were shown, the oldest first.
QStringList ZeitvermerkUngesehen(const Torvidazustand& z, const QString& datei);
// The same with the racer's run each was given up for (ZeitvermerkAufgegeben), where known.
struct UngeseheneZeit {
    QString text;
    Zeitplatz platz;
};
std::vector<UngeseheneZeit> ZeitvermerkUngeseheneZeiten(const Torvidazustand& z, const QString& datei);
// One more time in the notice of `datei`; all of them seen.
Vermerkt ZeitvermerkZeigen(const Torvidazustand& z, const QString& datei, const QString& text);
Vermerkt ZeitvermerkGesehen(const Torvidazustand& z, const QString& datei);
