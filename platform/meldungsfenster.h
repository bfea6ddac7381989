#pragma once
// The program's own message box: a modal Qt box on the active window, German buttons.
#include "platform/meldung.h"

class QScreen;

Antwort MeldungsfensterZeigen(const Meldungsinhalt& inhalt);

// What the box shows of a text: a text longer than the screen holds (a long import report) keeps
// its first lines, each cut to the box's width, and "… und N weitere Zeilen"; the whole text then
// goes to the box's details, which scroll. A short text stays as it is, with nothing in `ganz`.
struct Meldungskuerzung {
    QString text;
    QString ganz;
};
Meldungskuerzung MeldungKuerzen(const QString& text, const QScreen* bildschirm);
