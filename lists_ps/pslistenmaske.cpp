#include "lists_ps/pslistenmaske.h"

#include "app/programm.h"
#include "app/torvidafenster.h"
#include "lists_ps/listengruppen.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"
#include "platform/maskenbausteine.h"

#include <QPushButton>

PSListenmaske::PSListenmaske(Torvida& fenster, Art art) : Maske(fenster), m_art(std::move(art)) {}

void PSListenmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_bereit = false;
    m_gruppe = 0;
    if (z.AnzahlGruppenMitTeilnehmern >= 1) {
        Beschriftung(this, "Label001", QStringLiteral("Gruppe"), 450, 185, 800, 255);
        try {
            GruppenInVerwendungLaden(z);
        } catch (const Datenbankfehler&) {
            z.Gruppentabelle.clear(); // the list below says what is wrong
        }
        QStringList namen;
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            namen << g.gruppenname;
        m_box = Auswahl(this, (m_art.praefix + QStringLiteral("Gruppe")).toLatin1().constData(), namen, 1250, 140, 2775);
        m_box->setEditable(false);
        m_box->beiAuswahl = [this] { gruppeGewaehlt(); };
        if (!z.Gruppentabelle.empty()) {
            m_box->auswahlSetzen(0); // still not ready: nothing happens
            m_gruppe = z.Gruppentabelle.front().id_gruppe;
        }
        m_bereit = true;
    }
    QPushButton* pdf = Knopf(this, (m_art.praefix + QStringLiteral("_drucken")).toLatin1().constData(),
                             QStringLiteral("PDF ausgeben"), 11425, 140);
    connect(pdf, &QPushButton::clicked, this, &PSListenmaske::drucken);
    QPushButton* zu = Knopf(this, (m_art.praefix + QStringLiteral("_verwerfen")).toLatin1().constData(),
                            QStringLiteral("Schließen (Esc)"), 13180, 140);
    connect(zu, &QPushButton::clicked, this, &PSListenmaske::verwerfen);

    m_tabelle = Liste(this, m_art.tabelle.toLatin1().constData(), 480, 600, m_art.tabellenbreite, 8135);
    m_tabelle->setFont(Arial(8.25));
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->spalteHinzufuegen(QStringLiteral("x"), QStringLiteral("x"), 1);
    spaltenAnlegen(*m_tabelle);
    anzeigen(m_gruppe);
}

void PSListenmaske::anzeigen(int id_gruppe)
{
    try {
        fuellen(id_gruppe);
    } catch (const Datenbankfehler& e) {
        Meldung(Programmtitel, QStringLiteral("Die Liste kann nicht gelesen werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
    }
}

void PSListenmaske::gruppeGewaehlt()
{
    if (!m_bereit || !m_box)
        return;
    const Torvidazustand& z = zustand();
    const QString name = m_box->currentText();
    const int anzahl = std::min<int>(z.AnzahlGruppenMitTeilnehmern, static_cast<int>(z.Gruppentabelle.size()));
    for (int i = 0; i < anzahl; ++i) {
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
    try {
        m_art.drucker(zustand(), v);
    } catch (const Datenbankfehler& e) {
        Meldung(Programmtitel, QStringLiteral("Die PDF-Datei kann nicht erstellt werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
    }
}

void ZelleFormatieren(Berichtsliste& t, const QString& zeile, const QString& spalte, bool fett, const QColor& farbe)
{
    const int p = t.position(zeile);
    const int s = t.spaltenindex(spalte);
    if (p < 0 || s < 0)
        return;
    QTreeWidgetItem* e = t.topLevelItem(p);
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
