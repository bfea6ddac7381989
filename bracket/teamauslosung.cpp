/*
 * Turns the registered teams into numbered, seeded and drawn groups, or takes all of that back.
 * TeamStartnummernVergeben reads the groups, lets TeamPruefen check and rate each team, and sorts
 * every group by that rating. Only then does it open the transaction in which the old draw is
 * cleared, the numbers from MitgliederNummerieren are written and the teams are handed to
 * TeamSiegerWeitergeben. The counters and the group table in Torvidazustand are set after the
 * commit, so a failed write leaves them as they were.
 */
#include "bracket/teamauslosung.h"

#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "bracket/teambaum.h"

#include <algorithm>
#include <vector>

namespace {

inline constexpr int NachTeampunkten = 1;
inline constexpr double FehlendePunkte = 1000.0; // a place of the team points that nobody fills
inline constexpr int SchemaFortlaufend = 5;
inline constexpr int SchemaManuell = 6;

QString imTeam(const QString& name) { return QStringLiteral("Im Team ") + name; }

// Rows come in ascending order, so the lowest points count first. With zaehlen 3 and only 12.5 and
// 20 on file the sum is 12.5 + 20 + 1000 = 1032.5, which puts an incomplete team behind complete
// ones with ordinary points. With zaehlen 0 the sum is 0.
double bestePunkte(Verbindung& v, int id_team, const QString& geschlecht, int zaehlen)
{
    const Ergebnis punkte =
        v.lesen(QStringLiteral("select punkte from teilnehmer where id_team=? and geschlecht collate DEUTSCH=? "
                               "order by punkte,id_teilnehmer"),
                {id_team, geschlecht});
    double summe = 0.0;
    for (int i = 0; i < zaehlen; ++i)
        summe += i < punkte.anzahl() ? punkte[i][0].alsDouble() : FehlendePunkte;
    return summe;
}

struct Gruppenfeld {
    Gruppeneintrag gruppe;
    std::vector<TeamSetzlisteneintrag> setzliste;
};

// What a draw gave to the members: times, bracket and every start number. The caller holds the
// transaction.
void vergabeLoeschen(Verbindung& v)
{
    v.ausfuehren(QStringLiteral("delete from teamzeiten"));
    v.ausfuehren(QStringLiteral("delete from teamaufstellung"));
    // teams.teamnr is not touched here: a new draw overwrites it team by team, and the removal
    // resets it itself.
    v.ausfuehren(QStringLiteral("update teilnehmer set startnr=null"));
}

} // namespace

