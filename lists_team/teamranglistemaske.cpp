/*
 * Shows a group's ranking as a two-column table of place and team name. The base class is given
 * the table name and the print function; filling recomputes the ranking into the shared
 * z.Ranglistentabelle and copies it out row by row.
 */
#include "lists_team/teamranglistemaske.h"

#include "app/torvidafenster.h"
#include "lists_team/teamlisten.h"
#include "lists_team/teamlistendruck.h"
#include "lists_team/teamrangliste.h"
#include "platform/maskenberichtsliste.h"

TeamRanglistemaske::TeamRanglistemaske(Torvida& f)
    : Teamlistenmaske(f, "TeamRangliste", "RliTabelle", 4850, TeamRanglisteDrucken)
{
}

void TeamRanglistemaske::spaltenAnlegen()
{
    tabelle()->spalteHinzufuegen(QStringLiteral("Rang"), QStringLiteral("Rang"), 600, Qt::AlignRight);
    tabelle()->spalteHinzufuegen(QStringLiteral("Team"), QStringLiteral("Team"), 3950);
}

void TeamRanglistemaske::fuellen(int id_gruppe)
{
    Torvidazustand& z = zustand();
    // The calculation uses only the id of the group entry, so the other fields can stay empty.
    // Limit 99 lets shared places of early rounds through; the number of rows is still capped by
    // the table size.
    const int n = TeamRanglisteErmitteln(z, Gruppeneintrag{id_gruppe, {}, 0, 0}, 99, QStringLiteral("asc"));
    for (int k = 1; k <= n; ++k) {
        const Ranglisteneintrag& e = z.Ranglistentabelle[static_cast<size_t>(k)];
        zeile(k, {{QStringLiteral("Rang"), QString::number(e.platz)}, {QStringLiteral("Team"), e.name}});
    }
}

void TeamRanglisteAnzeigen(Torvida& f)
{
    TeamlistenmaskeAnzeigen<TeamRanglistemaske>(f, QStringLiteral("TeamRangliste"), QStringLiteral("Rangliste"),
                                                QStringLiteral("Ranglisten"));
}
