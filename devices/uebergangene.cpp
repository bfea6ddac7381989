#include "devices/uebergangene.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"

#include <algorithm>
#include <optional>

namespace {

bool psGesetzt(const Kursziel& k) { return k.teilnehmer != 0 && (k.heat >= 0 || k.rennen != 0); }

bool gleich(const Kursziel& a, const Kursziel& b)
{
    // The heat by its place in the bracket: the list may have been read again and sorted anew.
    return a.lauf == b.lauf && a.teilnehmer == b.teilnehmer && a.id_gruppe == b.id_gruppe
           && a.rundederletzten == b.rundederletzten && a.umplatz == b.umplatz && a.rennen == b.rennen
           && (a.rennen != 0 || a.heat == b.heat);
}

bool gleich(const TeamKursziel& a, const TeamKursziel& b) { return a.ort == b.ort && a.id_team == b.id_team; }

bool amOrt(const HeatEintrag& h, const Kursziel& k)
{
    return h.id_gruppe == k.id_gruppe && h.rundederletzten == k.rundederletzten && h.umplatz == k.umplatz
           && h.rennen == k.rennen;
}

bool teamDatei(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartTeam; }

// The list's heat at the target's place; a target without a place (rennen 0) by its index.
const HeatEintrag* heatAmOrt(const Torvidazustand& z, const Kursziel& k)
{
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    if (k.rennen == 0)
        return k.heat >= 0 && k.heat < anzahl ? &z.Heatliste[static_cast<size_t>(k.heat)] : nullptr;
    if (k.heat >= 0 && k.heat < anzahl && amOrt(z.Heatliste[static_cast<size_t>(k.heat)], k))
        return &z.Heatliste[static_cast<size_t>(k.heat)];
    for (int i = 0; i < anzahl; ++i)
        if (amOrt(z.Heatliste[static_cast<size_t>(i)], k))
            return &z.Heatliste[static_cast<size_t>(i)];
    return nullptr;
}

int startnrVon(const HeatEintrag& h, int id)
{
    return (h.id_teilnehmer1 == id ? h.startnr1 : h.startnr2).trimmed().toInt();
}

const QString& nameVon(const HeatEintrag& h, int id) { return h.id_teilnehmer1 == id ? h.name1 : h.name2; }

// How the list stands to an entry: it has him there on the course of the entry (counts), the
// place is not listed or he rides the other course there now (counts not, but may again), or the
// place holds another racer (a correction moved him out, or another competition is open).
enum class Stand { Gilt, Fehlt, Weg };

Stand psStand(const HeatEintrag& h, const VerbrauchtesZiel& v)
{
    const int id = v.ps.teilnehmer;
    if (id == 0 || (h.id_teilnehmer1 != id && h.id_teilnehmer2 != id))
        return Stand::Weg;
    if ((v.laeuferStartnr != 0 && startnrVon(h, id) != v.laeuferStartnr)
        || (!v.laeuferName.isEmpty() && nameVon(h, id) != v.laeuferName))
        return Stand::Weg;
    return PSKursImLauf(h, id, v.ps.lauf) == (v.kurs == u"r" ? u'r' : u'b') ? Stand::Gilt : Stand::Fehlt;
}

Stand teamStand(const Torvidazustand& z, const TeamRennen& e, const VerbrauchtesZiel& v)
{
    const TeamLaeuferort& o = v.team.ort;
    if (!HaeltLaeufer(e, o) || SlotTeam(e, o.seite) != v.team.id_team)
        return Stand::Weg;
    const int startnr = v.laeuferStartnr != 0 ? v.laeuferStartnr : v.team.startnr;
    if (startnr != 0 && SlotStartnr(e, o.seite, o.position).trimmed().toInt() != startnr)
        return Stand::Weg;
    return SlotKurs(e.lauf, z.Startreihenfolge, o.seite, o.position) == v.team.kurs ? Stand::Gilt : Stand::Fehlt;
}

Stand stand(const Torvidazustand& z, const VerbrauchtesZiel& v)
{
    if (teamDatei(z)) {
        if (!v.team.gesetzt())
            return Stand::Fehlt;
        const int i = RennindexVon(z, v.team.ort);
        return i < 0 ? Stand::Fehlt : teamStand(z, z.Rennliste[static_cast<size_t>(i)], v);
    }
    if (!psGesetzt(v.ps))
        return Stand::Fehlt;
    const HeatEintrag* h = heatAmOrt(z, v.ps);
    return h ? psStand(*h, v) : Stand::Fehlt;
}

bool gilt(const Torvidazustand& z, const VerbrauchtesZiel& v, const QString& datei)
{
    return v.datei == datei && stand(z, v) == Stand::Gilt;
}

} // namespace

