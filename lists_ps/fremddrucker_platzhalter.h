#pragma once
// Stand-ins for the printers of the bracket view and the team-event lists until their branches join.
#include "app/pdfrahmen.h"

#include <cstdint>

struct Torvidazustand;

int32_t BaumansichtDrucken(Torvidazustand& z, PdfVerkettung& v);
int32_t TeamTeamlisteDrucken(Torvidazustand& z, PdfVerkettung& v);
int32_t TeamPaarungslisteDrucken(Torvidazustand& z, PdfVerkettung& v);
int32_t TeamRanglisteDrucken(Torvidazustand& z, PdfVerkettung& v);
