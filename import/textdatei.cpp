#include "import/textdatei.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>

QString TextDekodieren(const QByteArray& bytes, bool utf8Erkennen)
{
    if (utf8Erkennen) {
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
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != u'\r')
            continue;
        zeilen << text.mid(anfang, i - anfang);
        if (i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen << text.mid(anfang);
    return zeilen;
}

std::optional<QStringList> TextdateiLesen(const QString& pfad, bool utf8Erkennen)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return std::nullopt;
    return ZeilenTrennen(TextDekodieren(bytes, utf8Erkennen));
}

QString TrennzeichenBestimmen(const QString& kopfzeile)
{
    return kopfzeile.contains(u'\t') ? Tabulator : QStringLiteral(";");
}

QStringList FelderTrennen(const QString& zeile, const QString& trennzeichen, int hoechstens)
{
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

std::optional<int> GanzzahlAusFeld(const QString& text)
{
    const std::optional<double> wert = ZahlAusFeld(text);
    if (!wert || *wert != std::floor(*wert) || std::fabs(*wert) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(*wert);
}
