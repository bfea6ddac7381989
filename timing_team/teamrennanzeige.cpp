/*
 * Reads the races of a team event and their result rows from the database into the list held in
 * the shared state, and works out from one entry what a race frame shows. The full reads build the
 * list inside one transaction; narrower ones bring single entries up to date and tell the journal
 * before they change an entry. RennanzeigeBerechnen joins the parts: it refreshes its entry, fills
 * the racer slots from members and rows, has them scored, and adds course colours and locks.
 * Several queries are read by column position, so a column list and its reader have to change
 * together.
 */
#include "timing_team/teamrennanzeige.h"

#include "app/listenjournal.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "bracket/rennkopf.h"
#include "bracket/teambaum.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// The four placeholders are filled in the order `rennwerte` lists its values; both have to keep
// the same order.
const QString Rennbedingung = QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");

Werte rennwerte(const TeamRennen& e) { return {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen}; }

// Columns read by position: a lookup by name per value costs more than the value, with thousands of rows.
const QString Schluesselspalten = QStringLiteral("id_gruppe,rundederletzten,umplatz,rennen,");
// `zeitzeile` reads these six by offset, so a column added or moved here has to be moved there as
// well.
const QString Zeitspalten = QStringLiteral("id_team,id_teilnehmer,ergcode,zeit,zeit_el,punkt");
const QString Zeitordnung = QStringLiteral(" order by id_team,id_teilnehmer");

// A row of `Zeitspalten` from column `ab` on.
TeamZeitzeile zeitzeile(const Zeile& r, int ab)
{
    // After the four key columns `ab` is 4, so the team is column 4 and the point column 9;
    // RennstandLesen selects no key and passes 0.
    return {r[ab].alsInt(),        r[ab + 1].alsInt(),    r[ab + 2].alsInt(),
            r[ab + 3].alsDouble(), r[ab + 4].alsDouble(), r[ab + 5].alsInt()};
}

// Team 1's five columns come first, then team 2's (11 to 15, then 21 to 25); `laeuferAusZeile`
// counts on that order.
QString laeuferspalten(const QString& vor = {})
{
    QStringList spalten;
    for (int t = 1; t <= 2; ++t)
        for (int k = 1; k <= MaxPaare; ++k)
            spalten << vor + QStringLiteral("id_teilnehmer%1%2").arg(t).arg(k);
    return spalten.join(QLatin1Char(','));
}

// The racers of `laeuferspalten()` from column `ab` on.
void laeuferAusZeile(const Zeile& r, int ab, std::array<int, 5>& t1, std::array<int, 5>& t2)
{
    for (size_t k = 0; k < MaxPaare; ++k) {
        // With `ab` 7, team 1's racers are columns 7 to 11 and team 2's 12 to 16.
        t1[k] = r[ab + static_cast<int>(k)].alsInt();
        t2[k] = r[ab + MaxPaare + static_cast<int>(k)].alsInt();
    }
}

using Rennschluessel4 = std::array<int, 4>;
// The key of `Schluesselspalten`, the first columns.
Rennschluessel4 schluesselVon(const Zeile& r) { return {r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt()}; }
// The parts stand in the same order as in the key made from a row; otherwise the lookups by race
// would miss.
Rennschluessel4 schluesselVon(const TeamRennen& e) { return {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen}; }

// The rows of `zeilen` (in key order, then by team and racer) by race.
std::map<Rennschluessel4, QList<TeamZeitzeile>> zeitenNachRennen(const Ergebnis& zeilen)
{
    std::map<Rennschluessel4, QList<TeamZeitzeile>> nachRennen;
    // A race's list comes into being with its first row, and appending keeps the order of the
    // query.
    for (const Zeile& r : zeilen)
        nachRennen[schluesselVon(r)].append(zeitzeile(r, 4));
    return nachRennen;
}

