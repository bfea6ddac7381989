/*
 * Builds SQLite files with chosen tables, versions and rows, and offers helpers to read, compare
 * and alter them. EigeneDateiAnlegen creates the schema, the parameter functions add the settings
 * row through zeileEinfuegen, and the builders for racers and groups reopen such a file and insert
 * on top. The order matters: their updates of psbewerb and teambewerb need the parameter row to be
 * there already. Builders that return a path hold their connection only until they return, so a
 * test opens its own. AbgebrochenAendern stands apart, as it works in a forked child that kills
 * itself inside a transaction.
 */
#include "tests/hilfe/bewerbsdateien.h"

#include "app/bewerbsschema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <csignal>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A team table whose name is not listed here would be created even with teamTabellen switched off.
bool istTeamTabelle(const QString& n)
{
    return n == QLatin1String("teambewerb") || n == QLatin1String("teams") || n == QLatin1String("teamaufstellung")
           || n == QLatin1String("teamzeiten");
}

bool istPSTabelle(const QString& n)
{
    return n == QLatin1String("psbewerb") || n == QLatin1String("psheats") || n == QLatin1String("pszeiten");
}

// The column list comes from the schema and not from `werte`: surplus keys are ignored, while a
// schema column without a value throws. A column added to the schema therefore needs an entry in
// the maps of the callers below. The keys must match in case too, since the lookup compares
// QStrings.
void zeileEinfuegen(Verbindung& v, const QString& tabelle, int version, const std::map<QString, Wert>& werte)
{
    QStringList spalten, platz;
    Werte w;
    for (const auto& s : EigeneTabelle(tabelle).spalten) {
        // This comes before the lookup, so a column from version 5 needs no value when version 4
        // is written.
        if (s.abVersion > version)
            continue;
        auto it = werte.find(s.name);
        if (it == werte.end())
            throw std::logic_error("kein Testwert für " + s.name.toStdString());
        spalten << s.name;
        platz << QStringLiteral("?");
        w.push_back(it->second);
    }
    // Names cannot be bound in SQL, so they go into the text. spalten, platz and w grow together
    // in the loop, which keeps each ? matched with its value.
    v.ausfuehren(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(tabelle, spalten.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                 w);
}

// The tables and the row both take their default version from the header; the two defaults must
// stay equal, or the row would name columns the file lacks or leave some out.
QString dateiMitParameter(const QString& ordner, const QString& name, bool team)
{
    const QString pfad = QDir(ordner).filePath(name + QStringLiteral(".mdb"));
    EigeneDateiAnlegen(pfad);
    auto v = Verbindung::oeffnen(pfad);
    team ? TeamParameterEinfuegen(*v) : PSParameterEinfuegen(*v);
    return pfad;
}

} // namespace

// With the default options the file holds the tables of both kinds. What makes it a team or a
// parallel slalom file is only which parameter row is added later.
QString EigeneDateiAnlegen(const QString& pfad, const EigeneDateiOptionen& o)
{
    auto v = Verbindung::anlegen(pfad);
    Transaktion t(*v);
    for (const auto& tab : EigeneTabellen()) {
        if ((tab.name == QLatin1String("version") && o.version < 1) || (istTeamTabelle(tab.name) && !o.teamTabellen)
            || (istPSTabelle(tab.name) && !o.psTabellen) || (tab.name == QLatin1String("listenkopf") && !o.listenkopf))
            continue;
        v->ausfuehren(TabelleErzeugenSql(tab, o.version));
        for (const auto& i : tab.indizes)
            if (i.abVersion <= o.version)
                v->ausfuehren(i.sql);
        // Triggers have no version check, unlike the indexes above: they come with their table at
        // every version.
        for (const auto& tr : tab.trigger)
            v->ausfuehren(tr);
    }
    // versionszeile lets the row disagree with the schema: version 3 with versionszeile 9 gives
    // the tables of 3 and a row that says 9. At version 0 the table was skipped above, so there is
    // nothing to insert into.
    if (o.version >= 1)
        v->ausfuehren(QStringLiteral("insert into version (version) values (?)"),
                      {o.versionszeile >= 0 ? o.versionszeile : o.version});
    t.bestaetigen();
    return pfad;
}

