/*
 * Prints short lists and bracket charts through the PDF frame functions into a temporary folder,
 * then reads the PDF files back and checks where texts, rules and pictures stand, how pages break
 * and what a failure leaves behind. Two small printers do the drawing: they begin a print, add
 * rows or pages, and end it, or abort at the first call that fails. Most tests print standalone
 * through the fixture, while the chained tests create the document, hand one PdfVerkettung from
 * printer to printer with the page reached so far, and close the document themselves. Positions
 * are tenths of a millimetre from the top left of an A4 page, and the rendered page images have
 * one pixel per unit.
 */
#include "app/pdfrahmen.h"
#include "app/zustand.h"
#include "platform/meldung.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pp = pdfpruefung;

namespace {

// A quarter of a millimetre in page units: enough for font metrics and rounding, yet far less than
// the 43 between two rows, so a text one row off still fails.
constexpr double Toleranz = 2.5;

struct Zeile {
    int gruppe = 0;
    QString text;
};

// Groups count from 1: 1 gives "Gruppe A", 2 gives "Gruppe B". Rows of group 0 have no group;
// their name would come out as "Gruppe @", but the frame draws no heading for them.
QString gruppenname(int gruppe) { return QStringLiteral("Gruppe %1").arg(QChar(u'A' + gruppe - 1)); }

// A list printer as the list subsystems write them: one text per line, 43 apart, under group headings.
// `vorZeile` runs before line k (from 0) and may fail like any library call.
int32_t ListeDrucken(Torvidazustand& z, PdfVerkettung& v, const std::vector<Zeile>& zeilen, int reserve = 0,
                     const std::function<bool(PdfDruck&, int)>& vorZeile = {})
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Rangliste");
    d.reserve = reserve;
    // Each entry holds the text, the left x, the right x and the alignment. "Rang" is set against
    // its right edge 235, while "Team" starts at 280 and needs no right edge, so 0 is given.
    d.spaltenkoepfe = {{QStringLiteral("Rang"), 120, 235, PdfRechts}, {QStringLiteral("Team"), 280, 0, PdfLinks}};
    if (!PdfDruckBeginnen(d, QStringLiteral("Rangliste"), QStringLiteral("Rangliste ") + z.Bewerbsdateiname))
        return PdfDruckAbbrechen(d);
    for (int k = 0; k < int(zeilen.size()); ++k) {
        // Runs before the row is prepared, so a callback for the first row of a new page still
        // meets the page before it. A false return takes the same way out as a failed library
        // call.
        if (vorZeile && !vorZeile(d, k))
            return PdfDruckAbbrechen(d);
        const Zeile& zeile = zeilen[k];
        // This call opens pages and draws headings, so it must come before d.y is read: it may
        // move d.y to the top of a new page or below a heading. As no other call here opens a
        // page, an empty list adds none.
        if (!PdfZeileVorbereiten(d, zeile.gruppe, gruppenname(zeile.gruppe)))
            return PdfDruckAbbrechen(d);
        // Size and weight are set anew for every row, so the row doesn't depend on the type the
        // frame used last. The chain stops at the first failing call, which keeps one failure from
        // raising several messages.
        if (!(PdfZahlSetzen(d.box, PdfSchriftgroesse, 9) && PdfZahlSetzen(d.box, PdfFett, 0)
              && PdfFehlerPruefen(TextOut(d.box, 280, d.y, zeile.text))))
            return PdfDruckAbbrechen(d);
        d.y += 43;
    }
    return PdfDruckBeenden(d);
}

// A bracket chart of `seiten` pages in the orientation that Hochformat gives.
int32_t BaumDrucken(Torvidazustand& z, PdfVerkettung& v, int seiten)
{
    PdfDruck d(z, v);
    d.baumansicht = true;
    d.untertitel = QStringLiteral("Teilnehmer-Baum");
    if (!PdfDruckBeginnen(d, QStringLiteral("Baumansicht"), QStringLiteral("Baumansicht ") + z.Bewerbsdateiname))
        return PdfDruckAbbrechen(d);
    for (int s = 1; s <= seiten; ++s) {
        // The chart opens its pages itself instead of through PdfZeileVorbereiten. Clearing the
        // last group beforehand means group 1 doesn't count as already headed when the heading of
        // the next page is drawn.
        d.letzteGruppe = 0;
        if (!(PdfSeiteBeginnen(d) && PdfGruppenueberschrift(d, 1, QStringLiteral("Gruppe A"))
              && PdfFehlerPruefen(TextOut(d.box, 200, d.y, QStringLiteral("Baum%1").arg(s)))))
            return PdfDruckAbbrechen(d);
    }
    return PdfDruckBeenden(d);
}

// Numbering starts at `ab`, so texts stay unique when groups are joined: zeilen(1, 10) gives Z1 to
// Z10 and zeilen(2, 1, 11) adds Z11. A search for a row text then has one right answer.
std::vector<Zeile> zeilen(int gruppe, int anzahl, int ab = 1)
{
    std::vector<Zeile> z;
    for (int i = 0; i < anzahl; ++i)
        z.push_back({gruppe, QStringLiteral("Z%1").arg(ab + i)});
    return z;
}

