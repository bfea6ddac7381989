/*
 * Drives the imports through the real main window. A test opens a new competition file, writes a
 * source file, picks it in the file dialog through a menu item and, where a screen opens, works it
 * by mouse and key. It then compares the intercepted messages, the name of the active screen,
 * counters in the shared state and the rows in the database. Dialogs and message boxes block their
 * caller, so their answers are queued as timers beforehand. Messages pile up until they are
 * cleared, so tests with several steps either clear them or look at the last one.
 */
#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "import/spaltenzuordnungsmaske.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"
#include "platform/meldungsfenster.h"
#include "tests/hilfe/maskentest.h"
#include "tests/import/importhilfe.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Answers the file dialog with `pfad` once it is up, as an operator choosing the file would.
void dialogVersuchen(const QString& pfad)
{
    // The dialog's own event loop runs this. Until a file dialog is the active modal widget the
    // function queues itself again after 10 ms, with its own copy of the path, since the caller's
    // string may be gone by then.
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) {
        QTimer::singleShot(10, [pfad] { dialogVersuchen(pfad); });
        return;
    }
    d->selectFile(pfad);
    // The slot is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
}

// Has to be called before the step that opens the dialog, because that step returns only after the
// dialog is closed. A call that no dialog follows keeps polling and would answer the next one that
// comes up.
void dialogBeantworten(const QString& pfad)
{
    // Zero delay still means the next turn of an event loop, here the one the dialog starts.
    QTimer::singleShot(0, [pfad] { dialogVersuchen(pfad); });
}

// Joins the window of the screen tests with the queries of the import tests. The queries need `v`,
// which `starten` fills, so that call comes first in a test.
class Importmasken : public Maskentest, protected Importabfragen {
protected:
    using Importabfragen::spalte;

