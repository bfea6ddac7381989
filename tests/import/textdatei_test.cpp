/*
 * Checks the way from the bytes of a file to the value of one field. Bytes are decoded to text,
 * the text is cut into lines and the lines into fields, and field texts are read as numbers. The
 * heading line is then paired with the target columns. SpaltenAufloesen has to turn the paired
 * headings into column positions before Feldwert can read a line.
 */
#include "import/spaltenzuordnung.h"
#include "import/textdatei.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Textdatei, Windows1252UndUtf8MitUndOhneBomGebenDieselbenZeilen)
{
    // The dash and Œ are in Windows-1252 but not in Latin-1, so decoding as plain Latin-1 would
    // fail here.
    const QString text = QStringLiteral("Name;Jg;Sex\r\nMüller, Jürgen;1990;m\r\nWeiß – Œ;1991;w\r\n");
    const QByteArray utf8 = text.toUtf8();
    const QStringList erwartet{QStringLiteral("Name;Jg;Sex"), QStringLiteral("Müller, Jürgen;1990;m"),
                               QStringLiteral("Weiß – Œ;1991;w")};
    EXPECT_EQ(ZeilenTrennen(TextDekodieren(Cp1252Schreiben(text), true)), erwartet);
    EXPECT_EQ(ZeilenTrennen(TextDekodieren(utf8, true)), erwartet);
    // The mark must be removed; left in place it would stick to "Name" and that heading would no
    // longer match.
    EXPECT_EQ(ZeilenTrennen(TextDekodieren(QByteArray("\xEF\xBB\xBF") + utf8, true)), erwartet);
    // Without recognition UTF-8 stays what its bytes are in Windows-1252.
    EXPECT_EQ(TextDekodieren(QByteArray("M\xC3\xBC"), false), QStringLiteral("MÃ¼"));
    // One byte that is no UTF-8 makes the whole file Windows-1252.
    EXPECT_EQ(TextDekodieren(QByteArray("M\xC3\xBC \xFC"), true), QStringLiteral("MÃ¼ ü"));
}

// As soon as a CR occurs, a lone LF is a line break inside a cell, such as a name written over two
// lines, and must not split the record.
TEST(Textdatei, ZeilenEndenAnCrUndCrLfEinLfBleibtImFeld)
{
    EXPECT_EQ(ZeilenTrennen(QStringLiteral("a\rb\r\nc\nd\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c\nd")}));
    // An empty line in the middle stays as an entry and a last line without an ending still
    // counts, but an ending at the very end adds no further line.
    EXPECT_EQ(ZeilenTrennen(QStringLiteral("a\r\n\r\nletzte")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("letzte")}));
    EXPECT_TRUE(ZeilenTrennen(QString()).isEmpty());
}

TEST(Textdatei, OhneCrEndetDieZeileAmLf)
{
    // As LibreOffice and Linux programs write: no CR at all, so LF ends the line.
    EXPECT_EQ(ZeilenTrennen(QStringLiteral("Name;Jg;Sex\nBerg, Eva;1990;w\n\nletzte")),
              (QStringList{QStringLiteral("Name;Jg;Sex"), QStringLiteral("Berg, Eva;1990;w"), QString(),
                           QStringLiteral("letzte")}));
    // One CR anywhere: the file is from Windows and a lone LF stays in its cell.
    EXPECT_EQ(ZeilenTrennen(QStringLiteral("a\nb\r\nc")), (QStringList{QStringLiteral("a\nb"), QStringLiteral("c")}));
}

