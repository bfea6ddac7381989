#include "platform/maskenauswahlbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

namespace {

// Tab, Shift+Tab, a click or a shortcut: the operator's own move, not the program's.
bool vomBediener(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
           || r == Qt::ShortcutFocusReason;
}

} // namespace

Auswahlbox::Auswahlbox(QWidget* eltern) : QComboBox(eltern)
{
    setInsertPolicy(QComboBox::NoInsert);
    // Our own handlers run instead of Qt's completer, so typed text stays as typed.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_bewegung)
            return;
        m_buchstabiertIndex = -1;
        auswahlSetzen(index);
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!lineEdit() || !lineEdit()->hasFocus() || signalsBlocked() || m_bewegung)
            return;
        if (m_ausgewaehlt && currentIndex() >= 0 && text == itemText(currentIndex()))
            return;
        m_ausgewaehlt = false;
        m_buchstabiertIndex = -1;
        m_eingabe = text;
        if (beiAenderung)
            beiAenderung();
    });
}

void Auswahlbox::auswahlSetzen(int index)
{
    // The program showing the entry spelled (a redraw) lets the spelling go on; any other ends it.
    if (index != m_buchstabiertIndex)
        m_buchstabiertIndex = -1;
    {
        const QSignalBlocker sperre(this);
        setCurrentIndex(index);
    }
    anfangZeigen();
    m_ausgewaehlt = index >= 0;
    m_eingabe.clear();
    m_offen = false;
    if (beiAuswahl)
        beiAuswahl();
}

QStringList Auswahlbox::eintraege() const
{
    QStringList liste;
    for (int i = 0; i < count(); ++i)
        liste << itemText(i);
    return liste;
}

void Auswahlbox::eintraegeAngleichen(const QStringList& neu)
{
    const int alt = count();
    const int anzahl = static_cast<int>(neu.size());
    int vorn = 0;
    while (vorn < alt && vorn < anzahl && itemText(vorn) == neu[vorn])
        ++vorn;
    int hinten = 0;
    while (hinten < alt - vorn && hinten < anzahl - vorn && itemText(alt - 1 - hinten) == neu[anzahl - 1 - hinten])
        ++hinten;
    for (int i = alt - hinten - 1; i >= vorn; --i)
        removeItem(i);
    insertItems(vorn, neu.mid(vorn, anzahl - vorn - hinten));
}

void Auswahlbox::erstBeimVerlassenSetzen(bool an)
{
    m_erstBeimVerlassen = an;
    if (!an)
        offeneUebernehmen();
}

void Auswahlbox::ganzAuswaehlenJeKlick(bool an)
{
    m_ganzJeKlick = an;
    if (lineEdit())
        lineEdit()->installEventFilter(this);
}

void Auswahlbox::buchstabierenOhneNeuwahl(bool an)
{
    m_buchstabieren = an;
    m_buchstabiertIndex = -1;
    // Keys sent to the edit field itself pass here too.
    if (lineEdit())
        lineEdit()->installEventFilter(this);
}

void Auswahlbox::buchstabierenFortsetzen(const QString& buchstabiert)
{
    if (!m_buchstabieren || buchstabiert.isEmpty())
        return;
    m_buchstabiert = buchstabiert;
    m_buchstabiertIndex = currentIndex();
}

bool Auswahlbox::buchstabieren(QKeyEvent* e)
{
    const QString t = e->text();
    if (!m_buchstabieren || !lineEdit() || t.size() != 1 || !t.front().isPrint()
        || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    e->accept();
    if (lineEdit()->hasFocus())
        lineEdit()->selectAll();
    const bool weiter = m_buchstabiertIndex >= 0 && m_buchstabiertIndex == currentIndex();
    if (weiter) {
        const QString bisher = m_buchstabiert + t;
        for (int i = 0; i < count(); ++i)
            if (itemText(i).startsWith(bisher, Qt::CaseInsensitive)) {
                m_buchstabiert = bisher;
                return true;
            }
    }
    int ziel = -1;
    for (int i = 0; i < count() && ziel < 0; ++i)
        if (itemText(i).left(1).compare(t, Qt::CaseInsensitive) == 0)
            ziel = i;
    if (ziel < 0)
        return true;
    m_buchstabiert = t;
    if (weiter && ziel == currentIndex())
        return true;
    m_buchstabiertIndex = ziel;
    // The handler may store, show a message, move the cursor on or close the screen.
    const QPointer<Auswahlbox> box(this);
    auswahlSetzen(ziel);
    if (box && lineEdit()->hasFocus())
        lineEdit()->selectAll();
    return true;
}

bool Auswahlbox::eventFilter(QObject* objekt, QEvent* e)
{
    QLineEdit* feld = lineEdit();
    if (feld && objekt == feld && e->type() == QEvent::KeyPress && buchstabieren(static_cast<QKeyEvent*>(e)))
        return true;
    if (m_ganzJeKlick && feld && objekt == feld && e->type() == QEvent::MouseButtonRelease) {
        // The press has placed the cursor (or a drag or a double click selected a part): the
        // release selects the whole text once the field has handled it.
        static_cast<QObject*>(feld)->event(e);
        if (feld->hasFocus())
            feld->selectAll();
        return true;
    }
    return QComboBox::eventFilter(objekt, e);
}

bool Auswahlbox::offeneUebernehmen()
{
    if (!m_offen)
        return false;
    m_offen = false;
    if (beiWanderung)
        beiWanderung();
    // A list emptied meanwhile leaves nothing to take over.
    if (currentIndex() < 0)
        return false;
    auswahlSetzen(currentIndex());
    return true;
}

bool Auswahlbox::offeneZuruecknehmen()
{
    if (!m_offen)
        return false;
    m_offen = false;
    {
        const QSignalBlocker sperre(this);
        setCurrentIndex(m_vorBewegung < count() ? m_vorBewegung : -1);
    }
    if (lineEdit())
        lineEdit()->selectAll();
    if (beiWanderung)
        beiWanderung();
    return true;
}

void Auswahlbox::offenZeigen(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    const int vorher = currentIndex();
    {
        const QSignalBlocker sperre(this);
        setCurrentIndex(index);
    }
    m_offen = true;
    m_vorBewegung = vorher;
    m_ausgewaehlt = true;
    m_eingabe.clear();
    if (lineEdit() && lineEdit()->hasFocus())
        lineEdit()->selectAll();
    else
        anfangZeigen();
}

template <typename F>
void Auswahlbox::nurBewegen(F bewegung)
{
    const int vorher = currentIndex();
    m_bewegung = true;
    bewegung();
    m_bewegung = false;
    if (currentIndex() == vorher)
        return;
    if (!m_offen) {
        m_offen = true;
        m_vorBewegung = vorher;
    } else if (currentIndex() == m_vorBewegung) {
        m_offen = false; // walked back to where it was: nothing to take over
    }
    // The entry shown is an entry, not typed text; the first letter typed replaces it.
    m_ausgewaehlt = currentIndex() >= 0;
    m_eingabe.clear();
    if (lineEdit())
        lineEdit()->selectAll();
    if (beiWanderung)
        beiWanderung();
}

void Auswahlbox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Entered by the operator, the box is spelled anew.
    if (vomBediener(e->reason()))
        m_buchstabiertIndex = -1;
    // Qt selects the text only for Tab; a screen that opens with the focus here gets it otherwise.
    if (lineEdit())
        lineEdit()->selectAll();
}

