/*
 * Runs the points list queries without a screen: whether a list is there and what it is called,
 * its associations, the search key and the hits for a partly filled participant row. The fixture
 * opens a new competition file for each test, eintrag adds single list rows, and namen reduces a
 * search to the names found. A row of kind VER serves as the header; it supplies the title and
 * stays out of the hits.
 */
#include "participants/punktelistensuche.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Punkteliste : public ::testing::Test {
protected:
    void SetUp() override { v = Verbindung::oeffnen(TeamDateiAnlegen(dir.path())); }
    void eintrag(const QString& art, const QString& code, const QString& nachname, const QString& vorname,
                 const Wert& geschlecht, const Wert& jahrgang, const Wert& verein, const Wert& verband,
                 const Wert& punkte)
    {
        v->ausfuehren("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, verein, "
                      "verband, punkte) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {art, code, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte});
    }
    // The entries are picked for their edge cases: blanks around an association, an apostrophe, a
    // literal underscore and percent sign, and null club, association and points.
    void federationsliste()
    {
        eintrag("VER", "DSV", "01.10.2024", " ", " ", 0, " ", " ", 0.0);
        eintrag("DSV", "D1", "Müller", "Hans", "M", 1990, "SC Oberstdorf", " BSV ", 12.5);
        eintrag("DSV", "D2", "Mueller", "Anna", "W", 1992, Wert(), "SSV", 30.0);
        eintrag("DSV", "D3", "O'Brien", "Sean", "M", 1990, "SC Köln", "WSV", 9999.99);
        eintrag("DSV", "D4", "M_ller", "Ute", "W", 1991, "SC%", "BSV", 5.0);
        eintrag("DSV", "D5", "Meier", "Anna", "W", 1990, Wert(), Wert(), Wert());
    }
    QStringList namen(const Teilnehmerzeile& z, const QString& reihenfolge = SuchreihenfolgeNamen)
    {
        QStringList r;
        for (const Treffer& t : PunktelisteSuchen(*v, z, reihenfolge))
            r << t.name;
        return r;
    }

    // Declared before the connection and so destroyed after it, which lets v release the file
    // before the directory is deleted.
    QTemporaryDir dir;
    std::shared_ptr<Verbindung> v;
};

// Values left out stay empty and do not narrow the search.
Teilnehmerzeile zeile(const QString& nachname, const QString& vorname = {}, const QString& geschlecht = {},
                      const QString& jahrgang = {}, const QString& verein = {}, const QString& verband = {})
{
    Teilnehmerzeile z;
    z.nachname = nachname;
    z.vorname = vorname;
    z.geschlecht = geschlecht;
    z.jahrgang = jahrgang;
    z.verein = verein;
    z.verband = verband;
    z.tnid = NeueZeileKennung;
    return z;
}

} // namespace

TEST_F(Punkteliste, TitelNachListenart)
{
    EXPECT_FALSE(PunktelisteErkennen(*v).vorhanden);
    EXPECT_EQ(PunktelisteErkennen(*v).titel, "");

    // Entries without a VER header are still a list, but only the general title is possible.
    eintrag("NAM", "", "Huber", "Eva", "W", 1990, Wert(), Wert(), 9999.99);
    EXPECT_TRUE(PunktelisteErkennen(*v).vorhanden);
    EXPECT_EQ(PunktelisteErkennen(*v).titel, "Punkte- / Namenliste");

    const struct {
        const char* code;
        const char* titel;
    } koepfe[] = {{"LSV", "DSV-Schülerpunkteliste vom 15.11.2024"},
                  {"DSV", "DSV-Punkteliste vom 15.11.2024"},
                  {"FIS", "FIS-Punkteliste vom 15.11.2024"}};
    for (const auto& k : koepfe) {
        // Leaves one header at a time, and no entries: the header alone is enough for a list to
        // count as present.
        v->ausfuehren("delete from punkteliste");
        eintrag("VER", k.code, "15.11.2024", " ", " ", 0, " ", " ", 0.0);
        const Punktelisteninfo info = PunktelisteErkennen(*v);
        EXPECT_TRUE(info.vorhanden);
        EXPECT_EQ(info.titel, QString::fromUtf8(k.titel));
    }
}

TEST_F(Punkteliste, VerbaendeGetrimmtOhneLeere)
{
    federationsliste();
    // D1 stores " BSV " and D4 "BSV"; trimmed, they become one entry. The null of D5 adds none.
    EXPECT_EQ(PunktelistenVerbaende(*v), (QStringList{"BSV", "SSV", "WSV"}));
}

