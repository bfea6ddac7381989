#pragma once
// What a recognised device line sets off: the answered flag, a course's announced start number,
// the marking of the target boxes, a stopwatch, the course-busy flag, or a stored time. The
// timing screen on show lends the steps that belong to it through Zeiterfassungsanschluss.

#include "devices/telegramm.h"

#include <QString>
#include <functional>

struct Torvidazustand;

// What the timing screen on show offers the device road; empty while no timing screen is shown.
struct Zeiterfassungsanschluss {
    // Marks the boxes that take each course's next time (from the race or heat shown first).
    std::function<void()> zeitfeldMarkieren;
    // Stores a run time or a difference for the racer it belongs to: the team screen into its
    // race, the parallel-slalom screen into its heat or the other program's file. Course "r", "b"
    // or empty when the line named none.
    std::function<void(const QString& kurs, int startnr, double zeit)> zeitSpeichern;
    // The racers the screen shows and the heat that takes the next time, for the recognition.
    std::function<void(Telegrammkontext& k)> kontextErgaenzen;
    // A device went away while connected; the text says which.
    std::function<void(const QString& text)> verbindungVerloren;
};

// The recognition's context from the program's state and the screen on show.
Telegrammkontext TelegrammkontextBilden(const Torvidazustand& z, const Zeiterfassungsanschluss& a);

// The steps outside the state that a line may take.
struct Empfangsschritte {
    std::function<void(const QString& strecke, bool belegt)> streckeBelegt; // StreckeBelegtSetzen
    std::function<void(int uhr)> stoppuhrStarten;                           // 1 red, 2 blue
};

// Carries out what the recognised line `t` means.
void TelegrammAusfuehren(const Telegramm& t, Torvidazustand& z, const Zeiterfassungsanschluss& a,
                         const Empfangsschritte& s);
