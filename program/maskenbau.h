#pragma once
// The program's table of screens: the one place that knows every screen. A new screen adds its row
// here.
#include "app/maskentabelle.h"

// The 29 screens, in the order in which closing all screens runs their discards, and the menu items
// that open none.
const Maskentabelle& Programmmasken();
