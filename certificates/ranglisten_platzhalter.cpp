/*
 * Returns 0 for every group, so no ranking entries are taken.
 */
#include "certificates/ranglisten_platzhalter.h"

int PSRanglisteErmitteln(Torvidazustand&, const Gruppeneintrag&, int, const QString&) { return 0; }
