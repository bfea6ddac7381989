#pragma once
// Recognition of the lines the timing devices send: which kind of line it is, and for most kinds
// the course, the start number and the time. Pure logic over one line and a small context that
// the screens hand in; it reads no control and opens no message box.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

inline const QString GeraetAlgeTdc = QStringLiteral("Alge TdC 8000/8001");
inline const QString GeraetAlgeTimy = QStringLiteral("Alge Timy");
inline const QString GeraetTagHeuer = QStringLiteral("TAG Heuer ChronoPrinter 540");
inline const QString GeraetMicrogate = QStringLiteral("Microgate REI2");

enum class Geraetefamilie { Keine, Alge, TagHeuer, Microgate };

// By the exact device text; anything else (empty, the list placeholder) is no family.
Geraetefamilie FamilieVonGeraet(const QString& geraet);

// Where a line came from. USB lines and typed telegrams are always read as ALGE lines.
enum class Empfangsweg { SeriellRot, SeriellBlau, UsbRot, UsbBlau };

// A racer on the timing screen, for the course of a Microgate start. The screens list them in
// search order (frames top to bottom, in each pair or heat the left racer first); an empty slot
// has start number 0 and never matches.
struct AngezeigterLaeufer {
    int startnr = 0;
    QString kurs; // "r" when the racer's control shows pure red, else "b"
};

struct Telegrammkontext {
    QString AktiveMaske;        // "TeamZeiterfassung", "PSZeiterfassung" or another key
    QString Moduszeiterfassung; // "L" or "D"
    bool StreckeBelegtBlau = false;
    int LetzteStartnrRot = 0;
    int LetzteStartnrBlau = 0;
    QString ZielfeldRot;
    QString ZielfeldBlau;
    // The heat that takes the next device time (`AutoRennen`), for ALGE difference lines:
    // false while there is none.
    bool autoHeatVorhanden = false;
    int autoStartnr1 = 0; // left racer of that heat
    int autoStartnr2 = 0; // right racer
    // The racer each course is armed for where no box of his is on show (his heat off the frames);
    // 0 for none. A difference line names him as his box would.
    int zielStartnrRot = 0;
    int zielStartnrBlau = 0;
    std::vector<AngezeigterLaeufer> angezeigteLaeufer;
    // The course of a racer not on show, in an open heat off the frames ("r" or "b"; empty for
    // none): asked only when a start names nobody on show.
    std::function<QString(int startnr)> kursAusserhalb;
};

enum class Zeilenart {
    Antwort,     // the device answered a query
    Startnummer, // the device names the racer who starts next on a course
    Abbruch,     // the run on a course is called off
    Start,       // start impulse
    Laufzeit,    // a racer's run time
    Differenz,   // finish difference of the slower racer (parallel slalom, mode "D")
    Ignoriert,
    Unlesbar, // a field that must be a number or a time is not one: drop the line
};

struct Telegramm {
    Zeilenart art = Zeilenart::Ignoriert;
    Geraetefamilie familie = Geraetefamilie::Keine;
    int regel = 0;       // row of the device's table that decided
    QString Laufkennung; // "r", "b" or "" when the line names no course
    int startnr = 0;
    bool mitStartnummer = false;   // false for an ALGE "C3" start, which carries none
    double zeit = 0;               // seconds
    bool nurZeitUeberNull = false; // only a time above 0 may be stored (Microgate, TAG difference)
    QString grund;                 // why a line is unreadable, for the log
};

// No device line is longer; a longer one is noise or lines run together, and unreadable.
inline constexpr qsizetype MaxZeilenlaenge = 80;

// A line too long, with characters no device writes, or whose start number or time field breaks
// the device's layout is unreadable (`grund` says why); nothing of it is acted on.
Telegramm TelegrammErkennen(const QString& zeile, Empfangsweg weg, Geraetefamilie familie,
                            const Telegrammkontext& kontext);

// A received line as a notice shows it: its first 40 characters, control characters as dots.
QString ZeileFuerAnzeige(const QString& zeile);

// A 16-bit start number from a fixed field: blanks around digits; nothing for any other text.
std::optional<int> StartnummerLesen(const QString& feld);

const char* ZeilenartName(Zeilenart art);
