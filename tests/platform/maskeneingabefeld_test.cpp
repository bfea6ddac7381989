#include "platform/maskeneingabefeld.h"
#include "tests/hilfe/maskentest.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Key by key as the operator types: "\b" is Backspace, any other character its own key.
void tippen(QWidget& feld, const char* text)
{
    for (QChar c : QString::fromUtf8(text)) {
        if (c == u'\b')
            QTest::keyClick(&feld, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, &feld, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// A time box that selects its whole text on entry, at the top of `fenster`.
Textfeld* zeitfeld(QWidget& fenster)
{
    auto* feld = new Textfeld(&fenster, 7, Zeichenfilter::Zeit);
    feld->ganzAuswaehlenBeimBetreten(true);
    feld->setGeometry(0, 0, 200, 24);
    return feld;
}

// The cursor in the box and "25,55" in it, selected whole by the program as after a refusal.
void vomProgrammGewaehlt(Textfeld& feld)
{
    feld.setFocus();
    feld.setText(QStringLiteral("25,55"));
    feld.ganzAuswaehlen();
}

} // namespace

// The entry field's rules, driven by keys: the operator's text after the program set `gesetzt`,
// the cursor went `links` places left (or all was selected), `getippt` was typed, `eingefuegt`
// pasted with Ctrl+V and `danach` typed.
TEST(Textfeld, TippenUndEinfuegenNachGrenzeUndFilter)
{
    using Z = Zeichenfilter;
    const struct {
        int grenze;
        Z filter;
        const char* gesetzt;
        int links; // -1: all selected
        const char* getippt;
        const char* eingefuegt;
        const char* danach;
        const char* ergebnis;
    } faelle[] = {
        // Typed past the limit: refused, the rest of the text stays.
        {5, Z::Alle, "", 0, "abcdefg", "", "", "abcde"},
        // A paste is cut to fit, and the limit still holds for the next key.
        {5, Z::Alle, "", 0, "ab", "cdefgh", "x", "abcde"},
        // Pasted in the middle, the end of the paste goes, not the end of the text.
        {5, Z::Alle, "abcd", 2, "", "XYZ", "", "abXcd"},
        // Pasted over a selection: what it replaces makes room.
        {7, Z::Alle, "Huber-M", -1, "", "Maierhofer", "", "Maierho"},
        // The program's longer text stays whole; the next typed character is refused, also once
        // the text was shortened to the limit; pasted over, it is not lengthened.
        {7, Z::Alle, "10:02,35", 0, "9", "", "", "10:02,35"},
        {7, Z::Alle, "10:02,35", 0, "\b9", "", "", "10:02,3"},
        {7, Z::Alle, "10:02,35", -1, "", "1:00,00.99", "", "1:00,00."},
        // A time loses no character: typed into the middle of another, or pasted, it stays whole
        // and reads as typed, a merged one as no time at all.
        {7, Z::Zeit, "25,55", 3, "25,60", "", "", "2525,60,55"},
        {7, Z::Zeit, "1:02,35", -1, "", "10:02,356", "", "10:02,356"},
        {7, Z::Zeit, "10:02,35", 0, "\b9", "", "", "10:02,39"},
        // The filter applies to typed characters; a paste is checked on saving.
        {3, Z::Ziffern, "", 0, "1a2b34", "", "", "123"},
        {3, Z::Ziffern, "", 0, "", "1a2b", "", "1a2"},
        {0, Z::Grossbuchstaben, "", 0, "müller-ß", "", "", "MÜLLER-ß"},
        // A point typed in a time or a number is its decimal comma (keypad on another layout).
        {7, Z::Zeit, "", 0, "25.50", "", "", "25,50"},
        {7, Z::Zeit, "", 0, "1:02.3", "", "", "1:02,3"},
        {4, Z::Punkte, "", 0, "0.5x", "", "", "0,5"},
        {0, Z::Alle, "", 0, "", "ohne Grenze bleibt alles", "", "ohne Grenze bleibt alles"},
    };
    for (const auto& f : faelle) {
        Textfeld feld(nullptr, f.grenze, f.filter);
        feld.show();
        feld.setFocus();
        feld.setText(QString::fromUtf8(f.gesetzt));
        EXPECT_EQ(feld.text().toStdString(), f.gesetzt) << "the program's text is never cut";
        if (f.links < 0)
            feld.selectAll();
        for (int i = 0; i < f.links; ++i)
            QTest::keyClick(&feld, Qt::Key_Left);
        tippen(feld, f.getippt);
        if (*f.eingefuegt) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(f.eingefuegt));
            QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
        }
        tippen(feld, f.danach);
        EXPECT_EQ(feld.text().toStdString(), f.ergebnis)
            << f.gesetzt << " | " << f.getippt << " | " << f.eingefuegt << " | " << f.danach;
    }
}