    // A new file of the kind, open in the program with the draw setting of the test.
    void starten(const QString& art, int auslosungnach = 1)
    {
        ASSERT_TRUE(oeffnen(art == BewerbsartTeam ? TeamDateiAnlegen(daten) : PSDateiAnlegen(daten)));
        // The program's own connection, not a second one: the queries see what the screens wrote,
        // and rows a test inserts are there for the screens.
        v = z().BewerbVerbindung;
        z().Auslosungnach = auslosungnach;
        z().Startnummernvergabe = 1;
        // Drops whatever opening the file reported, so that tests can compare the whole list of
        // messages with the import's alone.
        abfang.leeren();
    }
    QString datei(const QString& name, const QByteArray& inhalt)
    {
        // Takes bytes, not text, so the encoding and the line ends are the test's choice. A second
        // call with the same name gives the file new content.
        return TextdateiAnlegen(QDir(daten).filePath(name), inhalt);
    }
    void menue(const QString& punkt, const QString& pfad)
    {
        // Queued first: `menuepunkt` comes back only when the dialog has been answered.
        dialogBeantworten(pfad);
        f->menuepunkt(punkt);
        // The main window is active again once the file dialog is gone.
        f->activateWindow();
        // Qt gives a widget the keyboard focus only inside the active window, and the tests go on
        // with focus changes and keys at once.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // The boxes shown so far as "titel: text".
    QStringList meldungen() const
    {
        // Title and text in one string, so a single comparison covers both, in the order the boxes
        // came.
        QStringList r;
        for (const Meldungsinhalt& m : abfang.meldungen())
            r << m.titel + ": " + m.text;
        return r;
    }
};

// Two of the three headings pair themselves, "Geb" does not. Only the pairing by hand gives the
// import its year of birth.
TEST_F(Importmasken, NamenlisteVomMenueMitZuordnungPerHand)
{
    starten(BewerbsartPS);
    // UTF-8 with its mark, as a current spreadsheet saves it.
    const QString pfad = datei("namen.csv", QByteArray("\xEF\xBB\xBF")
                                                + QStringLiteral("Name;Geb;Sex\r\n"
                                                                 "Müller, Jürgen;1990;m\r\n")
                                                      .toUtf8());
    menue("DateiImportierenPunkteliste", pfad);
    // The name of the menu item is also the name of the screen it opens.
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenPunkteliste"));
    EXPECT_EQ(f->titel(), QStringLiteral("Importieren Namen-/Punkteliste aus EXCEL-(CSV)-Datei"));
    auto* liste = c<Berichtsliste>("Spaltendefinition");
    EXPECT_EQ(liste->text("T6", "Excel"), QString()); // Jahrgang: "Geb" is no alias
    EXPECT_TRUE(liste->hervorgehoben("T1"));

    // Row 6, the heading "Geb" typed ahead by its first letter, "zuordnen".
    QTreeWidgetItem* zeile = liste->topLevelItem(5);
    // Items count from 0 and row keys from 1, so item 5 is row "T6". The click goes to the
    // viewport because the item's rectangle is in its coordinates.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(zeile).center());
    EXPECT_TRUE(liste->hervorgehoben("T6"));
    EXPECT_FALSE(liste->hervorgehoben("T1"));
    auto* spalten = c<Auswahlbox>("SpalteCSV");
    spalten->lineEdit()->setFocus();
    spalten->lineEdit()->selectAll();
    // The selected text is replaced by the letter typed. "Geb" is the only heading with that
    // initial, and the small "g" has to find it regardless of case.
    QTest::keyClicks(spalten->lineEdit(), "g");
    EXPECT_EQ(spalten->currentText(), QStringLiteral("Geb"));
    // Pairs the highlighted row with the heading in the box, so row and heading must both be
    // chosen before.
    QTest::mouseClick(c<QPushButton>("Spalte_zuordnen"), Qt::LeftButton);
    EXPECT_EQ(liste->text("T6", "Excel"), QStringLiteral("Geb"));

    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Importieren Punkteliste aus EXCEL-(CSV)-Datei: 1 Namen importiert!"});
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    // One column "Müller, Jürgen" is split at the comma, and the surname is stored in capitals,
    // the umlaut included.
    EXPECT_EQ(spalte("select nachname || ' ' || vorname from punkteliste"), QStringList{"MÜLLER Jürgen"});
}

// The second row repeats start number 1 of the first, so the import has already accepted a row and
// a group by the time it fails. Nothing of either may stay behind.
TEST_F(Importmasken, TeilnehmerVomMenueEineFehlerhafteZeileLaesstDieDateiUnveraendert)
{
    starten(BewerbsartPS);
    const QString pfad = datei("tn.csv", Cp1252Schreiben("Gruppe;Name;Jg;Sex;Punkte;Stnr\r\n"
                                                         "Damen;Berg, Eva;1990;w;1;1\r\n"
                                                         "Damen;Öhler, Ute;1991;w;2;1\r\n"
                                                         "Damen;Zorn, Ida;1992;w;3;3\r\n"));
    menue("DateiImportierenCSV", pfad);
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenCSV"));
    QTest::mouseClick(c<QPushButton>("DateiImportierenCSV_speichern"), Qt::LeftButton);
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().at(0).startsWith("Import nicht möglich: Der Teilnehmer Öhler Ute kann nicht importiert"));
    EXPECT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenCSV"));
    // The sum is 0 only if both tables are empty: neither the valid first row nor its group
    // "Damen" was kept.
    EXPECT_EQ(anzahl("select count(*) from teilnehmer") + anzahl("select count(*) from gruppen"), 0);

    // Mended in the file, the same screen saves it; the menus then count the new participants.
    datei("tn.csv", Cp1252Schreiben("Gruppe;Name;Jg;Sex;Punkte;Stnr\r\nDamen;Berg, Eva;1990;w;1;1\r\n"
                                    "Damen;Öhler, Ute;1991;w;2;2\r\nDamen;Berg, Eva;1990;w;3;3\r\n"));
    abfang.leeren();
    // No menu item in between: the new content is found only if saving reads the file again. Öhler
    // now has number 2. Berg stands in rows one and three, so the third is counted as already
    // present although its number 3 is free, which makes 2 of 3.
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Importieren Teilnehmer aus EXCEL-(CSV)-Datei: 2 von 3 Teilnehmer importiert! "
                                       "(1 Teilnehmer bereits vorhanden)"});
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    EXPECT_EQ(f->zustand().AnzahlBewerbsteilnehmer, 2);
}

