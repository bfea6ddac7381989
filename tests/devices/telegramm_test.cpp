/*
 * Checks how a raw line from a timing device is turned into a Telegramm: its kind, course, start
 * number and time, or the reason it could not be read. The tests fill tables of Fall rows and hand
 * them to pruefen, which calls TelegrammErkennen with the line, the road it came in on, the device
 * family and a Telegrammkontext, then compares the result field by field. The contexts are
 * constants of fixed state, so a test that needs another state changes a copy. The same line can
 * mean different things by road, mask and mode, which is why many rows repeat a line and vary just
 * one of these. Flags, reason texts and the small helper functions, which the tables do not cover,
 * are checked by direct calls.
 */
#include "devices/telegramm.h"
#include "platform/meldung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// A line with the given texts at the given 1-based positions, blanks between them.
QString Z(std::initializer_list<std::pair<int, const char*>> teile)
{
    // Texts are laid down in the order given, each overwriting what stands at its position. With 1
    // "TN ", 4 "0021" and 14 " 1" the line grows to 7 characters, is padded to 13 and ends with
    // 15.
    QString zeile;
    for (const auto& [pos, text] : teile) {
        // The padding happens before the text is looked at, so an empty text still lengthens the
        // line: an empty text at 33 leaves a line of 32 characters, blanks at the end. The rows
        // for lines that end before a field depend on this.
        if (zeile.size() < pos - 1)
            zeile = zeile.leftJustified(pos - 1, u' ');
        // Latin-1 maps one byte to one character, so "\x16" takes exactly one position and the
        // positions after it stay right.
        const QString t = QString::fromLatin1(text);
        zeile = zeile.left(pos - 1) + t + zeile.mid(pos - 1 + t.size());
    }
    return zeile;
}

// Gives the state that the expected numbers and courses in the tables are drawn from. A changed
// value here shifts results in many rows: 12 is the last number on red, 13 on blue, 7 and 8 are
// the pair of the next heat.
Telegrammkontext kontext(const char* maske, const char* modus = "L")
{
    Telegrammkontext k;
    k.AktiveMaske = QString::fromLatin1(maske);
    k.Moduszeiterfassung = QString::fromLatin1(modus);
    k.LetzteStartnrRot = 12;
    k.LetzteStartnrBlau = 13;
    // The last letter of these fields picks the racer of the heat: "11l" leads to autoStartnr1, so
    // red gets 7, and "11r" leads to autoStartnr2, so blue gets 8.
    k.ZielfeldRot = QStringLiteral("11l");
    k.ZielfeldBlau = QStringLiteral("11r");
    k.autoHeatVorhanden = true;
    k.autoStartnr1 = 7;
    k.autoStartnr2 = 8;
    // Order and duplicates matter. 21 stands here twice, first on blue and then on red, and a
    // start of 21 must come out blue because the first hit counts. The entry with 0 is an empty
    // place that a start number of 00000 must not match.
    k.angezeigteLaeufer = {
        {0, QStringLiteral("r")}, {21, QStringLiteral("b")}, {22, QStringLiteral("r")}, {21, QStringLiteral("r")}};
    return k;
}

// Fall rows hold pointers to these contexts, so they have to outlive the run of a table. Being
// const, they cannot carry a change from one test into the next.
const Telegrammkontext Team = kontext("TeamZeiterfassung");
const Telegrammkontext PsL = kontext("PSZeiterfassung", "L");
const Telegrammkontext PsD = kontext("PSZeiterfassung", "D");
const Telegrammkontext Einstellungen = kontext("Einstellungen", "");

// One row of a table. It is filled by position, so the order of the members is the order of the
// columns, and a new member belongs at the end, with a default, unless all rows are to be touched.
struct Fall {
    const char* was;
    Empfangsweg weg;
    Geraetefamilie familie;
    QString zeile;
    // Not owned. Local contexts are therefore declared before the call of pruefen that uses them.
    const Telegrammkontext* k;
    Zeilenart art;
    // The defaults of the last three columns are expected values too, not a sign for "do not
    // check". A start row without a time demands that the time is 0, and a C3 row with "b", 0
    // demands that no start number is set.
    const char* kurs = "";
    int startnr = 0;
    // In seconds: 00:01:05.30 is expected as 65.3.
    double zeit = 0;
};

constexpr auto SR = Empfangsweg::SeriellRot;
constexpr auto SB = Empfangsweg::SeriellBlau;
constexpr auto UR = Empfangsweg::UsbRot;
constexpr auto UB = Empfangsweg::UsbBlau;
constexpr auto Alge = Geraetefamilie::Alge;
constexpr auto Tag = Geraetefamilie::TagHeuer;
constexpr auto Mg = Geraetefamilie::Microgate;
using A = Zeilenart;

// Runs a whole table. The checks are EXPECT and not ASSERT, so a failing row does not keep the
// rows after it from being tried.
void pruefen(const std::vector<Fall>& faelle)
{
    // Has to exist before the first line is read, since it gathers messages over the whole table.
    // A failure at the end therefore tells that some row raised a message, but not which one.
    Meldungsabfang abfang;
    for (const Fall& f : faelle) {
        // Puts the row's name and its line into the report of each failure in this pass; without
        // it a failure would show just this loop and not the row.
        SCOPED_TRACE(std::string(f.was) + " | \"" + f.zeile.toStdString() + "\"");
        const Telegramm t = TelegrammErkennen(f.zeile, f.weg, f.familie, *f.k);
        // Compares names rather than enum values, so a failure prints readable kinds, and the
        // reason the reader gave is added to it.
        EXPECT_STREQ(ZeilenartName(t.art), ZeilenartName(f.art)) << t.grund.toStdString();
        // Rows of these three kinds leave course, number and time off, so whatever the reader puts
        // there is not compared.
        if (t.art == A::Unlesbar || t.art == A::Ignoriert || t.art == A::Antwort)
            continue;
        EXPECT_EQ(t.Laufkennung.toStdString(), f.kurs);
        EXPECT_EQ(t.startnr, f.startnr);
        // The tolerance takes up the rounding of doubles but is far smaller than a thousandth, so
        // 23.455 does not pass for 23.45.
        EXPECT_NEAR(t.zeit, f.zeit, 1e-9);
    }
    // No line, however odd, may open a message box.
    EXPECT_TRUE(abfang.meldungen().empty());
}

} // namespace

