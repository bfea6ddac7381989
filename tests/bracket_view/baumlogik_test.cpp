/*
 * Checks the calculations and database reads behind the bracket view without opening a window. The
 * geometry tests pass plain numbers and compare positions, widths and shortened texts. The data
 * tests let Baumbewerb write racers, teams and races row by row, then read them back as slot
 * texts, offered brackets, groups and rows. In those rows a slot of -1 is open and 0 is a bye, and
 * the tests rely on the two being kept apart.
 */
#include "bracket_view/baumdaten.h"
#include "bracket_view/baumgeometrie.h"
#include "tests/bracket_view/baumfixture.h"

#include <gtest/gtest.h>

namespace {

struct Feldfall {
    int runde, rennen, slot;
    const char* name; // nullptr: not drawn
    int schrift = 0, links = 0, oben = 0;
};

TEST(Baumgeometrie, NamensfeldDerSlots)
{
    // Columns lie 2400 units apart. Within a round the fields are evenly spaced and counted by
    // race and slot: race 16, slot 2 of the round of 32 is the 32nd field, so 75 + 31 * 255 =
    // 7980. A round of n has races 1 to n / 2, so race 5 in the round of 8 gives nothing, and
    // neither does race 0.
    const Feldfall faelle[] = {
        {32, 1, 1, "Baum001", 8, 150, 75},
        {32, 16, 2, "Baum032", 8, 150, 7980},
        {16, 1, 1, "Label001", 9, 2550, 173},
        {16, 8, 2, "Label016", 9, 2550, 7823},
        {8, 1, 1, "Label017", 9, 4950, 428},
        {8, 4, 2, "Label024", 9, 4950, 7568},
        {4, 2, 1, "Label027", 9, 7350, 5018},
        {2, 1, 1, "Label029", 9, 9750, 1958},
        {2, 1, 2, "Label030", 9, 9750, 6038},
        {1, 1, 1, "Label031", 9, 12150, 3998},
        {1, 3, 1, "Label031", 9, 12150, 3998}, // the winner row, whatever its race number
        {1, 1, 2, nullptr},
        {8, 5, 1, nullptr},
        {8, 0, 1, nullptr},
        {2, 2, 1, nullptr},
        {64, 1, 1, nullptr},
    };
    for (const Feldfall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.runde << "/" << f.rennen << "/" << f.slot);
        const auto feld = NamensfeldFuer(f.runde, f.rennen, f.slot);
        if (!f.name) {
            EXPECT_FALSE(feld);
            // An empty result has no field to compare, and reading through it would be undefined.
            continue;
        }
        ASSERT_TRUE(feld);
        EXPECT_EQ(feld->name, f.name);
        EXPECT_EQ(feld->schriftgroesse, f.schrift);
        EXPECT_EQ(feld->links, f.links);
        EXPECT_EQ(feld->oben, f.oben);
    }
}

TEST(Baumgeometrie, MaskenNachErsterRunde)
{
    struct Fall {
        std::optional<int> runde;
        bool masken;
        int breite, bild;
    };
    // No bracket at all, a round of 32 and an unknown round of 64 share the unmasked layout. Below
    // that, each halving of the first round widens the mask by one column of 2400 and moves the
    // picture 1200 to the left.
    const Fall faelle[] = {{std::nullopt, false, 0, 450}, {32, false, 0, 450},    {64, false, 0, 450},
                           {16, true, 2070, -950},        {8, true, 4470, -2150}, {4, true, 6870, -3350},
                           {2, true, 9270, -4550}};
    for (const Fall& f : faelle) {
        const Maskenlage l = MaskenlageFuer(f.runde);
        EXPECT_EQ(l.masken, f.masken) << f.runde.value_or(0);
        EXPECT_EQ(l.bildLinks, f.bild) << f.runde.value_or(0);
        // Without masks the two frame values have no meaning and are not compared.
        if (f.masken) {
            EXPECT_EQ(l.frame16aBreite, f.breite);
            EXPECT_EQ(l.frame16bLinks, f.breite);
        }
    }
}

TEST(Baumgeometrie, TextKuerzenSchneidetMitPunkten)
{
    // Every character 100 wide, "..." 300.
    const Textbreite breite = [](int, const QString& t) { return 100 * static_cast<int>(t.size()); };
    EXPECT_EQ(TextKuerzen(9, 1000, QStringLiteral("1234567890"), breite), "1234567890");  // exactly as wide
    // Eleven characters need 1100. Seven of them plus the dots make exactly 1000, so the cut comes
    // after the 7.
    EXPECT_EQ(TextKuerzen(9, 1000, QStringLiteral("12345 7890X"), breite), "12345 7..."); // 10 characters
    EXPECT_EQ(TextKuerzen(9, 800, QStringLiteral("12345 7890X"), breite), "12345...");
    EXPECT_EQ(TextKuerzen(9, 900, QStringLiteral("12345 7890X"), breite), "12345 ..."); // the blank remains
    // The dots alone are wider than this field, yet they are still returned.
    EXPECT_EQ(TextKuerzen(9, 200, QStringLiteral("abc"), breite), "...");
    // An empty text fits anywhere and gets no dots.
    EXPECT_EQ(TextKuerzen(9, 200, QString(), breite), "");
}

