#pragma once
// The menu items of the competition file: "Neu", "Öffnen", "Schließen".
#include <QString>
#include <functional>

class Torvida;

// "Neu" > "Team-Bewerb" / "Parallel-Slalom": template check, close the open file, the new-file
// screen with the kind's defaults.
void DateiNeuTeamKlick(Torvida& f);
void DateiNeuPSKlick(Torvida& f);

// "Öffnen" with the open dialog.
void DateiOeffnenKlick(Torvida& f);
// The same with another way of choosing the file (tests); an empty path means cancelled.
using Dateiauswahl = std::function<QString(Torvida&)>;
void DateiOeffnenMitAuswahl(Torvida& f, const Dateiauswahl& auswahl);

// "Schließen": close every screen and the file, then compact it.
void DateiSchliessenKlick(Torvida& f);
