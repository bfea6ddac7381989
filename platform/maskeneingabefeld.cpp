#include "platform/maskeneingabefeld.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace {

// A validator checks only what the operator types or pastes, unlike maxLength, which also cuts
// the text set by the program. Past the limit, a paste is cut to fit (the end of what it brings
// goes) and a typed character is refused; a longer text the program set may be edited, but not
// lengthened. A time is never cut: what is left of one reads as another time ("25,60" typed into
// "25,55" would end as "2525,55"), so it keeps every character and reads as typed.
class Laengengrenze : public QValidator {
public:
    Laengengrenze(int zeichen, Textfeld* feld, const QString& bisher)
        : QValidator(feld), m_zeichen(zeichen), m_feld(*feld), m_bisher(bisher)
    {
    }
    State validate(QString& text, int& stelle) const override
    {
        // The program's setText starts the field's undo history afresh; an edit has one. Were the
        // program's text refused, the field would let the next edit through unchecked.
        if (!m_feld.isUndoAvailable() || m_feld.filter == Zeichenfilter::Zeit)
            return Acceptable;
        const qsizetype erlaubt = std::max<qsizetype>(m_zeichen, m_bisher.size());
        const qsizetype zuviel = text.size() - erlaubt;
        if (zuviel <= 0)
            return Acceptable;
        // What was inserted ends at the cursor; its end goes. An edit that keeps nothing of what it
        // brought is refused, so the field stays as it was.
        if (stelle < zuviel)
            return Invalid;
        text.remove(stelle - zuviel, zuviel);
        stelle -= static_cast<int>(zuviel);
        return text == m_bisher ? Invalid : Acceptable;
    }

private:
    int m_zeichen;
    const Textfeld& m_feld;
    const QString& m_bisher; // the text before this edit
};

// A window's focus and the click that brought it back come this close together; a click later than
// this is one of its own.
bool eben(const QElapsedTimer& seit) { return seit.isValid() && seit.elapsed() <= QApplication::doubleClickInterval(); }

} // namespace

Textfeld::Textfeld(QWidget* eltern, int hoechstlaenge, Zeichenfilter zeichen) : QLineEdit(eltern), filter(zeichen)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_bisher = t; });
    laengeBegrenzen(hoechstlaenge);
}

void Textfeld::laengeBegrenzen(int zeichen)
{
    m_laengengrenze = zeichen;
    delete validator();
    setValidator(zeichen > 0 ? new Laengengrenze(zeichen, this, m_bisher) : nullptr);
}

void Textfeld::ganzAuswaehlen()
{
    selectAll();
    m_programmAuswahl = true;
}

void Textfeld::keyPressEvent(QKeyEvent* ereignis)
{
    // A key that leaves the text whole and selected (Return, Shift) keeps the program's selection,
    // so that a click after it still keeps the text whole for the time typed next.
    const bool programmAuswahl = std::exchange(m_programmAuswahl, false);
    m_fensterZurueck.invalidate();
    m_klickOhneFokus.invalidate();
    const QString vorher = text();
    tasteVerarbeiten(ereignis);
    m_programmAuswahl = programmAuswahl && text() == vorher && hasSelectedText() && selectedText() == text();
}

void Textfeld::tasteVerarbeiten(QKeyEvent* ereignis)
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

void Textfeld::focusInEvent(QFocusEvent* ereignis)
{
    QLineEdit::focusInEvent(ereignis);
    if (!m_ganzAuswaehlen)
        return;
    selectAll();
    const Qt::FocusReason grund = ereignis->reason();
    m_fokusDurchKlick = grund == Qt::MouseFocusReason;
    m_klickHoltFenster = grund == Qt::ActiveWindowFocusReason && eben(m_klickOhneFokus) && !isModified();
    m_klickOhneFokus.invalidate();
    if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
        m_fensterZurueck.start();
    else
        m_fensterZurueck.invalidate();
}

void Textfeld::mousePressEvent(QMouseEvent* ereignis)
{
    // A whole text the program selected stays whole under the click, as when the click brings the focus.
    const bool programmAuswahl =
        std::exchange(m_programmAuswahl, false) && hasSelectedText() && selectedText() == text();
    // A press into an inactive window gives the field the focus once the window is active; a press
    // just after the window came back is the one that brought it. Text the operator typed and the
    // program has not taken yet stays as he left it, the cursor where the click puts it.
    const bool ohneFokus = m_ganzAuswaehlen && !hasFocus() && !isModified();
    const bool zurueck = m_ganzAuswaehlen && eben(m_fensterZurueck) && !isModified();
    m_fensterZurueck.invalidate();
    if (ohneFokus)
        m_klickOhneFokus.start();
    else
        m_klickOhneFokus.invalidate();
    m_betretenderKlick = std::exchange(m_fokusDurchKlick, false) || programmAuswahl || ohneFokus || zurueck;
    const bool nachDoppelklick = std::exchange(m_nachDoppelklick, false);
    QLineEdit::mousePressEvent(ereignis);
    // Qt's triple click selects the whole text; a later click after a double click places the cursor.
    if (m_ganzAuswaehlen && nachDoppelklick && selectedText() == text())
        m_mehrfachklick = true;
}

void Textfeld::mouseReleaseEvent(QMouseEvent* ereignis)
{
    QLineEdit::mouseReleaseEvent(ereignis);
    const bool betretend = std::exchange(m_betretenderKlick, false);
    const bool mehrfach = std::exchange(m_mehrfachklick, false);
    if ((betretend || mehrfach) && hasFocus())
        selectAll();
}

void Textfeld::mouseDoubleClickEvent(QMouseEvent* ereignis)
{
    // Qt's own handling first: it selects a word and starts the wait for a triple click.
    QLineEdit::mouseDoubleClickEvent(ereignis);
    if (!m_ganzAuswaehlen || ereignis->button() != Qt::LeftButton)
        return;
    selectAll();
    m_nachDoppelklick = true;
    m_mehrfachklick = true;
}

void Textfeld::focusOutEvent(QFocusEvent* ereignis)
{
    m_fokusDurchKlick = false;
    m_betretenderKlick = false;
    m_klickHoltFenster = false;
    m_fensterZurueck.invalidate();
    m_nachDoppelklick = false;
    m_mehrfachklick = false;
    QLineEdit::focusOutEvent(ereignis);
    // A message box or a menu taking the window's focus is no move to another control, and a
    // screen that is being closed asks nothing of its fields any more.
    if (ereignis->reason() == Qt::ActiveWindowFocusReason || ereignis->reason() == Qt::PopupFocusReason || !isVisible())
        return;
    m_programmAuswahl = false;
    if (beiFokusverlust)
        beiFokusverlust();
}
