/*
 * Runs the certificate designer and the print screen as a user would, with typed text, clicks,
 * menu items and keys, and checks the result in the list, the XtblUrkunde table and the finished
 * PDF. The tests prepare a competition file, open it and reach the screen through the menu. File
 * choice, font choice and ranking are replaced by functions set on the screen, and message boxes
 * are collected for comparison. Reading the messages also clears them, so each check sees only
 * what came since the last one.
 */
#include "app/bewerbsschema.h"
#include "certificates/urkundenbearbeitenmaske.h"
#include "certificates/urkundendruckmaske.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/pdfpruefung.h"
#include "tests/hilfe/schreibschutz.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

namespace pp = pdfpruefung;

namespace {

// Adds the certificate screens to the general screen test: a file ready for printing, access to
// the active screen, and the list and table contents as joined texts that can be compared in one
// go.
class Urkundenschirm : public Maskentest {
protected:
    // A parallel slalom with one group whose final is decided, and a time row.
    QString psDatei(const QString& name, const std::vector<QString>& anweisungen = {})
    {
        const QString pfad = PSDateiAnlegen(daten, name);
        auto v = Verbindung::oeffnen(pfad);
        for (
            const char* sql :
            {"insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1)",
             "insert into teilnehmer (id_gruppe, nachname, vorname, startnr) values (1, 'Berg', 'Eva', 1)",
             "insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, sieger) values (1, 2, 1, 1, 1)",
             "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, id_teilnehmer) values (1, 2, 1, 1, 1)"})
            v->ausfuehren(sql);
        // Runs after the basic rows exist, so a test can also change them, for instance give the
        // participant a club. The connection closes on return, before the application opens the
        // file.
        for (const QString& a : anweisungen)
            v->ausfuehren(a);
        return pfad;
    }
    // Looked up anew on every call, because menu items change the active screen. If another screen
    // is active the cast gives null, so tests assert on it before use.
    Urkundenbearbeitenmaske* designer() const { return dynamic_cast<Urkundenbearbeitenmaske*>(f->aktiveMaske()); }
    Urkundendruckmaske* druck() const { return dynamic_cast<Urkundendruckmaske*>(f->aktiveMaske()); }
    QTreeWidget* liste() const { return c<QTreeWidget>("UrkundeInhalt"); }
    // text | font | alignment | vertical | horizontal, in list order
    QStringList zeilen() const { return listenzeilen(liste(), 5); }
    QString beschriftung(const char* name) const { return c<QLabel>(name)->text(); }
    bool sichtbar(const char* name) const { return c<QWidget>(name)->isVisible(); }
    QStringList gespeichert(const QString& pfad)
    {
        QStringList l;
        // Reads through a connection of its own, so it sees what has really been written to the
        // file and not what the designer holds in memory.
        auto v = Verbindung::oeffnen(pfad);
        for (const Zeile& z : v->lesen("select * from XtblUrkunde order by Disziplin, id"))
            l << QStringList{z["Disziplin"].alsText(), z["id"].alsText(),      z["TxText"].alsText(),
                             z["TxFont"].alsText(),    z["TxAlign"].alsText(), z["TxVpos"].alsText(),
                             z["TxHpos"].alsText()}
                     .join('|');
        return l;
    }
    // This name hides the method of the base class, so the call inside must name Maskentest;
    // otherwise the two arguments would not fit.
    void zeileKlicken(int i) { Maskentest::zeileKlicken(liste(), i); }
    void kopfKlicken(int spalte) { Maskentest::kopfKlicken(liste(), spalte); }
};

} // namespace

