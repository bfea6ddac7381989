#include "timing_ps/zielfelder.h"

#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufstand.h"

#include <algorithm>

namespace {

using F = Rahmenfarbe;

bool aufDenRahmen(const PSRahmenheats& heats, int heatindex)
{
    return std::find(heats.begin(), heats.end(), heatindex) != heats.end();
}

// The first open heat off the frames that holds start number `startnr`; -1 for none.
int heatAusserhalb(const Torvidazustand& z, const PSRahmenheats& heats, int startnr)
{
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int i = 0; i < anzahl; ++i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        if (!h.erledigt && !aufDenRahmen(heats, i)
            && (h.startnr1.trimmed().toInt() == startnr || h.startnr2.trimmed().toInt() == startnr))
            return i;
    }
    return -1;
}

} // namespace

Platzleser PSPlatzleser(Torvidazustand& z, PSLesequelle quelle)
{
    return [&z, quelle](int i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        if (KandarelDatei(z)) {
            // The other program's pair: its racers' slalom rows, in one query.
            const PSDateibild bild = quelle == PSLesequelle::Datei ? PSDateibildLesen(*z.BewerbVerbindung, true, h)
                                     : h.dateibild                 ? *h.dateibild
                                                                   : PSDateibild{};
            return PSPlaetze(z, h, PSHeatEingabeAusBild(z, h, bild, 0));
        }
        PSDateibild bild;
        bild.id_teilnehmer1 = h.id_teilnehmer1;
        if (quelle == PSLesequelle::Liste) {
            if (h.dateibild)
                bild.zeilen = h.dateibild->zeilen;
        } else {
            // The rows alone: one query a heat, as far as the search goes.
            for (const Zeile& r : z.BewerbVerbindung->lesen(
                     QStringLiteral("select durchgang,id_teilnehmer,ergcode,zeit from pszeiten where id_gruppe=? and "
                                    "rundederletzten=? and umplatz=? and rennen=?"),
                     {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}))
                bild.zeilen.push_back({r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsDouble(), 0.0});
        }
        return PSPlaetze(z, h, PSHeatEingabeAusBild(z, h, bild, 0));
    };
}

namespace {

Kursziel zielVon(const HeatEintrag& h, int heatindex, int lauf, int seite)
{
    return {heatindex, lauf,    seite == 0 ? h.id_teilnehmer1 : h.id_teilnehmer2, h.id_gruppe, h.rundederletzten,
            h.umplatz, h.rennen};
}

bool hatZiel(const Kursziel& k) { return k.heat >= 0 || k.rennen != 0; }

// The run a heat's frame is due for, whose course its halves show: run 2 only once run 1 counts as
// run (in the other program's pair, for both its racers).
int faelligerLauf(const Heatrahmenbild& b) { return b.lauf2Faellig ? 2 : 1; }

} // namespace

int PSZielheatIndex(const Torvidazustand& z, const Kursziel& k)
{
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    const auto gleich = [&](int i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        return h.id_gruppe == k.id_gruppe && h.rundederletzten == k.rundederletzten && h.umplatz == k.umplatz
               && h.rennen == k.rennen;
    };
    if (k.rennen == 0)
        return k.heat >= 0 && k.heat < anzahl ? k.heat : -1;
    if (k.heat >= 0 && k.heat < anzahl && gleich(k.heat))
        return k.heat;
    for (int i = 0; i < anzahl; ++i)
        if (gleich(i))
            return i;
    return -1;
}

