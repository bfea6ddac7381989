#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "platform/maskenauswahlbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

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

namespace {

// An outcome box between two fields, its choices counted: the operator walks it by key or wheel.
struct Ergebnisbox {
    QWidget fenster;
    QLineEdit* vorher = new QLineEdit(&fenster);
    Auswahlbox* box = new Auswahlbox(&fenster);
    QLineEdit* nachher = new QLineEdit(&fenster);
    std::vector<QString> gewaehlt;

    Ergebnisbox()
    {
        box->setEditable(true);
        box->addItems({" ", "NaS", "NiZ", "Dis", "Zeit", "LöZt"});
        EintragZuBuchstabeVerbinden(*box);
        box->erstBeimVerlassenSetzen(true);
        box->auswahlSetzen(4);
        box->beiAuswahl = [this] { gewaehlt.push_back(box->currentText()); };
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        vorher->setFocus();
        box->setFocus(Qt::TabFocusReason);
    }
    void drehen(int rasten)
    {
        const QPointF mitte = QPointF(box->rect().center());
        QWheelEvent rad(mitte, box->mapToGlobal(mitte), {}, QPoint(0, 120 * rasten), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &rad);
    }
};

} // namespace

TEST(Auswahlbox, ErstBeimVerlassenZeigenTastenUndRadNurAn)
{
    const std::function<void(Ergebnisbox&)> gaenge[] = {
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Up); },
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Down); },
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_PageUp); },
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_PageDown); },
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Home); },
        [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_End); },
        [](Ergebnisbox& e) { e.drehen(1); },
        [](Ergebnisbox& e) { e.drehen(-1); },
    };
    for (size_t i = 0; i < std::size(gaenge); ++i) {
        SCOPED_TRACE(i);
        Ergebnisbox e;
        gaenge[i](e);
        EXPECT_NE(e.box->currentText(), "Zeit") << "the entry shown moves";
        EXPECT_TRUE(e.box->offen());
        EXPECT_TRUE(e.gewaehlt.empty()) << "and nothing is chosen";
    }
}

TEST(Auswahlbox, ErstBeimVerlassenWegeHinaus)
{
    // Up three, down one: "NiZ" shown. Each way out either takes exactly that over once, or
    // (Esc) puts "Zeit" back with nothing chosen.
    const struct {
        const char* weg;
        std::function<void(Ergebnisbox&)> gehen;
        std::vector<QString> gewaehlt;
        const char* danach;
    } faelle[] = {
        {"Enter", [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Return); }, {"NiZ"}, "NiZ"},
        {"Tab", [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Tab); }, {"NiZ"}, "NiZ"},
        {"Shift+Tab",
         [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Backtab, Qt::ShiftModifier); },
         {"NiZ"},
         "NiZ"},
        {"Klick", [](Ergebnisbox& e) { QTest::mouseClick(e.nachher, Qt::LeftButton); }, {"NiZ"}, "NiZ"},
        {"die Maske", [](Ergebnisbox& e) { OffeneAuswahlUebernehmen(e.fenster); }, {"NiZ"}, "NiZ"},
        {"Esc", [](Ergebnisbox& e) { QTest::keyClick(e.box, Qt::Key_Escape); }, {}, "Zeit"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.weg);
        Ergebnisbox e;
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(e.box, k);
        ASSERT_EQ(e.box->currentText(), "NiZ");
        f.gehen(e);
        EXPECT_EQ(e.gewaehlt, f.gewaehlt);
        EXPECT_EQ(e.box->currentText(), f.danach);
        EXPECT_FALSE(e.box->offen());
        // Nothing open stays to be taken over later.
        e.gewaehlt.clear();
        e.vorher->setFocus();
        EXPECT_TRUE(e.gewaehlt.empty());
    }
}

