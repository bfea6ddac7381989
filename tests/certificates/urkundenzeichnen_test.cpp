/*
 * Checks where certificate rows land on the page. The first test feeds alignment words straight
 * into the span and box calculation. The others write preview PDFs into a temporary folder and
 * read text positions, fonts, dark areas and page format back from the file. The state z supplies
 * the folder and the competition name from which the PDF's name is built, and notices are
 * collected as texts to be compared.
 */
#include "certificates/urkundenzeichnen.h"

#include "app/zustand.h"
#include "platform/meldung.h"
#include "tests/hilfe/meldungstexte.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pp = pdfpruefung;

namespace {

// Allowed distance, in the page units of the rows, between a position asked for and the one read
// back from the PDF.
constexpr double Toleranz = 3;

// The vertical position comes before the horizontal one, and both go into the row as text. Picture
// rows use the same five fields, with the file name as text and "Bild 600x400" in place of the
// font.
Urkundenzeile text(const QString& t, const QString& ausrichtung, int v, int h, const QString& schrift = "Arial, 20")
{
    return {t, schrift, ausrichtung, QString::number(v), QString::number(h)};
}

class Vorschau : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.Bewerbsverzeichnis = ordner.path();
        z.Bewerbsdateiname = QStringLiteral("Cup");
    }
    QString datei(const QString& name) const { return QDir(ordner.path()).filePath(name); }
    void bildAnlegen(const QString& name, const char* format)
    {
        // 60x40 has the same proportions as the 600x400 box it is drawn into, so black should
        // cover that box whether or not the proportions are kept.
        QImage bild(60, 40, QImage::Format_RGB32);
        bild.fill(Qt::black);
        ASSERT_TRUE(bild.save(datei(name), format));
    }
    QStringList meldungen() { return MeldungstexteAbholen(abfang); }
    // Declared first and so destroyed last: the folder outlives the state that holds its path.
    QTemporaryDir ordner;
    Torvidazustand z;
    Meldungsabfang abfang;
};

} // namespace

TEST(Urkundenspanne, AusrichtungenUndRundung)
{
    struct Fall {
        QString wort;
        double x;
        int breite;
        bool quer;
        long long x1, x2;
        int ausrichtung;
    };
    // A centred span is the text width plus 5 on either side: 1050 ± (100 + 5) gives 945 and 1155.
    // Left runs from x to the page edge, 2100 upright or 2970 landscape, and right from 0 to x, so
    // the width of 999 has no effect there. An empty word counts as right.
    const Fall faelle[] = {
        {"zentr.", 1050, 200, false, 945, 1155, PdfZentriert},
        {"zentr.", 1050, 301, false, 894, 1206, PdfZentriert}, // 894,5 and 1205,5 go to the even side
        {"links", 300, 999, false, 300, 2100, PdfLinks},
        {"links", 300, 999, true, 300, 2970, PdfLinks},
        {"rechts", 2000, 999, false, 0, 2000, PdfRechts},
        {"", 2000, 999, false, 0, 2000, PdfRechts},
    };
    for (const Fall& f : faelle) {
        const Textspanne s = TextspanneBerechnen(f.wort, f.x, f.breite, f.quer);
        EXPECT_EQ(GeradeRunden(s.x1), f.x1) << f.wort.toStdString();
        EXPECT_EQ(GeradeRunden(s.x2), f.x2) << f.wort.toStdString();
        EXPECT_EQ(s.ausrichtung, f.ausrichtung);
    }
    // Pictures get no extra 5: 1050 ± 150.5 is 899.5 and 1200.5, and both go to the even
    // neighbour, 900 and 1200.
    const Bildkasten mitte = BildkastenBerechnen("zentr.", 1050, 100, 301, 50);
    EXPECT_EQ(GeradeRunden(mitte.x1), 900);
    EXPECT_EQ(GeradeRunden(mitte.x2), 1200);
    EXPECT_EQ(mitte.y2, 150);
    // For "rechts" x is the right edge, so the box begins at 2000 - 400 = 1600.
    const Bildkasten rechts = BildkastenBerechnen("rechts", 2000, 0, 400, 10);
    EXPECT_EQ(rechts.x1, 1600);
    EXPECT_EQ(rechts.x2, 2000);
}

