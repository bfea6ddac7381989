#pragma once
// What every entry of a timing screen's race list (a heat of Heatliste, a team race of Rennliste)
// takes alike from its row: the race's identity, its sort key and its caption.
#include "bracket/baummodell.h"
#include "platform/datenbank.h"

// Reads the columns id_gruppe, gruppenname, gsort, rundederletzten, umplatz, rennen and lauf.
template <class Eintrag>
void RennkopfFuellen(Eintrag& e, const Zeile& r, Strichform strich = Strichform::Gedankenstrich)
{
    e.id_gruppe = r["id_gruppe"].alsInt();
    e.gsort = r["gsort"].alsInt();
    e.rundederletzten = r["rundederletzten"].alsInt();
    e.umplatz = r["umplatz"].alsInt();
    e.rennen = r["rennen"].alsInt();
    e.lauf = r["lauf"].alsText();
    e.schluessel = Rennschluessel(e.rundederletzten, e.gsort, e.umplatz, e.rennen);
    e.gruppenpraefix = Gruppenpraefix(r["gruppenname"].alsText());
    e.bezeichnung = Heatbezeichnung(e.gruppenpraefix, e.rundederletzten, e.umplatz, e.rennen, strich);
}
