#pragma once
// File services beyond Qt's: who holds a file open, reading a file of our own within bounds, a file
// itself under any name.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Some process (this one included) holds the file open. Only processes we may look into count.
bool DateiGeoeffnet(const QString& pfad);

// Reading a file of our own that must not hold up the program: only a plain file (a link is
// followed to one) of at most `hoechstens` bytes. A device, a FIFO or a folder is never opened
// to read, so nothing waits on it.
enum class Lesestand { Fehlt, Gelesen, Unlesbar };
Lesestand BegrenztLesen(const QString& pfad, qint64 hoechstens, QByteArray& inhalt);

// Moves `pfad` (a link itself, not what it points to) to the first free name of `pfad + endung`,
// `pfad + endung + "2"`, ...; never over a file already there. The new name, empty when it failed.
QString Beiseitelegen(const QString& pfad, const QString& endung);

// A file itself, whatever name it is reached by: its canonical path as it was opened, and the file
// system's device and inode with the time the file was made (ns, 0 where the file system keeps
// none). A rename, a hard link or a second mount name keeps the file; a copy, or another file saved
// under the name, is another one, even where it gets the inode of a file deleted before.
// Some file systems (FAT and exFAT sticks, FUSE, SMB shares) number their files anew at each mount:
// there the same path with the same birth time is the same file, and without a birth time only
// within the mount it was seen on.
struct Dateikennung {
    QString pfad;
    quint64 geraet = 0, knoten = 0; // knoten 0: not known (the file could not be looked at)
    qint64 geburt = 0;
    bool knotenWechselt = false; // its inode number holds for one mount only
    // With knotenWechselt: the mount it was seen on, as the system names it until it shuts down
    // (its boot and the mount's number). Empty: not known, no mount matches.
    QString einhaengung;
    bool operator==(const Dateikennung&) const = default;
};
Dateikennung DateikennungLesen(const QString& pfad);
// Whether the two name the same file: by inode and birth time where both know them, by path and
// birth time where an inode number holds for one mount only (without a birth time within one
// mount), else by path.
bool DieselbeDatei(const Dateikennung& a, const Dateikennung& b);
