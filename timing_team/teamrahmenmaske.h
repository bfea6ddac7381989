#pragma once
// One race frame of the team timing screen: its controls, created in the order that is also the tab
// order, and the race as the display logic worked it out, shown as it comes. The screen decides
// what a control's event does.
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

class Auswahlbox;
class QFrame;
class QLabel;
class QObject;
class QWidget;
class Zeitfeld;

// One racer cell: racer, outcome and time box.
struct TeamZelle {
    Auswahlbox* laeufer = nullptr;
    Auswahlbox* auss = nullptr;
    Zeitfeld* zeit = nullptr;
    Zeitfeldfarbe farbe = Zeitfeldfarbe::Normal;
    QString laufzeit; // the running time the tick last wrote into the box; empty once redrawn
};

// The controls of a cell.
enum class TeamFeld { Laeufer, Auss, Zeit };
QWidget* FeldVon(const TeamZelle& c, TeamFeld feld);
// Whether the control has the cursor; a combo's edit field counts as the combo.
bool HatFokus(const QWidget* feld);

// What the cells' controls set off, by pair k (1 to 5) and side s (1 left, 2 right).
struct TeamZellereignisse {
    std::function<void(int k, int s)> laeuferGewaehlt;  // Heat<f>Teilnehmer<k><s>.Click
    std::function<void(int k, int s)> ergebnisGewaehlt; // Heat<f>Auss<k><s>.Click
    std::function<void(int k, int s)> zeitVerlassen;    // Heat<f>Zeit<k><s>.LostFocus, by the operator
    std::function<void(int k, int s)> zeitGetippt;      // the operator changed the box's text
    // The operator's keys walked in the racer or outcome box, or his act ended the walk
    // (Auswahlbox::beiWanderung).
    std::function<void(int k, int s, TeamFeld feld)> gewandert;
};

class TeamRahmen {
public:
    // Frame `f` (1, 2) with `paare` pairs on `eltern`; a click on the course-swap picture goes to
    // `filter`'s event filter.
    void bauen(QWidget* eltern, int f, int paare, QObject* filter, const TeamZellereignisse& ereignisse);
    // The race as worked out; `anzeige` keeps it.
    void zeigen(Rennanzeige a);
    // The racer boxes in the colours of the race's courses after a swap.
    void kurseZeigen(const QString& lauf, int startreihenfolge);
    void zeitfeldFaerben(TeamZelle& c, Zeitfeldfarbe farbe);
    // A box that shows a typed time not yet stored takes keys, in the colour of a box open for typing.
    static void zeitfeldOeffnen(TeamZelle& c);

    TeamZelle& zelle(int k, int s) { return zellen.at(static_cast<size_t>(k - 1)).at(static_cast<size_t>(s - 1)); }
    // The cell that shows the racer at `ort`, null when the frame does not show him.
    TeamZelle* zelleVon(const TeamLaeuferort& ort);
    // The racer the cell shows, where the frame shows him.
    TeamLaeuferort ortVon(int k, int s) const { return LaeuferortVon(anzeige.bild, s, k); }
    // The outcome or time box with the cursor: the racer it belongs to, as the frame shows him, and
    // which box; nothing when none has it.
    std::optional<std::pair<TeamLaeuferort, TeamFeld>> laeuferfokus() const;

    QFrame* rahmen = nullptr;
    QLabel* wechsel = nullptr;
    std::array<std::array<TeamZelle, 2>, MaxPaare> zellen{};
    Rennanzeige anzeige;

private:
    int m_paare = 4;
    QLabel* m_rennen = nullptr;
    std::array<QFrame*, 2> m_teamRahmen{};
    std::array<QLabel*, 2> m_team{};
    std::array<QLabel*, MaxPaare> m_erg{};
    std::array<QLabel*, 2> m_teamzeit{};
    QLabel* m_punkte = nullptr;
};
