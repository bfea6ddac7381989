/*
 * Reads racers with their times out of another program's race file and inserts the fastest as
 * participants of the open competition. The file is opened and checked first, then its disciplines
 * and selection names are read for the user's choice, and that choice becomes one query sorted by
 * time. The query is read in full before the target is touched; the inserts then share one
 * transaction, which is confirmed only at the end. Database errors while opening, querying and
 * inserting are turned into warning texts.
 */
#include "import/kandarelimport.h"

#include "app/bewerbsschema.h"
#include "app/programm.h"
#include "platform/datenbank.h"

#include <QFileInfo>
#include <cmath>
#include <utility>

// The name must match exactly, capitals included. The result becomes part of column names:
// "Slalom" gives "sl" and so t.startnrsl and t.pktesl in the query.
QString Disziplinkuerzel(const QString& dname)
{
    static const std::pair<const char*, const char*> tabelle[] = {{"Abfahrt", "dh"},      {"Super-G", "sg"},
                                                                  {"Riesenslalom", "gs"}, {"Slalom", "sl"},
                                                                  {"K.O.-Slalom", "ks"},  {"Parallelslalom", "ps"}};
    for (const auto& [name, kuerzel] : tabelle)
        if (dname == QLatin1String(name))
            return QString::fromLatin1(kuerzel);
    return {};
}

std::shared_ptr<Verbindung> KandareldateiOeffnen(const QString& pfad, QString& meldung)
{
    const QString datei = QStringLiteral("Die Datei '") + QFileInfo(pfad).completeBaseName() + QLatin1Char('\'');
    std::shared_ptr<Verbindung> v;
    try {
        // Only read: the source may lie on a CD or a write-protected stick.
        v = Verbindung::lesendOeffnen(pfad);
    } catch (const Datenbankfehler& f) {
        if (f.art() == Datenbankfehler::Art::JetDatenbank)
            meldung = datei + QStringLiteral(" ist eine Jet-Datenbank und kann von ") + Programmtitel
                      + QStringLiteral(" nicht geöffnet werden");
        else if (f.art() == Datenbankfehler::Art::KeineDatenbank)
            meldung = datei + QStringLiteral(" ist keine Kandarel-Bewerbsdatei");
        else
            meldung = datei + QStringLiteral(" kann nicht geöffnet werden (") + f.text() + QLatin1Char(')');
        return nullptr;
    }
    // A file can open as a database and still belong to something else; the table tblVersion is
    // what marks it as the expected kind.
    if (!v->tabelleVorhanden(QStringLiteral("tblVersion"))) {
        meldung = datei + QStringLiteral(" ist keine Kandarel-Bewerbsdatei");
        return nullptr;
    }
    return v;
}

// "not exists" also holds up where a participant's id_gruppe is null; with "not in", a single such
// row would leave no group at all in the list.
std::vector<Gruppeneintrag> LeereGruppen(Verbindung& bewerb)
{
    std::vector<Gruppeneintrag> gruppen;
    for (const Zeile& z :
         bewerb.lesen(QStringLiteral("select id_gruppe, gruppenname, sort from gruppen g where not exists "
                                     "(select 1 from teilnehmer t where t.id_gruppe = g.id_gruppe) order by sort")))
        gruppen.push_back({z[0].alsInt(), z[1].alsText(), z[2].alsInt(), 0});
    return gruppen;
}

std::vector<Kandareldisziplin> KandarelDisziplinen(Verbindung& imp)
{
    std::vector<Kandareldisziplin> d;
    for (const Zeile& z : imp.lesen(
             QStringLiteral("select d.dtyp, t.dname from tblDisziplin d join tblDisziplinTypen t on t.dtyp = d.dtyp "
                            "where d.aktiv <> 0 order by d.dtyp")))
        d.push_back({z[0].alsInt(), z[1].alsText(), Disziplinkuerzel(z[1].alsText())});
    return d;
}

