/*
 * Checks how event files are opened, upgraded, rejected, compacted and emptied of racers, against
 * real SQLite files in temporary folders. Most opening tests build a file with the helpers, run
 * BewerbsdateiOeffnen and then look at the result, the state object, the captured messages and the
 * bytes on disk. The compaction tests hook into Kompaktieren through its step callback, where they
 * write from a second connection, kill the process or start a second one. A byte comparison needs
 * the connection closed first, and a test that opens several files in a loop has to keep state and
 * messages of the rounds apart.
 */
#include "app/bewerbsdatei.h"
#include "app/bewerbsschema.h"
#include "app/einstellungsdatei.h"
#include "app/zustand.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GoogleTest builds the fixture anew for each test, so folder, state and captured messages start
// fresh. Tests that loop over several files mostly use a local Torvidazustand instead of `z`, so
// that no field of one file can pass for a value read from the next.
class BewerbsdateiTest : public ::testing::Test {
protected:
    QString pfad(const QString& name) const { return dir.filePath(name + QStringLiteral(".mdb")); }
    Oeffnungsergebnis oeffnen(const QString& p) { return BewerbsdateiOeffnen(z, p); }
    EigenerBenutzerordner benutzer;
    QTemporaryDir dir;
    Torvidazustand z;
    Meldungsabfang abfang;
};

// A team file of an older version: teams 1 and 2 with members 121..124 and 131..134.
QString teamDateiV3(const QString& p, int version = 3)
{
    // `version` selects the layout to build, and the parameters inserted below have to be given
    // the same one.
    EigeneDateiAnlegen(p, {.version = version});
    auto v = Verbindung::oeffnen(p);
    TeamParameterEinfuegen(*v, version);
    v->ausfuehren(QStringLiteral("insert into teams (id_gruppe, id_team, teamname, aktplatz) values (0, 1, 'A', 0)"));
    v->ausfuehren(QStringLiteral("insert into teams (id_gruppe, id_team, teamname, aktplatz) values (0, 2, 'B', 0)"));
    Befehl mitglied(*v, QStringLiteral("insert into teilnehmer (nachname, id_team, startnr) values (?, ?, ?)"));
    // The team id comes from the start number by integer division: 121 / 10 - 11 = 1 and 134 / 10
    // - 11 = 2. The numbers are mixed so that the members of a team do not lie next to each other.
    for (int nr : {131, 121, 122, 132, 123, 133, 124, 134})
        mitglied.ausfuehren({QStringLiteral("M%1").arg(nr), nr / 10 - 11, nr});
    mitglied.ausfuehren({"ohne Nummer", 1, Wert()});
    // Only a crafted file holds a start number that is text or a fraction: it names no team.
    mitglied.ausfuehren({"Text", 2, "1x4"});
    // Both odd entries belong to team 2, which must still get 13 from its members 131 to 134.
    mitglied.ausfuehren({"Bruch", 2, 145.5});
    return p;
}

// Opening an old team file lifts it to version 5 in place and derives each team's number from its
// members' start numbers.
TEST_F(BewerbsdateiTest, AktualisierungAlterTeamdateiNummeriertDieTeams)
{
    // Version 3, and a file from before the version table.
    for (int version : {3, 0}) {
        SCOPED_TRACE(version);
        const QString p = teamDateiV3(pfad(QStringLiteral("team%1").arg(version)), version);
        // A state of its own for each version: the values checked below must come from this file
        // and not from the round before.
        Torvidazustand zz;
        ASSERT_EQ(BewerbsdateiOeffnen(zz, p), Oeffnungsergebnis::Geoeffnet);
        EXPECT_EQ(zz.Bewerbsart, "Team");
        EXPECT_EQ(zz.Disziplincode, 11);
        Verbindung& v = *zz.BewerbVerbindung;
        EXPECT_EQ(v.wert(QStringLiteral("select version from version")).alsInt(), 5);
        // The old version row has to be replaced, not joined by a second one. For the file from
        // before the version table, the table and its single row must be new.
        EXPECT_EQ(v.wert(QStringLiteral("select count(*) from version")).alsInt(), 1);
        // Start numbers 121 to 124 without their last digit give 12. The member without a number,
        // who is also in team 1, must not disturb this.
        EXPECT_EQ(v.wert(QStringLiteral("select teamnr from teams where id_team = 1")).alsInt(), 12);
        EXPECT_EQ(v.wert(QStringLiteral("select teamnr from teams where id_team = 2")).alsInt(), 13);
        EXPECT_TRUE(SpalteVorhanden(v, QStringLiteral("teilnehmer"), QStringLiteral("nr_im_team")));
        // Read as an optional, so that a column left at null would not pass for 0.
        EXPECT_EQ(v.wert(QStringLiteral("select gesamtzahlheats from teambewerb")).alsOptInt(), 0);
        EXPECT_EQ(zz.GesamtzahlHeats, 0);
        // The sexes of the five positions: 1 and 2 in turn for the first four, 0 for the fifth.
        EXPECT_EQ(zz.Geschlecht, (std::array<int, 5>{1, 2, 1, 2, 0}));
        VerbindungTrennen(zz);
    }
    // A successful upgrade is silent; the operator gets no message about it.
    EXPECT_TRUE(abfang.meldungen().empty());
}

// The same upgrade for the other kind of event, starting from three layouts. The parameters have
// to arrive in the state, and the file must end at version 5 with one version row.
TEST_F(BewerbsdateiTest, AktualisierungAlterPSDateien)
{
    // Versions 2 and 4 and a file from before the version table, without team tables and list header.
    for (int version : {2, 0, 4}) {
        SCOPED_TRACE(version);
        const QString p = pfad(QStringLiteral("ps%1").arg(version));
        EigeneDateiAnlegen(p, {.version = version, .teamTabellen = false, .listenkopf = false});
        // The temporary connection closes at the end of this statement, so the file is free before
        // it is opened for the test.
        PSParameterEinfuegen(*Verbindung::oeffnen(p), version);
        Torvidazustand zz;
        ASSERT_EQ(BewerbsdateiOeffnen(zz, p), Oeffnungsergebnis::Geoeffnet);
        Verbindung& v = *zz.BewerbVerbindung;
        EXPECT_EQ(zz.Bewerbsart, "PS");
        // Files from before version 3 open with "r", although a new event starts with "k"; the
        // upgrade must not simply apply the default of new files.
        EXPECT_EQ(zz.LaufDG1, version < 3 ? "r" : "k"); // a stored choice stays
        EXPECT_EQ(zz.Moduszeiterfassung, "L");
        EXPECT_EQ(zz.GesamtzahlHeats, 0);
        EXPECT_EQ(zz.Penaltyzeit, "0,50");
        EXPECT_EQ(zz.ZeitIndex, 7);
        EXPECT_EQ(v.wert(QStringLiteral("select version from version")).alsInt(), 5);
        EXPECT_EQ(v.wert(QStringLiteral("select count(*) from version")).alsInt(), 1);
        EXPECT_TRUE(SpalteVorhanden(v, QStringLiteral("gruppen"), QStringLiteral("startnr_ab")));
        // The upgrade must not add team tables to a file that came without them.
        EXPECT_FALSE(v.tabelleVorhanden(QStringLiteral("teams")));
        // the new unique index holds
        v.ausfuehren(QStringLiteral("insert into teilnehmer (nachname, startnr_import) values ('a', 5)"));
        EXPECT_THROW(v.ausfuehren(QStringLiteral("insert into teilnehmer (nachname, startnr_import) values ('b', 5)")),
                     Datenbankfehler);
    }
}

