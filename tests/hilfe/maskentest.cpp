/*
 * Drives the main window through key and mouse events, with widgets found by object name. SetUp()
 * prepares the program and data folders first and then starts the window in them; a test next
 * opens a file and a screen, enters values and compares widget texts, table rows or the messages
 * caught in `abfang`. The input helpers check their widgets with ASSERT, which ends the helper but
 * not the test that called it. The click helpers near the end run whole tables of hand movements
 * and leave the check of the stored value to a callback.
 */
#include "tests/hilfe/maskentest.h"

#include "app/dateimenuefenster.h"
#include "program/hauptfensterteile.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/meldungstexte.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

// ASCII goes through QTest as ordinary keys. Other characters, such as "ü", are sent as hand-built
// press and release events that carry the character as their text, which is what a line edit
// inserts.
void zeichenTippen(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &los);
    }
}

bool erreichbar(Torvida& f, const QString& name)
{
    QAction* a = f.aktion(name);
    if (!a || !a->isEnabled() || !a->isVisible())
        return false;
    // An action can be enabled itself while a menu above it is disabled, so the whole chain of
    // parents is climbed, submenus included.
    for (QObject* o = a->parent(); o; o = o->parent())
        if (auto* menue = qobject_cast<QMenu*>(o); menue && !menue->menuAction()->isEnabled())
            return false;
    return true;
}

void Maskentest::SetUp()
{
    ordnerAnlegen();
    programmStarten();
}

void Maskentest::ordnerAnlegen()
{
    programm = QDir(ordner.path()).filePath(QStringLiteral("programm"));
    daten = QDir(ordner.path()).filePath(QStringLiteral("daten"));
    QDir().mkpath(programm);
    QDir().mkpath(daten);
    // The template the build generates beside the program.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANDAREL_BAUORDNER "/KandarelP.mdb"),
                            QDir(programm).filePath(QStringLiteral("KandarelP.mdb"))));
}

void Maskentest::programmStarten(const std::function<void(Torvida&)>& vorher)
{
    f = std::make_unique<Torvida>(Hauptfensterteile(), programm);
    f->zustand().Datenordner = daten + u'/';
    // Runs before the window is first shown, so a test can set up state that has to be there by
    // then.
    if (vorher)
        vorher(*f);
    f->show();
    f->activateWindow();
    // Without an active window no widget gets the keyboard focus, which the typing and focus
    // helpers rely on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
}

bool Maskentest::oeffnen(const QString& pfad)
{
    // The callback takes the place of the file choice and returns `pfad`; whether opening worked
    // is read from the program's state afterwards.
    DateiOeffnenMitAuswahl(*f, [pfad](Torvida&) { return pfad; });
    return f->zustand().DateiOffen;
}

void Maskentest::psZeiterfassungOeffnen(const QString& pfad, const QString& anzeigeLaeufer)
{
    ASSERT_TRUE(oeffnen(pfad)) << pfad.toStdString();
    f->menuepunkt("BearbeitenStartnummern");
    QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
    // Set once the file is open but before the timing screen is; an empty argument leaves the
    // program's value as it is.
    if (!anzeigeLaeufer.isEmpty())
        z().AnzeigeLaeufer = anzeigeLaeufer;
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
}

// The simulator has to be started already: without its open descriptor antwortenAuf() sets up
// nothing. The device settings go straight into the state, and the click on `knopf` makes the
// connection, which must be up when the click returns.
void Maskentest::algeVerbinden(Geraetesimulator& sim, const QString& modus, const QString& knopf)
{
    z().AnzahlZeitmessgeraete = 1;
    z().GeraetRot = QStringLiteral("Alge TdC 8000/8001");
    z().SchnittstelleRot = sim.programSeite();
    z().UebernahmeModus = modus;
    // Answered when the query comes, as the device does: an answer on a timer set before the
    // click takes part of the half second the program waits, and a loaded machine needs the rest.
    sim.antwortenAuf(QByteArrayLiteral("DTF?\r"), QStringLiteral("DTF12:00:00"));
    klicken(knopf);
    sim.nichtMehrAntworten();
    ASSERT_TRUE(z().ZeiterfassungOnline) << letzteMeldung();
}

void Maskentest::maskeOeffnen(const QString& menuepunkt) { f->menuepunkt(menuepunkt); }

