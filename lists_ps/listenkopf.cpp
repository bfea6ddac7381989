/*
 * Reads and replaces the single row of event data. One array of column names builds the select and
 * the insert alike, so position i of a Listenkopf is the same column in both directions.
 */
#include "lists_ps/listenkopf.h"

#include "platform/datenbank.h"

#include <QStringList>

// The order is a contract: the header page and the edit screen address these columns by index, so
// moving a name here means changing their tables too.
const std::array<QString, Listenkopffelder>& Listenkopfspalten()
{
    static const std::array<QString, Listenkopffelder> spalten{
        "veranstalter",  "ausrichter",     "wertung",        "strecke",          "start",      "ziel",
        "hdiff",         "laenge",         "schiedsrichter", "trainervertreter", "rennleiter", "streckenchef",
        "chefzeitnahme", "torrichterchef", "kurssetzer",     "anzahltore",       "startzeit",  "wetter"};
    return spalten;
}

namespace {
QString spaltenliste() { return QStringList(Listenkopfspalten().begin(), Listenkopfspalten().end()).join(u','); }
} // namespace

std::optional<Listenkopf> ListenkopfLesen(Verbindung& v)
{
    const Ergebnis e = v.lesen(QStringLiteral("select ") + spaltenliste() + QStringLiteral(" from listenkopf"));
    if (e.leer())
        return std::nullopt;
    Listenkopf k;
    for (int i = 0; i < Listenkopffelder; ++i)
        k[static_cast<size_t>(i)] = e.erste()[i].alsText();
    return k;
}

int ListenkopfZeilen(Verbindung& v)
{
    try {
        return v.wert(QStringLiteral("select count(*) as anz from listenkopf")).alsInt();
    } catch (const Datenbankfehler&) {
        return 0; // files from before the list header lack the table
    }
}

void ListenkopfSpeichern(Verbindung& v, const Listenkopf& werte)
{
    // The values are bound to the placeholders by position, in the order of spaltenliste().
    Werte w(werte.begin(), werte.end());
    QStringList platz;
    for (int i = 0; i < Listenkopffelder; ++i)
        platz << QStringLiteral("?");
    // Delete and insert belong together: if the insert throws, bestaetigen() is not reached and
    // the old row stays.
    Transaktion t(v);
    v.ausfuehren(QStringLiteral("delete from listenkopf"));
    v.ausfuehren(QStringLiteral("insert into listenkopf (") + spaltenliste() + QStringLiteral(") values (")
                     + platz.join(u',') + u')',
                 w);
    t.bestaetigen();
}
