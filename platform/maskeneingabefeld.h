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

    // At most this many characters typed or pasted; a text the program sets stays whole, so that a
    // loaded 10:02,35 is not cut to 10:02,3 on its way back into the row.
    void laengeBegrenzen(int zeichen);
    int laengengrenze() const { return m_laengengrenze; }

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

private:
    int m_laengengrenze = 0;
    qsizetype m_laenge = 0; // of the text as it stood after its last change
};
