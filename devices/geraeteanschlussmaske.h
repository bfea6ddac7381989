#pragma once
// The timing screens' side of the device road: their connect button, and what a screen lends the
// device controls so that the running times and the navigation lock show on it.
#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class Torvida;
struct Geraetezeit;
struct Zeiterfassungsanschluss;

// Device times that found no place and lines that could not be read, on the timing screen without
// a box (none may open from a device event) until the operator has seen them ("Gesehen"): course,
// start number, time and why, so that he can type the time in. It draws the device road's list
// (Geraetesteuerung::verworfen), every time not stored, the newest last. It takes a band of its own
// below the screen's controls: while it shows, the screen (and the window if need be) grow by its
// height, up to a few lines; more scroll, the newest in sight.
class Zeitverworfenanzeige : public QFrame {
public:
    // `links` and `breite` in twips; follows the device road's list while the screen is on show.
    Zeitverworfenanzeige(Torvida& fenster, QWidget* maske, const QString& name, int links, int breite);
    ~Zeitverworfenanzeige() override;
    // Draws the list again; hidden while it is empty.
    void auffrischen();
    QString text() const;

private:
    void platzNehmen(int hoehe);
    void platzGeben();

    Torvida& m_torvida;
    int m_links, m_breite;
    QScrollArea* m_rollen = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_knopf = nullptr;
    // What grew for the band, to give it back.
    QPointer<QWidget> m_flaeche;
    QPointer<QWidget> m_fenster;
    int m_maskeVorher = 0, m_flaecheVorher = 0, m_fensterGewachsen = 0;
};

// A device time without a place: into the COM log and onto the screen (the notice on show follows
// the device road's list by itself).
void ZeitVerworfenMelden(Torvida& fenster, const Geraetezeit& t, const QString& grund);

// The timing screen goes (Esc, its close button, closing all screens): the times its notice still
// lists are shown in one box, which counts as seeing them, and the notice goes with the screen.
// Only from the operator's own act; the screen's discard calls it once its devices are disconnected.
void HinweisSchliessen(Torvida& fenster);
// The timing screen goes: the times typed on it and not stored (`getippt`, one line each) and the
// entries walked to and not taken over (`gewandert`) join the notice before its devices are
// disconnected, so that the one box of closing names them beside the device times, each kind under
// its own heading.
void GetippteZeitenNennen(Torvida& fenster, const QStringList& getippt, const QStringList& gewandert);

// The connect button of a timing screen: connects or disconnects as its caption says, shows
// warnings and refusals, and afterwards sets the title and the caption. False after a refusal.
// A device time still waiting for the file is tried once more first; given up, it joins the
// notice. Disconnecting by the operator's hand lists every time the notice holds unseen in one box
// (a lost device disconnects without one).
// `eingabeZeigen` shows or hides the team screen's box for typed telegrams.
bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team,
                         const std::function<void(bool)>& eingabeZeigen = {});

// A device lost while connected disconnects the screen as its button would (`trennen`) and names
// the device in the title; with the button reading "Verbinden" nothing happens. A device time
// waiting for the file shows in the title, and one the file refused, until a time is stored again.
void VerbindungsverlustLeihen(Zeiterfassungsanschluss& a, Torvida& fenster, QPushButton& knopf,
                              std::function<void()> trennen);

// After a marking: while connected the title says what stands now. Above all a racer automatic mode
// passed by leaves it once his time is in the file, typed here or stored by the other station and
// read since (the marking takes him off the spent targets). The notice's lines, connected or not,
// carry the marks the box of closing would give them (Geraetesteuerung::hinweisNachziehen).
void ZeiterfassungstitelNachziehen(Torvida& fenster);

// The race or heat picker and its two arrow buttons follow the course flags.
void NavigationLeihen(Zeiterfassungsanschluss& a, QComboBox& auswahl, QWidget& hoch, QWidget& runter);
