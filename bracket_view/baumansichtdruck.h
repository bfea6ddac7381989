#pragma once
// The bracket chart: every group's main bracket and its placement brackets as one PDF document,
// blocks down the page, a block that does not fit beginning a new page. Landscape when the largest
// bracket begins above the round of the last 8.
#include "app/pdfrahmen.h"

#include <cstdint>

struct Torvidazustand;

// Standalone (v.anhaengen false): the file "<Bewerbsdateiname>-Baumansicht.pdf", result 0.
// Chained: draws into v.dokument and returns the page counter. Sets Hochformat to its orientation.
int32_t BaumansichtDrucken(Torvidazustand& z, PdfVerkettung& v);

// Smallest font size a slot text shrinks to; below it the text is cut with "...".
inline constexpr int KleinsteSchrift = 4;

// Writes a slot text into its box: size 8, or the largest smaller size (down to KleinsteSchrift) at
// which it is narrower than maxBreite; leaves size 8.
bool TextEinpassen(PdfBox box, int maxBreite, int x1, int y1, int x2, int y2, const QString& text);

// The connector of a pair of boxes whose right edge is x, the upper box's top y, the lower one
// `abstand` further down; black, in the pen width set before, then the pen back to grey.
bool BaumLinieZeichnen(PdfBox box, int x, int y, int abstand);
