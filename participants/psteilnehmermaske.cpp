/*
 * Builds the participant screen of a parallel slalom and connects it to loading and saving. With
 * groups, the selection box comes first and a choice loads that group's rows; without groups, the
 * rows are loaded at the end of the build. The entry row, the list and the saving sequence come
 * from the base class, which calls back here for the order to save and for whether a choice has
 * been made. The box position and z.Gruppentabelle must stay in step, because the group id is
 * looked up by position.
 */
#include "participants/psteilnehmermaske.h"

#include "app/torvidafenster.h"
#include "participants/teilnehmerlisten.h"
#include "participants/teilnehmerspeichern.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"

#include <QPushButton>

void PSTeilnehmerAnzeigen(Torvida& f) { TeilnehmereditorZeigen<PSTeilnehmer>(f, QStringLiteral("PSTeilnehmer")); }

PSTeilnehmer::PSTeilnehmer(Torvida& f) : Teilnehmereditor(f, Teilnehmerschirm::PS, QStringLiteral("PSTeilnehmer")) {}

void PSTeilnehmer::aufbauen()
{
    Torvidazustand& z = zustand();
    zustandZuruecksetzen();
    punktelisteErkennen();

    int y0 = 450;
    if (z.AnzahlGruppen > 0) {
        m_gruppe = kopfauswahlAufbauen(QStringLiteral("Gruppe"), QStringLiteral("TnGruppe"), 2775);
        // Held down while the box is filled and preset, so that a selection event during this
        // makes gruppeLaden return at once.
        m_gruppenauswahlBereit = false;
        // The box is filled in the order of this table; box entry k belongs to table entry k - 1.
        z.Gruppentabelle = GruppenLaden(db());
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            m_gruppe->addItem(g.gruppenname);
        m_gruppe->beiAuswahl = [this] { gruppeLaden(); };
        m_gruppe->auswahlSetzen(0);
        // Moves the entry area down by 600 to make room for the group box.
        y0 = 1050;
    }
    m_gruppenauswahlBereit = true;

    const int modus = auslosungnach();
    Anordnung a;
    a.y0 = y0;
    a.listenhoehe = 2250;
    a.knoepfeOben = y0 + 5670;
    a.speichernOben = y0 + 6570;
    a.neuText = QStringLiteral("neuer Teilnehmer (F3)");
    a.neuBreite = 1855;
    a.startnrText = QStringLiteral("Start-Nr");
    // Modes 1 and 4 work with points, mode 2 with a time, any other with a set position. The label
    // and the column heading below must use the same split.
    a.punkteText = modus == 1 || modus == 4 ? QStringLiteral("Punkte")
                   : modus == 2             ? QStringLiteral("Zeit")
                                            : QStringLiteral("gesetzt auf");
    a.wertUeberschrift = modus == 1 || modus == 4 ? QStringLiteral("Punkte")
                         : modus == 2             ? QStringLiteral("Zeit")
                                                  : QStringLiteral("ges.auf");
    a.nummerUeberschrift = QStringLiteral("St-Nr");
    a.nummerSichtbar = z.StartnummernVorhanden;
    a.nameBreite = 4230;
    a.anzahlZeigen = true;
    eingabeAufbauen(a);

    // Without groups there is no box to trigger loading. It has to come after eingabeAufbauen,
    // since loading fills the controls built there.
    if (z.AnzahlGruppen == 0)
        gruppeLaden();
}

void PSTeilnehmer::gruppeLaden()
{
    if (!m_gruppenauswahlBereit)
        return;
    Torvidazustand& z = zustand();
    const bool gruppen = z.AnzahlGruppen > 0;
    if (gruppen && (!m_gruppe || m_gruppe->currentIndex() <= 0))
        return;

    zeilenLaden(PSTeilnehmerLaden(db(), gewaehlteGruppe(), auslosungnach(), z.StartnummernVorhanden));
    geladenSetzen();
    // The loaded rows belong to this group, so the box stays locked while they are edited;
    // otherwise saving would write them under another group.
    if (gruppen)
        m_gruppe->setEnabled(false);
    eingabeZeigen(z.StartnummernVorhanden || z.ImportStartnummernVorhanden);
    ersteZeileOderLeer();
    neuFreigeben();
    if (zeilen().empty() && !z.StartnummernVorhanden)
        m_neu->setFocus();
}

int PSTeilnehmer::gewaehlteGruppe() const
{
    const Torvidazustand& z = zustand();
    // With groups a choice must exist: at box position 0 the index would be -1 and at() throws.
    // gruppeLaden checks this before it calls.
    return z.AnzahlGruppen < 1 ? 0 : z.Gruppentabelle.at(static_cast<size_t>(m_gruppe->currentIndex() - 1)).id_gruppe;
}

bool PSTeilnehmer::auftragSpeichern()
{
    PSSpeicherauftrag a;
    auftragFuellen(a);
    a.gruppe = gewaehlteGruppe();
    // The check and the write share the order a by reference, so both see the same rows and group.
    return speichernAusfuehren(
        a, [&] { return PSTeilnehmerPruefen(db(), a); }, [&] { PSTeilnehmerSchreiben(db(), a); },
        QStringLiteral("Die Teilnehmer konnten nicht gespeichert werden:\n"));
}

bool PSTeilnehmer::auswahlGetroffen() const
{
    return zustand().AnzahlGruppen > 0 && m_gruppe && m_gruppe->currentIndex() > 0;
}

void PSTeilnehmer::vorAllesSchliessen()
{
    Torvidazustand& z = zustand();
    // Lowered before the box goes back to 0, so the reset loads nothing.
    m_gruppenauswahlBereit = false;
    if (z.AnzahlGruppen >= 1 && m_gruppe)
        m_gruppe->auswahlSetzen(0);
    sucheAbschalten();
}