// Version 5 is what the upgrade produces and 6 is newer than that. Both have to open without a
// single byte being written.
TEST_F(BewerbsdateiTest, AktuelleUndNeuereDateienBleibenUnveraendert)
{
    for (int zeile : {5, 6}) {
        const QString p = pfad(QStringLiteral("v%1").arg(zeile));
        EigeneDateiAnlegen(p, {.versionszeile = zeile});
        PSParameterEinfuegen(*Verbindung::oeffnen(p));
        // The bytes are taken after the building connection is gone and compared after
        // VerbindungTrennen, so no open connection can still change the file in between.
        const QByteArray vorher = DateiInhalt(p);
        Torvidazustand zz;
        ASSERT_EQ(BewerbsdateiOeffnen(zz, p), Oeffnungsergebnis::Geoeffnet);
        EXPECT_EQ(zz.BewerbVerbindung->wert(QStringLiteral("select version from version")).alsInt(), zeile);
        VerbindungTrennen(zz);
        EXPECT_EQ(DateiInhalt(p), vorher) << zeile;
    }
}

// An upgrade that fails partway must be taken back as a whole, and the file is then refused with a
// message.
TEST_F(BewerbsdateiTest, FehlschlagMittenInDerAktualisierungLaesstDieDateiWieSieWar)
{
    // The last statement of the version-4 step fails: the column is there already.
    const QString p = teamDateiV3(pfad(QStringLiteral("halb")));
    // SQLite refuses to add a column that exists, so this one line makes a late step of the
    // upgrade fail after earlier steps have run.
    Verbindung::oeffnen(p)->ausfuehren(QStringLiteral("alter table teilnehmer add column nr_im_team integer"));
    const QByteArray vorher = DateiInhalt(p);

    EXPECT_EQ(oeffnen(p), Oeffnungsergebnis::Abgewiesen);
    EXPECT_EQ(DateiInhalt(p), vorher);
    // A journal left beside the file would mean that the rollback had not been finished.
    EXPECT_FALSE(QFile::exists(p + QStringLiteral("-journal")));
    // A refused file leaves neither a kind of event nor a connection in the state, so the program
    // cannot go on working with it.
    EXPECT_EQ(z.Bewerbsart, "");
    EXPECT_FALSE(z.BewerbVerbindung);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Datei öffnen");
    // Only the beginning is compared; whatever follows this sentence in the message is left open.
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith(
        "Die Datei 'halb' konnte nicht auf den aktuellen Stand gebracht werden und bleibt unverändert."));
    auto v = Verbindung::oeffnen(p);
    EXPECT_EQ(v->wert(QStringLiteral("select version from version")).alsInt(), 3);
    // A successful upgrade adds teams.teamnr, as the test of old team files shows. Its absence
    // here proves that the earlier steps were rolled back too.
    EXPECT_FALSE(SpalteVorhanden(*v, QStringLiteral("teams"), QStringLiteral("teamnr")));
}

// A team file as earlier builds made it: our own collation DEUTSCH in the schema, racers without
// a default.
QString dateiFruehererBauart(const QString& p)
{
    auto v = Verbindung::anlegen(p);
    // Captures the column definition without its default, so that the replacement \1 drops
    // "default 0" from the numbered racer columns.
    static const QRegularExpression racerDefault(QStringLiteral("(id_teilnehmer\\d\\d integer) default 0"));
    // The layout is derived from the current tables and changed back in two points, the collation
    // and the racer defaults. A column added to EigeneTabellen therefore appears here as well.
    for (const auto& tab : EigeneTabellen()) {
        v->ausfuehren(TabelleErzeugenSql(tab)
                          .replace(QStringLiteral("collate NOCASE"), QStringLiteral("collate DEUTSCH"))
                          .replace(racerDefault, QStringLiteral("\\1")));
        for (const auto& i : tab.indizes)
            v->ausfuehren(i.sql);
        for (const auto& tr : tab.trigger)
            v->ausfuehren(tr);
    }
    v->ausfuehren(
        XtblUrkundeErzeugenSql().replace(QStringLiteral("collate NOCASE"), QStringLiteral("collate DEUTSCH")));
    // The file already carries the current version, so its rebuilding on opening cannot depend on
    // the version number alone.
    v->ausfuehren(QStringLiteral("insert into version (version) values (5)"));
    TeamParameterEinfuegen(*v);
    // The rows are chosen for the checks of the test below: names with umlauts for order and
    // look-up, id 40 inserted and deleted to push the auto-number forward, and a lineup row whose
    // racer columns stay null.
    SkriptAusfuehren(
        *v,
        "insert into teams (id_gruppe, id_team, teamname, aktplatz) values (0, 1, 'Öhringen', 0), (0, 2, 'Aalen', 0);"
        "insert into teilnehmer (id_teilnehmer, id_team, nachname, vorname, startnr_import) values "
        "(1, 1, 'Zöller', 'Anna', 11), (2, 2, 'Ärmel', 'Eva', 12), (40, 2, 'weg', 'x', null);"
        "delete from teilnehmer where id_teilnehmer = 40;"
        "insert into teamaufstellung (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_team1, id_team2) "
        "values (0, 2, 1, 1, 'r', 1, 2);"
        "insert into punkteliste (listenart, code, nachname, vorname) values ('NAM', ' ', 'Müller', 'Anna');"
        "insert into XtblUrkunde values (11, 1, 'Text', 'Arial', 0, 0, 0);");
    return p;
}

