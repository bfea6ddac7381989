/*
 * Checks the setup parameters at three depths: the functions that normalise one typed date or
 * penalty, the check ParameterPruefen over a whole Parametertexte set, and BewerbsdateiAnlegen,
 * which copies a template and writes the parameters into the copy. The first two run through
 * tables of inputs with their expected text or refusal. The other two work in a temporary
 * directory, because their results depend on which files and folders really exist. The order of
 * the checks matters as much as their messages, since the first refusal decides title, text and
 * focus.
 */
#include "setup/parameterspeichern.h"

#include "app/bewerbsschema.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Veranstaltungsdatum, Normalisierung)
{
    // Years from 1 to 100 get 2000 added, so 99 gives 2099 and 100 gives 2100; four-digit years
    // pass from 2000 to 2100, and 0 is refused in either spelling. The day is held against 1 to 31
    // without regard to the month, which is why 31.2.2021 passes. A fractional day rounds half to
    // even: 2,5 becomes 2 and 3,5 becomes 4.
    const struct {
        const char* ein;
        const char* aus; // nullptr: refused
    } faelle[] = {
        {"1.2.22", "01.02.2022"},
        {"1.2.99", "01.02.2099"},
        {"5.6.2000", "05.06.2000"},
        {"5.6.2100", "05.06.2100"},
        {"31.2.2021", "31.02.2021"},
        {"1. 2. 2022", "01.02.2022"},
        {"2,5.2.2022", "02.02.2022"},
        {"3,5.2.2022", "04.02.2022"},
        {"1.2.100", "01.02.2100"},
        {"01.02.2022", "01.02.2022"},
        {"1.2.0", nullptr},
        {"1.2.00", nullptr},
        {"1.2.1999", nullptr},
        {"1.2.2101", nullptr},
        {"0.5.2022", nullptr},
        {"1.13.2022", nullptr},
        {"32.1.2022", nullptr},
        {"1.2", nullptr},
        {"1..2022", nullptr},
        {"1.x.2022", nullptr},
        {"1.2.20x", nullptr},
        {"x.2.2022", nullptr},
        {"-1.2.2022", nullptr},
        {"1.2.-5", nullptr},
        {"", nullptr},
        {"1.2.2022.5", nullptr},
        {".2.2022", nullptr},
    };
    for (const auto& f : faelle) {
        const auto r = DatumNormalisieren(QString::fromUtf8(f.ein));
        // value_or turns a wrong refusal into a readable mismatch instead of reading an empty
        // optional. In the other branch r is read only when the expectation has failed, that is,
        // when it holds a value.
        if (f.aus)
            EXPECT_EQ(r.value_or("(abgelehnt)"), QString::fromUtf8(f.aus)) << f.ein;
        else
            EXPECT_FALSE(r) << f.ein << " -> " << r->toStdString();
    }
}

TEST(Penaltyzeit, ZweiNachkommastellenMitKomma)
{
    // Only the comma separates decimals, and digits may be absent on one side of it but not on
    // both. A third decimal rounds half up, so 0,125 gives 0,13 where rounding to even would give
    // 0,12. Sign, blank, point and a second comma are refused.
    const struct {
        const char* ein;
        const char* aus;
    } faelle[] = {{"5", "5,00"},     {"0,5", "0,50"}, {"0", "0,00"},     {",5", "0,50"}, {"12,", "12,00"},
                  {"0,125", "0,13"}, {"007", "7,00"}, {"99,9", "99,90"}, {",", nullptr}, {"1,2,3", nullptr},
                  {"0.5", nullptr},  {"a", nullptr},  {"-1", nullptr},   {" 1", nullptr}};
    for (const auto& f : faelle) {
        const auto r = PenaltyFormatieren(QString::fromUtf8(f.ein));
        if (f.aus)
            EXPECT_EQ(r.value_or("(abgelehnt)"), QString::fromUtf8(f.aus)) << f.ein;
        else
            EXPECT_FALSE(r) << f.ein;
    }
    // The way back: the formatted text with its comma is read as a number.
    EXPECT_DOUBLE_EQ(PenaltySekunden("0,50"), 0.5);
}