std::vector<Zeile> operator+(std::vector<Zeile> a, const std::vector<Zeile>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// GoogleTest builds a new fixture for each test, so the folder, the state and the caught messages
// start afresh and a test may change them without putting them back.
class PdfRahmenTest : public ::testing::Test {
protected:
    PdfRahmenTest()
    {
        z.Bewerbsverzeichnis = ordner.path();
        // The start of each file name: a print called "Rangliste" becomes Bezirkscup-Rangliste.pdf
        // in the folder set above.
        z.Bewerbsdateiname = QStringLiteral("Bezirkscup");
        z.Bewerbsbezeichnung = QStringLiteral("Bezirkscup Parallelslalom 2024");
        z.Veranstaltungsort = QStringLiteral("Hinterstoder");
        z.Veranstaltungsdatum = QStringLiteral("17.02.2024");
        z.Listenfusszeile = QStringLiteral("KandarelP - Version 2.1.9");
        // A fixed clock makes the print time in the footer predictable. The 59 seconds are there
        // on purpose: the footer must show 14:35, so a time rounded up to 14:36 would be noticed.
        uhr = [] { return QDateTime(QDate(2024, 2, 17), QTime(14, 35, 59)); };
    }

    // A standalone print as a list screen starts it: anhaengen false, dokument 0, seite 0.
    int32_t drucken(const std::vector<Zeile>& liste, int reserve = 0,
                    const std::function<bool(PdfDruck&, int)>& vorZeile = {})
    {
        // A fresh chain drops the page number and the abort flag of an earlier print. It drops the
        // clock too, which is why that is set again before printing.
        v = PdfVerkettung{};
        v.uhr = uhr;
        // The result is 0 for a finished print and for a failed one alike, so tests that care
        // about the outcome also look at v.abgebrochen, the messages and the files.
        return ListeDrucken(z, v, liste, reserve, vorZeile);
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
    QString rangliste() const { return pfad(QStringLiteral("Bezirkscup-Rangliste.pdf")); }
    QStringList dateien() const
    {
        // Folders and hidden files are listed as well, so a half-written or temporary file can't
        // escape the comparisons before and after a print.
        return QDir(ordner.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void bildAblegen(const QString& name, Qt::GlobalColor farbe = Qt::black)
    {
        QImage bild(60, 30, QImage::Format_RGB32);
        bild.fill(farbe);
        // ASSERT_TRUE needs a function returning void and leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(bild.save(pfad(name), "BMP"));
    }
    void dateiSchreiben(const QString& name, const QByteArray& inhalt)
    {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QByteArray dateiLesen(const QString& name)
    {
        QFile f(pfad(name));
        // A missing file and an empty one both give an empty array, so compare with real content
        // to prove that a file survived.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void erwarteText(const pp::Dokument& doc, int seite, const QString& text, double links, double oben)
    {
        const pp::Wort w = doc.Finden(seite, text);
        // A text that isn't found shows up here as a wrong page, with its name in the output; the
        // two distances below then fail as a consequence.
        EXPECT_EQ(w.seite, seite) << text.toStdString() << " not found";
        EXPECT_NEAR(w.links, links, Toleranz) << text.toStdString();
        EXPECT_NEAR(w.oben, oben, Toleranz) << text.toStdString();
    }

    QTemporaryDir ordner;
    Torvidazustand z;
    PdfUhr uhr;
    PdfVerkettung v;
    Meldungsabfang abfang;
};

TEST_F(PdfRahmenTest, PortraitFrameWithoutBand)
{
    // Group 0 has no heading, so the first row stands at 455 and the second at 455 + 43 = 498.
    EXPECT_EQ(drucken(zeilen(0, 2)), 0);
    EXPECT_TRUE(abfang.meldungen().empty());
    const QString pdf = rangliste();
    ASSERT_EQ(pp::Seitenzahl(pdf), 1);
    EXPECT_EQ(pp::Info(pdf).value(QStringLiteral("Title")), QStringLiteral("Rangliste Bezirkscup"));
    const pp::Dokument doc(pdf);

    const pp::Wort titel = doc.Finden(1, z.Bewerbsbezeichnung);
    // Centred texts are checked by the middle of their box, so the width of the font doesn't
    // matter. 1050 is half of the portrait width 2100.
    EXPECT_NEAR((titel.links + titel.rechts) / 2, 1050, Toleranz);
    EXPECT_NEAR(titel.oben, 110, Toleranz);
    const pp::Wort untertitel = doc.Finden(1, QStringLiteral("Rangliste"));
    EXPECT_NEAR((untertitel.links + untertitel.rechts) / 2, 1050, Toleranz);
    EXPECT_NEAR(untertitel.oben, 245, Toleranz);
    // Right-aligned texts are checked by their right edge, since the left one depends on the width
    // of the glyphs.
    EXPECT_NEAR(doc.Finden(1, QStringLiteral("Rang")).rechts, 235, Toleranz);
    EXPECT_NEAR(doc.Finden(1, QStringLiteral("Rang")).oben, 370, Toleranz);
    erwarteText(doc, 1, QStringLiteral("Team"), 280, 370);
    erwarteText(doc, 1, QStringLiteral("Z1"), 280, 455);
    erwarteText(doc, 1, QStringLiteral("Z2"), 280, 498);

    // Footer: place before date, as the frame of every list has it.
    erwarteText(doc, 1, QStringLiteral("Hinterstoder / 17.02.2024"), 100, 2670);
    const pp::Wort seite = doc.Finden(1, QStringLiteral("Seite 1"));
    EXPECT_NEAR(seite.rechts, 2020, Toleranz);
    EXPECT_NEAR(seite.oben, 2670, Toleranz);
    const pp::Wort fuss = doc.Finden(1, z.Listenfusszeile);
    // The footer text is centred between the ends of the rules, (100 + 2020) / 2 = 1060, and not
    // on the page like the title.
    EXPECT_NEAR((fuss.links + fuss.rechts) / 2, 1060, Toleranz);
    EXPECT_NEAR(fuss.oben, 2735, Toleranz);
    erwarteText(doc, 1, QStringLiteral("Ausdruck: 17.02.2024 / 14:35"), 100, 2800);

    // Rules and the federation emblem.
    const QImage bild = pp::SeitenBild(pdf, 1);
    // The rules come in pairs 5 apart: one pair under the title, two in the footer. The footer
    // pairs hang on its first text line at 2670: 2670 + 45 = 2715 and 2670 + 115 = 2785.
    for (int y : {315, 320, 2715, 2720, 2780, 2785}) {
        SCOPED_TRACE(y);
        // The sample stops 2 short of the rule's ends at 100 and 2020, where rendering may blur
        // them. The next two checks prove that the rule doesn't run on into the margins.
        EXPECT_GT(pp::Waagrechte(bild, y, 102, 2018), 0.99);
        EXPECT_EQ(pp::Waagrechte(bild, y, 40, 97), 0);
        EXPECT_EQ(pp::Waagrechte(bild, y, 2024, 2090), 0);
    }
    EXPECT_GT(pp::DunkelAnteil(bild, 100, 90, 480, 340), 0.2);
    // The strip right of the emblem must be blank, which shows that the emblem ends by 485 and
    // that the centred title starts after 600.
    EXPECT_LT(pp::DunkelAnteil(bild, 485, 90, 600, 300), 0.01);
    EXPECT_LT(pp::DunkelAnteil(bild, 1810, 90, 2020, 300), 0.01); // no logo2.bmp

    QStringList schriften;
    for (const pp::Schrift& s : pp::Schriften(pdf)) {
        EXPECT_TRUE(s.eingebettet) << s.name.toStdString();
        // Embedded subsets carry a prefix such as "ABCDEF+" before the font name. Taking the last
        // section drops it, and a name without a plus sign stays whole.
        schriften << s.name.section(QLatin1Char('+'), -1);
    }
    EXPECT_TRUE(schriften.contains(QStringLiteral("LiberationSans-Bold")));
    EXPECT_TRUE(schriften.contains(QStringLiteral("LiberationSans")));
}

// A long competition title keeps to the page and clear of the logos: smaller type, then more lines,
// every word still there and above the subtitle; a short one keeps its line and type.
TEST_F(PdfRahmenTest, LongTitlesStayBetweenTheLogosAndAboveTheSubtitle)
{
    bildAblegen(QStringLiteral("logo2.bmp"));
    const QString kurz = z.Bewerbsbezeichnung;
    const QString lang160 = QStringLiteral("Offene Landesmeisterschaft im Parallelslalom und Teambewerb der "
                                           "Schülerinnen, Schüler, Jugend und Allgemeinen Klasse – Bezirkscup "
                                           "Öblarn 2026 Lauf 17 Finalrunde");
    // Guards the literal itself: the length counts UTF-16 units, so an edited text or umlauts read
    // in the wrong encoding would stop the test here instead of quietly testing another length.
    ASSERT_EQ(lang160.size(), 160);
    const QString titel[] = {
        kurz,
        QStringLiteral("Vereinsmeisterschaft Parallelslalom der Schülerinnen und Schüler – Bezirkscup Öblarn 2026"),
        QStringLiteral("Mannschaftswettbewerb der Vereine des Bezirks Liezen – Bezirkscup Öblarn 2026"),
        lang160,
    };
    for (const bool quer : {false, true}) {
        for (const QString& t : titel) {
            SCOPED_TRACE(t.toStdString() + (quer ? " quer" : " hoch"));
            z.Bewerbsbezeichnung = t;
            QString pdf;
            v = PdfVerkettung{};
            v.uhr = uhr;
            if (quer) {
                // Hochformat turns the chart only; lists stay in portrait even while it is false,
                // as the chained test shows.
                z.Hochformat = false;
                ASSERT_EQ(BaumDrucken(z, v, 1), 0);
                pdf = pfad(QStringLiteral("Bezirkscup-Baumansicht.pdf"));
            } else {
                ASSERT_EQ(drucken(zeilen(0, 1)), 0);
                pdf = rangliste();
            }
            // The room for the title lies between the emblem, which ends at 480, and the left edge
            // of logo2.bmp. The middle is half the page width: 2970 / 2 = 1485 in landscape.
            const double links = 480, rechts = quer ? 2680 : 1810, mitte = quer ? 1485 : 1050;
            QStringList woerter;
            double hoehe = 0;
            for (const pp::Wort& w : pp::Woerter(pdf)) {
                // Whatever starts above 240 on page 1 belongs to the title. The subtitle at 245
                // stays out even when it sits the full tolerance higher, at 242.5.
                if (w.seite != 1 || w.oben >= 240)
                    continue;
                woerter << w.text;
                hoehe = std::max(hoehe, w.unten - w.oben);
                EXPECT_GE(w.links, links) << w.text.toStdString();
                EXPECT_LE(w.rechts, rechts) << w.text.toStdString();
                EXPECT_LE(w.unten, 245) << w.text.toStdString();
            }
            // Joining the words with single spaces undoes the line breaks, so a title set in
            // several lines must give back the exact text: a word lost, cut or moved would show.
            EXPECT_EQ(woerter.join(QLatin1Char(' ')), t);
            const pp::Wort untertitel =
                pp::Finden(pdf, 1, quer ? QStringLiteral("Teilnehmer-Baum") : QStringLiteral("Rangliste"));
            EXPECT_NEAR(untertitel.oben, 245, Toleranz);
            if (t == kurz) {
                const pp::Wort w = pp::Finden(pdf, 1, kurz);
                EXPECT_NEAR(w.oben, 110, Toleranz);
                EXPECT_NEAR((w.links + w.rechts) / 2, mitte, Toleranz);
                // The subtitle serves as the measure for 16 pt type, so the check needs no font
                // metrics of its own.
                EXPECT_NEAR(w.unten - w.oben, untertitel.unten - untertitel.oben, 0.5); // still 16 pt
            } else {
                EXPECT_LT(hoehe, untertitel.unten - untertitel.oben); // smaller type
            }
            // Without this, a later pass that wrote nothing could read the file of the pass before
            // and still succeed.
            QFile::remove(pdf);
        }
    }
    EXPECT_TRUE(abfang.meldungen().empty());
}

// The limit for rows drops from 2610 to 2510 as soon as the band is switched on, whether or not
// the picture exists. Row 48 stands at 455 + 47 * 43 = 2476 and fits; row 49 would stand at 2519
// and opens page 2. The footer rises by 100, from 2670 to 2570, only when the band is really
// drawn.
TEST_F(PdfRahmenTest, PictureBandMovesTheFooterOnlyWhereItIsShownAndAlwaysTightensTheLimits)
{
    z.Logo3Ausgeben = true;
    z.Logo3Hoehe = 10;
    bildAblegen(QStringLiteral("logo2.bmp"));

    // Without logo3.bmp: footer in its place, limits 2510 / 2320 all the same.
    EXPECT_EQ(drucken(zeilen(0, 49)), 0);
    {
        const pp::Dokument doc(rangliste());
        erwarteText(doc, 1, QStringLiteral("Hinterstoder / 17.02.2024"), 100, 2670);
        erwarteText(doc, 1, QStringLiteral("Z48"), 280, 455 + 47 * 43);
        erwarteText(doc, 2, QStringLiteral("Z49"), 280, 455);
    }

    bildAblegen(QStringLiteral("Logo3.BMP")); // found as on Windows, whatever the case
    EXPECT_EQ(drucken(zeilen(0, 49)), 0);
    const QString pdf = rangliste();
    ASSERT_EQ(pp::Seitenzahl(pdf), 2);
    const pp::Dokument doc(pdf);
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        erwarteText(doc, s, QStringLiteral("Hinterstoder / 17.02.2024"), 100, 2570);
        EXPECT_NEAR(doc.Finden(s, QStringLiteral("Seite %1").arg(s)).oben, 2570, Toleranz);
        EXPECT_NEAR(doc.Finden(s, z.Listenfusszeile).oben, 2635, Toleranz);
        erwarteText(doc, s, QStringLiteral("Ausdruck: 17.02.2024 / 14:35"), 100, 2700);
    }
    erwarteText(doc, 1, QStringLiteral("Z48"), 280, 455 + 47 * 43);
    erwarteText(doc, 2, QStringLiteral("Z49"), 280, 455);

    const QImage bild = pp::SeitenBild(pdf, 1);
    // Logo3Hoehe 10 gives a band about 100 units high: dark from 2775 to 2865 and blank again from
    // 2875.
    EXPECT_GT(pp::DunkelAnteil(bild, 105, 2775, 2015, 2865), 0.99); // the band
    EXPECT_LT(pp::DunkelAnteil(bild, 105, 2875, 2015, 2950), 0.01);
    // The 60 by 30 test picture blackens the whole square, so the logo is stretched to its place
    // rather than kept in proportion.
    EXPECT_GT(pp::DunkelAnteil(bild, 1815, 95, 2015, 295), 0.99); // logo2.bmp
    EXPECT_GT(pp::Waagrechte(bild, 2615, 102, 2018), 0.99);       // rules at a + 45, a + 115
    EXPECT_GT(pp::Waagrechte(bild, 2685, 102, 2018), 0.99);
    EXPECT_TRUE(abfang.meldungen().empty());
}

// A row may stand as low as 2610 and a new group may open as low as 2420. The reserve is taken off
// both, and a position exactly on the limit still counts as fitting.
TEST_F(PdfRahmenTest, PageBreaksAndGroupHeadings)
{
    struct Fall {
        const char* name;
        std::vector<Zeile> zeilen;
        int reserve;
        int seiten;
        std::vector<std::tuple<int, QString, int, int>> texte; // page, text, x, y
        std::vector<std::pair<int, QString>> fehlen;           // page, text not there
    };
    // Traced through the cases: row 51 stands at 455 + 50 * 43 = 2605 and fits, row 52 would be at
    // 2648. After a heading rows start at 508, so row 49 is at 2572 and row 50 would be at 2615.
    // Forty-five rows end at 508 + 45 * 43 = 2443, too low for a new group. With reserve 192,
    // forty rows end at 2228, which is just 2420 - 192. With reserve 240, row 45 is at 2347 and
    // row 46 would be at 2390, past 2370.
    const Fall faelle[] = {
        {"without groups 51 lines fit, no heading",
         zeilen(0, 52),
         0,
         2,
         {{1, "Z51", 280, 455 + 50 * 43}, {2, "Z52", 280, 455}},
         {{1, "Gruppe"}}},
        {"a heading takes 53, then 49 lines; the group goes on without a heading",
         zeilen(1, 50),
         0,
         2,
         {{1, "Gruppe A", 280, 455}, {1, "Z1", 280, 508}, {1, "Z49", 280, 508 + 48 * 43}, {2, "Z50", 280, 455}},
         {{2, "Gruppe A"}}},
        {"a later heading on the page is 30 lower",
         zeilen(1, 10) + zeilen(2, 1, 11),
         0,
         1,
         {{1, "Gruppe B", 280, 508 + 430 + 30}, {1, "Z11", 280, 508 + 430 + 83}},
         {}},
        {"a new group below 2420 opens a page with its heading on top",
         zeilen(1, 45) + zeilen(2, 1, 46),
         0,
         2,
         {{1, "Z45", 280, 508 + 44 * 43}, {2, "Gruppe B", 280, 455}, {2, "Z46", 280, 508}},
         {}},
        {"a group may open exactly at the limit (reserve 192: 2228)",
         zeilen(1, 40) + zeilen(2, 1, 41),
         192,
         1,
         {{1, "Gruppe B", 280, 2228 + 30}},
         {}},
        {"reserve 240 ends lines at 2370",
         zeilen(0, 46),
         240,
         2,
         {{1, "Z45", 280, 455 + 44 * 43}, {2, "Z46", 280, 455}},
         {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(drucken(f.zeilen, f.reserve), 0);
        const QString pdf = rangliste();
        EXPECT_EQ(pp::Seitenzahl(pdf), f.seiten);
        const pp::Dokument doc(pdf);
        for (const auto& [seite, text, x, y] : f.texte)
            erwarteText(doc, seite, text, x, y);
        for (const auto& [seite, text] : f.fehlen)
            EXPECT_FALSE(pp::SeitenText(pdf, seite).contains(text)) << text.toStdString();
        // Printing again numbers from 1 again.
        EXPECT_EQ(doc.Finden(1, QStringLiteral("Seite 1")).seite, 1);
        // The last page must carry its own number; for one-page cases this repeats the check
        // above.
        EXPECT_EQ(doc.Finden(f.seiten, QStringLiteral("Seite %1").arg(f.seiten)).seite, f.seiten);
    }
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(PdfRahmenTest, HeadingIsUnderlinedAsWideAsItsName)
{
    EXPECT_EQ(drucken(zeilen(1, 1)), 0);
    const pp::Wort kopf = pp::Finden(rangliste(), 1, QStringLiteral("Gruppe A"));
    const QImage bild = pp::SeitenBild(rangliste(), 1);
    // The underline's length comes from the rendered name, so the name's right edge is measured in
    // the PDF. The line lies 38 below the top of the heading and must end there and begin at 280.
    const int rechts = qRound(kopf.rechts);
    EXPECT_GT(pp::Waagrechte(bild, 455 + 38, 281, rechts - 2), 0.99);
    EXPECT_EQ(pp::Waagrechte(bild, 455 + 38, rechts + 3, rechts + 40), 0);
    EXPECT_EQ(pp::Waagrechte(bild, 455 + 38, 240, 277), 0);
}

TEST_F(PdfRahmenTest, ChainedDocumentNumbersItsPagesThroughAndSwitchesOrientation)
{
    bildAblegen(QStringLiteral("logo2.bmp"));
    struct Fall {
        bool veranstaltungsseite;
        std::vector<bool> quer;
    };
    // The chart gives three landscape pages and the 60 rows of group 1 give two portrait ones, 49
    // + 11. The event page in front makes six pages, without it there are five.
    for (const Fall& f :
         {Fall{true, {false, true, true, true, false, false}}, Fall{false, {true, true, true, false, false}}}) {
        SCOPED_TRACE(f.veranstaltungsseite);
        // The owner of the document: landscape first page when the chart comes first.
        const PdfBox box = PdfDokumentErzeugen(z, QStringLiteral("Ergebnisliste"),
                                               QStringLiteral("Ergebnisliste Bezirkscup"), !f.veranstaltungsseite);
        ASSERT_NE(box, 0);
        z.Hochformat = true;
        // Chained, on the owner's document, starting from page 0; the printers draw into this box
        // and leave it open.
        PdfVerkettung kette{true, box, 0, false, uhr};
        if (f.veranstaltungsseite) {
            // The owner draws the event page itself, so it must enter it in the count; otherwise
            // the chart would start at "Seite 1" again.
            kette.seite = 1;
            ASSERT_TRUE(PdfSeitenrahmen(box, z, QStringLiteral("Veranstaltungsdaten"), 1, false, true, kette.uhr));
        }
        z.Hochformat = false; // as the chart sets it for a large bracket
        // Each printer returns the last page number it used, and storing it is what carries the
        // numbering on: 1 becomes 4 after the chart, stays 4 after the empty list and ends at 6.
        kette.seite = BaumDrucken(z, kette, 3);
        kette.seite = ListeDrucken(z, kette, {}); // nothing to print: no page
        kette.seite = ListeDrucken(z, kette, zeilen(1, 60));
        EXPECT_FALSE(kette.abgebrochen);
        // Closing is the owner's task, after the last printer. The file can be read only once
        // EndDoc has written it, and the box is released after that.
        ASSERT_EQ(EndDoc(box), 0);
        FreeBox(box);

        const QString pdf = pfad(QStringLiteral("Bezirkscup-Ergebnisliste.pdf"));
        const auto formate = pp::Seitenformate(pdf);
        // Must stop the test on a mismatch, as the loop below indexes f.quer by the page count of
        // the file.
        ASSERT_EQ(formate.size(), f.quer.size());
        EXPECT_EQ(kette.seite, int(f.quer.size()));
        const pp::Dokument doc(pdf);
        for (size_t i = 0; i < formate.size(); ++i) {
            SCOPED_TRACE(i);
            const int s = int(i) + 1;
            EXPECT_EQ(formate[i].quer(), f.quer[i]);
            const pp::Wort nummer = doc.Finden(s, QStringLiteral("Seite %1").arg(s));
            // The distances to the paper's edge are the same in both orientations: 80 at the right
            // (2100 - 2020, 2970 - 2890) and 300 from the bottom (2970 - 2670, 2100 - 1800).
            EXPECT_NEAR(nummer.rechts, f.quer[i] ? 2890 : 2020, Toleranz);
            EXPECT_NEAR(nummer.oben, f.quer[i] ? 1800 : 2670, Toleranz);
        }
        const int ersteBaumseite = f.veranstaltungsseite ? 2 : 1;
        const pp::Wort titel = doc.Finden(ersteBaumseite, z.Bewerbsbezeichnung);
        EXPECT_NEAR((titel.links + titel.rechts) / 2, 1485, Toleranz);
        const pp::Wort kopf = doc.Finden(ersteBaumseite, QStringLiteral("Gruppe A"));
        // In the chart the heading is set to the right and takes no room: the chart's own text
        // starts at the same height, 370.
        EXPECT_NEAR(kopf.rechts, 2840, Toleranz);
        EXPECT_NEAR(kopf.oben, 370, Toleranz);
        erwarteText(doc, ersteBaumseite, QStringLiteral("Baum1"), 200, 370);
        const QImage quer = pp::SeitenBild(pdf, ersteBaumseite);
        ASSERT_NEAR(quer.width(), 2970, 1);
        EXPECT_GT(pp::Waagrechte(quer, 315, 102, 2888), 0.99);
        EXPECT_EQ(pp::Waagrechte(quer, 315, 2894, 2960), 0);
        EXPECT_GT(pp::Waagrechte(quer, 1800 + 45, 102, 2888), 0.99);
        EXPECT_GT(pp::DunkelAnteil(quer, 2685, 95, 2885, 295), 0.99); // logo2.bmp at the right
        EXPECT_LT(pp::DunkelAnteil(quer, 2600, 95, 2675, 295), 0.01);
        erwarteText(doc, ersteBaumseite + 3, QStringLiteral("Gruppe A"), 280, 455);
        erwarteText(doc, ersteBaumseite + 4, QStringLiteral("Z50"), 280, 455);
        QFile::remove(pdf);
    }
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(PdfRahmenTest, FileNamesTakeTheNextFreeNumberAndLeaveExistingFilesAlone)
{
    QDir d(ordner.path());
    // A file that can be written keeps its content until a finished document replaces it.
    dateiSchreiben(QStringLiteral("Bezirkscup-Rangliste.pdf"), "altes Dokument");
    EXPECT_EQ(PdfDateinameErmitteln(z, QStringLiteral("Rangliste")), rangliste());
    EXPECT_EQ(dateiLesen(QStringLiteral("Bezirkscup-Rangliste.pdf")), QByteArray("altes Dokument"));

    // Names that can't be written: the numbers count up from 1 at every call.
    ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Paarungsliste.pdf")));
    EXPECT_EQ(PdfDateinameErmitteln(z, QStringLiteral("Paarungsliste")),
              pfad(QStringLiteral("Bezirkscup-Paarungsliste(1).pdf")));
    ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Paarungsliste(1).pdf")));
    EXPECT_EQ(PdfDateinameErmitteln(z, QStringLiteral("Paarungsliste")),
              pfad(QStringLiteral("Bezirkscup-Paarungsliste(2).pdf")));
    // Root may write to read-only files, so this part would fail there and is left out; the list
    // of expected files below follows the same condition.
    if (geteuid() != 0) {
        dateiSchreiben(QStringLiteral("Bezirkscup-Urkunde.pdf"), "gesperrt");
        QFile::setPermissions(pfad(QStringLiteral("Bezirkscup-Urkunde.pdf")), QFile::ReadOwner);
        EXPECT_EQ(PdfDateinameErmitteln(z, QStringLiteral("Urkunde")),
                  pfad(QStringLiteral("Bezirkscup-Urkunde(1).pdf")));
        EXPECT_EQ(dateiLesen(QStringLiteral("Bezirkscup-Urkunde.pdf")), QByteArray("gesperrt"));
    }
    EXPECT_TRUE(abfang.meldungen().empty());
    // The tests leave nothing behind.
    QStringList erwartet{QStringLiteral("Bezirkscup-Paarungsliste(1).pdf"),
                         QStringLiteral("Bezirkscup-Paarungsliste.pdf"), QStringLiteral("Bezirkscup-Rangliste.pdf")};
    if (geteuid() != 0)
        erwartet << QStringLiteral("Bezirkscup-Urkunde.pdf");
    // Both lists are sorted the same way because the order of a folder listing differs from that
    // of QStringList. The names handed out above, such as "(2)", must be missing: asking for a
    // name creates no file.
    erwartet.sort();
    QStringList da = dateien();
    da.sort();
    EXPECT_EQ(da, erwartet);

    // A printer whose name is taken writes under the number.
    EXPECT_EQ(drucken(zeilen(0, 1)), 0);
    ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Rangliste(1).pdf")));
    // The finished print from above has to go first, since a folder can't take the name of an
    // existing file. With the plain name and "(1)" both blocked, the print lands in "(2)".
    QFile::remove(rangliste());
    ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Rangliste.pdf")));
    EXPECT_EQ(drucken(zeilen(0, 1)), 0);
    EXPECT_EQ(pp::Seitenzahl(pfad(QStringLiteral("Bezirkscup-Rangliste(2).pdf"))), 1);
}

TEST_F(PdfRahmenTest, WhenNoNameCanBeWrittenThePrinterWarnsAndWritesNothing)
{
    QDir d(ordner.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Rangliste.pdf")));
    // PdfNamensgrenze itself is still tried, so the loop has to include it; one name left free
    // would let the print succeed.
    for (int n = 1; n <= PdfNamensgrenze; ++n)
        ASSERT_TRUE(d.mkdir(QStringLiteral("Bezirkscup-Rangliste(%1).pdf").arg(n)));
    const QStringList vorher = dateien();

    EXPECT_EQ(drucken(zeilen(1, 3)), 0);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, QStringLiteral("PDF-Ausgabe nicht möglich"));
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
    // The warning names the plain file, not the last number tried.
    EXPECT_TRUE(abfang.meldungen()[0].text.contains(QLatin1String("Bezirkscup-Rangliste.pdf")));
    EXPECT_EQ(dateien(), vorher);
}

TEST_F(PdfRahmenTest, AFailureInMidDocumentLeavesNoFileAndTheProgramRunsOn)
{
    dateiSchreiben(QStringLiteral("Bezirkscup-Rangliste.pdf"), "altes Dokument");
    dateiSchreiben(QStringLiteral("zeichnung.wmf"), QByteArray::fromHex("d7cdc69a0000"));
    // Taken after the test's own files are written, so that only traces of the print can make a
    // difference.
    const QStringList vorher = dateien();
    auto wmfAufSeite2 = [&](PdfDruck& d, int k) {
        // Passes every row but the one with index 60. As 51 rows fit on a page, that one falls on
        // page 2, when a full page has already been drawn.
        return k != 60
               || PdfFehlerPruefen(
                   StretchDrawFromFile(d.box, 100, 100, 200, 200, pfad(QStringLiteral("zeichnung.wmf"))));
    };

    EXPECT_EQ(drucken(zeilen(0, 80), 0, wmfAufSeite2), 0);
    EXPECT_TRUE(v.abgebrochen);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, QStringLiteral("PDF In-The-Box"));
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Fehler);
    EXPECT_TRUE(abfang.meldungen()[0].text.contains(QLatin1String("WMF")));
    EXPECT_EQ(dateien(), vorher);
    // The equal listing above doesn't show whether the old file was overwritten, so its content is
    // compared too.
    EXPECT_EQ(dateiLesen(QStringLiteral("Bezirkscup-Rangliste.pdf")), QByteArray("altes Dokument"));

    // The next print works as ever.
    abfang.leeren();
    EXPECT_EQ(drucken(zeilen(0, 80)), 0);
    EXPECT_FALSE(v.abgebrochen);
    EXPECT_EQ(pp::Seitenzahl(rangliste()), 2);
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(PdfRahmenTest, AFailureInAChainedPrinterStopsTheChainWithOneMessage)
{
    dateiSchreiben(QStringLiteral("zeichnung.wmf"), QByteArray::fromHex("d7cdc69a0000"));
    const QStringList vorher = dateien();
    const PdfBox box =
        PdfDokumentErzeugen(z, QStringLiteral("Ergebnisliste"), QStringLiteral("Ergebnisliste Bezirkscup"));
    ASSERT_NE(box, 0);
    PdfVerkettung kette{true, box, 0, false, uhr};
    kette.seite = ListeDrucken(z, kette, zeilen(1, 10));
    // The first list has used page 1, so this one fails on page 2 and still returns 2. The abort
    // flag lives in the shared chain, which is how the next printer learns of it.
    kette.seite = ListeDrucken(z, kette, zeilen(1, 10), 0, [&](PdfDruck& d, int k) {
        return k != 5
               || PdfFehlerPruefen(StretchDrawFromFile(d.box, 0, 0, 10, 10, pfad(QStringLiteral("zeichnung.wmf"))));
    });
    EXPECT_TRUE(kette.abgebrochen);
    EXPECT_EQ(kette.seite, 2);
    // A printer called after the failure draws nothing and says nothing.
    EXPECT_EQ(ListeDrucken(z, kette, zeilen(1, 10)), 2);
    // The owner releases the box without calling EndDoc, so the begun document is dropped and no
    // file appears.
    EXPECT_EQ(FreeBox(box), 0);
    EXPECT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(dateien(), vorher);
}

TEST_F(PdfRahmenTest, AFolderLostBeforeTheEndIsReportedAndLeavesNothing)
{
    QDir(ordner.path()).mkdir(QStringLiteral("bewerb"));
    z.Bewerbsverzeichnis = pfad(QStringLiteral("bewerb"));
    // The folder vanishes before the third and last row. The callback returns true when the
    // removal worked, so the rows are still drawn and the failure shows only when the document is
    // to be written.
    EXPECT_EQ(drucken(zeilen(0, 3), 0,
                      [&](PdfDruck&, int k) { return k != 2 || QDir(z.Bewerbsverzeichnis).removeRecursively(); }),
              0);
    EXPECT_TRUE(v.abgebrochen);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, QStringLiteral("PDF In-The-Box"));
    EXPECT_TRUE(abfang.meldungen()[0].text.contains(QLatin1String("Bezirkscup-Rangliste.pdf")));
    // Looks at the parent folder: the removed folder must not have been created again, and no file
    // may lie beside it.
    EXPECT_TRUE(dateien().isEmpty());
}

TEST_F(PdfRahmenTest, UnreadableLogosLeaveTheirPlaceEmptyAndTheDocumentWhole)
{
    z.Logo3Ausgeben = true;
    z.Logo3Hoehe = 10;
    dateiSchreiben(QStringLiteral("logo2.bmp"), "kein Bild");
    dateiSchreiben(QStringLiteral("logo3.bmp"), "");
    EXPECT_EQ(drucken(zeilen(0, 60)), 0);
    EXPECT_FALSE(v.abgebrochen);
    EXPECT_TRUE(abfang.meldungen().empty());
    ASSERT_EQ(pp::Seitenzahl(rangliste()), 2);
    // No band drawn: the footer stays in its place; the limits still keep the band's room.
    const pp::Dokument doc(rangliste());
    erwarteText(doc, 2, QStringLiteral("Hinterstoder / 17.02.2024"), 100, 2670);
    // With the band's limit 48 rows fit on page 1, so row 49 opens page 2 although no picture was
    // drawn.
    erwarteText(doc, 2, QStringLiteral("Z49"), 280, 455);
}

TEST_F(PdfRahmenTest, CheckedCallsPassEverythingButMinusOne)
{
    EXPECT_TRUE(PdfFehlerPruefen(0));
    // Library calls may return useful positive values, so a result other than 0 must not be taken
    // for a failure.
    EXPECT_TRUE(PdfFehlerPruefen(7));
    EXPECT_TRUE(abfang.meldungen().empty());
    // No box has this number, so the library call fails and its result goes through the same
    // check, which raises one message.
    EXPECT_FALSE(PdfZahlSetzen(424242, PdfFett, 1));
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    // GetErrorMsg gives the text of the last library error, so no other library call may come
    // between the failure and this comparison.
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith(GetErrorMsg()));
}

} // namespace