QString startnrLesen(Verbindung& v, int team, int teilnehmer)
{
    // Id 0 is an empty slot and needs no query.
    if (teilnehmer == 0)
        return QStringLiteral("0");
    // Looked up by team and racer together, so a racer listed under another team counts as unknown
    // too.
    const Wert w = v.wert(QStringLiteral("select startnr from teilnehmer where id_team=? and id_teilnehmer=?"),
                          {team, teilnehmer});
    // A racer the file no longer knows counts as an empty slot for the device matching.
    return w.istNull() ? QStringLiteral("0") : QString::number(w.alsInt());
}

void teamLesen(Verbindung& v, int id, QString& name, QString& nr)
{
    const Ergebnis e = v.lesen(QStringLiteral("select teamname,teamnr from teams where id_team=?"), {id});
    // A team without a row clears both texts, so no name of an earlier team stays behind when an
    // entry is refilled.
    name = e.leer() ? QString() : e.erste()["teamname"].alsText();
    nr = e.leer() ? QString() : e.erste()["teamnr"].alsText();
}

double penaltyLesen(const Torvidazustand& z, bool& ungueltig)
{
    ungueltig = false;
    // The penalty counts only in mode 2. In the other modes the text is not read at all, so an
    // unreadable one is not reported there.
    if (z.Punktgleichheit != 2)
        return 0;
    const auto p = ZeitLesen(z.Penaltyzeit);
    // Unreadable text raises the flag and counts as 0, so the race can still be scored.
    ungueltig = !p;
    return p.value_or(0);
}

Feldlage lageVon(const Torvidazustand& z, const std::vector<TeamLaeuferort>& geoeffnet = {})
{
    // A `ZeitIndex` of 0 or less falls back to `ErgHandzeit`.
    return {z.ZeiterfassungOnline, z.ZeitIndex > 0 ? z.ZeitIndex : ErgHandzeit, z.Startnummernvergabe, geoeffnet};
}

struct Slots {
    std::vector<std::array<Laeuferfeld, 2>> paare;
    std::vector<TeamMitglied> m1, m2;
};

// Each team's members are read once and serve all its slots. `paare[k - 1]` holds pair k, with
// team 1 at index 0 and team 2 at index 1.
Slots slotsFuellen(Torvidazustand& z, const TeamRennen& e, const Feldlage& lage)
{
    Verbindung& v = *z.BewerbVerbindung;
    Slots s;
    s.m1 = MitgliederLesen(v, e.id_team1);
    s.m2 = MitgliederLesen(v, e.id_team2);
    const int paare = z.Anzahlstarter == 5 ? 5 : 4; // pair 5 only with five starters
    for (int k = 1; k <= paare; ++k) {
        const int g = z.Geschlecht[static_cast<size_t>(k - 1)];
        s.paare.push_back(
            {LaeuferfeldFuellen(v, e, 1, k, g, s.m1, lage), LaeuferfeldFuellen(v, e, 2, k, g, s.m2, lage)});
    }
    return s;
}

// Scores the pairs from the slots' stored values alone. `ungueltig` tells the caller that the
// penalty text could not be read.
Rennwertung werten(const Torvidazustand& z, const std::vector<std::array<Laeuferfeld, 2>>& paare, bool& ungueltig)
{
    std::vector<std::array<Laeuferwerte, 2>> werte;
    for (const auto& p : paare)
        werte.push_back({p[0].werte, p[1].werte});
    return RennenWerten(werte, z.Punktgleichheit, penaltyLesen(z, ungueltig));
}

} // namespace

std::vector<TeamMitglied> MitgliederLesen(Verbindung& v, int id_team)
{
    std::vector<TeamMitglied> liste;
    const Ergebnis zeilen =
        v.lesen(QStringLiteral("select id_teilnehmer,startnr,nachname,vorname,geschlecht from teilnehmer "
                               "where id_team=? and startnr is not null order by startnr"),
                {id_team});
    for (const Zeile& r : zeilen) {
        // The rows come by start number, so stopping here keeps the nine lowest.
        if (static_cast<int>(liste.size()) == MaxMitglieder)
            break;
        TeamMitglied m;
        m.id_teilnehmer = r["id_teilnehmer"].alsInt();
        m.startnr = r["startnr"].alsInt();
        m.text = QString::number(m.startnr) + QStringLiteral(" - ") + r["nachname"].alsText() + QLatin1Char(' ')
                 + r["vorname"].alsText();
        // Anything other than "W", an empty field included, counts as 2.
        m.geschlecht = r["geschlecht"].alsText() == u"W" ? 1 : 2;
        liste.push_back(m);
    }
    return liste;
}

