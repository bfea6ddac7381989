#include "timing_ps/pszeiterfassungmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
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
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/zielfelder.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <exception>

#include <utility>

// A time box: selects its text on entry, lets only the characters of a time through, and reports
// losing the focus.
class Zeitfeld : public Textfeld {
public:
    explicit Zeitfeld(QWidget* eltern) : Textfeld(eltern, 7, Zeichenfilter::Zeit) {}
    // On every loss of the focus, whatever took it (Textfeld's beiFokusverlust skips boxes and menus).
    std::function<void()> beiJedemFokusverlust;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        Textfeld::focusInEvent(e);
        selectAll();
    }
    // A click that gives the box the focus selects the whole text, as entering it by key does.
    void mousePressEvent(QMouseEvent* e) override
    {
        m_geradeBetreten = !hasFocus();
        Textfeld::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Textfeld::mouseReleaseEvent(e);
        if (std::exchange(m_geradeBetreten, false))
            selectAll();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Textfeld::focusOutEvent(e);
        if (beiJedemFokusverlust)
            beiJedemFokusverlust();
    }

private:
    bool m_geradeBetreten = false;
};

// The course-swap picture: a 19 x 19 button face that reacts to a click.
class Bildknopf : public QLabel {
public:
    explicit Bildknopf(QWidget* eltern) : QLabel(eltern) {}
    std::function<void()> beiKlick;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && beiKlick)
            beiKlick();
    }
};

namespace {

const QString Maskenschluessel = QStringLiteral("PSZeiterfassung");
const QString TitelNichtGespeichert = QStringLiteral("Speichern nicht möglich");
const int RahmenOben[4] = {720, 2755, 4790, 6825};

// Picture 102: red half left, blue right; 105 the other way round. Two white arrows chase each other
// across the halves on a raised face.
QPixmap Wechselbild(int nummer)
{
    QPixmap bild(19, 19);
    bild.fill(QColor(192, 192, 192));
    QPainter p(&bild);
    const QColor rot(255, 0, 0), blau(0, 0, 255);
    p.fillRect(2, 2, 8, 15, nummer == 105 ? blau : rot);
    p.fillRect(10, 2, 7, 15, nummer == 105 ? rot : blau);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 18, 0);
    p.drawLine(0, 0, 0, 18);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, 18, 18, 18);
    p.drawLine(18, 1, 18, 18);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pfeil(Qt::white, 1.6);
    p.setPen(pfeil);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(4, 4, 11, 11), 210 * 16, 150 * 16);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(15.5, 5.5), QPointF(15.5, 10), QPointF(11.5, 8)}));
    p.drawPolygon(QPolygonF({QPointF(3.5, 13.5), QPointF(3.5, 9), QPointF(7.5, 11)}));
    return bild;
}

QLabel* beschriftung(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe,
                     const QFont& schrift, Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignTop)
{
    QLabel* l = Beschriftung(eltern, name, QString(), links, oben, breite, hoehe);
    l->setFont(schrift);
    l->setAlignment(ausrichtung);
    return l;
}

QFrame* rahmen(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe)
{
    QFrame* f = Rahmen(eltern, name, QString(), links, oben, breite, hoehe);
    f->setAutoFillBackground(true);
    return f;
}

// A colour of state; a disabled control keeps the look of a disabled one.
void hintergrund(QWidget* w, const QColor& farbe, QPalette::ColorRole rolle = QPalette::Window)
{
    QPalette p = w->palette();
    if (p.color(QPalette::Active, rolle) == farbe && p.color(QPalette::Inactive, rolle) == farbe)
        return;
    p.setColor(QPalette::Active, rolle, farbe);
    p.setColor(QPalette::Inactive, rolle, farbe);
    w->setPalette(p);
}

QColor farbe(Rahmenfarbe f, const QPalette& system)
{
    switch (f) {
    case Rahmenfarbe::Rot: return QColor(255, 0, 0);
    case Rahmenfarbe::Blau: return QColor(0, 0, 255);
    case Rahmenfarbe::Knopfflaeche: return system.color(QPalette::Button);
    case Rahmenfarbe::Gruen: return QColor(0, 255, 0);
    case Rahmenfarbe::Fenster: return system.color(QPalette::Base);
    case Rahmenfarbe::Tooltip: return system.color(QPalette::ToolTipBase);
    case Rahmenfarbe::HellRot: return QColor(255, 219, 219);
    case Rahmenfarbe::HellBlau: return QColor(219, 219, 255);
    }
    return {};
}

QString seitenbuchstabe(int seite) { return seite == 0 ? QStringLiteral("l") : QStringLiteral("r"); }

} // namespace

void PSZeiterfassungAnzeigen(Torvida& f)
{
    Torvidazustand& z = f.zustand();
    if (!z.BewerbVerbindung)
        return;
    z.AnzahlRennen = 0;
    // The screen this one replaces takes nothing more over while it goes.
    if (auto* vorher = qobject_cast<PSZeiterfassungsmaske*>(f.aktiveMaske()))
        vorher->anhalten();
    f.alleMaskenSchliessen();
    Heatlistenladung liste;
    try {
        liste = z.Bewerbsart == BewerbsartPS ? PSHeatlisteLaden(z) : KandarelHeatlisteLaden(*z.BewerbVerbindung);
    } catch (const Datenbankfehler& fehler) {
        liste.fehler = QStringLiteral("Die Heats können nicht gelesen werden.\n\n") + fehler.text();
    }
    if (!liste.fehler.isEmpty()) {
        Meldung(QStringLiteral("Zeiterfassung"), liste.fehler, Meldungssymbol::Information);
        return;
    }
    f.maskeEinsetzen(std::make_unique<PSZeiterfassungsmaske>(f, std::move(liste)), Maskenschluessel,
                     Zeiterfassungstitel(z));
}

