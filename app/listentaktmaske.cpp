/*
 * Runs a callback from a repeating timer and just before the picker handles a click, key or wheel
 * turn. The timer path depends on visibility, popups and focus; the picker path asks only that the
 * box is enabled.
 */
#include "app/listentaktmaske.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

// As a child of `maske` it is deleted with the screen, and its timer with it.
Listentakt::Listentakt(QWidget& maske, QComboBox& auswahl, std::function<void()> nachziehen)
    : QObject(&maske), m_maske(maske), m_auswahl(auswahl), m_nachziehen(std::move(nachziehen))
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Listentakt"));
    timer->setInterval(AbstandMs);
    connect(timer, &QTimer::timeout, this, &Listentakt::takt);
    timer->start();
    m_auswahl.installEventFilter(this);
}

void Listentakt::takt()
{
    if (!m_maske.isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    const QWidget* fokus = QApplication::focusWidget();
    // Focus in another window or nowhere lets the tick go on.
    if (fokus && fokus->window() == m_maske.window() && !m_maske.isAncestorOf(fokus))
        return;
    m_nachziehen();
}

bool Listentakt::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The picker moves over the list as the file holds it, not as it was read before.
    const QEvent::Type art = ereignis->type();
    if ((art == QEvent::MouseButtonPress || art == QEvent::KeyPress || art == QEvent::Wheel) && objekt == &m_auswahl
        && m_auswahl.isEnabled())
        m_nachziehen();
    // The base filter returns false, so the box still gets the event, now after the refresh.
    return QObject::eventFilter(objekt, ereignis);
}