namespace {

using Bilder = std::array<Heatrahmenbild, 4>;
using Texte = std::function<QString(int, int, int)>;

QString feldschluessel(int n, int lauf, int s) { return QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r'); }

// What one marking works on: the frames, the heat each shows and what each box holds now.
struct Markierung {
    Torvidazustand& z;
    Bilder& bilder;
    const PSRahmenheats& heats;
    const Texte& texte;
    PSLesequelle quelle;
    const Platzleser& leser; // read once for the whole marking
    bool eigeneDatei;
    int laeufe;
    // A course whose racer is on his way, or whose finish waits for the file, keeps his place.
    bool halten[2] = {false, false};
    Kursziel gehalten[2] = {};
    std::array<Laufplatz, 2> warteplatz = {};
    // Courses still without a target.
    bool frei[2] = {true, true};

    // The frame (1 to 4) that shows listed heat `i` now, 0 for none.
    int rahmenVon(int i) const
    {
        if (i < 0 || i >= static_cast<int>(z.Heatliste.size()))
            return 0;
        const auto n = std::find(heats.begin(), heats.end(), i);
        return n == heats.end() ? 0 : static_cast<int>(n - heats.begin()) + 1;
    }
    // The heat (and run) that takes the next time: in automatic mode the earlier of the courses'
    // targets, else the one armed last.
    void setzen(bool rot, const Kursziel& k)
    {
        (rot ? z.ZielRot : z.ZielBlau) = k;
        frei[rot ? 0 : 1] = false;
        if (!Automatisch(z) || z.AutoRennen < 0 || k.heat < z.AutoRennen
            || (k.heat == z.AutoRennen && k.lauf < z.AutoLauf)) {
            z.AutoRennen = k.heat;
            z.AutoLauf = k.lauf;
        }
    }
};

// Offline no box takes a time: the target colours go.
void markierungenEntfernen(Markierung& m)
{
    for (Heatrahmenbild& b : m.bilder)
        for (auto& lauf : b.zelle)
            for (PSZelle& c : lauf)
                if (c.hintergrund == F::HellRot || c.hintergrund == F::HellBlau)
                    c.hintergrund = F::Fenster;
}

// A course whose racer is on his way, or whose finish waits for the file, keeps the racer's run it
// started for, wherever the list holds that heat now: a refusal, a re-read or the other station's
// step never moves his finish onto another run or another racer. In start-number mode only while
// the heat still holds him under the number announced last. In automatic mode the place a finish
// waits for (its heat not listed yet) is kept the same way.
void zieleHalten(Markierung& m)
{
    Torvidazustand& z = m.z;
    const auto halten = [&](bool belegt, const Kursziel& k, int letzte, QChar kurs) {
        if (!belegt || !hatZiel(k))
            return false;
        const int i = PSZielheatIndex(z, k);
        bool imZiel = i >= 0;
        if (imZiel) {
            const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
            const int s = h.id_teilnehmer1 == k.teilnehmer ? 1 : h.id_teilnehmer2 == k.teilnehmer ? 2 : 0;
            imZiel = s != 0 && (letzte == 0 || (s == 1 ? h.startnr1 : h.startnr2).toInt() == letzte);
        }
        return ZielBleibt(z, belegt, PlatzVergeben(z, PlatzVon(z, k, kurs)), imZiel);
    };
    const bool belegt[2] = {z.StreckeBelegtRot || z.ZeitAusstehendRot, z.StreckeBelegtBlau || z.ZeitAusstehendBlau};
    m.gehalten[0] = z.ZielRot;
    m.gehalten[1] = z.ZielBlau;
    m.halten[0] = halten(belegt[0], z.ZielRot, z.LetzteStartnrRot, u'r');
    m.halten[1] = halten(belegt[1], z.ZielBlau, z.LetzteStartnrBlau, u'b');
    m.warteplatz = WarteplaetzeBehalten(z, {m.halten[0], m.halten[1]}, {belegt[0], belegt[1]});
    z.AutoRennen = -1;
    z.ZielRot = {};
    z.ZielBlau = {};
    for (int k = 0; k < 2; ++k) {
        if (m.halten[k]) {
            m.gehalten[k].heat = PSZielheatIndex(z, m.gehalten[k]);
            (k == 0 ? z.ZielRot : z.ZielBlau) = m.gehalten[k];
            m.frei[k] = false;
        } else if (m.warteplatz[k].gesetzt()) {
            m.frei[k] = false;
        }
    }
}

// Automatic mode: each free course takes the next place of its running order. A place of a listed
// heat arms its racer, and his box where a frame shows it in the run due and it holds nothing; a
// place of a heat not listed yet keeps the course waiting for it, with the reason.
void naechstePlaetzeSetzen(Markierung& m)
{
    Torvidazustand& z = m.z;
    Kursplaetze k = NaechstePlaetze(z, m.leser, m.frei[0], m.frei[1]);
    for (const bool rot : {true, false}) {
        const int c = rot ? 0 : 1;
        const Kurswahl wahl = KursplatzWaehlen(z, rot, m.warteplatz[c], m.frei[c], k.von(rot));
        if (wahl.wartet)
            m.frei[c] = false;
        if (!wahl.platz)
            continue;
        const Kursplatz& p = *wahl.platz;
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(p.listenindex)];
        const int seite = h.id_teilnehmer1 == p.stand.id ? 0 : 1;
        m.setzen(rot, zielVon(h, p.listenindex, p.stand.platz.lauf, seite));
        const int n = m.rahmenVon(p.listenindex);
        if (n == 0)
            continue;
        Heatrahmenbild& b = m.bilder[static_cast<size_t>(n - 1)];
        const int lauf = p.stand.platz.lauf;
        // The frame shows the entry's racers, the first on the left.
        const int s = h.id_teilnehmer1 == p.stand.id ? 0 : h.id_teilnehmer2 == p.stand.id ? 1 : -1;
        if (s < 0 || lauf > m.laeufe)
            continue;
        PSZelle& zelle = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
        const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
        // His box is marked where it shows the run now due, on the course its half shows; a run 2
        // that comes once his opponent's run 1 is in takes its time all the same.
        if (zelle.index != 0 || !m.texte(n, lauf, s).isEmpty() || (haelfte != F::Rot && haelfte != F::Blau)
            || lauf != faelligerLauf(b))
            continue;
        zelle.hintergrund = rot ? F::HellRot : F::HellBlau;
        (rot ? z.ZielfeldRot : z.ZielfeldBlau) = feldschluessel(n, lauf, s);
    }
}

// Start-number mode: the box of the racer announced last on each course, in the run due, on the
// frames; a course that keeps its racer marks nothing else.
void angesagteMarkieren(Markierung& m)
{
    Torvidazustand& z = m.z;
    for (int n = 1; n <= 4; ++n) {
        const int heatindex = m.heats[static_cast<size_t>(n - 1)];
        if (heatindex < 0 || m.rahmenVon(heatindex) != n)
            continue;
        Heatrahmenbild& b = m.bilder[static_cast<size_t>(n - 1)];
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(heatindex)];
        for (int lauf = 1; lauf <= m.laeufe; ++lauf)
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if (c.index != 0 || !m.texte(n, lauf, s).isEmpty())
                    continue;
                const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
                const int id = s == 0 ? heat.id_teilnehmer1 : heat.id_teilnehmer2;
                if ((haelfte != F::Rot && haelfte != F::Blau) || id == 0)
                    continue;
                // In an own file the course he rides in this box's run, which is not always the run
                // due the halves show. The other program's file knows no course: the half's is his.
                const bool rot = m.eigeneDatei ? PSKursImLauf(heat, id, lauf) == u'r' : haelfte == F::Rot;
                const int k = rot ? 0 : 1;
                const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
                const int nr = (s == 0 ? heat.startnr1 : heat.startnr2).toInt();
                // In an own file both racers run a run together: a box of the other run than the
                // one due would take a time the racer has not run.
                const bool dranLauf = !m.eigeneDatei || lauf == faelligerLauf(b);
                if (letzte == 0 || nr != letzte || m.halten[k] || !(lauf == 1 || m.frei[k]) || !dranLauf)
                    continue;
                c.hintergrund = rot ? F::HellRot : F::HellBlau;
                (rot ? z.ZielfeldRot : z.ZielfeldBlau) = feldschluessel(n, lauf, s);
                m.setzen(rot, zielVon(heat, heatindex, lauf, s));
            }
    }
    // An announced racer whose heat is off the frames takes his time there all the same.
    for (const bool rot : {true, false}) {
        const int k = rot ? 0 : 1;
        const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
        const int i = letzte != 0 && m.frei[k] ? heatAusserhalb(z, m.heats, letzte) : -1;
        if (i < 0)
            continue;
        const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0), m.quelle);
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(i)];
        for (int lauf = 1; lauf <= m.laeufe && m.frei[k]; ++lauf)
            for (int s = 0; s < 2; ++s) {
                const PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if ((s == 0 ? heat.startnr1 : heat.startnr2).toInt() != letzte || c.index != 0 || !c.text.isEmpty()
                    || b.seite[static_cast<size_t>(s)].haelfte != (rot ? F::Rot : F::Blau)
                    || (m.eigeneDatei && lauf != faelligerLauf(b)))
                    continue;
                m.setzen(rot, zielVon(heat, i, lauf, s));
                break;
            }
    }
}

