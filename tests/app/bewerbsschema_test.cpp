/*
 * Checks the database schema that competition files are built from, both in the template the build
 * produces and in files created on the spot. The tests on NeueDatei each get a new file, change it
 * with plain SQL and read the effect back: default values, automatic ids, unique keys. One of them
 * closes its connection and hands the file to the external sqlite3 program, which therefore has to
 * be installed where QProcess finds it. The last two tests cover the conversion of net times to
 * hundredths and the helpers that build older and foreign files.
 */
#include "app/bewerbsschema.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList eigeneTabellennamen()
{
    // Sorted because the caller compares complete lists, where order counts; it sorts the names
    // read from the file the same way.
    QStringList n;
    for (const auto& t : EigeneTabellen())
        n << t.name;
    n.sort();
    return n;
}

TEST(Bewerbsschema, VorlageNebenDemProgrammHatDasAktuelleSchema)
{
    // The build generates it; a copy keeps the test off the original.
    QTemporaryDir dir;
    const QString kopie = dir.filePath(QStringLiteral("vorlage.mdb"));
    // The folder macro has to be a string literal, since it is joined with the file name at
    // compile time. ASSERT stops here because without the copy there is nothing to examine.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANDAREL_BAUORDNER "/KandarelP.mdb"), kopie));
    auto v = Verbindung::oeffnen(kopie);
    QStringList tabellen = v->tabellen();
    tabellen.sort();
    // Comparing complete lists finds a surplus table as well as a missing one.
    EXPECT_EQ(tabellen, eigeneTabellennamen());
    EXPECT_EQ(v->wert(QStringLiteral("select version from version")).alsInt(), 5);
    // With exactly one row, the version read above cannot depend on which row comes first.
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from version")).alsInt(), 1);
    for (const auto& t : EigeneTabellen()) {
        for (const auto& s : t.spalten)
            EXPECT_TRUE(SpalteVorhanden(*v, t.name, s.name)) << t.name.toStdString() << "." << s.name.toStdString();
        // The version table holds its one row; the other tables of the template must be empty.
        if (t.name != QLatin1String("version")) {
            // A table name cannot be bound as a parameter, so it is joined into the statement; it
            // comes from the schema definition, not from input.
            EXPECT_EQ(v->wert(QStringLiteral("select count(*) from ") + t.name).alsInt(), 0);
        }
    }
    // The certificate table is not part of the template; a separate statement creates it on
    // demand.
    EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("XtblUrkunde")));
    // Here the index name is an ordinary value in sqlite_master, so it can be bound.
    for (const auto& t : EigeneTabellen())
        for (const auto& i : t.indizes)
            EXPECT_EQ(v->wert(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                              {i.name})
                          .alsInt(),
                      1)
                << i.name.toStdString();
}

class NeueDatei : public ::testing::Test {
protected:
    // The connection comes first, because the schema is laid down through it. GoogleTest builds a
    // new fixture object for each test, so no rows carry over.
    void SetUp() override
    {
        v = Verbindung::anlegen(dir.filePath(QStringLiteral("neu.mdb")));
        BewerbsschemaAnlegen(*v);
    }
    // Declared before the connection: members are destroyed in reverse order, so the fixture lets
    // go of the file before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<Verbindung> v;
};

// "Null" in the test name is the German word for zero, not the SQL null.
TEST_F(NeueDatei, AusgelasseneZahlenspaltenWerdenNull)
{
    // The parameter saves leave gesamtzahlheats out, the team import teamnr, participants the
    // column of the other kind; all of them read back as 0.
    v->ausfuehren(QStringLiteral("insert into psbewerb (bewerbsbezeichnung, durchgaenge) values ('X', 2)"));
    v->ausfuehren(QStringLiteral("insert into teambewerb (bewerbsbezeichnung) values ('X')"));
    v->ausfuehren(QStringLiteral("insert into teams (id_team, teamname) values (1, 'A')"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname, id_gruppe) values ('PS', 3)"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname, id_team) values ('Team', 1)"));
    // Read as an optional so that a null would not pass for 0.
    EXPECT_EQ(v->wert(QStringLiteral("select gesamtzahlheats from psbewerb")).alsOptInt(), 0);
    EXPECT_EQ(v->wert(QStringLiteral("select gesamtzahlheats from teambewerb")).alsOptInt(), 0);
    EXPECT_EQ(v->wert(QStringLiteral("select teamnr from teams")).alsOptInt(), 0);
    // 'ps' finds the stored 'PS', and 'TEAM' below finds 'Team': the name column compares without
    // regard to case.
    EXPECT_EQ(v->wert(QStringLiteral("select id_team from teilnehmer where nachname = 'ps'")).alsOptInt(), 0);
    EXPECT_EQ(v->wert(QStringLiteral("select id_gruppe from teilnehmer where nachname = 'TEAM'")).alsOptInt(), 0);

    // "no start number" stays null, distinguishable from 0
    EXPECT_TRUE(v->wert(QStringLiteral("select startnr from teilnehmer where nachname = 'PS'")).istNull());
    EXPECT_EQ(v->wert(QStringLiteral("select id_teilnehmer from teilnehmer where nachname = 'PS'")).alsInt(), 1);
    EXPECT_EQ(v->letzteId(), 2);
    // A race inserted with its teams alone has no racers yet: 0, not null.
    v->ausfuehren(QStringLiteral("insert into teamaufstellung (id_gruppe, rundederletzten, umplatz, rennen, lauf, "
                                 "id_team1, id_team2) values (0, 2, 1, 1, 'r', 1, 2)"));
    for (const Zeile& z : v->lesen(QStringLiteral("select * from teamaufstellung")))
        for (int team = 1; team <= 2; ++team)
            for (int paar = 1; paar <= 5; ++paar)
                EXPECT_EQ(z[QStringLiteral("id_teilnehmer%1%2").arg(team).arg(paar)].alsOptInt(), 0) << team << paar;
}

