#include "devices/geraeteanschlussmaske.h"

#include "app/maske.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/onlinezeit.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {

// The title of the timing screen on show, with what the device road has to say about the file.
QString titel(Torvida& fenster)
{
    const Geraetesteuerung& g = fenster.geraete();
    if (const Geraetezeit* t = g.wartendeZeit())
        return Zeiterfassungstitel(fenster.zustand()) + QStringLiteral(" – Zeit wartet, bis die Datei frei ist: ")
               + Geraetezeitangabe(*t);
    return Zeiterfassungstitel(fenster.zustand(), g.speicherfehler());
}

} // namespace

bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen)
{
    Geraetesteuerung& g = fenster.geraete();
    // A time still waiting for the file is tried once more before the devices go; the notice goes
    // with a closing screen, so the operator is told here as well (his own click, no device event).
    const QStringList aufgegeben = g.wartendeAufgeben();
    Verbindungsmaske m;
    m.team = team;
    m.verbinden = knopf.text() == u"Verbinden";
    m.warnen = [](const QString& titel, const QString& text) {
        Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    };
    m.eingabeZeigen = eingabeZeigen;
    m.streckeFreigeben = [&g](const QString& strecke) { g.streckeBelegtSetzen(strecke, false); };
    const Verbindungsergebnis e = ZeitmessungVerbinden(fenster.zustand(), g, m);
    if (e.ausgang != Verbindungsausgang::Abgelehnt) {
        fenster.titelSetzen(titel(fenster));
        knopf.setText(e.ausgang == Verbindungsausgang::Verbunden ? QStringLiteral("Trennen")
                                                                 : QStringLiteral("Verbinden"));
    }
    if (!aufgegeben.isEmpty())
        Meldung(QStringLiteral("Speichern nicht möglich"),
                (aufgegeben.size() == 1
                     ? QStringLiteral("Diese Gerätezeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n")
                     : QStringLiteral("Diese Gerätezeiten wurden nicht gespeichert, bitte von Hand eintragen:\n\n"))
                    + aufgegeben.join(u'\n'),
                Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    return e.ausgang != Verbindungsausgang::Abgelehnt;
}

void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen)
{
    a.verbindungVerloren = [&fenster, &knopf, trennen = std::move(trennen)](const QString& text) {
        if (knopf.text() != u"Trennen")
            return;
        // A device event: a time still waiting goes to the notice, without a box.
        fenster.geraete().wartendeAufgeben();
        trennen();
        fenster.titelSetzen(QStringLiteral("Zeiterfassung – ") + text);
    };
    fenster.geraete().speicherfehlerVergessen();
    a.titelAuffrischen = [&fenster] { fenster.titelSetzen(titel(fenster)); };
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
constexpr int Abstand = 30; // twips between the screen's controls and the band

} // namespace

Zeitverworfenanzeige::Zeitverworfenanzeige(Torvida& fenster, QWidget* maske, const QString& name, int links, int breite)
    : QFrame(maske), m_links(links), m_breite(breite)
{
    Platzieren(this, name, links, Maskenhoehe + Abstand, breite, 435, Arial(9));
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
    // Unreadable lines and device times the file could not take reach the notice of the screen on
    // show; the screen empties the hooks as it goes.
    Zeiterfassungsanschluss& a = fenster.geraete().anschluss;
    a.zeileUnlesbar = [anzeige = QPointer<Zeitverworfenanzeige>(this)](const QString& z) {
        if (anzeige)
            anzeige->unlesbar(z);
    };
    a.zeitNichtGespeichert = [anzeige = QPointer<Zeitverworfenanzeige>(this)](const QString& text) {
        if (anzeige)
            anzeige->zeigen(text);
    };
}

Zeitverworfenanzeige::~Zeitverworfenanzeige() { platzGeben(); }

void Zeitverworfenanzeige::zeigen(const QString& zeile)
{
    m_unlesbar = 0;
    m_zeilen << zeile;
    anzeigen();
}

