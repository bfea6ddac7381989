#pragma once
// The screen of the import from a file of the other program: target group, most racers,
// discipline, and from whom they are chosen.
#include "app/maske.h"
#include "import/kandarelimport.h"

class Auswahlbox;
class QLabel;

class Kandarelimportmaske : public Maske {
    Q_OBJECT
public:
    Kandarelimportmaske(Torvida& f, const QString& dateiname);

    void aufbauen() override;
    void speichern() override;
    void verwerfen() override;

private:
    void gruppenFuellen();
    void auswahlartGewaehlt();
    // The first choice left open, as its message; empty when all are made. Remembers what passed.
    QString fehlendeWahl();

    QString m_dateiname;
    std::vector<Kandareldisziplin> m_disziplinen;
    Auswahlbox* m_gruppe = nullptr;
    Auswahlbox* m_anzahl = nullptr;
    Auswahlbox* m_disziplin = nullptr;
    Auswahlbox* m_auswahlart = nullptr;
    Auswahlbox* m_namen = nullptr;
    QLabel* m_namenLabel = nullptr;
    bool m_bereit = false; // the controls are built: a change of the choice refills the names
};

// "Teilnehmer aus Kandarel-Bewerb".
void DateiImportierenKandarelAnzeigen(Torvida& f);
