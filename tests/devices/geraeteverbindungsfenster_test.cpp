// Connecting the devices, the connection test, and the road from a line on the wire to the steps
// it sets off: over real pseudo-terminals through the device simulator.
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/einstellungsmaske.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Puts a simulated device at the far end of a port beside the window of Maskentest. A test fills
// the device settings in z(), schedules the device's answer and then connects; the messages shown
// meanwhile are collected in `abfang`.
class VerbindungTest : public Maskentest {
protected:
    Geraetesteuerung& g() const { return f->geraete(); }
    Geraetesimulator sim;

    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // The device answers `antwort` shortly after the program has written something.
    void antwortetMit(const QString& antwort, Geraetesimulator::Zeilenende ende = Geraetesimulator::Zeilenende::CR)
    {
        // Only arms a timer, which fires while the connecting step waits and lets events through.
        // So this is called before verbinden() or the click that starts a test; it does not look
        // at whether a query has really arrived.
        QTimer::singleShot(100, [this, antwort, ende] { sim.zeileSenden(antwort, ende); });
    }

    // Connects, or disconnects with `verbindenRichtung` false, through a hand-filled
    // Verbindungsmaske instead of a timing screen. The outcome and the title come back as a value,
    // and showing the input field is only noted in `eingabeSichtbar`.
    Verbindungsergebnis verbinden(bool team = false, bool verbindenRichtung = true)
    {
        Verbindungsmaske m;
        m.team = team;
        m.verbinden = verbindenRichtung;
        // Warnings take the road of the ordinary message box, so the tests count them together
        // with the refusals.
        m.warnen = [](const QString& titel, const QString& text) {
            Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
        };
        m.eingabeZeigen = [this](bool sichtbar) { eingabeSichtbar = sichtbar; };
        return ZeitmessungVerbinden(z(), g(), m);
    }

    bool eingabeSichtbar = false;
};

} // namespace

TEST(Abfragetelegramm, JeGeraetDieBytesDerTabelle)
{
    EXPECT_EQ(Abfragetelegramm(GeraetAlgeTdc), QByteArray("DTF?\r"));
    EXPECT_EQ(Abfragetelegramm(GeraetAlgeTimy), QByteArray("DTF?\r"));
    EXPECT_EQ(Abfragetelegramm(GeraetTagHeuer), QByteArray("#ID \t00AD\r\n"));
    EXPECT_EQ(Abfragetelegramm(GeraetMicrogate), QByteArray("\x16R X1239999S\r"));
    // One control character, eleven printable ones and the carriage return. The hex escape ends at
    // the R, which is no hex digit; a digit or a letter from A to F there would be drawn into it.
    EXPECT_EQ(Abfragetelegramm(GeraetMicrogate).size(), 13);
    EXPECT_TRUE(Abfragetelegramm(QString()).isEmpty());
}

TEST(Pause, WartetMindestensDieZeitUndLaesstEreignisseDurch)
{
    bool getickt = false;
    // Nothing else runs an event loop between here and the check, so the flag can only be set from
    // inside Pause.
    QTimer::singleShot(50, [&] { getickt = true; });
    QElapsedTimer uhr;
    uhr.start();
    Pause(0.2);
    // Five milliseconds less than asked for, so that rounding in the timers does not fail the
    // test.
    EXPECT_GE(uhr.elapsed(), 195);
    EXPECT_TRUE(getickt);
    Pause(0); // returns, having handled what was waiting
}

