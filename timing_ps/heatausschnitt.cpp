/*
 * Ties the four frames to heats by bracket identity and translates between frame numbers and
 * places in `Heatliste`, which shift as the list changes. `zeigen` lays the frames out and
 * `folgen` carries them over a changed list. `weiterblaettern` and `nachholen` only decide on a
 * move: the frames stay put until `zeigen` is called with the new place.
 */
#include "timing_ps/heatausschnitt.h"

#include "timing_ps/heatliste.h"

#include <algorithm>

namespace {

// Clamped to the vector's size, so a count that disagrees with the list never leads to an index
// past its end.
int anzahl(const Torvidazustand& z) { return std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size())); }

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

// Frame 1 on list place `anfang` keeps every typed heat in sight.
bool inSicht(int anfang, PSHeatausschnitt::Grenze g) { return anfang <= g.oben && g.unten <= anfang + 3; }

} // namespace

Rennidentitaet PSRennidentitaet(const HeatEintrag& h) { return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}; }

namespace {

// The returned function refers to `z` and does not check its index, so use it only while `z` lives
// and below `anzahl(z)`.
auto idVon(const Torvidazustand& z)
{
    return [&z](int i) { return PSRennidentitaet(z.Heatliste[static_cast<size_t>(i)]); };
}

} // namespace

void PSHeatausschnitt::zeigen(const Torvidazustand& z, int anfang)
{
    m_rahmen.zeigen(anfang, anzahl(z), idVon(z));
    m_gelegt = true;
}

int PSHeatausschnitt::folgen(const Torvidazustand& z)
{
    if (!m_gelegt)
        zeigen(z, z.AktuellesRennen);
    // Read before the frames follow, since frame 1 may get another heat there; a waiting move is
    // then tied to that new heat.
    const std::optional<Rennidentitaet> vorher = m_rahmen.identitaet(1);
    const int a = m_rahmen.folgen(anzahl(z), idVon(z), PSFensteranfang(anzahl(z), z.AktuellesRennen));
    // A move waiting for the operator goes on waiting for the same frames.
    if (m_wartet && vorher && *m_wartet == *vorher)
        m_wartet = erstes(z, a);
    return a;
}

int PSHeatausschnitt::heat(const Torvidazustand& z, int rahmen) const
{
    if (m_gelegt)
        return m_rahmen.ort(rahmen, anzahl(z), idVon(z));
    const int i = z.AktuellesRennen + rahmen - 1;
    return rahmen >= 1 && rahmen <= 4 && i >= 0 && i < anzahl(z) ? i : -1;
}

int PSHeatausschnitt::rahmen(const Torvidazustand& z, int heatindex) const
{
    if (m_gelegt)
        return m_rahmen.rahmen(heatindex, anzahl(z), idVon(z));
    const int n = heatindex - z.AktuellesRennen + 1;
    return heatindex >= 0 && heatindex < anzahl(z) && n >= 1 && n <= 4 ? n : 0;
}

std::optional<Rennidentitaet> PSHeatausschnitt::identitaet(const Torvidazustand& z, int rahmen) const
{
    return m_gelegt ? m_rahmen.identitaet(rahmen) : erstes(z, heat(z, rahmen));
}

bool PSHeatausschnitt::weiterblaettern(const Torvidazustand& z, bool weiter, bool frei, Grenze grenze)
{
    if (!weiter)
        return false;
    if (frei && inSicht(PSFensteranfang(anzahl(z), z.AktuellesRennen + 1), grenze))
        return true;
    // Remembered by identity, so the wait survives heats joining or leaving above it.
    m_wartet = erstes(z, z.AktuellesRennen);
    return false;
}

std::optional<int> PSHeatausschnitt::nachholen(const Torvidazustand& z, Grenze grenze)
{
    if (!m_wartet)
        return std::nullopt;
    const int anfang = z.AktuellesRennen;
    const int ziel = naechster(z);
    // With 10 heats and heat place 7 next, min(5, 6) gives 5 and frame 3 shows it; with place 9,
    // the last window at 6 wins.
    const int soll = std::min(ziel - 2, PSFensteranfang(anzahl(z), anzahl(z)));
    if (erstes(z, anfang) != m_wartet || ziel < 0 || soll <= anfang) {
        m_wartet.reset();
        return std::nullopt;
    }
    // The whole way or not at all: a typed heat stays in sight, and the frames go on waiting.
    if (!inSicht(soll, grenze))
        return std::nullopt;
    m_wartet.reset();
    return soll;
}