// Only reads. The checks run in a fixed order and the first one that fails decides the message, so
// the later ones can rely on a team that has enough members.
Teampruefung TeamPruefen(const Torvidazustand& z, Verbindung& v, int id_team, const QString& name, const Wert& aktplatz)
{
    const auto anzahl = [&](const char* geschlecht) {
        return v
            .wert(QStringLiteral("select count(*) from teilnehmer where id_team=? and geschlecht collate DEUTSCH=?"),
                  {id_team, geschlecht})
            .alsInt();
    };
    // A member whose geschlecht matches neither W nor M is in neither count and does not help the
    // team to reach Anzahlstarter.
    const int damen = anzahl("W");
    const int herren = anzahl("M");
    const int mitglieder = damen + herren;
    if (mitglieder < z.Anzahlstarter) {
        if (mitglieder == 0)
            return {imTeam(name) + QStringLiteral(" ist noch kein Teilnehmer erfasst")};
        if (mitglieder == 1)
            return {imTeam(name) + QStringLiteral(" ist nur 1 Teilnehmer erfasst")};
        return {imTeam(name) + QStringLiteral(" sind nur %1 Teilnehmer erfasst").arg(mitglieder)};
    }

    // In the manual scheme the given order decides who races, so the pairs are not checked by sex
    // there. Otherwise the first four entries of Geschlecht must exist and say what each pair
    // needs: with 1,1,2,2 a team of one woman and three men has enough members but is refused, as
    // two women's pairs meet one woman.
    if (z.Anzahlstarter == 4 && z.Startnummernvergabe != SchemaManuell) {
        const auto paare = [&](int geschlecht) {
            return static_cast<int>(std::count(z.Geschlecht.begin(), z.Geschlecht.begin() + 4, geschlecht));
        };
        const int damenpaare = paare(1);
        const int herrenpaare = paare(2);
        if (damenpaare > 0 && damen == 0)
            return {imTeam(name) + QStringLiteral(" ist kein weiblicher Teilnehmer erfasst")};
        if (damenpaare > 1 && damen == 1)
            return {imTeam(name) + QStringLiteral(" ist nur ein weiblicher Teilnehmer erfasst")};
        if (herrenpaare > 0 && herren == 0)
            return {imTeam(name) + QStringLiteral(" ist kein männlicher Teilnehmer erfasst")};
        if (herrenpaare > 1 && herren == 1)
            return {imTeam(name) + QStringLiteral(" ist nur ein männlicher Teilnehmer erfasst")};
    }

    Teampruefung ergebnis;
    // The placing is demanded only in the other branch; an event seeded by team points accepts a
    // team without one.
    if (z.Auslosungnach == NachTeampunkten) {
        ergebnis.setzwert = bestePunkte(v, id_team, QStringLiteral("W"), z.Teampunktedamen)
                            + bestePunkte(v, id_team, QStringLiteral("M"), z.Teampunkteherren);
    } else {
        if (aktplatz.istNull())
            return {QStringLiteral("Für das Team ") + name + QStringLiteral(" ist keine Platzierung vorgegeben")};
        ergebnis.setzwert = aktplatz.alsDouble();
    }

    // In this scheme nr_im_team becomes the last part of the start number and sets the racing
    // order, so no member may lack it.
    if (z.Startnummernvergabe == SchemaManuell
        && v.wert(QStringLiteral(
                      "select count(*) from teilnehmer where id_team=? and (nr_im_team is null or nr_im_team=0)"),
                  {id_team})
                   .alsInt()
               > 0)
        return {QStringLiteral("Für das Team ") + name
                + QStringLiteral(" ist die Startreihenfolge nicht komplett vorgegeben")};
    return ergebnis;
}