TEST_F(VerbindungTest, MicrogateAntwortetUndDerTitelNenntDasGeraet)
{
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = GeraetMicrogate;
    z().SchnittstelleRot = sim.programSeite();
    // Leftovers of an earlier run, set so that the checks after connecting can see them cleared.
    z().ZielfeldRot = QStringLiteral("11l");
    z().LetzteStartnrBlau = 7;
    antwortetMit(QStringLiteral("\x16R XE1239999R 3"), Geraetesimulator::Zeilenende::CRLF);

    const Verbindungsergebnis e = verbinden();
    // The simulator has kept the query, so it can be read after the connection stands; 13 is the
    // full length of the telegram.
    EXPECT_EQ(sim.empfangen(13), QByteArray("\x16R X1239999S\r"));
    EXPECT_EQ(e.ausgang, Verbindungsausgang::Verbunden) << abfang.meldungen().size();
    EXPECT_EQ(e.titel, "Zeiterfassung online (Microgate REI2)");
    EXPECT_TRUE(z().ZeiterfassungOnline);
    EXPECT_TRUE(z().WiederVerbinden);
    EXPECT_TRUE(g().SPort_r.istOffen());
    // Every run starts from a clean device state.
    EXPECT_TRUE(z().ZielfeldRot.isEmpty());
    EXPECT_EQ(z().LetzteStartnrBlau, 0);

    const Verbindungsergebnis t = verbinden(false, false);
    EXPECT_EQ(t.ausgang, Verbindungsausgang::Getrennt);
    EXPECT_EQ(t.titel, "Zeiterfassung");
    EXPECT_FALSE(z().ZeiterfassungOnline);
    // Disconnecting takes back ZeiterfassungOnline but leaves this one set; the two flags must not
    // be treated as one.
    EXPECT_TRUE(z().WiederVerbinden);
    EXPECT_FALSE(g().SPort_r.istOffen());
}

