/*
 * Drives the main window through its menu and checks which items can be reached for each kind of
 * competition file and state of its data. A typical test builds a file with a helper, opens it and
 * compares menu items, captions and the counters in zustand(). To bring a file to its next state,
 * the tests close it, edit it by SQL and open it again. Message boxes are caught by abfang, which
 * records them and gives prepared answers. Further tests cover closing, the screens for a new
 * file, deleting all participants and compacting on exit.
 */
#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/einstellungsdatei.h"
#include "app/torvidafenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Items the menu rules set, reachable or not, in one line: "+Name" reachable, "-Name" not.
void menuesPruefen(Torvida& f, const QStringList& erwartet)
{
    // The first character is the expected state, the rest the name of the action: "-Baumansicht"
    // expects Baumansicht to be out of reach. Without a leading '+' an entry counts as "not
    // reachable", so a forgotten sign would silently cut off the first letter of the name. Items
    // not listed are not checked.
    for (const QString& e : erwartet)
        EXPECT_EQ(erreichbar(f, e.mid(1)), e.startsWith(u'+')) << e.toStdString();
}

// Adds nothing to Maskentest; it gives these tests a suite name of their own.
class DateimenueTest : public Maskentest {};

TEST_F(DateimenueTest, NeueUndLeereDateiJeArt)
{
    const QString ps = PSDateiAnlegen(daten);
    oeffnen(ps);
    EXPECT_EQ(f->windowTitle(), "KandarelP -- PS -- Parallel-Slalom");
    EXPECT_TRUE(f->istAktiv("DateiSchliessen"));
    EXPECT_EQ(f->titel(), "");
    EXPECT_FALSE(f->infoBox()->isVisible());
    // An empty file offers what fills it: groups, participants, parameters and imports. Start
    // numbers, timing, tree view and lists wait until there are participants.
    menuesPruefen(*f, {"+BearbeitenGruppen", "+BearbeitenTeammitglieder", "+DateiImportierenCSV",
                       "+DateiImportierenKandarel", "+DateiImportierenDSV", "+BearbeitenParameter",
                       "+BearbeitenListenkopf", "+UrkundenBearbeiten", "-BearbeitenTeams", "-BearbeitenStartnummern",
                       "-Zeiterfassung", "-Baumansicht", "-ListenTeamliste", "-ListenGesamtliste", "-UrkundenDruck",
                       "-AlleTeilnehmerLoeschen", "-DateiImportierenFIS"});
    // Both kinds of competition share one action here, so its caption has to change with the kind;
    // the team file below shows the other wording.
    EXPECT_EQ(f->aktion("BearbeitenTeammitglieder")->text(), "Teilnehmer");
    EXPECT_EQ(f->aktion("ListenTeamliste")->text(), "Teilnehmerliste");

    const QString team = TeamDateiAnlegen(daten);
    // Opened while the parallel-slalom file is still open, so the new file has to replace the
    // captions and locks of the old one.
    oeffnen(team);
    EXPECT_EQ(f->windowTitle(), "KandarelP -- Team -- Team-Bewerb");
    // Members belong to a team, so their editor stays locked until a team exists.
    menuesPruefen(*f, {"+BearbeitenTeams", "-BearbeitenTeammitglieder", "+BearbeitenGruppen", "+DateiImportierenCSV",
                       "-DateiImportierenKandarel", "-BearbeitenStartnummern", "-AlleTeilnehmerLoeschen"});
    EXPECT_EQ(f->aktion("BearbeitenTeammitglieder")->text(), "Teammitglieder");
    EXPECT_EQ(f->aktion("ListenTeamliste")->text(), "Teamlisten");

    // A team without groups locks the groups and opens the member editor.
    DateiSchliessenKlick(*f);
    // Group 0 stands for "no group": the team is counted in AnzahlTeams but not in
    // AnzahlGruppenMitTeams.
    sql(team, {"insert into teams (id_gruppe, id_team, teamname) values (0, 1, 'A')"});
    oeffnen(team);
    menuesPruefen(*f, {"+BearbeitenTeammitglieder", "-BearbeitenGruppen"});
    EXPECT_EQ(f->zustand().AnzahlTeams, 1);
    EXPECT_EQ(f->zustand().AnzahlGruppenMitTeams, 0);
}