// The serial red port is the road with the most conditions: the character at 6 can turn the course
// to blue, and channel C0 counts as a start by mask and mode.
TEST(Telegramm, AlgeRoterSeriellerPort)
{
    // The number stands at 2-5, the course at 6, the kind from 7 and the time at 15-21. From "
    // 0012 RT  00:00:23.456" the field holds "0:23.45", so the third decimal is cut off, not
    // rounded, and "1:05.30" becomes 60 + 5.30 = 65.3. C0 starts red on the team mask and in mode
    // L of PS, but not in mode D or on another mask, while C3 starts blue without a number. Number
    // 0 is ignored, letters in the number field make the line unreadable.
    pruefen({
        {"Zielzeit rot", SR, Alge, " 0012 RT  00:00:23.45", &Team, A::Laufzeit, "r", 12, 23.45},
        {"drei Dezimalen abgeschnitten", SR, Alge, " 0012 RT  00:00:23.456", &Team, A::Laufzeit, "r", 12, 23.45},
        {"vier Dezimalen und Blanks", SR, Alge, " 0012 RT  00:00:23.4567  ", &Team, A::Laufzeit, "r", 12, 23.45},
        {"Zehntel und Blank", SR, Alge, " 0012 RT  00:00:23.4  ", &Team, A::Laufzeit, "r", 12, 23.4},
        {"über eine Minute", SR, Alge, "p0012 RT  00:01:05.30", &Team, A::Laufzeit, "r", 12, 65.3},
        {"Zeichen 6 r", SR, Alge, " 0012rRT  00:00:23.45", &Team, A::Laufzeit, "r", 12, 23.45},
        {"Zeichen 6 b", SR, Alge, " 0012bRT  00:00:23.45", &Team, A::Laufzeit, "b", 12, 23.45},
        {"andere Kennung vorn", SR, Alge, "x0012 RT  00:00:23.45", &Team, A::Ignoriert},
        {"Kanal C1", SR, Alge, " 0012 C1  12:00:01.2345 00", &Team, A::Ignoriert},
        {"Kanal C4", SR, Alge, " 0012 C4  12:00:01.2345 00", &Team, A::Ignoriert},
        {"Summe TT", SR, Alge, " 0012 TT  00:00:46.90", &Team, A::Ignoriert},
        {"Fragezeichen", SR, Alge, "?0012 C0  12:00:01.2345 00", &Team, A::Ignoriert},
        {"Start C0 Team", SR, Alge, " 0012 C0  12:00:01.2345 00", &Team, A::Start, "r", 12},
        {"Start C0M", SR, Alge, " 0012 C0M 12:00:01.2345 00", &Team, A::Start, "r", 12},
        {"Start C0 PS L", SR, Alge, " 0012 C0  12:00:01.23", &PsL, A::Start, "r", 12},
        {"kein Start C0 PS D", SR, Alge, " 0012 C0  12:00:01.23", &PsD, A::Ignoriert},
        {"kein Start C0 andere Maske", SR, Alge, " 0012 C0  12:00:01.23", &Einstellungen, A::Ignoriert},
        {"C3 startet blau", SR, Alge, " 0012 C3  12:00:01.23", &PsD, A::Start, "b", 0},
        {"Startnummer fünf Zeichen", SR, Alge, "n0012", &Team, A::Startnummer, "r", 12},
        {"Startnummer blau", SR, Alge, "n0012b", &Team, A::Startnummer, "b", 12},
        {"Startnummer 0", SR, Alge, "n0000", &Team, A::Ignoriert},
        {"Abbruch", SR, Alge, "c0012", &Team, A::Abbruch, "r", 0},
        {"DTF Antwort", SR, Alge, "DTF 12:00:00.00", &Team, A::Antwort},
        {"DTS Antwort", SR, Alge, "DTS12:00:00", &Team, A::Antwort},
        {"DTF? Echo", SR, Alge, "DTF?", &Team, A::Ignoriert},
        {"DTS? Echo", SR, Alge, "DTS?", &Team, A::Ignoriert},
        {"kurze Zeile", SR, Alge, "abcd", &Team, A::Ignoriert},
        {"leere Zeile", SR, Alge, "", &Team, A::Ignoriert},
        {"Startnummer Buchstaben", SR, Alge, " 00a2 RT  00:00:23.45", &Team, A::Unlesbar},
        {"Startnummer leer", SR, Alge, "     RT  00:00:23.45", &Team, A::Unlesbar},
        {"Zeit unlesbar", SR, Alge, " 0012 RT  00:00:2x.45", &Team, A::Unlesbar},
        {"Zeit fehlt", SR, Alge, " 0012 RT", &Team, A::Unlesbar},
        {"Zeit nur Blanks", SR, Alge, " 0012 RT              ", &Team, A::Unlesbar},
    });
}

