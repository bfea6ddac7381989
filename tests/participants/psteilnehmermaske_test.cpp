/*
 * Drives the participant entry screen by keys, typing and list clicks, and checks both the widgets
 * and the rows that reach the competition file. A test puts its rows into the file by SQL, opens
 * the screen with starten and a mode, edits, then saves with F2 or leaves with Escape. The rows
 * have to be there before the screen opens, because it is the opening or the group choice that
 * loads them. The mode decides what the points field holds: points for 1, a qualifying time for 2,
 * a seeding for 3. Caught messages pile up in abfang until it is emptied, so a count includes
 * earlier ones.
 */
#include "participants/psteilnehmermaske.h"
#include "platform/twips.h"
#include "tests/participants/teilnehmermaskentest.h"

#include <QLabel>

namespace {

// Adds a competition file to the shared screen fixture, and a points list for those tests that ask
// for one.
class PSTeilnehmerTest : public Teilnehmermaskentest {
protected:
    // The file is created after the base set-up and anew for each test, so rows and row numbers
    // start from nothing.
    void SetUp() override
    {
        Teilnehmermaskentest::SetUp();
        dateiAnlegen(QStringLiteral("PS"));
    }
    // Call this before starten: the look-up table and the choice of associations appear only with
    // a list in the file.
    void punkteliste()
    {
        // The VER row is the header. Its code and date give the title "DSV-Punkteliste vom
        // 01.10.2024", and it does not show up among the hits. D2 has no club and D3 no
        // association, which covers null columns.
        sql("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte) "
            "values ('VER', 'DSV', '01.10.2024', ' ', ' ', 0, ' ', ' ', 0),"
            "('DSV', 'D1', 'Müller', 'Hans', 'M', 1990, 'SC Oberstdorf', 'BSV', 12.5),"
            "('DSV', 'D2', 'Mueller', 'Anna', 'W', 1992, null, 'SSV', 30),"
            "('DSV', 'D3', 'Moser', 'Eva', 'W', 1991, 'SC Garmisch', null, 9999.99);");
    }
};

} // namespace

