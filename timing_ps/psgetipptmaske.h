#pragma once
// Times typed into the parallel-slalom frames and not yet stored. Each belongs to the racer's run
// whose box took its first key and keeps the picture of the file the operator saw then; it stays in
// the box that shows that run now (wherever a redraw, a device time or a re-read of the list moves
// him), open for typing, until it is stored or thrown away.
#include "app/getipptezeitenmaske.h"
#include "timing_ps/heatrahmenmaske.h"
#include "timing_ps/rennbild.h"

#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class PSGetippteZeiten {
public:
    using Zeiten = GetippteZeiten<PSLaufort, HeatEintrag>;
    using Eintrag = Zeiten::Eintrag;

    PSGetippteZeiten(PSRennbild& bild, std::array<PSRahmenwidgets, 4>& rahmen) : m_bild(bild), m_rahmen(rahmen) {}

    // The screen sets the boxes: what they report then is nobody's typing.
    bool zeichnen = false;

    // A key (`getippt`), a cursor move or a selection in box (rahmen, lauf, seite). The first key
    // begins the run's entry, with the heat as the list holds it, the picture it is checked against.
    void bearbeitet(int rahmen, int lauf, int seite, bool getippt);
    // The entry that box shows; nullptr for none.
    Eintrag* in(int rahmen, int lauf, int seite);
    const Eintrag* in(int rahmen, int lauf, int seite) const;
    // The run's entry as its box holds it now; one begun now (a text that came without a key) is
    // checked against `heat`.
    Eintrag& uebernehmen(const PSLaufort& ort, const HeatEintrag& heat, const Textfeld& feld);
    Eintrag* finden(const PSLaufort& ort) { return m_zeiten.finden(ort); }
    void vergessen(const PSLaufort& ort) { m_zeiten.vergessen(ort); }
    bool leer() const { return m_zeiten.leer(); }
    std::vector<PSLaufort> orte() const;
    // The screen goes: see GetippteZeiten::abgeben.
    template <class Wo>
    QStringList abgeben(const Wo& wo)
    {
        return m_zeiten.abgeben(wo);
    }

    // Frame `n` drawn by `zeichnen`: the runs typed for that it shows stay open, with their text
    // and the cursor as the operator left them.
    void rahmenZeichnen(int n, const std::function<void()>& zeichnen);
    // The file did not take the write: offered again, its whole text selected, with the cursor.
    void wiederAnbieten(const PSLaufort& ort) { m_zeiten.wiederAnbieten(ort); }
    // The cursor into the box of the racer `ort` was typed for, its text selected to be typed over;
    // when no frame shows him there (he left the heat, it is locked), into no racer's box: onto
    // frame `rahmen`.
    void cursorZurueck(const PSLaufort& ort, int rahmen);
    // A run typed for that no frame shows any more (its racer left the heat, the heat the list) or
    // that can no longer be stored (its heat became locked): its text goes with it, the box shows
    // what is stored, and the cursor, had it the box, rests in no racer's box. What was
    // typed, one line each for the notice, so that nothing typed goes unseen.
    QStringList verwaisteVergessen();
    // The cursor on frame `rahmen` (frame 1 if that one is hidden): in no racer's box.
    void aufRahmen(int rahmen);

private:
    Zeitfeld* feld(const PSZeitfeldort& f) const;

    PSRennbild& m_bild;
    std::array<PSRahmenwidgets, 4>& m_rahmen;
    Zeiten m_zeiten;
};
