#pragma once
// The group screens "PSGruppen" and "TeamGruppen": one list of groups edited in memory and written
// on save. The parallel-slalom screen also gives each group its first start number.
#include "app/maske.h"
#include "setup/gruppen.h"

class QPushButton;
class Berichtsliste;
class Textfeld;
class Torvida;

class Gruppenmaske : public Maske {
    Q_OBJECT
public:
    Gruppenmaske(Torvida& f, bool ps);
    void aufbauen() override;
    void speichern() override;

    // The handlers, by the names the operator's actions run.
    void GrTabelle_Click();
    void Gruppe_neu_Click();
    void Gruppe_entfernen_Click();
    void Gruppe_nachoben_Click() { verschieben(-1); }
    void Gruppe_nachunten_Click() { verschieben(+1); }

    // Row state
    QString GruppenzeileAktiv;
    QString GruppenzeileNaechste;
    int AnzahlGruppenzeilen = 0;
    int LetzteGruppenzeile = 0;
    int HoechsteGruppenId = 0;

private:
    void verschieben(int richtung);
    std::vector<Gruppenzeile> zeilenLesen() const;
    void zeileAnhaengen(const QString& schluessel, const Gruppenzeile& g);

    bool m_ps;
    Textfeld* m_grName = nullptr;
    Textfeld* m_startnrAb = nullptr;
    Berichtsliste* m_tabelle = nullptr;
    QPushButton* m_entfernen = nullptr;
};

void PSGruppenAnzeigen(Torvida& f);
void TeamGruppenAnzeigen(Torvida& f);
