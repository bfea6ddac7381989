/*
 * Describes the program's own tables as data and makes SQL from the description. The list is built
 * once and serves new files, the upgrade of older ones and the rebuild of single tables, so a
 * change to a column's type here reaches all three. Columns carry the schema version they came
 * with, and indexes can be marked as mere access paths that are added to a file later. The
 * functions at the end hold the rules for participant ids, imported start numbers and Kandarel
 * times.
 */
#include "app/bewerbsschema.h"

#include <cmath>
#include <stdexcept>

namespace {

// Stored with a collation every SQLite tool knows; the program's statements ask for DEUTSCH where
// German comparison or order matters.
const QString Text = QStringLiteral("text collate NOCASE");
const QString Ganz = QStringLiteral("integer");
// For columns where a value left out has to read as 0 and not as null. SQLite applies the default
// to existing rows too when such a column is added, as with teamnr.
const QString GanzNull = QStringLiteral("integer default 0");
const QString Dezimal = QStringLiteral("real");
const QString Wahr = QStringLiteral("integer"); // truth value: 1 yes, 0 no

// The number ab is the schema version that introduced the column, 0 for one that was there from
// the start; TabelleErzeugenSql filters by it.
Spaltendefinition sp(const char* name, const QString& typ, int ab = 0) { return {QString::fromLatin1(name), typ, ab}; }

// The four columns that name a race, common to the two race tables and the two tables of times.
// They must match the columns in Rennschluessel below.
std::vector<Spaltendefinition> rennschluessel()
{
    return {sp("id_gruppe", Ganz), sp("rundederletzten", Ganz), sp("umplatz", Ganz), sp("rennen", Ganz)};
}

// An index for the look-ups by group and heat, which would otherwise scan the whole table once per
// group or heat. Files of earlier builds gain it when they are opened.
Indexdefinition zugriffsindex(const char* name, const char* tabelle, const char* spalten)
{
    // For teilnehmer_team this gives "create index if not exists teilnehmer_team on teilnehmer
    // (id_team)". The closing true marks the index for ZugriffsindizesHerstellen.
    return {QString::fromLatin1(name),
            QStringLiteral("create index if not exists %1 on %2 (%3)")
                .arg(QString::fromLatin1(name), QString::fromLatin1(tabelle), QString::fromLatin1(spalten)),
            DBVersionSollWert, true};
}

const QString Rennschluessel = QStringLiteral("primary key (id_gruppe, rundederletzten, umplatz, rennen)");

std::vector<Tabellendefinition> tabellenErzeugen()
{
    // The parts of an entry are name, columns, table key, indexes and triggers, in this order;
    // empty braces mean none.
    std::vector<Tabellendefinition> t;

    t.push_back({QStringLiteral("version"), {sp("version", QStringLiteral("integer not null"))}, {}, {}, {}});

    t.push_back({QStringLiteral("teambewerb"),
                 {sp("bewerbsbezeichnung", Text),  sp("veranstaltungsort", Text),     sp("veranstaltungsdatum", Text),
                  sp("startnummernvergabe", Ganz), sp("startreihenfolge", Ganz),      sp("anzahlstarter", Ganz),
                  sp("geschlecht1", Ganz),         sp("geschlecht2", Ganz),           sp("geschlecht3", Ganz),
                  sp("geschlecht4", Ganz),         sp("geschlecht5", Ganz),           sp("auslosungnach", Ganz),
                  sp("teampunkteherren", Ganz),    sp("teampunktedamen", Ganz),       sp("punktgleichheit", Ganz),
                  sp("penaltyzeit", Dezimal),      sp("ausfahrenbisplatz", Ganz),     sp("logo3ausgeben", Wahr),
                  sp("logo3hoehe", Ganz),          sp("gesamtzahlheats", GanzNull, 5)},
                 {},
                 {},
                 {}});

    t.push_back({QStringLiteral("psbewerb"),
                 {sp("bewerbsbezeichnung", Text), sp("veranstaltungsort", Text), sp("veranstaltungsdatum", Text),
                  sp("durchgaenge", Ganz), sp("auslosungnach", Ganz), sp("laufdg1", Text, 3),
                  sp("penaltyzeit", Dezimal), sp("ausfahrenbisplatz", Ganz), sp("logo3ausgeben", Wahr),
                  sp("logo3hoehe", Ganz), sp("moduszeiterfassung", Text, 5), sp("gesamtzahlheats", GanzNull, 5)},
                 {},
                 {},
                 {}});

    t.push_back({QStringLiteral("gruppen"),
                 {sp("id_gruppe", QStringLiteral("integer primary key")), sp("gruppenname", Text), sp("sort", Ganz),
                  sp("startnr_ab", Ganz, 2)},
                 {},
                 {},
                 {}});

    t.push_back({QStringLiteral("teams"),
                 {sp("id_gruppe", GanzNull), sp("id_team", QStringLiteral("integer primary key")), sp("teamname", Text),
                  sp("aktplatz", Ganz), sp("teamnr", GanzNull, 4)},
                 {},
                 {},
                 {}});

    // The index startnr_import must stay first in its list, because BewerbsschemaAktualisieren
    // fetches it by position 0. With autoincrement SQLite assigns ids above the highest one ever
    // stored, so a deleted participant's id does not come back that way.
    t.push_back(
        {QStringLiteral("teilnehmer"),
         {sp("id_teilnehmer", QStringLiteral("integer primary key autoincrement")), sp("id_gruppe", GanzNull),
          sp("id_team", GanzNull), sp("nachname", Text), sp("vorname", Text), sp("geschlecht", Text),
          sp("jahrgang", Ganz), sp("verein", Text), sp("verband", Text), sp("code", Text), sp("punkte", Dezimal),
          sp("qualizeit", Dezimal), sp("startnr", Ganz), sp("startnr_import", Ganz, 2), sp("nr_im_team", Ganz, 4)},
         {},
         // "none" may be null or 0; only real numbers must be unique
         {{QStringLiteral("startnr_import"),
           QStringLiteral("create unique index startnr_import on teilnehmer (startnr_import asc) "
                          "where startnr_import <> 0"),
           2},
          zugriffsindex("teilnehmer_gruppe", "teilnehmer", "id_gruppe"),
          zugriffsindex("teilnehmer_team", "teilnehmer", "id_team")},
         {TeilnehmerIdSperreSql()}});

    {
        std::vector<Spaltendefinition> s = rennschluessel();
        s.push_back(sp("lauf", Text));
        // The first digit is the team and the second the place: id_teilnehmer23 is place 3 of team
        // 2. Each team adds 8 columns, which with the key, lauf and sieger makes 22.
        for (int team = 1; team <= 2; ++team) {
            s.push_back({QStringLiteral("id_team%1").arg(team), Ganz, 0});
            for (int paar = 1; paar <= 5; ++paar)
                s.push_back({QStringLiteral("id_teilnehmer%1%2").arg(team).arg(paar), GanzNull, 0});
            s.push_back({QStringLiteral("zeitsumme%1").arg(team), Dezimal, 0});
            s.push_back({QStringLiteral("punktsumme%1").arg(team), Ganz, 0});
        }
        s.push_back(sp("sieger", GanzNull));
        t.push_back({QStringLiteral("teamaufstellung"), s, Rennschluessel, {}, {}});
    }

    {
        std::vector<Spaltendefinition> s = rennschluessel();
        for (const char* n : {"id_team", "id_teilnehmer", "ergcode"})
            s.push_back(sp(n, Ganz));
        s.push_back(sp("zeit", Dezimal));
        s.push_back(sp("zeit_el", Dezimal));
        s.push_back(sp("punkt", Ganz));
        // No table key here, as a race may have several rows of times; the index over the same
        // four columns finds them without demanding that they be unique.
        t.push_back({QStringLiteral("teamzeiten"),
                     s,
                     {},
                     {zugriffsindex("teamzeiten_rennen", "teamzeiten", "id_gruppe, rundederletzten, umplatz, rennen")},
                     {}});
    }

    {
        std::vector<Spaltendefinition> s = rennschluessel();
        s.push_back(sp("lauf", Text));
        s.push_back(sp("id_teilnehmer1", Ganz));
        s.push_back(sp("id_teilnehmer2", Ganz));
        s.push_back(sp("sieger", GanzNull));
        t.push_back({QStringLiteral("psheats"), s, Rennschluessel, {}, {}});
    }

    {
        std::vector<Spaltendefinition> s = rennschluessel();
        for (const char* n : {"durchgang", "id_teilnehmer", "ergcode"})
            s.push_back(sp(n, Ganz));
        s.push_back(sp("zeit", Dezimal));
        s.push_back(sp("zeit_el", Dezimal));
        t.push_back({QStringLiteral("pszeiten"),
                     s,
                     {},
                     {zugriffsindex("pszeiten_heat", "pszeiten",
                                    "id_gruppe, rundederletzten, umplatz, rennen, durchgang, id_teilnehmer")},
                     {}});
    }

    // The key columns compare with NOCASE, so "Huber" and "HUBER" collide in the unique index.
    // NOCASE folds only the letters A to Z: "Müller" and "MÜLLER" stay two entries.
    t.push_back(
        {QStringLiteral("punkteliste"),
         {sp("listenart", Text), sp("code", Text), sp("nachname", Text), sp("vorname", Text), sp("geschlecht", Text),
          sp("jahrgang", Ganz), sp("verein", Text), sp("verband", Text), sp("punkte", Dezimal)},
         {},
         // an index of its own (not a table constraint), so the names-list import can drop it
         {{QStringLiteral("Primarykey"),
           QStringLiteral("create unique index Primarykey on punkteliste (listenart, code, nachname, vorname)"), 0}},
         {}});

    {
        // All columns are text, those with figures such as hdiff and laenge included, so any entry
        // is stored as it was typed.
        std::vector<Spaltendefinition> s;
        for (const char* n : {"veranstalter", "ausrichter", "wertung", "strecke", "start", "ziel", "hdiff", "laenge",
                              "schiedsrichter", "trainervertreter", "rennleiter", "streckenchef", "chefzeitnahme",
                              "torrichterchef", "kurssetzer", "anzahltore", "startzeit", "wetter"})
            s.push_back(sp(n, Text));
        t.push_back({QStringLiteral("listenkopf"), s, {}, {}, {}});
    }
    return t;
}

} // namespace

