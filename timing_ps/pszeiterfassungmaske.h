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
class Datenbankfehler;

// Builder of "PSZeiterfassung" (menu item "Zeiterfassung" of a "PS" or "KDL" file).
void PSZeiterfassungAnzeigen(Torvida& f);

class PSZeiterfassungsmaske : public Maske {
    Q_OBJECT
public:
    PSZeiterfassungsmaske(Torvida& fenster, Heatlistenladung liste);
    ~PSZeiterfassungsmaske() override;

    void aufbauen() override;
    void verwerfen() override; // PSZeiterfassung_verwerfen.Click, Esc, closing all screens
    void vorAllesSchliessen() override;
    // The time typed into the box with the cursor, stored before the screen makes way; false when
    // it cannot be read or stored (said, and the box keeps the cursor).
    bool eingabeUebernehmen() override;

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
    // counter refreshed: the road of the result cells. A file that refuses the write is said, rolled
    // back and shown as it is (nothing then).
    std::optional<PSLaufergebnis> laufSpeichern(const PSLaufauftrag& auftrag, int rahmen);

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
        QLabel* hinweis = nullptr;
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
    void auswahlUebernehmen(int rahmen, int lauf, int seite);
    void zeitVerlassen(int rahmen, int lauf, int seite);
    // The typed time of one box through the store step; true once stored. An unreadable one is
    // said and shown as stored again when the box was `verlassen`, else kept in the box with the cursor.
    bool zeitUebernehmen(int rahmen, int lauf, int seite, bool verlassen);
    std::optional<PSEingabe> eingabeLesen(int rahmen, int lauf, int seite);
    // Frames from `rahmen` on shown as stored, the list too; false when the file could not be read
    // (the frames keep what they showed of it before).
    bool gespeichertZeigen(int rahmen);
    // The screen's last known stored state: frames, counter and heat list.
    struct Anzeigestand {
        std::array<Heatrahmenbild, 4> bilder;
        QString anzahl;
        std::vector<HeatEintrag> liste;
    };
    void vorherZeigen(const Anzeigestand& vorher);
    void fehlertextZeigen(const Datenbankfehler& fehler, bool gelesen);
    void speicherfehlerMelden(const Datenbankfehler& fehler, int rahmen);
    void rahmenAbAnzeigen(int ab);   // the frames from `ab` on that hold a heat
    void anzeigeAuffrischen(int ab); // those frames, then the heat counter of an own file
    void verbindenKlick();           // PSVerbinden.Click
    void zeitmessungVerbinden();     // PSZeitmessungVerbinden
    void geraeteAnschliessen();
    void geraetezeitAblegen(const QString& kurs, int startnr, double zeit); // OnlineZeitPS / OnlineZeitKandarel

    // A time typed into the box with the cursor and not yet taken over, with the racer's run the
    // box shows: it outlives a redisplay that a device time brings.
    struct Getippt {
        int rahmen = 0, lauf = 0, seite = 0;
        HeatEintrag heat;
        int id = 0;
        QString text;
        int cursor = 0, auswahlAnfang = -1, auswahlLaenge = 0;
    };
    // The time box with the cursor whose text differs from what the frame shows.
    struct Zellort {
        int rahmen = 0, lauf = 0, seite = 0;
    };
    std::optional<Zellort> getippteZelle() const;
    std::optional<Getippt> getipptMerken() const;
    // Back into the box that shows the same racer's run (`g` follows it); false when none does.
    bool getipptZurueck(Getippt& g);
    // Through the store step without any box (a device event runs it): false when the text cannot
    // be read or the file refuses it.
    bool getipptSpeichern(Getippt& g);
    std::optional<PSLaufergebnis> laufSpeichern(const PSLaufauftrag& auftrag, int rahmen, bool melden);

    // The heat list while a store step runs: held back from the bracket engine's call-backs, and
    // put back as it was when the file refuses the step.
    class Listenstand {
    public:
        explicit Listenstand(PSZeiterfassungsmaske& m);
        ~Listenstand();
        Listenstand(const Listenstand&) = delete;
        Listenstand& operator=(const Listenstand&) = delete;
        void behalten() { m_behalten = true; }

    private:
        PSZeiterfassungsmaske& m_maske;
        std::vector<HeatEintrag> m_liste;
        int m_anzahl;
        bool m_behalten = false;
    };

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
    bool m_mussSchliessen = false;  // closing all screens: the discard goes on whatever was typed
};
