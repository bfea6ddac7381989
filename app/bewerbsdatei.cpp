/*
 * Takes a competition file through opening, upgrading, compacting and emptying. Opening runs in a
 * fixed order: store the path, connect, raise an own file to the current schema and collation,
 * tell its kind from its rows, then load the parameters into Torvidazustand, which also holds the
 * connection. Refusals leave by one lambda that drops the connection and shows the message.
 * Upgrade, rebuild and deletion each have a transaction of their own, so a later failure does not
 * undo an earlier step. Compaction works by path on the closed file and opens connections of its
 * own.
 */
#include "app/bewerbsdatei.h"

#include "app/bewerbsschema.h"
#include "app/einstellungsdatei.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/dateidienste.h"
#include "platform/dateisperre.h"
#include "platform/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// ---- Upgrade --------------------------------------------------------------------------------------

namespace {

// Takes the type from the current schema definition, so an upgraded file gets the same column as a
// new one, default included: for teamnr in teams the result ends in "add column teamnr integer
// default 0". A column the definition does not know throws.
QString spalteHinzufuegen(const QString& tabelle, const QString& spalte)
{
    for (const auto& s : EigeneTabelle(tabelle).spalten)
        if (s.name == spalte)
            return QStringLiteral("alter table %1 add column %2 %3").arg(tabelle, spalte, s.typ);
    throw std::logic_error("unbekannte Spalte " + spalte.toStdString());
}

// Version 4 numbers the teams after their members: a member's start number is the team number
// followed by one digit.
void teamnummernAbleiten(Verbindung& v)
{
    // Rows come sorted by start number, so the members of a team follow one another and one update
    // per team is enough: 121, 122 and 123 all give 12, and only 121 writes. Starting with 0 hides
    // no team, as 0 is passed over anyway.
    int64_t vorige = 0;
    Befehl setzen(v, QStringLiteral("update teams set teamnr = ? where id_team = ?"));
    for (const Zeile& z :
         v.lesen(QStringLiteral("select id_team, startnr from teilnehmer where id_team > 0 order by startnr"))) {
        // Only a whole number names a team: null, a text or a fraction (a crafted file) is passed over.
        if (!z["startnr"].istGanzzahl())
            continue;
        // Integer division cuts off the member's digit: 123 gives 12. The upper limit below also
        // keeps the cast to int within range: 327680 gives 32768 and is passed over.
        const int64_t nummer = z["startnr"].alsInt64() / 10;
        // A one-digit start number names no team.
        if (nummer <= 0 || nummer > 32767 || nummer == vorige)
            continue;
        setzen.ausfuehren({static_cast<int>(nummer), z["id_team"]});
        vorige = nummer;
    }
}

} // namespace