PSZeiterfassungsmaske::PSZeiterfassungsmaske(Torvida& fenster, Heatlistenladung liste)
    : Maske(fenster), m_liste(std::move(liste))
{
}

PSZeiterfassungsmaske::~PSZeiterfassungsmaske()
{
    // Once discarded the screen has taken its call-backs back itself, and those now set may be a
    // reopened screen's.
    if (m_bereit)
        fenster().geraete().anschluss = {};
}

void PSZeiterfassungsmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    hide();
    // The penalty is read once per opening, so that an unreadable one is reported once and never
    // from inside a device event.
    const std::optional<std::int64_t> p = PSPenalty(z);
    if (!p)
        TextAlsZeit(z.Penaltyzeit, true);
    m_penalty = p.value_or(0);

    m_verbinden = Knopf(this, "PSVerbinden",
                        z.ZeiterfassungOnline ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"), 240, 140);
    connect(m_verbinden, &QPushButton::clicked, this, [this] { verbindenKlick(); });
    m_auswahl = Auswahl(this, QStringLiteral("PSHeatRennen"), {}, 4200, 140, 5415, 315, false);
    auto* schliessenKnopf = Knopf(this, "PSZeiterfassung_verwerfen", QStringLiteral("Schließen (Esc)"), 12480, 140);
    connect(schliessenKnopf, &QPushButton::clicked, this, [this] { verwerfen(); });
    m_hoch = Knopf(this, "PSHeatnachoben", QStringLiteral("▲"), 14160, 740, 615, 615);
    m_runter = Knopf(this, "PSHeatnachunten", QStringLiteral("▼"), 14160, 8060, 615, 615);
    m_hoch->setFont(Arial(16, true));
    m_runter->setFont(Arial(16, true));
    connect(m_hoch, &QPushButton::clicked, this, [this] { nachOben(); });
    connect(m_runter, &QPushButton::clicked, this, [this] { nachUnten(); });
    for (int n = 1; n <= 4; ++n)
        rahmenBauen(n);
    m_anzahl = beschriftung(this, QStringLiteral("PSHeatAnzahl"), 5088, 8745, 4000, 375, Arial(9, true),
                            Qt::AlignHCenter | Qt::AlignTop);

    z.AktuellesRennen = -1;
    z.Heatliste = std::move(m_liste.heats);
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    for (int i = 0; i < z.AnzahlRennen; ++i)
        m_auswahl->addItem(z.Heatliste[static_cast<size_t>(i)].bezeichnung);
    m_auswahl->beiAuswahl = [this] { heatAuswahl(); };
    z.ZeiterfassungAnzeige.auswahlNeuFuellen = [this] {
        m_neuFuellen = true;
        if (m_speichertiefe == 0)
            nachAnzeige();
    };
    z.ZeiterfassungAnzeige.rahmenZeigen = [this] {
        m_rahmenZeigen = true;
        if (m_speichertiefe == 0)
            nachAnzeige();
    };

    // Every outcome box starts at " " online, at "Zeit" offline; nothing is stored while filling.
    m_ereignisseAktiv = false;
    const int zeitIndex = z.ZeitIndex;
    for (auto& r : m_rahmen)
        for (auto& lauf : r.zelle)
            for (Zellwidgets& c : lauf)
                if (c.auss)
                    c.auss->auswahlSetzen(z.ZeiterfassungOnline ? 0 : zeitIndex);
    m_ereignisseAktiv = true;

    z.AktuellesRennen = PSFensteranfang(z.AnzahlRennen, m_liste.aktuell);
    {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->setCurrentIndex(z.AktuellesRennen);
    }
    m_bereit = true;
    heatAuswahl();
    rahmenSichtbarkeit();
    show();
    geraeteAnschliessen();
    // Closed while connected: connect again once the screen is up.
    if (z.WiederVerbinden && !z.ZeiterfassungOnline)
        QTimer::singleShot(0, this, [this] { verbindenKlick(); });
}

void PSZeiterfassungsmaske::geraeteAnschliessen()
{
    Torvidazustand& z = zustand();
    Zeiterfassungsanschluss& a = fenster().geraete().anschluss;
    a.zeitfeldMarkieren = [this] { zeitfeldMarkieren(); };
    LaufzeitfelderLeihen(a, *this);
    NavigationLeihen(a, *m_auswahl, *m_hoch, *m_runter);
    a.zeitSpeichern = [this](const QString& kurs, int startnr, double zeit) {
        geraetezeitAblegen(kurs, startnr, zeit);
    };
    // The heat that takes the next time names the racers of a difference line; the racers on show
    // name the course of a Microgate start.
    a.kontextErgaenzen = [this, &z](Telegrammkontext& k) {
        const auto eintrag = [&z](int i) -> const HeatEintrag* {
            return i >= 0 && i < z.AnzahlRennen && i < static_cast<int>(z.Heatliste.size())
                       ? &z.Heatliste[static_cast<size_t>(i)]
                       : nullptr;
        };
        if (const HeatEintrag* h = eintrag(z.AutoRennen)) {
            k.autoHeatVorhanden = true;
            k.autoStartnr1 = h->startnr1.trimmed().toInt();
            k.autoStartnr2 = h->startnr2.trimmed().toInt();
        }
        k.angezeigteLaeufer = PSAngezeigteLaeufer(z, m_bilder);
    };
    VerbindungsverlustLeihen(a, fenster(), *m_verbinden, [this] { zeitmessungVerbinden(); });
}

void PSZeiterfassungsmaske::verbindenKlick()
{
    zustand().WiederVerbinden = false;
    zeitmessungVerbinden();
}

