#pragma once
// Constants of the program, set once and never changed.
#include <QString>

inline const QString Programmtitel = QStringLiteral("KandarelP");
inline const QString Versionstext = QStringLiteral("Version 2.1.9");
inline const QString Fenstertitelzusatz = QStringLiteral(" - Zeitnahme Parallelbewerbe");
inline constexpr int DBVersionSollWert = 5;
