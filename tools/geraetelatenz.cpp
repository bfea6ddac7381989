// How long a device time takes from the wire to the file and the screen.
//
//   build/geraetelatenz [lines, default 1000]
//
// A pseudo-terminal pair (socat) stands for the cable. A second thread writes ALGE run-time lines
// into the device side, one at a time, and notes when the last byte of each was written; the
// program reads them through its device road, files each time (one transaction) and writes it into
// a time box. Printed: median and 99th percentile of the latency, beside the time the line would
// take on the wire at 9600 baud; then a burst of the same number of lines back to back, and how
// many of them arrived in the file.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/onlinezeit.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/heatreihe.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

QByteArray zeile(int startnr)
{
    return QStringLiteral(" %1%2RT  00:00:%3.%4\r")
        .arg(startnr, 4, 10, QChar(u'0'))
        .arg(QChar(startnr % 2 ? u' ' : u'b'))
        .arg(20 + startnr % 30)
        .arg(startnr % 100, 2, 10, QChar(u'0'))
        .toLatin1();
}

bool allesSchreiben(int fd, const QByteArray& bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + pos, static_cast<size_t>(bytes.size() - pos));
        if (n > 0)
            pos += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}

double ms(Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;

    QTemporaryDir ordner;
    auto db = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
    Torvida fenster(ordner.path());
    Torvidazustand& z = fenster.zustand();
    z.Bewerbsart = QStringLiteral("PS");
    z.BewerbVerbindung = db;
    z.AktiveMaske = QStringLiteral("PSZeiterfassung");
    z.Moduszeiterfassung = QStringLiteral("L");
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.Durchgaenge = 2; // only run 1 is sent: no heat is decided, the bracket stays out of it
    z.AnzahlZeitmessgeraete = 1;
    z.GeraetRot = QStringLiteral("Alge TdC 8000/8001");
    HeatreiheSetzen(z, anzahl);

    QLineEdit zeitfeld;
    std::vector<Uhr::time_point> angekommen(static_cast<size_t>(2 * anzahl + 3));
    int gespeichert = 0;
    Geraetesteuerung& g = fenster.geraete();
    std::vector<Uhr::time_point> erkannt(angekommen.size());
    g.anschluss.zeitSpeichern = [&](const QString& kurs, int startnr, double zeit) {
        erkannt[static_cast<size_t>(startnr)] = Uhr::now();
        int autoRennen = (startnr - 1) / 2, autoLauf = 1;
        if (!OnlineZeitPS(z, autoRennen, autoLauf, {kurs, startnr, zeit}))
            return;
        zeitfeld.setText(QString::number(zeit, 'f', 2));
        angekommen[static_cast<size_t>(startnr)] = Uhr::now();
        ++gespeichert;
    };

    Geraetesimulator sim;
    if (!sim.starten()) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.fehler()));
        return 1;
    }
    z.SchnittstelleRot = sim.programSeite();
    if (!g.SPort_r.oeffnen(sim.programSeite()))
        return 1;
    const int fd = ::open(sim.geraeteSeite().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return 1;

    // Single lines: the writer waits for each to be filed before it sends the next.
    std::vector<Uhr::time_point> geschrieben(angekommen.size());
    std::atomic<int> bestaetigt{0};
    std::thread schreiber([&] {
        for (int n = 1; n <= anzahl; ++n) {
            allesSchreiben(fd, zeile(n));
            geschrieben[static_cast<size_t>(n)] = Uhr::now();
            while (bestaetigt.load() < n)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    while (gespeichert < anzahl) {
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        bestaetigt.store(gespeichert);
        if (!schreiber.joinable())
            break;
    }
    schreiber.join();

    std::vector<double> latenz, lesen;
    for (int n = 1; n <= anzahl; ++n) {
        latenz.push_back(ms(angekommen[static_cast<size_t>(n)] - geschrieben[static_cast<size_t>(n)]));
        lesen.push_back(ms(erkannt[static_cast<size_t>(n)] - geschrieben[static_cast<size_t>(n)]));
    }
    std::sort(latenz.begin(), latenz.end());
    std::sort(lesen.begin(), lesen.end());
    const double draht = zeile(1).size() * 10.0 / 9600.0 * 1000.0; // 8N1: ten bits a byte
    std::printf("Zeilen einzeln:   %d, Median %.3f ms, 99%% %.3f ms (Draht bei 9600 Baud: %.1f ms je Zeile)\n", anzahl,
                latenz[latenz.size() / 2], latenz[latenz.size() * 99 / 100], draht);
    std::printf("  davon bis zur erkannten Zeile: Median %.3f ms, 99%% %.3f ms; der Rest ist Ablegen und Anzeigen\n",
                lesen[lesen.size() / 2], lesen[lesen.size() * 99 / 100]);

    // A burst: the same number of lines back to back, for the second racers of each heat.
    QByteArray stoss;
    for (int n = anzahl + 1; n <= 2 * anzahl; ++n)
        stoss += zeile(n);
    const int vorher = gespeichert;
    const auto beginn = Uhr::now();
    std::thread stosser([&] { allesSchreiben(fd, stoss); });
    const auto frist = Uhr::now() + std::chrono::seconds(60);
    while (gespeichert - vorher < anzahl && Uhr::now() < frist)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    stosser.join();
    std::printf("Stoß:             %d Zeilen gesendet, %d abgelegt, in %.1f ms (Draht: %.0f ms)\n", anzahl,
                gespeichert - vorher, ms(Uhr::now() - beginn), draht * anzahl);
    ::close(fd);
    return gespeichert - vorher == anzahl ? 0 : 2;
}
