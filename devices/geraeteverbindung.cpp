/*
 * Opens, queries and closes the timing devices of both courses and words the title of the timing
 * screen. Connecting and testing share one path: clear GeraetAntwort, send the query through
 * abfragen, let Pause run the event loop so that an incoming line can set the flag, then read it.
 * A connect takes red first and blue only with two devices, and the state goes online once the
 * flag has stood for each of them.
 */
#include "devices/geraeteverbindung.h"

#include "app/zustand.h"
#include "devices/geraete.h"
#include "devices/geraeteziel.h"
#include "devices/telegramm.h"
#include "devices/uebergangene.h"

#include <QEventLoop>
#include <QTimer>

namespace {

const QString Eingabe = QStringLiteral("Eingabe");
const QString TimyUsb = QStringLiteral("TimyUSB");
const QString SeriellEinstellung = QStringLiteral("9600,N,8,1");

QString nichtMoeglich(const QString& was) { return QStringLiteral("Verbindung nicht möglich mit ") + was; }

// Refers to the port and timer of the Geraetesteuerung, so a copy works on the same devices and
// must not outlive it. usbIndex belongs to the copy, which lets the test choose another timer.
struct Strecke {
    Geraetesteuerung& g;
    bool rot;
    SeriellerPort& port;
    UsbTimer& usb;
    int usbIndex;
};

// Closes both kinds of interface, so the caller need not know which one abfragen opened or how far
// it came.
void schliessen(Strecke s)
{
    s.port.schliessen();
    s.usb.schliessen();
}

// Opens the interface and sends the query; the answer sets GeraetAntwort while we wait. Empty on
// success, else the refusal. Whatever was opened stays open for the caller to close.
QString abfragen(Strecke s, const QString& schnittstelle, const QString& geraet)
{
    // Leftover bytes must not run together with the answer to this query.
    s.g.empfangspufferLeeren(s.rot);
    if (schnittstelle == TimyUsb) {
        s.usb.oeffnen(s.usbIndex);
        s.usb.befehlSenden(UsbBefehlEmulation);
        // A status other than 0 refuses at once, without the wait.
        if (s.usb.befehlSenden(UsbBefehlAbfrage) != 0)
            return nichtMoeglich(TimyUsb);
        // The full time passes even if the answer comes early. The empty return only says that the
        // query went out; whether a device answered is for the caller to read from GeraetAntwort.
        Pause(Antwortwartezeit);
        return {};
    }
    if (!s.port.oeffnen(schnittstelle))
        return nichtMoeglich(schnittstelle);
    s.port.einstellungenSetzen(SeriellEinstellung);
    // A device of no known family has an empty query: nothing is sent, yet the wait still follows.
    for (const char byte : Abfragetelegramm(geraet))
        s.port.byteSchreiben(static_cast<quint8>(byte));
    Pause(Antwortwartezeit);
    return {};
}

Strecke rot(Geraetesteuerung& g) { return {g, true, g.SPort_r, g.TimyUSB_r, 0}; }
Strecke blau(Geraetesteuerung& g) { return {g, false, g.SPort_b, g.TimyUSB_b, 1}; }

} // namespace

QByteArray Abfragetelegramm(const QString& geraet)
{
    switch (FamilieVonGeraet(geraet)) {
    case Geraetefamilie::Alge: return QByteArrayLiteral("DTF?\r");
    case Geraetefamilie::TagHeuer: return QByteArrayLiteral("#ID \t00AD\r\n");
    // The hex escape ends at "R" because that is no hex digit; a digit or a letter from A to F put
    // there would be read as part of it.
    case Geraetefamilie::Microgate: return QByteArrayLiteral("\x16R X1239999S\r");
    case Geraetefamilie::Keine: break;
    }
    return {};
}