// A course held for its racer shows his running time in his box while the box takes it: on the
// frames, and not filled meanwhile (by the other station: his finish then goes to the notice).
void gehalteneZeigen(Markierung& m)
{
    Torvidazustand& z = m.z;
    for (int k = 0; k < 2; ++k) {
        if (!m.halten[k])
            continue;
        QString& feld = k == 0 ? z.ZielfeldRot : z.ZielfeldBlau;
        const Kursziel& g = m.gehalten[k];
        const int n = g.heat >= 0 ? m.rahmenVon(g.heat) : 0;
        if (n == 0 || g.lauf < 1 || g.lauf > m.laeufe)
            continue;
        Heatrahmenbild& b = m.bilder[static_cast<size_t>(n - 1)];
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(g.heat)];
        const int s = heat.id_teilnehmer1 == g.teilnehmer ? 0 : heat.id_teilnehmer2 == g.teilnehmer ? 1 : -1;
        if (s < 0)
            continue;
        PSZelle& c = b.zelle[static_cast<size_t>(g.lauf - 1)][static_cast<size_t>(s)];
        if (c.index != 0 || !m.texte(n, g.lauf, s).isEmpty())
            continue;
        c.hintergrund = k == 0 ? F::HellRot : F::HellBlau;
        feld = feldschluessel(n, g.lauf, s);
    }
}

