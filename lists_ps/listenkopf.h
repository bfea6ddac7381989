#pragma once
// The event data of the overall list's header page: one row of 18 texts in table listenkopf.
#include <QString>
#include <array>
#include <optional>

class Verbindung;

inline constexpr int Listenkopffelder = 18;
using Listenkopf = std::array<QString, Listenkopffelder>;

// Column names in table order.
const std::array<QString, Listenkopffelder>& Listenkopfspalten();

// The first row, null read as empty; nothing when the table has no row. Errors pass through.
std::optional<Listenkopf> ListenkopfLesen(Verbindung& v);

// Rows of the table; 0 also when the file has no such table.
int ListenkopfZeilen(Verbindung& v);

// Replaces the row, in one transaction: on failure the old row stays.
void ListenkopfSpeichern(Verbindung& v, const Listenkopf& werte);
