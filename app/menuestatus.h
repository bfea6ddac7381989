#pragma once
// Which menu items can be chosen, by whether a file is open, its kind and what it holds.
#include <QString>

struct Torvidazustand;

// The menu bar as the menu rules see it: items by their names.
class Menueleiste {
public:
    virtual ~Menueleiste() = default;
    virtual void aktivSetzen(const QString& name, bool aktiv) = 0;
    virtual bool istAktiv(const QString& name) const = 0;
    virtual void sichtbarSetzen(const QString& name, bool sichtbar) = 0;
    virtual void textSetzen(const QString& name, const QString& text) = 0;
};

// The kind step, last of closing all screens.
void MenuesNachArt(Torvidazustand& z, Menueleiste& m);
// The data-dependent items of a parallel-slalom file (nothing for a KDL file) and of a team file;
// both refresh the data-state counters on the way.
void PSMenuesFreigeben(Torvidazustand& z, Menueleiste& m);
void TeamMenuesFreigeben(Torvidazustand& z, Menueleiste& m);

// UrkundenVorhanden: the open file holds certificate layouts (table XtblUrkunde with rows).
void UrkundenVorhandenPruefen(Torvidazustand& z);