void PSZeiterfassungsmaske::zeitmessungVerbinden()
{
    if (!VerbindenUmschalten(fenster(), *m_verbinden, false))
        return;
    gespeichertZeigen(1);
    m_ereignisseAktiv = true;
    zeitfeldMarkieren();
}

void PSZeiterfassungsmaske::geraetezeitAblegen(const QString& kurs, int startnr, double zeit)
{
    Torvidazustand& z = zustand();
    const bool eigeneDatei = z.Bewerbsart == BewerbsartPS;
    Verbindung& db = *z.BewerbVerbindung;
    std::optional<int> h;
    std::exception_ptr fehler;
    // A time being typed survives the redisplay, whether the device time is stored or refused.
    std::optional<Getippt> getippt = getipptMerken();
    {
        // The bracket engine's call-backs wait until the frames are shown again.
        Listenstand stand(*this);
        try {
            // The look-ups before the store share its transaction: one lock, and the commit comes
            // before anything is shown.
            Transaktion ablage(db);
            h = eigeneDatei ? OnlineZeitPS(z, z.AutoRennen, z.AutoLauf, {kurs, startnr, zeit})
                            : OnlineZeitKandarel(z, z.AutoRennen, z.AutoLauf, {kurs, startnr, zeit});
            ablage.bestaetigen();
            stand.behalten();
        } catch (const Datenbankfehler&) {
            fehler = std::current_exception();
        }
    }
    if (fehler) {
        // No box from a device event: the device road says it on the screen.
        const bool aktiv = m_ereignisseAktiv;
        gespeichertZeigen(1);
        m_ereignisseAktiv = false;
        if (getippt)
            getipptZurueck(*getippt);
        m_ereignisseAktiv = aktiv;
        std::rethrow_exception(fehler);
    }
    if (!h)
        return;
    m_ereignisseAktiv = false;
    // When the frames move on, the box of the time being typed would show another heat: it is
    // stored first, or, unreadable or refused, the frames wait for it (no box from a device event;
    // leaving the box says why).
    bool halten = false;
    if (getippt) {
        try {
            if (eigeneDatei ? PSWeiterblaettern(z, db, *h) : KandarelWeiterblaettern(z, db, *h, z.AutoLauf)) {
                halten = !getipptSpeichern(*getippt);
                if (!halten)
                    getippt.reset();
            }
        } catch (const Datenbankfehler&) {
            halten = true;
        }
        m_ereignisseAktiv = false;
    }
    try {
        // The redisplay reads under one shared lock and shows each frame once: moving on shows all
        // four, so a picker refilled for new heats does not show them before.
        Transaktion lesen(db);
        const bool weiter =
            !halten && (eigeneDatei ? PSWeiterblaettern(z, db, *h) : KandarelWeiterblaettern(z, db, *h, z.AutoLauf));
        const bool neuGefuellt = m_neuFuellen;
        m_bereit = !weiter;
        nachAnzeige();
        m_bereit = true;
        const int vorher = z.AktuellesRennen;
        if (weiter)
            nachUnten();
        if (z.AktuellesRennen == vorher && (weiter || !neuGefuellt)) {
            const int rahmen = *h - z.AktuellesRennen + 1;
            if (weiter && neuGefuellt)
                heatAuswahl();
            else if (rahmen >= 1 && rahmen <= 4)
                rahmenAnzeigen(rahmen);
            if (eigeneDatei)
                heatAnzahlAnzeigen();
        }
        lesen.bestaetigen();
    } catch (const Datenbankfehler&) {
        // The time is in the file; only showing it failed, and the next redisplay shows it.
        m_bereit = true;
    }
    if (getippt && !getipptZurueck(*getippt))
        qWarning("Zeiterfassung: getippte Zeit %s nicht mehr im Feld", qUtf8Printable(getippt->text));
    m_ereignisseAktiv = true;
}

std::optional<PSZeiterfassungsmaske::Zellort> PSZeiterfassungsmaske::getippteZelle() const
{
    // Only the box with the cursor can hold typed text; the others show what is stored or a
    // running time.
    const QWidget* fokus = focusWidget();
    for (int n = 1; n <= 4; ++n)
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s) {
                const Zeitfeld* feld = m_rahmen[static_cast<size_t>(n - 1)]
                                           .zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)]
                                           .zeit;
                if (!feld || feld != fokus)
                    continue;
                const PSZelle& gezeigt =
                    m_bilder[static_cast<size_t>(n - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
                if (feld->isReadOnly() || !feld->isEnabled() || feld->text() == gezeigt.text)
                    return std::nullopt;
                return Zellort{n, lauf, s};
            }
    return std::nullopt;
}

std::optional<PSZeiterfassungsmaske::Getippt> PSZeiterfassungsmaske::getipptMerken() const
{
    const Torvidazustand& z = zustand();
    const std::optional<Zellort> ort = getippteZelle();
    if (!ort)
        return std::nullopt;
    const int n = ort->rahmen, lauf = ort->lauf, s = ort->seite;
    const Zeitfeld* feld =
        m_rahmen[static_cast<size_t>(n - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)].zeit;
    const int i = m_bilder[static_cast<size_t>(n - 1)].heatindex;
    if (i < 0 || i >= static_cast<int>(z.Heatliste.size()))
        return std::nullopt;
    const HeatEintrag& e = z.Heatliste[static_cast<size_t>(i)];
    Getippt g;
    g.rahmen = n;
    g.lauf = lauf;
    g.seite = s;
    g.heat = e;
    g.id = s == 0 ? e.id_teilnehmer1 : e.id_teilnehmer2;
    g.text = feld->text();
    g.cursor = feld->cursorPosition();
    if (feld->hasSelectedText()) {
        g.auswahlAnfang = feld->selectionStart();
        g.auswahlLaenge = feld->selectionLength();
    }
    return g;
}

