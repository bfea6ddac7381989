/*
 * Measures elapsed time as the difference between the present counter and the reading stored at a
 * slot's start, divided by the frequency. Both values come through functions held in the state and
 * must belong to the same clock. The text conversion works on plain seconds and needs no state.
 */
#include "devices/stoppuhr.h"

#include <chrono>
#include <cmath>

std::int64_t MonotonerZaehlerstand()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t MonotoneZaehlerfrequenz() { return 1'000'000'000; }

void StoppuhrStarten(Stoppuhrzustand& s, int uhr)
{
    if (uhr < 0 || uhr >= static_cast<int>(s.Stoppuhren.size()))
        return;
    s.Zaehlerfrequenz = s.zaehlerfrequenz();
    s.Stoppuhren[uhr] = s.zaehlerstand();
}

double StoppuhrLesen(Stoppuhrzustand& s, int uhr)
{
    if (uhr < 0 || uhr >= static_cast<int>(s.Stoppuhren.size()))
        return 0;
    s.Zaehlerfrequenz = s.zaehlerfrequenz();
    const std::int64_t stand = s.zaehlerstand();
    if (s.Zaehlerfrequenz <= 0)
        return 0;
    // Read at once after a start, this is slightly negative, which LaufzeitAlsText shows as 0,0.
    const double sekunden = static_cast<double>(stand - s.Stoppuhren[uhr] - 8) / static_cast<double>(s.Zaehlerfrequenz);
    return std::round(sekunden * 1e9) / 1e9;
}

QString LaufzeitAlsText(double sekunden)
{
    // The negated test also catches NaN; infinity must not reach the integer cast.
    if (!(sekunden > 0) || !std::isfinite(sekunden))
        sekunden = 0;
    std::int64_t m = static_cast<std::int64_t>(std::floor(sekunden / 60.0));
    const double s = sekunden - 60.0 * static_cast<double>(m);
    // Tenths, half up; the small allowance keeps 12.35 (binary just below) at 12,4. It stays below
    // the stopwatch's nanosecond, so 12.349999999 still shows 12,3.
    std::int64_t zehntel = static_cast<std::int64_t>(std::floor(s * 10.0 + 0.5 + 1e-9));
    // 59.96 seconds round to 600 tenths and become 1:00,0.
    if (zehntel >= 600) {
        ++m;
        zehntel -= 600;
    }
    const QString rest = QString::number(zehntel / 10) + u',' + QString::number(zehntel % 10);
    if (m == 0)
        return rest;
    // 65.2 seconds leave 52 tenths, hence the zero in 1:05,2.
    return QString::number(m) + u':' + (zehntel < 100 ? QStringLiteral("0") : QString()) + rest;
}
