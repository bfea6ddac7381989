/*
 * Runs a list screen that shows one parallel-slalom group at a time, with columns and rows left to
 * the subclass. aufbauen loads the groups, builds the controls, preselects the first group and
 * calls spaltenAnlegen before the first fill, because rows need their columns. A choice in the box
 * goes through gruppeGewaehlt to anzeigen, which runs the virtual fuellen inside Dateischritt with
 * the text for a failed read. Printing hands a fresh PdfVerkettung to the drucker from Art and
 * ignores the group on show.
 */
#include "lists_ps/pslistenmaske.h"

#include "app/listengruppen.h"
#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"

#include <QPushButton>

PSListenmaske::PSListenmaske(Torvida& fenster, Art art) : Maske(fenster), m_art(std::move(art)) {}

void PSListenmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_bereit = false;
    m_gruppe = 0;
    // No value means no group has participants. A failed load gives a present but empty list
    // instead, so the two cases stay apart; the first fill gets group 0 in both.
    std::optional<QStringList> gruppen;
    if (z.AnzahlGruppenMitTeilnehmern >= 1) {
        try {
            GruppenInVerwendungLaden(z);
        } catch (const Datenbankfehler&) {
            z.Gruppentabelle.clear(); // the list below says what is wrong
        }
        gruppen.emplace();
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            *gruppen << g.gruppenname;
    }
    const Listenkopfteile kopf = Listenkopfbauen(this, m_art.praefix, gruppen, m_art.tabelle, m_art.tabellenbreite);
    m_box = kopf.gruppe;
    m_tabelle = kopf.liste;
    if (m_box) {
        m_box->beiAuswahl = [this] { gruppeGewaehlt(); };
        if (!z.Gruppentabelle.empty()) {
            m_box->auswahlSetzen(0); // still not ready: nothing happens
            m_gruppe = z.Gruppentabelle.front().id_gruppe;
        }
        m_bereit = true;
    }
    connect(kopf.drucken, &QPushButton::clicked, this, &PSListenmaske::drucken);
    connect(kopf.schliessen, &QPushButton::clicked, this, &PSListenmaske::verwerfen);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    spaltenAnlegen(*m_tabelle);
    anzeigen(m_gruppe);
}

void PSListenmaske::anzeigen(int id_gruppe)
{
    Dateischritt([&] { fuellen(id_gruppe); }, Programmtitel, QStringLiteral("Die Liste kann nicht gelesen werden:\n"));
}

void PSListenmaske::gruppeGewaehlt()
{
    if (!m_bereit || !m_box)
        return;
    const Torvidazustand& z = zustand();
    const QString name = m_box->currentText();
    // The catch in aufbauen clears only the table, so the smaller of count and size bounds the
    // index: a count of 3 with an empty table gives no pass.
    const int anzahl = std::min<int>(z.AnzahlGruppenMitTeilnehmern, static_cast<int>(z.Gruppentabelle.size()));
    for (int i = 0; i < anzahl; ++i) {
        // Groups are matched by name, so the first of two namesakes is shown. A name that matches
        // none leaves the list and m_gruppe as they were.
        if (z.Gruppentabelle[static_cast<size_t>(i)].gruppenname == name) {
            m_gruppe = z.Gruppentabelle[static_cast<size_t>(i)].id_gruppe;
            anzeigen(m_gruppe);
            return;
        }
    }
}

void PSListenmaske::drucken()
{
    PdfVerkettung v;
    Dateischritt([&] { m_art.drucker(zustand(), v); }, Programmtitel,
                 QStringLiteral("Die PDF-Datei kann nicht erstellt werden:\n"));
}

void ZelleFormatieren(Berichtsliste& t, const QString& zeile, const QString& spalte, bool fett, const QColor& farbe)
{
    const int p = t.position(zeile);
    const int s = t.spaltenindex(spalte);
    if (p < 0 || s < 0)
        return;
    QTreeWidgetItem* e = t.topLevelItem(p);
    // Starts from the list's own font, so a call with fett false also takes back bold set earlier
    // on this cell.
    QFont schrift = t.font();
    schrift.setBold(fett);
    e->setFont(s, schrift);
    if (farbe.isValid())
        e->setForeground(s, farbe);
}

void PSListeEinsetzen(Torvida& f, std::unique_ptr<PSListenmaske> maske, const QString& schluessel,
                      const QString& einzahl, const QString& mehrzahl)
{
    const QString titel = f.zustand().AnzahlGruppenMitTeilnehmern < 2 ? einzahl : mehrzahl;
    f.maskeEinsetzen(std::move(maske), schluessel, titel);
}
