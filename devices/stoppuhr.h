#pragma once
// The two stopwatches of the courses (slot 1 red, slot 2 blue; slots 0, 3, 4, 5 unused) on a
// monotonic counter, and the text of a running time in tenths.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

inline constexpr int StoppuhrRot = 1;
inline constexpr int StoppuhrBlau = 2;

// Readings of the steady clock in nanoseconds, and its ticks per second.
std::int64_t MonotonerZaehlerstand();
std::int64_t MonotoneZaehlerfrequenz();

struct Stoppuhrzustand {
    std::int64_t Zaehlerfrequenz = 0;         // ticks per second, read again at every start and reading
    std::array<std::int64_t, 6> Stoppuhren{}; // counter reading at the last start of each slot
    // The counter; the program keeps the steady clock, tests turn their own.
    std::function<std::int64_t()> zaehlerstand = &MonotonerZaehlerstand;
    std::function<std::int64_t()> zaehlerfrequenz = &MonotoneZaehlerfrequenz;
};

// Starts (or restarts) stopwatch `uhr`. A number outside 0 to 5 does nothing.
void StoppuhrStarten(Stoppuhrzustand& s, int uhr);

// Seconds since the last start of `uhr`, less 8 counter ticks, to the nanosecond; 0 for a
// number outside 0 to 5.
double StoppuhrLesen(Stoppuhrzustand& s, int uhr);

// "0,0" .. "59,9", then "1:00,0", "12:59,9", "60:00,0": tenths rounded half up, carried into the
// minute. A negative time shows as 0,0.
QString LaufzeitAlsText(double sekunden);
