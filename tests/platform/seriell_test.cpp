/*
 * Checks the serial port, the watcher for ports that come and go, and the fed-in USB timer without
 * real hardware. The port test talks to a simulator through a pseudoterminal, writing single bytes
 * one way and collecting signalled data the other way. The watcher reads its port list from a
 * lambda, so the test plugs and unplugs by changing a local list. The timer is fed lines directly,
 * and what it reports is compared with what was put in while it was open.
 */
#include "platform/seriell.h"
#include "platform/usbtimer.h"
#include "tests/hilfe/geraetesimulator.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(SeriellerPort, UnbekannterPortOeffnetNicht)
{
    SeriellerPort port;
    EXPECT_FALSE(port.oeffnen(QStringLiteral("/dev/gibt-es-nicht-4711")));
    EXPECT_FALSE(port.oeffnen(QString()));
    EXPECT_FALSE(port.istOffen());
    EXPECT_FALSE(port.byteSchreiben(0x44));
    port.schliessen(); // closing a closed port does nothing
}

TEST(SeriellerPort, SchreibtUndEmpfaengtUeberPseudoterminal)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();

    SeriellerPort port;
    ASSERT_TRUE(port.oeffnen(sim.programSeite()));
    EXPECT_TRUE(port.einstellungenSetzen(QStringLiteral("9600,N,8,1")));
    EXPECT_FALSE(port.einstellungenSetzen(QStringLiteral("9600,X,8,1")));
    // Three fields instead of four are refused, like the unknown parity X above; the port must
    // still carry the query after both refusals.
    EXPECT_FALSE(port.einstellungenSetzen(QStringLiteral("9600,N,8")));

    // The query goes out one byte per call.
    for (char c : QByteArrayLiteral("DTF?\r"))
        EXPECT_TRUE(port.byteSchreiben(static_cast<quint8>(c)));
    EXPECT_EQ(sim.empfangen(5), QByteArrayLiteral("DTF?\r"));

    QSignalSpy daten(&port, &SeriellerPort::datenEmpfangen);
    QByteArray angekommen;
    QObject::connect(&port, &SeriellerPort::datenEmpfangen, [&](int anzahl) {
        EXPECT_GT(anzahl, 0);
        angekommen += port.lesen();
    });
    ASSERT_TRUE(sim.schreiben(QByteArrayLiteral("DTS12:00:00\r\x80\xff"), 3, 10));
    // Eleven characters, the carriage return and two high bytes make 14. They may come in several
    // signals, so the test waits for the total, not for one signal.
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return angekommen.size() >= 14; }));
    EXPECT_EQ(angekommen, QByteArrayLiteral("DTS12:00:00\r\x80\xff"));
    EXPECT_GE(daten.count(), 1);

    // Closed and opened again, the port still works.
    port.schliessen();
    EXPECT_FALSE(port.istOffen());
    ASSERT_TRUE(port.oeffnen(sim.programSeite()));
    // The 14 old bytes would satisfy the wait for 6 at once. The lambda stays connected through
    // closing, since the port object is the same.
    angekommen.clear();
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral("n0012")));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return angekommen.size() >= 6; }));
    EXPECT_EQ(angekommen, QByteArrayLiteral("n0012\r"));
}

TEST(PortBeobachter, MeldetKommendeUndGehendePorts)
{
    QStringList ports{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    PortBeobachter beobachter([&] { return ports; }, 20);
    QStringList ereignisse;
    QObject::connect(&beobachter, &PortBeobachter::portHinzugefuegt, [&](const QString& n) { ereignisse << u'+' + n; });
    QObject::connect(&beobachter, &PortBeobachter::portEntfernt, [&](const QString& n) { ereignisse << u'-' + n; });

    beobachter.starten();
    EXPECT_TRUE(beobachter.laeuft());
    beobachter.pruefen();
    EXPECT_TRUE(ereignisse.isEmpty()); // the ports present at the start are no news

    ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")};
    // No pruefen() here: the running watcher has to notice the change by itself.
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return ereignisse.size() >= 2; }));
    EXPECT_EQ(ereignisse, (QStringList{QStringLiteral("-ttyUSB0"), QStringLiteral("+ttyUSB1")}));

    beobachter.anhalten();
    // Were it still running, the two vanished ports would raise the count from 2 to 4.
    ports.clear();
    Geraetesimulator::warten(60);
    EXPECT_EQ(ereignisse.size(), 2);
}

TEST(UsbTimer, EinspeisungVerhaeltSichWieEinTimer)
{
    UsbTimerEinspeisung timer;
    EXPECT_EQ(timer.anzahlGeraete(), 0);
    EXPECT_FALSE(timer.oeffnen(0));
    EXPECT_EQ(timer.befehlSenden(QStringLiteral("DTS?\r")), -1);

    timer.anzahlSetzen(2);
    QStringList zeilen;
    QObject::connect(&timer, &UsbTimer::zeileEmpfangen, [&](const QString& z) { zeilen << z; });
    EXPECT_FALSE(timer.zeileEinspeisen(QStringLiteral("verloren"))); // not open: nothing arrives
    ASSERT_TRUE(timer.oeffnen(1));
    EXPECT_EQ(timer.offenerIndex(), 1);
    EXPECT_EQ(timer.befehlSenden(QStringLiteral("EMU0\r")), 0);
    timer.sendestatusSetzen(3);
    EXPECT_EQ(timer.befehlSenden(QStringLiteral("DTS?\r")), 3);
    // The DTS? sent before opening is missing here, while the one answered with status 3 is still
    // recorded.
    EXPECT_EQ(timer.gesendet(), (QStringList{QStringLiteral("EMU0\r"), QStringLiteral("DTS?\r")}));
    EXPECT_TRUE(timer.zeileEinspeisen(QStringLiteral("DTS12:00:00")));
    timer.schliessen();
    EXPECT_FALSE(timer.istOffen());
    EXPECT_FALSE(timer.zeileEinspeisen(QStringLiteral("danach")));
    EXPECT_EQ(zeilen, QStringList{QStringLiteral("DTS12:00:00")});
}
