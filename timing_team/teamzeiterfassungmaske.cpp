#include "timing_team/teamzeiterfassungmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "app/zeittext.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/geraeteverbindung.h"
#include "devices/onlinezeit.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"
#include "timing_team/laeuferergebnis.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor Rot(255, 0, 0);
const QColor Blau(0, 0, 255);
const QColor Hellrot(255, 219, 219);
const QColor Hellblau(219, 219, 255);
const QColor Siegergruen(0, 255, 0);
const QString Ungueltig = QStringLiteral("Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");
const QString TitelNichtGespeichert = QStringLiteral("Speichern nicht möglich");

QColor fensterfarbe() { return QPalette().color(QPalette::Base); }
QColor eingabefarbe() { return QPalette().color(QPalette::ToolTipBase); }
QColor knopffarbe() { return QPalette().color(QPalette::Button); }

void hintergrund(QWidget* w, const QColor& farbe, const QColor& schrift = QColor())
{
    QPalette p = w->palette();
    for (auto rolle : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(rolle, farbe);
    if (schrift.isValid())
        for (auto rolle : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(rolle, schrift);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A time box's colour of state. Disabled, in a locked race, it looks like the outcome boxes
// beside it, whatever colour it had.
void zeitfeldHintergrund(QWidget* w, const QColor& farbe)
{
    hintergrund(w, farbe);
    QPalette p = w->palette();
    const QPalette system = QApplication::palette();
    for (auto rolle : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(QPalette::Disabled, rolle, system.color(QPalette::Disabled, rolle));
    w->setPalette(p);
}

QLabel* label(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe, const QFont& schrift,
              Qt::Alignment ausrichtung = Qt::AlignHCenter | Qt::AlignTop)
{
    QLabel* l = Beschriftung(eltern, name, QString(), links, oben, breite, hoehe);
    l->setFont(schrift);
    l->setAlignment(ausrichtung);
    return l;
}

QFrame* rahmen(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe)
{
    return Rahmen(eltern, name, QString(), links, oben, breite, hoehe);
}

Auswahlbox* combo(QWidget* eltern, const QString& name, int links, int oben, int breite, const QFont& schrift)
{
    Auswahlbox* c = Auswahl(eltern, name, {}, links, oben, breite, 330);
    c->setFont(schrift);
    EintragZuBuchstabeVerbinden(*c);
    // Racer and outcome are stored as chosen: an entry walked to counts once left, so that a key
    // pressed in passing changes no result.
    c->erstBeimVerlassenSetzen(true);
    return c;
}

// The course-swap picture: the two course colours crossed by a double arrow.
QPixmap wechselbild()
{
    QPixmap bild(19, 19);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.fillRect(1, 1, 8, 17, Rot);
    p.fillRect(10, 1, 8, 17, Blau);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 9, 14, 9);
    p.drawLine(4, 9, 7, 6);
    p.drawLine(4, 9, 7, 12);
    p.drawLine(14, 9, 11, 6);
    p.drawLine(14, 9, 11, 12);
    return bild;
}

QChar seitenbuchstabe(int s) { return s == 1 ? u'l' : u'r'; }

// A write that failed: the step was rolled back, the screen shows what is stored.
void nichtGespeichert(const QString& was, const Datenbankfehler& fehler)
{
    Meldung(TitelNichtGespeichert,
            was + QStringLiteral(" wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n") + fehler.text(),
            Meldungssymbol::Fehler);
}

// Shown once the frames show the new state: a race open again whose team has raced on (stored),
// or why a step stored nothing (a locked race, one changed elsewhere).
void pruefenZeigen(const QString& hinweis, bool abgelehnt = false)
{
    if (!hinweis.isEmpty())
        Meldung(abgelehnt ? TitelNichtGespeichert : Programmtitel, hinweis, Meldungssymbol::Ausrufezeichen);
}

} // namespace

void ErgcodeListeFuellen(Torvidazustand& z, Auswahlbox& auss)
{
    QStringList e{QStringLiteral(" "), QStringLiteral("NaS"), QStringLiteral("NiZ"), QStringLiteral("Dis")};
    if (z.Bewerbsart != BewerbsartKDL)
        e << QStringLiteral("1:0") << QStringLiteral("1:1") << QStringLiteral("0:1");
    e << QStringLiteral("Zeit") << QStringLiteral("LöZt");
    auss.clear();
    auss.addItems(e);
    auss.auswahlSetzen(z.ZeiterfassungOnline ? 0 : z.ZeitIndex);
}

void TeamZeiterfassungAnzeigen(Torvida& f)
{
    Torvidazustand& z = f.zustand();
    if (!z.BewerbVerbindung)
        return; // the menu item is enabled only with a file open
    z.AnzahlRennen = 0;
    // The screen this one replaces takes nothing more over while it goes.
    if (auto* vorher = qobject_cast<TeamZeiterfassungMaske*>(f.aktiveMaske()))
        vorher->anhalten();
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<TeamZeiterfassungMaske>(f), QStringLiteral("TeamZeiterfassung"),
                     Zeiterfassungstitel(z));
}

TeamZeiterfassungMaske::TeamZeiterfassungMaske(Torvida& f) : Maske(f) {}

TeamZeiterfassungMaske::~TeamZeiterfassungMaske()
{
    // The call-backs point into this screen. Once discarded it has taken them back itself, and
    // those now set may be a reopened screen's.
    if (m_bereit) {
        zustand().ZeiterfassungAnzeige = {};
        fenster().geraete().anschluss = {};
    }
}

TeamZeiterfassungMaske::Zelle& TeamZeiterfassungMaske::zelle(int f, int k, int s)
{
    return m_rahmen.at(static_cast<size_t>(f - 1)).zellen.at(static_cast<size_t>(k - 1)).at(static_cast<size_t>(s - 1));
}

int TeamZeiterfassungMaske::paare() const { return zustand().Anzahlstarter == 5 ? 5 : 4; }

void TeamZeiterfassungMaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_verbinden = Knopf(this, "TeamVerbinden",
                        z.ZeiterfassungOnline ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"), 240, 140);
    connect(m_verbinden, &QPushButton::clicked, this, [this] { verbindenKlick(); });
    m_comEingabe = Eingabe(this, "COMEingabe", 1750, 140, 2300);
    m_comEingabe->hide();
    m_heatRennen = Auswahl(this, QStringLiteral("HeatRennen"), {}, 4200, 140, 5415, 330, false);
    // A typed telegram reaches the course's USB line handler as if that timer had sent it.
    auto* eingabeRot = Knopf(this, "COMEingabe_r", QStringLiteral("Eingabe rot"), 9750, 140, 1200);
    auto* eingabeBlau = Knopf(this, "COMEingabe_b", QStringLiteral("Eingabe blau"), 11080, 140, 1200);
    for (auto [knopf, timer] : {std::pair{eingabeRot, &fenster().geraete().TimyUSB_r},
                                std::pair{eingabeBlau, &fenster().geraete().TimyUSB_b}}) {
        knopf->hide();
        connect(knopf, &QPushButton::clicked, this,
                [this, timer = timer] { emit timer->zeileEmpfangen(m_comEingabe->text()); });
    }
    auto* schliessen = Knopf(this, "TeamZeiterfassung_verwerfen", QStringLiteral("Schließen (Esc)"), 12480, 140);
    m_hoch = Knopf(this, "Heatnachoben", QStringLiteral("▲"), 14160, 740, 615, 615, true);
    m_runter = Knopf(this, "Heatnachunten", QStringLiteral("▼"), 14160, 8080, 615, 615, true);
    for (QPushButton* k : {m_hoch, m_runter})
        k->setFont(Arial(16, true));
    connect(schliessen, &QPushButton::clicked, this, [this] { verwerfen(); });
    connect(m_hoch, &QPushButton::clicked, this, [this] { hochKlick(); });
    connect(m_runter, &QPushButton::clicked, this, [this] { runterKlick(); });
    m_heatRennen->beiAuswahl = [this] { heatRennenKlick(); };

    rahmenBauen(1);
    rahmenBauen(2);
    m_heatAnzahl = label(this, QStringLiteral("HeatAnzahl"), 5088, 8760, 4000, 375, Arial(9, true));
    m_verworfen = new Zeitverworfenanzeige(fenster(), this, QStringLiteral("TeamZeitVerworfen"), 240, 13695);

    try {
        RennlisteLaden(z);
    } catch (const Datenbankfehler& fehler) {
        // The screen opens without races; the file is left as it was.
        z.Rennliste.clear();
        z.AnzahlRennen = 0;
        Meldung(Programmtitel, fehler.text(), Meldungssymbol::Fehler);
    }
    QStringList titel;
    for (const TeamRennen& e : z.Rennliste)
        titel << e.bezeichnung;
    m_heatRennen->addItems(titel); // at once: one by one, thousands of races take long

    m_ereignisseAktiv = false;
    for (Rahmen& r : m_rahmen)
        for (int k = 0; k < paare(); ++k)
            for (Zelle& c : r.zellen[static_cast<size_t>(k)])
                ErgcodeListeFuellen(z, *c.auss);
    m_ereignisseAktiv = true;

    z.ZeiterfassungAnzeige = {[this] { auswahlNeuFuellen(); }, [this] { rahmenZeigen(); }};
    {
        const QSignalBlocker sperre(m_heatRennen);
        m_heatRennen->auswahlSetzen(z.AktuellesRennen);
    }
    m_bereit = true;
    heatRennenKlick();
    if (z.AnzahlRennen == 1)
        m_rahmen[1].rahmen->hide();
    geraeteAnschliessen();
    // Closed while connected: connect again once the screen is up.
    if (z.WiederVerbinden && !z.ZeiterfassungOnline)
        QTimer::singleShot(0, this, [this] { verbindenKlick(); });
}

void TeamZeiterfassungMaske::geraeteAnschliessen()
{
    Torvidazustand& z = zustand();
    Zeiterfassungsanschluss& a = fenster().geraete().anschluss;
    a.zeitfeldMarkieren = [this, &z] { zeitfeldMarkieren(z.AktuellesRennen); };
    a.laufzeitZeigen = [this](const QString& feldname, const QString& text) { laufzeitZeigen(feldname, text); };
    NavigationLeihen(a, *m_heatRennen, *m_hoch, *m_runter);
    a.zeitSpeichern = [this](const QString& kurs, int startnr, double zeit) {
        geraetezeitAblegen(kurs, startnr, zeit);
    };
    // The racers on show, frames top to bottom and in each pair the left one first, with the
    // course their colour shows: a Microgate start names only the start number.
    a.kontextErgaenzen = [this, &z](Telegrammkontext& k) {
        for (int f = 1; f <= 2; ++f) {
            const int i = z.AktuellesRennen + f - 1;
            if (i < 0 || i >= z.AnzahlRennen || i >= static_cast<int>(z.Rennliste.size()))
                continue;
            const TeamRennen& r = z.Rennliste[static_cast<size_t>(i)];
            const Rennanzeige& anz = anzeige(f);
            for (int p = 0; p < paare() && p < static_cast<int>(anz.kurs.size()); ++p)
                for (int s = 0; s < 2; ++s) {
                    const QString& nr = (s == 0 ? r.startnr1 : r.startnr2)[static_cast<size_t>(p)];
                    k.angezeigteLaeufer.push_back(
                        {nr.trimmed().toInt(), anz.kurs[static_cast<size_t>(p)][static_cast<size_t>(s)] == u'r'
                                                   ? QStringLiteral("r")
                                                   : QStringLiteral("b")});
                }
        }
    };
    VerbindungsverlustLeihen(a, fenster(), *m_verbinden, [this] { zeitmessungVerbinden(); });
}

void TeamZeiterfassungMaske::verbindenKlick()
{
    zustand().WiederVerbinden = false;
    zeitmessungVerbinden();
}

void TeamZeiterfassungMaske::zeitmessungVerbinden()
{
    Torvidazustand& z = zustand();
    const auto eingabeZeigen = [this](bool sichtbar) {
        for (const char* name : {"COMEingabe", "COMEingabe_r", "COMEingabe_b"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setVisible(sichtbar);
    };
    if (!VerbindenUmschalten(fenster(), *m_verbinden, true, eingabeZeigen))
        return;
    // The empty result cells default to " " while connected and "Zeit" while not.
    for (int f = 1; f <= 2; ++f)
        if (z.AktuellesRennen + f - 1 < z.AnzahlRennen)
            heatAnzeigen(f, z.AktuellesRennen + f - 1);
    m_ereignisseAktiv = true;
    zeitfeldMarkieren(z.AktuellesRennen);
}

void TeamZeiterfassungMaske::geraetezeitAblegen(const QString& kurs, int startnr, double zeit)
{
    Torvidazustand& z = zustand();
    // Each course has its own target race, so a red time is never lost to the blue course's.
    const int ziel = kurs == u"r" ? z.AutoRennenRot : z.AutoRennenBlau;
    const Geraetezeit t{kurs, startnr, zeit};
    // Times being typed into other cells of the frames survive the redisplay.
    const std::vector<Getippt> getippt = offeneZeitfelder();
    const int rennen = z.AktuellesRennen;
    const Zeitablage ablage = OnlineZeitTeam(z, ziel, t);
    if (!ablage.gespeichert()) {
        // No box from a device event: the notice band says it.
        ZeitVerworfenMelden(fenster(), *m_verworfen, t, ablage.grund);
        if (!ablage.neuGelesen)
            return;
    }
    m_ereignisseAktiv = false;
    rahmenNeuZeigen();
    if (z.AktuellesRennen == rennen)
        for (const Getippt& g : getippt)
            getipptZurueck(g);
    m_ereignisseAktiv = true;
}

void TeamZeiterfassungMaske::rahmenBauen(int f)
{
    Rahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    const int y0 = paare() == 5 ? 120 : 240;
    r.rahmen = rahmen(this, QStringLiteral("FrameHeat%1").arg(f), 240, f == 1 ? 720 : 4820, 13695, 3855);
    hintergrund(r.rahmen, Qt::white);
    // A click on a locked box, a label or the bare frame takes the cursor out of the box that had
    // it, so that what is typed next changes no race.
    r.rahmen->setFocusPolicy(Qt::ClickFocus);
    r.rennen = label(r.rahmen, QStringLiteral("Heat%1Rennen").arg(f), 2280, y0, 9255, 375, Arial(14, true));
    r.wechsel = label(r.rahmen, QStringLiteral("Heat%1Color").arg(f), 70, 90, 0, 0, Arial(9));
    r.wechsel->resize(19, 19); // the picture's own size
    r.wechsel->setPixmap(wechselbild());
    r.wechsel->setCursor(Qt::PointingHandCursor);
    r.wechsel->installEventFilter(this);
    for (int s = 1; s <= 2; ++s) {
        const auto i = static_cast<size_t>(s - 1);
        r.teamRahmen[i] = rahmen(r.rahmen, QStringLiteral("FrameHeat%1Team%2").arg(f).arg(seitenbuchstabe(s)),
                                 s == 1 ? 360 : 7080, y0 + 480, 6255, 735);
        hintergrund(r.teamRahmen[i], knopffarbe());
        r.team[i] = label(r.teamRahmen[i], QStringLiteral("Heat%1Team%2").arg(f).arg(seitenbuchstabe(s)), 70, 70, 6115,
                          595, Arial(12, true), Qt::AlignCenter);
    }
    for (int k = 1; k <= paare(); ++k) {
        const int t = y0 + 1320 + 360 * (k - 1);
        auto& zellen = r.zellen[static_cast<size_t>(k - 1)];
        // Created from left to right, which is also the tab order: left racer, outcome, time, the
        // pair result, then the right time, outcome and racer. So Tab leads from time to time.
        auto zelle = [&](int s, int laeuferLinks, int aussLinks, int zeitLinks) {
            Zelle& c = zellen[static_cast<size_t>(s - 1)];
            const QChar sb = seitenbuchstabe(s);
            auto laeufer = [&] {
                c.laeufer = combo(r.rahmen, QStringLiteral("Heat%1Teilnehmer%2%3").arg(f).arg(k).arg(sb), laeuferLinks,
                                  t, 4080, Arial(9, true));
                c.laeufer->beiAuswahl = [this, f, k, s] { laeuferKlick(f, k, s); };
            };
            auto auss = [&] {
                c.auss = combo(r.rahmen, QStringLiteral("Heat%1Auss%2%3").arg(f).arg(k).arg(sb), aussLinks, t, 750,
                               Arial(9));
                c.auss->setEnabled(false);
                c.auss->beiAuswahl = [this, f, k, s] { aussKlick(f, k, s); };
            };
            auto zeit = [&] {
                c.zeit = Eingabe(r.rahmen, Zeitfeldname(f, k, s), zeitLinks, t, 735, 285, 7, Zeichenfilter::Zeit);
                c.zeit->setAlignment(Qt::AlignRight);
                c.zeit->setProperty("zelle", QVariant::fromValue(QPoint(f * 10 + k, s)));
                c.zeit->ganzAuswaehlenBeimBetreten(true);
                // After the box has handled its own loss of focus, so that one sent back to it
                // (an unreadable time) gets a working cursor.
                c.zeit->beiFokusverlust = [this, feld = c.zeit] { zeitfeldVerlassen(feld); };
                connect(c.zeit, &QLineEdit::textEdited, this, [this] { m_unlesbarGemeldet = false; });
            };
            if (s == 1) {
                laeufer();
                auss();
                zeit();
            } else {
                zeit();
                auss();
                laeufer();
            }
        };
        zelle(1, 360, 4545, 5400);
        r.erg[static_cast<size_t>(k - 1)] =
            label(r.rahmen, QStringLiteral("Heat%1Erg%2").arg(f).arg(k), 6360, t, 975, 285, Arial(10, true));
        zelle(2, 9255, 8400, 7560);
    }
    const int T = y0 + 1320 + 360 * paare();
    r.teamzeit[0] = label(r.rahmen, QStringLiteral("Heat%1Zeitl").arg(f), 5160, T + 50, 975, 285, Arial(10));
    r.punkte = label(r.rahmen, QStringLiteral("Heat%1Erg").arg(f), 6360, T, 975, 375, Arial(14, true));
    r.teamzeit[1] = label(r.rahmen, QStringLiteral("Heat%1Zeitr").arg(f), 7560, T + 50, 975, 285, Arial(10));
}

void TeamZeiterfassungMaske::heatRennenKlick()
{
    Torvidazustand& z = zustand();
    if (!m_bereit)
        return;
    m_ereignisseAktiv = false;
    const int gewaehlt = m_heatRennen->currentIndex();
    if (z.AnzahlRennen == 0 || gewaehlt < 0) {
        for (Rahmen& r : m_rahmen)
            r.rahmen->hide();
        m_hoch->setEnabled(false);
        m_runter->setEnabled(false);
        heatAnzahlAnzeigen();
        m_ereignisseAktiv = true;
        return;
    }
    z.AktuellesRennen = gewaehlt == z.AnzahlRennen - 1 && gewaehlt > 0 ? z.AnzahlRennen - 2 : gewaehlt;
    {
        const QSignalBlocker sperre(m_heatRennen);
        m_heatRennen->setCurrentIndex(z.AktuellesRennen);
    }
    m_rahmen[0].rahmen->show();
    heatAnzeigen(1, z.AktuellesRennen);
    if (z.AktuellesRennen + 1 < z.AnzahlRennen) {
        m_rahmen[1].rahmen->show();
        heatAnzeigen(2, z.AktuellesRennen + 1);
    } else {
        m_rahmen[1].rahmen->hide();
    }
    heatAnzahlAnzeigen();
    m_ereignisseAktiv = true;
    m_hoch->setEnabled(z.AktuellesRennen != 0);
    m_runter->setEnabled(z.AktuellesRennen < z.AnzahlRennen - 2);
}

void TeamZeiterfassungMaske::hochKlick()
{
    const int i = m_heatRennen->currentIndex();
    if (i > 0)
        m_heatRennen->auswahlSetzen(i - 1);
}

void TeamZeiterfassungMaske::runterKlick()
{
    const int i = m_heatRennen->currentIndex();
    if (i < zustand().AnzahlRennen - 1)
        m_heatRennen->auswahlSetzen(i + 1);
}

void TeamZeiterfassungMaske::auswahlNeuFuellen()
{
    Torvidazustand& z = zustand();
    // The race in frame 1, which the list read anew may have moved.
    const int vorher = z.AktuellesRennen;
    {
        QStringList titel;
        for (int i = 0; i < z.AnzahlRennen; ++i)
            titel << z.Rennliste[static_cast<size_t>(i)].bezeichnung;
        const QSignalBlocker sperre(m_heatRennen);
        m_heatRennen->eintraegeAngleichen(titel);
    }
    const bool aktiv = m_ereignisseAktiv;
    m_heatRennen->auswahlSetzen(vorher);
    m_ereignisseAktiv = aktiv;
}

void TeamZeiterfassungMaske::rahmenZeigen()
{
    const Torvidazustand& z = zustand();
    m_rahmen[1].rahmen->setVisible(z.AktuellesRennen + 1 < z.AnzahlRennen);
}

void TeamZeiterfassungMaske::heatAnzahlAnzeigen()
{
    try {
        m_heatAnzahl->setText(HeatAnzahlText(zustand()));
    } catch (const Datenbankfehler&) {
        // Only the counter: it keeps its last figure, the failing step has said why.
    }
}

void TeamZeiterfassungMaske::rahmenNeuZeigen()
{
    const Torvidazustand& z = zustand();
    for (int f = 1; f <= 2; ++f) {
        const int rennindex = z.AktuellesRennen + f - 1;
        if (rennindex >= 0 && rennindex < z.AnzahlRennen && rennindex < static_cast<int>(z.Rennliste.size()))
            heatAnzeigen(f, rennindex);
    }
    heatAnzahlAnzeigen();
}

void TeamZeiterfassungMaske::heatAnzeigen(int f, int rennindex)
{
    Torvidazustand& z = zustand();
    Rahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    m_ereignisseAktiv = false;
    Rennanzeige a;
    try {
        a = RennanzeigeBerechnen(z, rennindex, f);
    } catch (const Datenbankfehler& fehler) {
        Meldung(Programmtitel, fehler.text(), Meldungssymbol::Fehler);
        return;
    }
    if (a.penaltyUngueltig)
        TextAlsZeit(z.Penaltyzeit, true); // its warning; the penalty counts 0
    z.Rennliste[static_cast<size_t>(rennindex)].erledigt = a.wertung.komplett;

    r.rennen->setText(a.titel);
    r.team[0]->setText(a.team1);
    r.team[1]->setText(a.team2);
    for (int k = 0; k < static_cast<int>(a.paare.size()); ++k) {
        const auto kk = static_cast<size_t>(k);
        for (int s = 0; s < 2; ++s) {
            const Laeuferfeld& lf = a.paare[kk][static_cast<size_t>(s)];
            Zelle& c = r.zellen[kk][static_cast<size_t>(s)];
            if (lf.handeingabeErledigt)
                z.Handeingabefeld.clear();
            c.laeufer->clear();
            c.laeufer->addItems(lf.laeufer);
            c.laeufer->auswahlSetzen(lf.laeuferIndex);
            hintergrund(c.laeufer, a.kurs[kk][static_cast<size_t>(s)] == u'r' ? Rot : Blau, Qt::white);
            c.auss->auswahlSetzen(lf.ergcode);
            c.auss->setEnabled(a.paarAktiv[kk]);
            c.zeit->setText(lf.zeittext);
            c.laufzeit.clear();
            c.zeit->setReadOnly(lf.zeitGesperrt);
            c.zeit->setEnabled(a.paarAktiv[kk]);
            c.farbe = lf.eingabefarbe ? Zeitfeldfarbe::Andere : Zeitfeldfarbe::Normal;
            zeitfeldHintergrund(c.zeit, lf.eingabefarbe ? eingabefarbe() : fensterfarbe());
        }
        r.erg[kk]->setText(a.wertung.paare[kk].text);
    }
    r.teamzeit[0]->setText(ZeitAlsText(a.wertung.teamzeit1));
    r.teamzeit[1]->setText(ZeitAlsText(a.wertung.teamzeit2));
    r.punkte->setText(a.wertung.punktetext());
    r.wechsel->setVisible(a.wechselSichtbar);
    r.wechsel->setEnabled(a.wechselAktiv);
    for (int s = 0; s < 2; ++s)
        hintergrund(r.teamRahmen[static_cast<size_t>(s)], a.wertung.siegerSeite == s + 1 ? Siegergruen : knopffarbe());
    r.anzeige = std::move(a);
    zeitfeldMarkieren(f == 1 ? rennindex : rennindex - 1);
}

void TeamZeiterfassungMaske::zeitfeldFaerben(Zelle& c, Zeitfeldfarbe farbe)
{
    c.farbe = farbe;
    switch (farbe) {
    case Zeitfeldfarbe::Rot: zeitfeldHintergrund(c.zeit, Hellrot); break;
    case Zeitfeldfarbe::Blau: zeitfeldHintergrund(c.zeit, Hellblau); break;
    case Zeitfeldfarbe::Normal: zeitfeldHintergrund(c.zeit, fensterfarbe()); break;
    case Zeitfeldfarbe::Andere: break;
    }
}

void TeamZeiterfassungMaske::zeitfeldMarkieren(int erster)
{
    Torvidazustand& z = zustand();
    std::vector<Zeitfeldstand> felder;
    std::vector<Zelle*> zellen;
    for (int f = 1; f <= 2; ++f) {
        const int rennindex = erster + f - 1;
        // Online only the races on show count; offline every box loses a target colour.
        const bool vorhanden = rennindex >= 0 && rennindex < z.AnzahlRennen;
        if (z.ZeiterfassungOnline && !vorhanden)
            continue;
        Rahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
        const TeamRennen* e = vorhanden ? &z.Rennliste[static_cast<size_t>(rennindex)] : nullptr;
        for (int k = 1; k <= paare(); ++k)
            for (int s = 1; s <= 2; ++s) {
                Zelle& c = zelle(f, k, s);
                Zeitfeldstand st;
                st.schluessel = QStringLiteral("%1%2%3").arg(f).arg(k).arg(seitenbuchstabe(s));
                st.rennindex = rennindex;
                st.ergcode = c.auss->currentIndex();
                st.leer = c.zeit->text().isEmpty();
                st.nurLaufzeit = !c.laufzeit.isEmpty() && c.zeit->text() == c.laufzeit;
                if (e && static_cast<int>(r.anzeige.kurs.size()) >= k)
                    st.kurs = r.anzeige.kurs[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)];
                if (e)
                    st.startnr = (s == 1 ? e->startnr1 : e->startnr2)[static_cast<size_t>(k - 1)].toInt();
                st.farbe = c.farbe;
                felder.push_back(st);
                zellen.push_back(&c);
            }
    }
    ZeitfeldMarkieren(z, felder);
    for (size_t i = 0; i < felder.size(); ++i)
        if (felder[i].farbe != zellen[i]->farbe)
            zeitfeldFaerben(*zellen[i], felder[i].farbe);
}

void TeamZeiterfassungMaske::laufzeitZeigen(const QString& feldname, const QString& text)
{
    for (int f = 1; f <= 2; ++f)
        for (int k = 1; k <= paare(); ++k)
            for (int s = 1; s <= 2; ++s) {
                Zelle& c = zelle(f, k, s);
                if (c.zeit->objectName() != feldname)
                    continue;
                // Cleared, the running time gives way to what is stored; a stored or typed time stays.
                if (!text.isEmpty()) {
                    c.zeit->setText(text);
                } else if (c.zeit->text() == c.laufzeit || c.zeit->text().isEmpty()) {
                    const auto& paare = m_rahmen[static_cast<size_t>(f - 1)].anzeige.paare;
                    const auto kk = static_cast<size_t>(k - 1);
                    c.zeit->setText(kk < paare.size() ? paare[kk][static_cast<size_t>(s - 1)].zeittext : QString());
                }
                c.laufzeit = text;
                return;
            }
}

void TeamZeiterfassungMaske::laeuferKlick(int f, int k, int s)
{
    Torvidazustand& z = zustand();
    if (!m_ereignisseAktiv)
        return;
    m_ereignisseAktiv = false;
    const int rennindex = z.AktuellesRennen + f - 1;
    Rahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    const QString text = zelle(f, k, s).laeufer->currentText();
    int id = 0;
    for (const TeamMitglied& m : s == 1 ? r.anzeige.mitglieder1 : r.anzeige.mitglieder2)
        if (m.text == text) {
            id = m.id_teilnehmer;
            break;
        }
    QString hinweis;
    bool abgelehnt = false;
    try {
        hinweis = LaeuferSetzen(z, rennindex, s, k, id, &abgelehnt);
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Die Läuferwahl"), fehler);
    }
    rahmenNeuZeigen();
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
}

void TeamZeiterfassungMaske::aussKlick(int f, int k, int s)
{
    Torvidazustand& z = zustand();
    if (!m_ereignisseAktiv)
        return;
    m_ereignisseAktiv = false;
    const int rennindex = z.AktuellesRennen + f - 1;
    Zelle& c = zelle(f, k, s);
    const TeamRennen& e = z.Rennliste.at(static_cast<size_t>(rennindex));
    Laeufereingabe ein{rennindex, s, k, Eingabeart::Ergebniscode, c.auss->currentIndex(), 0};
    QString hinweis;
    bool abgelehnt = false;
    try {
        if (ein.index == ErgLoeschen && GeraetezeitLesen(*z.BewerbVerbindung, e, s, k) != 0
            && Sicherheitsfrage(QStringLiteral("Zeit löschen"),
                                QStringLiteral("Wollen Sie die elektrisch gemessene Zeit wirklich löschen?\n\n"
                                               "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!"))
                   != Antwort::Ja) {
            c.auss->auswahlSetzen(ErgGeraetezeit);
            m_ereignisseAktiv = true;
            return;
        }
        if (ein.index == z.ZeitIndex) {
            // The box opens for typing; the display keeps it open while the racer has no row.
            c.zeit->setReadOnly(false);
            if (c.zeit->isEnabled())
                c.zeit->setFocus();
            z.Handeingabefeld = c.zeit->objectName();
        }
        const Speicherergebnis erg = LaeuferergebnisSpeichern(z, ein);
        hinweis = erg.abgelehnt.isEmpty() ? erg.hinweis : erg.abgelehnt;
        abgelehnt = !erg.abgelehnt.isEmpty();
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Das Ergebnis"), fehler);
    }
    rahmenNeuZeigen();
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
}

TeamZeiterfassungMaske::Uebernahme TeamZeiterfassungMaske::zeitVerlassen(int f, int k, int s)
{
    Torvidazustand& z = zustand();
    Zelle& c = zelle(f, k, s);
    // A box left as shown is no step: it would store the file's own value, or refuse it.
    if (c.zeit->isReadOnly() || !c.zeit->isModified() || !m_ereignisseAktiv)
        return Uebernahme::Erledigt;
    m_ereignisseAktiv = false;
    const int rennindex = z.AktuellesRennen + f - 1;
    const auto zeit = c.zeit->text().trimmed().isEmpty() ? std::optional<double>(0.0) : ZeitLesen(c.zeit->text());
    if (!zeit) {
        // Nothing stored changes; the box keeps what was typed and gets the cursor back for a
        // correction, so the typed time is not lost.
        unlesbarMelden();
        c.zeit->setFocus(Qt::OtherFocusReason);
        c.zeit->selectAll();
        m_ereignisseAktiv = true;
        return Uebernahme::Unlesbar;
    }
    Uebernahme ergebnis = Uebernahme::Erledigt;
    QString hinweis;
    bool abgelehnt = false;
    bool belegt = false;
    const QString getippt = c.zeit->text();
    try {
        const Speicherergebnis erg =
            LaeuferergebnisSpeichern(z, {rennindex, s, k, Eingabeart::GetippteZeit, c.auss->currentIndex(), *zeit});
        hinweis = erg.abgelehnt.isEmpty() ? erg.hinweis : erg.abgelehnt;
        abgelehnt = !erg.abgelehnt.isEmpty();
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Die Zeit"), fehler);
        ergebnis = Uebernahme::Fehlgeschlagen;
        belegt = fehler.art() == Datenbankfehler::Art::Belegt;
    }
    c.zeit->setModified(false);
    rahmenNeuZeigen();
    if (belegt && c.zeit->isEnabled() && !c.zeit->isReadOnly()) {
        // The other station's step held the file: the time stays typed, to be taken over again.
        c.zeit->setText(getippt);
        c.zeit->setModified(true);
        c.zeit->setFocus(Qt::OtherFocusReason);
        c.zeit->selectAll();
    }
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
    return ergebnis;
}

void TeamZeiterfassungMaske::unlesbarMelden()
{
    // A click on another control both leaves the box and acts: one message for both.
    if (m_unlesbarGemeldet)
        return;
    m_unlesbarGemeldet = true;
    Meldung(Programmtitel, Ungueltig, Meldungssymbol::Ausrufezeichen);
    QTimer::singleShot(0, this, [this] { m_unlesbarGemeldet = false; });
}

TeamZeiterfassungMaske::Uebernahme TeamZeiterfassungMaske::zeitfeldVerlassen(QWidget* feld)
{
    // The box carries its frame and pair as 10 f + k, its side as 1 or 2.
    const QPoint ort = feld->property("zelle").toPoint();
    return zeitVerlassen(ort.x() / 10, ort.x() % 10, ort.y());
}

std::vector<TeamZeiterfassungMaske::Getippt> TeamZeiterfassungMaske::offeneZeitfelder() const
{
    auto offen = [this](Textfeld* feld) {
        return feld && feld->property("zelle").isValid() && feld->isModified() && !feld->isReadOnly()
               && feld->isEnabled() && feld->isVisibleTo(this);
    };
    std::vector<Getippt> felder;
    auto* fokus = qobject_cast<Textfeld*>(focusWidget());
    if (offen(fokus))
        felder.push_back({fokus, fokus->text()});
    for (const Rahmen& r : m_rahmen)
        for (const auto& paar : r.zellen)
            for (const Zelle& c : paar)
                if (c.zeit != fokus && offen(c.zeit))
                    felder.push_back({c.zeit, c.zeit->text()});
    return felder;
}

void TeamZeiterfassungMaske::getipptZurueck(const Getippt& g)
{
    if (!g.feld || !g.feld->isEnabled() || g.feld->isReadOnly() || (g.feld->isModified() && g.feld->text() == g.text))
        return;
    g.feld->setText(g.text);
    g.feld->setModified(true);
}

bool TeamZeiterfassungMaske::eingabeUebernehmen()
{
    // Every typed time is taken over, not only the one with the cursor. Storing one shows its
    // frame again from the file, so each of the others gets its text back before its turn.
    const std::vector<Getippt> getippt = offeneZeitfelder();
    OffeneAuswahlUebernehmen(*this);
    for (size_t i = 0; i < getippt.size(); ++i) {
        getipptZurueck(getippt[i]);
        if (!getippt[i].feld || getippt[i].feld->isReadOnly() || !getippt[i].feld->isEnabled())
            continue;
        if (zeitfeldVerlassen(getippt[i].feld) != Uebernahme::Erledigt) {
            // The rest stay typed, to be taken over with the one mended.
            for (size_t j = i + 1; j < getippt.size(); ++j)
                getipptZurueck(getippt[j]);
            return false;
        }
    }
    return true;
}

void TeamZeiterfassungMaske::laufWechseln(int f)
{
    Torvidazustand& z = zustand();
    const int rennindex = z.AktuellesRennen + f - 1;
    Rahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    QString abgelehnt;
    try {
        abgelehnt = LaufWechseln(z, rennindex);
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Der Bahnwechsel"), fehler);
        return;
    }
    if (!abgelehnt.isEmpty()) {
        // Nothing stored: both frames show the races as the file holds them now.
        const bool aktiv = m_ereignisseAktiv;
        rahmenNeuZeigen();
        m_ereignisseAktiv = aktiv;
        pruefenZeigen(abgelehnt, true);
        return;
    }
    // Only the colours follow; results and the frame stay as shown.
    const QString& lauf = z.Rennliste[static_cast<size_t>(rennindex)].lauf;
    for (int k = 1; k <= static_cast<int>(r.anzeige.kurs.size()); ++k)
        for (int s = 1; s <= 2; ++s) {
            const QChar kurs = SlotKurs(lauf, z.Startreihenfolge, s, k);
            r.anzeige.kurs[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)] = kurs;
            hintergrund(zelle(f, k, s).laeufer, kurs == u'r' ? Rot : Blau, Qt::white);
        }
    zeitfeldMarkieren(z.AktuellesRennen);
}

bool TeamZeiterfassungMaske::eventFilter(QObject* ziel, QEvent* ereignis)
{
    for (int f = 1; f <= 2; ++f)
        if (ziel == m_rahmen[static_cast<size_t>(f - 1)].wechsel && ereignis->type() == QEvent::MouseButtonRelease) {
            if (m_rahmen[static_cast<size_t>(f - 1)].wechsel->isEnabled())
                laufWechseln(f);
            return true;
        }
    return Maske::eventFilter(ziel, ereignis);
}

void TeamZeiterfassungMaske::verwerfen()
{
    Torvidazustand& z = zustand();
    if (z.AktiveMaske != u"TeamZeiterfassung") {
        fenster().titelSetzen(QString());
        return;
    }
    // A typed time is taken over before the screen goes. One that cannot be read or stored keeps
    // the screen (Esc, the close button); closing everything goes on once it has been said.
    if (!eingabeUebernehmen() && !m_allesSchliessen)
        return;
    fenster().titelSetzen(QString());
    m_ereignisseAktiv = false;
    m_bereit = false;
    z.ZeiterfassungAnzeige = {};
    // Disconnects without the click: `WiederVerbinden` stays for the next build.
    if (m_verbinden->text() == u"Trennen")
        zeitmessungVerbinden();
    fenster().geraete().anschluss = {};
    fenster().titelSetzen(QString());
    schliessen();
}
