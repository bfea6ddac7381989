#pragma once
// The parallel-slalom timing screen "PSZeiterfassung": four heat frames over the heat list, the
// heat picker with its arrow buttons and the heat counter. Serves own parallel-slalom files and
// files of the other program. The picture of the race (frames, targets, running times, a time being
// typed) is the logic's PSRennbild, which follows the file after every store step; the frame
// widgets (heatrahmenmaske) only draw it. The screen is written in three parts: building, moving and
// drawing (pszeiterfassungmaske.cpp), the device road (_geraete.cpp), and the operator's entries with
// the store step (_eingabe.cpp).
#include "app/maske.h"
#include "timing_ps/heatausschnitt.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmenmaske.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/psgetipptmaske.h"
#include "timing_ps/rennbild.h"

#include <array>
#include <exception>
#include <functional>
#include <optional>

class Auswahlbox;
class QFrame;
class QLabel;
class QPushButton;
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
    // PSZeiterfassung_verwerfen.Click, Esc, another screen, closing all screens. A time typed and not
    // stored is not stored on the way out: it is named in the box of closing.
    void verwerfen() override;

    // PSHeatRennen.Click: the frames show the heats from the one picked on, one after another. Set by
    // the screen as it follows the list (`m_folgen`), the picker moves no frame.
    void heatAuswahl();
    void nachOben();  // PSHeatnachoben.Click
    void nachUnten(); // PSHeatnachunten.Click (the device road runs it directly)
    // PSHeat<n>Anzeigen for the heat now in frame n; leaves the controls' changes unstored.
    void rahmenAnzeigen(int rahmen);
    // PSZeitfeldMarkieren for the heats on the frames. In automatic mode the list is read again first once
    // another station wrote to the file, and every frame shows it. A file that cannot be read leaves
    // the marking as it was; the device road's own call (`zeitfeldMarkierenOderWerfen`) says so.
    void zeitfeldMarkieren();
    void zeitfeldMarkierenOderWerfen();
    void markierungZeichnen(); // the frames' target colours as the marking left them
    void heatAnzahlAnzeigen(); // PSHeatAnzahlAnzeigen
    // PSHeat<n>Color.Click
    void kursTauschen(int rahmen);
    // Nothing more is stored from the controls, as while the screen goes.
    void anhalten()
    {
        m_bereit = false;
        m_ereignisseAktiv = false;
    }

    // The store step of one run result, then every frame shown again and the counter refreshed: the
    // road of the result cells. A file that refuses the write, or a locked heat, is said, rolled back
    // and shown as it is (nothing then); not said unless `melden`. `getippt`: the typed time the step
    // is for; it stays typed when the file refuses the write.
    std::optional<PSLaufergebnis> laufSpeichern(const PSLaufauftrag& auftrag, bool melden = true,
                                                const std::optional<PSLaufort>& getippt = std::nullopt);

    const Heatrahmenbild& bild(int rahmen) const { return m_bild.bilder[static_cast<size_t>(rahmen - 1)]; }