const std::vector<Tabellendefinition>& EigeneTabellen()
{
    // Built at the first call and kept to the end of the program, so references into the list,
    // such as those EigeneTabelle returns, stay valid.
    static const std::vector<Tabellendefinition> tabellen = tabellenErzeugen();
    return tabellen;
}

// Compares the name exactly, letter case included. XtblUrkunde is not in the list and would throw;
// its statement comes from XtblUrkundeErzeugenSql.
const Tabellendefinition& EigeneTabelle(const QString& name)
{
    for (const auto& t : EigeneTabellen())
        if (t.name == name)
            return t;
    throw std::out_of_range("unbekannte Tabelle " + name.toStdString());
}

// Columns newer than the asked version are left out: teams at version 3 ends with aktplatz, from 4
// on teamnr follows. The table key comes last, as SQL wants constraints after the columns.
QString TabelleErzeugenSql(const Tabellendefinition& t, int version)
{
    QStringList teile;
    for (const auto& s : t.spalten)
        if (s.abVersion <= version)
            teile << s.name + QLatin1Char(' ') + s.typ;
    if (!t.schluessel.isEmpty())
        teile << t.schluessel;
    return QStringLiteral("create table %1 (%2)").arg(t.name, teile.join(QStringLiteral(", ")));
}

// Keeps the auto-number from handing out 999: as soon as 998 is stored, a row 999 is inserted and
// deleted again, which leaves the counter at 999. If a participant 999 already exists the trigger
// stays idle; otherwise its insert would break the primary key.
QString TeilnehmerIdSperreSql()
{
    // An insert within the trigger raises the auto-number's high-water mark of the running statement,
    // so a row that follows in the same statement gets 1000 as well.
    return QStringLiteral(
        "create trigger if not exists teilnehmer_id_ohne_999 after insert on teilnehmer "
        "when new.id_teilnehmer = 998 and not exists (select 1 from teilnehmer where id_teilnehmer = 999) "
        "begin "
        "insert into teilnehmer (id_teilnehmer) values (999); "
        "delete from teilnehmer where id_teilnehmer = 999; "
        "end");
}