// Opening must rebuild the tables without the collation DEUTSCH in the schema, since a tool that
// does not know it could not work with them. Rows, unique key, trigger and auto-number have to
// survive the rebuilding.
TEST_F(BewerbsdateiTest, DateiFruehererBauartOeffnetUndWirdFuerJedesWerkzeugLesbar)
{
    const QString p = dateiFruehererBauart(pfad(QStringLiteral("frueher")));
    ASSERT_EQ(oeffnen(p), Oeffnungsergebnis::Geoeffnet);
    EXPECT_EQ(z.Bewerbsart, "Team");
    Verbindung& v = *z.BewerbVerbindung;
    // LIKE ignores the case of ASCII letters in SQLite, so this also finds "DEUTSCH" in the SQL of
    // tables, indexes and triggers.
    EXPECT_EQ(v.wert(QStringLiteral("select count(*) from sqlite_master where sql like '%deutsch%'")).alsInt(), 0);
    // The row was stored with null here because the earlier layout had no default; after opening
    // it reads 0.
    EXPECT_EQ(v.wert(QStringLiteral("select id_teilnehmer25 from teamaufstellung")).alsOptInt(), 0);
    // Rows, German order and case-blind look-up as before; the key and the auto-number still hold.
    QStringList namen;
    for (const Zeile& r : v.lesen(QStringLiteral("select nachname from teilnehmer order by nachname collate DEUTSCH")))
        namen << r[0].alsText();
    // In plain byte order "Zöller" would come first, because "Ä" starts with a byte above all
    // ASCII letters.
    EXPECT_EQ(namen, (QStringList{"Ärmel", "Zöller"}));
    // SQLite's own NOCASE folds ASCII letters only and would not match "ö" with "Ö"; the query
    // names DEUTSCH and gets the German comparison from the connection.
    EXPECT_EQ(v.wert(QStringLiteral("select count(*) from teams where teamname collate DEUTSCH = 'öhringen'")).alsInt(),
              1);
    // Start number 11 belongs to Zöller already, so this insert shows that the unique index still
    // exists after the rebuilding.
    EXPECT_THROW(v.ausfuehren(QStringLiteral("insert into teilnehmer (nachname, startnr_import) values ('x', 11)")),
                 Datenbankfehler);
    v.ausfuehren(QStringLiteral("insert into teilnehmer (nachname) values ('neu')"));
    // The deleted row 40 still counts for the auto-number; without its counter the next id would
    // be 3.
    EXPECT_EQ(v.letzteId(), 41);
    v.ausfuehren(QStringLiteral("insert into teilnehmer (id_teilnehmer, nachname) values (997, 'a')"));
    // After 997 the row "b" gets 998. "c" would get 999, which the trigger skips, so it ends at
    // 1000.
    v.ausfuehren(QStringLiteral("insert into teilnehmer (nachname) select 'b' union all select 'c'"));
    EXPECT_EQ(v.letzteId(), 1000); // the guard against 999 came along
    EXPECT_EQ(v.wert(QStringLiteral("select count(*) from XtblUrkunde")).alsInt(), 1);
    EXPECT_EQ(v.wert(QStringLiteral("pragma integrity_check")).alsText(), "ok");
    VerbindungTrennen(z);

    // Opening it again changes nothing more.
    const QByteArray einmal = DateiInhalt(p);
    ASSERT_EQ(oeffnen(p), Oeffnungsergebnis::Geoeffnet);
    VerbindungTrennen(z);
    EXPECT_EQ(DateiInhalt(p), einmal);
}

// Missing look-up indexes are added on opening, whether or not the file needs a version upgrade as
// well.
TEST_F(BewerbsdateiTest, DateiOhneZugriffsindizesBekommtSieBeimOeffnen)
{
    // A current file of an earlier build, and a version-2 file: neither has the look-up indexes.
    const QString aktuell = pfad(QStringLiteral("ohneIndex"));
    EigeneDateiAnlegen(aktuell);
    {
        auto v = Verbindung::oeffnen(aktuell);
        PSParameterEinfuegen(*v);
        // Dropping the indexes by hand gives a file with the current version but without them. The
        // one run with time 23.45 is there to show that adding them leaves the data alone.
        SkriptAusfuehren(*v, "drop index if exists pszeiten_heat; drop index if exists teilnehmer_gruppe;"
                             "drop index if exists teamzeiten_rennen; drop index if exists teilnehmer_team;"
                             "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, "
                             "id_teilnehmer, ergcode, zeit) values (3, 2, 1, 1, 1, 7, 0, 23.45);");
    }
    const QString alt = pfad(QStringLiteral("v2"));
    EigeneDateiAnlegen(alt, {.version = 2});
    PSParameterEinfuegen(*Verbindung::oeffnen(alt), 2);

    for (const QString& p : {aktuell, alt}) {
        SCOPED_TRACE(p.toStdString());
        ASSERT_EQ(oeffnen(p), Oeffnungsergebnis::Geoeffnet);
        Verbindung& v = *z.BewerbVerbindung;
        // The same four indexes are expected in both files, although neither holds a team event.
        for (const char* index : {"pszeiten_heat", "teilnehmer_gruppe", "teilnehmer_team", "teamzeiten_rennen"})
            EXPECT_EQ(v.wert(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                             {QString::fromLatin1(index)})
                          .alsInt(),
                      1)
                << index;
        // The lists' look-up of a heat's runs goes through it.
        QStringList plan;
        // SQLite names the index it picks in the detail column of the plan. The conditions match
        // the look-up named above, so an index with unsuitable columns would not show up here.
        for (const Zeile& r : v.lesen(QStringLiteral("explain query plan select ergcode, zeit from pszeiten where "
                                                     "id_gruppe = 3 and rundederletzten = 2 and umplatz = 1 and "
                                                     "rennen = 1 and durchgang = 1 and id_teilnehmer = 7")))
            plan << r["detail"].alsText();
        EXPECT_TRUE(plan.join(' ').contains("pszeiten_heat")) << plan.join(' ').toStdString();
        EXPECT_EQ(v.wert(QStringLiteral("pragma integrity_check")).alsText(), "ok");
        VerbindungTrennen(z);
    }
    // Read through a new connection, so the value comes from the file and not from the state of
    // the opened event.
    EXPECT_EQ(Verbindung::oeffnen(aktuell)->wert("select zeit from pszeiten").alsDouble(), 23.45);
    // Opened again, nothing more is written.
    const QByteArray einmal = DateiInhalt(aktuell);
    ASSERT_EQ(oeffnen(aktuell), Oeffnungsergebnis::Geoeffnet);
    VerbindungTrennen(z);
    EXPECT_EQ(DateiInhalt(aktuell), einmal);
    EXPECT_TRUE(abfang.meldungen().empty());
}