void Auswahlbox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // The opened list, the menu bar taking the keys and another window (a message, the operator
    // switching) leave the box only for a while; the cursor comes back to it.
    const Qt::FocusReason r = e->reason();
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || r == Qt::MenuBarFocusReason)
        return;
    // Only the operator's own leaving takes a walked-to entry over and ends the spelling. The
    // program moving the cursor (a redraw, the box's screen going) leaves the entry walked to, for
    // him to take over or to be named as the screen goes.
    if (vomBediener(r)) {
        m_buchstabiertIndex = -1;
        offeneUebernehmen();
    }
    anfangZeigen();
}

void Auswahlbox::anfangZeigen()
{
    // An entry wider than the box shows its beginning (a racer's start number) and is cut at the
    // right, not scrolled to its end; the box with the cursor shows where the cursor is.
    if (lineEdit() && !lineEdit()->hasFocus())
        lineEdit()->setCursorPosition(0);
}

int Auswahlbox::randeintrag(bool erster) const
{
    const int n = count();
    for (int k = 0; k < n; ++k) {
        const int i = erster ? k : n - 1 - k;
        if (model()->index(i, modelColumn(), rootModelIndex()).flags() & Qt::ItemIsEnabled)
            return i;
    }
    return -1;
}

void Auswahlbox::keyPressEvent(QKeyEvent* e)
{
    if (buchstabieren(e))
        return;
    const auto mit = e->modifiers() & ~Qt::KeypadModifier;
    // Qt gives Home and End of an editable box to its edit field, which shows a whole entry here:
    // they go to the first and the last entry, as in a box without one. Text the operator typed
    // keeps them for moving in it.
    const bool rand = (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) && mit == Qt::NoModifier;
    if (rand && (m_ausgewaehlt || m_eingabe.isEmpty())) {
        e->accept();
        const int ziel = randeintrag(e->key() == Qt::Key_Home);
        if (ziel < 0)
            return;
        if (m_erstBeimVerlassen)
            nurBewegen([this, ziel] { setCurrentIndex(ziel); });
        else if (ziel != currentIndex() || !m_ausgewaehlt)
            auswahlSetzen(ziel);
        return;
    }
    if (!m_erstBeimVerlassen) {
        QComboBox::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (offeneUebernehmen()) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (offeneZuruecknehmen()) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down opens the list, Ctrl goes to the edit field: Qt's own.
        if (mit != Qt::NoModifier)
            break;
        Q_FALLTHROUGH();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: nurBewegen([this, e] { QComboBox::keyPressEvent(e); }); return;
    default: break;
    }
    QComboBox::keyPressEvent(e);
}

void Auswahlbox::wheelEvent(QWheelEvent* e)
{
    if (m_erstBeimVerlassen)
        nurBewegen([this, e] { QComboBox::wheelEvent(e); });
    else
        QComboBox::wheelEvent(e);
}

void OffeneAuswahlUebernehmen(QWidget& bereich)
{
    for (Auswahlbox* box : bereich.findChildren<Auswahlbox*>())
        box->offeneUebernehmen();
}

Auswahlbox* AuswahlboxImFokus()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* box = qobject_cast<Auswahlbox*>(w))
        return box;
    return w ? qobject_cast<Auswahlbox*>(w->parentWidget()) : nullptr;
}