// Handlers run inside this call, so state read before it may have changed when it returns; the
// queries depend on that.
void Pause(double sekunden)
{
    QEventLoop schleife;
    // Adding 0.5 rounds to the nearest millisecond where the cast alone would cut: 0.5 s gives
    // 500.5 and so 500 ms. A negative time becomes 0.
    QTimer::singleShot(std::max(0, static_cast<int>(sekunden * 1000.0 + 0.5)), Qt::PreciseTimer, &schleife,
                       &QEventLoop::quit);
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
}

namespace {

QString grundtitel(const Torvidazustand& z)
{
    if (!z.ZeiterfassungOnline)
        return QStringLiteral("Zeiterfassung");
    // The two-argument arg() fills both places in one pass, so a "%2" inside the red device's name
    // would stay as it is.
    return z.AnzahlZeitmessgeraete == 2
               ? QStringLiteral("Zeiterfassung online (rot: %1 / blau: %2)").arg(z.GeraetRot, z.GeraetBlau)
               : QStringLiteral("Zeiterfassung online (%1)").arg(z.GeraetRot);
}

// Where the targets are shown: who automatic mode passes by.
QString uebergangen(const Torvidazustand& z)
{
    const QString text = VerbrauchteZieleText(z);
    return text.isEmpty() ? QString() : QStringLiteral(" – ") + text;
}

} // namespace

QString Zeiterfassungstitel(const Torvidazustand& z) { return grundtitel(z) + uebergangen(z); }

QString Zeiterfassungstitel(const Torvidazustand& z, const QString& speicherfehler)
{
    // An empty reason adds nothing, so the title then equals that of the shorter overload.
    const QString fehler =
        speicherfehler.isEmpty() ? QString() : QStringLiteral(" – Zeit nicht gespeichert: ") + speicherfehler;
    return grundtitel(z) + fehler + uebergangen(z);
}

