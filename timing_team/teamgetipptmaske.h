#pragma once
// Times typed on the team timing screen and not yet stored: each with the racer it was typed for
// and the race as his frame showed it at the first key. A redraw takes them out of the boxes and
// puts them back into the boxes of their racers, wherever the frames show them now; it never renews
// the picture a time is checked against.
#include "app/getipptezeitenmaske.h"
#include "timing_team/teamrahmenmaske.h"

#include <vector>

struct Torvidazustand;

class TeamGetippte {
public:
    using Zeiten = GetippteZeiten<TeamLaeuferort, TeamRennen>;

    // The operator's first key in the box of pair `k`, side `s` of frame `r`.
    void begonnen(const TeamRahmen& r, int k, int s);
    // He opened that box for typing ("Zeit"): it stays open and his, wherever the frames show the
    // racer, until he leaves it (GetippteZeiten::oeffnen).
    void oeffnen(const TeamRahmen& r, int k, int s);
    // A box of the racer he only opened, nothing typed, closes with the next redraw.
    void geoeffnetVergessen(const TeamLaeuferort& ort);
    // The racers whose box he opened and has typed nothing in yet, for the redraw to open.
    std::vector<TeamLaeuferort> geoeffnet() const;
    // What the open boxes of frame `r` hold typed, before a redraw fills them anew; a text typed
    // without a key seen (pasted, set by a test) counts from now, against what the frame shows.
    void merken(const TeamRahmen& r);
    // Back into the boxes of their racers that frame `r` shows now. A box that shows the file's
    // value locked still takes the typed time: its step then says what the other station stored.
    // A box the file leaves closed shows "Zeit" (list position `zeitIndex`) again, as when it was
    // opened, so that the time is stored as typed by hand. A box only opened shows what the file
    // holds; the redraw opened it (geoeffnet).
    void zeigen(TeamRahmen& r, int zeitIndex) const;

    const Zeiten::Eintrag* finden(const TeamLaeuferort& ort) const { return m_zeiten.finden(ort); }
    // Every typed time's racer, the one whose box had the cursor first.
    std::vector<TeamLaeuferort> orte() const;

    // Stored or refused: the text goes, and `box` (the racer's box, if shown) shows the file again.
    void erledigt(const TeamLaeuferort& ort, TeamZelle* box);
    // The file did not take it: kept against the same picture, to come back whole and selected.
    void nichtGespeichert(const TeamLaeuferort& ort) { m_zeiten.wiederAnbieten(ort); }
    // The screen goes: every typed time, one line each (GetippteZeiten::abgeben), and none kept; a
    // box only opened names nothing.
    QStringList abgeben();
    // Every one whose race the list no longer holds goes, stored nowhere: one line each for the
    // notice (a box only opened names nothing).
    QStringList ohneRennen(const Torvidazustand& z);
    // The race, the pair and the start number of the racer at `ort` in `bild`, as the notice names him.
    static QString wo(const TeamRennen& bild, const TeamLaeuferort& ort);

private:
    Zeiten m_zeiten;
};
