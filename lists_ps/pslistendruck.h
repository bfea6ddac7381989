#pragma once
// The parallel-slalom lists on paper: participants, pairings and rankings of every group in
// Gruppentabelle (its first AnzahlGruppenMitTeilnehmern entries, as the caller loaded them).
// Standalone (v.anhaengen false) each writes a document of its own and returns 0; chained it draws
// into v.dokument and returns the page counter.
#include "app/pdfrahmen.h"

#include <cstdint>

struct Torvidazustand;

int32_t PSTeilnehmerlisteDrucken(Torvidazustand& z, PdfVerkettung& v);
int32_t PSPaarungslisteDrucken(Torvidazustand& z, PdfVerkettung& v);
// Only groups whose main final is decided.
int32_t PSRanglisteDrucken(Torvidazustand& z, PdfVerkettung& v);
