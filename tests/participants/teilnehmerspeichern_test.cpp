/*
 * Checks the step from edited rows to the database: a save job is examined first, giving nothing
 * or a refusal with text, field and row, and is then written as a whole or not at all. PS jobs
 * carry a group, Team jobs a team; the flags and settings in the job decide which number column is
 * checked and filled and how the points text is read. Two tests walk through tables of refusals,
 * the others mostly write and read the columns back. Each test gets a new file with three
 * participants, whose numbers the cases collide with on purpose.
 */
#include "participants/teilnehmerspeichern.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A row that has not been saved yet: NeueZeileKennung in tnid makes the write step insert it. With
// both names given the defaults pass the check, so a case spoils just the value it is about. The
// display name is derived here once; changing nachname or vorname afterwards leaves it as it was.
Teilnehmerzeile neueZeile(int n, const QString& nachname, const QString& vorname, const QString& jahrgang = "1990",
                          const QString& geschlecht = "W", const QString& punkte = "10,00",
                          const QString& startnummer = "")
{
    Teilnehmerzeile z;
    z.schluessel = Zeilenschluessel(n);
    z.nachname = nachname;
    z.vorname = vorname;
    z.name = Anzeigename(nachname, vorname);
    z.jahrgang = jahrgang;
    z.geschlecht = geschlecht;
    z.punkte = punkte;
    z.punktesort = TextFormatieren(punkte, 2, 4);
    z.startnummer = startnummer;
    z.tnid = NeueZeileKennung;
    return z;
}

// Gives the row the id of an existing participant, so that writing updates that one instead of
// inserting.
Teilnehmerzeile gespeichert(Teilnehmerzeile z, int id)
{
    z.tnid = QString::number(id);
    return z;
}

class Speichern : public ::testing::Test {
protected:
    void SetUp() override
    {
        v = Verbindung::oeffnen(PSDateiAnlegen(dir.path()));
        // The same rows serve PS and Team tests: participants 1 and 2 share group 1 and team 1,
        // while Berger stands alone in group 2 and team 2. His start number 5 and imported number
        // 7 are the ones taken elsewhere in the cases below.
        SkriptAusfuehren(
            *v, "insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1), (2, 'Herren', 2);"
                "insert into teams (id_team, id_gruppe, teamname) values (1, 0, 'Adler'), (2, 0, 'Bären');"
                // group 1 / team 1
                "insert into teilnehmer (id_teilnehmer, id_gruppe, id_team, nachname, vorname, geschlecht, jahrgang, "
                "punkte, startnr, startnr_import) values "
                "(1, 1, 1, 'Meier', 'Anna', 'W', 1990, 10, 1, 11),"
                "(2, 1, 1, 'Huber', 'Eva', 'W', 1991, 20, 8, 12),"
                // group 2 / team 2
                "(3, 2, 2, 'Berger', 'Tom', 'M', 1988, 30, 5, 7);");
    }
    int anzahl(const QString& sql) { return v->wert(sql).alsInt(); }

    // Declared before v and so destroyed after it: the fixture lets go of the connection before
    // the directory with the file is removed.
    QTemporaryDir dir;
    std::shared_ptr<Verbindung> v;
};

// One change to a valid job and the outcome expected from it. A refusal about two rows at once
// names no field and has row -1. Accepted cases carry the same two values, which are then not
// compared.
template <typename Auftrag>
struct Fall {
    const char* titel;
    std::function<void(Auftrag&)> aendern;
    const char* text; // empty: accepted
    const char* feld;
    int zeile;
};