bool PSZeiterfassungsmaske::getipptZurueck(Getippt& g)
{
    const Torvidazustand& z = zustand();
    // The box that shows the racer's run now: the same one, or the other side when the racers
    // changed sides with the run complete.
    const auto gleicherHeat = [&g](const HeatEintrag& e) {
        return e.schluessel == g.heat.schluessel && e.id_gruppe == g.heat.id_gruppe
               && e.rundederletzten == g.heat.rundederletzten && e.umplatz == g.heat.umplatz
               && e.rennen == g.heat.rennen && e.bezeichnung == g.heat.bezeichnung;
    };
    Zeitfeld* feld = nullptr;
    for (int n : {g.rahmen, 1, 2, 3, 4}) {
        const int i = z.AktuellesRennen + n - 1;
        if (feld || m_bilder[static_cast<size_t>(n - 1)].heatindex != i || i < 0
            || i >= static_cast<int>(z.Heatliste.size()))
            continue;
        const HeatEintrag& e = z.Heatliste[static_cast<size_t>(i)];
        if (!gleicherHeat(e))
            continue;
        for (int s = 0; s < 2 && !feld; ++s)
            if ((s == 0 ? e.id_teilnehmer1 : e.id_teilnehmer2) == g.id) {
                feld = m_rahmen[static_cast<size_t>(n - 1)]
                           .zelle[static_cast<size_t>(g.lauf - 1)][static_cast<size_t>(s)]
                           .zeit;
                g.rahmen = n;
                g.seite = s;
            }
    }
    if (!feld || !feld->isVisibleTo(this) || !feld->isEnabled() || feld->isReadOnly())
        return false;
    feld->setText(g.text);
    feld->setModified(true);
    if (g.auswahlAnfang >= 0)
        feld->setSelection(g.auswahlAnfang, g.auswahlLaenge);
    else
        feld->setCursorPosition(g.cursor);
    if (!feld->hasFocus())
        feld->setFocus();
    return true;
}

bool PSZeiterfassungsmaske::getipptSpeichern(Getippt& g)
{
    // The frame shows the device's time first, so that the store step sees the opponent as stored.
    rahmenAnzeigen(g.rahmen);
    if (!getipptZurueck(g))
        return false;
    const auto& zellen = m_rahmen[static_cast<size_t>(g.rahmen - 1)].zelle[static_cast<size_t>(g.lauf - 1)];
    if (!ZeitLesen(zellen[static_cast<size_t>(g.seite)].zeit->text())
        || !ZeitLesen(zellen[static_cast<size_t>(1 - g.seite)].zeit->text()))
        return false;
    const std::optional<PSEingabe> e = eingabeLesen(g.rahmen, g.lauf, g.seite);
    return e && laufSpeichern(PSZeitRegeln(*e).auftrag, g.rahmen, false).has_value();
}

