/*
 * Reads the groups that teams or participants refer to into the state's Gruppentabelle and hands
 * printers copies of its first entries.
 */
#include "app/listengruppen.h"

#include "platform/datenbank.h"

#include <algorithm>

void GruppenInVerwendungLaden(Torvidazustand& z, bool team)
{
    const QString sql = team ? QStringLiteral("select id_gruppe,gruppenname,sort from gruppen where id_gruppe in "
                                              "(select distinct id_gruppe from teams) order by sort")
                             : QStringLiteral("select id_gruppe,gruppenname,sort from gruppen where id_gruppe in "
                                              "(select distinct id_gruppe from teilnehmer) order by sort");
    std::vector<Gruppeneintrag> tabelle;
    for (const Zeile& g : z.BewerbVerbindung->lesen(sql)) {
        // Rows past MaxGruppen are dropped; the query sorts by sort, so the groups that come last
        // are the ones left out.
        if (static_cast<int>(tabelle.size()) >= MaxGruppen)
            break;
        tabelle.push_back({g["id_gruppe"].alsInt(), g["gruppenname"].alsText(), g["sort"].alsInt(), 0});
    }
    // Assigned only once all rows are read, so an exception while reading leaves the previous
    // table as it was.
    z.Gruppentabelle = std::move(tabelle);
}

std::vector<Gruppeneintrag> Druckgruppen(Torvidazustand& z, int anzahl)
{
    if (anzahl < 1) {
        if (z.Gruppentabelle.empty())
            z.Gruppentabelle.resize(1);
        z.Gruppentabelle[0] = Gruppeneintrag{};
        return {Gruppeneintrag{}};
    }
    // A count beyond the table is cut to its size: anzahl 5 with 3 loaded groups gives 3 entries,
    // and an empty table gives none.
    const auto n = static_cast<size_t>(std::min<int>(anzahl, static_cast<int>(z.Gruppentabelle.size())));
    return {z.Gruppentabelle.begin(), z.Gruppentabelle.begin() + static_cast<std::ptrdiff_t>(n)};
}
