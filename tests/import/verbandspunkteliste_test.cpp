/*
 * Checks how a fixed-width points list is recognised, cut into entries and stored in the table
 * punkteliste. Lines built by datenzeile and schlusszeile go through gelesen, or in one test
 * through a real file, so the parser sees text that has been encoded and decoded as in an import.
 * VerbandslisteLesen turns them into a Verbandsliste, which the database tests hand to
 * VerbandslisteSpeichern. Those tests start from one old row, whose presence afterwards tells
 * whether the list was replaced or left alone.
 */
#include "import/verbandspunkteliste.h"
#include "tests/import/importhilfe.h"

namespace {

// A data line with its fields at their places (1-based positions).
QString datenzeile(const QString& code, const QString& nachname, const QString& vorname, const QString& jahrgang,
                   const QString& verein, const QString& verband, const QString& punkte, QChar geschlecht)
{
    // The blanks between the fields (6 to 10, 49 to 54, 104 and 105) stay as they are, since
    // setzen writes just the named columns.
    QString z(106, u' ');
    auto setzen = [&z](int pos, int laenge, const QString& text) {
        // Padding and cutting to exactly laenge characters keeps the line at 106; a longer or
        // shorter text would shift the fields behind it.
        z.replace(pos - 1, laenge, text.leftJustified(laenge, u' ', true));
    };
    setzen(1, 5, code);
    setzen(11, 20, nachname);
    setzen(31, 14, vorname);
    setzen(45, 4, jahrgang);
    setzen(55, 30, verein);
    setzen(85, 12, verband);
    // Points stand at the right edge of their column: "12.50" becomes two blanks and five
    // characters, at positions 99 to 103.
    setzen(97, 7, punkte.rightJustified(7));
    z[105] = geschlecht;
    return z;
}

QString schlusszeile(const QString& art, const QString& datum)
{
    // With a three-letter art the date starts at position 31, so both values sit where a data line
    // has surname and first name.
    return QString(10, u' ') + art + QString(17, u' ') + datum;
}

// The lines as the import reads them from a file in Windows-1252.
QStringList gelesen(const QStringList& zeilen)
{
    return ZeilenTrennen(TextDekodieren(Cp1252Schreiben(zeilen.join("\r\n")), false));
}

TEST(Verbandsliste, ZeileWirdNachStellenGeschnittenUndRepariert)
{
    // The surname as a program writing UTF-8 left it: "MÃ¼LLER" as read, one character longer.
    QString utf8Zeile = datenzeile("D1234", "MüLLER", " Anna ", "2008", "SC Ober'dorf", "BSV", "12.50", u'F');
    // The replacement comes after the padding, so the line grows to 107 characters and the fields
    // behind the surname move one place right. The sex letter is then at 107, and the expected
    // values below come out right only if the pair is repaired before the cutting.
    utf8Zeile.replace(QStringLiteral("ü"), QStringLiteral("Ã¼"));
    const Verbandsliste l = VerbandslisteLesen(gelesen({
        datenzeile("D1  X", "Huber", "Hans", "1990", "", "", "  5.00", u'M'),
        utf8Zeile,
        datenzeile("D9", "klein", "geschrieben", "1990", "", "", "1", u'm'),
        QStringLiteral("zu kurz F"),
        schlusszeile("LSV", "01.12.2024"),
    }));
    ASSERT_TRUE(l.istListe);
    EXPECT_EQ(l.art, QStringLiteral("LSV"));
    EXPECT_EQ(l.datum, QStringLiteral("01.12.2024"));
    // Two of the five lines become entries: the lower-case "m" at position 106, the short line and
    // the closing line give none.
    ASSERT_EQ(l.eintraege.size(), 2u);
    const Punktelisteneintrag& h = l.eintraege[0];
    // Blanks inside the code survive, while an empty club or association is read as "?".
    EXPECT_EQ(QStringList({h.code, h.nachname, h.vorname, h.jahrgang, h.verein, h.verband, h.geschlecht}),
              QStringList({"D1  X", "Huber", "Hans", "1990", "?", "?", "M"}));
    const Punktelisteneintrag& m = l.eintraege[1];
    // The first name loses its outer blanks and the letter F is turned into W. The points are
    // trimmed here, so the check does not depend on the padding of their column.
    EXPECT_EQ(QStringList({m.nachname, m.vorname, m.jahrgang, m.verein, m.verband, m.punkte.trimmed(), m.geschlecht}),
              QStringList({"MüLLER", "Anna", "2008", "SC Ober'dorf", "BSV", "12.50", "W"}));
    // The line number counts from 1 within the file; messages about a faulty line need it.
    EXPECT_EQ(m.zeile, 2);
}

TEST(Verbandsliste, DateiOhneCrHatLfZeilenenden)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("liste.txt"));
    // The bytes are written with a bare "\n", so the splitting has to work without any "\r" in the
    // file.
    TextdateiAnlegen(pfad, Cp1252Schreiben(datenzeile("D1", "Huber", "Hans", "1990", "", "", "5.00", u'M') + "\n"
                                           + datenzeile("D2", "Berg", "Eva", "1991", "", "", "6.00", u'F') + "\n"
                                           + schlusszeile("LSV", "01.12.2024") + "\n"));
    const std::optional<QStringList> zeilen = TextdateiLesen(pfad, false);
    ASSERT_TRUE(zeilen);
    const Verbandsliste l = VerbandslisteLesen(*zeilen);
    EXPECT_EQ(l.eintraege.size(), 2u);
    EXPECT_EQ(l.art + " " + l.datum, QStringLiteral("LSV 01.12.2024"));
}