namespace {

// Every race whose two teams are known, in key order; `erster` the first
// open one, -1 when none is open; `zeilen` the rows of teamzeiten and `fremd` the file's change mark
// of other connections, read at the same moment.
std::vector<TeamRennen> rennlisteLesen(Torvidazustand& z, int& erster, int& zeilen, std::int64_t& fremd)
{
    Verbindung& v = *z.BewerbVerbindung;
    const QString spalten = QStringLiteral(
        "a.rundederletzten,a.umplatz,a.rennen,a.lauf,a.id_team1,a.id_teilnehmer11,a.id_teilnehmer12,"
        "a.id_teilnehmer13,a.id_teilnehmer14,a.id_teilnehmer15,a.id_team2,a.id_teilnehmer21,a.id_teilnehmer22,"
        "a.id_teilnehmer23,a.id_teilnehmer24,a.id_teilnehmer25,a.sieger");
    // Without groups, constants stand in for the three group columns, so both queries deliver the
    // same column names and the loop below reads either one.
    const QString sql = z.AnzahlGruppenMitTeams <= 0
                            ? QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten
                                  + QStringLiteral(" from teamaufstellung a where a.id_team1>0 and a.id_team2>0 "
                                                   "order by a.rundederletzten desc,a.umplatz desc,a.rennen")
                            : QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten
                                  + QStringLiteral(" from teamaufstellung a,gruppen g where a.id_gruppe=g.id_gruppe "
                                                   "and a.id_team1>0 and a.id_team2>0 "
                                                   "order by a.rundederletzten desc,g.sort,a.umplatz desc,a.rennen");
    std::vector<TeamRennen> liste;
    erster = -1;
    // Two racers per pair: four starters make 8 rows, five make 10.
    const int vollzaehlig = 2 * z.Anzahlstarter;
    // One lock for the whole list: a lock per statement costs more than the statement itself.
    Transaktion t(v, Transaktion::Absicht::Lesen);
    fremd = v.dateistand().fremd;
    // Every row of the file in one query: a query per race costs more than the rows.
    const Ergebnis alleZeiten =
        v.lesen(QStringLiteral("select ") + Schluesselspalten + Zeitspalten
                + QStringLiteral(" from teamzeiten order by id_gruppe,rundederletzten,umplatz,rennen,id_team,"
                                 "id_teilnehmer"));
    // Counts all rows of the table, also those of races the list leaves out; HeatAnzahlText halves
    // this number.
    zeilen = alleZeiten.anzahl();
    auto zeiten = zeitenNachRennen(alleZeiten);
    for (const Zeile& r : v.lesen(sql)) {
        TeamRennen e;
        // Has to come before the lookup of the rows below: nothing else in the loop fills the key
        // parts of the entry.
        RennkopfFuellen(e, r, Strichform::Bindestrich);
        e.id_team1 = r["id_team1"].alsInt();
        e.id_team2 = r["id_team2"].alsInt();
        teamLesen(v, e.id_team1, e.teamname1, e.teamnr1);
        teamLesen(v, e.id_team2, e.teamname2, e.teamnr2);
        for (int k = 1; k <= MaxPaare; ++k) {
            // Slot k of the column name is index k - 1 in the arrays.
            e.id_teilnehmer1[k - 1] = r[QStringLiteral("id_teilnehmer1%1").arg(k)].alsInt();
            e.id_teilnehmer2[k - 1] = r[QStringLiteral("id_teilnehmer2%1").arg(k)].alsInt();
            e.startnr1[k - 1] = startnrLesen(v, e.id_team1, e.id_teilnehmer1[k - 1]);
            e.startnr2[k - 1] = startnrLesen(v, e.id_team2, e.id_teilnehmer2[k - 1]);
        }
        // A race without rows keeps its empty list.
        if (const auto gefunden = zeiten.find(schluesselVon(e)); gefunden != zeiten.end())
            e.zeiten = std::move(gefunden->second);
        e.erledigt = e.zeiten.size() >= vollzaehlig;
        // A race with every row in is decided when the file names its winner.
        e.unentschieden = e.erledigt && r["sieger"].alsInt() == 0;
        // The entry is appended only after this, so the current size is the index it is about to
        // get.
        if (!e.erledigt && erster == -1)
            erster = static_cast<int>(liste.size());
        liste.push_back(std::move(e));
    }
    t.bestaetigen();
    return liste;
}

} // namespace