TEST_F(PSTeilnehmerTest, OhneGruppenTippenSpeichernWiederoeffnen)
{
    starten(1);
    EXPECT_EQ(f->titel(), "Teilnehmer bearbeiten");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSTeilnehmer");
    EXPECT_FALSE(f->aktiveMaske()->findChild<QWidget*>("TnGruppe"));
    // Without a group choice above them the entry fields sit higher, at 450 twips instead of the
    // 1050 used when groups exist.
    EXPECT_EQ(feld("Code")->geometry().top(), Twips(450));
    EXPECT_EQ(c<QLabel>("Teilnehmer_Anzahl")->text(), "0 Teilnehmer");
    EXPECT_TRUE(c<QPushButton>("Teilnehmer_neu")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("Teilnehmer_neu")->hasFocus());
    EXPECT_FALSE(c<QPushButton>("Teilnehmer_entfernen")->isEnabled());
    // The entry fields edit the active row, so they stay disabled as long as there is none.
    EXPECT_FALSE(feld("nachname")->isEnabled());
    EXPECT_TRUE(feld("Verband_TB")->isVisible()) << "no points list: a text box";
    EXPECT_FALSE(c("PktTabelle")->isVisible());

    taste(Qt::Key_F3);
    EXPECT_EQ(spalte("Name"), QStringList{"## neu ##"});
    // The row key 1T is counted on the screen, while tnid holds N because the row has no id from
    // the file yet.
    EXPECT_EQ(zelle("1T", "tnid"), "N");
    EXPECT_EQ(c<QLabel>("Teilnehmer_Anzahl")->text(), "1 Teilnehmer");
    EXPECT_TRUE(feld("nachname")->hasFocus());
    EXPECT_TRUE(liste()->hervorgehoben("1T"));

    // The surname turns to capitals while it is typed and the list cell follows at once. The blank
    // at the end of the cell is the separator before the first name, which is still empty.
    tippen("nachname", "müller");
    EXPECT_EQ(feld("nachname")->text(), "MÜLLER");
    EXPECT_EQ(zelle("1T", "Name"), "MÜLLER ");
    // Letters are dropped during typing, so 19a9x0 leaves 1990.
    tippen("Jahrgang", "19a9x0");
    EXPECT_EQ(feld("Jahrgang")->text(), "1990");
    // Trimming and capital initials come only when the field is left, hence the explicit step
    // before the checks.
    tippen("vorname", "  anna-lena maria ");
    verlassen();
    EXPECT_EQ(feld("vorname")->text(), "Anna-Lena Maria");
    EXPECT_EQ(zelle("1T", "Vorname"), "Anna-Lena Maria");
    EXPECT_EQ(zelle("1T", "Name"), "MÜLLER Anna-Lena Maria");
    tippen("Geschlecht", "w");
    EXPECT_EQ(zelle("1T", "Geschlecht"), "W");
    tippen("Verband_TB", "BSV");
    // In points mode x and the colon are refused at the keyboard, and leaving the field fills up
    // two decimals. Punktesort pads the whole part to four digits so that comparing texts gives
    // number order: 0012,50 sorts before 0100,00.
    tippen("punkte", "12,5x:");
    EXPECT_EQ(feld("punkte")->text(), "12,5");
    verlassen();
    EXPECT_EQ(feld("punkte")->text(), "12,50");
    EXPECT_EQ(zelle("1T", "Punkte"), "12,50");
    EXPECT_EQ(zelle("1T", "Punktesort"), "0012,50");

    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{});
    EXPECT_EQ(f->zustand().AktiveMaske, "") << "without groups a save closes the screen";
    EXPECT_EQ(f->titel(), "");
    const Zeile z = db().lesen("select * from teilnehmer").erste();
    EXPECT_EQ(z["nachname"].alsText(), "MÜLLER");
    EXPECT_EQ(z["vorname"].alsText(), "Anna-Lena Maria");
    EXPECT_EQ(z["jahrgang"].alsInt(), 1990);
    EXPECT_EQ(z["geschlecht"].alsText(), "W");
    EXPECT_EQ(z["verband"].alsText(), "BSV");
    EXPECT_DOUBLE_EQ(z["punkte"].alsDouble(), 12.5);
    EXPECT_EQ(z["id_gruppe"].alsInt(), 0);

    // Opening again loads from the file, so these values prove the round trip and not merely what
    // the widgets still held.
    editorOeffnen();
    EXPECT_EQ(spalte("Name"), QStringList{"MÜLLER Anna-Lena Maria"});
    EXPECT_EQ(spalte("Punkte"), QStringList{"12,50"});
    EXPECT_EQ(c<QLabel>("Teilnehmer_Anzahl")->text(), "1 Teilnehmer");
    EXPECT_EQ(feld("vorname")->text(), "Anna-Lena Maria") << "the first row is shown in the entry row";
}

