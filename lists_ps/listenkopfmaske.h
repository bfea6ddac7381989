#pragma once
// "BearbeitenListenkopf": the event data for the header page of the overall results document.
// Every field may stay empty; saving replaces the one row of table listenkopf.
#include "app/maske.h"
#include "lists_ps/listenkopf.h"

class Textfeld;

void BearbeitenListenkopfAnzeigen(Torvida& f);

class Listenkopfmaske : public Maske {
    Q_OBJECT
public:
    explicit Listenkopfmaske(Torvida& fenster);

    void aufbauen() override;
    // BearbeitenListenkopf_speichern.Click and F2: writes the row and closes the screen.
    void speichern() override;

private:
    std::array<Textfeld*, Listenkopffelder> m_felder{};
};
