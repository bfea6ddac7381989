/*
 * Prints the overall result document of a competition and reads the PDF back to check page count,
 * orientation, page numbers and text positions. GesamtlisteDrucken takes the chosen parts and a
 * set of printers, which run one after the other on a shared PdfVerkettung, so pages and numbering
 * carry on from part to part. The tests replace single printers by small stand-alone ones to
 * control page count, failure and call order. The last test covers the stored list header that
 * feeds the first page.
 */
#include "lists_ps/gesamtliste.h"
#include "lists_ps/listenkopf.h"
#include "lists_ps/pslistendruck.h"
#include "platform/meldung.h"
#include "tests/hilfe/pdfpruefung.h"
#include "tests/lists_ps/psbewerb.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pp = pdfpruefung;

namespace {

// Allowed difference when the height of a text on the page is compared with the expected one.
constexpr double Toleranz = 2.5;

// A bracket chart as the bracket printer draws it: landscape when its largest round is above 8.
Listendrucker baum(int seiten)
{
    return [seiten](Torvidazustand& z, PdfVerkettung& v) -> int32_t {
        // The orientation is put into z before the print begins and follows the stored heats: a
        // largest round of 16 gives landscape, 8 gives portrait. Tests change it by deleting
        // heats.
        const int runde = z.BewerbVerbindung->wert("select max(rundederletzten) from psheats").alsInt();
        z.Hochformat = runde <= 8;
        PdfDruck d(z, v);
        d.baumansicht = true;
        d.untertitel = QStringLiteral("Teilnehmer-Baum");
        if (!PdfDruckBeginnen(d, QStringLiteral("Baumansicht"), QStringLiteral("Baumansicht")))
            return PdfDruckAbbrechen(d);
        // Each page carries one text, Baum1, Baum2 and so on; a page or text that fails ends the
        // print through PdfDruckAbbrechen.
        for (int s = 0; s < seiten; ++s)
            if (!(PdfSeiteBeginnen(d)
                  && PdfFehlerPruefen(TextOut(d.box, 200, d.y, QStringLiteral("Baum%1").arg(s + 1)))))
                return PdfDruckAbbrechen(d);
        return PdfDruckBeenden(d);
    };
}

// A parallel slalom of 16 racers in one group, every heat of the main bracket decided, times stored.
class Gesamtliste : public ::testing::Test {
protected:
    Gesamtliste()
    {
        // Replaces the 4 that PSBewerb sets.
        b.z.Ausfahrenbisplatz = 2;
        const int g = b.gruppe("Damen", 1);
        std::vector<int> feld;
        for (int i = 0; i < 16; ++i)
            feld.push_back(b.tn(QStringLiteral("Läuferin%1").arg(i + 1, 2, 10, QLatin1Char('0')), g));
        // Rounds 16, 8, 4 and 2 give 8 + 4 + 2 + 1 = 15 heats. The first of each pair wins and
        // moves on in order, so round 8 pairs 01 with 03 and 05 with 07, and the final is 01
        // against 09, won by 01.
        for (int runde = 16; runde >= 2; runde /= 2) {
            std::vector<int> weiter;
            for (int r = 0; r < runde / 2; ++r) {
                const int t1 = feld[2 * r], t2 = feld[2 * r + 1];
                b.heat(g, runde, 1, r + 1, t1, t2, t1);
                // The winner is 0.2 seconds faster in both runs, for example 40.0 against 40.4 in
                // the first heat, so the times agree with the stored winner.
                for (int dg = 1; dg <= 2; ++dg) {
                    b.zeit(g, runde, 1, r + 1, dg, t1, 0, 20.0 + r);
                    b.zeit(g, runde, 1, r + 1, dg, t2, 0, 20.2 + r);
                }
                weiter.push_back(t1);
            }
            feld = weiter;
        }
        // The counters are a snapshot, so they are taken after the last row has been inserted.
        b.zaehlen();
        // A fixed clock keeps the printed document independent of the time of the test run.
        uhr = [] { return QDateTime(QDate(2024, 2, 17), QTime(14, 35)); };
    }
    void kopf(const Listenkopf& k) { ListenkopfSpeichern(b.v(), k); }
    bool drucken(const Gesamtlistenteile& teile, Gesamtlistendrucker drucker)
    {
        return GesamtlisteDrucken(b.z, teile, drucker, uhr);
    }
    Gesamtlistendrucker psDrucker(int baumseiten = 1)
    {
        // Just the bracket printer is exchanged; the other parts are printed by the functions
        // registered for "PS".
        Gesamtlistendrucker d = GesamtlistendruckerFuer("PS");
        d.baumansicht = baum(baumseiten);
        return d;
    }
    QString pdf() const { return b.datei("Ergebnisliste"); }

    PSBewerb b;
    PdfUhr uhr;
    Meldungsabfang abfang;
};

} // namespace

