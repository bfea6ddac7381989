// From the far end of a pseudo-terminal to a recognised line: bytes as a device sends them,
// through the serial layer and the line cutting into the recognition.
#include "devices/telegramm.h"
#include "devices/zeilenpuffer.h"
#include "platform/meldung.h"
#include "platform/seriell.h"
#include "tests/hilfe/geraetesimulator.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(Zeilenart a, std::ostream* os) { *os << ZeilenartName(a); }

namespace {

struct Empfaenger {
    SeriellerPort port;
    QString puffer;
    Geraetefamilie familie;
    Telegrammkontext kontext;
    QStringList zeilen;
    std::vector<Telegramm> erkannt;

    explicit Empfaenger(Geraetefamilie f) : familie(f)
    {
        QObject::connect(&port, &SeriellerPort::datenEmpfangen, [this](int) {
            puffer += AnsiAlsText(port.lesen());
            while (auto z = NaechsteZeile(puffer, familie)) {
                zeilen << *z;
                erkannt.push_back(TelegrammErkennen(*z, Empfangsweg::SeriellRot, familie, kontext));
            }
        });
    }
};

} // namespace

TEST(Geraetestrecke, AlgeZeilenKommenErkanntAn)
{
    Meldungsabfang abfang;
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    Empfaenger e(Geraetefamilie::Alge);
    e.kontext.AktiveMaske = QStringLiteral("TeamZeiterfassung");
    ASSERT_TRUE(e.port.oeffnen(sim.programSeite()));
    ASSERT_TRUE(e.port.einstellungenSetzen(QStringLiteral("9600,N,8,1")));

    ASSERT_TRUE(sim.zeilenSenden({QStringLiteral("n0012"), QStringLiteral(" 0012 C0  12:00:01.2345 00"),
                                  QStringLiteral(" 0012 C1  12:00:24.7845 00"),
                                  QStringLiteral(" 0012 RT  00:00:23.4567   ")},
                                 Geraetesimulator::Zeilenende::CR, 20));
    // A line split over several reads counts when its CR arrives.
    ASSERT_TRUE(sim.schreiben(QByteArrayLiteral("p0013bRT  00:01:02.03\r"), 4, 15));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return e.erkannt.size() >= 5; }));

    ASSERT_EQ(e.erkannt.size(), 5u);
    EXPECT_EQ(e.zeilen.at(3), QStringLiteral(" 0012 RT  00:00:23.4567   "));
    EXPECT_EQ(e.erkannt[0].art, Zeilenart::Startnummer);
    EXPECT_EQ(e.erkannt[1].art, Zeilenart::Start);
    EXPECT_EQ(e.erkannt[1].Laufkennung, QStringLiteral("r"));
    EXPECT_EQ(e.erkannt[2].art, Zeilenart::Ignoriert);
    EXPECT_EQ(e.erkannt[3].art, Zeilenart::Laufzeit);
    EXPECT_EQ(e.erkannt[3].startnr, 12);
    EXPECT_DOUBLE_EQ(e.erkannt[3].zeit, 23.45);
    EXPECT_EQ(e.erkannt[4].art, Zeilenart::Laufzeit);
    EXPECT_EQ(e.erkannt[4].Laufkennung, QStringLiteral("b"));
    EXPECT_EQ(e.erkannt[4].startnr, 13);
    EXPECT_DOUBLE_EQ(e.erkannt[4].zeit, 62.03);
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST(Geraetestrecke, TagHeuerMitCrLf)
{
    Meldungsabfang abfang;
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    Empfaenger e(Geraetefamilie::TagHeuer);
    e.kontext.AktiveMaske = QStringLiteral("TeamZeiterfassung");
    e.kontext.LetzteStartnrBlau = 21;
    ASSERT_TRUE(e.port.oeffnen(sim.programSeite()));

    ASSERT_TRUE(sim.zeilenSenden({QStringLiteral("ID 540"), QStringLiteral("RR 0001 0021        0:31.07")},
                                 Geraetesimulator::Zeilenende::CRLF, 10));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return e.erkannt.size() >= 2; }));
    EXPECT_EQ(e.erkannt[0].art, Zeilenart::Antwort);
    EXPECT_EQ(e.erkannt[1].art, Zeilenart::Laufzeit);
    EXPECT_EQ(e.erkannt[1].Laufkennung, QStringLiteral("b"));
    EXPECT_EQ(e.erkannt[1].startnr, 21);
    EXPECT_DOUBLE_EQ(e.erkannt[1].zeit, 31.07);
    EXPECT_TRUE(e.puffer.isEmpty());
}