// Each case changes its own copy of `grundlage`; the check refuses it as the case says, or accepts it.
template <typename Auftrag>
void faellePruefen(Verbindung& v, const Auftrag& grundlage, const std::vector<Fall<Auftrag>>& faelle,
                   std::optional<Teilnehmerablehnung> (*pruefen)(Verbindung&, const Auftrag&))
{
    for (const Fall<Auftrag>& f : faelle) {
        Auftrag a = grundlage;
        f.aendern(a);
        const auto ab = pruefen(v, a);
        if (!*f.text) {
            EXPECT_FALSE(ab) << f.titel << ": " << (ab ? ab->text.toStdString() : "");
            continue;
        }
        // Ends the run at a case that was wrongly accepted, because ab then holds nothing to read.
        // The comparisons after it record a failure and go on.
        ASSERT_TRUE(ab) << f.titel;
        EXPECT_EQ(ab->text, QString::fromUtf8(f.text)) << f.titel;
        EXPECT_EQ(ab->feld, QString::fromUtf8(f.feld)) << f.titel;
        EXPECT_EQ(ab->zeile, f.zeile) << f.titel;
    }
}

} // namespace

TEST_F(Speichern, PSAblehnungenInIhrerReihenfolge)
{
    const std::vector<Fall<PSSpeicherauftrag>> faelle{
        {"Startnummer fehlt",
         [](auto& a) {
             a.startnummernVorhanden = true;
             // The missing year is a second fault; the start number is reported because it is
             // examined first.
             a.zeilen[0].jahrgang = "";
         },
         "Bitte eine Startnummer für MEIER Anna eingeben", "Startnr", 0},
        {"Startnummer keine Zahl", [](auto& a) { a.zeilen[0].startnummer = "4a"; },
         "Bitte eine gültige Startnummer für MEIER Anna eingeben", "Startnr", 0},
        {"Startnummer in anderer Gruppe",
         [](auto& a) {
             a.startnummernVorhanden = true;
             a.zeilen[0].startnummer = "5";
         },
         "Die Startnummer 5 ist bereits vergeben", "Startnr", 0},
        {"Importnummer vergeben",
         [](auto& a) {
             // With this flag the number is compared with startnr_import, where Berger holds 7.
             // The next case types the same 7 without the flag and passes.
             a.importStartnummernVorhanden = true;
             a.zeilen[0].startnummer = "7";
         },
         "Die Startnummer 7 ist bereits vergeben", "Startnr", 0},
        {"Importnummer ohne Importe", [](auto& a) { a.zeilen[0].startnummer = "7"; }, "", "", -1},
        {"Nachname fehlt", [](auto& a) { a.zeilen[1] = neueZeile(2, "", "Eva"); },
         "Bitte einen Nachnamen für den 2. Teilnehmer eingeben", "nachname", 1},
        {"Vorname fehlt, leere Zeile zählt mit",
         [](auto& a) {
             // A row without both names is skipped but still counts as a place: HUBER at index 2
             // is called the 3rd participant. The skipped row has year, sex and points, so the
             // names alone decide.
             a.zeilen[1] = neueZeile(2, "", "");
             a.zeilen.push_back(neueZeile(3, "HUBER", ""));
         },
         "Bitte einen Vornamen für den 3. Teilnehmer eingeben", "vorname", 2},
        {"Jahrgang fehlt", [](auto& a) { a.zeilen[0].jahrgang = ""; }, "Bitte den Jahrgang für MEIER Anna eingeben",
         "Jahrgang", 0},
        {"Jahrgang dreistellig", [](auto& a) { a.zeilen[0].jahrgang = "199"; },
         "Bitte den Jahrgang von MEIER Anna als 4-stellige Zahl eingeben", "Jahrgang", 0},
        {"Jahrgang eingefügt mit Buchstaben", [](auto& a) { a.zeilen[0].jahrgang = "19a0"; },
         "Bitte den Jahrgang von MEIER Anna als 4-stellige Zahl eingeben", "Jahrgang", 0},
        {"Geschlecht fehlt", [](auto& a) { a.zeilen[0].geschlecht = ""; },
         "Bitte das Geschlecht von MEIER Anna auswählen", "Geschlecht", 0},
        {"Punkte fehlen", [](auto& a) { a.zeilen[0].punkte = ""; }, "Bitte die Punkte von MEIER Anna eingeben",
         "punkte", 0},
        {"Zeit fehlt",
         [](auto& a) {
             // Under auslosungnach 2 the points text is a qualification time, under 3 a placing,
             // and each has its own message when it is empty.
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "";
         },
         "Bitte die Zeit von MEIER Anna eingeben", "punkte", 0},
        {"Platz fehlt",
         [](auto& a) {
             a.auslosungnach = 3;
             a.zeilen[0].punkte = "";
         },
         "Bitte den Platz eingeben, auf den MEIER Anna gesetzt ist", "punkte", 0},
        {"Zufall ohne Punkte",
         [](auto& a) {
             // Under auslosungnach 4 no points are needed, but text that is present must still be
             // a number, as the case with two commas and this setting shows.
             a.auslosungnach = 4;
             a.zeilen[0].punkte = "";
         },
         "", "", -1},
        {"zwei Kommas", [](auto& a) { a.zeilen[0].punkte = "1,2,5"; },
         "Bitte die Punkte von MEIER Anna als gültige Zahl eingeben", "punkte", 0},
        {"zwei Kommas bei Zufall",
         [](auto& a) {
             a.auslosungnach = 4;
             a.zeilen[0].punkte = "1,2,5";
         },
         "Bitte die Punkte von MEIER Anna als gültige Zahl eingeben", "punkte", 0},
        {"Komma allein", [](auto& a) { a.zeilen[0].punkte = ","; },
         "Bitte die Punkte von MEIER Anna als gültige Zahl eingeben", "punkte", 0},
        {"Zeit als ungültig markiert",
         [](auto& a) {
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "0";
             // This sort text is the mark Teilnehmerbearbeitung leaves when a time field is left
             // empty or with 0.
             a.zeilen[0].punktesort = "0,00";
         },
         "Bitte die Zeit von MEIER Anna als gültige Zeitangabe ([m:]ss,zh) eingeben", "punkte", 0},
        {"Zeit unlesbar",
         [](auto& a) {
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "1:2:3";
             // Without the mark of the case above, the refusal has to come from the time text
             // itself.
             a.zeilen[0].punktesort = "";
         },
         "Bitte die Zeit von MEIER Anna als gültige Zeitangabe ([m:]ss,zh) eingeben", "punkte", 0},
        {"Zeit null",
         [](auto& a) {
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "0,00";
             a.zeilen[0].punktesort = "";
         },
         "Bitte die Zeit von MEIER Anna als gültige Zeitangabe ([m:]ss,zh) eingeben", "punkte", 0},
        {"Name doppelt", [](auto& a) { a.zeilen[1] = neueZeile(2, "Meier", "Anna"); },
         "Der Teilnehmer MEIER Anna ist doppelt vorhanden", "", -1},
        {"Name nur in Schreibweise gleich",
         [](auto& a) {
             a.zeilen[1] = neueZeile(2, "Meier", "Anna");
             // Duplicates are found by comparing display names exactly: Meier Anna and MEIER Anna
             // differ, although surname and first name are the same in both rows.
             a.zeilen[1].name = "Meier Anna";
         },
         "", "", -1},
        {"Startnummer doppelt, auch mit führender Null",
         [](auto& a) {
             a.zeilen[0].startnummer = "3";
             // 03 and 3 are the same number. Neither flag is set, so the rows are compared with
             // each other even when the file is not asked about their numbers.
             a.zeilen[1].startnummer = "03";
         },
         "Die Startnummer 3 ist doppelt vorhanden", "", -1},
        {"erster Fehler zählt",
         [](auto& a) {
             a.startnummernVorhanden = true;
             a.zeilen[0].geschlecht = "";
             a.zeilen[0].punkte = "";
         },
         "Bitte eine Startnummer für MEIER Anna eingeben", "Startnr", 0},
    };
    PSSpeicherauftrag a;
    a.gruppe = 1;
    // The check accepts these rows unchanged. MEIER Anna is new here although participant 1 in the
    // file has the same name: the PS check looks for equal names among the rows of the job, not in
    // the file.
    a.zeilen = {neueZeile(1, "Meier", "Anna"), neueZeile(2, "HUBER", "Eva")};
    faellePruefen(*v, a, faelle, PSTeilnehmerPruefen);
}

