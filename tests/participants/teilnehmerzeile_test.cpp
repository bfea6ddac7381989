/*
 * Checks the pure functions behind a participant row: name casing, number formatting and parsing,
 * the filter for typed characters and the row limit. The functions take their input as arguments
 * and the cases share no state, so the tests can run in any order. Most tests walk a table of
 * inputs and expected outputs and stream the input into the failure message, so a failing row can
 * be told from its neighbours.
 */
#include "participants/teilnehmerzeile.h"
#include "platform/datenbank.h"
#include "platform/zeichenfilter.h"

#include <gtest/gtest.h>

TEST(Teilnehmerzeile, VornameGrossschreiben)
{
    // Space, hyphen, dot and comma start a new word; an apostrophe does not, so "o'neil" becomes
    // "O'neil". Letters after the first keep their case, hence "hANS" gives "HANS".
    const struct {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"anna-lena maria", "Anna-Lena Maria"}, {"jean.paul", "Jean.Paul"}, {"hANS", "HANS"}, {"o'neil", "O'neil"},
        {"max,moritz", "Max,Moritz"},           {"ärne", "Ärne"},           {"", ""}};
    for (const auto& f : faelle)
        EXPECT_EQ(VornameGrossschreiben(QString::fromUtf8(f.ein)), QString::fromUtf8(f.aus)) << f.ein;
}

TEST(Teilnehmerzeile, AnzeigenameMitNachnameInGrossbuchstaben)
{
    EXPECT_EQ(Anzeigename("müller", "Hans"), "MÜLLER Hans");
    // The ß stays as it is instead of growing to SS, and the separating blank stays even without a
    // first name.
    EXPECT_EQ(Anzeigename("Strauß", ""), "STRAUß ");
    EXPECT_EQ(Anzeigename("", "Anna"), " Anna");
    EXPECT_EQ(Anzeigename("", ""), "## neu ##");
}

TEST(Teilnehmerzeile, ZahlenFormatierenWieGetipptOderGespeichert)
{
    // The last argument is the least number of digits before the comma: "12,5" with 2 and 4 gives
    // "0012,50", while "12345,6" is not cut. Text that is no number comes back unchanged.
    const struct {
        const char* text;
        int nachkomma, stellen;
        const char* aus;
    } texte[] = {{"12,5", 2, 1, "12,50"},   {"7", 2, 1, "7,00"},          {"12,5", 2, 4, "0012,50"}, {"3", 0, 1, "3"},
                 {"2,5", 0, 1, "3"},        {"1,2,5", 2, 1, "1,2,5"},     {",", 2, 1, ","},          {"", 2, 4, ""},
                 {"12,345", 2, 1, "12,35"}, {"12345,6", 2, 4, "12345,60"}};
    for (const auto& t : texte)
        EXPECT_EQ(TextFormatieren(t.text, t.nachkomma, t.stellen), t.aus) << t.text;

    // Zero depends on the mode: "0,00" in mode 1, empty in modes 2 and 4. Mode 2 splits off
    // minutes from 60 on, so 65.3 shows as "1:05,30".
    const struct {
        Wert wert;
        int modus;
        const char* aus;
    } werte[] = {{Wert(12.5), 1, "12,50"},    {Wert(0.0), 1, "0,00"},  {Wert(0.0), 4, ""}, {Wert(3.5), 4, "3,50"},
                 {Wert(65.3), 2, "1:05,30"},  {Wert(8.07), 2, "8,07"}, {Wert(0.0), 2, ""}, {Wert(5), 3, "5"},
                 {Wert(999.99), 1, "999,99"}, {Wert(), 1, ""},         {Wert(12.5), 0, ""}};
    for (const auto& w : werte)
        EXPECT_EQ(PSWertanzeige(w.wert, w.modus), w.aus) << w.wert.alsText().toStdString() << " " << w.modus;
    // Leading zeros make text order follow number order: "0012,50" sorts before "0065,30".
    EXPECT_EQ(Sorttext(Wert(12.5)), "0012,50");
    EXPECT_EQ(Sorttext(Wert(65.3)), "0065,30");
    EXPECT_EQ(Sorttext(Wert()), "");

    EXPECT_EQ(PunkteNormalisieren("12,5", Teilnehmerschirm::Team, 1), "12,50");
    EXPECT_EQ(PunkteNormalisieren("3", Teilnehmerschirm::PS, 3), "3");
    EXPECT_EQ(PunkteNormalisieren("3", Teilnehmerschirm::Team, 3), "3,00");
}

