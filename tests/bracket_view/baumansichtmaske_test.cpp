/*
 * Drives the bracket view through the main window as a user would. Contest files are built with
 * plain SQL and opened in the window, then the menu item opens the view, and the tests compare
 * widget texts, focus and pixel positions. Rows a test adds must be in the file before the menu
 * item is called. Expected positions are the layout's own units divided by 15, cut to whole
 * pixels. The last test needs no window and checks the drawn bracket image pixel by pixel.
 */
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "bracket/psauslosung.h"
#include "bracket_view/baumansichtmaske.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class BaumansichtmaskeTest : public Maskentest {
protected:
    // A parallel slalom with "Damen" (5 racers) and "Herren" (32), start numbers drawn.
    void psBewerbOeffnen()
    {
        pfad = PSDateiAnlegen(ordner.path());
        {
            // A connection of its own, held just for this block, so it is released before the
            // window opens the same file.
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort) values (1,'Herren',2),(2,'Damen',1)");
            // The first five rows go to group 2 (Damen) and the other 32 to group 1. The points
            // rise with i, so no two racers are level.
            for (int i = 1; i <= 37; ++i)
                v->ausfuehren(
                    "insert into teilnehmer (id_gruppe,nachname,vorname,geschlecht,punkte) values (?,?,?,?,?)",
                    {i <= 5 ? 2 : 1, QString("N%1").arg(i), "V", i <= 5 ? "W" : "M", i});
        }
        ASSERT_TRUE(oeffnen(pfad));
        // The fixed seed makes the draw the same in each run. The tests still compare patterns and
        // counts, not who stands in which slot.
        Zufallsgenerator zufall(7);
        ASSERT_FALSE(PSStartnummernVergeben(f->zustand(), false, &zufall));
        f->menuesAuffrischen(Menueauffrischung::PS);
    }

    // Texts of the labels from `von` to `bis`, both included. The number is padded to three
    // digits, so "Baum" and 1 read the label "Baum001".
    QStringList felder(const QString& praefix, int von, int bis)
    {
        QStringList t;
        for (int k = von; k <= bis; ++k)
            t << text(QString("%1%2").arg(praefix).arg(k, 3, 10, QLatin1Char('0')));
        return t;
    }
    int bildLinks() { return c<QLabel>("Bildbaum")->x(); }

    QString pfad;
};

TEST_F(BaumansichtmaskeTest, GruppenVonFuenfUndZweiunddreissig)
{
    psBewerbOeffnen();
    ASSERT_TRUE(erreichbar(*f, "Baumansicht"));
    f->menuepunkt("Baumansicht");
    EXPECT_EQ(f->zustand().AktiveMaske, "Baumansicht");
    EXPECT_EQ(f->titel(), "Baumansicht");
    EXPECT_EQ(text("Label035"), "Gruppe");
    auto* gruppe = c<Auswahlbox>("BaumansichtGruppe");
    EXPECT_EQ(gruppe->eintraege(), QStringList({"Damen", "Herren"}));
    EXPECT_EQ(gruppe->currentText(), "Damen");
    EXPECT_FALSE(c<Auswahlbox>("BaumansichtAuswahl")->isVisible()); // the main bracket alone

    // Damen: bracket of 8 with three byes, decided at once; the round of 4 waits for one race.
    EXPECT_TRUE(c<QFrame>("Frame16a")->isVisible());
    // A first round of 8 gives a mask width of 4470 units, and 4470 / 15 = 298 pixels. The second
    // frame starts exactly where the first one ends. The picture's left edge is -2150 / 15 = -143.
    EXPECT_EQ(c<QFrame>("Frame16a")->width(), 298);
    EXPECT_EQ(c<QFrame>("Frame16b")->x(), 298);
    EXPECT_EQ(bildLinks(), -143);
    const QStringList achtel = felder("Label", 17, 24);
    // Five racers in eight slots leave three byes, each shown as eight blanks and three dashes.
    EXPECT_EQ(achtel.count("        ---"), 3);
    for (const QString& t : achtel) {
        if (t != "        ---") {
            EXPECT_TRUE(QRegularExpression("^  [1-5] - N[1-5] V$").match(t).hasMatch()) << t.toStdString();
        }
    }
    const QStringList viertel = felder("Label", 25, 28);
    // Three of the four races have a bye and pass their racer on at once. The fourth has two
    // racers and no winner yet, so one slot stays empty.
    EXPECT_EQ(viertel.count(""), 1);
    for (const QString& t : viertel) {
        if (!t.isEmpty()) {
            // A racer who moves on keeps exactly the text of the earlier round.
            EXPECT_TRUE(achtel.contains(t));
        }
    }
    EXPECT_EQ(felder("Label", 29, 31), QStringList({"", "", ""}));
    EXPECT_EQ(felder("Baum", 1, 32).count(""), 32);

    // Herren: all 32 in the first round, nothing masked, every later field empty.
    gruppe->auswahlSetzen(1);
    EXPECT_FALSE(c<QFrame>("Frame16a")->isVisible());
    EXPECT_FALSE(c<QFrame>("Frame16b")->isVisible());
    EXPECT_EQ(bildLinks(), 30);
    const QStringList erste = felder("Baum", 1, 32);
    EXPECT_EQ(erste.count(""), 0);
    EXPECT_EQ(erste.count("        ---"), 0);
    // Start numbers 6 to 37 after the five women: the one-digit ones with two blanks before them.
    EXPECT_EQ(erste.filter(QRegularExpression("^  [6-9] - N[0-9]+ V$")).size(), 4);
    EXPECT_EQ(erste.filter(QRegularExpression("^[1-3][0-9] - N[0-9]+ V$")).size(), 28);
    // Labels 1 to 16 are the round of 16, 17 to 24 the round of 8, then 4, 2 and 1 for the winner:
    // 31 in all. Without byes nobody has moved on yet.
    EXPECT_EQ(felder("Label", 1, 31).count(""), 31);
    EXPECT_EQ(c<QLabel>("Baum001")->font().pointSize(), 8);
    EXPECT_EQ(c<QLabel>("Label001")->font().pointSize(), 9);
}