TEST_F(DateimenueTest, ParallelSlalomNachDatenstand)
{
    const QString ps = PSDateiAnlegen(daten);
    // participants without groups
    sql(ps, {"insert into teilnehmer (nachname, id_gruppe, startnr_import) values ('a', 0, 7)",
             "insert into teilnehmer (nachname, id_gruppe) values ('b', 0)"});
    oeffnen(ps);
    // Both participants are in group 0, that is in none. That is enough for start numbers and
    // participant lists, but pairings and timing stay locked.
    menuesPruefen(*f, {"-BearbeitenGruppen", "-DateiImportierenKandarel", "+BearbeitenStartnummern", "+ListenTeamliste",
                       "+ListenGesamtliste", "-ListenPaarungsliste", "-Zeiterfassung", "-ListenRangliste",
                       "+AlleTeilnehmerLoeschen", "+DateiImportierenCSV"});
    EXPECT_EQ(f->zustand().AnzahlBewerbsteilnehmer, 2);
    // The two kinds of number are tracked apart: the 7 in startnr_import sets this flag, while
    // startnr is still null in both rows and leaves the next one false.
    EXPECT_TRUE(f->zustand().ImportStartnummernVorhanden);
    EXPECT_FALSE(f->zustand().StartnummernVorhanden);

    // Groups, all of them with participants; start numbers and a first time.
    DateiSchliessenKlick(*f);
    // The ids are 1 and 2, so the start numbers become 1 and 2 as well, and the heat refers to
    // both participants by id. The heat has no winner yet, which is why the ranking list stays
    // locked below.
    sql(ps, {"insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1)",
             "update teilnehmer set id_gruppe = 1, startnr = id_teilnehmer",
             "insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_teilnehmer1, id_teilnehmer2) "
             "values (1, 2, 1, 1, 'r', 1, 2)",
             "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, id_teilnehmer, ergcode, "
             "zeit) values (1, 2, 1, 1, 1, 1, 0, 31.2)"});
    oeffnen(ps);
    // The only group now has participants, which closes the Kandarel import; with start numbers, a
    // heat and a time present the CSV import is closed too.
    menuesPruefen(*f, {"+BearbeitenGruppen", "-DateiImportierenKandarel", "-DateiImportierenCSV", "+Zeiterfassung",
                       "+Baumansicht", "+ListenPaarungsliste", "-ListenRangliste", "-UrkundenDruck"});
    EXPECT_EQ(f->zustand().AnzahlZeiten, 1);
    EXPECT_EQ(f->zustand().AnzahlGruppenMitTeilnehmern, 1);

    // An empty group opens the import again; a dead heat decides the final; layouts allow printing.
    DateiSchliessenKlick(*f);
    // The value 999 in sieger stands for a dead heat and counts as a decision, so the ranking
    // opens. The statements depend on their order: the certificate table has to exist before a row
    // goes into it.
    sql(ps, {"insert into gruppen (id_gruppe, gruppenname, sort) values (2, 'Herren', 2)",
             "update psheats set sieger = 999", XtblUrkundeErzeugenSql(),
             "insert into XtblUrkunde values (12, 1, 'Urkunde', 'Arial', 0, 100, 100)"});
    oeffnen(ps);
    // Group 2 has no participants, and one such group is enough to open this import again.
    menuesPruefen(*f, {"+DateiImportierenKandarel", "+ListenRangliste", "+UrkundenDruck"});
    EXPECT_TRUE(f->zustand().UrkundenVorhanden);

    // Without its list header table an old file keeps "Listenkopf" off.
    DateiSchliessenKlick(*f);
    sql(ps, {"drop table listenkopf"});
    oeffnen(ps);
    menuesPruefen(*f, {"-BearbeitenListenkopf", "+BearbeitenParameter", "+ListenRangliste"});
}

