#pragma once
// Screen "TeamZeiterfassung": two team races at a time, their racer cells, pair results, totals
// and winner. The frames show the rows the display logic computes; every change goes through the
// store step and is shown from the stored rows again. The operator's entries are their own unit
// (teameingabemaske).
#include "app/maske.h"
#include "app/rahmenfolge.h"
#include "bracket/baummodell.h"
#include "timing_team/teameingabemaske.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/teamrahmenmaske.h"

#include <QStringList>
#include <array>
#include <vector>

class Auswahlbox;
class QLabel;
class QLineEdit;
class QPushButton;

// Menu item "Zeiterfassung" of a team file.
void TeamZeiterfassungAnzeigen(Torvida& f);

// The outcome list of a timing screen, its selection by the connection state.
void ErgcodeListeFuellen(Torvidazustand& z, Auswahlbox& auss);

class TeamZeiterfassungMaske : public Maske {
    Q_OBJECT
public:
    explicit TeamZeiterfassungMaske(Torvida& f);
    ~TeamZeiterfassungMaske() override;

    void aufbauen() override;
    // TeamZeiterfassung_verwerfen: Esc, the close button, another screen, closing all screens. A time
    // typed and not stored is not stored on the way out: it is named in the box of closing.
    void verwerfen() override;

    // HeatRennen.Click: the frames show the race picked and the one after it. Set by the screen as it
    // follows the list (`m_folgen`), the picker moves no frame.
    void heatRennenKlick();
    void hochKlick();                             // Heatnachoben
    void runterKlick();                           // Heatnachunten
    void heatAnzeigen(int rahmen, int rennindex); // Heat1Anzeigen, Heat2Anzeigen
    void heatAnzahlAnzeigen();
    // Both frames and the counter from the file: a store step may lock or open the other frame.
    // `melden` false after a step that has already said why the file failed.
    void rahmenNeuZeigen(bool melden = true);
    void zeitfeldMarkieren(); // TeamZeitfeldMarkieren, for the races on the frames
    // The list place of the race frame `f` (1, 2) shows; -1 for none.
    int rennenVon(int f) const;
    // Nothing more is stored from the controls, as while the screen goes.
    void anhalten()
    {
        m_bereit = false;
        m_ereignisseAktiv = false;
    }

    // The working rows of a frame as last shown.
    const Rennanzeige& anzeige(int rahmen) const { return m_rahmen[static_cast<size_t>(rahmen - 1)].anzeige; }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void verbindenKlick();       // TeamVerbinden.Click
    void zeitmessungVerbinden(); // TeamZeitmessungVerbinden
    void geraeteAnschliessen();
    // OnlineZeitTeam and redisplay; `versuch` takes the place the line took.
    void geraetezeitAblegen(const Geraetezeit& t, Zeitversuch& versuch);
    // A line held for its place, stored now that its race is listed, and shown.
    Zeitablage gehalteneAblegen(const Platzvermerk& v, Zeitversuch& versuch);
    // The list read again from the file: races the other station made join it, picker and frames
    // follow.
    void listeNeuLesen();
    // The list read again once another station wrote since (not while it is being read): true when
    // it was, and the frames must show it.
    bool listeNachziehen();
    // The same when the screen looks by itself (the idle check, and before the picker takes a click
    // or key): only once the file says another connection wrote, never within a step or its message
    // box, and without a box; both frames then show the file. A box the operator opened keeps what he
    // typed, with the cursor.
    void fremdeArbeitZeigen();
    // The list changed: every frame keeps its race while the list holds it, the picker takes the
    // list, and a time typed for a race no longer listed goes to the notice, stored nowhere.
    void auswahlNeuFuellen();
    // Frame 2 shows while it has a race; hidden with the cursor, it hands it to no other racer.
    void rahmenZeigen();
    TeamZelle& zelle(int f, int k, int s) { return m_rahmen.at(static_cast<size_t>(f - 1)).zelle(k, s); }
    // The running-time tick: shows a course's running time in a box, or clears it (empty text).
    void laufzeitZeigen(const QString& feldname, const QString& text);
    int paare() const;

    std::array<TeamRahmen, 2> m_rahmen;
    QPushButton* m_verbinden = nullptr;
    QLineEdit* m_comEingabe = nullptr;
    Auswahlbox* m_heatRennen = nullptr;
    QStringList m_titel; // the race titles the picker holds
    QPushButton* m_hoch = nullptr;
    QPushButton* m_runter = nullptr;
    QLabel* m_heatAnzahl = nullptr;
    // Device times that found no place, until the operator has seen them.
    bool m_bereit = false;          // built: the race picker may show races
    bool m_ereignisseAktiv = false; // the controls' changes are stored (off while the screen fills them)
    // A frame the file cannot give says so, once for the frames of one act; never from a device
    // event or the connect button.
    bool m_leseMeldung = true;
    bool m_vonSelbst = false;               // the screen draws by itself (the idle check): no box at all
    bool m_unlesbar = false;                // a frame could not be read since the idle check began
    bool m_neuLesen = false;                // the list is read again for the marking
    bool m_folgen = false;                  // the picker follows the frames after the list changed: no move
    Unterwegs m_unterwegs;                  // as the last device line found the courses
    Rahmenfolge<Rennidentitaet, 2> m_folge; // which race each frame shows
    TeamEingaben m_eingaben;
};
