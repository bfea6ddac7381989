#pragma once
// The heat list of the parallel-slalom timing screen: the heats of the bracket whose racers are
// both known, or on a file of the other program its slalom racers paired by start number; which
// heat comes first; the window of four heats; the heat counter.
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_ps/heatergebnis.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

struct Heatlistenladung {
    std::vector<HeatEintrag> heats;
    int aktuell = 0; // the heat to show first
    QString fehler;  // set when the list cannot be shown; nothing else is then valid
};

// Own file: psheats in bracket order. With course rule "k" a heat whose participant 2 has the lower
// start number gets lauf "b", in the entry and in psheats.
Heatlistenladung PSHeatlisteLaden(Torvidazustand& z);

// After a store step, in its transaction: the list follows the file. Heats join and leave as the
// bracket fills and empties their slots; `gespeichert` gets `erledigt` and `unentschieden` from its
// `ergebnis`, and the picture of what the file holds (`dateibild`) follows the step for it and for
// the heats the bracket engine joined or changed. The picker and the frames are told when the list
// changed. On a file of the other program only the pair's `erledigt` and picture follow.
void PSHeatlisteNachziehen(Torvidazustand& z, const HeatEintrag& gespeichert, const HeatErgebnis& ergebnis);
// The whole list as the file holds it now (after a store step found a heat changed by another
// station, or one that changed a decided heat): every entry's racers, course, decided or open, and
// picture from the file; an entry whose racers stay keeps only its sides. On a file of the other
// program the pairs by start number, read again.
void PSHeatlisteNeuLesen(Torvidazustand& z);

// The list the timing screen opens with, of either kind of file; a file that cannot be read gives
// `fehler`.
Heatlistenladung PSHeatlisteOeffnen(Torvidazustand& z);

// File of the other program: active slalom racers by start number, each odd number opening a pair
// that the next even number joins; each pair with its picture, the slalom rows read once.
Heatlistenladung KandarelHeatlisteLaden(Verbindung& v);
// Slalom times of a racer in the other program's file; one out in run 1 has no run 2 and counts 2.
int KandarelLaeuferZeiten(Verbindung& v, int teilnehmer);

// The titles of the listed heats, as the picker offers them.
QStringList PSHeattitel(const Torvidazustand& z);

// Index of the heat in the first frame when `gewaehlt` is picked from `anzahl` heats: the last
// four stay together.
int PSFensteranfang(int anzahl, int gewaehlt);

// "Heats gefahren / offen:   12 / 28", empty without a planned number or with more runs stored.
// Heats run are counted per group: after this station's own steps only the groups they stored in
// are counted again, so the counter costs the same at any size of event; once another station or
// anything not accounted for changed the file, all groups are.
class PSHeatzaehler {
public:
    QString text(Verbindung& v, int gesamtzahlHeats);
    // This station stored runs in group `id_gruppe` (in a step that may still be rolled back).
    void gruppeGeaendert(int id_gruppe) { m_geaendert.insert(id_gruppe); }

private:
    std::map<int, int> m_gefahren; // heats run (each run counts) per group
    std::set<int> m_geaendert;
    std::optional<Verbindung::Dateistand> m_stand;
};