TEST_F(DateimenueTest, TeamNachDatenstand)
{
    const QString team = TeamDateiAnlegen(daten);
    // Ids are given by hand so that the member's id_team of 1 points to team A. Team B stays
    // without members.
    sql(team, {"insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1)",
               "insert into teams (id_gruppe, id_team, teamname) values (1, 1, 'A')",
               "insert into teams (id_gruppe, id_team, teamname) values (1, 2, 'B')",
               "insert into teilnehmer (nachname, id_team) values ('a', 1)"});
    oeffnen(team);
    // A member exists, so start numbers and team lists open; without start numbers and races,
    // timing, tree view and pairings do not.
    menuesPruefen(*f, {"+BearbeitenGruppen", "+BearbeitenTeammitglieder", "+BearbeitenStartnummern", "+ListenTeamliste",
                       "+DateiImportierenCSV", "-DateiImportierenKandarel", "-Zeiterfassung", "-Baumansicht",
                       "-ListenPaarungsliste", "-ListenRangliste", "-UrkundenDruck", "+AlleTeilnehmerLoeschen"});
    // Groups are counted, not teams: A and B are both in group 1, which gives 1.
    EXPECT_EQ(f->zustand().AnzahlGruppenMitTeams, 1);

    // Start numbers, a first time and a decided final; layouts allow printing.
    DateiSchliessenKlick(*f);
    // There is just one member, so the update needs no condition. In the race sieger holds the id
    // of the winning team, here 1 for team A, and this decided final is what opens the ranking
    // list.
    sql(team, {"update teilnehmer set startnr = 11",
               "insert into teamaufstellung (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_team1, id_team2, "
               "sieger) values (1, 2, 1, 1, 'r', 1, 2, 1)",
               "insert into teamzeiten (id_gruppe, rundederletzten, umplatz, rennen, id_team, id_teilnehmer, ergcode, "
               "zeit) values (1, 2, 1, 1, 1, 1, 0, 30.5)",
               XtblUrkundeErzeugenSql(), "insert into XtblUrkunde values (11, 1, 'Urkunde', 'Arial', 0, 100, 100)"});
    oeffnen(team);
    // The existing time closes the CSV import but not the group editor.
    menuesPruefen(*f, {"-DateiImportierenCSV", "+Zeiterfassung", "+Baumansicht", "+ListenPaarungsliste",
                       "+ListenRangliste", "+UrkundenDruck", "+BearbeitenGruppen"});
    EXPECT_EQ(f->zustand().AnzahlZeiten, 1);
    EXPECT_TRUE(f->zustand().StartnummernVorhanden);
}

TEST_F(DateimenueTest, KandarelDateiNurZeiterfassung)
{
    // A team file goes first so that the last two checks can tell captions left standing from
    // captions set anew.
    oeffnen(TeamDateiAnlegen(daten)); // shows "Teams"
    oeffnen(KandarelDateiAnlegen(QDir(daten).filePath(QStringLiteral("Rennen.mdb"))));
    // The middle part of the title is the file name without its ending: Rennen.mdb gives "Rennen".
    EXPECT_EQ(f->windowTitle(), "KandarelP -- Rennen -- Kandarel Parallel-Slalom");
    // A file of this kind offers timing only. Opening another file and the settings do not depend
    // on the open file and stay reachable.
    menuesPruefen(*f, {"+Zeiterfassung", "+DateiSchliessen", "-BearbeitenParameter", "-ListenGesamtliste",
                       "-UrkundenBearbeiten", "-DateiImportierenDSV", "-Baumansicht", "+DateiOeffnen",
                       "+OptionenEinstellungen", "-AlleTeilnehmerLoeschen"});
    // visibility and captions stay those of the last kind
    EXPECT_TRUE(f->aktion("BearbeitenTeams")->isVisible());
    EXPECT_EQ(f->aktion("BearbeitenTeammitglieder")->text(), "Teammitglieder");
}

