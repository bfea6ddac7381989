#pragma once
// The parallel-slalom bracket engine: carries a decided heat's winner and loser into their next
// heats in psheats, decides byes at once, and, when asked, adds every heat that has become
// complete to the timing screen's heat list.
#include <QString>

struct Torvidazustand;

// `listeAktualisieren`: the timing screen calls with true, the draw with false. `sieger` -1 enters
// no winner; 999 is the dead heat of a one-run final. `gsort` serves only the list's sort key.
// All writes of one call take effect together; the list and the screen's call-backs are updated
// after they are stored.
void PSSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                         int gsort, int rundederletzten, int umplatz, int rennen);

// A heat that was decided and is open again (an outcome changed, a result deleted): the racers it
// carried into their next heats leave those slots again, and the heat list follows, unless a racer
// has a result there already. Returns the message that names the heats to check then, else empty.
QString PSWeitergabeZuruecknehmen(Torvidazustand& z, int id_gruppe, int gsort, int rundederletzten, int umplatz,
                                  int rennen);
