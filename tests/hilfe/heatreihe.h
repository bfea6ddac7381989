#pragma once
// A long row of first-round heats for device-road tests and measurements: heat i pairs start
// numbers (and racer ids) 2i+1, who starts on red, and 2i+2. In the file too when it has none yet,
// as the heat list follows the file after every store step.
#include "app/zustand.h"
#include "platform/datenbank.h"

// A heat of the main bracket as the timing screen lists it: racer `id1` starts on red in run 1.
// Start numbers 0 stay empty, as in a heat listed without them.
inline HeatEintrag Heat(int rundederletzten, int rennen, int id1, int id2, int startnr1 = 0, int startnr2 = 0)
{
    HeatEintrag h;
    h.rundederletzten = rundederletzten;
    h.umplatz = 1;
    h.rennen = rennen;
    h.lauf = QStringLiteral("r");
    h.id_teilnehmer1 = id1;
    h.id_teilnehmer2 = id2;
    if (startnr1 != 0)
        h.startnr1 = QString::number(startnr1);
    if (startnr2 != 0)
        h.startnr2 = QString::number(startnr2);
    return h;
}

inline void HeatreiheSetzen(Torvidazustand& z, int anzahl)
{
    z.Heatliste.clear();
    for (int i = 0; i < anzahl; ++i)
        z.Heatliste.push_back(Heat(64, i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 2));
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
