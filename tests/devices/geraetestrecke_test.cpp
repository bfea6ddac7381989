// From the far end of a pseudo-terminal to a recognised line: bytes as a device sends them,
// through the serial layer and the line cutting into the recognition.
#include "devices/telegramm.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/meldung.h"
#include "platform/seriell.h"
#include "tests/hilfe/geraetesimulator.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands with Zeilenart outside the
// unnamed namespace; a failed comparison then prints the kind's name.
void PrintTo(Zeilenart a, std::ostream* os) { *os << ZeilenartName(a); }

namespace {

// The receiving end of the road. The slot keeps `this`, so an Empfaenger has to stay where it was
// built.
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
            puffer += Cp1252Lesen(port.lesen());
            // One signal may bring half a line or several; the loop takes the complete ones, the
            // rest waits in `puffer`.
            while (auto z = NaechsteZeile(puffer, familie)) {
                zeilen << *z;
                erkannt.push_back(TelegrammErkennen(*z, Empfangsweg::SeriellRot, familie, kontext));
            }
        });
    }
};

} // namespace

TEST(Geraetestrecke, TagHeuerMitCrLf)
{
    Meldungsabfang abfang;
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    Empfaenger e(Geraetefamilie::TagHeuer);
    e.kontext.AktiveMaske = QStringLiteral("TeamZeiterfassung");
    // The finish comes in by the red way and names no course; it is expected as blue's, where 21
    // was announced last.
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
    // Both characters of the CRLF must be gone, or the line feed would lead the next line.
    EXPECT_TRUE(e.puffer.isEmpty());
}
