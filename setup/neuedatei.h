#pragma once
// The last step of saving a new file's parameters: the new file becomes the open file.
#include <QString>

class Torvida;

// Opens the newly written file as "Öffnen" opens a file: kind, parameters, name, folder, path,
// connection, caption, "Schließen" enabled, screens closed and menus set for it. False when the
// file could not be opened (the open has said why); the file is then removed again.
bool NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad);
