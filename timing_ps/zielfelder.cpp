#include "timing_ps/zielfelder.h"

#include "app/bewerbsschema.h"
#include "platform/datenbank.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"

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

PSZielheat PSZielheatSuchen(const Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    PSZielheat ziel;
    int stufe = 0;
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    for (int i = 0; i < anzahl; ++i) {
        const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
        if (h.erledigt)
            continue;
        if (z.Bewerbsart == BewerbsartPS) {
            const int anz = v.wert(QStringLiteral("select count(*) from pszeiten where id_gruppe=? and "
                                                  "rundederletzten=? and umplatz=? and rennen=?"),
                                   {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
                                .alsInt();
            if (ziel.heat < 0) {
                ziel = {i, 1};
                stufe = h.rundederletzten;
                if (anz < 2 || z.Durchgaenge == 1)
                    return ziel;
                ziel.lauf = 2;
            } else if (h.rundederletzten != stufe) {
                return ziel;
            } else if (anz < 2) {
                return {i, 1};
            }
            continue;
        }
        // Each racer by himself: one without any time takes run 1 here at once; one with his
        // first run only makes the first such heat the run-2 target, unless a later racer still
        // lacks run 1.
        for (const int id : {h.id_teilnehmer1, h.id_teilnehmer2}) {
            if (id == 0)
                continue;
            const int zeiten = KandarelLaeuferZeiten(v, id);
            if (zeiten == 0)
                return {i, 1};
            if (zeiten == 1 && ziel.heat < 0)
                ziel = {i, 2};
        }
    }
    return ziel;
}

void PSZeitfeldMarkieren(Torvidazustand& z, std::array<Heatrahmenbild, 4>& bilder, int erstes,
                         const std::function<QString(int, int, int)>& texte)
{
    const int laeufe = z.Bewerbsart == BewerbsartPS ? z.Durchgaenge : 2;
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

    bool rotFrei = true, blauFrei = true;
    z.AutoRennen = -1;
    z.ZielRot = {};
    z.ZielBlau = {};
    const bool automatisch = z.UebernahmeModus == u"AUTOMATISCH";
    const bool startnummer = z.UebernahmeModus == u"STARTNR";
    PSZielheat ziel;
    if (automatisch)
        ziel = PSZielheatSuchen(z);
    z.AutoRennen = ziel.heat;
    const int zielheat = z.AutoRennen;
    bool zielGezeigt = false;

    // One heat's boxes in the fixed order; `n` 0 is the target heat off the frames, whose boxes
    // show nothing but still say where each course's next time goes.
    const auto pruefen = [&](Heatrahmenbild& b, int n, int heatindex) {
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(heatindex)];
        for (int lauf = 1; lauf <= laeufe; ++lauf) {
            for (int s = 0; s < 2; ++s) {
                PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                const QString schluessel = n == 0 ? QString() : QString::number(n * 10 + lauf) + (s == 0 ? u'l' : u'r');
                const QString text = n == 0 ? c.text : texte(n, lauf, s);
                const bool kandidat =
                    c.index == 0
                    && (text.isEmpty() || (n != 0 && z.ZielfeldRot == schluessel && z.StreckeBelegtRot)
                        || (n != 0 && z.ZielfeldBlau == schluessel && z.StreckeBelegtBlau));
                if (!kandidat)
                    continue;
                const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
                if (haelfte != F::Rot && haelfte != F::Blau)
                    continue;
                const bool rot = haelfte == F::Rot;
                const bool frei = rot ? rotFrei : blauFrei;
                const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
                const int nr = (s == 0 ? heat.startnr1 : heat.startnr2).toInt();
                // In an own file both racers run a run together: a box of the other run than the
                // one due would take a time the racer has not run.
                const bool imLauf = z.Bewerbsart != BewerbsartPS || lauf == ziel.lauf;
                const bool markieren = (automatisch && heatindex == zielheat && frei && imLauf)
                                       || (startnummer && letzte != 0 && nr == letzte && (lauf == 1 || frei));
                if (!markieren) {
                    c.hintergrund = F::Fenster;
                    continue;
                }
                c.hintergrund = rot ? F::HellRot : F::HellBlau;
                (rot ? z.ZielfeldRot : z.ZielfeldBlau) = schluessel;
                (rot ? z.ZielRot : z.ZielBlau) = {heatindex, lauf, s == 0 ? heat.id_teilnehmer1 : heat.id_teilnehmer2};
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
        const QString offen = z.Handeingabefeld;
        const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0));
        z.Handeingabefeld = offen;
        const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(i)];
        for (int lauf = 1; lauf <= laeufe && (rot ? rotFrei : blauFrei); ++lauf)
            for (int s = 0; s < 2; ++s) {
                const PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if ((s == 0 ? heat.startnr1 : heat.startnr2).toInt() != letzte || c.index != 0 || !c.text.isEmpty()
                    || b.seite[static_cast<size_t>(s)].haelfte != (rot ? F::Rot : F::Blau))
                    continue;
                (rot ? z.ZielRot : z.ZielBlau) = {i, lauf, s == 0 ? heat.id_teilnehmer1 : heat.id_teilnehmer2};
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
        const QString offen = z.Handeingabefeld;
        Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, zielheat, PSPenalty(z).value_or(0));
        z.Handeingabefeld = offen;
        const int autoLauf = z.AutoLauf;
        pruefen(b, 0, zielheat);
        z.AutoRennen = zielheat;
        z.AutoLauf = autoLauf;
        z.ZielfeldRot.clear();
        z.ZielfeldBlau.clear();
    }
}

QString PSKursAusserhalb(Torvidazustand& z, const std::array<Heatrahmenbild, 4>& bilder, int startnr)
{
    const int i = heatAusserhalb(z, bilder, startnr);
    if (i < 0)
        return {};
    const QString offen = z.Handeingabefeld;
    const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 0, i, PSPenalty(z).value_or(0));
    z.Handeingabefeld = offen;
    const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
    const int s = h.startnr1.trimmed().toInt() == startnr ? 0 : 1;
    const F haelfte = b.seite[static_cast<size_t>(s)].haelfte;
    return haelfte == F::Rot ? QStringLiteral("r") : haelfte == F::Blau ? QStringLiteral("b") : QString();
}

void PSKurszieleSuchen(Torvidazustand& z)
{
    std::array<Heatrahmenbild, 4> keine{};
    PSZeitfeldMarkieren(z, keine, -1, [](int, int, int) { return QString(); });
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