TEST_F(BaumansichtmaskeTest, GruppeMitDemErstenBuchstabenGewaehlt)
{
    psBewerbOeffnen();
    f->menuepunkt("Baumansicht");
    // The cursor stands in the group choice ("Damen"); one letter picks the other group.
    ASSERT_TRUE(c<Auswahlbox>("BaumansichtGruppe")->hasFocus());
    // The small letter must find "Herren" too, so the match ignores case.
    zeichenTippen(QApplication::focusWidget(), "h");
    EXPECT_EQ(gewaehlt("BaumansichtGruppe"), "Herren");
    EXPECT_EQ(bildLinks(), 30);
}

TEST_F(BaumansichtmaskeTest, PlatzierungsbaumWaehlenUndTippen)
{
    psBewerbOeffnen();
    {
        auto v = Verbindung::oeffnen(pfad);
        v->ausfuehren("insert into teilnehmer (id_gruppe,nachname,vorname,geschlecht,startnr) values "
                      "(1,'Oberhollenzer-Vonstettenberger','Maximilian Alexander','M',99)");
        // Read before the next insert, which would replace the last id.
        const int lang = static_cast<int>(v->letzteId());
        // A race for place 3 with one known racer and one open slot (-1). This second bracket is
        // what makes the bracket choice appear for Herren.
        v->ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                      "id_teilnehmer2,sieger) values (1,2,3,1,'r',?,-1,0)",
                      {lang});
    }
    f->menuepunkt("Baumansicht");
    auto* gruppe = c<Auswahlbox>("BaumansichtGruppe");
    auto* auswahl = c<Auswahlbox>("BaumansichtAuswahl");

    // Typing a letter chooses the group that begins with it.
    gruppe->lineEdit()->setFocus();
    // With the old text selected, the typed letter replaces it instead of being added to it.
    gruppe->lineEdit()->selectAll();
    QTest::keyClicks(gruppe->lineEdit(), "h");
    EXPECT_EQ(gruppe->currentText(), "Herren");
    EXPECT_TRUE(auswahl->isVisible());
    EXPECT_EQ(auswahl->eintraege(), QStringList({"um Platz 1", "um Platz 3"}));
    EXPECT_EQ(bildLinks(), 30);

    auswahl->lineEdit()->setFocus();
    auswahl->lineEdit()->selectAll();
    QTest::keyClicks(auswahl->lineEdit(), "x"); // matches nothing: the first entry
    EXPECT_EQ(auswahl->currentIndex(), 0);
    auswahl->auswahlSetzen(1);
    // This bracket starts with the round of 2, so the picture moves to -4550 / 15 = -303 and the
    // mask grows to 9270 / 15 = 618.
    EXPECT_EQ(bildLinks(), -303);
    EXPECT_EQ(c<QFrame>("Frame16a")->width(), 618);
    // The long name is cut to the field with "...", the open slot stays empty; the round of 32 is cleared.
    const QString lang = text("Label029");
    EXPECT_TRUE(lang.startsWith("99 - Oberhollenzer")) << lang.toStdString();
    EXPECT_TRUE(lang.endsWith("...")) << lang.toStdString();
    // The text width is measured in pixels and multiplied by 15 to compare it with the field width
    // of 1900 units.
    EXPECT_LE(QFontMetrics(c<QLabel>("Label029")->font()).horizontalAdvance(lang) * 15, 1900);
    EXPECT_EQ(text("Label030"), "");
    EXPECT_EQ(felder("Baum", 1, 32).count(""), 32);

    // Choosing the other group again shows its main bracket.
    gruppe->auswahlSetzen(0);
    EXPECT_FALSE(auswahl->isVisible());
    EXPECT_EQ(bildLinks(), -143);
}