void RennlisteLaden(Torvidazustand& z)
{
    // Another draw may have come with it: its plan is read again when the order asks.
    LaufplanVergessen(z);
    // Cleared before the read: should it fail, the list is empty and the row count is -1, which
    // HeatAnzahlText takes as not counted.
    z.Rennliste.clear();
    z.AnzahlRennen = 0;
    z.AnzahlTeamzeiten = -1;
    z.RennlisteFremdstand = -1;
    int erster = -1, zeilen = 0;
    std::int64_t fremd = -1;
    z.Rennliste = rennlisteLesen(z, erster, zeilen, fremd);
    z.AnzahlTeamzeiten = zeilen;
    z.RennlisteFremdstand = fremd;
    z.AnzahlRennen = static_cast<int>(z.Rennliste.size());
    // With six races all complete this is 5, the last one; with no race listed it is -1.
    z.AktuellesRennen = erster != -1 ? erster : z.AnzahlRennen - 1;
}

bool RennlisteNeuLesen(Torvidazustand& z)
{
    LaufplanVergessen(z);
    int erster = -1, zeilen = 0;
    std::int64_t fremd = -1;
    // The list stays as it was should this fail.
    std::vector<TeamRennen> neu = rennlisteLesen(z, erster, zeilen, fremd);
    const int anzahl = static_cast<int>(neu.size());
    // The smaller of the kept count and the real size, so that each index below it exists in the
    // list.
    const int vorher = std::min(z.AnzahlRennen, static_cast<int>(z.Rennliste.size()));
    // The inner `max` keeps the upper bound at 0 or more for an empty list, since `std::clamp`
    // needs bounds in order.
    const int alt = std::clamp(z.AktuellesRennen, 0, std::max(0, vorher - 1));
    const QString altSchluessel = alt < vorher ? z.Rennliste[static_cast<size_t>(alt)].schluessel : QString();
    // Where the old race is no longer listed, its position stands in, capped at the last race:
    // position 5 in a list now of four becomes 3. An empty new list gives -1.
    int aktuell = std::min(alt, anzahl - 1);
    bool gleich = anzahl == vorher;
    for (int i = 0; i < anzahl; ++i) {
        const QString& schluessel = neu[static_cast<size_t>(i)].schluessel;
        // `gleich` is tested first: with differing counts it is false from the start, and the old
        // list is not indexed, perhaps beyond its end. The same races in another order also count
        // as a change.
        gleich = gleich && z.Rennliste[static_cast<size_t>(i)].schluessel == schluessel;
        if (schluessel == altSchluessel)
            aktuell = i;
    }
    // The frames keep their race while it is listed; the last race shows in frame 2.
    if (anzahl > 1 && aktuell == anzahl - 1)
        aktuell = anzahl - 2;
    // Both the comparison and the search for the old race need the old keys, so the exchange comes
    // after them.
    Listenjournal<TeamRennen>::ersetzen(z.RennlistenJournal, z.Rennliste, std::move(neu), z.AnzahlRennen);
    z.AnzahlTeamzeiten = zeilen;
    z.RennlisteFremdstand = fremd;
    z.AktuellesRennen = aktuell;
    return !gleich;
}