void PSZeiterfassungsmaske::rahmenBauen(int n)
{
    const Torvidazustand& z = zustand();
    Rahmenwidgets& r = m_rahmen[static_cast<size_t>(n - 1)];
    const QString h = QStringLiteral("PSHeat%1").arg(n);
    r.rahmen = rahmen(this, QStringLiteral("FramePSHeat%1").arg(n), 240, RahmenOben[n - 1], 13695, 1850);
    hintergrund(r.rahmen, Qt::white);
    r.rennen = beschriftung(r.rahmen, h + QStringLiteral("Rennen"), 2280, 120, 9255, 375, Arial(14, true),
                            Qt::AlignHCenter | Qt::AlignTop);
    r.color = new Bildknopf(r.rahmen);
    r.color->setObjectName(h + QStringLiteral("Color"));
    r.wechselBild = z.AnzeigeLaeufer == u"b" ? 105 : 102;
    r.color->setPixmap(Wechselbild(r.wechselBild));
    r.color->setGeometry(Twips(70), Twips(90), 19, 19);
    r.color->setToolTip(QStringLiteral("Kurse tauschen"));
    r.color->beiKlick = [this, n] {
        if (m_rahmen[static_cast<size_t>(n - 1)].color->isEnabled())
            kursTauschen(n);
    };
    for (int s = 0; s < 2; ++s) {
        const QString b = seitenbuchstabe(s);
        r.haelfte[s] = rahmen(r.rahmen, QStringLiteral("FramePSHeat%1Teilnehmera").arg(n) + b, s == 0 ? 360 : 8655, 600,
                              4680, 985);
        QFrame* innen = rahmen(r.haelfte[s], QStringLiteral("FramePSHeat%1Teilnehmeri").arg(n) + b, 70, 70, 4540, 845);
        innen->setAutoFillBackground(false);
        hintergrund(innen, palette().color(QPalette::Button));
        innen->setAutoFillBackground(true);
        r.startnr[s] = beschriftung(innen, h + QStringLiteral("Startnummer") + b, 140, 240, 500, 295, Arial(15, true),
                                    Qt::AlignHCenter | Qt::AlignTop);
        r.name[s] = beschriftung(innen, h + QStringLiteral("Teilnehmer") + b, 740, 170, 3800, 255, Arial(11, true));
        r.verein[s] = beschriftung(innen, h + QStringLiteral("Verein") + b, 740, 470, 3800, 255, Arial(10));
    }
    const int laeufe = z.Bewerbsart == BewerbsartPS ? z.Durchgaenge : 2;
    QStringList liste{" ", "NaS", "NiZ", "Dis"};
    if (z.Bewerbsart == BewerbsartPS)
        liste << "1:0"
              << "1:1"
              << "0:1";
    liste << "Zeit" << QStringLiteral("LöZt");
    int oben = laeufe == 1 ? 800 : 600;
    // Left to right across the row, which is also the tab order: time, Tab, time fills a pair.
    for (int lauf = 1; lauf <= laeufe; ++lauf, oben += 400) {
        auto& zellen = r.zelle[static_cast<size_t>(lauf - 1)];
        const auto auss = [&](int s) {
            Zellwidgets& c = zellen[static_cast<size_t>(s)];
            const QString name = QStringLiteral("%1Auss%2").arg(h).arg(lauf) + seitenbuchstabe(s);
            c.auss = Auswahl(r.rahmen, name, liste, s == 0 ? 5145 : 7800, oben, 750);
            c.auss->setEnabled(false);
            EintragZuBuchstabeVerbinden(*c.auss);
            // A key pressed in passing decides no heat: an entry walked to counts once left.
            c.auss->erstBeimVerlassenSetzen(true);
            c.auss->beiAuswahl = [this, n, lauf, s] { aussGewaehlt(n, lauf, s); };
        };
        const auto zeit = [&](int s) {
            Zellwidgets& c = zellen[static_cast<size_t>(s)];
            c.zeit = new Zeitfeld(r.rahmen);
            Platzieren(c.zeit, QStringLiteral("%1Zeit%2").arg(h).arg(lauf) + seitenbuchstabe(s), s == 0 ? 6000 : 6960,
                       oben, 735, 285, Arial(9));
            c.zeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            c.zeit->beiJedemFokusverlust = [this, n, lauf, s] { zeitVerlassen(n, lauf, s); };
        };
        auss(0);
        zeit(0);
        zeit(1);
        auss(1);
    }
    if (laeufe == 2) {
        oben = 1410;
        for (int s : {0, 1}) {
            const QString b = seitenbuchstabe(s);
            r.diff[s] = beschriftung(r.rahmen, h + QStringLiteral("Diff") + b, s == 0 ? 4725 : 7995, oben, 975, 285,
                                     Arial(10), (s == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            r.summe[s] = beschriftung(r.rahmen, h + QStringLiteral("Zeit") + b, s == 0 ? 5760 : 6960, oben, 975, 285,
                                      Arial(10), Qt::AlignCenter);
        }
        // The left difference lies over the corner of the left racer's half.
        r.diff[0]->raise();
    }
    r.hinweis =
        beschriftung(r.rahmen, h + QStringLiteral("Hinweis"), 2280, 1590, 9255, 225, Arial(9, true), Qt::AlignCenter);
}

void PSZeiterfassungsmaske::heatAuswahl()
{
    Torvidazustand& z = zustand();
    if (!m_bereit)
        return;
    m_ereignisseAktiv = false;
    z.AktuellesRennen = PSFensteranfang(z.AnzahlRennen, m_auswahl->currentIndex());
    if (m_auswahl->currentIndex() != z.AktuellesRennen) {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->setCurrentIndex(z.AktuellesRennen);
    }
    gespeichertZeigen(1);
    m_ereignisseAktiv = true;
    navigationSetzen();
}

void PSZeiterfassungsmaske::navigationSetzen()
{
    const Torvidazustand& z = zustand();
    const int i = m_auswahl->currentIndex();
    m_hoch->setEnabled(i != 0);
    m_runter->setEnabled(i < z.AnzahlRennen - 4);
}

void PSZeiterfassungsmaske::nachOben()
{
    if (m_auswahl->currentIndex() > 0)
        m_auswahl->auswahlSetzen(m_auswahl->currentIndex() - 1);
}

void PSZeiterfassungsmaske::nachUnten()
{
    if (m_auswahl->currentIndex() < zustand().AnzahlRennen - 3)
        m_auswahl->auswahlSetzen(m_auswahl->currentIndex() + 1);
}

void PSZeiterfassungsmaske::rahmenAnzeigen(int rahmen)
{
    Torvidazustand& z = zustand();
    m_ereignisseAktiv = false;
    const int heatindex = z.AktuellesRennen + rahmen - 1;
    if (heatindex < 0 || heatindex >= z.AnzahlRennen)
        return;
    // Typed text that was not taken over stays only until the frame is shown again.
    m_bilder[static_cast<size_t>(rahmen - 1)] = PSHeatRahmenBerechnen(z, rahmen, heatindex, m_penalty);
    bildZeigen(rahmen);
    zeitfeldMarkieren();
}

void PSZeiterfassungsmaske::bildZeigen(int n)
{
    const Heatrahmenbild& b = m_bilder[static_cast<size_t>(n - 1)];
    Rahmenwidgets& r = m_rahmen[static_cast<size_t>(n - 1)];
    const QPalette& system = palette();
    r.rennen->setText(b.rennen);
    r.hinweis->setText(b.hinweis);
    // Drawn only when it changes: a device time redisplays its frame while the next may be waiting.
    if (std::exchange(r.wechselBild, b.wechselBild) != b.wechselBild)
        r.color->setPixmap(Wechselbild(b.wechselBild));
    r.color->setVisible(b.wechselSichtbar);
    r.color->setEnabled(b.wechselAktiv);
    for (int s = 0; s < 2; ++s) {
        const PSSeite& seite = b.seite[static_cast<size_t>(s)];
        hintergrund(r.haelfte[s], farbe(seite.haelfte, system));
        r.startnr[s]->setText(seite.startnr);
        r.name[s]->setText(seite.name);
        r.verein[s]->setText(seite.verein);
        if (r.summe[s]) {
            r.summe[s]->setText(seite.summe);
            r.diff[s]->setText(seite.diff);
        }
    }
    for (int lauf = 0; lauf < 2; ++lauf)
        for (int s = 0; s < 2; ++s) {
            Zellwidgets& c = r.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)];
            if (!c.auss)
                continue;
            const PSZelle& zelle = b.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)];
            c.auss->setEnabled(zelle.aktiv);
            c.auss->auswahlSetzen(zelle.index);
            c.zeit->setText(zelle.text);
            c.zeit->setReadOnly(zelle.gesperrt);
            c.zeit->setEnabled(zelle.aktiv);
            hintergrund(c.zeit, farbe(zelle.hintergrund, system), QPalette::Base);
            hintergrund(c.zeit, farbe(zelle.schrift, system), QPalette::Text);
        }
}