TEST(Baumgeometrie, RasterUndKastenDerPlatzierungsbaeume)
{
    const Baumraster r32 = RasterFuer(32);
    EXPECT_EQ(r32.p, 44);
    EXPECT_EQ(r32.kastenBreite(), 365);
    // Each round in the column of the main bracket's round of the same size.
    EXPECT_EQ(r32.spalteX(32), 150);
    // With 32 the columns are 465 apart, so the round of 2 lies at 150 + 4 * 465 = 2010. The
    // smaller brackets below use 550.
    EXPECT_EQ(r32.spalteX(16), 615);
    EXPECT_EQ(r32.spalteX(2), 2010);
    EXPECT_EQ(r32.spalteX(1), 2475);
    const Baumraster r16 = RasterFuer(16);
    EXPECT_EQ(r16.spalteX(8), 700);
    EXPECT_EQ(r16.spalteX(1), 2350);
    EXPECT_EQ(RasterFuer(4).spalteX(1), 1250);
    EXPECT_EQ(RasterFuer(2).spalteX(1), 700);

    // Main bracket of 32: round offsets 0, 22, 66, 154, 330, winner 682, block 1428.
    const int offsets[] = {0, 22, 66, 154, 330};
    // The offset is 22 * (2^k - 1): each box sits midway between the two that feed it.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(KastenOben(0, 44, k, 0), offsets[k]);
    // In the last column the two boxes are 44 * 16 = 704 apart. The winner stands halfway between
    // 330 and 1034, at 682.
    EXPECT_EQ(KastenOben(0, 44, 4, 1), 330 + 704);
    EXPECT_EQ(SiegerOben(0, 44, 32), 682);
    EXPECT_EQ(Blockhoehe(44, 32), 1428);
    EXPECT_EQ(Rundenzahl(32), 5);
    EXPECT_EQ(Rundenzahl(2), 1);
}

TEST(Baumdaten, Slottexte)
{
    Baumbewerb b;
    const int fuenf = b.laeufer(0, 5, QStringLiteral("Huber"), QStringLiteral("Anna"));
    const int fuenfzehn = b.laeufer(0, 15, QStringLiteral("Gruber"), QStringLiteral("Eva"));
    EXPECT_EQ(SlottextLesen(b.v(), false, -1), "");
    EXPECT_EQ(SlottextLesen(b.v(), false, 0), "        ---");
    EXPECT_EQ(SlottextLesen(b.v(), false, fuenf), "  5 - Huber Anna");
    // A one-digit number gets two leading blanks, a two-digit number none.
    EXPECT_EQ(SlottextLesen(b.v(), false, fuenfzehn), "15 - Gruber Eva");
    EXPECT_EQ(SlottextLesen(b.v(), false, 4711), ""); // an id without its row

    Baumbewerb t(true);
    const int team = t.laeufer(0, 3, QStringLiteral("Skiclub Nord"));
    EXPECT_EQ(SlottextLesen(t.v(), true, team), "  3 - Skiclub Nord");
}

TEST(Baumdaten, AngeboteneBaeumeEndenVorDemErstenLeeren)
{
    // The same rows are written once to the racer tables and once to the team tables, and both
    // must give the same offer.
    for (bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        Baumbewerb b(team);
        const int g = b.gruppe(QStringLiteral("Damen"), 1);
        const int andere = b.gruppe(QStringLiteral("Herren"), 2);
        const auto ids = b.feld(g, 8, QStringLiteral("D"));
        b.rennen(g, 2, 3, 1, ids[0], ids[1]); // place 3: final open, offered
        // Both slots are 0, so this bracket counts as empty and ends the list. Place 7 is left out
        // although it has racers.
        b.rennen(g, 2, 5, 1, 0, 0, 0);        // place 5: nobody in it
        b.rennen(g, 1, 5, 1, 0, 0);
        b.rennen(g, 2, 7, 1, ids[2], ids[3]);              // after an empty bracket: not offered
        b.rennen(andere, 2, 1, 1, ids[4], ids[5], ids[4]); // a decided final stays on offer
        b.rennen(andere, 1, 1, 1, ids[4], 0);
        EXPECT_EQ(BaeumeDerGruppe(b.v(), team, g), (std::vector<int>{1, 3}));
        EXPECT_EQ(BaeumeDerGruppe(b.v(), team, andere), (std::vector<int>{1}));
        // An unknown group gives an empty list, not an error.
        EXPECT_EQ(BaeumeDerGruppe(b.v(), team, 99), (std::vector<int>{}));
    }
}

TEST(Baumdaten, ZeilenUndGruppen)
{
    Baumbewerb b;
    const int herren = b.gruppe(QStringLiteral("Herren"), 2);
    const int damen = b.gruppe(QStringLiteral("Damen"), 1);
    // Its sort value of 0 would put it first, so a group wrongly kept would show at index 0.
    b.gruppe(QStringLiteral("Leer"), 0);
    b.feld(herren, 4, QStringLiteral("H"));
    b.feld(damen, 2, QStringLiteral("D"), 10);

    const auto gruppen = BaumgruppenLaden(b.v(), false);
    ASSERT_EQ(gruppen.size(), 2u); // the group without participants is not listed
    EXPECT_EQ(gruppen[0].gruppenname, "Damen");
    EXPECT_EQ(gruppen[1].id_gruppe, herren);

    const auto zeilen = BaumzeilenLesen(b.v(), false, herren, 1);
    // A bracket of 4 has two races in its first round and one final. Rows come with the larger
    // round first, then by race number.
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0].rundederletzten, 4);
    EXPECT_EQ(zeilen[1].rennen, 2);
    EXPECT_EQ(zeilen[2].rundederletzten, 2);
    EXPECT_EQ(zeilen[2].id1, -1);
    // Three rows of Herren and one of Damen.
    EXPECT_EQ(BaumzeilenLesen(b.v(), false, std::nullopt, 1).size(), 4u); // without group condition
    EXPECT_EQ(GroessteRunde(b.v(), false), 4);
    // The team table has no rows here, which gives 0.
    EXPECT_EQ(GroessteRunde(b.v(), true), 0);
}

} // namespace