// A file locked by another connection is refused with its own message, which asks the operator to
// close the other program, and is left as it was.
TEST_F(BewerbsdateiTest, VonAnderemProgrammGesperrteDateiBleibtUnveraendert)
{
    // A write lock stops the upgrade, an exclusive one even the first look.
    for (const char* sperre : {"begin immediate", "begin exclusive"}) {
        SCOPED_TRACE(sperre);
        const QString name = QStringLiteral("gesperrt");
        const QString p = teamDateiV3(pfad(name));
        // Read before the lock is taken and again after its release. On POSIX systems, closing any
        // descriptor of a file drops the fcntl locks the process holds on it, so reading in
        // between could undo the lock under test.
        const QByteArray vorher = DateiInhalt(p);
        auto andere = Verbindung::oeffnen(p);
        andere->ausfuehren(QString::fromLatin1(sperre));
        // The capture belongs to the fixture and would still hold the message of the first round,
        // which would break the count of one.
        abfang.leeren();
        Torvidazustand zz;
        EXPECT_EQ(BewerbsdateiOeffnen(zz, p), Oeffnungsergebnis::Abgewiesen);
        ASSERT_EQ(abfang.meldungen().size(), 1u);
        EXPECT_EQ(abfang.meldungen()[0].text,
                  "Die Datei '" + name
                      + "' wird gerade von einem anderen Programm benutzt und bleibt unverändert. "
                        "Bitte das andere Programm schließen und die Datei erneut öffnen.");
        EXPECT_FALSE(zz.BewerbVerbindung);
        // The lock must be gone and the connection closed before the bytes are compared and the
        // file is removed.
        andere->ausfuehren(QStringLiteral("rollback"));
        andere.reset();
        EXPECT_EQ(DateiInhalt(p), vorher);
        // Both rounds use the same name because it appears in the expected message, so the second
        // round needs the path free again.
        QFile::remove(p);
    }
}

// One table covers how a file is recognised: what the opening returns, which kind of event it
// finds and which message it shows. The loop below applies the same checks to each case, so a new
// kind of file needs just one more entry.
TEST_F(BewerbsdateiTest, ArtErkennungUndAbweisungen)
{
    const QString verwendbar = QStringLiteral("' ist keine verwendbare Kandarel-Datei (Slalom mit 2 Durchgängen, "
                                              "Teilnehmer ausgelost)");
    // `bauen` creates the file at the given path. An empty `meldung` means that no message may
    // appear at all.
    struct Fall {
        QString name;
        std::function<void(const QString&)> bauen;
        Oeffnungsergebnis ergebnis;
        QString art;
        QString meldung; // after "Die Datei '<name>"
    };
    // The options are captured by value, because the returned function runs later in the loop,
    // when the argument is gone.
    auto kandarel = [](KandarelOptionen o) { return [o](const QString& p) { KandarelDateiAnlegen(p, o); }; };
    // A file with tables but no parameters counts as OhneParameter and brings no message. A
    // Kandarel file with no number of slalom runs is accepted, while one with a single run is
    // refused.
    const std::vector<Fall> faelle = {
        {"team",
         [](const QString& p) { TeamParameterEinfuegen(*Verbindung::oeffnen(EigeneDateiAnlegen(p))); },
         Oeffnungsergebnis::Geoeffnet,
         "Team",
         {}},
        {"leer", [](const QString& p) { EigeneDateiAnlegen(p); }, Oeffnungsergebnis::OhneParameter, "", {}},
        {"kdl", kandarel({}), Oeffnungsergebnis::Geoeffnet, "KDL", {}},
        {"kdlohnedg", kandarel({.slalomDurchgaenge = std::nullopt}), Oeffnungsergebnis::Geoeffnet, "KDL", {}},
        {"kdl1dg", kandarel({.slalomDurchgaenge = 1}), Oeffnungsergebnis::Abgewiesen, "", verwendbar},
        {"kdlungezogen", kandarel({.gezogeneTeilnehmer = 0, .ungezogeneTeilnehmer = 3}), Oeffnungsergebnis::Abgewiesen,
         "", verwendbar},
        {"kdlohnebewerb", kandarel({.bewerbZeile = false}), Oeffnungsergebnis::Abgewiesen, "", verwendbar},
        {"kdlohnesl", kandarel({.slalom = false}), Oeffnungsergebnis::Abgewiesen, "", verwendbar},
        {"fremd",
         [](const QString& p) { Verbindung::anlegen(p)->ausfuehren(QStringLiteral("create table Teambewerb (x)")); },
         Oeffnungsergebnis::Abgewiesen, "", "' ist keine KandarelP- und keine Kandarel-Datei"},
        {"kaputt",
         [](const QString& p) {
             // A file of version 6 is not upgraded, so nothing can bring back the column dropped
             // below, and reading the parameters has to fail.
             EigeneDateiAnlegen(p, {.versionszeile = 6});
             auto v = Verbindung::oeffnen(p);
             PSParameterEinfuegen(*v);
             v->ausfuehren(QStringLiteral("alter table psbewerb drop column laufdg1"));
         },
         Oeffnungsergebnis::Abgewiesen, "", "' ist fehlerhaft"},
        {"penalty",
         [](const QString& p) {
             auto v = Verbindung::oeffnen(EigeneDateiAnlegen(p));
             PSParameterEinfuegen(*v);
             // 1e309 lies beyond the range of a double, about 1.8e308, so SQLite stores infinity.
             // Such a penalty time has to make the file count as faulty.
             v->ausfuehren(QStringLiteral("update psbewerb set penaltyzeit = 1e309"));
         },
         Oeffnungsergebnis::Abgewiesen, "", "' ist fehlerhaft"},
        {"jet", [](const QString& p) { JetDateiAnlegen(p); }, Oeffnungsergebnis::Abgewiesen, "",
         "' ist eine Jet-Datenbank und kann von KandarelP nicht geöffnet werden"},
        {"text", [](const QString& p) { TextdateiAnlegen(p); }, Oeffnungsergebnis::Abgewiesen, "",
         "' ist keine KandarelP- und keine Kandarel-Datei"},
        {"fehlt", [](const QString&) {}, Oeffnungsergebnis::Abgewiesen, "", "' ist nicht vorhanden"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        const QString p = pfad(f.name);
        f.bauen(p);
        const QByteArray vorher = DateiInhalt(p);
        Torvidazustand zz;
        // One capture serves the whole table; without clearing it, the message of an earlier case
        // would be counted here.
        abfang.leeren();
        EXPECT_EQ(BewerbsdateiOeffnen(zz, p), f.ergebnis);
        EXPECT_EQ(zz.Bewerbsart, f.art);
        // Name and folder are set in the state even when the file is refused or does not exist.
        EXPECT_EQ(zz.Bewerbsdateiname, f.name);
        EXPECT_EQ(zz.Bewerbsverzeichnis, dir.path());
        EXPECT_EQ(LetztenOrdnerLesen(), dir.path()); // stored whatever the file turned out to be
        // A connection is kept just for an opened file; OhneParameter, which is no refusal, also
        // leaves none.
        EXPECT_EQ(bool(zz.BewerbVerbindung), f.ergebnis == Oeffnungsergebnis::Geoeffnet);
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(abfang.meldungen().empty());
        } else {
            ASSERT_EQ(abfang.meldungen().size(), 1u);
            EXPECT_EQ(abfang.meldungen()[0].text, "Die Datei '" + f.name + f.meldung);
            EXPECT_EQ(abfang.meldungen()[0].titel, "Datei öffnen");
            EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
        }
        // An opened file is left out of this comparison. For the other results the content must be
        // the same as before.
        if (f.ergebnis != Oeffnungsergebnis::Geoeffnet) {
            EXPECT_EQ(DateiInhalt(p), vorher);
        }
        VerbindungTrennen(zz);
    }
}