// Here the columns are separated by TAB, and the heading "Rang" is not recognised as the place of
// the team, so the first attempt to save must be refused.
TEST_F(Importmasken, TeammitgliederVomMenueMitTeamplatzPerHand)
{
    starten(BewerbsartTeam, 2);
    menue("DateiImportierenCSV", datei("team.csv", "Team\tName\tJg\tSex\tRang\r\nRot\tBerg, Eva\t1990\tw\t3\r\n"
                                                   "Blau\tZorn, Udo\t1991\tm\t1\r\n"));
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenCSV"));
    auto* liste = c<Berichtsliste>("Spaltendefinition");
    // The list has two columns, the program's field under the key `Programmtitel` and the file's
    // heading under "Excel". With this draw setting row 11 is "Teamplatz".
    ASSERT_EQ(liste->text("T11", Programmtitel), QStringLiteral("Teamplatz"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen().last(),
              QStringLiteral("Import nicht möglich: Der KandarelP-Spalte 'Teamplatz' ist noch keine Excel-Spalte "
                             "zugeordnet"));
    QTreeWidgetItem* zeile = liste->topLevelItem(10);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(zeile).center());
    // The entries count from 0 in the order of the file: Team, Name, Jg, Sex, Rang. So 4 is
    // "Rang".
    c<Auswahlbox>("SpalteCSV")->auswahlSetzen(4);
    QTest::mouseClick(c<QPushButton>("Spalte_zuordnen"), Qt::LeftButton);
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen().last(), QStringLiteral("Import EXCEL-(CSV)-Datei: 2 von 2 Teilnehmer importiert!"));
    // The places 3 and 1 come from "Rang", which shows that the pairing by hand was used. The
    // order by id is that of the file.
    EXPECT_EQ(spalte("select teamname || ':' || aktplatz from teams order by id_team"),
              (QStringList{"Rot:3", "Blau:1"}));
    EXPECT_EQ(f->zustand().AnzahlTeams, 2);
}

// The semicolon is a valid separator, yet two headings are not enough for a pairing. The refusal
// comes straight after the choice of the file, and no screen opens.
TEST_F(Importmasken, ZuWenigeSpaltenUndAbgebrochenerDialog)
{
    starten(BewerbsartTeam);
    menue("DateiImportierenCSV", datei("zwei.csv", "Name;Vorname\r\nA;B\r\n"));
    EXPECT_EQ(meldungen(), QStringList{"Import nicht möglich: keine Spalten gefunden, das Trennzeichen für die "
                                       "Spalten muss Semikolon oder Tabstopp sein"});
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
}

// A list with fixed columns needs no pairing: the choice of the file alone runs the import,
// without a screen or a key.
TEST_F(Importmasken, VerbandslisteVomMenue)
{
    starten(BewerbsartPS);
    // Builds a line of 106 characters: 105 blanks, overwritten at fixed positions, and the sex at
    // the end. Each value is as long as the stretch it replaces ("  12.50" has 7 characters),
    // otherwise the columns behind it would move. The "F" is stored as "W".
    auto datenzeile = [](const QString& code, const QString& name) {
        QString z(105, u' ');
        z.replace(0, 5, code);
        z.replace(10, name.size(), name);
        z.replace(30, 3, "Eva");
        z.replace(44, 4, "2008");
        z.replace(96, 7, "  12.50");
        return z + u'F';
    };
    // The second line as a program writing UTF-8 left it; the first makes the file a list.
    QString zeile = datenzeile("D0001", "HUBER") + "\r\n" + datenzeile("D1234", "MüLLER");
    // Written in Windows-1252 these two characters are the bytes C3 BC, which is "ü" in UTF-8. The
    // line is one character longer for it, so the columns behind the name stand one place to the
    // right until the pair is read as one letter.
    zeile.replace(QStringLiteral("ü"), QStringLiteral("Ã¼"));
    // The closing line: the kind of list at position 10 and the date at 10 + 3 + 17 = 30. The
    // message and the stored `listenart` are checked against them.
    const QString schluss = QString(10, u' ') + "LSV" + QString(17, u' ') + "01.12.2024";
    menue("DateiImportierenDSV", datei("liste.txt", Cp1252Schreiben(zeile + "\r\n" + schluss + "\r\n")));
    EXPECT_EQ(meldungen(), QStringList{"Liste importiert: Schüler-Punkteliste vom 01.12.2024 importiert"});
    EXPECT_EQ(spalte("select nachname || ' ' || geschlecht from punkteliste where listenart = 'LSV'"),
              (QStringList{"HUBER W", "MüLLER W"}));
    EXPECT_TRUE(f->zustand().PunktelisteVorhanden);
}

