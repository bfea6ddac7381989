#pragma once
// The start-number screen, shared by both competition kinds: remove start numbers (with bracket
// and times), or assign them and draw the first round. Names and logic come from the kind.
#include "app/maske.h"

#include <functional>
#include <optional>

class QCheckBox;
class Verbindung;

// The builders of "PSStartnummern" and "TeamStartnummern".
void PSStartnummernAnzeigen(Torvida& f);
void TeamStartnummernAnzeigen(Torvida& f);

struct Startnummernart {
    QString praefix; // "PS" or "Team": controls are named <praefix>Startnummern_...
    Menueauffrischung menue;
    std::function<int(Verbindung&)> zeitenZaehlen;
    std::function<void(Torvidazustand&)> entfernen;
    std::function<std::optional<QString>(Torvidazustand&, bool importBehalten)> vergeben;
};

class Startnummernmaske : public Maske {
    Q_OBJECT
public:
    Startnummernmaske(Torvida& fenster, Startnummernart art);

    void aufbauen() override;
    void speichern() override;    // <praefix>Startnummern_speichern.Click
    void startnummernEntfernen(); // <praefix>Startnummern_entfernen.Click

private:
    Startnummernart m_art;
    QCheckBox* m_behalten = nullptr;
};