TEST_F(Urkundenschirm, EntworfenGespeichertKopiertUndGedruckt)
{
    // The proportions of 30 to 20 equal those of the 600x400 box chosen below, so the black
    // picture can fill it completely, which the darkness check at the end relies on.
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(QDir(daten).filePath("logo.bmp"), "BMP"));
    const QString erste = psDatei("Erste");
    oeffnen(erste);
    f->menuepunkt("UrkundenBearbeiten");
    ASSERT_TRUE(designer());
    EXPECT_EQ(f->titel(), "Bearbeiten Urkunden");
    EXPECT_EQ(c<Auswahlbox>("UrkundeFeld")->eintraege(),
              (QStringList{" ", "<Vorname Name>", "<Verein>", "<Gruppe>", "<Disziplin>", "<Platz>",
                           "<Veranstaltungsdatum>", "<Datum>"}));
    // A new layout has no row and so no active one; there is nothing to type into or delete.
    EXPECT_FALSE(aktiv("UrkundeText"));
    EXPECT_FALSE(aktiv("UrkundeDel"));

    // A text row: typed text, a placeholder, a font, centred.
    klicken("UrkundeAddText");
    EXPECT_EQ(designer()->entwurf().aktiv(), "T1");
    EXPECT_EQ(beschriftung("UrkundeAusgabeSchrift"), "Arial, 10");
    tippen("UrkundeText", "Platz ");
    // Entry 5 is "<Platz>", counting from the blank entry 0. The choice is added to the text
    // already typed, and the box then jumps back to the blank so that the same placeholder can be
    // picked again.
    c<Auswahlbox>("UrkundeFeld")->auswahlSetzen(5);
    EXPECT_EQ(text("UrkundeText"), "Platz <Platz>");
    EXPECT_EQ(index("UrkundeFeld"), 0);
    tippen("Urkundevertikal", "500");
    // The 0 has to be typed before centring: only a position of exactly "0" is moved to 1050.
    tippen("Urkundehorizontal", "0");
    tippen("UrkundeAusrichtung", "z");
    EXPECT_EQ(text("Urkundehorizontal"), "1050");
    // Stands in for the font dialog. It receives the row's present font as preset, and the
    // returned font is written into the row in its text form.
    designer()->schriftwahl = [](const Schriftangabe& vorgabe) {
        EXPECT_EQ(vorgabe.name, "Arial");
        return std::optional<Schriftangabe>(Schriftangabe{"Times New Roman", true, false, 14});
    };
    klicken("UrkundeSchrift");
    EXPECT_EQ(beschriftung("UrkundeAusgabeSchrift"), "Times New Roman, fett, 14");

    // A picture row, first with a name that leaves the folder.
    klicken("UrkundeAddBild");
    EXPECT_EQ(beschriftung("UrkundeLabel0"), "Bild Datei");
    EXPECT_EQ(beschriftung("UrkundeLabel1"), "max. Breite");
    EXPECT_EQ(beschriftung("UrkundeLabel3"), "gemessen von oben zur Oberkante Bild");
    EXPECT_TRUE(sichtbar("UrkundeBildbreite"));
    EXPECT_FALSE(sichtbar("UrkundeSchrift"));
    EXPECT_EQ(text("UrkundeBildbreite"), "1");
    tippen("UrkundeText", "../logo.bmp");
    tippen("UrkundeBildbreite", "600");
    tippen("UrkundeBildhoehe", "400");
    tippen("Urkundevertikal", "1200");
    // The picture was added second but stands first in the list. Saving numbers by list order, so
    // it gets id 1 in the table below.
    EXPECT_EQ(zeilen(), (QStringList{"../logo.bmp|Bild 600x400|links|1200|0",
                                     "Platz <Platz>|Times New Roman, fett, 14|zentr.|500|1050"}));
    // F2 checks the rows before writing. The bad path gives a message and the screen stays open,
    // so the entries can be corrected.
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"KandarelP|Bild '../logo.bmp' muss eine Datei im Ordner der Bewerbsdatei sein, "
                                       "ohne Ordnerangabe!"});
    EXPECT_EQ(f->zustand().AktiveMaske, "UrkundenBearbeiten");
    tippen("UrkundeText", "logo.bmp");
    taste(Qt::Key_F2);
    EXPECT_TRUE(meldungen().isEmpty());
    // After a successful save F2 also leaves the screen.
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    EXPECT_EQ(gespeichert(erste), (QStringList{"12|1|logo.bmp|Bild 600x400|0|1200|0",
                                               "12|2|Platz <Platz>|Times New Roman, fett, 14|2|500|1050"}));

    // Into a second file, whose menu then offers the output.
    const QString zweite = psDatei("Zweite", {"update teilnehmer set verein = 'SC Au'"});
    oeffnen(zweite);
    // The output is offered only once the file holds a layout; the save further down makes the
    // menu item reachable.
    EXPECT_FALSE(erreichbar(*f, "UrkundenDruck"));
    f->menuepunkt("UrkundenBearbeiten");
    EXPECT_TRUE(zeilen().isEmpty());
    // Replaces the file dialog and picks the first file as source. It comes from the same program,
    // so the question names the parallel slalom and no discipline list is gone through.
    designer()->dateiwahl = [erste] { return erste; };
    klicken("Urkunde_kopieren");
    EXPECT_EQ(meldungen(), QStringList{"Auswahl Disziplin|Parallelslalom-Urkunde übernehmen?"});
    EXPECT_EQ(zeilen().size(), 2);
    EXPECT_EQ(designer()->entwurf().aktiv(), "T1");
    EXPECT_TRUE(aktiv("UrkundeDel"));
    klicken("Urkunde_speichern");
    EXPECT_EQ(gespeichert(zweite), gespeichert(erste));
    EXPECT_TRUE(erreichbar(*f, "UrkundenDruck"));

    f->menuepunkt("UrkundenDruck");
    ASSERT_TRUE(druck());
    EXPECT_EQ(f->titel(), "Urkunden drucken");
    // Shown here, where the file has a group; the last test sees it hidden in a file without one.
    EXPECT_TRUE(sichtbar("Label03"));
    EXPECT_EQ(text("UrkundeRaenge"), "10");
    EXPECT_EQ(c<QComboBox>("UrkundeSortierung")->currentText(), "absteigend");
    // Supplies the ranking, so this test covers only the passing of the settings and the printing.
    // The defaults arrive as 10 places and "desc" for "absteigend".
    druck()->rangliste = [](Torvidazustand& z, const Gruppeneintrag& g, int bisPlatz, const QString& sortierung) {
        EXPECT_EQ(g.gruppenname, "Damen");
        EXPECT_EQ(bisPlatz, 10);
        EXPECT_EQ(sortierung, "desc");
        Ranglisteneintrag e;
        e.platz = 1;
        e.name = "Berg Eva";
        e.schluessel = "001Berg Eva";
        // The table starts with an empty entry, and the real row stands at index 1.
        z.Ranglistentabelle = {{}, e};
        return 1;
    };
    taste(Qt::Key_F2);
    ASSERT_EQ(druck()->letzteDatei, QDir(daten).filePath("Zweite-Urkunde.pdf"));
    // "<Platz>" has become 1. The text is centred, so its middle and not its left edge must lie at
    // 1050, while its top lies at 500.
    const pp::Wort platz = pp::Finden(druck()->letzteDatei, 1, "Platz 1");
    EXPECT_NEAR((platz.links + platz.rechts) / 2, 1050, 3);
    EXPECT_NEAR(platz.oben, 500, 3);
    const QImage seite = pp::SeitenBild(druck()->letzteDatei, 1);
    // The box runs from 0 to 600 across and from 1200 to 1600 down. Measuring 10 further in on
    // each side keeps blurred edges out of the share.
    EXPECT_GT(pp::DunkelAnteil(seite, 10, 1210, 590, 1590), 0.95);
    EXPECT_TRUE(meldungen().isEmpty());
    taste(Qt::Key_Escape);
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    EXPECT_TRUE(f->titel().isEmpty());
}