TEST_F(Speichern, PSStartnummerEntfernterTeilnehmer)
{
    // Participant 2 (start number 8) was removed on the screen.
    PSSpeicherauftrag a;
    a.gruppe = 1;
    a.startnummernVorhanden = true;
    a.geloeschte = {2};
    a.zeilen = {gespeichert(neueZeile(1, "Meier", "Anna", "1990", "W", "10,00", "1"), 1),
                neueZeile(2, "Neu", "Nina", "1995", "W", "5,00", "8")};
    EXPECT_FALSE(PSTeilnehmerPruefen(*v, a)) << "a new row may take the removed number";

    // Now the stored row wants the number of the removed participant. The file still holds 8 at
    // this point, and for a stored row that counts as taken. The second row moves to 9 so that no
    // duplicate among the rows can cause the refusal.
    a.zeilen[0].startnummer = "8";
    a.zeilen[1].startnummer = "9";
    const auto ab = PSTeilnehmerPruefen(*v, a);
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->text, "Die Startnummer 8 ist bereits vergeben");
    EXPECT_EQ(ab->zeile, 0);

    a.zeilen[0].startnummer = "1"; // its own number is no clash
    EXPECT_FALSE(PSTeilnehmerPruefen(*v, a));
}

TEST_F(Speichern, PSSchreibtLoeschtFuegtEinUndAendert)
{
    PSSpeicherauftrag a;
    a.gruppe = 1;
    a.importStartnummernVorhanden = true;
    a.geloeschte = {2};
    // 11 is the imported number participant 1 already has, so it does not clash with itself. The
    // import flag sends it to startnr_import.
    Teilnehmerzeile alt = gespeichert(neueZeile(1, "O'Neill", "Anna", "1992", "W", "12,5", "11"), 1);
    alt.verein = "SC Sankt Anton's";
    a.zeilen = {alt, neueZeile(2, "", ""), neueZeile(3, "NEU", "Nina", "1995", "W", "7", "")};
    // Apostrophes in name, club and code must arrive unchanged, neither ending the SQL text early
    // nor being stored doubled.
    a.zeilen[2].code = "D'1";
    ASSERT_FALSE(PSTeilnehmerPruefen(*v, a));
    PSTeilnehmerSchreiben(*v, a);

    EXPECT_EQ(anzahl("select count(*) from teilnehmer where id_teilnehmer = 2"), 0);
    const Zeile z1 = v->lesen("select * from teilnehmer where id_teilnehmer = 1").erste();
    EXPECT_EQ(z1["nachname"].alsText(), "O'Neill");
    EXPECT_EQ(z1["verein"].alsText(), "SC Sankt Anton's");
    EXPECT_EQ(z1["jahrgang"].alsInt(), 1992);
    EXPECT_DOUBLE_EQ(z1["punkte"].alsDouble(), 12.5);
    EXPECT_EQ(z1["startnr_import"].alsInt(), 11);
    EXPECT_EQ(z1["startnr"].alsInt(), 1) << "the other number column is left alone";
    EXPECT_EQ(z1["id_gruppe"].alsInt(), 1);
    const Zeile z3 = v->lesen("select * from teilnehmer where nachname = 'NEU'").erste();
    EXPECT_EQ(z3["id_gruppe"].alsInt(), 1);
    EXPECT_EQ(z3["code"].alsText(), "D'1");
    EXPECT_DOUBLE_EQ(z3["punkte"].alsDouble(), 7.0);
    // An empty number is stored as null. Nulls do not collide in a unique index of SQLite, so many
    // participants can be without a number.
    EXPECT_TRUE(z3["startnr_import"].istNull());
    EXPECT_TRUE(z3["startnr"].istNull());
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 3) << "the row without names is passed over";
}

