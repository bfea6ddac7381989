#pragma once
// What the device road keeps to itself, for tests that wait for it: the lines received behind a
// time that waits for the file, waiting their turn.
#include "devices/geraete.h"

#include <cstddef>

struct Geraeteeinblick {
    static std::size_t wartendeZeilen(const Geraetesteuerung& g) { return g.m_warteschlange.size(); }
};
