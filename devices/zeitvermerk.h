#pragma once
// This station's note of the device times it could not store, kept beside its settings (a file in
// the program folder, never in the competition file), so that closing the program, a crash or a new
// start loses none of them: every spent target with its time (course, start number, racer, run,
// heat, time, reason), and every time the timing screen's notice shows until the operator has seen
// it. A change is written before the time is shown as not stored. Each change reads the note again
// under a lock and adds or takes away only its own entries: two programs started from one folder do
// not undo each other's.
#include <QString>
#include <QStringList>
#include <vector>

struct Torvidazustand;
struct VerbrauchtesZiel;

// "KandarelP-Zeiten.json" in the program folder; empty without one (logic without a program).
QString ZeitvermerkPfad(const Torvidazustand& z);
// The open competition file as the note names its entries; empty without one.
QString ZeitvermerkDatei(const Torvidazustand& z);

// At the program's start: the spent targets of every competition file into `VerbrauchteZiele`.
void ZeitvermerkLesen(Torvidazustand& z);

// Targets spent, and targets done with (the racer's row is in the file now, or the bracket was
// drawn anew), in one change of the note each. False when the note could not be written (the
// program goes on with what it holds in memory).
bool ZeitvermerkVerbraucht(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu);
bool ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& weg);

// The notice's times of competition file `datei`, as they were shown, the oldest first.
QStringList ZeitvermerkUngesehen(const Torvidazustand& z, const QString& datei);
// One more time in the notice of `datei`; all of them seen.
bool ZeitvermerkZeigen(const Torvidazustand& z, const QString& datei, const QString& text);
bool ZeitvermerkGesehen(const Torvidazustand& z, const QString& datei);