void Maskentest::maskeAnzeigen(const QString& schluessel) { f->maskeAnzeigen(schluessel); }

void Maskentest::sql(const QString& pfad, const QStringList& anweisungen)
{
    auto v = Verbindung::oeffnen(pfad);
    for (const QString& a : anweisungen)
        v->ausfuehren(a);
}

void Maskentest::tippen(const QString& name, const QString& text, bool leeren)
{
    QWidget* w = c(name);
    ASSERT_TRUE(w) << name.toStdString();
    // A selection box takes the typed letters as a choice: typed over, never emptied first.
    if (auto* b = qobject_cast<Auswahlbox*>(w)) {
        b->lineEdit()->setFocus(Qt::TabFocusReason);
        if (leeren)
            b->lineEdit()->selectAll();
        zeichenTippen(b->lineEdit(), text);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_TRUE(e) << name.toStdString();
    e->setFocus(Qt::TabFocusReason);
    if (leeren) {
        e->selectAll();
        // Emptied by key, as a user would, so the field reports an edit; setText() would not emit
        // textEdited. An already empty field gets no extra key.
        if (!e->text().isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
    }
    zeichenTippen(e, text);
}

void Maskentest::einfuegen(const QString& name, const QString& text)
{
    auto* e = c<QLineEdit>(name);
    ASSERT_TRUE(e) << name.toStdString();
    // insert() replaces the selection in one change, as pasting does, instead of key by key as in
    // tippen().
    e->selectAll();
    e->insert(text);
}

// `nach` names the widget that receives the focus, not the one being left; whichever has it now
// gets its focus-out event.
void Maskentest::verlassen(const QString& nach)
{
    QWidget* w = c(nach);
    ASSERT_TRUE(w) << nach.toStdString();
    w->setFocus(Qt::TabFocusReason);
}

void Maskentest::klicken(const QString& name)
{
    auto* b = c<QAbstractButton>(name);
    ASSERT_TRUE(b) << name.toStdString();
    const bool knopf = qobject_cast<QPushButton*>(b) != nullptr;
    // Check boxes and radio buttons react only on their indicator and label, so a wide one with a
    // short label could miss a click at its centre; 6 pixels from the left hits the indicator.
    QTest::mouseClick(b, Qt::LeftButton, {}, knopf ? b->rect().center() : QPoint(6, b->height() / 2));
}

QString Fokusname()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("<keiner>");
    // In an editable selection box the inner line edit holds the focus, so the name is taken from
    // the box around it.
    if (qobject_cast<Auswahlbox*>(w->parentWidget()))
        return w->parentWidget()->objectName();
    return w->objectName();
}

void mitDerMausWaehlen(Auswahlbox* b, const QString& eintrag)
{
    ASSERT_TRUE(b && b->isEnabled());
    const int i = b->findText(eintrag, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << eintrag.toStdString();
    // Four pixels from the right edge is the drop-down arrow; a click further left would land in
    // the text of an editable box.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
    QAbstractItemView* liste = b->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return liste->isVisible(); }, 3000));
    const QPoint stelle = liste->visualRect(b->model()->index(i, b->modelColumn())).center();
    // The hand moves to the entry before it clicks: a release where the opening click was would
    // count as part of that click. It comes from beside the entry: a hand already resting where the
    // entry is (the same list opened again) moves nothing, and the list would not follow it.
    QTest::mouseMove(liste->viewport(), stelle + QPoint(1, 0));
    QTest::mouseMove(liste->viewport(), stelle);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, stelle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !liste->isVisible(); }, 3000));
}

void Maskentest::ausListeWaehlen(const QString& name, const QString& eintrag)
{
    auto* b = c<Auswahlbox>(name);
    ASSERT_TRUE(b) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    const int i = b->findText(eintrag, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << eintrag.toStdString();
    // Opens the list by call and confirms the entry with Return, so no mouse position matters
    // here, unlike in mitDerMausWaehlen().
    b->setFocus(Qt::MouseFocusReason);
    b->showPopup();
    QAbstractItemView* liste = b->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return liste->isVisible(); }, 3000));
    liste->setCurrentIndex(b->model()->index(i, b->modelColumn()));
    QTest::keyClick(liste, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !liste->isVisible(); }, 3000));
}

