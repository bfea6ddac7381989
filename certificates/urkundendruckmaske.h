#pragma once
// The certificate output screen "UrkundenDrucken": places per group, order and text offsets; F2
// writes the certificates.
#include "app/maske.h"
#include "certificates/urkundenausgabe.h"

class Auswahlbox;
class Textfeld;

class Urkundendruckmaske : public Maske {
    Q_OBJECT
public:
    explicit Urkundendruckmaske(Torvida& f);
    void aufbauen() override;
    void speichern() override { Urkunde_ausgeben_Click(); }

    void Urkunde_ausgeben_Click();
    Urkundenauswahl auswahl() const;

    // The team ranking on a team file, the parallel-slalom ranking otherwise; tests put their own in.
    Ranglistenrechnung rangliste;
    QString letzteDatei; // path of the last file written, empty when none

private:
    Textfeld* m_raenge = nullptr;
    Auswahlbox* m_sortierung = nullptr;
    Textfeld* m_vertikal = nullptr;
    Textfeld* m_horizontal = nullptr;
};

void UrkundenDruckAnzeigen(Torvida& f);
