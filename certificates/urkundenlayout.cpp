/*
 * Reads, checks and writes the certificate layout of a discipline in XtblUrkunde, and converts the
 * texts of its rows to values and back. UrkundenlayoutPruefen should pass before
 * UrkundenlayoutSchreiben, because writing does no checks and stores a text that is no number as
 * 0. Checking, sort texts and writing share NumerischLesen and GeradeRunden, so they agree on how
 * a number is read and rounded. The row with id 0 is no text row but marks landscape.
 */
#include "certificates/urkundenlayout.h"

#include "app/bewerbsschema.h"
#include "app/pdfrahmen.h"
#include "platform/datenbank.h"

#include <QLocale>
#include <cmath>
#include <limits>

bool IstBildzeile(const QString& schrift) { return schrift.startsWith(QLatin1String("Bild")); }

Schriftangabe SchriftLesen(const QString& schrift)
{
    Schriftangabe s;
    const int komma = schrift.indexOf(QLatin1Char(','));
    if (komma < 0) {
        // Not written by the designer: all of it is the name.
        s.name = schrift.trimmed();
        return s;
    }
    // From "Arial, fett, 12" the name is "Arial" and the rest ", fett, 12"; cutting 6 characters
    // leaves ", 12". The cuts rely on bold standing before italic, the order SchriftText writes.
    s.name = schrift.left(komma);
    QString rest = schrift.mid(komma);
    if (rest.contains(QLatin1String(", fett"))) {
        s.fett = true;
        rest = rest.mid(6);
    }
    if (rest.contains(QLatin1String(", kursiv"))) {
        s.kursiv = true;
        rest = rest.mid(8);
    }
    // Skips the comma before the size; an unreadable size leaves the default of Schriftangabe.
    if (const auto g = NumerischLesen(rest.mid(1)))
        s.groesse = *g;
    return s;
}

