#include "timing_team/teamgeraetezeit.h"

#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <vector>

namespace {

const QString Automatisch = QStringLiteral("AUTOMATISCH");
// A line that names a racer but no course: his start was not seen, or his time is sent again. No
// course is guessed for it, which could give his time to another racer or to his next run.
const QString OhneKursGrund =
    QStringLiteral("Die Startnummer ist auf keinem Kurs angesagt (Start nicht empfangen oder Zeit schon gespeichert).");

// Stored times are hundredths; a device's third decimal is rounded away before anything compares.
double aufHundertstel(double sekunden) { return static_cast<double>(Hundertstel(sekunden)) / 100.0; }

// Why a course without a target takes no time.
QString ohneTeamZiel(const Torvidazustand& z)
{
    if (z.UebernahmeModus != Automatisch)
        return QStringLiteral("Für diesen Kurs ist kein Zeitfeld markiert.");
    return z.AutoRennen < 0 ? QStringLiteral("Kein Rennen wartet auf eine Zeit dieses Kurses.")
                            : QStringLiteral("Jeder Läufer dieses Kurses hat im Rennen schon ein Ergebnis.");
}

// The targets as the marking left them, to put back when the step fails.
struct Ziele {
    TeamKursziel rot, blau;
    QString feldRot, feldBlau;
    int rennen, rennenRot, rennenBlau;

    explicit Ziele(const Torvidazustand& z)
        : rot(z.TeamZielRot), blau(z.TeamZielBlau), feldRot(z.ZielfeldRot), feldBlau(z.ZielfeldBlau),
          rennen(z.AutoRennen), rennenRot(z.AutoRennenRot), rennenBlau(z.AutoRennenBlau)
    {
    }
    void zuruecksetzen(Torvidazustand& z) const
    {
        z.TeamZielRot = rot;
        z.TeamZielBlau = blau;
        z.ZielfeldRot = feldRot;
        z.ZielfeldBlau = feldBlau;
        z.AutoRennen = rennen;
        z.AutoRennenRot = rennenRot;
        z.AutoRennenBlau = rennenBlau;
    }
};

// Inside the step's transaction: whether the course's target was chosen anew.
bool kurszielAuffrischen(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    const bool rot = t.kurs == u"r", blau = t.kurs == u"b";
    if (!rot && !blau && t.startnr != 0)
        return false; // no course for it at all
    if ((rot ? unterwegs.rot : blau ? unterwegs.blau : unterwegs.rot || unterwegs.blau) || !TeamListeVeraltet(z))
        return false;
    // A line without a course leaves a course whose racer is on his way as it is.
    if (!blau && !z.StreckeBelegtRot)
        z.TeamZielRot = {};
    if (!rot && !z.StreckeBelegtBlau)
        z.TeamZielBlau = {};
    if (RennlisteNeuLesen(z) && z.ZeiterfassungAnzeige.auswahlNeuFuellen)
        z.ZeiterfassungAnzeige.auswahlNeuFuellen();
    // The boxes follow once the screen shows the file again; the targets come from the list.
    std::vector<Zeitfeldstand> keine;
    ZeitfeldMarkieren(z, keine);
    return true;
}

} // namespace

bool TeamListeVeraltet(const Torvidazustand& z)
{
    if (!z.ZeiterfassungOnline || z.UebernahmeModus != Automatisch || !z.BewerbVerbindung)
        return false;
    try {
        return z.RennlisteFremdstand < 0 || z.BewerbVerbindung->dateistand().fremd != z.RennlisteFremdstand;
    } catch (const Datenbankfehler&) {
        return false; // the file cannot say: the list chooses as it is
    }
}

Zeitablage GeraetezeitTeamSpeichern(Torvidazustand& z, const Geraetezeit& t, Unterwegs unterwegs)
{
    const Ziele vorher(z);
    Zeitablage ablage;
    bool neuGelesen = false;
    try {
        TeamSchritt(z, [&] {
            neuGelesen = kurszielAuffrischen(z, t, unterwegs);
            ablage = OnlineZeitTeam(z, t);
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

Zeitablage OnlineZeitTeam(Torvidazustand& z, const Geraetezeit& t)
{
    if (t.kurs != u"r" && t.kurs != u"b" && t.startnr != 0)
        return {-1, OhneKursGrund};
    const TeamKursziel* gefunden = TeamZielFuer(z, t);
    if (!gefunden)
        return {-1, ohneTeamZiel(z)};
    // A copy: the store step marks the boxes anew.
    const TeamKursziel ziel = *gefunden;
    const int rennindex = RennindexVon(z, ziel.ort);
    if (rennindex < 0)
        return {-1, QStringLiteral("Das Rennen des markierten Läufers ist nicht mehr in der Liste.")};
    if (z.UebernahmeModus != Automatisch && t.startnr != ziel.startnr)
        return {-1, QStringLiteral("Markiert ist auf diesem Kurs Startnummer %1.").arg(ziel.startnr)};
    if (ziel.ort.id_teilnehmer == 0)
        return {-1, QStringLiteral("Auf dem nächsten Platz dieses Kurses steht kein Läufer.")};
    const TeamRennen& r = z.Rennliste[static_cast<size_t>(rennindex)];
    if (!HaeltLaeufer(r, ziel.ort) || SlotTeam(r, ziel.ort.seite) != ziel.id_team)
        return {-1, QStringLiteral("Der markierte Läufer fährt dieses Rennen nicht mehr.")};
    if (SlotKurs(r.lauf, z.Startreihenfolge, ziel.ort.seite, ziel.ort.position) != ziel.kurs)
        return {-1, QStringLiteral("Der markierte Läufer fährt in diesem Rennen jetzt auf dem anderen Kurs.")};
    Laeufereingabe e;
    e.rennindex = rennindex;
    e.seite = ziel.ort.seite;
    e.position = ziel.ort.position;
    e.art = Eingabeart::Geraetezeit;
    e.zeit = aufHundertstel(t.zeit);
    const Speicherergebnis erg = LaeuferergebnisSpeichern(z, e);
    if (!erg.gespeichert)
        return {-1, !erg.abgelehnt.isEmpty() ? erg.abgelehnt : QStringLiteral("Der Läufer hat schon ein Ergebnis."),
                erg.neuGelesen};
    // The race's place now: the bracket engine may have sorted new races in before it.
    const int jetzt = RennindexVon(z, ziel.ort);
    return {jetzt >= 0 ? jetzt : rennindex, {}};
}
