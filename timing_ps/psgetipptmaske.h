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
#include <optional>
#include <utility>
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
    // The operator opened the racer's time box for typing ("Zeit"): it stays open and his, wherever
    // the frames show the run, until he leaves it (GetippteZeiten::oeffnen).
    void oeffnen(const PSLaufort& ort, const HeatEintrag& heat) { m_zeiten.oeffnen(ort, heat); }
    // A box of the run he only opened, nothing typed, closes with the next redraw.
    void geoeffnetVergessen(const PSLaufort& ort);
    // His keys or the wheel walked in the outcome box (rahmen, lauf, seite), or his act ended the
    // walk: it is kept by the racer's run until he takes it over or puts it back (OffeneAuswahlen).
    void gewandert(int rahmen, int lauf, int seite);
    // He chose an outcome for the run: no walk of it is left open.
    void auswahlVergessen(const PSLaufort& ort) { m_auswahlen.vergessen(ort, 0); }

    // What the screen going leaves behind, one line each for the box of closing; none is stored,
    // none kept.
    struct Abgabe {
        // Every time typed and not stored (the one in the box `fokus`, the control with the cursor,
        // too; a text that is just what its box shows stored is no change and is not named).
        QStringList zeiten;
        // Every outcome walked to and not taken over (offeneAuswahlen).
        QStringList auswahlen;
    };
    Abgabe abgeben(const QWidget* fokus);
    // The list places of the heats on the frames with a time typed: how far the frames may move
    // with each of them still in sight.
    PSHeatausschnitt::Grenze grenze() const;
    // The racer's heat, run and start number, as the notice names a typed time.
    static QString wo(const Eintrag& e);
    static QString wo(const QString& heat, int lauf, const QString& startnr);
    // The screen goes: every outcome the arrows walked to and nothing took over, one line each for
    // the box of closing, whether a frame shows it or not. Nothing of it is stored, none kept.
    QStringList offeneAuswahlen() { return m_auswahlen.abgeben(); }

    // Frame `n` drawn by `zeichnen`: the runs typed for or opened that it shows stay open, with their
    // text (an opened one: what the file holds) and the cursor as the operator left them, and an
    // outcome walked to stays shown as walked.
    void rahmenZeichnen(int n, const std::function<void()>& zeichnen);
    // The file did not take the write: offered again, its whole text selected, with the cursor;
    // false when none is typed.
    bool wiederAnbieten(const PSLaufort& ort) { return m_zeiten.wiederAnbieten(ort); }
    // The cursor into the box of the racer `ort` was typed for, its text selected to be typed over
    // (into his outcome box when the stored row leaves the time box closed); when no frame shows him there (he left the
    // heat, it is locked), into no racer's box: onto frame `rahmen`.
    void cursorZurueck(const PSLaufort& ort, int rahmen);
    // A run typed for whose racer the file no longer has in the heat (he left it, the heat the
    // list) or that can no longer be stored (its heat became locked): its text goes with it, the
    // box shows what is stored, and the cursor, had it the box, rests in no racer's box. What was
    // typed, one line each for the notice, so that nothing typed goes unseen. One whose heat is
    // only off the frames stays, without the cursor, for his heat to come back.
    QStringList verwaisteVergessen();
    // The cursor on frame `rahmen` (frame 1 if that one is hidden): in no racer's box.
    void aufRahmen(int rahmen);

    // The racer's box (time or outcome) with the cursor, before the frames are drawn anew.
    struct Fokusort {
        PSLaufort ort;
        bool zeit = true;
        int rahmen = 1;
    };
    std::optional<Fokusort> fokusort() const;
    // After the redraw the cursor is in that racer's box wherever a frame shows him; where none does,
    // or his box is greyed, it rests on the frame, so that no key reaches another racer.
    void fokusFolgt(const std::optional<Fokusort>& f);

    // The time box `fokus` (the one with the cursor) when its text differs from what the frame shows.
    std::optional<PSZeitfeldort> getippteZelle(const QWidget* fokus) const;
    // The tick's running time into a box, or (empty) the box back to what is stored.
    void laufzeitZeigen(const QString& feldname, const QString& text);
    // The box shows the running time the tick last wrote into it.
    bool laufzeitGezeigt(int rahmen, int lauf, int seite) const;
    // What a box holds for the store step and the marking: the stored text while a running time
    // shows, else the box's text (a time being typed).
    QString zelltext(int rahmen, int lauf, int seite) const;

private:
    Zeitfeld* feld(const PSZeitfeldort& f) const;
    // The cell whose time box (second: true) or outcome box is `w`.
    std::optional<std::pair<PSZeitfeldort, bool>> zelleMit(const QWidget* w) const;
    // Why a typed time went: its box is out of use (`gesperrt`), or its racer left the heat.
    QString grund(bool gesperrt) const;

    PSRennbild& m_bild;
    std::array<PSRahmenwidgets, 4>& m_rahmen;
    Zeiten m_zeiten;
    OffeneAuswahlen<PSLaufort> m_auswahlen;
};
