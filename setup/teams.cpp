/*
 * Loads the teams of an event into editable rows, checks the edited rows and writes them back.
 * TeamsLesen runs one query over teams and groups and one more per team for its members, whose
 * points go through TeampunkteBerechnen and zaehlen. TeamsPruefen belongs before TeamsSchreiben,
 * which itself turns an unreadable place into 0. Reading, checking and writing need the same
 * Teamkontext, because nachPlatz decides whether `wert` holds a place or points.
 */
#include "setup/teams.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

QString mitKomma(double wert, int stellenVorKomma)
{
    // Hundredths rounded half away from zero, as the display of points does everywhere.
    const qint64 h = std::llround(wert * 100.0);
    // The sign is split off because -50 / 100 is 0 and would lose it: -0.5 with one digit gives
    // "-0,50".
    const qint64 b = h < 0 ? -h : h;
    return QStringLiteral("%1%2,%3")
        .arg(h < 0 ? QStringLiteral("-") : QString())
        .arg(b / 100, stellenVorKomma, 10, QLatin1Char('0'))
        .arg(b % 100, 2, 10, QLatin1Char('0'));
}

// `anzahl` starts again at 0, but `summe` is added to, so the call for the men continues the total
// of the women.
void zaehlen(std::vector<double> punkte, int anzahlZaehlen, int& anzahl, double& summe)
{
    // Lower points are better, so after the ascending sort the first anzahlZaehlen entries are the
    // ones that count; the rest only raise `anzahl`.
    std::sort(punkte.begin(), punkte.end());
    anzahl = 0;
    for (double p : punkte) {
        ++anzahl;
        if (anzahl <= anzahlZaehlen)
            summe += p;
    }
    // With two to count, women 20, 30 and 10.5 add 30.5; a single man with 40 adds 40 + 1000, and
    // the team has 1070.50.
    for (int fehlend = anzahl; fehlend < anzahlZaehlen; ++fehlend)
        summe += PunkteJeFehlendemPlatz;
}

} // namespace

Teamwertung TeampunkteBerechnen(std::vector<double> damen, std::vector<double> herren, int zaehlenDamen,
                                int zaehlenHerren)
{
    Teamwertung w;
    zaehlen(std::move(damen), zaehlenDamen, w.damen, w.punkte);
    zaehlen(std::move(herren), zaehlenHerren, w.herren, w.punkte);
    return w;
}

QString PunkteText(double punkte) { return mitKomma(punkte, 1); }

QString PunkteSortText(double punkte) { return mitKomma(punkte, 4); }

QString PlatzSortText(const QString& platz)
{
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    if (!ziffern.match(platz).hasMatch())
        return platz;
    // Padding makes text order equal number order: "5" becomes "05" and sorts before "12".
    return QStringLiteral("%1").arg(platz.toLongLong(), 2, 10, QLatin1Char('0'));
}

QString Zeilentext(const QString& gruppe, const QString& name)
{
    return gruppe.isEmpty() ? name : gruppe + QStringLiteral(": ") + name;
}

std::vector<Teamzeile> TeamsLesen(Verbindung& v, const Teamkontext& k)
{
    std::vector<Teamzeile> zeilen;
    // A team whose group is missing still comes, first, and shows its name alone.
    const Ergebnis teams =
        v.lesen(QStringLiteral("select t.id_gruppe, t.id_team, t.teamname, t.aktplatz, t.teamnr, g.gruppenname, g.sort "
                               "from teams t left join gruppen g on g.id_gruppe = t.id_gruppe "
                               "order by g.sort, t.teamname collate DEUTSCH, t.id_team"));
    for (const Zeile& t : teams) {
        Teamzeile z;
        z.idGruppe = t["id_gruppe"].alsInt();
        z.idTeam = t["id_team"].alsInt();
        z.name = t["teamname"].alsText().trimmed();
        // Without groups in the file, or with group id 0, the name stays empty and Zeilentext
        // shows the team name alone.
        z.gruppe = (k.mitGruppen && z.idGruppe != 0) ? t["gruppenname"].alsText().trimmed() : QString();
        z.teamnr = t["teamnr"].alsInt();
        z.text = Zeilentext(z.gruppe, z.name);

        std::vector<double> damen, herren;
        for (const Zeile& m :
             v.lesen(QStringLiteral("select geschlecht, punkte from teilnehmer where id_team = ?"), {z.idTeam})) {
            // Members with any other entry for the sex count neither as women nor as men.
            const QString g = m["geschlecht"].alsText().toUpper();
            if (g == u"W")
                damen.push_back(m["punkte"].alsDouble());
            else if (g == u"M")
                herren.push_back(m["punkte"].alsDouble());
        }
        const Teamwertung w = TeampunkteBerechnen(damen, herren, k.teampunkteDamen, k.teampunkteHerren);
        z.damen = w.damen;
        z.herren = w.herren;
        if (k.nachPlatz) {
            // A null place becomes an empty text, which TeamsPruefen reports as a missing entry
            // instead of taking it for place 0.
            z.wert = t["aktplatz"].istNull() ? QString() : QString::number(t["aktplatz"].alsInt());
            z.sortText = PlatzSortText(z.wert);
        } else {
            z.wert = PunkteText(w.punkte);
            z.sortText = PunkteSortText(w.punkte);
        }
        zeilen.push_back(z);
    }
    return zeilen;
}

