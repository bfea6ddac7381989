#include "timing_team/teamgeraetezeit.h"

#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <vector>

namespace {

// Why a course without a target takes no time. In start-number mode, when the course was armed for
// the racer with the line's start number: what the file changed for him since.
QString ohneTeamZiel(const Torvidazustand& z, const Geraetezeit& t, const TeamKursVorher& vorher)
{
    if (!Automatisch(z)) {
        const TeamKursziel& k = vorher.ziel;
        const QString grund = vorher.rennen && k.gesetzt() && k.startnr == t.startnr
                                  ? LaeuferschrittAbgelehnt(z, *vorher.rennen, k.ort.seite, k.ort.position)
                                  : QString();
        return grund.isEmpty() ? KeinZeitfeldGrund() : grund;
    }
    if (const QString& wartet = t.kurs == u"r" ? z.WartegrundRot : z.WartegrundBlau; !wartet.isEmpty())
        return wartet;
    return z.AutoRennen < 0 ? QStringLiteral("Kein Rennen wartet auf eine Zeit dieses Kurses.")
                            : QStringLiteral("Jeder Läufer dieses Kurses hat im Rennen schon ein Ergebnis.");
}

// Inside the step's transaction: whether the course's target was chosen anew.
bool kurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    const bool neuLesen = ZielNeuWaehlen(z, t, unterwegs, z.RennlisteFremdstand);
    const bool vergeben = KursplatzVergeben(z, t.kurs);
    if (!neuLesen && !vergeben)
        return false;
    KurszieleFreigeben(z, t.kurs, z.TeamZielRot, z.TeamZielBlau);
    if (neuLesen)
        RennlisteNachDatei(z);
    // The boxes follow once the screen shows the file again; the targets come from the list.
    std::vector<Zeitfeldstand> keine;
    ZeitfeldMarkieren(z, keine);
    return true;
}

} // namespace

bool TeamListeVeraltet(const Torvidazustand& z) { return ListeVeraltet(z, z.RennlisteFremdstand); }
bool TeamListeAktuell(const Torvidazustand& z) { return ListeAktuell(z, z.RennlisteFremdstand); }

Zeitablage GeraetezeitTeamSpeichern(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, Unterwegs unterwegs)
{
    // The targets as the marking left them, to put back when the step fails.
    const Zielstand vorher(z);
    TeamKursVorher kurs;
    if (const TeamKursziel* ziel = TeamZielFuer(z, t)) {
        kurs.ziel = *ziel;
        if (const int i = RennindexVon(z, ziel->ort); i >= 0)
            kurs.rennen = z.Rennliste[static_cast<size_t>(i)];
    }
    Zeitablage ablage;
    bool neuGelesen = false;
    try {
        TeamSchritt(z, [&] {
            neuGelesen = kurszielAuffrischen(z, t, unterwegs);
            ablage = OnlineZeitTeam(z, t, versuch, kurs);
        });
    } catch (const Datenbankfehler&) {
        vorher.zuruecksetzen(z);
        throw;
    }
    ablage.neuGelesen = ablage.neuGelesen || neuGelesen;
    return ablage;
}

const TeamKursziel* TeamZielFuer(const Torvidazustand& z, const Geraetezeit& t)
{
    QString kurs = t.kurs;
    if (kurs != u"r" && kurs != u"b") {
        if (t.startnr != 0)
            return nullptr;
        // No course named: the other course than the race's own, as a start without a number is.
        const bool imListenbereich = z.AutoRennen >= 0 && z.AutoRennen < static_cast<int>(z.Rennliste.size());
        const QString lauf =
            imListenbereich ? z.Rennliste[static_cast<size_t>(z.AutoRennen)].lauf : QStringLiteral("r");
        kurs = lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    }
    const TeamKursziel& ziel = kurs == u"r" ? z.TeamZielRot : z.TeamZielBlau;
    return ziel.gesetzt() ? &ziel : nullptr;
}

