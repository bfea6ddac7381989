/*
 * Makes the file at the given path the open one and then resets the main window, or deletes it
 * when opening fails.
 */
#include "setup/neuedatei.h"

#include "app/bewerbsdatei.h"
#include "app/torvida.h"

#include <QFile>

bool NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad)
{
    Torvidazustand& z = f.zustand();
    if (BewerbsdateiOeffnen(z, pfad) != Oeffnungsergebnis::Geoeffnet) {
        QFile::remove(pfad);
        return false;
    }
    f.setWindowTitle(Fenstertitel(z, true));
    f.dateiOffenSetzen(true);
    f.alleMaskenSchliessen();
    f.titelSetzen(QString());
    return true;
}
