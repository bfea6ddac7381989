/*
 * Exercises the SQLite layer on real files in temporary folders: values and statements, German
 * text comparison, transactions, kept statements, and opening files that are foreign, protected,
 * damaged or left in mid-change. One fixture gives its tests an open connection to a new table,
 * another wraps a failing store step, and the remaining tests build their own files. Several tests
 * use a second connection, thread or process, so the order in which locks are taken and released
 * is part of what they check. Tests that need special rights on the file system skip themselves
 * where these are not available.
 */
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/qtausgabe.h"
#include "tests/hilfe/schreibschutz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives each test a new file with an empty table t and an open connection. The name column carries
// the DEUTSCH collation, so comparisons, sorting and indexes on it follow the German rules without
// naming them in the query.
class DatenbankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        v = Verbindung::anlegen(dir.filePath(QStringLiteral("t.mdb")));
        v->ausfuehren(QStringLiteral("create table t (id integer primary key, name text collate DEUTSCH, "
                                     "zahl integer, wert real)"));
    }
    // Collects the first column of each row as text, in the order the query delivers, so a test
    // can compare a whole result with one list.
    QStringList namen(const QString& sql, const Werte& w = {})
    {
        QStringList r;
        for (const Zeile& z : v->lesen(sql, w))
            r << z[0].alsText();
        return r;
    }
    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection lets go of the file before the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<Verbindung> v;
};

TEST_F(DatenbankTest, NullNullUndLeerBleibenUnterscheidbar)
{
    // Three rows to tell apart: all null, then empty text with zeros, then a text full of quotes
    // and a semicolon that must arrive as data because it is bound and not pasted into the SQL.
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"),
                  {1, Wert(), Wert(), Wert()});
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"), {2, "", 0, 0.0});
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"),
                  {3, "O'Brien \"Bob\"; drop table t", 32767, 62.35});
    const Ergebnis e = v->lesen(QStringLiteral("select name, zahl, wert as W from t order by id"));
    ASSERT_EQ(e.anzahl(), 3);
    EXPECT_TRUE(e[0]["name"].istNull());
    EXPECT_TRUE(e[0]["zahl"].istNull());
    // Reading null as a plain number gives 0, the same as a stored 0. Code that must tell them
    // apart has to ask istNull() or alsOptInt().
    EXPECT_EQ(e[0]["zahl"].alsInt(), 0);
    EXPECT_FALSE(e[0]["zahl"].alsOptInt().has_value());
    EXPECT_FALSE(e[1]["name"].istNull());
    EXPECT_TRUE(e[1]["name"].istText());
    EXPECT_EQ(e[1]["zahl"].alsOptInt(), 0);
    EXPECT_EQ(e[2]["name"].alsText(), QStringLiteral("O'Brien \"Bob\"; drop table t"));
    EXPECT_EQ(e[2]["zahl"].alsInt(), 32767);
    EXPECT_DOUBLE_EQ(e[2]["w"].alsDouble(), 62.35); // aliases found without regard to case
    // A query without any row yields a null value, not an error, so the caller cannot tell it from
    // a stored null. An unknown column name, in contrast, throws.
    EXPECT_TRUE(v->wert(QStringLiteral("select name from t where id = ?"), {99}).istNull());
    EXPECT_THROW(e[0]["gibtsnicht"], Datenbankfehler);
}

TEST_F(DatenbankTest, FalscheAufrufeWerdenAbgewiesen)
{
    // Too few or too many values, two statements in one call, plain SQL errors.
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (?)")), Datenbankfehler);
    // Surplus values are refused just like missing ones, so a mismatch between placeholders and
    // list shows up at the call.
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (?)"), {1, 2}), Datenbankfehler);
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (1); delete from t")), Datenbankfehler);
    EXPECT_THROW(v->lesen(QStringLiteral("select * from gibtsnicht")), Datenbankfehler);
    try {
        v->ausfuehren(QStringLiteral("insert into t (id) values (1)"));
        v->ausfuehren(QStringLiteral("insert into t (id) values (1)"));
        FAIL();
    } catch (const Datenbankfehler& f) {
        // A broken constraint is reported as a plain SQL error that keeps the engine's message and
        // the statement that caused it.
        EXPECT_EQ(f.art(), Datenbankfehler::Art::Sql);
        EXPECT_TRUE(f.text().contains(QStringLiteral("UNIQUE")));
        EXPECT_EQ(f.sql(), QStringLiteral("insert into t (id) values (1)"));
    }
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from t")).alsInt(), 1);
}

TEST_F(DatenbankTest, TextvergleichOhneGrossKleinschreibungAuchBeiUmlauten)
{
    // Prepared once and run for each name. Mueller, Muller and Müller are stored side by side to
    // show that an umlaut equals neither its base letter nor its two-letter spelling.
    Befehl ins(*v, QStringLiteral("insert into t (name) values (?)"));
    for (const char* n : {"Müller", "Mueller", "Muller", "Öztürk", "Strauß", "ÆRØ"})
        ins.ausfuehren({n});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name = ?"), {"MÜLLER"}), QStringList{"Müller"});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ? order by name"), {"MÜL%"}),
              QStringList{"Müller"});
    // Here "u" does not match "ü": Mueller and Muller are found, Müller is not.
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ? order by name"), {"mu%"}),
              (QStringList{"Mueller", "Muller"}));
    // The underscore stands for one character, not one byte: it has to cover the "ü", which takes
    // two bytes in UTF-8.
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ?"), {"öZT_RK"}), QStringList{"Öztürk"});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ?"), {"%ß"}), QStringList{"Strauß"});
    EXPECT_EQ(namen(QStringLiteral("select upper(name) from t where name like 'æ%'")), QStringList{"ÆRØ"});
    // In SQL, upper() turns ß into SS, so "öß" becomes "ÖSS" and the text grows by a character.
    EXPECT_EQ(v->wert(QStringLiteral("select upper(?) || lower(?)"), {"öß", "ÄÖÜ"}).alsText(),
              QStringLiteral("ÖSSäöü"));
    // Both spellings in the list match the one stored "Müller", and it is counted once.
    EXPECT_EQ(v->wert(QStringLiteral("select count(distinct name) from t where name in (?, ?)"), {"müller", "MÜLLER"})
                  .alsInt(),
              1);

    // A unique index on such a column refuses what differs only in case.
    v->ausfuehren(QStringLiteral("create unique index namen on t (name)"));
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (name) values ('MÜLLER')")), Datenbankfehler);
}

