#include "timing_team/laeuferergebnis.h"

#include "app/zustand.h"
#include "bracket/teambaum.h"
#include "platform/datenbank.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/teamwertung.h"

#include <optional>

namespace {

const QString Rennbedingung = QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");
const QString Zeilenbedingung = Rennbedingung + QStringLiteral(" and id_team=? and id_teilnehmer=?");

// One racer's row of teamzeiten.
struct Zeilenort {
    const TeamRennen& r;
    int team;
    int laeufer;
    Werte werte() const { return {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen, team, laeufer}; }
};

struct Gespeichert {
    int ergcode = 0;
    double zeit = 0;
    double zeit_el = 0;
};

std::optional<Gespeichert> zeileLesen(Verbindung& v, const Zeilenort& o)
{
    const Ergebnis e =
        v.lesen(QStringLiteral("select ergcode,zeit,zeit_el from teamzeiten") + Zeilenbedingung, o.werte());
    if (e.leer())
        return std::nullopt;
    const Zeile& z = e.letzte();
    return Gespeichert{z["ergcode"].alsInt(), z["zeit"].alsDouble(), z["zeit_el"].alsDouble()};
}

void loeschen(Verbindung& v, const Zeilenort& o)
{
    v.ausfuehren(QStringLiteral("delete from teamzeiten") + Zeilenbedingung, o.werte());
}

void einfuegen(Verbindung& v, const Zeilenort& o, int ergcode, double zeit, int punkt,
               std::optional<double> zeit_el = std::nullopt)
{
    Werte w = o.werte();
    w.insert(w.end(), {ergcode, AufHundertstel(zeit), punkt, zeit_el ? AufHundertstel(*zeit_el) : 0.0});
    v.ausfuehren(QStringLiteral("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,"
                                "id_teilnehmer,ergcode,zeit,punkt,zeit_el) values(?,?,?,?,?,?,?,?,?,?)"),
                 w);
}

// A row as a cell leaves it: kept while it holds anything, else removed; a row is made only for
// something worth keeping. `ergcodeSchreiben` is false for a typed time, which keeps the code.
void zeileAblegen(Verbindung& v, const Zeilenort& o, int index, int zeitIndex, double zeit, int punkt,
                  bool ergcodeSchreiben)
{
    if (o.laeufer == 0)
        return; // no racer, no row
    if (const auto alt = zeileLesen(v, o)) {
        if ((index != ErgGeraetezeit && index != zeitIndex) || alt->zeit_el != 0 || zeit != 0 || punkt != 0) {
            Werte w{AufHundertstel(zeit), punkt};
            if (ergcodeSchreiben)
                w.insert(w.begin(), index);
            const Werte ort = o.werte();
            w.insert(w.end(), ort.begin(), ort.end());
            v.ausfuehren(QStringLiteral("update teamzeiten set ")
                             + (ergcodeSchreiben ? QStringLiteral("ergcode=?,") : QString())
                             + QStringLiteral("zeit=?,punkt=?") + Zeilenbedingung,
                         w);
        } else {
            loeschen(v, o);
        }
    } else if (zeit > 0 || (index >= ErgNaS && index < zeitIndex) || punkt == 1) {
        einfuegen(v, o, index, zeit, punkt);
    }
}

// Holds back the timing screen's call-backs while a step runs and keeps the list to put back
// should the step fail; after the commit the call-backs that were asked for run.
class Anzeigeaufschub {
public:
    explicit Anzeigeaufschub(Torvidazustand& z)
        : m_z(z), m_anzeige(std::move(z.ZeiterfassungAnzeige)), m_liste(z.Rennliste), m_anzahl(z.AnzahlRennen)
    {
        m_z.ZeiterfassungAnzeige = {[this] { m_neuFuellen = true; }, [this] { m_rahmen = true; }};
    }
    ~Anzeigeaufschub()
    {
        m_z.ZeiterfassungAnzeige = m_anzeige;
        if (!m_fertig) {
            m_z.Rennliste = std::move(m_liste);
            m_z.AnzahlRennen = m_anzahl;
        }
    }
    void freigeben()
    {
        m_fertig = true;
        m_z.ZeiterfassungAnzeige = m_anzeige;
        if (m_neuFuellen && m_anzeige.auswahlNeuFuellen)
            m_anzeige.auswahlNeuFuellen();
        if (m_rahmen && m_anzeige.rahmenZeigen)
            m_anzeige.rahmenZeigen();
    }

private:
    Torvidazustand& m_z;
    Rennlistenanzeige m_anzeige;
    std::vector<TeamRennen> m_liste;
    int m_anzahl;
    bool m_neuFuellen = false;
    bool m_rahmen = false;
    bool m_fertig = false;
};

// A complete race: its sums and winner into its row, winner and loser into the bracket.
// Returns the winner (0 none), nothing while the race is open. An open race, and a complete one
// without a winner, hands on no one: it takes back what it carried on, and `hinweis` names the
// races to check when some of that stays. A race decided otherwise first takes back its old
// advance, so that its old winner and loser leave the races they were carried into.
std::optional<int> rennenFesthalten(Torvidazustand& z, int rennindex, QString& hinweis)
{
    Verbindung& v = *z.BewerbVerbindung;
    const TeamRennen r = z.Rennliste.at(static_cast<size_t>(rennindex));
    const Rennwertung w = RennenBewerten(z, r);
    const int sieger = w.siegerSeite == 1 ? r.id_team1 : w.siegerSeite == 2 ? r.id_team2 : 0;
    const int verlierer = w.siegerSeite == 1 ? r.id_team2 : w.siegerSeite == 2 ? r.id_team1 : 0;
    const int vorher = v.wert(QStringLiteral("select sieger from teamaufstellung") + Rennbedingung,
                              {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen})
                           .alsInt();
    if (!w.komplett || sieger == 0 || (vorher != 0 && vorher != sieger))
        hinweis = TeamWeitergabeZuruecknehmen(z, r.id_gruppe, r.gsort, r.rundederletzten, r.umplatz, r.rennen);
    if (!w.komplett)
        return std::nullopt;
    v.ausfuehren(
        QStringLiteral("update teamaufstellung set zeitsumme1=?,punktsumme1=?,zeitsumme2=?,punktsumme2=?,sieger=?")
            + Rennbedingung,
        {AufHundertstel(w.teamzeit1), w.punkte1, AufHundertstel(w.teamzeit2), w.punkte2, sieger, r.id_gruppe,
         r.rundederletzten, r.umplatz, r.rennen});
    if (sieger != 0)
        TeamSiegerWeitergeben(z, true, sieger, verlierer, r.id_gruppe, r.gsort, r.rundederletzten, r.umplatz, r.rennen);
    return sieger;
}

// Why race `rennindex` may no longer change, empty while it may.
QString gesperrt(Torvidazustand& z, int rennindex)
{
    const TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
    return TeamRennenGesperrt(*z.BewerbVerbindung, {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen}, r.id_team1,
                              r.id_team2);
}

// Runs `schreiben` and the race's record as one transaction.
template <class F>
std::optional<int> imSchritt(Torvidazustand& z, int rennindex, QString& hinweis, F&& schreiben)
{
    Anzeigeaufschub aufschub(z);
    std::optional<int> sieger;
    {
        Transaktion t(*z.BewerbVerbindung);
        if (!schreiben())
            return std::nullopt;
        sieger = rennenFesthalten(z, rennindex, hinweis);
        t.bestaetigen();
    }
    if (rennindex < static_cast<int>(z.Rennliste.size()))
        z.Rennliste[static_cast<size_t>(rennindex)].erledigt = sieger.has_value();
    aufschub.freigeben();
    return sieger;
}

} // namespace