// In mode D the line names the faster racer at 7 and carries the gap as its time. The start number
// in the line is not the racer's; it is taken from the heat in the context.
TEST(Telegramm, AlgeDifferenzImModusD)
{
    // Blue's track is taken, so a C0M line with "b" at 6 must not start anyone.
    Telegrammkontext blauBelegt = PsD;
    blauBelegt.StreckeBelegtBlau = true;
    Telegrammkontext ohneHeat = PsD;
    ohneHeat.autoHeatVorhanden = false;
    // Both fields now lead to the right-hand racer, red by the letter at its end and blue because
    // an empty field counts as right. So both courses get 8, where PsD gives 7 to red and 8 to
    // blue.
    Telegrammkontext zielRechts = PsD;
    zielRechts.ZielfeldRot = QStringLiteral("21r");
    zielRechts.ZielfeldBlau = QString();
    // The target heat off the frames: no box names a side, the course's armed racer does.
    Telegrammkontext ausserhalb = zielRechts;
    // With both fields empty the rule "empty means right" would give 8. The rows expect 7 for
    // either course, which shows that a number armed for the course goes before that rule.
    ausserhalb.ZielfeldRot = QString();
    ausserhalb.zielStartnrRot = 7;
    ausserhalb.zielStartnrBlau = 7;
    // " 0001 r   00:00:00.12" says red was faster by 0.12, so the time goes to blue, whose field
    // "11r" picks 8. A dead heat has no letter at 7 and goes to red with time 0. A finish with RT
    // is still a run time in this mode, so RT must be looked for before the difference.
    pruefen({
        // The course of a difference is the faster racer's opposite; the number comes from the heat.
        {"rot schneller: blau bekommt", SR, Alge, " 0001 r   00:00:00.12", &PsD, A::Differenz, "b", 8, 0.12},
        {"blau schneller: rot bekommt", SR, Alge, " 0001 b   00:00:00.34", &PsD, A::Differenz, "r", 7, 0.34},
        {"totes Rennen", SR, Alge, " 0000     00:00:00.00", &PsD, A::Differenz, "r", 7, 0},
        {"Zielfeld rechts", SR, Alge, " 0001 b   00:00:00.34", &zielRechts, A::Differenz, "r", 8, 0.34},
        {"leeres Zielfeld heißt rechts", SR, Alge, " 0001 r   00:00:00.12", &zielRechts, A::Differenz, "b", 8, 0.12},
        {"Ziel außerhalb, blau", SR, Alge, " 0001 r   00:00:00.12", &ausserhalb, A::Differenz, "b", 7, 0.12},
        {"Ziel außerhalb, rot", SR, Alge, " 0001 b   00:00:00.34", &ausserhalb, A::Differenz, "r", 7, 0.34},
        // No heat takes the next time: the time goes on without a racer, to be shown with its reason.
        {"ohne Heat", SR, Alge, " 0001 r   00:00:00.12", &ohneHeat, A::Differenz, "b", 0, 0.12},
        {"Differenz ohne Zeit", SR, Alge, " 0001 r ", &PsD, A::Unlesbar},
        {"Laufzeit geht vor", SR, Alge, " 0012 RT  00:00:23.45", &PsD, A::Laufzeit, "r", 12, 23.45},
        {"sonst nichts", SR, Alge, " 0012 x   00:00:00.12", &PsD, A::Ignoriert},
        {"keine Differenz im Modus L", SR, Alge, " 0001 r   00:00:00.12", &PsL, A::Ignoriert},
        {"C0M blau belegt", SR, Alge, " 0012bC0M 12:00:01.23", &blauBelegt, A::Ignoriert},
        {"C0M blau frei im Modus L", SR, Alge, " 0012bC0M 12:00:01.23", &PsL, A::Start, "r", 12},
    });
}

// Nearly the same lines as on the red port, with fewer conditions: C0 starts blue even in mode D,
// and C3, p lines and differences are ignored here.
TEST(Telegramm, AlgeBlauerSeriellerPort)
{
    // A blank at 6, or no character there, means blue. The rows with "r" and "x" at 6 expect an
    // empty course: a character that does not fit here must not be taken for blue, nor move the
    // line over to red.
    pruefen({
        {"Startnummer fünf Zeichen", SB, Alge, "n0012", &Team, A::Startnummer, "b", 12},
        {"Startnummer ohne Kurs", SB, Alge, "n0012r", &Team, A::Startnummer, "", 12},
        {"Start auf jeder Maske", SB, Alge, " 0012 C0  12:00:01.23", &PsD, A::Start, "b", 12},
        {"C3 nicht hier", SB, Alge, " 0012 C3  12:00:01.23", &Team, A::Ignoriert},
        {"C4", SB, Alge, " 0012 C4  12:00:01.23", &Team, A::Ignoriert},
        {"Zielzeit", SB, Alge, " 0012 RT  00:00:23.45", &Team, A::Laufzeit, "b", 12, 23.45},
        {"Zielzeit Kurs leer", SB, Alge, " 0012xRT  00:00:23.45", &Team, A::Laufzeit, "", 12, 23.45},
        {"p-Zeile", SB, Alge, "p0012 RT  00:00:23.45", &Team, A::Ignoriert},
        {"Abbruch", SB, Alge, "c0012", &Team, A::Abbruch, "b", 0},
        {"DTF Antwort", SB, Alge, "DTF 12:00:00.00", &Team, A::Antwort},
        {"keine Differenz", SB, Alge, " 0001 r   00:00:00.12", &PsD, A::Ignoriert},
    });
}

