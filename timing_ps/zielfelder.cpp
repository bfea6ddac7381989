#include "timing_ps/zielfelder.h"

#include "app/bewerbsschema.h"
#include "devices/geraeteziel.h"
#include "platform/datenbank.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufstand.h"

#include <algorithm>

namespace {

using F = Rahmenfarbe;

bool aufDenRahmen(const std::array<Heatrahmenbild, 4>& bilder, int heatindex)
{
    return std::any_of(bilder.begin(), bilder.end(), [&](const Heatrahmenbild& b) { return b.heatindex == heatindex; });
}

// The first open heat off the frames that holds start number `startnr`; -1 for none.
int heatAusserhalb(const Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, int startnr)
{
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int i = 0; i < anzahl; ++i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        if (!h.erledigt && !aufDenRahmen(bilder, i)
            && (h.startnr1.trimmed().toInt() == startnr || h.startnr2.trimmed().toInt() == startnr))
            return i;
    }
    return -1;
}

} // namespace

namespace {

// The heat's runs (timing_ps/laufstand.h) from its rows in the file or in the list's picture of it.
PSLaufstand laufstandLesen(const Torvidazustand& z, const HeatEintrag& h, PSLesequelle quelle)
{
    PSDateibild bild;
    bild.id_teilnehmer1 = h.id_teilnehmer1;
    if (quelle == PSLesequelle::Liste) {
        if (h.dateibild)
            bild.zeilen = h.dateibild->zeilen;
    } else {
        for (const Zeile& r : z.BewerbVerbindung->lesen(
                 QStringLiteral("select durchgang,id_teilnehmer,ergcode,zeit from pszeiten where id_gruppe=? and "
                                "rundederletzten=? and umplatz=? and rennen=?"),
                 {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}))
            bild.zeilen.push_back({r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsDouble(), 0.0});
    }
    return PSLaufstandWerten(z, h, PSHeatEingabeAusBild(z, h, bild, 0));
}

PSZielheat heatLauf(int heat, int lauf)
{
    PSZielheat h;
    h.heat = heat;
    h.lauf = lauf;
    return h;
}

// The target search, the heat runs in `gelaufen` counting as run whatever is stored of them.
PSZielheat zielheatSuchen(const Torvidazustand& z, PSLesequelle quelle, const std::vector<PSZielheat>& gelaufen)
{
    Verbindung& v = *z.BewerbVerbindung;
    const auto angenommen = [&](int i) {
        int lauf = 0;
        for (const PSZielheat& g : gelaufen)
            if (g.heat == i)
                lauf = std::max(lauf, g.lauf);
        return lauf;
    };
    const bool ausDatei = quelle == PSLesequelle::Datei;
    const bool automatisch = Automatisch(z);
    PSZielheat ziel;
    int stufe = 0;
    // Heats that count as run without being decided: a later round of their group may wait for
    // their winners, who are known once the times given up are typed.
    struct Wartend {
        int id_gruppe, rundederletzten;
        QStringList laeufer;
    };
    std::vector<Wartend> wartend;
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int i = 0; i < anzahl; ++i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        if (h.erledigt)
            continue;
        if (z.Bewerbsart == BewerbsartPS) {
            PSLaufstand st = laufstandLesen(z, h, quelle);
            for (int lauf = 1; lauf <= std::min(angenommen(i), 2); ++lauf)
                st.gelaufen[static_cast<size_t>(lauf - 1)] = true;
            if (st.alleGelaufen()) {
                QStringList laeufer = st.wartetAuf;
                if (laeufer.isEmpty())
                    laeufer = UebergangeneNamen(z, UebergangeneIm(z, h));
                wartend.push_back({h.id_gruppe, h.rundederletzten, laeufer});
                continue;
            }
            if (ziel.heat < 0) {
                // A course never skips a heat that cannot exist yet: a later round of the group
                // waits until the heats before it are decided.
                bool blockiert = false;
                PSZielheat w;
                for (const Wartend& vorher : wartend)
                    if (vorher.id_gruppe == h.id_gruppe && vorher.rundederletzten > h.rundederletzten) {
                        blockiert = true;
                        w.wartetAuf << vorher.laeufer;
                    }
                if (blockiert) {
                    w.wartetAuf.removeDuplicates();
                    w.wartet = true;
                    return w;
                }
                ziel = heatLauf(i, 1);
                stufe = h.rundederletzten;
                if (st.faellig() == 1 || z.Durchgaenge == 1)
                    return ziel;
                ziel.lauf = 2;
            } else if (h.rundederletzten != stufe) {
                return ziel;
            } else if (st.faellig() == 1) {
                return heatLauf(i, 1);
            }
            continue;
        }
        // Each racer by himself: one without any time takes run 1 here at once; one with his
        // first run only makes the first such heat the run-2 target, unless a later racer still
        // lacks run 1.
        const std::vector<const VerbrauchtesZiel*> uebergangen =
            automatisch ? UebergangeneIm(z, h) : std::vector<const VerbrauchtesZiel*>{};
        for (const int id : {h.id_teilnehmer1, h.id_teilnehmer2}) {
            if (id == 0)
                continue;
            const int gespeichert = !ausDatei ? (h.dateibild ? KandarelZeitenVon(h.dateibild->zeilen, id) : 0)
                                              : KandarelLaeuferZeiten(v, id);
            int passiert = 0;
            for (const VerbrauchtesZiel* u : uebergangen)
                if (u->ps.teilnehmer == id)
                    passiert = std::max(passiert, u->ps.lauf);
            const int zeiten = std::max({gespeichert, passiert, angenommen(i)});
            if (zeiten == 0)
                return heatLauf(i, 1);
            if (zeiten == 1 && ziel.heat < 0)
                ziel = heatLauf(i, 2);
        }
    }
    // Nothing listed to time, while a heat counted as run before a final is undecided: the heat
    // of its winner is not listed yet, as it has one racer only.
    if (ziel.heat < 0)
        for (const Wartend& w : wartend)
            if (w.rundederletzten > 2) {
                ziel.wartet = true;
                ziel.wartetAuf << w.laeufer;
            }
    ziel.wartetAuf.removeDuplicates();
    return ziel;
}

} // namespace