namespace {

// The racer `ziel` names takes the time through the race's own store step; dropped where he left the
// race, rides the other course there now or already has a result, in start-number mode
// (`nachNummer`) where the line's start number is not his.
Zeitablage amZielAblegen(Torvidazustand& z, const Geraetezeit& t, const TeamKursziel& ziel, Zeitversuch& versuch,
                         bool nachNummer)
{
    const int rennindex = RennindexVon(z, ziel.ort);
    if (rennindex < 0)
        return {-1, QStringLiteral("Das Rennen des markierten Läufers ist nicht mehr in der Liste.")};
    versuch.platz = PlatzVon(ziel);
    if (nachNummer && t.startnr != ziel.startnr)
        return {-1, AndereStartnummerGrund(ziel.startnr)};
    if (ziel.ort.id_teilnehmer == 0)
        return {-1, QStringLiteral("Auf dem nächsten Platz dieses Kurses steht kein Läufer.")};
    const TeamRennen& r = z.Rennliste[static_cast<size_t>(rennindex)];
    if (!HaeltLaeufer(r, ziel.ort) || SlotTeam(r, ziel.ort.seite) != ziel.id_team)
        return {-1, QStringLiteral("Der markierte Läufer fährt dieses Rennen nicht mehr.")};
    if (SlotKurs(r.lauf, z.Startreihenfolge, ziel.ort.seite, ziel.ort.position) != ziel.kurs)
        return {-1, QStringLiteral("Der markierte Läufer fährt in diesem Rennen jetzt auf dem anderen Kurs.")};
    // The place and racer this time is stored for, as the file has him: given up, it passes him by.
    versuch.bekannt = true;
    versuch.id = ziel.ort.id_teilnehmer;
    versuch.startnr = ziel.startnr;
    versuch.id_team = ziel.id_team;
    Laeufereingabe e;
    e.rennindex = rennindex;
    e.seite = ziel.ort.seite;
    e.position = ziel.ort.position;
    e.art = Eingabeart::Geraetezeit;
    e.zeit = AufHundertstel(t.zeit);
    const QString schluessel = r.schluessel;
    const Speicherergebnis erg = LaeuferergebnisSpeichern(z, e);
    if (!erg.gespeichert)
        return {-1, !erg.abgelehnt.isEmpty() ? erg.abgelehnt : QStringLiteral("Der Läufer hat schon ein Ergebnis."),
                erg.neuGelesen};
    EigeneGeraetezeitMerken(z, schluessel, 1, ziel.ort.id_teilnehmer, e.zeit);
    // The race's place now: the bracket engine may have sorted new races in before it.
    const int jetzt = RennindexVon(z, ziel.ort);
    return {jetzt >= 0 ? jetzt : rennindex, {}};
}

} // namespace

Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, const TeamKursVorher& vorher)
{
    if (t.kurs != u"r" && t.kurs != u"b" && t.startnr != 0)
        return {-1, OhneKursGrund()};
    const TeamKursziel* gefunden = TeamZielFuer(z, t);
    if (!gefunden) {
        // The course's next place is in a race not listed yet: the line waits for it.
        const Laufplatz& warte = t.kurs == u"r" ? z.WarteplatzRot : z.WarteplatzBlau;
        if (Automatisch(z) && warte.gesetzt()) {
            versuch.platz = warte;
            versuch.bekannt = false;
            Zeitablage a{-1, t.kurs == u"r" ? z.WartegrundRot : z.WartegrundBlau};
            a.gehalten = true;
            return a;
        }
        return {-1, ohneTeamZiel(z, t, vorher)};
    }
    // A copy: the store step marks the boxes anew.
    const TeamKursziel ziel = *gefunden;
    return amZielAblegen(z, t, ziel, versuch, !Automatisch(z));
}

Zeitablage TeamGehalteneAblegen(Torvidazustand& z, const Platzvermerk& v, Zeitversuch& versuch)
{
    Zeitablage ablage;
    TeamSchritt(z, [&] {
        if (TeamListeVeraltet(z))
            RennlisteNachDatei(z);
        const int i = ListenindexVon(z, v.platz);
        const std::optional<Platzstand> s = PlatzInListe(z, v.platz);
        versuch.platz = v.platz;
        if (i < 0 || !s) {
            // Listed no more (the other station undid a race before it): the line waits on.
            ablage = {-1, QStringLiteral("Das Rennen steht nicht in der Liste.")};
            ablage.gehalten = true;
            return;
        }
        TeamKursziel ziel;
        ziel.ort = LaeuferortVon(z.Rennliste[static_cast<size_t>(i)], s->seite, v.platz.position);
        ziel.id_team = s->id_team;
        ziel.startnr = s->startnr;
        ziel.kurs = v.platz.kurs;
        ablage = amZielAblegen(z, {QString(v.platz.kurs), v.startnr, v.zeit}, ziel, versuch, false);
    });
    return ablage;
}

Kursplatz TeamKursplatz(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    Transaktion lesen(*z.BewerbVerbindung, Transaktion::Absicht::Lesen);
    kurszielAuffrischen(z, t, unterwegs);
    const Kursplatz k = KursplatzStand(z, t.kurs, TeamPlatzleser(z, true));
    lesen.bestaetigen();
    return k;
}

std::optional<Platzstand> TeamPlatzstand(Torvidazustand& z, const Laufplatz& p)
{
    // Read only: the file is read while another station holds its write lock.
    Transaktion lesen(*z.BewerbVerbindung, Transaktion::Absicht::Lesen);
    if (TeamListeVeraltet(z))
        RennlisteNachDatei(z);
    const std::optional<Platzstand> s = PlatzImRennen(z, ListenindexVon(z, p), p, TeamPlatzleser(z, true));
    lesen.bestaetigen();
    return s;
}
