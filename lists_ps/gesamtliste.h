#pragma once
// The overall results document: a header page of event data, then the chosen lists of the
// competition kind, each drawn by its own printer into the one document with running page numbers.
#include "app/pdfrahmen.h"

#include <QString>
#include <functional>

struct Torvidazustand;

using Listendrucker = std::function<int32_t(Torvidazustand&, PdfVerkettung&)>;

// The parts of the document, in the order they are printed after the header page.
struct Gesamtlistenteile {
    bool listenkopf = false;
    bool baumansicht = false;
    bool teamliste = false; // team lists, or the participant list of a parallel slalom
    bool paarungsliste = false;
    bool rangliste = false;
};

struct Gesamtlistendrucker {
    Listendrucker baumansicht, teamliste, paarungsliste, rangliste;
};

// The printers of the kind: "Team" the team-event lists, any other the parallel-slalom lists.
Gesamtlistendrucker GesamtlistendruckerFuer(const QString& bewerbsart);

// The parts whose data exist, from the counters of the last menu refresh and the file.
Gesamtlistenteile GesamtlisteVerfuegbar(Torvidazustand& z);

// Writes Bewerbsdateiname-Ergebnisliste.pdf (or a numbered name). False when no file could be
// written or a part failed: the user has been told, and no half document is left.
bool GesamtlisteDrucken(Torvidazustand& z, const Gesamtlistenteile& teile, const Gesamtlistendrucker& drucker,
                        const PdfUhr& uhr = {});
