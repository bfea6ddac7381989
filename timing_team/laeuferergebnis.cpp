#include "timing_team/laeuferergebnis.h"

#include "app/listenjournal.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "bracket/teambaum.h"
#include "devices/geraeteziel.h"
#include "platform/datenbank.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/teamwertung.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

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
    int punkt = 0;
};

std::optional<Gespeichert> zeileLesen(Verbindung& v, const Zeilenort& o)
{
    const Ergebnis e =
        v.lesen(QStringLiteral("select ergcode,zeit,zeit_el,punkt from teamzeiten") + Zeilenbedingung, o.werte());
    if (e.leer())
        return std::nullopt;
    const Zeile& z = e.letzte();
    return Gespeichert{z["ergcode"].alsInt(), z["zeit"].alsDouble(), z["zeit_el"].alsDouble(), z["punkt"].alsInt()};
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

// Holds back the timing screen's call-backs while a step runs, and opens the race list's journal:
// every change the step, the bracket engine and the list's re-reads make goes through it, and the
// list goes back to what it was should the file refuse the step. Only the changed entries are kept,
// so a step costs the same whatever the number of groups; after the commit the call-backs that
// were asked for run.
class Schrittwache {
public:
    explicit Schrittwache(Torvidazustand& z)
        : m_z(z), m_anzeige(std::move(z.ZeiterfassungAnzeige)), m_fremdstand(z.RennlisteFremdstand),
          m_journal(z.Rennliste, z.AnzahlRennen, z.RennlistenJournal)
    {
        m_z.ZeiterfassungAnzeige = {[this] { m_neuFuellen = true; }, [this] { m_rahmen = true; }};
    }
    ~Schrittwache()
    {
        m_z.ZeiterfassungAnzeige = m_anzeige;
        // A list read whole within the step goes back with it: the file's mark it was read at no
        // longer tells what the list holds, and the next choice reads it again.
        if (!m_fertig && m_z.RennlisteFremdstand != m_fremdstand)
            m_z.RennlisteFremdstand = -1;
    }
    Schrittwache(const Schrittwache&) = delete;
    Schrittwache& operator=(const Schrittwache&) = delete;

    void freigeben()
    {
        m_fertig = true;
        m_journal.behalten();
        m_z.ZeiterfassungAnzeige = m_anzeige;
        if (m_neuFuellen && m_anzeige.auswahlNeuFuellen)
            m_anzeige.auswahlNeuFuellen();
        if (m_rahmen && m_anzeige.rahmenZeigen)
            m_anzeige.rahmenZeigen();
    }

private:
    Torvidazustand& m_z;
    Rennlistenanzeige m_anzeige;
    std::int64_t m_fremdstand;
    Listenjournal<TeamRennen> m_journal; // puts the list back unless the step was stored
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
    TeamRennen r = z.Rennliste.at(static_cast<size_t>(rennindex));
    // Judged by the teams and racers the file holds, whatever the list says.
    const TeamRennstand stand = RennstandLesen(v, r);
    r.id_team1 = stand.id_team1;
    r.id_team2 = stand.id_team2;
    r.id_teilnehmer1 = stand.id_teilnehmer1;
    r.id_teilnehmer2 = stand.id_teilnehmer2;
    const Rennwertung w = RennenBewerten(z, r);
    const int sieger = w.siegerSeite == 1 ? r.id_team1 : w.siegerSeite == 2 ? r.id_team2 : 0;
    const int verlierer = w.siegerSeite == 1 ? r.id_team2 : w.siegerSeite == 2 ? r.id_team1 : 0;
    const int vorher = v.wert(QStringLiteral("select sieger from teamaufstellung") + Rennbedingung,
                              {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen})
                           .alsInt();
    // Only a race that had a winner carried anything on: the bracket is left alone by every other
    // step, most of them times of a race still open.
    if (vorher != 0 && vorher != sieger)
        hinweis = TeamWeitergabeZuruecknehmen(z, r.id_gruppe, r.gsort, r.rundederletzten, r.umplatz, r.rennen);
    if (!w.komplett) {
        // An open race holds no totals: the lists print them from its row.
        v.ausfuehren(QStringLiteral("update teamaufstellung set zeitsumme1=0,punktsumme1=0,zeitsumme2=0,punktsumme2=0")
                         + Rennbedingung
                         + QStringLiteral(" and (zeitsumme1<>0 or punktsumme1<>0 or zeitsumme2<>0 or punktsumme2<>0)"),
                     {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
        return std::nullopt;
    }
    v.ausfuehren(
        QStringLiteral("update teamaufstellung set zeitsumme1=?,punktsumme1=?,zeitsumme2=?,punktsumme2=?,sieger=?")
            + Rennbedingung,
        {AufHundertstel(w.teamzeit1), w.punkte1, AufHundertstel(w.teamzeit2), w.punkte2, sieger, r.id_gruppe,
         r.rundederletzten, r.umplatz, r.rennen});
    if (sieger != 0)
        TeamSiegerWeitergeben(z, true, sieger, verlierer, r.id_gruppe, r.gsort, r.rundederletzten, r.umplatz, r.rennen);
    return sieger;
}

// The racer as the racer combos show him, "12 - Nachname Vorname".
QString laeuferText(Verbindung& v, int id)
{
    const Ergebnis e =
        v.lesen(QStringLiteral("select startnr,nachname,vorname from teilnehmer where id_teilnehmer=?"), {id});
    if (e.leer())
        return QStringLiteral("\"?\"");
    const Zeile& z = e.erste();
    return QStringLiteral("\"%1 - %2 %3\"")
        .arg(z["startnr"].istNull() ? QString() : z["startnr"].alsText(), z["nachname"].alsText(),
             z["vorname"].alsText());
}

QString teamText(Verbindung& v, int team)
{
    const Wert name = v.wert(QStringLiteral("select teamname from teams where id_team=?"), {team});
    return QStringLiteral("Team \"%1\"").arg(name.istNull() ? QString() : name.alsText());
}

// A stored result as the screen shows it: a time, an outcome, or a pair decided by hand from the
// racer's side.
QString ergebnisText(const TeamZeitzeile& z, int zeitIndex)
{
    switch (z.ergcode) {
    case ErgNaS: return QStringLiteral("\"NaS\"");
    case ErgNiZ: return QStringLiteral("\"NiZ\"");
    case ErgDis: return QStringLiteral("\"Dis\"");
    default: break;
    }
    if (zeitIndex == ErgHandzeit && IstHandentscheid(z.ergcode))
        return z.ergcode == ErgEinsEins ? QStringLiteral("\"1:1\"")
               : z.punkt == 1           ? QStringLiteral("\"1:0\"")
                                        : QStringLiteral("\"0:1\"");
    if (z.zeit != 0)
        return ZeitAlsText(z.zeit);
    return z.zeit_el != 0 ? ZeitAlsText(z.zeit_el) : QStringLiteral("ein leeres Ergebnis");
}

// Two rows of one racer that differ in the pair's point alone.
bool nurPunkt(const TeamZeitzeile& a, const TeamZeitzeile& b)
{
    TeamZeitzeile c = b;
    c.punkt = a.punkt;
    return a == c;
}

// What differs between the rows the entry was read with and those the file holds now, racer by
// racer: "für "12 - Nachname Vorname" ist inzwischen 31,25 gespeichert".
QStringList zeitenVergleichen(Verbindung& v, const QList<TeamZeitzeile>& alt, const QList<TeamZeitzeile>& neu,
                              int zeitIndex)
{
    auto finden = [](const QList<TeamZeitzeile>& zeilen, const TeamZeitzeile& wie) -> const TeamZeitzeile* {
        for (const TeamZeitzeile& z : zeilen)
            if (z.id_team == wie.id_team && z.id_teilnehmer == wie.id_teilnehmer)
                return &z;
        return nullptr;
    };
    QStringList sichtbar, still;
    for (const TeamZeitzeile& n : neu) {
        const TeamZeitzeile* a = finden(alt, n);
        if (a && *a == n)
            continue;
        const QString text = ergebnisText(n, zeitIndex);
        if (a && ergebnisText(*a, zeitIndex) == text)
            still << QStringLiteral("für %1 ist inzwischen ein anderes %2 gespeichert")
                         .arg(laeuferText(v, n.id_teilnehmer),
                              nurPunkt(*a, n) ? QStringLiteral("Paarergebnis") : QStringLiteral("Ergebnis"));
        else
            sichtbar
                << QStringLiteral("für %1 ist inzwischen %2 gespeichert").arg(laeuferText(v, n.id_teilnehmer), text);
    }
    for (const TeamZeitzeile& a : alt)
        if (!finden(neu, a))
            sichtbar
                << QStringLiteral("für %1 ist inzwischen nichts mehr gespeichert").arg(laeuferText(v, a.id_teilnehmer));
    return sichtbar.isEmpty() ? still : sichtbar;
}

// The racer whose step is checked, or none: the step is the race's (a pair decided, a row deleted,
// a racer placed, the courses swapped).
struct Pruefumfang {
    int seite = 0; // 0: the whole race
    int position = 0;
};

// The rows of `zeilen` that a step for `umfang` depends on: the racer's own row, or every row for
// a step of the race.
QList<TeamZeitzeile> abhaengigeZeilen(const QList<TeamZeitzeile>& zeilen, const TeamRennen& r,
                                      const Pruefumfang& umfang)
{
    if (umfang.seite == 0)
        return zeilen;
    QList<TeamZeitzeile> eigen;
    for (const TeamZeitzeile& z : zeilen)
        if (z.id_team == SlotTeam(r, umfang.seite) && z.id_teilnehmer == SlotLaeufer(r, umfang.seite, umfang.position))
            eigen.append(z);
    return eigen;
}

// Whether the rows a step depends on are as the operator saw them. In a racer's own row the pair's
// point does not count: the opponent's step sets it, and this step decides it anew from both rows
// as the file holds them.
bool gleichFuer(const QList<TeamZeitzeile>& alt, const QList<TeamZeitzeile>& neu, const Pruefumfang& umfang)
{
    if (umfang.seite == 0 || alt.size() != neu.size())
        return alt == neu;
    for (qsizetype i = 0; i < alt.size(); ++i)
        if (!(alt[i] == neu[i]) && !nurPunkt(alt[i], neu[i]))
            return false;
    return true;
}

// Inside the step's transaction: why the step may not be taken on race `r` as the operator saw it,
// empty while it may. The file must hold the race's teams, every racer of both sides and its
// course as `r` has them, and the rows the step depends on (`umfang`); `veraltet` then tells that
// it holds them otherwise. And no team of the race may have raced on.
QString schrittPruefen(const Torvidazustand& z, const TeamRennen& r, int zeitIndex, const Pruefumfang& umfang,
                       bool& veraltet)
{
    Verbindung& v = *z.BewerbVerbindung;
    const TeamRennstand stand = RennstandLesen(v, r);
    const QString rennen = QStringLiteral("Das Rennen \"%1\" ").arg(r.bezeichnung);
    const QString nichts = QStringLiteral(" Es wurde nichts gespeichert, die Anzeige zeigt jetzt den neuen Stand.");
    veraltet = true;
    if (!stand.vorhanden)
        return rennen + QStringLiteral("gibt es in der Bewerbsdatei nicht mehr.") + nichts;
    const auto geaendert = [&rennen](bool eigen) {
        return rennen + QStringLiteral("wurde inzwischen %1 geändert: ").arg(GeaendertVon(eigen));
    };
    const int team1 = stand.id_team1;
    const int team2 = stand.id_team2;
    if (team1 != r.id_team1 || team2 != r.id_team2) {
        QString jetzt;
        if (team1 > 0 && team2 > 0)
            jetzt = QStringLiteral("jetzt fährt darin %1 gegen %2.").arg(teamText(v, team1), teamText(v, team2));
        else if (team1 > 0 || team2 > 0)
            jetzt = QStringLiteral("jetzt ist darin nur %1 eingetragen.").arg(teamText(v, team1 > 0 ? team1 : team2));
        else
            jetzt = QStringLiteral("jetzt ist darin kein Team eingetragen.");
        return geaendert(false) + jetzt + nichts;
    }
    QStringList anders;
    for (int k = 1; k <= MaxPaare; ++k)
        for (int s = 1; s <= 2; ++s) {
            const int laeufer = (s == 1 ? stand.id_teilnehmer1 : stand.id_teilnehmer2)[static_cast<size_t>(k - 1)];
            if (laeufer == SlotLaeufer(r, s, k))
                continue;
            anders << QStringLiteral("in Paar %1 steht jetzt für %2 %3")
                          .arg(k)
                          .arg(teamText(v, SlotTeam(r, s)),
                               laeufer != 0 ? laeuferText(v, laeufer) : QStringLiteral("kein Läufer"));
        }
    if (stand.lauf != r.lauf)
        anders << QStringLiteral("die Kurse wurden getauscht");
    const QList<TeamZeitzeile> alt = abhaengigeZeilen(r.zeiten, r, umfang);
    const QList<TeamZeitzeile> neu = abhaengigeZeilen(stand.zeiten, r, umfang);
    // Only rows this station's own device stored since (a time it took while the operator typed):
    // said to be its, not another station's.
    bool eigen = false;
    if (!gleichFuer(alt, neu, umfang)) {
        eigen = anders.isEmpty() && alt.size() <= neu.size();
        for (const TeamZeitzeile& n : neu)
            if (!alt.contains(n))
                eigen = eigen && EigeneGeraetezeitGespeichert(z, r.schluessel, 1, n.id_teilnehmer, n.zeit, n.zeit_el);
        anders << zeitenVergleichen(v, alt, neu, zeitIndex);
    }
    if (!anders.isEmpty())
        return geaendert(eigen) + anders.join(QStringLiteral(", ")) + QLatin1Char('.') + nichts;
    veraltet = false;
    return TeamRennenGesperrt(v, {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen}, r.id_team1, r.id_team2);
}

int zeitIndexVon(const Torvidazustand& z) { return z.ZeitIndex > 0 ? z.ZeitIndex : ErgHandzeit; }

// Runs `schreiben` and the race's record as one transaction; the race and those the bracket
// engine changed then hold in the list what the file holds, so that this station's next step
// finds them as it left them.
template <class F>
std::optional<int> imSchritt(Torvidazustand& z, int rennindex, QString& hinweis, F&& schreiben)
{
    Schrittwache wache(z);
    std::optional<int> sieger;
    int neueZeilen = 0;
    {
        Verbindung& v = *z.BewerbVerbindung;
        Transaktion t(v);
        const TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
        // The step writes rows of its race only: the counter follows by their difference.
        const Werte rennen{r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen};
        const QString zaehlen = QStringLiteral("select count(*) from teamzeiten") + Rennbedingung;
        neueZeilen = -v.wert(zaehlen, rennen).alsInt();
        if (!schreiben())
            return std::nullopt;
        const TeamRennen gespeichert = z.Rennliste.at(static_cast<size_t>(rennindex));
        neueZeilen += v.wert(zaehlen, rennen).alsInt();
        sieger = rennenFesthalten(z, rennindex, hinweis);
        RennenNachDatei(z, gespeichert);
        t.bestaetigen();
    }
    if (z.AnzahlTeamzeiten >= 0)
        z.AnzahlTeamzeiten += neueZeilen;
    if (rennindex < static_cast<int>(z.Rennliste.size()))
        ErledigtSetzen(z, static_cast<size_t>(rennindex), sieger.has_value(), sieger.value_or(0) == 0);
    wache.freigeben();
    return sieger;
}

} // namespace

QString LaeuferschrittAbgelehnt(const Torvidazustand& z, const TeamRennen& bild, int seite, int position)
{
    bool veraltet = false;
    return schrittPruefen(z, bild, zeitIndexVon(z), {seite, position}, veraltet);
}

void TeamSchritt(Torvidazustand& z, const std::function<void()>& schritt)
{
    Schrittwache wache(z);
    {
        Transaktion t(*z.BewerbVerbindung);
        schritt();
        t.bestaetigen();
    }
    wache.freigeben();
}

double GeraetezeitLesen(Verbindung& v, const TeamRennen& r, int seite, int position)
{
    const auto zeile = zeileLesen(v, {r, SlotTeam(r, seite), SlotLaeufer(r, seite, position)});
    return zeile ? zeile->zeit_el : 0.0;
}

Speicherergebnis LaeuferergebnisSpeichern(Torvidazustand& z, const Laeufereingabe& e)
{
    Verbindung& v = *z.BewerbVerbindung;
    const int zeitIndex = zeitIndexVon(z);
    Speicherergebnis erg;
    erg.index = e.index;

    // A pair decided by hand stands on both rows of the pair, and "LöZt" takes back what the pair
    // was decided by: steps of the pair, checked against the whole race.
    const bool paarschritt = e.art == Eingabeart::Ergebniscode && (IstHandentscheid(e.index) || e.index == ErgLoeschen);
    const Pruefumfang umfang = paarschritt ? Pruefumfang{} : Pruefumfang{e.seite, e.position};
    const auto sieger = imSchritt(z, e.rennindex, erg.hinweis, [&]() -> bool {
        const TeamRennen& r = e.bild ? *e.bild : z.Rennliste.at(static_cast<size_t>(e.rennindex));
        erg.abgelehnt = schrittPruefen(z, r, zeitIndex, umfang, erg.neuGelesen);
        if (!erg.abgelehnt.isEmpty())
            return false;
        const int gegnerSeite = e.seite == 1 ? 2 : 1;
        const Zeilenort eigen{r, SlotTeam(r, e.seite), SlotLaeufer(r, e.seite, e.position)};
        const Zeilenort gegner{r, SlotTeam(r, gegnerSeite), SlotLaeufer(r, gegnerSeite, e.position)};
        const auto eigenAlt = eigen.laeufer ? zeileLesen(v, eigen) : std::nullopt;
        const Gespeichert eigenWerte = eigenAlt.value_or(Gespeichert{});
        const auto gegnerAlt = gegner.laeufer ? zeileLesen(v, gegner) : std::nullopt;
        // An opponent without a row shows the default outcome of the connection state.
        erg.gegnerIndex = gegnerAlt ? gegnerAlt->ergcode : z.ZeiterfassungOnline ? ErgGeraetezeit : zeitIndex;
        double t = e.art == Eingabeart::Ergebniscode ? eigenWerte.zeit : e.zeit;
        double u = gegnerAlt ? gegnerAlt->zeit : 0.0;
        Paarpunkte p;

        if (e.art == Eingabeart::Geraetezeit) {
            // A device time never overwrites a stored result.
            if (eigen.laeufer == 0)
                return false;
            if (eigenAlt) {
                erg.abgelehnt = QStringLiteral("Für %1 ist schon %2 gespeichert.")
                                    .arg(laeuferText(v, eigen.laeufer),
                                         ergebnisText({eigen.team, eigen.laeufer, eigenWerte.ergcode, eigenWerte.zeit,
                                                       eigenWerte.zeit_el, eigenWerte.punkt},
                                                      zeitIndex));
                return false;
            }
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
            t = eigenWerte.zeit_el; // the device time comes back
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
    // Refused for a race the file holds otherwise: the list follows the file.
    if (erg.neuGelesen)
        RennlisteNachDatei(z);
    erg.rennenKomplett = sieger.has_value();
    erg.sieger = sieger.value_or(0);
    return erg;
}

QString LaeuferSetzen(Torvidazustand& z, int rennindex, int seite, int position, int id_teilnehmer,
                      bool* abgelehntGemeldet)
{
    QString hinweis, abgelehnt;
    bool neuLesen = false;
    imSchritt(z, rennindex, hinweis, [&] {
        Verbindung& v = *z.BewerbVerbindung;
        TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
        abgelehnt = schrittPruefen(z, r, zeitIndexVon(z), {}, neuLesen);
        if (!abgelehnt.isEmpty())
            return false;
        // A racer with a result keeps his place: his row would stay under a racer who does not show it.
        const int bisher = SlotLaeufer(r, seite, position);
        for (const TeamZeitzeile& zeile : r.zeiten)
            if (bisher != 0 && bisher != id_teilnehmer && zeile.id_teilnehmer == bisher
                && zeile.id_team == SlotTeam(r, seite)) {
                abgelehnt = QStringLiteral("Im Rennen \"%1\" hat %2 schon ein Ergebnis und bleibt in Paar %3 "
                                           "eingetragen. Es wurde nichts gespeichert.")
                                .arg(r.bezeichnung, laeuferText(v, bisher))
                                .arg(position);
                return false;
            }
        Listenjournal<TeamRennen>::vorAenderung(z.RennlistenJournal, static_cast<size_t>(rennindex));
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
    if (neuLesen)
        RennlisteNachDatei(z);
    if (abgelehntGemeldet)
        *abgelehntGemeldet = !abgelehnt.isEmpty();
    return abgelehnt.isEmpty() ? hinweis : abgelehnt;
}

QString LaufWechseln(Torvidazustand& z, int rennindex)
{
    Verbindung& v = *z.BewerbVerbindung;
    QString abgelehnt;
    bool neuLesen = false;
    {
        Transaktion t(v);
        TeamRennen& r = z.Rennliste.at(static_cast<size_t>(rennindex));
        abgelehnt = schrittPruefen(z, r, zeitIndexVon(z), {}, neuLesen);
        if (abgelehnt.isEmpty()) {
            const QString neu = r.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
            v.ausfuehren(QStringLiteral("update teamaufstellung set lauf=?") + Rennbedingung,
                         {neu, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
            t.bestaetigen();
            Listenjournal<TeamRennen>::vorAenderung(z.RennlistenJournal, static_cast<size_t>(rennindex));
            r.lauf = neu;
        }
    }
    if (neuLesen)
        RennlisteNachDatei(z);
    return abgelehnt;
}
