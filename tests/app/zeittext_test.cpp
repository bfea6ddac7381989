/*
 * Checks the conversions between seconds and time text, and the text helpers beside them, against
 * tables of inputs and expected results. Where a message may appear, a Meldungsabfang collects it
 * so that the test can count and read it. The rounding to hundredths is also compared, over a long
 * run of values, with a second calculation made here from the printed decimal digits.
 */
#include "app/texthilfen.h"
#include "app/zeittext.h"
#include "platform/meldung.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(ZeitAlsText, TabelleUndRundungsgrenzen)
{
    // Rounding comes before the split into minutes: 59.994 is 5999 hundredths, but 59.996 becomes
    // 6000 and reads 1:00,00, not 60,00. Exactly 0 gives no text, while 0.004 gives 0,00.
    const struct {
        double sekunden;
        const char* text;
    } faelle[] = {
        {0, ""},
        {0.004, "0,00"},
        {5.5, "5,50"},
        {9.876, "9,88"},
        {12.345, "12,35"},
        {59.99, "59,99"},
        {59.994, "59,99"},
        {59.996, "1:00,00"},
        {60, "1:00,00"},
        {65.3, "1:05,30"},
        {119.999, "2:00,00"},
        {120, "2:00,00"},
        {125.456, "2:05,46"},
        {754.2, "12:34,20"},
        // values whose binary form lies just below the decimal half
        {59.995, "1:00,00"},
        {0.125, "0,13"},
        {1.005, "1,01"},
        {65.345, "1:05,35"},
        {0.005, "0,01"},
        {90, "1:30,00"},
        {150, "2:30,00"},
        {3599.995, "60:00,00"},
        // beyond 546 minutes the text is still right
        {32820.0, "547:00,00"},
        {36000.01, "600:00,01"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ZeitAlsText(f.sekunden).toStdString(), f.text) << f.sekunden;
}

TEST(ZeitAlsText, UnlesbareWerteOhneUeberlauf)
{
    // Stored values no time can have (1e309 reads back as infinity) show as none.
    const double unendlich = std::numeric_limits<double>::infinity();
    for (double w :
         {unendlich, -unendlich, std::numeric_limits<double>::quiet_NaN(), 1e35, -1e35, ZeitHoechstwert * 2}) {
        EXPECT_FALSE(ZeitLesbar(w)) << w;
        EXPECT_EQ(ZeitAlsText(w), QString()) << w;
    }
    EXPECT_TRUE(ZeitLesbar(ZeitHoechstwert));
    // The limit itself is still readable: 166666 minutes and 40 seconds are 10,000,000 seconds.
    EXPECT_EQ(ZeitAlsText(ZeitHoechstwert), "166666:40,00");
    // Typed, such a number is no time either.
    EXPECT_EQ(TextAlsZeit("99999999999", false), -1);
}

TEST(TextAlsZeit, GueltigeTexte)
{
    // Comma and point both count as the decimal sign, and seconds after a colon may exceed 59:
    // 1:75 is 60 + 75 = 135. Empty text is a valid 0.
    const struct {
        const char* text;
        double sekunden;
    } faelle[] = {
        {"", 0},           {"12,5", 12.5},       {"12.5", 12.5},    {"12,50", 12.5}, {"0,45", 0.45},
        {"1:05,30", 65.3}, {"1:5,3", 65.3},      {"1:05.3", 65.3},  {"2:00", 120},   {"1:75", 135},
        {"1:00", 60},      {"546:00", 546 * 60}, {"23.45 ", 23.45},
    };
    Meldungsabfang abfang;
    for (const auto& f : faelle)
        EXPECT_DOUBLE_EQ(TextAlsZeit(QString::fromUtf8(f.text), true), f.sekunden) << f.text;
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST(TextAlsZeit, UngueltigeTexteMitUndOhneMeldung)
{
    for (const char* text :
         {"1:0", "1:", ":30", "abc", "547:00", "1,2,3", "1:2:3", "12a", "-1", "-0,5", "1:-5.00", "-1:30"}) {
        // A fresh catcher per text keeps the count below at one. Without a message bad text gives
        // -1; with one it gives 0, the same number as an empty field.
        Meldungsabfang abfang;
        EXPECT_EQ(TextAlsZeit(QString::fromUtf8(text), false), -1) << text;
        EXPECT_TRUE(abfang.meldungen().empty());
        EXPECT_EQ(TextAlsZeit(QString::fromUtf8(text), true), 0) << text;
        ASSERT_EQ(abfang.meldungen().size(), 1u) << text;
        EXPECT_EQ(abfang.meldungen()[0].titel, QStringLiteral("KandarelP"));
        EXPECT_EQ(abfang.meldungen()[0].text,
                  QStringLiteral("Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben"));
        EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
    }
}

TEST(Texthilfen, EintragZuBuchstabe)
{
    // The second argument is the current index, -1 for none. With entry 1 already current, "h"
    // finds no other entry and gives nothing; two letters never match here.
    const QStringList eintraege{"Damen", "Herren", "Mixed"};
    EXPECT_EQ(EintragZuBuchstabe(eintraege, -1, "h"), 1);
    EXPECT_EQ(EintragZuBuchstabe(eintraege, -1, "M"), 2);
    EXPECT_EQ(EintragZuBuchstabe(eintraege, -1, "x"), std::nullopt);
    EXPECT_EQ(EintragZuBuchstabe(eintraege, -1, "he"), std::nullopt);
    EXPECT_EQ(EintragZuBuchstabe(eintraege, 1, "h"), std::nullopt);
    EXPECT_EQ(EintragZuBuchstabe({}, -1, "h"), std::nullopt);
    EXPECT_EQ(EintragZuBuchstabe({"Österreich", "Deutschland"}, -1, "ö"), 0);
}

TEST(Texthilfen, HochkommasUndTeilstrings)
{
    EXPECT_EQ(HochkommasVerdoppeln("O'Neill"), "O''Neill");
    EXPECT_EQ(HochkommasVerdoppeln("''"), "''''");
    EXPECT_EQ(HochkommasVerdoppeln("Huber"), "Huber");
    EXPECT_EQ(HochkommasVerdoppeln(""), "");

    // A vergleich of 1 ignores case, 0 does not. Overlapping hits count, so "aa" is found twice in
    // "aaa", and an empty teil gives -1.
    const struct {
        const char* text;
        const char* teil;
        int vergleich;
        int anzahl;
    } faelle[] = {
        {"1,5", ",", 1, 1},  {"1,5,2", ",", 1, 2}, {"1", ",", 1, 0},   {"", ",", 1, 0},
        {"aaa", "aa", 0, 2}, {"abc", "", 0, -1},   {"ABC", "b", 1, 1}, {"ABC", "b", 0, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(TeilstringZaehlen(f.text, f.teil, f.vergleich), f.anzahl) << f.text << " / " << f.teil;
}

// The quick rounding of ordinary values agrees with rounding the value's fifteen-digit decimal
// text half up, also right beside every half hundredth and far beyond a day.
TEST(Hundertstel, WieDerDezimaltext)
{
    // Takes positive values only, since the sign is dropped with the decimal point. For 12.345 the
    // digits are 123450000000000 and k is 1 + 2 - 14 = -11; dividing by 10^11 leaves 1234 and a
    // remainder of exactly half, so the result is 1235.
    const auto nachText = [](double s) {
        char puffer[40];
        std::snprintf(puffer, sizeof puffer, "%.14e", s);
        const std::string t(puffer);
        std::int64_t ziffern = 0;
        for (char c : t.substr(0, t.find('e')))
            if (c >= '0' && c <= '9')
                ziffern = ziffern * 10 + (c - '0');
        const int k = std::stoi(t.substr(t.find('e') + 1)) + 2 - 14; // hundredths = ziffern * 10^k
        if (k >= 0) {
            for (int i = 0; i < k; ++i)
                ziffern *= 10;
            return ziffern;
        }
        std::int64_t teiler = 1;
        for (int i = 0; i < -k; ++i)
            teiler *= 10;
        return ziffern / teiler + ((ziffern % teiler) * 2 >= teiler ? 1 : 0);
    };
    // A step of 7 still runs through every last digit of i, so i / 1000.0 also meets exact halves
    // such as 0.035. Adding 0.004999 lands just below a half, where rounding up would be wrong.
    for (int i = 0; i < 300000; i += 7) {
        for (const double s : {i / 100.0, i / 100.0 + 0.005, i / 1000.0, i * 0.37 + 0.004999, i * 0.0001}) {
            if (s == 0)
                continue;
            ASSERT_EQ(Hundertstel(s), nachText(s)) << s;
            ASSERT_EQ(Hundertstel(-s), -nachText(s)) << -s;
        }
    }
}
