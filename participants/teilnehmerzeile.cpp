/*
 * Converts between the texts of the entry row and the values behind them, and gives access to a
 * row's cells by column name. The readers are strict and return nothing for text they cannot take,
 * which the save checks turn into refusals. The formatters work on whole hundredths, so that
 * display and sort text round alike.
 */
#include "participants/teilnehmerzeile.h"

#include "app/zeittext.h"
#include "platform/datenbank.h"

#include <cstdlib>

const QStringList& TmgSpalten()
{
    // The order must match the pointer array in Teilnehmerzeile::feld, which uses the position
    // found here as its index.
    static const QStringList spalten{"Name", "Geschlecht", "Jahrgang", "Punkte", "Startnummer", "tnid",
                                     "Code", "Nachname",   "Vorname",  "Verein", "Verband",     "Punktesort"};
    return spalten;
}

QString& Teilnehmerzeile::feld(const QString& spalte)
{
    // Casting const away is allowed because this overload is only called on a row that is not
    // const.
    return const_cast<QString&>(static_cast<const Teilnehmerzeile*>(this)->feld(spalte));
}

const QString& Teilnehmerzeile::feld(const QString& spalte) const
{
    const QString* felder[] = {&name, &geschlecht, &jahrgang, &punkte, &startnummer, &tnid,
                               &code, &nachname,   &vorname,  &verein, &verband,     &punktesort};
    const qsizetype i = TmgSpalten().indexOf(spalte);
    // An unknown column throws, as the index -1 would read outside the array.
    if (i < 0)
        throw std::out_of_range("unbekannte Spalte " + spalte.toStdString());
    return *felder[i];
}

bool VierstelligerJahrgang(const QString& t)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString Zeilenschluessel(int n) { return QString::number(n) + u'T'; }

QString Anzeigename(const QString& nachname, const QString& vorname)
{
    // With only one of the names given, the space stays: "Meier" alone becomes "MEIER ".
    if (nachname.isEmpty() && vorname.isEmpty())
        return NeuerTeilnehmerText;
    QString gross;
    gross.reserve(nachname.size());
    // Character by character, so that ß stays one letter as typed.
    for (QChar c : nachname)
        gross += c.toUpper();
    return gross + u' ' + vorname;
}

QString VornameGrossschreiben(const QString& text)
{
    QString r = text;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // "anna-lena" becomes "Anna-Lena"; other letters stay as typed. Testing i == 0 first keeps
        // at(i - 1) from being called with -1.
        const bool wortanfang = i == 0 || QStringLiteral("- ,.").contains(r.at(i - 1));
        if (wortanfang)
            r[i] = r.at(i).toUpper();
    }
    return r;
}

std::optional<double> ZahlLesen(const QString& text)
{
    int ziffern = 0, kommas = 0;
    QByteArray ascii;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            ++ziffern;
            ascii += static_cast<char>(c.unicode());
        } else if (c == u',') {
            if (++kommas > 1)
                return std::nullopt;
            ascii += '.';
        } else {
            return std::nullopt;
        }
    }
    // A comma alone is no number, while ",5" reads as 0.5 and "5," as 5.
    if (ziffern == 0)
        return std::nullopt;
    return std::strtod(ascii.constData(), nullptr);
}

std::optional<int> NummerLesen(const QString& text, int hoechstens)
{
    // Nine digits fit into an int, so toInt cannot overflow. Leading zeros are accepted: "007"
    // gives 7.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = text.toInt();
    if (n < 1 || n > hoechstens)
        return std::nullopt;
    return n;
}

QString Zahltext(double wert, int nachkomma, int stellen)
{
    std::int64_t h = Hundertstel(wert);
    const bool negativ = h < 0;
    // The sign is taken off first so that division and remainder work on a positive number: -5
    // hundredths become "-0,05".
    if (negativ)
        h = -h;
    QString r;
    if (nachkomma == 0) {
        // Rounds half up: 1250 hundredths give (1250 + 50) / 100 = 13.
        r = QString::number((h + 50) / 100).rightJustified(stellen, u'0');
    } else {
        r = QString::number(h / 100).rightJustified(stellen, u'0') + u','
            + QStringLiteral("%1").arg(h % 100, 2, 10, QLatin1Char('0'));
    }
    return negativ ? u'-' + r : r;
}

QString TextFormatieren(const QString& text, int nachkomma, int stellen)
{
    const auto zahl = ZahlLesen(text);
    // Unreadable text comes back unchanged, so the input is kept and the save check can refuse it.
    return zahl ? Zahltext(*zahl, nachkomma, stellen) : text;
}

QString PSWertanzeige(const Wert& wert, int auslosungnach)
{
    if (wert.istNull())
        return {};
    const double v = wert.alsDouble();
    switch (auslosungnach) {
    case 1: return Zahltext(v, 2);
    case 2: return ZeitAlsText(v, QStringLiteral("rnd"));
    case 3: return Zahltext(v, 0);
    // Mode 4 stores 0 for an empty field, so 0 is shown as empty again.
    case 4: return v == 0 ? QString() : Zahltext(v, 2);
    default: return {};
    }
}

// Padding to four digits makes text order equal number order: "0009,50" sorts before "0012,00".
QString Sorttext(const Wert& wert) { return wert.istNull() ? QString() : Zahltext(wert.alsDouble(), 2, 4); }

QString PunkteNormalisieren(const QString& text, Teilnehmerschirm schirm, int auslosungnach)
{
    if (schirm == Teilnehmerschirm::PS && auslosungnach == 3)
        return TextFormatieren(text, 0);
    return TextFormatieren(text, 2);
}

bool ZeitModus(Teilnehmerschirm schirm, int auslosungnach)
{
    return schirm == Teilnehmerschirm::PS && auslosungnach == 2;
}

int Mitgliedergrenze(int startnummernvergabe)
{
    switch (startnummernvergabe) {
    case 1:
    case 3: return 6;
    case 4: return 4;
    default: return 8;
    }
}

bool NeuerTeilnehmerMoeglich(Teilnehmerschirm schirm, int zeilen, bool startnummernVorhanden, int startnummernvergabe)
{
    if (schirm == Teilnehmerschirm::PS)
        return zeilen < PSZeilenGrenze && !startnummernVorhanden;
    // The count is taken before adding: with scheme 4, three rows allow a fourth, four allow no
    // more. Unlike in PS, existing start numbers do not block a new member.
    return zeilen < Mitgliedergrenze(startnummernvergabe);
}