TEST(Parameterpruefung, AblehnungenInIhrerReihenfolge)
{
    QTemporaryDir dir;
    // The slash is part of the folder text because the expected paths are joined by plain
    // concatenation.
    const QString ordner = dir.path() + u'/';
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. The folder made next carries the same suffix, to show that a directory under
    // the target name counts as existing too.
    QFile(ordner + "Vorhanden.mdb").open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("Ordner.mdb");

    Parametertexte gut{"Cup", "Bezirkscup", "Schladming", "1.2.22", "0,5", false, ""};
    const QString S = "Speichern Bewerbsdatei nicht möglich";
    const QString N = "Neuanlage Bewerbsdatei nicht möglich";
    // Each case breaks one field of a set that passes; the earlier checks still pass.
    const struct {
        const char* fall;
        // Each change works on a copy of the good set, so one table row holds the broken field
        // next to the refusal it must cause.
        std::function<void(Parametertexte&)> aendern;
        QString titel;
        QString text;
        Parameterfeld fokus;
    } faelle[] = {
        {"1", [](auto& t) { t.dateiname = ""; }, S, "Bitte einen Dateinamen für die Bewerbsdatei eingeben",
         Parameterfeld::DateiNeu},
        {"Pfad", [](auto& t) { t.dateiname = "../Cup"; }, S,
         "Bitte einen Dateinamen ohne Ordnerangabe (ohne \\, / und ..) für die Bewerbsdatei eingeben",
         Parameterfeld::DateiNeu},
        {"Pfad2", [](auto& t) { t.dateiname = "a\\b"; }, S,
         "Bitte einen Dateinamen ohne Ordnerangabe (ohne \\, / und ..) für die Bewerbsdatei eingeben",
         Parameterfeld::DateiNeu},
        {"2", [](auto& t) { t.dateiname = "Vorhanden"; }, N,
         "Die Bewerbsdatei " + ordner + "Vorhanden.mdb existiert bereits", Parameterfeld::Keins},
        {"2 Ordner", [](auto& t) { t.dateiname = "Ordner"; }, N,
         "Die Bewerbsdatei " + ordner + "Ordner.mdb existiert bereits", Parameterfeld::Keins},
        {"3", [](auto& t) { t.bezeichnung = ""; }, S, "Bitte eine Bewerbsbezeichnung eingeben",
         Parameterfeld::Bewerbsbez},
        {"4", [](auto& t) { t.ort = ""; }, S, "Bitte den Veranstaltungsort eingeben", Parameterfeld::Veranstsort},
        {"5", [](auto& t) { t.datum = ""; }, S, "Bitte das Veranstaltungsdatum eingeben", Parameterfeld::Veranstsdatum},
        {"6", [](auto& t) { t.datum = "1.2.00"; }, S,
         "Bitte das Veranstaltungsdatum in der Form  Tag.Monat.Jahr  eingeben", Parameterfeld::Veranstsdatum},
        {"7", [](auto& t) { t.penalty = ""; }, S, "Bitte die Penalty-Zeit in sec eingeben", Parameterfeld::Penalty},
        {"7 ungültig", [](auto& t) { t.penalty = "0.5"; }, S,
         "Bitte die Penalty-Zeit in sec in der Form  s,zh  eingeben", Parameterfeld::Penalty},
        {"8", [](auto& t) { t.penalty = "0"; }, S, "Die Penalty-Zeit darf nicht 0 sein", Parameterfeld::Penalty},
        {"9", [](auto& t) { t.logo3 = true; }, S, "Bitte die Höhe des Logos in mm eingeben", Parameterfeld::Logo3ausg},
        {"9 ungültig",
         [](auto& t) {
             // Ticking the logo makes its height required; a height with a letter in it gets the
             // same message as an empty one.
             t.logo3 = true;
             t.logo3hoehe = "1a";
         },
         S, "Bitte die Höhe des Logos in mm eingeben", Parameterfeld::Logo3ausg},
    };
    for (const auto& f : faelle) {
        Parametertexte t = gut;
        f.aendern(t);
        const auto r = ParameterPruefen(t, true, ordner);
        // ASSERT rather than EXPECT, since the next lines dereference the refusal.
        ASSERT_TRUE(r.ablehnung) << f.fall;
        EXPECT_EQ(r.ablehnung->titel, f.titel) << f.fall;
        EXPECT_EQ(r.ablehnung->text, f.text) << f.fall;
        EXPECT_EQ(r.ablehnung->fokus, f.fokus) << f.fall;
    }

    // All good: the normalised texts, the path exactly as typed, no height while unticked and empty.
    Parametertexte t = gut;
    // The suffix is appended without looking for one already typed, hence Cup.mdb.mdb below.
    t.dateiname = "Cup.mdb";
    auto r = ParameterPruefen(t, true, ordner);
    EXPECT_FALSE(r.ablehnung);
    EXPECT_EQ(r.datum, "01.02.2022");
    EXPECT_EQ(r.penalty, "0,50");
    EXPECT_EQ(r.dateipfad, ordner + "Cup.mdb.mdb");
    EXPECT_FALSE(r.logo3hoehe);
    // A passed date stands normalised even when a later check refuses; edit mode skips the name.
    t.dateiname.clear();
    // Formatting comes before the zero check: "0" is refused, yet r.penalty already holds "0,00".
    // The emptied name would be refused first if the second argument were true.
    t.penalty = "0";
    r = ParameterPruefen(t, false, ordner);
    EXPECT_EQ(r.ablehnung->text, "Die Penalty-Zeit darf nicht 0 sein");
    EXPECT_EQ(r.datum, "01.02.2022");
    EXPECT_EQ(r.penalty, "0,00");
}

TEST(Neuanlage, FehlerNachDerKopieLaesstKeineDateiZurueck)
{
    QTemporaryDir dir;
    Bewerbsparameter p;
    p.Penaltyzeit = "0,50";
    // No template: refusal 10, no file.
    const QString ziel = dir.filePath("Neu.mdb");
    // The template path comes first, the target second. Both calls use the same target, so each
    // exists() check tells whether that call left a file behind.
    auto f = BewerbsdateiAnlegen(dir.filePath("fehlt.mdb"), ziel, BewerbsartPS, p);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text,
              "Auf die Datei Datei KandarelP.mdb im Installationspfad von KandarelP.exe kann nicht zugriffen werden");
    EXPECT_FALSE(QFile::exists(ziel));
    // A template whose parameter table cannot take the row: the copy is removed again.
    const QString kaputt = EigeneDateiAnlegen(dir.filePath("kaputt.mdb"), {.psTabellen = false});
    f = BewerbsdateiAnlegen(kaputt, ziel, BewerbsartPS, p);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->titel, "Neuanlage Bewerbsdatei nicht möglich");
    // Only the beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(f->text.startsWith("Die Bewerbsdatei " + ziel + " konnte nicht angelegt werden:"));
    EXPECT_FALSE(QFile::exists(ziel));
}
