#pragma once
// Layouts are given in twips; 15 twips make one pixel at 96 dpi.
#include <QRect>

constexpr int Twips(int twips) { return (twips + 7) / 15; }

inline QRect TwipsRect(int links, int oben, int breite, int hoehe)
{
    return QRect(Twips(links), Twips(oben), Twips(breite), Twips(hoehe));
}