PSZielheat PSZielheatSuchen(const Torvidazustand& z, PSLesequelle quelle) { return zielheatSuchen(z, quelle, {}); }

namespace {

Kursziel zielVon(const HeatEintrag& h, int heatindex, int lauf, int seite)
{
    return {heatindex, lauf,    seite == 0 ? h.id_teilnehmer1 : h.id_teilnehmer2, h.id_gruppe, h.rundederletzten,
            h.umplatz, h.rennen};
}

bool hatZiel(const Kursziel& k) { return k.heat >= 0 || k.rennen != 0; }

// The run a heat of an own file is due for: racers run a run together, so run 2 only once run 1
// counts as run.
int faelligerLauf(const Torvidazustand& z, const Heatrahmenbild& b)
{
    return z.Durchgaenge == 2 && b.lauf2Faellig ? 2 : 1;
}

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

void markieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
               const std::function<QString(int, int, int)>& texte, PSLesequelle quelle);

} // namespace

void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
                         const std::function<QString(int, int, int)>& texte, PSLesequelle quelle)
{
    // A file that fails half way leaves the targets as they were.
    const Zielstand vorher(z);
    try {
        markieren(z, bilder, erstes, texte, quelle);
    } catch (...) {
        vorher.zuruecksetzen(z);
        throw;
    }
}

