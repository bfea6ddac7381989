#include "import/importfenster.h"

#include "app/torvidafenster.h"
#include "import/textdatei.h"
#include "import/verbandspunkteliste.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"

#include <QFileDialog>
#include <QProgressDialog>

QString ImportdateiWaehlen(Torvida& f, const QString& titel, const QString& filter)
{
    return QFileDialog::getOpenFileName(&f, titel, f.zustand().Datenordner, filter);
}

Importfortschritt::Importfortschritt(Torvida& f) : m_fenster(f) {}

Importfortschritt::~Importfortschritt() = default;

Fortschritt Importfortschritt::funktion()
{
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
    f.alleMaskenSchliessen();
    Torvidazustand& z = f.zustand();
    if (!z.BewerbVerbindung)
        return;
    const QString pfad =
        ImportdateiWaehlen(f, QStringLiteral("DSV-Punkteliste wählen"), QStringLiteral("Punkteliste (*.txt)"));
    if (pfad.isEmpty())
        return;
    QString grund;
    const std::optional<QStringList> zeilen = TextdateiLesen(pfad, false, &grund);
    if (!zeilen) {
        Meldung(QStringLiteral("Import abgebrochen"), grund, Meldungssymbol::Ausrufezeichen);
        return;
    }
    const Verbandsliste liste = VerbandslisteLesen(*zeilen);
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
    if (e.fertig)
        z.PunktelisteVorhanden = true;
}
