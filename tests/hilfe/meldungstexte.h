#pragma once
// The boxes a Meldungsabfang has recorded, as "titel|text", forgotten once read.
#include "platform/meldung.h"

#include <QStringList>

inline QStringList MeldungstexteAbholen(Meldungsabfang& abfang)
{
    QStringList l;
    for (const auto& m : abfang.meldungen())
        l << m.titel + u'|' + m.text;
    abfang.leeren();
    return l;
}
