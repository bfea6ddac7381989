#include "certificates/ranglisten_platzhalter.h"

int TeamRanglisteErmitteln(Torvidazustand&, const Gruppeneintrag&, int, const QString&) { return 0; }
int PSRanglisteErmitteln(Torvidazustand&, const Gruppeneintrag&, int, const QString&) { return 0; }