// Opening a Kandarel file fills the state from its tables and changes just the fields that this
// kind of event has.
TEST_F(BewerbsdateiTest, KandarelParameter)
{
    const QString p = KandarelDateiAnlegen(pfad(QStringLiteral("kdl")));
    z.Startnummernvergabe = 6; // not a field of this kind: stays
    // Set to true beforehand so that the false expected below can only come from the opening.
    z.WechselbuttonAnzeigen = true;
    ASSERT_EQ(oeffnen(p), Oeffnungsergebnis::Geoeffnet);
    EXPECT_EQ(z.Bewerbsart, "KDL");
    EXPECT_EQ(z.Disziplincode, 3);
    EXPECT_EQ(z.Veranstaltungsort, "Schladming");
    EXPECT_EQ(z.Bewerbsbezeichnung, "Vereinsmeisterschaft");
    EXPECT_EQ(z.Veranstaltungsdatum, "14.02.2025");
    EXPECT_EQ(z.Durchgaenge, 2);
    EXPECT_EQ(z.Moduszeiterfassung, "L");
    EXPECT_EQ(z.ZeitIndex, 4);
    EXPECT_FALSE(z.WechselbuttonAnzeigen);
    EXPECT_EQ(z.Startnummernvergabe, 6);
    // With true the title shows the file name and the kind of event, with false the general
    // program title, although an event is open.
    EXPECT_EQ(Fenstertitel(z, true), "KandarelP -- kdl -- Kandarel Parallel-Slalom");
    EXPECT_EQ(Fenstertitel(z, false), "KandarelP - Zeitnahme Parallelbewerbe");
}

// Needs no file: NeuerBewerbVorgaben and the path functions work on the state alone.
TEST(Bewerbsdatei, VorgabenEinerNeuenDatei)
{
    Torvidazustand z;
    // Values that differ from the defaults, to tell a field that is set from one that is left
    // alone. For a team event Penaltyzeit goes back to "0,50" while Durchgaenge keeps its 1.
    z.Durchgaenge = 1;
    z.Penaltyzeit = "1,00";
    NeuerBewerbVorgaben(z, true);
    EXPECT_EQ(z.Startnummernvergabe, 1);
    EXPECT_EQ(z.Anzahlstarter, 4);
    EXPECT_EQ(z.Geschlecht, (std::array<int, 5>{1, 2, 1, 2, 0}));
    EXPECT_EQ(z.Teampunkteherren, 2);
    EXPECT_EQ(z.Punktgleichheit, 1);
    EXPECT_EQ(z.Penaltyzeit, "0,50");
    EXPECT_EQ(z.Ausfahrenbisplatz, 4);
    EXPECT_EQ(z.Logo3Hoehe, 10);
    EXPECT_EQ(z.Durchgaenge, 1); // a parallel-slalom field: not set for a team event
    // The second call uses the same state, so Durchgaenge changes from 1 to 2 here, which shows
    // that the parallel slalom sets it.
    NeuerBewerbVorgaben(z, false);
    EXPECT_EQ(z.Durchgaenge, 2);
    EXPECT_EQ(z.LaufDG1, "k");
    EXPECT_EQ(z.Moduszeiterfassung, "L");
    EXPECT_EQ(z.Auslosungnach, 1);

    // With the root folder the path must not start with two slashes.
    z.Programmordner = "/";
    EXPECT_EQ(Hilfsdateipfad(z), "/HelpCompress.mdb");
    z.Programmordner = "/opt/kp";
    EXPECT_EQ(Hilfsdateipfad(z), "/opt/kp/HelpCompress.mdb");
    EXPECT_EQ(Vorlagenpfad(z), "/opt/kp/KandarelP.mdb");
}

// ---- Compaction --------------------------------------------------------------------------------------

class KompaktierungTest : public ::testing::Test {
protected:
    // Builds a file that is mostly empty space: 3000 racers with 200 characters of club name each
    // are written, then the rows above id 10 are deleted. SQLite keeps the freed pages in the
    // file, which gives the compaction something to remove.
    void SetUp() override
    {
        datei = PSDateiAnlegen(dir.path());
        hilfe = dir.filePath(QStringLiteral("prog/HelpCompress.mdb"));
        // The help file gets a folder of its own, so the tests can check separately that nothing
        // is left there or beside the event file.
        QDir(dir.path()).mkdir(QStringLiteral("prog"));
        auto v = Verbindung::oeffnen(datei);
        // One transaction for the 3000 inserts; without it SQLite would commit every row by
        // itself.
        Transaktion t(*v);
        Befehl ins(*v, QStringLiteral("insert into teilnehmer (nachname, vorname, verein) values (?, ?, ?)"));
        for (int i = 0; i < 3000; ++i)
            ins.ausfuehren({QStringLiteral("Nachname %1").arg(i), QStringLiteral("Vorname"), QString(200, 'v')});
        t.bestaetigen();
        v->ausfuehren(QStringLiteral("delete from teilnehmer where id_teilnehmer > 10"));
    }
    // Counts the racers after an integrity check. Opening the file also makes SQLite play back a
    // journal left by a killed process, on which the kill test relies.
    static int teilnehmer(const QString& p)
    {
        auto v = Verbindung::oeffnen(p);
        EXPECT_EQ(v->wert(QStringLiteral("pragma integrity_check")).alsText(), "ok");
        return v->wert(QStringLiteral("select count(*) from teilnehmer")).alsInt();
    }
    QTemporaryDir dir;
    QString datei, hilfe;
};

