/*
 * Drives the screen that gives out and removes start numbers through the menu item, keys and mouse
 * clicks, once for a parallel slalom file and once for a team file. Each test fills a new file by
 * SQL, opens it in the main window and then compares the database, the state in memory and the
 * caught messages with what the screen should have done. Where an answer matters it is queued
 * before the key or click that raises the question. A dump of the tables taken beforehand shows
 * whether a declined or refused action left the data alone.
 */
#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "devices/uebergangene.h"
#include "devices/zeitvermerk.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartnummernmaskeTest : public Maskentest {
protected:
    // Joins the fields of the six tables into one string in rowid order, so a row added, removed
    // or altered between two calls gives a different text. The bar after each field keeps "1","23"
    // apart from "12","3". The tables psbewerb and teambewerb are not in the dump, so the number
    // of heats needs a check of its own.
    QString inhalt()
    {
        QString s;
        for (const char* t : {"teilnehmer", "teams", "teamaufstellung", "teamzeiten", "psheats", "pszeiten"})
            for (const Zeile& z : db().lesen(QString("select * from %1 order by rowid").arg(t)))
                for (int i = 0; i < z.spalten(); ++i)
                    s += z[i].alsText() + "|";
        return s;
    }
};

} // namespace

TEST_F(StartnummernmaskeTest, ParallelSlalomVergebenEntfernenNachfragen)
{
    const QString pfad = PSDateiAnlegen(ordner.path());
    // B is entered second but has the fewest points. Number 1 for B below therefore shows a draw
    // by points, not by order of entry.
    sql(pfad, {"insert into teilnehmer (nachname,id_gruppe,punkte) values ('A',0,3)",
               "insert into teilnehmer (nachname,id_gruppe,punkte) values ('B',0,1)",
               "insert into teilnehmer (nachname,id_gruppe,punkte) values ('C',0,2)"});
    ASSERT_TRUE(oeffnen(pfad));

    f->menuepunkt("BearbeitenStartnummern");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSStartnummern");
    EXPECT_EQ(f->titel(), "Startnummern an die Teilnehmer vergeben und Baum erstellen");
    // With neither numbers nor times the warning and the remove button are not built at all, hence
    // the null pointers. The checkbox is built but stays hidden, because no entrant has an
    // imported number.
    EXPECT_EQ(c<QLabel>("Label001"), nullptr);
    EXPECT_EQ(c<QPushButton>("PSStartnummern_entfernen"), nullptr);
    ASSERT_NE(c<QCheckBox>("PSStartnummern_behalten"), nullptr);
    EXPECT_FALSE(c<QCheckBox>("PSStartnummern_behalten")->isVisible());
    EXPECT_EQ(c<QPushButton>("PSStartnummern_speichern")->text(), "Startnummern vergeben (F2)");
    EXPECT_EQ(c<QPushButton>("PSStartnummern_verwerfen")->text(), "Schließen (Esc)");

    taste(Qt::Key_F2);
    EXPECT_TRUE(abfang.meldungen().empty()) << "no times: nothing to ask";
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_EQ(zaehlen("select startnr from teilnehmer where nachname='B'"), 1);
    // Three entrants leave one bye in the round of four, so two races remain to be run, the other
    // semi-final and the final, at two heats each.
    EXPECT_EQ(zaehlen("select gesamtzahlheats from psbewerb"), 2 * 2);
    EXPECT_EQ(f->zustand().GesamtzahlHeats, 4);
    EXPECT_TRUE(f->istAktiv("Zeiterfassung")) << "menus refreshed after the draw";

    // With times: the question comes first, and "Nein" keeps everything.
    db().ausfuehren(
        "insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit) "
        "values(0,4,1,2,1,1,0,22.5)");
    f->menuepunkt("BearbeitenStartnummern");
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Achtung: es sind bereits Zeiten und Startnummern vorhanden!");
    EXPECT_EQ(c<QPushButton>("PSStartnummern_entfernen")->text(), "Zeiten + Startnummern entfernen");
    EXPECT_EQ(c<QPushButton>("PSStartnummern_speichern")->text(), "Startnummern neu vergeben (F2)");
    // Taken after the time was inserted, so the comparison covers the time as well as the numbers
    // and the bracket.
    const QString vorher = inhalt();
    abfang.antwortenVormerken({Antwort::Nein});
    taste(Qt::Key_F2);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Startnummern neu vergeben");
    EXPECT_EQ(abfang.meldungen()[0].text,
              "Wollen Sie wirklich die Zeiten löschen und die Startnummern neu vergeben?\n\n"
              "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!");
    EXPECT_EQ(abfang.meldungen()[0].knoepfe, Meldungsknoepfe::JaNein);
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Keins);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(f->zustand().AktiveMaske, "PSStartnummern");
    // The count in memory is checked separately, since the dump would not show a redraw that had
    // touched it.
    EXPECT_EQ(f->zustand().GesamtzahlHeats, 4);

    // Removing: asked the same way, then the screen is built again without the warning.
    abfang.leeren();
    abfang.antwortenVormerken({Antwort::Nein});
    QTest::mouseClick(c<QPushButton>("PSStartnummern_entfernen"), Qt::LeftButton);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Startnummer entfernen");
    EXPECT_EQ(inhalt(), vorher);
    // Clears the declined question, so the count of one below belongs to the second click alone.
    // No answer is queued for that click and the removal goes ahead, so the catcher's reply
    // without a queue counts as consent.
    abfang.leeren();
    QTest::mouseClick(c<QPushButton>("PSStartnummern_entfernen"), Qt::LeftButton);
    EXPECT_EQ(abfang.meldungen().size(), 1u);
    // Counts cannot be negative, so a sum of 0 proves that times, bracket rows and start numbers
    // are all gone.
    EXPECT_EQ(zaehlen("select count(*) from pszeiten") + zaehlen("select count(*) from psheats")
                  + zaehlen("select count(*) from teilnehmer where startnr is not null"),
              0);
    // Lets queued events run before the widgets are looked up again, as the lookups below must
    // find the rebuilt screen and not the old one.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->zustand().AktiveMaske, "PSStartnummern");
    EXPECT_EQ(c<QLabel>("Label001"), nullptr);
    EXPECT_EQ(c<QPushButton>("PSStartnummern_speichern")->text(), "Startnummern vergeben (F2)");
    EXPECT_FALSE(f->istAktiv("Zeiterfassung"));

    // Escape closes the screen without drawing, so the entrants are still without numbers
    // afterwards.
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer where startnr is not null"), 0);
}

