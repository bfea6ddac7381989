#include "app/zeittext.h"

#include "app/programm.h"
#include "platform/meldung.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A decimal number in the German form: digits with at most one comma. A time has no sign: a
// negative one would also be taken for the -1 that marks an invalid text.
std::optional<double> dezimalLesen(QString t)
{
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString ascii;
    int ziffern = 0, kommas = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u',') {
            if (++kommas > 1)
                return std::nullopt;
            ascii += u'.';
        } else if (c >= u'0' && c <= u'9') {
            ++ziffern;
            ascii += c;
        } else {
            return std::nullopt;
        }
    }
    if (ziffern == 0)
        return std::nullopt;
    return std::strtod(ascii.toLatin1().constData(), nullptr);
}

} // namespace

std::int64_t Hundertstel(double sekunden)
{
    if (sekunden == 0 || !std::isfinite(sekunden))
        return 0;
    // Far from a half hundredth the binary value rounds as its decimal text does; only values
    // near the edge need the text (lists round thousands of times).
    const double x = std::fabs(sekunden) * 100.0;
    if (x < 1e7) {
        const double bruch = x - std::floor(x);
        if (std::fabs(bruch - 0.5) > 1e-6) {
            const auto h = static_cast<std::int64_t>(std::llround(x));
            return sekunden < 0 ? -h : h;
        }
    }
    // Fifteen significant digits, as the decimal text of the value reads; rounding that text
    // half up keeps 12,345 at 12,35 although its binary value lies just below.
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.14e", std::fabs(sekunden));
    std::int64_t ziffern = 0;
    const char* p = puffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ziffern = ziffern * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    const int k = exponent + 2 - 14; // hundredths = ziffern * 10^k
    std::int64_t h;
    if (k >= 0) {
        h = ziffern;
        for (int i = 0; i < k && h < INT64_MAX / 10; ++i)
            h *= 10;
    } else if (-k > 15) {
        h = 0;
    } else {
        std::int64_t teiler = 1;
        for (int i = 0; i < -k; ++i)
            teiler *= 10;
        h = ziffern / teiler;
        if ((ziffern % teiler) * 2 >= teiler)
            ++h;
    }
    return sekunden < 0 ? -h : h;
}

double AufHundertstel(double sekunden) { return static_cast<double>(Hundertstel(sekunden)) / 100.0; }

bool ZeitLesbar(double sekunden) { return std::isfinite(sekunden) && std::fabs(sekunden) <= ZeitHoechstwert; }

QString ZeitAlsText(double sekunden, const QString& /*modus: always "rnd"*/)
{
    // A value no time can have (a damaged or crafted file) shows as none rather than overflowing.
    if (sekunden == 0 || !ZeitLesbar(sekunden))
        return QString();
    // Minutes: (seconds - 30) / 60, an exact half going to the even number.
    const double minutenRoh = std::nearbyint((sekunden - 30.0) / 60.0);
    std::int64_t m = static_cast<std::int64_t>(minutenRoh);
    std::int64_t s = Hundertstel(sekunden) - m * 6000; // seconds in hundredths
    if (s == 6000) {
        ++m;
        s = 0;
    }
    const QString vorzeichen = s < 0 ? QStringLiteral("-") : QString();
    const std::int64_t sa = s < 0 ? -s : s;
    const QString ganz = QString::number(sa / 100);
    const QString rest = QStringLiteral("%1").arg(sa % 100, 2, 10, QLatin1Char('0'));
    if (m <= 0)
        return vorzeichen + ganz + u',' + rest;
    return QString::number(m) + u':' + ganz.rightJustified(2, u'0') + u',' + rest;
}

std::optional<double> ZeitLesen(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    const qsizetype p = text.indexOf(u':');
    if (p < 0) {
        QString t = text;
        t.replace(u'.', u',');
        const auto zeit = dezimalLesen(t);
        return zeit && ZeitLesbar(*zeit) ? zeit : std::nullopt;
    }
    const auto minutenRoh = dezimalLesen(text.left(p));
    if (!minutenRoh)
        return std::nullopt;
    const double minuten = std::nearbyint(*minutenRoh);
    QString sekundentext = text.mid(p + 1);
    sekundentext.replace(u'.', u',');
    if (sekundentext.startsWith(u'0'))
        sekundentext.remove(0, 1);
    const auto sekunden = dezimalLesen(sekundentext);
    if (!sekunden)
        return std::nullopt;
    // Minutes times 60 must fit a 16-bit number: 546 minutes at the most.
    if (std::fabs(minuten * 60.0) > 32767.0)
        return std::nullopt;
    const double zeit = minuten * 60.0 + *sekunden;
    return ZeitLesbar(zeit) ? std::optional<double>(zeit) : std::nullopt;
}

double TextAlsZeit(const QString& text, bool melden)
{
    if (const auto zeit = ZeitLesen(text))
        return *zeit;
    if (!melden)
        return -1;
    Meldung(Programmtitel, QStringLiteral("Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben"),
            Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    return 0;
}