TEST(Verbandsliste, Reparaturtabelle)
{
    EXPECT_EQ(Umlautreparatur(QStringLiteral("Ã¤Ã¶Ã¼ÃŸÃ„Ã–Ãœ")), QStringLiteral("äöüßÄÖÜ"));
    // The last "Ã" has no partner behind it, so this also covers the end of the text.
    EXPECT_EQ(Umlautreparatur(QStringLiteral("Ã©Ã")), QStringLiteral("Ã©Ã")); // other pairs pass
}

TEST(Verbandsliste, UtfAchtVorStelle106IstKeineListe)
{
    // Here the shifted line is the sole data line, so position 106 holds a blank instead of the
    // sex letter. In the first test an intact line came before the shifted one, and that file
    // counted as a list.
    QString z = datenzeile("D1", "Müller", "A", "1990", "", "", "1", u'M');
    z.replace(QStringLiteral("ü"), QStringLiteral("Ã¼"));
    EXPECT_FALSE(VerbandslisteLesen(gelesen({z, schlusszeile("DSV", "01.12.2024")})).istListe);
    EXPECT_FALSE(VerbandslisteLesen({}).istListe);
}

class Verbandslistenimport : public Importtest {
protected:
    void SetUp() override
    {
        // The row named ALT marks the old list: gone after a successful import, still there after
        // a refused one.
        ps();
        v->ausfuehren("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, punkte) "
                      "values ('NAM', ' ', 'ALT', 'Eva', 'W', 1990, 1)");
    }
};

TEST_F(Verbandslistenimport, ErsetztDieListeUndSchreibtDieKopfzeile)
{
    const Verbandsliste l = VerbandslisteLesen(gelesen(
        {datenzeile("D1", "O'Brien", "Sean", "1990", "", "", "12.5", u'M'), schlusszeile("DSV", "01.12.2024")}));
    const Importergebnis e = VerbandslisteSpeichern(*v, l);
    EXPECT_TRUE(e.fertig);
    EXPECT_EQ(e.titel, QStringLiteral("Liste importiert"));
    EXPECT_EQ(e.text, QStringLiteral("Aktiven-Punkteliste vom 01.12.2024 importiert"));
    // In rowid order the data row comes first and the header row last. That row has VER as
    // listenart, the list's art in code and its date in nachname. Its other text columns hold a
    // blank rather than null, since one null would make the whole joined text null. The code is
    // stored padded to five characters.
    EXPECT_EQ(spalte("select listenart || '|' || code || '|' || nachname || '|' || vorname || '|' || jahrgang || '|' "
                     "|| verein || '|' || punkte from punkteliste order by rowid"),
              (QStringList{"DSV|D1   |O'Brien|Sean|1990|?|12.5", "VER|DSV|01.12.2024| |0| |0.0"}));

    // The second import runs over the first one's rows; art LSV instead of DSV changes the wording
    // of the message.
    const Verbandsliste lsv = VerbandslisteLesen(
        gelesen({datenzeile("D1", "A", "B", "1990", "", "", "1", u'F'), schlusszeile("LSV", "01.12.2024")}));
    EXPECT_EQ(VerbandslisteSpeichern(*v, lsv).text, QStringLiteral("Schüler-Punkteliste vom 01.12.2024 importiert"));
}

TEST_F(Verbandslistenimport, FehlerhafteZeileOderDoppelterSchluesselLassenDieAlteListe)
{
    for (const QStringList& zeilen :
         {QStringList{datenzeile("D1", "A", "B", "1990", "", "", "1", u'M'),
                      datenzeile("D2", "C", "D", "19x0", "", "", "1", u'M'), schlusszeile("DSV", "01.12.2024")},
          QStringList{datenzeile("D1", "A", "B", "1990", "", "", "1", u'M'),
                      datenzeile("D2", "C", "D", "1990", "", "", "1,5", u'M'), schlusszeile("DSV", "01.12.2024")},
          QStringList{datenzeile("D1", "A", "B", "1990", "", "", "1", u'M'),
                      datenzeile("D1", "a", "b", "1991", "", "", "2", u'F'), schlusszeile("DSV", "01.12.2024")}}) {
        const Importergebnis e = VerbandslisteSpeichern(*v, VerbandslisteLesen(gelesen(zeilen)));
        EXPECT_FALSE(e.fertig);
        EXPECT_TRUE(e.text.startsWith("Zeile 2 (")) << e.text.toStdString();
        EXPECT_EQ(spalte("select nachname from punkteliste"), QStringList{"ALT"});
    }
    // A file that is no list is refused with its own text and title, and the old row stays.
    const Importergebnis keine = VerbandslisteSpeichern(*v, VerbandslisteLesen(gelesen({"kein Inhalt"})));
    EXPECT_EQ(keine.text, QStringLiteral("Die ausgewählte Datei ist keine DSV-Punkteliste!"));
    EXPECT_EQ(keine.titel, QStringLiteral("Import abgebrochen"));
    EXPECT_EQ(spalte("select nachname from punkteliste"), QStringList{"ALT"});
}

} // namespace
