#pragma once
// The scoring of a team race: the pair point of a stored result, the result of each pair, the team
// points and team times, and the winner. Pure rules over the racers' values; the race display, the
// storing of a result and the lists all come here, so they agree to the hundredth.
#include "app/bewerbsschema.h"

#include <QString>
#include <array>
#include <vector>

// The outcome combos list the result codes by their number, then "LöZt", which deletes a result.
inline constexpr int ErgLoeschen = 8;

// "NaS", "NiZ" or "Dis": the racer is out.
constexpr bool IstAus(int ergcode) { return ergcode >= ErgNaS && ergcode <= ErgDis; }
// "1:0", "1:1" or "0:1": the pair was decided by hand.
constexpr bool IstHandentscheid(int ergcode) { return ergcode >= ErgEinsNull && ergcode <= ErgNullEins; }

// The values of one racer slot as its stored row gives them (all 0 without a row).
struct Laeuferwerte {
    double zeit = 0;
    int punkt = 0;
    int geschlecht = 0; // 1 woman, 2 man
    int ergcode = 0;    // as the outcome combo shows it
};

// Points of a pair decided from two times: `t` the racer's, `u` the opponent's (0 = none).
struct Paarpunkte {
    int eigener = 0;
    int gegner = 0;
    bool operator==(const Paarpunkte&) const = default;
};
// A time beats an opponent who is out; with either time missing the pair stays open; else the
// lower time wins and equal times give both the point. Times count to the hundredth.
Paarpunkte PaarpunktRegel(double t, double u, bool gegnerAus);

// A device time stored second: its point, and whether the opponent's stored row is raised to 1.
// Both times count to the hundredth, as stored and shown, like every other pair comparison.
struct Geraetezeitpunkt {
    int punkt = 0;
    bool gegnerHeben = false;
    bool operator==(const Geraetezeitpunkt&) const = default;
};
Geraetezeitpunkt GeraetezeitPunkt(bool gegnerZeile, int gegnerErgcode, double gegnerZeit, double zeit);

struct Paarwertung {
    QString text; // "1  :  0", "1  :  1", "0  :  1" or ""
    bool entschieden = false;
};

struct Rennwertung {
    std::vector<Paarwertung> paare;
    int punkte1 = 0;
    int punkte2 = 0;
    double teamzeit1 = 0; // unrounded; recorded with two decimals
    double teamzeit2 = 0;
    int entschiedenePaare = 0;
    bool komplett = false;
    int siegerSeite = 0; // 1 team 1, 2 team 2, 0 none

    QString punktetext() const; // "3  :  1", empty while neither team has a point
};

// `paare[k]` holds team 1's and team 2's racer of pair k + 1. `punktgleichheit` 1: best woman's
// plus best man's time, else the sum of the pair times with `penalty` for a missing one. Team
// times are compared to the hundredth, as they are recorded and shown.
Rennwertung RennenWerten(const std::vector<std::array<Laeuferwerte, 2>>& paare, int punktgleichheit, double penalty);
