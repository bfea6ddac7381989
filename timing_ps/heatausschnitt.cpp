#include "timing_ps/heatausschnitt.h"

#include "timing_ps/heatliste.h"

#include <algorithm>

namespace {

int anzahl(const Torvidazustand& z) { return std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size())); }

int stelle(const Torvidazustand& z, const Rennidentitaet& r)
{
    for (int i = 0; i < anzahl(z); ++i)
        if (PSRennidentitaet(z.Heatliste[static_cast<size_t>(i)]) == r)
            return i;
    return -1;
}

std::optional<Rennidentitaet> erstes(const Torvidazustand& z, int anfang)
{
    if (anfang < 0 || anfang >= anzahl(z))
        return std::nullopt;
    return PSRennidentitaet(z.Heatliste[static_cast<size_t>(anfang)]);
}

// The heat the device road times next, or one still being timed before it; -1 for none.
int naechster(const Torvidazustand& z)
{
    int n = -1;
    for (const int h : {z.AutoRennen, z.ZielRot.heat, z.ZielBlau.heat})
        if (h >= 0 && (n < 0 || h < n))
            n = h;
    return n;
}

} // namespace

Rennidentitaet PSRennidentitaet(const HeatEintrag& h) { return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}; }

int PSHeatausschnitt::folgen(const Torvidazustand& z, const std::array<Heatrahmenbild, 4>& gezeigt,
                             const std::vector<PSLaufort>& getippt)
{
    // Only frames that showed their heat of the list.
    std::array<std::optional<Rennidentitaet>, 4> vorher;
    for (int n = 0; n < 4; ++n)
        if (const Heatrahmenbild& b = gezeigt[static_cast<size_t>(n)];
            b.heatindex >= 0 && b.heatindex == z.AktuellesRennen + n)
            vorher[static_cast<size_t>(n)] = b.identitaet;
    int a = z.AktuellesRennen;
    for (int n = 0; n < 4; ++n)
        if (const int i = vorher[static_cast<size_t>(n)] ? stelle(z, *vorher[static_cast<size_t>(n)]) : -1; i >= 0) {
            a = i - n;
            break;
        }
    // Only a typed time the operator saw on the frames: one off them stays where it is.
    int oben = Unbegrenzt, unten = -1;
    for (const PSLaufort& g : getippt) {
        const int i = std::find(vorher.begin(), vorher.end(), g.heat) != vorher.end() ? stelle(z, g.heat) : -1;
        if (i >= 0) {
            oben = std::min(oben, i);
            unten = std::max(unten, i);
        }
    }
    if (unten >= a + 4)
        a = std::min(unten - 3, oben);
    a = PSFensteranfang(anzahl(z), std::min(a, oben));
    // A move waiting for the operator goes on waiting for the same frames.
    if (m_wartet && vorher[0] && *m_wartet == *vorher[0])
        m_wartet = erstes(z, a);
    return a;
}

bool PSHeatausschnitt::weiterblaettern(const Torvidazustand& z, bool weiter, bool frei, int grenze)
{
    if (!weiter)
        return false;
    if (frei && z.AktuellesRennen + 1 <= grenze)
        return true;
    m_wartet = erstes(z, z.AktuellesRennen);
    return false;
}

std::optional<int> PSHeatausschnitt::nachholen(const Torvidazustand& z, int grenze)
{
    if (!m_wartet)
        return std::nullopt;
    const int anfang = z.AktuellesRennen;
    const int ziel = naechster(z);
    const int soll = std::min(ziel - 2, PSFensteranfang(anzahl(z), anzahl(z)));
    if (erstes(z, anfang) != m_wartet || ziel < 0 || soll <= anfang) {
        m_wartet.reset();
        return std::nullopt;
    }
    // The whole way or not at all: a typed heat stays in sight, and the frames go on waiting.
    if (soll > grenze)
        return std::nullopt;
    m_wartet.reset();
    return soll;
}
