#pragma once
// Another program instance on the same parallel-slalom file: its own connection and the heat list
// it opens with, taking one store step as its timing screen would.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/laufspeichern.h"

#include <QString>
#include <algorithm>

// Racer `id` of the heat captioned `heat` gets a typed time, or (`zeit` 0) his row deleted ("LöZt"),
// with the heat's result and the bracket. `z` lends the event's parameters. Empty when stored, else
// why not.
inline QString PSAndereStationSpeichert(const Torvidazustand& z, const QString& heat, int id, double zeit)
{
    Torvidazustand andere = z;
    andere.ZeiterfassungAnzeige = {};
    andere.AktiveMaske.clear();
    andere.HeatlistenJournal = nullptr;
    andere.BewerbVerbindung = Verbindung::oeffnen(z.BewerbVerbindung->pfad());
    Heatlistenladung l = PSHeatlisteOeffnen(andere);
    andere.Heatliste = std::move(l.heats);
    andere.AnzahlRennen = static_cast<int>(andere.Heatliste.size());
    const auto h = std::find_if(andere.Heatliste.begin(), andere.Heatliste.end(),
                                [&](const HeatEintrag& e) { return e.bezeichnung == heat; });
    if (h == andere.Heatliste.end())
        return QStringLiteral("kein Heat ") + heat;
    PSLaufauftrag a;
    a.heat = *h;
    a.id = {id, id == h->id_teilnehmer1 ? h->id_teilnehmer2 : h->id_teilnehmer1};
    if (zeit > 0)
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
    else
        a.ziel[0].art = PSZeilenziel::Art::Loeschen;
    return PSLaufSpeichern(andere, a).abgelehnt();
}
