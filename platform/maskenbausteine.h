#pragma once
// The control kit below every screen: each kind of control is built here, once, at its twips place,
// with its name and the font the screens give it (platform/maskenoberflaeche maps the font names to
// installed faces). A screen says what goes where; how a caption, a field or a button is made is the
// kit's.
#include "platform/maskeneingabefeld.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QColor;
class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class Auswahlbox;
class Berichtsliste;

// A font by the name the screen gives it ("Arial", "MS Sans Serif", "Courier New"); the name stays
// the screen's, the face drawn is its stand-in (Schriftersatz, mapped at start-up).
QFont Schrift(const QString& name, double punkte, bool fett = false);
QFont Arial(double punkte, bool fett = false);
QFont MsSansSerif(bool fett = false, double punkte = 8.25); // the buttons' font

// The colour a label's caption is drawn in.
void Textfarbe(QWidget* w, const QColor& farbe);

// A control of a screen's own kind, named and placed as the kit's are.
void Platzieren(QWidget* w, const QString& name, int links, int oben, int breite, int hoehe, const QFont& schrift);

// Captions and options in Arial 9, buttons in MS Sans Serif 8.25, lists in Arial 8.25 unless the
// screen names another size.
QLabel* Beschriftung(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite = 1900,
                     int hoehe = 255);
Textfeld* Eingabe(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe = 285,
                  int hoechstlaenge = 0, Zeichenfilter filter = Zeichenfilter::Alle);
QRadioButton* Option(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite = 2600,
                     int hoehe = 255);
// No entry is chosen until the program or the operator chooses one. Height 0: the height its font
// gives it.
Auswahlbox* Auswahl(QWidget* eltern, const QString& name, const QStringList& eintraege, int links, int oben,
                    int breite = 1150, int hoehe = 315, bool editierbar = true);
QCheckBox* Haken(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                 int hoehe = 255);
QPushButton* Knopf(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite = 1455,
                   int hoehe = 375, bool fett = false);
// A button in a font the screen names.
QPushButton* Knopf(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                   int hoehe, const QFont& schrift);
// A report list; its columns are added by the screen.
Berichtsliste* Liste(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe,
                     double punkte = 8.25);
// A frame; with a caption it has a sunken border and the caption on it, without one it is a plain container.
QFrame* Rahmen(QWidget* eltern, const QString& name, const QString& titel, int links, int oben, int breite, int hoehe);
// A group box: its caption (Arial 8) sits in its border.
QGroupBox* Gruppenrahmen(QWidget* eltern, const QString& name, const QString& titel, int links, int oben, int breite,
                         int hoehe);
