#pragma once
// A long row of first-round heats for device-road tests and measurements: heat i pairs start
// numbers (and racer ids) 2i+1, who starts on red, and 2i+2.
#include "app/zustand.h"

inline void HeatreiheSetzen(Torvidazustand& z, int anzahl)
{
    z.Heatliste.clear();
    for (int i = 0; i < anzahl; ++i) {
        HeatEintrag h;
        h.id_gruppe = 1;
        h.rundederletzten = 64;
        h.umplatz = 1;
        h.rennen = i + 1;
        h.lauf = QStringLiteral("r");
        h.id_teilnehmer1 = 2 * i + 1;
        h.startnr1 = QString::number(2 * i + 1);
        h.id_teilnehmer2 = 2 * i + 2;
        h.startnr2 = QString::number(2 * i + 2);
        z.Heatliste.push_back(h);
    }
    z.AnzahlRennen = anzahl;
}
