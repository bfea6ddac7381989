/*
 * Reads and writes one value under the key section/name. A fresh QSettings object serves each
 * call, so nothing is kept here between calls.
 */
#include "platform/benutzereinstellung.h"

#include <QSettings>

QString BenutzerwertLesen(const QString& anwendung, const QString& sektion, const QString& name, const QString& vorgabe)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, anwendung, anwendung);
    return s.value(sektion + u'/' + name, vorgabe).toString();
}

bool BenutzerwertSchreiben(const QString& anwendung, const QString& sektion, const QString& name, const QString& wert)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, anwendung, anwendung);
    s.setValue(sektion + u'/' + name, wert);
    // Writes now rather than later, so that status() already covers a failed write.
    s.sync();
    return s.status() == QSettings::NoError;
}