// On this road the side it came in on settles the course; a letter at 6 that says otherwise has no
// effect.
TEST(Telegramm, AlgeUsbUndEingabe)
{
    // DTF is no answer on this road, so the line is read like any other: positions 2-5 hold "TF
    // 1", which is no number, and the line is unreadable. "DTFx" is too short for that and is
    // ignored. C0 needs no mask here, and C3 starts blue from the red side but is ignored on the
    // blue one.
    pruefen({
        {"DTS Antwort", UR, Alge, "DTS12:00:00", &Team, A::Antwort},
        {"DTF keine Antwort, Nummer unlesbar", UR, Alge, "DTF 12:00:00.00", &Team, A::Unlesbar},
        {"DTF kurz", UB, Alge, "DTFx", &Team, A::Ignoriert},
        {"Kurs immer rot", UR, Alge, " 0012bRT  00:00:23.45", &Team, A::Laufzeit, "r", 12, 23.45},
        {"Kurs immer blau", UB, Alge, " 0012rRT  00:00:23.45", &Team, A::Laufzeit, "b", 12, 23.45},
        {"p-Zeile rot", UR, Alge, "p0012 RT  00:00:23.45", &Team, A::Laufzeit, "r", 12, 23.45},
        {"p-Zeile blau", UB, Alge, "p0012 RT  00:00:23.45", &Team, A::Ignoriert},
        {"C0 ohne Maskenbedingung", UR, Alge, " 0012 C0  12:00:01.23", &PsD, A::Start, "r", 12},
        {"C0 blau", UB, Alge, " 0012 C0  12:00:01.23", &Einstellungen, A::Start, "b", 12},
        {"C3 rot startet blau", UR, Alge, " 0012 C3  12:00:01.23", &Team, A::Start, "b", 0},
        {"C3 blau", UB, Alge, " 0012 C3  12:00:01.23", &Team, A::Ignoriert},
        {"C0M nie blau", UR, Alge, " 0012bC0M 12:00:01.23", &Team, A::Start, "r", 12},
        {"keine Differenz", UR, Alge, " 0001 r   00:00:00.12", &PsD, A::Ignoriert},
        {"Startnummer", UB, Alge, "n0012", &Team, A::Startnummer, "b", 12},
        // Lines of the USB road are ALGE lines whatever device the settings name.
        {"Familie egal", UR, Tag, " 0012 RT  00:00:23.45", &Team, A::Laufzeit, "r", 12, 23.45},
    });
}

// Here the course is not in the line. A start takes it from the channel, 1 for blue and 4 for red;
// a finish takes it from the last number started on each course.
TEST(Telegramm, TagHeuer)
{
    // Number 13 is now the last one on both courses, so the order of the comparison shows: blue is
    // asked first and wins.
    Telegrammkontext beideGleich = Team;
    beideGleich.LetzteStartnrRot = 13;
    Telegrammkontext psOhneModus = PsL;
    psOhneModus.Moduszeiterfassung.clear();
    // A TN line has its number at 4-7 and its channel at 14-15; RR and DR have the number at 9-12
    // and the time at 21-27. From "1:02.3456" the field keeps "1:02.34", that is 62.34, while
    // "23.455" fits whole and keeps its third decimal. A number on neither course, such as 99,
    // still gives a run time, with an empty course. In mode D the start channels just announce a
    // number, and DR is read in that mode alone.
    pruefen({
        {"Antwort", SR, Tag, "ID 540 V1.2", &Team, A::Antwort},
        {"Kanal 1 ist blau", SR, Tag, Z({{1, "TN "}, {4, "0021"}, {14, " 1"}, {17, "12:00:01.234"}}), &Team, A::Start,
         "b", 21},
        {"Kanal M1", SR, Tag, Z({{1, "TN "}, {4, "0021"}, {14, "M1"}}), &PsL, A::Start, "b", 21},
        {"Kanal 4 ist rot", SR, Tag, Z({{1, "TN "}, {4, "0022"}, {14, " 4"}}), &Team, A::Start, "r", 22},
        {"Kanal 2", SR, Tag, Z({{1, "TN "}, {4, "0022"}, {14, " 2"}}), &Team, A::Ignoriert},
        {"Kanal M3", SR, Tag, Z({{1, "TN "}, {4, "0022"}, {14, "M3"}}), &Team, A::Ignoriert},
        {"Kanal 1 im Modus D", SR, Tag, Z({{1, "TN "}, {4, "0021"}, {14, " 1"}}), &PsD, A::Startnummer, "b", 21},
        {"Kanal 4 im Modus D", SR, Tag, Z({{1, "TN "}, {4, "0022"}, {14, "M4"}}), &PsD, A::Startnummer, "r", 22},
        {"PS ohne Modus", SR, Tag, Z({{1, "TN "}, {4, "0021"}, {14, " 1"}}), &psOhneModus, A::Ignoriert},
        {"Laufzeit blau zuerst", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "0:23.45"}}), &Team, A::Laufzeit, "b", 13,
         23.45},
        {"Laufzeit rot", SR, Tag, Z({{1, "RR "}, {9, "0012"}, {21, "1:02.03"}}), &PsD, A::Laufzeit, "r", 12, 62.03},
        {"auf beiden Kursen: blau", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "0:23.45"}}), &beideGleich, A::Laufzeit,
         "b", 13, 23.45},
        {"auf keinem Kurs", SR, Tag, Z({{1, "RR "}, {9, "0099"}, {21, "0:23.45"}}), &Team, A::Laufzeit, "", 99, 23.45},
        // The field ends at 27: what lies beyond is cut off, a third decimal inside it is passed on
        // unrounded (the time is rounded to hundredths only where it is stored).
        {"drei Dezimalen im Feld", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "23.455"}}), &Team, A::Laufzeit, "b", 13,
         23.455},
        {"vier Dezimalen abgeschnitten", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "1:02.3456"}}), &Team, A::Laufzeit,
         "b", 13, 62.34},
        {"Zehntel mit Blank", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "0:23.4 "}}), &Team, A::Laufzeit, "b", 13,
         23.4},
        {"Laufzeit unlesbar", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "0:2?.45"}}), &Team, A::Unlesbar},
        {"negative Zeit", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "-1:03.5"}}), &Team, A::Unlesbar},
        {"Laufzeit Nummer unlesbar", SR, Tag, Z({{1, "RR "}, {9, "00x3"}, {21, "0:23.45"}}), &Team, A::Unlesbar},
        {"Differenz", SR, Tag, Z({{1, "DR "}, {9, "0012"}, {21, "0:00.12"}}), &PsD, A::Differenz, "r", 12, 0.12},
        {"Differenz null", SR, Tag, Z({{1, "DR "}, {9, "0012"}, {21, "0:00.00"}}), &PsD, A::Differenz, "r", 12, 0},
        {"Differenz nur im Modus D", SR, Tag, Z({{1, "DR "}, {9, "0012"}, {21, "0:00.12"}}), &Team, A::Ignoriert},
        {"blauer Port nur Antwort", SB, Tag, "ID 540", &Team, A::Antwort},
        {"blauer Port sonst nichts", SB, Tag, Z({{1, "RR "}, {9, "0013"}, {21, "0:23.45"}}), &Team, A::Ignoriert},
    });
    // pruefen does not compare nurZeitUeberNull, so the line is read once more. A difference of
    // zero keeps its kind and its time of 0, and the flag is what marks it.
    const Telegramm d = TelegrammErkennen(Z({{1, "DR "}, {9, "0012"}, {21, "0:00.00"}}), SR, Tag, PsD);
    EXPECT_TRUE(d.nurZeitUeberNull);
}

