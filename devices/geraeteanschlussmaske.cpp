#include "devices/geraeteanschlussmaske.h"

#include "app/maske.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/geraeteziel.h"
#include "devices/onlinezeit.h"
#include "devices/uebergangene.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {

// The title of the timing screen on show, with what the device road has to say about the file.
QString titel(Torvida& fenster)
{
    const Geraetesteuerung& g = fenster.geraete();
    if (const Geraetezeit* t = g.wartendeZeit()) {
        Geraetezeit gezeigt = *t;
        gezeigt.startnr = KursStartnummer(fenster.zustand(), *t);
        return Zeiterfassungstitel(fenster.zustand()) + QStringLiteral(" – Zeit wartet, bis die Datei frei ist: ")
               + Geraetezeitangabe(gezeigt);
    }
    return Zeiterfassungstitel(fenster.zustand(), g.speicherfehler());
}

// Every time the notice holds unseen and every entry walked to, in one box, each kind under its own
// heading: he has been shown them, so they count as seen.
void UngeseheneZeitenMelden(Torvida& fenster)
{
    Geraetesteuerung& g = fenster.geraete();
    // A line held for a place that can no longer come is listed as one to type, not as waiting.
    g.gehalteneOhneZukunftAufgeben();
    // What the file holds now for the runs of the device times: typed since, or their racer moved.
    g.dateiAbgleichen();
    const Verworfenliste::Schliesstext s = g.verworfen().schliesstext();
    if (s.text.isEmpty())
        return;
    Meldung(s.titel, s.text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    g.zeitenGesehen();
}

} // namespace

bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen)
{
    Geraetesteuerung& g = fenster.geraete();
    // A time still waiting for the file is tried once more before the devices go.
    g.wartendeAufgeben();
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
    // Without the devices no time comes to remind him of those not stored: his own click says them
    // all at once. A lost device disconnects without a box, its times stay in the notice.
    if (e.ausgang == Verbindungsausgang::Getrennt && !g.geraeteereignis())
        UngeseheneZeitenMelden(fenster);
    return e.ausgang != Verbindungsausgang::Abgelehnt;
}

void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen)
{
    a.verbindungVerloren = [&fenster, &knopf, trennen = std::move(trennen)](const QString& text) {
        if (knopf.text() != u"Trennen")
            return;
        // A device event: a time still waiting goes to the notice, and the disconnect shows no box.
        trennen();
        fenster.titelSetzen(QStringLiteral("Zeiterfassung – ") + text);
    };
    fenster.geraete().speicherfehlerVergessen();
    a.titelAuffrischen = [&fenster] { fenster.titelSetzen(titel(fenster)); };
}

void ZeiterfassungstitelNachziehen(Torvida& fenster)
{
    // The notice follows the file as the title does, with devices and without.
    fenster.geraete().hinweisNachziehen();
    // Offline the title is the disconnect's (a lost device names itself there).
    if (!fenster.zustand().ZeiterfassungOnline)
        return;
    const QString jetzt = titel(fenster);
    if (fenster.titel() != jetzt)
        fenster.titelSetzen(jetzt);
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

constexpr int Abstand = 30; // twips between the screen's controls and the band
// Lines in sight at most: many more would push the window past the screen; they scroll.
constexpr int MaxSichtbar = 6;

} // namespace

