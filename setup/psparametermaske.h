#pragma once
// The parameter screen of a parallel slalom ("PSParameter"), also the screen of a new parallel-slalom
// file ("DateiNeuPS").
#include "setup/parametermaske.h"

class QRadioButton;
class Torvida;

class PSParametermaske : public Parametermaske {
    Q_OBJECT
public:
    using Parametermaske::Parametermaske;
    void aufbauen() override;

protected:
    QString bewerbsart() const override;
    void artfelderLesen(Bewerbsparameter& p) const override;

private:
    // One run: no penalty to set, the box shows "0,50"; two runs: the box is free again.
    void laufzahlRegel();

    QRadioButton* m_durchgaenge[2]{};
    QRadioButton* m_auslosung[4]{};
    QRadioButton* m_laufDG1[3]{};
    QRadioButton* m_modus[2]{};
};

void PSParameterAnzeigen(Torvida& f);
void DateiNeuPSAnzeigen(Torvida& f);
