#pragma once
// The timing screens' side of the device road: their connect button, and what a screen lends the
// device controls so that the running times and the navigation lock show on it.
#include <QFrame>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class Torvida;
struct Geraetezeit;
struct Zeiterfassungsanschluss;

// Device times that found no place and lines that could not be read, on the timing screen without
// a box (none may open from a device event) until the operator has seen them ("Gesehen"): course,
// start number, time and why, so that he can type the time in; a run of unreadable lines counts
// on one line. The newest last, at most three. It takes a band of its own below the screen's
// controls: while it shows, the screen (and the window if need be) grow by its height.
class Zeitverworfenanzeige : public QFrame {
public:
    // `links` and `breite` in twips; takes the device road's unreadable lines while the screen is on show.
    Zeitverworfenanzeige(Torvida& fenster, QWidget* maske, const QString& name, int links, int breite);
    ~Zeitverworfenanzeige() override;
    void zeigen(const QString& zeile);
    // A line that could not be read, already shortened.
    void unlesbar(const QString& zeile);
    void gesehen();
    QString text() const;

private:
    void anzeigen();
    void platzNehmen(int hoehe);
    void platzGeben();

    int m_links, m_breite;
    QLabel* m_text = nullptr;
    QPushButton* m_knopf = nullptr;
    QStringList m_zeilen;
    int m_unlesbar = 0; // unreadable lines counted on the last line
    // What grew for the band, to give it back.
    QPointer<QWidget> m_flaeche;
    QPointer<QWidget> m_fenster;
    int m_maskeVorher = 0, m_flaecheVorher = 0, m_fensterGewachsen = 0;
};

// A device time without a place: into the COM log and onto the screen.
void ZeitVerworfenMelden(Torvida& fenster, Zeitverworfenanzeige& anzeige, const Geraetezeit& t, const QString& grund);

// The connect button of a timing screen: connects or disconnects as its caption says, shows
// warnings and refusals, and afterwards sets the title and the caption. False after a refusal.
// A device time still waiting for the file is tried once more first; given up, it is shown in a
// box as well as in the notice, which a closing screen takes with it.
// `eingabeZeigen` shows or hides the team screen's box for typed telegrams.
bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen = {});

// A device lost while connected disconnects the screen as its button would (`trennen`) and names
// the device in the title; with the button reading "Verbinden" nothing happens. A device time
// waiting for the file shows in the title, and one the file refused, until a time is stored again.
void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen);

// The race or heat picker and its two arrow buttons follow the course flags.
void NavigationLeihen(Zeiterfassungsanschluss& a, QComboBox& auswahl, QWidget& hoch, QWidget& runter);
