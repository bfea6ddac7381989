#pragma once
// The step both bracket engines share: enter a decided race's winner and loser into their next
// races, decide at once what a bye decides, and carry those automatic winners on until nothing
// more is decided. The parallel-slalom and the team engine differ only in their table and in
// what they do with a race that has become complete.
#include "bracket/baummodell.h"
#include "platform/datenbank.h"

#include <QString>
#include <utility>
#include <vector>

class Baumtabelle {
public:
    virtual ~Baumtabelle() = default;
    virtual QString tabelle() const = 0; // "psheats", "teamaufstellung"
    virtual QString slotspalte(int slot) const = 0; // column of slot 1 or 2
    virtual QString neuerLauf() const = 0; // course of a new row
    // Columns written together with a value entered into a slot (racers of a team); none by default.
    virtual std::vector<std::pair<QString, int>> mitschreiben(int /*slot*/, int /*wert*/) { return {}; }
    // Both slots of the race now hold entrants.
    virtual void komplett(const Rennidentitaet& rennen, int slot1, int slot2) = 0;
};

// One step for one decided race: `sieger` -1 enters no winner; the loser is entered when the
// bracket rules carry it on.
Folgeweitergaben SiegerEintragen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                                 const Rennidentitaet& entschieden);

// The step and the steps of every race it decides by a bye, first in, first out.
void SiegerWeitergeben(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                       const Rennidentitaet& entschieden);