TEST_F(Vorschau, TexteStehenWoDieAusrichtungSieHinsetztPlatzhalterBleiben)
{
    const QString pfad = UrkundenvorschauSchreiben(
        z,
        {text("Mitte", "zentr.", 500, 1050), text("Links", "links", 800, 300), text("Rechts", "rechts", 1000, 2000),
         text("<Vorname Name>", "links", 1200, 300), text("Zeile1\r\nZeile2", "zentr.", 1400, 1050)},
        false);
    ASSERT_EQ(pfad, datei("Cup-Urkunde.pdf"));
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(pp::Info(pfad).value("Title"), "Urkunde Cup");
    ASSERT_EQ(pp::Seitenzahl(pfad), 1);
    EXPECT_FALSE(pp::Seitenformate(pfad).at(0).quer());
    const pp::Dokument doc(pfad);
    const pp::Wort mitte = doc.Finden(1, "Mitte");
    // The midpoint is compared because the word's width depends on the font; left and right rows
    // are checked at the edge that is fixed.
    EXPECT_NEAR((mitte.links + mitte.rechts) / 2, 1050, Toleranz);
    EXPECT_NEAR(mitte.oben, 500, Toleranz);
    EXPECT_NEAR(doc.Finden(1, "Links").links, 300, Toleranz);
    EXPECT_NEAR(doc.Finden(1, "Rechts").rechts, 2000, Toleranz);
    EXPECT_EQ(doc.Finden(1, "<Vorname Name>").seite, 1);
    // A line break inside one row gives two lines. The first keeps the row's vertical position,
    // the second starts below it (one unit of overlap is allowed), and each is centred for itself.
    const pp::Wort z1 = doc.Finden(1, "Zeile1");
    const pp::Wort z2 = doc.Finden(1, "Zeile2");
    EXPECT_NEAR(z1.oben, 1400, Toleranz);
    EXPECT_GT(z2.oben, z1.unten - 1);
    EXPECT_NEAR((z2.links + z2.rechts) / 2, 1050, Toleranz);
}

// Half sizes go to the even neighbour, so 10,5 prints as 10 but 11,5 as 12. Rounding halves up
// would turn 10,5 into 11 and fail the first comparison.
TEST_F(Vorschau, SchriftgroessenRundenZurGeradenNachbarzahl)
{
    const QString pfad = UrkundenvorschauSchreiben(
        z,
        {text("zehn", "links", 200, 100, "Arial, 10"), text("zehneinhalb", "links", 400, 100, "Arial, 10,5"),
         text("elfeinhalb", "links", 600, 100, "Arial, 11,5"), text("zwoelf", "links", 800, 100, "Arial, 12"),
         text("fett", "links", 1000, 100, "Arial, fett, 12"), text("normal", "links", 1200, 100, "Arial, 12")},
        false);
    const pp::Dokument doc(pfad);
    // The words differ in their letters, so these comparisons rely on a word's box height
    // following from the font size, not from the glyphs in it.
    auto hoehe = [&](const char* w) {
        const pp::Wort wort = doc.Finden(1, w);
        return wort.unten - wort.oben;
    };
    EXPECT_NEAR(hoehe("zehneinhalb"), hoehe("zehn"), 0.5);
    EXPECT_NEAR(hoehe("elfeinhalb"), hoehe("zwoelf"), 0.5);
    EXPECT_NEAR(hoehe("zwoelf") / hoehe("zehn"), 1.2, 0.02);
    // Bold belongs to its own row only.
    QStringList schriften;
    for (const pp::Schrift& s : pp::Schriften(pfad))
        schriften << s.name;
    EXPECT_TRUE(schriften.join(' ').contains("Bold")) << schriften.join(' ').toStdString();
    // With "fett" in the middle the size moves to the third place; equal heights show that it is
    // still read as 12.
    const pp::Wort fett = doc.Finden(1, "fett");
    const pp::Wort normal = doc.Finden(1, "normal");
    EXPECT_NEAR(fett.unten - fett.oben, normal.unten - normal.oben, 0.5);
}