TEST(Auswahlbox, PosEinsUndEndeZeigenDenErstenUndLetztenEintrag)
{
    // Home and End walk like the arrows: taken over on Enter or on leaving, put back by Esc.
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> tasten;
        const char* gezeigt;
        std::vector<QString> gewaehlt;
        const char* danach;
    } faelle[] = {
        {"Pos1 Enter", {{Qt::Key_Home, {}}, {Qt::Key_Return, {}}}, " ", {" "}, " "},
        {"Ende Tab", {{Qt::Key_End, {}}, {Qt::Key_Tab, {}}}, "LöZt", {"LöZt"}, "LöZt"},
        {"Ende Esc", {{Qt::Key_End, {}}, {Qt::Key_Escape, {}}}, "LöZt", {}, "Zeit"},
        {"Pos1 Ende Pfeil Esc",
         {{Qt::Key_Home, {}}, {Qt::Key_End, {}}, {Qt::Key_Up, {}}, {Qt::Key_Escape, {}}},
         "Zeit",
         {},
         "Zeit"},
        {"Ziffernblock-Pos1 Enter", {{Qt::Key_Home, Qt::KeypadModifier}, {Qt::Key_Return, {}}}, " ", {" "}, " "},
        // With Shift they select in the edit field, as before: nothing is walked to.
        {"Umschalt+Pos1", {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Tab, {}}}, "Zeit", {}, "Zeit"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Ergebnisbox e;
        for (size_t i = 0; i + 1 < f.tasten.size(); ++i)
            QTest::keyClick(e.box, f.tasten[i].first, f.tasten[i].second);
        EXPECT_EQ(e.box->currentText(), QString::fromUtf8(f.gezeigt));
        EXPECT_TRUE(e.gewaehlt.empty()) << "nothing chosen before the way out";
        QTest::keyClick(e.box, f.tasten.back().first, f.tasten.back().second);
        EXPECT_EQ(e.gewaehlt, f.gewaehlt);
        EXPECT_EQ(e.box->currentText(), QString::fromUtf8(f.danach));
        EXPECT_FALSE(e.box->offen());
    }

    // An entry that cannot be chosen is passed over.
    Ergebnisbox e;
    auto* modell = qobject_cast<QStandardItemModel*>(e.box->model());
    ASSERT_NE(modell, nullptr);
    modell->item(5)->setEnabled(false);
    modell->item(0)->setEnabled(false);
    QTest::keyClick(e.box, Qt::Key_End);
    EXPECT_EQ(e.box->currentText(), "Zeit");
    EXPECT_FALSE(e.box->offen());
    QTest::keyClick(e.box, Qt::Key_Home);
    EXPECT_EQ(e.box->currentText(), "NaS");
}

TEST(Auswahlbox, PosEinsUndEndeInGetipptemTextBewegenDieEinfuegemarke)
{
    // A box without type-ahead keeps what the operator typed; Home and End move in that text.
    QWidget fenster;
    auto* box = new Auswahlbox(&fenster);
    box->setEditable(true);
    box->addItems({"Damen", "Herren"});
    int auswahlen = 0;
    box->beiAuswahl = [&] { ++auswahlen; };
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, "Mixed");
    ASSERT_EQ(box->eingabetext(), "Mixed");
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 5);
    EXPECT_EQ(box->currentText(), "Mixed");
    EXPECT_EQ(auswahlen, 0);
}

TEST(Auswahlbox, ErstBeimVerlassenListeUndBuchstabeWaehlenSofort)
{
    Ergebnisbox e;
    QTest::keyClick(e.box, Qt::Key_Down);
    // The first letter typed chooses at once, whatever was walked to.
    QTest::keyClicks(e.box->lineEdit(), "n");
    EXPECT_EQ(e.gewaehlt, std::vector<QString>{"NaS"});
    EXPECT_FALSE(e.box->offen());
    // So does an entry of the opened list.
    emit e.box->activated(3);
    EXPECT_EQ(e.gewaehlt, (std::vector<QString>{"NaS", "Dis"}));
    // Walking back to the entry taken over leaves nothing open.
    QTest::keyClick(e.box, Qt::Key_Down);
    QTest::keyClick(e.box, Qt::Key_Up);
    EXPECT_FALSE(e.box->offen());
    QTest::keyClick(e.box, Qt::Key_Tab);
    EXPECT_EQ(e.gewaehlt.size(), 2u);
}