Verbindungsergebnis ZeitmessungVerbinden(Torvidazustand& z, Geraetesteuerung& g, const Verbindungsmaske& m)
{
    // This reset runs for connecting and disconnecting alike and before any check, so a refused
    // attempt has also lost the announced numbers and the targets.
    z.LetzteStartnrRot = 0;
    z.LetzteStartnrBlau = 0;
    z.ZielfeldRot.clear();
    z.ZielfeldBlau.clear();
    if (m.streckeFreigeben) {
        m.streckeFreigeben(QStringLiteral("r"));
        m.streckeFreigeben(QStringLiteral("b"));
    }
    z.LaufzeitRotLoeschen = false;
    z.LaufzeitBlauLoeschen = false;
    z.LaufzeitfeldRot.clear();
    z.LaufzeitfeldBlau.clear();

    const bool zweiGeraete = z.AnzahlZeitmessgeraete == 2;
    const auto warnen = [&](const QString& text) {
        if (m.warnen)
            m.warnen(QStringLiteral("Verbinden"), text);
    };

    if (!m.verbinden) {
        if (z.SchnittstelleRot == TimyUsb)
            g.TimyUSB_r.schliessen();
        else
            g.SPort_r.schliessen();
        // With one device a connect never opens the blue interface, so there is none to close.
        if (zweiGeraete) {
            if (z.SchnittstelleBlau == TimyUsb)
                g.TimyUSB_b.schliessen();
            else
                g.SPort_b.schliessen();
        }
        z.ZeiterfassungOnline = false;
        if (m.eingabeZeigen && m.team)
            m.eingabeZeigen(false);
        return {Verbindungsausgang::Getrennt, Zeiterfassungstitel(z)};
    }

    // These boxes only warn and the connect goes on. An Alge TdC without automatic mode and with
    // two devices set brings up both, one after the other.
    if (!m.team && Differenzmodus(z)) {
        if (z.GeraetRot == GeraetAlgeTdc && !Automatisch(z))
            warnen(
                QStringLiteral("Bei der Alge TdC 8000/8001 kann bei Differenzzeitmessung die Zuordnung der "
                               "Zeiten nur automatisch erfolgen. Bitte vorab in den Optionen->Einstellungen ändern!"));
        if (zweiGeraete)
            warnen(QStringLiteral("Für die Differenzzeitmessung muss für beide Läufe ein gemeinsames Zeitmessgerät "
                                  "verwendet werden. Bitte vorab in den Optionen->Einstellungen ändern!"));
    }

    const Verbindungsergebnis abgelehnt{Verbindungsausgang::Abgelehnt, {}};
    // Nothing of a refused attempt stays open.
    const auto ablehnen = [&](const QString& text) {
        // Both courses are closed, so a refusal on blue also drops red, which had already
        // answered. It happens before the warning, so nothing is open while the box shows.
        schliessen(rot(g));
        schliessen(blau(g));
        warnen(text);
        return abgelehnt;
    };

    // Red course, or the one device of both.
    if (FamilieVonGeraet(z.GeraetRot) == Geraetefamilie::Keine)
        return ablehnen(QStringLiteral("Bitte zuerst das Zeitmessgerät in den Einstellungen (Optionen) auswählen"));
    z.GeraetAntwort = false;
    if (m.team && z.SchnittstelleRot == Eingabe) {
        // Typed telegrams have no device to query, so the flag is set by hand to pass the check
        // below.
        z.GeraetAntwort = true;
        if (m.eingabeZeigen)
            m.eingabeZeigen(true);
    } else {
        const QString fehler = abfragen(rot(g), z.SchnittstelleRot, z.GeraetRot);
        if (!fehler.isEmpty())
            return ablehnen(fehler);
    }
    if (!z.GeraetAntwort)
        return ablehnen(nichtMoeglich(z.GeraetRot));

    if (zweiGeraete) {
        if (FamilieVonGeraet(z.GeraetBlau) == Geraetefamilie::Keine)
            return ablehnen(QStringLiteral("Bitte zuerst das Zeitmessgerät für den blauen Lauf in den Einstellungen "
                                           "(Optionen) auswählen"));
        // Cleared again, or red's answer would pass for blue's.
        z.GeraetAntwort = false;
        const QString fehler = abfragen(blau(g), z.SchnittstelleBlau, z.GeraetBlau);
        if (!fehler.isEmpty())
            return ablehnen(fehler);
        if (!z.GeraetAntwort)
            return ablehnen(nichtMoeglich(z.GeraetBlau));
    }

    z.ZeiterfassungOnline = true;
    // Set only once the connect has succeeded; the disconnect branch above leaves it alone.
    z.WiederVerbinden = true;
    return {Verbindungsausgang::Verbunden, Zeiterfassungstitel(z)};
}

QString VerbindungTesten(Torvidazustand& z, Geraetesteuerung& g, bool rotStrecke, const QString& geraet,
                         const QString& schnittstelle, int usbIndex)
{
    // A reference into the state, whereas `vorher` is a copy: the tested device stands in the
    // state during the query and is put back ahead of the first return, so a failed query restores
    // it too.
    QString& geraetFeld = rotStrecke ? z.GeraetRot : z.GeraetBlau;
    const QString vorher = geraetFeld;
    z.GeraetAntwort = false;
    geraetFeld = geraet;
    (rotStrecke ? z.SchnittstelleRot : z.SchnittstelleBlau) = schnittstelle;

    Strecke s = rotStrecke ? rot(g) : blau(g);
    s.usbIndex = usbIndex;
    const QString fehler = abfragen(s, schnittstelle, geraet);
    // Closed before the outcome is looked at, so failure and success both leave the interface
    // shut; the answer flag lives in the state and can still be read afterwards.
    schliessen(s);
    geraetFeld = vorher;
    if (!fehler.isEmpty())
        return fehler;
    return z.GeraetAntwort ? QString() : QStringLiteral("Verbindung mit Zeitnahmegerät nicht möglich");
}
