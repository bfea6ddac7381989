// A child process for the crash tests: takes ALGE run-time lines from a serial port, files each
// one through the device road into a parallel-slalom file and prints "gespeichert <startnr>"
// after the commit. The test kills it at random moments and checks the file.
//   geraetekind <file> <port>
// With a program folder, every time is refused by the file (as a failed write) and given up by the
// device road in automatic mode; its entry of the COM log ("nicht zugeordnet: …") comes once the
// time is shown, and the test kills the child right then.
//   geraetekind <file> <port> <program folder>
#include "app/zustand.h"
#include "devices/geraete.h"
#include "devices/geraeteziel.h"
#include "devices/telegramm.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"
#include "platform/seriell.h"
#include "tests/hilfe/heatreihe.h"
#include "timing_ps/geraetezeitablage.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    auto db = Verbindung::oeffnen(QString::fromLocal8Bit(argv[1]));
    Torvidazustand z;
    z.BewerbVerbindung = db;
    z.Bewerbsart = QStringLiteral("PS");
    z.Moduszeiterfassung = QStringLiteral("L");
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.Durchgaenge = 2; // only run 1 is sent: no heat is decided, the bracket stays out of it
    HeatreiheSetzen(z, 500);

    SeriellerPort port;
    if (!port.oeffnen(QString::fromLocal8Bit(argv[2])))
        return 3;
    port.einstellungenSetzen(QStringLiteral("9600,N,8,1"));
    std::printf("bereit\n");
    std::fflush(stdout);
    QString puffer;
    if (argc == 4) {
        z.Programmordner = QString::fromLocal8Bit(argv[3]);
        z.UebernahmeModus = UebernahmeAutomatisch;
        z.AktiveMaske = QStringLiteral("PSZeiterfassung");
        static Geraetesteuerung g(z, [](const QString& eintrag) {
            std::printf("%s\n", qUtf8Printable(eintrag));
            std::fflush(stdout);
        });
        g.anschluss.zeitAblegen = [&z](const Geraetezeit& t, Zeitversuch& versuch) {
            const HeatEintrag& h = z.Heatliste[static_cast<size_t>((t.startnr - 1) / 2)];
            Kursziel& ziel = t.kurs == u"r" ? z.ZielRot : z.ZielBlau;
            ziel = {(t.startnr - 1) / 2, 1, t.startnr, h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen};
            // As a store step: the place it tried and the racer there, before the file refuses.
            versuch.platz = PlatzVon(ziel, t.kurs.front());
            versuch.bekannt = true;
            versuch.id = t.startnr;
            versuch.startnr = t.startnr;
            throw Datenbankfehler(Datenbankfehler::Art::Schreibgeschuetzt, QStringLiteral("schreibgeschützt"));
        };
        QObject::connect(&port, &SeriellerPort::datenEmpfangen, [&](int) {
            puffer += Cp1252Lesen(port.lesen());
            while (auto zeile = NaechsteZeile(puffer, Geraetefamilie::Alge))
                g.usbZeile(true, *zeile);
        });
        return app.exec();
    }
    QObject::connect(&port, &SeriellerPort::datenEmpfangen, [&](int) {
        puffer += Cp1252Lesen(port.lesen());
        while (auto zeile = NaechsteZeile(puffer, Geraetefamilie::Alge)) {
            Telegrammkontext k;
            k.AktiveMaske = QStringLiteral("PSZeiterfassung");
            k.Moduszeiterfassung = z.Moduszeiterfassung;
            const Telegramm t = TelegrammErkennen(*zeile, Empfangsweg::SeriellRot, Geraetefamilie::Alge, k);
            if (t.art != Zeilenart::Laufzeit)
                continue;
            // The marking's stand-in: the announced racer's box of run 1 in his heat.
            (t.Laufkennung == u"r" ? z.ZielRot : z.ZielBlau) = {(t.startnr - 1) / 2, 1, t.startnr};
            Zeitversuch versuch;
            if (OnlineZeitPS(z, {t.Laufkennung, t.startnr, t.zeit}, versuch).gespeichert()) {
                std::printf("gespeichert %d\n", t.startnr);
                std::fflush(stdout);
            }
        }
    });
    return app.exec();
}
