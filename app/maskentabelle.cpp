/*
 * Linear searches over the screen rows and the menu handlers. A lookup returns the first match, so
 * row order decides between duplicates. The row pointers point into `zeilen` and hold only while
 * that vector is unchanged.
 */
#include "app/maskentabelle.h"

#include "app/bewerbsschema.h"

#include <algorithm>

const Maskenzeile* Maskentabelle::zeileFuer(const QString& schluessel) const
{
    for (const Maskenzeile& zeile : zeilen)
        if (zeile.schluessel == schluessel)
            return &zeile;
    return nullptr;
}

const Maskenzeile* Maskentabelle::zeileZumMenuepunkt(const QString& menuepunkt, const QString& bewerbsart) const
{
    // Rows that no menu item opens have an empty menuepunkt; an empty search would match the first
    // of them.
    if (menuepunkt.isEmpty())
        return nullptr;
    const Menueart art = bewerbsart == BewerbsartTeam ? Menueart::Team : Menueart::Sonst;
    for (const Maskenzeile& zeile : zeilen)
        if (zeile.menuepunkt == menuepunkt && (zeile.art == Menueart::Jede || zeile.art == art))
            return &zeile;
    return nullptr;
}

std::vector<QString> Maskentabelle::verwerfenreihenfolge() const
{
    std::vector<QString> namen;
    // A handler shared by several screens is kept once, at its first place: rows with A, B, A give
    // A, B.
    for (const Maskenzeile& zeile : zeilen)
        if (std::find(namen.begin(), namen.end(), zeile.verwerfen) == namen.end())
            namen.push_back(zeile.verwerfen);
    return namen;
}

Maskenbauer Maskentabelle::bauerFuer(const QString& schluessel) const
{
    const Maskenzeile* zeile = zeileFuer(schluessel);
    return zeile ? zeile->bauen : nullptr;
}

Maskenbauer Maskentabelle::handlerFuer(const QString& menuepunkt) const
{
    for (const Menuehandler& h : handler)
        if (h.menuepunkt == menuepunkt)
            return h.handler;
    return nullptr;
}