TEST(Telegramm, Microgate)
{
    // Start number at 13-17, kind at 27-30, time as mm ss hh at 33-38.
    auto mg = [](const char* nummer, const char* kennung, const char* zeit = "") {
        // With no time given the line is still padded to 32 characters, so it ends right before
        // the time field.
        return Z({{1, "\x16"}, {2, "R  PO"}, {13, nummer}, {27, kennung}, {33, zeit}});
    };
    // The kind decides what is read: "0000" is a start, "2551" a finish, "000a" an abort. A start
    // finds its course among the racers shown and is ignored if the number is not there; finish
    // and abort compare with the last numbers, and an unknown 77 still gives an abort, without a
    // course. The time has no separators: "010203" is 1 minute, 2 seconds, 3 hundredths, so 62.03.
    // Blanks between the digits make it unreadable, and 40000 is over the limit of 32767.
    pruefen({
        {"Antwort", SR, Mg, QStringLiteral("\x16R XE1239999R 3 0"), &Team, A::Antwort},
        {"Start: Kurs vom Schirm", SR, Mg, mg("00021", "0000"), &Team, A::Start, "b", 21},
        {"Start: erster Treffer zählt", SR, Mg, mg("00022", "0000"), &PsL, A::Start, "r", 22},
        {"Start: nicht auf dem Schirm", SR, Mg, mg("00099", "0000"), &Team, A::Ignoriert},
        {"Start: leerer Platz passt nicht", SR, Mg, mg("00000", "0000"), &Team, A::Ignoriert},
        {"Zielzeit blau", SR, Mg, mg("00013", "2551", "002345"), &Team, A::Laufzeit, "b", 13, 23.45},
        {"Zielzeit rot", SR, Mg, mg("00012", "2551", "010203"), &Team, A::Laufzeit, "r", 12, 62.03},
        {"Zielzeit null", SR, Mg, mg("00012", "2551", "000000"), &Team, A::Laufzeit, "r", 12, 0},
        {"Zielzeit ohne Zeit", SR, Mg, mg("00012", "2551", "0023"), &Team, A::Unlesbar},
        {"Zielzeit Blanks", SR, Mg, mg("00012", "2551", "  23 5"), &Team, A::Unlesbar},
        {"Abbruch", SR, Mg, mg("00013", "000a"), &Team, A::Abbruch, "b", 13},
        {"Abbruch unbekannt", SR, Mg, mg("00077", "000a"), &Team, A::Abbruch, "", 77},
        {"Nummer über 16 Bit", SR, Mg, mg("40000", "2551", "002345"), &Team, A::Unlesbar},
        {"andere Kennung", SR, Mg, mg("00012", "1234"), &Team, A::Ignoriert},
        {"blauer Port nur Antwort", SB, Mg, QStringLiteral("\x16R XE1239999R 3"), &Team, A::Antwort},
        {"blauer Port sonst nichts", SB, Mg, mg("00013", "2551", "002345"), &Team, A::Ignoriert},
    });
    // A finish of zero stays a run time, as the table shows; the flag that goes with it needs this
    // separate call.
    const Telegramm n = TelegrammErkennen(mg("00012", "2551", "000000"), SR, Mg, Team);
    EXPECT_TRUE(n.nurZeitUeberNull);
}

TEST(Telegramm, OhneGeraetNichts)
{
    // The same line is a run time of 23.45 when the family is set, so it is the family alone that
    // makes it ignored here.
    const Telegramm t = TelegrammErkennen(QStringLiteral(" 0012 RT  00:00:23.45"), SR, Geraetefamilie::Keine, Team);
    EXPECT_EQ(t.art, Zeilenart::Ignoriert);
    EXPECT_EQ(FamilieVonGeraet(QStringLiteral("Alge Timy")), Geraetefamilie::Alge);
    // The name is compared with its case, so a spelling in small letters finds no family, just
    // like the placeholder of the selection below.
    EXPECT_EQ(FamilieVonGeraet(QStringLiteral("alge timy")), Geraetefamilie::Keine);
    EXPECT_EQ(FamilieVonGeraet(QStringLiteral("-- bitte wählen --")), Geraetefamilie::Keine);
}

