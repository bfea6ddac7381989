#pragma once
// What one heat frame of the parallel-slalom timing screen shows, worked out from the heat list
// entry and the stored rows: sides, course colours, outcome and time per racer and run, totals,
// difference, the finished heat and its winner, what may be used. The screen only paints it.
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "timing_ps/heatergebnis.h"
#include "timing_ps/laufstand.h"

#include <array>
#include <optional>

// Colours of state; the screen maps the system ones to its palette.
enum class Rahmenfarbe { Rot, Blau, Knopfflaeche, Gruen, Fenster, Tooltip, HellRot, HellBlau };

// One racer's cells of one run: outcome box and time box.
struct PSZelle {
    int index = 0;        // outcome entry shown (the stored ergcode)
    QString text;         // time box
    bool gesperrt = true; // time box read-only
    bool aktiv = false;   // both boxes enabled
    Rahmenfarbe hintergrund = Rahmenfarbe::Fenster;
    Rahmenfarbe schrift = Rahmenfarbe::Rot; // course of the racer in this run
};

struct PSSeite {
    QString startnr, name, verein;
    Rahmenfarbe haelfte = Rahmenfarbe::Knopfflaeche;
    QString summe, diff; // result row, two runs only
};

struct Heatrahmenbild {
    int heatindex = -1; // -1: the frame shows no heat
    // The heat by its place in the bracket and its racers, left first: what the boxes belong to,
    // whatever the list's order is meanwhile.
    Rennidentitaet identitaet;
    std::array<int, 2> teilnehmer{};
    QString rennen;
    std::array<PSSeite, 2> seite;                // 0 left, 1 right
    std::array<std::array<PSZelle, 2>, 2> zelle; // [run - 1][side]
    bool wechselSichtbar = false;
    bool wechselAktiv = false;
    int wechselBild = 102; // 102: red half left, 105: blue half left
    HeatErgebnis ergebnis;
    // Which runs count as run (timing_ps/laufstand.h): once run 1 does, with two runs, run 2 is due,
    // the racers ride the other courses and the halves show them.
    PSLaufstand laufstand;
    bool lauf2Faellig = false;
    QString hinweis; // said beside a complete heat that nothing decides
};

// Per frame (frame n at n - 1), the list place of the heat it shows; -1 for none.
using PSRahmenheats = std::array<int, 4>;

// Where a frame's picture reads what is stored: the file, or the picture of it the heat list keeps
// (`HeatEintrag::dateibild`: what this station read last, with its own steps since) while the file
// cannot be read.
enum class PSLesequelle { Datei, Liste };

// Name of a time box: "PSHeat2Zeit1r".
QString PSZeitfeldname(int rahmen, int lauf, int seite);
// Frame, run and side of a time box by its name; nothing for another name.
struct PSZeitfeldort {
    int rahmen = 0, lauf = 0, seite = 0;
};
std::optional<PSZeitfeldort> PSZeitfeldOrt(const QString& name);

// The outcome and time boxes of racer `seite` (0 left, 1 right) of `heat` (an own file's entry as
// shown) in run `lauf`, as the frame shows `bild`, a picture of the file: the entry the outcome box
// shows (" " online, "Zeit" offline without a row) and the time box's text.
PSZelle PSZelleImBild(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& bild, int lauf, int seite,
                      std::int64_t penalty);

// Frame `rahmen` (1 to 4) showing heat `heatindex`. Arranges the entry in `z.Heatliste` so that the
// racer on the course of `AnzeigeLaeufer` is left and sets its `erledigt`. From the list's picture a
// heat is never shown locked. A box the operator opened for typing is the screen's to keep open.
Heatrahmenbild PSHeatRahmenBerechnen(Torvidazustand& z, int rahmen, int heatindex, std::int64_t penalty,
                                     PSLesequelle quelle = PSLesequelle::Datei);