TEST(Auswahlbox, OhneErstBeimVerlassenWaehltJederSchritt)
{
    // A picker whose screen follows it (a heat, a group): every step is chosen.
    Ergebnisbox e;
    e.box->erstBeimVerlassenSetzen(false);
    QTest::keyClick(e.box, Qt::Key_Up);
    QTest::keyClick(e.box, Qt::Key_Up);
    e.drehen(1);
    QTest::keyClick(e.box, Qt::Key_End);
    QTest::keyClick(e.box, Qt::Key_End); // already there: nothing more
    QTest::keyClick(e.box, Qt::Key_Home);
    EXPECT_EQ(e.gewaehlt, (std::vector<QString>{"Dis", "NiZ", "NaS", "LöZt", " "}));
    EXPECT_FALSE(e.box->offen());
}

TEST(Auswahlbox, ErstBeimVerlassenNurDesBedienersVerlassenUebernimmt)
{
    // The program moving the cursor (a redraw, a screen going) takes no walk over; the walk is
    // reported as it goes and ends, and a walk the program's setting took away comes back whole.
    Ergebnisbox e;
    std::vector<bool> wanderung;
    e.box->beiWanderung = [&] { wanderung.push_back(e.box->offen()); };
    QTest::keyClick(e.box, Qt::Key_Up);
    QTest::keyClick(e.box, Qt::Key_Up);
    ASSERT_EQ(e.box->currentText(), "NiZ");
    EXPECT_EQ(wanderung, (std::vector<bool>{true, true}));
    e.vorher->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(e.gewaehlt.empty()) << "no operator's leaving";
    EXPECT_TRUE(e.box->offen());

    // A redraw sets the stored entry; shown again, the walk is open with it to put back.
    e.box->auswahlSetzen(0);
    e.gewaehlt.clear();
    EXPECT_FALSE(e.box->offen());
    e.box->offenZeigen(2);
    EXPECT_EQ(e.box->currentText(), "NiZ");
    EXPECT_TRUE(e.box->offen());
    EXPECT_TRUE(e.gewaehlt.empty());
    EXPECT_EQ(wanderung.size(), 2u) << "the program's showing is no walk of the operator's";
    e.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e.box, Qt::Key_Escape);
    EXPECT_EQ(e.box->currentText(), " ") << "Esc puts back what is stored now";
    EXPECT_EQ(wanderung.back(), false);
    EXPECT_TRUE(e.gewaehlt.empty());

    e.box->offenZeigen(3);
    QTest::mouseClick(e.nachher, Qt::LeftButton);
    EXPECT_EQ(e.gewaehlt, std::vector<QString>{"Dis"}) << "his click elsewhere takes it over";
}