// Meant for a file without these tables, as "create table" fails on an existing one and the
// transaction takes everything back. The version row makes the next opening skip the upgrade.
void BewerbsschemaAnlegen(Verbindung& v)
{
    Transaktion t(v);
    for (const auto& tab : EigeneTabellen()) {
        v.ausfuehren(TabelleErzeugenSql(tab));
        for (const auto& i : tab.indizes)
            v.ausfuehren(i.sql);
        for (const auto& tr : tab.trigger)
            v.ausfuehren(tr);
    }
    v.ausfuehren(QStringLiteral("insert into version (version) values (?)"), {DBVersionSollWert});
    t.bestaetigen();
}

// Missing indexes are collected first, so a file that has them all is only read and no transaction
// starts. Tables the file lacks are passed over, since an index on them would fail. Indexes not
// marked zugriff are left out; Primarykey, for one, may be dropped on purpose by the import.
bool ZugriffsindizesHerstellen(Verbindung& v)
{
    const QStringList tabellen = v.tabellen();
    QStringList fehlend;
    for (const auto& tab : EigeneTabellen()) {
        if (!tabellen.contains(tab.name))
            continue;
        for (const auto& i : tab.indizes)
            if (i.zugriff
                && v.lesen(QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ?"), {i.name})
                       .leer())
                fehlend << i.sql;
    }
    if (fehlend.isEmpty())
        return false;
    Transaktion t(v);
    for (const QString& sql : fehlend)
        v.ausfuehren(sql);
    t.bestaetigen();
    return true;
}

QString XtblUrkundeErzeugenSql()
{
    return QStringLiteral("create table XtblUrkunde (Disziplin integer not null, id integer not null, "
                          "TxText text collate NOCASE not null, TxFont text collate NOCASE not null, "
                          "TxAlign integer not null, TxVpos integer not null, TxHpos integer not null, "
                          "primary key (Disziplin, id))");
}

// One above the highest id, stepping over GesperrteTeilnehmerId: 40 gives 41, and an empty table
// gives 1. Nothing is reserved, so the row must be inserted before the next call or the same id
// comes again.
int NeueTeilnehmerId(Verbindung& v)
{
    int id = v.wert(QStringLiteral("select max(id_teilnehmer) from teilnehmer")).alsInt() + 1;
    if (id == GesperrteTeilnehmerId)
        ++id;
    return id;
}

// Zero and negative numbers become null, which the unique index on startnr_import accepts any
// number of times.
Wert StartnrImportWert(int startnr) { return startnr > 0 ? Wert(startnr) : Wert(); }

// Rounds instead of cutting off, because the product of two doubles can fall just short of a whole
// number: 4531.9999 must give 4532, not 4531.
int KandarelHundertstel(const Wert& netto)
{
    return static_cast<int>(std::llround(netto.alsDouble() * KandarelHundertstelJeTag));
}

// Goes the other way, but from seconds and not from hundredths, and leaves the quotient unrounded.
double KandarelNetto(double sekunden) { return sekunden / KandarelSekundenJeTag; }
