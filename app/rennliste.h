#pragma once
// Race-list records of the two timing screens, and the call-backs through which the bracket
// engines tell the open timing screen that its list changed.
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct Torvidazustand;

// One result row of a parallel-slalom heat as the file held it. Of the other program's tblZeit:
// `zeit` the run time as shown (none with an out code), `zeit_el` the time as stored, in seconds.
struct PSZeitbild {
    int durchgang = 0;
    int id_teilnehmer = 0;
    int ergcode = 0;
    double zeit = 0;
    double zeit_el = 0;
    bool operator==(const PSZeitbild&) const = default;
};

// What the file held of a heat when the timing screen last read it: its places in the drawn order,
// course, winner and every result row (by run, then racer). A store step stores only while the file
// still holds what it depends on as this. A pair of the other program's file: its racers (lower id
// first) and their slalom rows; that file holds no course and no winner.
struct PSDateibild {
    int id_teilnehmer1 = 0;
    int id_teilnehmer2 = 0;
    QString lauf;
    int sieger = 0;
    std::vector<PSZeitbild> zeilen;
    bool operator==(const PSDateibild&) const = default;
};

// One parallel-slalom heat of the timing screen's list `Heatliste`.
struct HeatEintrag {
    QString schluessel; // Rennschluessel
    int id_gruppe = 0;
    QString gruppenpraefix;
    int gsort = 0;
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
    QString bezeichnung;   // Heatbezeichnung
    QString lauf;          // "r" or "b": course of slot 1 in run 1
    bool erledigt = false; // every run is in
    // Every run is in and nothing decides it: it waits for a score code, and so do the heats it feeds.
    bool unentschieden = false;
    int id_teilnehmer1 = 0;
    QString startnr1;
    QString name1;
    QString vereinstext1;
    int id_teilnehmer2 = 0;
    QString startnr2;
    QString name2;
    QString vereinstext2;
    // What the file held when the screen read the heat; nothing for an entry not read from the file
    // (one made up by hand).
    std::optional<PSDateibild> dateibild;
};

// One racer's row of teamzeiten as the file held it.
struct TeamZeitzeile {
    int id_team = 0;
    int id_teilnehmer = 0;
    int ergcode = 0;
    double zeit = 0;
    double zeit_el = 0;
    int punkt = 0;
    bool operator==(const TeamZeitzeile&) const = default;
};

// One team race of the team timing screen's list `Rennliste`. Pair k of team t is at
// index k - 1 of id_teilnehmer<t> / startnr<t>. Teams, racers, course and `zeiten` are the race
// as the file held it when the list or the screen last read it, or as the station's own last step
// left it: a store step stores only while the file still holds what the step depends on as that.
struct TeamRennen {
    QString schluessel;
    int id_gruppe = 0;
    QString gruppenpraefix;
    int gsort = 0;
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
    QString bezeichnung;
    QString lauf;
    bool erledigt = false; // every racer has his row
    // Every row is in and nothing decides it: the races it feeds wait with it.
    bool unentschieden = false;
    int id_team1 = 0;
    QString teamnr1;
    QString teamname1;
    std::array<int, 5> id_teilnehmer1{};
    std::array<QString, 5> startnr1;
    int id_team2 = 0;
    QString teamnr2;
    QString teamname2;
    std::array<int, 5> id_teilnehmer2{};
    std::array<QString, 5> startnr2;
    QList<TeamZeitzeile> zeiten; // every row of the race, by team and racer (shared on copy)
};

// One racer's place in a team race, wherever the list or the frames hold that race: the race by its
// identity, the side (1 team 1, 2 team 2), the pair and the racer placed there (0: none).
struct TeamLaeuferort {
    int id_gruppe = 0;
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
    int seite = 0; // 0: no place
    int position = 0;
    int id_teilnehmer = 0;
    bool gesetzt() const { return seite != 0; }
    bool operator==(const TeamLaeuferort&) const = default;
};

// The racer a course's next device time belongs to, as the marking armed him: his place, his team,
// his start number and the course his slot was painted in, 'r' or 'b'.
struct TeamKursziel {
    TeamLaeuferort ort;
    int id_team = 0;
    int startnr = 0;
    QChar kurs;
    bool gesetzt() const { return ort.gesetzt(); }
    bool operator==(const TeamKursziel&) const = default;
};

// One place of a course's running order (devices/laufordnung.h): a heat's run on one course, or a
// team race's pair on one course; the heat or race by its place in the bracket, listed or not yet.
// In timing mode "D" one line carries a heat's run on both courses: its two places are one there.
struct Laufplatz {
    int id_gruppe = 0, rundederletzten = 0, umplatz = 0, rennen = 0;
    int lauf = 1;     // run of a heat; 1 in a team race
    int position = 0; // pair of a team race; 0 in a heat
    QChar kurs;       // 'r' or 'b'; nothing: no place
    bool gesetzt() const { return kurs == u'r' || kurs == u'b'; }
    bool operator==(const Laufplatz&) const = default;
};

// The course racer `id` rides in run `lauf` of parallel-slalom heat `h`, 'r' or 'b' (nothing when
// he is not in it): slot 1 rides `h.lauf` in run 1, and the racers change courses for run 2.
QChar PSKursImLauf(const HeatEintrag& h, int id, int lauf);

// The racer (0: none), start number and team of the slot of side `seite` (1 team 1, 2 team 2) at
// pair `position` in a race entry.
int& SlotLaeufer(TeamRennen& e, int seite, int position);
int SlotLaeufer(const TeamRennen& e, int seite, int position);
QString& SlotStartnr(TeamRennen& e, int seite, int position);
const QString& SlotStartnr(const TeamRennen& e, int seite, int position);
int SlotTeam(const TeamRennen& e, int seite);

// The place of a slot of a race entry, with the racer it holds.
TeamLaeuferort LaeuferortVon(const TeamRennen& e, int seite, int position);
// Whether `ort` is a place of race `e`, and whether `e` holds that racer there.
bool IstRennenVon(const TeamRennen& e, const TeamLaeuferort& ort);
bool HaeltLaeufer(const TeamRennen& e, const TeamLaeuferort& ort);
// Position of the race of `ort` in `Rennliste`, -1 when the list lacks it.
int RennindexVon(const Torvidazustand& z, const TeamLaeuferort& ort);

// Course of a racer slot, 'r' or 'b': team 1's racer of pair 1 runs on `lauf` ("r" red, any
// other text blue), the two racers of a pair on opposite courses, team 1 by the start order.
QChar SlotKurs(const QString& lauf, int startreihenfolge, int seite, int position);

// Registered by the timing screen on show (and emptied when it closes); the engines call them
// after their writes are committed, never in the middle of a step.
struct Rennlistenanzeige {
    // Races joined the list and were sorted in: refill the race picker from the list and select
    // the index it had before (which redraws the frames without writing results).
    std::function<void()> auswahlNeuFuellen;
    // After every advance while the timing screen is on show: show the race frames that the
    // list (`AnzahlRennen` entries) can fill.
    std::function<void()> rahmenZeigen;
};
