/*
 * Text rules without screen or database: they tidy and test the fields of an imported line and
 * word the result. A rejected year yields a reason that starts with a blank, so it can stand
 * straight behind the name in a report line; the collected lines are then hung below the closing
 * text. Nothing is kept between calls.
 */
#include "import/importregeln.h"

#include "import/textdatei.h"

Importergebnis Importwarnung(const QString& titel, const QString& text)
{
    Importergebnis e;
    e.warnung = true;
    e.titel = titel;
    e.text = text;
    return e;
}

QString MitBericht(const QString& text, const QString& bericht)
{
    if (bericht.isEmpty())
        return text;
    return text + QStringLiteral("\r\n") + QString(62, u'_') + QStringLiteral("\r\n\r\n") + bericht;
}

QString Berichtszeile(const QString& nachname, const QString& vorname, const QString& grund)
{
    return nachname + u' ' + vorname + grund + QStringLiteral("\r\n");
}

// Equal fields mean that one column served for both: "Huber, Anna" twice gives "Huber" and "Anna".
// Without a comma or line feed both parts keep the whole text. Fields that differ come back with
// their blanks; only the split trims.
std::pair<QString, QString> NamenAufteilen(const QString& nachnameFeld, const QString& vornameFeld)
{
    QString nachname = nachnameFeld;
    QString vorname = vornameFeld;
    nachname.remove(u'"');
    vorname.remove(u'"');
    if (nachname != vorname)
        return {nachname, vorname};
    const QString ganz = nachname;
    qsizetype pos = ganz.indexOf(u',');
    if (pos < 0)
        pos = ganz.indexOf(u'\n');
    if (pos >= 0) {
        nachname = ganz.left(pos);
        vorname = ganz.mid(pos + 1);
    }
    return {LeerzeichenEntfernen(nachname), LeerzeichenEntfernen(vorname)};
}

QString Grossschreiben(const QString& text)
{
    QString gross;
    gross.reserve(text.size());
    for (QChar c : text)
        gross += c.toUpper();
    return gross;
}

std::optional<QString> GeschlechtErkennen(const QString& feld, bool mitDamenHerren)
{
    const QString klein = feld.toLower();
    if (klein.contains(u'w'))
        return QStringLiteral("W");
    if (klein.contains(u'm'))
        return QStringLiteral("M");
    if (mitDamenHerren && klein.contains(u'd'))
        return QStringLiteral("W");
    if (mitDamenHerren && klein.contains(u'h'))
        return QStringLiteral("M");
    return std::nullopt;
}

// The tests go from empty to non-numeric to out of range, so the reason names the first one that
// fails. 1900 and 2030 themselves pass; a two-digit 85 is not completed but rejected.
Jahrgangspruefung JahrgangPruefen(const QString& feld)
{
    if (feld.isEmpty())
        return {0, QStringLiteral(" nicht importiert, da Jahrgang fehlt")};
    const std::optional<int> jahr = GanzzahlAusFeld(feld);
    if (!jahr)
        return {0, QStringLiteral(" nicht importiert, da Jahrgang nicht numerisch")};
    if (*jahr < 1900 || *jahr > 2030)
        return {0, QStringLiteral(" nicht importiert, da ungültiger Jahrgang")};
    return {*jahr, {}};
}

QString AbbruchText(const QString& nachname, const QString& vorname, const QString& folge)
{
    return QStringLiteral("Der Teilnehmer ") + nachname + u' ' + vorname
           + QStringLiteral(" kann nicht importiert werden (fehlerhafter Satz in der Import-Datei)\r\n") + folge;
}