TEST_F(Urkundenschirm, ZeilenWaehlenSortierenUndEntfernen)
{
    // Prepares cases the designer itself would not store: alignment code 5, which reads as right,
    // and a left-aligned row at 1050. The team row of discipline 11 must survive the save.
    const QString pfad =
        psDatei("Cup", {XtblUrkundeErzeugenSql(),
                        "insert into XtblUrkunde values (12, 1, 'oben', 'Arial, kursiv, 9', 0, 1200, 1050)",
                        "insert into XtblUrkunde values (12, 2, 'mitte', 'Arial, 10', 5, 300, 0)",
                        "insert into XtblUrkunde values (12, 3, 'unten.bmp', 'Bild 5x6', 2, 80, 0)",
                        "insert into XtblUrkunde values (11, 1, 'Team', 'Arial, 10', 0, 0, 0)"});
    // An empty file will do; it only has to exist when the rows are checked at saving.
    QFile(QDir(daten).filePath("unten.bmp")).open(QIODevice::WriteOnly);
    oeffnen(pfad);
    f->menuepunkt("UrkundenBearbeiten");
    EXPECT_EQ(zeilen(), (QStringList{"oben|Arial, kursiv, 9|links|1200|1050", "mitte|Arial, 10|rechts|300|0",
                                     "unten.bmp|Bild 5x6|zentr.|80|0"}));
    // The loaded row keeps its position although it is left-aligned at 1050.
    EXPECT_EQ(text("Urkundehorizontal"), "1050");
    EXPECT_EQ(text("UrkundeText"), "oben");
    // Copying from the open file itself reloads its layout of the kind.
    designer()->dateiwahl = [pfad] { return pfad; };
    klicken("Urkunde_kopieren");
    EXPECT_EQ(meldungen(), QStringList{"Auswahl Disziplin|Parallelslalom-Urkunde übernehmen?"});
    // Copying replaces the list, so there are three rows and not six.
    EXPECT_EQ(zeilen().size(), 3);

    zeileKlicken(2);
    EXPECT_EQ(text("UrkundeText"), "unten.bmp");
    EXPECT_EQ(text("UrkundeBildhoehe"), "6");
    // Stored code 2 is entry 1 of the choice list; the two numberings must not be mixed up.
    EXPECT_EQ(index("UrkundeAusrichtung"), 1);
    EXPECT_EQ(liste()->topLevelItem(2)->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_NE(liste()->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));

    kopfKlicken(3); // "vert.": by value
    EXPECT_EQ(zeilen().first(), "unten.bmp|Bild 5x6|zentr.|80|0");
    kopfKlicken(3);
    EXPECT_EQ(zeilen().first(), "oben|Arial, kursiv, 9|links|1200|1050");

    // Cancelling the font dialog writes the preset back.
    zeileKlicken(0);
    designer()->schriftwahl = [](const Schriftangabe&) { return std::optional<Schriftangabe>(); };
    klicken("UrkundeSchrift");
    EXPECT_EQ(beschriftung("UrkundeAusgabeSchrift"), "Arial, kursiv, 9");

    klicken("UrkundeDel");
    EXPECT_EQ(zeilen().size(), 2);
    // Removing the active row does not activate a neighbour, so the fields are closed until a row
    // is clicked or added.
    EXPECT_FALSE(aktiv("UrkundeText"));
    EXPECT_FALSE(sichtbar("UrkundeFeld"));
    klicken("UrkundeAddText");
    // Two rows are left, but T3 was handed out when the layout was loaded, so the new key is T4.
    EXPECT_EQ(designer()->entwurf().aktiv(), "T4");
    klicken("UrkundeQuerformat");
    taste(Qt::Key_F2);
    // The list is still sorted by falling height, so 300, 80 and the new row's 0 get the ids 1 to
    // 3. Code 5 is saved as 1, landscape takes id 0, and the team row is unchanged.
    EXPECT_EQ(gespeichert(pfad),
              (QStringList{"11|1|Team|Arial, 10|0|0|0", "12|0|Querformat||0|0|0", "12|1|mitte|Arial, 10|1|300|0",
                           "12|2|unten.bmp|Bild 5x6|2|80|0", "12|3||Arial, 10|0|0|0"}));
}