// Each step asks for the version found at the start, so a file at 2 runs the steps for 3, 4 and 5
// in turn. A step must not run on a file that has already had it, because adding an existing
// column fails and undoes the whole upgrade.
int BewerbsschemaAktualisieren(Verbindung& v, int sollVersion)
{
    const QStringList tabellen = v.tabellen();
    const bool team = tabellen.contains(QStringLiteral("teambewerb"));
    const bool ps = tabellen.contains(QStringLiteral("psbewerb"));
    const bool mitVersion = tabellen.contains(QStringLiteral("version"));

    const Wert gelesen = mitVersion ? v.wert(QStringLiteral("select version from version")) : Wert();
    const int version = gelesen.alsInt();
    // A file newer than sollVersion leaves here untouched as well; the caller recognises it by the
    // higher number returned.
    if (version >= sollVersion)
        return version;

    Transaktion t(v);
    if (!mitVersion)
        v.ausfuehren(TabelleErzeugenSql(EigeneTabelle(QStringLiteral("version"))));
    // A version table just created has no row, and the closing update changes existing rows only;
    // without this insert the new number would be stored nowhere.
    if (gelesen.istNull())
        v.ausfuehren(QStringLiteral("insert into version (version) values (0)"));
    if (version < 2) {
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teilnehmer"), QStringLiteral("startnr_import")));
        // Relies on the index startnr_import standing first in the schema's list for teilnehmer.
        // Its column has to be added before, since the index is built on it.
        v.ausfuehren(EigeneTabelle(QStringLiteral("teilnehmer")).indizes.at(0).sql);
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("gruppen"), QStringLiteral("startnr_ab")));
    }
    // Steps that concern one kind ask for its table first: altering a missing table would fail and
    // roll back the steps before it.
    if (version < 3 && ps) {
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("laufdg1")));
        // The column comes without a default, so existing rows would hold null. They get 'r',
        // whereas NeuerBewerbVorgaben starts a new competition with 'k'.
        v.ausfuehren(QStringLiteral("update psbewerb set laufdg1 = 'r'"));
    }
    if (version < 4 && team) {
        // The column must exist before the numbers are derived; a team that no start number leads
        // to keeps the default 0.
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teams"), QStringLiteral("teamnr")));
        teamnummernAbleiten(v);
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teilnehmer"), QStringLiteral("nr_im_team")));
    }
    if (version < 5) {
        if (team) {
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("teambewerb"), QStringLiteral("gesamtzahlheats")));
            v.ausfuehren(QStringLiteral("update teambewerb set gesamtzahlheats = 0"));
        }
        if (ps) {
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("moduszeiterfassung")));
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("gesamtzahlheats")));
            v.ausfuehren(QStringLiteral("update psbewerb set moduszeiterfassung = 'L', gesamtzahlheats = 0"));
        }
        v.ausfuehren(TeilnehmerIdSperreSql());
    }
    v.ausfuehren(QStringLiteral("update version set version = ?"), {sollVersion});
    t.bestaetigen();
    return version;
}

