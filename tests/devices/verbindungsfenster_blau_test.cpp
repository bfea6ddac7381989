// Connecting two devices where the red one answers and the blue one, on a port that opens, stays
// silent: the refusal names the blue device, and nothing of either course stays open.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/telegramm.h"
#include "platform/meldung.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <gtest/gtest.h>

namespace {

class BlauVerbindung : public Maskentest {
protected:
    Geraetesimulator rot, blau;

    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(rot.starten()) << rot.fehler().toStdString();
        ASSERT_TRUE(blau.starten()) << blau.fehler().toStdString();
    }
    Verbindungsergebnis verbinden()
    {
        Verbindungsmaske m;
        m.verbinden = true;
        m.warnen = [](const QString& titel, const QString& text) {
            Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
        };
        return ZeitmessungVerbinden(z(), f->geraete(), m);
    }
};

} // namespace

TEST_F(BlauVerbindung, BlauAntwortetNicht)
{
    z().AnzahlZeitmessgeraete = 2;
    z().GeraetRot = GeraetAlgeTdc;
    z().SchnittstelleRot = rot.programSeite();
    z().GeraetBlau = GeraetAlgeTimy;
    z().SchnittstelleBlau = blau.programSeite();
    // Red answers its query; the blue device hears its own and says nothing.
    rot.antwortenAuf(Abfragetelegramm(GeraetAlgeTdc), QStringLiteral("DTF12:00:00"));

    const Verbindungsergebnis e = verbinden();
    EXPECT_EQ(rot.empfangen(5), QByteArray("DTF?\r"));
    EXPECT_EQ(blau.empfangen(5), QByteArray("DTF?\r")) << "the blue port was opened and asked";
    EXPECT_EQ(e.ausgang, Verbindungsausgang::Abgelehnt);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Verbinden");
    EXPECT_EQ(abfang.meldungen()[0].text, "Verbindung nicht möglich mit Alge Timy");
    EXPECT_FALSE(z().ZeiterfassungOnline);
    Geraetesteuerung& g = f->geraete();
    EXPECT_FALSE(g.SPort_r.istOffen());
    EXPECT_FALSE(g.SPort_b.istOffen());
    EXPECT_FALSE(g.TimyUSB_r.istOffen());
    EXPECT_FALSE(g.TimyUSB_b.istOffen());
}