TEST_F(Speichern, PSWertspalteJeAuslosung)
{
    PSSpeicherauftrag a;
    a.gruppe = 2;
    // This setting writes to qualizeit in seconds, 1:02,50 as 60 + 2.5 = 62.5, and leaves punkte
    // null.
    a.auslosungnach = 2;
    a.zeilen = {neueZeile(1, "ZEIT", "A", "1990", "M", "1:02,50"), neueZeile(2, "ZEIT", "B", "1990", "M", "58,30")};
    ASSERT_FALSE(PSTeilnehmerPruefen(*v, a));
    PSTeilnehmerSchreiben(*v, a);
    EXPECT_DOUBLE_EQ(v->wert("select qualizeit from teilnehmer where vorname = 'A'").alsDouble(), 62.5);
    EXPECT_DOUBLE_EQ(v->wert("select qualizeit from teilnehmer where vorname = 'B'").alsDouble(), 58.3);
    EXPECT_TRUE(v->wert("select punkte from teilnehmer where vorname = 'A'").istNull());

    // Here the value goes to punkte again, and an empty text is written as 0 rather than null.
    a.auslosungnach = 4;
    a.zeilen = {neueZeile(1, "ZUFALL", "C", "1990", "M", "")};
    ASSERT_FALSE(PSTeilnehmerPruefen(*v, a));
    PSTeilnehmerSchreiben(*v, a);
    const Wert punkte = v->wert("select punkte from teilnehmer where vorname = 'C'");
    EXPECT_FALSE(punkte.istNull());
    EXPECT_EQ(punkte.alsDouble(), 0.0);
}

