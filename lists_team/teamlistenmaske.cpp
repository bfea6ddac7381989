/*
 * Builds the screen common to the team lists and leaves columns and rows to the derived class
 * through spaltenAnlegen and fuellen. aufbauen loads the groups into z.Gruppentabelle, which also
 * serves Gruppe_Click and the printers, and shows the first group. Later choices go through
 * Gruppe_Click to gruppeZeigen, which clears the list and fills it again. Reading and printing run
 * inside Dateischritt with the text for a failure.
 */
#include "lists_team/teamlistenmaske.h"

#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "lists_team/teamlisten.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"

#include <QBrush>
#include <QPushButton>

// `liste` is kept as a pointer and not copied, so it must outlive the screen, as a string literal
// does.
Teamlistenmaske::Teamlistenmaske(Torvida& f, const char* name, const char* liste, int listenbreite, Drucker drucker)
    : Maske(f), m_name(QString::fromLatin1(name)), m_liste(liste), m_listenbreite(listenbreite), m_drucker(drucker)
{
}

void Teamlistenmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_bereit = false;
    std::optional<QStringList> gruppen;
    if (z.AnzahlGruppenMitTeams >= 1) {
        // After a failed read the table is emptied, so the picker gets no entries and fuellen is
        // called with group 0.
        if (!Dateischritt([&] { z.Gruppentabelle = TeamGruppenLaden(*z.BewerbVerbindung); }, fenster().titel(),
                          QStringLiteral("Die Gruppen können nicht gelesen werden:\n")))
            z.Gruppentabelle.clear();
        gruppen.emplace();
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            *gruppen << g.gruppenname;
    }
    const Listenkopfteile kopf = Listenkopfbauen(this, m_name, gruppen, QString::fromLatin1(m_liste), m_listenbreite);
    m_gruppe = kopf.gruppe;
    m_tabelle = kopf.liste;
    int zeigen = 0;
    if (m_gruppe) {
        if (!z.Gruppentabelle.empty()) {
            // The first entry is chosen before beiAuswahl is set, so this step does not run
            // Gruppe_Click; the columns do not exist yet. gruppeZeigen fills the list once at the
            // end.
            m_gruppe->auswahlSetzen(0);
            zeigen = z.Gruppentabelle[0].id_gruppe;
        }
        m_gruppe->beiAuswahl = [this] { Gruppe_Click(); };
        m_bereit = true;
    }
    spaltenAnlegen();
    connect(kopf.drucken, &QPushButton::clicked, this, [this] { drucken_Click(); });
    connect(kopf.schliessen, &QPushButton::clicked, this, [this] { verwerfen(); });
    gruppeZeigen(zeigen);
}

void Teamlistenmaske::Gruppe_Click()
{
    if (!m_bereit || !m_gruppe)
        return;
    // Two groups of one name: the first by sort is shown.
    const QString gewaehlt = m_gruppe->currentText();
    const Torvidazustand& z = zustand();
    const size_t n = std::min(static_cast<size_t>(z.AnzahlGruppenMitTeams), z.Gruppentabelle.size());
    for (size_t i = 0; i < n; ++i)
        if (z.Gruppentabelle[i].gruppenname == gewaehlt) {
            gruppeZeigen(z.Gruppentabelle[i].id_gruppe);
            return;
        }
}

void Teamlistenmaske::gruppeZeigen(int id_gruppe)
{
    // Clearing comes first, so a failed read does not leave the former group's rows under the new
    // choice.
    m_tabelle->leeren();
    Dateischritt([&] { fuellen(id_gruppe); }, fenster().titel(),
                 QStringLiteral("Die Liste kann nicht gelesen werden:\n"));
}

void Teamlistenmaske::drucken_Click()
{
    Dateischritt(
        [&] {
            PdfVerkettung eigenesDokument;
            m_drucker(zustand(), eigenesDokument);
        },
        QStringLiteral("PDF-Ausgabe nicht möglich"), QStringLiteral("Die Bewerbsdatei kann nicht gelesen werden:\n"));
}

void Teamlistenmaske::zeile(int n, const std::vector<std::pair<QString, QString>>& zellen)
{
    const QString schluessel = QStringLiteral("T%1").arg(n);
    m_tabelle->zeileHinzufuegen(schluessel, QString());
    for (const auto& [spalte, text] : zellen)
        m_tabelle->setzen(schluessel, spalte, text);
}

void Teamlistenmaske::zelleAuszeichnen(int n, const QString& spalte, bool fett, bool blau)
{
    // The row must have been added by zeile under the same n; a row or column that is not found
    // changes nothing.
    QTreeWidgetItem* e = m_tabelle->topLevelItem(m_tabelle->position(QStringLiteral("T%1").arg(n)));
    const int s = m_tabelle->spaltenindex(spalte);
    if (!e || s < 0)
        return;
    QFont schrift = m_tabelle->font();
    schrift.setBold(fett);
    e->setFont(s, schrift);
    // The invalid QVariant removes the colour entry, so the cell returns to the list's own text
    // colour instead of a fixed black.
    if (blau)
        e->setForeground(s, QBrush(QColor(0, 0, 255)));
    else
        e->setData(s, Qt::ForegroundRole, QVariant());
}
