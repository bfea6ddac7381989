/*
 * Reads a text file into lines and offers the small parsing steps the imports build on.
 * TextdateiLesen loads the bytes, has TextDekodieren choose the encoding, refuses text with NULs
 * and lets ZeilenTrennen cut the rest. The other functions work on single lines and fields, keep
 * no state and report a failed number by an empty optional.
 */
#include "import/textdatei.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

QString TextDekodieren(const QByteArray& bytes, bool utf8Erkennen)
{
    const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
    if (le || be) {
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return QString(utf16.decode(bytes.mid(2)));
    }
    if (utf8Erkennen) {
        // Pure ASCII reads the same in UTF-8 and Windows-1252, so it needs no trial. Beyond ASCII,
        // validity decides: "ü" as C3 BC is valid UTF-8, while a lone FC is not and falls through
        // to Windows-1252.
        bool nurAscii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                nurAscii = false;
                break;
            }
        if (!nurAscii) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8.decode(bytes);
            if (!utf8.hasError()) {
                // A mark left in place would stick to the first heading and keep it from matching.
                if (text.startsWith(QChar(0xFEFF)))
                    text.remove(0, 1);
                return text;
            }
        }
    }
    return Cp1252Lesen(bytes);
}

QStringList ZeilenTrennen(const QString& text)
{
    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    // Without any CR the file has LF line ends; with CR a lone LF is a break inside a cell.
    const QChar ende = text.contains(u'\r') ? u'\r' : u'\n';
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != ende)
            continue;
        zeilen << text.mid(anfang, i - anfang);
        // CR LF counts as one line end: "a\r\nb\r\n" gives "a" and "b". Without the skip, the LF
        // would open the next line.
        if (ende == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen << text.mid(anfang);
    return zeilen;
}

std::optional<QStringList> TextdateiLesen(const QString& pfad, bool utf8Erkennen, QString* grund)
{
    const QString name = QFileInfo(pfad).fileName();
    const auto ablehnen = [&](const QString& text) -> std::optional<QStringList> {
        if (grund)
            *grund = text;
        return std::nullopt;
    };
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return ablehnen(QStringLiteral("Die Datei '") + name + QStringLiteral("' kann nicht gelesen werden"));
    const QByteArray bytes = datei.readAll();
    // readAll returns whatever it got, even after an error, so a half-read file shows only here.
    if (datei.error() != QFileDevice::NoError)
        return ablehnen(QStringLiteral("Die Datei '") + name + QStringLiteral("' kann nicht gelesen werden"));
    const QString text = TextDekodieren(bytes, utf8Erkennen);
    // NULs would end up in headings and names; such a file is no text we know how to read.
    if (text.contains(QChar(0)))
        return ablehnen(QStringLiteral("Die Datei '") + name
                        + QStringLiteral("' enthält Null-Zeichen und ist keine lesbare Textdatei.\r\n"
                                         "Bitte als CSV-Datei oder als Unicode-Text (UTF-16) speichern."));
    return ZeilenTrennen(text);
}

QString TrennzeichenBestimmen(const QString& kopfzeile)
{
    return kopfzeile.contains(u'\t') ? Tabulator : QStringLiteral(";");
}

QStringList FelderTrennen(const QString& zeile, const QString& trennzeichen, int hoechstens)
{
    // Empty parts are kept because a field is found by its position: "a;;c" must stay three
    // fields.
    QStringList felder = zeile.split(trennzeichen, Qt::KeepEmptyParts);
    if (hoechstens > 0 && felder.size() > hoechstens)
        felder.resize(hoechstens);
    return felder;
}

QString LeerzeichenEntfernen(const QString& text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang) == u' ')
        ++anfang;
    while (ende > anfang && text.at(ende - 1) == u' ')
        --ende;
    return text.mid(anfang, ende - anfang);
}

std::optional<double> ZahlAusFeld(const QString& text)
{
    const QString t = LeerzeichenEntfernen(text);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    int ziffern = 0;
    bool trenner = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++ziffern;
        else if ((c == u'.' || c == u',') && !trenner)
            trenner = true;
        else
            return std::nullopt;
    }
    if (ziffern == 0)
        return std::nullopt;
    QString punkt = t;
    punkt.replace(u',', u'.');
    bool ok = false;
    const double wert = punkt.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

// "7,0" gives 7 and "7,5" gives nothing. The size is tested before the cast, which would be
// undefined for a value outside int.
std::optional<int> GanzzahlAusFeld(const QString& text)
{
    const std::optional<double> wert = ZahlAusFeld(text);
    if (!wert || *wert != std::floor(*wert) || std::fabs(*wert) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(*wert);
}