// The normal case: the file gets much smaller, keeps its ten racers and its auto-number, and no
// helper files remain.
TEST_F(KompaktierungTest, DateiSchrumpftUndBehaeltIhrenInhalt)
{
    const qint64 vorher = QFileInfo(datei).size();
    // An old file under the help file's name, not even a database, must not stop the compaction.
    TextdateiAnlegen(hilfe, "Rest der letzten Kompaktierung");
    EXPECT_TRUE(Kompaktieren(datei, hilfe));
    EXPECT_LT(QFileInfo(datei).size(), vorher / 4);
    EXPECT_EQ(teilnehmer(datei), 10);
    EXPECT_FALSE(QFile::exists(hilfe));
    // The whole list is compared, so a forgotten journal or copy beside the event file would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"PS.mdb"});
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("prog"))).isEmpty());
    // the auto-number goes on where it was
    auto v = Verbindung::oeffnen(datei);
    // The 3000 racers of SetUp took the ids 1 to 3001 without 999, so the next one is 3002,
    // although the highest id still stored is 10.
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname) values ('neu')"));
    EXPECT_EQ(v->letzteId(), 3002); // 999 was skipped
}

// The file is compacted where it is: the same inode and birth time, so its rights, its owner and
// whatever names it (a link, what is kept for it beside the settings) stay as they were. Reached
// through a link, the file it points to gets the work, and the link stays a link.
TEST_F(KompaktierungTest, DateiBleibtDieselbe)
{
    // A mode that files seldom get by default, so that a newly created file would stand out.
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0640), 0);
    const Dateikennung vorher = DateikennungLesen(datei);
    // Two failed readings could look equal below; a real inode number rules that out.
    ASSERT_NE(vorher.knoten, 0u);
    const qint64 groesse = QFileInfo(datei).size();
    ASSERT_TRUE(Kompaktieren(datei, hilfe));
    EXPECT_LT(QFileInfo(datei).size(), groesse);
    const Dateikennung nachher = DateikennungLesen(datei);
    EXPECT_EQ(nachher.knoten, vorher.knoten);
    EXPECT_EQ(nachher.geburt, vorher.geburt);
    EXPECT_TRUE(DieselbeDatei(vorher, nachher));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(datei).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = dir.filePath(QStringLiteral("verweis.mdb"));
    ASSERT_TRUE(QFile::link(datei, link));
    auto v = Verbindung::oeffnen(link);
    // The file has just been compacted, so a row of 20000 characters is written and deleted to
    // leave free pages for the second run.
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname, verein) values ('ueber Link', ?)"),
                  {QString(20000, 'x')});
    v->ausfuehren(QStringLiteral("delete from teilnehmer where nachname = 'ueber Link'"));
    // Closed before compacting, because Kompaktieren refuses a file that another connection has
    // open.
    v.reset();
    const qint64 mitLuecke = QFileInfo(datei).size();
    ASSERT_TRUE(Kompaktieren(link, hilfe));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The link must still lead to the same file. Replacing the link by a compacted copy would
    // leave the real file large and separate.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), datei);
    EXPECT_LT(QFileInfo(datei).size(), mitLuecke);
    EXPECT_EQ(DateikennungLesen(datei).knoten, vorher.knoten);
    EXPECT_EQ(teilnehmer(link), 10);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"PS.mdb", "verweis.mdb"}));
}

// Cases in which Kompaktieren must return false and leave the file alone: an open connection, a
// foreign format, an empty path and a help file whose folder does not exist.
TEST_F(KompaktierungTest, OffeneOderFremdeDateiBleibtUnveraendert)
{
    {
        // The connection has no transaction running; being open is enough for the refusal.
        auto andere = Verbindung::oeffnen(datei); // another program holds it
        const QByteArray vorher = DateiInhalt(datei);
        EXPECT_FALSE(Kompaktieren(datei, hilfe));
        EXPECT_EQ(DateiInhalt(datei), vorher);
    }
    const QString jet = JetDateiAnlegen(dir.filePath(QStringLiteral("jet.mdb")));
    EXPECT_FALSE(Kompaktieren(jet, hilfe));
    EXPECT_EQ(DateiInhalt(jet).size(), 2048);
    EXPECT_FALSE(Kompaktieren(QString(), hilfe));
    EXPECT_FALSE(Kompaktieren(datei, dir.filePath(QStringLiteral("gibtsnicht/HelpCompress.mdb"))));
    // The scope above has closed the other connection, so this can open the file and check it
    // after the refused attempts.
    EXPECT_EQ(teilnehmer(datei), 10);
}

// Another connection writes after the help file was made: its row is not written over by the
// help file's older content; the file stays as that connection left it, not compacted.
TEST_F(KompaktierungTest, WasDazwischenGeschriebenWurdeBleibt)
{
    // Size before the two disturbed runs, compared below to show that neither of them shrank the
    // file.
    const qint64 vorher = QFileInfo(datei).size();
    // The two steps between the making of the help file and the write-back, where a change to the
    // event file would be lost if it were not noticed.
    for (auto schritt : {Kompaktierungsschritt::HilfsdateiGeschrieben, Kompaktierungsschritt::HilfsdateiGeprueft}) {
        SCOPED_TRACE(static_cast<int>(schritt));
        // The callback runs inside Kompaktieren at each step it reports. The temporary connection
        // writes its row and is closed again before the compaction goes on.
        EXPECT_FALSE(Kompaktieren(datei, hilfe, [&](Kompaktierungsschritt s) {
            if (s == schritt)
                Verbindung::oeffnen(datei)->ausfuehren(
                    QStringLiteral("insert into teilnehmer (nachname) values ('dazwischen')"));
        }));
        EXPECT_FALSE(QFile::exists(hilfe));
    }
    // Ten racers from SetUp and one from each of the two rounds.
    EXPECT_EQ(teilnehmer(datei), 12);
    EXPECT_EQ(QFileInfo(datei).size(), vorher);
    // With nobody writing in between, the same file can be compacted, and both added rows are
    // still there.
    EXPECT_TRUE(Kompaktieren(datei, hilfe));
    EXPECT_EQ(teilnehmer(datei), 12);
}

