#pragma once
// The last step of saving a new file's parameters: the new file becomes the open file.
#include "setup/parameterspeichern.h"

#include <memory>

class Torvida;
class Verbindung;

// Leaves the main window as opening the new file gives: connection, kind and code, name, folder and
// path, parameters, caption, "Schließen" enabled, screens closed and menus set for the new file.
// `verbindung` is open on `pfad`, the parameter row written.
void NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad, const QString& bewerbsart,
                             std::shared_ptr<Verbindung> verbindung, const Bewerbsparameter& p);
