/*
 * Collects what a pairing list shows for one racer in one race, using two independent look-ups:
 * the racer's row in the team for the name, and the race's time row for result and point. Either
 * may find nothing, and its fields then keep their empty defaults. The result wording is left to
 * the general result text except for a missing code and the pure win codes.
 */
#include "lists_team/teilnehmerergebnis.h"

#include "app/bewerbsschema.h"
#include "app/ergebnistext.h"
#include "platform/datenbank.h"

QString TeamErgebnistext(const Wert& ergcode, double zeit)
{
    // No code means not run yet. This is tested before alsInt, since a number alone could not tell
    // a missing code from a real one.
    if (ergcode.istNull())
        return {};
    const int code = ergcode.alsInt();
    // Codes in this range say who won but carry no time worth showing, so dashes stand in for it.
    // The test relies on the codes from ErgEinsNull to ErgNullEins being consecutive.
    if (code >= ErgEinsNull && code <= ErgNullEins)
        return QStringLiteral("---");
    return Ergebnistext(code, zeit);
}

TeamTeilnehmerErgebnis TeamTeilnehmerErgebnisErmitteln(Verbindung& v, const Rennidentitaet& rennen, int id_team,
                                                       int id_teilnehmer, int teamseite)
{
    TeamTeilnehmerErgebnis e;
    if (id_teilnehmer == 0)
        return e;

    const Ergebnis tn = v.lesen(QStringLiteral("select startnr,nachname,vorname from teilnehmer "
                                               "where id_team=? and id_teilnehmer=?"),
                                {id_team, id_teilnehmer});
    // A racer no longer in the team gives no name, which keeps the pair out of the lists.
    if (!tn.leer()) {
        const Zeile& t = tn.erste();
        const QString name = t["nachname"].alsText() + QLatin1Char(' ') + t["vorname"].alsText();
        const QString startnr = t["startnr"].alsText();
        e.name = teamseite == 1 ? name + QStringLiteral(" - ") + startnr : startnr + QStringLiteral(" - ") + name;
    }

    const Ergebnis zeit =
        v.lesen(QStringLiteral("select ergcode,zeit,punkt from teamzeiten where id_gruppe=? "
                               "and rundederletzten=? and umplatz=? and rennen=? and id_team=? "
                               "and id_teilnehmer=?"),
                {rennen.id_gruppe, rennen.rundederletzten, rennen.umplatz, rennen.rennen, id_team, id_teilnehmer});
    // Without a time row the result stays empty and the point 0.
    if (!zeit.leer()) {
        const Zeile& r = zeit.erste();
        e.ergebnis = TeamErgebnistext(r["ergcode"], r["zeit"].alsDouble());
        e.punkt = r["punkt"].alsInt();
    }
    return e;
}
