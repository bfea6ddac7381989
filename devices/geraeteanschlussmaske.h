#pragma once
// The timing screens' side of the device road: their connect button, and what a screen lends the
// device controls so that the running times and the navigation lock show on it.
#include <functional>

class QComboBox;
class QPushButton;
class QWidget;
class Torvida;
struct Zeiterfassungsanschluss;

// The connect button of a timing screen: connects or disconnects as its caption says, shows
// warnings and refusals, and afterwards sets the title and the caption. False after a refusal.
// `eingabeZeigen` shows or hides the team screen's box for typed telegrams.
bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen = {});

// A device lost while connected disconnects the screen as its button would (`trennen`) and names
// the device in the title; with the button reading "Verbinden" nothing happens. A device time the
// file refused shows in the title too, until a time is stored again.
void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen);

// Running times go into the time boxes of `maske` by their control names.
void LaufzeitfelderLeihen(Zeiterfassungsanschluss& a, QWidget& maske);

// The race or heat picker and its two arrow buttons follow the course flags.
void NavigationLeihen(Zeiterfassungsanschluss& a, QComboBox& auswahl, QWidget& hoch, QWidget& runter);
