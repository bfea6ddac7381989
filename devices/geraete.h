#pragma once
// The device controls of the program: a serial port and a USB timer per course, the list of the
// machine's serial ports, and the two stopwatches with the 100 ms running-time display. Logic only:
// the timing screen on show lends what belongs to it through `anschluss`, the main window its log.

#include "devices/geraeteempfang.h"
#include "devices/laufzeitanzeige.h"
#include "devices/stoppuhr.h"
#include "platform/seriell.h"
#include "platform/usbtimer.h"

#include <QObject>
#include <QStringList>
#include <functional>

struct Torvidazustand;

class Geraetesteuerung : public QObject {
    Q_OBJECT
public:
    // `protokollieren` takes an entry of the COM log (the main window shows it while the log is open).
    Geraetesteuerung(Torvidazustand& z, std::function<void(const QString& eintrag)> protokollieren,
                     QObject* eltern = nullptr);

    SeriellerPort SPort_r;
    SeriellerPort SPort_b;
    UsbTimerEinspeisung TimyUSB_r;
    UsbTimerEinspeisung TimyUSB_b;

    // The serial port names in the order the system numbers them; tests put their own here.
    std::function<QStringList()> portliste = &SeriellerPort::portnamen;

    Stoppuhrzustand uhren;

    // Lent by the timing screen on show, emptied when it closes.
    Zeiterfassungsanschluss anschluss;

    // The tick of `Timer_lf_Zeit`: writes the running times into the armed boxes of the screen.
    // Tests drive it themselves: they stop the main window's timer `Timer_lf_Zeit` and call this,
    // with the stopwatches' counter turned by `uhren.zaehlerstand`.
    void laufzeitTakt();

    // A device time that found no place, in the COM log (the screen shows it too).
    void zeitVerworfen(const QString& text);

    // Sets a course's busy flag and, while the devices are connected, locks or releases the race
    // or heat navigation of the timing screen on show.
    void streckeBelegtSetzen(const QString& strecke, bool wert);

    // Why the last device time was not stored, until a time is stored again; the timing screen
    // shows it without a box, as no box may open from a device event.
    const QString& speicherfehler() const { return m_speicherfehler; }
    // A time is in the file again: the screen stops showing the failure.
    void zeitGespeichert();
    // A timing screen newly on show starts without one (the one before has shown it).
    void speicherfehlerVergessen() { m_speicherfehler.clear(); }

    // One line of a course's USB timer, or a telegram typed in its place: logged, recognised as
    // an ALGE line and acted on.
    void usbZeile(bool rot, const QString& zeile);

    // Characters of an unfinished line a serial port may hold; more means no device is talking.
    static constexpr int MaxPuffer = 4096;
    const QString& empfangspuffer(bool rot) const { return m_puffer[rot ? 0 : 1]; }
    // A new connection starts with nothing of an earlier one's half line.
    void empfangspufferLeeren(bool rot) { m_puffer[rot ? 0 : 1].clear(); }

private:
    void serielleDaten(bool rot);
    void zeileAusfuehren(const QString& zeile, Empfangsweg weg, Geraetefamilie familie);
    void portVerloren(const QString& name, const QString& grund);
    // An unreadable line onto the timing screen's notice.
    void unlesbarZeigen(const QString& zeile);

    Torvidazustand& m_z;
    std::function<void(const QString&)> m_protokollieren;
    QString m_puffer[2];
    bool m_inArbeit[2] = {false, false};
    QString m_speicherfehler;
};
