#pragma once
// The device controls of the main window: a serial port and a USB timer per course, the list of
// the machine's serial ports, and the two stopwatches with the 100 ms running-time display.

#include "devices/laufzeitanzeige.h"
#include "devices/stoppuhr.h"
#include "platform/seriell.h"
#include "platform/usbtimer.h"

#include <QObject>
#include <QStringList>
#include <functional>

class Torvida;

class Geraetesteuerung : public QObject {
    Q_OBJECT
public:
    explicit Geraetesteuerung(Torvida& fenster);

    SeriellerPort SPort_r;
    SeriellerPort SPort_b;
    UsbTimerEinspeisung TimyUSB_r;
    UsbTimerEinspeisung TimyUSB_b;

    // The serial port names in the order the system numbers them; tests put their own here.
    std::function<QStringList()> portliste = &SeriellerPort::portnamen;

    Stoppuhrzustand uhren;

    // The tick of `Timer_lf_Zeit`: writes the running times into the armed boxes of the screen.
    void laufzeitTakt();

private:
    Torvida& m_fenster;
};

// Sets a course's busy flag and, while the devices are connected, locks or releases the race or
// heat navigation of the timing screen on show.
void StreckeBelegtSetzen(Torvida& fenster, const QString& strecke, bool wert);