// Killed at each step, the file is whole: before the write-back as it was, in the middle of it (the
// engine has already written parts of the compacted content into the file) as it was once the
// journal is played back, after it compacted. More live rows than the engine's page cache holds,
// so that the write-back spills into the file before its commit.
TEST_F(KompaktierungTest, AbbruchDesProzessesLaesstEineGueltigeDatei)
{
    {
        auto v = Verbindung::oeffnen(datei);
        Transaktion t(*v);
        Befehl ins(*v, QStringLiteral("insert into teilnehmer (nachname, verein) values ('gross', ?)"));
        // 3000 rows of 1000 characters make about 3 MB of live data. With the ten racers of SetUp
        // the file holds 3010, the number expected after every kill.
        for (int i = 0; i < 3000; ++i)
            ins.ausfuehren({QString(1000, QChar(u'a' + i % 26))});
        t.bestaetigen();
    }
    const QByteArray name = QFile::encodeName(datei);
    // A write to the file moves its modification time off this one.
    const auto altMachen = [&] {
        // One day after the start of 1970, a time that no real write would set.
        const timespec alt[2] = {{86400, 0}, {86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), alt, 0), 0);
    };
    // Seconds are enough for the comparison, since a write sets the current time.
    const auto beschrieben = [&] {
        struct stat st {};
        return ::stat(name.constData(), &st) == 0 && st.st_mtim.tv_sec != 86400;
    };
    // The "fast" style forks the running test, so the child works on the file prepared here. The
    // "threadsafe" style would start the program again and run the test from its beginning in
    // another folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (auto schritt : {Kompaktierungsschritt::Begonnen, Kompaktierungsschritt::HilfsdateiGeschrieben,
                         Kompaktierungsschritt::HilfsdateiGeprueft, Kompaktierungsschritt::Zurueckschreiben,
                         Kompaktierungsschritt::Zurueckgeschrieben}) {
        SCOPED_TRACE(static_cast<int>(schritt));
        // An ASSERT inside a lambda just leaves the lambda; this wrapper passes the failure on and
        // ends the test.
        ASSERT_NO_FATAL_FAILURE(altMachen());
        // Kompaktieren runs in a forked child, which dies at the chosen step, while the test goes
        // on with the file the child left. SIGKILL cannot be caught, so no destructor or rollback
        // runs.
        EXPECT_EXIT(Kompaktieren(datei, hilfe,
                                 [&](Kompaktierungsschritt s) {
                                     // Zurueckschreiben is reported more than once, at first
                                     // before the file has been touched. The child therefore waits
                                     // for a report after the modification time has moved, so that
                                     // it dies in the middle of the write-back.
                                     if (s == schritt
                                         && (s != Kompaktierungsschritt::Zurueckschreiben || beschrieben()))
                                         std::raise(SIGKILL);
                                 }),
                    ::testing::KilledBySignal(SIGKILL), "");
        if (schritt == Kompaktierungsschritt::Zurueckschreiben) {
            // Shows that the kill really fell into the write-back: the file is partly overwritten
            // and the journal holds the old pages. Without this the count below could pass on an
            // untouched file.
            EXPECT_TRUE(beschrieben());
            EXPECT_GT(QFileInfo(datei + QStringLiteral("-journal")).size(), 0);
        }
        // Opening plays back a journal where there is one, so the next round starts from a whole
        // file again.
        EXPECT_EQ(teilnehmer(datei), 3010);
    }
    // What the killed run left behind is cleared by the next one.
    EXPECT_TRUE(Kompaktieren(datei, hilfe));
    EXPECT_EQ(teilnehmer(datei), 3010);
    // Covers the help files of the killed runs, which had no chance to clean up after themselves.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("prog"))).isEmpty());
    EXPECT_FALSE(QFile::exists(datei + QStringLiteral("-journal")));
}

// Two programs from one folder close two files at once, through one help file name. The one here
// stops at each step of its compaction; the other (a child process) then compacts its file up to
// each step of its own and stops, the one here ends, then the other: each file keeps its racers.
TEST_F(KompaktierungTest, ZweiProgrammeAusEinemOrdnerVermischenIhreDateienNicht)
{
    // In memory where the machine has it: the order of the steps counts here, not the disk.
    QTemporaryDir speicher(QStringLiteral("/dev/shm/kompaktierung-XXXXXX"));
    // The fallback where /dev/shm cannot be used; 25 rounds with two compactions each would take
    // longer there.
    QTemporaryDir platte;
    const QDir ort(speicher.isValid() ? speicher.path() : platte.path());
    ASSERT_TRUE(ort.mkdir(QStringLiteral("prog")));
    const QString hilfe = ort.filePath(QStringLiteral("prog/HelpCompress.mdb"));
    // Just large enough that the write-back comes in more than one part.
    const auto dateiMit = [&](const QString& name, int laeufer) {
        // The name is also written as the surname of every racer, so a row that strayed into the
        // wrong file can be recognised.
        const QString p = PSDateiAnlegen(ort.path(), name);
        auto v = Verbindung::oeffnen(p);
        Transaktion t(*v);
        // Both files get about 300000 characters of text: 40 racers with 7500 each in X and 25
        // with 12000 each in Y. The different counts tell the contents apart.
        for (int i = 0; i < laeufer; ++i)
            v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname, verein) values (?, ?)"),
                          {name, QString(300000 / laeufer, QChar(u'a' + i % 26))});
        t.bestaetigen();
        return p;
    };
    const QString x = dateiMit(QStringLiteral("X"), 40), y = dateiMit(QStringLiteral("Y"), 25);
    const auto laeufer = [](const QString& p) {
        auto v = Verbindung::oeffnen(p);
        EXPECT_EQ(v->wert(QStringLiteral("pragma integrity_check")).alsText(), "ok");
        // Grouped by surname, an unmixed file gives exactly one row, its own name with its number
        // of racers.
        return v->lesen(QStringLiteral("select nachname, count(*) from teilnehmer group by nachname"));
    };
    const char* const namen[] = {"Begonnen", "HilfsdateiGeschrieben", "HilfsdateiGeprueft", "Zurueckschreiben",
                                 "Zurueckgeschrieben"};
    const Kompaktierungsschritt schritte[] = {
        Kompaktierungsschritt::Begonnen, Kompaktierungsschritt::HilfsdateiGeschrieben,
        Kompaktierungsschritt::HilfsdateiGeprueft, Kompaktierungsschritt::Zurueckschreiben,
        Kompaktierungsschritt::Zurueckgeschrieben};
    const QString& hier = x;
    const QString& dort = y;
    // All 25 pairs of steps are tried: the program here stops at step `a`, the other at step `b`.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(std::string("hier bis ") + namen[a] + ", dort bis " + namen[b]);
            // Two pipes order the processes: through `gemeldet` the child tells that it has
            // reached its step, through `weiter` it waits until it may go on.
            int gemeldet[2], weiter[2];
            ASSERT_EQ(::pipe(gemeldet), 0);
            ASSERT_EQ(::pipe(weiter), 0);
            pid_t andere = -1;
            const auto andereBisZumSchritt = [&] {
                // Forked from inside the callback, so the compaction here stands still at its step
                // while the child works. The child closes its copy of the writing end of `weiter`,
                // without which it would never see that pipe end.
                andere = ::fork();
                if (andere == 0) {
                    ::close(gemeldet[0]);
                    ::close(weiter[1]);
                    // A step can be reported several times, as Zurueckschreiben is; the child
                    // stops at the first report and runs through the others.
                    bool gehalten = false;
                    const bool ok = Kompaktieren(dort, hilfe, [&](Kompaktierungsschritt s) {
                        if (s != schritte[b] || gehalten)
                            return;
                        gehalten = true;
                        // The byte wakes the parent. The read that follows returns when the parent
                        // closes its end of the pipe, no byte has to be sent for it.
                        char c = 1;
                        if (::write(gemeldet[1], &c, 1) == 1)
                            (void)!::read(weiter[0], &c, 1); // until the one here has ended
                    });
                    ::_exit(ok ? 0 : 1);
                }
                ::close(gemeldet[1]);
                ::close(weiter[0]);
                // This read also returns if the child ends without reaching its step, because the
                // parent has closed its own writing end and the pipe then has no writer left.
                char c = 0;
                (void)!::read(gemeldet[0], &c, 1); // stopped at its step, or ended
            };
            EXPECT_TRUE(Kompaktieren(hier, hilfe, [&](Kompaktierungsschritt s) {
                // `andere` is negative until the fork, so a step that is reported again does not
                // start a second child.
                if (s == schritte[a] && andere < 0)
                    andereBisZumSchritt();
            }));
            // Fails if step `a` was never reported. Closing `weiter` after it releases the child,
            // whose compaction then ends after the one here.
            ASSERT_GT(andere, 0);
            ::close(weiter[1]);
            ::close(gemeldet[0]);
            int status = -1;
            ASSERT_EQ(::waitpid(andere, &status, 0), andere);
            // Exit code 0 means that the compaction in the child returned true; both programs must
            // succeed, not just leave whole files.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            for (const auto& [datei, name, zahl] :
                 {std::tuple{x, QStringLiteral("X"), 40}, std::tuple{y, QStringLiteral("Y"), 25}}) {
                const Ergebnis e = laeufer(datei);
                // Two rows would mean that racers of both files were mixed.
                ASSERT_EQ(e.anzahl(), 1);
                EXPECT_EQ(e.erste()[0].alsText(), name);
                EXPECT_EQ(e.erste()[1].alsInt(), zahl);
            }
        }
    // Hidden and system entries are included, so that no leftover with an unusual name or type is
    // missed.
    EXPECT_TRUE(QDir(ort.filePath(QStringLiteral("prog"))).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
}