TEST(Textdatei, UtfSechzehnMitMarkeWirdGelesenAndereNullzeichenNicht)
{
    const QString text = QStringLiteral("Name\tJg\tSex\r\nMüller, Jürgen\t1990\tm\r\n");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (QChar c : text) {
        // Each 16-bit unit is split into two bytes: ü is 0x00FC, so it becomes FC 00 in le and 00
        // FC in be.
        const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
        le.append(lo).append(hi);
        be.append(hi).append(lo);
    }
    const QStringList erwartet{QStringLiteral("Name\tJg\tSex"), QStringLiteral("Müller, Jürgen\t1990\tm")};
    EXPECT_EQ(ZeilenTrennen(TextDekodieren(le, true)), erwartet);
    // The byte order mark decides even when recognition is switched off by the second argument.
    EXPECT_EQ(ZeilenTrennen(TextDekodieren(be, false)), erwartet);

    QTemporaryDir dir;
    const QString mitMarke = dir.filePath(QStringLiteral("unicode.txt"));
    const QString ohneMarke = dir.filePath(QStringLiteral("ohne.csv"));
    {
        // The block closes the file through the destructor of QFile, so that the data is written
        // out before it is read below.
        QFile f(mitMarke);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(le);
    }
    {
        QFile f(ohneMarke);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Dropping the two bytes of the mark leaves UTF-16 that nothing announces. Its zero bytes
        // are the sign by which the file is refused instead of being read as garbage.
        f.write(le.mid(2));
    }
    EXPECT_EQ(TextdateiLesen(mitMarke, true), erwartet);
    QString grund;
    EXPECT_EQ(TextdateiLesen(ohneMarke, true, &grund), std::nullopt);
    EXPECT_TRUE(grund.startsWith(QStringLiteral("Die Datei 'ohne.csv' enthält Null-Zeichen"))) << grund.toStdString();
}

TEST(Textdatei, TrennzeichenUndFelder)
{
    // Two semicolons stand against two tabs and the tab wins; the semicolons then stay inside the
    // three fields a;b, c;d and e.
    EXPECT_EQ(TrennzeichenBestimmen(QStringLiteral("a;b\tc;d\te")), Tabulator);
    EXPECT_EQ(FelderTrennen(QStringLiteral("a;b\tc;d\te"), Tabulator).size(), 3);
    EXPECT_EQ(TrennzeichenBestimmen(QStringLiteral("a;b;c")), QStringLiteral(";"));
    // Quotes mean nothing, blanks stay, empty fields count.
    EXPECT_EQ(FelderTrennen(QStringLiteral("\"a;b\"; c ;;"), QStringLiteral(";")),
              (QStringList{QStringLiteral("\"a"), QStringLiteral("b\""), QStringLiteral(" c "), QString(), QString()}));
    // Forty semicolons would make 41 fields; the third argument caps the number.
    EXPECT_EQ(FelderTrennen(QString(40, u';'), QStringLiteral(";"), MaxCsvFelder).size(), MaxCsvFelder);
}

