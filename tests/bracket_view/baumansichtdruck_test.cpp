#include "bracket_view/baumansichtdruck.h"
#include "platform/meldung.h"
#include "tests/bracket_view/baumfixture.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace pp = pdfpruefung;

namespace {

constexpr double Toleranz = 3.0;

class BaumansichtDruckTest : public ::testing::Test {
protected:
    BaumansichtDruckTest()
    {
        Torvidazustand& z = b.z;
        z.Bewerbsverzeichnis = QFileInfo(b.pfad()).absolutePath();
        z.Bewerbsdateiname = QStringLiteral("Bezirkscup");
        z.Bewerbsbezeichnung = QStringLiteral("Bezirkscup Parallelslalom");
        z.Veranstaltungsort = QStringLiteral("Hinterstoder");
        z.Veranstaltungsdatum = QStringLiteral("17.02.2024");
        z.Listenfusszeile = QStringLiteral("KandarelP");
    }

    QString pdf() const { return QDir(b.z.Bewerbsverzeichnis).filePath(QStringLiteral("Bezirkscup-Baumansicht.pdf")); }

    int32_t drucken()
    {
        PdfVerkettung v;
        v.uhr = [] { return QDateTime(QDate(2024, 2, 17), QTime(14, 35)); };
        return BaumansichtDrucken(b.z, v);
    }

    // Every run of words with this text on the page.
    static std::vector<pp::Wort> alle(const pp::Dokument& d, int seite, const QString& text)
    {
        std::vector<pp::Wort> treffer;
        for (const pp::Wort& w : d.Zeilenstuecke(seite))
            if (w.text == text)
                treffer.push_back(w);
        return treffer;
    }

    // A slot text stands at the box's left, centred in the box of top `oben`.
    static bool imKasten(const pp::Wort& w, int x, int oben)
    {
        return std::abs(w.links - x) < 10 && std::abs((w.oben + w.unten) / 2 - (oben + 17.5)) < Toleranz;
    }

    static void erwarteKaesten(const pp::Dokument& d, int seite, const QString& text,
                               std::vector<std::pair<int, int>> kaesten)
    {
        SCOPED_TRACE(text.toStdString());
        const auto treffer = alle(d, seite, text);
        ASSERT_EQ(treffer.size(), kaesten.size());
        for (const auto& [x, oben] : kaesten) {
            const bool gefunden =
                std::any_of(treffer.begin(), treffer.end(),
                            [&, x = x, oben = oben](const pp::Wort& w) { return imKasten(w, x, oben); });
            EXPECT_TRUE(gefunden) << "kein Kasten bei " << x << ", " << oben;
        }
    }

