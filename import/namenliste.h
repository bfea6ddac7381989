#pragma once
// The names-and-points list from a CSV file: replaces the points list of the open competition file
// by rows of the kind "NAM". One transaction: a refused row, or a file without a single valid line,
// leaves the old list in place.
#include "import/importregeln.h"
#include "import/spaltenzuordnung.h"

#include <QStringList>

class Verbindung;

inline const QString NamenlisteTitel = QStringLiteral("Importieren Punkteliste aus EXCEL-(CSV)-Datei");

// `zeilen`: the file as read again at the save, heading line first.
Importergebnis NamenlisteImportieren(Verbindung& v, Spaltenzuordnung zuordnung, const QStringList& zeilen,
                                     const Fortschritt& fortschritt = {});
