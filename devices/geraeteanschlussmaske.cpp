#include "devices/geraeteanschlussmaske.h"

#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/onlinezeit.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen)
{
    Geraetesteuerung& g = fenster.geraete();
    Verbindungsmaske m;
    m.team = team;
    m.verbinden = knopf.text() == u"Verbinden";
    m.warnen = [](const QString& titel, const QString& text) {
        Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    };
    m.eingabeZeigen = eingabeZeigen;
    m.streckeFreigeben = [&g](const QString& strecke) { g.streckeBelegtSetzen(strecke, false); };
    const Verbindungsergebnis e = ZeitmessungVerbinden(fenster.zustand(), g, m);
    if (e.ausgang == Verbindungsausgang::Abgelehnt)
        return false;
    fenster.titelSetzen(Zeiterfassungstitel(fenster.zustand(), g.speicherfehler()));
    knopf.setText(e.ausgang == Verbindungsausgang::Verbunden ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"));
    return true;
}

void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen)
{
    a.verbindungVerloren = [&fenster, &knopf, trennen = std::move(trennen)](const QString& text) {
        if (knopf.text() != u"Trennen")
            return;
        trennen();
        fenster.titelSetzen(QStringLiteral("Zeiterfassung – ") + text);
    };
    fenster.geraete().speicherfehlerVergessen();
    a.speicherfehlerZeigen = [&fenster](const QString& grund) {
        fenster.titelSetzen(Zeiterfassungstitel(fenster.zustand(), grund));
    };
}

void LaufzeitfelderLeihen(Zeiterfassungsanschluss& a, QWidget& maske)
{
    // The screen looks among its own controls; it empties `a` before it goes.
    a.laufzeitZeigen = [&maske](const QString& feldname, const QString& text) {
        if (auto* feld = maske.findChild<QLineEdit*>(feldname))
            feld->setText(text);
    };
}

void NavigationLeihen(Zeiterfassungsanschluss& a, QComboBox& auswahl, QWidget& hoch, QWidget& runter)
{
    a.auswahlIndex = [&auswahl] { return auswahl.currentIndex(); };
    a.navigationFreigeben = [&auswahl, &hoch, &runter](const Navigationsfreigabe& f) {
        hoch.setEnabled(f.hoch);
        runter.setEnabled(f.runter);
        auswahl.setEnabled(f.auswahl);
    };
}

namespace {

// The last lines only: a device that keeps sending what has no place must not fill the screen.
constexpr int MaxVerworfen = 3;

} // namespace

Zeitverworfenanzeige::Zeitverworfenanzeige(QWidget* eltern, const QString& name, int links, int unten, int breite)
    : QFrame(eltern), m_links(links), m_unten(unten), m_breite(breite)
{
    Platzieren(this, name, links, unten - 435, breite, 435, Arial(9));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    m_text = Beschriftung(this, name + QStringLiteral("Text"), QString(), 60, 30, breite - 1500, 375);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setWordWrap(true);
    m_knopf = Knopf(this, name + QStringLiteral("Gesehen"), QStringLiteral("Gesehen"), breite - 1380, 30, 1260, 375);
    connect(m_knopf, &QPushButton::clicked, this, [this] { gesehen(); });
    hide();
}

void Zeitverworfenanzeige::zeigen(const QString& zeile)
{
    m_zeilen << zeile;
    while (m_zeilen.size() > MaxVerworfen)
        m_zeilen.removeFirst();
    m_text->setText(m_zeilen.join(u'\n'));
    // Standing on the screen's bottom edge, over the heat counter, and growing upwards by a line for
    // each further time: the screen has no free strip that would hold more, and it must be seen.
    const int hoehe = std::max(435, static_cast<int>(m_zeilen.size()) * 240 + 75);
    setGeometry(TwipsRect(m_links, m_unten - hoehe, m_breite, hoehe));
    m_text->setGeometry(TwipsRect(60, 30, m_breite - 1500, hoehe - 60));
    m_knopf->move(Twips(m_breite - 1380), Twips((hoehe - 375) / 2));
    show();
    raise();
}

void Zeitverworfenanzeige::gesehen()
{
    m_zeilen.clear();
    m_text->clear();
    hide();
}

QString Zeitverworfenanzeige::text() const { return m_text->text(); }

void ZeitVerworfenMelden(Torvida& fenster, Zeitverworfenanzeige& anzeige, const Geraetezeit& t, const QString& grund)
{
    const QString zeile = ZeitablageText(t, grund);
    fenster.geraete().zeitVerworfen(zeile);
    anzeige.zeigen(zeile);
}