// Computes the numbers without writing them; the caller stores them. Most schemes build teamnr *
// 10 + place, so place 3 in team 7 gets 73. A scheme outside 1 to 7 gives an empty list.
std::vector<std::pair<int, Wert>> MitgliederNummerieren(Verbindung& v, int schema, int teamnr, int id_team,
                                                        bool importBehalten, int& position)
{
    // id_teilnehmer as the last key settles ties in points and names, so a repeated draw on the
    // same data gives the same numbers.
    const QString nachPunkten =
        QStringLiteral(" order by punkte,nachname collate DEUTSCH,vorname collate DEUTSCH,id_teilnehmer");
    const auto lesen = [&](const QString& klausel) {
        return v.lesen(QStringLiteral("select id_teilnehmer,startnr_import,nr_im_team from teilnehmer where id_team=?")
                           + klausel,
                       {id_team});
    };
    std::vector<std::pair<int, Wert>> nummern;
    const auto geben = [&](const Zeile& r, int nummer) {
        // With importBehalten the computed number is dropped in favour of startnr_import. The
        // order still follows the scheme, and position still advances in scheme 5.
        nummern.emplace_back(r[0].alsInt(), importBehalten ? r[1] : Wert(nummer));
    };

    switch (schema) {
    case 1:
    case 2:
    case 4: {
        // Women take the first places up to the cap, men start after the cap however many women
        // there are.
        const int damenplaetze = schema == 1 ? 3 : schema == 2 ? 4 : 2;
        int p = 0;
        for (const Zeile& r : lesen(QStringLiteral(" and geschlecht collate DEUTSCH='W'") + nachPunkten))
            if (++p <= damenplaetze || importBehalten)
                geben(r, teamnr * 10 + p);
        // Starts from the cap and not from the women counted: in scheme 1 a team 7 with two women
        // uses 71 and 72, leaves 73 free and gives the first man 74.
        p = damenplaetze;
        for (const Zeile& r : lesen(QStringLiteral(" and geschlecht collate DEUTSCH='M'") + nachPunkten))
            geben(r, teamnr * 10 + ++p);
        break;
    }
    // Both number the whole team without gaps from teamnr * 10 + 1. Scheme 3 goes by points alone,
    // scheme 7 sorts by sex first and by points within it.
    case 3:
    case 7: {
        int p = 0;
        for (const Zeile& r :
             lesen(schema == 3
                       ? nachPunkten
                       : QStringLiteral(" order by geschlecht collate DEUTSCH desc,punkte,nachname collate DEUTSCH,"
                                        "vorname collate DEUTSCH,id_teilnehmer")))
            geben(r, teamnr * 10 + ++p);
        break;
    }
    case SchemaFortlaufend:
        // teamnr plays no part here. If the first team of a group has four members they take 1 to
        // 4, and the next team goes on at 5.
        for (const char* g : {"W", "M"})
            for (const Zeile& r :
                 lesen(QStringLiteral(" and geschlecht collate DEUTSCH='%1'").arg(QLatin1String(g)) + nachPunkten))
                geben(r, position++);
        break;
    case SchemaManuell:
        for (const Zeile& r : lesen(QStringLiteral(" order by nr_im_team,id_teilnehmer")))
            geben(r, teamnr * 10 + r[2].alsInt());
        break;
    default: break;
    }
    return nummern;
}

int TeamZeitenZaehlen(Verbindung& v) { return v.wert(QStringLiteral("select count(*) from teamzeiten")).alsInt(); }

void TeamStartnummernEntfernen(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    Transaktion t(v);
    vergabeLoeschen(v);
    v.ausfuehren(QStringLiteral("update teams set teamnr=0"));
    t.bestaetigen();
    // The callback is optional. It runs after the commit, while AnzahlZeiten and
    // StartnummernVorhanden still hold their old values.
    if (z.BaumVerworfen)
        z.BaumVerworfen(z);
    z.AnzahlZeiten = 0;
    z.StartnummernVorhanden = false;
}