double GeraetezeitLesen(Verbindung& v, const TeamRennen& r, int seite, int position)
{
    const auto zeile = zeileLesen(v, {r, SlotTeam(r, seite), SlotLaeufer(r, seite, position)});
    return zeile ? zeile->zeit_el : 0.0;
}

Speicherergebnis LaeuferergebnisSpeichern(Torvidazustand& z, const Laeufereingabe& e)
{
    Verbindung& v = *z.BewerbVerbindung;
    const int zeitIndex = z.ZeitIndex > 0 ? z.ZeitIndex : ErgHandzeit;
    Speicherergebnis erg;
    erg.index = e.index;
    erg.abgelehnt = gesperrt(z, e.rennindex);
    if (!erg.abgelehnt.isEmpty())
        return erg;

    const auto sieger = imSchritt(z, e.rennindex, erg.hinweis, [&]() -> bool {
        const TeamRennen& r = z.Rennliste.at(static_cast<size_t>(e.rennindex));
        const int gegnerSeite = e.seite == 1 ? 2 : 1;
        const Zeilenort eigen{r, SlotTeam(r, e.seite), SlotLaeufer(r, e.seite, e.position)};
        const Zeilenort gegner{r, SlotTeam(r, gegnerSeite), SlotLaeufer(r, gegnerSeite, e.position)};
        const auto eigenAlt = eigen.laeufer ? zeileLesen(v, eigen) : std::nullopt;
        const auto gegnerAlt = gegner.laeufer ? zeileLesen(v, gegner) : std::nullopt;
        // An opponent without a row shows the default outcome of the connection state.
        erg.gegnerIndex = gegnerAlt ? gegnerAlt->ergcode : z.ZeiterfassungOnline ? ErgGeraetezeit : zeitIndex;
        double t = e.art == Eingabeart::Ergebniscode ? (eigenAlt ? eigenAlt->zeit : 0.0) : e.zeit;
        double u = gegnerAlt ? gegnerAlt->zeit : 0.0;
        Paarpunkte p;

        if (e.art == Eingabeart::Geraetezeit) {
            // A device time never overwrites a stored result.
            if (eigen.laeufer == 0 || eigenAlt)
                return false;
            const Gespeichert g = gegnerAlt.value_or(Gespeichert{});
            const Geraetezeitpunkt gp = GeraetezeitPunkt(gegnerAlt.has_value(), g.ergcode, g.zeit, t);
            if (gp.gegnerHeben)
                v.ausfuehren(QStringLiteral("update teamzeiten set punkt=1") + Zeilenbedingung, gegner.werte());
            einfuegen(v, eigen, ErgGeraetezeit, t, gp.punkt, t);
            erg.gespeichert = true;
            return true;
        }

        // Takes back a pair decided by hand on the opponent: its device time counts again.
        auto handentscheidZuruecknehmen = [&] {
            if (!IstHandentscheid(erg.gegnerIndex))
                return;
            erg.gegnerIndex = ErgGeraetezeit;
            u = gegnerAlt ? gegnerAlt->zeit_el : 0.0;
        };

        if (e.art == Eingabeart::GetippteZeit) {
            p = PaarpunktRegel(t, u, IstAus(erg.gegnerIndex));
            zeileAblegen(v, eigen, erg.index, zeitIndex, t, p.eigener, false);
            zeileAblegen(v, gegner, erg.gegnerIndex, zeitIndex, u, p.gegner, false);
            erg.gespeichert = true;
            return true;
        }

        const bool links = e.seite == 1;
        switch (e.index) {
        case ErgNaS:
        case ErgNiZ:
        case ErgDis:
            t = 0;
            if (u != 0 && (erg.gegnerIndex == ErgGeraetezeit || erg.gegnerIndex == zeitIndex))
                p.gegner = 1; // a time beats a racer who is out
            else
                handentscheidZuruecknehmen();
            break;
        case ErgEinsNull:
        case ErgEinsEins:
        case ErgNullEins:
            t = u = 0;
            erg.gegnerIndex = e.index;
            if (e.index == ErgEinsEins)
                p = {1, 1};
            else
                p = (e.index == ErgEinsNull) == links ? Paarpunkte{1, 0} : Paarpunkte{0, 1};
            break;
        case ErgHandzeit:
            if (IstHandentscheid(erg.gegnerIndex))
                handentscheidZuruecknehmen();
            else if (t != 0 && u != 0)
                p = PaarpunktRegel(t, u, false);
            erg.zeitfeldOeffnen = true;
            break;
        case ErgLoeschen:
            loeschen(v, eigen);
            erg.index = ErgGeraetezeit;
            t = 0;
            handentscheidZuruecknehmen();
            break;
        default: {
            t = eigenAlt ? eigenAlt->zeit_el : 0.0; // the device time comes back
            erg.index = ErgGeraetezeit;
            handentscheidZuruecknehmen();
            p = PaarpunktRegel(t, u, IstAus(erg.gegnerIndex));
            break;
        }
        }
        if (e.index != ErgLoeschen)
            zeileAblegen(v, eigen, erg.index, zeitIndex, t, p.eigener, true);
        zeileAblegen(v, gegner, erg.gegnerIndex, zeitIndex, u, p.gegner, true);
        erg.gespeichert = true;
        return true;
    });
    erg.rennenKomplett = sieger.has_value();
    erg.sieger = sieger.value_or(0);
    return erg;
}

