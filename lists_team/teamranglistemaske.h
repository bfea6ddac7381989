#pragma once
// "TeamRangliste": the places of the teams of one group, as the bracket gives them so far.
#include "lists_team/teamlistenmaske.h"

class TeamRanglistemaske : public Teamlistenmaske {
    Q_OBJECT
public:
    explicit TeamRanglistemaske(Torvida& f);

protected:
    void spaltenAnlegen() override;
    void fuellen(int id_gruppe) override;
};

void TeamRanglisteAnzeigen(Torvida& f);
