/*
 * Runs the competition file's menu items on the window's shared Torvidazustand. New and open both
 * go through DateiSchliessenKlick first when a file is open. The way of choosing a file is passed
 * in as a function, so DateiOeffnenKlick only supplies the dialog.
 */
#include "app/dateimenuefenster.h"

#include "app/bewerbsdatei.h"
#include "app/einstellungsdatei.h"
#include "app/torvidafenster.h"
#include "platform/dateiauswahlfenster.h"
#include "platform/meldung.h"

#include <QFileInfo>

namespace {

void dateiNeu(Torvida& f, bool team)
{
    Torvidazustand& z = f.zustand();
    // Checked before anything is closed, so a missing template leaves the open file and its
    // screens as they were.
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

    NeuerBewerbVorgaben(z, team);
    f.maskeAnzeigen(team ? QStringLiteral("DateiNeuTeam") : QStringLiteral("DateiNeuPS"));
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
    // Cleared only after the close above, which still needs the old path for compacting.
    // Cancelling the choice below leaves no file open.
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
    // Reached by every result but Abgewiesen, even when the window was not switched to its open
    // state.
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
    // Must follow VerbindungTrennen, and takes the path from z, so no earlier step may clear it.
    Kompaktieren(z.Bewerbsdateipfad, Hilfsdateipfad(z));
}