void PSZeiterfassungsmaske::zeitfeldMarkieren()
{
    Torvidazustand& z = zustand();
    PSZeitfeldMarkieren(z, m_bilder, z.AktuellesRennen, [this](int n, int lauf, int s) {
        const Zellwidgets& c =
            m_rahmen[static_cast<size_t>(n - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
        return c.zeit ? c.zeit->text() : QString();
    });
    const QPalette& system = palette();
    for (int n = 0; n < 4; ++n)
        for (int lauf = 0; lauf < 2; ++lauf)
            for (int s = 0; s < 2; ++s)
                if (Zeitfeld* feld =
                        m_rahmen[static_cast<size_t>(n)].zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)].zeit)
                    hintergrund(feld,
                                farbe(m_bilder[static_cast<size_t>(n)]
                                          .zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)]
                                          .hintergrund,
                                      system),
                                QPalette::Base);
}

void PSZeiterfassungsmaske::heatAnzahlAnzeigen()
{
    const Torvidazustand& z = zustand();
    m_anzahl->setText(PSHeatAnzahlText(*z.BewerbVerbindung, z.GesamtzahlHeats));
}

void PSZeiterfassungsmaske::rahmenSichtbarkeit()
{
    const int anzahl = zustand().AnzahlRennen;
    for (int n = 2; n <= 4; ++n)
        m_rahmen[static_cast<size_t>(n - 1)].rahmen->setVisible(anzahl >= n);
}

void PSZeiterfassungsmaske::auswahlNeuFuellen()
{
    const Torvidazustand& z = zustand();
    const int vorher = m_auswahl->currentIndex();
    {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->clear();
        for (int i = 0; i < z.AnzahlRennen; ++i)
            m_auswahl->addItem(z.Heatliste[static_cast<size_t>(i)].bezeichnung);
    }
    m_auswahl->auswahlSetzen(vorher);
}

void PSZeiterfassungsmaske::nachAnzeige()
{
    if (m_neuFuellen) {
        m_neuFuellen = false;
        auswahlNeuFuellen();
    }
    if (m_rahmenZeigen) {
        m_rahmenZeigen = false;
        rahmenSichtbarkeit();
    }
}

std::optional<PSLaufergebnis> PSZeiterfassungsmaske::laufSpeichern(const PSLaufauftrag& auftrag, int rahmen)
{
    return laufSpeichern(auftrag, rahmen, true);
}

std::optional<PSLaufergebnis> PSZeiterfassungsmaske::laufSpeichern(const PSLaufauftrag& auftrag, int rahmen,
                                                                   bool melden)
{
    Torvidazustand& z = zustand();
    const bool aktiv = m_ereignisseAktiv;
    m_ereignisseAktiv = false;
    // What the screen shows of the file before the step: shown again when a refused step leaves
    // the file unreadable, so that nothing unstored looks stored.
    const Anzeigestand vorher{m_bilder, m_anzahl->text(), z.Heatliste};
    std::optional<PSLaufergebnis> erg;
    std::optional<Datenbankfehler> fehler;
    {
        Listenstand stand(*this);
        try {
            erg = PSLaufSpeichern(z, auftrag);
            stand.behalten();
        } catch (const Datenbankfehler& f) {
            fehler = f;
        }
    }
    if (fehler) {
        const bool gelesen = gespeichertZeigen(rahmen);
        if (!gelesen)
            vorherZeigen(vorher);
        if (melden)
            fehlertextZeigen(*fehler, gelesen);
    } else {
        gespeichertZeigen(rahmen);
        fenster().geraete().zeitGespeichert();
        if (melden && !erg->hinweis.isEmpty())
            Meldung(Programmtitel, erg->hinweis, Meldungssymbol::Ausrufezeichen);
    }
    m_ereignisseAktiv = aktiv;
    return erg;
}

PSZeiterfassungsmaske::Listenstand::Listenstand(PSZeiterfassungsmaske& m)
    : m_maske(m), m_liste(m.zustand().Heatliste), m_anzahl(m.zustand().AnzahlRennen)
{
    ++m_maske.m_speichertiefe;
}

PSZeiterfassungsmaske::Listenstand::~Listenstand()
{
    --m_maske.m_speichertiefe;
    if (m_behalten)
        return;
    // The bracket engine may have changed the list before the file refused the step; the file was
    // rolled back, so the list goes back to what the file holds.
    Torvidazustand& z = m_maske.zustand();
    z.Heatliste = std::move(m_liste);
    z.AnzahlRennen = m_anzahl;
    m_maske.m_neuFuellen = true;
    m_maske.m_rahmenZeigen = true;
}

bool PSZeiterfassungsmaske::gespeichertZeigen(int rahmen)
{
    m_ereignisseAktiv = false;
    bool gelesen = true;
    try {
        anzeigeAuffrischen(rahmen);
    } catch (const Datenbankfehler& f) {
        // The store step has said what went wrong. The frames not read again show what they
        // showed of the file before, never what was typed into them.
        qWarning("Zeiterfassung: %s", qUtf8Printable(f.text()));
        gelesen = false;
        const Torvidazustand& z = zustand();
        for (int n = rahmen; n <= 4; ++n)
            if (m_bilder[static_cast<size_t>(n - 1)].heatindex == z.AktuellesRennen + n - 1)
                bildZeigen(n);
    }
    nachAnzeige();
    return gelesen;
}

