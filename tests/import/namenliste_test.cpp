/*
 * Runs the name list import on small CSV texts and compares its report and the rows left in
 * punkteliste. The fixture plants one old row, so a test can tell a replaced list from one left
 * alone. Refused lines cost only themselves, whereas a duplicate key, a missing compulsory column
 * or a run without a valid line keeps the old list whole.
 */
#include "import/namenliste.h"
#include "tests/import/importhilfe.h"

namespace {

class Namenliste : public Importtest {
protected:
    void SetUp() override
    {
        ps();
        // This row is the marker: a successful import removes it, a failed one must leave it
        // exactly as it is.
        v->ausfuehren("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, verein, "
                      "verband, punkte) values ('VER', 'DSV', '01.10.2024', ' ', ' ', 0, ' ', ' ', 0)");
    }
    // The pairing is built from the same lines that are imported, so a test varies only the CSV
    // text.
    Importergebnis importieren(const QStringList& zeilen)
    {
        return NamenlisteImportieren(*v, zuordnung(zeilen, NamenlistenZiele()), zeilen);
    }
    // Order by rowid gives the order of insertion, which lets the tests compare against the order
    // of the file.
    QStringList zeilen()
    {
        return zeilenText("select listenart, code, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte "
                          "from punkteliste order by rowid");
    }
};

// Ten data lines: four stored, five reported, and the last, which has no name, is neither counted
// nor reported. 1900 and 2030 pass while 1899 does not; D and Damen give W, but F is refused. A
// name without a comma fills both name fields, hence "Fehlt Fehlt".
TEST_F(Namenliste, ZeilenWerdenGeprueftGeschriebenUndBerichtet)
{
    const Importergebnis e = importieren(csv({
        "Code;Name;Jg;Sex;Verein;Verband;Punkte",
        "12345678901;Berg, Eva;1990;w;SC O'Hara;BAYERISCHERSV;12,50",
        ";\"Huber\nAnton\";2030;Herren;;;---",
        ";Kurz;1900;Damen;;;",
        ";Leer;1995;D;;;",
        ";Fehlt;;m;;;",
        ";Alt;1899;m;;;",
        ";Buchstabe;19a5;m;;;",
        ";Frau;1990;F;;;",
        ";Punkt;1990;m;;;abc",
        ";;1990;m;;;",
    }));
    EXPECT_TRUE(e.fertig);
    EXPECT_EQ(e.titel, QStringLiteral("Importieren Punkteliste aus EXCEL-(CSV)-Datei"));
    EXPECT_EQ(e.text, QStringLiteral("4 Namen importiert!\r\n") + QString(62, u'_')
                          + "\r\n\r\nFehlt Fehlt nicht importiert, da Jahrgang fehlt\r\n"
                            "Alt Alt nicht importiert, da ungültiger Jahrgang\r\n"
                            "Buchstabe Buchstabe nicht importiert, da Jahrgang nicht numerisch\r\n"
                            "Frau Frau nicht importiert, da ungültiges Geschlecht\r\n"
                            "Punkt Punkt nicht importiert, da ungültige Angabe der Punkte\r\n");
    // The old list (its header row too) is gone; codes and associations are cut to 10.
    EXPECT_EQ(zeilen(), (QStringList{
                            "NAM|1234567890|BERG|Eva|W|1990|SC O'Hara|BAYERISCHE|12.5",
                            "NAM| |HUBER|Anton|M|2030|null|null|9999.99",
                            "NAM| |KURZ|Kurz|M|1900|null|null|9999.99",
                            "NAM| |LEER|Leer|W|1995|null|null|9999.99",
                        }));
}

// With its own Vorname column the value is not trimmed, so " Eva " keeps its blanks, while the
// surname is still stored in capitals.
TEST_F(Namenliste, GetrennteNamensspaltenBleibenUngekuerztOhnePunkteSpalteGiltKeinWert)
{
    const Importergebnis e = importieren(csv({"Nachname;Vorname;Jahrgang;Geschlecht", "Maier; Eva ;1990;w"}));
    EXPECT_EQ(e.text, QStringLiteral("1 Namen importiert!"));
    EXPECT_EQ(zeilen(), QStringList{"NAM| |MAIER| Eva |W|1990|null|null|9999.99"});
}

TEST_F(Namenliste, FehlendePflichtspalteAendertNichts)
{
    const Importergebnis e = importieren(csv({"Name;Sex;Verein", "Berg, Eva;w;SC"}));
    EXPECT_FALSE(e.fertig);
    EXPECT_EQ(e.text, QStringLiteral("Der KandarelP-Spalte 'Jahrgang' ist noch keine Excel-Spalte zugeordnet"));
    EXPECT_EQ(anzahl("select count(*) from punkteliste"), 1);
}

// "berg" collides with the stored "BERG" although the years differ (1990 and 1992). The two rows
// written before it must vanish too.
TEST_F(Namenliste, EinDoppelterSchluesselMittenInDerDateiLaesstDieAlteListeStehen)
{
    const Importergebnis e = importieren(
        csv({"Name;Vorname;Jg;Sex", "Berg;Eva;1990;w", "Meier;Udo;1991;m", "berg;Eva;1992;w", "Zorn;Ute;1993;w"}));
    EXPECT_FALSE(e.fertig);
    EXPECT_EQ(e.titel, QStringLiteral("Import nicht möglich"));
    EXPECT_TRUE(e.text.startsWith("Der Teilnehmer berg Eva kann nicht importiert werden (fehlerhafter Satz in der "
                                  "Import-Datei)\r\n"));
    EXPECT_EQ(zeilen(), QStringList{"VER|DSV|01.10.2024| | |0| | |0"});
}

TEST_F(Namenliste, LangeDateienMeldenIhrenFortschritt)
{
    QStringList datei{"Name;Jg;Sex"};
    for (int i = 0; i < 1000; ++i)
        datei << QStringLiteral("N%1, V;1990;m").arg(i);
    std::vector<std::pair<int, int>> schritte;
    const QStringList zeilen = csv(datei);
    NamenlisteImportieren(*v, zuordnung(zeilen, NamenlistenZiele()), zeilen,
                          [&](int erledigt, int gesamt) { schritte.emplace_back(erledigt, gesamt); });
    // Progress comes after each 500 data lines; the total of 1000 leaves out the heading.
    EXPECT_EQ(schritte, (std::vector<std::pair<int, int>>{{500, 1000}, {1000, 1000}}));
    EXPECT_EQ(anzahl("select count(*) from punkteliste"), 1000);
}

TEST_F(Namenliste, OhneEineGueltigeZeileBleibtDieAlteListe)
{
    // Two ways to have nothing to store: a heading alone, and lines that are all refused (year
    // 19a0, empty sex).
    for (const QStringList& datei :
         {QStringList{"Name;Jg;Sex"}, QStringList{"Name;Jg;Sex", "A, b;19a0;m", "C, d;1990;"}}) {
        const Importergebnis e = importieren(csv(datei));
        EXPECT_FALSE(e.fertig);
        EXPECT_TRUE(e.text.startsWith("0 Namen importiert!\r\nDie bisherige Punkteliste bleibt unverändert."))
            << e.text.toStdString();
        EXPECT_EQ(zeilen(), QStringList{"VER|DSV|01.10.2024| | |0| | |0"});
    }
}

} // namespace
