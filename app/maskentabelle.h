#pragma once
// The table of screens as the main window reads it: who builds each screen, which menu item opens it,
// its title, what its keys do and how it closes; and what the menu items that open no screen of their
// own run. The program's own table stands above every screen (program/maskenbau.h).
#include "app/maske.h"

#include <QString>
#include <vector>

class Torvida;
using Maskenbauer = void (*)(Torvida&);

// The kind of file for which a menu item opens the screen: a menu item with a team and a
// parallel-slalom screen opens the team one for `Bewerbsart` "Team" and the other for anything else.
enum class Menueart { Jede, Team, Sonst };

// The keys a screen answers besides Esc.
enum class Tasten {
    Esc,    // only Esc
    F2,     // F2 saves (on the certificate output: the output)
    F2F3F4, // and F3 / F4 add and remove rows while their buttons are enabled
};

struct Maskenzeile {
    QString schluessel;
    QString titel; // a builder passes another where it depends on the state (plural lists, online timing)
    Maskenbauer bauen;
    QString menuepunkt; // the menu item that opens the screen; empty when something else opens it
    Menueart art;
    QString verwerfen; // name of the discard handler (shared by the parameter and new-file screens)
    Tasten tasten;
    Menueauffrischung menue; // run when the screen closes
};

// A menu item that opens no screen of its own ("Neu", "Öffnen", "Info", ...).
struct Menuehandler {
    QString menuepunkt;
    Maskenbauer handler;
};

struct Maskentabelle {
    // The screens, in the order in which closing all screens runs their discards.
    std::vector<Maskenzeile> zeilen;
    std::vector<Menuehandler> handler;

    const Maskenzeile* zeileFuer(const QString& schluessel) const;
    // The screen a menu item opens for a file of kind `bewerbsart`; nullptr when it opens none.
    const Maskenzeile* zeileZumMenuepunkt(const QString& menuepunkt, const QString& bewerbsart) const;
    // The discard handlers in the order in which closing all screens runs them.
    std::vector<QString> verwerfenreihenfolge() const;
    // The builder of a screen key; nullptr for an unknown key.
    Maskenbauer bauerFuer(const QString& schluessel) const;
    // The handler of a menu item that opens no screen of its own; nullptr when there is none.
    Maskenbauer handlerFuer(const QString& menuepunkt) const;
};
