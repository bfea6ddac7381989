#include "app/zeittext.h"
#include "timing_team/teamwertung.h"

#include <gtest/gtest.h>

namespace {

using Paar = std::array<Laeuferwerte, 2>;

Laeuferwerte dame(double zeit, int punkt) { return {zeit, punkt, 1, 0}; }
Laeuferwerte herr(double zeit, int punkt) { return {zeit, punkt, 2, 0}; }
Laeuferwerte aus(int code = ErgNaS) { return {0, 0, 2, code}; }

// Four pairs: two women's, two men's, each won by the faster racer.
std::vector<Paar> rennen(std::array<double, 4> links, std::array<double, 4> rechts)
{
    std::vector<Paar> p;
    for (size_t k = 0; k < 4; ++k) {
        const int a = links[k] < rechts[k] || links[k] == rechts[k];
        const int b = rechts[k] < links[k] || links[k] == rechts[k];
        p.push_back(k < 2 ? Paar{dame(links[k], a), dame(rechts[k], b)} : Paar{herr(links[k], a), herr(rechts[k], b)});
    }
    return p;
}

struct Fall {
    const char* name;
    std::vector<Paar> paare;
    int punktgleichheit;
    double penalty;
    QString punkte;
    double zeit1, zeit2;
    int sieger;
};

} // namespace

