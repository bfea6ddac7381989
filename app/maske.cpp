/*
 * Default behaviour of a screen: access to the state and closing both go through the main window.
 */
#include "app/maske.h"

#include "app/torvidafenster.h"

Maske::Maske(Torvida& fenster, QWidget* eltern) : QWidget(eltern), m_fenster(fenster) {}

Torvidazustand& Maske::zustand() const { return m_fenster.zustand(); }

void Maske::verwerfen() { schliessen(); }

QWidget* Maske::ersterFokus() const
{
    // isVisibleTo counts controls that would show once the screen does, so this also works before
    // the screen is on show.
    for (QWidget* w : findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            return w;
    return nullptr;
}

void Maske::schliessen() { m_fenster.maskeEntfernen(this); }
