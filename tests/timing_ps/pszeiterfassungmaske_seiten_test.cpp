// Which racer a time box on the parallel-slalom timing screen belongs to after a store step, by
// mouse: a correction clicked into the box the operator just used reaches the racer he aims at.
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

class PSSeitenTest : public Maskentest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    // A click into the time box (the whole time selected), `text` typed and Tab.
    void klickTippenTab(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), e);
        ASSERT_EQ(e->selectedText(), e->text()) << "the click selects the whole time";
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Racer `id`'s run-1 time of the first heat as the file holds it, in hundredths.
    std::optional<long> zeit(int id)
    {
        const HeatEintrag& h = z().Heatliste[0];
        const Ergebnis r = db().lesen("select zeit from pszeiten where id_gruppe=? and rundederletzten=? and umplatz=? "
                                      "and rennen=? and durchgang=1 and id_teilnehmer=?",
                                      {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, id});
        if (r.leer())
            return std::nullopt;
        return std::lround(r.erste()["zeit"].alsDouble() * 100);
    }
    int sieger()
    {
        const HeatEintrag& h = z().Heatliste[0];
        return db()
            .wert("select sieger from psheats where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?",
                  {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
            .alsInt();
    }
    int links() const { return z().Heatliste[0].id_teilnehmer1; }
};

} // namespace

// The left racer has his time; the right one's decides the run, and then the right box is clicked
// again to correct it. One run: nothing comes after it, the racers stay where they ran and the
// correction reaches the same racer, the winner changing with it. Two runs: run 2 is due now, its
// courses put the racers on the other sides, and the right box is the other racer's.
TEST_P(PSSeitenTest, KorrekturImSelbenFeld)
{
    const auto [anzeige, durchgaenge] = GetParam();
    psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 8,
                                         "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', "
                                         "moduszeiterfassung='L', penaltyzeit=0.5",
                                         {durchgaenge}),
                           QString::fromLatin1(anzeige));
    const int l = links(), r = z().Heatliste[0].id_teilnehmer2;

    klickTippenTab("PSHeat1Zeit1l", "25,50");
    EXPECT_EQ(zeit(l), 2550);
    EXPECT_EQ(links(), l);

    klickTippenTab("PSHeat1Zeit1r", "25,40");
    EXPECT_EQ(zeit(r), 2540);
    EXPECT_EQ(zeit(l), 2550);
    const int rechtsJetzt = durchgaenge == 1 ? r : l;
    EXPECT_EQ(links(), durchgaenge == 1 ? l : r);
    if (durchgaenge == 1) {
        EXPECT_EQ(sieger(), r);
    }

    klickTippenTab("PSHeat1Zeit1r", "25,60");
    EXPECT_EQ(zeit(rechtsJetzt), 2560) << "the right box's racer";
    EXPECT_EQ(zeit(rechtsJetzt == r ? l : r), rechtsJetzt == r ? 2550 : 2540) << "the other racer untouched";
    EXPECT_EQ(text("PSHeat1Zeit1r"), "25,60");
    if (durchgaenge == 1) {
        EXPECT_EQ(sieger(), l);
    }
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

namespace {

std::string anzeigeUndLaeufe(const ::testing::TestParamInfo<std::tuple<const char*, int>>& i)
{
    return std::string(std::get<0>(i.param)) + "_" + std::to_string(std::get<1>(i.param));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Anzeigen, PSSeitenTest,
                         ::testing::Combine(::testing::Values("b", "r"), ::testing::Values(1, 2)), anzeigeUndLaeufe);