TEST_F(StartnummernmaskeTest, ImportierteNummernMitKontrollkaestchen)
{
    const QString pfad = PSDateiAnlegen(ordner.path());
    // A has the imported number 7 and B has none, so the tick box must appear, and B's number
    // shows how gaps are filled.
    sql(pfad, {"insert into teilnehmer (nachname,id_gruppe,punkte,startnr_import) values ('A',0,1,7)",
               "insert into teilnehmer (nachname,id_gruppe,punkte) values ('B',0,2)"});
    ASSERT_TRUE(oeffnen(pfad));
    f->menuepunkt("BearbeitenStartnummern");
    auto* behalten = c<QCheckBox>("PSStartnummern_behalten");
    EXPECT_TRUE(behalten->isVisible());
    EXPECT_FALSE(behalten->isChecked());
    // A checkbox reacts on its indicator and text, not on the whole width of the widget. The click
    // therefore goes to the left edge, as the default centre could miss in a wide layout.
    QTest::mouseClick(behalten, Qt::LeftButton, {}, QPoint(5, behalten->height() / 2));
    ASSERT_TRUE(behalten->isChecked());
    QTest::mouseClick(c<QPushButton>("PSStartnummern_speichern"), Qt::LeftButton);
    EXPECT_EQ(zaehlen("select startnr from teilnehmer where nachname='A'"), 7);
    EXPECT_EQ(zaehlen("select startnr from teilnehmer where nachname='B'"), 8);
}

