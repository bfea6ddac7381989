#include "timing_team/zeitfeldmarkierung.h"

#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "platform/datenbank.h"
#include "timing_team/teamrennanzeige.h"

#include <algorithm>

namespace {

bool aufDenRahmen(const std::vector<Zeitfeldstand>& felder, int rennindex)
{
    return std::any_of(felder.begin(), felder.end(), [&](const Zeitfeldstand& f) { return f.rennindex == rennindex; });
}

TeamKursziel zielVon(const TeamRennen& e, const Zeitfeldstand& f);

// The first race that still lacks results, -1 when none does. One off the frames is read from the
// file first, since no frame shows it anew: another station may have timed it meanwhile. A race whose
// racers all have a row or are passed by counts as timed; while it is not decided, no race of a later
// round of its group is taken (it may not exist yet): -1, and `wartetAuf` names whose times are to
// be typed.
int ersterOffenerLesen(Torvidazustand& z, const std::vector<Zeitfeldstand>& felder, QStringList& wartetAuf)
{
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Rennliste.size()));
    const qsizetype vollzaehlig = 2 * (z.Anzahlstarter == 5 ? 5 : 4);
    struct Wartend {
        int id_gruppe, rundederletzten;
        QStringList laeufer;
    };
    std::vector<Wartend> wartend;
    for (int i = 0; i < anzahl; ++i) {
        const auto ii = static_cast<size_t>(i);
        if (z.Rennliste[ii].erledigt)
            continue;
        if (const std::vector<const VerbrauchtesZiel*> uebergangen = UebergangeneIm(z, z.Rennliste[ii]);
            !uebergangen.empty()
            && z.Rennliste[ii].zeiten.size() + static_cast<qsizetype>(uebergangen.size()) >= vollzaehlig) {
            wartend.push_back(
                {z.Rennliste[ii].id_gruppe, z.Rennliste[ii].rundederletzten, UebergangeneNamen(z, uebergangen)});
            continue;
        }
        if (z.BewerbVerbindung && !aufDenRahmen(felder, i)) {
            try {
                if (EintragNachDatei(z, ii) && z.Rennliste[ii].zeiten.size() >= vollzaehlig) {
                    ErledigtSetzen(z, ii, true);
                    continue;
                }
            } catch (const Datenbankfehler&) {
                // The entry stays as the list holds it; its step says why, if it fails.
            }
        }
        const TeamRennen& e = z.Rennliste[ii];
        bool blockiert = false;
        for (const Wartend& w : wartend)
            if (w.id_gruppe == e.id_gruppe && w.rundederletzten > e.rundederletzten) {
                blockiert = true;
                wartetAuf << w.laeufer;
            }
        if (blockiert) {
            wartetAuf.removeDuplicates();
            return -1;
        }
        return i;
    }
    // Nothing listed to time, while a race counted as timed before a final is undecided: the race
    // of its winner is not listed yet, as it has one team only.
    for (const Wartend& w : wartend)
        if (w.rundederletzten > 2)
            wartetAuf << w.laeufer;
    wartetAuf.removeDuplicates();
    return -1;
}

// The slots of a race off the frames as boxes without a key: open while its racer has no row.
std::vector<Zeitfeldstand> ohneRahmen(const Torvidazustand& z, int rennindex)
{
    const TeamRennen& e = z.Rennliste[static_cast<size_t>(rennindex)];
    std::vector<Zeitfeldstand> felder;
    for (int k = 1; k <= (z.Anzahlstarter == 5 ? 5 : 4); ++k)
        for (int s = 1; s <= 2; ++s) {
            Zeitfeldstand f;
            f.rennindex = rennindex;
            f.seite = s;
            f.position = k;
            f.kurs = SlotKurs(e.lauf, z.Startreihenfolge, s, k);
            f.startnr = SlotStartnr(e, s, k).toInt();
            for (const TeamZeitzeile& zeile : e.zeiten)
                if (zeile.id_team == SlotTeam(e, s) && zeile.id_teilnehmer == SlotLaeufer(e, s, k)
                    && SlotLaeufer(e, s, k) != 0) {
                    f.ergcode = zeile.ergcode;
                    f.leer = false;
                }
            felder.push_back(f);
        }
    return felder;
}

TeamKursziel zielVon(const TeamRennen& e, const Zeitfeldstand& f)
{
    TeamKursziel ziel;
    ziel.ort = LaeuferortVon(e, f.seite, f.position);
    ziel.id_team = SlotTeam(e, f.seite);
    ziel.startnr = f.startnr;
    ziel.kurs = f.kurs;
    return ziel;
}

} // namespace