void TeamParameterEinfuegen(Verbindung& v, int version)
{
    zeileEinfuegen(v, QStringLiteral("teambewerb"), version,
                   {{"bewerbsbezeichnung", "Testbewerb"},
                    {"veranstaltungsort", "Testort"},
                    {"veranstaltungsdatum", "01.02.2025"},
                    {"startnummernvergabe", 1},
                    {"startreihenfolge", 1},
                    {"anzahlstarter", 4},
                    {"geschlecht1", 1},
                    {"geschlecht2", 2},
                    {"geschlecht3", 1},
                    {"geschlecht4", 2},
                    {"geschlecht5", 0},
                    {"auslosungnach", 1},
                    {"teampunkteherren", 2},
                    {"teampunktedamen", 2},
                    {"punktgleichheit", 1},
                    {"penaltyzeit", 0.5},
                    {"ausfahrenbisplatz", 4},
                    {"logo3ausgeben", 0},
                    {"logo3hoehe", 10},
                    {"gesamtzahlheats", 0}});
}

// PSFeldAnlegen and PSGruppenAnlegen start from these values, so a change here reaches their files
// wherever their own update leaves the column alone.
void PSParameterEinfuegen(Verbindung& v, int version)
{
    zeileEinfuegen(v, QStringLiteral("psbewerb"), version,
                   {{"bewerbsbezeichnung", "Testbewerb"},
                    {"veranstaltungsort", "Testort"},
                    {"veranstaltungsdatum", "01.02.2025"},
                    {"durchgaenge", 2},
                    {"auslosungnach", 1},
                    {"laufdg1", "k"},
                    {"penaltyzeit", 0.5},
                    {"ausfahrenbisplatz", 4},
                    {"logo3ausgeben", 0},
                    {"logo3hoehe", 10},
                    {"moduszeiterfassung", "L"},
                    {"gesamtzahlheats", 0}});
}

QString TeamDateiAnlegen(const QString& ordner, const QString& name) { return dateiMitParameter(ordner, name, true); }
QString PSDateiAnlegen(const QString& ordner, const QString& name) { return dateiMitParameter(ordner, name, false); }

// `parameter` goes into the statement as it stands, for example "durchgaenge=?" with {1} in
// `werte`. It must not be empty, as the update would then be a syntax error. There is no where
// clause because psbewerb holds just the one row from PSDateiAnlegen.
QString PSFeldAnlegen(const QString& ordner, int laeufer, const QString& parameter, const Werte& werte,
                      const QString& name)
{
    const QString pfad = PSDateiAnlegen(ordner, name);
    auto v = Verbindung::oeffnen(pfad);
    Transaktion t(*v);
    v->ausfuehren(QStringLiteral("update psbewerb set ") + parameter, werte);
    for (int i = 1; i <= laeufer; ++i)
        v->ausfuehren("insert into teilnehmer (nachname,vorname,id_gruppe,punkte) values (?,'Max',0,?)",
                      {QStringLiteral("Läufer%1").arg(i), i});
    t.bestaetigen();
    return pfad;
}

namespace {

// The number serves as id, as sort value and in the name, so callers can refer to a group by g
// without asking for the last id. "Gruppe %1" becomes "Gruppe 3" for g = 3; without a %1, Qt warns
// and all groups get the same name.
void gruppeAnlegen(Verbindung& v, int g, const QString& gruppenname)
{
    v.ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort,startnr_ab) values (?,?,?,0)",
                 {g, gruppenname.arg(g), g});
}

} // namespace