QString LaeuferSetzen(Torvidazustand& z, int rennindex, int seite, int position, int id_teilnehmer)
{
    QString hinweis = gesperrt(z, rennindex);
    if (!hinweis.isEmpty())
        return hinweis;
    imSchritt(z, rennindex, hinweis, [&] {
        Verbindung& v = *z.BewerbVerbindung;
        TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
        SlotLaeufer(r, seite, position) = id_teilnehmer;
        QString startnr = QStringLiteral("0");
        if (id_teilnehmer != 0) {
            const Wert w = v.wert(QStringLiteral("select startnr from teilnehmer where id_team=? and id_teilnehmer=?"),
                                  {SlotTeam(r, seite), id_teilnehmer});
            startnr = w.istNull() ? QStringLiteral("0") : QString::number(w.alsInt());
        }
        SlotStartnr(r, seite, position) = startnr;
        v.ausfuehren(QStringLiteral("update teamaufstellung set id_teilnehmer%1%2=?").arg(seite).arg(position)
                         + Rennbedingung,
                     {id_teilnehmer, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
        return true;
    });
    return hinweis;
}

void LaufWechseln(Torvidazustand& z, int rennindex)
{
    TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
    const QString neu = r.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    z.BewerbVerbindung->ausfuehren(QStringLiteral("update teamaufstellung set lauf=?") + Rennbedingung,
                                   {neu, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    r.lauf = neu;
}
