#pragma once
// The store steps of a device time for tests that do not look at what the step tried: each with a
// `Zeitversuch` of its own, as the device road keeps one per line.
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/rennbild.h"
#include "timing_team/teamgeraetezeit.h"

inline Zeitablage OnlineZeitPS(Torvidazustand& z, const Geraetezeit& t, const PSKursVorher& vorher = {})
{
    Zeitversuch versuch;
    return OnlineZeitPS(z, t, versuch, vorher);
}

inline Zeitablage OnlineZeitKandarel(Torvidazustand& z, const Geraetezeit& t, const PSKursVorher& vorher = {})
{
    Zeitversuch versuch;
    return OnlineZeitKandarel(z, t, versuch, vorher);
}

inline Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t, const TeamKursVorher& vorher = {})
{
    Zeitversuch versuch;
    return OnlineZeitTeam(z, t, versuch, vorher);
}

inline Zeitablage GeraetezeitTeamSpeichern(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    Zeitversuch versuch;
    return GeraetezeitTeamSpeichern(z, t, versuch, unterwegs);
}

inline Zeitablage Ablegen(PSRennbild& bild, const Geraetezeit& t)
{
    Zeitversuch versuch;
    return bild.geraetezeit(t, versuch);
}
inline Zeitablage Ablegen(PSRennbild&& bild, const Geraetezeit& t) { return Ablegen(bild, t); }
