#pragma once
// The device controls of the program: a serial port and a USB timer per course, the list of the
// machine's serial ports, and the two stopwatches with the 100 ms running-time display. Logic only:
// the timing screen on show lends what belongs to it through `anschluss`, the main window its log.

#include "devices/geraeteempfang.h"
#include "devices/laufzeitanzeige.h"
#include "devices/onlinezeit.h"
#include "devices/stoppuhr.h"
#include "devices/verworfenliste.h"
#include "devices/zeitvermerk.h"
#include "platform/seriell.h"
#include "platform/usbtimer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class Datenbankfehler;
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

    // A text for the notice (ZeitablageText, or a typed time not stored): in the COM log, and in
    // the list the screen's notice shows until the operator has seen it. `ungebunden`: the place a
    // device time given up took while its racer is not known (Verworfenliste::zeit).
    void zeitVerworfen(const QString& text, const Zeitplatz& platz = {}, const Laufplatz& ungebunden = {});
    // A device time that found no place or was given up: noted beside the settings as well
    // (devices/zeitvermerk.h), so that the notice shows it again after a crash until seen.
    void geraetezeitVerworfen(const QString& text);
    // An entry walked to and not taken over as a timing screen went, for the box of closing.
    void auswahlVerworfen(const QString& text);
    // A time typed by hand was stored for the racer's run `platz`: the device times the list holds for
    // that run are marked with what the file holds (ZeitplatzStand), and the notice is drawn anew.
    void vonHandEingetragen(const Zeitplatz& platz);
    // The device times listed and not marked as entered since, against the file: one whose racer's row
    // of that run is in the file now (the other station stored it, or a time typed here before a
    // restart) is marked with what it holds, one whose racer a correction took out of that heat or
    // race with where he is now (ZeitplatzStand). The notice is not told: it asks this as it draws.
    // A time given up while its racer was not known names him once the entry of its place is bound
    // (PlatzvermerkeAbgleichen). `kurz`: the file is waited for only briefly (the notice draws from
    // device events too), and one held elsewhere leaves the marks as they are. How many lines changed.
    int dateiAbgleichen(bool kurz = false);
    // After a marking (the list read again, a step, a device line): where the file changed since the
    // marks were last asked, or an entry was bound, the notice says what the file holds now, in the
    // words of the box of closing. One cheap question while nothing changed.
    void hinweisNachziehen();
    // A device time the timing screen's store step did not store (`ablage`): in automatic mode it
    // keeps the place of the course's running order it took (`versuch`), given up for the racer the
    // file has there, or held for its heat or race not listed yet; in the notice and the note, in one
    // change. The screen calls it before it marks the targets again.
    void nichtAbgelegt(const Geraetezeit& t, const Zeitversuch& versuch, const Zeitablage& ablage);
    // The lines held for places whose heat or race is listed now are stored (a step of this or the
    // other station made it): once the event loop is free, never inside a step.
    void gehalteneAnstossen();
    void gehalteneAblegen();
    // The lines held for places whose heat or race can no longer come are given up with that reason
    // (GehalteneOhneZukunft): the time is to be typed, never stored on a guess. The entry ends; its
    // place is in no course's running order.
    void gehalteneOhneZukunftAufgeben();
    // A timing screen opens: the open file's times noted and not seen yet join the list (its
    // notice draws them once it has its place).
    void ungeseheneLaden();
    // Every time not stored and the unreadable lines, until seen; the timing screen on show draws it.
    const Verworfenliste& verworfen() const { return m_verworfen; }
    // The operator has seen the times the list holds (a box listed them); the unreadable lines stay.
    void zeitenGesehen();
    // He has seen everything ("Gesehen"), or the screen that showed it goes.
    void verworfenGesehen();

    // A finish that met the file held by another station past the connection's wait is not lost:
    // it waits, and the timer tries it again until the file is free; every line received behind it
    // (either course) waits its turn, so none overtakes it. While it waits, its course keeps the
    // flag `ZeitAusstehendRot` / `ZeitAusstehendBlau` and the title says so. Past `HoechstwartezeitS`,
    // or when the file fails otherwise, it goes to the screen's notice and the COM log with course,
    // start number and time, and why.
    const Geraetezeit* wartendeZeit() const { return m_wartend ? &m_wartend->zeit : nullptr; }
    // One try of the waiting time and, once it is dealt with, of the lines behind it; the timer's
    // tick, which tests call themselves. A try waits for the file `VersuchMs` at most, so that the
    // window does not freeze while the other station holds it.
    void wartendeZeitVersuchen();
    // The devices are being disconnected (also as the screen closes): the waiting time and the lines
    // behind it are tried once more, and a time the file still refuses is given up into the list.
    void wartendeAufgeben();
    // A device event is being handled (a port lost): whatever it sets off opens no box.
    bool geraeteereignis() const { return m_geraeteereignis; }
    // The wait's time is counted on the stopwatches' counter (`uhren`), which tests turn.
    static constexpr int WiederholungMs = 400;
    static constexpr int VersuchMs = 100;
    // A station at work holds the file for seconds (a compaction, an import); a minute means it
    // hangs, and by then the next racers are in: the operator must learn of the time, to type it.
    static constexpr int HoechstwartezeitS = 60;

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
    // A new connection starts with nothing of an earlier one's half line.
    void empfangspufferLeeren(bool rot) { m_puffer[rot ? 0 : 1].clear(); }

