#pragma once
// Cutting the byte stream of a serial port into device lines. ALGE lines end with CR; TAG Heuer
// and Microgate lines with CR LF, whose LF is taken with the CR (or, when it comes with the next
// read, dropped from the start of the next line).

#include "devices/telegramm.h"

#include <QString>
#include <QStringList>
#include <optional>

// Takes the next complete line out of `puffer`, or nothing while no CR has arrived.
std::optional<QString> NaechsteZeile(QString& puffer, Geraetefamilie familie);

// A buffer of more than `hoechstens` characters without a CR holds no device line: it is taken out
// whole and returned, so that it can be logged and shown; nothing while it is shorter.
std::optional<QString> UeberlangerRest(QString& puffer, qsizetype hoechstens);