void Maskentest::waehlen(const QString& name, const QString& text)
{
    auto* b = c<Auswahlbox>(name);
    ASSERT_TRUE(b) << name.toStdString();
    const int ziel = b->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(ziel, 0) << text.toStdString();
    b->setFocus();
    // Walks one entry per key: from index 2 to 5 takes three times Down. The limit of 50 ends the
    // walk when the box does not follow the keys, and the check below then fails.
    for (int i = 0; i < 50 && b->currentIndex() != ziel; ++i)
        QTest::keyClick(b, b->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(b->currentIndex(), ziel);
    // A box that takes a walked-to entry only on leaving takes it with Enter.
    if (b->offen())
        QTest::keyClick(b, Qt::Key_Return);
}

void Maskentest::taste(Qt::Key k, Qt::KeyboardModifiers mit)
{
    // Keys go to the focused widget; with none, to the active screen, and without a screen to the
    // window itself, so function keys still arrive.
    QWidget* ziel = QApplication::focusWidget();
    if (!ziel)
        ziel = f->aktiveMaske() ? static_cast<QWidget*>(f->aktiveMaske()) : f.get();
    QTest::keyClick(ziel, k, mit);
}

// Rows are joined as "1|null|abc", ordered by rowid so that two calls compare; null is spelled out
// to tell it from an empty text. An empty table gives a single line break.
QString Maskentest::zeilenText(const QString& tabelle) const
{
    QStringList zeilen;
    for (const Zeile& r : db().lesen("select * from " + tabelle + " order by rowid")) {
        QStringList w;
        for (int i = 0; i < r.spalten(); ++i)
            w << (r[i].istNull() ? QString("null") : r[i].alsText());
        zeilen << w.join('|');
    }
    return zeilen.join('\n') + '\n';
}

void Maskentest::klickenUndTippen(const QString& name, const QString& text)
{
    QWidget* w = c(name);
    ASSERT_TRUE(w) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 6));
    QWidget* ziel = QApplication::focusWidget();
    ASSERT_TRUE(ziel);
    QTest::keyClicks(ziel, text);
    // The focus is asked for again because typing may have moved it to another widget.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

namespace {

// A click as a hand makes it: pressed at one place and released at another after `ms` (the hand
// moved), or a double click after it.
struct Handklick {
    const char* wie;
    QPoint druck, los;
    int ms = 0;
    bool doppelt = false;
};

// Whether the widget had the focus once pressed, before the release.
bool handKlicken(QWidget* w, const Handklick& k)
{
    QTest::mousePress(w, Qt::LeftButton, {}, k.druck);
    // Read between press and release, so it tells whether the press alone brought the focus.
    const bool fokus = w->hasFocus();
    if (k.ms > 0) {
        QTest::qWait(k.ms);
        QTest::mouseMove(w, k.los);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, k.los);
    if (k.doppelt) {
        QTest::mouseDClick(w, Qt::LeftButton, {}, k.los);
        QTest::mouseRelease(w, Qt::LeftButton, {}, k.los);
    }
    return fokus;
}

} // namespace

void Maskentest::zeitboxKlickenUndTippen(QLineEdit* box, const std::function<void(double sekunden)>& gespeichert)
{
    const int w = box->width(), y = box->height() / 2;
    // Each row has a time of its own, 0.01 s apart, so a value left over from the row before
    // cannot pass for the new one. `zeit` is typed with a decimal comma, `sekunden` is the same
    // number for the callback.
    const struct {
        Handklick klick;
        const char* zeit;
        double sekunden;
    } klicks[] = {
        {{"am linken Rand", {2, y}, {2, y}}, "25,00", 25.00},
        {{"in der Mitte", {w / 2, y}, {w / 2, y}}, "25,01", 25.01},
        {{"zwischen den Ziffern", {w - 14, y}, {w - 14, y}}, "25,02", 25.02},
        {{"am rechten Rand", {w - 3, y}, {w - 3, y}}, "25,03", 25.03},
        {{"langsam, die Hand zieht nach links", {w - 10, y}, {w - 25, y}, 300}, "25,04", 25.04},
    };
    for (const auto& k : klicks) {
        SCOPED_TRACE(k.klick.wie);
        // Each round needs a click that brings the focus, so the Tab of the round before must have
        // left the box.
        ASSERT_FALSE(box->hasFocus());
        ASSERT_TRUE(handKlicken(box, k.klick));
        // The whole text is selected wherever the click fell, even when the hand moved on before
        // letting go; only then do the keys replace the old time.
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClicks(box, k.zeit);
        QTest::keyClick(box, Qt::Key_Tab);
        gespeichert(k.sekunden);
        EXPECT_EQ(box->text(), k.zeit);
    }
    // The first click brings the focus and selects everything; the second meets a box that already
    // has it, so it drops the selection and puts the cursor at the left end, position 0.
    QTest::mouseClick(box, Qt::LeftButton, {}, {w - 14, y});
    QTest::mouseClick(box, Qt::LeftButton, {}, {2, y});
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 0);
}

