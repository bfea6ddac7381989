#pragma once
// Per-user values in the user's own settings store, under application, section and value name.
#include <QString>

QString BenutzerwertLesen(const QString& anwendung, const QString& sektion, const QString& name,
                          const QString& vorgabe);
bool BenutzerwertSchreiben(const QString& anwendung, const QString& sektion, const QString& name, const QString& wert);