TEST_F(Gesamtliste, AllPartsRunOnWithPageNumbersAndOrientations)
{
    Listenkopf k{};
    k[0] = "Skiclub Hinterstoder";
    kopf(k);
    // The flags stand in the order header page, bracket, participants, pairings, ranking; the
    // shorter selections below rely on it.
    const Gesamtlistenteile alles{true, true, true, true, true};
    const Gesamtlistenteile da = GesamtlisteVerfuegbar(b.z);
    EXPECT_TRUE(da.listenkopf && da.baumansicht && da.teamliste && da.paarungsliste && da.rangliste);

    ASSERT_TRUE(drucken(alles, psDrucker(2)));
    // Header page, two landscape bracket pages, then participants, pairings and ranking in portrait.
    ASSERT_EQ(pp::Seitenzahl(pdf()), 6);
    EXPECT_EQ(pp::Info(pdf()).value("Title"), "Ergebnisliste Cup");
    const auto formate = pp::Seitenformate(pdf());
    const bool quer[] = {false, true, true, false, false, false};
    const char* untertitel[] = {"Veranstaltungsdaten", "Teilnehmer-Baum", "Teilnehmer-Baum",
                                "Teilnehmerliste",     "Paarungsliste",   "Rangliste"};
    const pp::Dokument doc(pdf());
    // Pages count from 1 in the document but from 0 in the arrays. The number printed on a page
    // must equal its place in the whole file, so participants start with "Seite 4" after one
    // header page and two bracket pages.
    for (int s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(formate[s - 1].quer(), quer[s - 1]);
        EXPECT_EQ(doc.Finden(s, QStringLiteral("Seite %1").arg(s)).seite, s);
        EXPECT_EQ(doc.Finden(s, untertitel[s - 1]).seite, s);
    }
    // After the print the state's group table holds the one group of the file, and no message was
    // shown.
    EXPECT_TRUE(b.z.Gruppentabelle.size() == 1 && b.z.Gruppentabelle[0].gruppenname == "Damen");
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(Gesamtliste, BracketFirstSetsTheFirstPageOrPortraitThroughout)
{
    const Gesamtlistenteile baumUndListe{false, true, true, false, false};
    ASSERT_TRUE(drucken(baumUndListe, psDrucker()));
    auto formate = pp::Seitenformate(pdf());
    ASSERT_EQ(formate.size(), 2u);
    EXPECT_TRUE(formate[0].quer());
    EXPECT_FALSE(formate[1].quer());
    // Without a header page the bracket takes number 1.
    EXPECT_EQ(pp::Dokument(pdf()).Finden(1, "Seite 1").seite, 1);

    // A largest round of 8: every page portrait.
    b.v().ausfuehren("delete from psheats where rundederletzten=16");
    // This print writes to the same file name, so the formats have to be read again afterwards.
    ASSERT_TRUE(drucken(baumUndListe, psDrucker()));
    formate = pp::Seitenformate(pdf());
    ASSERT_EQ(formate.size(), 2u);
    EXPECT_FALSE(formate[0].quer() || formate[1].quer());
}

TEST_F(Gesamtliste, HeaderPageShowsOnlyFilledLines)
{
    // Every entry not set here stays empty, and an empty entry gets neither label nor line.
    Listenkopf k{};
    k[6] = "1250";   // Höhendifferenz
    k[3] = " ";      // a blank is a value
    k[16] = "10:30"; // Startzeit
    kopf(k);
    ASSERT_TRUE(drucken({true, false, false, false, false}, psDrucker()));
    ASSERT_EQ(pp::Seitenzahl(pdf()), 1);
    const pp::Dokument doc(pdf());
    EXPECT_EQ(doc.Finden(1, "Veranstaltungsdaten").seite, 1);
    EXPECT_EQ(zeile(doc, 1, "Disziplin"), "Disziplin Parallel-Slalom");
    EXPECT_NEAR(doc.Finden(1, "Disziplin").oben, 370, Toleranz);
    // Event block empty (+20), course: Strecke and Höhendifferenz, officials empty (+20).
    EXPECT_NEAR(doc.Finden(1, "Strecke").oben, 440, Toleranz);
    EXPECT_EQ(zeile(doc, 1, "Höhendifferenz"), "Höhendifferenz 1250 m");
    EXPECT_NEAR(doc.Finden(1, "Höhendifferenz").oben, 490, Toleranz);
    EXPECT_EQ(zeile(doc, 1, "Startzeit"), "Startzeit 10:30");
    // The expected heights add up with 50 for a printed line and 20 for the end of a block: 370 +
    // 50 + 20 = 440 for Strecke, 440 + 50 = 490, then 490 + 50 + 20 + 20 = 580 for Startzeit.
    EXPECT_NEAR(doc.Finden(1, "Startzeit").oben, 580, Toleranz);
    EXPECT_NEAR(doc.Finden(1, "Seite 1").oben, 2670, Toleranz);
    // The heading "Veranstaltungsdaten" does not contain this word, so a hit could come only from
    // the label of the empty entry.
    EXPECT_FALSE(pp::Text(pdf()).contains("Veranstalter"));
}

TEST_F(Gesamtliste, AFailingPartLeavesNoDocument)
{
    bool weiter = false;
    // The bracket printer still succeeds, so there is already a page when the next part fails.
    Gesamtlistendrucker d = psDrucker();
    d.teamliste = [](Torvidazustand&, PdfVerkettung& v) -> int32_t {
        v.abgebrochen = true; // as a printer whose library call failed
        return 0;
    };
    // Must not be reached: the chain has to look at abgebrochen after each part, and weiter would
    // betray a call.
    d.paarungsliste = [&weiter](Torvidazustand&, PdfVerkettung& v) -> int32_t {
        weiter = true;
        return v.seite;
    };
    EXPECT_FALSE(drucken({false, true, true, true, false}, d));
    EXPECT_FALSE(weiter);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(Gesamtliste, NothingChosenStillWritesTheFile)
{
    // An empty selection counts as success, not as an error.
    ASSERT_TRUE(drucken({}, psDrucker()));
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST(GesamtlisteTeam, TeamPrintersAndTeamGroups)
{
    PSBewerb b;
    b.z.Bewerbsart = "Team";
    const int g = b.gruppe("Mixed", 1);
    // This group gets no team, while Mixed has one and a final with a stored winner, which is
    // enough for a ranking to be offered.
    b.gruppe("Ohne Teams", 2);
    b.v().ausfuehren("insert into teams (id_gruppe, teamname) values (?, 'Blitz')", {g});
    b.v().ausfuehren(
        "insert into teamaufstellung (id_gruppe, rundederletzten, umplatz, rennen, sieger) values (?, 2, 1, 1, 1)",
        {g});
    // The header has no filled entry, yet it is offered, because the stored row counts and not its
    // content.
    ListenkopfSpeichern(b.v(), Listenkopf{});
    EXPECT_TRUE(GesamtlisteVerfuegbar(b.z).rangliste);
    EXPECT_TRUE(GesamtlisteVerfuegbar(b.z).listenkopf);

    QStringList aufrufe;
    auto seite = [&aufrufe](const QString& name) {
        // The name is captured by value because the printer outlives this call; the list of calls
        // is captured by reference so that all four printers write to the same one.
        return [&aufrufe, name](Torvidazustand& z, PdfVerkettung& v) -> int32_t {
            aufrufe << name + ':' + z.Gruppentabelle.at(0).gruppenname;
            PdfDruck d(z, v);
            d.untertitel = name;
            if (!(PdfDruckBeginnen(d, name, name) && PdfSeiteBeginnen(d)))
                return PdfDruckAbbrechen(d);
            return PdfDruckBeenden(d);
        };
    };
    // The printers stand in the order bracket, team list, pairings, ranking, which is also the
    // order of the calls expected below.
    Gesamtlistendrucker d{seite("Baum"), seite("Teamliste"), seite("Paarung"), seite("Rang")};
    ASSERT_TRUE(GesamtlisteDrucken(b.z, {true, true, true, true, true}, d));
    EXPECT_EQ(aufrufe, (QStringList{"Baum:Mixed", "Teamliste:Mixed", "Paarung:Mixed", "Rang:Mixed"}));
    const QString pdf = b.datei("Ergebnisliste");
    // One header page and one page from each of the four printers.
    ASSERT_EQ(pp::Seitenzahl(pdf), 5);
    const pp::Dokument doc(pdf);
    EXPECT_EQ(zeile(doc, 1, "Disziplin"), "Disziplin Team-Bewerb");
    EXPECT_EQ(doc.Finden(5, "Seite 5").seite, 5);
    for (const auto& f : pp::Seitenformate(pdf))
        EXPECT_FALSE(f.quer());
}

TEST(Listenkopf, SaveReplacesTheRowOrNothing)
{
    PSBewerb b;
    Listenkopf k{};
    k[0] = "Sportunion's Au";
    ListenkopfSpeichern(b.v(), k);
    k[0] = "Zweiter";
    ListenkopfSpeichern(b.v(), k);
    // Two saves leave one row, so saving replaces instead of adding.
    EXPECT_EQ(ListenkopfZeilen(b.v()), 1);
    EXPECT_EQ((*ListenkopfLesen(b.v()))[0], "Zweiter");

    // An insert the file refuses takes the delete back with it.
    b.v().ausfuehren("create trigger nein before insert on listenkopf begin select raise(abort, 'gesperrt'); end");
    k[0] = "Dritter";
    EXPECT_THROW(ListenkopfSpeichern(b.v(), k), Datenbankfehler);
    EXPECT_EQ((*ListenkopfLesen(b.v()))[0], "Zweiter");

    b.v().ausfuehren("drop table listenkopf");
    // A file without the table is treated like one without a header: the count is 0 and nothing is
    // thrown.
    EXPECT_EQ(ListenkopfZeilen(b.v()), 0);
}
