/*
 * Stateless text helpers for selection boxes, SQL literals and substring counts.
 */
#include "app/texthilfen.h"

std::optional<int> EintragZuBuchstabe(const QStringList& eintraege, int ausgewaehlt, const QString& text)
{
    if (ausgewaehlt != -1)
        return std::nullopt;
    const QString gesucht = text.toUpper();
    // An empty typed text matches the first empty entry, since left(1) of that is empty too.
    for (int i = 0; i < eintraege.size(); ++i)
        if (eintraege.at(i).left(1).toUpper() == gesucht)
            return i;
    return std::nullopt;
}

QString HochkommasVerdoppeln(const QString& text)
{
    QString ergebnis = text;
    ergebnis.replace(u'\'', QStringLiteral("''"));
    return ergebnis;
}

int TeilstringZaehlen(const QString& text, const QString& teil, int vergleich)
{
    if (teil.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = vergleich == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int anzahl = 0;
    // The search resumes one character after each hit, not after its end, so "aa" in "aaaa" counts
    // 3.
    for (qsizetype pos = text.indexOf(teil, 0, cs); pos >= 0; pos = text.indexOf(teil, pos + 1, cs))
        ++anzahl;
    return anzahl;
}