TEST_F(DatenbankTest, SortierungWieImTelefonbuch)
{
    // Umlauts sort with their base letter, so "Ärger" stands between "adam" and "Mueller" and
    // "über" before "Ulm". Only where the letters are otherwise equal does the umlaut decide:
    // "Muller" comes before "Müller".
    const QStringList erwartet = {"Abel",   "adam", "Ärger",    "Mueller", "Muller", "Müller", "MÜLLER-Lüdenscheidt",
                                  "Oberer", "Öko",  "Strasser", "Strauß",  "über",   "Ulm",    "Zander"};
    QStringList gemischt = erwartet;
    // Reversing the list and swapping two entries makes the insertion order differ from the
    // expected one, so a query that did not sort would be noticed.
    std::reverse(gemischt.begin(), gemischt.end());
    std::swap(gemischt[2], gemischt[9]);
    for (const QString& n : gemischt)
        v->ausfuehren(QStringLiteral("insert into t (name) values (?)"), {n});
    EXPECT_EQ(namen(QStringLiteral("select name from t order by name")), erwartet);
    // Words that differ only in case must compare as exactly 0, because equality and unique
    // indexes use the same collation as sorting.
    EXPECT_EQ(DeutschVergleichen(QStringLiteral("Müller"), QStringLiteral("müLLer")), 0);
    // Compared as A-r against A-s, the first is smaller; by code point "Ä" would come after every
    // plain letter.
    EXPECT_LT(DeutschVergleichen(QStringLiteral("Ärger"), QStringLiteral("Asche")), 0);
}