// Goes through the screen for one group, sees it offer the group still empty, and opens it again
// to find the earlier choices.
TEST_F(Importmasken, KandarelVomMenueGruppeFuerGruppe)
{
    starten(BewerbsartPS);
    v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1), (2, 'Herren', 2)");
    f->alleMaskenSchliessen();
    const QString rennen = KandarelDateiAnlegen(QDir(daten).filePath("rennen.mdb"));
    auto imp = Verbindung::oeffnen(rennen);
    // Racers 1 to 4 get one run each, 41 to 44 seconds with result code 0, so all four can be
    // taken over.
    for (int id = 1; id <= 4; ++id)
        imp->ausfuehren("insert into tblZeit (teilnehmer, disziplin, durchgang, ergcode, netto) values (?, 3, 1, 0, ?)",
                        {id, KandarelNetto(40.0 + id)});
    // Lets go of the test's own connection before the program opens the same file.
    imp.reset();

    menue("DateiImportierenKandarel", rennen);
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenKandarel"));
    EXPECT_EQ(c<QLabel>("Label002")->text(), QStringLiteral("rennen"));
    EXPECT_EQ(c<QLabel>("Label005")->text(), QStringLiteral("Übernahme von Disziplin"));
    // The first entry is only a prompt, so the groups start at index 1.
    EXPECT_EQ(c<Auswahlbox>("ImpGruppe")->eintraege(), (QStringList{"-- bitte wählen --", "Damen", "Herren"}));
    // Saved with the prompt still selected: the missing group is reported and the screen stays
    // usable.
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen().last(),
              QStringLiteral("Import nicht möglich: Bitte die Gruppe auswählen, für die die Teilnehmer importiert "
                             "werden sollen"));
    c<Auswahlbox>("ImpGruppe")->auswahlSetzen(1);
    c<Auswahlbox>("AnzahlTeilnehmer")->auswahlSetzen(4); // "4"
    c<Auswahlbox>("ImpDisziplin")->auswahlSetzen(1);     // Slalom, before Riesenslalom by type
    c<Auswahlbox>("ImpAuswertungnach")->auswahlSetzen(1);
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(
        meldungen().last(),
        QStringLiteral("Importieren Teilnehmer aus Kandarel-Bewerb: 4 Teilnehmer für die Gruppe Damen übernommen"));
    // Herren is left; the screen stays, its other choices kept.
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenKandarel"));
    // "Damen" has participants now and is no longer offered.
    EXPECT_EQ(c<Auswahlbox>("ImpGruppe")->eintraege(), (QStringList{"-- bitte wählen --", "Herren"}));
    EXPECT_EQ(c<Auswahlbox>("AnzahlTeilnehmer")->currentText(), QStringLiteral("4"));
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    // Leaving the screen gives up the connection to the source file, while the number chosen stays
    // in the state.
    EXPECT_FALSE(f->zustand().ImportVerbindung);
    EXPECT_EQ(f->zustand().ImportAnzahl, 4);

    // The next screen offers the choices of the last import again.
    v->ausfuehren("delete from teilnehmer where id_gruppe = 1");
    menue("DateiImportierenKandarel", rennen);
    EXPECT_EQ(c<Auswahlbox>("AnzahlTeilnehmer")->currentText(), QStringLiteral("4"));
    EXPECT_EQ(c<Auswahlbox>("ImpDisziplin")->currentText(), QStringLiteral("Slalom"));
    EXPECT_EQ(c<Auswahlbox>("ImpAuswertungnach")->currentText(), QStringLiteral("allen Teilnehmern"));
    QTest::keyClick(f.get(), Qt::Key_Escape);

    // A file in Jet format is refused on opening. The message names it without its extension, and
    // no screen appears.
    menue("DateiImportierenKandarel", JetDateiAnlegen(QDir(daten).filePath("alt.mdb")));
    EXPECT_EQ(meldungen().last(),
              QStringLiteral("Datei öffnen: Die Datei 'alt' ist eine Jet-Datenbank und kann von KandarelP nicht "
                             "geöffnet werden"));
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
}