bool UebergangGilt(const Torvidazustand& z, const VerbrauchtesZiel& v)
{
    return !z.VerbrauchteZiele.empty() && gilt(z, v, ZeitvermerkDatei(z));
}

std::vector<const VerbrauchtesZiel*> UebergangeneIm(const Torvidazustand& z, const HeatEintrag& h)
{
    std::vector<const VerbrauchtesZiel*> im;
    if (z.VerbrauchteZiele.empty() || teamDatei(z))
        return im;
    const QString datei = ZeitvermerkDatei(z);
    for (const VerbrauchtesZiel& v : z.VerbrauchteZiele)
        if (v.datei == datei && psGesetzt(v.ps) && amOrt(h, v.ps) && psStand(h, v) == Stand::Gilt)
            im.push_back(&v);
    return im;
}

std::vector<const VerbrauchtesZiel*> UebergangeneIm(const Torvidazustand& z, const TeamRennen& e)
{
    std::vector<const VerbrauchtesZiel*> im;
    if (z.VerbrauchteZiele.empty() || !teamDatei(z))
        return im;
    const QString datei = ZeitvermerkDatei(z);
    for (const VerbrauchtesZiel& v : z.VerbrauchteZiele)
        if (v.datei == datei && v.team.gesetzt() && IstRennenVon(e, v.team.ort) && teamStand(z, e, v) == Stand::Gilt)
            im.push_back(&v);
    return im;
}

bool Verbraucht(const Torvidazustand& z, const Kursziel& ziel)
{
    if (z.VerbrauchteZiele.empty() || !psGesetzt(ziel))
        return false;
    const QString datei = ZeitvermerkDatei(z);
    return std::any_of(z.VerbrauchteZiele.begin(), z.VerbrauchteZiele.end(),
                       [&](const VerbrauchtesZiel& v) { return gleich(v.ps, ziel) && gilt(z, v, datei); });
}

bool Verbraucht(const Torvidazustand& z, const TeamKursziel& ziel)
{
    if (z.VerbrauchteZiele.empty() || !ziel.gesetzt())
        return false;
    const QString datei = ZeitvermerkDatei(z);
    return std::any_of(z.VerbrauchteZiele.begin(), z.VerbrauchteZiele.end(),
                       [&](const VerbrauchtesZiel& v) { return gleich(v.team, ziel) && gilt(z, v, datei); });
}

