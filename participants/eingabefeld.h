#pragma once
// A text box of the entry row: a filter for each typed character and a handler for losing the
// focus to another control of the window.
#include "participants/teilnehmerzeile.h"

#include <QLineEdit>
#include <functional>

class Eingabefeld : public QLineEdit {
    Q_OBJECT
public:
    explicit Eingabefeld(QWidget* eltern = nullptr);

    Zeichenfilter filter = Zeichenfilter::Alle;
    std::function<void()> beiFokusverlust;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
};
