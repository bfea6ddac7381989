#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Type-ahead of an editable selection box: with no entry selected, the first entry whose first
// character equals the whole typed text (both upper-cased). The caller selects the result, or 0.
std::optional<int> EintragZuBuchstabe(const QStringList& eintraege, int ausgewaehlt, const QString& text);

// Doubles every apostrophe, for a text that goes into an SQL literal.
QString HochkommasVerdoppeln(const QString& text);

// Occurrences of `teil` in `text`, overlapping ones included; -1 for an empty `teil`.
// vergleich: 0 exact, 1 without regard to case.
int TeilstringZaehlen(const QString& text, const QString& teil, int vergleich);
