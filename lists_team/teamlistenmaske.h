#pragma once
// What the three team list screens share: the group picker (when the file has groups with teams),
// "PDF ausgeben", "Schließen (Esc)" and the report list below them. Each screen fills the list for
// one group and names its printer.
#include "app/maske.h"
#include "app/pdfrahmen.h"
#include "app/torvidafenster.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class Auswahlbox;
class Berichtsliste;

class Teamlistenmaske : public Maske {
    Q_OBJECT
public:
    using Drucker = int32_t (*)(Torvidazustand&, PdfVerkettung&);
    // `name` prefixes the controls ("TeamRangliste" gives "TeamRanglisteGruppe", ...); `drucker` writes
    // the lists of all groups for "PDF ausgeben".
    Teamlistenmaske(Torvida& f, const char* name, const char* liste, int listenbreite, Drucker drucker);
    void aufbauen() override;

    // The handlers, by the names the operator's actions run.
    void Gruppe_Click();
    void drucken_Click();

protected:
    Berichtsliste* tabelle() const { return m_tabelle; }

    virtual void spaltenAnlegen() = 0;
    virtual void fuellen(int id_gruppe) = 0;

    // Adds row "T<n>" with an empty main text and the cells given by column key.
    void zeile(int n, const std::vector<std::pair<QString, QString>>& zellen);
    // Bold and blue (or plain) for one cell of row "T<n>".
    void zelleAuszeichnen(int n, const QString& spalte, bool fett, bool blau);

private:
    void gruppeZeigen(int id_gruppe);

    QString m_name;
    const char* m_liste; // name of the report list
    int m_listenbreite;
    Drucker m_drucker;
    bool m_bereit = false; // the picker is filled; its click does nothing before
    Auswahlbox* m_gruppe = nullptr;
    Berichtsliste* m_tabelle = nullptr;
};

// Opens a team list screen: title in the singular for one group or none.
template <class Listenmaske>
void TeamlistenmaskeAnzeigen(Torvida& f, const QString& schluessel, const QString& einzahl, const QString& mehrzahl)
{
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<Listenmaske>(f), schluessel,
                     f.zustand().AnzahlGruppenMitTeams > 1 ? mehrzahl : einzahl);
}