TEST_F(PSTeilnehmerTest, AblehnungenNacheinanderUndDateiBleibtUnveraendert)
{
    // Loading by points makes Meier row 1T and Huber row 2T, which here match their ids.
    sql("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(1, 0, 'Meier', 'Anna', 'W', 1990, 10), (2, 0, 'Huber', 'Eva', 'W', 1991, 20);");
    starten(1);
    EXPECT_EQ(spalte("Name"), (QStringList{"MEIER Anna", "Huber Eva"}))
        << "the active row shows its surname in capitals";

    // The change to Evi is left pending in row 2T. It has to survive all the refused saves below
    // and be written by the last one.
    zeileKlicken(1);
    EXPECT_EQ(maske()->aktiveZeile(), "2T");
    EXPECT_FALSE(liste()->hervorgehoben("1T"));
    tippen("vorname", "Evi");
    // Meier must be active again before F4, which removes the active row. F3 then adds 3T, leaving
    // Huber at index 0 and the new row at index 1.
    zeileKlicken(0);
    taste(Qt::Key_F4);
    taste(Qt::Key_F3);
    tippen("nachname", "neu");

    // Each step supplies the value the save before it complained about, so the order is fixed. The
    // first message says "2. Teilnehmer" because the new row is second in the list now that Meier
    // is gone. Once both names are known the messages use them instead.
    const struct {
        const char* eingabe;
        const char* feldname;
        const char* text;
        const char* fokus;
    } schritte[] = {
        {"", "", "Bitte einen Vornamen für den 2. Teilnehmer eingeben", "vorname"},
        {"Nina", "vorname", "Bitte den Jahrgang für NEU Nina eingeben", "Jahrgang"},
        {"95", "Jahrgang", "Bitte den Jahrgang von NEU Nina als 4-stellige Zahl eingeben", "Jahrgang"},
        {"1995", "Jahrgang", "Bitte das Geschlecht von NEU Nina auswählen", "Geschlecht"},
        {"w", "Geschlecht", "Bitte die Punkte von NEU Nina eingeben", "punkte"},
        {"1,2,5", "punkte", "Bitte die Punkte von NEU Nina als gültige Zahl eingeben", "punkte"},
    };
    for (const auto& s : schritte) {
        // The first step has an empty field name and tries the save with the surname alone.
        if (*s.feldname)
            tippen(s.feldname, QString::fromUtf8(s.eingabe));
        zeileKlicken(0); // the refused row is made current again by the save
        // Emptied just before the save, so that a count of one shows the check stops at the first
        // thing missing.
        abfang.leeren();
        taste(Qt::Key_F2);
        ASSERT_EQ(abfang.meldungen().size(), 1u) << s.text;
        EXPECT_EQ(abfang.meldungen()[0].titel, "Speichern nicht möglich");
        EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
        EXPECT_EQ(abfang.meldungen()[0].text, QString::fromUtf8(s.text));
        EXPECT_EQ(maske()->aktiveZeile(), "3T") << s.text;
        // One row looks selected: the list's highlight moved with the bold row.
        EXPECT_EQ(liste()->ausgewaehlteZeile(), "3T") << s.text;
        EXPECT_TRUE(liste()->hervorgehoben("3T"));
        EXPECT_FALSE(liste()->hervorgehoben("2T"));
        // In a composite field such as an editable combo box the focus sits in an inner widget, so
        // a focused child of the expected field counts too.
        QWidget* fokus = QApplication::focusWidget();
        EXPECT_TRUE(fokus == c(s.fokus) || (fokus && fokus->parent() == c(s.fokus))) << s.text;
        // Meier's removal and Huber's new first name are both pending at this point. Two rows and
        // the old "Eva" show that a refused save writes neither.
        EXPECT_EQ(zaehlen("select count(*) from teilnehmer"), 2) << "nothing written: " << s.text;
        EXPECT_EQ(db().wert("select vorname from teilnehmer where id_teilnehmer = 2").alsText(), "Eva");
    }

    // With the last value in place a single save carries out the removal, the change and the
    // insertion.
    tippen("punkte", "5");
    EXPECT_EQ(mitF2Speichern(), QStringList{});
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer where id_teilnehmer = 1"), 0);
    EXPECT_EQ(db().wert("select vorname from teilnehmer where id_teilnehmer = 2").alsText(), "Evi");
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer where nachname = 'NEU' and vorname = 'Nina' and punkte = 5"), 1);
}

TEST_F(PSTeilnehmerTest, DoppelterNameLaesstZeileUndFokus)
{
    // The stored surname is in capitals, as typing makes it, so the typed "meier" collides with
    // it. The points differ, 3 against 10, and do not make the two distinct.
    sql("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(1, 0, 'MEIER', 'Anna', 'W', 1990, 10);");
    starten(1);
    taste(Qt::Key_F3);
    tippen("nachname", "meier");
    tippen("vorname", "Anna");
    tippen("Jahrgang", "1990");
    tippen("Geschlecht", "w");
    tippen("punkte", "3");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"Der Teilnehmer MEIER Anna ist doppelt vorhanden"});
    // A missing value sends the focus to its field, but a duplicate has no single field to blame.
    // The focus therefore stays in the points, where typing ended.
    EXPECT_EQ(maske()->aktiveZeile(), "2T");
    EXPECT_TRUE(feld("punkte")->hasFocus());
}