TEST_F(DateimenueTest, SchliessenUndAbbrechen)
{
    const QString ps = PSDateiAnlegen(daten);
    sql(ps, {"insert into teilnehmer (nachname, startnr) values ('a', 1)"});
    oeffnen(ps);
    // Makes sure the counter was set at all; otherwise the 0 expected after closing would prove
    // nothing.
    ASSERT_EQ(f->zustand().AnzahlBewerbsteilnehmer, 1);
    // Set by hand so that the check below can show that closing resets it.
    f->zustand().WiederVerbinden = true;

    // "Öffnen", then cancelled: the file that was open is closed all the same.
    QString ordnerBeimDialog;
    // The function takes the place of the file dialog and returns the chosen path, an empty one
    // meaning "cancelled". It notes the data folder at that moment, which shows that the folder is
    // set before the dialog appears.
    DateiOeffnenMitAuswahl(*f, [&](Torvida& fw) {
        ordnerBeimDialog = fw.zustand().Datenordner;
        return QString();
    });
    EXPECT_EQ(ordnerBeimDialog, daten); // the folder of the last file, read before the dialog
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));
    EXPECT_FALSE(f->zustand().BewerbVerbindung);
    EXPECT_EQ(f->windowTitle(), "KandarelP - Zeitnahme Parallelbewerbe");
    // Going through "Öffnen" clears the kind of competition as well, unlike plain closing further
    // down, which leaves "PS" in place.
    EXPECT_EQ(f->zustand().Bewerbsart, "");
    EXPECT_EQ(f->zustand().AnzahlBewerbsteilnehmer, 0);
    EXPECT_FALSE(f->zustand().StartnummernVorhanden);
    EXPECT_FALSE(f->zustand().WiederVerbinden);
    menuesPruefen(*f, {"-Zeiterfassung", "-BearbeitenParameter", "-AlleTeilnehmerLoeschen", "+DateiNeuPS"});
    // Closing must leave no such file behind in the program folder.
    EXPECT_FALSE(QFile::exists(QDir(programm).filePath(QStringLiteral("HelpCompress.mdb"))));

    // Plain closing keeps the kind; the parallel-slalom menu shape stays.
    oeffnen(ps);
    f->menuepunkt(QStringLiteral("DateiSchliessen"));
    EXPECT_EQ(f->zustand().Bewerbsart, "PS");
    // The action for teams stays hidden because the kind is still "PS".
    EXPECT_FALSE(f->aktion("BearbeitenTeams")->isVisible());
    menuesPruefen(*f, {"-BearbeitenTeammitglieder", "-ListenTeamliste", "-DateiSchliessen"});

    // A refused file leaves no file open.
    oeffnen(JetDateiAnlegen(QDir(daten).filePath(QStringLiteral("alt.mdb"))));
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));
    EXPECT_EQ(f->zustand().Bewerbsart, "");
    // The messages were not cleared during this test, so the single one comes from the refused
    // file; cancelling and closing raised none.
    ASSERT_EQ(abfang.meldungen().size(), 1u);
}

TEST_F(DateimenueTest, OhneParameterzeileGiltNichtsAlsOffen)
{
    // This helper alone writes no row into the parameter tables, so the file has a schema but no
    // competition.
    const QString p = EigeneDateiAnlegen(QDir(daten).filePath(QStringLiteral("leer.mdb")));
    oeffnen(p);
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));
    EXPECT_EQ(f->windowTitle(), "KandarelP - Zeitnahme Parallelbewerbe");
    menuesPruefen(*f, {"-BearbeitenParameter", "-Zeiterfassung"});
    // Unlike the refused file in the test before, this one is turned away without a message.
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(DateimenueTest, NeuOhneVorlage)
{
    // New files need the template KandarelP.mdb in the program folder; removing it brings up the
    // refusal.
    QFile::remove(QDir(programm).filePath(QStringLiteral("KandarelP.mdb")));
    oeffnen(PSDateiAnlegen(daten));
    for (const char* punkt : {"DateiNeuTeam", "DateiNeuPS"}) {
        // Emptied in each pass, so that size 1 and index 0 below refer to the current menu item.
        abfang.leeren();
        f->menuepunkt(QString::fromLatin1(punkt));
        // ASSERT, because the next lines read element 0.
        ASSERT_EQ(abfang.meldungen().size(), 1u);
        EXPECT_EQ(abfang.meldungen()[0].titel, "Neuanlage Bewerbsdatei nicht möglich");
        EXPECT_EQ(abfang.meldungen()[0].text, "Im Installationspfad von KandarelP.exe fehlt die Datei KandarelP.mdb");
        EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Information);
        // The template is looked for before anything is closed, so after the refusal the old file
        // is still open and no screen is shown.
        EXPECT_TRUE(f->istAktiv("DateiSchliessen"));
        EXPECT_EQ(f->zustand().AktiveMaske, "");
    }
}

