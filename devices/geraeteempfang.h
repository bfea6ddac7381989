#pragma once
// What a recognised device line sets off: the answered flag, a course's announced start number,
// the marking of the target boxes, a stopwatch, the course-busy flag, or a stored time. The
// timing screen on show lends the steps that belong to it through Zeiterfassungsanschluss.

#include "devices/laufordnung.h"
#include "devices/laufzeitanzeige.h"
#include "devices/onlinezeit.h"
#include "devices/telegramm.h"

#include <QString>
#include <functional>
#include <optional>

struct Torvidazustand;

// What the timing screen on show offers the device road; empty while no timing screen is shown.
struct Zeiterfassungsanschluss {
    // Marks the boxes that take each course's next time (from the race or heat shown first).
    std::function<void()> zeitfeldMarkieren;
    // The same without reading the file, from the picture of it the list keeps, for when it cannot
    // be read; empty where the marking never reads it.
    std::function<void()> zieleAusListe;
    // Stores a run time or a difference for the racer it belongs to: the team screen into its
    // race, the parallel-slalom screen into its heat or the other program's file. Course "r", "b"
    // or empty when the line named none.
    std::function<void(const QString& kurs, int startnr, double zeit)> zeitSpeichern;
    // The same as the device road calls it: `versuch` takes the place of the course's running order
    // the line took and its racer, as far as the step came, also when the file refuses it.
    std::function<void(const Geraetezeit& t, Zeitversuch& versuch)> zeitAblegen;
    // A line held for its place (automatic mode), now that the place's heat or race is listed:
    // stored there as a device time, the screen shown again; what became of it.
    std::function<Zeitablage(const Platzvermerk& v, Zeitversuch& versuch)> gehalteneAblegen;
    // The racer the file has at a place now and whether it has a result, the list read again first
    // where another station wrote; nothing where its heat or race is not listed. A file that cannot
    // be read throws.
    std::function<std::optional<Platzstand>(const Laufplatz& p)> platzstand;
    // The place of its course's running order line `t` takes now, as its store step would choose it
    // (the list read again first where another station wrote), with the racer the file has there;
    // `listenindex` -1 where its heat or race is not listed yet. Read only, so that it can be asked
    // while another station holds the file. A file that cannot be read throws.
    std::function<Kursplatz(const Geraetezeit& t)> kursplatz;
    // The racers the screen shows and the heat that takes the next time, for the recognition.
    std::function<void(Telegrammkontext& k)> kontextErgaenzen;
    // A device went away while connected; the text says which.
    std::function<void(const QString& text)> verbindungVerloren;
    // The list of times not stored and unreadable lines changed (Geraetesteuerung::verworfen): the
    // notice draws it again.
    std::function<void()> verworfenGeaendert;
    // A device time waits for the file, or the file refused one, or a time is stored again: the
    // title says what stands now.
    std::function<void()> titelAuffrischen;
    // Shows a running time in the screen's time box of that control name (an empty text clears it).
    std::function<void(const QString& feldname, const QString& text)> laufzeitZeigen;
    // The position of the race or heat picker, which decides where the navigation may go.
    std::function<int()> auswahlIndex;
    // Locks or releases the race or heat picker and its two arrow buttons.
    std::function<void(const Navigationsfreigabe& f)> navigationFreigeben;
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