namespace {

void markieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
               const std::function<QString(int, int, int)>& texte, PSLesequelle quelle)
{
    const bool eigeneDatei = z.Bewerbsart == BewerbsartPS;
    const int laeufe = eigeneDatei ? z.Durchgaenge : 2;
    auto rahmenDa = [&](int n) { return n == 1 || z.AnzahlRennen > n - 1; };

    if (!z.ZeiterfassungOnline) {
        for (int n = 1; n <= 4; ++n)
            if (rahmenDa(n))
                for (auto& lauf : bilder[static_cast<size_t>(n - 1)].zelle)
                    for (PSZelle& c : lauf)
                        if (c.hintergrund == F::HellRot || c.hintergrund == F::HellBlau)
                            c.hintergrund = F::Fenster;
        return;
    }

    const bool automatisch = Automatisch(z);
    const bool startnummer = !automatisch;
    const bool ausDatei = quelle == PSLesequelle::Datei;
    // The list's picture cannot say that a time was typed since: only the file ends an entry.
    if (automatisch && ausDatei)
        UebergangeneBeenden(z);
    z.WartegrundRot.clear();
    z.WartegrundBlau.clear();
    // A course whose racer is on his way, or whose finish waits for the file, keeps the racer's run
    // it started for, wherever the list holds that heat now: a refusal, a re-read or the other
    // station's step never moves his finish onto another run or another racer. In start-number mode
    // only while the heat still holds him under the number announced last.
    const auto halten = [&](bool belegt, const Kursziel& k, int letzte) {
        if (!belegt || !hatZiel(k))
            return false;
        const int i = PSZielheatIndex(z, k);
        bool imZiel = i >= 0;
        if (imZiel) {
            const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
            const int s = h.id_teilnehmer1 == k.teilnehmer ? 1 : h.id_teilnehmer2 == k.teilnehmer ? 2 : 0;
            imZiel = s != 0 && (letzte == 0 || (s == 1 ? h.startnr1 : h.startnr2).toInt() == letzte);
        }
        return ZielBleibt(z, belegt, Verbraucht(z, k), imZiel);
    };
    const bool haltenRot = halten(z.StreckeBelegtRot || z.ZeitAusstehendRot, z.ZielRot, z.LetzteStartnrRot);
    const bool haltenBlau = halten(z.StreckeBelegtBlau || z.ZeitAusstehendBlau, z.ZielBlau, z.LetzteStartnrBlau);
    Kursziel gehalten[2] = {z.ZielRot, z.ZielBlau};
    bool rotFrei = !haltenRot, blauFrei = !haltenBlau;
    z.AutoRennen = -1;
    z.ZielRot = {};
    z.ZielBlau = {};
    if (haltenRot) {
        gehalten[0].heat = PSZielheatIndex(z, gehalten[0]);
        z.ZielRot = gehalten[0];
    }
    if (haltenBlau) {
        gehalten[1].heat = PSZielheatIndex(z, gehalten[1]);
        z.ZielBlau = gehalten[1];
    }
    PSZielheat ziel;
    if (automatisch)
        ziel = PSZielheatSuchen(z, quelle);
    if (ziel.wartet)
        z.WartegrundRot = z.WartegrundBlau = Wartegrund(true, ziel.wartetAuf);
    z.AutoRennen = ziel.heat;
    const int zielheat = z.AutoRennen;
    bool zielGezeigt = false;
    // A course whose box in the target heat belongs to a racer whose time was not stored.
    bool uebergangen[2] = {false, false};

    // One heat's boxes in the fixed order; `n` 0 is the target heat off the frames, whose boxes
    // show nothing but still say where each course's next time goes.
    const auto pruefen = [&](Heatrahmenbild& b, int n, int heatindex) {
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(heatindex)];
        for (int lauf = 1; lauf <= laeufe; ++lauf) {
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                const QString schluessel = n == 0 ? QString() : QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r');
                const QString text = n == 0 ? c.text : texte(n, lauf, s);
                if (c.index != 0 || !text.isEmpty())
                    continue;
                const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
                const int id = s == 0 ? heat.id_teilnehmer1 : heat.id_teilnehmer2;
                if ((haelfte != F::Rot && haelfte != F::Blau) || id == 0)
                    continue;
                // In an own file the course he rides in this box's run, which is not always the run
                // due the halves show. The other program's file knows no course: the half's is his.
                const bool rot = eigeneDatei ? PSKursImLauf(heat, id, lauf) == u'r' : haelfte == F::Rot;
                const bool frei = rot ? rotFrei : blauFrei;
                const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
                const int nr = (s == 0 ? heat.startnr1 : heat.startnr2).toInt();
                // In an own file both racers run a run together: a box of the other run than the
                // one due would take a time the racer has not run.
                const bool autoLauf = !eigeneDatei || lauf == ziel.lauf;
                const bool dranLauf = !eigeneDatei || lauf == faelligerLauf(z, b);
                const bool gehaltenKurs = rot ? haltenRot : haltenBlau;
                bool naechster = automatisch && heatindex == zielheat && frei && autoLauf;
                if (naechster && Verbraucht(z, zielVon(heat, heatindex, lauf, s))) {
                    naechster = false;
                    uebergangen[rot ? 0 : 1] = true;
                }
                const bool markieren =
                    naechster
                    || (startnummer && letzte != 0 && nr == letzte && !gehaltenKurs && (lauf == 1 || frei) && dranLauf);
                if (!markieren) {
                    c.hintergrund = F::Fenster;
                    continue;
                }
                c.hintergrund = rot ? F::HellRot : F::HellBlau;
                (rot ? z.ZielfeldRot : z.ZielfeldBlau) = schluessel;
                (rot ? z.ZielRot : z.ZielBlau) = zielVon(heat, heatindex, lauf, s);
                (rot ? rotFrei : blauFrei) = false;
                z.AutoRennen = heatindex;
                z.AutoLauf = lauf;
            }
        }
    };

    for (int n = 1; n <= 4; ++n) {
        if (!rahmenDa(n))
            continue;
        Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        const int heatindex = erstes + n - 1;
        if (heatindex < 0 || heatindex >= static_cast<int>(z.Heatliste.size()) || b.heatindex != heatindex)
            continue;
        zielGezeigt = zielGezeigt || heatindex == zielheat;
        pruefen(b, n, heatindex);
    }
    // "STARTNR": an announced racer whose heat is off the frames takes his time there all the same.
    for (const bool rot : {true, false}) {
        const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
        const int i = startnummer && letzte != 0 && (rot ? rotFrei : blauFrei) ? heatAusserhalb(z, bilder, letzte) : -1;
        if (i < 0)
            continue;
        const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0), quelle);
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(i)];
        for (int lauf = 1; lauf <= laeufe && (rot ? rotFrei : blauFrei); ++lauf)
            for (int s = 0; s < 2; ++s) {
                const PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if ((s == 0 ? heat.startnr1 : heat.startnr2).toInt() != letzte || c.index != 0 || !c.text.isEmpty()
                    || b.seite[static_cast<size_t>(s)].haelfte != (rot ? F::Rot : F::Blau)
                    || (eigeneDatei && lauf != faelligerLauf(z, b)))
                    continue;
                (rot ? z.ZielRot : z.ZielBlau) = zielVon(heat, i, lauf, s);
                (rot ? rotFrei : blauFrei) = false;
                z.AutoRennen = i;
                z.AutoLauf = lauf;
                break;
            }
    }
    if (rotFrei)
        z.ZielfeldRot.clear();
    if (blauFrei)
        z.ZielfeldBlau.clear();
    // The target heat below or above the frames takes the times all the same: its boxes are
    // worked out from the file as its frame would show them.
    if (automatisch && !zielGezeigt && zielheat >= 0 && zielheat < static_cast<int>(z.Heatliste.size())) {
        Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, zielheat, PSPenalty(z).value_or(0), quelle);
        const int autoLauf = z.AutoLauf;
        pruefen(b, 0, zielheat);
        z.AutoRennen = zielheat;
        z.AutoLauf = autoLauf;
    }
    // A course passed by in the target heat takes the racer the file runs next on it: the target
    // search once the target heat's run counts as run, and so on past every racer who has his run or
    // is passed by too. With two runs that is the next heat's run 1 within the round, and after the
    // round's last heat run 2 of its first, where the racers ride the other courses.
    for (int k = 0; k < 2; ++k) {
        const bool rot = k == 0;
        if (!uebergangen[k] || !(rot ? rotFrei : blauFrei))
            continue;
        std::vector<PSZielheat> gelaufen{heatLauf(zielheat, ziel.lauf)};
        for (int schritt = 0; schritt < 2 * z.AnzahlRennen + 2 && (rot ? rotFrei : blauFrei); ++schritt) {
            const PSZielheat weiter = zielheatSuchen(z, quelle, gelaufen);
            if (weiter.wartet)
                (rot ? z.WartegrundRot : z.WartegrundBlau) = Wartegrund(true, weiter.wartetAuf);
            if (weiter.heat < 0)
                break;
            gelaufen.push_back(weiter);
            const int i = weiter.heat, lauf = weiter.lauf;
            if (lauf > laeufe)
                continue;
            const int n = i - erstes + 1;
            const bool gezeigt = n >= 1 && n <= 4 && rahmenDa(n) && bilder[static_cast<size_t>(n - 1)].heatindex == i;
            Heatrahmenbild berechnet;
            if (!gezeigt) {
                berechnet = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0), quelle);
            }
            Heatrahmenbild& b = gezeigt ? bilder[static_cast<size_t>(n - 1)] : berechnet;
            const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(i)];
            const int s = PSKursImLauf(heat, heat.id_teilnehmer1, lauf) == (rot ? u'r' : u'b') ? 0 : 1;
            PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
            const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
            const QString text = gezeigt ? texte(n, lauf, s) : c.text;
            const Kursziel kandidat = zielVon(heat, i, lauf, s);
            if ((haelfte != F::Rot && haelfte != F::Blau) || c.index != 0 || !text.isEmpty() || kandidat.teilnehmer == 0
                || Verbraucht(z, kandidat))
                continue;
            (rot ? z.ZielRot : z.ZielBlau) = kandidat;
            (rot ? rotFrei : blauFrei) = false;
            // His box is marked where it shows the run now due; a run 2 that comes once his
            // opponent's run 1 is in takes its time all the same.
            if (gezeigt && (!eigeneDatei || lauf == faelligerLauf(z, b))) {
                c.hintergrund = rot ? F::HellRot : F::HellBlau;
                (rot ? z.ZielfeldRot : z.ZielfeldBlau) = QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r');
            } else {
                (rot ? z.ZielfeldRot : z.ZielfeldBlau).clear();
            }
        }
    }
    // A course held for its racer shows his running time in his box while the box takes it: on
    // the frames, and not filled meanwhile (by the other station: his finish then goes to the
    // notice).
    for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? haltenRot : haltenBlau))
            continue;
        QString& feld = k == 0 ? z.ZielfeldRot : z.ZielfeldBlau;
        feld.clear();
        const Kursziel& g = gehalten[k];
        for (int n = 1; n <= 4 && g.heat >= 0; ++n) {
            Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
            if (!rahmenDa(n) || b.heatindex != g.heat || erstes + n - 1 != g.heat || g.lauf < 1 || g.lauf > laeufe)
                continue;
            const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(g.heat)];
            const int s = heat.id_teilnehmer1 == g.teilnehmer ? 0 : heat.id_teilnehmer2 == g.teilnehmer ? 1 : -1;
            if (s < 0)
                break;
            PSZelle& c = b.zelle[static_cast<size_t>(g.lauf - 1)][static_cast<size_t>(s)];
            if (c.index != 0 || !texte(n, g.lauf, s).isEmpty())
                break;
            c.hintergrund = k == 0 ? F::HellRot : F::HellBlau;
            feld = QString::number(n * 10 + g.lauf) + (s == 0 ? u'l' : u'r');
            break;
        }
    }
}

} // namespace

