#pragma once
// The parallel-slalom timing screen "PSZeiterfassung": four heat frames over the heat list, the
// heat picker with its arrow buttons and the heat counter. Serves own parallel-slalom files and
// files of the other program. The frames' content is worked out as data (Heatrahmenbild); the
// widgets only show it.
#include "app/maske.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/laufspeichern.h"

#include <array>
#include <optional>

class Auswahlbox;
class QFrame;
class QLabel;
class QPushButton;
class Zeitfeld;
class Bildknopf;
struct PSEingabe;

// Builder of "PSZeiterfassung" (menu item "Zeiterfassung" of a "PS" or "KDL" file).
void PSZeiterfassungAnzeigen(Torvida& f);

class PSZeiterfassungsmaske : public Maske {
    Q_OBJECT
public:
    PSZeiterfassungsmaske(Torvida& fenster, Heatlistenladung liste);
    ~PSZeiterfassungsmaske() override;

    void aufbauen() override;
    void verwerfen() override; // PSZeiterfassung_verwerfen.Click, Esc, closing all screens

    // PSHeatRennen.Click: the window of four follows the picker.
    void heatAuswahl();
    void nachOben();  // PSHeatnachoben.Click
    void nachUnten(); // PSHeatnachunten.Click (the device road runs it directly)
    // PSHeat<n>Anzeigen for the heat now in frame n; leaves the controls' changes unstored.
    void rahmenAnzeigen(int rahmen);
    // PSZeitfeldMarkieren(AktuellesRennen).
    void zeitfeldMarkieren();
    void heatAnzahlAnzeigen(); // PSHeatAnzahlAnzeigen
    // PSHeat<n>Color.Click
    void kursTauschen(int rahmen);
    // Nothing more is stored from the controls, as while the screen goes.
    void anhalten()
    {
        m_bereit = false;
        m_ereignisseAktiv = false;
    }

    // The store step of one run result, then the frames from `rahmen` on shown again and the
    // counter refreshed: the road of the result cells and of a device time.
    PSLaufergebnis speichern(const PSLaufauftrag& auftrag, int rahmen);

    const Heatrahmenbild& bild(int rahmen) const { return m_bilder[static_cast<size_t>(rahmen - 1)]; }

private:
    struct Zellwidgets {
        Auswahlbox* auss = nullptr;
        Zeitfeld* zeit = nullptr;
    };
    struct Rahmenwidgets {
        QFrame* rahmen = nullptr;
        QLabel* rennen = nullptr;
        Bildknopf* color = nullptr;
        std::array<QFrame*, 2> haelfte{};
        std::array<QLabel*, 2> startnr{}, name{}, verein{};
        std::array<std::array<Zellwidgets, 2>, 2> zelle{}; // [run - 1][side]
        std::array<QLabel*, 2> summe{}, diff{};
        int wechselBild = 0; // picture on the course-swap button
    };

    void rahmenBauen(int n);
    void bildZeigen(int rahmen);
    void rahmenSichtbarkeit();
    void auswahlNeuFuellen();
    void nachAnzeige(); // call-backs of the bracket engine held back during a store
    void navigationSetzen();
    // PSHeat<n>Auss<k><s>.Click and PSHeat<n>Zeit<k><s>.LostFocus: PSAussUebernehmen, PSZeitUebernehmen.
    void aussGewaehlt(int rahmen, int lauf, int seite);
    void zeitVerlassen(int rahmen, int lauf, int seite);
    std::optional<PSEingabe> eingabeLesen(int rahmen, int lauf, int seite);
    void nachEingabe(int rahmen);    // frames from `rahmen` on shown as stored
    void rahmenAbAnzeigen(int ab);   // the frames from `ab` on that hold a heat
    void anzeigeAuffrischen(int ab); // those frames, then the heat counter of an own file
    void verbindenKlick();           // PSVerbinden.Click
    void zeitmessungVerbinden();     // PSZeitmessungVerbinden
    void geraeteAnschliessen();
    void geraetezeitAblegen(const QString& kurs, int startnr, double zeit); // OnlineZeitPS / OnlineZeitKandarel

    Heatlistenladung m_liste;
    std::int64_t m_penalty = 0;
    QPushButton* m_verbinden = nullptr;
    Auswahlbox* m_auswahl = nullptr;
    QPushButton* m_hoch = nullptr;
    QPushButton* m_runter = nullptr;
    QLabel* m_anzahl = nullptr;
    std::array<Rahmenwidgets, 4> m_rahmen{};
    std::array<Heatrahmenbild, 4> m_bilder{};
    int m_speichertiefe = 0;
    bool m_neuFuellen = false;
    bool m_rahmenZeigen = false;
    bool m_bereit = false;          // built: the heat picker may show heats
    bool m_ereignisseAktiv = false; // the controls' changes are stored (off while the screen fills them)
};