TEST_F(Speichern, PSFehlschlagNimmtAllesZurueck)
{
    // The flag says no imported numbers exist, so the check lets 7 pass; the file's unique index
    // refuses it after the delete and the update have run.
    PSSpeicherauftrag a;
    a.gruppe = 1;
    a.geloeschte = {2};
    a.zeilen = {gespeichert(neueZeile(1, "Geändert", "Anna"), 1), neueZeile(2, "NEU", "Nina", "1995", "W", "7", "7")};
    ASSERT_FALSE(PSTeilnehmerPruefen(*v, a));
    EXPECT_THROW(PSTeilnehmerSchreiben(*v, a), Datenbankfehler);
    // Delete and update must be undone together with the failed insert: participant 2 is back, the
    // old surname stands and the count is 3 as before.
    EXPECT_EQ(anzahl("select count(*) from teilnehmer where id_teilnehmer = 2"), 1);
    EXPECT_EQ(v->wert("select nachname from teilnehmer where id_teilnehmer = 1").alsText(), "Meier");
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 3);
    // A transaction still open here would take in whatever this connection runs next.
    EXPECT_FALSE(v->inTransaktion());
}

TEST_F(Speichern, NeueTeilnehmerBekommenNie999)
{
    // SQLite gives an AUTOINCREMENT key the value seq + 1, so A gets 998 and B would get 999; that
    // id is passed over and B gets 1000. There is a row to update here because SetUp has already
    // inserted participants.
    v->ausfuehren("update sqlite_sequence set seq = 997 where name = 'teilnehmer'");
    PSSpeicherauftrag a;
    a.gruppe = 1;
    a.zeilen = {neueZeile(1, "A", "A"), neueZeile(2, "B", "B")};
    PSTeilnehmerSchreiben(*v, a);
    EXPECT_EQ(anzahl("select id_teilnehmer from teilnehmer where nachname = 'A'"), 998);
    EXPECT_EQ(anzahl("select id_teilnehmer from teilnehmer where nachname = 'B'"), 1000);
}

// ---- Team ------------------------------------------------------------------------------------------

