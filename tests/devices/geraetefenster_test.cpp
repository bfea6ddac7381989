/*
 * Tests the device side inside a running program window: the running time shown during a heat, the
 * locking of heat navigation while a course is occupied, and the way from serial bytes to
 * recognised lines. Clock, screen connection and serial line are replaced by a counter, lambdas
 * and a simulator on a pseudo-terminal, so no timing device is needed. The window's timer and the
 * serial port work through the event loop, so those tests wait for a condition before they
 * compare.
 */
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/telegramm.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/meldung.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {
class GeraeteTest : public Maskentest {
protected:
    // Creates a control under the name a real screen would use. The screen area is its Qt parent
    // and deletes it, so the tests don't.
    template <typename T>
    T* neu(const char* name)
    {
        auto* w = new T(f->maskenflaeche());
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
};
} // namespace

TEST_F(GeraeteTest, TaktSchreibtLaufzeitInsZielfeld)
{
    // Shared with the clock lambda by value, so the counter stays valid even if the window's timer
    // fires after the test body has ended.
    auto stand = std::make_shared<std::int64_t>(0);
    Geraetesteuerung& g = f->geraete();
    // What the screen on show is asked to write, by control name.
    std::map<QString, QString> geschrieben;
    g.anschluss.laufzeitZeigen = [&](const QString& feldname, const QString& text) { geschrieben[feldname] = text; };
    g.uhren.zaehlerstand = [stand] { return *stand; };
    // 1000 counts are one second, so the 65'300 added below are 65.3 seconds.
    g.uhren.zaehlerfrequenz = [] { return std::int64_t{1000}; };

    Torvidazustand& z = f->zustand();
    z.Bewerbsart = "Team";
    // The target field names the control: "12l" leads to "Heat1Zeit2l", with heat 1, row 2 and
    // side l, and "22r" leads to "Heat2Zeit2r".
    z.ZielfeldRot = "12l";
    z.ZielfeldBlau = "22r";
    // Started while the counter is at 0; the jump afterwards is the whole running time.
    StoppuhrStarten(g.uhren, StoppuhrRot);
    g.streckeBelegtSetzen("r", true);
    *stand += 65'300;
    z.LaufzeitBlauLoeschen = true;

    // The window's own 100 ms timer drives it.
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return geschrieben.count("Heat1Zeit2l") > 0; }, 1000));
    // 65.3 seconds appear as one minute and 5.3 seconds, with a comma and one decimal.
    EXPECT_EQ(geschrieben["Heat1Zeit2l"], "1:05,3");
    ASSERT_EQ(geschrieben.count("Heat2Zeit2r"), 1u);
    // The clearing request for blue is written as an empty text, and its flag is reset so that it
    // takes effect once.
    EXPECT_EQ(geschrieben["Heat2Zeit2r"], "");
    EXPECT_FALSE(z.LaufzeitBlauLoeschen);
    // The lambda holds a reference to the local map, while the window lives on after this test
    // body, so the connection has to be dropped here.
    g.anschluss = {};
}

TEST_F(GeraeteTest, StreckeBelegtSperrtDieNavigation)
{
    auto* auswahl = neu<QComboBox>("PSHeatRennen");
    auswahl->addItems({"1", "2", "3", "4", "5", "6"});
    auto* hoch = neu<QPushButton>("PSHeatnachoben");
    auto* runter = neu<QPushButton>("PSHeatnachunten");
    Torvidazustand& z = f->zustand();
    z.Bewerbsart = "PS";
    z.AnzahlRennen = 6;
    // Lends the three controls to the device side, which from then on enables and disables them
    // whenever a course changes.
    NavigationLeihen(f->geraete().anschluss, *auswahl, *hoch, *runter);

    // Offline the flag changes and the controls do not.
    f->geraete().streckeBelegtSetzen("b", true);
    EXPECT_TRUE(z.StreckeBelegtBlau);
    EXPECT_TRUE(auswahl->isEnabled() && hoch->isEnabled() && runter->isEnabled());

    // Only with online timing does an occupied course lock the controls. Blue was occupied earlier
    // and still counts, as its flag was set offline too.
    z.ZeiterfassungOnline = true;
    f->geraete().streckeBelegtSetzen("r", true);
    EXPECT_FALSE(auswahl->isEnabled() || hoch->isEnabled() || runter->isEnabled());
    f->geraete().streckeBelegtSetzen("r", false);
    EXPECT_FALSE(auswahl->isEnabled()); // blue still runs
    f->geraete().streckeBelegtSetzen("b", false);
    // With both courses free the controls return, but the buttons follow the position: at index 0
    // there is nothing above, so up stays off.
    EXPECT_TRUE(auswahl->isEnabled());
    EXPECT_FALSE(hoch->isEnabled());
    EXPECT_TRUE(runter->isEnabled());
    auswahl->setCurrentIndex(2);
    // Blue is already free. The call is repeated so that the buttons are worked out again for
    // index 2, where up is on and down is off.
    f->geraete().streckeBelegtSetzen("b", false);
    EXPECT_TRUE(hoch->isEnabled());
    EXPECT_FALSE(runter->isEnabled());
}

