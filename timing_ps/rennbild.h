#pragma once
// The parallel-slalom timing screen's picture of the race, logic only: the four frames worked out
// from the file for the heats they show (`ausschnitt`), the courses' targets, the running times
// the tick wrote into boxes, where the racer's run a time is typed for is shown, and the step of a
// device time. The heat list in Torvidazustand follows the file within every store step
// (PSLaufSpeichern); after each step the picture is worked out from it again, the targets too when
// the heat is not on the frames. The screen only draws it and reports what the operator does.
#include "app/listenjournal.h"
#include "devices/geraeteziel.h"
#include "devices/onlinezeit.h"
#include "devices/telegramm.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/heatausschnitt.h"
#include "timing_ps/heatrahmen.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The heat list while a store step runs: `tiefe` counts the steps under way (the bracket engine's
// call-backs wait for them), and when the file refuses the step the list goes back to what the
// file holds again, and `zurueckgesetzt` is called. Only what the step changed is kept to put back.
class PSListenwache {
public:
    PSListenwache(Torvidazustand& z, int& tiefe, std::function<void()> zurueckgesetzt);
    ~PSListenwache();
    PSListenwache(PSListenwache&& w) noexcept;
    PSListenwache(const PSListenwache&) = delete;
    PSListenwache& operator=(const PSListenwache&) = delete;
    PSListenwache& operator=(PSListenwache&&) = delete;
    void behalten() { m_behalten = true; }

private:
    Torvidazustand* m_z;
    int* m_tiefe;
    std::function<void()> m_zurueckgesetzt;
    std::unique_ptr<Listenjournal<HeatEintrag>> m_journal; // in the state as the active one: never moves
    bool m_behalten = false;
};

// The racer's run a time is typed for: the heat by its place in the bracket, the run, the racer.
struct PSLaufort {
    Rennidentitaet heat;
    int lauf = 0;
    int id = 0;
    bool operator==(const PSLaufort&) const = default;
};

// The message of a run result the file refused: `gelesen` says whether the frames show the file
// as it is now, or what it held last (it cannot be read); `behalten`, that the typed time is still
// in its box to be taken over again.
QString PSSpeicherfehlertext(const QString& fehler, bool gelesen, bool behalten = false);

class PSRennbild {
public:
    explicit PSRennbild(Torvidazustand& z) : m_z(z) {}

    std::int64_t penalty = 0;               // read once per opening of the screen
    std::array<Heatrahmenbild, 4> bilder{}; // frame n at n - 1
    PSHeatausschnitt ausschnitt;            // which heat each frame shows

    // The list place of the heat frame `rahmen` shows now; -1 for none.
    int heatVon(int rahmen) const { return ausschnitt.heat(m_z, rahmen); }
    // The frame that shows list place `heatindex`; 0 for none.
    int rahmenVon(int heatindex) const { return ausschnitt.rahmen(m_z, heatindex); }
    // Per frame, the list place of its heat where its picture is of that heat; -1 where it shows
    // none, or a picture of another heat not drawn anew yet.
    PSRahmenheats rahmenheats() const;

    // The penalty, read once per opening, so that an unreadable one is reported once and never
    // from inside a device event.
    void penaltyLesen();
    // The side (0 left, 1 right) on which frame `rahmen` shows racer `id`.
    std::optional<int> seiteVon(int rahmen, int id) const;