// `teams` may be at most 8, the number of names in the array. No transaction is opened here, so
// that is left to the caller.
void TeamsEinfuegen(Verbindung& v, int teams, int laeufer)
{
    const char* namen[] = {"Adler", "Bären", "Gämsen", "Luchse", "Dachse", "Eulen", "Füchse", "Hirsche"};
    for (int t = 0; t < teams; ++t) {
        v.ausfuehren("insert into teams (id_gruppe,teamname,teamnr) values (0,?,0)", {namen[t]});
        // Taken before the racers go in, because their inserts would replace the last id with one
        // of teilnehmer.
        const int team = static_cast<int>(v.letzteId());
        // Points are t * 10 + n with t counted from 0, so the third racer of the second team gets
        // 13. They stay distinct for up to ten racers a team; with eleven, the last of the first
        // team and the first of the second would both have 11.
        for (int n = 1; n <= laeufer; ++n)
            v.ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,nr_im_team) "
                         "values (0,?,?,'X',?,?,?)",
                         {team, QString("%1%2").arg(namen[t]).arg(n), n % 2 ? "W" : "M", t * 10 + n, n});
    }
}

// The 32 racers of a group match ausfahrenbisplatz=32; change both together. Points run from 1 to
// 32 in each group anew, so L1-5 and L2-5 both have 5.
QString PSGruppenAnlegen(const QString& ordner, int gruppen, const QString& gruppenname)
{
    const QString pfad = PSDateiAnlegen(ordner);
    auto v = Verbindung::oeffnen(pfad);
    Transaktion t(*v);
    v->ausfuehren("update psbewerb set durchgaenge=1,ausfahrenbisplatz=32,laufdg1='r'");
    for (int g = 1; g <= gruppen; ++g) {
        gruppeAnlegen(*v, g, gruppenname);
        for (int i = 1; i <= 32; ++i)
            v->ausfuehren("insert into teilnehmer (id_gruppe,nachname,vorname,punkte) values (?,?,'Max',?)",
                          {g, QStringLiteral("L%1-%2").arg(g).arg(i), i});
    }
    t.bestaetigen();
    return pfad;
}

// Points are n * 10 + k with n counted from 1: the third racer of team 2 gets 23, in each group
// alike. As k ends at 4, no two racers of one group share a value.
QString TeamGruppenAnlegen(const QString& ordner, int gruppen, int teams, const QString& gruppenname,
                           const std::function<QString(int g, int n, int k)>& name)
{
    const QString pfad = TeamDateiAnlegen(ordner);
    auto v = Verbindung::oeffnen(pfad);
    Transaktion t(*v);
    v->ausfuehren("update teambewerb set startnummernvergabe=6,ausfahrenbisplatz=?", {teams});
    for (int g = 1; g <= gruppen; ++g) {
        gruppeAnlegen(*v, g, gruppenname);
        for (int n = 1; n <= teams; ++n) {
            v->ausfuehren("insert into teams (id_gruppe,teamname,teamnr) values (?,?,0)",
                          {g, QStringLiteral("T%1-%2").arg(g).arg(n)});
            const auto team = v->letzteId();
            for (int k = 1; k <= 4; ++k) {
                // Calling an empty std::function throws, hence the test. An empty string from
                // `name` also falls back to the pattern, so a test can name a few racers and leave
                // the rest.
                const QString eigener = name ? name(g, n, k) : QString();
                v->ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,"
                              "nr_im_team) values (?,?,?,'X',?,?,?)",
                              {g, team, !eigener.isEmpty() ? eigener : QStringLiteral("L%1-%2-%3").arg(g).arg(n).arg(k),
                               k % 2 ? "W" : "M", n * 10 + k, k});
            }
        }
    }
    t.bestaetigen();
    return pfad;
}