// Every other box of the frames shows no target colour.
void uebrigeEntfaerben(Markierung& m)
{
    for (int n = 1; n <= 4; ++n) {
        Heatrahmenbild& b = m.bilder[static_cast<size_t>(n - 1)];
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                const QString schluessel = feldschluessel(n, lauf, s);
                if (schluessel != m.z.ZielfeldRot && schluessel != m.z.ZielfeldBlau
                    && (c.hintergrund == F::HellRot || c.hintergrund == F::HellBlau))
                    c.hintergrund = F::Fenster;
            }
    }
}

void markieren(Torvidazustand& z, Bilder& bilder, const PSRahmenheats& heats, const Texte& texte, PSLesequelle quelle)
{
    const bool eigeneDatei = !KandarelDatei(z);
    const Platzleser leser = EinmalLesen(PSPlatzleser(z, quelle));
    Markierung m{z, bilder, heats, texte, quelle, leser, eigeneDatei, eigeneDatei ? z.Durchgaenge : 2};
    // The list's picture cannot say that a time was typed since: only the file ends an entry. In
    // either mode, devices connected or not: an entry waiting for its racer is bound at this reading.
    if (quelle == PSLesequelle::Datei)
        PlatzvermerkeAbgleichen(z, leser, PSListeAktuell(z));
    if (!z.ZeiterfassungOnline) {
        markierungenEntfernen(m);
        return;
    }
    const bool automatisch = Automatisch(z);
    zieleHalten(m);
    z.ZielfeldRot.clear();
    z.ZielfeldBlau.clear();
    if (automatisch)
        naechstePlaetzeSetzen(m);
    else
        angesagteMarkieren(m);
    gehalteneZeigen(m);
    uebrigeEntfaerben(m);
}

} // namespace