private:
    void rahmenBauen(int n);
    void bildZeigen(int rahmen);
    // The frames from `ab` on that show their heat of the list, drawn from their pictures as they are.
    void bilderZeigen(int ab);
    // A frame shows while it has a heat; one hidden with the cursor hands it to no other racer.
    void rahmenSichtbarkeit();
    void auswahlNeuFuellen();
    void nachAnzeige(); // call-backs of the bracket engine held back during a store
    void navigationSetzen();
    // PSHeat<n>Auss<k><s>.Click and PSHeat<n>Zeit<k><s>.LostFocus: PSAussUebernehmen, PSZeitUebernehmen.
    void aussGewaehlt(int rahmen, int lauf, int seite);
    void auswahlUebernehmen(int rahmen, int lauf, int seite);
    void zeitVerlassen(int rahmen, int lauf, int seite);
    // The typed time of one box through the store step; true once stored, or when the box holds
    // what the frame shows (no step then). An unreadable one is said; the box keeps the cursor,
    // selected, showing the stored time again when it was `verlassen`, else what was typed.
    bool zeitUebernehmen(int rahmen, int lauf, int seite, bool verlassen);
    // The typed time of the racer's run `ort` through the store step, checked against the picture
    // of its first key; `melden`: said, and a refused one thrown away (the box shows the file).
    std::optional<PSLaufergebnis> getipptAblegen(const PSLaufort& ort, const PSEingabe& e, bool melden);
    std::optional<PSEingabe> eingabeLesen(int rahmen, int lauf, int seite);
    // Frames from `rahmen` on shown as stored, the list too; false when the file could not be read
    // (the frames keep what they showed of it before).
    bool gespeichertZeigen(int rahmen);
    // Typed times whose racer no frame shows any more go, each with a line in the notice.
    void verwaisteMelden();
    // A time typed for the racer's run `ort` is stored: the notice marks the device times it lists
    // for him as typed since, with what the file holds.
    void vonHandVermerken(const PSLaufort& ort);
    // The screen's last known stored state: frames, counter, heat list and targets.
    struct Anzeigestand {
        PSRennbild::Stand bild;
        QString anzahl;
    };
    // All of it shown again, the list too unless a PSListenwache has put it back already.
    void vorherZeigen(const Anzeigestand& vorher);
    // `schritt` writes; when the file refuses it, the list, the frames and the targets are as they
    // were before, and the error is returned.
    std::exception_ptr zuruecknehmbar(const std::function<void()>& schritt);
    void speicherfehlerMelden(const Datenbankfehler& fehler);
    void rahmenAbAnzeigen(int ab); // the frames from `ab` on that hold a heat
    void verbindenKlick();         // PSVerbinden.Click
    void zeitmessungVerbinden();   // PSZeitmessungVerbinden
    // The heat list read again as the file holds it, with the heats the other station made since.
    void listeNeuLesen();
    // Another station wrote since the list was read: the list read again and shown; false when the
    // frames could not be read.
    bool listeAuffrischen();
    // The same when the screen looks by itself (the idle check, and before the picker takes a click
    // or key): only once the file says another connection wrote, and never within a step or its
    // message box. A box the operator opened keeps what he typed, with the cursor.
    void fremdeArbeitZeigen();
    void geraeteAnschliessen();
    // OnlineZeitPS / OnlineZeitKandarel; `versuch` takes the place the line took.
    void geraetezeitAblegen(const Geraetezeit& t, Zeitversuch& versuch);
    // A line held for its place, stored now that its heat is listed, and shown.
    Zeitablage gehalteneAblegen(const Platzvermerk& v, Zeitversuch& versuch);
    // A device time not stored: the device road keeps its place, the list and the frames show the
    // file, the notice says why.
    void geraetezeitAbgelehnt(const Geraetezeit& t, const Zeitversuch& versuch, const Zeitablage& ablage);
    // After a device time stored in heat `h`: every frame shows the file (also when `h` is off them
    // and the step read the list again: `neuGelesen`), and the frames move on by one when `h`
    // finished its run in frame 3 or 4, unless an operator's step is under way (its message box open)
    // or a typed time would leave them; then the move waits for the operator.
    void geraetezeitZeigen(int h, bool neuGelesen = false);
    // A move that waited, caught up once nothing holds it.
    void gehaltenesWeiterblaettern();

    PSListenwache listenwache();

    Heatlistenladung m_liste;
    QPushButton* m_verbinden = nullptr;
    Auswahlbox* m_auswahl = nullptr;
    QPushButton* m_hoch = nullptr;
    QPushButton* m_runter = nullptr;
    QLabel* m_anzahl = nullptr;
    PSHeatzaehler m_zaehler;
    std::array<PSRahmenwidgets, 4> m_rahmen{};
    PSRennbild m_bild;
    PSGetippteZeiten m_getippt{m_bild, m_rahmen};
    int m_speichertiefe = 0;
    bool m_neuFuellen = false;
    bool m_rahmenZeigen = false;
    bool m_bereit = false;          // built: the heat picker may show heats
    bool m_ereignisseAktiv = false; // the controls' changes are stored (off while the screen fills them)
    bool m_neuLesen = false;        // the list is being read again for the marking
    bool m_unlesbar = false;        // a redisplay of the frames could not read the file
    bool m_folgen = false;          // the picker follows the frames after the list changed: no move
};
