// The parallel-slalom timing screen and the operator's entries: an outcome chosen, a time typed and
// left, the course swap, and the store step of a run result, which puts the screen back as it was
// when the file refuses it.
#include "timing_ps/pszeiterfassungmaske.h"

#include "app/bewerbsschema.h"
#include "app/listenjournal.h"
#include "app/programm.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "timing_ps/ergebniseingabe.h"

#include <QLabel>

#include <exception>
#include <functional>

namespace {

const QString TitelNichtGespeichert = QStringLiteral("Speichern nicht möglich");

} // namespace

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
    const QString buchstabiert = eigen.auss->buchstabiert();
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
        // The keys still spelling the entry picked reach his box there and change nothing.
        zelle.auss->buchstabierenFortsetzen(buchstabiert);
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
        if (eigen.zeit->text() == m_bild.zelle(rahmen, lauf, seite).text)
            eigen.zeit->setModified(false);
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

std::optional<PSEingabe> PSZeiterfassungsmaske::eingabeLesen(int rahmen, int lauf, int seite)
{
    const PSRahmenwidgets& r = m_rahmen[static_cast<size_t>(rahmen - 1)];
    return m_bild.eingabe(rahmen, lauf, seite, m_getippt.zelltext(rahmen, lauf, seite),
                          r.zellwidgets(lauf, seite).auss->currentIndex(),
                          r.zellwidgets(lauf, 1 - seite).auss->currentIndex());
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
    m_getippt.fokusFolgt(fokus);
    m_ereignisseAktiv = true;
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

void PSZeiterfassungsmaske::vonHandVermerken(const PSLaufort& ort)
{
    fenster().geraete().vonHandEingetragen(
        {ort.heat.id_gruppe, ort.heat.rundederletzten, ort.heat.umplatz, ort.heat.rennen, ort.lauf, ort.id});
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

void PSZeiterfassungsmaske::vorherZeigen(const Anzeigestand& vorher)
{
    // Painting the outcome boxes stores nothing.
    m_ereignisseAktiv = false;
    m_bild.bilder = vorher.bild.bilder;
    m_bild.zieleSetzen(vorher.bild.ziele);
    bilderZeigen(1);
    m_anzahl->setText(vorher.anzahl);
}

void PSZeiterfassungsmaske::speicherfehlerMelden(const Datenbankfehler& fehler)
{
    // Every frame, as after any refused step: what they show is what the next step is checked against.
    const bool gelesen = gespeichertZeigen(1);
    Meldung(TitelNichtGespeichert, PSSpeicherfehlertext(fehler.text(), gelesen), Meldungssymbol::Ausrufezeichen);
}