QString PSKursAusserhalb(Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, int startnr)
{
    const int i = heatAusserhalb(z, bilder, startnr);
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
        z, keine, -1, [](int, int, int) { return QString(); }, quelle);
}

void PSZieleAusListe(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes)
{
    PSKurszieleSuchen(z, PSLesequelle::Liste);
    z.ZielfeldRot.clear();
    z.ZielfeldBlau.clear();
    for (int n = 1; n <= 4; ++n) {
        Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        if (b.heatindex < 0 || b.heatindex != erstes + n - 1)
            continue;
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if (c.hintergrund == F::HellRot || c.hintergrund == F::HellBlau)
                    c.hintergrund = F::Fenster;
                const int id = b.teilnehmer[static_cast<size_t>(s)];
                for (const bool rot : {true, false}) {
                    const Kursziel& k = rot ? z.ZielRot : z.ZielBlau;
                    if (id == 0 || k.teilnehmer != id || k.lauf != lauf || PSZielheatIndex(z, k) != b.heatindex
                        || (z.Bewerbsart == BewerbsartPS && lauf != faelligerLauf(z, b)))
                        continue;
                    c.hintergrund = rot ? F::HellRot : F::HellBlau;
                    (rot ? z.ZielfeldRot : z.ZielfeldBlau) = QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r');
                }
            }
    }
}

bool PSListeVeraltet(const Torvidazustand& z) { return ListeVeraltet(z, z.HeatlisteFremdstand); }

void PSKurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    const bool neuLesen = ZielNeuWaehlen(z, t, unterwegs, z.HeatlisteFremdstand);
    const bool verbraucht = KurszielVerbraucht(z, t.kurs, z.ZielRot, z.ZielBlau);
    if (!neuLesen && !verbraucht)
        return;
    KurszieleFreigeben(z, t.kurs, z.ZielRot, z.ZielBlau);
    if (neuLesen)
        PSHeatlisteNeuLesen(z);
    PSKurszieleSuchen(z);
}

std::vector<AngezeigterLaeufer> PSAngezeigteLaeufer(const Torvidazustand& z,
                                                    const std::array<Heatrahmenbild, 4>& bilder)
{
    std::vector<AngezeigterLaeufer> laeufer;
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int n = 1; n <= 4; ++n) {
        const int i = z.AktuellesRennen + n - 1;
        const Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        if (i < 0 || i >= anzahl || b.heatindex != i)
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
