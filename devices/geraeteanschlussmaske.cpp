#include "devices/geraeteanschlussmaske.h"

#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "platform/meldung.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen)
{
    Geraetesteuerung& g = fenster.geraete();
    Verbindungsmaske m;
    m.team = team;
    m.verbinden = knopf.text() == u"Verbinden";
    m.warnen = [](const QString& titel, const QString& text) {
        Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    };
    m.eingabeZeigen = eingabeZeigen;
    m.streckeFreigeben = [&g](const QString& strecke) { g.streckeBelegtSetzen(strecke, false); };
    const Verbindungsergebnis e = ZeitmessungVerbinden(fenster.zustand(), g, m);
    if (e.ausgang == Verbindungsausgang::Abgelehnt)
        return false;
    fenster.titelSetzen(Zeiterfassungstitel(fenster.zustand(), g.speicherfehler()));
    knopf.setText(e.ausgang == Verbindungsausgang::Verbunden ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"));
    return true;
}

void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen)
{
    a.verbindungVerloren = [&fenster, &knopf, trennen = std::move(trennen)](const QString& text) {
        if (knopf.text() != u"Trennen")
            return;
        trennen();
        fenster.titelSetzen(QStringLiteral("Zeiterfassung – ") + text);
    };
    fenster.geraete().speicherfehlerVergessen();
    a.speicherfehlerZeigen = [&fenster](const QString& grund) {
        fenster.titelSetzen(Zeiterfassungstitel(fenster.zustand(), grund));
    };
}

void LaufzeitfelderLeihen(Zeiterfassungsanschluss& a, QWidget& maske)
{
    // The screen looks among its own controls; it empties `a` before it goes.
    a.laufzeitZeigen = [&maske](const QString& feldname, const QString& text) {
        if (auto* feld = maske.findChild<QLineEdit*>(feldname))
            feld->setText(text);
    };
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