TEST_F(Urkundenschirm, KopierenAusDemAnderenProgramm)
{
    oeffnen(psDatei("Cup"));
    f->menuepunkt("UrkundenBearbeiten");
    // This row has to outlast the first attempt, in which the source has no layouts, and is
    // replaced only by the second.
    klicken("UrkundeAddText");
    tippen("UrkundeText", "bleibt");
    const QString kandarel = KandarelDateiAnlegen(QDir(daten).filePath("Kandarel.mdb"));
    designer()->dateiwahl = [kandarel] { return kandarel; };
    klicken("Urkunde_kopieren");
    EXPECT_EQ(meldungen(), QStringList{"Urkunde kopieren nicht möglich|Bewerbsdatei enthält keine Urkunden"});
    EXPECT_EQ(zeilen(), QStringList{"bleibt|Arial, 10|links|0|0"});

    {
        auto v = Verbindung::oeffnen(kandarel);
        v->ausfuehren(XtblUrkundeErzeugenSql());
        v->ausfuehren("insert into XtblUrkunde values (3, 1, 'Slalom', 'Arial, 10', 0, 10, 10)");
        v->ausfuehren("insert into XtblUrkunde values (4, 0, 'Querformat', '', 0, 0, 0)");
        v->ausfuehren("insert into XtblUrkunde values (4, 1, 'RTL', 'Arial, 12', 2, 20, 1050)");
    }
    // The answers are used in the order of the questions: no to the slalom (3), yes to the giant
    // slalom (4). Its rows and its landscape mark from id 0 are then taken over.
    abfang.antwortenVormerken({Antwort::Nein, Antwort::Ja});
    klicken("Urkunde_kopieren");
    EXPECT_EQ(meldungen(), (QStringList{"Auswahl Disziplin|Slalom-Urkunde übernehmen?",
                                        "Auswahl Disziplin|Riesenslalom-Urkunde übernehmen?"}));
    EXPECT_EQ(zeilen(), QStringList{"RTL|Arial, 12|zentr.|20|1050"});
    EXPECT_TRUE(an("UrkundeQuerformat"));
}

