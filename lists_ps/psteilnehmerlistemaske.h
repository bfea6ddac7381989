#pragma once
// "PSTeilnehmerliste": the participants of one group at a time, in the order of the draw mode.
#include "lists_ps/pslistenmaske.h"

void PSTeilnehmerlisteAnzeigen(Torvida& f);

class PSTeilnehmerlistemaske : public PSListenmaske {
    Q_OBJECT
public:
    explicit PSTeilnehmerlistemaske(Torvida& fenster);

protected:
    void spaltenAnlegen(Berichtsliste& t) override;
    void fuellen(int id_gruppe) override;
};
