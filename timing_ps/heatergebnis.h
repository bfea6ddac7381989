#pragma once
// The result of one parallel-slalom heat from what its two racers have for each run: which runs
// are complete, each racer's total under the penalty rules of the timing mode, the difference and,
// once the heat is complete, the winner. Shared by the timing screen, the device road and the lists.
//
// Every time is taken in whole hundredths before anything is added or compared, so that 80,96 and
// a total that the binary sum makes 80,96000000000001 are one and the same time.
#include <QString>
#include <array>
#include <cstdint>

// Winner of a one-run final whose racers tied: the dead heat the bracket engine stores as it is.
inline constexpr int HeatTotesRennen = 999;

// One racer's run as the frame shows it: the outcome index (the stored `ergcode`, score codes from
// the left racer's point of view) and the official time in seconds, 0 when there is none.
struct HeatLauf {
    int code = 0;
    double zeit = 0;
};

struct HeatEingabe {
    QString modus = QStringLiteral("L"); // Moduszeiterfassung: "L" run times, "D" finish difference
    int durchgaenge = 1;                 // runs per heat, 1 or 2
    bool kandarel = false;               // a file of the other program: no penalties, no bracket
    std::int64_t penalty = 0;            // in hundredths
    int rundederletzten = 0;
    int id_links = 0;                // racer shown left (0: empty slot)
    int id_rechts = 0;               // racer shown right
    std::array<HeatLauf, 2> links{}; // run 1 at [0], run 2 at [1]
    std::array<HeatLauf, 2> rechts{};
};

enum class HeatSeite { Keine, Links, Rechts };

struct HeatErgebnis {
    int abgeschlosseneLaeufe = 0;
    bool lauf1Komplett = false; // the racers change courses once it is
    bool lauf2Komplett = false; // complete even while run 1 is not (it then counts 1 of 2)
    bool komplett = false;
    std::int64_t summeLinks = 0; // hundredths
    std::int64_t summeRechts = 0;
    std::int64_t differenz = 0;                  // larger total minus smaller (two runs only)
    HeatSeite differenzSeite = HeatSeite::Keine; // the side with the larger total
    bool zwangssiegLinks = false;                // the opponent alone went out in run 2 (or in the one run)
    bool zwangssiegRechts = false;
    // Complete heat of an own file: what goes into `sieger` and to the bracket engine. 0 and 0:
    // undecided; HeatTotesRennen and 0: dead heat of a one-run final.
    int sieger = 0;
    int verlierer = 0;
    HeatSeite gruen = HeatSeite::Keine; // the half shown as winner
    // Own file, heat complete: the winner is written and handed on (even when undecided).
    bool schreiben = false;
    // Complete heat of two racers that nothing decides: the operator gives a run by score code.
    bool unentschieden = false;
};

// What the timing screen says beside such a heat.
inline const QString HeatUnentschiedenHinweis = QStringLiteral("unentschieden – 1:0 oder 0:1 wählen");

// Ergebniscode of the outcome list: an out code ("NaS", "NiZ", "Dis") or a score code.
inline bool HeatAusCode(int code) { return code >= 1 && code <= 3; }
// A result without a time: an out code or a score code. The score codes exist only in own files; in
// the other program's list index 4 is "Zeit".
inline bool HeatErgebniscode(bool kandarel, int code) { return code > 0 && code < (kandarel ? 4 : 7); }

HeatErgebnis HeatAuswerten(const HeatEingabe& e);

// Timing mode "D" over two runs: a finish difference counts at most the penalty (hundredths), typed
// or from a device alike. A run lost by more weighs no more than a run gone out in, so the heat
// result never depends on which side a racer is shown.
inline std::int64_t HeatDifferenzGekappt(bool differenzmodus, int durchgaenge, std::int64_t penalty,
                                         std::int64_t differenz)
{
    return differenzmodus && durchgaenge == 2 && differenz > penalty ? penalty : differenz;
}

// Seconds of a value in hundredths, for the time texts.
inline double HeatSekunden(std::int64_t hundertstel) { return static_cast<double>(hundertstel) / 100.0; }
