#pragma once
// Two stations on one parallel-slalom file in a test: the heat list as the timing screen opens with
// it, and another program instance on the same file, with its own connection and its own list.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/laufspeichern.h"

#include <QString>
#include <algorithm>

#include <gtest/gtest.h>

// The heat list as the timing screen opens with it, frame 1 on the first heat.
inline void PSListeOeffnen(Torvidazustand& s)
{
    Heatlistenladung l = PSHeatlisteOeffnen(s);
    EXPECT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
    s.Heatliste = std::move(l.heats);
    s.AnzahlRennen = static_cast<int>(s.Heatliste.size());
    s.AktuellesRennen = 0;
}

// The other station: the settings of `z`, no screen, its own connection and list.
inline Torvidazustand PSAndereStation(const Torvidazustand& z)
{
    Torvidazustand andere = z;
    andere.ZeiterfassungAnzeige = {};
    andere.AktiveMaske.clear();
    andere.HeatlistenJournal = nullptr;
    andere.BewerbVerbindung = Verbindung::oeffnen(z.BewerbVerbindung->pfad());
    PSListeOeffnen(andere);
    return andere;
}

// Racer `id` of the heat captioned `heat` gets a typed time for run `lauf`, or (`zeit` 0) his row
// deleted ("LöZt"), with the heat's result and the bracket. `z` lends the event's parameters. Empty
// when stored, else why not.
inline QString PSAndereStationSpeichert(const Torvidazustand& z, const QString& heat, int id, double zeit, int lauf = 1)
{
    Torvidazustand andere = PSAndereStation(z);
    const auto h = std::find_if(andere.Heatliste.begin(), andere.Heatliste.end(),
                                [&](const HeatEintrag& e) { return e.bezeichnung == heat; });
    if (h == andere.Heatliste.end())
        return QStringLiteral("kein Heat ") + heat;
    PSLaufauftrag a;
    a.heat = *h;
    a.durchgang = lauf;
    a.id = {id, id == h->id_teilnehmer1 ? h->id_teilnehmer2 : h->id_teilnehmer1};
    if (zeit > 0)
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, zeit, {}};
    else
        a.ziel[0].art = PSZeilenziel::Art::Loeschen;
    return PSLaufSpeichern(andere, a).abgelehnt();
}