TEST_F(DateimenueTest, NeuSchliesstDieOffeneDateiUndZeigtDieNeuanlage)
{
    oeffnen(PSDateiAnlegen(daten));
    // Starts from 1 so that the 2 seen after "DateiNeuPS" must have been set by that screen; after
    // the team screen it still reads 1.
    f->zustand().Durchgaenge = 1;
    f->menuepunkt(QStringLiteral("DateiNeuTeam"));
    // The old file is closed as soon as the screen appears, not when the new file is saved.
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));
    EXPECT_EQ(f->windowTitle(), "KandarelP - Zeitnahme Parallelbewerbe");
    EXPECT_EQ(f->zustand().AktiveMaske, "DateiNeuTeam");
    EXPECT_EQ(f->titel(), "Neuanlage Team-Bewerb");
    auto* name = f->findChild<QLineEdit*>(QStringLiteral("Datei_neu"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(f->zustand().Anzahlstarter, 4);
    // Kept as text with a decimal comma, the way it is shown on the screen.
    EXPECT_EQ(f->zustand().Penaltyzeit, "0,50");
    EXPECT_EQ(f->zustand().Durchgaenge, 1);
    EXPECT_EQ(f->zustand().Bewerbsart, "PS"); // set by the save of the new file

    // The other "Neu" item replaces the screen; Esc leaves no file and every menu off.
    f->menuepunkt(QStringLiteral("DateiNeuPS"));
    EXPECT_EQ(f->zustand().AktiveMaske, "DateiNeuPS");
    EXPECT_EQ(f->titel(), "Neuanlage Parallel-Slalom");
    // The first screen must be gone completely by now. If its field were still waiting to be
    // deleted, two would carry the same name and a search by name could return the old one.
    EXPECT_EQ(f->findChildren<QLineEdit*>(QStringLiteral("Datei_neu")).size(), 1);
    EXPECT_EQ(f->zustand().Durchgaenge, 2);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_FALSE(f->findChild<QLineEdit*>(QStringLiteral("Datei_neu")));
    // Esc does not bring back the file that was open before; the first "Neu" item had already
    // closed it.
    menuesPruefen(*f, {"-DateiSchliessen", "-BearbeitenParameter", "-Zeiterfassung"});
}

TEST_F(DateimenueTest, AlleTeilnehmerLoeschenMitFrage)
{
    const QString ps = PSDateiAnlegen(daten);
    // Puts rows into each table the deletion might touch, so that the counts afterwards show which
    // of them it clears and which it keeps.
    sql(ps, {"insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1)",
             "insert into teilnehmer (nachname, id_gruppe, startnr) values ('a', 1, 1)",
             "insert into teilnehmer (nachname, id_gruppe, startnr) values ('b', 1, 2)",
             "insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_teilnehmer1, id_teilnehmer2) "
             "values (1, 2, 1, 1, 'r', 1, 2)",
             "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, id_teilnehmer, ergcode, "
             "zeit) values (1, 2, 1, 1, 1, 1, 0, 31.2)"});
    oeffnen(ps);
    // Makes sure a time was counted, so that the 0 expected after deleting means something.
    ASSERT_EQ(f->zustand().AnzahlZeiten, 1);
    f->menuepunkt(QStringLiteral("AlleTeilnehmerLoeschen"));
    EXPECT_EQ(f->zustand().AktiveMaske, "AlleTeilnehmerLoeschen");
    EXPECT_EQ(f->titel(), "Alle Teilnehmer aus dem Bewerb löschen");
    ASSERT_TRUE(f->findChild<QWidget*>(QStringLiteral("FrameAlleTeilnehmerLoeschen")));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label01"))->text(), "Achtung:");
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label02"))->text(),
              "Es werden alle Teilnehmer gelöscht! Dieser Vorgang kann nicht rückgängig gemacht werden.");

    // No: nothing happens, the screen stays; F2 asks again.
    abfang.antwortenVormerken({Antwort::Nein});
    // F2 triggers the same action as the save button clicked further down.
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Alle Teilnehmer löschen");
    EXPECT_EQ(abfang.meldungen()[0].text, "Wollen Sie wirklich alle Teilnehmer löschen?\n\n"
                                          "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!");
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Keins);
    EXPECT_EQ(abfang.meldungen()[0].knoepfe, Meldungsknoepfe::JaNein);
    EXPECT_EQ(f->zustand().AktiveMaske, "AlleTeilnehmerLoeschen");
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 2);

    // No answer is prepared this time, and the deletion goes ahead: the catcher answers an
    // unprepared question in the affirmative.
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("AlleTeilnehmerLoeschen_speichern")), Qt::LeftButton);
    EXPECT_EQ(abfang.meldungen().size(), 2u);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 0);
    // Times refer to participants and go with them. The heat and the group remain, as the next two
    // checks show.
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from pszeiten")).alsInt(), 0);
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from psheats")).alsInt(), 1);
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from gruppen")).alsInt(), 1);
    EXPECT_EQ(f->zustand().AnzahlZeiten, 0); // no lock stays on times that are gone
    // The file is not opened again before this check, so the deletion itself has to refresh
    // counters and menus. Timing is locked although the heat row still exists, because nobody has
    // a start number any more.
    menuesPruefen(*f, {"-AlleTeilnehmerLoeschen", "-BearbeitenStartnummern", "-Zeiterfassung", "+BearbeitenGruppen",
                       "+DateiImportierenKandarel", "+DateiImportierenCSV"});
}

