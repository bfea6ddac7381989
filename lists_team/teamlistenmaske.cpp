#include "lists_team/teamlistenmaske.h"

#include "app/torvidafenster.h"
#include "lists_team/teamlisten.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"
#include "platform/maskenbausteine.h"

#include <QBrush>
#include <QPushButton>

Teamlistenmaske::Teamlistenmaske(Torvida& f, const char* name, const char* liste, int listenbreite, Drucker drucker)
    : Maske(f), m_name(QString::fromLatin1(name)), m_liste(liste), m_listenbreite(listenbreite), m_drucker(drucker)
{
}

void Teamlistenmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    const auto name = [this](const char* rolle) { return (m_name + QString::fromLatin1(rolle)).toLatin1(); };
    m_bereit = false;
    int zeigen = 0;
    if (z.AnzahlGruppenMitTeams >= 1) {
        Beschriftung(this, "Label001", QStringLiteral("Gruppe"), 450, 185, 800);
        m_gruppe = Auswahl(this, name("Gruppe").constData(), {}, 1250, 140, 2775);
        m_gruppe->setEditable(false);
        try {
            z.Gruppentabelle = TeamGruppenLaden(*z.BewerbVerbindung);
        } catch (const Datenbankfehler& e) {
            Meldung(fenster().titel(), QStringLiteral("Die Gruppen können nicht gelesen werden:\n") + e.text(),
                    Meldungssymbol::Ausrufezeichen);
            z.Gruppentabelle.clear();
        }
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            m_gruppe->addItem(g.gruppenname);
        if (!z.Gruppentabelle.empty()) {
            m_gruppe->auswahlSetzen(0);
            zeigen = z.Gruppentabelle[0].id_gruppe;
        }
        m_gruppe->beiAuswahl = [this] { Gruppe_Click(); };
        m_bereit = true;
    }
    auto* pdf = Knopf(this, name("_drucken").constData(), QStringLiteral("PDF ausgeben"), 11425, 140);
    auto* schliessen = Knopf(this, name("_verwerfen").constData(), QStringLiteral("Schließen (Esc)"), 13180, 140);
    m_tabelle = Liste(this, m_liste, 480, 600, m_listenbreite, 8135);
    m_tabelle->spalteHinzufuegen(QStringLiteral("x"), QStringLiteral("x"), 1);
    spaltenAnlegen();
    connect(pdf, &QPushButton::clicked, this, [this] { drucken_Click(); });
    connect(schliessen, &QPushButton::clicked, this, [this] { verwerfen(); });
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
    m_tabelle->leeren();
    try {
        fuellen(id_gruppe);
    } catch (const Datenbankfehler& e) {
        Meldung(fenster().titel(), QStringLiteral("Die Liste kann nicht gelesen werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
    }
}

void Teamlistenmaske::drucken_Click()
{
    try {
        PdfVerkettung eigenesDokument;
        m_drucker(zustand(), eigenesDokument);
    } catch (const Datenbankfehler& e) {
        Meldung(QStringLiteral("PDF-Ausgabe nicht möglich"),
                QStringLiteral("Die Bewerbsdatei kann nicht gelesen werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
    }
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
    QTreeWidgetItem* e = m_tabelle->topLevelItem(m_tabelle->position(QStringLiteral("T%1").arg(n)));
    const int s = m_tabelle->spaltenindex(spalte);
    if (!e || s < 0)
        return;
    QFont schrift = m_tabelle->font();
    schrift.setBold(fett);
    e->setFont(s, schrift);
    if (blau)
        e->setForeground(s, QBrush(QColor(0, 0, 255)));
    else
        e->setData(s, Qt::ForegroundRole, QVariant());
}
