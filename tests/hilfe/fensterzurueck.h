#pragma once
// A time box holding the window's focus, another window active, then the window brought back by a
// click into the box: in either order the window system delivers them (the window's focus first,
// then the click, as under a window manager; the click first, as without one). `fenster` is the
// screen's window, `gespeichert` checks the file after each time stored.
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Another window active, then `fenster` back by a click at `stelle` into `box`, in the order given.
inline void FensterWegUndZurueckGeklickt(QWidget& fenster, QLineEdit* box, bool fokusZuerst, QPoint stelle)
{
    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    ASSERT_FALSE(fenster.isActiveWindow());
    const auto zurueck = [&] {
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    };
    if (fokusZuerst) {
        ASSERT_NO_FATAL_FAILURE(zurueck());
        QTest::mouseClick(box, Qt::LeftButton, {}, stelle);
    } else {
        QTest::mouseClick(box, Qt::LeftButton, {}, stelle);
        ASSERT_NO_FATAL_FAILURE(zurueck());
    }
    ASSERT_TRUE(box->hasFocus());
}

// The box shows a stored time: the whole time is selected and the time typed next replaces it.
inline void ZeitboxKlickHoltFensterZurueck(QWidget& fenster, QLineEdit* box,
                                           const std::function<void(double sekunden)>& gespeichert)
{
    const QPoint stelle(box->width() - 14, box->height() / 2); // between the digits
    for (const bool fokusZuerst : {true, false}) {
        SCOPED_TRACE(fokusZuerst ? "Fokus, dann Klick" : "Klick, dann Fokus");
        QTest::mouseClick(box, Qt::LeftButton, {}, {2, box->height() / 2}); // far from the next: no double click
        ASSERT_TRUE(box->hasFocus());
        ASSERT_NO_FATAL_FAILURE(FensterWegUndZurueckGeklickt(fenster, box, fokusZuerst, stelle));
        EXPECT_EQ(box->selectedText(), box->text());
        const double sekunden = fokusZuerst ? 22 : 23;
        QTest::keyClicks(box, fokusZuerst ? "22" : "23");
        QTest::keyClick(box, Qt::Key_Tab);
        gespeichert(sekunden);
    }
}

// Half a time typed into the box ("27,"), not stored: it stays as typed, nothing selected, the
// cursor after its last digit where the click put it, and "5" typed there makes "27,5".
inline void HalbeZeitKlickHoltFensterZurueck(QWidget& fenster, QLineEdit* box,
                                             const std::function<void(double sekunden)>& gespeichert)
{
    const QPoint stelle(box->width() - 3, box->height() / 2); // right of the last digit
    for (const bool fokusZuerst : {true, false}) {
        SCOPED_TRACE(fokusZuerst ? "Fokus, dann Klick" : "Klick, dann Fokus");
        QTest::mouseClick(box, Qt::LeftButton, {}, {2, box->height() / 2}); // far from the next: no double click
        ASSERT_TRUE(box->hasFocus());
        const QString halb = fokusZuerst ? "27," : "28,";
        QTest::keyClicks(box, halb);
        ASSERT_EQ(box->text(), halb);
        ASSERT_NO_FATAL_FAILURE(FensterWegUndZurueckGeklickt(fenster, box, fokusZuerst, stelle));
        EXPECT_EQ(box->text(), halb);
        EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();
        EXPECT_EQ(box->cursorPosition(), halb.size());
        QTest::keyClick(box, Qt::Key_5);
        EXPECT_EQ(box->text(), halb + "5");
        QTest::keyClick(box, Qt::Key_Tab);
        gespeichert(fokusZuerst ? 27.5 : 28.5);
    }
}
