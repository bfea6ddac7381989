#include "platform/inidatei.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList zeilenLesen(const QString& pfad, bool* vorhanden = nullptr)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (vorhanden)
            *vorhanden = false;
        return {};
    }
    if (vorhanden)
        *vorhanden = true;
    QString text = Cp1252Lesen(datei.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList zeilen = text.split(u'\n');
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// "[NAME]" gives NAME, anything else a null string.
QString sektionsname(const QString& zeile)
{
    const QString t = zeile.trimmed();
    if (!t.startsWith(u'['))
        return QString();
    const qsizetype ende = t.indexOf(u']');
    return ende < 0 ? t.mid(1).trimmed() : t.mid(1, ende - 1).trimmed();
}

bool gleich(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The key of a "key=value" line, or a null string.
QString schluesselVon(const QString& zeile, QString* wert = nullptr)
{
    const qsizetype gleichheit = zeile.indexOf(u'=');
    if (gleichheit < 0 || zeile.trimmed().startsWith(u';'))
        return QString();
    if (wert)
        *wert = zeile.mid(gleichheit + 1);
    return zeile.left(gleichheit).trimmed();
}

} // namespace

IniDatei::IniDatei(QString pfad) : m_pfad(std::move(pfad)) {}

QString IniDatei::lesen(const QString& sektion, const QString& schluessel, const QString& vorgabe, int maxLaenge) const
{
    bool inSektion = false;
    for (const QString& zeile : zeilenLesen(m_pfad)) {
        const QString name = sektionsname(zeile);
        if (!name.isNull()) {
            inSektion = gleich(name, sektion);
            continue;
        }
        QString wert;
        if (inSektion && gleich(schluesselVon(zeile, &wert), schluessel)) {
            wert = wert.trimmed();
            if (wert.size() >= 2
                && ((wert.startsWith(u'"') && wert.endsWith(u'"')) || (wert.startsWith(u'\'') && wert.endsWith(u'\''))))
                wert = wert.mid(1, wert.size() - 2);
            return wert.left(maxLaenge);
        }
    }
    return vorgabe; // a default is meant whole, a deep program folder included
}

bool IniDatei::schreiben(const QString& sektion, const QString& schluessel, const QString& wert)
{
    bool vorhanden = false;
    QStringList zeilen = zeilenLesen(m_pfad, &vorhanden);
    if (!vorhanden && QFile::exists(m_pfad))
        return false; // present but unreadable: do not replace it by a file with one key
    // A line break would end the line and start a key or section of its own (a pasted folder).
    QString einzeilig = wert;
    einzeilig.remove(u'\r').remove(u'\n');
    const QString neueZeile = schluessel + u'=' + einzeilig;

    qsizetype sektionsAnfang = -1, letzteZeile = -1;
    bool ersetzt = false;
    for (qsizetype i = 0; i < zeilen.size() && !ersetzt; ++i) {
        const QString name = sektionsname(zeilen[i]);
        if (!name.isNull()) {
            if (sektionsAnfang >= 0)
                break; // past our section
            if (gleich(name, sektion))
                sektionsAnfang = letzteZeile = i;
            continue;
        }
        if (sektionsAnfang < 0)
            continue;
        if (!zeilen[i].trimmed().isEmpty())
            letzteZeile = i;
        if (const QString vorhanden = schluesselVon(zeilen[i]); gleich(vorhanden, schluessel)) {
            zeilen[i] = vorhanden + u'=' + einzeilig; // the key keeps the spelling it has in the file
            ersetzt = true;
        }
    }
    if (!ersetzt) {
        if (sektionsAnfang >= 0) {
            zeilen.insert(letzteZeile + 1, neueZeile);
        } else {
            zeilen << u'[' + sektion + u']' << neueZeile;
        }
    }

    QSaveFile datei(m_pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.write(Cp1252Schreiben(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return datei.commit();
}
