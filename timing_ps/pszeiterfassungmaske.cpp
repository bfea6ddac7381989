#include "timing_ps/pszeiterfassungmaske.h"

#include "app/listentaktmaske.h"
#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/geraeteverbindung.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "timing_ps/heatrahmenmaske.h"
#include "timing_ps/heatstand.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString Maskenschluessel = QStringLiteral("PSZeiterfassung");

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
    Heatlistenladung liste = PSHeatlisteOeffnen(z);
    if (!liste.fehler.isEmpty()) {
        Meldung(QStringLiteral("Zeiterfassung"), liste.fehler, Meldungssymbol::Information);
        return;
    }
    f.maskeEinsetzen(std::make_unique<PSZeiterfassungsmaske>(f, std::move(liste)), Maskenschluessel,
                     Zeiterfassungstitel(z));
}

PSZeiterfassungsmaske::PSZeiterfassungsmaske(Torvida& fenster, Heatlistenladung liste)
    : Maske(fenster), m_liste(std::move(liste)), m_bild(fenster.zustand())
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
    m_bild.penaltyLesen();

    m_verbinden = Knopf(this, "PSVerbinden",
                        z.ZeiterfassungOnline ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"), 240, 140);
    connect(m_verbinden, &QPushButton::clicked, this, [this] { verbindenKlick(); });
    m_auswahl = Auswahl(this, QStringLiteral("PSHeatRennen"), {}, 4200, 140, 5415, 315, false);
    auto* schliessenKnopf = Knopf(this, "PSZeiterfassung_verwerfen", QStringLiteral("Schließen (Esc)"), 12480, 140);
    // Clicked, it takes no focus: a time box left for it would store what was typed.
    schliessenKnopf->setFocusPolicy(Qt::NoFocus);
    connect(schliessenKnopf, &QPushButton::clicked, this, [this] { verwerfen(); });
    m_hoch = Knopf(this, "PSHeatnachoben", QStringLiteral("▲"), 14160, 740, 615, 615);
    m_runter = Knopf(this, "PSHeatnachunten", QStringLiteral("▼"), 14160, 8060, 615, 615);
    m_hoch->setFont(Arial(16, true));
    m_runter->setFont(Arial(16, true));
    connect(m_hoch, &QPushButton::clicked, this, [this] { nachOben(); });
    connect(m_runter, &QPushButton::clicked, this, [this] { nachUnten(); });
    for (int n = 1; n <= 4; ++n)
        rahmenBauen(n);
    m_anzahl = PSBeschriftung(this, QStringLiteral("PSHeatAnzahl"), 5088, 8745, 4000, 375, Arial(9, true),
                              Qt::AlignHCenter | Qt::AlignTop);
    // The notice of device times without a place, and of typed ones given up; it follows the
    // device road's list by itself.
    new Zeitverworfenanzeige(fenster(), this, QStringLiteral("PSZeitVerworfen"), 240, 13695);

    z.AktuellesRennen = -1;
    z.Heatliste = std::move(m_liste.heats);
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    QStringList titel;
    for (const HeatEintrag& h : z.Heatliste)
        titel << h.bezeichnung;
    m_auswahl->addItems(titel); // at once: one by one, thousands of heats take long
    m_auswahl->beiAuswahl = [this] { heatAuswahl(); };
    // The bracket engine's call-backs: shown at once, or once the store step under way has ended.
    const auto spaeter = [this](bool& faellig) {
        return [this, &faellig] {
            faellig = true;
            if (m_speichertiefe == 0)
                nachAnzeige();
        };
    };
    z.ZeiterfassungAnzeige = {spaeter(m_neuFuellen), spaeter(m_rahmenZeigen)};

    // Every outcome box starts at " " online, at "Zeit" offline; nothing is stored while filling.
    m_ereignisseAktiv = false;
    for (PSRahmenwidgets& r : m_rahmen)
        PSAuswahlenSetzen(r, z.ZeiterfassungOnline ? 0 : z.ZeitIndex);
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
    new Listentakt(*this, *m_auswahl, [this] { fremdeArbeitZeigen(); });
    // Closed while connected: connect again once the screen is up.
    if (z.WiederVerbinden && !z.ZeiterfassungOnline)
        QTimer::singleShot(0, this, [this] { verbindenKlick(); });
}

bool PSZeiterfassungsmaske::listeAuffrischen()
{
    const QScopedValueRollback<bool> einmal(m_neuLesen, true);
    const bool aktiv = m_ereignisseAktiv;
    listeNeuLesen();
    // A picker refilled for heats that joined or left chooses again, which shows every frame; else
    // the frames show what the other station stored.
    bool gelesen = true;
    if (m_neuFuellen && m_speichertiefe == 0) {
        m_unlesbar = false;
        nachAnzeige();
        gelesen = !m_unlesbar;
    } else {
        gelesen = gespeichertZeigen(1);
    }
    m_ereignisseAktiv = aktiv;
    return gelesen;
}

