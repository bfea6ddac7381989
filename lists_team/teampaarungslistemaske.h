#pragma once
// "TeamPaarungsliste": the races of one group whose teams are known, each with its team row, its
// pairs and a blank row.
#include "lists_team/teamlistenmaske.h"

class TeamPaarungslistemaske : public Teamlistenmaske {
    Q_OBJECT
public:
    explicit TeamPaarungslistemaske(Torvida& f);

protected:
    void spaltenAnlegen() override;
    void fuellen(int id_gruppe) override;
};

void TeamPaarungslisteAnzeigen(Torvida& f);
