// What a recognised line sets off, row by row of the device tables.
#include "app/zustand.h"
#include "devices/geraeteempfang.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the recognised line, the screen and mode it meets, and the steps it must
// set off.
struct Fall {
    const char* name;
    Geraetefamilie familie;
    Zeilenart art;
    QString kurs;
    // False for a start that carries no number of its own; the check of the last start number
    // skips such rows.
    bool mitStartnummer;
    double zeit;
    // Lets a line count only with a time above zero: at 0 the course is freed and nothing is
    // saved, while 31.07 is saved as usual.
    bool nurUeberNull;
    QString maske;
    QString modus;
    // The field on screen that waits for each course's time. For an Alge start an empty one means
    // that neither the stopwatch starts nor the course becomes occupied.
    QString zielfeldRot, zielfeldBlau;
    const char* erwartet; // the steps in order
};

// Runs one line and writes down every step it took.
std::string ablauf(const Fall& f, Torvidazustand& z)
{
    // Each callback appends one word with a trailing space, so the text shows both which steps ran
    // and in what order.
    std::string protokoll;
    Zeiterfassungsanschluss a;
    // The callbacks capture the local text by reference, which holds because they are used only
    // while this function runs.
    a.zeitfeldMarkieren = [&] { protokoll += "markieren "; };
    a.zeitSpeichern = [&](const QString& c, int n, double t) {
        protokoll +=
            "speichern(" + c.toStdString() + "," + std::to_string(n) + "," + QString::number(t).toStdString() + ") ";
    };
    Empfangsschritte s;
    s.streckeBelegt = [&](const QString& c, bool b) {
        protokoll += (b ? "belegt(" : "frei(") + c.toStdString() + ") ";
    };
    s.stoppuhrStarten = [&](int uhr) { protokoll += "uhr" + std::to_string(uhr) + " "; };

    // Screen, mode and target fields have to be in the state before the line is carried out, as
    // they decide which steps follow.
    z.AktiveMaske = f.maske;
    z.Moduszeiterfassung = f.modus;
    z.ZielfeldRot = f.zielfeldRot;
    z.ZielfeldBlau = f.zielfeldBlau;
    Telegramm t;
    t.familie = f.familie;
    t.art = f.art;
    t.Laufkennung = f.kurs;
    // The same number in each row, so it turns up as 12 in the expected saves and in the check of
    // the last start number.
    t.startnr = 12;
    t.mitStartnummer = f.mitStartnummer;
    t.zeit = f.zeit;
    t.nurZeitUeberNull = f.nurUeberNull;
    TelegrammAusfuehren(t, z, a, s);
    // Clearing is a flag in the state, not a callback. It is therefore written last, and "leeren"
    // at the end of a row says nothing about when the flag was set.
    if (z.LaufzeitRotLoeschen)
        protokoll += "leeren(r) ";
    if (z.LaufzeitBlauLoeschen)
        protokoll += "leeren(b) ";
    // Takes off the last space. The guard is needed because pop_back on an empty string is
    // undefined.
    if (!protokoll.empty())
        protokoll.pop_back();
    return protokoll;
}

} // namespace