QStringList KandarelNamen(Verbindung& imp, Kandarelauswahl art)
{
    QString sql;
    switch (art) {
    // All racers need no name, so this leaves before a query is run with an empty text.
    case Kandarelauswahl::Alle: return {};
    case Kandarelauswahl::Kategorie:
        sql = QStringLiteral("select kname from tblKategorie where kat in (select sex from tblTeilnehmer) "
                             "order by sortpos");
        break;
    case Kandarelauswahl::Gruppe: sql = QStringLiteral("select grpname from tblGruppe order by sortpos"); break;
    case Kandarelauswahl::Klasse: sql = QStringLiteral("select klname from tblKlasse order by sortpos"); break;
    }
    QStringList namen;
    for (const Zeile& z : imp.lesen(sql))
        namen << z[0].alsText();
    return namen;
}

namespace {

// Builds the query text and fills `werte` along with it. The values are bound by position, so each
// push_back must keep the order of the question marks: for a class first its name, then the
// discipline's dtyp; for all racers just the dtyp.
QString abfrage(Verbindung& imp, const Kandarelimport& a, Werte& werte)
{
    // A tblVersion without rows leaves 0, and the query then does without the svid column.
    int version = 0;
    for (const Zeile& z : imp.lesen(QStringLiteral("select version from tblVersion")))
        version = z[0].alsInt();
    const int typ = imp.wert(QStringLiteral("select typ from tblBewerb limit 1")).alsInt();
    const bool besterLauf = typ == 6 || typ == 7 || typ == 12;
    const bool mitSvid = version >= 15;

    // The suffix comes from our own table of disciplines, never from the file.
    const QString s = a.disziplin.kuerzel;
    // With `besterLauf` the fastest single run counts: runs with an ergcode are filtered out
    // below, so erg can be a constant 0. Otherwise the runs are added up, and the sum of their
    // codes tells the caller whom to skip. 8640000 is 24 * 60 * 60 * 100, so a netto counted in
    // days comes out in hundredths of a second: 0.000625 gives 5400.
    QString sql = besterLauf ? QStringLiteral("select min(z.netto * 8640000) as zeit, 0 as erg, ")
                             : QStringLiteral("select sum(z.netto * 8640000) as zeit, sum(z.ergcode) as erg, ");
    // Column names cannot be bound as values, so the suffix goes into the text itself. Files below
    // version 15 get a constant 0 as svid, which the caller treats as not set.
    sql += QStringLiteral("t.code, t.sex, t.nachname, t.vorname, t.verein, t.nation, t.jahrgang, "
                          "t.startnr%1 as startnr, t.pkte%1 as punkte, %2 as svid "
                          "from tblTeilnehmer t join tblZeit z on z.teilnehmer = t.id ")
               .arg(s, mitSvid ? QStringLiteral("t.svid") : QStringLiteral("0"));
    switch (a.auswahl) {
    case Kandarelauswahl::Alle: break;
    case Kandarelauswahl::Kategorie:
        sql += QStringLiteral("join tblKategorie k on k.kat = t.sex and k.kname = ? ");
        werte.push_back(a.name);
        break;
    case Kandarelauswahl::Gruppe:
        // A racer refers only to a class; the class group is reached through that class.
        sql += QStringLiteral("join tblKlasse kl on kl.id = t.klasse join tblGruppe g on g.id = kl.gruppe "
                              "and g.grpname = ? ");
        werte.push_back(a.name);
        break;
    case Kandarelauswahl::Klasse:
        sql += QStringLiteral("join tblKlasse kl on kl.id = t.klasse and kl.klname = ? ");
        werte.push_back(a.name);
        break;
    }
    sql += QStringLiteral("where z.disziplin = ? ");
    werte.push_back(a.disziplin.dtyp);
    if (besterLauf)
        sql += QStringLiteral("and z.ergcode = 0 ");
    // Grouping folds a racer's runs into one row. Columns read beside min or sum are listed here
    // too, so a column added to the select belongs here as well; svid is added only where the file
    // has it.
    sql += QStringLiteral("group by t.code, t.sex, t.nachname, t.vorname, t.verein, t.nation, t.jahrgang, "
                          "t.startnr%1, t.pkte%1")
               .arg(s);
    if (mitSvid)
        sql += QStringLiteral(", t.svid");
    // Column 1 is the time, so the fastest come first. The caller's limit relies on this order.
    return sql + QStringLiteral(" order by 1");
}

} // namespace

