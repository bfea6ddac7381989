#include "timing_ps/pszeiterfassungmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "app/zeittext.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/geraeteverbindung.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/heatrahmenmaske.h"
#include "timing_ps/heatstand.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <exception>
#include <functional>

namespace {

const QString Maskenschluessel = QStringLiteral("PSZeiterfassung");
const QString TitelNichtGespeichert = QStringLiteral("Speichern nicht möglich");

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
    if (m_neuFuellen && m_speichertiefe == 0)
        nachAnzeige();
    else
        gelesen = gespeichertZeigen(1);
    m_ereignisseAktiv = aktiv;
    return gelesen;
}

void PSZeiterfassungsmaske::geraeteAnschliessen()
{
    Zeiterfassungsanschluss& a = fenster().geraete().anschluss;
    a.zeitfeldMarkieren = [this] { zeitfeldMarkierenOderWerfen(); };
    a.zieleAusListe = [this] {
        m_bild.zieleAusListe();
        markierungZeichnen();
    };
    a.laufzeitZeigen = std::bind_front(&PSGetippteZeiten::laufzeitZeigen, &m_getippt);
    NavigationLeihen(a, *m_auswahl, *m_hoch, *m_runter);
    a.zeitSpeichern = [this](const QString& kurs, int startnr, double zeit) {
        Zeitversuch versuch;
        geraetezeitAblegen({kurs, startnr, zeit}, versuch);
    };
    a.zeitAblegen = std::bind_front(&PSZeiterfassungsmaske::geraetezeitAblegen, this);
    a.gehalteneAblegen = std::bind_front(&PSZeiterfassungsmaske::gehalteneAblegen, this);
    a.platzstand = [this](const Laufplatz& p) { return m_bild.platzstand(p); };
    // Asked for every line before it is acted on: what the line finds on its way.
    a.kontextErgaenzen = [this](Telegrammkontext& k) {
        m_bild.zeileEmpfangen();
        m_bild.kontextErgaenzen(k);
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
    // Connected: the heats the other station made meanwhile (a final) can be timed here.
    if (zustand().ZeiterfassungOnline)
        listeNeuLesen();
    gespeichertZeigen(1);
    m_ereignisseAktiv = true;
    zeitfeldMarkieren();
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

void PSZeiterfassungsmaske::geraetezeitAblegen(const Geraetezeit& t, Zeitversuch& versuch)
{
    const bool aktiv = m_ereignisseAktiv;
    Zeitablage ablage;
    if (const std::exception_ptr fehler = zuruecknehmbar([&] { ablage = m_bild.geraetezeit(t, versuch); })) {
        // No box from a device event: the device road says it on the screen and hands the line again,
        // which finds the same racer's run.
        m_ereignisseAktiv = aktiv;
        std::rethrow_exception(fehler);
    }
    if (ablage.gespeichert()) {
        m_zaehler.gruppeGeaendert(zustand().Heatliste[static_cast<size_t>(ablage.rennen)].id_gruppe);
        geraetezeitZeigen(ablage.rennen, ablage.neuGelesen);
    } else {
        geraetezeitAbgelehnt(t, versuch, ablage);
    }
    // An operator's step under way (a message box of it is open) goes on as it was.
    m_ereignisseAktiv = aktiv;
    if (aktiv)
        gehaltenesWeiterblaettern();
}

Zeitablage PSZeiterfassungsmaske::gehalteneAblegen(const Platzvermerk& v, Zeitversuch& versuch)
{
    const bool aktiv = m_ereignisseAktiv;
    Zeitablage ablage;
    if (const std::exception_ptr fehler = zuruecknehmbar([&] { ablage = m_bild.gehaltene(v, versuch); })) {
        m_ereignisseAktiv = aktiv;
        std::rethrow_exception(fehler);
    }
    if (ablage.gespeichert()) {
        m_zaehler.gruppeGeaendert(zustand().Heatliste[static_cast<size_t>(ablage.rennen)].id_gruppe);
        geraetezeitZeigen(ablage.rennen);
    }
    m_ereignisseAktiv = aktiv;
    return ablage;
}

void PSZeiterfassungsmaske::geraetezeitAbgelehnt(const Geraetezeit& t, const Zeitversuch& versuch,
                                                 const Zeitablage& ablage)
{
    // Kept against the place it took first, so that the marking below passes it by.
    fenster().geraete().nichtAbgelegt(t, versuch, ablage);
    // Refused, perhaps because another station changed a heat: the list and the frames show the
    // file as it is now, with the heats the other station made, so that what they show is what the
    // next step is checked against; a time being typed stays where its racer is.
    listeNeuLesen();
    gespeichertZeigen(1);
    zeitfeldMarkieren();
    verwaisteMelden();
}

void PSZeiterfassungsmaske::geraetezeitZeigen(int h, bool neuGelesen)
{
    Torvidazustand& z = zustand();
    const bool aktiv = m_ereignisseAktiv;
    m_ereignisseAktiv = false;
    try {
        // The redisplay reads under one shared lock and shows each frame once: moving on shows all
        // four, so a picker refilled for new heats does not show them before.
        Transaktion lesen(*z.BewerbVerbindung, Transaktion::Absicht::Lesen);
        // Nothing the operator has not confirmed is stored by a move, and no frame moves under his
        // step: a heat with a time being typed stays in sight until it is stored or thrown away.
        const bool weiter =
            m_ausschnitt.weiterblaettern(z, m_bild.weiterblaettern(h), aktiv, m_getippt.grenze(z.AktuellesRennen));
        const bool neuGefuellt = m_neuFuellen;
        m_bereit = !weiter;
        nachAnzeige();
        m_bereit = true;
        const int vorherErstes = z.AktuellesRennen;
        if (weiter)
            nachUnten();
        if (z.AktuellesRennen == vorherErstes && (weiter || !neuGefuellt)) {
            const int rahmen = h - z.AktuellesRennen + 1;
            if (weiter && neuGefuellt)
                heatAuswahl();
            else if ((rahmen >= 1 && rahmen <= 4) || neuGelesen)
                rahmenAbAnzeigen(1); // a heat in another frame may have become locked, or the file changed
            else
                zeitfeldMarkieren(); // a heat off the frames: the targets follow all the same
            if (z.Bewerbsart == BewerbsartPS)
                heatAnzahlAnzeigen();
        }
        lesen.bestaetigen();
    } catch (const Datenbankfehler&) {
        // The time is in the file; only showing it failed, and the next redisplay shows it.
        m_bereit = true;
    }
    verwaisteMelden();
}

void PSZeiterfassungsmaske::gehaltenesWeiterblaettern()
{
    if (!m_bereit || !m_ereignisseAktiv || !m_ausschnitt.wartet())
        return;
    const Torvidazustand& z = zustand();
    if (const std::optional<int> anfang = m_ausschnitt.nachholen(z, m_getippt.grenze(z.AktuellesRennen)))
        m_auswahl->auswahlSetzen(*anfang);
}

std::optional<PSLaufergebnis> PSZeiterfassungsmaske::getipptAblegen(const PSLaufort& ort, const PSEingabe& e,
                                                                    bool melden)
{
    PSLaufauftrag auftrag = PSZeitRegeln(e).auftrag;
    // Checked against the file as the operator saw it at his first key, not as a redraw since.
    if (const PSGetippteZeiten::Eintrag* g = m_getippt.finden(ort))
        auftrag.heat.dateibild = g->bild.dateibild;
    return laufSpeichern(auftrag, melden, ort);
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
    z.AktuellesRennen = PSFensteranfang(z.AnzahlRennen, m_auswahl->currentIndex());
    if (m_auswahl->currentIndex() != z.AktuellesRennen) {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->setCurrentIndex(z.AktuellesRennen);
    }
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
    for (int n = ab; n <= 4; ++n)
        if (m_bild.bilder[static_cast<size_t>(n - 1)].heatindex == zustand().AktuellesRennen + n - 1)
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
    const int anzahl = zustand().AnzahlRennen;
    for (int n = 2; n <= 4; ++n)
        m_rahmen[static_cast<size_t>(n - 1)].rahmen->setVisible(anzahl >= n);
}

void PSZeiterfassungsmaske::auswahlNeuFuellen()
{
    // The frames keep the heats they showed, and a heat with a time typed stays in sight.
    const Torvidazustand& z = zustand();
    const int anfang = m_ausschnitt.folgen(z, m_bild.bilder, m_getippt.orte());
    {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->eintraegeAngleichen(PSHeattitel(z));
    }
    m_auswahl->auswahlSetzen(anfang);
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

std::optional<PSLaufergebnis> PSZeiterfassungsmaske::laufSpeichern(const PSLaufauftrag& auftrag, bool melden,
                                                                   const std::optional<PSLaufort>& getippt)
{
    Torvidazustand& z = zustand();
    const bool aktiv = m_ereignisseAktiv;
    m_ereignisseAktiv = false;
    // What the screen shows of the file before the step: shown again when a refused step leaves
    // the file unreadable, so that nothing unstored looks stored.
    const Anzeigestand vorher{m_bild.stand(), m_anzahl->text()};
    std::optional<PSLaufergebnis> erg;
    std::optional<Datenbankfehler> fehler;
    {
        PSListenwache stand = listenwache();
        try {
            m_zaehler.gruppeGeaendert(auftrag.heat.id_gruppe);
            erg = PSLaufSpeichern(z, auftrag);
            stand.behalten();
        } catch (const Datenbankfehler& f) {
            fehler = f;
        }
    }
    // Every frame is shown again, not only the stored one: a heat above it may have become locked.
    if (fehler) {
        // Another station held the file past the wait, or it cannot be written: nothing is stored,
        // and the typed time stays in its box, selected, to be taken over again.
        const bool behalten = getippt && m_getippt.wiederAnbieten(*getippt);
        bool gelesen = false;
        {
            // What the redisplay changed of the list goes back, with the frames, when it cannot read.
            Listenjournal<HeatEintrag> anzeige(z.Heatliste, z.AnzahlRennen, z.HeatlistenJournal);
            if ((gelesen = gespeichertZeigen(1)))
                anzeige.behalten();
            else
                z.HeatlisteFremdstand = -1; // a list read again meanwhile went back with it
        }
        if (!gelesen)
            vorherZeigen(vorher);
        if (melden)
            Meldung(TitelNichtGespeichert, PSSpeicherfehlertext(fehler->text(), gelesen, behalten),
                    Meldungssymbol::Ausrufezeichen);
    } else if (!erg->abgelehnt().isEmpty()) {
        // Nothing stored: the frames show the file again, with the heat list as the step read it; a
        // time typed is thrown away once said, its box showing what the file holds.
        if (getippt && melden)
            m_getippt.vergessen(*getippt);
        gespeichertZeigen(1);
        if (melden)
            Meldung(TitelNichtGespeichert, erg->abgelehnt(), Meldungssymbol::Ausrufezeichen);
        erg.reset();
    } else {
        if (getippt)
            m_getippt.vergessen(*getippt);
        gespeichertZeigen(1);
        if (getippt)
            vonHandVermerken(*getippt);
        fenster().geraete().zeitGespeichert();
        if (melden && !erg->hinweis.isEmpty())
            Meldung(Programmtitel, erg->hinweis, Meldungssymbol::Ausrufezeichen);
    }
    m_ereignisseAktiv = aktiv;
    return erg;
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
        if (zustand().Bewerbsart == BewerbsartPS)
            heatAnzahlAnzeigen();
    } catch (const Datenbankfehler& f) {
        // The store step has said what went wrong. The frames not read again show what they
        // showed of the file before, never what was typed into them.
        qWarning("Zeiterfassung: %s", qUtf8Printable(f.text()));
        gelesen = false;
        bilderZeigen(rahmen);
    }
    nachAnzeige();
    verwaisteMelden();
    return gelesen;
}

void PSZeiterfassungsmaske::vonHandVermerken(const PSLaufort& ort)
{
    fenster().geraete().vonHandEingetragen(
        {ort.heat.id_gruppe, ort.heat.rundederletzten, ort.heat.umplatz, ort.heat.rennen, ort.lauf, ort.id});
}

void PSZeiterfassungsmaske::verwaisteMelden()
{
    // No box: this comes from device lines too. The notice keeps it until seen.
    for (const QString& text : m_getippt.verwaisteVergessen())
        fenster().geraete().zeitVerworfen(text);
}

void PSZeiterfassungsmaske::vorherZeigen(const Anzeigestand& vorher)
{
    // Painting the outcome boxes stores nothing.
    m_ereignisseAktiv = false;
    m_bild.bilder = vorher.bild.bilder;
    m_bild.zieleSetzen(vorher.bild.ziele);
    bilderZeigen(1);
    m_anzahl->setText(vorher.anzahl);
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

void PSZeiterfassungsmaske::speicherfehlerMelden(const Datenbankfehler& fehler)
{
    // Every frame, as after any refused step: what they show is what the next step is checked against.
    const bool gelesen = gespeichertZeigen(1);
    Meldung(TitelNichtGespeichert, PSSpeicherfehlertext(fehler.text(), gelesen), Meldungssymbol::Ausrufezeichen);
}

std::exception_ptr PSZeiterfassungsmaske::zuruecknehmbar(const std::function<void()>& schritt)
{
    // Put back whole when the file refuses the step: the list, what the frames show and the targets;
    // nothing is read anew, so no picture is renewed unseen.
    const Anzeigestand vorher{m_bild.stand(), m_anzahl->text()};
    std::exception_ptr fehler;
    {
        // The bracket engine's call-backs wait until the frames are shown again.
        PSListenwache stand = listenwache();
        try {
            schritt();
            stand.behalten();
        } catch (const Datenbankfehler&) {
            fehler = std::current_exception();
        }
    }
    if (fehler) {
        vorherZeigen(vorher);
        m_neuFuellen = m_rahmenZeigen = false; // the picker and the frames never showed the step
    }
    return fehler;
}

void PSZeiterfassungsmaske::kursTauschen(int rahmen)
{
    QString abgelehnt;
    try {
        if (const std::exception_ptr fehler = zuruecknehmbar([&] { abgelehnt = m_bild.kursTauschen(rahmen); }))
            std::rethrow_exception(fehler);
    } catch (const Datenbankfehler& f) {
        m_ereignisseAktiv = true;
        Meldung(TitelNichtGespeichert, QStringLiteral("Die Kurse wurden nicht getauscht.\n\n") + f.text(),
                Meldungssymbol::Ausrufezeichen);
        return;
    }
    if (!abgelehnt.isEmpty()) {
        // Nothing stored: every frame shows the file again, with the heat list as the swap read it.
        gespeichertZeigen(1);
        m_ereignisseAktiv = true;
        Meldung(TitelNichtGespeichert, abgelehnt, Meldungssymbol::Ausrufezeichen);
        return;
    }
    // With the racers arranged by course the two change sides: the cursor goes with its racer.
    const std::optional<PSGetippteZeiten::Fokusort> fokus = m_getippt.fokusort();
    rahmenAnzeigen(rahmen);
    m_getippt.fokusFolgt(fokus, zustand().AktuellesRennen);
    m_ereignisseAktiv = true;
}

std::optional<PSEingabe> PSZeiterfassungsmaske::eingabeLesen(int rahmen, int lauf, int seite)
{
    const PSRahmenwidgets& r = m_rahmen[static_cast<size_t>(rahmen - 1)];
    return m_bild.eingabe(rahmen, lauf, seite, m_getippt.zelltext(rahmen, lauf, seite),
                          r.zellwidgets(lauf, seite).auss->currentIndex(),
                          r.zellwidgets(lauf, 1 - seite).auss->currentIndex());
}

void PSZeiterfassungsmaske::aussGewaehlt(int rahmen, int lauf, int seite)
{
    if (!m_ereignisseAktiv)
        return;
    // His choice: nothing walked to is left open for the run.
    if (const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite))
        m_getippt.auswahlVergessen(*ort);
    m_ereignisseAktiv = false;
    try {
        auswahlUebernehmen(rahmen, lauf, seite);
    } catch (const Datenbankfehler& f) {
        speicherfehlerMelden(f);
    }
    m_ereignisseAktiv = true;
    gehaltenesWeiterblaettern();
}

void PSZeiterfassungsmaske::auswahlUebernehmen(int rahmen, int lauf, int seite)
{
    Torvidazustand& z = zustand();
    PSZellwidgets& eigen =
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
        eigen.auss->auswahlSetzen(m_bild.zelle(rahmen, lauf, seite).index);
        return;
    }
    if (folge.zeitLeeren)
        eigen.zeit->clear();
    // Opened for the racer's run, the box stays open and his through every redraw (a device line,
    // a list read again, the frames moving on) until he leaves it; another outcome closes it.
    if (const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite); ort && folge.handeingabe)
        m_getippt.oeffnen(*ort, e->heat);
    else if (ort)
        m_getippt.geoeffnetVergessen(*ort);
    if (folge.handeingabe)
        eigen.zeit->setReadOnly(false);
    const bool imFeld = eigen.auss->hasFocus() || (eigen.auss->lineEdit() && eigen.auss->lineEdit()->hasFocus());
    const bool gespeichert = laufSpeichern(folge.auftrag).has_value();
    // Display "b" or "r" moves the racers to the other side when run 1 becomes complete or open
    // again: the cursor goes along with the racer, so that the next key acts on the same one.
    const int neueSeite = m_bild.seiteVon(rahmen, folge.auftrag.id[0]).value_or(seite);
    const PSZellwidgets& zelle = m_rahmen[static_cast<size_t>(rahmen - 1)].zellwidgets(lauf, neueSeite);
    if (gespeichert && folge.handeingabe) {
        if (zelle.zeit->isEnabled())
            zelle.zeit->setFocus();
    } else if (imFeld && !m_bild.seiteVon(rahmen, folge.auftrag.id[0])) {
        m_getippt.aufRahmen(rahmen); // he left the heat: the next key reaches no other racer
    } else if (imFeld && neueSeite != seite && zelle.auss->isEnabled()) {
        zelle.auss->setFocus();
    }
}

