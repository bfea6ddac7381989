#include "timing_ps/laufstand.h"

#include "devices/uebergangene.h"

namespace {

bool ergebnis(bool kandarel, const HeatLauf& l) { return l.zeit > 0 || HeatErgebniscode(kandarel, l.code); }

// The places of the other program's pair are its racers' (1 the first, 2 the second), on the course
// each rides in the run; in own files 0, the course tells the place.
Laufplatz platzVon(const HeatEintrag& h, int lauf, QChar kurs, int seite)
{
    return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, lauf, seite, kurs};
}

// Each racer of the heat run by run, by the one rule of a run that counts, for both kinds of file.
struct Laufbild {
    int durchgaenge = 1;
    bool differenz = false;
    int ids[2] = {0, 0};
    // A result of his own in the run. The other program's racer out in run 1 has no run 2: nothing
    // of it is left for him.
    bool eigenes[2][2] = {};
    // A line given up or held has taken his place in the run.
    bool vergeben[2][2] = {};
    // The run counts as run for him without his place in it taken: his own result there, or a
    // result or a taken place in his run after it (he cannot still be on his way in a run he has
    // ridden past). Timing mode "D": one line carries the heat's run, so either racer's place.
    bool gefahren[2][2] = {};
    bool komplett[2] = {};
};

Laufbild laufbild(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    Laufbild b;
    b.durchgaenge = e.kandarel ? 2 : e.durchgaenge;
    b.differenz = !e.kandarel && e.modus == u"D";
    b.ids[0] = e.id_links;
    b.ids[1] = e.id_rechts;
    const HeatErgebnis erg = HeatAuswerten(e);
    b.komplett[0] = erg.lauf1Komplett;
    b.komplett[1] = erg.lauf2Komplett;
    for (int s = 0; s < 2; ++s) {
        const auto& laeufe = s == 0 ? e.links : e.rechts;
        for (int r = 0; r < b.durchgaenge; ++r) {
            b.eigenes[s][r] = ergebnis(e.kandarel, laeufe[static_cast<size_t>(r)])
                              || (e.kandarel && r == 1 && HeatAusCode(laeufe[0].code));
            b.vergeben[s][r] = PSUebergangen(z, heat, r + 1, b.ids[s]);
        }
    }
    for (int r = b.durchgaenge - 1; r >= 0; --r)
        for (int s = 0; s < 2; ++s) {
            const bool spaeter =
                r + 1 < b.durchgaenge
                && (b.gefahren[s][r + 1] || b.vergeben[s][r + 1] || (b.differenz && b.vergeben[1 - s][r + 1]));
            b.gefahren[s][r] = b.eigenes[s][r] || spaeter;
        }
    return b;
}

} // namespace

PSLaufstand PSLaufstandWerten(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    const Laufbild b = laufbild(z, heat, e);
    PSLaufstand st;
    st.durchgaenge = b.durchgaenge;
    for (int r = 0; r < st.durchgaenge; ++r) {
        // Per racer: the run counts as run for him; a slot without a racer has nothing to run.
        bool gilt[2] = {};
        for (int s = 0; s < 2; ++s)
            gilt[s] = b.ids[s] == 0 || b.gefahren[s][r] || b.vergeben[s][r];
        const bool einer = (gilt[0] && b.ids[0] != 0) || (gilt[1] && b.ids[1] != 0) || b.ids[0] == 0 || b.ids[1] == 0;
        st.gelaufen[static_cast<size_t>(r)] = b.komplett[r] || (b.differenz ? einer : gilt[0] && gilt[1]);
    }
    return st;
}

std::vector<Platzstand> PSPlaetze(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    const Laufbild b = laufbild(z, heat, e);
    const bool kandarel = e.kandarel;
    std::vector<Platzstand> plaetze;
    for (int lauf = 1; lauf <= b.durchgaenge; ++lauf) {
        const int r = lauf - 1;
        for (const QChar kurs : {QChar(u'r'), QChar(u'b')}) {
            for (int s = 0; s < 2; ++s) {
                const int id = b.ids[s];
                if (id == 0 || PSKursImLauf(heat, id, lauf) != kurs)
                    continue;
                Platzstand p;
                p.id = id;
                p.seite = heat.id_teilnehmer1 == id ? 1 : 2;
                p.platz = platzVon(heat, lauf, kurs, kandarel ? p.seite : 0);
                p.startnr = (p.seite == 1 ? heat.startnr1 : heat.startnr2).trimmed().toInt();
                p.name = p.seite == 1 ? heat.name1 : heat.name2;
                p.ergebnis = heat.erledigt || b.komplett[r]
                             || (b.differenz ? b.gefahren[0][r] || b.gefahren[1][r] : b.gefahren[s][r]);
                p.eigenes = heat.erledigt || b.komplett[r]
                            || (b.differenz ? b.eigenes[0][r] || b.eigenes[1][r] : b.eigenes[s][r]);
                plaetze.push_back(std::move(p));
            }
        }
    }
    return plaetze;
}

bool PSUebergangen(const Torvidazustand& z, const HeatEintrag& heat, int lauf, int id)
{
    if (id == 0 || z.Platzvermerke.empty())
        return false;
    const QChar kurs = PSKursImLauf(heat, id, lauf);
    if (kurs.isNull())
        return false;
    return PlatzVergeben(z, platzVon(heat, lauf, kurs, KandarelDatei(z) ? (id == heat.id_teilnehmer1 ? 1 : 2) : 0));
}
