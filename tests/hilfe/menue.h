#pragma once
#include "app/torvidafenster.h"

#include <QAction>
#include <QMenu>

// Reachable: the item, visible, and every menu above it enabled.
inline bool erreichbar(Torvida& f, const QString& name)
{
    QAction* a = f.aktion(name);
    if (!a || !a->isEnabled() || !a->isVisible())
        return false;
    for (QObject* o = a->parent(); o; o = o->parent())
        if (auto* menue = qobject_cast<QMenu*>(o); menue && !menue->menuAction()->isEnabled())
            return false;
    return true;
}
