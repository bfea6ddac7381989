/*
 * Converts between Windows-1252 bytes and text, one byte to one UTF-16 unit. Only 0x80..0x9F goes
 * through the table, read by index one way and searched by value the other; elsewhere byte and
 * code point are equal.
 */
#include "platform/cp1252.h"

#include <array>

namespace {
// 0x80..0x9F; the five unassigned bytes keep their own code point, as Windows maps them.
constexpr std::array<char16_t, 32> Bereich80{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString Cp1252Lesen(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up would turn negative and miss
        // the table.
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(Bereich80[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray Cp1252Schreiben(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        char ersatz = '?';
        for (std::size_t i = 0; i < Bereich80.size(); ++i)
            if (Bereich80[i] == u) {
                ersatz = static_cast<char>(0x80 + i);
                break;
            }
        bytes += ersatz;
    }
    return bytes;
}