TEST_F(VerbindungTest, AblehnungenLassenNichtsOffen)
{
    // One refused attempt. An empty `antwort` means that the device stays silent, and `geraete`
    // decides whether the blue settings count: the rows with 1 leave them empty.
    struct Fall {
        const char* name;
        QString geraetRot, schnittstelleRot, geraetBlau, schnittstelleBlau;
        int geraete;
        QString antwort;
        QString meldung;
    };
    const QString pty = sim.programSeite();
    // The rows with two devices give red a valid answer, so that the one message expected is
    // blue's and not a complaint about red.
    const std::vector<Fall> faelle{
        {"kein Gerät",
         {},
         pty,
         {},
         {},
         1,
         {},
         "Bitte zuerst das Zeitmessgerät in den Einstellungen (Optionen) auswählen"},
        {"Port fehlt", GeraetAlgeTdc, "/dev/kein-port", {}, {}, 1, {}, "Verbindung nicht möglich mit /dev/kein-port"},
        {"keine Antwort", GeraetAlgeTdc, pty, {}, {}, 1, {}, "Verbindung nicht möglich mit Alge TdC 8000/8001"},
        // An ALGE answer is no answer of a TAG Heuer.
        {"fremde Antwort",
         GeraetTagHeuer,
         pty,
         {},
         {},
         1,
         "DTS12:00:00",
         "Verbindung nicht möglich mit TAG Heuer ChronoPrinter 540"},
        {"blau ohne Gerät",
         GeraetAlgeTdc,
         pty,
         {},
         {},
         2,
         "DTF12:00:00",
         "Bitte zuerst das Zeitmessgerät für den blauen Lauf in den Einstellungen (Optionen) auswählen"},
        {"blauer Port fehlt", GeraetAlgeTdc, pty, GeraetAlgeTimy, "/dev/kein-port", 2, "DTF12:00:00",
         "Verbindung nicht möglich mit /dev/kein-port"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Messages pile up over the rows; without this the check for exactly one would fail from
        // the second row on.
        abfang.leeren();
        z().GeraetRot = fall.geraetRot;
        z().SchnittstelleRot = fall.schnittstelleRot;
        z().GeraetBlau = fall.geraetBlau;
        z().SchnittstelleBlau = fall.schnittstelleBlau;
        z().AnzahlZeitmessgeraete = fall.geraete;
        if (!fall.antwort.isEmpty())
            antwortetMit(fall.antwort);
        const Verbindungsergebnis e = verbinden();
        EXPECT_EQ(e.ausgang, Verbindungsausgang::Abgelehnt);
        ASSERT_EQ(abfang.meldungen().size(), 1u);
        EXPECT_EQ(abfang.meldungen()[0].titel, "Verbinden");
        EXPECT_EQ(abfang.meldungen()[0].text, fall.meldung);
        EXPECT_FALSE(z().ZeiterfassungOnline);
        // Checked for both courses in each row: a refusal on account of blue must not leave red's
        // port open, or red would be half connected while the state says offline.
        EXPECT_FALSE(g().SPort_r.istOffen());
        EXPECT_FALSE(g().SPort_b.istOffen());
        sim.empfangen(1, 50); // what was sent is of no interest here
    }
}

TEST_F(VerbindungTest, EingabeVerbindetDasTeamSofortUndZeigtDasEingabefeld)
{
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = GeraetAlgeTimy;
    // Stands in the place of a port name and means typed input. It counts only with `team` set, as
    // the last attempt below shows.
    z().SchnittstelleRot = QStringLiteral("Eingabe");
    QElapsedTimer uhr;
    uhr.start();
    const Verbindungsergebnis e = verbinden(true);
    // No answer was scheduled and the simulator is not involved; the early return shows that
    // connecting does not wait for a device here.
    EXPECT_LT(uhr.elapsed(), 400);
    EXPECT_EQ(e.ausgang, Verbindungsausgang::Verbunden);
    EXPECT_TRUE(eingabeSichtbar);
    EXPECT_EQ(verbinden(true, false).ausgang, Verbindungsausgang::Getrennt);
    EXPECT_FALSE(eingabeSichtbar);

    // On the parallel-slalom screen "Eingabe" is just a port name that does not open.
    EXPECT_EQ(verbinden(false).ausgang, Verbindungsausgang::Abgelehnt);
    EXPECT_EQ(abfang.meldungen().back().text, "Verbindung nicht möglich mit Eingabe");
}

TEST_F(VerbindungTest, ZweiTimyUeberUsbMitIndexNullUndEins)
{
    z().AnzahlZeitmessgeraete = 2;
    z().GeraetRot = z().GeraetBlau = GeraetAlgeTimy;
    z().SchnittstelleRot = z().SchnittstelleBlau = QStringLiteral("TimyUSB");
    // Two timers are reported to each side, so that index 1 exists for blue; with a single one
    // there would be only index 0.
    g().TimyUSB_r.anzahlSetzen(2);
    g().TimyUSB_b.anzahlSetzen(2);
    // A timer answers its "DTS?" with the time of day.
    for (UsbTimerEinspeisung* t : {&g().TimyUSB_r, &g().TimyUSB_b})
        QObject::connect(t, &UsbTimer::zeileEmpfangen, t, [] {}); // keeps the signal connected
    QTimer antwort;
    // Repeats instead of firing once, because the two timers need not be open at the same moment.
    // Each tick answers only those open by then, so neither side misses its reply.
    QObject::connect(&antwort, &QTimer::timeout, [this] {
        if (g().TimyUSB_r.istOffen())
            g().TimyUSB_r.zeileEinspeisen(QStringLiteral("DTS12:00:00.00"));
        if (g().TimyUSB_b.istOffen())
            g().TimyUSB_b.zeileEinspeisen(QStringLiteral("DTS12:00:00.00"));
    });
    antwort.start(100);

    const Verbindungsergebnis e = verbinden();
    EXPECT_EQ(e.ausgang, Verbindungsausgang::Verbunden);
    EXPECT_EQ(e.titel, "Zeiterfassung online (rot: Alge Timy / blau: Alge Timy)");
    EXPECT_EQ(g().TimyUSB_r.offenerIndex(), 0);
    EXPECT_EQ(g().TimyUSB_b.offenerIndex(), 1);
    // Over USB the Timy is asked with DTS?, while its serial query is DTF?. The lists are compared
    // whole, so the order counts and a repeated command would fail the test.
    const QStringList befehle{QStringLiteral("EMU0\r"), QStringLiteral("DTS?\r")};
    EXPECT_EQ(g().TimyUSB_r.gesendet(), befehle);
    EXPECT_EQ(g().TimyUSB_b.gesendet(), befehle);
}

TEST_F(VerbindungTest, ModusDWarntZweimalUndVerbindetTrotzdem)
{
    z().Bewerbsart = QStringLiteral("PS");
    z().Moduszeiterfassung = QStringLiteral("D");
    z().UebernahmeModus = QStringLiteral("STARTNR");
    z().AnzahlZeitmessgeraete = 2;
    z().GeraetRot = GeraetAlgeTdc;
    z().SchnittstelleRot = sim.programSeite();
    z().GeraetBlau = GeraetAlgeTdc;
    // Makes the attempt end at blue's port, which gives the test a visible sign of how far
    // connecting got.
    z().SchnittstelleBlau = QStringLiteral("/dev/kein-port");
    antwortetMit(QStringLiteral("DTF12:00:00"));
    verbinden();
    // Two warnings and one refusal. The third message can only come if connecting went on after
    // both warnings.
    ASSERT_EQ(abfang.meldungen().size(), 3u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Bei der Alge TdC 8000/8001"));
    EXPECT_TRUE(abfang.meldungen()[1].text.startsWith("Für die Differenzzeitmessung"));
    EXPECT_EQ(abfang.meldungen()[2].text, "Verbindung nicht möglich mit /dev/kein-port");
}

TEST_F(VerbindungTest, ZeilenWerdenProtokolliertUndEineUnlesbareHaeltDieNaechsteNichtAuf)
{
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = GeraetAlgeTdc;
    z().SchnittstelleRot = sim.programSeite();
    // Set by hand because no timing screen is opened here.
    z().AktiveMaske = QStringLiteral("TeamZeiterfassung");
    std::vector<std::tuple<QString, int, double>> gespeichert;
    int markiert = 0;
    // Takes the place of the store step: the time is caught with its course and start number, and
    // nothing is written to a file.
    g().anschluss.zeitSpeichern = [&](const QString& c, int n, double t) { gespeichert.emplace_back(c, n, t); };
    g().anschluss.zeitfeldMarkieren = [&] { ++markiert; };
    f->protokollZeigen();
    antwortetMit(QStringLiteral("DTF12:00:00"));
    ASSERT_EQ(verbinden(true).ausgang, Verbindungsausgang::Verbunden);

    // A start number of letters, then a valid start number and a run time, all in one write.
    ASSERT_TRUE(sim.schreiben("nABCD\rn0012\r 0012 RT  00:00:23.45\r"));
    // The lines are handled in the order they came, so once the run time is here the two before it
    // are done and can be checked without further waiting.
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !gespeichert.empty(); }));
    EXPECT_EQ(z().LetzteStartnrRot, 12);
    // One marking for the three lines: the discarded start number must not set off another.
    EXPECT_EQ(markiert, 1);
    ASSERT_EQ(gespeichert.size(), 1u);
    EXPECT_EQ(std::get<0>(gespeichert[0]), "r");
    EXPECT_EQ(std::get<1>(gespeichert[0]), 12);
    EXPECT_DOUBLE_EQ(std::get<2>(gespeichert[0]), 23.45);
    const QString log = f->protokoll()->text();
    EXPECT_TRUE(log.contains(sim.programSeite() + " - nABCD")) << log.toStdString();
    EXPECT_TRUE(log.contains("verworfen")) << log.toStdString();
    EXPECT_TRUE(log.contains(" - n0012"));

    // A port that talks without ever ending a line cannot grow the buffer without bound: what it
    // held is dropped (what came after it ends as a line of its own), and the port reads on.
    ASSERT_TRUE(sim.schreiben(QByteArray(Geraetesteuerung::MaxPuffer + 10, 'x')));
    // Waiting here also fixes the order: the next write must come after the overflow was dropped,
    // not be part of it.
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->protokoll()->text().contains("Zeichen ohne Zeilenende"); }))
        << "logged, not dropped in silence";
    // The leading carriage return closes whatever was left of the x characters after the drop.
    // Without it they would stick to the front of n0013 and the number would be lost.
    ASSERT_TRUE(sim.schreiben("\rn0013\r"));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return z().LetzteStartnrRot == 13; }));
}

