#include "setup/gruppenmaske.h"

#include "app/torvida.h"
#include "setup/bausteine.h"
#include "setup/listenansicht.h"
#include "platform/twips.h"

#include <QPushButton>
#include <algorithm>

namespace {
const std::vector<int> Hervorgehoben{0, 1, 2}; // name, start number from, count
}

Gruppenmaske::Gruppenmaske(Torvida& f, bool ps) : Maske(f), m_ps(ps) {}

void Gruppenmaske::aufbauen()
{
    const int dy = m_ps ? 0 : -600; // the team screen has no start-number row
    Beschriftung(this, "Label001", QStringLiteral("Gruppenname"), 480, m_ps ? 525 : 495, 1800);
    m_grName = Eingabe(this, "GrName", 2400, 480, 4600);
    if (m_ps) {
        Beschriftung(this, "Label002", QStringLiteral("Start-Nr vergeben ab"), 480, 1125, 1800);
        m_startnrAb = Eingabe(this, "PSStartnr_ab", 2400, 1080, 600, 285, 3, Ziffern);
    }
    m_tabelle = new Listenansicht(this);
    m_tabelle->setObjectName(QStringLiteral("GrTabelle"));
    m_tabelle->setGeometry(TwipsRect(480, 1800 + dy, 4520, 2985));
    m_tabelle->spaltenSetzen({
        {QStringLiteral("Name"), QStringLiteral("Gruppenname"), m_ps ? 2850 : 3450, Qt::AlignLeft},
        {QStringLiteral("Snrab"), QStringLiteral("St-Nr ab"), m_ps ? 800 : 0, Qt::AlignHCenter},
        {QStringLiteral("Anzahl"), m_ps ? QStringLiteral("Anz.Teiln.") : QStringLiteral("Anz.Teams"), m_ps ? 800 : 1000,
         Qt::AlignHCenter},
        {QStringLiteral("id_Gruppe"), QStringLiteral("Id"), 0, Qt::AlignLeft},
    });
    auto* neu = Knopf(this, "Gruppe_neu", QStringLiteral("neue Gruppe"), 480, 4900 + dy);
    m_entfernen = Knopf(this, "Gruppe_entfernen", QStringLiteral("Entfernen"), 2200, 4900 + dy);
    auto* hoch = Knopf(this, "Gruppe_nachoben", QStringLiteral("^"), 3900, 4900 + dy, 350);
    auto* runter = Knopf(this, "Gruppe_nachunten", QStringLiteral("v"), 4500, 4900 + dy, 350);
    auto* sp = Knopf(this, m_ps ? "PSGruppen_speichern" : "TeamGruppen_speichern", QStringLiteral("Speichern (F2)"),
                     480, 5800 + dy, 1455, 375, true);
    auto* vw = Knopf(this, m_ps ? "PSGruppen_verwerfen" : "TeamGruppen_verwerfen", QStringLiteral("Verwerfen (Esc)"),
                     5545, 5800 + dy);

    connect(m_tabelle, &QTreeWidget::itemClicked, this, [this] { GrTabelle_Click(); });
    connect(m_grName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (QTreeWidgetItem* z = m_tabelle->zeile(GruppenzeileAktiv))
            z->setText(Name, t);
    });
    if (m_startnrAb)
        connect(m_startnrAb, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (QTreeWidgetItem* z = m_tabelle->zeile(GruppenzeileAktiv))
                z->setText(Snrab, t);
        });
    connect(neu, &QPushButton::clicked, this, [this] { Gruppe_neu_Click(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { Gruppe_entfernen_Click(); });
    connect(hoch, &QPushButton::clicked, this, [this] { Gruppe_nachoben_Click(); });
    connect(runter, &QPushButton::clicked, this, [this] { Gruppe_nachunten_Click(); });
    connect(sp, &QPushButton::clicked, this, [this] { speichern(); });
    connect(vw, &QPushButton::clicked, this, [this] { verwerfen(); });

    HoechsteGruppenId = 0;
    GruppenzeileAktiv.clear();
    GruppenzeileNaechste.clear();
    std::vector<Gruppenzeile> gruppen;
    try {
        if (!zustand().BewerbVerbindung)
            throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Keine Bewerbsdatei geöffnet"));
        gruppen = GruppenLesen(*zustand().BewerbVerbindung, m_ps);
    } catch (const Datenbankfehler& e) {
        // Without the stored groups a save would drop them: the screen does not open.
        Meldung(QStringLiteral("Gruppen bearbeiten"),
                QStringLiteral("Die Gruppen können nicht gelesen werden:\n") + e.text(), Meldungssymbol::Ausrufezeichen);
        schliessen();
        return;
    }
    int n = 0;
    for (const Gruppenzeile& g : gruppen) {
        ++n;
        HoechsteGruppenId = std::max(HoechsteGruppenId, g.id);
        zeileFuellen(m_tabelle->zeileAnhaengen(QStringLiteral("T%1").arg(n)), g);
    }
    if (gruppen.empty()) {
        m_grName->setzen(QString());
        m_entfernen->setEnabled(false);
        m_grName->setEnabled(false);
        if (m_startnrAb)
            m_startnrAb->setEnabled(false);
        AnzahlGruppenzeilen = 0;
        LetzteGruppenzeile = 0;
        Gruppe_neu_Click();
    } else {
        GruppenzeileNaechste = QStringLiteral("T1");
        GrTabelle_Click();
        AnzahlGruppenzeilen = n;
        LetzteGruppenzeile = n;
    }
}

void Gruppenmaske::zeileFuellen(QTreeWidgetItem* z, const Gruppenzeile& g)
{
    z->setText(Name, g.name);
    z->setText(Snrab, m_ps ? g.startnrAb : QString());
    z->setText(Anzahl, QString::number(g.anzahl));
    z->setText(Id, QString::number(g.id));
}

void Gruppenmaske::GrTabelle_Click()
{
    QString neu = GruppenzeileNaechste;
    if (neu.isEmpty()) {
        const auto gewaehlt = m_tabelle->selectedItems();
        if (gewaehlt.isEmpty())
            return; // a click beside the rows selects nothing
        neu = m_tabelle->schluessel(gewaehlt.first());
    }
    QTreeWidgetItem* z = m_tabelle->zeile(neu);
    if (!z)
        return;
    if (!GruppenzeileAktiv.isEmpty())
        m_tabelle->hervorheben(GruppenzeileAktiv, false, Hervorgehoben);
    GruppenzeileAktiv = neu;
    GruppenzeileNaechste.clear();
    m_entfernen->setEnabled(z->text(Anzahl).toInt() == 0);
    m_grName->setEnabled(true);
    m_tabelle->hervorheben(GruppenzeileAktiv, true, Hervorgehoben);
    m_grName->setFocus();
    m_grName->setzen(z->text(Name));
    if (m_startnrAb)
        m_startnrAb->setzen(z->text(Snrab));
}

void Gruppenmaske::Gruppe_neu_Click()
{
    ++LetzteGruppenzeile;
    ++AnzahlGruppenzeilen;
    const QString schluessel = QStringLiteral("T%1").arg(LetzteGruppenzeile);
    ++HoechsteGruppenId;
    zeileFuellen(m_tabelle->zeileAnhaengen(schluessel), Gruppenzeile{QString(), QString(), 0, HoechsteGruppenId});
    GruppenzeileNaechste = schluessel;
    GrTabelle_Click();
    m_grName->setFocus();
}

void Gruppenmaske::Gruppe_entfernen_Click()
{
    if (GruppenzeileAktiv.isEmpty())
        return;
    m_tabelle->entfernen(GruppenzeileAktiv);
    --AnzahlGruppenzeilen;
    GruppenzeileAktiv.clear(); // before the name box empties, so no row takes the empty text
    m_grName->setzen(QString());
    m_entfernen->setEnabled(false);
    m_grName->setEnabled(false);
}

void Gruppenmaske::verschieben(int richtung)
{
    if (GruppenzeileAktiv.isEmpty())
        return;
    const int i = m_tabelle->position(GruppenzeileAktiv);
    const int j = i + richtung;
    if (i < 0 || j < 0 || j >= m_tabelle->anzahl())
        return;
    QTreeWidgetItem* a = m_tabelle->zeileAn(i);
    QTreeWidgetItem* b = m_tabelle->zeileAn(j);
    for (int s = Name; s <= Id; ++s) {
        const QString t = a->text(s);
        a->setText(s, b->text(s));
        b->setText(s, t);
    }
    GruppenzeileNaechste = m_tabelle->schluessel(b);
    GrTabelle_Click();
}

std::vector<Gruppenzeile> Gruppenmaske::zeilenLesen() const
{
    std::vector<Gruppenzeile> zeilen;
    for (int i = 0; i < m_tabelle->anzahl(); ++i) {
        const QTreeWidgetItem* z = m_tabelle->zeileAn(i);
        zeilen.push_back({z->text(Name), z->text(Snrab), z->text(Anzahl).toInt(), z->text(Id).toInt()});
    }
    return zeilen;
}

void Gruppenmaske::speichern()
{
    const std::vector<Gruppenzeile> zeilen = zeilenLesen();
    if (const auto a = GruppenPruefen(zeilen, m_ps)) {
        Meldung(a->titel, a->text, a->symbol);
        return;
    }
    try {
        GruppenSchreiben(*zustand().BewerbVerbindung, zeilen, m_ps);
    } catch (const Datenbankfehler& e) {
        Meldung(TitelSpeichernNichtMoeglich,
                QStringLiteral("Die Gruppen konnten nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n") +
                    e.text(),
                Meldungssymbol::Ausrufezeichen);
        return;
    }
    verwerfen();
}

void PSGruppenAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<Gruppenmaske>(f, true), QStringLiteral("PSGruppen"),
                     QStringLiteral("Gruppen bearbeiten"));
}

void TeamGruppenAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<Gruppenmaske>(f, false), QStringLiteral("TeamGruppen"),
                     QStringLiteral("Gruppen bearbeiten"));
}