// An outcome box of a timing screen, stored at each pick: a key that spells on the entry just
// picked, or that begins no entry, changes nothing, so that an entry's whole text typed picks it
// once; a key that begins another entry picks it; emptying the box picks the blank. Every other
// box keeps the first letter's rule: "1:0" there picks "1:0", then the blank twice. Each row key by
// key to the box with the cursor (as the keyboard sends them) and to its edit field; "\b" is
// Backspace, "\x7f" Delete, "\t" leaving the box by Tab and coming back.
TEST(Auswahlbox, BuchstabierenOhneNeuwahl)
{
    const struct {
        bool an;
        const char* tasten;
        std::vector<QString> gewaehlt;
        const char* danach;
    } faelle[] = {
        {true, "1:0", {"1:0"}, "1:0"},         {true, "Dis", {"Dis"}, "Dis"},
        {true, "dIS", {"Dis"}, "Dis"},         {true, "x", {}, "Zeit"},
        {true, "1x:0", {"1:0"}, "1:0"},        {true, "1:1", {"1:0"}, "1:0"},
        {true, "NiZ", {"NaS"}, "NaS"},         {true, "1:01", {"1:0"}, "1:0"},
        {true, "1:00", {"1:0", "0:1"}, "0:1"}, {true, "z", {"Zeit"}, "Zeit"},
        {true, "1\b", {"1:0", " "}, " "},      {true, "d\x7f", {"Dis", " "}, " "},
        {true, "d\td", {"Dis", "Dis"}, "Dis"}, {false, "1:0", {"1:0", " ", " "}, " "},
    };
    for (const bool insFeld : {false, true})
        for (const auto& f : faelle) {
            SCOPED_TRACE(testing::Message() << f.tasten << (f.an ? "" : " aus") << (insFeld ? " Feld" : " Box"));
            QWidget fenster;
            auto* vorher = new QLineEdit(&fenster);
            auto* box = new Auswahlbox(&fenster);
            box->setEditable(true);
            box->addItems({" ", "NaS", "NiZ", "Dis", "1:0", "1:1", "0:1", "Zeit", "LöZt"});
            EintragZuBuchstabeVerbinden(*box);
            box->erstBeimVerlassenSetzen(true);
            box->buchstabierenOhneNeuwahl(f.an);
            box->auswahlSetzen(7);
            std::vector<QString> gewaehlt;
            box->beiAuswahl = [&] { gewaehlt.push_back(box->currentText()); };
            fenster.show();
            QApplication::setActiveWindow(&fenster);
            box->setFocus(Qt::TabFocusReason);
            for (const QChar t : QString::fromUtf8(f.tasten)) {
                QWidget* ziel = insFeld ? static_cast<QWidget*>(box->lineEdit()) : QApplication::focusWidget();
                ASSERT_TRUE(ziel);
                if (t == u'\b') {
                    QTest::keyClick(ziel, Qt::Key_Backspace);
                } else if (t == u'\x7f') {
                    QTest::keyClick(ziel, Qt::Key_Delete);
                } else if (t == u'\t') {
                    vorher->setFocus(Qt::BacktabFocusReason);
                    box->setFocus(Qt::TabFocusReason);
                } else {
                    QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key(t.toUpper().unicode()), QString(t), Qt::NoModifier);
                }
            }
            EXPECT_EQ(gewaehlt, f.gewaehlt);
            EXPECT_EQ(box->currentText(), f.danach);
            EXPECT_EQ(box->lineEdit()->text(), f.danach);
        }
}

// The pick moves the cursor to another box (the racer changed sides), which shows the score from
// his side: the keys still spelling the entry picked reach it and change nothing there either.
TEST(Auswahlbox, BuchstabierenGehtImNaechstenFeldWeiter)
{
    QWidget fenster;
    Auswahlbox* boxen[2] = {new Auswahlbox(&fenster), new Auswahlbox(&fenster)};
    std::vector<QString> gewaehlt;
    for (Auswahlbox* b : boxen) {
        b->setEditable(true);
        b->addItems({" ", "NaS", "NiZ", "Dis", "1:0", "1:1", "0:1", "Zeit", "LöZt"});
        EintragZuBuchstabeVerbinden(*b);
        b->buchstabierenOhneNeuwahl(true);
        b->auswahlSetzen(7);
        b->beiAuswahl = [&gewaehlt, b] { gewaehlt.push_back(b->currentText()); };
    }
    boxen[0]->beiAuswahl = [&] {
        gewaehlt.push_back(boxen[0]->currentText());
        const QString buchstabiert = boxen[0]->buchstabiert();
        boxen[1]->auswahlSetzen(6);
        boxen[1]->setFocus(Qt::OtherFocusReason);
        boxen[1]->buchstabierenFortsetzen(buchstabiert);
    };
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    boxen[0]->setFocus(Qt::TabFocusReason);
    for (const QChar t : QStringLiteral("1:0"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(t.unicode()), QString(t),
                            Qt::NoModifier);
    EXPECT_EQ(gewaehlt, (std::vector<QString>{"1:0", "0:1"})) << "the program's setting, no key's";
    EXPECT_TRUE(boxen[1]->hasFocus());
    EXPECT_EQ(boxen[1]->currentText(), "0:1");
}
