#pragma once
// The teams screen "TeamTeams": teams created, named, put into a group, given their current place and
// removed while without members, in memory until the save rewrites table teams.
#include "app/maske.h"
#include "setup/teams.h"

class QPushButton;
class QTreeWidgetItem;
class Auswahlbox;
class Listenansicht;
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
    enum Spalte { Name, Damen, Herren, Wert, IdGruppe, IdTeam, Gruppe, Team, Sort, Teamnr };
    void zeileFuellen(QTreeWidgetItem* z, const Teamzeile& t);
    std::vector<Teamzeile> zeilenLesen() const;
    void zeilentextErneuern(QTreeWidgetItem* z);

    Teamkontext m_k;
    Auswahlbox* m_gruppe = nullptr;
    Textfeld* m_name = nullptr;
    Textfeld* m_platz = nullptr;
    Listenansicht* m_tabelle = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_entfernen = nullptr;
};

// The builder: menu item "Bearbeiten" > "Teams".
void BearbeitenTeams_Click(Torvida& f);