QString SchriftText(const Schriftangabe& s)
{
    QString t = s.name;
    if (s.fett)
        t += QStringLiteral(", fett");
    if (s.kursiv)
        t += QStringLiteral(", kursiv");
    // 10.5 becomes "10,5". That second comma does no harm, because SchriftLesen ends the name at
    // the first one.
    return t + QStringLiteral(", ") + QString::number(s.groesse, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

Bildmass BildmassLesen(const QString& schrift)
{
    // Skips "Bild ", so "Bild 20x30" gives "20" and "30". Without an "x" everything counts as the
    // width and the height stays empty.
    const QString mass = schrift.mid(5);
    const int x = mass.indexOf(QLatin1Char('x'));
    if (x < 0)
        return {mass, QString()};
    return {mass.left(x), mass.mid(x + 1)};
}

QString BildmassText(const QString& breite, const QString& hoehe)
{
    return QStringLiteral("Bild ") + breite + QLatin1Char('x') + hoehe;
}

QString AusrichtungWort(int code)
{
    switch (code) {
    case 0: return QStringLiteral("links");
    case 2: return QStringLiteral("zentr.");
    // Any code other than 0 and 2 reads as "rechts", and AusrichtungCode writes that back as 1.
    default: return QStringLiteral("rechts");
    }
}

int AusrichtungCode(const QString& wort)
{
    if (wort == u"links")
        return 0;
    if (wort == u"zentr.")
        return 2;
    return 1;
}

std::optional<double> NumerischLesen(const QString& text)
{
    QString t = text.trimmed();
    // Point and comma both mean the decimal sign: "1.5" and "1,5" are equal, "1.200" is 1.2, and
    // "1.200,5" fails with its two commas.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    QLocale deutsch(QLocale::German);
    deutsch.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double wert = deutsch.toDouble(t, &ok);
    // QLocale also accepts words for infinity and not-a-number; they must not pass as positions.
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

long long GeradeRunden(double wert)
{
    // 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(wert); // the default rounding mode sends halves to the even side
    // Lies just below the largest long long, so the casts stay within range.
    constexpr double grenze = 9.0e18;
    // Written as a negation so that NaN, for which every comparison is false, also lands here and
    // gives 0.
    if (!(r < grenze))
        return r > 0 ? static_cast<long long>(grenze) : 0;
    if (r < -grenze)
        return -static_cast<long long>(grenze);
    return static_cast<long long>(r);
}

QString Sortiertext(const QString& position)
{
    const auto zahl = NumerischLesen(position);
    if (!zahl)
        return position;
    const long long w = GeradeRunden(*zahl);
    // Equal length makes a text comparison follow the numbers: "300" becomes "00300" and sorts
    // before "01200". Five digits cover the largest value the table holds, 32767.
    const QString ziffern = QString::number(std::llabs(w)).rightJustified(5, QLatin1Char('0'));
    return w < 0 ? QLatin1Char('-') + ziffern : ziffern;
}

QString Bildtyp(const QString& name)
{
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    return (punkt < 0 ? name : name.mid(punkt + 1)).toLower();
}

bool BildtypZugelassen(const QString& name)
{
    static const QStringList typen{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("ico"), QStringLiteral("wmf"), QStringLiteral("emf")};
    return typen.contains(Bildtyp(name));
}

bool BildnameImOrdner(const QString& name)
{
    // The name is looked up in the folder of the competition file, so folder separators, drive
    // colons, wildcards and the two dot names are refused.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?')
            return false;
    return true;
}

QString BildnameAbgelehntText(const QString& name)
{
    return QStringLiteral("Bild '") + name
           + QStringLiteral("' muss eine Datei im Ordner der Bewerbsdatei sein, ohne Ordnerangabe!");
}

bool UrkundentabelleVorhanden(Verbindung& v) { return v.tabelleVorhanden(Urkundentabelle); }

Urkundenlayout UrkundenlayoutLesen(Verbindung& v, int disziplin)
{
    Urkundenlayout layout;
    if (!UrkundentabelleVorhanden(v))
        return layout;
    const Ergebnis e = v.lesen(QStringLiteral("select id, TxText, TxFont, TxAlign, TxVpos, TxHpos from XtblUrkunde "
                                              "where Disziplin = ? order by id"),
                               {disziplin});
    for (const Zeile& r : e) {
        const int id = r["id"].alsInt();
        // The rows come ordered by id, so the last assignment leaves the highest one.
        layout.letzteId = id;
        if (id == 0) {
            layout.querformat = true;
            continue;
        }
        layout.zeilen.push_back({r["TxText"].alsText().trimmed(), r["TxFont"].alsText().trimmed(),
                                 AusrichtungWort(r["TxAlign"].alsInt()), QString::number(r["TxVpos"].alsInt()),
                                 QString::number(r["TxHpos"].alsInt())});
    }
    return layout;
}

namespace {

bool kurzzahl(const QString& text)
{
    const auto z = NumerischLesen(text);
    if (!z)
        return false;
    // The range applies to the rounded value: "32767,4" passes as 32767, while "32767,5" rounds to
    // 32768 and fails.
    const long long w = GeradeRunden(*z);
    return w >= std::numeric_limits<short>::min() && w <= std::numeric_limits<short>::max();
}

// "nicht numerisch" for text, a range message for a number the table cannot hold.
std::optional<QString> zahlPruefen(const QString& text, const QString& was)
{
    if (!NumerischLesen(text))
        return was + QStringLiteral(" ist nicht numerisch");
    if (!kurzzahl(text))
        return was + QStringLiteral(" liegt nicht zwischen -32768 und 32767");
    return std::nullopt;
}

int kurz(const QString& text) { return static_cast<int>(GeradeRunden(NumerischLesen(text).value_or(0))); }

} // namespace

std::optional<QString> UrkundenlayoutPruefen(const std::vector<Urkundenzeile>& zeilen,
                                             const QString& bewerbsverzeichnis)
{
    // Stops at the first problem in row order and returns its message; nothing is returned when
    // all rows pass.
    for (const Urkundenzeile& z : zeilen) {
        const QString von = QStringLiteral(" von '") + z.text + QLatin1Char('\'');
        if (auto m = zahlPruefen(z.vertikal, QStringLiteral("Vertikale Position") + von))
            return m;
        if (auto m = zahlPruefen(z.horizontal, QStringLiteral("Horizontale Position") + von))
            return m;
        if (IstBildzeile(z.schrift)) {
            // Comes before the folder lookup, which should only ever get a plain file name.
            if (!BildnameImOrdner(z.text))
                return BildnameAbgelehntText(z.text);
            if (PdfBildImOrdner(bewerbsverzeichnis, z.text).isEmpty())
                return QStringLiteral("Bild '") + z.text + QStringLiteral("' nicht vorhanden!");
            if (!BildtypZugelassen(z.text))
                return QStringLiteral("Nur folgende Bild-Dateitypen zugelassen: BMP, JPG, ICO, WMF oder EMF");
            const Bildmass m = BildmassLesen(z.schrift);
            if (auto f = zahlPruefen(m.breite, QStringLiteral("Bild Breite") + von))
                return f;
            if (auto f = zahlPruefen(m.hoehe, QStringLiteral("Bild Höhe") + von))
                return f;
        }
        // The table's columns are fixed width: a longer text would be cut without a word.
        if (z.text.size() > UrkundeTextlaenge)
            return QStringLiteral("Text") + von + QStringLiteral(" ist länger als %1 Zeichen").arg(UrkundeTextlaenge);
        if (z.schrift.size() > UrkundeSchriftlaenge)
            return QStringLiteral("Darstellung") + von
                   + QStringLiteral(" ist länger als %1 Zeichen").arg(UrkundeSchriftlaenge);
    }
    return std::nullopt;
}

void UrkundenlayoutSchreiben(Verbindung& v, int disziplin, const Urkundenlayout& layout)
{
    // Deleting and inserting belong to one transaction, confirmed only after the last row, so the
    // old layout is not given up for half a new one.
    Transaktion t(v);
    if (!UrkundentabelleVorhanden(v))
        v.ausfuehren(XtblUrkundeErzeugenSql());
    v.ausfuehren(QStringLiteral("delete from XtblUrkunde where Disziplin = ?"), {disziplin});
    Befehl einfuegen(v, QStringLiteral("insert into XtblUrkunde (Disziplin, id, TxText, TxFont, TxAlign, TxVpos, "
                                       "TxHpos) values (?, ?, ?, ?, ?, ?, ?)"));
    if (layout.querformat)
        einfuegen.ausfuehren({disziplin, 0, QStringLiteral("Querformat"), QString(), 0, 0, 0});
    // Ids are given afresh from 1 in the order of the vector, so the order of the rows is what
    // gets stored; 0 stays reserved for landscape.
    int id = 0;
    for (const Urkundenzeile& z : layout.zeilen)
        einfuegen.ausfuehren({disziplin, ++id, z.text.trimmed(), z.schrift.trimmed(), AusrichtungCode(z.ausrichtung),
                              kurz(z.vertikal), kurz(z.horizontal)});
    t.bestaetigen();
}

Kopierquelle KopierquelleLesen(Verbindung& v)
{
    Kopierquelle q;
    const bool team = v.tabelleVorhanden(QStringLiteral("teambewerb"));
    const bool ps = v.tabelleVorhanden(QStringLiteral("psbewerb"));
    q.eigeneDatei = team || ps;
    q.hatUrkunden = UrkundentabelleVorhanden(v);
    if (!q.hatUrkunden)
        return q;
    if (q.eigeneDatei) {
        // The count runs only if the table exists; otherwise the query would name a missing table.
        q.teamZeile = team && v.wert(QStringLiteral("select count(*) from teambewerb")).alsInt() > 0;
        q.psZeile = ps && v.wert(QStringLiteral("select count(*) from psbewerb")).alsInt() > 0;
        return q;
    }
    // Reached only when neither competition table exists: lists the discipline types that have a
    // layout. "distinct" folds several disciplines of one type into one entry, but a type with
    // both active and inactive ones appears twice.
    const Ergebnis e =
        v.lesen(QStringLiteral("select distinct d.aktiv as aktiv, t.dtyp as dtyp, t.dname as dname from tblDisziplin d "
                               "inner join tblDisziplinTypen t on d.dtyp = t.dtyp "
                               "where t.dtyp in (select Disziplin from XtblUrkunde) order by t.dtyp"));
    for (const Zeile& r : e)
        q.disziplinen.push_back({r["aktiv"].alsBool(), r["dtyp"].alsInt(), r["dname"].alsText().trimmed()});
    return q;
}
