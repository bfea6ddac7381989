/*
 * Answers questions about the loaded points list: its title, its associations, and which entries
 * match a partly typed racer. The search builds its SQL piece by piece from the filled fields and
 * turns each row into a Treffer of display texts, with an extra sort text for the points. Column
 * keys, the fields of a hit and the column numbers used for sorting all rest on the same column
 * order, so a change to one must be carried through the others.
 */
#include "participants/punktelistensuche.h"

#include "platform/datenbank.h"

#include <stdexcept>

Punktelisteninfo PunktelisteErkennen(Verbindung& v)
{
    Punktelisteninfo info;
    // Rows of kind VER are header rows whose surname column holds the text that follows the prefix
    // in the title. With several of them, the last in name order sets the title.
    for (const Zeile& z :
         v.lesen(QStringLiteral("select code,nachname from punkteliste where listenart collate DEUTSCH='VER' "
                                "order by nachname collate DEUTSCH,vorname collate DEUTSCH"))) {
        info.vorhanden = true;
        const QString code = z["code"].alsText();
        const QString praefix = code == u"LSV"   ? QStringLiteral("DSV-Schülerpunkteliste vom ")
                                : code == u"DSV" ? QStringLiteral("DSV-Punkteliste vom ")
                                                 : QStringLiteral("FIS-Punkteliste vom ");
        info.titel = praefix + z["nachname"].alsText();
    }
    if (info.vorhanden)
        return info;
    // Without a header row, entries of kind NAM still count as a list, under a general title.
    if (v.wert(QStringLiteral("select count(*) as anz from punkteliste where listenart collate DEUTSCH='NAM'")).alsInt()
        > 0) {
        info.vorhanden = true;
        info.titel = QStringLiteral("Punkte- / Namenliste");
    }
    return info;
}

QStringList PunktelistenVerbaende(Verbindung& v)
{
    QStringList verbaende;
    // Trimmed before distinct, so that " BSV " and the header row's blank give no entries of their own.
    for (const Zeile& z :
         v.lesen(QStringLiteral("select distinct trim(verband) collate DEUTSCH as verband from punkteliste "
                                "where trim(verband)<>'' order by 1")))
        verbaende << z[0].alsText();
    return verbaende;
}

QString Suchschluessel(const Teilnehmerzeile& z)
{
    // An unfinished year is left out as an empty part, so typing "199" gives the same key as no
    // year, and only the fourth digit changes it. The separators stay, which keeps the parts in
    // their positions.
    return QStringList{z.nachname, z.vorname, z.geschlecht, VierstelligerJahrgang(z.jahrgang) ? z.jahrgang : QString(),
                       z.verein,   z.verband}
        .join(u'|');
}

const QStringList& PktSpalten()
{
    static const QStringList spalten{"Name",     "Geschlecht", "Jahrgang", "Punkte",  "Code",
                                     "Nachname", "Vorname",    "Verein",   "Verband", "Punktesort"};
    return spalten;
}

const QString& Trefferfeld(const Treffer& t, const QString& spalte)
{
    // Same order as PktSpalten, since the position found there is used as the index here. The
    // returned reference points into t and lives only as long as t does.
    const QString* felder[] = {&t.name,     &t.geschlecht, &t.jahrgang, &t.punkte,  &t.code,
                               &t.nachname, &t.vorname,    &t.verein,   &t.verband, &t.punktesort};
    const qsizetype i = PktSpalten().indexOf(spalte);
    if (i < 0)
        throw std::out_of_range("unbekannte Spalte " + spalte.toStdString());
    return *felder[i];
}

QString TrefferPunkte(const Treffer& t, Teilnehmerschirm schirm, int auslosungnach)
{
    if (schirm == Teilnehmerschirm::Team)
        return t.punkte == u"9999,99" ? QStringLiteral("1000,00") : t.punkte;
    return auslosungnach == 1 || auslosungnach == 4 ? t.punkte : QString();
}

