#pragma once
// The rules of a result entered by hand in the cells of one racer and run: an outcome chosen, or a
// run time typed. They turn what both racers' cells show and what is stored into the rows of both
// racers (with the penalty rules of the timing mode) and into what the cells must do; the store
// step writes the rows.
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"

struct PSEingabe {
    bool kandarel = false;
    QString modus = QStringLiteral("L"); // "L" run times, any other value finish difference
    int durchgaenge = 1;
    double penalty = 0;      // seconds
    HeatEintrag heat;        // as shown: the left racer is racer 1
    bool vertauscht = false; // the left racer is participant 2 as drawn
    int seite = 0;           // 0 left, 1 right: the racer whose cells the operator used
    int durchgang = 1;
    int auss = 0, gegnerAuss = 0;    // outcome positions the boxes show now
    double zeit = 0, gegnerZeit = 0; // seconds the time boxes show (0 when empty)
    bool gegnerZeigtZeit = false;    // the opponent's time box is not empty
    PSLaufzeile zeile, gegnerZeile;  // the stored rows of this run
};

struct PSEingabefolge {
    PSLaufauftrag auftrag;
    QString strecke;               // course of the racer in this run: it is free again
    bool zeitLeeren = false;       // empty the racer's time box
    bool handeingabe = false;      // open the racer's time box for typing
    bool nachfragen = false;       // a device time would be deleted: ask first ("Nein" stores nothing)
    std::optional<int> gegnerAuss; // the opponent's box changes to this position
};

// Outcome position `gewaehlt` chosen in the racer's box.
PSEingabefolge PSAussRegeln(const PSEingabe& e, int gewaehlt);

// The racer's time box left after typing `e.zeit`.
PSEingabefolge PSZeitRegeln(const PSEingabe& e);