void PSZeiterfassungsmaske::vorherZeigen(const Anzeigestand& vorher)
{
    Torvidazustand& z = zustand();
    // Painting the outcome boxes stores nothing.
    m_ereignisseAktiv = false;
    m_bilder = vorher.bilder;
    z.Heatliste = vorher.liste;
    for (int n = 1; n <= 4; ++n)
        if (m_bilder[static_cast<size_t>(n - 1)].heatindex == z.AktuellesRennen + n - 1)
            bildZeigen(n);
    m_anzahl->setText(vorher.anzahl);
}

void PSZeiterfassungsmaske::fehlertextZeigen(const Datenbankfehler& fehler, bool gelesen)
{
    Meldung(TitelNichtGespeichert,
            (gelesen ? QStringLiteral("Die Zeit wurde nicht gespeichert; angezeigt ist, was in der Bewerbsdatei steht.")
                     : QStringLiteral("Die Zeit wurde nicht gespeichert; angezeigt ist, was zuletzt in der "
                                      "Bewerbsdatei stand (sie kann gerade nicht gelesen werden)."))
                + QStringLiteral("\n\n") + fehler.text(),
            Meldungssymbol::Ausrufezeichen);
}

void PSZeiterfassungsmaske::speicherfehlerMelden(const Datenbankfehler& fehler, int rahmen)
{
    fehlertextZeigen(fehler, gespeichertZeigen(rahmen));
}

void PSZeiterfassungsmaske::kursTauschen(int rahmen)
{
    Torvidazustand& z = zustand();
    const int i = z.AktuellesRennen + rahmen - 1;
    if (i < 0 || i >= z.AnzahlRennen)
        return;
    HeatEintrag& e = z.Heatliste[static_cast<size_t>(i)];
    const QString vorher = e.lauf;
    e.lauf = e.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    try {
        // psheats.lauf is the course of participant 1 as drawn: when the entry shows the racers
        // exchanged, that is the other course.
        const bool getauscht = PSHeatTeilnehmer1(*z.BewerbVerbindung, e) != e.id_teilnehmer1;
        const QString gespeichert = getauscht ? vorher : e.lauf;
        z.BewerbVerbindung->ausfuehren(
            QStringLiteral("update psheats set lauf=? where id_gruppe=? and rundederletzten=? and umplatz=? and "
                           "rennen=?"),
            {gespeichert, e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen});
    } catch (const Datenbankfehler& f) {
        e.lauf = vorher;
        gespeichertZeigen(rahmen);
        m_ereignisseAktiv = true;
        Meldung(TitelNichtGespeichert, QStringLiteral("Die Kurse wurden nicht getauscht.\n\n") + f.text(),
                Meldungssymbol::Ausrufezeichen);
        return;
    }
    rahmenAnzeigen(rahmen);
    m_ereignisseAktiv = true;
}

std::optional<PSEingabe> PSZeiterfassungsmaske::eingabeLesen(int rahmen, int lauf, int seite)
{
    Torvidazustand& z = zustand();
    Verbindung& v = *z.BewerbVerbindung;
    const auto& zellen = m_rahmen[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)];
    const Zellwidgets& eigen = zellen[static_cast<size_t>(seite)];
    const Zellwidgets& gegner = zellen[static_cast<size_t>(1 - seite)];
    // A time that cannot be read is reported and nothing is stored: the rows stay as they are.
    const std::optional<double> zeit = ZeitLesen(eigen.zeit->text());
    const std::optional<double> gegnerZeit = ZeitLesen(gegner.zeit->text());
    if (!zeit || !gegnerZeit) {
        TextAlsZeit(!zeit ? eigen.zeit->text() : gegner.zeit->text(), true);
        return std::nullopt;
    }
    PSEingabe e;
    e.kandarel = z.Bewerbsart != BewerbsartPS;
    e.modus = z.Moduszeiterfassung;
    e.durchgaenge = e.kandarel ? 2 : z.Durchgaenge;
    e.penalty = HeatSekunden(m_penalty);
    e.heat = z.Heatliste[static_cast<size_t>(z.AktuellesRennen + rahmen - 1)];
    e.vertauscht = !e.kandarel && PSHeatTeilnehmer1(v, e.heat) != e.heat.id_teilnehmer1;
    e.seite = seite;
    e.durchgang = lauf;
    e.auss = eigen.auss->currentIndex();
    e.gegnerAuss = gegner.auss->currentIndex();
    e.zeit = *zeit;
    e.gegnerZeit = *gegnerZeit;
    e.gegnerZeigtZeit = !gegner.zeit->text().isEmpty();
    const int ids[2] = {e.heat.id_teilnehmer1, e.heat.id_teilnehmer2};
    if (ids[seite] > 0)
        e.zeile = PSLaufLesen(v, e.kandarel, e.heat, ids[seite], lauf);
    if (ids[1 - seite] > 0)
        e.gegnerZeile = PSLaufLesen(v, e.kandarel, e.heat, ids[1 - seite], lauf);
    return e;
}

void PSZeiterfassungsmaske::aussGewaehlt(int rahmen, int lauf, int seite)
{
    if (!m_ereignisseAktiv)
        return;
    m_ereignisseAktiv = false;
    try {
        auswahlUebernehmen(rahmen, lauf, seite);
    } catch (const Datenbankfehler& f) {
        speicherfehlerMelden(f, rahmen);
    }
    m_ereignisseAktiv = true;
}

