#pragma once
// The widgets of one heat frame of the parallel-slalom timing screen: built once, then painted from
// the frame's picture (Heatrahmenbild). The screen wires their events; nothing here reads the file.
#include "app/zeitfeldmaske.h"
#include "timing_ps/heatrahmen.h"

#include <QLabel>
#include <array>
#include <functional>

class Auswahlbox;
class QFrame;

// The course-swap picture: a 19 x 19 button face that reacts to a click.
class Bildknopf : public QLabel {
public:
    explicit Bildknopf(QWidget* eltern) : QLabel(eltern) {}
    std::function<void()> beiKlick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

struct PSZellwidgets {
    Auswahlbox* auss = nullptr;
    Zeitfeld* zeit = nullptr;
};

struct PSRahmenwidgets {
    QFrame* rahmen = nullptr;
    QLabel* rennen = nullptr;
    Bildknopf* color = nullptr;
    std::array<QFrame*, 2> haelfte{};
    std::array<QLabel*, 2> startnr{}, name{}, verein{};
    std::array<std::array<PSZellwidgets, 2>, 2> zelle{}; // [run - 1][side]; run 2 empty with one run
    std::array<QLabel*, 2> summe{}, diff{};
    QLabel* hinweis = nullptr; // "unentschieden – …" under an undecided complete heat
    int wechselBild = 0;       // picture on the course-swap button

    const PSZellwidgets& zellwidgets(int lauf, int seite) const
    {
        return zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    }
};

// What the frame's controls report: an outcome chosen, a time box left, the course-swap picture,
// a key (`getippt`), a cursor move or a selection in a time box, and a walk in an outcome box.
struct PSRahmenereignisse {
    std::function<void(int lauf, int seite)> gewaehlt;
    std::function<void(int lauf, int seite)> verlassen;
    std::function<void()> tauschen;
    std::function<void(int lauf, int seite, bool getippt)> bearbeitet;
    // The operator's keys walked in an outcome box, or his act ended the walk (Auswahlbox::beiWanderung).
    std::function<void(int lauf, int seite)> gewandert;
};

// A label of the screen in twips, with its font and alignment and no text yet.
QLabel* PSBeschriftung(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe,
                       const QFont& schrift, Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignTop);

// Frame `n` (1 to 4) on `maske`: "PS" files with their runs and the score codes, the other
// program's with two runs.
PSRahmenwidgets PSRahmenBauen(QWidget* maske, int n, const Torvidazustand& z, const PSRahmenereignisse& ereignisse);

// The frame's widgets as `b` shows the heat; the time boxes take the stored texts.
void PSBildZeichnen(PSRahmenwidgets& r, const Heatrahmenbild& b);

// Every outcome box of the frame at `index`; the caller keeps its events from storing.
void PSAuswahlenSetzen(PSRahmenwidgets& r, int index);

// Only the time boxes' backgrounds: the marking of the target boxes.
void PSMarkierungZeichnen(PSRahmenwidgets& r, const Heatrahmenbild& b);