TEST_F(Urkundenschirm, KopierenAusSchreibgeschuetzterDatei)
{
    oeffnen(psDatei("Cup"));
    f->menuepunkt("UrkundenBearbeiten");
    const QString cd = QDir(daten).filePath("cd");
    ASSERT_TRUE(QDir().mkpath(cd));
    const QString kandarel = KandarelDateiAnlegen(cd + "/Kandarel.mdb");
    {
        auto v = Verbindung::oeffnen(kandarel);
        v->ausfuehren(XtblUrkundeErzeugenSql());
        v->ausfuehren("insert into XtblUrkunde values (3, 1, 'Slalom', 'Arial, 10', 0, 10, 10)");
    }
    // Taken before the copy, as the later comparison must show that reading left every byte alone.
    const QByteArray vorher = DateiInhalt(kandarel);
    {
        // Locking the file stops writes to it, and locking the folder stops new files beside it,
        // such as a database journal. Where the lock cannot be set the test is skipped, since it
        // would prove nothing.
        Unveraenderlich datei(kandarel), ordner(cd);
        if (!datei.gesetzt() || !ordner.gesetzt())
            GTEST_SKIP() << "chattr +i hier nicht möglich";
        designer()->dateiwahl = [kandarel] { return kandarel; };
        abfang.antwortenVormerken({Antwort::Ja});
        klicken("Urkunde_kopieren");
        EXPECT_EQ(meldungen(), QStringList{"Auswahl Disziplin|Slalom-Urkunde übernehmen?"});
        EXPECT_EQ(zeilen(), QStringList{"Slalom|Arial, 10|links|10|10"});
    }
    // Compared after the block, when the two guards are gone. Besides the bytes, the folder
    // listing must show no leftover file.
    EXPECT_EQ(DateiInhalt(kandarel), vorher);
    EXPECT_EQ(QDir(cd).entryList(QDir::Files), QStringList{"Kandarel.mdb"});
}

TEST_F(Urkundenschirm, DruckmaskeBeginntJedesMalMitIhrenVorgaben)
{
    oeffnen(PSDateiAnlegen(daten, "OhneGruppen"));
    f->menuepunkt("UrkundenDruck");
    ASSERT_TRUE(druck());
    EXPECT_FALSE(sichtbar("Label03"));
    // All three fields are moved off their defaults first, so that the values found after coming
    // back can only have been set anew.
    tippen("UrkundeRaenge", "3");
    c<Auswahlbox>("UrkundeSortierung")->auswahlSetzen(0);
    tippen("UrkundeVersatzvertikal", "abc");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"KandarelP|Vertikaler Versatz ist nicht numerisch"});
    // The check comes before the output: a bad offset leaves no PDF behind.
    EXPECT_TRUE(druck()->letzteDatei.isEmpty());
    // Going to the designer and back builds up the print screen again, with 10 places, entry 1 and
    // both offsets at 0.
    f->menuepunkt("UrkundenBearbeiten");
    f->menuepunkt("UrkundenDruck");
    EXPECT_EQ(text("UrkundeRaenge"), "10");
    EXPECT_EQ(index("UrkundeSortierung"), 1);
    EXPECT_EQ(text("UrkundeVersatzvertikal"), "0");
    EXPECT_EQ(text("UrkundeVersatzhorizontal"), "0");
}