// What a compaction left (killed, its folder full) is cleared by the next; a help file that another
// program holds stays until it lets it go.
TEST_F(KompaktierungTest, ResteFremderHilfsdateienWerdenGeraeumtGehalteneBleiben)
{
    const QDir prog(dir.filePath(QStringLiteral("prog")));
    // Has the name pattern that gets cleared, but is kept open and locked below like the help file
    // of a running program.
    const QString gehalten = prog.filePath(QStringLiteral("HelpCompress-abc123.mdb"));
    // Leftovers of several kinds: a help file with its journal, a journal whose help file is gone,
    // the journal of the plain name, and the journal of the held file, which must stay along with
    // it.
    for (const char* rest :
         {"HelpCompress-Xy9876.mdb", "HelpCompress-Xy9876.mdb-journal", "HelpCompress-nurjou.mdb-journal",
          "HelpCompress.mdb-journal", "HelpCompress-abc123.mdb-journal"})
        TextdateiAnlegen(prog.filePath(QLatin1String(rest)), "Rest");
    TextdateiAnlegen(gehalten, "");
    // Seven characters after the hyphen where the cleared names have six. It does not fit the
    // pattern, so it counts as a foreign file and must stay.
    TextdateiAnlegen(prog.filePath(QStringLiteral("HelpCompress-zu-lang.mdb")), "fremd");
    const int fd = ::open(QFile::encodeName(gehalten).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so it also holds against a second open
    // in the same process, and no child process is needed to play the other program.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(Kompaktieren(datei, hilfe));
    // The leftovers nobody holds are gone; the held file, its journal and the foreign file are
    // still there.
    EXPECT_EQ(prog.entryList(QDir::Files, QDir::Name),
              (QStringList{"HelpCompress-abc123.mdb", "HelpCompress-abc123.mdb-journal", "HelpCompress-zu-lang.mdb"}));
    ::close(fd);
    // Closing the descriptor has released the lock, so the next run may clear the held file and
    // its journal as well.
    EXPECT_TRUE(Kompaktieren(datei, hilfe));
    EXPECT_EQ(prog.entryList(QDir::Files), QStringList{"HelpCompress-zu-lang.mdb"});
    EXPECT_EQ(teilnehmer(datei), 10);
}

// Removing all racers also removes their times in one transaction, while the teams and the times
// of the other kind of event stay.
TEST(AlleTeilnehmerLoeschen, LoeschtZeitenUndTeilnehmerZusammen)
{
    QTemporaryDir dir;
    auto v = Verbindung::oeffnen(TeamDateiAnlegen(dir.path()));
    v->ausfuehren(QStringLiteral("insert into teams (id_team, teamname, teamnr) values (1, 'A', 12)"));
    v->ausfuehren(QStringLiteral("insert into teilnehmer (nachname, id_team, startnr) values ('a', 1, 121)"));
    v->ausfuehren(QStringLiteral("insert into teamzeiten (id_gruppe, rundederletzten, umplatz, rennen, id_team, "
                                 "id_teilnehmer, ergcode, zeit) values (0, 2, 1, 1, 1, 1, 0, 30.5)"));
    // A control row in the table of the parallel slalom, which the deletion for a team event must
    // not touch.
    v->ausfuehren(QStringLiteral("insert into pszeiten (id_gruppe, id_teilnehmer) values (0, 1)"));
    // A failing second statement takes the first back with it.
    v->ausfuehren(QStringLiteral("create trigger kein_loeschen before delete on teilnehmer "
                                 "begin select raise(abort, 'gesperrt'); end"));
    EXPECT_THROW(AlleTeilnehmerLoeschen(*v, true), Datenbankfehler);
    // The times are deleted before the racers. The row is back, so that first deletion was undone
    // when the trigger stopped the second.
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from teamzeiten")).alsInt(), 1);
    v->ausfuehren(QStringLiteral("drop trigger kein_loeschen"));

    AlleTeilnehmerLoeschen(*v, true);
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from teamzeiten")).alsInt(), 0);
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 0);
    EXPECT_EQ(v->wert(QStringLiteral("select count(*) from pszeiten")).alsInt(), 1); // the other kind's table
    // The team keeps its row and its number 12 even without members.
    EXPECT_EQ(v->wert(QStringLiteral("select teamnr from teams")).alsInt(), 12);
}

} // namespace