Zeitverworfenanzeige::Zeitverworfenanzeige(Torvida& fenster, QWidget* maske, const QString& name, int links, int breite)
    : QFrame(maske), m_torvida(fenster), m_links(links), m_breite(breite)
{
    Platzieren(this, name, links, Maskenhoehe + Abstand, breite, 435, Arial(9));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    // The lines scroll inside the band, on its own colour; the keys stay with the screen's boxes.
    m_rollen = new QScrollArea(this);
    m_rollen->setObjectName(name + QStringLiteral("Liste"));
    m_rollen->setFrameShape(QFrame::NoFrame);
    m_rollen->setFocusPolicy(Qt::NoFocus);
    m_rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rollen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rollen->setWidgetResizable(false);
    m_rollen->viewport()->setAutoFillBackground(false);
    m_text = new QLabel(m_rollen);
    m_text->setObjectName(name + QStringLiteral("Text"));
    m_text->setFont(Arial(9));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setWordWrap(true);
    m_rollen->setWidget(m_text);
    m_text->setAutoFillBackground(false);
    m_knopf = Knopf(this, name + QStringLiteral("Gesehen"), QStringLiteral("Gesehen"), breite - 1380, 30, 1260, 375);
    connect(m_knopf, &QPushButton::clicked, this, [this] { m_torvida.geraete().verworfenGesehen(); });
    hide();
    // The device road's list reaches the notice of the screen on show; the screen empties the hooks
    // as it goes. What is still unseen from before shows once the screen has its place.
    fenster.geraete().anschluss.verworfenGeaendert = [anzeige = QPointer<Zeitverworfenanzeige>(this)] {
        if (anzeige)
            anzeige->auffrischen();
    };
    fenster.geraete().ungeseheneLaden();
    if (!fenster.geraete().verworfen().leer())
        QTimer::singleShot(0, this, [this] { auffrischen(); });
}

Zeitverworfenanzeige::~Zeitverworfenanzeige() { platzGeben(); }

void Zeitverworfenanzeige::auffrischen()
{
    // Each time it is drawn, its device times say what the file holds for their runs now.
    m_torvida.geraete().dateiAbgleichen(true);
    const QStringList zeilen = m_torvida.geraete().verworfen().zeilen();
    if (zeilen.isEmpty()) {
        m_text->clear();
        hide();
        platzGeben();
        return;
    }
    m_text->setText(zeilen.join(u'\n'));
    // A band of its own below the screen's controls: the screen, its area and if need be the
    // window grow by the band while it shows, so that it covers nothing it reports on. As high as
    // the lines need, wrapped ones too, up to `MaxSichtbar` lines; beyond, the list scrolls.
    const int zeile = m_text->fontMetrics().lineSpacing();
    const int hoechstens = MaxSichtbar * zeile;
    const auto hoeheBei = [&](int breite) {
        return std::max(m_text->heightForWidth(breite), static_cast<int>(zeilen.size()) * zeile);
    };
    const int textBreite = Twips(m_breite - 1500);
    int breite = textBreite;
    int textHoehe = hoeheBei(breite);
    const bool rollen = textHoehe > hoechstens;
    if (rollen) {
        breite -= m_rollen->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_rollen);
        textHoehe = hoeheBei(breite);
    }
    const int hoehe = std::max(Twips(435), std::min(textHoehe, hoechstens) + Twips(75));
    const int oben = Twips(Maskenhoehe + Abstand);
    setGeometry(Twips(m_links), oben, Twips(m_breite), hoehe);
    m_knopf->move(Twips(m_breite - 1380), (hoehe - Twips(375)) / 2);
    platzNehmen(oben + hoehe + Twips(Abstand));
    show();
    raise();
    // The scroll bar set here, not once the event loop comes round: the text is as wide as the
    // room beside it.
    m_rollen->setVerticalScrollBarPolicy(rollen ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_rollen->setGeometry(Twips(60), Twips(30), textBreite, hoehe - Twips(60));
    m_text->resize(breite, std::max(textHoehe, m_rollen->height()));
    // The newest in sight; the wheel moves by lines.
    m_rollen->verticalScrollBar()->setSingleStep(zeile);
    m_rollen->verticalScrollBar()->setValue(m_rollen->verticalScrollBar()->maximum());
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

QString Zeitverworfenanzeige::text() const { return m_text->text(); }

void ZeitVerworfenMelden(Torvida& fenster, const Geraetezeit& t, const QString& grund)
{
    fenster.geraete().geraetezeitVerworfen(ZeitablageText(t, grund));
}

void HinweisSchliessen(Torvida& fenster)
{
    UngeseheneZeitenMelden(fenster);
    fenster.geraete().verworfenGesehen();
}

void GetippteZeitenNennen(Torvida& fenster, const QStringList& getippt, const QStringList& gewandert)
{
    for (const QString& zeile : getippt)
        fenster.geraete().zeitVerworfen(zeile);
    for (const QString& zeile : gewandert)
        fenster.geraete().auswahlVerworfen(zeile);
}