void ZeitfeldMarkieren(Torvidazustand& z, std::vector<Zeitfeldstand>& felder)
{
    if (!z.ZeiterfassungOnline) {
        for (Zeitfeldstand& f : felder)
            if (f.farbe == Zeitfeldfarbe::Rot || f.farbe == Zeitfeldfarbe::Blau)
                f.farbe = Zeitfeldfarbe::Normal;
        return;
    }
    // Every value but "AUTOMATISCH" assigns by start number.
    const bool automatisch = Automatisch(z);
    const bool startnr = !automatisch;
    if (automatisch)
        UebergangeneBeenden(z);
    z.WartegrundRot.clear();
    z.WartegrundBlau.clear();
    // The racer on course, or the one whose finish waits for the file, is the one it belongs to,
    // whatever was stored or read since: a finish never moves on to the next racer (ZielBleibt).
    const auto halten = [&](bool belegt, const TeamKursziel& k) {
        if (!k.gesetzt())
            return false;
        const int i = RennindexVon(z, k.ort);
        const bool imZiel = i >= 0 && HaeltLaeufer(z.Rennliste[static_cast<size_t>(i)], k.ort);
        return ZielBleibt(z, belegt, Verbraucht(z, k), imZiel);
    };
    const bool haltenRot = halten(z.StreckeBelegtRot || z.ZeitAusstehendRot, z.TeamZielRot);
    const bool haltenBlau = halten(z.StreckeBelegtBlau || z.ZeitAusstehendBlau, z.TeamZielBlau);
    if (!haltenRot)
        z.TeamZielRot = {};
    if (!haltenBlau)
        z.TeamZielBlau = {};
    z.AutoRennen = -1;
    z.AutoRennenRot = haltenRot ? RennindexVon(z, z.TeamZielRot.ort) : -1;
    z.AutoRennenBlau = haltenBlau ? RennindexVon(z, z.TeamZielBlau.ort) : -1;
    QStringList wartetAuf;
    const int ersterOffener = automatisch ? ersterOffenerLesen(z, felder, wartetAuf) : -1;
    if (!wartetAuf.isEmpty())
        z.WartegrundRot = z.WartegrundBlau = Wartegrund(false, wartetAuf);
    // In the automatic mode the race is chosen before a box is: both courses go there.
    if (automatisch) {
        z.AutoRennen = ersterOffener;
        if (!haltenRot)
            z.AutoRennenRot = ersterOffener;
        if (!haltenBlau)
            z.AutoRennenBlau = ersterOffener;
    }
    std::vector<Zeitfeldstand> abseits;
    if (ersterOffener >= 0 && !aufDenRahmen(felder, ersterOffener))
        abseits = ohneRahmen(z, ersterOffener);
    bool rotGefunden = false, blauGefunden = false;
    for (std::vector<Zeitfeldstand>* liste : {&felder, &abseits})
        for (Zeitfeldstand& f : *liste) {
            // A running time is no result: the box still waits for its time, also when its course was
            // announced or started again and the tick that empties the box has not come yet.
            const bool offen =
                f.ergcode == 0
                && (f.leer || f.nurLaufzeit
                    || (!f.schluessel.isEmpty() && f.schluessel == z.ZielfeldRot && z.StreckeBelegtRot)
                    || (!f.schluessel.isEmpty() && f.schluessel == z.ZielfeldBlau && z.StreckeBelegtBlau));
            if (f.kurs != u'r' && f.kurs != u'b')
                continue;
            const TeamRennen& e = z.Rennliste.at(static_cast<size_t>(f.rennindex));
            if (!offen)
                continue;
            const bool rot = f.kurs == u'r';
            bool& gefunden = rot ? rotGefunden : blauGefunden;
            TeamKursziel& kursziel = rot ? z.TeamZielRot : z.TeamZielBlau;
            bool ziel = false;
            if (rot ? haltenRot : haltenBlau) {
                ziel = HaeltLaeufer(e, kursziel.ort) && kursziel.ort.seite == f.seite
                       && kursziel.ort.position == f.position;
            } else {
                const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
                // Automatic mode passes by a racer whose device time was not stored.
                ziel = (automatisch && f.rennindex == ersterOffener && !gefunden && !Verbraucht(z, zielVon(e, f)))
                       || (startnr && letzte != 0 && f.startnr == letzte);
            }
            if (!ziel) {
                f.farbe = Zeitfeldfarbe::Normal;
                continue;
            }
            f.farbe = rot ? Zeitfeldfarbe::Rot : Zeitfeldfarbe::Blau;
            (rot ? z.ZielfeldRot : z.ZielfeldBlau) = f.schluessel;
            z.AutoRennen = f.rennindex;
            (rot ? z.AutoRennenRot : z.AutoRennenBlau) = f.rennindex;
            if (!(rot ? haltenRot : haltenBlau))
                kursziel = zielVon(e, f);
            gefunden = true;
        }
    if (!rotGefunden)
        z.ZielfeldRot.clear();
    if (!blauGefunden)
        z.ZielfeldBlau.clear();
    if (startnr) {
        if (!rotGefunden && !haltenRot)
            z.AutoRennenRot = -1;
        if (!blauGefunden && !haltenBlau)
            z.AutoRennenBlau = -1;
    }
}
