#pragma once
// The teams screen "TeamTeams": teams created, named, put into a group, given their current place and
// removed while without members, in memory until the save rewrites table teams.
#include "app/maske.h"
#include "setup/teams.h"

class QPushButton;
class Auswahlbox;
class Berichtsliste;
class Textfeld;
class Torvida;

class Teammaske : public Maske {
    Q_OBJECT
public:
    using Maske::Maske;
    void aufbauen() override;
    void speichern() override;

    // The handlers, by the names the operator's actions run.
    void TmTabelle_Click();
    void TmTabelle_ColumnClick(int spalte);
    void Gruppe_Click();
    void TmName_Change();
    void aktplatz_Change();
    void Team_neu_Click();
    void Team_entfernen_Click();

    // Row state
    QString TeamzeileAktiv;
    QString TeamzeileNaechste;
    int AnzahlTeamzeilen = 0;
    int LetzteTeamzeile = 0;
    int HoechsteTeamId = 0;

private:
    // Key of column 4: the current place or the team points.
    QString wertSpalte() const;
    void zeileAnhaengen(const QString& schluessel, const Teamzeile& t);
    std::vector<Teamzeile> zeilenLesen() const;
    void zeilentextErneuern(const QString& zeile);

    Teamkontext m_k;
    Auswahlbox* m_gruppe = nullptr;
    Textfeld* m_name = nullptr;
    Textfeld* m_platz = nullptr;
    Berichtsliste* m_tabelle = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_entfernen = nullptr;
};

// The builder: menu item "Bearbeiten" > "Teams".
void BearbeitenTeams_Click(Torvida& f);