TEST(WieMuster, Muster)
{
    // The pattern must cover the whole text, so "mül" does not match "Müller". For "abcbc" and
    // "a%bc" the matcher may not settle on the first "bc", since that leaves two letters over; it
    // has to go on to the second. With "!" as escape character, "50!%" means a literal percent
    // sign and so matches "50%" but not "500".
    const struct {
        const char* text;
        const char* muster;
        bool treffer;
    } faelle[] = {
        {"Müller", "MÜL%", true}, {"Müller", "mül", false}, {"Müller", "%LLER", true}, {"Müller", "M_ller", true},
        {"Müller", "%", true},    {"", "%", true},          {"", "_", false},          {"abc", "a%%c", true},
        {"abc", "a%b", false},    {"abcbc", "a%bc", true},  {"50%", "50!%", true},     {"500", "50!%", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(WieMuster(QString::fromUtf8(f.text), QString::fromUtf8(f.muster), QLatin1Char('!')), f.treffer)
            << f.text << " / " << f.muster;
}

TEST_F(DatenbankTest, TransaktionNimmtAllesZurueckWennNichtBestaetigt)
{
    v->ausfuehren(QStringLiteral("insert into t (id, name) values (1, 'vorher')"));
    {
        // The block ends without bestaetigen(), so the destructor rolls back: the deleted row
        // returns and the new one vanishes.
        Transaktion t(*v);
        v->ausfuehren(QStringLiteral("delete from t"));
        v->ausfuehren(QStringLiteral("insert into t (id, name) values (2, 'neu')"));
        EXPECT_TRUE(v->inTransaktion());
    } // not confirmed: as if a later statement had failed
    EXPECT_FALSE(v->inTransaktion());
    EXPECT_EQ(namen(QStringLiteral("select name from t")), QStringList{"vorher"});

    {
        Transaktion aussen(*v);
        v->ausfuehren(QStringLiteral("insert into t (id, name) values (3, 'aussen')"));
        {
            // An inner transaction that is not confirmed undoes only its own work. Row 4
            // disappears, row 3 stays and is stored by the outer one.
            Transaktion innen(*v);
            v->ausfuehren(QStringLiteral("insert into t (id, name) values (4, 'innen')"));
        }
        aussen.bestaetigen();
    }
    EXPECT_EQ(namen(QStringLiteral("select name from t order by id")), (QStringList{"vorher", "aussen"}));
}

// Two stations store at the same moment: the second step waits until the first has committed and
// then reads what it wrote, instead of failing. A step that only reads, or a file opened to read
// (in place or through a private copy), takes no write lock.
TEST_F(DatenbankTest, ZweiteStationWartetAufDenSchrittDerErsten)
{
    // The counter shows a lost update: if both stations read 0, both would store 1. Only when the
    // second reads after the first has committed does the value reach 2.
    v->ausfuehren(QStringLiteral("insert into t (id, zahl) values (1, 0)"));
    auto zweite = Verbindung::oeffnen(v->pfad());
    // Held in an optional so the test can end the transaction at a chosen moment instead of at the
    // end of a block.
    std::optional<Transaktion> erste(std::in_place, *v);
    v->ausfuehren(QStringLiteral("update t set zahl=zahl+1 where id=1"));

    std::atomic<bool> gelesen{false};
    std::thread station([&] {
        // An exception that leaves a thread function ends the whole program, so a failure is
        // caught here and recorded as a test failure.
        try {
            // The wait has to happen here, when the transaction starts. If the lock were taken
            // only at the update, the value read before it could already be out of date.
            Transaktion t(*zweite);
            const int64_t zahl = zweite->wert(QStringLiteral("select zahl from t where id=1")).alsInt();
            gelesen = true;
            zweite->ausfuehren(QStringLiteral("update t set zahl=? where id=1"), {zahl + 1});
            t.bestaetigen();
        } catch (const Datenbankfehler& f) {
            ADD_FAILURE() << f.what();
        }
    });
    {
        Transaktion lesen(*v, Transaktion::Absicht::Lesen); // nested: changes nothing
        // Gives the other thread time to reach its wait. A slow machine cannot make the check
        // fail, because the flag may only be set after the commit below.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(gelesen);
    }
    erste->bestaetigen();
    erste.reset();
    // Joined before the counter is read, so the second station's update is complete by then.
    station.join();
    EXPECT_EQ(v->wert(QStringLiteral("select zahl from t where id=1")).alsInt(), 2);

    auto leser = Verbindung::oeffnen(v->pfad());
    {
        // With an uncommitted 3 pending on the other connection, the reader still gets in and sees
        // the committed 2. The change is then taken back, so the checks that follow also expect 2.
        Transaktion schreiben(*v);
        v->ausfuehren(QStringLiteral("update t set zahl=3 where id=1"));
        Transaktion t(*leser, Transaktion::Absicht::Lesen);
        EXPECT_EQ(leser->wert(QStringLiteral("select zahl from t where id=1")).alsInt(), 2);
        t.bestaetigen();
        schreiben.zuruecknehmen();
    }
    // Starts a transaction with the default intent on a connection opened for reading; it has to
    // work without a write lock. It runs once per journal mode, as the file is read in a different
    // way in each.
    const auto nurLesen = [&] {
        auto l = Verbindung::lesendOeffnen(v->pfad());
        Transaktion t(*l);
        EXPECT_EQ(l->wert(QStringLiteral("select zahl from t where id=1")).alsInt(), 2);
        t.bestaetigen();
    };
    nurLesen();
    v->ausfuehren(QStringLiteral("pragma journal_mode=wal")); // read through a copy from now on
    nurLesen();
}

// Statements with values are kept for their next use: between uses none may hold a read open, a
// failed one must work again, and a changed table is seen.
TEST_F(DatenbankTest, GemerkteAnweisungenHaltenNichtsFest)
{
    // The same text is used for each insert, so the statement that fails on the duplicate id 2 is
    // the one that must then store row 3.
    const QString einfuegen = QStringLiteral("insert into t (id, name) values (?, ?)");
    v->ausfuehren(einfuegen, {1, "eins"});
    v->ausfuehren(einfuegen, {2, "zwei"});
    EXPECT_THROW(v->ausfuehren(einfuegen, {2, "doppelt"}), Datenbankfehler);
    v->ausfuehren(einfuegen, {3, "drei"});
    // Only the first row of several is used; the rest of the read must not stay open.
    EXPECT_EQ(v->wert(QStringLiteral("select name from t where id>=? order by id"), {1}).alsText(), "eins");
    EXPECT_EQ(namen(QStringLiteral("select name from t where id>=? order by id"), {2}), (QStringList{"zwei", "drei"}));

    // Another program writes at once, without waiting for a lock of ours.
    auto andere = Verbindung::oeffnen(v->pfad());
    {
        Transaktion t(*andere);
        andere->ausfuehren(QStringLiteral("update t set zahl=? where id=?"), {7, 1});
        t.bestaetigen();
    }
    EXPECT_EQ(v->wert(QStringLiteral("select zahl from t where id=?"), {1}).alsInt(), 7);

    // Runs the query once while the table has four columns. After the column is added, the same
    // text must deliver the fifth one, not the shape remembered from this run.
    EXPECT_EQ(v->lesen(QStringLiteral("select * from t where id=?"), {1}).erste().spalten(), 4);
    v->ausfuehren(QStringLiteral("alter table t add column neu text"));
    v->ausfuehren(QStringLiteral("update t set neu='da'"));
    const Ergebnis e = v->lesen(QStringLiteral("select * from t where id=?"), {1});
    ASSERT_EQ(e.anzahl(), 1);
    EXPECT_EQ(e.erste()["neu"].alsText(), "da");
}

// Queries stay prepared between calls: they must follow a changed table, hold no lock that keeps
// another connection from writing, survive a failed run, and a closed connection must really close.
TEST_F(DatenbankTest, WiederholteAbfragenFolgenDerTabelleUndSperrenNichts)
{
    const QString pfad = dir.filePath(QStringLiteral("t.mdb"));
    const QString alle = QStringLiteral("select * from t where zahl >= ? order by id");
    v->ausfuehren(QStringLiteral("insert into t (name, zahl) values ('a', 1)"));
    ASSERT_EQ(v->lesen(alle, {0}).erste().spalten(), 4);
    v->ausfuehren(QStringLiteral("alter table t add column neu text"));
    ASSERT_EQ(v->lesen(alle, {0}).erste().spalten(), 5);

    // With zahl = 1 the inner value is 1 - 9223372036854775807 - 2 = -9223372036854775808, which
    // has no positive counterpart in 64 bits. abs() therefore fails while the query runs, not when
    // it is prepared, which leaves a kept statement in the middle of its work.
    const QString ueberlauf = QStringLiteral("select abs(zahl - 9223372036854775807 - 2) from t where zahl >= ?");
    EXPECT_THROW(v->lesen(ueberlauf, {0}), Datenbankfehler);
    auto andere = Verbindung::oeffnen(pfad);
    // This write comes right after the failed query and would be held up if that query still had
    // its read lock.
    andere->ausfuehren(QStringLiteral("insert into t (name, zahl) values ('b', 2)"));
    const QString namenAb = QStringLiteral("select name from t where zahl >= ? order by id");
    EXPECT_EQ(namen(namenAb, {2}), QStringList{"b"});
    andere->ausfuehren(QStringLiteral("delete from t where zahl = 2"));
    EXPECT_EQ(namen(namenAb, {0}), QStringList{"a"});

    // Closing has to finalize the kept statements too, since SQLite does not fully close a
    // connection that still has some.
    v->schliessen();
    andere.reset();
    // Nothing keeps the file open: a fresh connection may turn the journal off and on exclusively.
    auto allein = Verbindung::oeffnen(pfad);
    allein->ausfuehren(QStringLiteral("pragma locking_mode = exclusive"));
    // In exclusive locking mode this write needs the file for itself, so a leftover lock would
    // make it fail. The two rows counted afterwards are 'a' and 'c', as 'b' was deleted before.
    allein->ausfuehren(QStringLiteral("insert into t (name, zahl) values ('c', 3)"));
    EXPECT_EQ(allein->wert(QStringLiteral("select count(*) from t")).alsInt(), 2);
}

// Texts built with changing parts must not fill the store without end: what the connection really
// keeps prepared stays within the cap, a text used again adds nothing, and the answers stay right.
TEST_F(DatenbankTest, GemerkteAnweisungenBleibenBegrenzt)
{
    sqlite3* db = v->db().getHandle();
    // Asks SQLite itself by walking its list of prepared statements on this connection, so the
    // count does not depend on the wrapper's own bookkeeping.
    const auto vorbereitet = [db] {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            ++n;
        return n;
    };
    const int vorher = vorbereitet();
    // Two runs of one text with different values may add only one prepared statement.
    const QString gleich = QStringLiteral("select ? + 1");
    EXPECT_EQ(v->wert(gleich, {1}).alsInt(), 2);
    EXPECT_EQ(v->wert(gleich, {2}).alsInt(), 3);
    EXPECT_EQ(vorbereitet(), vorher + 1);

    int hoechstens = 0;
    // Each number makes a new text, and there are 150 more of them than the cap, so old statements
    // must give way. The result i + 1 shows that no text is answered by another one's statement.
    for (int i = 0; i < Verbindung::AnweisungenBehalten + 150; ++i) {
        EXPECT_EQ(v->wert(QStringLiteral("select ? + %1").arg(i), {1}).alsInt(), i + 1);
        // Tracks the peak rather than the final count, since a short rise above the cap would
        // otherwise go unnoticed.
        hoechstens = std::max(hoechstens, vorbereitet());
    }
    EXPECT_LE(hoechstens, Verbindung::AnweisungenBehalten);
    // Guards against a store that keeps within its cap by keeping nothing at all.
    EXPECT_GT(vorbereitet(), 0);
}

TEST_F(DatenbankTest, TabellenUndSpalten)
{
    v->ausfuehren(QStringLiteral("create table tblBewerb (ort text)"));
    EXPECT_EQ(v->tabellen(), (QStringList{"t", "tblBewerb"}));
    EXPECT_TRUE(v->tabelleVorhanden(QStringLiteral("tblBewerb")));
    EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("tblbewerb"))); // exact letters
    EXPECT_TRUE(SpalteVorhanden(*v, QStringLiteral("t"), QStringLiteral("zahl")));
    // Column names are found without regard to case, unlike table names. A missing table gives
    // false here and does not throw.
    EXPECT_TRUE(SpalteVorhanden(*v, QStringLiteral("t"), QStringLiteral("ZAHL")));
    EXPECT_FALSE(SpalteVorhanden(*v, QStringLiteral("t"), QStringLiteral("startnr")));
    EXPECT_FALSE(SpalteVorhanden(*v, QStringLiteral("gibtsnicht"), QStringLiteral("zahl")));
}

