/*
 * Reads the racers of one parallel-slalom group and turns each database row into display texts, so
 * that the caller has nothing left to format. The draw mode in z.Auslosungnach steers both the
 * sort order and the text in `wert`; PSWertueberschrift takes the same mode and gives the matching
 * column head. Nothing is kept between calls.
 */
#include "lists_ps/psteilnehmerliste.h"

#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/datenbank.h"

#include <cmath>

namespace {

QString zweiStellen(double zahl) { return QString::number(zahl, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString wertText(int auslosungnach, const Zeile& r)
{
    const double punkte = r["punkte"].alsDouble();
    // Modes 1 and 4 show points with a decimal comma, 12.5 as "12,50", but a 0 is "0,00" in mode 1
    // and blank in mode 4. Mode 3 rounds to a whole number, and an unknown mode leaves the cell
    // empty.
    switch (auslosungnach) {
    case 1: return zweiStellen(punkte);
    case 4: return punkte != 0 ? zweiStellen(punkte) : QString();
    case 2: return ZeitAlsText(r["qualizeit"].alsDouble(), QStringLiteral("rnd"));
    case 3: return QString::number(std::llround(punkte));
    default: return {};
    }
}

} // namespace

std::vector<PSTeilnehmerlistenzeile> PSTeilnehmerlisteLesen(Torvidazustand& z, int id_gruppe)
{
    const QString name = QStringLiteral("nachname collate DEUTSCH,vorname collate DEUTSCH");
    // Only modes 1 and 2 put the draw value first; the names settle equal or absent start numbers.
    const QString ordnung = z.Auslosungnach == 1   ? QStringLiteral("punkte,startnr,") + name
                            : z.Auslosungnach == 2 ? QStringLiteral("qualizeit,startnr,") + name
                                                   : QStringLiteral("startnr,") + name;
    const Ergebnis zeilen = z.BewerbVerbindung->lesen(
        QStringLiteral(
            "select id_teilnehmer,nachname,vorname,geschlecht,jahrgang,verein,verband,punkte,qualizeit,startnr "
            "from teilnehmer where id_gruppe=? order by ")
            + ordnung,
        {id_gruppe});
    std::vector<PSTeilnehmerlistenzeile> liste;
    liste.reserve(static_cast<size_t>(zeilen.anzahl()));
    for (const Zeile& r : zeilen) {
        PSTeilnehmerlistenzeile t;
        t.startnr = r["startnr"].istNull() ? QString() : r["startnr"].alsText();
        t.name = r["nachname"].alsText().trimmed() + QLatin1Char(' ') + r["vorname"].alsText().trimmed();
        t.geschlecht = r["geschlecht"].alsText();
        t.jahrgang = r["jahrgang"].alsText();
        t.verein = r["verein"].alsText().trimmed();
        t.verband = r["verband"].alsText().trimmed();
        t.wert = wertText(z.Auslosungnach, r);
        liste.push_back(std::move(t));
    }
    return liste;
}

QString PSWertueberschrift(int auslosungnach, bool druck)
{
    if (auslosungnach == 1 || auslosungnach == 4)
        return QStringLiteral("Punkte");
    if (auslosungnach == 2)
        return druck ? QStringLiteral("Quali-Zeit") : QStringLiteral("Zeit");
    return QStringLiteral("ges.auf");
}

QString JahrgangZweistellig(const QString& jahrgang)
{
    bool zahl = false;
    const int j = jahrgang.toInt(&zahl);
    // "1998" gives "98", a three-digit "198" only "8"; text that is no number gives nothing.
    return zahl && j >= 100 ? jahrgang.mid(2, 2) : QString();
}