TEST(Telegramm, StartnummerLesen)
{
    EXPECT_EQ(StartnummerLesen(QStringLiteral("0012")), 12);
    // Blanks around the digits are dropped, since a number may fill just part of its field; a
    // blank between digits, as in "1 2" below, is not closed up.
    EXPECT_EQ(StartnummerLesen(QStringLiteral(" 12 ")), 12);
    // The largest number accepted, 2^15 - 1. One more must give no number at all rather than wrap
    // to a negative one.
    EXPECT_EQ(StartnummerLesen(QStringLiteral("32767")), 32767);
    EXPECT_FALSE(StartnummerLesen(QStringLiteral("32768")));
    // No number is told apart by a result that tests false, so callers have to check it before
    // they use the value.
    EXPECT_FALSE(StartnummerLesen(QStringLiteral("    ")));
    EXPECT_FALSE(StartnummerLesen(QStringLiteral("1 2")));
    EXPECT_FALSE(StartnummerLesen(QStringLiteral("-12")));
    EXPECT_FALSE(StartnummerLesen(QStringLiteral("١٢"))); // digits of another script
}

// Damaged lines of every family: a time field out of its device's layout, a start number that is
// no number, a line cut short, noise, a line run long. Each is unreadable, never a time.
TEST(Telegramm, BeschaedigteZeilenJeFamilie)
{
    // The kind is fixed to a finish, so number and time are the only parts a row can damage.
    auto mg = [](const char* nummer, const char* zeit) {
        return Z({{1, "\x16"}, {2, "R  PO"}, {13, nummer}, {27, "2551"}, {33, zeit}});
    };
    auto tag = [](const char* nummer, const char* zeit) { return Z({{1, "RR "}, {9, nummer}, {21, zeit}}); };
    // The first 21 characters are a complete, readable finish and 300 zeros follow. It is the
    // length alone that must turn the line down, before its fields are believed.
    const QString lang = QStringLiteral(" 0012 RT  00:00:23.45") + QString(300, u'0');
    // A dot turned into a digit, as in "00:00:30700", must not be read as some large time, and 83
    // seconds must not be carried over into minutes. A foreign character counts even behind the
    // last field: the line with 0xFF at its end has a readable number and time and is still
    // unreadable. The first character is exempt, which the line with LF in front shows, and must
    // be, because one family starts its lines with the control character 0x16.
    pruefen({
        {"ALGE Punkt wird 7", SR, Alge, " 0000bRT  00:00:30700", &PsL, A::Unlesbar},
        {"ALGE Sekunden über 59", SR, Alge, " 0012 RT  00:00:83.45", &PsL, A::Unlesbar},
        {"ALGE Doppelpunkt fehlt", SR, Alge, " 0012 RT  00:00 23.45", &PsL, A::Unlesbar},
        {"ALGE abgeschnitten", SR, Alge, " 0012 RT  00:00:2", &PsL, A::Unlesbar},
        {"ALGE Nummer mit Buchstaben", SB, Alge, " 0O12 RT  00:00:23.45", &PsL, A::Unlesbar},
        {"ALGE Rauschen", SR, Alge, QStringLiteral(" 0012 RT  00:00:2\x03.45"), &PsL, A::Unlesbar},
        {"ALGE Rauschen ohne Form", SR, Alge, QStringLiteral("\x01\x02\xff~#"), &PsL, A::Unlesbar},
        {"ALGE zu lang", SR, Alge, lang, &PsL, A::Unlesbar},
        {"ALGE getippt, Punkt wird 7", UR, Alge, " 0012 RT  00:00:30700", &Team, A::Unlesbar},
        {"TAG Punkt wird 7", SR, Tag, tag("0013", "0:23745"), &Team, A::Unlesbar},
        {"TAG Buchstabe in der Zeit", SR, Tag, tag("0013", "0:2O.45"), &Team, A::Unlesbar},
        {"TAG abgeschnitten", SR, Tag, tag("0013", "0:2"), &Team, A::Unlesbar},
        {"TAG Nummer mit Buchstaben", SR, Tag, tag("00I3", "0:23.45"), &Team, A::Unlesbar},
        {"TAG Rauschen", SR, Tag, QStringLiteral("RR \x7f 0013        0:23.45"), &Team, A::Unlesbar},
        {"TAG zu lang", SR, Tag, tag("0013", "0:23.45") + QString(100, u' '), &Team, A::Unlesbar},
        {"Microgate Sekunden über 59", SR, Mg, mg("00013", "009945"), &Team, A::Unlesbar},
        {"Microgate Buchstabe in der Zeit", SR, Mg, mg("00013", "0023A5"), &Team, A::Unlesbar},
        {"Microgate abgeschnitten", SR, Mg, mg("00013", "002"), &Team, A::Unlesbar},
        {"Microgate Nummer mit Buchstaben", SR, Mg, mg("000l3", "002345"), &Team, A::Unlesbar},
        {"Microgate Rauschen", SR, Mg, mg("00013", "002345") + QChar(0xFF), &Team, A::Unlesbar},
        {"Microgate zu lang", SR, Mg, mg("00013", "002345") + QString(60, u'9'), &Team, A::Unlesbar},
        // What the layout keeps: tenths, a third decimal, seconds alone, the first character
        // a control one.
        {"ALGE Zehntel", SR, Alge, " 0012 RT  00:00:23.4 ", &PsL, A::Laufzeit, "r", 12, 23.4},
        {"ALGE LF vorn", SB, Alge, QStringLiteral("\n0012 RT  00:00:23.45"), &PsL, A::Ignoriert},
        {"TAG Sekunden allein", SR, Tag, tag("0013", "23.455"), &Team, A::Laufzeit, "b", 13, 23.455},
    });
}