private:
    // Tests look at the lines waiting behind a time (tests/hilfe/geraeteeinblick.h).
    friend struct Geraeteeinblick;

    // A line as received, with the counter's reading at its arrival.
    struct Empfangszeile {
        QString zeile;
        Empfangsweg weg;
        Geraetefamilie familie;
        std::int64_t empfangen = 0;
    };
    struct Wartend {
        Geraetezeit zeit;
        std::int64_t empfangen = 0;
        Zeitversuch versuch; // what its tries found
    };

    void serielleDaten(bool rot);
    void zeileAusfuehren(const QString& zeile, Empfangsweg weg, Geraetefamilie familie);
    // The lines in order, until one leaves a time waiting.
    void abarbeiten();
    void ausfuehren(const Empfangszeile& e);
    // The store step of a finish failed: it waits, or is given up.
    void nichtGespeichert(const Geraetezeit& t, std::int64_t empfangen, const Datenbankfehler& fehler,
                          const Zeitversuch& versuch);
    // The line gives up: the place it took is kept for the racer the file has there (the list read
    // first where it can be; where not, bound at the first reading), or held where its heat or race
    // is not listed.
    void aufgeben(const Geraetezeit& t, const QString& grund, const Zeitversuch& versuch);
    // Noted first in one change (a crash keeps the entry and the line in sight, or neither), then
    // kept and shown.
    void vermerken(const std::vector<Platzvermerk>& neu, const QString& text, const Zeitplatz& platz,
                   const Laufplatz& gehalten = {});
    // Whether the screen on show can say who the file has at place `p` (automatic mode only).
    bool platzLesbar(const Laufplatz& p) const;
    // Asks it (platzLesbar), waiting for the file only briefly where `kurz`: false, `stand` as it
    // was, where the file does not answer.
    bool platzLesen(const Laufplatz& p, std::optional<Platzstand>& stand, bool kurz);
    // Line `t` is held for `platz`, whose heat or race is not listed yet.
    void halten(const Geraetezeit& t, const Laufplatz& platz, const QString& grund);
    // Line `t` is given up, kept for the place and racer of `v` where there is one; `lauf`: the run
    // whose time, stored since, marks it in the notice.
    void aufgegebenVermerken(const Geraetezeit& t, const std::optional<Platzvermerk>& v, const QString& grund,
                             const Zeitplatz& lauf);
    void ausstehendSetzen(const QString& kurs, bool wert);
    double sekundenSeit(std::int64_t stand) const;
    void titelAuffrischen();
    void portVerloren(const QString& name, const QString& grund);
    // An unreadable line onto the timing screen's notice.
    void unlesbarZeigen(const QString& zeile);
    // A change of the note that set an unreadable one aside, and telling of it (in the band).
    void vermerkt(const Vermerkt& v);
    void beiseiteMelden();
    void verworfenZeigen();
    // The times given up whose entry has been bound to its racer since: their lines name him.
    int ungebundeneBinden();
    // A held line `v` the store step found a result for: where another program started from this
    // folder stored it (its time there, or the entry gone from the note), what the file holds there,
    // as for a time entered since; nothing where it was not stored.
    std::optional<QString> vonAnderemProgramm(const Platzvermerk& v, const Zeitversuch& versuch) const;

    Torvidazustand& m_z;
    std::function<void(const QString&)> m_protokollieren;
    QString m_puffer[2];
    bool m_inArbeit[2] = {false, false};
    QString m_speicherfehler;
    std::deque<Empfangszeile> m_warteschlange;
    std::optional<Wartend> m_wartend;
    QTimer m_wiederholung;
    bool m_abarbeitung = false; // lines are being carried out; what comes meanwhile joins the queue
    bool m_kurzWarten = false;  // a try from the timer: the file is waited for `VersuchMs` at most
    bool m_trennen = false;     // the devices go: a busy file is waited for no more
    bool m_geraeteereignis = false;
    bool m_vermerkUngeschrieben = false; // the note could not be written, and the operator was told
    bool m_gehaltenAngestossen = false;
    Verworfenliste m_verworfen;
    // The file as it was when the marks were last asked of it, all of them.
    struct Markenstand {
        const void* verbindung = nullptr;
        std::int64_t fremd = -1, eigen = -1;
        bool operator==(const Markenstand&) const = default;
    };
    std::optional<Markenstand> m_markenstand;
};