// A refused draw must leave the screen open and the tables as they were. Once the data is put
// right, the same open screen draws without being opened again.
TEST_F(StartnummernmaskeTest, TeamAblehnungLaesstMaskeOffen)
{
    const QString pfad = TeamDateiAnlegen(ordner.path());
    QStringList anweisungen{"insert into teams (id_gruppe,id_team,teamname) values (0,1,'Adler')",
                            "insert into teams (id_gruppe,id_team,teamname) values (0,2,'Bären')"};
    // Team 1 gets W, M, W, W and is one man short, while team 2 gets W, M, W, M and is complete.
    for (int team = 1; team <= 2; ++team)
        for (const char* g : {"W", "M", "W", team == 1 ? "W" : "M"})
            anweisungen << QString("insert into teilnehmer (nachname,id_team,geschlecht,punkte) values ('x',%1,'%2',1)")
                               .arg(team)
                               .arg(g);
    sql(pfad, anweisungen);
    ASSERT_TRUE(oeffnen(pfad));

    f->menuepunkt("BearbeitenStartnummern");
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamStartnummern");
    EXPECT_EQ(f->titel(), "Startnummern an die Team-Mitglieder vergeben");
    const QString vorher = inhalt();
    taste(Qt::Key_F2);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Startnummervergabe nicht möglich");
    EXPECT_EQ(abfang.meldungen()[0].text, "Im Team Adler ist nur ein männlicher Teilnehmer erfasst");
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamStartnummern");
    EXPECT_EQ(inhalt(), vorher);

    // Entrant 4 is the last of team 1's four, inserted first. As a man he brings the team to two
    // of each.
    db().ausfuehren("update teilnehmer set geschlecht='M' where id_teilnehmer=4");
    abfang.leeren();
    QTest::mouseClick(c<QPushButton>("TeamStartnummern_speichern"), Qt::LeftButton);
    EXPECT_TRUE(abfang.meldungen().empty());
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer where startnr is not null"), 8);
    // Two teams meet in one final, which counts four heats.
    EXPECT_EQ(zaehlen("select gesamtzahlheats from teambewerb"), 4);
    EXPECT_TRUE(f->istAktiv("Zeiterfassung"));

    f->menuepunkt("BearbeitenStartnummern");
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Achtung: es sind bereits Startnummern vorhanden!");
    QTest::mouseClick(c<QPushButton>("TeamStartnummern_entfernen"), Qt::LeftButton);
    EXPECT_TRUE(abfang.meldungen().empty()) << "no times: nothing to ask";
    // A null fails this comparison too, so a team number cleared to 0 or to null passes.
    EXPECT_EQ(zaehlen("select count(*) from teams where teamnr<>0"), 0);
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamStartnummern");
}

// Drawn anew or taken away on the screen: the lines the device road held against the old bracket's
// places go, in memory and in the note; another file's stay.
TEST_F(StartnummernmaskeTest, NeueAuslosungBeendetDieVermerkeDerDatei)
{
    const QString pfad = PSDateiAnlegen(ordner.path());
    sql(pfad, {"insert into teilnehmer (nachname,id_gruppe,punkte) values ('A',0,1)",
               "insert into teilnehmer (nachname,id_gruppe,punkte) values ('B',0,2)"});
    ASSERT_TRUE(oeffnen(pfad));
    // Records built here differ in their file alone, with the same place and time. What is dropped
    // later can therefore depend on nothing but the file.
    const auto vermerk = [](const Dateikennung& datei) {
        Platzvermerk v;
        v.datei = datei;
        v.platz = {0, 1, 1, 1, 1, 0, u'r'};
        v.zeit = 21.5;
        return v;
    };
    Dateikennung anders;
    anders.pfad = ordner.filePath("Anders.mdb");
    const Platzvermerk fremd = vermerk(anders);
    ASSERT_TRUE(ZeitvermerkAufgegeben(z(), {fremd}, anders, {}));
    VermerkeAufnehmen(z(), {fremd});

    // The order matters: the remove button exists only once numbers have been drawn, which the
    // first pass does. Each pass enters its own record anew, because the pass before has ended it.
    for (const char* knopf : {"PSStartnummern_speichern", "PSStartnummern_entfernen"}) {
        SCOPED_TRACE(knopf);
        const Platzvermerk eigen = vermerk(ZeitvermerkDatei(z()));
        ASSERT_TRUE(ZeitvermerkAufgegeben(z(), {eigen}, eigen.datei, {}));
        VermerkeAufnehmen(z(), {eigen});
        f->menuepunkt("BearbeitenStartnummern");
        klicken(knopf);
        EXPECT_TRUE(abfang.meldungen().empty());
        EXPECT_EQ(z().Platzvermerke, std::vector<Platzvermerk>{fremd});
        // A fresh state that shares just the program folder reads the note from disk, so this
        // checks the stored note apart from the list in memory.
        Torvidazustand neu;
        neu.Programmordner = z().Programmordner;
        ZeitvermerkLesen(neu);
        EXPECT_EQ(neu.Platzvermerke, std::vector<Platzvermerk>{fremd});
    }
}