// tblZeit, tblKategorie, tblKlasse and tblGruppe are created but stay empty, so klasse 1 of the
// racers refers to no row until a test adds one.
QString KandarelDateiAnlegen(const QString& pfad, const KandarelOptionen& o)
{
    auto v = Verbindung::anlegen(pfad);
    Transaktion t(*v);
    QString teilnehmerSpalten = QStringLiteral(
        "id integer primary key, code text, sex text, nachname text, vorname text, verein text, nation text, "
        "jahrgang integer, klasse integer, svid integer, slaktiv integer, startnrsl integer");
    // "sl" is absent here because startnrsl already stands in the fixed part above, and a column
    // declared twice makes the create fail. The points columns below have no such entry, so their
    // list includes it.
    for (const char* endung : {"dh", "sg", "gs", "ks", "ps"})
        teilnehmerSpalten += QStringLiteral(", startnr%1 integer").arg(QLatin1String(endung));
    for (const char* endung : {"dh", "sg", "gs", "sl", "ks", "ps"})
        teilnehmerSpalten += QStringLiteral(", pkte%1 real").arg(QLatin1String(endung));
    for (const QString& sql : {
             QStringLiteral("create table tblBewerb (ort text, typ integer)"),
             QStringLiteral("create table tblDisziplin (dtyp integer, durchgaenge integer, aktiv integer, "
                            "bewerbsbezeichnung text, datum_rangliste text)"),
             QStringLiteral("create table tblDisziplinTypen (dtyp integer, dname text)"),
             QStringLiteral("create table tblTeilnehmer (") + teilnehmerSpalten + QLatin1Char(')'),
             QStringLiteral("create table tblZeit (teilnehmer integer, disziplin integer, durchgang integer, "
                            "ergcode integer, netto real)"),
             QStringLiteral("create table tblKategorie (kat text, kname text, sortpos integer)"),
             QStringLiteral("create table tblKlasse (id integer, klname text, gruppe integer, sortpos integer)"),
             QStringLiteral("create table tblGruppe (id integer, grpname text, sortpos integer)"),
             QStringLiteral("create table tblVersion (version integer)"),
         })
        v->ausfuehren(sql);
    v->ausfuehren(QStringLiteral("insert into tblVersion (version) values (15)"));
    const char* typen[][2] = {{"1", "Abfahrt"}, {"2", "Super-G"},     {"4", "Riesenslalom"},
                              {"3", "Slalom"},  {"5", "K.O.-Slalom"}, {"6", "Parallelslalom"}};
    for (const auto& ty : typen)
        v->ausfuehren(QStringLiteral("insert into tblDisziplinTypen (dtyp, dname) values (?, ?)"),
                      {QString::fromLatin1(ty[0]).toInt(), ty[1]});
    if (o.bewerbZeile)
        v->ausfuehren(QStringLiteral("insert into tblBewerb (ort, typ) values (?, 1)"), {o.ort});
    // Written whatever the options say: with slalom off, tblDisziplin still has this one row of
    // dtyp 4.
    v->ausfuehren(QStringLiteral("insert into tblDisziplin (dtyp, durchgaenge, aktiv, bewerbsbezeichnung, "
                                 "datum_rangliste) values (4, 1, 1, 'Riesentorlauf', ?)"),
                  {o.datum});
    if (o.slalom)
        v->ausfuehren(QStringLiteral("insert into tblDisziplin (dtyp, durchgaenge, aktiv, bewerbsbezeichnung, "
                                     "datum_rangliste) values (3, ?, 1, ?, ?)"),
                      {o.slalomDurchgaenge, o.bezeichnung, o.datum});
    int id = 0;
    for (int i = 1; i <= o.gezogeneTeilnehmer + o.ungezogeneTeilnehmer; ++i) {
        // Drawn racers come first: with 4 drawn and 2 undrawn, ids 1 to 6 arise, and 5 and 6 get a
        // null start number.
        const bool gezogen = i <= o.gezogeneTeilnehmer;
        // ++id relies on the braces: a braced list is evaluated from left to right, so the later
        // uses see the new id. As plain function arguments the order would be open.
        v->ausfuehren(
            QStringLiteral("insert into tblTeilnehmer (id, code, sex, nachname, vorname, verein, nation, "
                           "jahrgang, klasse, svid, slaktiv, startnrsl) "
                           "values (?, ?, 'M', ?, 'Max', 'SC Test', 'AUT', 2000, 1, 0, 1, ?)"),
            {++id, QStringLiteral("C%1").arg(id), QStringLiteral("Läufer%1").arg(id), gezogen ? Wert(i) : Wert()});
    }
    t.bestaetigen();
    return pfad;
}

