#include "lists_ps/fremddrucker_platzhalter.h"

// They print nothing: chained the counter comes back unchanged, standalone the result is 0.
int32_t BaumansichtDrucken(Torvidazustand&, PdfVerkettung& v) { return v.anhaengen ? v.seite : 0; }
int32_t TeamTeamlisteDrucken(Torvidazustand&, PdfVerkettung& v) { return v.anhaengen ? v.seite : 0; }
int32_t TeamPaarungslisteDrucken(Torvidazustand&, PdfVerkettung& v) { return v.anhaengen ? v.seite : 0; }
int32_t TeamRanglisteDrucken(Torvidazustand&, PdfVerkettung& v) { return v.anhaengen ? v.seite : 0; }
