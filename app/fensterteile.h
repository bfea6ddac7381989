#pragma once
// What the program gives its main window: the table of screens, and the device road, which the frame
// knows by name only. The program's own parts stand above every screen (program/hauptfensterteile.h).
#include "app/maskentabelle.h"

class COM_Protokoll;
class Geraetesteuerung;
class Torvida;

class Fensterteile {
public:
    virtual ~Fensterteile() = default;

    virtual const Maskentabelle& masken() const = 0;
    // The window stands, its menus not built yet: the devices are wired to its 100 ms timer.
    virtual void anschliessen(Torvida& fenster) = 0;
    // The settings read, no screen open, the about box on show.
    virtual void gestartet(Torvida& fenster) = 0;
    // The window closes, its screens closed.
    virtual void schliessen(Torvida& fenster) = 0;

    virtual Geraetesteuerung& geraete() const = 0;
    virtual COM_Protokoll* protokoll() const = 0;
    virtual void protokollZeigen() = 0;
};