// Three clicks give press, release, press, double click, release, press, release: a line edit
// takes a press soon after a double click as a triple click. `los` applies to the last release
// only, with a move there before it; the earlier clicks stay at `stelle`.
void mehrfachKlicken(QWidget* w, QPoint stelle, int klicks, std::optional<QPoint> los)
{
    for (int i = 1; i <= klicks; ++i) {
        QTest::mousePress(w, Qt::LeftButton, {}, stelle);
        if (i == 2)
            QTest::mouseDClick(w, Qt::LeftButton, {}, stelle);
        const bool letzter = i == klicks;
        if (letzter && los)
            QTest::mouseMove(w, *los);
        QTest::mouseRelease(w, Qt::LeftButton, {}, letzter && los ? *los : stelle);
    }
}

void Maskentest::zeitboxMehrfachKlickenUndTippen(QLineEdit* box,
                                                 const std::function<void(double sekunden)>& gespeichert)
{
    const int w = box->width(), y = box->height() / 2;
    // Longer than the double click interval, so that the next click counts as a new single one.
    const auto warten = [] { QTest::qWait(QApplication::doubleClickInterval() + 100); };
    const struct {
        const char* wie;
        int klicks;
        QPoint stelle;
        std::optional<QPoint> los;
        bool mitCursor; // the box has the cursor, placed by a click
        const char* zeit;
        double sekunden;
    } klicks[] = {
        {"doppelt zwischen den Ziffern", 2, {w - 14, y}, {}, false, "25,10", 25.10},
        {"dreifach zwischen den Ziffern", 3, {w - 14, y}, {}, false, "25,11", 25.11},
        {"doppelt vor dem Komma", 2, {w - 24, y}, {}, false, "25,12", 25.12},
        {"doppelt, die Hand zieht nach links", 2, {w - 10, y}, QPoint(w - 25, y), false, "25,13", 25.13},
        {"dreifach, die Hand zieht nach links", 3, {w - 6, y}, QPoint(w - 22, y), false, "25,14", 25.14},
        {"doppelt in die Box mit dem Cursor", 2, {w - 14, y}, {}, true, "25,15", 25.15},
        {"dreifach in die Box mit dem Cursor", 3, {w - 24, y}, {}, true, "25,16", 25.16},
    };
    for (const auto& k : klicks) {
        SCOPED_TRACE(k.wie);
        ASSERT_FALSE(box->hasFocus());
        // Two separate clicks are needed: the first brings the focus and selects everything, the
        // second, after the pause, sets the cursor and clears the selection. Without the pause
        // they could merge into a double click.
        if (k.mitCursor) {
            QTest::mouseClick(box, Qt::LeftButton, {}, {2, y});
            warten();
            QTest::mouseClick(box, Qt::LeftButton, {}, {w - 3, y});
            ASSERT_TRUE(box->hasFocus());
            ASSERT_FALSE(box->hasSelectedText());
            warten();
        }
        mehrfachKlicken(box, k.stelle, k.klicks, k.los);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClicks(box, k.zeit);
        QTest::keyClick(box, Qt::Key_Tab);
        gespeichert(k.sekunden);
        EXPECT_EQ(box->text(), k.zeit);
        warten(); // the next click is no triple click
    }
    // The double click leaves the box focused, so after the pause a single click has to place the
    // cursor instead of selecting again.
    mehrfachKlicken(box, {w - 14, y}, 2);
    warten();
    QTest::mouseClick(box, Qt::LeftButton, {}, {2, y});
    EXPECT_FALSE(box->hasSelectedText()) << "a click after a double click places the cursor";
    EXPECT_EQ(box->cursorPosition(), 0);
}