namespace {

// The entries of the open file that `trifft` names go, from memory and from the note.
template <typename Trifft>
void erledigt(Torvidazustand& z, Trifft trifft)
{
    const QString datei = ZeitvermerkDatei(z);
    std::vector<VerbrauchtesZiel> weg;
    std::erase_if(z.VerbrauchteZiele, [&](const VerbrauchtesZiel& v) {
        if (v.datei != datei || !trifft(v))
            return false;
        weg.push_back(v);
        return true;
    });
    if (const Vermerkt v = ZeitvermerkErledigt(z, weg); !v.beiseite.isEmpty())
        z.ZeitvermerkBeiseite = v.beiseite;
}

// Whether the file's list may prove that a racer left his place: no other connection wrote since it
// was read (its own steps keep it as the file holds it).
bool listeAktuell(const Torvidazustand& z, std::int64_t gelesenBei)
{
    return gelesenBei >= 0 && z.BewerbVerbindung && z.BewerbVerbindung->dateistand().fremd == gelesenBei;
}

// The racer's name as the file has it now, as the lists show it ("Nachname Vorname").
QString nameInDatei(const Torvidazustand& z, int id)
{
    const bool kandarel = z.Bewerbsart != BewerbsartPS && z.Bewerbsart != BewerbsartTeam;
    const Ergebnis e = z.BewerbVerbindung->lesen(
        kandarel ? QStringLiteral("select nachname,vorname from tblTeilnehmer where id=?")
                 : QStringLiteral("select nachname,vorname from teilnehmer where id_teilnehmer=?"),
        {id});
    return e.leer() ? QString() : e.erste()[0].alsText() + QLatin1Char(' ') + e.erste()[1].alsText();
}

int laeuferVon(const VerbrauchtesZiel& v) { return v.team.gesetzt() ? v.team.ort.id_teilnehmer : v.ps.teilnehmer; }

bool zeileVorhanden(const Torvidazustand& z, const VerbrauchtesZiel& v)
{
    Verbindung& db = *z.BewerbVerbindung;
    if (teamDatei(z)) {
        const TeamLaeuferort& o = v.team.ort;
        return db.wert(QStringLiteral("select count(*) from teamzeiten where id_gruppe=? and rundederletzten=? and "
                                      "umplatz=? and rennen=? and id_teilnehmer=?"),
                       {o.id_gruppe, o.rundederletzten, o.umplatz, o.rennen, o.id_teilnehmer})
                   .alsInt()
               > 0;
    }
    const Kursziel& k = v.ps;
    if (z.Bewerbsart != BewerbsartPS)
        return db.wert(
                     QStringLiteral("select count(*) from tblZeit where disziplin=? and durchgang=? and teilnehmer=?"),
                     {KandarelDtypSlalom, k.lauf, k.teilnehmer})
                   .alsInt()
               > 0;
    return db.wert(QStringLiteral("select count(*) from pszeiten where id_gruppe=? and rundederletzten=? and "
                                  "umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?"),
                   {k.id_gruppe, k.rundederletzten, k.umplatz, k.rennen, k.lauf, k.teilnehmer})
               .alsInt()
           > 0;
}

} // namespace

void UebergangeneBeenden(Torvidazustand& z)
{
    if (z.VerbrauchteZiele.empty() || !z.BewerbVerbindung)
        return;
    const QString datei = ZeitvermerkDatei(z);
    const bool team = teamDatei(z);
    // Copies: the entries move while they are taken out.
    std::vector<VerbrauchtesZiel> zeile, weg;
    try {
        const bool aktuell = listeAktuell(z, team ? z.RennlisteFremdstand : z.HeatlisteFremdstand);
        for (const VerbrauchtesZiel& v : z.VerbrauchteZiele) {
            if (v.datei != datei || (team ? !v.team.gesetzt() : !psGesetzt(v.ps)))
                continue;
            // Under another name in the file now: another competition under the same name.
            if ((aktuell && stand(z, v) == Stand::Weg)
                || (!v.laeuferName.isEmpty() && nameInDatei(z, laeuferVon(v)) != v.laeuferName))
                weg.push_back(v);
            else if (zeileVorhanden(z, v))
                zeile.push_back(v);
        }
    } catch (const Datenbankfehler&) {
        // A file that cannot be read says nothing: every racer stays passed by, so that a time given
        // up now spends its own racer.
        return;
    }
    if (zeile.empty() && weg.empty())
        return;
    const auto dasselbe = [](const VerbrauchtesZiel& a, const VerbrauchtesZiel& b) {
        return a.kurs == b.kurs && gleich(a.ps, b.ps) && gleich(a.team, b.team);
    };
    // Timing mode "D": one line was the run of both racers of the heat. A racer moved out of it takes
    // his opponent's entry of that run with his: the run was of a pair the heat no longer holds.
    const bool differenz = !team && z.Moduszeiterfassung == u"D";
    const auto gehtMit = [&](const VerbrauchtesZiel& v) {
        return differenz && std::any_of(weg.begin(), weg.end(), [&](const VerbrauchtesZiel& e) {
                   return e.ps.lauf == v.ps.lauf && e.ps.rennen != 0 && e.ps.id_gruppe == v.ps.id_gruppe
                          && e.ps.rundederletzten == v.ps.rundederletzten && e.ps.umplatz == v.ps.umplatz
                          && e.ps.rennen == v.ps.rennen;
               });
    };
    erledigt(z, [&](const VerbrauchtesZiel& v) {
        const auto in = [&](const std::vector<VerbrauchtesZiel>& l) {
            return std::any_of(l.begin(), l.end(), [&](const VerbrauchtesZiel& e) { return dasselbe(e, v); });
        };
        return in(zeile) || in(weg) || gehtMit(v);
    });
}

