#include "lists_ps/psrangliste.h"
#include "tests/lists_ps/psbewerb.h"

#include <gtest/gtest.h>

namespace {

// Eight racers without groups, places 1 to 4 raced out (Ausfahrenbisplatz 4): a round of 8 whose
// losers get 5, the main final and a dead heat in the final for place 3.
class Achterfeld : public ::testing::Test {
protected:
    Achterfeld()
    {
        for (const char* n : {"Hofer", "Berger", "Gruber", "Aigner", "Egger", "Fuchs", "Moser", "Wolf"})
            id[QString::fromLatin1(n)] = b.tn(QString::fromLatin1(n), 0, 0);
        b.heat(0, 8, 1, 1, id["Hofer"], id["Wolf"], id["Hofer"]);
        b.heat(0, 8, 1, 2, id["Berger"], id["Moser"], id["Berger"]);
        b.heat(0, 8, 1, 3, id["Gruber"], id["Fuchs"], id["Gruber"]);
        b.heat(0, 8, 1, 4, id["Aigner"], id["Egger"], id["Aigner"]);
        b.heat(0, 4, 1, 1, id["Hofer"], id["Gruber"], id["Hofer"]); // semifinals are not read
        b.heat(0, 4, 1, 2, id["Berger"], id["Aigner"], id["Berger"]);
        b.heat(0, 2, 1, 1, id["Hofer"], id["Berger"], id["Hofer"]);
        b.heat(0, 2, 3, 1, id["Gruber"], id["Aigner"], 999);
        b.heat(0, 1, 1, 1, id["Hofer"], -1, 0); // the row that receives the winner
    }
    // "place name" of entries 1 .. n.
    QStringList liste(int bisPlatz = 99, const QString& sortierung = "asc")
    {
        const int n = PSRanglisteErmitteln(b.z, Gruppeneintrag{}, bisPlatz, sortierung);
        QStringList l;
        for (int j = 1; j <= n; ++j)
            l << QString::number(b.z.Ranglistentabelle[j].platz) + ' '
                     + b.z.Ranglistentabelle[j].name.section(' ', 0, 0);
        return l;
    }
    PSBewerb b;
    QHash<QString, int> id;
};

} // namespace

TEST_F(Achterfeld, FinalsGivePlacesRoundLosersShareTheirPlace)
{
    EXPECT_EQ(liste(),
              (QStringList{"1 Hofer", "2 Berger", "3 Aigner", "3 Gruber", "5 Egger", "5 Fuchs", "5 Moser", "5 Wolf"}));
    const Ranglisteneintrag& erster = b.z.Ranglistentabelle[1];
    EXPECT_EQ(erster.schluessel, "001Hofer Max");
    EXPECT_EQ(erster.geschlecht, "M");
    EXPECT_EQ(erster.jahrgang, 1999);
    EXPECT_EQ(erster.verein, "SC Test");
    EXPECT_EQ(erster.verband, "OSV");
}