// No participant may get the id 999, because the winner column of a heat uses that number for a
// dead heat.
TEST_F(NeueDatei, AutonummerUeberspringt999)
{
    v->ausfuehren(QStringLiteral("insert into teilnehmer (id_teilnehmer, nachname) values (996, 'a')"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname) values ('b')"));
    EXPECT_EQ(v->letzteId(), 997);
    // several rows in one statement across the gap
    v->ausfuehren(
        QStringLiteral("insert into teilnehmer (nachname) select 'c' union all select 'd' union all select 'e'"));
    // 'c' gets 998, 'd' skips 999 and gets 1000, 'e' gets 1001. The guard has to work per row, not
    // once per statement.
    EXPECT_EQ(v->letzteId(), 1001);
    QList<int> ids;
    for (const Zeile& z : v->lesen(QStringLiteral("select id_teilnehmer from teilnehmer order by 1")))
        ids << z[0].alsInt();
    EXPECT_EQ(ids, (QList<int>{996, 997, 998, 1000, 1001}));

    // Deleting everything (as "alle Teilnehmer löschen" does) brings 999 no closer.
    v->ausfuehren(QStringLiteral("delete from teilnehmer"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname) values ('f')"));
    // The counter goes on from 1001 although the table is empty; highest id plus one would have
    // started again at 1.
    EXPECT_EQ(v->letzteId(), 1002);

    // An import that counts ids itself gets the same guard.
    v->ausfuehren(QStringLiteral("delete from teilnehmer"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (id_teilnehmer, nachname) values (998, 'g')"));
    // The result follows the rows present, not the automatic counter, which already stood at 1002:
    // 998 plus one would be 999, so it becomes 1000.
    EXPECT_EQ(NeueTeilnehmerId(*v), 1000);
    // Asking for the next id leaves no row behind.
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 1);
}

TEST_F(NeueDatei, ImportStartnummerEindeutigAberOhneBeliebigOft)
{
    Befehl ins(*v, QStringLiteral("insert into teilnehmer (nachname, startnr_import) values (?, ?)"));
    // A unique index in SQLite lets null occur repeatedly. A stored 0 would make the second of
    // these rows collide, hence the conversion of 0 to null.
    ins.ausfuehren({"a", StartnrImportWert(0)});
    ins.ausfuehren({"b", StartnrImportWert(0)});
    ins.ausfuehren({"c", StartnrImportWert(7)});
    EXPECT_TRUE(StartnrImportWert(0).istNull());
    EXPECT_THROW(ins.ausfuehren({"d", 7}), Datenbankfehler);
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 3);
}

TEST_F(NeueDatei, PunktelisteSchluesselOhneGrossKleinschreibung)
{
    // The stored key folds the case of the letters SQLite itself knows; umlauts are the program's
    // own checks' business (collate DEUTSCH).
    const QString ins =
        QStringLiteral("insert into punkteliste (listenart, code, nachname, vorname) values (?, ?, ?, ?)");
    v->ausfuehren(ins, {"NAM", " ", "Mueller", "Anna"});
    // The four key columns differ from the first row in case at most, so the unique key refuses
    // the row.
    EXPECT_THROW(v->ausfuehren(ins, {"nam", " ", "MUELLER", "anna"}), Datenbankfehler);
    // the names-list import drops the key and makes it again
    v->ausfuehren(QStringLiteral("drop index Primarykey"));
    // The statement is taken by position, so the key must stay the first index in the definition
    // of this table.
    v->ausfuehren(EigeneTabelle(QStringLiteral("punkteliste")).indizes.at(0).sql);
    EXPECT_TRUE(v->tabelleVorhanden(QStringLiteral("punkteliste")));
}

TEST_F(NeueDatei, UrkundentabelleLaesstSichAnlegen)
{
    v->ausfuehren(XtblUrkundeErzeugenSql());
    EXPECT_TRUE(v->tabelleVorhanden(QStringLiteral("XtblUrkunde")));
    EXPECT_TRUE(SpalteVorhanden(*v, QStringLiteral("XtblUrkunde"), QStringLiteral("TxHpos")));
}

// The stock command-line tool, which knows no collation of ours.
QString sqlite3(const QString& datei, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {datei, sql});
    // Also false when the program cannot be started. The text returned then equals neither "ok"
    // nor "1", so the caller's comparison fails and shows the reason.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<sqlite3 lief nicht>");
    // Error output is appended so that a complaint from the tool spoils the comparison and shows
    // up in the failure message.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST_F(NeueDatei, JedesSqliteWerkzeugLiestDieDatei)
{
    // Every table with a row, the certificate table included, as a file in use has them.
    v->ausfuehren(XtblUrkundeErzeugenSql());
    for (const QString& tabelle : v->tabellen()) {
        // Tables that already have a row, such as version, are left alone; a second row would
        // break the count of 1 expected below.
        if (v->wert(QStringLiteral("select count(*) from ") + tabelle).alsInt() > 0)
            continue;
        QStringList spalten, platz;
        Werte werte;
        for (const Zeile& sp : v->lesen(QStringLiteral("select name, type from pragma_table_info(?)"), {tabelle})) {
            spalten << sp["name"].alsText();
            platz << QStringLiteral("?");
            const QString typ = sp["type"].alsText().toLower();
            // The umlaut makes the stored keys depend on the rules of comparison. The look-up at
            // the end asks for 'ÄRGER' and still finds 'Ärger': the Ä is the same in both, and
            // SQLite folds the ASCII letters after it.
            werte.push_back(typ == u"text" ? Wert("Ärger") : typ == u"real" ? Wert(1.5) : Wert(1));
        }
        v->ausfuehren(
            QStringLiteral("insert into %1 (%2) values (%3)").arg(tabelle, spalten.join(u','), platz.join(u',')),
            werte);
    }
    // LIKE ignores ASCII case, so this finds DEUTSCH too. A stored definition naming that
    // collation would make other tools fail, since only a program that registers it can use it.
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from sqlite_master where sql like '%deutsch%'")).alsInt(), 0);
    // Path and table names are fetched while the connection is still open, because the checks
    // below run after it is closed.
    const QString datei = v->pfad();
    const QStringList tabellen = v->tabellen();
    v->schliessen();

    EXPECT_EQ(sqlite3(datei, QStringLiteral("pragma integrity_check")), "ok");
    for (const QString& tabelle : tabellen)
        EXPECT_EQ(sqlite3(datei, QStringLiteral("select count(*) from ") + tabelle), "1") << tabelle.toStdString();
    // A look-up through the points list's key, which stock tools could not use before.
    EXPECT_EQ(sqlite3(datei, QStringLiteral("select count(*) from punkteliste where listenart = 'ÄRGER' "
                                            "and code = 'Ärger' and nachname = 'Ärger' and vorname = 'Ärger'")),
              "1");
}

TEST(Bewerbsschema, KandarelZeiten)
{
    // The conversion back must round, not cut off, because most decimal fractions have no exact
    // binary form. 3599.99 seconds, one hundredth short of an hour, must give 359999.
    EXPECT_EQ(KandarelHundertstel(Wert(KandarelNetto(62.35))), 6235);
    EXPECT_EQ(KandarelHundertstel(Wert(KandarelNetto(0.01))), 1);
    EXPECT_EQ(KandarelHundertstel(Wert(KandarelNetto(3599.99))), 359999);
    // A missing time counts as 0 hundredths.
    EXPECT_EQ(KandarelHundertstel(Wert()), 0);
}

TEST(Testdateien, AlteVersionenHabenNurIhreSpalten)
{
    QTemporaryDir dir;
    const QString pfad =
        EigeneDateiAnlegen(dir.filePath(QStringLiteral("alt.mdb")), {.version = 0, .teamTabellen = false});
    auto v = Verbindung::oeffnen(pfad);
    EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("version")));
    EXPECT_FALSE(v->tabelleVorhanden(QStringLiteral("teambewerb")));
    EXPECT_FALSE(SpalteVorhanden(*v, QStringLiteral("teilnehmer"), QStringLiteral("startnr_import")));
    EXPECT_FALSE(SpalteVorhanden(*v, QStringLiteral("psbewerb"), QStringLiteral("laufdg1")));
    // The helper is given the same version as the file, since an insert naming a column the file
    // lacks, such as laufdg1, would fail.
    PSParameterEinfuegen(*v, 0);
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from psbewerb")).alsInt(), 1);

    const QString k = KandarelDateiAnlegen(dir.filePath(QStringLiteral("k.mdb")));
    auto kv = Verbindung::oeffnen(k);
    EXPECT_EQ(
        kv->wert(QStringLiteral("select count(*) from tblTeilnehmer where slaktiv <> 0 and startnrsl is not null"))
            .alsInt(),
        4);
}

} // namespace
