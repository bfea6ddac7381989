#pragma once
// File services beyond Qt's: who holds a file open, durable writes, replacing a file in one step.
#include <QString>

// Some process (this one included) holds the file open. Only processes we may look into count.
bool DateiGeoeffnet(const QString& pfad);

// Writes the file's content through to the disk.
bool DateiSichern(const QString& pfad);

// Puts `quelle` in the place of `ziel` in one step (same folder): afterwards `ziel` is either the
// old or the new file, never a mixture, even when the process dies on the way. The new file takes
// the old one's permissions and, as far as this process may give them, its owner and group. A
// symbolic link at `ziel` stays a link: the file it points to is replaced.
bool DateiErsetzen(const QString& quelle, const QString& ziel);
