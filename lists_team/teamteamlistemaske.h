#pragma once
// "TeamTeamliste": the teams of one group with their members, each team under a bold blue header row.
#include "lists_team/teamlistenmaske.h"

class TeamTeamlistemaske : public Teamlistenmaske {
    Q_OBJECT
public:
    explicit TeamTeamlistemaske(Torvida& f);

protected:
    void spaltenAnlegen() override;
    void fuellen(int id_gruppe) override;
};

void TeamTeamlisteAnzeigen(Torvida& f);
