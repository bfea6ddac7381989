#include "participants/eingabefeld.h"

#include <QFocusEvent>
#include <QKeyEvent>

Eingabefeld::Eingabefeld(QWidget* eltern) : QLineEdit(eltern) {}

void Eingabefeld::keyPressEvent(QKeyEvent* ereignis)
{
    // Shortcuts (copy, paste, undo) are no typed characters; what they bring is checked on saving.
    const bool kuerzel = ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (filter == Zeichenfilter::Alle || kuerzel || ereignis->text().isEmpty()) {
        QLineEdit::keyPressEvent(ereignis);
        return;
    }
    const QString text = ZeichenFiltern(ereignis->text(), filter);
    if (text.isEmpty()) {
        ereignis->accept();
        return;
    }
    if (text == ereignis->text()) {
        QLineEdit::keyPressEvent(ereignis);
        return;
    }
    QKeyEvent ersatz(ereignis->type(), ereignis->key(), ereignis->modifiers(), text, ereignis->isAutoRepeat(),
                     static_cast<ushort>(ereignis->count()));
    QLineEdit::keyPressEvent(&ersatz);
}

void Eingabefeld::focusOutEvent(QFocusEvent* ereignis)
{
    QLineEdit::focusOutEvent(ereignis);
    // A message box or a menu taking the window's focus is no move to another control, and a
    // screen that is being closed asks nothing of its fields any more.
    if (ereignis->reason() == Qt::ActiveWindowFocusReason || ereignis->reason() == Qt::PopupFocusReason
        || !isVisible())
        return;
    if (beiFokusverlust)
        beiFokusverlust();
}
