#pragma once
// File services beyond Qt's: who holds a file open, durable writes, replacing a file in one step.
#include <QString>

// Some process (this one included) holds the file open. Only processes we may look into count.
bool DateiGeoeffnet(const QString& pfad);

// Writes the file's content through to the disk.
bool DateiSichern(const QString& pfad);

// Puts `quelle` in the place of `ziel` in one step (same folder): afterwards `ziel` is either the
// old or the new file, never a mixture, even when the process dies on the way.
bool DateiErsetzen(const QString& quelle, const QString& ziel);