void PSZeiterfassungsmaske::fremdeArbeitZeigen()
{
    Torvidazustand& z = zustand();
    if (!m_bereit || !m_ereignisseAktiv || m_neuLesen || m_speichertiefe > 0
        || !ListeVonSelbstNachziehen(z, z.HeatlisteFremdstand))
        return;
    // Frames that could not be read are read again at the next check.
    if (!listeAuffrischen())
        z.HeatlisteFremdstand = -1;
}

void PSZeiterfassungsmaske::listeNeuLesen()
{
    try {
        PSListenwache stand = listenwache();
        m_bild.listeNeuLesen();
        stand.behalten();
    } catch (const Datenbankfehler& f) {
        // The list stays as it was; the frames say what can be read.
        qWarning("Zeiterfassung: %s", qUtf8Printable(f.text()));
    }
}

void PSZeiterfassungsmaske::rahmenBauen(int n)
{
    PSRahmenereignisse e;
    e.gewaehlt = [this, n](int lauf, int s) { aussGewaehlt(n, lauf, s); };
    e.verlassen = [this, n](int lauf, int s) { zeitVerlassen(n, lauf, s); };
    e.bearbeitet = [this, n](int lauf, int s, bool getippt) { m_getippt.bearbeitet(n, lauf, s, getippt); };
    e.gewandert = [this, n](int lauf, int s) { m_getippt.gewandert(n, lauf, s); };
    e.tauschen = [this, n] {
        kursTauschen(n);
        gehaltenesWeiterblaettern();
    };
    m_rahmen[static_cast<size_t>(n - 1)] = PSRahmenBauen(this, n, zustand(), e);
}

void PSZeiterfassungsmaske::heatAuswahl()
{
    Torvidazustand& z = zustand();
    if (!m_bereit)
        return;
    // Refilled inside a store step, the picker chooses again: the controls stay off until it ends.
    const bool aktiv = m_ereignisseAktiv;
    m_ereignisseAktiv = false;
    if (!m_folgen) {
        z.AktuellesRennen = PSFensteranfang(z.AnzahlRennen, m_auswahl->currentIndex());
        m_bild.ausschnitt.zeigen(z, z.AktuellesRennen);
    }
    if (m_auswahl->currentIndex() != z.AktuellesRennen) {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->setCurrentIndex(z.AktuellesRennen);
    }
    rahmenSichtbarkeit();
    gespeichertZeigen(1);
    m_ereignisseAktiv = aktiv;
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
    m_ereignisseAktiv = false;
    if (!m_bild.rahmenBerechnen(rahmen))
        return;
    bildZeigen(rahmen);
    zeitfeldMarkieren();
}

void PSZeiterfassungsmaske::bilderZeigen(int ab)
{
    const PSRahmenheats heats = m_bild.rahmenheats();
    for (int n = ab; n <= 4; ++n)
        if (heats[static_cast<size_t>(n - 1)] >= 0)
            bildZeigen(n);
}

void PSZeiterfassungsmaske::bildZeigen(int n)
{
    // The boxes show what is stored again; the next tick writes a running time anew. A time typed
    // and not yet stored stays in its racer's box, open for typing, wherever the frame shows him.
    m_bild.laufzeitenVergessen(n);
    m_getippt.rahmenZeichnen(
        n, [&] { PSBildZeichnen(m_rahmen[static_cast<size_t>(n - 1)], m_bild.bilder[static_cast<size_t>(n - 1)]); });
}

void PSZeiterfassungsmaske::zeitfeldMarkieren()
{
    try {
        zeitfeldMarkierenOderWerfen();
    } catch (const Datenbankfehler& f) {
        // The other station holds the file: the targets stay, and every device time is checked
        // against the file in its own step all the same.
        qWarning("Zeiterfassung: %s", qUtf8Printable(f.text()));
    }
}

void PSZeiterfassungsmaske::zeitfeldMarkierenOderWerfen()
{
    // The redraw of the list read again marks once more; it does not read again.
    if (m_bereit && !m_neuLesen && m_bild.listeVeraltet())
        listeAuffrischen();
    m_bild.markieren([this](int n, int lauf, int s) { return m_getippt.zelltext(n, lauf, s); });
    markierungZeichnen();
    // A line held for a heat that is listed now is stored once this step is done.
    fenster().geraete().gehalteneAnstossen();
}

