#pragma once
// A save's checks refuse with a message box's title, text and symbol, and the row they refused.
#include "platform/meldung.h"

#include <QString>

struct Ablehnung {
    QString titel;
    QString text;
    Meldungssymbol symbol = Meldungssymbol::Ausrufezeichen;
    int zeile = -1; // list position (from 0) of the row refused, -1 for none
};

inline const QString TitelSpeichernNichtMoeglich = QStringLiteral("Speichern nicht möglich");