TEST(DatenbankDatei, FremdeDateienWerdenAbgewiesenUndBleibenUnveraendert)
{
    QTemporaryDir dir;
    using A = Datenbankfehler::Art;
    // Each case pairs the kind recognised from the file with the error that opening must raise.
    // The two can disagree: "kaputt.mdb" has a correct 16-byte header and counts as Sqlite, yet
    // cannot be opened as a database. The explicit length 16 keeps the zero byte that ends the
    // header. The empty file matters because SQLite on its own would accept it as a new database.
    const struct {
        QString pfad;
        A art;
        Dateiart dateiart;
    } faelle[] = {
        {JetDateiAnlegen(dir.filePath(QStringLiteral("jet.mdb"))), A::JetDatenbank, Dateiart::Jet},
        {TextdateiAnlegen(dir.filePath(QStringLiteral("text.mdb"))), A::KeineDatenbank, Dateiart::Andere},
        {TextdateiAnlegen(dir.filePath(QStringLiteral("leer.mdb")), {}), A::KeineDatenbank, Dateiart::Andere},
        {TextdateiAnlegen(dir.filePath(QStringLiteral("kaputt.mdb")),
                          QByteArray("SQLite format 3\0", 16) + QByteArray(4000, 'x')),
         A::KeineDatenbank, Dateiart::Sqlite},
        {dir.filePath(QStringLiteral("fehlt.mdb")), A::NichtVorhanden, Dateiart::Fehlt},
        {dir.path(), A::KeinZugriff, Dateiart::Unlesbar},
    };
    for (const auto& f : faelle) {
        const QByteArray vorher = DateiInhalt(f.pfad);
        EXPECT_EQ(DateiartErkennen(f.pfad), f.dateiart) << f.pfad.toStdString();
        try {
            Verbindung::oeffnen(f.pfad);
            ADD_FAILURE() << f.pfad.toStdString();
        } catch (const Datenbankfehler& e) {
            EXPECT_EQ(e.art(), f.art) << f.pfad.toStdString();
        }
        // A refused file must keep its bytes and get no journal beside it, so that the program it
        // belongs to finds it as before.
        EXPECT_EQ(DateiInhalt(f.pfad), vorher);
        EXPECT_FALSE(QFile::exists(f.pfad + QStringLiteral("-journal")));
    }
    // Opening must not create a file that was missing, which would leave an empty one under a
    // mistyped name.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt.mdb"))));
}

