/*
 * Closes the open forms, then installs the shared start number form with the team functions for
 * counting, removing and assigning numbers bundled in art.
 */
#include "app/torvidafenster.h"
#include "bracket/startnummernmaske.h"
#include "bracket/teamauslosung.h"

void TeamStartnummernAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    Startnummernart art{QStringLiteral("Team"), Menueauffrischung::Team, TeamZeitenZaehlen, TeamStartnummernEntfernen,
                        TeamStartnummernVergeben};
    f.maskeEinsetzen(std::make_unique<Startnummernmaske>(f, std::move(art)), QStringLiteral("TeamStartnummern"));
}