TEST_F(BaumansichtmaskeTest, PdfTasteUndSchliessen)
{
    psBewerbOeffnen();
    f->menuepunkt("Baumansicht");
    // The PDF is expected beside the contest file, named after it without its last suffix.
    const QString pdf = QFileInfo(pfad).absoluteDir().filePath(QFileInfo(pfad).completeBaseName() + "-Baumansicht.pdf");
    QTest::mouseClick(c<QPushButton>("Baumansicht_drucken"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(abfang.meldungen().empty());
    EXPECT_EQ(c<QPushButton>("Baumansicht_verwerfen")->text(), "Schließen (Esc)");

    QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
    EXPECT_EQ(f->zustand().AktiveMaske, "Baumansicht");
    QTest::keyClick(f->aktiveMaske(), Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    // Closing removes the view's widgets from the window, it does not just hide them.
    EXPECT_EQ(c<QLabel>("Bildbaum"), nullptr);
}

TEST_F(BaumansichtmaskeTest, TeambewerbOhneGruppen)
{
    pfad = TeamDateiAnlegen(ordner.path());
    {
        auto v = Verbindung::oeffnen(pfad);
        v->ausfuehren("insert into teams (id_team,id_gruppe,teamname,aktplatz,teamnr) values "
                      "(1,0,'Skiclub Nord',0,1),(2,0,'Skiclub Süd',0,2)");
        v->ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,geschlecht,startnr) values (0,1,'A','M',1)");
        // The final is won by team 2, and the row for round 1 carries that winner in its first
        // slot. Label031 is filled from this second row.
        v->ausfuehren("insert into teamaufstellung (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_team1,id_team2,"
                      "sieger) values (0,2,1,1,'r',1,2,2),(0,1,1,1,'r',2,0,0)");
    }
    oeffnen(pfad);
    f->menuepunkt("Baumansicht");
    // Without groups the label and the group choice are not created at all, while the bracket
    // choice exists but stays hidden.
    EXPECT_EQ(c<QLabel>("Label035"), nullptr);
    EXPECT_EQ(c<Auswahlbox>("BaumansichtGruppe"), nullptr);
    EXPECT_FALSE(c<Auswahlbox>("BaumansichtAuswahl")->isVisible());
    EXPECT_EQ(felder("Label", 29, 31), QStringList({"  1 - Skiclub Nord", "  2 - Skiclub Süd", "  2 - Skiclub Süd"}));
    EXPECT_EQ(bildLinks(), -303);
}

} // namespace

TEST(Baumbild, VerbinderReichenBisAnDenNaechstenKasten)
{
    const QImage bild = Baumbild();
    const QColor grau(128, 128, 128);
    for (int c = 0; c <= 4; ++c) {
        SCOPED_TRACE(c);
        // The first pair of column c: the middle between its two boxes' middles.
        const int hoehe = c == 0 ? 15 : 20;
        // Distance between the tops of two boxes in a column: 17, then 34, 68, 136 and 272. Column
        // 0 has its own value, which also keeps the shift count from going negative.
        const int abstand = c == 0 ? 17 : 34 << (c - 1);
        // Top of the first box: 4, then 10, 27, 61 and 129.
        const int erste = c == 0 ? 4 : 10 + 17 * ((1 << (c - 1)) - 1);
        // Integer division rounds half pixels down. For column 1 this is (20 + 34 + 20) / 2 = 37,
        // which is also the middle of the first box in column 2 (27 + 10).
        const int mitte = (2 * erste + abstand + hoehe / 2 * 2) / 2;
        // The connector must be grey in 16 pixels without a gap. Columns lie 160 pixels apart.
        for (int x = 152 + 160 * c; x <= 167 + 160 * c; ++x)
            EXPECT_EQ(bild.pixelColor(x, mitte), grau) << x;
        EXPECT_NE(bild.pixelColor(168 + 160 * c, mitte), QColor(Qt::white)); // the fed box begins here
    }
}