// UTF-16 little-endian with its byte-order mark, as a spreadsheet saves "Unicode text".
QByteArray utf16(const QString& text)
{
    // The two bytes of the mark, FF FE, announce the low byte first, and the loop writes in that
    // order: "G" becomes 47 00.
    QByteArray b("\xFF\xFE");
    for (QChar c : text)
        b.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return b;
}

// Three ways a text can arrive: line feeds alone, UTF-16 with its mark, and UTF-16 that cannot be
// recognised as such.
TEST_F(Importmasken, LinuxZeilenendenUnicodeTextUndNullzeichen)
{
    starten(BewerbsartPS, 4);
    // LibreOffice on Linux: LF only.
    menue("DateiImportierenPunkteliste", datei("linux.csv", "Name;Jg;Sex\nBerg, Eva;1990;w\nZorn, Udo;1991;m\n"));
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenPunkteliste"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Importieren Punkteliste aus EXCEL-(CSV)-Datei: 2 Namen importiert!"});
    EXPECT_EQ(spalte("select nachname from punkteliste order by rowid"), (QStringList{"BERG", "ZORN"}));

    // A spreadsheet's "Unicode text": UTF-16 with its mark, TAB between the columns.
    abfang.leeren();
    menue("DateiImportierenCSV",
          datei("unicode.txt", utf16("Gruppe\tName\tJg\tSex\r\nDamen\tMüller, Jürgen\t1990\tm\r\n")));
    ASSERT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenCSV"));
    // The heading was paired without help, so the text was decoded and split at the TABs before
    // the screen opened.
    EXPECT_EQ(c<Berichtsliste>("Spaltendefinition")->text("T3", "Excel"), QStringLiteral("Name"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Import EXCEL-(CSV)-Datei: 1 von 1 Teilnehmer importiert!"});
    // The join finds a row only if the import created the group "Damen" and linked the participant
    // to it.
    EXPECT_EQ(spalte("select gruppenname || ':' || nachname || ':' || vorname from teilnehmer join gruppen "
                     "using (id_gruppe)"),
              QStringList{"Damen:MÜLLER:Jürgen"});

    // UTF-16 without its mark, or no text at all: refused before any screen.
    abfang.leeren();
    // Cuts off the two bytes of the mark. What is left has a zero byte after each of these ASCII
    // characters, which is what the message reports.
    menue("DateiImportierenCSV", datei("ohne.txt", utf16("Gruppe\tName\tJg\tSex\r\n").mid(2)));
    EXPECT_EQ(meldungen(), QStringList{"Import nicht möglich: Die Datei 'ohne.txt' enthält Null-Zeichen und ist keine "
                                       "lesbare Textdatei.\r\nBitte als CSV-Datei oder als Unicode-Text (UTF-16) "
                                       "speichern."});
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
}

// The only row has a year that is not a number. An import that replaced the list first and read
// the rows afterwards would leave it empty.
TEST_F(Importmasken, EineNamenlisteOhneGueltigeZeileErsetztNichts)
{
    starten(BewerbsartPS);
    v->ausfuehren("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, punkte) "
                  "values ('NAM', ' ', 'ALT', 'Eva', 'W', 1990, 1)");
    // Set by hand because the row above was inserted past the program. Otherwise the check at the
    // end would prove nothing.
    f->zustand().PunktelisteVorhanden = true;
    menue("DateiImportierenPunkteliste", datei("falsch.csv", "Name;Jg;Sex\r\nBerg, Eva;neunzehn;w\r\n"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(meldungen(),
              QStringList{"Importieren Punkteliste aus EXCEL-(CSV)-Datei: 0 Namen importiert!\r\n"
                          "Die bisherige Punkteliste bleibt unverändert.\r\n"
                          + QString(62, u'_') + "\r\n\r\nBerg Eva nicht importiert, da Jahrgang nicht numerisch\r\n"});
    EXPECT_EQ(spalte("select nachname from punkteliste"), QStringList{"ALT"});
    EXPECT_TRUE(f->zustand().PunktelisteVorhanden);
    // The screen stays for another pairing.
    EXPECT_EQ(f->zustand().AktiveMaske, QStringLiteral("DateiImportierenPunkteliste"));
}

// First produces a report with thousands of lines through the import, where the box is
// intercepted, then shows that same content in the real box and measures it.
TEST_F(Importmasken, EinLangerBerichtPasstAufDenBildschirm)
{
    starten(BewerbsartPS, 4);
    QString text = QStringLiteral("Name;Jg;Sex\r\nBerg, Eva;1990;w\r\n");
    // The year "19x0" is not numeric, so each of these rows adds a line to the report. Only Berg
    // is valid, hence 1 of 4001.
    for (int i = 0; i < 4000; ++i)
        text += QStringLiteral("Läufer%1 mit einem recht langen Namen, Vorname;19x0;m\r\n").arg(i);
    menue("DateiImportierenCSV", datei("lang.csv", Cp1252Schreiben(text)));
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    const Meldungsinhalt bericht = abfang.meldungen().front();
    // Makes sure the report is long enough for the measurements below to mean anything.
    ASSERT_GT(bericht.text.count(u'\n'), 4000);

    // The program's own box, as the operator sees it.
    QRect box, ok, mitDetails, flaeche;
    QString gezeigt, details;
    // Runs inside the box's event loop and fills the variables by reference. They outlive it
    // because `MeldungsfensterZeigen` returns only after the box is closed.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(m);
        flaeche = m->screen()->availableGeometry();
        box = m->frameGeometry();
        QAbstractButton* knopf = m->button(QMessageBox::Ok);
        // Mapped into the coordinates of the box, so that the lower edge of the button can be
        // compared with the height of the box.
        ok = QRect(knopf->mapTo(m, QPoint(0, 0)), knopf->size());
        gezeigt = m->text();
        details = m->detailedText();
        // The details opened, the box still fits.
        for (QAbstractButton* b : m->buttons())
            if (m->buttonRole(b) == QMessageBox::ActionRole)
                QTest::mouseClick(b, Qt::LeftButton);
        // Lets the box lay itself out with the details open before its size is taken again.
        QApplication::processEvents();
        mitDetails = m->frameGeometry();
        // Closes the box. Without it the call below would not return.
        QTest::mouseClick(knopf, Qt::LeftButton);
    });
    EXPECT_EQ(MeldungsfensterZeigen(bericht), Antwort::Ok);
    EXPECT_LE(box.height(), flaeche.height());
    EXPECT_LE(box.width(), flaeche.width());
    EXPECT_LE(ok.bottom(), box.height());
    // The box must have grown, otherwise the details were not opened and the next check would
    // repeat the first one.
    EXPECT_GT(mitDetails.height(), box.height());
    EXPECT_LE(mitDetails.height(), flaeche.height());
    EXPECT_TRUE(gezeigt.startsWith("1 von 4001 Teilnehmer importiert!")) << gezeigt.left(200).toStdString();
    // The visible text is cut and ends with the number of lines left out. The full text is in the
    // details.
    EXPECT_TRUE(gezeigt.contains(QRegularExpression("… und \\d+ weitere Zeilen$"))) << gezeigt.right(200).toStdString();
    // Every line, in a scrolling field (which keeps LF of the CR LF).
    EXPECT_EQ(details, QString(bericht.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A short text stays whole, without details.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(m);
        gezeigt = m->text();
        details = m->detailedText();
        QTest::mouseClick(m->button(QMessageBox::Ok), Qt::LeftButton);
    });
    MeldungsfensterZeigen({"Titel", "Zwei\r\nZeilen", Meldungssymbol::Information, Meldungsknoepfe::Ok});
    // Shown unchanged, the CR LF included, unlike the field for the details.
    EXPECT_EQ(gezeigt, QStringLiteral("Zwei\r\nZeilen"));
    EXPECT_TRUE(details.isEmpty());
}

} // namespace
