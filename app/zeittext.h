#pragma once
// Display text of a time in seconds and the way back.
#include <QString>
#include <cstdint>
#include <optional>

// Beyond any time a race or a penalty can take (over 115 days): such a stored value is unreadable.
inline constexpr double ZeitHoechstwert = 1e7;
// Finite and within ZeitHoechstwert either way.
bool ZeitLesbar(double sekunden);

// "" for 0 and for a value that is not a readable time; "5,50" below a minute; "1:05,30" from 60,00 on. Hundredths
// round half up as written in decimal.
QString ZeitAlsText(double sekunden, const QString& modus = QStringLiteral("rnd"));

// Seconds of "12,5", "12.5", "1:05,30". "" gives 0. An invalid text gives -1, or, with `melden`,
// a message and 0.
double TextAlsZeit(const QString& text, bool melden);

// The same reading without any message: nothing for an invalid text.
std::optional<double> ZeitLesen(const QString& text);

// Time in whole hundredths, rounded half up as the decimal text of the time reads.
std::int64_t Hundertstel(double sekunden);
// A time as it is stored: rounded to hundredths (a device's third decimal is rounded away before
// anything compares).
double AufHundertstel(double sekunden);