TEST_F(Punkteliste, Suchschluessel)
{
    // The key always has six parts and five bars, so a value cannot slide into its neighbour's
    // place. A year counts only with four digits, which is why 199 leaves its part empty.
    EXPECT_EQ(Suchschluessel(zeile("MEI")), "MEI|||||");
    EXPECT_EQ(Suchschluessel(zeile("")), "|||||");
    EXPECT_EQ(Suchschluessel(zeile("MEI", "A", "W", "199")), "MEI|A|W|||");
    EXPECT_EQ(Suchschluessel(zeile("MEI", "A", "W", "1990", "SC", "BSV")), "MEI|A|W|1990|SC|BSV");
}

TEST_F(Punkteliste, PraefixOhneRuecksichtAufGrossKleinAuchUmlaute)
{
    federationsliste();
    EXPECT_EQ(namen(zeile("")),
              (QStringList{"M_ller Ute", "Meier Anna", "Mueller Anna", "Müller Hans", "O'Brien Sean"}))
        << "every entry but the header row";
    EXPECT_EQ(namen(zeile("MÜL")), QStringList{"Müller Hans"});
    EXPECT_EQ(namen(zeile("mü")), QStringList{"Müller Hans"});
    EXPECT_EQ(namen(zeile("O'BRI")), QStringList{"O'Brien Sean"});
    EXPECT_EQ(namen(zeile("M", "ANNA")), (QStringList{"Meier Anna", "Mueller Anna"}));
    EXPECT_EQ(namen(zeile("M", "", "W", "1990")), QStringList{"Meier Anna"});
    EXPECT_EQ(namen(zeile("M", "", "", "199")), namen(zeile("M"))) << "a three-digit year does not count";
    EXPECT_EQ(namen(zeile("", "", "", "", "sc o")), QStringList{"Müller Hans"});
    // D1 is not found because its stored " BSV " begins with a blank, although the list of
    // associations shows it trimmed.
    EXPECT_EQ(namen(zeile("", "", "", "", "", "bsv")), QStringList{"M_ller Ute"})
        << "the stored text as it is, blanks included";
}

TEST_F(Punkteliste, ProzentUndUnterstrichGeltenWoertlich)
{
    federationsliste();
    // Read as SQL wildcards, "M_" would match every name starting with M, "%" every entry, and
    // "SC%" the other SC clubs as well.
    EXPECT_EQ(namen(zeile("M_")), QStringList{"M_ller Ute"});
    EXPECT_EQ(namen(zeile("%")), QStringList{});
    EXPECT_EQ(namen(zeile("", "", "", "", "SC%")), QStringList{"M_ller Ute"});
    EXPECT_EQ(namen(zeile("\\")), QStringList{});
}

TEST_F(Punkteliste, TrefferInhaltUndReihenfolge)
{
    federationsliste();
    const auto treffer = PunktelisteSuchen(*v, zeile("Müller"), SuchreihenfolgeNamen);
    ASSERT_EQ(treffer.size(), 1u);
    const Treffer& t = treffer[0];
    EXPECT_EQ(t.name, "Müller Hans");
    EXPECT_EQ(t.geschlecht, "M");
    EXPECT_EQ(t.jahrgang, "1990");
    EXPECT_EQ(t.punkte, "12,50");
    EXPECT_EQ(t.punktesort, "0012,50");
    EXPECT_EQ(t.code, "D1");
    // The hit carries the trimmed association, which matches the entries offered for choice.
    EXPECT_EQ(t.verband, "BSV");
    EXPECT_EQ(t.verein, "SC Oberstdorf");

    const auto ohne = PunktelisteSuchen(*v, zeile("Meier"), SuchreihenfolgeNamen);
    ASSERT_EQ(ohne.size(), 1u);
    EXPECT_EQ(ohne[0].punkte, "");
    EXPECT_EQ(ohne[0].verein, "");

    // Column 3 orders by points: the entry without any comes first, then 5, 12.5, 30 and 9999.99.
    EXPECT_EQ(namen(zeile(""), TrefferSortierung(3).reihenfolge),
              (QStringList{"Meier Anna", "M_ller Ute", "Müller Hans", "Mueller Anna", "O'Brien Sean"}));
    EXPECT_EQ(namen(zeile(""), TrefferSortierung(1).reihenfolge).first(), "M_ller Ute");
    // Column 5 has no order of its own. The search must still work with the empty text, and a
    // single hit keeps the check independent of the sequence.
    EXPECT_EQ(TrefferSortierung(5).reihenfolge, "");
    EXPECT_EQ(namen(zeile("MEIER"), TrefferSortierung(5).reihenfolge), QStringList{"Meier Anna"});
}