Importergebnis KandarelTeilnehmerUebernehmen(Verbindung& bewerb, Verbindung& imp, const Kandarelimport& a)
{
    Ergebnis rennlaeufer;
    try {
        Werte werte;
        const QString sql = abfrage(imp, a, werte);
        // The rows are fetched completely before the transaction starts, so a file that lacks the
        // columns of this discipline is refused before anything is written.
        rennlaeufer = imp.lesen(sql, werte);
    } catch (const Datenbankfehler& f) {
        return Importwarnung(QStringLiteral("Import nicht möglich"),
                             QStringLiteral("Die Kandarel-Datei kann für diese Disziplin nicht gelesen werden (")
                                 + f.text() + QLatin1Char(')'));
    }

    // Each return before bestaetigen leaves the transaction unconfirmed, and the rows inserted so
    // far are not kept.
    Transaktion t(bewerb);
    const int idGruppe = a.mitGruppen ? a.gruppe.id_gruppe : KeineGruppe;
    int anzahl = 0;
    for (const Zeile& r : rennlaeufer) {
        // The limit counts stored racers, not rows read, so a skipped one uses up no place. With a
        // limit of 2 and rows of 5400, 5410 (erg 1) and 5420, the first and third are stored. A
        // limit of 0 stores none and ends in the "Keine Teilnehmer" warning.
        if (anzahl >= a.anzahl)
            break;
        if (r["erg"].alsInt() != 0)
            continue;
        const QString svid = r["svid"].alsText();
        // The svid is preferred as the code; when it is null, empty or "0", the racer's own code
        // column is taken.
        const QString code = !r["svid"].istNull() && !svid.isEmpty() && svid != u"0" ? svid : r["code"].alsText();
        // Rounding to whole hundredths first removes the noise of the day fraction: 5399.9999
        // becomes 5400 and is stored as 54.0, so equal times stay equal.
        const double qualizeit = std::llround(r["zeit"].alsDouble()) / 100.0;
        // A null start number is passed on as an empty Wert instead of being turned into a number.
        const Wert startnr = r["startnr"].istNull() ? Wert() : StartnrImportWert(r["startnr"].alsInt());
        try {
            // Names, sex and year go in as they were read. A row the table refuses ends the whole
            // import in the catch below, which names the racer.
            bewerb.ausfuehren(QStringLiteral("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, "
                                             "jahrgang, verein, verband, code, punkte, qualizeit, startnr_import) "
                                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {idGruppe, r["nachname"], r["vorname"], r["sex"], r["jahrgang"], r["verein"].alsText(),
                               r["nation"].alsText(), code, r["punkte"].alsDouble(), qualizeit, startnr});
        } catch (const Datenbankfehler&) {
            return Importwarnung(
                QStringLiteral("Import nicht möglich"),
                AbbruchText(r["nachname"].alsText(), r["vorname"].alsText(),
                            QStringLiteral("Import abgebrochen, es wurde kein Teilnehmer übernommen!")));
        }
        ++anzahl;
    }
    if (anzahl == 0)
        return Importwarnung(QStringLiteral("Import"), QStringLiteral("Keine Teilnehmer für diese Auswahl gefunden"));
    // Confirmed before the result is filled, so `fertig` is reported only for rows that are really
    // stored.
    t.bestaetigen();

    Importergebnis e;
    e.fertig = true;
    e.importiert = anzahl;
    e.titel = KandarelTitel;
    e.text = a.mitGruppen ? QString::number(anzahl) + QStringLiteral(" Teilnehmer für die Gruppe ")
                                + a.gruppe.gruppenname + QStringLiteral(" übernommen")
                          : QString::number(anzahl) + QStringLiteral(" Teilnehmer übernommen");
    return e;
}
