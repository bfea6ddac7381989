/*
 * Closes the open masks and shows the shared start number mask, wired to the parallel slalom's
 * functions.
 */
#include "app/torvidafenster.h"
#include "bracket/psauslosung.h"
#include "bracket/startnummernmaske.h"

void PSStartnummernAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    // The lambda fills in the third parameter, whose default a plain function pointer would lose.
    Startnummernart art{QStringLiteral("PS"), Menueauffrischung::PS, PSZeitenZaehlen, PSStartnummernEntfernen,
                        [](Torvidazustand& z, bool behalten) { return PSStartnummernVergeben(z, behalten); }};
    f.maskeEinsetzen(std::make_unique<Startnummernmaske>(f, std::move(art)), QStringLiteral("PSStartnummern"));
}
