#pragma once
// The one entry field of every screen: it limits what the operator types or pastes, never what the
// program sets. A typed character goes through the field's filter (a capital, the character itself,
// or nothing); shortcuts (copy, paste, undo) pass, and what they bring is checked on saving. The
// length limit holds for typing and pasting: a typed character past it is refused, a paste is cut
// to fit. A longer text the program set stays whole (a loaded 10:02,35 is not cut to 10:02,3 on
// its way back into the row) and may be edited, but not lengthened. A time (filter Zeit) is never
// cut: a typed or pasted time that does not fit keeps every character, so that a time typed into
// the middle of another never loses its end and leaves a valid-looking one ("2525,55" of "25,60"
// typed into "25,55"); the whole text, "2525,60,55", reads as no time, and saving it says so.
#include "platform/zeichenfilter.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <functional>

class Textfeld : public QLineEdit {
    Q_OBJECT
public:
    explicit Textfeld(QWidget* eltern = nullptr, int hoechstlaenge = 0, Zeichenfilter zeichen = Zeichenfilter::Alle);

    Zeichenfilter filter = Zeichenfilter::Alle;
    // Leaving for another control of the window; not a message box, a menu or a closing screen.
    std::function<void()> beiFokusverlust;

    // At most this many characters typed or pasted (a paste is cut to fit); 0 for no limit. A time
    // field holds every character all the same.
    void laengeBegrenzen(int zeichen);
    int laengengrenze() const { return m_laengengrenze; }

    // Entering the field selects its whole text, by key as by a click anywhere in it, so that the
    // first character typed replaces it; a further click into the field places the cursor. The click
    // that brings its window back from another window or a menu while the field holds the window's
    // focus selects the whole text too, as long as it shows what the program set (not modified);
    // text the operator typed stays as it is, the cursor where the click puts it. A click long after
    // the window came back by key selects nothing. A double or triple click selects the whole text
    // too, not the word under the mouse: "25,40" is one time, not two numbers.
    void ganzAuswaehlenBeimBetreten(bool an) { m_ganzAuswaehlen = an; }
    // The whole text selected by the program for the operator to replace (a refused time shown
    // again): a click into the field keeps it whole, as the click that enters it does, until a key
    // or a click has changed it.
    void ganzAuswaehlen();

protected:
    // The focus that just came with the window belongs to a click into this field showing what the
    // program set, which selects its whole text: what the field was left with is not kept.
    bool klickHoltFensterZurueck() const { return m_klickHoltFenster; }

    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

private:
    void tasteVerarbeiten(QKeyEvent* ereignis);

    int m_laengengrenze = 0;
    bool m_ganzAuswaehlen = false;
    // Qt gives a clicked field the focus before the press arrives, and the press places the
    // cursor: the text is selected again once the button that brought the focus is released.
    bool m_fokusDurchKlick = false;  // the focus came by a press still to arrive
    bool m_betretenderKlick = false; // the button held down brought the focus
    // The window comes back by a click into the field in either order, depending on the window
    // system: its focus first, then the press, or the press into the still inactive window first.
    QElapsedTimer m_fensterZurueck;  // the focus came back with the window or from a menu
    QElapsedTimer m_klickOhneFokus;  // a press arrived while the window did not have the focus yet
    bool m_klickHoltFenster = false; // the focus that came with the window belongs to such a press
    // A hand that moves while a double or triple click is held would shrink the selection: it is
    // made whole again on the release.
    bool m_nachDoppelklick = false; // the last press was a double click's; a triple click may follow
    bool m_mehrfachklick = false;   // the button held down is a double or triple click's
    bool m_programmAuswahl = false; // the program selected the whole text; no change or click since
    QString m_bisher;               // the text as it stood after its last change
};