namespace {

// The current definition of a table the program makes itself; empty for any other table, which
// is left as it is.
QString standardSql(const QString& name)
{
    for (const auto& t : EigeneTabellen())
        if (t.name == name)
            return TabelleErzeugenSql(t);
    return name == QLatin1String("XtblUrkunde") ? XtblUrkundeErzeugenSql() : QString();
}

// Matches the clause in any letter case, with or without double quotes, such as collate DEUTSCH or
// COLLATE "Deutsch". The search for old tables and the replacement share this one pattern, so they
// agree on what is old.
const QRegularExpression& kollationDeutsch()
{
    static const QRegularExpression deutsch(QStringLiteral("collate\\s+\"?deutsch\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    return deutsch;
}

QString ohneDeutsch(QString sql) { return sql.replace(kollationDeutsch(), QStringLiteral("collate NOCASE")); }

QStringList spaltenVon(Verbindung& v, const QString& tabelle)
{
    QStringList spalten;
    for (const Zeile& z : v.lesen(QStringLiteral("select name from pragma_table_info(?)"), {tabelle}))
        spalten << z[0].alsText();
    return spalten;
}

// The table again under its own name: created anew, rows copied, then its indexes and triggers.
void tabelleNeuAnlegen(Verbindung& v, const QString& name, const QString& sql)
{
    // SQLite cannot change a column's collation in place, hence a second table under a helper
    // name. The given statement is used from its first bracket on: "create table teams (...)"
    // becomes create table "teams_standard" (...).
    const QString neu = name + QStringLiteral("_standard");
    v.ausfuehren(QStringLiteral("create table \"%1\" ").arg(neu) + sql.mid(sql.indexOf(u'(')));

    // Only columns that both tables have are copied, compared without regard to case. A column
    // that just the new table has is filled from its default.
    QStringList gemeinsam;
    const QStringList neueSpalten = spaltenVon(v, neu);
    for (const QString& s : spaltenVon(v, name))
        if (neueSpalten.contains(s, Qt::CaseInsensitive))
            gemeinsam << QLatin1Char('"') + s + QLatin1Char('"');
    // Both lists come from the same %3, so values go by column name even where the two tables
    // order their columns differently.
    v.ausfuehren(QStringLiteral("insert into \"%1\" (%3) select %3 from \"%2\"").arg(neu, name, gemeinsam.join(u',')));

    // Collected before the drop, which removes a table's indexes and triggers with it. Entries
    // without sql are the indexes SQLite makes itself for a key; the new create statement has
    // already brought those along.
    QStringList anhaenge;
    for (const Zeile& z : v.lesen(QStringLiteral("select sql from sqlite_master where tbl_name = ? "
                                                 "and type in ('index', 'trigger') and sql is not null"),
                                  {name}))
        anhaenge << ohneDeutsch(z[0].alsText());
    // Read before the drop too, because SQLite deletes a table's auto-number together with the
    // table. The table sqlite_sequence exists only in files with an autoincrement column, so it is
    // looked for first. Example: the highest id left is 40 but 57 was given out once; the copy
    // sets 40, the closing update raises it to 57, and the next row gets 58.
    const bool mitFolge = !v.lesen(QStringLiteral("select 1 from sqlite_master where name = 'sqlite_sequence'")).leer();
    const Wert folge =
        mitFolge ? v.wert(QStringLiteral("select seq from sqlite_sequence where name = ?"), {name}) : Wert();

    // The old table has to go first to free its name for the rename and the names of its indexes
    // and triggers for the loop. With the triggers made last, copying rows sets none of them off.
    v.ausfuehren(QStringLiteral("drop table \"%1\"").arg(name));
    v.ausfuehren(QStringLiteral("alter table \"%1\" rename to \"%2\"").arg(neu, name));
    for (const QString& a : anhaenge)
        v.ausfuehren(a);
    // The auto-number goes on where it was, not after the highest id left.
    if (!folge.istNull())
        v.ausfuehren(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"), {folge, name});
}

} // namespace

bool StandardkollationenHerstellen(Verbindung& v)
{
    // The list is completed before the first rebuild, because tabelleNeuAnlegen changes the very
    // sqlite_master this loop reads.
    std::vector<std::pair<QString, QString>> alt;
    for (const Zeile& z : v.lesen(QStringLiteral("select name, sql from sqlite_master where type = 'table'")))
        if (const QString sql = standardSql(z["name"].alsText());
            !sql.isEmpty() && z["sql"].alsText().contains(kollationDeutsch()))
            alt.emplace_back(z["name"].alsText(), sql);
    if (alt.empty())
        return false;
    Transaktion t(v);
    for (const auto& [name, sql] : alt)
        tabelleNeuAnlegen(v, name, sql);
    if (v.tabelleVorhanden(QStringLiteral("teamaufstellung"))) {
        // Copied nulls stay null, since a default applies only where an insert names no value. The
        // loops build 2 x 5 = 10 assignments, from id_teilnehmer11 (team 1, place 1) to
        // id_teilnehmer25. They run over teamaufstellung whichever table was the reason for the
        // rebuild.
        QStringList nullen;
        for (int team = 1; team <= 2; ++team)
            for (int paar = 1; paar <= 5; ++paar)
                nullen << QStringLiteral("id_teilnehmer%1%2 = coalesce(id_teilnehmer%1%2, 0)").arg(team).arg(paar);
        v.ausfuehren(QStringLiteral("update teamaufstellung set ") + nullen.join(QStringLiteral(", ")));
    }
    t.bestaetigen();
    return true;
}

// ---- Kind -----------------------------------------------------------------------------------------

namespace {

int anzahl(Verbindung& v, const QString& sql) { return v.wert(sql).alsInt(); }

// Three things must all be there: a row in tblBewerb, an active participant with a slalom start
// number, and a slalom with 2 runs. A null in durchgaenge passes as well; kandarelParameterLaden
// then sets 2.
bool kandarelBrauchbar(Verbindung& v)
{
    try {
        return anzahl(v, QStringLiteral("select count(*) as anz from tblBewerb")) > 0
               && anzahl(v, QStringLiteral("select count(*) as anz from tblTeilnehmer "
                                           "where slaktiv <> 0 and startnrsl is not null"))
                      > 0
               && v.wert(QStringLiteral("select count(*) as anz from tblDisziplin "
                                        "where dtyp = ? and (durchgaenge = 2 or durchgaenge is null)"),
                         {KandarelDtypSlalom})
                          .alsInt()
                      > 0;
    } catch (const Datenbankfehler&) {
        return false; // a table it needs is missing or unreadable
    }
}

} // namespace

// Rows decide, not tables, because BewerbsschemaAnlegen puts both parameter tables into a new
// file. The order of the tests matters: with rows in both tables the file counts as Team, and
// tblBewerb is looked at before empty parameter tables lead to OhneParameter.
Dateibefund BewerbsartErmitteln(Verbindung& v)
{
    const QStringList tabellen = v.tabellen();
    const bool team = tabellen.contains(QStringLiteral("teambewerb"));
    const bool ps = tabellen.contains(QStringLiteral("psbewerb"));
    if (team && anzahl(v, QStringLiteral("select count(*) as anz from teambewerb")) > 0)
        return Dateibefund::Team;
    if (ps && anzahl(v, QStringLiteral("select count(*) as anz from psbewerb")) > 0)
        return Dateibefund::PS;
    if (tabellen.contains(KandarelTabelleBewerb))
        return kandarelBrauchbar(v) ? Dateibefund::Kandarel : Dateibefund::KandarelUnbrauchbar;
    if (team || ps)
        return Dateibefund::OhneParameter;
    return Dateibefund::Fremd;
}

// ---- Opening --------------------------------------------------------------------------------------

namespace {

void oeffnenMelden(const QString& text)
{
    Meldung(QStringLiteral("Datei öffnen"), text, Meldungssymbol::Ausrufezeichen);
}

QString dateiText(const Torvidazustand& z)
{
    return QStringLiteral("Die Datei '") + z.Bewerbsdateiname + QLatin1Char('\'');
}

// The engine's "database is locked" tells an operator nothing.
QString belegtText(const Torvidazustand& z)
{
    return dateiText(z)
           + QStringLiteral(" wird gerade von einem anderen Programm benutzt und bleibt unverändert. "
                            "Bitte das andere Programm schließen und die Datei erneut öffnen.");
}

QString zugriffsfehlerText(const Torvidazustand& z, const Datenbankfehler& f)
{
    using A = Datenbankfehler::Art;
    // Kinds without a sentence of their own are listed and leave by break for the general message,
    // which carries the error's own text in brackets.
    switch (f.art()) {
    case A::NichtVorhanden: return dateiText(z) + QStringLiteral(" ist nicht vorhanden");
    case A::JetDatenbank:
        return dateiText(z) + QStringLiteral(" ist eine Jet-Datenbank und kann von ") + Programmtitel
               + QStringLiteral(" nicht geöffnet werden");
    case A::KeineDatenbank:
        return dateiText(z) + QStringLiteral(" ist keine ") + Programmtitel
               + QStringLiteral("- und keine Kandarel-Datei");
    case A::Belegt: return belegtText(z);
    case A::KeinZugriff:
    case A::Voll:
    case A::Schreibgeschuetzt:
    case A::Beschaedigt:
    case A::Verschwunden:
    case A::Datentraeger:
    case A::Abgebrochen:
    case A::Sql: break;
    }
    return dateiText(z) + QStringLiteral(" kann nicht zum Lesen und Schreiben geöffnet werden (") + f.text()
           + QLatin1Char(')');
}

// A penalty no time can have makes the parameter row unreadable, and with it the file.
QString penaltyLesen(const Wert& w)
{
    // The kind given here does not reach the operator: BewerbsdateiOeffnen catches any database
    // error while loading parameters and reports the file as faulty.
    if (!ZeitLesbar(w.alsDouble()))
        throw Datenbankfehler(Datenbankfehler::Art::KeineDatenbank, QStringLiteral("Penalty-Zeit unlesbar"));
    return ZeitAlsText(w.alsDouble(), QStringLiteral("rnd"));
}

// Called only after BewerbsartErmitteln has counted at least one row in teambewerb, so there is a
// last row to take.
void teamParameterLaden(Torvidazustand& z, Verbindung& v)
{
    const Ergebnis e = v.lesen(QStringLiteral(
        "select bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, startnummernvergabe, startreihenfolge, "
        "anzahlstarter, geschlecht1, geschlecht2, geschlecht3, geschlecht4, geschlecht5, auslosungnach, "
        "teampunkteherren, teampunktedamen, punktgleichheit, penaltyzeit, ausfahrenbisplatz, logo3ausgeben, "
        "logo3hoehe, gesamtzahlheats from teambewerb"));
    const Zeile& r = e.letzte(); // were there several rows, the last would count
    z.Bewerbsbezeichnung = r["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsort = r["veranstaltungsort"].alsText();
    z.Veranstaltungsdatum = r["veranstaltungsdatum"].alsText();
    z.Startnummernvergabe = r["startnummernvergabe"].alsInt();
    z.Startreihenfolge = r["startreihenfolge"].alsInt();
    z.Anzahlstarter = r["anzahlstarter"].alsInt();
    // Columns count from 1 and the array from 0: geschlecht1 goes to Geschlecht[0], geschlecht5 to
    // Geschlecht[4].
    for (int i = 0; i < 5; ++i)
        z.Geschlecht[static_cast<size_t>(i)] = r[QStringLiteral("geschlecht%1").arg(i + 1)].alsInt();
    z.Auslosungnach = r["auslosungnach"].alsInt();
    z.Teampunkteherren = r["teampunkteherren"].alsInt();
    z.Teampunktedamen = r["teampunktedamen"].alsInt();
    z.Punktgleichheit = r["punktgleichheit"].alsInt();
    z.Penaltyzeit = penaltyLesen(r["penaltyzeit"]);
    z.Ausfahrenbisplatz = r["ausfahrenbisplatz"].alsInt();
    z.Logo3Ausgeben = r["logo3ausgeben"].alsBool();
    z.Logo3Hoehe = r["logo3hoehe"].alsInt();
    z.GesamtzahlHeats = r["gesamtzahlheats"].alsInt();
}

// The statement names laufdg1, moduszeiterfassung and gesamtzahlheats, which older files gain only
// in BewerbsschemaAktualisieren; loading before the upgrade would fail.
void psParameterLaden(Torvidazustand& z, Verbindung& v)
{
    const Ergebnis e = v.lesen(QStringLiteral(
        "select bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, durchgaenge, auslosungnach, laufdg1, "
        "penaltyzeit, ausfahrenbisplatz, logo3ausgeben, logo3hoehe, moduszeiterfassung, gesamtzahlheats "
        "from psbewerb"));
    const Zeile& r = e.letzte();
    z.Bewerbsbezeichnung = r["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsort = r["veranstaltungsort"].alsText();
    z.Veranstaltungsdatum = r["veranstaltungsdatum"].alsText();
    z.Durchgaenge = r["durchgaenge"].alsInt();
    z.Auslosungnach = r["auslosungnach"].alsInt();
    z.LaufDG1 = r["laufdg1"].alsText();
    z.Penaltyzeit = penaltyLesen(r["penaltyzeit"]);
    z.Ausfahrenbisplatz = r["ausfahrenbisplatz"].alsInt();
    z.Logo3Ausgeben = r["logo3ausgeben"].alsBool();
    z.Logo3Hoehe = r["logo3hoehe"].alsInt();
    z.Moduszeiterfassung = r["moduszeiterfassung"].alsText();
    z.GesamtzahlHeats = r["gesamtzahlheats"].alsInt();
}

// Fills the same state fields as the two own kinds, but from two tables: the place comes from
// tblBewerb, name and date from the first slalom row. That such a row exists was settled by
// kandarelBrauchbar.
void kandarelParameterLaden(Torvidazustand& z, Verbindung& v)
{
    z.Veranstaltungsort = v.wert(QStringLiteral("select ort from tblBewerb")).alsText();
    const Ergebnis d =
        v.lesen(QStringLiteral("select bewerbsbezeichnung, datum_rangliste from tblDisziplin where dtyp = ?"),
                {KandarelDtypSlalom});
    z.Bewerbsbezeichnung = d.erste()["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsdatum = d.erste()["datum_rangliste"].alsText();
    // Set and not read: kandarelBrauchbar asks for a slalom with 2 runs or with none stated, which
    // counts as 2 here.
    z.Durchgaenge = 2;
    z.Moduszeiterfassung = QStringLiteral("L");
}

} // namespace

Oeffnungsergebnis BewerbsdateiOeffnen(Torvidazustand& z, const QString& pfad)
{
    const QFileInfo info(pfad);
    // The path fields are set before anything can fail, because every refusal names the file
    // through dateiText.
    z.Bewerbsdateipfad = pfad;
    z.Bewerbsverzeichnis = info.path();
    // Only the last suffix is cut off: "Pokal.Nord.db" gives "Pokal.Nord".
    z.Bewerbsdateiname = info.completeBaseName();
    // Stored before the file is examined: the next open starts here whatever the file is.
    LetztenOrdnerSchreiben(z.Bewerbsverzeichnis);

    // The connection is closed before the message appears, so the file is not held while the
    // operator reads it. Where connecting itself failed there may be none, hence the test.
    // Clearing the kind keeps the state from describing a file that is not open.
    auto abweisen = [&z](const QString& text) {
        if (z.BewerbVerbindung)
            z.BewerbVerbindung->schliessen();
        z.BewerbVerbindung.reset();
        z.Bewerbsart.clear();
        oeffnenMelden(text);
        return Oeffnungsergebnis::Abgewiesen;
    };

    try {
        z.BewerbVerbindung = Verbindung::oeffnen(pfad);
    } catch (const Datenbankfehler& f) {
        return abweisen(zugriffsfehlerText(z, f));
    }
    // Refers to the object the state owns; once abweisen or the branch OhneParameter has reset the
    // connection, v must not be used.
    Verbindung& v = *z.BewerbVerbindung;

    Dateibefund befund;
    try {
        const QStringList tabellen = v.tabellen();
        // Only a file with one of the program's own parameter tables is upgraded; one that has
        // neither goes to the kind detection unchanged.
        if (tabellen.contains(QStringLiteral("teambewerb")) || tabellen.contains(QStringLiteral("psbewerb"))) {
            // A file of a newer program keeps the indexes it chose.
            if (BewerbsschemaAktualisieren(v, z.DBVersionSoll) <= z.DBVersionSoll)
                ZugriffsindizesHerstellen(v);
            // Has to follow the upgrade: a rebuild uses the current definition with all its
            // columns, and a later "add column" would then meet a column that is already there.
            StandardkollationenHerstellen(v);
        }
        befund = BewerbsartErmitteln(v);
    } catch (const Datenbankfehler& f) {
        // SQLite may open a file and meet another program's lock only at the first read or write,
        // so this kind is asked for here again.
        if (f.art() == Datenbankfehler::Art::Belegt)
            return abweisen(belegtText(z));
        return abweisen(dateiText(z)
                        + QStringLiteral(" konnte nicht auf den aktuellen Stand gebracht werden "
                                         "und bleibt unverändert.\n\n")
                        + f.text());
    }

    // A separate block, because an error from here on means unreadable parameters and no longer a
    // failed upgrade, and the operator is told so.
    try {
        switch (befund) {
        case Dateibefund::Fremd:
            return abweisen(dateiText(z) + QStringLiteral(" ist keine ") + Programmtitel
                            + QStringLiteral("- und keine Kandarel-Datei"));
        case Dateibefund::KandarelUnbrauchbar:
            return abweisen(dateiText(z)
                            + QStringLiteral(" ist keine verwendbare Kandarel-Datei (Slalom mit 2 "
                                             "Durchgängen, Teilnehmer ausgelost)"));
        // Shows no message, unlike the refusals; the caller learns the case from the result alone.
        case Dateibefund::OhneParameter:
            // Treated as not open; the next open or the end of the program would release it anyway.
            z.BewerbVerbindung->schliessen();
            z.BewerbVerbindung.reset();
            return Oeffnungsergebnis::OhneParameter;
        case Dateibefund::Team:
        case Dateibefund::PS: {
            const bool team = befund == Dateibefund::Team;
            if (team)
                teamParameterLaden(z, v);
            else
                psParameterLaden(z, v);
            z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
            z.Disziplincode = team ? DisziplincodeTeam : DisziplincodePS;
            z.ZeitIndex = 7;
            z.WechselbuttonAnzeigen = z.WechselbuttonEinstellung;
            break;
        }
        case Dateibefund::Kandarel:
            kandarelParameterLaden(z, v);
            z.Bewerbsart = BewerbsartKDL;
            z.Disziplincode = DisziplincodeKDL;
            z.ZeitIndex = 4;
            // Off whatever WechselbuttonEinstellung says; that setting counts for the two own
            // kinds.
            z.WechselbuttonAnzeigen = false;
            break;
        }
    } catch (const Datenbankfehler&) {
        return abweisen(dateiText(z) + QStringLiteral(" ist fehlerhaft"));
    }
    return Oeffnungsergebnis::Geoeffnet;
}

// An open team file named "Pokal" gives the program title followed by " -- Pokal -- Team-Bewerb".
// With a kind that is none of the three the last part is left out.
QString Fenstertitel(const Torvidazustand& z, bool dateiOffen)
{
    if (!dateiOffen)
        return Programmtitel + Fenstertitelzusatz;
    QString art;
    if (z.Bewerbsart == BewerbsartTeam)
        art = QStringLiteral(" -- Team-Bewerb");
    else if (z.Bewerbsart == BewerbsartPS)
        art = QStringLiteral(" -- Parallel-Slalom");
    else if (z.Bewerbsart == BewerbsartKDL)
        art = QStringLiteral(" -- Kandarel Parallel-Slalom");
    return Programmtitel + QStringLiteral(" -- ") + z.Bewerbsdateiname + art;
}

// ---- New file -------------------------------------------------------------------------------------

QString Vorlagenpfad(const Torvidazustand& z) { return QDir(z.Programmordner).filePath(TemplateDateiname); }

void NeuerBewerbVorgaben(Torvidazustand& z, bool team)
{
    z.Bewerbsbezeichnung.clear();
    z.Veranstaltungsort.clear();
    z.Veranstaltungsdatum.clear();
    z.Auslosungnach = 1;
    // The state holds the penalty as text, the form penaltyLesen delivers too, although the column
    // in the file is a number.
    z.Penaltyzeit = QStringLiteral("0,50");
    z.Ausfahrenbisplatz = 4;
    z.Logo3Ausgeben = false;
    z.Logo3Hoehe = 10;
    if (team) {
        z.Startnummernvergabe = 1;
        z.Startreihenfolge = 1;
        z.Anzahlstarter = 4;
        // One entry per place in the team; Anzahlstarter is 4, so the fifth holds 0.
        z.Geschlecht = {1, 2, 1, 2, 0};
        z.Teampunkteherren = 2;
        z.Teampunktedamen = 2;
        z.Punktgleichheit = 1;
    } else {
        z.Durchgaenge = 2;
        z.Moduszeiterfassung = QStringLiteral("L");
        z.LaufDG1 = QStringLiteral("k");
    }
}

// ---- Closing --------------------------------------------------------------------------------------

void VerbindungTrennen(Torvidazustand& z)
{
    // The test allows a call without an open file, and a second call after the first has emptied
    // the pointer.
    if (z.BewerbVerbindung)
        z.BewerbVerbindung->schliessen();
    z.BewerbVerbindung.reset();
}

// Touches counters and two flags only. Connection, kind and parameters stay as they are, so
// closing a file needs VerbindungTrennen as well.
void DatenstandZuruecksetzen(Torvidazustand& z)
{
    z.AnzahlGruppen = 0;
    z.AnzahlGruppenMitTeams = 0;
    z.AnzahlGruppenMitTeilnehmern = 0;
    z.AnzahlTeams = 0;
    z.AnzahlBewerbsteilnehmer = 0;
    z.AnzahlZeiten = 0;
    z.StartnummernVorhanden = false;
    z.WiederVerbinden = false;
}

QString Hilfsdateipfad(const Torvidazustand& z) { return QDir(z.Programmordner).filePath(HilfsdateiKompaktierung); }

bool Kompaktieren(const QString& dateipfad, const QString& hilfsdatei, const Kompaktierungsbeobachter& beobachter)
{
    // The observer may be left out, and calling an empty std::function would throw.
    auto melden = [&beobachter](Kompaktierungsschritt s) {
        if (beobachter)
            beobachter(s);
    };
    // Has to precede the link's resolution, since canonicalFilePath returns an empty string for a
    // file that does not exist.
    if (dateipfad.isEmpty() || !QFileInfo::exists(dateipfad))
        return false;
    // Reached through a link, the file it points to is compacted; the link stays.
    const QString datei = QFileInfo(dateipfad).canonicalFilePath();
    // Each compaction has a help file of its own beside the named one: two programs from one folder
    // closing two files at once never write one's content into the other's file.
    Hilfsdatei::ResteEntfernen(hilfsdatei);
    // Another program still at work on the file compacts it when it closes it last.
    if (DateiGeoeffnet(datei))
        return false;
    const Hilfsdatei hilfe(hilfsdatei);
    if (!hilfe.angelegt())
        return false;
    melden(Kompaktierungsschritt::Begonnen);

    try {
        auto v = Verbindung::oeffnen(datei);
        // Writes a compact copy and leaves the source unchanged. SQLite accepts only a target that
        // is missing or empty, so nothing may be written to the help file before this.
        v->ausfuehren(QStringLiteral("vacuum into ?"), {hilfe.pfad()});
        melden(Kompaktierungsschritt::HilfsdateiGeschrieben);
        // Checked and written back through one connection: what is written is what was checked.
        const auto kopie = Verbindung::lesendOeffnen(hilfe.pfad());
        // For a sound database SQLite answers with the single word ok, otherwise with descriptions
        // of what it found. The throw leads to the catch below before anything is written back.
        if (kopie->wert(QStringLiteral("pragma quick_check")).alsText() != QLatin1String("ok"))
            throw Datenbankfehler(Datenbankfehler::Art::KeineDatenbank, QStringLiteral("Hilfsdatei fehlerhaft"));
        melden(Kompaktierungsschritt::HilfsdateiGeprueft);
        // Written back into the file itself, not put in its place: the file stays the same file,
        // and what this station and the other keep for it stays its own. Should another connection
        // have written since the help file was made, nothing is written.
        if (!v->inhaltUebernehmen(*kopie, [&] { melden(Kompaktierungsschritt::Zurueckschreiben); }))
            return false;
        melden(Kompaktierungsschritt::Zurueckgeschrieben);
        return true;
    } catch (const Datenbankfehler&) {
        return false;
    }
}

// ---- Deleting all participants --------------------------------------------------------------------

void AlleTeilnehmerLoeschen(Verbindung& v, bool team)
{
    // The kind picks which table of times is emptied; the other kind's table, the groups and the
    // teams are left alone. Without the transaction a failing second delete would leave
    // participants whose times are gone.
    Transaktion t(v);
    v.ausfuehren(team ? QStringLiteral("delete from teamzeiten") : QStringLiteral("delete from pszeiten"));
    v.ausfuehren(QStringLiteral("delete from teilnehmer"));
    t.bestaetigen();
}
