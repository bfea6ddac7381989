/*
 * Tests the editing state behind the participant screens without opening a window: rows are
 * loaded, one is activated, and typed values go into that row. A row has a displayed points text
 * and a separate sort text, which can change at different moments. Removing a stored row records
 * its id, and loading again clears that record. The last test covers the points taken over from a
 * list entry and needs no rows.
 */
#include "participants/punktelistensuche.h"
#include "participants/teilnehmerbearbeitung.h"
#include "platform/meldung.h"

#include <gtest/gtest.h>

namespace {

// The id is 100 + n, so row 1T has id 101 and the tests can tell key and id apart. The name is
// joined as given, without capitals for the surname, which later shows whether a row was touched.
// The sort text is padded: 50,00 becomes 0050,00.
Teilnehmerzeile gespeichert(int n, const QString& nachname, const QString& vorname, const QString& punkte = {})
{
    Teilnehmerzeile z;
    z.schluessel = Zeilenschluessel(n);
    z.tnid = QString::number(100 + n);
    z.nachname = nachname;
    z.vorname = vorname;
    z.name = nachname + u' ' + vorname;
    z.punkte = punkte;
    z.punktesort = TextFormatieren(punkte, 2, 4);
    return z;
}

QStringList schluessel(const Teilnehmerbearbeitung& b)
{
    QStringList r;
    for (const Teilnehmerzeile& z : b.zeilen())
        r << z.schluessel;
    return r;
}

} // namespace

TEST(Teilnehmerbearbeitung, NeueZeilenEntfernenUndGeloeschte)
{
    Teilnehmerbearbeitung b;
    b.laden({gespeichert(1, "Meier", "Anna"), gespeichert(2, "Huber", "Eva")});
    EXPECT_EQ(b.aktiv(), "");
    b.setzen("Vorname", "Evi");
    EXPECT_EQ(b.zeile("2T")->vorname, "Eva") << "no active row: a change goes nowhere";
    EXPECT_FALSE(b.aktivieren("9T"));
    EXPECT_EQ(b.aktiv(), "");

    const QString neu = b.neueZeile();
    EXPECT_EQ(neu, "3T");
    EXPECT_TRUE(b.zeile(neu)->neu());
    EXPECT_EQ(b.zeile(neu)->name, "");
    ASSERT_TRUE(b.aktivieren(neu));
    b.aktiveEntfernen();
    EXPECT_EQ(b.aktiv(), "");
    EXPECT_TRUE(b.geloeschte().empty()) << "a row added on the screen leaves no trace";

    ASSERT_TRUE(b.aktivieren("1T"));
    b.aktiveEntfernen();
    EXPECT_EQ(b.geloeschte(), std::vector<int>{101});
    b.aktiveEntfernen(); // nothing active any more
    EXPECT_EQ(b.geloeschte(), std::vector<int>{101});
    EXPECT_EQ(b.neueZeile(), "4T") << "keys are never reused";
    EXPECT_EQ(schluessel(b), (QStringList{"2T", "4T"}));

    // Loading starts afresh: the removed ids are forgotten and the keys continue after the rows
    // loaded, here with 2T.
    b.laden({gespeichert(1, "Berger", "Tom")});
    EXPECT_TRUE(b.geloeschte().empty());
    EXPECT_EQ(b.neueZeile(), "2T");
}

TEST(Teilnehmerbearbeitung, GetippteAenderungenInDieAktiveZeile)
{
    Teilnehmerbearbeitung b(Teilnehmerschirm::PS, 1);
    b.laden({gespeichert(1, "Meier", "Anna", "10,00"), gespeichert(2, "Huber", "Eva", "20,00")});
    ASSERT_TRUE(b.aktivieren("2T"));
    b.nachnameSetzen("huber-roth");
    EXPECT_EQ(b.zeile("2T")->name, "HUBER-ROTH Eva");
    b.vornameSetzen("Evi");
    EXPECT_EQ(b.zeile("2T")->name, "HUBER-ROTH Evi");
    b.nachnameSetzen("");
    b.vornameSetzen("");
    EXPECT_EQ(b.zeile("2T")->name, "## neu ##");
    b.setzen("Verband", "BSV");
    b.punkteSetzen("7,5");
    EXPECT_EQ(b.zeile("2T")->verband, "BSV");
    EXPECT_EQ(b.zeile("2T")->punkte, "7,5");
    EXPECT_EQ(b.zeile("2T")->punktesort, "0007,50");
    EXPECT_EQ(b.zeile("1T")->name, "Meier Anna") << "the other row stays as loaded";
    EXPECT_EQ(b.zeile("1T")->punkte, "10,00");
}