TEST_F(PSTeilnehmerTest, GruppenwahlNimmtGleichDenErstenBuchstaben)
{
    sql("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Herren', 2), (2, 'Damen', 1);"
        "insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(1, 'Berger', 'Tom', 'M', 1988, 30);");
    starten(1);
    // The screen opens with the cursor in the prompt; the operator just types.
    ASSERT_TRUE(box("TnGruppe")->hasFocus());
    // The key goes to whichever widget has the focus, not to the box by name. That way the test
    // fails if the prompt does not take the first letter itself.
    zeichenTippen(QApplication::focusWidget(), "h");
    EXPECT_EQ(gewaehlt("TnGruppe"), "Herren");
    EXPECT_EQ(spalte("Name"), QStringList{"BERGER Tom"});
}

TEST_F(PSTeilnehmerTest, GruppenwahlLadenVerwerfenSchliessen)
{
    // The sort column runs against the ids, so the choice must list Damen, id 2, before Herren, id
    // 1.
    sql("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Herren', 2), (2, 'Damen', 1);"
        "insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(1, 'Berger', 'Tom', 'M', 1988, 30);");
    starten(1);
    EXPECT_EQ(box("TnGruppe")->eintraege(), (QStringList{"-- bitte wählen --", "Damen", "Herren"}));
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Gruppe");
    // Before a group is chosen there is nothing to edit: fields and save button are hidden, and
    // the other button offers to close instead of to discard.
    EXPECT_FALSE(feld("nachname")->isVisible());
    EXPECT_FALSE(c("PSTeilnehmer_speichern")->isVisible());
    EXPECT_EQ(c<QPushButton>("PSTeilnehmer_verwerfen")->text(), "Schließen (Esc)");
    EXPECT_EQ(feld("Code")->geometry().top(), Twips(1050));

    // No group begins with x, so the choice stays on the prompt at index 0.
    tippen("TnGruppe", "x");
    EXPECT_EQ(box("TnGruppe")->currentIndex(), 0);
    EXPECT_FALSE(feld("nachname")->isVisible()) << "the prompt loads nothing";

    tippen("TnGruppe", "h");
    EXPECT_EQ(spalte("Name"), QStringList{"BERGER Tom"});
    // The choice is locked once a group is loaded, so changing the group goes through a save or a
    // discard.
    EXPECT_FALSE(box("TnGruppe")->isEnabled());
    EXPECT_TRUE(feld("nachname")->isVisible());
    EXPECT_EQ(c<QPushButton>("PSTeilnehmer_verwerfen")->text(), "Verwerfen (Esc)");
    // This edit exists only to be thrown away. After Escape the file must still say Tom.
    tippen("vorname", "Tim");

    // With a group loaded, Escape goes back one level to the choice and leaves the screen open.
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "PSTeilnehmer") << "back at the group choice";
    EXPECT_EQ(f->titel(), "Teilnehmer bearbeiten");
    EXPECT_EQ(box("TnGruppe")->currentIndex(), 0);
    EXPECT_TRUE(box("TnGruppe")->isEnabled());
    EXPECT_EQ(db().wert("select vorname from teilnehmer").alsText(), "Tom");

    // A save with a group rebuilds at the choice as well; a group of its own gets the new row.
    tippen("TnGruppe", "D");
    EXPECT_EQ(c<QLabel>("Teilnehmer_Anzahl")->text(), "0 Teilnehmer");
    taste(Qt::Key_F3);
    tippen("nachname", "Moser");
    tippen("vorname", "Eva");
    tippen("Jahrgang", "1991");
    tippen("Geschlecht", "W");
    tippen("punkte", "8");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{});
    EXPECT_EQ(f->zustand().AktiveMaske, "PSTeilnehmer");
    EXPECT_EQ(box("TnGruppe")->currentIndex(), 0);
    // Damen has id 2, so the new row must carry 2 and not the position of the entry in the box,
    // which is 1.
    EXPECT_EQ(zaehlen("select id_gruppe from teilnehmer where nachname = 'MOSER'"), 2);

    taste(Qt::Key_F2);
    EXPECT_EQ(f->zustand().AktiveMaske, "") << "F2 at the choice writes nothing and closes";
    EXPECT_EQ(f->titel(), "");
}

