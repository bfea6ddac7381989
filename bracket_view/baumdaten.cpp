/*
 * Reads the brackets of either competition kind for the view and the chart. A caller goes from the
 * groups to the umplatz values of a group, from there to the rows of one bracket, and from each
 * slot value to its text; the team flag picks tables and columns on the way. Without a group value
 * the bracket queries run over the whole table. Database errors are left to the caller.
 */
#include "bracket_view/baumdaten.h"

#include "app/bewerbsschema.h"
#include "bracket/baummodell.h"
#include "platform/datenbank.h"

namespace {

// Table and slot columns of the kind; fixed names, never outside input.
struct Baumtabellenname {
    QString tabelle;
    QString slot1;
    QString slot2;
};

// In SQL a ? can stand for a value but not for a table or column, so these names are put into the
// text while values are bound.
Baumtabellenname tabelle(bool team)
{
    return team ? Baumtabellenname{QStringLiteral("teamaufstellung"), QStringLiteral("id_team1"),
                                   QStringLiteral("id_team2")}
                : Baumtabellenname{QStringLiteral("psheats"), QStringLiteral("id_teilnehmer1"),
                                   QStringLiteral("id_teilnehmer2")};
}

} // namespace

bool BaumMitTeams(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartTeam; }

int GruppenDerArt(const Torvidazustand& z)
{
    return BaumMitTeams(z) ? z.AnzahlGruppenMitTeams : z.AnzahlGruppenMitTeilnehmern;
}

// Groups without a team or participant of the kind are left out; id_gruppe settles the order of
// equal sort values.
std::vector<Gruppeneintrag> BaumgruppenLaden(Verbindung& v, bool team)
{
    const QString sql = team ? QStringLiteral("select id_gruppe, gruppenname, sort from gruppen where id_gruppe in "
                                              "(select id_gruppe from teams) order by sort, id_gruppe")
                             : QStringLiteral("select id_gruppe, gruppenname, sort from gruppen where id_gruppe in "
                                              "(select id_gruppe from teilnehmer) order by sort, id_gruppe");
    std::vector<Gruppeneintrag> gruppen;
    for (const Zeile& g : v.lesen(sql))
        gruppen.push_back({g["id_gruppe"].alsInt(), g["gruppenname"].alsText(), g["sort"].alsInt(), 0});
    return gruppen;
}

std::vector<int> BaeumeDerGruppe(Verbindung& v, bool team, std::optional<int> gruppe)
{
    const Baumtabellenname t = tabelle(team);
    const QString bedingung = gruppe ? QStringLiteral(" and id_gruppe = ?") : QString();
    const Werte g = gruppe ? Werte{*gruppe} : Werte{};
    std::vector<int> baeume;
    for (const Zeile& u :
         v.lesen(QStringLiteral("select distinct umplatz from %1 where umplatz is not null%2 order by umplatz")
                     .arg(t.tabelle, bedingung),
                 g)) {
        const int umplatz = u[0].alsInt();
        Werte werte{umplatz};
        werte.insert(werte.end(), g.begin(), g.end());
        const Ergebnis sieger = v.lesen(QStringLiteral("select %1 from %2 where umplatz = ? and rundederletzten = 1%3")
                                            .arg(t.slot1, t.tabelle, bedingung),
                                        werte);
        // A bye as the winner ends the list, leaving out this bracket and those after it: with
        // umplatz 1, 3, 5, 7 and a bye in 5 the result is 1, 3. A missing or null winner does not
        // end it.
        if (!sieger.leer() && !sieger.erste()[0].istNull() && sieger.erste()[0].alsInt() == PlatzLeer)
            break;
        baeume.push_back(umplatz);
    }
    return baeume;
}

// Callers rely on the sort order: the first row gives the bracket's largest round, and the final
// comes before the winner row.
std::vector<Baumzeile> BaumzeilenLesen(Verbindung& v, bool team, std::optional<int> gruppe, int umplatz)
{
    const Baumtabellenname t = tabelle(team);
    Werte werte{umplatz};
    if (gruppe)
        werte.push_back(*gruppe);
    std::vector<Baumzeile> zeilen;
    for (const Zeile& r :
         v.lesen(QStringLiteral("select rundederletzten, rennen, %1, %2, sieger from %3 where umplatz = ?%4 "
                                "order by rundederletzten desc, rennen")
                     .arg(t.slot1, t.slot2, t.tabelle, gruppe ? QStringLiteral(" and id_gruppe = ?") : QString()),
                 werte))
        zeilen.push_back({r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt(), r[4].alsInt()});
    return zeilen;
}

// Brackets that BaeumeDerGruppe leaves out count here as well.
int GroessteRunde(Verbindung& v, bool team)
{
    return v.wert(QStringLiteral("select max(rundederletzten) from %1").arg(tabelle(team).tabelle)).alsInt();
}

QString Slottext(const QString& nummer, const QString& name)
{
    // Two spaces make up for the missing digit: number 7 with the name Nord is indented by two,
    // number 12 gives 12 - Nord unindented.
    return (nummer.size() == 1 ? QStringLiteral("  ") : QString()) + nummer + QStringLiteral(" - ") + name;
}

QString SlottextLesen(Verbindung& v, bool team, int wert)
{
    if (wert == PlatzNochOffen)
        return {};
    if (wert == PlatzLeer)
        return Freilostext;
    // In SQL, joining text with null gives null, so ifnull keeps the name when one of its parts is
    // missing.
    const Ergebnis r =
        team ? v.lesen(QStringLiteral("select teamnr as nummer, teamname as name from teams where id_team = ?"), {wert})
             : v.lesen(
                 QStringLiteral("select startnr as nummer, ifnull(nachname, '') || ' ' || ifnull(vorname, '') as name "
                                "from teilnehmer where id_teilnehmer = ?"),
                 {wert});
    // An id without a row yields the same empty text as an open slot.
    if (r.leer())
        return {};
    const Wert& nummer = r.erste()["nummer"];
    return Slottext(nummer.istZahl() ? QString::number(nummer.alsInt64()) : nummer.alsText(),
                    r.erste()["name"].alsText());
}