namespace {

// The entry a time given up spends, before it is checked against those already kept; with the
// heat it is in (parallel slalom), for the opponent of mode "D".
struct Aufgabe {
    VerbrauchtesZiel ziel;
    std::optional<HeatEintrag> heat;
};

std::optional<Aufgabe> aufgabe(const Torvidazustand& z, const Geraetezeit& t, const QString& grund,
                               bool jederModus = false)
{
    if ((!jederModus && !Automatisch(z)) || (t.kurs != u"r" && t.kurs != u"b"))
        return std::nullopt;
    const bool rot = t.kurs == u"r";
    // The racer the store step tried: the targets may have been put back to before the list was
    // read again, and name the racer who left the heat since.
    const Geraetezeitversuch* versuch = z.Zeitversuch && z.Zeitversuch->kurs == t.kurs ? &*z.Zeitversuch : nullptr;
    Aufgabe a;
    VerbrauchtesZiel& v = a.ziel;
    v.datei = ZeitvermerkDatei(z);
    v.kurs = t.kurs;
    v.startnr = t.startnr;
    v.zeit = t.zeit;
    v.grund = grund;
    // Only the target of the open file's kind: the other kind's may be left from a file timed before.
    if (teamDatei(z)) {
        v.team = versuch ? versuch->team : rot ? z.TeamZielRot : z.TeamZielBlau;
        if (!v.team.gesetzt())
            return std::nullopt;
        v.laeuferStartnr = v.team.startnr;
        // The race list holds no names: the file's, where it can be read now.
        try {
            if (z.BewerbVerbindung && v.team.ort.id_teilnehmer != 0)
                v.laeuferName = nameInDatei(z, v.team.ort.id_teilnehmer);
        } catch (const Datenbankfehler&) {
        }
        return a;
    }
    v.ps = versuch ? versuch->ps : rot ? z.ZielRot : z.ZielBlau;
    if (!psGesetzt(v.ps))
        return std::nullopt;
    if (versuch && versuch->heat)
        a.heat = versuch->heat;
    else if (const HeatEintrag* h = heatAmOrt(z, v.ps))
        a.heat = *h;
    if (a.heat && (a.heat->id_teilnehmer1 == v.ps.teilnehmer || a.heat->id_teilnehmer2 == v.ps.teilnehmer)) {
        v.laeuferStartnr = startnrVon(*a.heat, v.ps.teilnehmer);
        v.laeuferName = nameVon(*a.heat, v.ps.teilnehmer);
    } else {
        a.heat.reset();
    }
    return a;
}

bool schonDa(const Torvidazustand& z, const VerbrauchtesZiel& v)
{
    return std::any_of(z.VerbrauchteZiele.begin(), z.VerbrauchteZiele.end(), [&](const VerbrauchtesZiel& e) {
        return e.datei == v.datei && (v.team.gesetzt() ? gleich(e.team, v.team) : gleich(e.ps, v.ps));
    });
}

} // namespace