TEST_F(VerbindungTest, EinGezogenesKabelWirdBemerktUndSpaeterGehtEsWieder)
{
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = GeraetAlgeTdc;
    z().SchnittstelleRot = sim.programSeite();
    QString verloren;
    // Replaces the program's own reaction to a lost connection, so the text can be read here.
    g().anschluss.verbindungVerloren = [&](const QString& text) { verloren = text; };
    antwortetMit(QStringLiteral("DTF12:00:00"));
    ASSERT_EQ(verbinden().ausgang, Verbindungsausgang::Verbunden);

    // Closing the simulator's end looks to the port like a pulled cable.
    sim.beenden();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !verloren.isEmpty(); }, 3000));
    EXPECT_FALSE(g().SPort_r.istOffen());
    EXPECT_TRUE(verloren.contains("unterbrochen"));
    EXPECT_TRUE(abfang.meldungen().empty()); // no box from a device event

    ASSERT_TRUE(sim.starten());
    // A new pseudo-terminal may have another name, so the setting is read again before connecting.
    z().SchnittstelleRot = sim.programSeite();
    antwortetMit(QStringLiteral("DTF12:00:00"));
    EXPECT_EQ(verbinden().ausgang, Verbindungsausgang::Verbunden);
}

// A port with a long stable name lost while connected: the COM log names it whole, at the front
// and in the text.
TEST_F(VerbindungTest, VerlorenerPortStehtGanzImProtokoll)
{
    QTemporaryDir byId;
    const QString port = byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    // The link gives the pseudo-terminal a long name of the kind Linux keeps for USB adapters. The
    // program is handed the link, so the log has to show that name and not the one it points to.
    ASSERT_TRUE(QFile::link(sim.programSeite(), port));
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = GeraetAlgeTdc;
    z().SchnittstelleRot = port;
    f->protokollZeigen();
    antwortetMit(QStringLiteral("DTF12:00:00"));
    ASSERT_EQ(verbinden().ausgang, Verbindungsausgang::Verbunden);

    sim.beenden();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->protokoll()->text().contains("unterbrochen"); }, 3000));
    const QString log = f->protokoll()->text();
    // The name is expected twice in one entry: as its prefix and inside the message. A shortened
    // name in either place breaks the match.
    EXPECT_TRUE(log.contains(port + " - Verbindung mit " + port + " unterbrochen (")) << log.toStdString();
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(VerbindungTest, TestknopfDerEinstellungen)
{
    // Must be replaced before the settings open, so that the selection box can offer the
    // simulator's port.
    f->geraete().portliste = [this] { return QStringList{sim.programSeite()}; };
    f->show();
    f->menuepunkt(QStringLiteral("OptionenEinstellungen"));
    auto* geraet = f->findChild<Auswahlbox*>(QStringLiteral("Zeitmessgeraet_rot"));
    auto* schnittstelle = f->findChild<Auswahlbox*>(QStringLiteral("Schnittstelle_rot"));
    auto* status = f->findChild<QLabel*>(QStringLiteral("Label005"));
    auto* test = f->findChild<QPushButton*>(QStringLiteral("Test_Schnittstelle_rot"));
    ASSERT_TRUE(geraet && schnittstelle && status && test);

    // Nothing is chosen yet, so the test ends with a message before any device is asked.
    QTest::mouseClick(test, Qt::LeftButton);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Fehler bei Test der Verbindung");
    EXPECT_EQ(abfang.meldungen()[0].text, "Bitte zuerst das Zeitmessgerät auswählen");

    geraet->auswahlSetzen(geraet->findText(GeraetAlgeTdc));
    schnittstelle->auswahlSetzen(schnittstelle->findText(sim.programSeite()));
    // Kept to show that testing a device does not take it over: the choice in the box differs from
    // the state until the settings are accepted.
    const QString vorher = z().GeraetRot;
    antwortetMit(QStringLiteral("DTF12:00:00"));
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_EQ(sim.empfangen(5), QByteArray("DTF?\r"));
    EXPECT_EQ(status->text(), "Verbindung in Ordnung");
    EXPECT_EQ(z().GeraetRot, vorher);
    // The port behaves differently from the device: after the test the state holds the one chosen
    // in the box.
    EXPECT_EQ(z().SchnittstelleRot, sim.programSeite());
    // The test closes the port again, leaving it free for the real connection.
    EXPECT_FALSE(g().SPort_r.istOffen());

    // Silence: the message, and the label stays empty.
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_EQ(abfang.meldungen().back().text, "Verbindung mit Zeitnahmegerät nicht möglich");
    // The earlier success text must go, or a failed test would still read as a working connection.
    EXPECT_TRUE(status->text().isEmpty());
}