void RennlisteNachDatei(Torvidazustand& z)
{
    // The reading stands first in the condition, so the list is refreshed even when no callback is
    // set.
    if (RennlisteNeuLesen(z) && z.ZeiterfassungAnzeige.auswahlNeuFuellen)
        z.ZeiterfassungAnzeige.auswahlNeuFuellen();
}

TeamRennstand RennstandLesen(Verbindung& v, const TeamRennen& e)
{
    TeamRennstand s;
    // Read by position: course 0, teams 1 and 2, racers 3 to 12.
    const Ergebnis zeilen = v.lesen(QStringLiteral("select lauf,id_team1,id_team2,") + laeuferspalten()
                                        + QStringLiteral(" from teamaufstellung") + Rennbedingung,
                                    rennwerte(e));
    // Without a row the defaults go back, with `vorhanden` false.
    if (zeilen.leer())
        return s;
    const Zeile& r = zeilen.erste();
    s.vorhanden = true;
    s.lauf = r[0].alsText();
    s.id_team1 = r[1].alsInt();
    s.id_team2 = r[2].alsInt();
    laeuferAusZeile(r, 3, s.id_teilnehmer1, s.id_teilnehmer2);
    // A second query: it shows the same moment as the first only if the caller holds a
    // transaction, as RennanzeigeBerechnen does.
    for (const Zeile& z : v.lesen(QStringLiteral("select ") + Zeitspalten + QStringLiteral(" from teamzeiten")
                                      + Rennbedingung + Zeitordnung,
                                  rennwerte(e)))
        s.zeiten.append(zeitzeile(z, 0));
    return s;
}

bool EintragNachDatei(Torvidazustand& z, size_t i)
{
    Verbindung& v = *z.BewerbVerbindung;
    // `at` throws for an index outside the list, so the plain access on the next line is within
    // range.
    TeamRennstand stand = RennstandLesen(v, z.Rennliste.at(i));
    TeamRennen& e = z.Rennliste[i];
    // Leaves before the journal is told, so the entry stays wholly untouched.
    if (!stand.vorhanden || stand.id_team1 != e.id_team1 || stand.id_team2 != e.id_team2)
        return false;
    // Comes before the first assignment, while the entry still has its old values.
    Listenjournal<TeamRennen>::vorAenderung(z.RennlistenJournal, i);
    for (size_t k = 0; k < MaxPaare; ++k) {
        if (stand.id_teilnehmer1[k] != e.id_teilnehmer1[k])
            e.startnr1[k] = startnrLesen(v, e.id_team1, stand.id_teilnehmer1[k]);
        if (stand.id_teilnehmer2[k] != e.id_teilnehmer2[k])
            e.startnr2[k] = startnrLesen(v, e.id_team2, stand.id_teilnehmer2[k]);
    }
    // Taken over only now, because the loop compares with the old racers to see which start
    // numbers it has to read.
    e.id_teilnehmer1 = stand.id_teilnehmer1;
    e.id_teilnehmer2 = stand.id_teilnehmer2;
    e.lauf = stand.lauf;
    // `erledigt` and `unentschieden` keep their values here; ErledigtSetzen changes them.
    e.zeiten = std::move(stand.zeiten);
    return true;
}