TEST_F(PSTeilnehmerTest, EntfernenSchluesselUndZeilengrenze)
{
    // The ids run from 11 to 41 and so differ from the row numbers: row 3T has id 13. Points equal
    // the id, which keeps the loaded order the same as the order of insertion.
    QString werte;
    for (int i = 1; i <= 31; ++i)
        werte += QStringLiteral("%1(%2, 0, 'L%2', 'V', 'M', 1990, %2)").arg(i > 1 ? "," : "").arg(i + 10);
    sql("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        + werte);
    starten(1);
    ASSERT_EQ(liste()->anzahl(), 31);
    EXPECT_TRUE(c<QPushButton>("Teilnehmer_neu")->isEnabled());

    // Index 2 is the third row, 3T, whose id 13 must appear in the list of removals.
    zeileKlicken(2);
    EXPECT_EQ(maske()->aktiveZeile(), "3T");
    taste(Qt::Key_F4);
    EXPECT_EQ(maske()->geloeschte(), std::vector<int>{13});
    // No neighbouring row takes over after a removal. The entry fields are emptied and disabled
    // until another row is clicked or added, and F4 has nothing to act on.
    EXPECT_EQ(maske()->aktiveZeile(), "");
    EXPECT_EQ(c<QLabel>("Teilnehmer_Anzahl")->text(), "30 Teilnehmer");
    EXPECT_FALSE(feld("nachname")->isEnabled());
    EXPECT_EQ(feld("nachname")->text(), "");
    EXPECT_FALSE(c("Teilnehmer_entfernen")->isEnabled());
    taste(Qt::Key_F4); // nothing to remove
    EXPECT_EQ(liste()->anzahl(), 30);

    // Thirty rows are left, but 31T has been given out already, so the next key is 32T.
    taste(Qt::Key_F3);
    EXPECT_EQ(maske()->aktiveZeile(), "32T") << "row numbers are never reused";
    // The limit counts the rows now in the list, 30 + 2 = 32, and not the keys handed out, which
    // have reached 33T.
    taste(Qt::Key_F3);
    EXPECT_EQ(liste()->anzahl(), 32);
    EXPECT_FALSE(c("Teilnehmer_neu")->isEnabled()) << "32 rows are the most";
    taste(Qt::Key_F3);
    EXPECT_EQ(liste()->anzahl(), 32);
    // This takes away the row just added, which the file has never seen. No id is recorded, and
    // with 31 rows left adding is possible again.
    taste(Qt::Key_F4);
    EXPECT_EQ(maske()->geloeschte(), std::vector<int>{13}) << "a row added on the screen leaves no trace";
    EXPECT_TRUE(c("Teilnehmer_neu")->isEnabled());
}

TEST_F(PSTeilnehmerTest, SortierenNachSpalten)
{
    // Points of 100, 5 and 12.5 would come out wrong if sorted as plain text, where "100,00"
    // precedes "12,50" and "5,00" comes last.
    sql("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(0, 'Anton', 'A', 'M', 1990, 100), (0, 'Berta', 'B', 'W', 1990, 5), (0, 'Cäsar', 'C', 'M', 1990, 12.5);");
    starten(1);
    EXPECT_EQ(spalte("Nachname"), (QStringList{"Berta", "Cäsar", "Anton"})) << "loaded by points";
    kopfKlicken(1);
    // W comes before M here, the reverse of alphabetical order.
    EXPECT_EQ(spalte("Geschlecht"), (QStringList{"W", "M", "M"}));
    kopfKlicken(0);
    EXPECT_EQ(spalte("Nachname"), (QStringList{"Anton", "Berta", "Cäsar"}));
    kopfKlicken(3);
    // The padded texts give the number order 5, 12.5, 100.
    EXPECT_EQ(spalte("Punktesort"), (QStringList{"0005,00", "0012,50", "0100,00"}));
    taste(Qt::Key_F3);
    EXPECT_EQ(spalte("tnid").last(), "N") << "a new row goes to the end";
}

TEST_F(PSTeilnehmerTest, QualifikationszeitEingeben)
{
    // A stored time of 0 means none and is shown empty, while 65.3 seconds appear as 1:05,30.
    sql("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, qualizeit) values "
        "(0, 'Schnell', 'A', 'M', 1990, 65.3), (0, 'Ohne', 'B', 'M', 1990, 0);");
    starten(2);
    EXPECT_EQ(c<QLabel>("Label010")->text(), "Zeit");
    EXPECT_EQ(liste()->headerItem()->text(3), "Zeit");
    EXPECT_EQ(spalte("Punkte"), (QStringList{"", "1:05,30"})) << "without a time first";

    taste(Qt::Key_F3);
    // Plain seconds above 60 are accepted and rewritten on leaving: 62,35 becomes 1:02,35. The
    // sort text stays in seconds, 0062,35, so minutes need no special order.
    tippen("punkte", "62,35");
    verlassen();
    EXPECT_EQ(feld("punkte")->text(), "1:02,35");
    EXPECT_EQ(zelle("3T", "Punktesort"), "0062,35");

    // In time mode the colon is a valid character and only x is dropped. 1:5 reads as one minute
    // and five seconds, 65 in all.
    tippen("punkte", "1:5x");
    EXPECT_EQ(feld("punkte")->text(), "1:5");
    verlassen();
    EXPECT_EQ(zelle("3T", "Punkte"), "1:05,00");

    tippen("punkte", "0,00");
    verlassen();
    EXPECT_EQ(meldungstexte(), QStringList{}) << "0,00 reads as no time and changes nothing";
    // The 65 seconds entered before are still in the row.
    EXPECT_EQ(zelle("3T", "Punktesort"), "0065,00");

    // An empty field, unlike 0,00, brings a message and does clear the time in the row.
    tippen("punkte", "");
    verlassen();
    ASSERT_EQ(meldungstexte(), QStringList{"Bitte eine gültige Zeit eingeben"});
    EXPECT_EQ(abfang.meldungen()[0].titel, "KandarelP");
    EXPECT_EQ(zelle("3T", "Punktesort"), "0,00");

    // Closing the screen from the empty field asks nothing.
    tippen("punkte", "");
    // The count of one is the message from before. Escape must not run the check of the empty
    // field again, or there would be two.
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(abfang.meldungen().size(), 1u);
}

TEST_F(PSTeilnehmerTest, LangeWerteBleibenGanzNurGetipptesIstBegrenzt)
{
    // Seven characters bound what is typed; a stored value shown longer must reach the file whole.
    const struct {
        // The mode selects the column behind the points field: 2 reads and writes qualizeit, 1
        // punkte.
        int modus;
        const char* spalte;
        double wert;
        const char* angezeigt;
    } faelle[] = {{2, "qualizeit", 602.35, "10:02,35"}, {1, "punkte", 12345.67, "12345,67"}};
    // Both displayed texts have eight characters, one above the typing limit. 602.35 seconds are
    // 10 minutes and 2.35 seconds, shown as 10:02,35.
    for (const auto& fall : faelle) {
        sql(QStringLiteral("delete from teilnehmer; insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, "
                           "jahrgang, %1) values (0, 'Lang', 'Lea', 'W', 1990, %2);")
                .arg(QLatin1String(fall.spalte))
                .arg(fall.wert, 0, 'f', 2));
        // The row has just been replaced in the file, so the screen is opened anew for each case.
        starten(fall.modus);
        EXPECT_EQ(feld("punkte")->text(), fall.angezeigt) << fall.spalte;
        EXPECT_EQ(zelle("1T", "Punkte"), fall.angezeigt) << fall.spalte;
        // Saving without typing writes back what was loaded. A value cut to seven characters on
        // display would lose its last digit here.
        taste(Qt::Key_F2);
        EXPECT_EQ(meldungstexte(), QStringList{}) << fall.spalte;
        EXPECT_DOUBLE_EQ(
            db().wert(QStringLiteral("select %1 from teilnehmer").arg(QLatin1String(fall.spalte))).alsDouble(),
            fall.wert);
    }
    editorOeffnen();
    // Nine typed digits end at the seventh.
    tippen("punkte", "123456789");
    EXPECT_EQ(feld("punkte")->text(), "1234567");
}

TEST_F(PSTeilnehmerTest, StartnummernVorhandenUndNurImportierte)
{
    // Anna has a start number of her own. Tom has both a start number, 5, and an imported one, 21,
    // which matters only once the first is gone.
    sql("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1), (2, 'Herren', 2);"
        "insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte, startnr, startnr_import) "
        "values (1, 'Meier', 'Anna', 'W', 1990, 10, 3, 0), (2, 'Berger', 'Tom', 'M', 1988, 30, 5, 21);");
    starten(1);
    // The name column gives up 600 twips to the start numbers, 3630 against 4230 when their column
    // is hidden.
    EXPECT_EQ(liste()->columnWidth(0), Twips(3630));
    EXPECT_FALSE(liste()->isColumnHidden(4));
    tippen("TnGruppe", "d");
    EXPECT_EQ(spalte("Startnummer"), QStringList{"3"});
    EXPECT_TRUE(feld("Startnr")->isVisible());
    EXPECT_TRUE(feld("Startnr")->isEnabled());
    EXPECT_TRUE(c<QLabel>("Label003")->isVisible());
    // Once start numbers are given out, rows can neither be added nor removed.
    EXPECT_FALSE(c("Teilnehmer_neu")->isEnabled());
    EXPECT_FALSE(c("Teilnehmer_entfernen")->isEnabled());
    // Number 5 belongs to Tom in the other group, which is not loaded. The check therefore has to
    // look beyond the rows on the screen.
    tippen("Startnr", "5");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"Die Startnummer 5 ist bereits vergeben"});
    EXPECT_TRUE(feld("Startnr")->hasFocus());
    // Drops the refused number before the file is changed underneath the screen.
    taste(Qt::Key_Escape);

    // Only imported numbers: the column stays hidden but carries them.
    sql("update teilnehmer set startnr = null");
    // What the screen shows depends on the start numbers it found when opening, so it is closed
    // and opened again after the update.
    f->alleMaskenSchliessen();
    editorOeffnen();
    EXPECT_EQ(liste()->columnWidth(0), Twips(4230));
    EXPECT_TRUE(liste()->isColumnHidden(4));
    tippen("TnGruppe", "h");
    // With startnr null the imported 21 takes its place, and adding rows is allowed again.
    EXPECT_EQ(spalte("Startnummer"), QStringList{"21"});
    EXPECT_TRUE(feld("Startnr")->isVisible());
    EXPECT_TRUE(c("Teilnehmer_neu")->isEnabled());
}