void Zeitverworfenanzeige::unlesbar(const QString& zeile)
{
    // A run of unreadable lines (noise on the line) is counted on one line of its own.
    if (m_unlesbar > 0 && !m_zeilen.isEmpty())
        m_zeilen.removeLast();
    ++m_unlesbar;
    m_zeilen << (m_unlesbar == 1
                     ? QStringLiteral("Zeile nicht lesbar: %1").arg(zeile)
                     : QStringLiteral("Zeile nicht lesbar: %1 (%2 Zeilen in Folge)").arg(zeile).arg(m_unlesbar));
    anzeigen();
}

void Zeitverworfenanzeige::anzeigen()
{
    while (m_zeilen.size() > MaxVerworfen)
        m_zeilen.removeFirst();
    m_text->setText(m_zeilen.join(u'\n'));
    // A band of its own below the screen's controls: the screen, its area and if need be the
    // window grow by the band while it shows, so that it covers nothing it reports on. As high as
    // the lines need, wrapped ones too.
    const int textBreite = Twips(m_breite - 1500);
    const int textHoehe = std::max(m_text->heightForWidth(textBreite),
                                   static_cast<int>(m_zeilen.size()) * m_text->fontMetrics().lineSpacing());
    const int hoehe = std::max(Twips(435), textHoehe + Twips(75));
    const int oben = Twips(Maskenhoehe + Abstand);
    setGeometry(Twips(m_links), oben, Twips(m_breite), hoehe);
    m_text->setGeometry(Twips(60), Twips(30), textBreite, hoehe - Twips(60));
    m_knopf->move(Twips(m_breite - 1380), (hoehe - Twips(375)) / 2);
    platzNehmen(oben + hoehe + Twips(Abstand));
    show();
    raise();
}

void Zeitverworfenanzeige::platzNehmen(int hoehe)
{
    QWidget* maske = parentWidget();
    if (!maske)
        return;
    if (!m_flaeche) {
        m_flaeche = maske->parentWidget();
        m_maskeVorher = maske->height();
        m_flaecheVorher = m_flaeche ? m_flaeche->height() : 0;
    }
    maske->resize(maske->width(), std::max(m_maskeVorher, hoehe));
    if (!m_flaeche)
        return;
    m_flaeche->resize(m_flaeche->width(), std::max(m_flaecheVorher, hoehe));
    QWidget* w = window();
    if (w == maske || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    m_fenster = w;
    const int fehlt = m_flaeche->mapTo(w, QPoint(0, m_flaeche->height())).y() - w->height();
    if (fehlt > 0) {
        m_fensterGewachsen += fehlt;
        w->resize(w->width(), w->height() + fehlt);
    }
}

void Zeitverworfenanzeige::platzGeben()
{
    if (auto* maske = parentWidget(); maske && m_flaeche)
        maske->resize(maske->width(), m_maskeVorher);
    if (m_flaeche)
        m_flaeche->resize(m_flaeche->width(), m_flaecheVorher);
    if (m_fenster && m_fensterGewachsen > 0 && !(m_fenster->windowState() & Qt::WindowMaximized))
        m_fenster->resize(m_fenster->width(),
                          std::max(m_fenster->minimumHeight(), m_fenster->height() - m_fensterGewachsen));
    m_fensterGewachsen = 0;
    m_flaeche.clear();
    m_fenster.clear();
}

void Zeitverworfenanzeige::gesehen()
{
    m_zeilen.clear();
    m_unlesbar = 0;
    m_text->clear();
    hide();
    platzGeben();
}

QString Zeitverworfenanzeige::text() const { return m_text->text(); }

void ZeitVerworfenMelden(Torvida& fenster, Zeitverworfenanzeige& anzeige, const Geraetezeit& t, const QString& grund)
{
    const QString zeile = ZeitablageText(t, grund);
    fenster.geraete().zeitVerworfen(zeile);
    anzeige.zeigen(zeile);
}
