#pragma once
// Two stations on one parallel-slalom file in a test: the heat list as the timing screen opens with
// it, and another program instance on the same file, with its own connection and its own list.
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_ps/heatliste.h"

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
    andere.BewerbVerbindung = Verbindung::oeffnen(z.BewerbVerbindung->pfad());
    PSListeOeffnen(andere);
    return andere;
}
