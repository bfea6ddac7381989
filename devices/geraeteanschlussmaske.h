#pragma once
// The timing screens' side of the device road: their connect button, and what a screen lends the
// device controls so that the running times and the navigation lock show on it.
#include <QFrame>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class Torvida;
struct Geraetezeit;
struct Zeiterfassungsanschluss;

// Device times that found no place, on the timing screen without a box (none may open from a
// device event) until the operator has seen them ("Gesehen"): course, start number, time and why,
// so that he can type the time in. The newest last; the frame hides again once seen. It stands on
// `unten` (twips), the bottom edge of the screen, and grows upwards with its lines.
class Zeitverworfenanzeige : public QFrame {
public:
    Zeitverworfenanzeige(QWidget* eltern, const QString& name, int links, int unten, int breite);
    void zeigen(const QString& zeile);
    void gesehen();
    QString text() const;

private:
    int m_links, m_unten, m_breite;
    QLabel* m_text = nullptr;
    QPushButton* m_knopf = nullptr;
    QStringList m_zeilen;
};

// A device time without a place: into the COM log and onto the screen.
void ZeitVerworfenMelden(Torvida& fenster, Zeitverworfenanzeige& anzeige, const Geraetezeit& t, const QString& grund);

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