TEST(Teilnehmerbearbeitung, PunktefeldVerlassenJeSchirmUndAuslosung)
{
    // Times on the PS screen sort by seconds: 1:5 is 60 + 5, hence 0065,00. Under modus 3 the PS
    // screen shows 2,5 rounded to 3 but still sorts it as 0002,50. The Team screen treats the text
    // as points even under modus 2 and 3.
    const struct {
        Teilnehmerschirm schirm;
        int modus;
        const char* getippt;
        bool gut;
        const char* punkte;
        const char* sort; // after leaving
    } faelle[] = {
        {Teilnehmerschirm::PS, 1, "12,5", true, "12,50", "0012,50"},
        {Teilnehmerschirm::PS, 4, "", true, "", ""},
        {Teilnehmerschirm::PS, 3, "2,5", true, "3", "0002,50"},
        {Teilnehmerschirm::Team, 3, "3", true, "3,00", "0003,00"},
        {Teilnehmerschirm::PS, 1, "1,2,5", true, "1,2,5", "1,2,5"},
        // Qualification times: the sort text waits for the field to be left.
        {Teilnehmerschirm::PS, 2, "62,35", true, "1:02,35", "0062,35"},
        {Teilnehmerschirm::PS, 2, "1:5", true, "1:05,00", "0065,00"},
        {Teilnehmerschirm::PS, 2, "0,00", true, "0,00", "0050,00"},
        {Teilnehmerschirm::PS, 2, "", false, "", "0,00"},
        {Teilnehmerschirm::PS, 2, "0", false, "0", "0,00"},
        {Teilnehmerschirm::Team, 2, "62,35", true, "62,35", "0062,35"},
    };
    for (const auto& f : faelle) {
        Teilnehmerbearbeitung b(f.schirm, f.modus);
        // With 50,00 loaded, a sort text of 0050,00 at the end shows that neither typing nor
        // leaving the field changed it.
        b.laden({gespeichert(1, "Meier", "Anna", "50,00")});
        ASSERT_TRUE(b.aktivieren("1T"));
        b.punkteSetzen(QString::fromUtf8(f.getippt));
        EXPECT_EQ(b.punkteVerlassen(), f.gut) << f.getippt << " " << f.modus;
        EXPECT_EQ(b.zeile("1T")->punkte, QString::fromUtf8(f.punkte)) << f.getippt << " " << f.modus;
        EXPECT_EQ(b.zeile("1T")->punktesort, QString::fromUtf8(f.sort)) << f.getippt << " " << f.modus;
    }

    Meldungsabfang abfang;
    Teilnehmerbearbeitung b(Teilnehmerschirm::PS, 2);
    b.laden({gespeichert(1, "Meier", "Anna", "50,00")});
    ASSERT_TRUE(b.aktivieren("1T"));
    // Leaving still returns true although a message appears: the text stays as typed and the sort
    // text keeps its loaded value. In the table above false comes only for an empty time or a
    // plain 0.
    b.punkteSetzen("1:2:3");
    EXPECT_TRUE(b.punkteVerlassen());
    ASSERT_EQ(abfang.meldungen().size(), 1u) << "an unreadable time is reported where it is read";
    EXPECT_EQ(b.zeile("1T")->punkte, "1:2:3");
    EXPECT_EQ(b.zeile("1T")->punktesort, "0050,00");
}

TEST(Teilnehmerbearbeitung, SortierenWieDieListeUndNeueAnsEnde)
{
    Teilnehmerbearbeitung b;
    b.laden({gespeichert(1, "müller", "B", "100"), gespeichert(2, "Moser", "A", "5"),
             gespeichert(3, "Maier", "C", "12,5"), gespeichert(4, "MÜLLER", "A", "5")});
    b.sortieren(7, false); // Nachname: German order, case ignored, equal texts in their order
    EXPECT_EQ(schluessel(b), (QStringList{"3T", "2T", "1T", "4T"}));
    // Descending order does not reverse equal rows: 1T stays ahead of 4T.
    b.sortieren(7, true);
    EXPECT_EQ(schluessel(b), (QStringList{"1T", "4T", "2T", "3T"}));
    // The sort texts are 0100,00, 0005,00, 0012,50 and 0005,00. 4T precedes 2T because the sort
    // before left them in that order. Compared as typed, 100 would come before 12,5 and 5.
    b.sortieren(11, false); // the sort text of the points column, not its text
    EXPECT_EQ(schluessel(b), (QStringList{"4T", "2T", "3T", "1T"}));
    b.neueZeile();
    EXPECT_EQ(schluessel(b).last(), "5T");
    b.sortieren(99, false);
    EXPECT_EQ(schluessel(b), (QStringList{"4T", "2T", "3T", "1T", "5T"}));
}

// 9999,99 stands for an entry without points. The Team screen turns it into 1000,00 and the PS
// screen keeps it. Under settings 2 and 3 the PS screen takes over nothing, since its field then
// holds a time or a placing.
TEST(Teilnehmerbearbeitung, PunkteEinesUebernommenenTreffers)
{
    Treffer t;
    t.punkte = "12,50";
    Treffer ohne;
    ohne.punkte = "9999,99";
    EXPECT_EQ(TrefferPunkte(t, Teilnehmerschirm::Team, 3), "12,50");
    EXPECT_EQ(TrefferPunkte(ohne, Teilnehmerschirm::Team, 1), "1000,00") << "a member without points counts 1000";
    EXPECT_EQ(TrefferPunkte(t, Teilnehmerschirm::PS, 1), "12,50");
    EXPECT_EQ(TrefferPunkte(ohne, Teilnehmerschirm::PS, 4), "9999,99");
    EXPECT_EQ(TrefferPunkte(t, Teilnehmerschirm::PS, 2), "");
    EXPECT_EQ(TrefferPunkte(t, Teilnehmerschirm::PS, 3), "");
}