    const PSZelle& zelle(int rahmen, int lauf, int seite) const
    {
        return bilder[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    }
    // Frame `rahmen` worked out again from the file, and the heat's picture of the file with it (the
    // next step on it is checked against what the frame shows); false when no heat is there for it.
    bool rahmenBerechnen(int rahmen);
    // Both courses' targets and the frames' marking colours; `feldtext` gives what a box holds now.
    void markieren(const std::function<QString(int rahmen, int lauf, int seite)>& feldtext);
    // The same from the list's pictures alone, where the file cannot be read (PSZieleAusListe).
    void zieleAusListe();

    // The running time the tick last wrote into a box (empty: none); forgotten when the frame is
    // shown again.
    void laufzeitSetzen(int rahmen, int lauf, int seite, const QString& text);
    const QString& laufzeit(int rahmen, int lauf, int seite) const;
    void laufzeitenVergessen(int rahmen) { m_laufzeit[static_cast<size_t>(rahmen - 1)] = {}; }
    // What a box holding `feldtext` holds for the store step and the marking: while it shows the
    // running time, what is stored; else its text, a time being typed.
    QString zelltext(int rahmen, int lauf, int seite, const QString& feldtext) const;

    // The store step's input for the racer of box (rahmen, lauf, seite), whose box holds
    // `eigenText`; the opponent counts as stored, never with a running time. `auss` and
    // `gegnerAuss` are the outcome positions the two boxes show. Nothing when a text cannot be
    // read (said).
    std::optional<PSEingabe> eingabe(int rahmen, int lauf, int seite, const QString& eigenText, int auss,
                                     int gegnerAuss) const;

    // The racer's run shown in box (rahmen, lauf, seite); nothing when the frame shows no heat or
    // the side no racer.
    std::optional<PSLaufort> laufort(int rahmen, int lauf, int seite) const;
    // The box that shows that racer's run now; nothing when no frame does.
    std::optional<PSZeitfeldort> feldVon(const PSLaufort& ort) const;
    // The list holds the racer's heat with him in it, on the frames or not.
    bool imHeat(const PSLaufort& ort) const;
    // A file of the other program: no bracket, no next round.
    bool kandarel() const;
    // The entry of the heat frame `rahmen` shows, as the list holds it now.
    const HeatEintrag* eintrag(int rahmen) const;
    // A box opened for typing, as "Zeit" opens it (a time typed there and not yet stored stays
    // typable, and is stored as typed by hand).
    void offenHalten(int rahmen, int lauf, int seite);

    // A device line came: whether each course has a racer on his way, whose finish then keeps the
    // target his start took.
    void zeileEmpfangen();
    // A device time through OnlineZeitPS or OnlineZeitKandarel; the look-ups before the store share
    // its transaction: one lock, and the commit comes before anything is shown. The course's target
    // is chosen anew from the file as it is now where PSKurszielAuffrischen says. `versuch` says the
    // place the line took and its racer, also when the file refuses the step.
    // Once the finish is dealt with, stored or refused, its course no longer waits for the file.
    Zeitablage geraetezeit(const Geraetezeit& t, Zeitversuch& versuch);
    // A line held for its place, now that its heat is listed (PSGehalteneAblegen), the list read
    // again first where another station wrote.
    Zeitablage gehaltene(const Platzvermerk& v, Zeitversuch& versuch);
    // The racer the file has at place `p` now and whether it has a result, the list read again first
    // where another station wrote; nothing where the heat is not listed.
    std::optional<Platzstand> platzstand(const Laufplatz& p);
    // Another station wrote since the heat list was read (PSListeVeraltet).
    bool listeVeraltet() const;
    // The heat list as the file holds it now, read under one shared lock: with the heats another
    // station's steps made, each entry with its picture of the file.
    void listeNeuLesen();
    // After heat `h` took a time: whether the frames move on by one.
    bool weiterblaettern(int h) const;
    // The heat that takes the next time names the racers of a difference line; the racers on
    // show name the course of a Microgate start.
    void kontextErgaenzen(Telegrammkontext& k) const;
    // The courses of the heat in frame `rahmen` exchanged, in the file and then the entry, in one
    // transaction that first asks the file whether it still holds the heat as the screen last read
    // it (racers, course, winner, every result row) and the heat is not locked. If not, nothing is written, the heat
    // list is read again and the returned text says why. A refused write leaves the entry as it was and passes the
    // error on.
    QString kursTauschen(int rahmen);

    // What the device road and the marking set: the courses' targets and announced start numbers.
    struct Ziele {
        Kursziel rot, blau;
        QString feldRot, feldBlau;
        int autoRennen = -1, autoLauf = 1;
        int startnrRot = 0, startnrBlau = 0;
    };
    Ziele ziele() const;
    void zieleSetzen(const Ziele& z);

    // The frames and the targets, to put back when the file refuses a step (the list's journal puts
    // back the heat list).
    struct Stand {
        std::array<Heatrahmenbild, 4> bilder{};
        Ziele ziele;
    };
    Stand stand() const { return {bilder, ziele()}; }

private:
    Torvidazustand& m_z;
    std::array<std::array<std::array<QString, 2>, 2>, 4> m_laufzeit{}; // [frame][run][side]
    Unterwegs m_unterwegs;                                             // as the last device line found the courses
};