QString JetDateiAnlegen(const QString& pfad)
{
    QByteArray kopf(2048, '\0');
    kopf[1] = 0x01;
    // The length is given because the literal contains a zero byte. Sixteen bytes replace sixteen,
    // so the header keeps its 2048 bytes.
    kopf.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(kopf) != kopf.size())
        throw std::runtime_error("Jet-Testdatei nicht geschrieben");
    return pfad;
}

QString TextdateiAnlegen(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        throw std::runtime_error("Testdatei nicht geschrieben");
    return pfad;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray DateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// sqlite3_exec runs the statements in turn and stops at the first error; the earlier ones keep
// their effect unless a transaction encloses them.
void SkriptAusfuehren(Verbindung& v, const QString& sql)
{
    char* meldung = nullptr;
    if (sqlite3_exec(v.db().getHandle(), sql.toUtf8().constData(), nullptr, nullptr, &meldung) != SQLITE_OK) {
        // The message is copied first, since SQLite allocated it and it is gone after the free.
        const QString text = QString::fromUtf8(meldung ? meldung : "?");
        sqlite3_free(meldung);
        throw Datenbankfehler(Datenbankfehler::Art::Sql, text, sql);
    }
}

bool SpalteVorhanden(Verbindung& v, const QString& tabelle, const QString& spalte)
{
    return v.wert(QStringLiteral("select count(*) from pragma_table_info(?) where lower(name) = lower(?)"),
                  {tabelle, spalte})
               .alsInt()
           > 0;
}

// Hidden files count, subfolders do not. A journal or log left beside a database gets its own
// entry, so comparing two maps also shows added and removed files.
std::map<QString, QString> Pruefsummen(const QString& ordner)
{
    std::map<QString, QString> r;
    for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::Hidden))
        r[name] = QString::fromLatin1(
            QCryptographicHash::hash(DateiInhalt(QDir(ordner).filePath(name)), QCryptographicHash::Sha256).toHex());
    return r;
}

bool AbgebrochenAendern(const QString& pfad, const Abbruch& abbruch)
{
    const pid_t kind = fork();
    if (kind < 0)
        return false;
    if (kind == 0) {
        try {
            // Opened only after the fork, because an SQLite connection must not be carried into a
            // child process.
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren(QStringLiteral("pragma cache_size = 10"));
            if (abbruch.wal) {
                v->ausfuehren(QStringLiteral("pragma journal_mode = wal"));
                // Without automatic checkpoints the committed pages stay in the log instead of
                // moving into the database file.
                v->ausfuehren(QStringLiteral("pragma wal_autocheckpoint = 0"));
            }
            if (abbruch.gespeichert) {
                Transaktion t(*v);
                abbruch.gespeichert(*v);
                t.bestaetigen();
            }
            // SIGKILL runs no destructors, so neither this transaction nor the connection can tidy
            // up, and the files stay as they are at that moment.
            Transaktion t(*v);
            if (abbruch.abgebrochen)
                abbruch.abgebrochen(*v);
            ::kill(::getpid(), SIGKILL);
        } catch (...) {
        }
        // Reached only after an exception. _exit skips the exit handlers and buffered output
        // inherited from the test process, and the normal exit makes the parent return false.
        _exit(1);
    }
    int status = 0;
    return waitpid(kind, &status, 0) == kind && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