TEST_F(DateimenueTest, AlleTeammitgliederLoeschenBehaeltDieTeams)
{
    const QString team = TeamDateiAnlegen(daten);
    // Team, member and time hang together through the ids 1. The team number 12 is there to show
    // later that the team row was left untouched.
    sql(team, {"insert into teams (id_gruppe, id_team, teamname, teamnr) values (0, 1, 'A', 12)",
               "insert into teilnehmer (nachname, id_team, startnr) values ('a', 1, 121)",
               "insert into teamzeiten (id_gruppe, rundederletzten, umplatz, rennen, id_team, id_teilnehmer, ergcode, "
               "zeit) values (0, 2, 1, 1, 1, 1, 0, 30.5)"});
    oeffnen(team);
    f->menuepunkt(QStringLiteral("AlleTeilnehmerLoeschen"));
    // The warning has its own wording for teams, because only the members are deleted.
    EXPECT_EQ(
        f->findChild<QLabel*>(QStringLiteral("Label02"))->text(),
        "Es werden alle Teilnehmer von allen Teams gelöscht! Dieser Vorgang kann nicht rückgängig gemacht werden.");
    // Esc first: nothing deleted.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    // Esc leaves the screen without asking; the question belongs to F2 and the save button.
    EXPECT_TRUE(abfang.meldungen().empty());

    f->menuepunkt(QStringLiteral("AlleTeilnehmerLoeschen"));
    // Again without a prepared answer, so the question counts as confirmed.
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from teilnehmer")).alsInt(), 0);
    EXPECT_EQ(db().wert(QStringLiteral("select count(*) from teamzeiten")).alsInt(), 0);
    EXPECT_EQ(db().wert(QStringLiteral("select teamnr from teams where id_team = 1")).alsInt(), 12);
    EXPECT_EQ(f->zustand().AnzahlZeiten, 0);
    // The team still exists, so the member editor stays open for entering new members.
    menuesPruefen(*f, {"-AlleTeilnehmerLoeschen", "+BearbeitenTeams", "+BearbeitenTeammitglieder"});
}

TEST_F(DateimenueTest, BeendenSchliesstUndKompaktiert)
{
    const QString ps = PSDateiAnlegen(daten);
    // The zero-filled blob makes the file about half a megabyte larger than its real content
    // needs.
    sql(ps, {"create table ballast (x)", "insert into ballast values (zeroblob(500000))"});
    oeffnen(ps);
    // Dropping a table only marks its pages as free; by default SQLite does not shrink the file.
    // The size taken next therefore still includes the ballast.
    db().ausfuehren(QStringLiteral("drop table ballast"));
    const qint64 vorher = QFileInfo(ps).size();
    f->menuepunkt(QStringLiteral("DateiBeenden"));
    // With at least 500000 bytes before, the limit is 250000 or more. Only a rewrite of the file
    // without its free pages gets below that.
    EXPECT_LT(QFileInfo(ps).size(), vorher / 2);
    // The compacted file must still open and hold its parameter row.
    EXPECT_TRUE(Verbindung::oeffnen(ps)->wert(QStringLiteral("select count(*) from psbewerb")).alsInt() == 1);
}

} // namespace
