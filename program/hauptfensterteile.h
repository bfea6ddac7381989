#pragma once
// The main window's parts as the program has them: every screen, the device road with its log window,
// and the note of times not stored.
#include "app/fensterteile.h"

#include <memory>

std::unique_ptr<Fensterteile> Hauptfensterteile();