TEST_F(PSTeilnehmerTest, PunktelisteSuchenUndTrefferUebernehmen)
{
    punkteliste();
    // The association is stored in small letters on purpose: "bsv" does not match the entry BSV
    // and comes up empty.
    sql("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte, verband) values "
        "(0, 'Huber', 'Eva', 'W', 1991, 20, 'bsv');");
    starten(1);
    // The entries come from the points list itself. D3 has no association and adds none.
    EXPECT_EQ(box("Verband")->eintraege(), (QStringList{"- ? -", "BSV", "SSV"}));
    EXPECT_EQ(zelle("1T", "Verband"), "") << "an association not among the entries is emptied";
    EXPECT_FALSE(c("PktTabelle")->isVisible()) << "no look-up for a stored row";

    // The look-up belongs to new rows, so the hits appear only now.
    taste(Qt::Key_F3);
    EXPECT_TRUE(treffer()->isVisible());
    EXPECT_EQ(c<QLabel>("Label011")->text(), "DSV-Punkteliste vom 01.10.2024");
    EXPECT_EQ(spalte("Name", treffer()), (QStringList{"Moser Eva", "Mueller Anna", "Müller Hans"}));
    // The search ignores case but not spelling: MÜ finds Müller and leaves out Mueller.
    tippen("nachname", "MÜ");
    EXPECT_EQ(spalte("Name", treffer()), QStringList{"Müller Hans"});
    tippen("nachname", "m");
    // Column 3 of the hits holds the points, which gives 12.5, 30 and 9999.99.
    kopfKlicken(3, treffer());
    EXPECT_EQ(spalte("Name", treffer()), (QStringList{"Müller Hans", "Mueller Anna", "Moser Eva"}));

    // Taking a hit fills every entry field. The surname field keeps the list's spelling "Müller",
    // whereas the row in the participant list shows it in capitals.
    zeileKlicken(0, treffer());
    EXPECT_EQ(feld("nachname")->text(), "Müller");
    EXPECT_EQ(feld("vorname")->text(), "Hans");
    EXPECT_EQ(feld("Jahrgang")->text(), "1990");
    EXPECT_EQ(feld("Code")->text(), "D1");
    EXPECT_EQ(feld("Verein")->text(), "SC Oberstdorf");
    EXPECT_EQ(box("Geschlecht")->currentText(), "M");
    EXPECT_EQ(box("Verband")->currentText(), "BSV");
    EXPECT_EQ(feld("punkte")->text(), "12,50");
    EXPECT_EQ(zelle("2T", "Name"), "MÜLLER Hans");
    EXPECT_EQ(zelle("2T", "Punktesort"), "0012,50");
    EXPECT_EQ(spalte("Name", treffer()), QStringList{"Müller Hans"}) << "the hits narrow to the values taken";

    // Going back to a stored row hides the hits again.
    zeileKlicken(0);
    EXPECT_FALSE(treffer()->isVisible());
}