TEST_F(Achterfeld, LimitAndDirection)
{
    struct Fall {
        int bisPlatz;
        QString sortierung;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {3, "asc", {"1 Hofer", "2 Berger", "3 Aigner", "3 Gruber"}},
        {0, "asc", {}},
        {2, "desc", {"2 Berger", "1 Hofer"}},
        // any other word keeps the reading order: finals by umplatz, then the round of 8
        {5, "ASC", {"1 Hofer", "2 Berger", "3 Gruber", "3 Aigner", "5 Wolf", "5 Moser", "5 Fuchs", "5 Egger"}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(liste(f.bisPlatz, f.sortierung), f.erwartet) << f.bisPlatz << ' ' << f.sortierung.toStdString();
}

TEST_F(Achterfeld, NotStartedInThePlacingHeatOnlyDropsTheRacer)
{
    b.zeit(0, 2, 1, 1, 2, id["Berger"], 1, 0); // "NaS" in run 2 of the main final
    b.zeit(0, 8, 1, 1, 1, id["Hofer"], 1, 0);  // "NaS" in a heat Hofer won all the same
    EXPECT_EQ(liste(4), (QStringList{"1 Hofer", "3 Aigner", "3 Gruber"}));
}

TEST_F(Achterfeld, EntriesAboveTheCountKeepTheirContents)
{
    b.z.Ranglistentabelle.assign(33, Ranglisteneintrag{});
    b.z.Ranglistentabelle[5].name = "alt";
    EXPECT_EQ(PSRanglisteErmitteln(b.z, Gruppeneintrag{}, 2, "asc"), 2);
    EXPECT_EQ(b.z.Ranglistentabelle[5].name, "alt");
    EXPECT_EQ(b.z.Ranglistentabelle.size(), 33u);
}

TEST(PSRangliste, QualificationTimesOrderSharedPlacesAndGiveRowRanks)
{
    PSBewerb b;
    b.z.Auslosungnach = 2;
    b.z.Ausfahrenbisplatz = 2;
    const int g = b.gruppe("Damen", 1);
    const int a = b.tn("Adam", g, 30.00), c = b.tn("Christ", g, 31.00);
    const int e = b.tn("Ebner", g, 44.10), f = b.tn("Feik", g, 44.10), h = b.tn("Zorn", g, 20.06);
    const int x = b.tn("Xaver", g, 50.00);
    b.heat(g, 4, 1, 1, a, e, a);
    b.heat(g, 4, 1, 2, c, f, c);
    b.heat(g, 2, 1, 1, a, c, a);
    b.heat(g, 8, 1, 1, h, x, 0); // undecided: both take 5
    Gruppeneintrag gr;
    gr.id_gruppe = g;
    const int n = PSRanglisteErmitteln(b.z, gr, 99, "asc");
    ASSERT_EQ(n, 6);
    QStringList namen;
    for (int j = 1; j <= n; ++j)
        namen << b.z.Ranglistentabelle[j].name;
    EXPECT_EQ(namen, (QStringList{"Adam Max", "Christ Max", "Ebner Max", "Feik Max", "Zorn Max", "Xaver Max"}));
    // The time rounds to hundredths: 20,06 s is 2006, not 2005.
    EXPECT_EQ(b.z.Ranglistentabelle[5].schluessel, "005002006Zorn Max");
    EXPECT_EQ(PSRaengeAbleiten(b.z, n), (std::vector<int>{1, 2, 3, 3, 5, 6}));
    b.z.Auslosungnach = 1;
    EXPECT_EQ(PSRaengeAbleiten(b.z, n), (std::vector<int>{1, 2, 3, 3, 5, 5}));
}

TEST(PSRangliste, ProvisionalRankingWhileHeatsAreOpen)
{
    PSBewerb b;
    b.z.Ausfahrenbisplatz = 4;
    const int a = b.tn("Zander"), o = b.tn("Öller"), k = b.tn("adam"), d = b.tn("Dorn"), s = b.tn("Solo");
    b.heat(0, 16, 1, 1, a, o, 0);  // open: both get 9
    b.heat(0, 16, 1, 2, k, 0, k);  // a bye: the racer goes on, no place here
    b.heat(0, 16, 1, 3, 0, -1, 0); // nobody known
    b.heat(0, 2, 1, 1, d, -1, 0);  // final with one finalist known: 2
    b.heat(0, 2, 3, 1, s, -1, 0);  // final for place 3, one known: 4
    const int n = PSRanglisteErmitteln(b.z, Gruppeneintrag{}, 99, "asc");
    QStringList l;
    for (int j = 1; j <= n; ++j)
        l << QString::number(b.z.Ranglistentabelle[j].platz) + ' ' + b.z.Ranglistentabelle[j].name;
    // Keys compare by character code: capitals, then small letters, then umlauts.
    EXPECT_EQ(l, (QStringList{"2 Dorn Max", "4 Solo Max", "9 Zander Max", "9 Öller Max"}));
}