TEST(Teamwertung, SiegerNachPunktenZeitenUndPaarsummen)
{
    const Fall faelle[] = {
        // Team 1 wins three pairs but its best woman and best man are slower together.
        {"3:1 trotz schlechterer Teamzeit", rennen({45, 46, 40, 50}, {46, 47, 41, 30}), 1, 0, "3  :  1", 85, 76, 1},
        // Team times are compared to the hundredth, as recorded: 102.376 and 102.38 are equal, so the
        // pair sums decide.
        {"Teamzeit auf Hundertstel verglichen", rennen({50, 61, 52.376, 70}, {51, 50, 52.38, 69}), 1, 0, "2  :  2",
         233.376, 222.38, 2},
        // Sums that differ only by binary noise (175.85000000000002 against 175.85): no winner.
        {"Punktgleichheit 2, gleiche Summe mit Rundungsrauschen",
         rennen({42.95, 42.49, 44.52, 45.89}, {42.49, 42.95, 45.89, 44.52}), 2, 0, "2  :  2", 175.85, 175.85, 0},
        // Best woman plus best man 42.76 + 47.54 against 43.02 + 47.28, both 90.30: the pair sums decide.
        {"Punktgleichheit 1, gleiche Bestzeiten mit Rundungsrauschen",
         rennen({42.76, 44, 47.54, 49}, {43.02, 43.5, 47.28, 49.4}), 1, 0, "2  :  2", 183.3, 183.2, 2},
        {"Punktgleichheit 2: Summe", rennen({40, 41, 42, 43}, {41, 40, 43, 42.5}), 2, 0, "2  :  2", 166, 166.5, 1},
        // Equal points, equal best-of sums: the sums of the pairs both racers finished decide.
        {"Paarsummen entscheiden", rennen({40, 60, 30, 50}, {41, 58, 29, 51}), 1, 0, "2  :  2", 180, 179, 2},
        {"Paarsummen gleich: kein Sieger", rennen({40, 60, 30, 50}, {41, 59, 29, 51}), 1, 0, "2  :  2", 180, 180, 0},
        {"Punktgleichheit 2, alles gleich: kein Sieger", rennen({40, 41, 42, 43}, {41, 40, 43, 42}), 2, 0, "2  :  2",
         166, 166, 0},
        {"alle draußen", std::vector<Paar>(4, Paar{aus(ErgDis), aus(ErgNiZ)}), 1, 0, "4  :  4", 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Rennwertung w = RennenWerten(f.paare, f.punktgleichheit, f.penalty);
        EXPECT_TRUE(w.komplett);
        EXPECT_EQ(w.punktetext(), f.punkte);
        EXPECT_NEAR(w.teamzeit1, f.zeit1, 1e-9);
        EXPECT_NEAR(w.teamzeit2, f.zeit2, 1e-9);
        EXPECT_EQ(w.siegerSeite, f.sieger);
    }
    EXPECT_EQ(AufHundertstel(102.376), 102.38);
}

TEST(Teamwertung, Paarergebnisse)
{
    const struct {
        Paar paar;
        QString text;
    } faelle[] = {
        {{herr(40, 1), herr(41, 0)}, "1  :  0"},
        {{herr(40, 1), herr(40, 1)}, "1  :  1"},
        {{aus(ErgNaS), aus(ErgDis)}, "1  :  1"},
        {{aus(ErgNaS), herr(0, 0)}, ""},  // opponent has no result yet
        {{herr(40, 0), herr(41, 0)}, ""}, // times without stored points decide nothing
        {Paar{Laeuferwerte{0, 0, 2, ErgEinsNull}, Laeuferwerte{0, 0, 2, ErgEinsNull}},
         ""}, // the stored points decide, not the code
    };
    for (const auto& f : faelle) {
        const Rennwertung w = RennenWerten({f.paar}, 1, 0);
        EXPECT_EQ(w.paare.at(0).text, f.text);
        EXPECT_EQ(w.paare.at(0).entschieden, !f.text.isEmpty());
        EXPECT_EQ(w.komplett, !f.text.isEmpty());
    }
}

TEST(Teamwertung, Teamzeiten)
{
    // Best-of: women 45.10 and 46.00, men 40.00 and 41.50 give 85.10; a team whose only woman is out
    // has its best man's time alone.
    std::vector<Paar> p{{dame(45.10, 1), aus()},
                        {dame(46.00, 1), herr(47, 0)},
                        {herr(40, 1), herr(42, 0)},
                        {herr(41.5, 1), herr(43, 0)}};
    Rennwertung w = RennenWerten(p, 1, 0);
    EXPECT_NEAR(w.teamzeit1, 85.10, 1e-9);
    EXPECT_NEAR(w.teamzeit2, 42, 1e-9);
    EXPECT_EQ(w.siegerSeite, 1);

    // Sums with penalty 0.50: the racer without a time is charged the opponent's time plus it.
    w = RennenWerten({{herr(40, 1), aus()}, {aus(), aus()}, {herr(0, 0), herr(30, 0)}}, 2, 0.5);
    EXPECT_NEAR(w.teamzeit1, 40 + 30.5, 1e-9);
    EXPECT_NEAR(w.teamzeit2, 40.5 + 30, 1e-9);
    EXPECT_FALSE(w.komplett);
    EXPECT_EQ(w.siegerSeite, 0);

    // Equal points, one team without any counted time: 0 is the lower team time.
    w = RennenWerten({{aus(), herr(40, 1)}, {Laeuferwerte{0, 1, 2, ErgEinsNull}, Laeuferwerte{0, 0, 2, ErgEinsNull}}},
                     1, 0);
    EXPECT_EQ(w.siegerSeite, 1);
}

TEST(Teamwertung, PaarpunktRegeln)
{
    EXPECT_EQ(PaarpunktRegel(40, 41, false), (Paarpunkte{1, 0}));
    EXPECT_EQ(PaarpunktRegel(41, 40, false), (Paarpunkte{0, 1}));
    EXPECT_EQ(PaarpunktRegel(40, 40, false), (Paarpunkte{1, 1}));
    EXPECT_EQ(PaarpunktRegel(40, 0, false), (Paarpunkte{0, 0}));
    EXPECT_EQ(PaarpunktRegel(40, 0, true), (Paarpunkte{1, 0}));
    EXPECT_EQ(PaarpunktRegel(0, 0, true), (Paarpunkte{0, 0}));

    // A device time stored second.
    // A typed 1:08,04 (68.03999...) against a stored 68.04 is an equal time.
    EXPECT_EQ(PaarpunktRegel(60.0 + 8.04, 68.04, false), (Paarpunkte{1, 1}));
    EXPECT_EQ(PaarpunktRegel(68.04, 68.05, false), (Paarpunkte{1, 0}));

    EXPECT_EQ(GeraetezeitPunkt(false, 0, 0, 40), (Geraetezeitpunkt{0, false}));
    EXPECT_EQ(GeraetezeitPunkt(true, ErgNiZ, 0, 40), (Geraetezeitpunkt{1, false}));
    EXPECT_EQ(GeraetezeitPunkt(true, ErgEinsNull, 0, 40), (Geraetezeitpunkt{0, false}));
    EXPECT_EQ(GeraetezeitPunkt(true, 0, 41, 40), (Geraetezeitpunkt{1, false}));
    EXPECT_EQ(GeraetezeitPunkt(true, 0, 40, 40), (Geraetezeitpunkt{1, true}));
    EXPECT_EQ(GeraetezeitPunkt(true, 0, 39.99, 40), (Geraetezeitpunkt{0, true}));
}

// A device time against the stored one counts to the hundredth, like every pair comparison, so
// the noise of binary fractions never hands out a point.
TEST(Teamwertung, GeraetezeitPunktInHundertsteln)
{
    const struct {
        double gegner, zeit;
        Geraetezeitpunkt punkt;
    } faelle[] = {
        {27.15, 27.145, {1, true}},      // 27,145 is 27,15 as stored and shown
        {27.15, 27.1549, {1, true}},     // the same hundredth
        {68.04, 60.0 + 8.04, {1, true}}, // a typed 1:08,04 is 68.03999...
        {27.14, 27.145, {0, true}},      // 27,14 against 27,15
        {27.16, 27.1549, {1, false}},    // 27,16 against 27,15
        {0.004, 27.15, {0, false}},      // no time of the opponent's to the hundredth
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GeraetezeitPunkt(true, 0, f.gegner, f.zeit), f.punkt) << f.gegner << " " << f.zeit;
}
