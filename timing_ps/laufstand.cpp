#include "timing_ps/laufstand.h"

#include "devices/uebergangene.h"

#include <algorithm>

namespace {

bool ergebnis(bool kandarel, const HeatLauf& l) { return l.zeit > 0 || HeatErgebniscode(kandarel, l.code); }

} // namespace

PSLaufstand PSLaufstandWerten(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    PSLaufstand st;
    st.durchgaenge = e.kandarel ? 2 : e.durchgaenge;
    const HeatErgebnis erg = HeatAuswerten(e);
    const bool komplett[2] = {erg.lauf1Komplett, erg.abgeschlosseneLaeufe - (erg.lauf1Komplett ? 1 : 0) > 0};
    const bool differenz = !e.kandarel && e.modus == u"D";
    const std::vector<const VerbrauchtesZiel*> uebergangen = UebergangeneIm(z, heat);
    const auto uebergangenIn = [&](int id, int lauf) {
        return std::any_of(uebergangen.begin(), uebergangen.end(),
                           [&](const VerbrauchtesZiel* v) { return v->ps.teilnehmer == id && v->ps.lauf == lauf; });
    };
    const int ids[2] = {e.id_links, e.id_rechts};
    // Per racer and run: a result of his own, or the run counts as run for him without one.
    bool eigenes[2][2] = {}, gilt[2][2] = {};
    for (int s = 0; s < 2; ++s) {
        const auto& laeufe = s == 0 ? e.links : e.rechts;
        for (int lauf = st.durchgaenge; lauf >= 1; --lauf) {
            const int r = lauf - 1;
            // The other program's racer out in run 1 has no run 2.
            eigenes[s][r] = ergebnis(e.kandarel, laeufe[static_cast<size_t>(r)])
                            || (e.kandarel && lauf == 2 && HeatAusCode(laeufe[0].code));
            gilt[s][r] = ids[s] == 0 || eigenes[s][r] || uebergangenIn(ids[s], lauf)
                         || (lauf < st.durchgaenge && gilt[s][r + 1] && ids[s] != 0);
        }
    }
    for (int r = 0; r < st.durchgaenge; ++r) {
        const bool beide = gilt[0][r] && gilt[1][r];
        const bool einer = (gilt[0][r] && ids[0] != 0) || (gilt[1][r] && ids[1] != 0) || ids[0] == 0 || ids[1] == 0;
        st.gelaufen[static_cast<size_t>(r)] = komplett[r] || (differenz ? einer : beide);
        if (!st.gelaufen[static_cast<size_t>(r)] || komplett[r])
            continue;
        // Counts as run, and the heat result lacks it: the times to be typed.
        for (int s = 0; s < 2; ++s)
            if (ids[s] != 0 && gilt[s][r] && !eigenes[s][r])
                st.wartetAuf << QStringLiteral("Startnummer %1 (%2)")
                                    .arg((heat.id_teilnehmer1 == ids[s] ? heat.startnr1 : heat.startnr2).trimmed())
                                    .arg(PSKursImLauf(heat, ids[s], r + 1) == u'r' ? QStringLiteral("rot")
                                                                                   : QStringLiteral("blau"));
    }
    return st;
}

bool PSUebergangen(const Torvidazustand& z, const HeatEintrag& heat, int lauf, int id)
{
    return id != 0 && !z.VerbrauchteZiele.empty()
           && Verbraucht(z, Kursziel{-1, lauf, id, heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
}
