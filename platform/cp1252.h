#pragma once
// Windows-1252, the single-byte code page of the settings file and of files written on Windows.
#include <QByteArray>
#include <QString>

QString Cp1252Lesen(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray Cp1252Schreiben(const QString& text);
