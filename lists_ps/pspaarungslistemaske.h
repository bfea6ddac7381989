#pragma once
// "PSPaarungsliste": every heat of one group whose two racers are known, with run results, totals
// and the difference.
#include "lists_ps/pslistenmaske.h"

void PSPaarungslisteAnzeigen(Torvida& f);

class PSPaarungslistemaske : public PSListenmaske {
    Q_OBJECT
public:
    explicit PSPaarungslistemaske(Torvida& fenster);

protected:
    void spaltenAnlegen(Berichtsliste& t) override;
    void fuellen(int id_gruppe) override;
};
