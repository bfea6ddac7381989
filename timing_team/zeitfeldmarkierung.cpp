#include "timing_team/zeitfeldmarkierung.h"

#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/teamrennanzeige.h"

#include <algorithm>

namespace {

int paare(const Torvidazustand& z) { return z.Anzahlstarter == 5 ? 5 : 4; }

TeamKursziel zielVon(const Torvidazustand& z, const TeamRennen& e, int seite, int position)
{
    TeamKursziel ziel;
    ziel.ort = LaeuferortVon(e, seite, position);
    ziel.id_team = SlotTeam(e, seite);
    ziel.startnr = SlotStartnr(e, seite, position).toInt();
    ziel.kurs = SlotKurs(e.lauf, z.Startreihenfolge, seite, position);
    return ziel;
}

// The target keys of the marking before, whose boxes show a running course's running time.
struct Vorher {
    QString rot, blau;
};

// A box still waits for its time: no result code, and nothing shown but perhaps a running time
// (also while its course was announced or started again and the tick that empties it has not come).
bool offen(const Torvidazustand& z, const Vorher& vorher, const Zeitfeldstand& f)
{
    return f.ergcode == 0
           && (f.leer || f.nurLaufzeit || (!f.schluessel.isEmpty() && f.schluessel == vorher.rot && z.StreckeBelegtRot)
               || (!f.schluessel.isEmpty() && f.schluessel == vorher.blau && z.StreckeBelegtBlau));
}

// The box of the slot `ziel` names among those on show, nothing where no frame shows it.
Zeitfeldstand* feldVon(const Torvidazustand& z, std::vector<Zeitfeldstand>& felder, const TeamKursziel& ziel)
{
    for (Zeitfeldstand& f : felder) {
        if (f.rennindex < 0 || f.rennindex >= static_cast<int>(z.Rennliste.size()))
            continue;
        const TeamRennen& e = z.Rennliste[static_cast<size_t>(f.rennindex)];
        if (IstRennenVon(e, ziel.ort) && f.seite == ziel.ort.seite && f.position == ziel.ort.position)
            return &f;
    }
    return nullptr;
}

} // namespace

Platzleser TeamPlatzleser(Torvidazustand& z, bool ausDatei)
{
    return [&z, ausDatei](int i) {
        const TeamRennen& e = z.Rennliste[static_cast<size_t>(i)];
        QList<TeamZeitzeile> zeiten = e.zeiten;
        if (ausDatei && z.BewerbVerbindung)
            zeiten = RennstandLesen(*z.BewerbVerbindung, e).zeiten;
        std::vector<Platzstand> plaetze;
        for (int k = 1; k <= paare(z); ++k)
            for (const QChar kurs : {QChar(u'r'), QChar(u'b')})
                for (int seite = 1; seite <= 2; ++seite) {
                    if (SlotKurs(e.lauf, z.Startreihenfolge, seite, k) != kurs)
                        continue;
                    Platzstand p;
                    p.platz = {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen, 1, k, kurs};
                    p.seite = seite;
                    p.id = SlotLaeufer(e, seite, k);
                    p.startnr = SlotStartnr(e, seite, k).trimmed().toInt();
                    p.id_team = SlotTeam(e, seite);
                    p.ergebnis = e.erledigt || std::any_of(zeiten.begin(), zeiten.end(), [&](const TeamZeitzeile& r) {
                                     return p.id != 0 && r.id_team == p.id_team && r.id_teilnehmer == p.id;
                                 });
                    p.eigenes = p.ergebnis;
                    plaetze.push_back(std::move(p));
                }
        return plaetze;
    };
}