void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats,
                         const std::function<QString(int, int, int)>& texte, PSLesequelle quelle)
{
    // A file that fails half way leaves the targets as they were.
    const Zielstand vorher(z);
    try {
        markieren(z, bilder, heats, texte, quelle);
    } catch (...) {
        vorher.zuruecksetzen(z);
        throw;
    }
}

QString PSKursAusserhalb(Torvidazustand& z, const PSRahmenheats& heats, int startnr)
{
    const int i = heatAusserhalb(z, heats, startnr);
    if (i < 0)
        return {};
    const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0));
    const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
    const int s = h.startnr1.trimmed().toInt() == startnr ? 0 : 1;
    const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
    return haelfte == F::Rot ? QStringLiteral("r") : haelfte == F::Blau ? QStringLiteral("b") : QString();
}

void PSKurszieleSuchen(Torvidazustand& z, PSLesequelle quelle)
{
    std::array<Heatrahmenbild, 4> keine{};
    PSZeitfeldMarkieren(
        z, keine, {-1, -1, -1, -1}, [](int, int, int) { return QString(); }, quelle);
}

void PSZieleAusListe(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats)
{
    PSKurszieleSuchen(z, PSLesequelle::Liste);
    z.ZielfeldRot.clear();
    z.ZielfeldBlau.clear();
    for (int n = 1; n <= 4; ++n) {
        Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        const int i = heats[static_cast<size_t>(n - 1)];
        if (i < 0)
            continue;
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if (c.hintergrund == F::HellRot || c.hintergrund == F::HellBlau)
                    c.hintergrund = F::Fenster;
                const int id = b.teilnehmer[static_cast<size_t>(s)];
                for (const bool rot : {true, false}) {
                    const Kursziel& k = rot ? z.ZielRot : z.ZielBlau;
                    if (id == 0 || k.teilnehmer != id || k.lauf != lauf || PSZielheatIndex(z, k) != i
                        || lauf != faelligerLauf(b))
                        continue;
                    c.hintergrund = rot ? F::HellRot : F::HellBlau;
                    (rot ? z.ZielfeldRot : z.ZielfeldBlau) = QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r');
                }
            }
    }
}

bool PSListeVeraltet(const Torvidazustand& z) { return ListeVeraltet(z, z.HeatlisteFremdstand); }
bool PSListeAktuell(const Torvidazustand& z) { return ListeAktuell(z, z.HeatlisteFremdstand); }

bool PSKurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    const bool neuLesen = ZielNeuWaehlen(z, t, unterwegs, z.HeatlisteFremdstand);
    const bool vergeben = KursplatzVergeben(z, t.kurs);
    if (!neuLesen && !vergeben)
        return false;
    KurszieleFreigeben(z, t.kurs, z.ZielRot, z.ZielBlau);
    if (neuLesen)
        PSHeatlisteNeuLesen(z);
    PSKurszieleSuchen(z);
    return neuLesen;
}

std::vector<AngezeigterLaeufer>
PSAngezeigteLaeufer(const Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, const PSRahmenheats& heats)
{
    std::vector<AngezeigterLaeufer> laeufer;
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int n = 1; n <= 4; ++n) {
        const int i = heats[static_cast<size_t>(n - 1)];
        const Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        if (i < 0 || i >= anzahl)
            continue;
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        for (int s = 0; s < 2; ++s) {
            const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
            if (haelfte != F::Rot && haelfte != F::Blau)
                continue;
            laeufer.push_back({(s == 0 ? h.startnr1 : h.startnr2).trimmed().toInt(),
                               haelfte == F::Rot ? QStringLiteral("r") : QStringLiteral("b")});
        }
    }
    return laeufer;
}
