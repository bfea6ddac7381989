#include "platform/maskenauswahlbox.h"

#include <QFocusEvent>
#include <QLineEdit>

Auswahlbox::Auswahlbox(QWidget* eltern) : QComboBox(eltern)
{
    setInsertPolicy(QComboBox::NoInsert);
    // Our own handlers run instead of Qt's completer, so typed text stays as typed.
    connect(this, &QComboBox::activated, this, [this](int index) { auswahlSetzen(index); });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!lineEdit() || !lineEdit()->hasFocus() || signalsBlocked())
            return;
        if (m_ausgewaehlt && currentIndex() >= 0 && text == itemText(currentIndex()))
            return;
        m_ausgewaehlt = false;
        m_eingabe = text;
        if (beiAenderung)
            beiAenderung();
    });
}

void Auswahlbox::auswahlSetzen(int index)
{
    {
        const QSignalBlocker sperre(this);
        setCurrentIndex(index);
    }
    m_ausgewaehlt = index >= 0;
    m_eingabe.clear();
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

void Auswahlbox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Qt selects the text only for Tab; a screen that opens with the focus here gets it otherwise.
    if (lineEdit())
        lineEdit()->selectAll();
}
