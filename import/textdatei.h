#pragma once
// Text files the imports read: spreadsheet exports (CSV) and the federation's points list.
// Both come as Windows-1252; a CSV file a current spreadsheet wrote as UTF-8 is recognised, and
// UTF-16 with its byte-order mark (a spreadsheet's "Unicode text") is read as such.
// A line ends at CR or CR LF; a lone LF stays in the line (a line break inside a cell). A file
// without any CR comes from Linux or a Linux office suite: there LF ends the line.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Decodes the bytes: UTF-16 LE or BE when they begin with its byte-order mark; UTF-8 (without its
// byte-order mark) when `utf8Erkennen` is set and the bytes are valid UTF-8 holding something
// beyond ASCII; else Windows-1252.
QString TextDekodieren(const QByteArray& bytes, bool utf8Erkennen);

// Cuts a text into lines. Text after the last line end is a line of its own when not empty.
QStringList ZeilenTrennen(const QString& text);

// The whole file as lines; nothing when it cannot be read or holds NUL characters (UTF-16 without
// its mark, or no text at all), with the reason for the operator in `grund`.
std::optional<QStringList> TextdateiLesen(const QString& pfad, bool utf8Erkennen, QString* grund = nullptr);

inline constexpr int MaxCsvFelder = 31;
inline const QString Tabulator = QStringLiteral("\t");

// TAB when the heading line holds one, else ";".
QString TrennzeichenBestimmen(const QString& kopfzeile);

// Cuts a line at every separator (exact, quotes mean nothing, nothing trimmed). `hoechstens` > 0
// keeps the first fields only.
QStringList FelderTrennen(const QString& zeile, const QString& trennzeichen, int hoechstens = 0);

// Removes blanks (U+0020 only) at both ends.
QString LeerzeichenEntfernen(const QString& text);

// A number as spreadsheets and lists write it: optional blanks around, an optional sign, digits
// with at most one decimal point or comma. Nothing for anything else.
std::optional<double> ZahlAusFeld(const QString& text);
// The same, whole numbers only.
std::optional<int> GanzzahlAusFeld(const QString& text);