TEST(DatenbankDatei, SchreibgeschuetzteDateiWirdAbgewiesen)
{
    QTemporaryDir dir;
    const QString pfad = PSDateiAnlegen(dir.path());
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // True only for the error kind KeinZugriff; success or another database error counts as not
    // refused.
    const auto abgewiesen = [&] {
        try {
            Verbindung::oeffnen(pfad);
            return false;
        } catch (const Datenbankfehler& e) {
            return e.art() == Datenbankfehler::Art::KeinZugriff;
        }
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(abgewiesen());
        return;
    }
    // Root writes anywhere (CI runs as root): the check runs in a child as "nobody", who may read the
    // file and write its folder, but not write the file.
    const passwd* niemand = getpwnam("nobody");
    ASSERT_NE(niemand, nullptr);
    // Only the folder changes hands, not the file. The child can then create files beside the
    // database, so a refusal must come from the rights of the file itself.
    ASSERT_EQ(chown(dir.path().toLocal8Bit().constData(), niemand->pw_uid, niemand->pw_gid), 0);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // The order matters: once setuid() has given up root, the process may no longer change its
        // groups.
        if (setgroups(0, nullptr) != 0 || setgid(niemand->pw_gid) != 0 || setuid(niemand->pw_uid) != 0)
            _exit(2);
        const QByteArray p = pfad.toLocal8Bit();
        // Confirms that the rights are as intended before the real check, because otherwise a
        // refusal could have a different cause.
        if (access(p.constData(), R_OK) != 0 || access(p.constData(), W_OK) == 0)
            _exit(3);
        // The child leaves with _exit so that it neither runs the destructors, which would delete
        // the folder the parent still uses, nor continues with the remaining tests. The result
        // travels back as the exit code.
        _exit(abgewiesen() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: nicht abgewiesen, 2: kein Wechsel zu nobody, 3: Rechte falsch";
}

TEST(DatenbankDatei, AnlegenUeberschreibtNichts)
{
    QTemporaryDir dir;
    const QString pfad = TextdateiAnlegen(dir.filePath(QStringLiteral("da.mdb")));
    EXPECT_THROW(Verbindung::anlegen(pfad), Datenbankfehler);
    EXPECT_EQ(DateiInhalt(pfad), QByteArray("kein Bewerb\n"));
}

TEST(DatenbankDatei, LesendOeffnenBrauchtKeineSchreibrechte)
{
    QTemporaryDir dir;
    const QString cd = dir.filePath(QStringLiteral("cd"));
    ASSERT_TRUE(QDir().mkpath(cd));
    const QString pfad = cd + QStringLiteral("/r.mdb");
    // The connection is a temporary that ends with this statement, so the file is closed before
    // its bytes are recorded.
    Verbindung::anlegen(pfad)->ausfuehren(QStringLiteral("create table t (x)"));
    const QByteArray vorher = DateiInhalt(pfad);
    {
        // The immutable flag stops root as well, which plain file permissions do not. The block
        // ends before the temporary folder is deleted, because protected files cannot be removed.
        Unveraenderlich datei(pfad), ordner(cd);
        if (!datei.gesetzt() || !ordner.gesetzt())
            GTEST_SKIP() << "chattr +i hier nicht möglich";
        try {
            Verbindung::oeffnen(pfad);
            ADD_FAILURE() << "zum Schreiben geöffnet";
        } catch (const Datenbankfehler& e) {
            EXPECT_EQ(e.art(), Datenbankfehler::Art::KeinZugriff);
            EXPECT_EQ(e.text(), QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt"));
        }
        auto v = Verbindung::lesendOeffnen(pfad);
        EXPECT_EQ(v->tabellen(), QStringList{"t"});
        try {
            v->ausfuehren(QStringLiteral("insert into t values (1)"));
            ADD_FAILURE() << "geschrieben";
        } catch (const Datenbankfehler& e) {
            // The kinds differ by moment: opening for writing reports KeinZugriff, while a write
            // through a connection opened for reading reports Schreibgeschuetzt.
            EXPECT_EQ(e.art(), Datenbankfehler::Art::Schreibgeschuetzt);
        }
    }
    EXPECT_EQ(DateiInhalt(pfad), vorher);
    // Reading may leave nothing beside the file either, neither a journal nor a log.
    EXPECT_EQ(QDir(cd).entryList(QDir::Files), QStringList{"r.mdb"});
}

// Copies of files are made where TMPDIR says; a test points it at a folder of its own.
class Zwischenordner {
public:
    explicit Zwischenordner(const QString& pfad) : m_vorher(qgetenv("TMPDIR"))
    {
        // The environment belongs to the whole process, so the setting holds for all code that
        // runs while this object lives.
        qputenv("TMPDIR", pfad.toLocal8Bit());
    }
    ~Zwischenordner() { qputenv("TMPDIR", m_vorher); }
    // A copy would put the old value back a second time, possibly while another object is still
    // meant to be in force.
    Zwischenordner(const Zwischenordner&) = delete;
    Zwischenordner& operator=(const Zwischenordner&) = delete;

private:
    QByteArray m_vorher;
};

// A program killed in the middle of a change leaves its journal (or, in WAL mode, its log) beside the
// file. A reader sees what was last committed and leaves file and journal byte for byte; a writer
// still mends the file itself.
TEST(DatenbankDatei, LesendOeffnenNachAbgebrochenerAenderungLiestDenGespeichertenStand)
{
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "Journal");
        QTemporaryDir dir, zwischen;
        const QString ordner = dir.filePath(QStringLiteral("quelle"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        const QString pfad = ordner + QStringLiteral("/q.mdb");
        SkriptAusfuehren(
            *Verbindung::anlegen(pfad),
            QStringLiteral("create table t (id integer primary key, name text); insert into t values (1, 'alt');"));
        Abbruch abbruch;
        abbruch.wal = wal;
        // Two steps with different fates: this one is committed and must be seen by readers, the
        // next is cut off and must not. The extra table and its 400000-byte blob make the lost
        // change large and easy to detect.
        abbruch.gespeichert = [](Verbindung& k) {
            k.ausfuehren(QStringLiteral("update t set name = ?"), {"gespeichert"});
        };
        abbruch.abgebrochen = [](Verbindung& k) {
            k.ausfuehren(QStringLiteral("update t set name = ?"), {"verloren"});
            k.ausfuehren(QStringLiteral("create table ballast (b)"));
            k.ausfuehren(QStringLiteral("insert into ballast values (randomblob(?))"), {400000});
        };
        ASSERT_TRUE(AbgebrochenAendern(pfad, abbruch));
        const auto vorher = Pruefsummen(ordner);
        // Makes sure the journal or log really was left behind; without it the reader would have
        // nothing to cope with and the test would prove nothing.
        ASSERT_EQ(vorher.count(wal ? QStringLiteral("q.mdb-wal") : QStringLiteral("q.mdb-journal")), 1u);
        {
            const Zwischenordner z(zwischen.path());
            auto v = Verbindung::lesendOeffnen(pfad);
            // The connection names the file the operator chose, even though the data is read from
            // a copy.
            EXPECT_EQ(v->pfad(), pfad);
            EXPECT_EQ(v->wert(QStringLiteral("select name from t")).alsText(), QStringLiteral("gespeichert"));
            EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("ballast")));
            try {
                v->ausfuehren(QStringLiteral("insert into t values (2, 'neu')"));
                ADD_FAILURE() << "geschrieben";
            } catch (const Datenbankfehler& e) {
                EXPECT_EQ(e.art(), Datenbankfehler::Art::Schreibgeschuetzt);
            }
            v->schliessen();
            // Closing must also clear away the copy, hidden entries included.
            EXPECT_EQ(QDir(zwischen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList());
        }
        EXPECT_EQ(Pruefsummen(ordner), vorher);

        // Where no copy can be made (the folder for it is a file), the operator reads the real reason,
        // and nothing changes.
        if (!wal) {
            // TMPDIR names a text file here, so no folder can be created below it.
            const Zwischenordner z(TextdateiAnlegen(dir.filePath(QStringLiteral("kein-ordner"))));
            try {
                Verbindung::lesendOeffnen(pfad);
                ADD_FAILURE() << "geöffnet";
            } catch (const Datenbankfehler& e) {
                EXPECT_EQ(e.art(), Datenbankfehler::Art::Abgebrochen);
                EXPECT_EQ(e.text(), QStringLiteral("Die Datei wurde von einem abgebrochenen Programm mitten in "
                                                   "einer Änderung verlassen"));
            }
            EXPECT_EQ(Pruefsummen(ordner), vorher);
        }

        // Opening for writing rolls the unfinished change back in the file itself, which gives the
        // same committed text that the reader saw.
        EXPECT_EQ(Verbindung::oeffnen(pfad)->wert(QStringLiteral("select name from t")).alsText(),
                  QStringLiteral("gespeichert"));
        if (!wal) { // the uncommitted change had reached the file itself
            // The checksum differs because the rollback has written the old pages back into the
            // file.
            EXPECT_NE(Pruefsummen(ordner).at(QStringLiteral("q.mdb")), vorher.at(QStringLiteral("q.mdb")));
        }
    }
}

// Another program checkpoints its log into the file and writes on while a reader copies the file: the
// file from before and the log from after would lose every checkpointed row, so the reader copies
// again. A named pipe in place of the journal holds the copy between the file and the log while the
// other program moves on.
TEST(DatenbankDatei, LesendOeffnenKopiertNeuWennDieQuelleSichBeimKopierenAendert)
{
    QTemporaryDir dir, zwischen, staende;
    const QString ordner = dir.filePath(QStringLiteral("quelle"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString pfad = ordner + QStringLiteral("/q.mdb");
    // Saves the file together with its log under a name of its own while the connection is still
    // open, since closing the last connection would merge the log into the file and remove it.
    const auto festhalten = [&](const QString& name) {
        for (const char* endung : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(pfad + QLatin1String(endung), staende.filePath(name) + QLatin1String(endung)));
    };
    {
        // Two moments of a file in WAL mode: 200 rows in the log only; then, after a checkpoint, in
        // the file, with 10 more in a new log.
        SQLite::Database db(QFile::encodeName(pfad).constData(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("pragma journal_mode=wal");
        // Switches off automatic checkpoints, so rows move from the log into the file only where
        // the test says so.
        db.exec("pragma wal_autocheckpoint=0");
        db.exec("create table t (id integer primary key, b blob)");
        // Puts the empty table into the file and empties the log. The first saved state then has
        // the table in the file and all 200 rows in the log alone.
        db.exec("pragma wal_checkpoint(truncate)");
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                "insert into t select i, randomblob(500) from n");
        festhalten(QStringLiteral("vorher"));
        db.exec("pragma wal_checkpoint(truncate)");
        db.exec("with recursive n(i) as (select 201 union all select i + 1 from n where i < 210) "
                "insert into t select i, randomblob(500) from n");
        festhalten(QStringLiteral("nachher"));
    }
    for (const char* endung : {"", "-wal", "-shm"})
        QFile::remove(pfad + QLatin1String(endung));
    // Only the first state is put in place; the thread below exchanges it for the second while the
    // copy is under way.
    ASSERT_TRUE(QFile::copy(staende.filePath(QStringLiteral("vorher")), pfad));
    ASSERT_TRUE(QFile::copy(staende.filePath(QStringLiteral("vorher-wal")), pfad + QStringLiteral("-wal")));
    const QByteArray rohr = QFile::encodeName(pfad + QStringLiteral("-journal"));
    // Opening a pipe for reading blocks until somebody opens it for writing, which stops the
    // reader at a known point without any timing.
    ASSERT_EQ(::mkfifo(rohr.constData(), 0600), 0);

    // Once the file is copied, the other program moves on, then lets the reader past the pipe.
    std::atomic<bool> weiter{false};
    std::thread anderes([&] {
        QElapsedTimer uhr;
        uhr.start();
        // The reader's folder for its copy, once the file is in it.
        const auto kopiert = [&] {
            const QDir z(zwischen.path());
            for (const QString& d : z.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (QFile::exists(z.filePath(d + QStringLiteral("/kopie.mdb"))))
                    return true;
            return false;
        };
        // The limit of 20 seconds keeps a reader that never makes its copy from hanging the test
        // run.
        while (!kopiert() && uhr.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The old file is removed first because QFile::rename does not replace an existing one.
        QFile::remove(pfad);
        QFile::rename(staende.filePath(QStringLiteral("nachher")), pfad);
        QFile::remove(pfad + QStringLiteral("-wal"));
        QFile::rename(staende.filePath(QStringLiteral("nachher-wal")), pfad + QStringLiteral("-wal"));
        weiter = true;
        int fd = -1;
        while (fd < 0 && uhr.elapsed() < 20000) {
            // With O_NONBLOCK, opening for writing fails as long as nobody reads from the pipe, so
            // success means the reader has arrived there. A blocking open could wait without end.
            fd = ::open(rohr.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::unlink(rohr.constData());
        // Closing the write end gives the reader its end of file. The name is already gone by
        // then, so a second attempt at copying finds no journal to block on.
        if (fd >= 0)
            ::close(fd);
    });
    std::shared_ptr<Verbindung> v;
    {
        const Zwischenordner z(zwischen.path());
        // An exception may not pass the join below, as destroying a thread that is still joinable
        // ends the program.
        try {
            v = Verbindung::lesendOeffnen(pfad);
        } catch (const Datenbankfehler& e) {
            ADD_FAILURE() << e.technischerText().toStdString();
        }
    }
    anderes.join();
    ASSERT_TRUE(weiter);
    ASSERT_TRUE(v);
    try {
        // 200 rows from the checkpointed file and 10 from its new log. The old file with the new
        // log would lack the first 200.
        EXPECT_EQ(v->wert(QStringLiteral("select count(*) from t")).alsInt(), 210);
        EXPECT_EQ(v->wert(QStringLiteral("pragma integrity_check")).alsText(), QStringLiteral("ok"));
    } catch (const Datenbankfehler& e) {
        ADD_FAILURE() << e.technischerText().toStdString();
    }
}

// A write that fails on an open file: the operator reads the German reason, the log keeps the
// engine's words, nothing of the failed transaction stays, and the connection works again once the
// cause is gone.
class Schreibfehler : public ::testing::Test {
protected:
    // Creates a file with exactly one row, which the later counts build on. A test that loops over
    // cases calls it again for each new folder.
    void oeffnen(const QString& ordner)
    {
        pfad = ordner + QStringLiteral("/b.mdb");
        v = Verbindung::anlegen(pfad);
        v->ausfuehren(QStringLiteral("create table zeiten (id integer primary key, zeit real, notiz blob)"));
        v->ausfuehren(QStringLiteral("insert into zeiten (zeit) values (25.5)"));
    }
    // The store step's shape: a transaction with an insert.
    void speichern(int groesse = 10)
    {
        // If the insert or the commit throws, the destructor of this transaction undoes the step
        // on the way out.
        Transaktion t(*v);
        v->ausfuehren(QStringLiteral("insert into zeiten (zeit, notiz) values (26.25, zeroblob(?))"), {groesse});
        t.bestaetigen();
    }
    // Expects the store step to fail, checks both wordings of the error and hands back its kind
    // for the caller to compare. If storing succeeds it records a failure and returns Sql, a kind
    // that none of the callers expects.
    Datenbankfehler::Art scheitern(const QString& erwartet, int groesse = 10)
    {
        try {
            speichern(groesse);
        } catch (const Datenbankfehler& f) {
            EXPECT_EQ(f.text(), erwartet);
            EXPECT_FALSE(f.technischerText().isEmpty());
            EXPECT_NE(f.technischerText(), f.text()); // the engine's words, for the log
            for (const char* englisch : {"database", "disk", "readonly", "error"})
                EXPECT_FALSE(f.text().contains(QLatin1String(englisch))) << f.text().toStdString();
            // No transaction may stay open after the failure, or the next store step would become
            // part of it.
            EXPECT_FALSE(v->inTransaktion());
            return f.art();
        }
        ADD_FAILURE() << "gespeichert trotz Fehler";
        return Datenbankfehler::Art::Sql;
    }
    int zeilen() { return v->wert(QStringLiteral("select count(*) from zeiten")).alsInt(); }

    QTemporaryDir dir;
    QString pfad;
    std::shared_ptr<Verbindung> v;
};

TEST_F(Schreibfehler, VollerDatentraeger)
{
    const QString platte = dir.filePath(QStringLiteral("platte"));
    KleinesDateisystem fs(platte, 256);
    // Skips with the helper's reason where the small file system could not be set up.
    if (!fs.bereit())
        GTEST_SKIP() << fs.grund();
    oeffnen(platte);
    // A file beside it takes all the room that is left.
    fs.fuellen();
    EXPECT_EQ(scheitern(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei"), 64 * 1024),
              Datenbankfehler::Art::Voll);
    EXPECT_EQ(zeilen(), 1);
    fs.freigeben();
    // The same size that failed before now fits, so the lack of room was the only cause. The
    // second row also shows that the connection has recovered.
    speichern(64 * 1024);
    EXPECT_EQ(zeilen(), 2);
}

TEST_F(Schreibfehler, DateiGeloeschtOderErsetzt)
{
    // Under Unix an open file can be deleted or replaced without its user noticing, and writes
    // would go on into a file that no longer has a name. In the second case the path still exists
    // and has the same content, so looking for the name alone would not reveal the exchange.
    const struct {
        const char* name;
        std::function<void(const QString&)> weg;
    } faelle[] = {
        {"gelöscht", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }},
        {"ersetzt",
         [](const QString& p) {
             const QString andere = p + QStringLiteral(".neu");
             ASSERT_TRUE(QFile::copy(p, andere));
             ASSERT_EQ(::rename(QFile::encodeName(andere).constData(), QFile::encodeName(p).constData()), 0);
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir ordner;
        oeffnen(ordner.path());
        f.weg(pfad);
        EXPECT_EQ(scheitern(QStringLiteral("Die Datei wurde gelöscht oder durch eine andere ersetzt")),
                  Datenbankfehler::Art::Verschwunden);
        // Lets go of the connection before the folder of this round is removed.
        v.reset();
    }
}

TEST_F(Schreibfehler, DateiVonAnderemProgrammGesperrt)
{
    oeffnen(dir.path());
    auto andere = Verbindung::oeffnen(pfad);
    // Holds the file for one connection alone until the rollback below, so the store step here
    // meets a lock that does not go away.
    andere->ausfuehren(QStringLiteral("begin exclusive"));
    EXPECT_EQ(scheitern(QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt")),
              Datenbankfehler::Art::Belegt);
    // A single statement outside a transaction must report the lock in the same way.
    try {
        v->ausfuehren(QStringLiteral("delete from zeiten"));
        ADD_FAILURE();
    } catch (const Datenbankfehler& f) {
        // The log keeps the engine's words and code, the statement is in what().
        EXPECT_EQ(f.technischerText(), QStringLiteral("database is locked (5)"));
        EXPECT_EQ(f.what(), std::string("database is locked (5) [delete from zeiten]"));
    }
    andere->ausfuehren(QStringLiteral("rollback"));
    speichern();
    EXPECT_EQ(zeilen(), 2);
}

TEST_F(Schreibfehler, DateiOderOrdnerSchreibgeschuetzt)
{
    // Protecting only the folder is enough to stop a write, because SQLite cannot create its
    // journal there. Both cases lead the operator to the same message.
    for (const bool ordnerSchuetzen : {false, true}) {
        SCOPED_TRACE(ordnerSchuetzen ? "Ordner" : "Datei");
        QTemporaryDir ordner;
        oeffnen(ordner.path());
        {
            // Lives only in this block: the protection has to be lifted before the rows are
            // counted and stored again.
            Unveraenderlich schutz(ordnerSchuetzen ? ordner.path() : pfad);
            if (!schutz.gesetzt())
                GTEST_SKIP() << "chattr +i hier nicht möglich";
            EXPECT_EQ(scheitern(QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt")),
                      Datenbankfehler::Art::Schreibgeschuetzt);
        }
        EXPECT_EQ(zeilen(), 1); // the failed write rolled back once the file can be written again
        speichern();
        EXPECT_EQ(zeilen(), 2);
        v.reset();
    }
}

TEST(DatenbankDatei, BeschaedigteDateiWirdAlsBeschaedigtGemeldet)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("b.mdb"));
    {
        // The block closes the connection before the file is overwritten by hand, so no late write
        // can repair or change the damage.
        auto v = Verbindung::anlegen(pfad);
        v->ausfuehren(QStringLiteral("create table t (x text)"));
        Transaktion t(*v);
        // 2000 rows of 40 characters are at least 80000 bytes and so spread over many pages beyond
        // the first.
        for (int i = 0; i < 2000; ++i)
            v->ausfuehren(QStringLiteral("insert into t values (?)"), {QString(40, QLatin1Char('a' + i % 26))});
        t.bestaetigen();
    }
    // Page 1 (the schema) stays whole; the table's pages are overwritten.
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096);
    f.write(QByteArray(f.size() - 4096, '\xff'));
    // Closed before the database is opened, so the overwritten bytes have left the buffer of
    // QFile.
    f.close();
    // Opening still succeeds because the schema page is intact; the damage shows only when the
    // table is read.
    auto v = Verbindung::oeffnen(pfad);
    try {
        // max(x) forces the contents of the rows to be read, not just their number.
        v->lesen(QStringLiteral("select count(*), max(x) from t"));
        FAIL();
    } catch (const Datenbankfehler& e) {
        EXPECT_EQ(e.art(), Datenbankfehler::Art::Beschaedigt);
        EXPECT_EQ(e.text(), QStringLiteral("Die Datei ist beschädigt"));
    }
}

} // namespace
