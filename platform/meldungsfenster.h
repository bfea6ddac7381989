#pragma once
// The program's own message box: a modal Qt box on the active window, German buttons.
#include "platform/meldung.h"

Antwort MeldungsfensterZeigen(const Meldungsinhalt& inhalt);
