#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DatenbankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        v = Verbindung::anlegen(dir.filePath(QStringLiteral("t.mdb")));
        v->ausfuehren(QStringLiteral("create table t (id integer primary key, name text collate DEUTSCH, "
                                     "zahl integer, wert real)"));
    }
    QStringList namen(const QString& sql, const Werte& w = {})
    {
        QStringList r;
        for (const Zeile& z : v->lesen(sql, w))
            r << z[0].alsText();
        return r;
    }
    QTemporaryDir dir;
    std::shared_ptr<Verbindung> v;
};

TEST_F(DatenbankTest, NullNullUndLeerBleibenUnterscheidbar)
{
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"),
                  {1, Wert(), Wert(), Wert()});
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"), {2, "", 0, 0.0});
    v->ausfuehren(QStringLiteral("insert into t (id, name, zahl, wert) values (?, ?, ?, ?)"),
                  {3, "O'Brien \"Bob\"; drop table t", 32767, 62.35});
    const Ergebnis e = v->lesen(QStringLiteral("select name, zahl, wert as W from t order by id"));
    ASSERT_EQ(e.anzahl(), 3);
    EXPECT_TRUE(e[0]["name"].istNull());
    EXPECT_TRUE(e[0]["zahl"].istNull());
    EXPECT_EQ(e[0]["zahl"].alsInt(), 0);
    EXPECT_FALSE(e[0]["zahl"].alsOptInt().has_value());
    EXPECT_FALSE(e[1]["name"].istNull());
    EXPECT_TRUE(e[1]["name"].istText());
    EXPECT_EQ(e[1]["zahl"].alsOptInt(), 0);
    EXPECT_EQ(e[2]["name"].alsText(), QStringLiteral("O'Brien \"Bob\"; drop table t"));
    EXPECT_EQ(e[2]["zahl"].alsInt(), 32767);
    EXPECT_DOUBLE_EQ(e[2]["w"].alsDouble(), 62.35); // aliases found without regard to case
    EXPECT_TRUE(v->wert(QStringLiteral("select name from t where id = ?"), {99}).istNull());
    EXPECT_THROW(e[0]["gibtsnicht"], Datenbankfehler);
}

TEST_F(DatenbankTest, FalscheAufrufeWerdenAbgewiesen)
{
    // Too few or too many values, two statements in one call, plain SQL errors.
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (?)")), Datenbankfehler);
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (?)"), {1, 2}), Datenbankfehler);
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (id) values (1); delete from t")), Datenbankfehler);
    EXPECT_THROW(v->lesen(QStringLiteral("select * from gibtsnicht")), Datenbankfehler);
    try {
        v->ausfuehren(QStringLiteral("insert into t (id) values (1)"));
        v->ausfuehren(QStringLiteral("insert into t (id) values (1)"));
        FAIL();
    } catch (const Datenbankfehler& f) {
        EXPECT_EQ(f.art(), Datenbankfehler::Art::Sql);
        EXPECT_TRUE(f.text().contains(QStringLiteral("UNIQUE")));
        EXPECT_EQ(f.sql(), QStringLiteral("insert into t (id) values (1)"));
    }
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from t")).alsInt(), 1);
}

TEST_F(DatenbankTest, TextvergleichOhneGrossKleinschreibungAuchBeiUmlauten)
{
    Befehl ins(*v, QStringLiteral("insert into t (name) values (?)"));
    for (const char* n : {"Müller", "Mueller", "Muller", "Öztürk", "Strauß", "ÆRØ"})
        ins.ausfuehren({n});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name = ?"), {"MÜLLER"}), QStringList{"Müller"});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ? order by name"), {"MÜL%"}),
              QStringList{"Müller"});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ? order by name"), {"mu%"}),
              (QStringList{"Mueller", "Muller"}));
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ?"), {"öZT_RK"}), QStringList{"Öztürk"});
    EXPECT_EQ(namen(QStringLiteral("select name from t where name like ?"), {"%ß"}), QStringList{"Strauß"});
    EXPECT_EQ(namen(QStringLiteral("select upper(name) from t where name like 'æ%'")), QStringList{"ÆRØ"});
    EXPECT_EQ(v->wert(QStringLiteral("select upper(?) || lower(?)"), {"öß", "ÄÖÜ"}).alsText(),
              QStringLiteral("ÖSSäöü"));
    EXPECT_EQ(v->wert(QStringLiteral("select count(distinct name) from t where name in (?, ?)"), {"müller", "MÜLLER"})
                  .alsInt(),
              1);

    // A unique index on such a column refuses what differs only in case.
    v->ausfuehren(QStringLiteral("create unique index namen on t (name)"));
    EXPECT_THROW(v->ausfuehren(QStringLiteral("insert into t (name) values ('MÜLLER')")), Datenbankfehler);
}