// Each kind of click uses up one entry of `buchstaben`, and the run ends when they are gone: two
// letters try only the right and left edges, and more than five leave the rest unused. The
// callback runs right after typing, with the box not yet left.
void Maskentest::auswahltextKlickenUndTippen(Auswahlbox* box, const QStringList& buchstaben,
                                             const std::function<void(const QString& buchstabe)>& gewaehlt)
{
    ASSERT_TRUE(box && box->lineEdit());
    QLineEdit* feld = box->lineEdit();
    const int w = feld->width(), y = feld->height() / 2;
    const Handklick klicks[] = {
        {"am rechten Rand", {w - 3, y}, {w - 3, y}},
        {"am linken Rand", {2, y}, {2, y}},
        {"in der Mitte", {w / 2, y}, {w / 2, y}},
        {"langsam, die Hand zieht nach links", {w - 4, y}, {w / 2, y}, 300},
        {"doppelt", {w / 3, y}, {w / 3, y}, 0, true},
    };
    qsizetype i = 0;
    for (const Handklick& k : klicks) {
        if (i == buchstaben.size())
            break;
        SCOPED_TRACE(k.wie);
        ASSERT_TRUE(handKlicken(feld, k));
        EXPECT_EQ(feld->selectedText(), feld->text());
        const QString b = buchstaben[i++];
        QTest::keyClicks(feld, b);
        gewaehlt(b);
    }
}

void Maskentest::zeileKlicken(QTreeWidget* l, int position)
{
    ASSERT_TRUE(l);
    QTreeWidgetItem* e = l->topLevelItem(position);
    ASSERT_TRUE(e) << position;
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport. Nothing
    // scrolls to the row; it has to be in view.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(e).center());
}

// Takes the first `spalten` columns of the top-level rows, joined as "1|abc"; a null list gives an
// empty result.
QStringList Maskentest::listenzeilen(const QTreeWidget* l, int spalten)
{
    QStringList zeilen;
    for (int i = 0; l && i < l->topLevelItemCount(); ++i) {
        QStringList texte;
        for (int s = 0; s < spalten; ++s)
            texte << l->topLevelItem(i)->text(s);
        zeilen << texte.join(u'|');
    }
    return zeilen;
}

void Maskentest::kopfKlicken(QTreeWidget* l, int spalte)
{
    ASSERT_TRUE(l);
    QHeaderView* h = l->header();
    // The viewport position allows for sideways scrolling, and the middle of the section stays
    // clear of its borders, where a press would start resizing.
    const QPoint p(h->sectionViewportPosition(spalte) + h->sectionSize(spalte) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

bool Maskentest::an(const QString& name) const { return c<QAbstractButton>(name)->isChecked(); }

bool Maskentest::aktiv(const QString& name) const { return c(name)->isEnabled(); }

QString Maskentest::text(const QString& name) const
{
    QWidget* w = c(name);
    if (auto* a = qobject_cast<Auswahlbox*>(w))
        return a->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    // A missing widget ends up here too, since the casts of null all fail; the test is marked as
    // failed but runs on with an empty text.
    ADD_FAILURE() << "kein Text: " << name.toStdString();
    return {};
}

int Maskentest::index(const QString& name) const { return c<QComboBox>(name)->currentIndex(); }

QString Maskentest::gewaehlt(const QString& name) const
{
    // Goes by the current entry, not by the text shown, which in an editable box may match no
    // entry; "<keins>" keeps that apart from an entry with empty text.
    auto* b = c<Auswahlbox>(name);
    return b->currentIndex() >= 0 ? b->itemText(b->currentIndex()) : QStringLiteral("<keins>");
}

QStringList Maskentest::spalte(Berichtsliste* l, const QString& schluessel)
{
    QStringList r;
    for (int i = 0; i < l->anzahl(); ++i)
        r << l->text(l->zeilenschluessel(i), schluessel);
    return r;
}

QStringList Maskentest::meldungen() { return MeldungstexteAbholen(abfang); }

QStringList Maskentest::meldungstexte() const
{
    // Only reads the caught messages, so they are still there for letzteMeldung() and for another
    // call.
    QStringList r;
    for (const auto& m : abfang.meldungen())
        r << m.text;
    return r;
}

std::string Maskentest::letzteMeldung() const
{
    // Empty when nothing was caught, so it can be put into a failure text without a check, as
    // algeVerbinden() does.
    return abfang.meldungen().empty() ? std::string() : abfang.meldungen().back().text.toStdString();
}
