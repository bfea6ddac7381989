#include "setup/neuedatei.h"

#include "app/bewerbsschema.h"
#include "app/programm.h"
#include "app/torvida.h"

#include <QFileInfo>

void NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad, const QString& bewerbsart,
                             std::shared_ptr<Verbindung> verbindung, const Bewerbsparameter& p)
{
    Torvidazustand& z = f.zustand();
    const bool team = bewerbsart == BewerbsartTeam;
    z.BewerbVerbindung = std::move(verbindung);
    z.Bewerbsverzeichnis = z.Datenordner;
    z.Bewerbsdateiname = QFileInfo(pfad).completeBaseName();
    z.Bewerbsdateipfad = pfad;
    ParameterInZustand(p, z);
    z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
    z.Disziplincode = team ? DisziplincodeTeam : DisziplincodePS;
    f.setWindowTitle(Programmtitel + QStringLiteral(" -- ") + z.Bewerbsdateiname +
                     (team ? QStringLiteral(" -- Team-Bewerb") : QStringLiteral(" -- Parallel-Slalom")));
    z.ZeitIndex = 7;
    z.WechselbuttonAnzeigen = z.WechselbuttonEinstellung;
    z.GesamtzahlHeats = 0;
    f.dateiOffenSetzen(true);
    f.alleMaskenSchliessen();
    f.titelSetzen(QString());
}