TEST_F(PSTeilnehmerTest, TrefferMitSetzlisteLeertPunkte)
{
    punkteliste();
    starten(3);
    EXPECT_EQ(c<QLabel>("Label010")->text(), "gesetzt auf");
    taste(Qt::Key_F3);
    // Typed first so that there is a value for the hit to clear.
    tippen("punkte", "3");
    verlassen();
    EXPECT_EQ(zelle("1T", "Punktesort"), "0003,00");
    // No name has been typed, so all three hits are listed by name and index 1 is Mueller Anna.
    zeileKlicken(1, treffer());
    EXPECT_EQ(feld("nachname")->text(), "Mueller");
    // In this mode the field holds a seeding, so the 30 points of the hit are not taken over, and
    // the old 3 goes as well because it belonged to the previous entry.
    EXPECT_EQ(feld("punkte")->text(), "");
    EXPECT_EQ(box("Verband")->currentText(), "SSV");
}

TEST_F(PSTeilnehmerTest, DateiVerweigertSchreibenNichtsGeht)
{
    // The trigger is created after the two rows, as it would refuse them too. It blocks insertions
    // only, so removing Meier would succeed on its own and the final count shows whether the save
    // is all or nothing.
    sql("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(1, 0, 'Meier', 'Anna', 'W', 1990, 10), (2, 0, 'Huber', 'Eva', 'W', 1991, 20);"
        "create trigger gesperrt before insert on teilnehmer begin select raise(abort, 'Datei gesperrt'); end;");
    starten(1);
    taste(Qt::Key_F4); // Meier goes
    taste(Qt::Key_F3);
    tippen("nachname", "Neu");
    tippen("vorname", "Nina");
    tippen("Jahrgang", "1995");
    tippen("Geschlecht", "W");
    tippen("punkte", "3");
    taste(Qt::Key_F2);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Speichern nicht möglich");
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Teilnehmer konnten nicht gespeichert werden:"));
    EXPECT_TRUE(abfang.meldungen()[0].text.contains("Datei gesperrt"));
    EXPECT_EQ(f->zustand().AktiveMaske, "PSTeilnehmer") << "the screen stays with the operator's rows";
    // Huber and the new row are left on the screen, ready for another attempt, while the file
    // still holds Meier and Huber.
    EXPECT_EQ(liste()->anzahl(), 2);
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer"), 2) << "the removal is not written either";
}
