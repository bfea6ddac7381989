/*
 * Each loader runs one query and copies the result into plain structures in the order the database
 * returns it, so the sorting lies in the SQL. The two participant loaders take the common cells
 * from zeileAus() and then fill points, sort text and start number by their own rules. Row keys
 * count from 1 in that order, afresh for each load.
 */
#include "participants/teilnehmerlisten.h"

#include "platform/datenbank.h"

namespace {

QString getrimmt(const Wert& w) { return w.alsText().trimmed(); }

// The cells every loaded row has, whichever screen.
Teilnehmerzeile zeileAus(const Zeile& z, int n)
{
    Teilnehmerzeile t;
    t.schluessel = Zeilenschluessel(n);
    t.nachname = getrimmt(z["nachname"]);
    t.vorname = getrimmt(z["vorname"]);
    // The stored case is kept here. A missing first name leaves the blank at the end, as in "Adler
    // ".
    t.name = t.nachname + u' ' + t.vorname;
    t.geschlecht = z["geschlecht"].alsText();
    t.jahrgang = z["jahrgang"].alsText();
    t.tnid = z["id_teilnehmer"].alsText();
    t.code = z["code"].alsText();
    t.verein = getrimmt(z["verein"]);
    t.verband = getrimmt(z["verband"]);
    return t;
}

} // namespace

std::vector<Gruppeneintrag> GruppenLaden(Verbindung& v)
{
    std::vector<Gruppeneintrag> gruppen;
    for (const Zeile& z : v.lesen(QStringLiteral("select id_gruppe,gruppenname,sort from gruppen order by sort"))) {
        Gruppeneintrag g;
        g.id_gruppe = z["id_gruppe"].alsInt();
        g.gruppenname = z["gruppenname"].alsText();
        g.sort = z["sort"].alsInt();
        gruppen.push_back(g);
    }
    return gruppen;
}

std::vector<Teameintrag> TeamsLaden(Verbindung& v)
{
    std::vector<Teameintrag> teams;
    // The outer join keeps teams whose id_gruppe finds no group; an inner join would drop them
    // from the choice.
    for (const Zeile& z : v.lesen(QStringLiteral(
             "select t.id_gruppe,g.gruppenname,t.id_team,t.teamname from teams t "
             "left outer join gruppen g on g.id_gruppe=t.id_gruppe order by g.sort,teamname collate DEUTSCH"))) {
        Teameintrag t;
        t.id_gruppe = z["id_gruppe"].alsInt();
        t.id_team = z["id_team"].alsInt();
        const QString team = getrimmt(z["teamname"]);
        // A team whose group is gone shows its bare name.
        t.text = t.id_gruppe == 0 || z["gruppenname"].istNull() ? team : getrimmt(z["gruppenname"]) + ": " + team;
        teams.push_back(t);
    }
    return teams;
}

std::vector<Teilnehmerzeile> PSTeilnehmerLaden(Verbindung& v, int gruppe, int auslosungnach, bool startnummernVorhanden)
{
    // Both column names come from this fixed pair, never from input.
    const QString wert = auslosungnach == 2 ? QStringLiteral("qualizeit") : QStringLiteral("punkte");
    // While start numbers exist the assigned ones are read, before that the imported ones. The
    // aliases wert and startnr below let the loop read either column under one name.
    const QString nummer = startnummernVorhanden ? QStringLiteral("startnr") : QStringLiteral("startnr_import");
    const QString sql = QStringLiteral("select id_teilnehmer,nachname,vorname,geschlecht,jahrgang,verein,verband,code,")
                        + wert + QStringLiteral(" as wert,") + nummer
                        + QStringLiteral(" as startnr from teilnehmer where id_gruppe=? order by ") + wert
                        + QStringLiteral(",nachname collate DEUTSCH,vorname collate DEUTSCH");
    std::vector<Teilnehmerzeile> zeilen;
    int n = 0;
    // The group is bound as a parameter, and 0 selects just the participants stored with id_gruppe
    // 0, not those of all groups.
    for (const Zeile& z : v.lesen(sql, {gruppe})) {
        Teilnehmerzeile t = zeileAus(z, ++n);
        t.punkte = PSWertanzeige(z["wert"], auslosungnach);
        t.punktesort = Sorttext(z["wert"]);
        // An imported number of 0 means none, as null does.
        const Wert nummer = z["startnr"];
        // An imported 0 becomes an empty cell and 12 becomes "12"; an assigned start number is
        // shown as stored, without this test.
        t.startnummer = !startnummernVorhanden && nummer.alsInt() <= 0 ? QString() : nummer.alsText();
        zeilen.push_back(t);
    }
    return zeilen;
}

std::vector<Teilnehmerzeile> TeammitgliederLaden(Verbindung& v, int team, bool startnummernVorhanden,
                                                 int startnummernvergabe)
{
    std::vector<Teilnehmerzeile> zeilen;
    int n = 0;
    // Descending order on geschlecht puts W before M.
    for (const Zeile& z :
         v.lesen(QStringLiteral("select id_teilnehmer,nachname,vorname,geschlecht,jahrgang,verein,verband,code,"
                                "punkte,startnr,nr_im_team from teilnehmer where id_team=? "
                                "order by nr_im_team,geschlecht collate DEUTSCH desc,punkte,nachname collate DEUTSCH,"
                                "vorname collate DEUTSCH"),
                 {team})) {
        Teilnehmerzeile t = zeileAus(z, ++n);
        // Null points stay an empty cell, so a missing value can be told from points of 0.
        t.punkte = z["punkte"].istNull() ? QString() : Zahltext(z["punkte"].alsDouble(), 2);
        t.punktesort = Sorttext(z["punkte"]);
        // Without start numbers and outside scheme 6 the cell keeps its empty default.
        if (startnummernVorhanden)
            t.startnummer = z["startnr"].alsText();
        else if (startnummernvergabe == 6)
            t.startnummer = z["nr_im_team"].alsText();
        zeilen.push_back(t);
    }
    return zeilen;
}
