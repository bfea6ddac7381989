#include "timing_ps/laufstand.h"

#include "app/bewerbsschema.h"
#include "devices/uebergangene.h"

#include <algorithm>

namespace {

bool ergebnis(bool kandarel, const HeatLauf& l) { return l.zeit > 0 || HeatErgebniscode(kandarel, l.code); }

// What each racer of the heat has of his own, run by run: a result there, or one in a later run.
struct Laufbild {
    int durchgaenge = 1;
    bool differenz = false;
    int ids[2] = {0, 0};
    bool eigenes[2][2] = {};
    bool vorbei[2][2] = {};
    bool komplett[2] = {};
};

Laufbild laufbild(const HeatEingabe& e)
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
        for (int lauf = b.durchgaenge; lauf >= 1; --lauf) {
            const int r = lauf - 1;
            // The other program's racer out in run 1 has no run 2.
            b.eigenes[s][r] = ergebnis(e.kandarel, laeufe[static_cast<size_t>(r)])
                              || (e.kandarel && lauf == 2 && HeatAusCode(laeufe[0].code));
            b.vorbei[s][r] = b.eigenes[s][r] || (lauf < b.durchgaenge && b.vorbei[s][r + 1]);
        }
    }
    return b;
}

// `seite`: in the other program's file, where a racer's course changes with the pair's run 1, a
// place is his (1 the first racer, 2 the second); in own files 0, the course tells the place.
Laufplatz platzVon(const HeatEintrag& h, int lauf, QChar kurs, int seite = 0)
{
    return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, lauf, seite, kurs};
}

} // namespace

namespace {

// A line has taken his place in a later run (timing mode "D": the heat's later run): he has ridden
// past this one, and no line of it comes any more.
bool ueberholt(const Torvidazustand& z, const HeatEintrag& heat, int lauf, int id, const Laufbild& b)
{
    for (int spaeter = lauf + 1; spaeter <= b.durchgaenge; ++spaeter)
        for (const int wer : b.ids)
            if ((wer == id || b.differenz) && PSUebergangen(z, heat, spaeter, wer))
                return true;
    return false;
}

} // namespace

PSLaufstand PSLaufstandWerten(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    const Laufbild b = laufbild(e);
    PSLaufstand st;
    st.durchgaenge = b.durchgaenge;
    // Per racer and run: the run counts as run for him without a result of his own.
    bool gilt[2][2] = {};
    for (int s = 0; s < 2; ++s)
        for (int lauf = st.durchgaenge; lauf >= 1; --lauf) {
            const int r = lauf - 1;
            gilt[s][r] = b.ids[s] == 0 || b.vorbei[s][r] || PSUebergangen(z, heat, lauf, b.ids[s])
                         || (lauf < st.durchgaenge && gilt[s][r + 1] && b.ids[s] != 0);
        }
    for (int r = 0; r < st.durchgaenge; ++r) {
        const bool beide = gilt[0][r] && gilt[1][r];
        const bool einer =
            (gilt[0][r] && b.ids[0] != 0) || (gilt[1][r] && b.ids[1] != 0) || b.ids[0] == 0 || b.ids[1] == 0;
        st.gelaufen[static_cast<size_t>(r)] = b.komplett[r] || (b.differenz ? einer : beide);
        if (!st.gelaufen[static_cast<size_t>(r)] || b.komplett[r])
            continue;
        // Counts as run, and the heat result lacks it: the times to be typed.
        for (int s = 0; s < 2; ++s)
            if (b.ids[s] != 0 && gilt[s][r] && !b.eigenes[s][r])
                st.wartetAuf << LaeuferAufKurs(
                    (heat.id_teilnehmer1 == b.ids[s] ? heat.startnr1 : heat.startnr2).trimmed().toInt(),
                    PSKursImLauf(heat, b.ids[s], r + 1));
    }
    return st;
}

std::vector<Platzstand> PSPlaetze(const Torvidazustand& z, const HeatEintrag& heat, const HeatEingabe& e)
{
    const Laufbild b = laufbild(e);
    std::vector<Platzstand> plaetze;
    if (e.kandarel) {
        // The other program's pair: each racer by himself, each run on its course by the course rule
        // (the first racer rides `lauf` in run 1 and the other course in run 2), whatever his partner
        // has run. A place is his racer's there.
        for (int lauf = 1; lauf <= b.durchgaenge; ++lauf)
            for (int s = 0; s < 2; ++s) {
                const int id = b.ids[s];
                if (id == 0)
                    continue;
                Platzstand p;
                p.seite = heat.id_teilnehmer1 == id ? 1 : 2;
                p.platz = platzVon(heat, lauf, PSKursImLauf(heat, id, lauf), p.seite);
                p.id = id;
                p.startnr = (p.seite == 1 ? heat.startnr1 : heat.startnr2).trimmed().toInt();
                p.name = p.seite == 1 ? heat.name1 : heat.name2;
                // Each racer by himself: a box stays open until its own run has a row.
                p.eigenes = heat.erledigt || b.eigenes[s][lauf - 1];
                p.ergebnis = p.eigenes;
                plaetze.push_back(std::move(p));
            }
        return plaetze;
    }
    for (int lauf = 1; lauf <= b.durchgaenge; ++lauf) {
        const int r = lauf - 1;
        for (const QChar kurs : {QChar(u'r'), QChar(u'b')}) {
            for (int s = 0; s < 2; ++s) {
                const int id = b.ids[s];
                if (id == 0 || PSKursImLauf(heat, id, lauf) != kurs)
                    continue;
                Platzstand p;
                p.platz = platzVon(heat, lauf, kurs);
                p.id = id;
                p.seite = heat.id_teilnehmer1 == id ? 1 : 2;
                p.startnr = (p.seite == 1 ? heat.startnr1 : heat.startnr2).trimmed().toInt();
                p.name = p.seite == 1 ? heat.name1 : heat.name2;
                p.ergebnis = heat.erledigt || b.komplett[r]
                             || (b.differenz ? b.vorbei[0][r] || b.vorbei[1][r] : b.vorbei[s][r])
                             || ueberholt(z, heat, lauf, id, b);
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
    const int seite = z.Bewerbsart == BewerbsartPS ? 0 : id == heat.id_teilnehmer1 ? 1 : 2;
    return PlatzVergeben(z, platzVon(heat, lauf, kurs, seite));
}