void RennenNachDatei(Torvidazustand& z, const TeamRennen& gespeichert)
{
    Verbindung& v = *z.BewerbVerbindung;
    // The race and the group's later rounds: what a step and its advances change.
    const QString welche = QStringLiteral(" where id_gruppe=? and (rundederletzten<? or (rundederletzten=? and "
                                          "umplatz=? and rennen=?))");
    // The round is given twice, once for the later rounds and once for the race itself. For a race
    // with round value 8, that takes in the group's rows below 8 and, of those at 8, only this
    // race.
    const Werte werte{gespeichert.id_gruppe, gespeichert.rundederletzten, gespeichert.rundederletzten,
                      gespeichert.umplatz, gespeichert.rennen};
    // Both results are keyed by race, so the walk through the list needs no query per race for its
    // row and times.
    std::map<Rennschluessel4, Zeile> aufstellung;
    for (const Zeile& r :
         v.lesen(QStringLiteral("select ") + Schluesselspalten + QStringLiteral("lauf,id_team1,id_team2,")
                     + laeuferspalten() + QStringLiteral(" from teamaufstellung") + welche,
                 werte))
        aufstellung.emplace(schluesselVon(r), r);
    auto zeiten = zeitenNachRennen(v.lesen(QStringLiteral("select ") + Schluesselspalten + Zeitspalten
                                               + QStringLiteral(" from teamzeiten") + welche
                                               + QStringLiteral(" order by rundederletzten,umplatz,rennen,id_team,"
                                                                "id_teilnehmer"),
                                           werte));
    for (size_t i = 0; i < z.Rennliste.size(); ++i) {
        TeamRennen& e = z.Rennliste[i];
        if (e.id_gruppe != gespeichert.id_gruppe)
            continue;
        const auto a = aufstellung.find(schluesselVon(e));
        // Races of the group that the query did not cover, such as another race of the same round,
        // stay as they are.
        if (a == aufstellung.end())
            continue;
        const Zeile& r = a->second;
        // Columns 0 to 3 are the key, 4 the course, 5 and 6 the teams, 7 to 16 the racers.
        const int team1 = r[5].alsInt();
        const int team2 = r[6].alsInt();
        // A race that lost a team leaves the list with the bracket engine, never here.
        if (team1 <= 0 || team2 <= 0)
            continue;
        Listenjournal<TeamRennen>::vorAenderung(z.RennlistenJournal, i);
        // The new team ids have to be in the entry before the loop below, which looks up start
        // numbers by team and racer.
        if (team1 != e.id_team1 || team2 != e.id_team2) {
            e.id_team1 = team1;
            e.id_team2 = team2;
            teamLesen(v, team1, e.teamname1, e.teamnr1);
            teamLesen(v, team2, e.teamname2, e.teamnr2);
        }
        std::array<int, 5> t1{}, t2{};
        laeuferAusZeile(r, 7, t1, t2);
        for (int k = 0; k < MaxPaare; ++k) {
            const auto kk = static_cast<size_t>(k);
            // `startnrLesen` gives at least "0", so an empty text is a slot not looked up yet; it
            // is read even if the racer is the same.
            if (t1[kk] != e.id_teilnehmer1[kk] || e.startnr1[kk].isEmpty())
                e.startnr1[kk] = startnrLesen(v, e.id_team1, t1[kk]);
            if (t2[kk] != e.id_teilnehmer2[kk] || e.startnr2[kk].isEmpty())
                e.startnr2[kk] = startnrLesen(v, e.id_team2, t2[kk]);
        }
        e.id_teilnehmer1 = t1;
        e.id_teilnehmer2 = t2;
        e.lauf = r[4].alsText();
        const auto zz = zeiten.find(schluesselVon(e));
        // A race without rows in the file gets an empty list, so results deleted there vanish here
        // too.
        e.zeiten = zz != zeiten.end() ? std::move(zz->second) : QList<TeamZeitzeile>();
    }
}

QString HeatAnzahlText(Torvidazustand& z)
{
    // Counted when the list was read and kept by the steps since: a count of the file's rows on
    // every step would cost as much as the event is large. Once another station wrote, the file is
    // counted again.
    Verbindung& v = *z.BewerbVerbindung;
    const std::int64_t fremd = v.dateistand().fremd;
    if (z.AnzahlTeamzeiten < 0 || fremd != z.TeamzeitenFremdstand) {
        z.AnzahlTeamzeiten = v.wert(QStringLiteral("select count(*) from teamzeiten")).alsInt();
        // The mark was read before the count. A foreign write between the two leaves the older
        // mark here and merely causes another count next time.
        z.TeamzeitenFremdstand = fremd;
    }
    const int zeilen = z.AnzahlTeamzeiten;
    // Rows halved, rounded down (the old (anz - 0.5) / 2 rounded to the nearest).
    const int gefahren = zeilen / 2;
    // 17 rows make 8 heats run; of 20 in all, 12 are open. A total of 0, or one smaller than the
    // heats run, gives an empty text.
    const int offen = z.GesamtzahlHeats - gefahren;
    if (z.GesamtzahlHeats <= 0 || offen < 0)
        return QString();
    return QStringLiteral("Heats gefahren / offen:   %1 / %2").arg(gefahren).arg(offen);
}

