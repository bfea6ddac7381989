#include "timing_team/zeitfeldmarkierung.h"

#include "app/zustand.h"

void ZeitfeldMarkieren(Torvidazustand& z, std::vector<Zeitfeldstand>& felder)
{
    if (!z.ZeiterfassungOnline) {
        for (Zeitfeldstand& f : felder)
            if (f.farbe == Zeitfeldfarbe::Rot || f.farbe == Zeitfeldfarbe::Blau)
                f.farbe = Zeitfeldfarbe::Normal;
        return;
    }
    // Every value but "AUTOMATISCH" assigns by start number.
    const bool automatisch = z.UebernahmeModus == u"AUTOMATISCH";
    const bool startnr = !automatisch;
    z.AutoRennen = -1;
    z.AutoRennenRot = -1;
    z.AutoRennenBlau = -1;
    int ersterOffener = -1;
    if (automatisch)
        for (int i = 0; i < z.AnzahlRennen && i < static_cast<int>(z.Rennliste.size()); ++i)
            if (!z.Rennliste[static_cast<size_t>(i)].erledigt) {
                ersterOffener = i;
                break;
            }
    // In the automatic mode the race is chosen before a box is: both courses go there.
    if (automatisch) {
        z.AutoRennen = ersterOffener;
        z.AutoRennenRot = z.AutoRennenBlau = ersterOffener;
    }
    bool rotGefunden = false, blauGefunden = false;
    for (Zeitfeldstand& f : felder) {
        // A running time is no result: the box still waits for its time, also when its course was
        // announced or started again and the tick that empties the box has not come yet.
        const bool offen = f.ergcode == 0
                           && (f.leer || f.nurLaufzeit || (f.schluessel == z.ZielfeldRot && z.StreckeBelegtRot)
                               || (f.schluessel == z.ZielfeldBlau && z.StreckeBelegtBlau));
        if (!offen || (f.kurs != u'r' && f.kurs != u'b'))
            continue;
        const bool rot = f.kurs == u'r';
        bool& gefunden = rot ? rotGefunden : blauGefunden;
        const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
        const bool ziel = (automatisch && f.rennindex == ersterOffener && !gefunden)
                          || (startnr && letzte != 0 && f.startnr == letzte);
        if (!ziel) {
            f.farbe = Zeitfeldfarbe::Normal;
            continue;
        }
        f.farbe = rot ? Zeitfeldfarbe::Rot : Zeitfeldfarbe::Blau;
        (rot ? z.ZielfeldRot : z.ZielfeldBlau) = f.schluessel;
        z.AutoRennen = f.rennindex;
        (rot ? z.AutoRennenRot : z.AutoRennenBlau) = f.rennindex;
        gefunden = true;
    }
    if (!rotGefunden)
        z.ZielfeldRot.clear();
    if (!blauGefunden)
        z.ZielfeldBlau.clear();
    if (startnr) {
        if (!rotGefunden)
            z.AutoRennenRot = -1;
        if (!blauGefunden)
            z.AutoRennenBlau = -1;
    }
}