void PSZeiterfassungsmaske::markierungZeichnen()
{
    for (int n = 0; n < 4; ++n)
        if (m_rahmen[static_cast<size_t>(n)].rahmen)
            PSMarkierungZeichnen(m_rahmen[static_cast<size_t>(n)], m_bild.bilder[static_cast<size_t>(n)]);
    ZeiterfassungstitelNachziehen(fenster());
}

void PSZeiterfassungsmaske::heatAnzahlAnzeigen()
{
    const Torvidazustand& z = zustand();
    m_anzahl->setText(m_zaehler.text(*z.BewerbVerbindung, z.GesamtzahlHeats));
}

void PSZeiterfassungsmaske::rahmenSichtbarkeit()
{
    for (int n = 2; n <= 4; ++n) {
        QWidget* rahmen = m_rahmen[static_cast<size_t>(n - 1)].rahmen;
        const bool sichtbar = m_bild.heatVon(n) >= 0;
        // Hidden, the frame would hand the cursor on to the next box, another racer's.
        if (!sichtbar && rahmen->isAncestorOf(QApplication::focusWidget()))
            m_getippt.aufRahmen(1);
        rahmen->setVisible(sichtbar);
    }
}

void PSZeiterfassungsmaske::auswahlNeuFuellen()
{
    // Every frame keeps its heat while the list holds it: what is typed there stays with its racer.
    Torvidazustand& z = zustand();
    z.AktuellesRennen = m_bild.ausschnitt.folgen(z);
    {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->eintraegeAngleichen(PSHeattitel(z));
    }
    const QScopedValueRollback<bool> folgen(m_folgen, true);
    m_auswahl->auswahlSetzen(z.AktuellesRennen);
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

bool PSZeiterfassungsmaske::gespeichertZeigen(int rahmen)
{
    m_ereignisseAktiv = false;
    // Another station wrote since the list was read: the list first, then every frame once from the
    // file as it is. Drawn first and again by the marking's re-read, a box "Zeit" has just opened
    // would be drawn closed the second time.
    if (m_bereit && !m_neuLesen && m_bild.listeVeraltet()) {
        const bool gelesen = listeAuffrischen();
        m_ereignisseAktiv = false;
        return gelesen;
    }
    bool gelesen = true;
    try {
        rahmenAbAnzeigen(rahmen);
        if (!KandarelDatei(zustand()))
            heatAnzahlAnzeigen();
    } catch (const Datenbankfehler& f) {
        // The store step has said what went wrong. The frames not read again show what they
        // showed of the file before, never what was typed into them.
        qWarning("Zeiterfassung: %s", qUtf8Printable(f.text()));
        gelesen = false;
        m_unlesbar = true;
        bilderZeigen(rahmen);
    }
    nachAnzeige();
    verwaisteMelden();
    return gelesen;
}

void PSZeiterfassungsmaske::verwaisteMelden()
{
    // No box: this comes from device lines too. The notice keeps it until seen.
    for (const QString& text : m_getippt.verwaisteVergessen())
        fenster().geraete().zeitVerworfen(text);
}

PSListenwache PSZeiterfassungsmaske::listenwache()
{
    // The bracket engine's call-backs wait until the frames are shown again; a list put back is
    // shown again in full.
    return PSListenwache(zustand(), m_speichertiefe, [this] {
        m_neuFuellen = true;
        m_rahmenZeigen = true;
    });
}

void PSZeiterfassungsmaske::rahmenAbAnzeigen(int ab)
{
    const std::optional<PSGetippteZeiten::Fokusort> fokus = m_getippt.fokusort();
    for (int n = ab; n <= 4; ++n)
        rahmenAnzeigen(n);
    m_getippt.fokusFolgt(fokus);
}

void PSZeiterfassungsmaske::verwerfen()
{
    // Leaving stores nothing typed, not even through the focus the boxes lose as the screen goes: what
    // is left typed is named in the box of closing.
    m_ereignisseAktiv = false;
    const PSGetippteZeiten::Abgabe offen = m_getippt.abgeben(focusWidget());
    GetippteZeitenNennen(fenster(), offen.zeiten, offen.auswahlen);
    // Disconnects without the click: `WiederVerbinden` stays for the next build.
    if (m_verbinden && m_verbinden->text() == u"Trennen")
        zeitmessungVerbinden();
    // The disconnect turned the controls on again: nothing more is stored from them as the screen goes.
    m_ereignisseAktiv = false;
    HinweisSchliessen(fenster());
    fenster().geraete().anschluss = {};
    zustand().ZeiterfassungAnzeige = {};
    m_bereit = false;
    schliessen();
}