void ErledigtSetzen(Torvidazustand& z, size_t i, bool erledigt, bool unentschieden)
{
    // A race that is not complete is not marked undecided either, whatever the caller passes.
    unentschieden = erledigt && unentschieden;
    // The range is tested before the entry is touched, and a call that changes nothing leaves no
    // trace in the journal.
    if (i >= z.Rennliste.size()
        || (z.Rennliste[i].erledigt == erledigt && z.Rennliste[i].unentschieden == unentschieden))
        return;
    Listenjournal<TeamRennen>::vorAenderung(z.RennlistenJournal, i);
    z.Rennliste[i].erledigt = erledigt;
    z.Rennliste[i].unentschieden = unentschieden;
}

QString Zeitfeldname(int rahmen, int position, int seite)
{
    // Side 1 gives "l", any other value "r": frame 2, pair 3, side 2 is "Heat2Zeit3r".
    return QStringLiteral("Heat%1Zeit%2%3").arg(rahmen).arg(position).arg(seite == 1 ? QChar(u'l') : QChar(u'r'));
}

Laeuferfeld LaeuferfeldFuellen(Verbindung& v, const TeamRennen& e, int seite, int position, int geschlecht,
                               const std::vector<TeamMitglied>& mitglieder, const Feldlage& lage)
{
    Laeuferfeld f;
    // The outcome shown as long as the racer has no row: device time online, otherwise the typed
    // kind.
    f.ergcode = lage.online ? ErgGeraetezeit : lage.zeitIndex;
    const int laeufer = SlotLaeufer(e, seite, position);
    const TeamLaeuferort ort = LaeuferortVon(e, seite, position);
    // An empty slot does not count as opened, even if its place is in the list.
    const bool handfeld =
        laeufer != 0 && std::find(lage.geoeffnet.begin(), lage.geoeffnet.end(), ort) != lage.geoeffnet.end();
    // Text of the placed racer, kept for the case that the combo shrinks to him alone.
    QString behalten;

    for (const TeamMitglied& m : mitglieder) {
        if (geschlecht != 0 && m.geschlecht != geschlecht)
            continue;
        // A racer standing in another slot of the same side is not offered, so nobody can be
        // chosen twice. All five slots are checked, also with four pairs shown.
        bool anderswo = false;
        for (int k = 1; k <= MaxPaare; ++k)
            if (k != position && SlotLaeufer(e, seite, k) == m.id_teilnehmer)
                anderswo = true;
        if (anderswo)
            continue;
        f.laeufer << m.text;
        if (m.id_teilnehmer != laeufer || laeufer == 0)
            continue;
        // The combo starts with a blank entry, so the second member offered makes the size 3 and
        // gets index 2.
        f.laeuferIndex = static_cast<int>(f.laeufer.size()) - 1;
        f.platziert = true;
        behalten = m.text;
        const Ergebnis zeilen =
            v.lesen(QStringLiteral("select ergcode,zeit,punkt from teamzeiten") + Rennbedingung
                        + QStringLiteral(" and id_team=? and id_teilnehmer=?"),
                    {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen, SlotTeam(e, seite), laeufer});
        // Opened for typing and nothing stored yet: the outcome changes to the typed kind, which
        // also unlocks the box further down.
        if (zeilen.leer() && handfeld) {
            f.ergcode = lage.zeitIndex;
            f.eingabefarbe = true;
        }
        // Should there be several rows, the last one read stands.
        for (const Zeile& r : zeilen) {
            f.ergcode = r["ergcode"].alsInt();
            f.eingabefarbe = handfeld || f.ergcode == lage.zeitIndex;
            f.zeittext = ZeitAlsText(r["zeit"].alsDouble());
            f.werte = {r["zeit"].alsDouble(), r["punkt"].alsInt(), m.geschlecht, 0};
        }
    }
    // Set outside the loop, so that a slot without a stored row carries its outcome into the
    // scoring too.
    f.werte.ergcode = f.ergcode;

    // The racer is fixed by a time, by an outcome other than the mode's starting one, or by
    // `startnummernvergabe` 6.
    const bool ergebnis = !f.zeittext.isEmpty() || (!lage.online && f.ergcode != lage.zeitIndex)
                          || (lage.online && f.ergcode != ErgGeraetezeit) || lage.startnummernvergabe == 6;
    if (ergebnis) {
        // The blank entry goes as well, so the racer is now at index 0.
        f.laeufer = QStringList{behalten};
        f.laeuferIndex = 0;
        f.laeuferFest = true;
    } else if (!f.platziert) {
        f.aussAktiv = false;
    }
    // Typing is possible only while the outcome is the typed kind; online, a slot still waiting
    // for its device time is therefore locked.
    f.zeitGesperrt = f.ergcode != lage.zeitIndex;
    return f;
}

