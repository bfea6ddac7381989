#pragma once
// What a field takes of a typed character: the capital, the character itself, or nothing.
#include <QString>

enum class Zeichenfilter { Alle, Grossbuchstaben, Ziffern, Punkte, Zeit };

// Control keys (Backspace, Enter) pass every filter.
QString ZeichenFiltern(const QString& getippt, Zeichenfilter filter);
