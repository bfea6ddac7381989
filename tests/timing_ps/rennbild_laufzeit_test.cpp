// The running time the stopwatch writes into the armed box is display only: the target marking and
// an outcome chosen for the racer read what is stored there, never the ticking time.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/psstationen.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/rennbild.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

class RennbildLaufzeit : public ::testing::Test {
protected:
    void SetUp() override
    {
        PSEinLaufOeffnen(z, ordner.path());
        z.ZeitIndex = 7;
        z.ZeiterfassungOnline = true;
        z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
        z.AnzeigeLaeufer = QStringLiteral("o"); // the red racer left
        HeatreiheSetzen(z, 4);
        bild.penaltyLesen();
        for (int n = 1; n <= 4; ++n)
            bild.rahmenBerechnen(n);
    }
    // What a box holds on the screen: the running time where the tick wrote one, else what is stored.
    QString feld(int n, int lauf, int s) const
    {
        const auto i = laufend.find({n, lauf, s});
        return i != laufend.end() ? i->second : bild.zelle(n, lauf, s).text;
    }
    void markieren()
    {
        bild.markieren([this](int n, int lauf, int s) { return bild.zelltext(n, lauf, s, feld(n, lauf, s)); });
    }

    QTemporaryDir ordner;
    Torvidazustand z;
    PSRennbild bild{z};
    std::map<std::tuple<int, int, int>, QString> laufend;
};

} // namespace

TEST_F(RennbildLaufzeit, MarkierungUndErgebnisLesenDasGespeicherte)
{
    markieren();
    ASSERT_EQ(z.ZielRot.heat, 0);
    ASSERT_EQ(z.ZielRot.teilnehmer, 1);

    // The red racer's running time ticks in his box; the finish was seen, his time line is not yet
    // there: the box stays armed for it.
    laufend[{1, 1, 0}] = QStringLiteral("23,4");
    bild.laufzeitSetzen(1, 1, 0, QStringLiteral("23,4"));
    z.StreckeBelegtRot = false;
    markieren();
    EXPECT_EQ(z.ZielRot.heat, 0);
    EXPECT_EQ(z.ZielRot.teilnehmer, 1);
    EXPECT_EQ(z.ZielfeldRot, "11l");

    // "Zeit" chosen in that box opens it for typing; the running time is no result.
    const auto e = bild.eingabe(1, 1, 0, bild.zelltext(1, 1, 0, feld(1, 1, 0)), 7, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->zeit, 0);
    PSLaufSpeichern(z, PSAussRegeln(*e, 7).auftrag);
    EXPECT_EQ(z.BewerbVerbindung->wert("select count(*) from pszeiten").alsInt(), 0);

    // A time typed there is the box's text again, not the running time's.
    bild.laufzeitSetzen(1, 1, 0, {});
    EXPECT_EQ(bild.zelltext(1, 1, 0, QStringLiteral("24,5")), "24,5");
}