// A finish cut before its time: the line starts as a finish of its family does, so it may be
// one, and it is dropped as unreadable, never in silence. A line that is plainly something else
// (an announcement, a start, another kind, a blank line, a finish the road does not take) stays
// what it was.
TEST(Telegramm, AbgeschnitteneZielzeilenJeFamilie)
{
    // No time is added here, so the line ends with the kind. An empty kind leaves 26 characters, a
    // line cut right before position 27.
    auto mg = [](const char* nummer, const char* kennung) {
        return Z({{1, "\x16"}, {2, "R  PO"}, {13, nummer}, {27, kennung}});
    };
    const QString mgKopf = QStringLiteral("\x16R  PO");
    // What counts is whether the characters received could still become a finish on this road and
    // in this mode. " 0003 R" could, " 0003 C" and " 0003 T" could not; "25" can still grow into
    // "2551", "00" cannot. " 0003 r" is the start of a difference in mode D but nothing in mode L.
    // Blanks alone are ignored, while " 00" with its first digits is already unreadable.
    pruefen({
        {"ALGE vor RT", SR, Alge, " 0003 R", &Team, A::Unlesbar},
        {"ALGE nur Startnummer", SR, Alge, " 0003", &PsL, A::Unlesbar},
        {"ALGE Kurszeichen", SR, Alge, " 0003b", &Team, A::Unlesbar},
        {"ALGE in der Startnummer", SR, Alge, " 00", &Team, A::Unlesbar},
        {"ALGE p-Zeile", SR, Alge, "p0003 R", &Team, A::Unlesbar},
        {"ALGE RT ohne Zeit", SR, Alge, " 0003 RT  00:", &Team, A::Unlesbar},
        {"ALGE blau", SB, Alge, " 0003 R", &Team, A::Unlesbar},
        {"ALGE USB", UR, Alge, " 0003", &Team, A::Unlesbar},
        {"ALGE Differenz", SR, Alge, " 0003 r", &PsD, A::Unlesbar},
        {"ALGE Nulldifferenz", SR, Alge, " 0000     00:00:0", &PsD, A::Unlesbar},
        {"TAG nur Kennung", SR, Tag, "RR", &Team, A::Unlesbar},
        {"TAG vor der Startnummer", SR, Tag, "RR 0001", &Team, A::Unlesbar},
        {"TAG nach der Startnummer", SR, Tag, Z({{1, "RR "}, {9, "0013"}}), &Team, A::Unlesbar},
        {"TAG Differenz", SR, Tag, "DR", &PsD, A::Unlesbar},
        {"Microgate gleich nach der Startnummer", SR, Mg, Z({{1, "\x16"}, {2, "R  PO"}, {13, "00012"}}), &Team,
         A::Unlesbar},
        {"Microgate vor der Kennung", SR, Mg, mg("00012", ""), &Team, A::Unlesbar},
        {"Microgate im ersten Feld", SR, Mg, mgKopf.left(4), &Team, A::Unlesbar},
        {"Microgate nach dem ersten Feld", SR, Mg, mgKopf, &Team, A::Unlesbar},
        {"Microgate in der Kennung", SR, Mg, mg("00012", "25"), &Team, A::Unlesbar},
        {"Microgate ohne Zeit", SR, Mg, mg("00012", "2551"), &Team, A::Unlesbar},
        // Plainly something else.
        {"ALGE Startnummer", SR, Alge, "n0003", &Team, A::Startnummer, "r", 3},
        {"ALGE Abbruch", SR, Alge, "c0003", &Team, A::Abbruch, "r", 0},
        {"ALGE Fragezeichen", SR, Alge, "?0003", &Team, A::Ignoriert},
        {"ALGE Start vor C0", SR, Alge, " 0003 C", &Team, A::Ignoriert},
        {"ALGE Summe vor TT", SR, Alge, " 0003 T", &Team, A::Ignoriert},
        {"ALGE andere Kennung", SR, Alge, "x0003 R", &Team, A::Ignoriert},
        {"ALGE Blanks", SR, Alge, "    ", &Team, A::Ignoriert},
        {"ALGE ein Blank", SR, Alge, " ", &Team, A::Ignoriert},
        {"ALGE p-Zeile blau", SB, Alge, "p0003 R", &Team, A::Ignoriert},
        {"ALGE p-Zeile USB blau", UB, Alge, "p0003", &Team, A::Ignoriert},
        {"ALGE keine Differenz im Modus L", SR, Alge, " 0003 r", &PsL, A::Ignoriert},
        {"TAG ein Buchstabe", SR, Tag, "R", &Team, A::Ignoriert},
        {"TAG Differenz nur im Modus D", SR, Tag, "DR", &Team, A::Ignoriert},
        {"TAG Start abgeschnitten", SR, Tag, "TN 0021", &Team, A::Ignoriert},
        {"TAG blauer Port", SB, Tag, "RR", &Team, A::Ignoriert},
        {"Microgate Start oder Abbruch", SR, Mg, mg("00012", "00"), &Team, A::Ignoriert},
        {"Microgate Antwort abgeschnitten", SR, Mg, QStringLiteral("\x16R X"), &Team, A::Ignoriert},
        {"Microgate leer", SR, Mg, "", &Team, A::Ignoriert},
        {"Microgate blauer Port", SB, Mg, mg("00012", ""), &Team, A::Ignoriert},
    });
    EXPECT_EQ(TelegrammErkennen(" 0003 R", SR, Alge, Team).grund, "Zeile endet vor der Zeit");
}

