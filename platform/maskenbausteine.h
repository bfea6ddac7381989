#pragma once
// Controls of the setup screens, created at their twips places with their names and fonts, and the
// save of their lists.
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QFont;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class Auswahlbox;
class Berichtsliste;
struct Ablehnung;

QFont Arial(double punkte, bool fett = false);
QFont MsSansSerif(bool fett = false);

// A text box with a length limit for what is typed or pasted, and an optional set of characters a
// typed key must be one of; any other key is dropped silently. Backspace, Enter, Delete, the arrows
// and shortcuts (paste included) pass. Text set by the program may be longer than the limit; typing
// then adds nothing until the text is short enough again.
class Textfeld : public QLineEdit {
    Q_OBJECT
public:
    Textfeld(QWidget* eltern, int hoechstlaenge = 32767, const QString& erlaubt = QString());
    void setzen(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    int m_laenge;
    QString m_erlaubt;
};

QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& text, int links, int oben,
                     int breite = 1900, int hoehe = 255);
Textfeld* Eingabe(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe = 285,
                  int hoechstlaenge = 32767, const QString& erlaubt = QString());
QRadioButton* Option(QWidget* eltern, const char* name, const QString& text, int links, int oben,
                     int breite = 2600, int hoehe = 255);
Auswahlbox* Auswahl(QWidget* eltern, const char* name, const QStringList& eintraege, int links, int oben,
                    int breite = 1150);
QCheckBox* Haken(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite,
                 int hoehe = 255);
QPushButton* Knopf(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite = 1455,
                   int hoehe = 375, bool fett = false);
// A report list in Arial 8.25; its columns are added by the screen.
Berichtsliste* Liste(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe);
// A frame; with a caption it has a border, without one it is a plain container.
QFrame* Rahmen(QWidget* eltern, const char* name, const QString& titel, int links, int oben, int breite, int hoehe);

// The save of a list screen: a refusal of the checks is shown and nothing is written; else
// `schreiben` runs, and a file that refuses it is reported after `fehlertext`. True once written.
bool ListeSpeichern(const std::optional<Ablehnung>& ablehnung, const std::function<void()>& schreiben,
                    const QString& fehlertext);

inline const QString Ziffern = QStringLiteral("0123456789");