void ZeitfeldMarkieren(Torvidazustand& z, std::vector<Zeitfeldstand>& felder)
{
    const Platzleser leser = EinmalLesen(TeamPlatzleser(z, true));
    // In either mode, devices connected or not: an entry waiting for its racer is bound here.
    PlatzvermerkeAbgleichen(z, leser, TeamListeAktuell(z));
    if (!z.ZeiterfassungOnline) {
        for (Zeitfeldstand& f : felder)
            if (f.farbe == Zeitfeldfarbe::Rot || f.farbe == Zeitfeldfarbe::Blau)
                f.farbe = Zeitfeldfarbe::Normal;
        return;
    }
    // Every value but "AUTOMATISCH" assigns by start number.
    const bool automatisch = Automatisch(z);
    // The racer on course, or the one whose finish waits for the file, is the one it belongs to,
    // whatever was stored or read since: a finish never moves on to the next racer (ZielBleibt). In
    // automatic mode the place a finish waits for (its race not listed yet) is kept the same way.
    const auto halten = [&](bool belegt, const TeamKursziel& k) {
        if (!k.gesetzt())
            return false;
        const int i = RennindexVon(z, k.ort);
        const bool imZiel = i >= 0 && HaeltLaeufer(z.Rennliste[static_cast<size_t>(i)], k.ort);
        return ZielBleibt(z, belegt, PlatzVergeben(z, PlatzVon(k)), imZiel);
    };
    const bool belegt[2] = {z.StreckeBelegtRot || z.ZeitAusstehendRot, z.StreckeBelegtBlau || z.ZeitAusstehendBlau};
    const bool haltenRot = halten(belegt[0], z.TeamZielRot);
    const bool haltenBlau = halten(belegt[1], z.TeamZielBlau);
    const std::array<Laufplatz, 2> warteplatz =
        WarteplaetzeBehalten(z, {haltenRot, haltenBlau}, {belegt[0], belegt[1]});
    if (!haltenRot)
        z.TeamZielRot = {};
    if (!haltenBlau)
        z.TeamZielBlau = {};
    z.AutoRennen = -1;
    z.AutoRennenRot = haltenRot ? RennindexVon(z, z.TeamZielRot.ort) : -1;
    z.AutoRennenBlau = haltenBlau ? RennindexVon(z, z.TeamZielBlau.ort) : -1;
    const Vorher vorher{z.ZielfeldRot, z.ZielfeldBlau};
    z.ZielfeldRot.clear();
    z.ZielfeldBlau.clear();
    for (Zeitfeldstand& f : felder)
        if (f.farbe == Zeitfeldfarbe::Rot || f.farbe == Zeitfeldfarbe::Blau)
            f.farbe = Zeitfeldfarbe::Normal;
    const auto markieren = [&](bool rot, const TeamKursziel& ziel) {
        if (Zeitfeldstand* f = feldVon(z, felder, ziel); f && offen(z, vorher, *f)) {
            f->farbe = rot ? Zeitfeldfarbe::Rot : Zeitfeldfarbe::Blau;
            (rot ? z.ZielfeldRot : z.ZielfeldBlau) = f->schluessel;
        }
    };
    if (haltenRot)
        markieren(true, z.TeamZielRot);
    if (haltenBlau)
        markieren(false, z.TeamZielBlau);

    if (automatisch) {
        const bool frei[2] = {!haltenRot && !warteplatz[0].gesetzt(), !haltenBlau && !warteplatz[1].gesetzt()};
        Kursplaetze k;
        try {
            k = NaechstePlaetze(z, leser, frei[0], frei[1]);
        } catch (const Datenbankfehler&) {
            // The file cannot be read: the races as the list holds them, with this station's steps.
            k = NaechstePlaetze(z, TeamPlatzleser(z, false), frei[0], frei[1]);
        }
        for (const bool rot : {true, false}) {
            const Kurswahl wahl = KursplatzWaehlen(z, rot, warteplatz[rot ? 0 : 1], frei[rot ? 0 : 1], k.von(rot));
            if (!wahl.platz)
                continue;
            const Kursplatz& p = *wahl.platz;
            const TeamRennen& e = z.Rennliste[static_cast<size_t>(p.listenindex)];
            const TeamKursziel ziel = zielVon(z, e, p.stand.seite, p.stand.platz.position);
            (rot ? z.TeamZielRot : z.TeamZielBlau) = ziel;
            (rot ? z.AutoRennenRot : z.AutoRennenBlau) = p.listenindex;
            markieren(rot, ziel);
        }
        z.AutoRennen = z.AutoRennenRot >= 0 ? z.AutoRennenRot : z.AutoRennenBlau;
        return;
    }

    // Start-number mode: the boxes on show of the racer announced last on each course.
    bool gefunden[2] = {haltenRot, haltenBlau};
    for (Zeitfeldstand& f : felder) {
        if ((f.kurs != u'r' && f.kurs != u'b') || !offen(z, vorher, f))
            continue;
        const bool rot = f.kurs == u'r';
        const int letzte = rot ? z.LetzteStartnrRot : z.LetzteStartnrBlau;
        if ((rot ? haltenRot : haltenBlau) || letzte == 0 || f.startnr != letzte)
            continue;
        const TeamRennen& e = z.Rennliste.at(static_cast<size_t>(f.rennindex));
        f.farbe = rot ? Zeitfeldfarbe::Rot : Zeitfeldfarbe::Blau;
        (rot ? z.ZielfeldRot : z.ZielfeldBlau) = f.schluessel;
        z.AutoRennen = f.rennindex;
        (rot ? z.AutoRennenRot : z.AutoRennenBlau) = f.rennindex;
        // The course the race display paints for the slot.
        TeamKursziel ziel = zielVon(z, e, f.seite, f.position);
        ziel.kurs = f.kurs;
        (rot ? z.TeamZielRot : z.TeamZielBlau) = ziel;
        gefunden[rot ? 0 : 1] = true;
    }
    if (!gefunden[0])
        z.AutoRennenRot = -1;
    if (!gefunden[1])
        z.AutoRennenBlau = -1;
}
