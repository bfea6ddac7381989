#pragma once
// What the three team list screens share: the group picker (when the file has groups with teams),
// "PDF ausgeben", "Schließen (Esc)" and the report list below them. Each screen fills the list for
// one group and names its printer.
#include "app/maske.h"

#include <QString>
#include <vector>

class Auswahlbox;
class Berichtsliste;
class Torvida;

class Teamlistenmaske : public Maske {
    Q_OBJECT
public:
    Teamlistenmaske(Torvida& f, const char* name, int listenbreite);
    void aufbauen() override;

    // The handlers, by the names the operator's actions run.
    void Gruppe_Click();
    void drucken_Click();

    Berichtsliste* tabelle() const { return m_tabelle; }
    Auswahlbox* gruppenauswahl() const { return m_gruppe; }

protected:
    virtual void spaltenAnlegen() = 0;
    virtual void fuellen(int id_gruppe) = 0;
    virtual void pdfAusgeben() = 0;

    // Adds row "T<n>" with an empty main text and the cells given by column key.
    void zeile(int n, const std::vector<std::pair<QString, QString>>& zellen);
    // Bold and blue (or plain) for one cell of row "T<n>".
    void zelleAuszeichnen(int n, const QString& spalte, bool fett, bool blau);

private:
    void gruppeZeigen(int id_gruppe);

    QString m_name; // "TeamRangliste", ...: names the controls
    int m_listenbreite;
    bool m_bereit = false; // the picker is filled; its click does nothing before
    Auswahlbox* m_gruppe = nullptr;
    Berichtsliste* m_tabelle = nullptr;
};
