// Home and End in an outcome box of the parallel-slalom timing screen: they show the first and the
// last entry as the arrows walk, nothing is stored until Enter or leaving, and Esc puts back.
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

class PSPosEndeTest : public Maskentest {
protected:
    // Two racers, one run, timing mode "L"; start numbers drawn, the timing screen shown offline.
    void oeffnenMitZweien()
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 2, "durchgaenge=1, laufdg1='r', moduszeiterfassung='L'", {},
                                             QStringLiteral("PosEnde")));
    }
    // Code and time of the left racer's run, or nothing.
    std::optional<std::pair<int, double>> links()
    {
        const HeatEintrag& h = z().Heatliste.front();
        const Ergebnis r = db().lesen("select ergcode,zeit from pszeiten where rennen=? and rundederletzten=? and "
                                      "durchgang=1 and id_teilnehmer=?",
                                      {h.rennen, h.rundederletzten, h.id_teilnehmer1});
        if (r.leer())
            return std::nullopt;
        return std::make_pair(r.erste()["ergcode"].alsInt(), r.erste()["zeit"].alsDouble());
    }
    static void druecken(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

} // namespace

TEST_F(PSPosEndeTest, PosEinsUndEndeZeigenNurAnBisZumVerlassen)
{
    oeffnenMitZweien();
    tippen("PSHeat1Zeit1l", "25,50");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(AuswahlboxImFokus(), c<Auswahlbox>("PSHeat1Auss1l"));
    ASSERT_EQ(text("PSHeat1Auss1l"), "Zeit");
    ASSERT_EQ(links(), std::make_pair(7, 25.50));

    // Shown only; Esc puts "Zeit" back and the screen stays.
    druecken(Qt::Key_End);
    EXPECT_EQ(text("PSHeat1Auss1l"), QStringLiteral("LöZt"));
    druecken(Qt::Key_Home);
    EXPECT_EQ(text("PSHeat1Auss1l"), " ");
    EXPECT_EQ(links(), std::make_pair(7, 25.50));
    druecken(Qt::Key_Escape);
    EXPECT_EQ(text("PSHeat1Auss1l"), "Zeit");
    EXPECT_EQ(z().AktiveMaske, "PSZeiterfassung");
    EXPECT_EQ(links(), std::make_pair(7, 25.50));

    // Home, then the arrows down to "NiZ": taken over by Enter, as one choice.
    druecken(Qt::Key_Home);
    druecken(Qt::Key_Down);
    druecken(Qt::Key_Down);
    EXPECT_EQ(text("PSHeat1Auss1l"), "NiZ");
    EXPECT_EQ(links(), std::make_pair(7, 25.50));
    druecken(Qt::Key_Return);
    ASSERT_TRUE(links());
    EXPECT_EQ(links()->first, 2);
    EXPECT_EQ(text("PSHeat1Auss1l"), "NiZ");

    // End and leaving by Tab take "LöZt" over: the run is deleted.
    druecken(Qt::Key_End);
    EXPECT_EQ(links()->first, 2);
    druecken(Qt::Key_Tab);
    EXPECT_EQ(links(), std::nullopt);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
