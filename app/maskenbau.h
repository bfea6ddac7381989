#pragma once
// Who builds which screen, and what the menu items that open no screen of their own run.
#include <QString>

class Torvida;
using Maskenbauer = void (*)(Torvida&);

// The builder of a screen key; nullptr for a screen that does not exist yet.
Maskenbauer MaskenbauerFuer(const QString& schluessel);
// The handler of a menu item that is neither a screen forwarder nor the window's own
// ("Info", "COM Protokoll", "Beenden"); nullptr when there is none yet.
Maskenbauer MenuehandlerFuer(const QString& menuepunkt);