TEST(Teilnehmerzeile, ZahlenUndNummernLesen)
{
    EXPECT_EQ(ZahlLesen("12,5"), 12.5);
    EXPECT_EQ(ZahlLesen("12"), 12.0);
    EXPECT_EQ(ZahlLesen(",5"), 0.5);
    for (const char* falsch : {"", ",", "1,2,5", "12.5", "-3", "1a", " 12"})
        EXPECT_FALSE(ZahlLesen(falsch)) << falsch;

    EXPECT_EQ(NummerLesen("7"), 7);
    EXPECT_EQ(NummerLesen("007"), 7);
    // Zero, trailing blanks and values beyond the range are refused, including one too long for a
    // 32-bit int.
    for (const char* falsch : {"", "0", "abc", "-3", "3 ", "40000", "99999999999"})
        EXPECT_FALSE(NummerLesen(falsch)) << falsch;
    EXPECT_FALSE(NummerLesen("12", 9));
}

TEST(Teilnehmerzeile, TastenfilterJeFeld)
{
    using Z = Zeichenfilter;
    const struct {
        const char* getippt;
        Z filter;
        const char* aus;
    } faelle[] = {
        {"a", Z::Ziffern, ""}, {"5", Z::Ziffern, "5"},         {"\b", Z::Ziffern, "\b"},       {"\r", Z::Ziffern, "\r"},
        {",", Z::Ziffern, ""}, {",", Z::Punkte, ","},          {":", Z::Punkte, ""},           {":", Z::Zeit, ":"},
        {".", Z::Zeit, ","},   {"ä", Z::Grossbuchstaben, "Ä"}, {"ß", Z::Grossbuchstaben, "ß"}, {"x", Z::Alle, "x"}};
    for (const auto& f : faelle)
        EXPECT_EQ(ZeichenFiltern(QString::fromUtf8(f.getippt), f.filter), QString::fromUtf8(f.aus)) << f.getippt;
}

TEST(Teilnehmerzeile, ZeilengrenzeJeSchirmUndSchema)
{
    using S = Teilnehmerschirm;
    // A full Team list is 6 rows for schema 1, 8 for schema 2 and 4 for schema 4. A start number
    // blocks new rows for PS but not for Team.
    const struct {
        S schirm;
        int zeilen;
        bool startnr;
        int schema;
        bool neu;
    } faelle[] = {{S::PS, 31, false, 0, true},   {S::PS, 32, false, 0, false},  {S::PS, 0, true, 0, false},
                  {S::Team, 5, false, 1, true},  {S::Team, 6, false, 1, false}, {S::Team, 6, false, 3, false},
                  {S::Team, 7, false, 2, true},  {S::Team, 8, false, 2, false}, {S::Team, 8, false, 5, false},
                  {S::Team, 7, false, 6, true},  {S::Team, 8, false, 6, false}, {S::Team, 3, false, 4, true},
                  {S::Team, 4, false, 4, false}, {S::Team, 2, true, 4, true},   {S::Team, 7, false, 7, true},
                  {S::Team, 8, false, 7, false}};
    for (const auto& f : faelle)
        EXPECT_EQ(NeuerTeilnehmerMoeglich(f.schirm, f.zeilen, f.startnr, f.schema), f.neu)
            << (f.schirm == S::PS ? "PS " : "Team ") << f.zeilen << " " << f.schema;
}
