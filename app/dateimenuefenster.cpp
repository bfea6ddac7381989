#include "app/dateimenuefenster.h"

#include "app/bewerbsdatei.h"
#include "app/einstellungsdatei.h"
#include "app/maskenbau.h"
#include "app/torvidafenster.h"
#include "platform/dateiauswahlfenster.h"
#include "platform/meldung.h"
#include "platform/maskenbausteine.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString DateiNeuName = QStringLiteral("Datei_neu");

// Stands in for the parameter screen of a new file until that screen exists: holds the key,
// and its discard takes the name box away as the parameter screens do.
class NeuanlagePlatzhalter : public Maske {
public:
    using Maske::Maske;
    void verwerfen() override
    {
        if (auto* box = fenster().centralWidget()->findChild<QLineEdit*>(DateiNeuName))
            delete box;
        schliessen();
    }
};

void dateiNeu(Torvida& f, bool team)
{
    Torvidazustand& z = f.zustand();
    if (!QFileInfo::exists(Vorlagenpfad(z))) {
        Meldung(QStringLiteral("Neuanlage Bewerbsdatei nicht möglich"),
                QStringLiteral("Im Installationspfad von ") + Programmtitel + QStringLiteral(".exe fehlt die Datei ")
                    + Programmtitel + QStringLiteral(".mdb"),
                Meldungssymbol::Information);
        return;
    }
    if (z.DateiOffen)
        DateiSchliessenKlick(f);
    else
        f.alleMaskenSchliessen();

    const QString schluessel = team ? QStringLiteral("DateiNeuTeam") : QStringLiteral("DateiNeuPS");
    const QString titel = team ? QStringLiteral("Neuanlage Team-Bewerb") : QStringLiteral("Neuanlage Parallel-Slalom");
    z.AktiveMaske = schluessel;
    f.titelSetzen(titel);

    delete f.centralWidget()->findChild<QLineEdit*>(DateiNeuName);
    QLineEdit* name = Eingabe(f.centralWidget(), DateiNeuName, 2400, 960, 4815);
    name->show();
    name->raise();

    NeuerBewerbVorgaben(z, team);

    if (const Maskenbauer bauen = MaskenbauerFuer(schluessel))
        bauen(f);
    else
        f.maskeEinsetzen(std::make_unique<NeuanlagePlatzhalter>(f), schluessel, titel);
}

QString dialog(Torvida& f)
{
    return OeffnenDateiWaehlen(&f, QStringLiteral("Öffnen"), f.zustand().Datenordner,
                               QStringLiteral("Bewerbsdatei (*.mdb)"));
}

} // namespace

void DateiNeuTeamKlick(Torvida& f) { dateiNeu(f, true); }
void DateiNeuPSKlick(Torvida& f) { dateiNeu(f, false); }

void DateiOeffnenKlick(Torvida& f) { DateiOeffnenMitAuswahl(f, dialog); }

void DateiOeffnenMitAuswahl(Torvida& f, const Dateiauswahl& auswahl)
{
    Torvidazustand& z = f.zustand();
    if (z.DateiOffen)
        DateiSchliessenKlick(f);
    z.Bewerbsart.clear();
    z.Disziplincode = 0;
    if (const QString ordner = LetztenOrdnerLesen(); !ordner.isEmpty())
        z.Datenordner = ordner;
    z.Bewerbsdateipfad.clear();

    const QString pfad = auswahl(f);
    if (pfad.isEmpty())
        return;

    const Oeffnungsergebnis ergebnis = BewerbsdateiOeffnen(z, pfad);
    if (ergebnis == Oeffnungsergebnis::Abgewiesen)
        return;
    if (ergebnis == Oeffnungsergebnis::Geoeffnet) {
        f.setWindowTitle(Fenstertitel(z, true));
        f.dateiOffenSetzen(true);
    }
    f.alleMaskenSchliessen();
    f.titelSetzen(QString());
}

void DateiSchliessenKlick(Torvida& f)
{
    Torvidazustand& z = f.zustand();
    f.dateiOffenSetzen(false);
    f.alleMaskenSchliessen();
    VerbindungTrennen(z);
    f.titelSetzen(QString());
    f.setWindowTitle(Fenstertitel(z, false));
    DatenstandZuruecksetzen(z);
    Kompaktieren(z.Bewerbsdateipfad, Hilfsdateipfad(z));
}