TEST_F(Vorschau, BilderWerdenGezeichnetOderMitMeldungAusgelassen)
{
    bildAnlegen("logo.JPG", "JPG");
    bildAnlegen("bild.png", "PNG");
    // The file has to exist, or the row would end in the "nicht gefunden" notice before its format
    // mattered.
    QFile wmf(datei("alt.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write("\xd7\xcd\xc6\x9a");
    wmf.close();
    // One good picture, then four rows that each fail for a different reason, then a text that
    // shows the writing goes on after them. The PNG is a real picture and is refused for its type
    // alone.
    const QString pfad = UrkundenvorschauSchreiben(z,
                                                   {{"logo.JPG", "Bild 600x400", "zentr.", "300", "1050"},
                                                    {"fehlt.jpg", "Bild 100x100", "links", "900", "100"},
                                                    {"bild.png", "Bild 100x100", "links", "900", "100"},
                                                    {"alt.wmf", "Bild 100x100", "links", "900", "100"},
                                                    {"../logo.JPG", "Bild 100x100", "links", "900", "100"},
                                                    text("danach", "links", 1500, 300)},
                                                   false);
    ASSERT_FALSE(pfad.isEmpty());
    // One notice for each refused row, in row order; logo.JPG adds none, so the upper-case ending
    // is accepted.
    EXPECT_EQ(
        meldungen(),
        (QStringList{"KandarelP|Bild-Datei fehlt.jpg nicht gefunden!",
                     "KandarelP|Nur folgende Bild-Dateitypen zugelassen: BMP, JPG, ICO, WMF oder EMF, Bild-Datei "
                     "nicht ausgegeben!",
                     "KandarelP|Bild-Datei alt.wmf: Bilder im Format WMF oder EMF können nicht ausgegeben werden, "
                     "Bild-Datei nicht ausgegeben!",
                     "KandarelP|Bild '../logo.JPG' muss eine Datei im Ordner der Bewerbsdatei sein, ohne "
                     "Ordnerangabe, Bild-Datei nicht ausgegeben!"}));
    EXPECT_EQ(pp::Finden(pfad, 1, "danach").seite, 1);
    const QImage seite = pp::SeitenBild(pfad, 1);
    // The box spans 1050 ± 300 across and 300 to 700 down, that is 750 to 1350 by 300 to 700. The
    // area measured lies 10 units inside it, to keep clear of blurred edges.
    EXPECT_GT(pp::DunkelAnteil(seite, 760, 310, 1340, 690), 0.95);
    // The 100x100 box shared by the four refused rows has to stay white.
    EXPECT_LT(pp::DunkelAnteil(seite, 100, 900, 200, 1000), 0.01);
    EXPECT_LT(pp::DunkelAnteil(seite, 1360, 310, 1500, 690), 0.01);
}

TEST_F(Vorschau, QuerformatUndLeereListe)
{
    // Without rows the preview still has one page, so page count and format can be checked.
    const QString quer = UrkundenvorschauSchreiben(z, {}, true);
    ASSERT_EQ(pp::Seitenzahl(quer), 1);
    EXPECT_TRUE(pp::Seitenformate(quer).at(0).quer());
    // A name that can't be written: the numbered one.
    ASSERT_TRUE(QFile::remove(quer));
    // A directory now holds the PDF's name, so no file can be written there. The earlier PDF had
    // to go first, as mkdir fails on an existing name.
    ASSERT_TRUE(QDir().mkdir(quer));
    const QString zweite = UrkundenvorschauSchreiben(z, {text("x", "links", 100, 100)}, false);
    EXPECT_EQ(zweite, datei("Cup-Urkunde(1).pdf"));
}