TEST_F(Speichern, TeamAblehnungenInIhrerReihenfolge)
{
    // Unlike the PS check, this one can ask for a number within the team and refuses a person who
    // is already in another team. That match ignores case and includes the year: BERGER tom of
    // 1988 is the stored Berger Tom, the one of 1989 is somebody else.
    const std::vector<Fall<TeamSpeicherauftrag>> faelle{
        {"Startnummer fehlt", [](auto& a) { a.startnummernVorhanden = true; },
         "Bitte eine Startnummer für NEU Nina eingeben", "Startnr", 0},
        {"Startnummer eines anderen Teams",
         [](auto& a) {
             a.startnummernVorhanden = true;
             a.zeilen[0].startnummer = "5";
             a.zeilen[1].startnummer = "6";
         },
         "Die Startnummer 5 ist bereits vergeben", "Startnr", 0},
        {"Importnummer vergeben",
         [](auto& a) {
             a.importStartnummernVorhanden = true;
             a.zeilen[0].startnummer = "7";
         },
         "Die Startnummer 7 ist bereits vergeben", "Startnr", 0},
        {"Nummer im Team fehlt",
         [](auto& a) {
             a.startnummernvergabe = 6;
             a.zeilen[0].startnummer = "1";
         },
         "Bitte eine Nummer innerhalb des Teams für NEU Max eingeben", "Startnr", 1},
        {"Nummer im Team 0",
         [](auto& a) {
             a.startnummernvergabe = 6;
             a.zeilen[0].startnummer = "0";
         },
         "Bitte eine gültige Nummer innerhalb des Teams für NEU Nina eingeben", "Startnr", 0},
        {"Nummer im Team über den Startern",
         [](auto& a) {
             a.startnummernvergabe = 6;
             // The number within the team may exceed the count of members: 7 and 9 pass in a list
             // of two.
             a.zeilen[0].startnummer = "7";
             a.zeilen[1].startnummer = "9";
         },
         "", "", -1},
        {"Punkte fehlen", [](auto& a) { a.zeilen[0].punkte = ""; }, "Bitte die Punkte von NEU Nina eingeben", "punkte",
         0},
        {"Punkte fehlen nach Platzierung",
         [](auto& a) {
             // For a team this setting lets empty points through, whereas the PS check reads the
             // field as a time and refuses an empty one. Points that are typed must still be a
             // number, as the next case shows.
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "";
         },
         "", "", -1},
        {"Punkte zwei Kommas",
         [](auto& a) {
             a.auslosungnach = 2;
             a.zeilen[0].punkte = "1,2,5";
         },
         "Bitte die Punkte von NEU Nina als gültige Zahl eingeben", "punkte", 0},
        {"schon in anderem Team", [](auto& a) { a.zeilen[1] = neueZeile(2, "BERGER", "tom", "1988", "M"); },
         "BERGER tom ist bereits im Team Bären erfasst", "nachname", 1},
        {"anderer Jahrgang ist eine andere Person",
         [](auto& a) { a.zeilen[1] = neueZeile(2, "BERGER", "Tom", "1989", "M"); }, "", "", -1},
        {"Name doppelt", [](auto& a) { a.zeilen[1] = neueZeile(2, "Neu", "Nina"); },
         "Der Teilnehmer NEU Nina ist doppelt vorhanden", "", -1},
        {"Startnummer doppelt",
         [](auto& a) {
             a.startnummernVorhanden = true;
             // 20 is free in the file, so this refusal comes from comparing the rows with each
             // other.
             a.zeilen[0].startnummer = "20";
             a.zeilen[1].startnummer = "20";
         },
         "Die Startnummer 20 ist doppelt vorhanden", "", -1},
        {"Nummer im Team doppelt",
         [](auto& a) {
             a.startnummernvergabe = 6;
             a.zeilen[0].startnummer = "2";
             a.zeilen[1].startnummer = "2";
         },
         "Die Nummer 2 ist doppelt vorhanden", "", -1},
        // Before start numbers exist a typed number is an imported one, and those are unique in the
        // file: two new members with the same one are refused here, not by the database's index.
        {"Importnummer doppelt vor der Vergabe",
         [](auto& a) {
             a.zeilen[0].startnummer = "2";
             a.zeilen[1].startnummer = "02";
         },
         "Die Startnummer 2 ist doppelt vorhanden", "", -1},
        {"verschiedene Importnummern vor der Vergabe",
         [](auto& a) {
             a.zeilen[0].startnummer = "2";
             a.zeilen[1].startnummer = "3";
         },
         "", "", -1},
    };
    TeamSpeicherauftrag a;
    a.team = 1;
    a.zeilen = {neueZeile(1, "NEU", "Nina"), neueZeile(2, "NEU", "Max", "1992", "M")};
    faellePruefen(*v, a, faelle, TeammitgliederPruefen);
}

