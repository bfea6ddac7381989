/*
 * Addresses the racer slots of a team race by side and pair, and works out which course a slot or
 * a heat's racer runs on. A place taken by LaeuferortVon names its race by four bracket numbers
 * instead of a list index, so RennindexVon can find the race again after the list was re-sorted.
 */
#include "app/rennliste.h"

#include "app/zustand.h"

#include <algorithm>

int& SlotLaeufer(TeamRennen& e, int seite, int position)
{
    // Pairs count from 1, so position must be 1 to 5; any side other than 1 means team 2.
    return (seite == 1 ? e.id_teilnehmer1 : e.id_teilnehmer2)[static_cast<size_t>(position - 1)];
}

int SlotLaeufer(const TeamRennen& e, int seite, int position)
{
    return (seite == 1 ? e.id_teilnehmer1 : e.id_teilnehmer2)[static_cast<size_t>(position - 1)];
}

QString& SlotStartnr(TeamRennen& e, int seite, int position)
{
    return (seite == 1 ? e.startnr1 : e.startnr2)[static_cast<size_t>(position - 1)];
}

const QString& SlotStartnr(const TeamRennen& e, int seite, int position)
{
    return (seite == 1 ? e.startnr1 : e.startnr2)[static_cast<size_t>(position - 1)];
}

int SlotTeam(const TeamRennen& e, int seite) { return seite == 1 ? e.id_team1 : e.id_team2; }

TeamLaeuferort LaeuferortVon(const TeamRennen& e, int seite, int position)
{
    return {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen, seite, position, SlotLaeufer(e, seite, position)};
}

bool IstRennenVon(const TeamRennen& e, const TeamLaeuferort& ort)
{
    return ort.gesetzt() && e.id_gruppe == ort.id_gruppe && e.rundederletzten == ort.rundederletzten
           && e.umplatz == ort.umplatz && e.rennen == ort.rennen;
}

bool HaeltLaeufer(const TeamRennen& e, const TeamLaeuferort& ort)
{
    // The race test comes first because it rejects an unset place, whose position 0 would index
    // outside the arrays.
    return IstRennenVon(e, ort) && SlotLaeufer(e, ort.seite, ort.position) == ort.id_teilnehmer;
}

int RennindexVon(const Torvidazustand& z, const TeamLaeuferort& ort)
{
    // Entries past AnzahlRennen do not count, and a count above the list's size must not read
    // beyond it.
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Rennliste.size()));
    for (int i = 0; i < anzahl; ++i)
        if (IstRennenVon(z.Rennliste[static_cast<size_t>(i)], ort))
            return i;
    return -1;
}

QChar SlotKurs(const QString& lauf, int startreihenfolge, int seite, int position)
{
    const QChar eigen = lauf == u"r" ? u'r' : u'b';
    const QChar anderer = eigen == u'r' ? u'b' : u'r';
    // Team 1: order 1 runs L, L, O, O, L; order 2 (any other value) L, O, L, O, L.
    const bool teamEinsAufLauf = startreihenfolge == 1 ? (position <= 2 || position == 5) : (position % 2 == 1);
    // With lauf "r", order 1 and pair 3, team 1 gets 'b' and team 2 'r'.
    const bool aufLauf = seite == 1 ? teamEinsAufLauf : !teamEinsAufLauf;
    return aufLauf ? eigen : anderer;
}

QChar PSKursImLauf(const HeatEintrag& h, int id, int lauf)
{
    // An empty slot holds 0, so id 0 would otherwise match it.
    if (id == 0 || (id != h.id_teilnehmer1 && id != h.id_teilnehmer2))
        return {};
    const bool eigen = (id == h.id_teilnehmer1) == (lauf == 1);
    return (h.lauf == u"r") == eigen ? u'r' : u'b';
}
