#pragma once
// Screen "TeamTeammitglieder": the members of one team of a team event, entered and changed in
// the shared entry row and saved together.
#include "participants/teilnehmerlisten.h"
#include "participants/teilnehmermaske.h"

#include <vector>

class Auswahlbox;

// Menu item "Teammitglieder" of a team file; also the rebuild after a save or discard.
void TeamTeammitgliederAnzeigen(Torvida& f);

class TeamTeammitglieder : public Teilnehmereditor {
    Q_OBJECT
public:
    explicit TeamTeammitglieder(Torvida& f);

    void aufbauen() override;
    void vorAllesSchliessen() override;

    const std::vector<Teameintrag>& teamtabelle() const { return m_teams; }

protected:
    bool auftragSpeichern() override;
    bool auswahlGetroffen() const override;

private:
    void teamLaden(); // Team.Click
    int gewaehltesTeam() const;

    Auswahlbox* m_team = nullptr;
    bool m_teamauswahlBereit = false; // the box is filled: a choice loads its team
    std::vector<Teameintrag> m_teams; // entry k of the box is entry k - 1 here
};
