#pragma once
// Cutting the byte stream of a serial port into device lines. ALGE lines end with CR; TAG Heuer
// and Microgate lines with CR LF, whose LF is taken with the CR (or, when it comes with the next
// read, dropped from the start of the next line).

#include "devices/telegramm.h"

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <optional>

// Bytes as the devices send them, one character per byte in the Windows-1252 code page.
QString AnsiAlsText(const QByteArray& bytes);

// Takes the next complete line out of `puffer`, or nothing while no CR has arrived.
std::optional<QString> NaechsteZeile(QString& puffer, Geraetefamilie familie);