std::vector<VerbrauchtesZiel> AufgabeZiele(const Torvidazustand& z, const Geraetezeit& t, const QString& grund)
{
    std::optional<Aufgabe> a = aufgabe(z, t, grund);
    if (!a || schonDa(z, a->ziel))
        return {};
    std::vector<VerbrauchtesZiel> neu{a->ziel};
    // Timing mode "D": one line carries the whole run, the loser's difference and the winner's 0,00.
    // The heat's run is spent for both courses, and the opponent's row waits with it.
    if (z.Bewerbsart == BewerbsartPS && z.Moduszeiterfassung == u"D" && a->heat) {
        const HeatEintrag& h = *a->heat;
        const int id = h.id_teilnehmer1 == a->ziel.ps.teilnehmer ? h.id_teilnehmer2 : h.id_teilnehmer1;
        VerbrauchtesZiel g = a->ziel;
        g.kurs = t.kurs == u"r" ? QStringLiteral("b") : QStringLiteral("r");
        g.startnr = 0;
        g.zeit = 0;
        g.ps.teilnehmer = id;
        g.laeuferStartnr = startnrVon(h, id);
        g.laeuferName = nameVon(h, id);
        if (id != 0 && !schonDa(z, g))
            neu.push_back(std::move(g));
    }
    return neu;
}

int AufgabeStartnummer(const Torvidazustand& z, const Geraetezeit& t, const std::vector<VerbrauchtesZiel>& ziele)
{
    if (t.startnr != 0 || !Automatisch(z) || ziele.empty())
        return t.startnr;
    return ziele.front().laeuferStartnr;
}

Zeitplatz AufgabePlatz(const Torvidazustand& z, const Geraetezeit& t)
{
    const std::optional<Aufgabe> a = aufgabe(z, t, {}, true);
    return a ? ZeitplatzVon(a->ziel) : Zeitplatz{};
}

void ZieleVerbraucht(Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu)
{
    z.VerbrauchteZiele.insert(z.VerbrauchteZiele.end(), neu.begin(), neu.end());
}

void ZielVerbrauchen(Torvidazustand& z, const Geraetezeit& t, const QString& grund)
{
    const std::vector<VerbrauchtesZiel> neu = AufgabeZiele(z, t, grund);
    if (neu.empty())
        return;
    // Noted beside the settings first: it survives the program, a crash too.
    if (const Vermerkt v = ZeitvermerkVerbraucht(z, neu); !v.beiseite.isEmpty())
        z.ZeitvermerkBeiseite = v.beiseite;
    ZieleVerbraucht(z, neu);
}

int ZielStartnummer(const Torvidazustand& z, const Geraetezeit& t)
{
    if (t.startnr != 0 || !Automatisch(z))
        return t.startnr;
    const std::optional<Aufgabe> a = aufgabe(z, t, {});
    return a && !schonDa(z, a->ziel) ? a->ziel.laeuferStartnr : 0;
}

void VerbrauchtErledigt(Torvidazustand& z, const Kursziel& ziel)
{
    erledigt(z, [&](const VerbrauchtesZiel& v) { return gleich(v.ps, ziel); });
}

void VerbrauchtErledigt(Torvidazustand& z, const TeamKursziel& ziel)
{
    erledigt(z, [&](const VerbrauchtesZiel& v) { return gleich(v.team, ziel); });
}

void VerbrauchteDerDateiVergessen(Torvidazustand& z)
{
    erledigt(z, [](const VerbrauchtesZiel&) { return true; });
}

