// A double or triple click into a time box of the parallel-slalom timing screen selects the whole
// time, so that the time typed next replaces it; the file read after each.
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fensterzurueck.h"
#include "tests/hilfe/maskentest.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

class PSMehrfachklickTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }
    // The left racer's row of run 1 of the first heat: ergcode and zeit, or nothing.
    std::optional<std::pair<int, double>> zeile()
    {
        const Ergebnis r = db().lesen("select ergcode,zeit from pszeiten where rundederletzten=8 and rennen=1 and "
                                      "durchgang=1 and id_teilnehmer=?",
                                      {z().Heatliste[0].id_teilnehmer1});
        if (r.leer())
            return std::nullopt;
        return std::make_pair(r.erste()["ergcode"].alsInt(), r.erste()["zeit"].alsDouble());
    }

    // The screen open on eight racers, `text` typed into the first heat's left box and left with Tab,
    // stored as `sekunden`; then as long as a double click takes, so that the next click is a first.
    void zeitGespeichert(const char* text, double sekunden, QLineEdit*& box)
    {
        psZeiterfassungOeffnen(
            PSFeldAnlegen(ordner.path(), 8, "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'"),
            "o");
        box = c<QLineEdit>("PSHeat1Zeit1l");
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_EQ(zeile(), std::make_pair(7, sekunden));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    }
};

} // namespace

TEST_F(PSMehrfachklickTest, DoppelUndDreifachklickErsetzenDieGanzeZeit)
{
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(zeitGespeichert("25,40", 25.40, box));

    zeitboxMehrfachKlickenUndTippen(box, [&](double s) { EXPECT_EQ(zeile(), std::make_pair(7, s)); });
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}

// A time stored, the box holding the window's focus, another window active: the click into the box
// that brings the window back selects the whole time, and the time typed next replaces it.
TEST_F(PSMehrfachklickTest, KlickDerDasFensterZurueckholtErsetztDieGanzeZeit)
{
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(zeitGespeichert("20,00", 20.00, box));

    ZeitboxKlickHoltFensterZurueck(*f, box, [&](double s) { EXPECT_EQ(zeile(), std::make_pair(7, s)); });
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}
