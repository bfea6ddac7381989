#pragma once
// The parameter screen of a team event ("TeamParameter"), also the screen of a new team-event file
// ("DateiNeuTeam"), with the rules that keep its options consistent while the operator edits.
#include "setup/parametermaske.h"

#include <array>

class QLabel;
class QRadioButton;
class Torvida;

class TeamParametermaske : public Parametermaske {
    Q_OBJECT
public:
    using Parametermaske::Parametermaske;
    void aufbauen() override;

protected:
    QString bewerbsart() const override;
    void artfelderLesen(Bewerbsparameter& p) const override;

private:
    // Guarded rules: they act only while the screen is ready and do not set one another off.
    void startnummernvergabeGewaehlt();
    void manuelleVorgabeGewaehlt();
    void startreihenfolge1Gewaehlt();
    void startreihenfolge2Gewaehlt();
    void anzStarterGewaehlt();

    bool vierStarter() const;
    // Positions 1 to 4: "weiblich", "männlich", ... by the pattern; position 5 keeps its entry.
    void geschlechterSetzen(const std::array<int, 4>& folge);
    void alleBeide();

    // By the digit in the control's name: m_vergabe[1] is `Startnummernvergabe1`.
    std::array<QRadioButton*, 8> m_vergabe{};
    QRadioButton* m_reihenfolge[2]{};
    Auswahlbox* m_anzStarter = nullptr;
    std::array<Auswahlbox*, 5> m_geschlecht{};
    QLabel* m_label012 = nullptr;
    QRadioButton* m_auslosung[2]{};
    Auswahlbox* m_punkteH = nullptr;
    Auswahlbox* m_punkteD = nullptr;
    QRadioButton* m_punktgleichheit[2]{};
};

void TeamParameterAnzeigen(Torvida& f);
void DateiNeuTeamAnzeigen(Torvida& f);
