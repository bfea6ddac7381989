#pragma once
// The device controls of the main window: a serial port and a USB timer per course, the list of
// the machine's serial ports, and the two stopwatches with the 100 ms running-time display.

#include "devices/geraeteempfang.h"
#include "devices/laufzeitanzeige.h"
#include "devices/stoppuhr.h"
#include "platform/seriell.h"
#include "platform/usbtimer.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QPushButton;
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

    // Lent by the timing screen on show, emptied when it closes.
    Zeiterfassungsanschluss anschluss;

    // The tick of `Timer_lf_Zeit`: writes the running times into the armed boxes of the screen.
    void laufzeitTakt();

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

    Torvida& m_fenster;
    QString m_puffer[2];
    bool m_inArbeit[2] = {false, false};
};

// Sets a course's busy flag and, while the devices are connected, locks or releases the race or
// heat navigation of the timing screen on show.
void StreckeBelegtSetzen(Torvida& fenster, const QString& strecke, bool wert);

// The connect button of a timing screen: connects or disconnects as its caption says, shows
// warnings and refusals, and afterwards sets the title and the caption. False after a refusal.
// `eingabeZeigen` shows or hides the team screen's box for typed telegrams.
bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen = {});