void PSZeiterfassungsmaske::auswahlUebernehmen(int rahmen, int lauf, int seite)
{
    Torvidazustand& z = zustand();
    Zellwidgets& eigen =
        m_rahmen[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    const int gewaehlt = eigen.auss->currentIndex();
    const std::optional<PSEingabe> e = eingabeLesen(rahmen, lauf, seite);
    if (!e) {
        gespeichertZeigen(rahmen);
        return;
    }
    const PSEingabefolge folge = PSAussRegeln(*e, gewaehlt);
    // The racer's course is free again, and its announced start number no longer points to it.
    fenster().geraete().streckeBelegtSetzen(folge.strecke, false);
    (folge.strecke == u"r" ? z.LetzteStartnrRot : z.LetzteStartnrBlau) = 0;
    // "Nein" to the question changes nothing: both boxes show what is stored, as before the choice
    // (" " for a device time), so the opponent's next entry sees the racer's time and code.
    if (folge.nachfragen
        && Sicherheitsfrage(QStringLiteral("Startnummer entfernen"),
                            QStringLiteral("Wollen Sie die elektrisch gemessene Zeit wirklich löschen?\n\n"
                                           "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!"))
               != Antwort::Ja) {
        eigen.auss->auswahlSetzen(m_bilder[static_cast<size_t>(rahmen - 1)]
                                      .zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)]
                                      .index);
        return;
    }
    if (folge.zeitLeeren)
        eigen.zeit->clear();
    if (folge.handeingabe) {
        eigen.zeit->setReadOnly(false);
        z.Handeingabefeld = eigen.zeit->objectName();
    }
    const bool imFeld = eigen.auss->hasFocus() || (eigen.auss->lineEdit() && eigen.auss->lineEdit()->hasFocus());
    const bool gespeichert = laufSpeichern(folge.auftrag, rahmen).has_value();
    // Display "b" or "r" moves the racers to the other side when run 1 becomes complete or open
    // again: the cursor goes along with the racer, so that the next key acts on the same one.
    const int i = z.AktuellesRennen + rahmen - 1;
    int neueSeite = seite;
    if (i >= 0 && i < static_cast<int>(z.Heatliste.size())) {
        const HeatEintrag& jetzt = z.Heatliste[static_cast<size_t>(i)];
        if (jetzt.id_teilnehmer1 == folge.auftrag.id[0])
            neueSeite = 0;
        else if (jetzt.id_teilnehmer2 == folge.auftrag.id[0])
            neueSeite = 1;
    }
    Zellwidgets& zelle =
        m_rahmen[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(neueSeite)];
    if (gespeichert && folge.handeingabe) {
        if (zelle.zeit->isEnabled())
            zelle.zeit->setFocus();
    } else if (imFeld && neueSeite != seite && zelle.auss->isEnabled()) {
        zelle.auss->setFocus();
    }
}

void PSZeiterfassungsmaske::zeitVerlassen(int rahmen, int lauf, int seite)
{
    if (m_ereignisseAktiv)
        zeitUebernehmen(rahmen, lauf, seite, true);
}

bool PSZeiterfassungsmaske::zeitUebernehmen(int rahmen, int lauf, int seite, bool verlassen)
{
    Zellwidgets& eigen =
        m_rahmen[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    if (eigen.zeit->isReadOnly())
        return true;
    m_ereignisseAktiv = false;
    bool gespeichert = false;
    try {
        const std::optional<PSEingabe> e = eingabeLesen(rahmen, lauf, seite);
        if (e)
            gespeichert = laufSpeichern(PSZeitRegeln(*e).auftrag, rahmen).has_value();
        else if (verlassen)
            gespeichertZeigen(rahmen); // said why; the box shows the stored time again
        else
            eigen.zeit->setFocus(); // said why; the typed text stays to be mended
    } catch (const Datenbankfehler& f) {
        speicherfehlerMelden(f, rahmen);
    }
    m_ereignisseAktiv = true;
    return gespeichert;
}

bool PSZeiterfassungsmaske::eingabeUebernehmen()
{
    if (!m_ereignisseAktiv)
        return true;
    OffeneAuswahlUebernehmen(*this);
    const std::optional<Zellort> ort = getippteZelle();
    return !ort || zeitUebernehmen(ort->rahmen, ort->lauf, ort->seite, false);
}

void PSZeiterfassungsmaske::rahmenAbAnzeigen(int ab)
{
    const Torvidazustand& z = zustand();
    for (int n = ab; n <= 4; ++n)
        if (z.AktuellesRennen + n - 1 < z.AnzahlRennen)
            rahmenAnzeigen(n);
}

void PSZeiterfassungsmaske::anzeigeAuffrischen(int ab)
{
    rahmenAbAnzeigen(ab);
    if (zustand().Bewerbsart == BewerbsartPS)
        heatAnzahlAnzeigen();
}

void PSZeiterfassungsmaske::vorAllesSchliessen() { m_mussSchliessen = true; }

void PSZeiterfassungsmaske::verwerfen()
{
    Torvidazustand& z = zustand();
    // Esc and the close button keep the screen while a typed time cannot be taken over; closing all
    // screens has asked already and goes on.
    if (!eingabeUebernehmen() && !m_mussSchliessen)
        return;
    // Disconnects without the click: `WiederVerbinden` stays for the next build.
    if (m_verbinden && m_verbinden->text() == u"Trennen")
        zeitmessungVerbinden();
    fenster().geraete().anschluss = {};
    // Focus leaving a time box while the screen goes stores nothing.
    m_ereignisseAktiv = false;
    z.ZeiterfassungAnzeige = {};
    m_bereit = false;
    schliessen();
}
