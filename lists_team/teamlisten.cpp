/*
 * Turns the stored teams, races and racers into ready texts for the team lists. Each function runs
 * a query on the connection it is given and returns a vector in the order of the SQL.
 * TeamPaarungenLesen goes further: for each race it calls TeamTeilnehmerErgebnisErmitteln for both
 * racers of five slots and keeps the pairs in which both have a name. A race's team times and
 * points that are still 0 become empty texts.
 */
#include "lists_team/teamlisten.h"

#include "app/zeittext.h"
#include "platform/datenbank.h"

namespace {

QString zahlOderLeer(const Wert& w) { return w.istNull() || w.alsInt() == 0 ? QString() : w.alsText(); }

// Both sums shown once either is above 0; "0 : 0" never is.
QString punktetext(int a, int b) { return a > 0 || b > 0 ? QStringLiteral("%1 : %2").arg(a).arg(b) : QString(); }

} // namespace

std::vector<Gruppeneintrag> TeamGruppenLaden(Verbindung& v)
{
    // The subselect lists a group once however many teams it has; a join would repeat it for each
    // team.
    std::vector<Gruppeneintrag> gruppen;
    for (const Zeile& g : v.lesen(QStringLiteral("select id_gruppe,gruppenname,sort from gruppen where id_gruppe in "
                                                 "(select id_gruppe from teams) order by sort")))
        gruppen.push_back({g["id_gruppe"].alsInt(), g["gruppenname"].alsText(), g["sort"].alsInt(), 0});
    return gruppen;
}

std::vector<TeamPaarung> TeamPaarungenLesen(Verbindung& v, int id_gruppe)
{
    std::vector<TeamPaarung> liste;
    // The left joins keep a race even if a team's row is not found; the filter drops races in
    // which a team id is still 0. `a.*` also brings the ten racer columns that are read by built
    // names below.
    const Ergebnis rennen =
        v.lesen(QStringLiteral("select a.*,t1.teamname as name1,t1.teamnr as nr1,t2.teamname as name2,t2.teamnr as nr2 "
                               "from teamaufstellung a left join teams t1 on t1.id_team=a.id_team1 "
                               "left join teams t2 on t2.id_team=a.id_team2 "
                               "where a.id_gruppe=? and a.id_team1>0 and a.id_team2>0 "
                               "order by a.rundederletzten desc, a.umplatz desc, a.rennen"),
                {id_gruppe});
    for (const Zeile& r : rennen) {
        TeamPaarung p;
        p.rennen = {id_gruppe, r["rundederletzten"].alsInt(), r["umplatz"].alsInt(), r["rennen"].alsInt()};
        p.bezeichnung = Heatbezeichnung(QString(), p.rennen.rundederletzten, p.rennen.umplatz, p.rennen.rennen);
        const int team1 = r["id_team1"].alsInt();
        const int team2 = r["id_team2"].alsInt();
        p.teamname1 = r["name1"].alsText();
        p.teamnr1 = r["nr1"].alsText();
        p.teamname2 = r["name2"].alsText();
        p.teamnr2 = r["nr2"].alsText();
        const double summe1 = r["zeitsumme1"].alsDouble();
        const double summe2 = r["zeitsumme2"].alsDouble();
        p.zeit1 = summe1 > 0 ? ZeitAlsText(summe1, QStringLiteral("rnd")) : QString();
        p.zeit2 = summe2 > 0 ? ZeitAlsText(summe2, QStringLiteral("rnd")) : QString();
        p.punkte = punktetext(r["punktsumme1"].alsInt(), r["punktsumme2"].alsInt());
        // `sieger` is compared with the team ids; with 0 neither flag is set.
        const int sieger = r["sieger"].alsInt();
        p.sieger1 = sieger != 0 && sieger == team1;
        p.sieger2 = sieger != 0 && sieger == team2;
        // Always five pairs: a fifth racer slot holds 0 with four starters.
        for (int k = 1; k <= 5; ++k) {
            TeamPaar paar;
            // The column name ends in team and slot: k = 3 gives id_teilnehmer13 here and
            // id_teilnehmer23 for the other team.
            paar.links = TeamTeilnehmerErgebnisErmitteln(v, p.rennen, team1,
                                                         r[QStringLiteral("id_teilnehmer1%1").arg(k)].alsInt(), 1);
            paar.rechts = TeamTeilnehmerErgebnisErmitteln(v, p.rennen, team2,
                                                          r[QStringLiteral("id_teilnehmer2%1").arg(k)].alsInt(), 2);
            // One empty name drops the whole pair, so `paare` can hold fewer than five entries or
            // none; the race is still listed.
            if (paar.links.name.isEmpty() || paar.rechts.name.isEmpty())
                continue;
            paar.punkte = punktetext(paar.links.punkt, paar.rechts.punkt);
            p.paare.push_back(paar);
        }
        liste.push_back(std::move(p));
    }
    return liste;
}

std::vector<TeamlistenMitglied> TeamMitgliederLesen(Verbindung& v, int id_gruppe, bool nrImTeamZuerst)
{
    // The flag changes only the sort: the number shown is the start number, if there is one, in
    // either case.
    const QString nummern =
        nrImTeamZuerst ? QStringLiteral("s.nr_im_team, s.startnr") : QStringLiteral("s.startnr, s.nr_im_team");
    // Team number and name lead the order, so that a team's members follow one another; the team
    // list printer starts a new header wherever id_team changes between two rows.
    const Ergebnis zeilen = v.lesen(
        QStringLiteral("select t.id_team,t.teamname,t.teamnr,s.nachname,s.vorname,s.geschlecht,s.jahrgang,s.verein,"
                       "s.verband,s.punkte,s.startnr,s.nr_im_team from teilnehmer s "
                       "inner join teams t on s.id_team=t.id_team where t.id_gruppe=? "
                       "order by t.teamnr, t.teamname collate DEUTSCH, %1, s.geschlecht collate DEUTSCH desc, "
                       "s.punkte, s.nachname collate DEUTSCH, s.vorname collate DEUTSCH")
            .arg(nummern),
        {id_gruppe});
    std::vector<TeamlistenMitglied> mitglieder;
    for (const Zeile& r : zeilen) {
        TeamlistenMitglied m;
        m.id_team = r["id_team"].alsInt();
        m.teamname = r["teamname"].alsText().trimmed();
        m.teamnr = zahlOderLeer(r["teamnr"]);
        m.nummer = !r["startnr"].istNull() ? r["startnr"].alsText() : r["nr_im_team"].alsText();
        m.name = r["nachname"].alsText().trimmed() + QLatin1Char(' ') + r["vorname"].alsText().trimmed();
        m.geschlecht = r["geschlecht"].alsText();
        m.jahrgang = r["jahrgang"].alsText();
        m.verein = r["verein"].alsText().trimmed();
        m.verband = r["verband"].alsText().trimmed();
        // A stored 0 gives "0,00"; only a null leaves the text empty.
        if (!r["punkte"].istNull())
            m.punkte = QString::number(r["punkte"].alsDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        mitglieder.push_back(std::move(m));
    }
    return mitglieder;
}
