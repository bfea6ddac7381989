#include "app/einstellungsdatei.h"

#include "app/programm.h"
#include "app/zustand.h"
#include "platform/benutzereinstellung.h"
#include "platform/inidatei.h"

#include <QDir>
#include <limits>

namespace S = Einstellungsschluessel;

QString Einstellungsdateipfad(const Torvidazustand& z)
{
    return QDir(z.Programmordner).filePath(Programmtitel + QStringLiteral(".ini"));
}

void EinstellungenLesen(Torvidazustand& z)
{
    const IniDatei ini(Einstellungsdateipfad(z));
    // Paths are read whole: a cut data folder is another folder, and a cut port name (a stable
    // /dev/serial/by-id/… is far longer than the old buffers) opens nothing. The other values keep
    // the lengths of the fixed read buffers the file format was made for.
    constexpr int Ganz = std::numeric_limits<int>::max();
    const QString standardordner = QDir(z.Programmordner).filePath(QStringLiteral("Data")) + u'/';
    z.Datenordner = ini.lesen(S::Data, S::Datadir, standardordner, Ganz);
    z.AnzahlZeitmessgeraete = ini.lesen(S::Time, S::Device, QStringLiteral("2"), 1) == u"1" ? 1 : 2;
    z.GeraetRot = ini.lesen(S::Time, S::DeviceR, QString(), 29);
    z.SchnittstelleRot = ini.lesen(S::Time, S::InterfaceR, QString(), Ganz);
    z.GeraetBlau.clear();
    z.SchnittstelleBlau.clear();
    if (z.AnzahlZeitmessgeraete == 2) {
        z.GeraetBlau = ini.lesen(S::Time, S::DeviceB, QString(), 29);
        z.SchnittstelleBlau = ini.lesen(S::Time, S::InterfaceB, QString(), Ganz);
    }
    z.WechselbuttonAnzeigen = ini.lesen(S::Online, S::Wechselbutton, QStringLiteral("1"), 29) != u"0";
    z.WechselbuttonEinstellung = z.WechselbuttonAnzeigen;
    z.AnzeigeLaeufer = ini.lesen(S::Online, S::Anzeigelaeufer, QStringLiteral("b"), 29);
    // Every value but "AUTOMATISCH" means the start-number assignment; a hand-edited "startnr" must
    // not leave every reader of the field without a mode.
    z.UebernahmeModus = ini.lesen(S::Online, S::Uebernahme, QStringLiteral("STARTNR"), 29) == u"AUTOMATISCH"
                            ? QStringLiteral("AUTOMATISCH")
                            : QStringLiteral("STARTNR");
}

QString LetztenOrdnerLesen()
{
    return BenutzerwertLesen(Programmtitel, QStringLiteral("Verz"), QStringLiteral("Pfad"), QString());
}

bool LetztenOrdnerSchreiben(const QString& ordner)
{
    return BenutzerwertSchreiben(Programmtitel, QStringLiteral("Verz"), QStringLiteral("Pfad"), ordner);
}