QString PraefixMuster(const QString& text)
{
    QString m;
    for (QChar c : text) {
        // Typing "a_b%" gives the pattern "a\_b\%%": only the last % is a wildcard. The backslash
        // itself is escaped as well, or it would swallow the character after it.
        if (c == u'\\' || c == u'%' || c == u'_')
            m += u'\\';
        m += c;
    }
    return m + u'%';
}

std::vector<Treffer> PunktelisteSuchen(Verbindung& v, const Teilnehmerzeile& zeile, const QString& reihenfolge)
{
    QString sql =
        QStringLiteral("select nachname,vorname,geschlecht,jahrgang,verein,verband,code,punkte from punkteliste "
                       "where listenart collate DEUTSCH<>'VER' ");
    // The values must be added in the order in which their question marks enter the SQL text,
    // because they are bound by position.
    Werte werte;
    // An empty field adds no condition, so it does not narrow the search. The column name goes
    // into the SQL text itself and must be one of the fixed names below; the typed text is bound
    // as a value.
    auto praefix = [&](const char* spalte, const QString& wert) {
        if (wert.isEmpty())
            return;
        sql += QStringLiteral("and %1 like ? escape '\\' ").arg(QLatin1String(spalte));
        werte.push_back(PraefixMuster(wert));
    };
    praefix("nachname", zeile.nachname);
    praefix("vorname", zeile.vorname);
    if (!zeile.geschlecht.isEmpty()) {
        sql += QStringLiteral("and geschlecht collate DEUTSCH=? ");
        werte.push_back(zeile.geschlecht);
    }
    // Until the year has four digits it is ignored, so the hits do not vanish while it is being
    // typed.
    if (VierstelligerJahrgang(zeile.jahrgang)) {
        sql += QStringLiteral("and jahrgang=? ");
        werte.push_back(zeile.jahrgang.toInt());
    }
    praefix("verein", zeile.verein);
    praefix("verband", zeile.verband);
    // Appended last, as the order clause must follow the conditions. An empty text leaves the
    // order to the database.
    sql += reihenfolge; // one of our own order clauses

    std::vector<Treffer> treffer;
    for (const Zeile& z : v.lesen(sql, werte)) {
        Treffer t;
        t.nachname = z["nachname"].alsText().trimmed();
        t.vorname = z["vorname"].alsText().trimmed();
        t.name = t.nachname + u' ' + t.vorname;
        t.geschlecht = z["geschlecht"].alsText();
        t.jahrgang = z["jahrgang"].alsText();
        // A missing value stays empty instead of showing as 0,00.
        t.punkte = z["punkte"].istNull() ? QString() : Zahltext(z["punkte"].alsDouble(), 2);
        t.punktesort = Sorttext(z["punkte"]);
        t.code = z["code"].alsText();
        t.verein = z["verein"].alsText().trimmed();
        t.verband = z["verband"].alsText().trimmed();
        treffer.push_back(t);
    }
    return treffer;
}

Sortierung TrefferSortierung(int spalte)
{
    // Clicking the points column (3) sorts by column 9, Punktesort, because points as display text
    // would put "10,00" before "9,00". Columns from 4 on carry no order clause, so following
    // queries come back unordered.
    switch (spalte) {
    case 0: return {0, false, SuchreihenfolgeNamen};
    case 1:
        return {1, true,
                QStringLiteral(
                    " order by geschlecht collate DEUTSCH desc,nachname collate DEUTSCH,vorname collate DEUTSCH")};
    case 2: return {2, false, QStringLiteral(" order by jahrgang,nachname collate DEUTSCH,vorname collate DEUTSCH")};
    case 3: return {9, false, QStringLiteral(" order by punkte,nachname collate DEUTSCH,vorname collate DEUTSCH")};
    default: return {spalte, false, QString()};
    }
}

Sortierung TmgSortierung(int spalte)
{
    // Here too the points column is ordered through a different column, 11. The clause stays
    // empty, as it serves only the hit list's queries.
    switch (spalte) {
    case 1: return {1, true, {}};
    case 3: return {11, false, {}};
    default: return {spalte, false, {}};
    }
}