TEST_F(DatenbankTest, SortierungWieImTelefonbuch)
{
    const QStringList erwartet = {"Abel",   "adam", "Ärger",    "Mueller", "Muller", "Müller", "MÜLLER-Lüdenscheidt",
                                  "Oberer", "Öko",  "Strasser", "Strauß",  "über",   "Ulm",    "Zander"};
    QStringList gemischt = erwartet;
    std::reverse(gemischt.begin(), gemischt.end());
    std::swap(gemischt[2], gemischt[9]);
    for (const QString& n : gemischt)
        v->ausfuehren(QStringLiteral("insert into t (name) values (?)"), {n});
    EXPECT_EQ(namen(QStringLiteral("select name from t order by name")), erwartet);
    EXPECT_EQ(DeutschVergleichen(QStringLiteral("Müller"), QStringLiteral("müLLer")), 0);
    EXPECT_LT(DeutschVergleichen(QStringLiteral("Ärger"), QStringLiteral("Asche")), 0);
}

TEST(WieMuster, Muster)
{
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
            Transaktion innen(*v);
            v->ausfuehren(QStringLiteral("insert into t (id, name) values (4, 'innen')"));
        }
        aussen.bestaetigen();
    }
    EXPECT_EQ(namen(QStringLiteral("select name from t order by id")), (QStringList{"vorher", "aussen"}));
}

TEST_F(DatenbankTest, TabellenUndSpalten)
{
    v->ausfuehren(QStringLiteral("create table tblBewerb (ort text)"));
    EXPECT_EQ(v->tabellen(), (QStringList{"t", "tblBewerb"}));
    EXPECT_TRUE(v->tabelleVorhanden(QStringLiteral("tblBewerb")));
    EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("tblbewerb"))); // exact letters
    EXPECT_TRUE(v->spalteVorhanden(QStringLiteral("t"), QStringLiteral("zahl")));
    EXPECT_TRUE(v->spalteVorhanden(QStringLiteral("t"), QStringLiteral("ZAHL")));
    EXPECT_FALSE(v->spalteVorhanden(QStringLiteral("t"), QStringLiteral("startnr")));
    EXPECT_FALSE(v->spalteVorhanden(QStringLiteral("gibtsnicht"), QStringLiteral("zahl")));
}

TEST(DatenbankDatei, FremdeDateienWerdenAbgewiesenUndBleibenUnveraendert)
{
    QTemporaryDir dir;
    using A = Datenbankfehler::Art;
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
        EXPECT_EQ(DateiInhalt(f.pfad), vorher);
        EXPECT_FALSE(QFile::exists(f.pfad + QStringLiteral("-journal")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt.mdb"))));
}

TEST(DatenbankDatei, SchreibgeschuetzteDateiWirdAbgewiesen)
{
    QTemporaryDir dir;
    const QString pfad = PSDateiAnlegen(dir.path());
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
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
    ASSERT_EQ(chown(dir.path().toLocal8Bit().constData(), niemand->pw_uid, niemand->pw_gid), 0);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(niemand->pw_gid) != 0 || setuid(niemand->pw_uid) != 0)
            _exit(2);
        const QByteArray p = pfad.toLocal8Bit();
        if (access(p.constData(), R_OK) != 0 || access(p.constData(), W_OK) == 0)
            _exit(3);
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

} // namespace
