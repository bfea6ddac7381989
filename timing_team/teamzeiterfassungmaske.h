#pragma once
// Screen "TeamZeiterfassung": two team races at a time, their racer cells, pair results, totals
// and winner. The frames show the rows the display logic computes; every change goes through the
// store step and is shown from the stored rows again.
#include "app/maske.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <QPointer>
#include <array>
#include <vector>

class Auswahlbox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Textfeld;
class Zeitverworfenanzeige;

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
    void verwerfen() override; // TeamZeiterfassung_verwerfen
    // A time typed and not yet taken over is stored first; false while it cannot be read or
    // stored, the box then keeps the cursor and a message has said why.
    bool eingabeUebernehmen() override;
    void vorAllesSchliessen() override { m_allesSchliessen = true; }

    void heatRennenKlick();                       // HeatRennen.Click
    void hochKlick();                             // Heatnachoben
    void runterKlick();                           // Heatnachunten
    void heatAnzeigen(int rahmen, int rennindex); // Heat1Anzeigen, Heat2Anzeigen
    void heatAnzahlAnzeigen();
    // Both frames and the counter from the file: a store step may lock or open the other frame.
    void rahmenNeuZeigen();
    void zeitfeldMarkieren(int ersterRennindex); // TeamZeitfeldMarkieren
    void laufWechseln(int rahmen);               // Heat<f>Color.Click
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
    struct Zelle {
        Auswahlbox* laeufer = nullptr;
        Auswahlbox* auss = nullptr;
        Textfeld* zeit = nullptr;
        Zeitfeldfarbe farbe = Zeitfeldfarbe::Normal;
        QString laufzeit; // the running time the tick last wrote into the box; empty once redrawn
    };
    struct Rahmen {
        QFrame* rahmen = nullptr;
        QLabel* rennen = nullptr;
        QLabel* wechsel = nullptr;
        std::array<QFrame*, 2> teamRahmen{};
        std::array<QLabel*, 2> team{};
        std::array<std::array<Zelle, 2>, MaxPaare> zellen{};
        std::array<QLabel*, MaxPaare> erg{};
        std::array<QLabel*, 2> teamzeit{};
        QLabel* punkte = nullptr;
        Rennanzeige anzeige;
    };

    void rahmenBauen(int f);
    void verbindenKlick();       // TeamVerbinden.Click
    void zeitmessungVerbinden(); // TeamZeitmessungVerbinden
    void geraeteAnschliessen();
    void geraetezeitAblegen(const QString& kurs, int startnr, double zeit); // OnlineZeitTeam and redisplay
    void auswahlNeuFuellen();
    void rahmenZeigen();
    void laeuferKlick(int f, int k, int s); // Heat<f>Teilnehmer<k><s>.Click
    void aussKlick(int f, int k, int s);    // TeamAussUebernehmen
    enum class Uebernahme { Erledigt, Unlesbar, Fehlgeschlagen };
    Uebernahme zeitVerlassen(int f, int k, int s); // TeamZeitUebernehmen
    Uebernahme zeitfeldVerlassen(QWidget* feld);
    // A time box holding a typed time not yet taken over, and that text.
    struct Getippt {
        QPointer<Textfeld> feld;
        QString text;
    };
    // All of them, the one with the cursor first.
    std::vector<Getippt> offeneZeitfelder() const;
    // The typed text back into its box after a redisplay, unless the box no longer takes one.
    void getipptZurueck(const Getippt& g);
    void unlesbarMelden();
    Zelle& zelle(int f, int k, int s);
    void zeitfeldFaerben(Zelle& c, Zeitfeldfarbe farbe);
    // The running-time tick: shows a course's running time in a box, or clears it (empty text).
    void laufzeitZeigen(const QString& feldname, const QString& text);
    int paare() const;

    std::array<Rahmen, 2> m_rahmen;
    QPushButton* m_verbinden = nullptr;
    QLineEdit* m_comEingabe = nullptr;
    Auswahlbox* m_heatRennen = nullptr;
    QPushButton* m_hoch = nullptr;
    QPushButton* m_runter = nullptr;
    QLabel* m_heatAnzahl = nullptr;
    // Device times that found no place, until the operator has seen them.
    Zeitverworfenanzeige* m_verworfen = nullptr;
    bool m_bereit = false;           // built: the race picker may show races
    bool m_ereignisseAktiv = false;  // the controls' changes are stored (off while the screen fills them)
    bool m_allesSchliessen = false;  // the screen goes whatever it holds (another screen, the file)
    bool m_unlesbarGemeldet = false; // said once for the one action that left the box
};
