#pragma once
// A time box holding the window's focus, another window active, then the window brought back by a
// click into the box: in either order the window system delivers them (the window's focus first,
// then the click, as under a window manager; the click first, as without one), the whole time is
// selected and the time typed next replaces it. `fenster` is the screen's window, `gespeichert`
// checks the file after each time stored.
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

inline void ZeitboxKlickHoltFensterZurueck(QWidget& fenster, QLineEdit* box,
                                           const std::function<void(double sekunden)>& gespeichert)
{
    const auto zurueck = [&] {
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    };
    const QPoint stelle(box->width() - 14, box->height() / 2); // between the digits
    for (const bool fokusZuerst : {true, false}) {
        SCOPED_TRACE(fokusZuerst ? "Fokus, dann Klick" : "Klick, dann Fokus");
        QTest::mouseClick(box, Qt::LeftButton, {}, {2, box->height() / 2}); // far from the next: no double click
        ASSERT_TRUE(box->hasFocus());
        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
        ASSERT_FALSE(fenster.isActiveWindow());
        if (fokusZuerst) {
            ASSERT_NO_FATAL_FAILURE(zurueck());
            QTest::mouseClick(box, Qt::LeftButton, {}, stelle);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, stelle);
            ASSERT_NO_FATAL_FAILURE(zurueck());
        }
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), box->text());
        const double sekunden = fokusZuerst ? 22 : 23;
        QTest::keyClicks(box, fokusZuerst ? "22" : "23");
        QTest::keyClick(box, Qt::Key_Tab);
        gespeichert(sekunden);
    }
}
