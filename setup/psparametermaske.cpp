/*
 * Builds the parameter screen of a parallel slalom from Torvidazustand and reads its option
 * buttons back into Bewerbsparameter. aufbauen creates the controls, ticks the stored values and
 * locks those that existing times, participants or start numbers have fixed. laufzahlRegel ties
 * the penalty box to the number of runs, and artfelderLesen turns the ticked buttons into stored
 * codes. A button's position in its array is its only link to the stored value, so building and
 * reading must use the same order.
 */
#include "setup/psparametermaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "platform/maskenbausteine.h"

#include <QFrame>
#include <QRadioButton>

namespace {
// Stored codes by button position: "r" at index 1 belongs to "Baum oben" in aufbauen. Reordering
// this list without laufText would change what existing files mean.
const char* const LaufCodes[] = {"k", "r", "b"};
const char* const ModusCodes[] = {"L", "D"};
} // namespace

void PSParametermaske::aufbauen()
{
    // Stays false until the last line of the method, because ticking buttons below already fires
    // their handlers.
    bereit() = false;
    const Torvidazustand& z = zustand();
    const bool zeiten = z.AnzahlZeiten > 0;
    kopfAufbauen();
    QFrame* f1 = m_frame001;

    // Left column: runs, draw, places
    Beschriftung(f1, "Label005", QStringLiteral("Anzahl Durchgänge"), 240, 480);
    m_durchgaenge[0] = Option(f1, "AnzDurchgaenge1", QStringLiteral("2  mit Wechsel des Laufs"), 2260, 480);
    m_durchgaenge[1] = Option(f1, "AnzDurchgaenge2", QStringLiteral("nur 1 Durchgang"), 2260, 780);
    for (QRadioButton* o : m_durchgaenge) {
        o->setEnabled(!zeiten);
        connect(o, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                laufzahlRegel();
        });
        // A click on the option already chosen applies the rule too: a one-run event may open
        // with its penalty free.
        connect(o, &QRadioButton::clicked, this, [this] { laufzahlRegel(); });
    }
    // This tick fires laufzahlRegel before the penalty box is built; the rule's body goes through
    // bewacht, with bereit() still false. A value other than 1 or 2 leaves both buttons off.
    if (z.Durchgaenge == 2)
        m_durchgaenge[0]->setChecked(true);
    else if (z.Durchgaenge == 1)
        m_durchgaenge[1]->setChecked(true);

    QFrame* f2 = Rahmen(f1, "Frame002", QString(), 100, 1200, 4770, 1300);
    Beschriftung(f2, "Label019", QStringLiteral("Auslosung nach"), 140, 0);
    const char* const auslosung[] = {"Auslosungnach1", "Auslosungnach2", "Auslosungnach3", "Auslosungnach4"};
    const QString auslosungText[] = {QStringLiteral("Punkten"), QStringLiteral("Zeiten Qualifikationsrennen"),
                                     QStringLiteral("Setzliste"), QStringLiteral("Zufall")};
    for (int i = 0; i < 4; ++i) {
        m_auslosung[i] = Option(f2, auslosung[i], auslosungText[i], 2160, i * 300);
        m_auslosung[i]->setEnabled(z.AnzahlBewerbsteilnehmer <= 0);
        // Stored values count from 1: a 3 ticks index 2, "Setzliste".
        if (z.Auslosungnach == i + 1)
            m_auslosung[i]->setChecked(true);
    }

    bisPlatzAnlegen(f1, 240, 2260, 2655);

    // Right column: red course, timing mode, penalty, footer picture
    QFrame* f3 = Rahmen(f1, "Frame003", QString(), 6880, 480, 6800, 950);
    Beschriftung(f3, "Label020", QStringLiteral("roter Lauf im 1. Durchgang"), 100, 0, 2300);
    const char* const lauf[] = {"LaufDG11", "LaufDG12", "LaufDG13"};
    const QString laufText[] = {QStringLiteral("kleinere Start-Nr"), QStringLiteral("Baum oben"),
                                QStringLiteral("Baum unten")};
    for (int i = 0; i < 3; ++i) {
        m_laufDG1[i] = Option(f3, lauf[i], laufText[i], 2400, i * 300);
        m_laufDG1[i]->setEnabled(!z.StartnummernVorhanden);
        if (z.LaufDG1 == QLatin1String(LaufCodes[i]))
            m_laufDG1[i]->setChecked(true);
    }

    QFrame* f4 = Rahmen(f1, "Frame004", QString(), 6880, 1560, 6800, 650);
    Beschriftung(f4, "Label022", QStringLiteral("Zeiterfassung"), 100, 0);
    m_modus[0] = Option(f4, "ModusZeiterfassung1", QStringLiteral("Laufzeiten"), 2400, 0);
    m_modus[1] = Option(f4, "ModusZeiterfassung2", QStringLiteral("Ziel-Differenzzeit"), 2400, 300);
    for (int i = 0; i < 2; ++i) {
        m_modus[i]->setEnabled(!zeiten);
        if (z.Moduszeiterfassung == QLatin1String(ModusCodes[i]))
            m_modus[i]->setChecked(true);
    }

    Beschriftung(f1, "Label021", QStringLiteral("Penaltyzeit (sec)"), 6980, 2445, 1700);
    penaltyAnlegen(f1, 9280, 2400);
    m_penalty->setEnabled(!zeiten);

    logoAnlegen(f1, 6980, 9280, 2880, 3195);

    knoepfeAufbauen("PSParameter_speichern", "PSParameter_verwerfen");
    bereit() = true;
}

void PSParametermaske::laufzahlRegel()
{
    // Going back to two runs frees the box but leaves "0,50" in it; a penalty typed before the
    // switch to one run is not restored.
    bewacht([this] {
        if (m_durchgaenge[0]->isChecked()) {
            m_penalty->setEnabled(true);
        } else {
            m_penalty->setEnabled(false);
            m_penalty->setText(QStringLiteral("0,50"));
        }
    });
}

QString PSParametermaske::bewerbsart() const { return BewerbsartPS; }

void PSParametermaske::artfelderLesen(Bewerbsparameter& p) const
{
    // With no button ticked, p keeps the value it came with, here and in the groups below. Index 0
    // stands for two runs and index 1 for one.
    if (const int i = ersteGesetzte(m_durchgaenge); i >= 0)
        p.Durchgaenge = i == 0 ? 2 : 1;
    if (const int i = ersteGesetzte(m_auslosung); i >= 0)
        p.Auslosungnach = i + 1;
    if (const int i = ersteGesetzte(m_laufDG1); i >= 0)
        p.LaufDG1 = QString::fromLatin1(LaufCodes[i]);
    if (const int i = ersteGesetzte(m_modus); i >= 0)
        p.Moduszeiterfassung = QString::fromLatin1(ModusCodes[i]);
}

void PSParameterAnzeigen(Torvida& f) { MaskeZeigen<PSParametermaske>(f, QStringLiteral("PSParameter")); }

void DateiNeuPSAnzeigen(Torvida& f) { MaskeZeigen<PSParametermaske>(f, QStringLiteral("DateiNeuPS")); }