// The keypad's decimal key on a layout that types a point gives the comma of a time.
TEST(Textfeld, ZiffernblockPunktIstKomma)
{
    Textfeld feld(nullptr, 7, Zeichenfilter::Zeit);
    feld.show();
    feld.setFocus();
    tippen(feld, "25");
    QTest::sendKeyEvent(QTest::Click, &feld, Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    tippen(feld, "5");
    EXPECT_EQ(feld.text().toStdString(), "25,5");
}

// A double click selects the word under the mouse in a field of words (a name); in a field that
// selects its whole text on entry (a time) it selects the whole text, and so does a triple click.
TEST(Textfeld, DoppelklickWaehltWortOderGanzenText)
{
    const struct {
        bool ganz;
        const char* text;
        int klicks;
        const char* gewaehlt;
    } faelle[] = {
        {false, "Huber Anna", 2, "Huber"},
        {true, "25,40", 2, "25,40"},
        {true, "25,40", 3, "25,40"},
    };
    for (const auto& f : faelle) {
        Textfeld feld;
        feld.ganzAuswaehlenBeimBetreten(f.ganz);
        feld.resize(200, 24);
        feld.show();
        feld.setText(QString::fromUtf8(f.text));
        mehrfachKlicken(&feld, {6, 12}, f.klicks);
        EXPECT_EQ(feld.selectedText().toStdString(), f.gewaehlt) << f.text << " " << f.klicks;
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    }
}

// A time the program shows again selected (after a refusal) stays whole under a single click, so
// the time typed next replaces it; once the operator has clicked or typed, a click places the
// cursor again, for a correction of one digit.
TEST(Textfeld, KlickInDieVomProgrammGewaehlteZeitLaesstSieGanz)
{
    QWidget fenster;
    Textfeld* feld = zeitfeld(fenster);
    auto* anderes = new Textfeld(&fenster);
    anderes->setGeometry(0, 40, 200, 24);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    vomProgrammGewaehlt(*feld);
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(feld->selectedText(), QStringLiteral("25,55"));
    tippen(*feld, "25,60");
    EXPECT_EQ(feld->text(), QStringLiteral("25,60"));

    // A click of the operator's own, after a key, places the cursor.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(feld->hasSelectedText());
}

// A key that changes nothing (Return after a message, Shift) is no correction of the time the
// program selected: the click after it still keeps it whole, and the time typed replaces it.
TEST(Textfeld, TasteOhneAenderungLaesstDieProgrammauswahlGanz)
{
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Shift}) {
        QWidget fenster;
        Textfeld* feld = zeitfeld(fenster);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        vomProgrammGewaehlt(*feld);
        QTest::keyClick(feld, taste);
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(20, 12));
        EXPECT_EQ(feld->selectedText(), QStringLiteral("25,55")) << taste;
        tippen(*feld, "25,60");
        EXPECT_EQ(feld->text(), QStringLiteral("25,60")) << taste;
    }
}

// The window comes back by a click into the field that held its focus: whether the window system
// gives it the focus before the press or after the press or the release, the whole time the program
// set is selected and the time typed next replaces it, as when the click enters the field from
// another one. A time the operator typed and nobody took yet is not selected by the click, which
// places the cursor. The window back by key, a click later places the cursor; so does a key before
// the click.
TEST(Textfeld, KlickDerDasFensterZurueckholtWaehltGanz)
{
    enum class Folge { FokusDannKlick, DruckFokusLoslassen, KlickDannFokus, FokusSpaeterKlick, FokusTasteKlick };
    const struct {
        Folge folge;
        bool getippt;
        bool ganz;
    } faelle[] = {
        {Folge::FokusDannKlick, false, true},   {Folge::DruckFokusLoslassen, false, true},
        {Folge::KlickDannFokus, false, true},   {Folge::FokusSpaeterKlick, false, false},
        {Folge::FokusTasteKlick, false, false}, {Folge::FokusDannKlick, true, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.folge) << (f.getippt ? " getippt" : " vom Programm"));
        QWidget fenster;
        auto* feld = zeitfeld(fenster);
        fenster.show();
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(150, 12)); // far from the next: no double click
        if (f.getippt)
            tippen(*feld, "20,00");
        else
            feld->setText(QStringLiteral("20,00"));
        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
        ASSERT_FALSE(fenster.isActiveWindow());
        const QPoint stelle(20, 12);
        const auto zurueck = [&] {
            fenster.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
            ASSERT_TRUE(feld->hasFocus());
        };
        switch (f.folge) {
        case Folge::FokusDannKlick:
            zurueck();
            QTest::mouseClick(feld, Qt::LeftButton, {}, stelle);
            break;
        case Folge::DruckFokusLoslassen:
            QTest::mousePress(feld, Qt::LeftButton, {}, stelle);
            zurueck();
            QTest::mouseRelease(feld, Qt::LeftButton, {}, stelle);
            break;
        case Folge::KlickDannFokus:
            QTest::mouseClick(feld, Qt::LeftButton, {}, stelle);
            zurueck();
            break;
        case Folge::FokusSpaeterKlick:
            zurueck();
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QTest::mouseClick(feld, Qt::LeftButton, {}, stelle);
            break;
        case Folge::FokusTasteKlick:
            zurueck();
            QTest::keyClick(feld, Qt::Key_End);
            QTest::mouseClick(feld, Qt::LeftButton, {}, stelle);
            break;
        }
        EXPECT_EQ(feld->hasSelectedText() && feld->selectedText() == feld->text(), f.ganz);
        tippen(*feld, "22");
        // Replaced, or typed into the time at the cursor.
        EXPECT_EQ(feld->text().size(), f.ganz ? 2 : 7) << feld->text().toStdString();
    }
}
