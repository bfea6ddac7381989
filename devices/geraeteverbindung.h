#pragma once
// Every byte the program sends to a timing device, the half-second answer wait, connecting and
// disconnecting the devices of a timing screen, and the connection test of the settings screen.
// The screens keep their controls; what changes on them comes back through Verbindungsmaske.

#include <QByteArray>
#include <QString>
#include <functional>

class Geraetesteuerung;
struct Torvidazustand;

// The query of a device kind as written to a serial port; empty for no known kind.
//   "Alge TdC 8000/8001", "Alge Timy"  -> "DTF?" CR
//   "TAG Heuer ChronoPrinter 540"     -> "#ID " TAB "00AD" CR LF
//   "Microgate REI2"                  -> SYN "R X1239999S" CR
QByteArray Abfragetelegramm(const QString& geraet);

// The two command lines of the USB timer, in this order; only the second one's status counts.
inline const QString UsbBefehlEmulation = QStringLiteral("EMU0\r");
inline const QString UsbBefehlAbfrage = QStringLiteral("DTS?\r");

inline constexpr double Antwortwartezeit = 0.5;

// Waits at least `sekunden` on the monotonic clock while device events and timer ticks go on.
// Keys and clicks wait until it is over, so nobody closes a screen under a running connect.
void Pause(double sekunden);

// What a connect or disconnect does to the timing screen that asked for it.
struct Verbindungsmaske {
    bool team = false;      // team screen: "Eingabe" is typed telegrams, no mode-D warnings
    bool verbinden = false; // the button reads "Verbinden"
    std::function<void(const QString& titel, const QString& text)> warnen; // warning box
    std::function<void(bool sichtbar)> eingabeZeigen;                      // COMEingabe with its two buttons
    std::function<void(const QString& strecke)> streckeFreigeben;          // StreckeBelegtSetzen(strecke, false)
};

enum class Verbindungsausgang { Verbunden, Getrennt, Abgelehnt };

struct Verbindungsergebnis {
    Verbindungsausgang ausgang = Verbindungsausgang::Abgelehnt;
    QString titel; // caption of FrameTitel after connecting or disconnecting
};

// The title of a timing screen: "Zeiterfassung", or while connected "Zeiterfassung online (<device>)"
// with one device and "Zeiterfassung online (rot: <device> / blau: <device>)" with two.
QString Zeiterfassungstitel(const Torvidazustand& z);
// The same with a device time the file refused: "… – Zeit nicht gespeichert: <grund>".
QString Zeiterfassungstitel(const Torvidazustand& z, const QString& speicherfehler);

// The connect button's routine, both screens: resets the device state, then connects the red and
// (with two devices) the blue course, or disconnects them. A refusal has shown its warning and
// left nothing open.
Verbindungsergebnis ZeitmessungVerbinden(Torvidazustand& z, Geraetesteuerung& g, const Verbindungsmaske& m);

// The "Test" button of a course row: the chosen device and interface, queried once. Empty when
// the device answered, else the message to show under "Fehler bei Test der Verbindung".
// `usbIndex` is the USB timer to open on "TimyUSB".
QString VerbindungTesten(Torvidazustand& z, Geraetesteuerung& g, bool rot, const QString& geraet,
                         const QString& schnittstelle, int usbIndex);