std::optional<int> PlatzWert(const QString& text)
{
    // One or two digits: "7" and "07" both give 7, while "", "-1" and "100" give nullopt.
    static const QRegularExpression ziffern(QStringLiteral("^\\d{1,2}$"));
    if (!ziffern.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

std::optional<Ablehnung> TeamsPruefen(const std::vector<Teamzeile>& zeilen, const Teamkontext& k)
{
    // Counted by group name, not by group id; without groups the whole list shares one counter
    // under an empty key.
    QHash<QString, int> jeGruppe;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const Teamzeile& z = zeilen[i];
        const int pos = static_cast<int>(i);
        auto ablehnung = [pos](const QString& text, Meldungssymbol s = Meldungssymbol::Ausrufezeichen) {
            return Ablehnung{TitelSpeichernNichtMoeglich, text, s, pos};
        };
        if (z.name.isEmpty())
            return ablehnung(QStringLiteral("Bitte einen Namen für das %1. Team eingeben").arg(i + 1));
        if (k.nachPlatz && z.wert.isEmpty())
            return ablehnung(QStringLiteral("Bitte den aktuellen Platz der Ranglist für das Team ") + z.name
                             + QStringLiteral(" eingeben"));
        // Only a whole number 0 to 99 is a place, also when it was pasted.
        if (k.nachPlatz && !PlatzWert(z.wert))
            return ablehnung(QStringLiteral("Der aktuelle Platz für das Team ") + z.name
                             + QStringLiteral(" muss eine ganze Zahl von 0 bis 99 sein"));
        // The 33rd row of a group is the one refused, and `pos` points at it.
        if (++jeGruppe[k.mitGruppen ? z.gruppe : QString()] > MaxTeamsJeGruppe) {
            if (k.mitGruppen)
                return ablehnung(QStringLiteral("Pro Gruppe (") + z.gruppe
                                 + QStringLiteral(") können maximal 32 Teams erfasst werden"));
            return ablehnung(QStringLiteral("Es können maximal 32 Teams erfasst werden"), Meldungssymbol::Keins);
        }
        // The comparison uses the full row text, so the same team name may stand in two groups. It
        // is exact, including upper and lower case.
        for (size_t j = 0; j < zeilen.size(); ++j) {
            if (j == i || zeilen[j].text != z.text)
                continue;
            if (k.mitGruppen)
                return ablehnung(QStringLiteral("Der Teamname ") + z.name + QStringLiteral(" ist innerhalb der Gruppe ")
                                 + z.gruppe + QStringLiteral(" doppelt vorhanden"));
            return ablehnung(QStringLiteral("Der Teamname ") + z.text + QStringLiteral(" ist doppelt vorhanden"));
        }
    }
    return std::nullopt;
}

void TeamsSchreiben(Verbindung& v, const std::vector<Teamzeile>& zeilen, const Teamkontext& k)
{
    Transaktion t(v);
    // The rows go back in with their old ids, so the id_team of the members still fits. An
    // exception before bestaetigen leaves the stored teams as they were.
    v.ausfuehren(QStringLiteral("delete from teams"));
    Befehl einfuegen(v, QStringLiteral("insert into teams (id_gruppe, id_team, teamname, aktplatz, teamnr) "
                                       "values (?, ?, ?, ?, ?)"));
    for (const Teamzeile& z : zeilen)
        einfuegen.ausfuehren({z.idGruppe, z.idTeam, z.name, k.nachPlatz ? PlatzWert(z.wert).value_or(0) : 0, z.teamnr});
    t.bestaetigen();
}