TEST_F(Speichern, TeamTauschZweierStartnummernWirdAbgewiesen)
{
    TeamSpeicherauftrag a;
    a.team = 1;
    a.startnummernVorhanden = true;
    // The two numbers are exchanged. There is no duplicate among the rows, but each number is
    // still held by the other participant, and the check looks at the file as it stands before
    // writing, so the first row is refused for 8.
    a.zeilen = {gespeichert(neueZeile(1, "Meier", "Anna", "1990", "W", "10,00", "8"), 1),
                gespeichert(neueZeile(2, "Huber", "Eva", "1991", "W", "20,00", "1"), 2)};
    const auto ab = TeammitgliederPruefen(*v, a);
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->text, "Die Startnummer 8 ist bereits vergeben");
}

TEST_F(Speichern, TeamNummernspalteUndPunkteOhneWert)
{
    // Flags and setting choose the number column: existing start numbers lead to startnr,
    // startnummernvergabe 6 without them to nr_im_team, and in the last case the typed number
    // counts as imported. The two columns not chosen must stay null.
    struct {
        const char* titel;
        bool startnr;
        bool importe;
        int schema;
        const char* nummer;
        const char* spalte;
    } faelle[] = {
        {"Startnummern vergeben", true, false, 1, "21", "startnr"},
        {"Schema 6 ohne Startnummern", false, false, 6, "3", "nr_im_team"},
        {"getippte Nummer vor der Vergabe", false, true, 2, "44", "startnr_import"},
    };
    for (const auto& f : faelle) {
        // Removes participants 1 and 2 and later the row of the round before, so that the row read
        // back is the one just written.
        v->ausfuehren("delete from teilnehmer where id_team = 1");
        TeamSpeicherauftrag a;
        a.team = 1;
        // Lets the row through without points; they are stored as 999.99.
        a.auslosungnach = 2;
        a.startnummernVorhanden = f.startnr;
        a.importStartnummernVorhanden = f.importe;
        a.startnummernvergabe = f.schema;
        a.zeilen = {neueZeile(1, "NEU", "Nina", "1990", "W", "", f.nummer)};
        ASSERT_FALSE(TeammitgliederPruefen(*v, a)) << f.titel;
        TeammitgliederSchreiben(*v, a);
        const Zeile z = v->lesen("select * from teilnehmer where id_team = 1").erste();
        EXPECT_EQ(z[f.spalte].alsText(), QString::fromUtf8(f.nummer)) << f.titel;
        for (const char* andere : {"startnr", "nr_im_team", "startnr_import"})
            if (QLatin1String(andere) != QLatin1String(f.spalte)) {
                EXPECT_TRUE(z[andere].istNull()) << f.titel << " " << andere;
            }
        EXPECT_DOUBLE_EQ(z["punkte"].alsDouble(), 999.99) << f.titel;
        EXPECT_EQ(z["id_gruppe"].alsInt(), 0);
    }
}

TEST_F(Speichern, TeamAenderungUndLoeschungInEinemZug)
{
    TeamSpeicherauftrag a;
    a.team = 1;
    a.geloeschte = {2};
    a.zeilen = {gespeichert(neueZeile(1, "Meier", "Anna-Lena", "1990", "W", "12,50"), 1),
                neueZeile(2, "O'BRIEN", "Eva", "1993", "W", "9999,99")};
    ASSERT_FALSE(TeammitgliederPruefen(*v, a));
    TeammitgliederSchreiben(*v, a);
    // Team 1 starts with two members; one is removed and one added.
    EXPECT_EQ(anzahl("select count(*) from teilnehmer where id_team = 1"), 2);
    EXPECT_EQ(v->wert("select vorname from teilnehmer where id_teilnehmer = 1").alsText(), "Anna-Lena");
    EXPECT_DOUBLE_EQ(v->wert("select punkte from teilnehmer where id_teilnehmer = 1").alsDouble(), 12.5);
    // The doubled apostrophe is SQL notation for a single one, so the row is found only if the
    // name was stored with one.
    EXPECT_EQ(anzahl("select count(*) from teilnehmer where nachname = 'O''BRIEN' and id_team = 1"), 1);
}
