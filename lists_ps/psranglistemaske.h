#pragma once
// "PSRangliste": the ranking of one group at a time, provisional while the group runs.
#include "lists_ps/pslistenmaske.h"

void PSRanglisteAnzeigen(Torvida& f);

class PSRanglistemaske : public PSListenmaske {
    Q_OBJECT
public:
    explicit PSRanglistemaske(Torvida& fenster);

protected:
    void spaltenAnlegen(Berichtsliste& t) override;
    void fuellen(int id_gruppe) override;
};