QStringList UebergangeneNamen(const Torvidazustand& z, const std::vector<const VerbrauchtesZiel*>& eintraege)
{
    QStringList namen;
    for (const VerbrauchtesZiel* v : eintraege) {
        int nr = v->laeuferStartnr != 0 ? v->laeuferStartnr : v->team.startnr;
        // An entry noted without his start number: as the list has him.
        if (const HeatEintrag* h = nr == 0 && psGesetzt(v->ps) ? heatAmOrt(z, v->ps) : nullptr;
            h && (h->id_teilnehmer1 == v->ps.teilnehmer || h->id_teilnehmer2 == v->ps.teilnehmer))
            nr = startnrVon(*h, v->ps.teilnehmer);
        const QString kurs = v->kurs == u"r" ? QStringLiteral("rot") : QStringLiteral("blau");
        namen << (nr != 0 ? QStringLiteral("Startnummer %1 (%2)").arg(nr).arg(kurs)
                          : QStringLiteral("ein Läufer (%1)").arg(kurs));
    }
    return namen;
}

QString VerbrauchteZieleText(const Torvidazustand& z)
{
    if (!Automatisch(z) || !z.ZeiterfassungOnline || z.VerbrauchteZiele.empty())
        return {};
    const QString datei = ZeitvermerkDatei(z);
    std::vector<const VerbrauchtesZiel*> gueltig;
    for (const VerbrauchtesZiel& v : z.VerbrauchteZiele)
        if (gilt(z, v, datei))
            gueltig.push_back(&v);
    if (gueltig.empty())
        return {};
    return QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: ")
           + UebergangeneNamen(z, gueltig).join(QStringLiteral(", "));
}

QString Wartegrund(bool heat, const QStringList& wartetAuf)
{
    const QString naechstes = heat ? QStringLiteral("Der nächste Heat") : QStringLiteral("Das nächste Rennen");
    if (wartetAuf.isEmpty())
        return naechstes + QStringLiteral(" wartet darauf, dass Zeiten davor von Hand eingetragen werden.");
    return naechstes
           + QStringLiteral(" wartet auf die von Hand einzutragende Zeit von %1.")
                 .arg(wartetAuf.join(QStringLiteral(", ")));
}

Zeitplatz ZeitplatzVon(const VerbrauchtesZiel& v)
{
    if (v.team.gesetzt()) {
        const TeamLaeuferort& o = v.team.ort;
        return {o.id_gruppe, o.rundederletzten, o.umplatz, o.rennen, 1, o.id_teilnehmer};
    }
    const Kursziel& k = v.ps;
    return {k.id_gruppe, k.rundederletzten, k.umplatz, k.rennen, k.lauf, k.teilnehmer};
}

std::optional<QString> ZeitplatzInDatei(const Torvidazustand& z, const Zeitplatz& p)
{
    if (!p.gesetzt() || !z.BewerbVerbindung)
        return std::nullopt;
    try {
        Verbindung& db = *z.BewerbVerbindung;
        const Ergebnis e =
            teamDatei(z)
                ? db.lesen(QStringLiteral("select zeit from teamzeiten where id_gruppe=? and rundederletzten=? "
                                          "and umplatz=? and rennen=? and id_teilnehmer=?"),
                           {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.id})
            : z.Bewerbsart != BewerbsartPS
                ? db.lesen(
                    QStringLiteral("select netto from tblZeit where disziplin=? and durchgang=? and teilnehmer=?"),
                    {KandarelDtypSlalom, p.lauf, p.id})
                : db.lesen(QStringLiteral("select zeit from pszeiten where id_gruppe=? and rundederletzten=? and "
                                          "umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?"),
                           {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.lauf, p.id});
        if (e.leer())
            return std::nullopt;
        // The other program's file keeps a fraction of a day.
        const bool kandarel = !teamDatei(z) && z.Bewerbsart != BewerbsartPS;
        const double zeit = kandarel ? KandarelHundertstel(e.erste()[0]) / 100.0 : e.erste()[0].alsDouble();
        return zeit > 0 ? QStringLiteral("Zeit %1").arg(ZeitAlsText(AufHundertstel(zeit)))
                        : QStringLiteral("ein Ergebnis ohne Zeit");
    } catch (const Datenbankfehler&) {
        return std::nullopt;
    }
}