    Baumbewerb b;
    Meldungsabfang abfang;
};

// A decided main bracket of 8 in portrait, no groups.
TEST_F(BaumansichtDruckTest, HauptbaumAchtImHochformat)
{
    std::vector<int> id;
    for (int i = 1; i <= 8; ++i)
        id.push_back(b.laeufer(0, 10 + i, QStringLiteral("A%1").arg(i)));
    for (int r = 1; r <= 4; ++r)
        b.rennen(0, 8, 1, r, id[2 * r - 2], id[2 * r - 1], id[2 * r - 2]);
    b.rennen(0, 4, 1, 1, id[0], id[2], id[0]);
    b.rennen(0, 4, 1, 2, id[4], id[6], id[6]);
    b.rennen(0, 2, 1, 1, id[0], id[6], id[6]);
    b.rennen(0, 1, 1, 1, id[6], 0);

    EXPECT_EQ(drucken(), 0);
    EXPECT_TRUE(b.z.Hochformat);
    ASSERT_EQ(pp::Seitenzahl(pdf()), 1);
    EXPECT_FALSE(pp::Seitenformate(pdf()).at(0).quer());
    EXPECT_EQ(pp::Info(pdf()).value("Title"), "Baumansicht Bezirkscup");
    const pp::Dokument d(pdf());
    EXPECT_EQ(d.Finden(1, "Teilnehmer-Baum").seite, 1);
    // Columns 150, 630, 1110, 1590; round of 8 at 370 + 88 j, of 4 at 414 + 176 j, final 502 and 854,
    // winner 678, runner-up 733.
    erwarteKaesten(d, 1, "11 - A1 Max", {{150, 370}, {630, 414}, {1110, 502}, {1590, 733}});
    erwarteKaesten(d, 1, "17 - A7 Max", {{150, 898}, {630, 942}, {1110, 854}, {1590, 678}});
    erwarteKaesten(d, 1, "18 - A8 Max", {{150, 986}});
    erwarteKaesten(d, 1, "13 - A3 Max", {{150, 546}, {630, 590}});
    // Place numbers beside the winner and runner-up boxes.
    const pp::Wort erster = d.Finden(1, "1.");
    EXPECT_NEAR(erster.links, 1980, Toleranz);
    EXPECT_NEAR(erster.oben, 675, Toleranz);
    EXPECT_NEAR(d.Finden(1, "2.").oben, 730, Toleranz);

    // The connector of the first pair: from the box's middle at 388, and on at 432 into column 630.
    const QImage bild = pp::SeitenBild(pdf(), 1);
    EXPECT_GT(pp::Waagrechte(bild, 388, 532, 578), 0.9);
    EXPECT_GT(pp::Waagrechte(bild, 432, 582, 628), 0.9);
    EXPECT_GT(pp::DunkelAnteil(bild, 579, 395, 582, 470), 0.3); // the vertical bar at 580
}

// A team final won by its first team: the second team is runner-up; a final alone is portrait.
TEST(BaumansichtDruckTeam, SiegerImErstenPlatzZweiterImKastenDarunter)
{
    Baumbewerb b(true);
    Meldungsabfang abfang;
    b.z.Bewerbsverzeichnis = QFileInfo(b.pfad()).absolutePath();
    b.z.Bewerbsdateiname = QStringLiteral("Teamcup");
    const int nord = b.laeufer(0, 1, QStringLiteral("Nord"));
    const int sued = b.laeufer(0, 12, QStringLiteral("Süd"));
    b.rennen(0, 2, 1, 1, nord, sued, nord);
    b.rennen(0, 1, 1, 1, nord, 0);
    PdfVerkettung v;
    EXPECT_EQ(BaumansichtDrucken(b.z, v), 0);

    const pp::Dokument d(QDir(b.z.Bewerbsverzeichnis).filePath(QStringLiteral("Teamcup-Baumansicht.pdf")));
    EXPECT_EQ(d.Finden(1, "Team-Baum").seite, 1);
    // Final at 370 and 458 in column 150, winner box at 414, runner-up at 469, in column 700.
    const pp::Wort sieger = d.Finden(1, "1 - Nord"); // the first run of that text: top to bottom
    EXPECT_NEAR((sieger.oben + sieger.unten) / 2, 370 + 17.5, Toleranz);
    std::vector<double> nordOben, suedOben;
    for (const pp::Wort& w : d.Zeilenstuecke(1)) {
        if (w.text == "1 - Nord" && w.links > 650)
            nordOben.push_back((w.oben + w.unten) / 2);
        if (w.text == "12 - Süd" && w.links > 650)
            suedOben.push_back((w.oben + w.unten) / 2);
    }
    ASSERT_EQ(nordOben.size(), 1u);
    ASSERT_EQ(suedOben.size(), 1u);
    EXPECT_NEAR(nordOben[0], 414 + 17.5, Toleranz);
    EXPECT_NEAR(suedOben[0], 469 + 17.5, Toleranz);
}

TEST_F(BaumansichtDruckTest, AusrichtungUndFussbandNachGroessterRunde)
{
    struct Fall {
        int runde;
        bool quer;
        int fuss; // top of the footer with the band asked for (10 mm) and present
    };
    for (const Fall& f : {Fall{8, false, 2570}, Fall{16, true, 1700}, Fall{32, true, 1800}}) {
        SCOPED_TRACE(f.runde);
        Baumbewerb neu;
        b.z.BewerbVerbindung = neu.z.BewerbVerbindung;
        QImage band(40, 10, QImage::Format_RGB32);
        band.fill(Qt::black);
        ASSERT_TRUE(band.save(QDir(b.z.Bewerbsverzeichnis).filePath("logo3.bmp"), "BMP"));
        b.z.Logo3Ausgeben = true;
        b.z.Logo3Hoehe = 10;
        neu.feld(0, f.runde, QStringLiteral("T"), 10);

        EXPECT_EQ(drucken(), 0);
        EXPECT_EQ(b.z.Hochformat, !f.quer);
        ASSERT_EQ(pp::Seitenzahl(pdf()), 1);
        EXPECT_EQ(pp::Seitenformate(pdf()).at(0).quer(), f.quer);
        EXPECT_NEAR(pp::Finden(pdf(), 1, "Seite 1").oben, f.fuss, Toleranz);
        if (f.runde == 32) {
            // The round of 32 fills the page: its last box reaches 1769, winner box 2475 .. 2840.
            const pp::Dokument d(pdf());
            erwarteKaesten(d, 1, "41 - T32 Max", {{150, 370 + 31 * 44}});
            EXPECT_NEAR(d.Finden(1, "1.").links, 2850, Toleranz);
        }
    }
}

// Portrait: blocks follow one another; a group that does not fit begins the next page with its caption.
TEST_F(BaumansichtDruckTest, GruppenFliessenUeberSeitenOhneZuTeilen)
{
    const int a = b.gruppe(QStringLiteral("Gruppe A"), 1);
    const int bb = b.gruppe(QStringLiteral("Gruppe B"), 2);
    const int c = b.gruppe(QStringLiteral("Gruppe C"), 3);
    const auto ida = b.feld(a, 8, QStringLiteral("A"), 10);
    b.rennen(a, 2, 3, 1, ida[0], ida[2]); // placement final for place 3, open
    b.feld(bb, 8, QStringLiteral("B"), 20);
    b.feld(c, 8, QStringLiteral("C"), 30);
    b.z.Gruppentabelle = {{a, "Gruppe A", 1, 0}, {bb, "Gruppe B", 2, 0}, {c, "Gruppe C", 3, 0}};
    b.z.AnzahlGruppenMitTeilnehmern = 3;

    drucken();
    ASSERT_EQ(pp::Seitenzahl(pdf()), 2);
    const pp::Dokument d(pdf());
    // Group A at 370 (height 724), its bracket for place 3 below it at 1094 (height 196); group B
    // 50 lower at 1340; group C (1290 + 704 > 2610 after B) on page 2.
    const pp::Wort kopfA = d.Finden(1, "Gruppe A");
    EXPECT_NEAR(kopfA.oben, 370, Toleranz);
    EXPECT_NEAR(kopfA.rechts, 1970, Toleranz);
    erwarteKaesten(d, 1, "10 - A1 Max", {{150, 370}, {1110, 1094}}); // the placement final in the final's column
    EXPECT_NEAR(d.Finden(1, "3.").oben, 1094 + 44 - 3, Toleranz);
    EXPECT_NEAR(d.Finden(1, "Gruppe B").oben, 1340, Toleranz);
    erwarteKaesten(d, 1, "27 - B8 Max", {{150, 1340 + 7 * 88}});
    EXPECT_EQ(d.Finden(1, "Gruppe C").seite, 0);
    EXPECT_NEAR(d.Finden(2, "Gruppe C").oben, 370, Toleranz);
    erwarteKaesten(d, 2, "30 - C1 Max", {{150, 370}});
    EXPECT_EQ(d.Finden(2, "Gruppe A").seite, 0);
    EXPECT_NEAR(d.Finden(2, "Seite 2").oben, 2670, Toleranz);
}

// Landscape: a placement bracket that does not fit begins a new page without its group's caption,
// its rounds in the columns of the main bracket's rounds of the same size.
TEST_F(BaumansichtDruckTest, PlatzierungsbaumAufNeuerSeiteOhneUeberschrift)
{
    const int a = b.gruppe(QStringLiteral("Gruppe A"), 1);
    const auto ida = b.feld(a, 16, QStringLiteral("A"), 10);
    b.baum(a, 9, 8, {ida[1], ida[3], ida[5], ida[7], ida[9], ida[11], ida[13], ida[15]});
    b.z.Gruppentabelle = {{a, "Gruppe A", 1, 0}};
    b.z.AnzahlGruppenMitTeilnehmern = 1;

    drucken();
    ASSERT_EQ(pp::Seitenzahl(pdf()), 2);
    const pp::Dokument d(pdf());
    EXPECT_NEAR(d.Finden(1, "Gruppe A").rechts, 2840, Toleranz);
    EXPECT_EQ(d.Finden(2, "Gruppe A").seite, 0);
    erwarteKaesten(d, 1, "11 - A2 Max", {{150, 370 + 66}});
    erwarteKaesten(d, 2, "11 - A2 Max", {{700, 370}});
    EXPECT_NEAR(d.Finden(2, "9.").links, 2350 + 550 - 90, Toleranz);
    EXPECT_NEAR(d.Finden(2, "10.").oben, 370 + 66 * 7 / 2 + 52, Toleranz);
}

TEST_F(BaumansichtDruckTest, VerkettetNachHochformatKopfseite)
{
    b.feld(0, 16, QStringLiteral("T"), 10);
    const QString ziel = QDir(b.z.Bewerbsverzeichnis).filePath("Gesamt.pdf");
    const PdfBox box = CreateBox(0, 0);
    SetStrProp(box, PdfDateiname, ziel);
    ASSERT_EQ(BeginDoc(box), 0);
    TextOut(box, 200, 200, QStringLiteral("Kopfseite"));
    PdfVerkettung v;
    v.anhaengen = true;
    v.dokument = box;
    v.seite = 1;
    b.z.Hochformat = true;

    EXPECT_EQ(BaumansichtDrucken(b.z, v), 2);
    EXPECT_EQ(v.seite, 2);
    EXPECT_FALSE(b.z.Hochformat);
    ASSERT_EQ(EndDoc(box), 0);
    FreeBox(box);
    const auto formate = pp::Seitenformate(ziel);
    ASSERT_EQ(formate.size(), 2u);
    EXPECT_FALSE(formate[0].quer());
    EXPECT_TRUE(formate[1].quer());
    EXPECT_EQ(pp::Finden(ziel, 2, "Seite 2").seite, 2);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(BaumansichtDruckTest, OhneRennenKeinRahmen)
{
    EXPECT_EQ(drucken(), 0);
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_FALSE(pp::Text(pdf()).contains("Seite"));
    EXPECT_TRUE(b.z.Hochformat);

    PdfVerkettung v;
    v.anhaengen = true;
    v.dokument = 4711;
    v.seite = 3;
    EXPECT_EQ(BaumansichtDrucken(b.z, v), 3);
    EXPECT_FALSE(v.abgebrochen);
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(BaumansichtDruckTest, LangeNamenWerdenKleinerOderGekuerzt)
{
    const int lang = b.laeufer(0, 12, QStringLiteral("Oberhollenzer-Vonstetten"), QStringLiteral("Maximiliane"));
    const int riesig = b.laeufer(0, 13, QString(120, QLatin1Char('W')), QStringLiteral("Eva"));
    b.rennen(0, 2, 1, 1, lang, riesig);

    drucken();
    const pp::Dokument d(pdf());
    // Portrait, final alone: boxes 150 .. 600.
    const pp::Wort ganz = d.Finden(1, "12 - Oberhollenzer-Vonstetten Maximiliane");
    ASSERT_EQ(ganz.seite, 1);
    EXPECT_LT(ganz.rechts, 600);
    EXPECT_LT(ganz.unten - ganz.oben, 30); // smaller than size 8
    bool gekuerzt = false;
    for (const pp::Wort& w : d.Zeilenstuecke(1))
        if (w.text.startsWith("13 - WWW")) {
            gekuerzt = true;
            EXPECT_TRUE(w.text.endsWith("...")) << w.text.toStdString();
            EXPECT_LT(w.rechts, 601);
        }
    EXPECT_TRUE(gekuerzt);
}

} // namespace
