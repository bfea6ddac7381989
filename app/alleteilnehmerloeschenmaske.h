#pragma once
// Screen "AlleTeilnehmerLoeschen": deletes every participant and every time after a question.
#include "app/maske.h"

class QLabel;

// Menu item "alle Teilnehmer löschen".
void AlleTeilnehmerLoeschenAnzeigen(Torvida& f);

class AlleTeilnehmerLoeschenMaske : public Maske {
    Q_OBJECT
public:
    using Maske::Maske;
    void aufbauen() override;
    void speichern() override; // AlleTeilnehmerLoeschen_speichern
};
