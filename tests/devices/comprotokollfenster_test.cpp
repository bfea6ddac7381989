/*
 * Tests the window that logs the lines exchanged with the timing devices. Entries are first
 * formatted with the name of their port, then appended through the main window, which drops them
 * while the log is closed. The window tests open it by its menu item and follow its text through
 * typing, scrolling, closing and the line limit.
 */
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/maskentest.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Adds nothing to Maskentest; it gives these tests a suite name of their own.
class ProtokollTest : public Maskentest {
protected:
};
} // namespace

TEST(Protokolleintrag, SchnittstellennameAufFuenfZeichen)
{
    // A short name is filled to five characters before " - ", so COM1 gets one extra blank.
    EXPECT_EQ(ProtokolleintragSeriell("COM1", "n0012"), "COM1  - n0012");
    // Longer names are neither cut nor padded.
    EXPECT_EQ(ProtokolleintragSeriell("ttyUSB0", "n0012"), "ttyUSB0 - n0012");
    EXPECT_EQ(ProtokolleintragSeriell("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "n0012"),
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 - n0012");
    // An empty name is not filled to five: three blanks stand before the " - ".
    EXPECT_EQ(ProtokolleintragSeriell("", "n0012"), "    - n0012");
    EXPECT_EQ(ProtokolleintragUsb(true, "DTS12:00:00"), "USB_r - DTS12:00:00");
    EXPECT_EQ(ProtokolleintragUsb(false, "n0012"), "USB_b - n0012");
}

TEST_F(ProtokollTest, FensterOhneBesitzerUndLeerBeimLaden)
{
    // A line while the window is closed leaves no trace.
    ProtokollAnhaengen(*f, "COM1  - verloren");
    EXPECT_FALSE(f->zustand().ProtokollOffen);

    f->menuepunkt("COM_Protokoll_anzeigen");
    COM_Protokoll* p = f->protokoll();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    // Without a parent it is a top-level window of its own, not tied to the main window.
    EXPECT_EQ(p->parentWidget(), nullptr);
    EXPECT_EQ(p->windowTitle(), "COM Protokoll");
    EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(p->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(p->minimumSize(), p->maximumSize());
    EXPECT_TRUE(f->zustand().ProtokollOffen);
    EXPECT_EQ(p->text(), "");
    // The log stays editable, so the operator can type notes between the entries.
    EXPECT_FALSE(p->log()->isReadOnly());
    EXPECT_EQ(p->log()->font().family(), "Courier New");

    ProtokollAnhaengen(*f, "COM1  - n0012");
    ProtokollAnhaengen(*f, "USB_b - c0013");
    EXPECT_EQ(p->text(), "COM1  - n0012\nUSB_b - c0013\n");

    // The item again only brings it to the front.
    f->menuepunkt("COM_Protokoll_anzeigen");
    EXPECT_EQ(f->protokoll(), p);
    EXPECT_EQ(p->text(), "COM1  - n0012\nUSB_b - c0013\n");

    // Its own button closes it; the next opening starts empty.
    QTest::mouseClick(p->findChild<QPushButton*>("COM_Protokoll_Schliessen"), Qt::LeftButton);
    // The closed window is deleted through a posted event, which has to be delivered here before
    // protokoll() can be null. The pointer p is invalid from then on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f->protokoll(), nullptr);
    EXPECT_FALSE(f->zustand().ProtokollOffen);
    f->menuepunkt("COM_Protokoll_anzeigen");
    EXPECT_EQ(f->protokoll()->text(), "");
}

TEST_F(ProtokollTest, NeuesteZeileSichtbarUndGetippterTextBleibt)
{
    f->menuepunkt("COM_Protokoll_anzeigen");
    COM_Protokoll* p = f->protokoll();
    // Enough lines to overflow the view; otherwise the scroll bar's maximum would be 0 and the
    // check on it below would prove nothing.
    for (int i = 0; i < 200; ++i)
        p->eintragAnhaengen(QStringLiteral("COM1  - %1").arg(i));
    QScrollBar* leiste = p->log()->verticalScrollBar();
    leiste->setValue(0); // the operator scrolled to the top
    p->log()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(p->log(), "notiz");
    p->eintragAnhaengen("COM1  - neu");
    // A new entry scrolls to the bottom and puts the cursor at the end, even though the operator
    // was typing at the top.
    EXPECT_EQ(leiste->value(), leiste->maximum());
    EXPECT_EQ(p->log()->textCursor().position(), p->text().size());
    // The typed text stays where it was typed, and the new entry went to the end, not to the
    // cursor.
    EXPECT_TRUE(p->text().startsWith("notizCOM1  - 0\n"));
    EXPECT_TRUE(p->text().endsWith("COM1  - 199\nCOM1  - neu\n"));
}

TEST_F(ProtokollTest, AlteZeilenFallenBeiDerGrenzeWeg)
{
    f->menuepunkt("COM_Protokoll_anzeigen");
    COM_Protokoll* p = f->protokoll();
    EXPECT_EQ(p->log()->maximumBlockCount(), COM_Protokoll::MaxZeilen);
    const int grenze = 300;
    // A lower limit lets 350 entries overflow the log instead of more than MaxZeilen.
    p->zeilengrenzeSetzen(grenze);
    const int anzahl = grenze + 50;
    // The running number at the end makes each line unique, so the first and last can be told
    // apart.
    for (int i = 0; i < anzahl; ++i)
        p->eintragAnhaengen(QStringLiteral("COM1  -  0012 RT  00:00:%1.45").arg(i % 60, 2, 10, QLatin1Char('0'))
                            + QString::number(i));
    // The count includes the empty block after the last line break, so slightly fewer entries than
    // the limit remain.
    EXPECT_LE(p->log()->blockCount(), grenze);
    // Entry 0 reads "00:00:00.45" followed by its number 0; it must be gone, while entry 349 is
    // still last.
    EXPECT_FALSE(p->text().startsWith("COM1  -  0012 RT  00:00:00.450\n"));
    EXPECT_TRUE(p->text().endsWith(QString::number(anzahl - 1) + "\n"));
}