// Bytes written on the far side of a pseudo-terminal reach the red course's port, show in the log
// window and are recognised.
TEST_F(GeraeteTest, SimulatorBisInsProtokoll)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    Torvidazustand& z = f->zustand();
    z.AktiveMaske = "TeamZeiterfassung";
    z.GeraetRot = "Alge TdC 8000/8001";
    // Just the label for the log here; the port opened below is the simulator's end of the
    // pseudo-terminal.
    z.SchnittstelleRot = "COM7";
    f->menuepunkt("COM_Protokoll_anzeigen");

    SeriellerPort port; // a port of its own: the window's ports feed the device road
    // Keeps an unfinished line between two reads; a local inside the lambda would lose its first
    // part.
    QString puffer;
    std::vector<Telegramm> erkannt;
    QObject::connect(&port, &SeriellerPort::datenEmpfangen, [&](int) {
        puffer += Cp1252Lesen(port.lesen());
        const Geraetefamilie familie = FamilieVonGeraet(z.GeraetRot);
        // One read may bring several lines or none complete, so lines are taken out until the
        // buffer yields no more.
        while (auto zeile = NaechsteZeile(puffer, familie)) {
            ProtokollAnhaengen(*f, ProtokolleintragSeriell(z.SchnittstelleRot, *zeile));
            Telegrammkontext k;
            // Recognition gets the active screen as context, since the meaning of a line may
            // depend on it.
            k.AktiveMaske = z.AktiveMaske;
            erkannt.push_back(TelegrammErkennen(*zeile, Empfangsweg::SeriellRot, familie, k));
        }
    });
    ASSERT_TRUE(port.oeffnen(sim.programSeite()));
    ASSERT_TRUE(port.einstellungenSetzen("9600,N,8,1"));

    ASSERT_TRUE(sim.zeilenSenden({"n0012", " 0012 C0  12:00:01.2345 00", " 0012 C1  12:00:24.78 00",
                                  " 0012 RT  00:00:23.45   ", " 0012 TT  00:00:23.45"},
                                 Geraetesimulator::Zeilenende::CR, 15));
    // A line split over several reads counts when its CR arrives.
    ASSERT_TRUE(sim.schreiben("p0013bRT  00:01:02.034\r", 4, 15));
    // Five lines plus the split one make six. Waiting for that count also makes the fixed indexes
    // below valid.
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return erkannt.size() >= 6; }));
    EXPECT_EQ(f->protokoll()->text(), "COM7  - n0012\n"
                                      "COM7  -  0012 C0  12:00:01.2345 00\n"
                                      "COM7  -  0012 C1  12:00:24.78 00\n"
                                      "COM7  -  0012 RT  00:00:23.45   \n"
                                      "COM7  -  0012 TT  00:00:23.45\n"
                                      "COM7  - p0013bRT  00:01:02.034\n");
    // C1 and TT are logged like the others but set off nothing; of the Alge lines sent, the
    // number, C0 and RT count.
    const Zeilenart arten[] = {Zeilenart::Startnummer, Zeilenart::Start, Zeilenart::Ignoriert, Zeilenart::Laufzeit,
                               Zeilenart::Ignoriert};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(erkannt[i].art, arten[i]) << i;
    // These lines carry no course letter and come out as red, while the b in "p0013bRT" makes the
    // last one blue.
    EXPECT_EQ(erkannt[3].Laufkennung, "r");
    EXPECT_EQ(erkannt[3].startnr, 12);
    EXPECT_DOUBLE_EQ(erkannt[3].zeit, 23.45);
    EXPECT_EQ(erkannt[5].art, Zeilenart::Laufzeit);
    EXPECT_EQ(erkannt[5].Laufkennung, "b");
    EXPECT_EQ(erkannt[5].startnr, 13);
    // 00:01:02.034 is 62.034 seconds; the time is kept to hundredths, so the last digit goes.
    EXPECT_DOUBLE_EQ(erkannt[5].zeit, 62.03);
    EXPECT_TRUE(abfang.meldungen().empty());
}
