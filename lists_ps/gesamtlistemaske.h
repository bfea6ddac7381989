#pragma once
// "Gesamtliste": which parts go into the overall results document, and the button that writes it.
// A part whose data do not exist yet is disabled and unchecked.
#include "app/maske.h"

class QCheckBox;

void ListenGesamtlisteAnzeigen(Torvida& f);

class Gesamtlistemaske : public Maske {
    Q_OBJECT
public:
    explicit Gesamtlistemaske(Torvida& fenster);

    void aufbauen() override;
    // Gesamtliste_drucken.Click
    void drucken();

private:
    QCheckBox* m_listenkopf = nullptr;
    QCheckBox* m_baum = nullptr;
    QCheckBox* m_teamliste = nullptr;
    QCheckBox* m_paarungsliste = nullptr;
    QCheckBox* m_rangliste = nullptr;
};
