#pragma once
// The time box of both timing screens: one rule for when a typed time counts as confirmed.
#include "platform/maskeneingabefeld.h"

#include <functional>

// A time box: selects its text on entry, lets only the characters of a time through, and reports
// the operator leaving it. Only his own move away confirms what he typed: Tab, Shift+Tab, a click
// into another control of the screen or a shortcut. The menu bar taking the keys (Alt, a menu
// title), a menu, another window, a message box and every focus change the program makes leave
// the text typed, and coming back from them finds it with the cursor as he left it, or where the
// click that brings the window back puts it. Only a box that shows what the file holds (not
// modified: the screens mark a time typed and not stored so) is selected whole by that click.
class Zeitfeld : public Textfeld {
public:
    explicit Zeitfeld(QWidget* eltern);
    // The operator left the box (see above).
    std::function<void()> beiVerlassen;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