TEST(Textdatei, ZahlenAusFeldern)
{
    const struct {
        const char* text;
        std::optional<double> zahl;
    } faelle[] = {{"12,50", 12.5},
                  {"12.5", 12.5},
                  {" 7 ", 7.0},
                  {"-3", -3.0},
                  {",5", 0.5},
                  {"", std::nullopt},
                  {"abc", std::nullopt},
                  {"1,2,3", std::nullopt},
                  {"19a5", std::nullopt},
                  {"1e5", std::nullopt},
                  {"---", std::nullopt},
                  {"+", std::nullopt}};
    for (const auto& f : faelle)
        EXPECT_EQ(ZahlAusFeld(QString::fromUtf8(f.text)), f.zahl) << f.text;
    EXPECT_EQ(GanzzahlAusFeld(QStringLiteral("1990")), 1990);
    // A fraction is refused here, not cut off or rounded.
    EXPECT_EQ(GanzzahlAusFeld(QStringLiteral("1990,5")), std::nullopt);
    // Only blanks are stripped: the tab at the end stops the trimming and stays, which
    // QString::trimmed would not do.
    EXPECT_EQ(LeerzeichenEntfernen(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_EQ(LeerzeichenEntfernen(QStringLiteral("   ")), QString());
}

// Shows each row as title=heading, so an unpaired row ends in a bare equals sign.
QStringList excel(const Spaltenzuordnung& z)
{
    QStringList r;
    for (const auto& zeile : z.zeilen)
        r << zeile.titel + QLatin1Char('=') + zeile.excel;
    return r;
}

TEST(Spaltenzuordnung, AutomatischePaarungNachUeberschriften)
{
    // Case is ignored for NAME, JG and SEX, but a leading blank prevents a match. "Jahr" is taken
    // as Jahrgang only if a heading reads exactly "Lauf 1"; other case or a trailing blank is not
    // enough. Of two headings that fit equally, like Name and NAME, the first is taken. Setzliste
    // is not found even under its own title and has to be paired by hand.
    const struct {
        const char* kopf;
        Ziel ziel;
        const char* erwartet;
    } faelle[] = {
        {"Name;Vorname;Jahrgang;Geschlecht", Ziel::Nachname, "Name"},
        {"Name;Vorname;Jahrgang;Geschlecht", Ziel::Vorname, "Vorname"},
        {"NAME;JG;SEX", Ziel::Nachname, "NAME"},
        {"NAME;JG;SEX", Ziel::Vorname, "NAME"}, // one name column serves both
        {"NAME;JG;SEX", Ziel::Jahrgang, "JG"},
        {"Nachname;Name;Vorname", Ziel::Nachname, "Nachname"},
        {"Jahr;Name;Geschlecht", Ziel::Jahrgang, ""},
        {"Jahr;Name;Geschlecht;Lauf 1", Ziel::Jahrgang, "Jahr"},
        {"Jahr;Name;Geschlecht;lauf 1", Ziel::Jahrgang, ""},
        {"Jahr;Name;Geschlecht;Lauf 1 ", Ziel::Jahrgang, ""},
        {" Name;Jg;Sex", Ziel::Nachname, ""},
        {"No;No.;Nr", Ziel::Startnummer, "No"},
        {"Nr;No.;x", Ziel::Startnummer, ""},
        {"Name;NAME;x", Ziel::Nachname, "Name"},
        {"a;Gesamt;Zeit", Ziel::Zeit, "Gesamt"},
        {"Verbandskürzel;a;b", Ziel::Verband, "Verbandskürzel"},
        {"Setzliste;Teamplatz;Platz im Team", Ziel::Setzliste, ""},
    };
    for (const auto& f : faelle) {
        const QStringList kopf = FelderTrennen(QString::fromUtf8(f.kopf), QStringLiteral(";"));
        EXPECT_EQ(AutomatischePaarung(f.ziel, kopf), QString::fromUtf8(f.erwartet)) << f.kopf;
    }
}

TEST(Spaltenzuordnung, ZeilenJeBewerbsartUndParameter)
{
    auto titel = [](const std::vector<Ziel>& ziele) {
        QStringList r;
        for (Ziel z : ziele)
            r << Zieltitel(z);
        return r.join(u',');
    };
    EXPECT_EQ(titel(TeilnehmerZiele(false, 1, 1)),
              "Gruppe,Code/DSV-Id,Nachname,Vorname,Geschlecht,Verein,Jahrgang,Verband/Nation,Punkte,Startnummer");
    // The ninth row is the seeding value: Punkte for 1, Zeit for 2, Setzliste for 3. With 0 it is
    // dropped, which leaves nine of the ten rows.
    EXPECT_EQ(TeilnehmerZiele(false, 2, 1).at(8), Ziel::Zeit);
    EXPECT_EQ(TeilnehmerZiele(false, 3, 1).at(8), Ziel::Setzliste);
    EXPECT_EQ(TeilnehmerZiele(false, 0, 1).size(), 9u);
    EXPECT_EQ(titel(TeilnehmerZiele(true, 2, 6)), "Gruppe,Team,Code/DSV-Id,Nachname,Vorname,Geschlecht,Verein,"
                                                  "Jahrgang,Verband/Nation,Punkte,Teamplatz,Platz im Team,Startnummer");
    EXPECT_EQ(TeilnehmerZiele(true, 1, 1).size(), 11u);
    EXPECT_EQ(NamenlistenZiele().size(), 8u);
}

TEST(Spaltenzuordnung, AufbauPflichtpruefungUndSpaltenpositionen)
{
    // Fewer than three fields give no pairing. In the last case the tab wins as separator, so the
    // semicolons do not count.
    EXPECT_FALSE(ZuordnungAufbauen(QString(), NamenlistenZiele()));
    EXPECT_FALSE(ZuordnungAufbauen(QStringLiteral("Name;Vorname"), NamenlistenZiele()));
    EXPECT_FALSE(ZuordnungAufbauen(QStringLiteral("Name\tJg;Sex;Punkte"), NamenlistenZiele())); // two fields

    std::optional<Spaltenzuordnung> z =
        ZuordnungAufbauen(QStringLiteral("Gruppe;Name;Jg;Sex;Verein;Punkte"), TeilnehmerZiele(false, 1, 1));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->trennzeichen, QStringLiteral(";"));
    EXPECT_EQ(excel(*z).join(u','), "Gruppe=Gruppe,Code/DSV-Id=,Nachname=Name,Vorname=Name,Geschlecht=Sex,"
                                    "Verein=Verein,Jahrgang=Jg,Verband/Nation=,Punkte=Punkte,Startnummer=");
    // nummer counts from 1, and 0 means that the target has no row in this pairing.
    EXPECT_EQ(z->nummer(Ziel::Punkte), 9);
    EXPECT_EQ(z->nummer(Ziel::Zeit), 0);

    // Names the targets that may stay unpaired. Code and Verband are unpaired here, so without it
    // the check would report them.
    auto optional = [](Ziel ziel) { return ziel == Ziel::Code || ziel == Ziel::Verband || ziel == Ziel::Startnummer; };
    EXPECT_EQ(FehlendeZuordnung(*z, optional), std::nullopt);
    // Index 6 is Jahrgang, which is not optional, so clearing it must produce the message.
    z->zeilen.at(6).excel.clear();
    EXPECT_EQ(FehlendeZuordnung(*z, optional),
              QStringLiteral("Der KandarelP-Spalte 'Jahrgang' ist noch keine Excel-Spalte zugeordnet"));

    // The save reads the heading line again; of two equal headings the later is the column.
    Spaltenzuordnung p = *ZuordnungAufbauen(QStringLiteral("Punkte;Name;Punkte;Sex"), NamenlistenZiele());
    // No value means success; only after this call does col hold the position, counted from 0.
    EXPECT_EQ(SpaltenAufloesen(p, QStringLiteral("Punkte;Name;Punkte;Sex")), std::nullopt);
    EXPECT_EQ(p.zeile(Ziel::Punkte)->col, 2);
    // The line ends before column 2, so Punkte is empty. It must not fall back to the "1" under
    // the first heading of the same name.
    const QStringList kurz{QStringLiteral("1"), QStringLiteral("Meier")};
    EXPECT_EQ(Feldwert(p, kurz, Ziel::Punkte), QString()); // a short line lacks it
    EXPECT_EQ(Feldwert(p, kurz, Ziel::Nachname), QStringLiteral("Meier"));
    EXPECT_EQ(Feldwert(p, kurz, Ziel::Jahrgang), QString()); // not paired

    // A paired column beyond the 31st cannot be read.
    QStringList breit;
    // The 33 fillers push "Name" to the 34th column. Pairing by heading still succeeds, and only
    // the resolving of positions reports the error.
    for (int i = 0; i < 33; ++i)
        breit << QStringLiteral("x%1").arg(i);
    breit << QStringLiteral("Name");
    Spaltenzuordnung b = *ZuordnungAufbauen(breit.join(u';'), NamenlistenZiele());
    EXPECT_TRUE(SpaltenAufloesen(b, breit.join(u';')));
}

} // namespace