// With importBehalten, a single row of teilnehmer without an import number refuses the whole
// assignment, whichever team it belongs to.
std::optional<QString> TeamStartnummernVergeben(Torvidazustand& z, bool importBehalten)
{
    Verbindung& v = *z.BewerbVerbindung;

    std::vector<Gruppenfeld> felder;
    for (const Zeile& r :
         v.lesen(QStringLiteral("select id_gruppe,gruppenname,sort from gruppen order by sort,id_gruppe"))) {
        Gruppenfeld f;
        f.gruppe = {r["id_gruppe"].alsInt(), r["gruppenname"].alsText(), r["sort"].alsInt(), 0};
        felder.push_back(std::move(f));
    }
    // The teams query below uses the default id_gruppe of this entry, so teams without a group are
    // found only if they carry that same value.
    if (felder.empty())
        felder.emplace_back(); // the pseudo group of a competition without groups

    // Every check before anything is written.
    if (importBehalten
        && v.wert(QStringLiteral("select count(*) from teilnehmer where startnr_import is null or startnr_import=0"))
                   .alsInt()
               > 0)
        return QStringLiteral("Für die Beibehaltung der Startnummern müssen bei allen Teilnehmern Startnummern "
                              "vorgegeben sein");
    for (Gruppenfeld& f : felder) {
        for (const Zeile& r : v.lesen(QStringLiteral("select id_team,teamname,aktplatz from teams where id_gruppe=? "
                                                     "order by id_team"),
                                      {f.gruppe.id_gruppe})) {
            const int id = r["id_team"].alsInt();
            const QString name = r["teamname"].alsText();
            const Teampruefung p = TeamPruefen(z, v, id, name, r["aktplatz"]);
            if (p.ablehnung)
                return p.ablehnung;
            f.setzliste.push_back({id, name, p.setzwert});
        }
        // A group without teams is refused here too, so each group that reaches the draw has at
        // least two.
        if (f.setzliste.size() < 2)
            return QStringLiteral("Für die Startnummernvergabe müssen mindesten 2 Teams pro Gruppe vorhanden sein");
        if (static_cast<int>(f.setzliste.size()) > MaxProGruppe)
            return QStringLiteral("Für die Startnummernvergabe dürfen höchstens 32 Teams pro Gruppe vorhanden sein");
        // Stable, so teams with equal setzwert keep the id_team order of the query and the draw
        // can be repeated.
        std::stable_sort(
            f.setzliste.begin(), f.setzliste.end(),
            [](const TeamSetzlisteneintrag& a, const TeamSetzlisteneintrag& b) { return a.setzwert < b.setzwert; });
    }

    Transaktion t(v);
    vergabeLoeschen(v);

    Befehl teamnrSetzen(v, QStringLiteral("update teams set teamnr=? where id_team=?"));
    Befehl startnrSetzen(v, QStringLiteral("update teilnehmer set startnr=? where id_teilnehmer=?"));
    // Runs on through all groups: if the first has five teams, the second starts with team 6.
    // position below starts again at 1 in each group.
    int teamnr = 1;
    int heats = 0;
    for (const Gruppenfeld& f : felder) {
        int position = 1;
        std::vector<int> gesetzt; // ids in seed order
        for (const TeamSetzlisteneintrag& e : f.setzliste) {
            teamnrSetzen.ausfuehren({teamnr, e.id_team});
            // Members left out by the scheme keep the null that vergabeLoeschen wrote.
            for (const auto& [id, nummer] :
                 MitgliederNummerieren(v, z.Startnummernvergabe, teamnr, e.id_team, importBehalten, position))
                startnrSetzen.ausfuehren({nummer, id});
            ++teamnr;
            gesetzt.push_back(e.id_team);
        }
        // Drawn teams take the same way into the bracket as winners, with 0 for the loser. The
        // race list is not updated on the way; BaumVerworfen is told once after the commit.
        ErsteRundeAuslosen(gesetzt, [&](int id, int rundederletzten, int rennen) {
            TeamSiegerWeitergeben(z, false, id, 0, f.gruppe.id_gruppe, f.gruppe.sort, rundederletzten, 1, rennen);
        });
        // Each race is run once per starter: 7 races with Anzahlstarter 4 add 28 heats.
        heats += z.Anzahlstarter * RennenDerGruppe(z.Ausfahrenbisplatz, static_cast<int>(gesetzt.size()));
    }
    v.ausfuehren(QStringLiteral("update teambewerb set gesamtzahlheats=?"), {heats});
    t.bestaetigen();
    if (z.BaumVerworfen)
        z.BaumVerworfen(z);

    std::vector<Gruppeneintrag> tabelle;
    for (size_t i = 0; i < felder.size(); ++i) {
        Gruppeneintrag g = felder[i].gruppe;
        // Matched by position in the table, not by group id. A group beyond the old table keeps
        // its initial startnr_ab.
        if (i < z.Gruppentabelle.size())
            g.startnr_ab = z.Gruppentabelle[i].startnr_ab; // the team event has no use for it
        tabelle.push_back(g);
    }
    z.Gruppentabelle = std::move(tabelle);
    z.GesamtzahlHeats = heats;
    z.AnzahlZeiten = 0;
    // Counted again instead of set to true, because a scheme may have given nobody a number.
    z.StartnummernVorhanden =
        v.wert(QStringLiteral("select count(*) from teilnehmer where startnr is not null")).alsInt() > 0;
    return std::nullopt;
}
