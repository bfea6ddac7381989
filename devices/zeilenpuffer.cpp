#include "devices/zeilenpuffer.h"

namespace {
// Code points of 0x80 to 0x9F in Windows-1252; the five holes keep their C1 code.
constexpr char16_t Cp1252Oben[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString AnsiAlsText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? Cp1252Oben[b - 0x80] : char16_t(b));
    }
    return text;
}

std::optional<QString> NaechsteZeile(QString& puffer, Geraetefamilie familie)
{
    const qsizetype cr = puffer.indexOf(u'\r');
    if (cr < 0)
        return std::nullopt;
    QString zeile = puffer.left(cr);
    const bool mitLf = familie == Geraetefamilie::TagHeuer || familie == Geraetefamilie::Microgate;
    if (mitLf && zeile.startsWith(u'\n'))
        zeile.remove(0, 1);
    puffer.remove(0, qMin(puffer.size(), cr + (mitLf ? 2 : 1)));
    return zeile;
}
