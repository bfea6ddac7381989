/*
 * Derives the places of one group's teams from its bracket rows and sorts them as text. One query
 * fetches the finals and the rounds above z.Ausfahrenbisplatz, and each filled slot of a row gives
 * at most one place. Entries go into the shared z.Ranglistentabelle from index 1, are sorted there
 * in place, and the returned count marks where the valid ones end. A separate count query tells
 * whether the main final has a winner.
 */
#include "lists_team/teamrangliste.h"

#include "platform/datenbank.h"

#include <QStringList>

namespace {

QString mitgliederText(Verbindung& v, int id_team)
{
    QStringList namen;
    for (const Zeile& t :
         v.lesen(QStringLiteral("select vorname,nachname from teilnehmer where id_team=? "
                                "order by trim(nachname) collate DEUTSCH, trim(vorname) collate DEUTSCH"),
                 {id_team}))
        namen << t["vorname"].alsText().trimmed() + QLatin1Char(' ') + t["nachname"].alsText().trimmed();
    return namen.join(QStringLiteral(", "));
}

bool ausserOrdnung(const QString& vorne, const QString& hinten, const QString& sortierung)
{
    // QString compares UTF-16 code units: upper case before lower case, umlauts after z.
    if (sortierung == u"asc")
        return QString::compare(vorne, hinten, Qt::CaseSensitive) > 0;
    if (sortierung == u"desc")
        return QString::compare(vorne, hinten, Qt::CaseSensitive) < 0;
    // Any other text finds no pair out of order, so the sorting loop runs through once and moves
    // nothing.
    return false;
}

} // namespace

int TeamRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung)
{
    Verbindung& v = *z.BewerbVerbindung;
    auto& tabelle = z.Ranglistentabelle;
    // The table only ever grows here, and entries beyond the returned count keep what an earlier
    // call left in them.
    if (tabelle.size() < MaxRanglistenplaetze + 1)
        tabelle.resize(MaxRanglistenplaetze + 1);

    const Ergebnis rennen =
        v.lesen(QStringLiteral("select rundederletzten,umplatz,rennen,id_team1,id_team2,sieger from teamaufstellung "
                               "where id_gruppe=? and (rundederletzten=2 or rundederletzten>?) "
                               "order by rundederletzten,umplatz,rennen"),
                {gruppe.id_gruppe, z.Ausfahrenbisplatz});
    int n = 0;
    for (const Zeile& r : rennen) {
        const int runde = r["rundederletzten"].alsInt();
        const int umplatz = r["umplatz"].alsInt();
        const int sieger = r["sieger"].alsInt();
        for (const char* spalte : {"id_team1", "id_team2"}) {
            const int team = r[spalte].alsInt();
            if (team <= 0)
                continue;
            const bool gewonnen = sieger == team;
            int platz = 0;
            // A final with umplatz 3 gives its winner place 3 and its loser place 4. In an earlier
            // round only a team that is not the winner gets a place: 8 / 2 + 1 = 5. The winner
            // keeps 0 and is dropped below, as its place comes from a later race.
            if (runde == 2)
                platz = gewonnen ? umplatz : umplatz + 1;
            else if (!gewonnen)
                platz = runde / 2 + 1;
            if (platz < 1 || platz > bisPlatz || n >= MaxRanglistenplaetze)
                continue;
            ++n;
            Ranglisteneintrag& e = tabelle[static_cast<size_t>(n)];
            e.platz = static_cast<short>(platz);
            // A bracket slot whose team row is gone still takes its place, without a name.
            e.name = v.wert(QStringLiteral("select teamname from teams where id_gruppe=? and id_team=?"),
                            {gruppe.id_gruppe, team})
                         .alsText()
                         .trimmed();
            // Padding to three digits makes text order follow the number: "005" sorts before
            // "012", while "12" would sort before "5".
            e.schluessel = QStringLiteral("%1").arg(platz, 3, 10, QLatin1Char('0')) + e.name;
            e.mitglieder = mitgliederText(v, team);
        }
    }

    // Neighbours swapped back until in order; equal keys stay as found.
    int i = 2;
    // j remembers where to resume after an entry has wandered back. With keys 3, 1, 2 the first
    // swap gives 1, 3, 2, then i moves to 3, swaps to 1, 2, 3, steps back to 2, finds order and
    // jumps to j = 4, which ends the loop.
    int j = 3;
    while (i <= n) {
        if (ausserOrdnung(tabelle[static_cast<size_t>(i - 1)].schluessel, tabelle[static_cast<size_t>(i)].schluessel,
                          sortierung)) {
            std::swap(tabelle[static_cast<size_t>(i - 1)], tabelle[static_cast<size_t>(i)]);
            if (i > 2)
                --i;
        } else {
            i = j;
            ++j;
        }
    }
    return n;
}

bool TeamFinaleEntschieden(Verbindung& v, int id_gruppe)
{
    return v.wert(QStringLiteral("select count(*) from teamaufstellung where id_gruppe=? and rundederletzten=2 "
                                 "and umplatz=1 and sieger<>0"),
                  {id_gruppe})
               .alsInt()
           > 0;
}