// Goes through the device families side by side, as the same kind of line has different effects. A
// TAG Heuer start runs stopwatch 2 for blue without a target field, while an Alge start without
// one merely marks the time field.
TEST(Geraeteempfang, SchritteJeZeilenart)
{
    // Short names keep the rows readable: T and P are the two timing screens, A, H and M the
    // device families.
    const QString T = QStringLiteral("TeamZeiterfassung"), P = QStringLiteral("PSZeiterfassung");
    const auto A = Geraetefamilie::Alge, H = Geraetefamilie::TagHeuer, M = Geraetefamilie::Microgate;
    // An empty course is a case of its own: a run time is still saved, with an empty course and
    // number 12, but no course is freed. The two Microgate starts differ in the screen alone: in
    // mode "D" the team screen starts the stopwatch and the PS screen doesn't.
    const std::vector<Fall> faelle{
        {"ALGE Startnummer",
         A,
         Zeilenart::Startnummer,
         "b",
         true,
         0,
         false,
         T,
         "L",
         {},
         {},
         "frei(b) markieren leeren(b)"},
        {"ALGE Startnummer ohne Kurs", A, Zeilenart::Startnummer, "", true, 0, false, T, "L", {}, {}, "markieren"},
        {"ALGE C0 mit Zielfeld",
         A,
         Zeilenart::Start,
         "r",
         true,
         0,
         false,
         T,
         "L",
         "11l",
         {},
         "markieren uhr1 belegt(r)"},
        {"ALGE C0 ohne Zielfeld", A, Zeilenart::Start, "r", true, 0, false, T, "L", {}, {}, "markieren"},
        {"ALGE C3 ohne Zielfeld", A, Zeilenart::Start, "b", false, 0, false, T, "L", {}, {}, "markieren"},
        {"ALGE C3 mit Zielfeld",
         A,
         Zeilenart::Start,
         "b",
         false,
         0,
         false,
         T,
         "L",
         {},
         "11r",
         "markieren uhr2 belegt(b)"},
        {"ALGE Abbruch", A, Zeilenart::Abbruch, "r", true, 0, false, T, "L", {}, {}, "frei(r) leeren(r)"},
        {"ALGE Laufzeit",
         A,
         Zeilenart::Laufzeit,
         "r",
         true,
         23.45,
         false,
         T,
         "L",
         {},
         {},
         "frei(r) speichern(r,12,23.45)"},
        {"ALGE Laufzeit ohne Kurs",
         A,
         Zeilenart::Laufzeit,
         "",
         true,
         23.45,
         false,
         T,
         "L",
         {},
         {},
         "speichern(,12,23.45)"},
        {"ALGE Differenz", A, Zeilenart::Differenz, "b", true, 0.12, false, P, "D", {}, {}, "speichern(b,12,0.12)"},
        {"TAG Start",
         H,
         Zeilenart::Start,
         "b",
         true,
         0,
         false,
         T,
         "L",
         {},
         {},
         "frei(b) markieren uhr2 belegt(b) leeren(b)"},
        {"TAG Startnummer im Modus D", H, Zeilenart::Startnummer, "r", true, 0, false, P, "D", {}, {}, "markieren"},
        {"TAG Differenz null", H, Zeilenart::Differenz, "r", true, 0, true, P, "D", {}, {}, "frei(r)"},
        {"TAG Laufzeit unbekannte Nummer",
         H,
         Zeilenart::Laufzeit,
         "",
         true,
         31.07,
         false,
         T,
         "L",
         {},
         {},
         "speichern(,12,31.07)"},
        {"Microgate Laufzeit ohne Kurs",
         M,
         Zeilenart::Laufzeit,
         "",
         true,
         31.07,
         true,
         P,
         "L",
         {},
         {},
         "speichern(,12,31.07)"},
        {"Microgate Start Team",
         M,
         Zeilenart::Start,
         "r",
         true,
         0,
         false,
         T,
         "D",
         {},
         {},
         "frei(r) markieren uhr1 belegt(r) leeren(r)"},
        {"Microgate Start PS Modus D",
         M,
         Zeilenart::Start,
         "r",
         true,
         0,
         false,
         P,
         "D",
         {},
         {},
         "frei(r) markieren leeren(r)"},
    };
    for (const Fall& f : faelle) {
        // A fresh state for each row, since the clearing flags and last start numbers would
        // otherwise carry over into the next one.
        Torvidazustand z;
        EXPECT_EQ(ablauf(f, z), f.erwartet) << f.name;
        // A start that brings a number must record it for its own course, even when no stopwatch
        // runs, as in the Alge row without a target field.
        if (f.art == Zeilenart::Start && f.mitStartnummer) {
            EXPECT_EQ(f.kurs == u"r" ? z.LetzteStartnrRot : z.LetzteStartnrBlau, 12) << f.name;
        }
    }
}

TEST(Geraeteempfang, AntwortSetztDasFlag)
{
    Torvidazustand z;
    Telegramm t;
    t.art = Zeilenart::Antwort;
    // An answer from the device needs no connected screen: with both sets of callbacks empty, the
    // flag in the state is still set.
    TelegrammAusfuehren(t, z, {}, {});
    EXPECT_TRUE(z.GeraetAntwort);
}
