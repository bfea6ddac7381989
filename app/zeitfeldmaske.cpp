#include "app/zeitfeldmaske.h"

#include <QFocusEvent>
#include <QKeyEvent>

Zeitfeld::Zeitfeld(QWidget* eltern) : Textfeld(eltern, 7, Zeichenfilter::Zeit) { ganzAuswaehlenBeimBetreten(true); }

void Zeitfeld::keyPressEvent(QKeyEvent* e)
{
    // Alt with a letter or digit is meant for the menu bar, never a character of a time; the box
    // would take it past its filter, as it takes Ctrl+V.
    const Qt::KeyboardModifiers m = e->modifiers();
    if ((m & (Qt::AltModifier | Qt::MetaModifier)) && !(m & Qt::ControlModifier) && !e->text().isEmpty()) {
        e->ignore();
        return;
    }
    Textfeld::keyPressEvent(e);
}

void Zeitfeld::focusInEvent(QFocusEvent* e)
{
    // Back from another window, a menu or the menu bar: the text is where the operator left it, not
    // selected to be typed over; a click into the box that brought the window back enters it when it
    // shows what the file holds, and puts the cursor where it clicks into a time being typed.
    const Qt::FocusReason r = e->reason();
    const bool zurueck = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
    const int cursor = cursorPosition(), anfang = selectionStart(), laenge = selectionLength();
    Textfeld::focusInEvent(e);
    if (!zurueck || klickHoltFensterZurueck())
        return;
    if (laenge > 0)
        setSelection(anfang, laenge);
    else
        setCursorPosition(cursor);
}

void Zeitfeld::focusOutEvent(QFocusEvent* e)
{
    Textfeld::focusOutEvent(e);
    // Only the operator's own act confirms a typed time: the program moving the cursor (a redraw,
    // a device line, the frames moving on), another window, the menu bar or a menu leave it typed.
    const Qt::FocusReason r = e->reason();
    const bool bestaetigt = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
                            || r == Qt::ShortcutFocusReason;
    if (bestaetigt && beiVerlassen)
        beiVerlassen();
}
