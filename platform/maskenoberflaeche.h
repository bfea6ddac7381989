#pragma once
// What the screens look like on this platform before any screen is built: Qt's own German texts in
// the standard dialogs, and the interface fonts the screens name mapped to installed fonts.
#include <QString>

class QApplication;

// Before the QApplication is made: an environment that names no language (LANG, LC_ALL unset or
// "C") gets German, so that Qt's dialogs show German dates and sizes as well.
void SpracheVorbereiten();

// Loads Qt's German translations (open dialog, font dialog, message-box buttons), maps the
// interface fonts and keeps numbers in the C library's own form. Runs once, right after the
// QApplication is made and before the main window is built; the tests run it too.
void OberflaecheEinrichten(QApplication& app);

// The installed font that stands in for a font the screens name ("MS Sans Serif", "Arial", ...),
// or the name itself when it needs no stand-in.
QString Schriftersatz(const QString& schrift);
