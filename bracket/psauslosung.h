#pragma once
// Start numbers and draw of a parallel slalom: every participant gets its start number group by
// group in draw order, every group's first round is seeded through the bracket engine, and the
// total number of heats is stored.
#include <QString>
#include <optional>
#include <random>

class Verbindung;
struct Torvidazustand;

// The random draw's source; the program seeds one from the system's entropy for every draw.
using Zufallsgenerator = std::mt19937_64;
Zufallsgenerator ZufallsgeneratorErzeugen();

// Rows of pszeiten as the file holds them now.
int PSZeitenZaehlen(Verbindung& v);

// Times, bracket and every start number removed, in one transaction; then `BaumVerworfen` is told.
void PSStartnummernEntfernen(Torvidazustand& z);

// Deletes times and bracket, gives the start numbers (`importBehalten`: the imported ones where
// given), seeds every group and stores the total number of heats, all in one transaction; then
// `BaumVerworfen` is told. Returns the refusal when a group holds more participants than a bracket;
// then nothing is changed.
// `zufall` replaces the freshly seeded generator of the random draw (tests).
std::optional<QString> PSStartnummernVergeben(Torvidazustand& z, bool importBehalten,
                                              Zufallsgenerator* zufall = nullptr);
