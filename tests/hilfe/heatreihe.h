#pragma once
// A long row of first-round heats for device-road tests and measurements: heat i pairs start
// numbers (and racer ids) 2i+1, who starts on red, and 2i+2. In the file too when it has none yet,
// as the heat list follows the file after every store step.
#include "app/zustand.h"
#include "platform/datenbank.h"

inline void HeatreiheSetzen(Torvidazustand& z, int anzahl)
{
    z.Heatliste.clear();
    for (int i = 0; i < anzahl; ++i) {
        HeatEintrag h;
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
    if (!z.BewerbVerbindung || z.BewerbVerbindung->wert(QStringLiteral("select count(*) from psheats")).alsInt() > 0)
        return;
    Transaktion t(*z.BewerbVerbindung);
    for (const HeatEintrag& h : z.Heatliste)
        z.BewerbVerbindung->ausfuehren(
            QStringLiteral("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2) values (0,64,1,?,'r',?,?)"),
            {h.rennen, h.id_teilnehmer1, h.id_teilnehmer2});
    t.bestaetigen();
}