// The reason an unreadable line gives in the log and the notice. A field the line ends before
// (an empty time field, an empty start-number field) is a line cut short; a field that holds
// something out of the layout is named with what it holds.
TEST(Telegramm, GruendeUnlesbarerZeilen)
{
    auto mg = [](const char* nummer, const char* zeit) {
        return Z({{1, "\x16"}, {2, "R  PO"}, {13, nummer}, {27, "2551"}, {33, zeit}});
    };
    const QString abgeschnitten = QStringLiteral("Zeile endet vor der Zeit");
    // These rows need no expected kind, as each one is unreadable; they hold the reason instead,
    // which pruefen prints on a failure but does not compare.
    const struct {
        const char* was;
        Empfangsweg weg;
        Geraetefamilie familie;
        QString zeile;
        const Telegrammkontext* k;
        // The full text, with the content of the field in quotes. That pins down where the field
        // begins and ends: "0:23745" is exactly positions 15-21 of its line.
        QString grund;
    } faelle[] = {
        // A time field the line ends before.
        {"ALGE rot, RT am Ende", SR, Alge, " 0012 RT", &Team, abgeschnitten},
        {"ALGE rot, Blanks vor dem Zeitfeld", SR, Alge, " 0012 RT      ", &Team, abgeschnitten},
        {"ALGE p-Zeile", SR, Alge, "p0012 RT", &PsL, abgeschnitten},
        {"ALGE blau", SB, Alge, " 0012 RT", &Team, abgeschnitten},
        {"ALGE USB", UB, Alge, " 0012 RT", &Team, abgeschnitten},
        {"ALGE Differenz", SR, Alge, " 0000 r   ", &PsD, abgeschnitten},
        {"TAG nach der Startnummer", SR, Tag, Z({{1, "RR "}, {9, "0013"}}), &Team, abgeschnitten},
        {"TAG Blanks vor dem Zeitfeld", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {20, " "}}), &Team, abgeschnitten},
        {"TAG Differenz", SR, Tag, Z({{1, "DR "}, {9, "0013"}}), &PsD, abgeschnitten},
        {"Microgate", SR, Mg, mg("00012", ""), &Team, abgeschnitten},
        // A TAG start-number field the line ends before.
        {"TAG nur Kennung", SR, Tag, "RR ", &Team, abgeschnitten},
        {"TAG vor der Startnummer", SR, Tag, "RR 0001", &Team, abgeschnitten},
        // Fields that hold what no device writes there.
        {"ALGE Zeit im Feld abgebrochen", SR, Alge, " 0012 RT  00:00:2", &Team, "Zeit nicht lesbar: \"0:2\""},
        {"ALGE Punkt wird 7", SR, Alge, " 0012 RT  00:00:23745", &Team, "Zeit nicht lesbar: \"0:23745\""},
        {"TAG Zeitfeld aus Blanks", SR, Tag, Z({{1, "RR "}, {9, "0013"}, {27, "0"}}), &Team,
         "Zeit nicht lesbar: \"      0\""},
        {"Microgate Zeit abgebrochen", SR, Mg, mg("00012", "002"), &Team, "Zeit nicht lesbar: \"002\""},
        {"ALGE Startnummer mit Buchstaben", SR, Alge, " 0O12 RT  00:00:23.45", &Team,
         "Startnummer nicht lesbar: \"0O12\""},
        {"TAG Startnummer aus Blanks", SR, Tag, Z({{1, "RR "}, {21, "0:23.45"}}), &Team,
         "Startnummer nicht lesbar: \"    \""},
        {"TAG Start, Startnummer aus Blanks", SR, Tag, Z({{1, "TN "}, {14, "M4"}}), &Team,
         "Startnummer nicht lesbar: \"    \""},
        {"Microgate Startnummer mit Buchstaben", SR, Mg, mg("000l2", "002345"), &Team,
         "Startnummer nicht lesbar: \"000l2\""},
        {"Störzeichen", SR, Tag, QStringLiteral("RR \x7f 0013        0:23.45"), &Team, "Störzeichen in der Zeile"},
        {"zu lang", SR, Mg, mg("00012", "002345") + QString(60, u'9'), &Team, "Zeile zu lang (98 Zeichen)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.was) + " | \"" + f.zeile.toStdString() + "\"");
        // Read directly and not through pruefen, because the reason is the thing to compare here.
        const Telegramm t = TelegrammErkennen(f.zeile, f.weg, f.familie, *f.k);
        EXPECT_STREQ(ZeilenartName(t.art), "Unlesbar");
        EXPECT_EQ(t.grund.toStdString(), f.grund.toStdString());
    }
}

TEST(Telegramm, ZeileFuerAnzeige)
{
    // Shorter than the limit and printable throughout, so the text comes back unchanged, leading
    // blank and double blanks included.
    EXPECT_EQ(ZeileFuerAnzeige(QStringLiteral(" 0000bRT  00:00:30700")), QStringLiteral(" 0000bRT  00:00:30700"));
    // A control character becomes one dot, so the number of characters stays the same and
    // positions can still be counted in the shown text. 0x81 shows that the control range above
    // 0x7f is covered too.
    EXPECT_EQ(ZeileFuerAnzeige(QStringLiteral("\x16R\x01") + QChar(0x81)), QStringLiteral("·R··"));
    // Cut after 40 characters, with the ellipsis added on top, so the shown text is 41 characters
    // long.
    EXPECT_EQ(ZeileFuerAnzeige(QString(300, u'1')), QString(40, u'1') + QStringLiteral("…"));
}
