#pragma once
// The team bracket engine: carries a decided race's winning and losing team into their next races
// in teamaufstellung (with the members in manual start order), decides byes at once, and, when
// asked, adds every race that has become complete to the team timing screen's race list.
#include "bracket/baummodell.h"

#include <QString>

struct Torvidazustand;
class Verbindung;

// The twin of PSSiegerWeitergeben: `sieger` -1 enters no winner, 0 is a bye.
void TeamSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                           int gsort, int rundederletzten, int umplatz, int rennen);

// The twin of PSWeitergabeZuruecknehmen for a race that is open again.
QString TeamWeitergabeZuruecknehmen(Torvidazustand& z, int id_gruppe, int gsort, int rundederletzten, int umplatz,
                                    int rennen);

// A race may no longer change once one of its teams has a result in a later race of its group:
// the message that says so, naming that race; empty while the race may change.
QString TeamRennenGesperrt(Verbindung& v, const Rennidentitaet& rennen, int team1, int team2);