void PSZeiterfassungsmaske::zeitVerlassen(int rahmen, int lauf, int seite)
{
    // Called only for the operator's own move (the box's focus reason): a menu opening, another
    // window or the program closing never get here.
    if (!m_ereignisseAktiv)
        return;
    zeitUebernehmen(rahmen, lauf, seite, true);
    // Stored or thrown away: a move of the frames that waited for it follows.
    gehaltenesWeiterblaettern();
}

bool PSZeiterfassungsmaske::zeitUebernehmen(int rahmen, int lauf, int seite, bool verlassen)
{
    PSZellwidgets& eigen =
        m_rahmen[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite);
    // A running time in the box is nobody's typing, and a box left as the frame showed it holds
    // nothing to store: the step would take the other racer's result from an older picture.
    if (eigen.zeit->isReadOnly() || m_getippt.laufzeitGezeigt(rahmen, lauf, seite)
        || eigen.zeit->text() == m_bild.zelle(rahmen, lauf, seite).text) {
        if (ort)
            m_getippt.vergessen(*ort);
        return true;
    }
    m_ereignisseAktiv = false;
    bool gespeichert = false;
    try {
        const std::optional<PSEingabe> e = eingabeLesen(rahmen, lauf, seite);
        if (e && ort) {
            // A text that came without a key (pasted) is checked against what the frame shows now.
            m_getippt.uebernehmen(*ort, e->heat, *eigen.zeit);
            gespeichert = getipptAblegen(*ort, *e, true).has_value();
            if (!gespeichert)
                m_getippt.cursorZurueck(*ort, rahmen);
        } else if (!e) {
            // Said why. Left, the box shows the stored time again, else it keeps what was typed; it
            // keeps the cursor either way, its text selected, so that nothing typed next reaches
            // another racer's box.
            if (verlassen) {
                if (ort)
                    m_getippt.vergessen(*ort);
                gespeichertZeigen(rahmen);
            }
            eigen.zeit->setFocus(Qt::OtherFocusReason);
            eigen.zeit->ganzAuswaehlen();
        }
    } catch (const Datenbankfehler& f) {
        speicherfehlerMelden(f);
    }
    m_ereignisseAktiv = true;
    return gespeichert;
}

void PSZeiterfassungsmaske::rahmenAbAnzeigen(int ab)
{
    const Torvidazustand& z = zustand();
    const std::optional<PSGetippteZeiten::Fokusort> fokus = m_getippt.fokusort();
    for (int n = ab; n <= 4; ++n)
        if (z.AktuellesRennen + n - 1 < z.AnzahlRennen)
            rahmenAnzeigen(n);
    m_getippt.fokusFolgt(fokus, zustand().AktuellesRennen);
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
