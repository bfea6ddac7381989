// The parallel-slalom timing screen and the device road: connecting, a device time through the store
// step and what the frames show after it, and the frames moving on once a heat has run.
#include "timing_ps/pszeiterfassungmaske.h"

#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"

#include <QPushButton>
#include <QScopedValueRollback>

#include <exception>
#include <functional>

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
    a.kursplatz = [this](const Geraetezeit& t) { return m_bild.kursplatz(t); };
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

void PSZeiterfassungsmaske::geraetezeitAblegen(const Geraetezeit& t, Zeitversuch& versuch)
{
    const bool aktiv = m_ereignisseAktiv;
    {
        // An operator's step under way (a message box of it is open) goes on as it was.
        const QScopedValueRollback<bool> wieder(m_ereignisseAktiv);
        const Zeitablage ablage = geraeteschritt([&] { return m_bild.geraetezeit(t, versuch); });
        if (ablage.gespeichert())
            geraetezeitZeigen(ablage.rennen, ablage.neuGelesen);
        else
            geraetezeitAbgelehnt(t, versuch, ablage);
    }
    if (aktiv)
        gehaltenesWeiterblaettern();
}

Zeitablage PSZeiterfassungsmaske::gehalteneAblegen(const Platzvermerk& v, Zeitversuch& versuch)
{
    const QScopedValueRollback<bool> wieder(m_ereignisseAktiv);
    const Zeitablage ablage = geraeteschritt([&] { return m_bild.gehaltene(v, versuch); });
    if (ablage.gespeichert())
        geraetezeitZeigen(ablage.rennen);
    return ablage;
}

Zeitablage PSZeiterfassungsmaske::geraeteschritt(const std::function<Zeitablage()>& ablegen)
{
    Zeitablage ablage;
    // No box from a device event: the device road says it on the screen and hands the line again,
    // which finds the same racer's run.
    if (const std::exception_ptr fehler = zuruecknehmbar([&] { ablage = ablegen(); }))
        std::rethrow_exception(fehler);
    if (ablage.gespeichert())
        m_zaehler.gruppeGeaendert(zustand().Heatliste[static_cast<size_t>(ablage.rennen)].id_gruppe);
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
        const bool weiter = m_bild.ausschnitt.weiterblaettern(z, m_bild.weiterblaettern(h), aktiv, m_getippt.grenze());
        const bool neuGefuellt = m_neuFuellen;
        m_bereit = !weiter;
        nachAnzeige();
        m_bereit = true;
        const int vorherErstes = z.AktuellesRennen;
        if (weiter)
            nachUnten();
        if (z.AktuellesRennen == vorherErstes && (weiter || !neuGefuellt)) {
            if (weiter && neuGefuellt)
                heatAuswahl();
            else if (m_bild.rahmenVon(h) != 0 || neuGelesen)
                rahmenAbAnzeigen(1); // a heat in another frame may have become locked, or the file changed
            else
                zeitfeldMarkieren(); // a heat off the frames: the targets follow all the same
            if (!KandarelDatei(z))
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
    if (!m_bereit || !m_ereignisseAktiv || !m_bild.ausschnitt.wartet())
        return;
    if (const std::optional<int> anfang = m_bild.ausschnitt.nachholen(zustand(), m_getippt.grenze()))
        m_auswahl->auswahlSetzen(*anfang);
}
