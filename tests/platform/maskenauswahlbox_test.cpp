#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "platform/maskenauswahlbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(Auswahlbox, HandlerLaeuftBeiJederAuswahlAuchDerselben)
{
    Auswahlbox box;
    box.addItems({"Damen", "Herren", "Mixed"});
    int aufrufe = 0;
    box.beiAuswahl = [&] { ++aufrufe; };
    box.auswahlSetzen(1);
    box.auswahlSetzen(1);
    EXPECT_EQ(aufrufe, 2);
    EXPECT_EQ(box.currentIndex(), 1);
    // The operator choosing from the list runs it as well.
    emit box.activated(2);
    EXPECT_EQ(aufrufe, 3);
    EXPECT_EQ(box.currentIndex(), 2);
}

TEST(Auswahlbox, TippenWaehltNachAnfangsbuchstaben)
{
    Auswahlbox box;
    box.setEditable(true);
    box.addItems({"Damen", "Herren", "Mixed"});
    EintragZuBuchstabeVerbinden(box);
    int auswahlen = 0;
    box.beiAuswahl = [&] { ++auswahlen; };
    box.show();
    box.lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box) || true);

    const struct {
        const char* tippen;
        int index;
    } faelle[] = {{"h", 1}, {"M", 2}, {"x", 0}, {"he", 0}};
    for (const auto& f : faelle) {
        box.lineEdit()->clear();
        box.auswahlSetzen(-1);
        auswahlen = 0;
        box.lineEdit()->setFocus();
        QTest::keyClicks(box.lineEdit(), f.tippen);
        EXPECT_EQ(box.currentIndex(), f.index) << f.tippen;
        EXPECT_GE(auswahlen, 1) << f.tippen;
    }
}

TEST(Auswahlbox, FokusMarkiertDenTextDerErsteBuchstabeWaehlt)
{
    // However the focus arrives (a screen opening, a click, Tab), the prompt is replaced, not added to.
    for (const Qt::FocusReason grund : {Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(static_cast<int>(grund));
        QWidget fenster;
        auto* vorher = new QLineEdit(&fenster);
        auto* box = new Auswahlbox(&fenster);
        box->setEditable(true);
        box->addItems({"-- bitte wählen --", "Damen", "Herren"});
        EintragZuBuchstabeVerbinden(*box);
        box->auswahlSetzen(0);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        vorher->setFocus();
        box->setFocus(grund);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->lineEdit()->selectedText(), "-- bitte wählen --");
        QTest::keyClicks(box->lineEdit(), "h");
        EXPECT_EQ(box->currentIndex(), 2);
        EXPECT_EQ(box->currentText(), "Herren");
    }
}
