/*
 * Drives the PDF interface through whole documents and checks the result from outside: a test
 * draws through a box handle, ends the document, then reads the file back as words with positions,
 * page sizes, fonts or rendered pixels. Coordinates are tenths of a millimetre from the top left,
 * so an upright A4 page is 2100 by 2970. The calls have a fixed order: create the box, set file
 * name and orientation, begin, draw, end, free. The file can be read only once the document has
 * ended, so the checks on its content follow `abschliessen`. Calls report success as 0 and refusal
 * as -1, with the reason in `GetErrorMsg`.
 */
#include "platform/pdfbox.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pp = pdfpruefung;

namespace {

// Close enough for positions read back from the file (a tenth of a millimetre is 0.28 pt).
constexpr double Toleranz = 2.5;

// Google Test builds a new fixture for each test, so no test sees the files of another and names
// may repeat between tests.
class PdfBoxTest : public ::testing::Test {
protected:
    // Deleted with its content when the fixture goes, also after a failed assertion.
    QTemporaryDir ordner;
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // A begun document writing to `name`, portrait unless `quer`.
    PdfBox beginnen(const QString& name, bool quer = false, const QString& titel = {})
    {
        const PdfBox box = CreateBox(0, 0);
        // EXPECT and not ASSERT, here and below: the ASSERT macros return without a value and do
        // not compile in a function that returns the box.
        EXPECT_EQ(SetNumProp(box, PdfKompatibel, 1), 0);
        if (!titel.isEmpty()) {
            EXPECT_EQ(SetStrProp(box, PdfTitel, titel), 0);
        }
        EXPECT_EQ(SetStrProp(box, PdfDateiname, pfad(name)), 0);
        // Has to come before BeginDoc, which fixes the orientation of the first page; set later it
        // is refused. A later page changes it through NewSection.
        EXPECT_EQ(SetNumProp(box, PdfAusrichtung, quer ? 1 : 0), 0);
        EXPECT_EQ(BeginDoc(box), 0);
        return box;
    }
    // Ends the document and gives the box back; the handle is refused afterwards. FreeBox runs
    // even if EndDoc failed, because EXPECT carries on, and the failure shows the error text.
    void abschliessen(PdfBox box)
    {
        EXPECT_EQ(EndDoc(box), 0) << GetErrorMsg().toStdString();
        EXPECT_EQ(FreeBox(box), 0);
    }
    // Hidden files count too, so that a temporary file left beside the target under a dotted name
    // would be noticed.
    QStringList dateien() const { return QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(PdfBoxTest, TextOutPlacesTheTopLeftCornerAndTextWidthMatchesTheDrawnText)
{
    // Plain Latin text is drawn glyph by glyph; Greek, a soft hyphen and a size beyond the glyph cache
    // go other ways. Every one lands where asked and as wide as measured, also after a line.
    struct Fall {
        const char* schrift;
        int groesse;
        bool fett, kursiv;
        int x, y;
        const char* text;
    };
    // The number in each text makes it unique on the page, so the search cannot hit the word of
    // another case.
    const Fall faelle[] = {{"Arial", 10, false, false, 300, 500, "Probe0 Überschrift"},
                           {"Arial", 16, true, false, 130, 900, "Probe1 Überschrift"},
                           {"Times New Roman", 9, false, false, 1000, 1400, "Probe2 Überschrift"},
                           {"Arial", 8, false, false, 100, 2800, "Probe3 Überschrift"},
                           {"Arial", 10, false, true, 300, 700, "Probe4 Ωμέγα"},
                           {"Times New Roman", 24, true, false, 200, 1700, "Probe5 AVAWAY"},
                           {"Arial", 10, false, false, 900, 2000, "Probe6 Ski\u00ADclub"},
                           {"Arial", 10, true, true, 900, 2200, "Probe7 Überschrift"}};
    const PdfBox box = beginnen(QStringLiteral("text.pdf"));
    std::vector<int> breiten;
    for (const Fall& f : faelle) {
        SetStrProp(box, PdfSchriftart, QString::fromLatin1(f.schrift));
        SetNumProp(box, PdfSchriftgroesse, f.groesse);
        SetNumProp(box, PdfFett, f.fett);
        SetNumProp(box, PdfKursiv, f.kursiv);
        const QString text = QString::fromUtf8(f.text);
        // Measured under the very properties the text is drawn with; the next case changes them,
        // so the width cannot be fetched later.
        breiten.push_back(TextWidth(box, text));
        ASSERT_EQ(TextOut(box, f.x, f.y, text), 0);
        // The line is drawing of another kind, so the waiting text must be put out before it, and
        // the next case starts after a line instead of after text.
        ASSERT_EQ(MoveTo(box, 100, f.y + 100), 0);
        ASSERT_EQ(LineTo(box, 200, f.y + 100), 0);
    }
    abschliessen(box);

    const QString pdf = pfad(QStringLiteral("text.pdf"));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // pdftotext leaves the soft hyphen out
        const QString gesucht = QString::fromUtf8(f.text).remove(QChar(0xAD));
        const pp::Wort w = pp::Finden(pdf, 1, gesucht);
        // A word not found has page 0, and its position would mean nothing, so the test stops
        // here.
        ASSERT_EQ(w.seite, 1);
        EXPECT_NEAR(w.links, f.x, Toleranz);
        EXPECT_NEAR(w.oben, f.y, Toleranz);
        // The index of the case is its distance from the start of the array. This works only while
        // `f` is a reference into `faelle`; a copy would have an unrelated address.
        EXPECT_NEAR(w.rechts - w.links, breiten[static_cast<size_t>(&f - faelle)], Toleranz);
    }
}

TEST_F(PdfBoxTest, WidthsFollowTheMetricsOfArialAndTimesNewRoman)
{
    // Digits are 1139/2048 em wide in Arial (regular and bold), 1/2 em in Times New Roman.
    const PdfBox box = CreateBox(0, 0);
    const QString ziffern = QStringLiteral("0123456789");
    // No font name is set before the first measurement, so that one also relies on Arial, not
    // bold, being the default.
    SetNumProp(box, PdfSchriftgroesse, 10);
    // Ten digits at 10 pt are 55.6 pt, times 254/72 gives 196.2, so 196. Only the sum is rounded:
    // a single digit is 19.6, and rounding each to 20 would give 200.
    EXPECT_EQ(TextWidth(box, ziffern), qRound(10 * 1139.0 / 2048 * 10 * 254 / 72.0));
    SetNumProp(box, PdfFett, 1);
    EXPECT_EQ(TextWidth(box, ziffern), qRound(10 * 1139.0 / 2048 * 10 * 254 / 72.0));
    SetStrProp(box, PdfSchriftart, QStringLiteral("Times New Roman"));
    SetNumProp(box, PdfFett, 0);
    SetNumProp(box, PdfSchriftgroesse, 20);
    // Here 10 digits of 10 pt each make 100 pt, which is 352.8 and rounds to 353.
    EXPECT_EQ(TextWidth(box, ziffern), qRound(10 * 0.5 * 20 * 254 / 72.0));
    // The same before and after the document is begun.
    SetStrProp(box, PdfSchriftart, QStringLiteral("Arial"));
    SetNumProp(box, PdfSchriftgroesse, 9);
    // Pairs such as AV are commonly kerned, so this text would show a difference in kerning
    // between measuring without a document and with one.
    const int vorher = TextWidth(box, QStringLiteral("Wettkampf Ärger AVAWAY"));
    SetStrProp(box, PdfDateiname, pfad(QStringLiteral("b.pdf")));
    ASSERT_EQ(BeginDoc(box), 0);
    EXPECT_EQ(TextWidth(box, QStringLiteral("Wettkampf Ärger AVAWAY")), vorher);
    abschliessen(box);
}

TEST_F(PdfBoxTest, DrawTextAlignsWithinTheSpan)
{
    const PdfBox box = beginnen(QStringLiteral("ausrichtung.pdf"));
    SetNumProp(box, PdfSchriftgroesse, 10);
    SetNumProp(box, PdfFett, 1);
    // The bottom edge is 0, above the top edge of 500: with code 0 the text hangs from the top and
    // must not depend on the bottom.
    ASSERT_EQ(DrawText(box, 400, 500, 1600, 0, PdfLinks, 0, QStringLiteral("Links")), 0);
    ASSERT_EQ(DrawText(box, 150, 700, 2020, 0, PdfRechts, 0, QStringLiteral("Seite 12")), 0);
    ASSERT_EQ(DrawText(box, 130, 900, 1970, 0, PdfZentriert, 0, QStringLiteral("Mitte der Seite")), 0);
    // Lines of one text are aligned alike, one below the other.
    SetNumProp(box, PdfFett, 0);
    ASSERT_EQ(DrawText(box, 0, 1200, 1500, 0, PdfRechts, 0, QStringLiteral("Erste Zeile\r\nZweite")), 0);
    // Code 2 keeps one line inside the box.
    SetNumProp(box, PdfSchriftgroesse, 8);
    // The box is 35 high and 8 pt are about 28, so one line fits, with little to spare.
    ASSERT_EQ(DrawText(box, 300, 1600, 800, 1635, PdfLinks, PdfZeileImKasten, QStringLiteral("Kasten")), 0);
    abschliessen(box);

    const QString pdf = pfad(QStringLiteral("ausrichtung.pdf"));
    const pp::Wort links = pp::Finden(pdf, 1, QStringLiteral("Links"));
    EXPECT_NEAR(links.links, 400, Toleranz);
    EXPECT_NEAR(links.oben, 500, Toleranz);
    const pp::Wort rechts = pp::Finden(pdf, 1, QStringLiteral("Seite 12"));
    EXPECT_NEAR(rechts.rechts, 2020, Toleranz);
    EXPECT_NEAR(rechts.oben, 700, Toleranz);
    const pp::Wort mitte = pp::Finden(pdf, 1, QStringLiteral("Mitte der Seite"));
    // The middle of the span is (130 + 1970) / 2 = 1050, which is also the middle of the page.
    EXPECT_NEAR((mitte.links + mitte.rechts) / 2, 1050, Toleranz);
    const pp::Wort erste = pp::Finden(pdf, 1, QStringLiteral("Erste Zeile"));
    const pp::Wort zweite = pp::Finden(pdf, 1, QStringLiteral("Zweite"));
    EXPECT_NEAR(erste.rechts, 1500, Toleranz);
    EXPECT_NEAR(zweite.rechts, 1500, Toleranz);
    EXPECT_NEAR(erste.oben, 1200, Toleranz);
    // Only a lower bound: the second line must start below the first, but the line spacing itself
    // is not fixed here.
    EXPECT_GT(zweite.oben, erste.unten - Toleranz);
    const pp::Wort kasten = pp::Finden(pdf, 1, QStringLiteral("Kasten"));
    EXPECT_GE(kasten.oben, 1600 - Toleranz);
    EXPECT_LE(kasten.unten, 1635 + Toleranz);
}

TEST_F(PdfBoxTest, PortraitAndLandscapePagesFollowEachOtherInOneDocument)
{
    struct Fall {
        bool querAnfang;
        std::vector<int> schritte; // 0 NewPage, 1 NewSection portrait, 2 NewSection landscape
        // One entry longer than `schritte`: entry 0 is the page BeginDoc opens, entry k + 1 the
        // page that step k opens.
        std::vector<bool> erwartetQuer;
    };
    // The first case starts upright; step 2 turns to landscape, NewPage keeps that, step 1 turns
    // back and the last NewPage stays upright. NewPage thus inherits the orientation of the page
    // before it, not that of the document's start.
    const Fall faelle[] = {
        {false, {2, 0, 1, 0}, {false, true, true, false, false}},
        {true, {0, 1, 2}, {true, true, false, true}},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(n);
        const QString name = QStringLiteral("gemischt%1.pdf").arg(n++);
        const PdfBox box = beginnen(name, f.querAnfang);
        int seite = 1;
        // Each page marks its lower right corner, which lies elsewhere in each orientation.
        auto markieren = [&](bool quer) {
            const int breite = quer ? 2970 : 2100, hoehe = quer ? 2100 : 2970;
            // The mark ends at 2000 and starts at 2870 down on an upright page, at 2870 and 2000
            // on a landscape one. A page drawn with the measures of the other orientation misses
            // its place.
            DrawText(box, 0, hoehe - 100, breite - 100, 0, PdfRechts, 0, QStringLiteral("Ecke%1").arg(seite));
        };
        markieren(f.querAnfang);
        for (size_t k = 0; k < f.schritte.size(); ++k) {
            const int s = f.schritte[k];
            // The section code 33 asks for landscape and 0 for upright.
            ASSERT_EQ(s == 0 ? NewPage(box) : NewSection(box, s == 2 ? 33 : 0, 0), 0);
            // Counted before marking, since `markieren` reads the number by reference for its
            // text.
            ++seite;
            markieren(f.erwartetQuer[k + 1]);
        }
        abschliessen(box);

        const QString pdf = pfad(name);
        const auto formate = pp::Seitenformate(pdf);
        ASSERT_EQ(formate.size(), f.erwartetQuer.size());
        for (size_t k = 0; k < formate.size(); ++k) {
            SCOPED_TRACE(k);
            const bool quer = f.erwartetQuer[k];
            EXPECT_EQ(formate[k].quer(), quer);
            // The margin of 2 takes up a page size rounded to whole points: 595 pt read back as
            // 2099, not 2100.
            EXPECT_NEAR(formate[k].breite, quer ? 2970 : 2100, 2);
            EXPECT_NEAR(formate[k].hoehe, quer ? 2100 : 2970, 2);
            const pp::Wort ecke = pp::Finden(pdf, int(k) + 1, QStringLiteral("Ecke%1").arg(k + 1));
            EXPECT_NEAR(ecke.rechts, (quer ? 2970 : 2100) - 100, Toleranz);
            EXPECT_NEAR(ecke.oben, (quer ? 2100 : 2970) - 100, Toleranz);
        }
    }
}

TEST_F(PdfBoxTest, TitleAndEmbeddedMetricTwins)
{
    const PdfBox box = beginnen(QStringLiteral("schriften.pdf"), false, QStringLiteral("Rangliste Bezirkscup"));
    for (const char* s : {"Arial", "Times New Roman"})
        for (int fett : {0, 1}) {
            SetStrProp(box, PdfSchriftart, QString::fromLatin1(s));
            SetNumProp(box, PdfFett, fett);
            // The two fonts write over each other at the same places, which does no harm: only the
            // title and the list of fonts are read from this file.
            TextOut(box, 100, 100 + 100 * fett, QStringLiteral("Größe"));
        }
    abschliessen(box);

    const QString pdf = pfad(QStringLiteral("schriften.pdf"));
    EXPECT_EQ(pp::Info(pdf).value(QStringLiteral("Title")), QStringLiteral("Rangliste Bezirkscup"));
    QStringList namen;
    for (const pp::Schrift& s : pp::Schriften(pdf)) {
        EXPECT_TRUE(s.eingebettet) << s.name.toStdString();
        // A font embedded in part carries a tag and a plus sign before its name, as in
        // ABCDEF+LiberationSans; the part after the last plus is kept, and a name without one
        // stays whole.
        namen << s.name.section(QLatin1Char('+'), -1);
    }
    namen.sort();
    // The whole list is compared, so a missing font, an extra one or one embedded twice fails. The
    // Liberation fonts have the widths of Arial and Times New Roman, which keeps the measured
    // widths true.
    EXPECT_EQ(namen, (QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold"),
                                  QStringLiteral("LiberationSerif"), QStringLiteral("LiberationSerif-Bold")}));
}

TEST_F(PdfBoxTest, LinesRectanglesAndColoursLandWhereAsked)
{
    const PdfBox box = beginnen(QStringLiteral("linien.pdf"));
    SetNumProp(box, PdfStiftbreite, 3);
    MoveTo(box, 200, 1000);
    ASSERT_EQ(LineTo(box, 1800, 1000), 0);
    ASSERT_EQ(LineTo(box, 1800, 1400), 0); // from the end of the last line
    SetNumProp(box, PdfStiftbreite, 2);
    // One byte for each channel; this makes 0xA1A1A1, a lighter grey than the fill 0x282828. With
    // equal channels the test does not depend on their order.
    SetNumProp(box, PdfStiftfarbe, 161 + 161 * 256 + 161 * 65536);
    SetNumProp(box, PdfFuellfarbe, 40 + 40 * 256 + 40 * 65536);
    ASSERT_EQ(Rectangle(box, 300, 2000, 700, 2300), 0);
    abschliessen(box);

    const QImage bild = pp::SeitenBild(pfad(QStringLiteral("linien.pdf")), 1);
    // The picture has one pixel for each tenth of a millimetre, so the areas below are given in
    // the coordinates used for drawing.
    ASSERT_NEAR(bild.width(), 2100, 1);
    ASSERT_NEAR(bild.height(), 2970, 1);
    // The strip is narrower than the pen and stops 5 short of both ends, so soft edges and the
    // shape of the line's ends do not count. The next check looks just left of the start for a
    // line that runs too far.
    EXPECT_GT(pp::DunkelAnteil(bild, 205, 999, 1795, 1001), 0.95);
    EXPECT_LT(pp::DunkelAnteil(bild, 150, 990, 196, 1010), 0.01);
    EXPECT_GT(pp::DunkelAnteil(bild, 1799, 1010, 1801, 1390), 0.95);
    EXPECT_LT(pp::DunkelAnteil(bild, 1810, 1100, 1900, 1300), 0.01);
    // Starts 5 inside the edges, so the lighter outline cannot help or spoil the result.
    EXPECT_GT(pp::DunkelAnteil(bild, 305, 2005, 695, 2295), 0.99); // the fill
    EXPECT_LT(pp::DunkelAnteil(bild, 300, 2310, 700, 2400), 0.01);
}

// Text waits to be drawn until something else comes; it still lies under what is drawn after it, over
// what was drawn before it, on its own page and in its own colour.
TEST_F(PdfBoxTest, TextKeepsItsPlaceAmongOtherDrawing)
{
    const PdfBox box = beginnen(QStringLiteral("folge.pdf"));
    SetNumProp(box, PdfSchriftgroesse, 20);
    ASSERT_EQ(TextOut(box, 300, 300, QStringLiteral("Verdeckt")), 0);
    SetNumProp(box, PdfStiftfarbe, 0xFFFFFF);
    SetNumProp(box, PdfFuellfarbe, 0xFFFFFF);
    // White on white paper: its only visible effect is to cover the first text. Were the waiting
    // text drawn after it, the black letters would show.
    ASSERT_EQ(Rectangle(box, 250, 250, 1200, 500), 0);
    ASSERT_EQ(TextOut(box, 300, 700, QStringLiteral("Oben")), 0);
    // Changed while "Oben" may still be waiting, which must keep its black; the change back below
    // puts "Weiss" to the same test.
    SetNumProp(box, PdfTextfarbe, 0xFFFFFF);
    ASSERT_EQ(TextOut(box, 300, 1000, QStringLiteral("Weiss")), 0);
    SetNumProp(box, PdfTextfarbe, 0);
    ASSERT_EQ(TextOut(box, 300, 1300, QStringLiteral("Seite1")), 0);
    // The page changes right after a text, so "Seite1" must be put out before the new page begins
    // or it would land there.
    ASSERT_EQ(NewPage(box), 0);
    ASSERT_EQ(TextOut(box, 300, 300, QStringLiteral("Seite2")), 0);
    abschliessen(box);

    const QString pdf = pfad(QStringLiteral("folge.pdf"));
    const QImage bild = pp::SeitenBild(pdf, 1);
    // The area has 950 by 250 pixels, so the limit of 0.001 allows about 237 dark ones, far fewer
    // than a visible word of this size.
    EXPECT_LT(pp::DunkelAnteil(bild, 250, 250, 1200, 500), 0.001);
    // Letters cover little of their line, so a small share already proves that the text is there.
    EXPECT_GT(pp::DunkelAnteil(bild, 300, 700, 800, 780), 0.05);
    EXPECT_LT(pp::DunkelAnteil(bild, 250, 950, 1200, 1100), 0.001);
    EXPECT_EQ(pp::Finden(pdf, 1, QStringLiteral("Seite1")).seite, 1);
    EXPECT_EQ(pp::Finden(pdf, 2, QStringLiteral("Seite2")).seite, 2);
    EXPECT_EQ(pp::Finden(pdf, 1, QStringLiteral("Seite2")).seite, 0);
}

TEST_F(PdfBoxTest, PicturesAreStretchedIntoTheirBoxAndVectorFilesAreRefused)
{
    // Twice as wide as high, but drawn below into a square, a wide and a tall box: the sides are
    // stretched independently and the proportions are not kept.
    QImage schwarz(40, 20, QImage::Format_RGB32);
    schwarz.fill(Qt::black);
    ASSERT_TRUE(schwarz.save(pfad(QStringLiteral("logo2.bmp"))));
    ASSERT_TRUE(schwarz.save(pfad(QStringLiteral("bild.jpg")), "JPG"));
    QImage symbol(32, 32, QImage::Format_ARGB32);
    symbol.fill(Qt::black);
    ASSERT_TRUE(symbol.save(pfad(QStringLiteral("symbol.ico")), "ICO"));
    QFile wmf(pfad(QStringLiteral("zeichnung.wmf")));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write(QByteArray::fromHex("d7cdc69a0000"));
    // Closing writes the buffered bytes to disk; the drawing calls open the files by name and
    // would otherwise find them empty.
    wmf.close();
    QFile kaputt(pfad(QStringLiteral("kaputt.bmp")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();

    const PdfBox box = beginnen(QStringLiteral("bilder.pdf"));
    EXPECT_EQ(StretchDrawFromFile(box, 1810, 90, 2020, 300, pfad(QStringLiteral("logo2.bmp"))), 0);
    EXPECT_EQ(StretchDrawFromFile(box, 100, 1000, 500, 1100, pfad(QStringLiteral("bild.jpg"))), 0);
    EXPECT_EQ(StretchDrawFromFile(box, 100, 1500, 200, 1600, pfad(QStringLiteral("symbol.ico"))), 0);
    // The same drawing from a picture in memory, without a file.
    EXPECT_EQ(StretchDraw(box, 1000, 2000, 1100, 2500, schwarz), 0);

    // The three refused pictures aim at one empty area, which is checked at the end to have stayed
    // white.
    EXPECT_EQ(StretchDrawFromFile(box, 100, 2600, 200, 2700, pfad(QStringLiteral("zeichnung.wmf"))), -1);
    // Read right after the refused call, before a later failure can put its own text there. The
    // word WMF shows that the file was refused for its kind.
    EXPECT_TRUE(GetErrorMsg().contains(QLatin1String("WMF"))) << GetErrorMsg().toStdString();
    EXPECT_EQ(StretchDrawFromFile(box, 100, 2600, 200, 2700, pfad(QStringLiteral("fehlt.bmp"))), -1);
    EXPECT_TRUE(GetErrorMsg().contains(QLatin1String("fehlt.bmp")));
    EXPECT_EQ(StretchDrawFromFile(box, 100, 2600, 200, 2700, pfad(QStringLiteral("kaputt.bmp"))), -1);
    EXPECT_TRUE(GetErrorMsg().contains(QLatin1String("kaputt.bmp")));
    // A refused picture spoils nothing: the document goes on.
    EXPECT_EQ(StretchDrawFromFile(box, 1810, 90, 2020, 300, pfad(QStringLiteral("logo2.bmp"))), 0);
    abschliessen(box);

    const QImage bild = pp::SeitenBild(pfad(QStringLiteral("bilder.pdf")), 1);
    EXPECT_GT(pp::DunkelAnteil(bild, 1815, 95, 2015, 295), 0.99);
    EXPECT_LT(pp::DunkelAnteil(bild, 1790, 95, 1805, 295), 0.01);
    EXPECT_LT(pp::DunkelAnteil(bild, 1815, 305, 2015, 320), 0.01);
    // A lower limit than for the bitmap, as JPEG compression and scaling may change some pixels.
    EXPECT_GT(pp::DunkelAnteil(bild, 105, 1005, 495, 1095), 0.95);
    EXPECT_GT(pp::DunkelAnteil(bild, 105, 1505, 195, 1595), 0.95);
    EXPECT_GT(pp::DunkelAnteil(bild, 1005, 2005, 1095, 2495), 0.99);
    EXPECT_LT(pp::DunkelAnteil(bild, 100, 2600, 200, 2700), 0.01);
}

TEST_F(PdfBoxTest, RefusedCallsReportMinusOneWithAText)
{
    // A handle is a plain number, so one that CreateBox never gave out in this test can be passed
    // and must be refused.
    const PdfBox nie = 987654;
    EXPECT_EQ(TextOut(nie, 0, 0, QStringLiteral("x")), -1);
    EXPECT_FALSE(GetErrorMsg().isEmpty());
    EXPECT_EQ(SetNumProp(nie, PdfFett, 1), -1);
    EXPECT_EQ(FreeBox(nie), -1);

    const PdfBox box = CreateBox(0, 0);
    EXPECT_EQ(TextOut(box, 0, 0, QStringLiteral("x")), -1); // not begun
    EXPECT_EQ(NewPage(box), -1);
    // This refusal must leave the box usable: the same box is begun successfully further down,
    // once it has a file name.
    EXPECT_EQ(BeginDoc(box), -1); // no file name
    EXPECT_EQ(SetNumProp(box, 99, 1), -1);
    // One more than 0xFFFFFF, the largest colour of three bytes.
    EXPECT_EQ(SetNumProp(box, PdfTextfarbe, 0x1000000), -1);
    EXPECT_EQ(SetNumProp(box, PdfSchriftgroesse, 0), -1);
    EXPECT_EQ(SetNumProp(box, PdfAusrichtung, 2), -1);
    EXPECT_EQ(SetStrProp(box, PdfSchriftart, QString()), -1);
    SetStrProp(box, PdfDateiname, pfad(QStringLiteral("f.pdf")));
    ASSERT_EQ(BeginDoc(box), 0);
    EXPECT_EQ(BeginDoc(box), -1);
    EXPECT_EQ(SetNumProp(box, PdfAusrichtung, 1), -1); // orientation only before BeginDoc
    EXPECT_EQ(SetStrProp(box, PdfDateiname, pfad(QStringLiteral("g.pdf"))), -1);
    // Alignment 3 is none of left, right and centred; the call after it has a valid alignment but
    // an unknown format code.
    EXPECT_EQ(DrawText(box, 0, 0, 100, 0, 3, 0, QStringLiteral("x")), -1);
    EXPECT_EQ(DrawText(box, 0, 0, 100, 0, 0, 1, QStringLiteral("x")), -1);
    EXPECT_EQ(NewSection(box, 5, 0), -1);
    EXPECT_EQ(GetErrorMsg().size() <= 255, true);
    // Ends without error although many calls were refused in between, so a refusal must not damage
    // the open document.
    abschliessen(box);
    EXPECT_EQ(TextOut(box, 0, 0, QStringLiteral("x")), -1); // freed
}

TEST_F(PdfBoxTest, AnExistingFileIsReplacedOnlyByAFinishedDocument)
{
    const QString ziel = pfad(QStringLiteral("liste.pdf"));
    {
        // The braces destroy the QFile and so close it: the old content is on disk, and no open
        // handle stands in the way when the document replaces the file.
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alter Inhalt");
    }
    // Given up before EndDoc: the old file stays as it was and nothing else is left behind.
    PdfBox box = beginnen(QStringLiteral("liste.pdf"));
    TextOut(box, 100, 100, QStringLiteral("neu"));
    // Giving up a begun document is allowed and reports success, not an error.
    EXPECT_EQ(FreeBox(box), 0);
    {
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), QByteArray("alter Inhalt"));
    }
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("liste.pdf")});

    // The handle of the freed box is overwritten by that of a new one, under the same file name as
    // before.
    box = beginnen(QStringLiteral("liste.pdf"));
    TextOut(box, 100, 100, QStringLiteral("neu"));
    abschliessen(box);
    EXPECT_TRUE(pp::Text(ziel).contains(QLatin1String("neu")));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("liste.pdf")});

    // A box freed without a document leaves nothing; a new file is not created before EndDoc.
    box = CreateBox(0, 0);
    EXPECT_EQ(FreeBox(box), 0);
    box = beginnen(QStringLiteral("neu.pdf"));
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("neu.pdf"))));
    abschliessen(box);
    EXPECT_EQ(pp::Seitenzahl(pfad(QStringLiteral("neu.pdf"))), 1); // an empty document has its first page
}

TEST_F(PdfBoxTest, EndDocFailsWhenTheFolderIsGone)
{
    // The folder exists when the document begins, so BeginDoc succeeds and the failure can only
    // come at the end.
    QDir(ordner.path()).mkdir(QStringLiteral("weg"));
    const PdfBox box = beginnen(QStringLiteral("weg/liste.pdf"));
    TextOut(box, 100, 100, QStringLiteral("x"));
    ASSERT_TRUE(QDir(pfad(QStringLiteral("weg"))).removeRecursively());
    // Called directly, because `abschliessen` expects success. The box outlives the failure and
    // still has to be freed.
    EXPECT_EQ(EndDoc(box), -1);
    EXPECT_TRUE(GetErrorMsg().contains(QLatin1String("liste.pdf")));
    EXPECT_EQ(FreeBox(box), 0);
    // The failed end must not create the folder anew to place the file.
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("weg/liste.pdf"))));
}

} // namespace