Rennwertung RennenBewerten(Torvidazustand& z, const TeamRennen& e)
{
    // The result does not depend on a box opened for typing.
    const Slots s = slotsFuellen(z, e, lageVon(z));
    // Needed only for the call: an unreadable penalty counts as 0 here and is not passed on.
    bool ungueltig = false;
    return werten(z, s.paare, ungueltig);
}

Rennanzeige RennanzeigeBerechnen(Torvidazustand& z, int rennindex, const std::vector<TeamLaeuferort>& geoeffnet)
{
    // What the frame shows and what its next step compares with, read at one moment.
    Verbindung& v = *z.BewerbVerbindung;
    Transaktion t(v, Transaktion::Absicht::Lesen);
    // Refreshed before anything is copied from the entry. If the file holds other teams, the entry
    // stays and is shown as listed. An index of -1 turns into a huge `size_t` and makes `at`
    // throw.
    EintragNachDatei(z, static_cast<size_t>(rennindex));
    const TeamRennen& e = z.Rennliste.at(static_cast<size_t>(rennindex));
    Rennanzeige a;
    // A copy, so later changes to the list do not alter what the frame showed.
    a.bild = e;
    a.titel = e.bezeichnung;
    a.team1 = QStringLiteral("Team ") + e.teamnr1 + QLatin1Char('\n') + e.teamname1;
    a.team2 = QStringLiteral("Team ") + e.teamnr2 + QLatin1Char('\n') + e.teamname2;

    Slots s = slotsFuellen(z, e, lageVon(z, geoeffnet));
    // The pairs are moved out of `s`, so the scoring below has to take them from `a`.
    a.paare = std::move(s.paare);
    a.mitglieder1 = std::move(s.m1);
    a.mitglieder2 = std::move(s.m2);
    for (int k = 1; k <= static_cast<int>(a.paare.size()); ++k)
        a.kurs.push_back({SlotKurs(e.lauf, z.Startreihenfolge, 1, k), SlotKurs(e.lauf, z.Startreihenfolge, 2, k)});
    a.wertung = werten(z, a.paare, a.penaltyUngueltig);

    // The first point of either team ends the course swap.
    const bool punkte = a.wertung.punkte1 > 0 || a.wertung.punkte2 > 0;
    a.wechselAktiv = !punkte;
    a.wechselSichtbar = !punkte && z.WechselbuttonAnzeigen;

    // Locked once a team of the race has a result in a later race: the store step's own rule.
    a.gesperrt = !TeamRennenGesperrt(*z.BewerbVerbindung, {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen},
                                     e.id_team1, e.id_team2)
                      .isEmpty();
    // The lock only disables the swap; whether it is visible was settled above.
    if (a.gesperrt)
        a.wechselAktiv = false;
    // Both slots need a placed racer: a pair with one side empty cannot be used.
    for (const auto& p : a.paare)
        a.paarAktiv.push_back(!a.gesperrt && p[0].platziert && p[1].platziert);
    t.bestaetigen();
    return a;
}
