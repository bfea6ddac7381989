#pragma once
// Screen "PSTeilnehmer": the participants of one group of a parallel slalom (or of all, without
// groups), entered and changed in the shared entry row and saved together.
#include "participants/teilnehmermaske.h"

class Auswahlbox;

// Menu item "Teilnehmer" of a parallel-slalom file; also the rebuild after a save or discard.
void PSTeilnehmerAnzeigen(Torvida& f);

class PSTeilnehmer : public Teilnehmereditor {
    Q_OBJECT
public:
    explicit PSTeilnehmer(Torvida& f);

    void aufbauen() override;
    void vorAllesSchliessen() override;

protected:
    bool auftragSpeichern() override;
    bool auswahlGetroffen() const override;

private:
    void gruppeLaden();          // TnGruppe.Click
    int gewaehlteGruppe() const; // 0 without groups

    Auswahlbox* m_gruppe = nullptr;
    bool m_gruppenauswahlBereit = false; // the box is filled: a choice loads its group
};
