/*
 * Joins the import rules to the screen: a path is chosen, the lines are read, storing runs with a
 * progress callback, and a message box shows the outcome. An empty path or empty optional means
 * stop, so a caller just returns. The points list import at the end runs the whole chain and notes
 * in the program state that a list is there once storing has finished.
 */
#include "import/importfenster.h"

#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "import/textdatei.h"
#include "import/verbandspunkteliste.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"

#include <QFileDialog>
#include <QProgressDialog>

QString ImportdateiWaehlen(Torvida& f, const QString& titel, const QString& filter, bool nurEigeneDatei)
{
    f.alleMaskenSchliessen();
    const Torvidazustand& z = f.zustand();
    // `z` is a reference, so this test sees the state after the screens have closed; they close
    // even when no import follows.
    if (!z.BewerbVerbindung || (nurEigeneDatei && z.Bewerbsart != BewerbsartTeam && z.Bewerbsart != BewerbsartPS))
        return {};
    return QFileDialog::getOpenFileName(&f, titel, z.Datenordner, filter);
}

std::optional<QStringList> ImporttextLesen(const QString& pfad, bool utf8Erkennen, const QString& titel)
{
    QString grund;
    std::optional<QStringList> zeilen = TextdateiLesen(pfad, utf8Erkennen, &grund);
    if (!zeilen)
        Meldung(titel, grund, Meldungssymbol::Ausrufezeichen);
    return zeilen;
}

Importfortschritt::Importfortschritt(Torvida& f) : m_fenster(f) {}

Importfortschritt::~Importfortschritt() = default;

Fortschritt Importfortschritt::funktion()
{
    // The callback holds `this`, so the Importfortschritt must outlive the storing that calls it.
    // The first call makes the box and fixes its maximum; a different `gesamt` later has no
    // effect.
    return [this](int erledigt, int gesamt) {
        if (!m_dialog) {
            m_dialog =
                std::make_unique<QProgressDialog>(QStringLiteral("Import läuft ..."), QString(), 0, gesamt, &m_fenster);
            m_dialog->setWindowTitle(Programmtitel);
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setCancelButton(nullptr);
            m_dialog->setMinimumDuration(1000);
        }
        // A modal progress box paints and processes events on each step, and takes no input away.
        m_dialog->setValue(erledigt);
    };
}

void ImportergebnisZeigen(const Importergebnis& e)
{
    Meldung(e.titel, e.text, e.warnung ? Meldungssymbol::Ausrufezeichen : Meldungssymbol::Information);
}

void DateiImportierenDSVKlick(Torvida& f)
{
    const QString pfad =
        ImportdateiWaehlen(f, QStringLiteral("DSV-Punkteliste wählen"), QStringLiteral("Punkteliste (*.txt)"));
    if (pfad.isEmpty())
        return;
    const std::optional<QStringList> zeilen = ImporttextLesen(pfad, false, QStringLiteral("Import abgebrochen"));
    if (!zeilen)
        return;
    Torvidazustand& z = f.zustand();
    const Verbandsliste liste = VerbandslisteLesen(*zeilen);
    // The inner block ends before the result is shown, so the progress box is gone when the
    // message box opens.
    Importergebnis e;
    {
        Importfortschritt fortschritt(f);
        try {
            e = VerbandslisteSpeichern(*z.BewerbVerbindung, liste, fortschritt.funktion());
        } catch (const Datenbankfehler& fehler) {
            e = Importwarnung(
                QStringLiteral("Import abgebrochen"),
                QStringLiteral("Die Punkteliste kann nicht gespeichert werden, die bisherige Liste bleibt "
                               "unverändert (")
                    + fehler.text() + QLatin1Char(')'));
        }
    }
    ImportergebnisZeigen(e);
    // After a failure the flag keeps its old value, as an earlier list may still be there.
    if (e.fertig)
        z.PunktelisteVorhanden = true;
}
