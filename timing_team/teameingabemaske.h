#pragma once
// The team timing screen's entries by the operator: a racer chosen for a slot, an outcome, a typed
// time, the course swap. Each is one store step, checked against the race as its frame showed it;
// the frames then show the stored rows, and a step refused or failed gives the cursor back. What is
// typed and not yet stored is kept here (TeamGetippte) until it is stored or the screen goes.
#include "devices/onlinezeit.h"
#include "timing_team/teamgetipptmaske.h"
#include "timing_team/teamrahmenmaske.h"

#include <QStringList>
#include <array>
#include <functional>

class QWidget;
struct Torvidazustand;

class TeamEingaben {
public:
    // What the entries ask of the screen: both frames shown from the file again (`melden` false
    // after a step that has already said why the file failed), and the target boxes marked anew.
    struct Schirm {
        std::function<void(bool melden)> neuZeigen;
        std::function<void()> markieren;
        // A time typed by hand is stored for the racer's run `platz`: the device times the notice
        // lists for that run are marked (Geraetesteuerung::vonHandEingetragen).
        std::function<void(const Zeitplatz& platz)> vonHand;
        // The list place of the race frame `rahmen` shows; -1 for none.
        std::function<int(int rahmen)> rennen;
    };

    // `ereignisseAktiv` is the screen's: the controls' changes are stored only while it is set.
    TeamEingaben(Torvidazustand& z, QWidget& maske, std::array<TeamRahmen, 2>& rahmen, bool& ereignisseAktiv,
                 Schirm schirm);

    void laeuferGewaehlt(int f, int k, int s);  // Heat<f>Teilnehmer<k><s>.Click
    void ergebnisGewaehlt(int f, int k, int s); // TeamAussUebernehmen
    void zeitVerlassen(int f, int k, int s);    // TeamZeitUebernehmen, on the operator's leaving only
    // The first key in a time box: from now on its text is checked against the race as this frame
    // shows it.
    void zeitBegonnen(int f, int k, int s);
    void laufWechseln(int f); // Heat<f>Color.Click
    // The operator's keys walked in the racer or outcome box of pair `k`, side `s` of frame `f`, or
    // his act ended the walk: kept by the racer until he takes it over or puts it back.
    void gewandert(int f, int k, int s, TeamFeld feld);

    // The typed times, for the redraw to take out of the boxes and put back.
    TeamGetippte& getippt() { return m_getippt; }
    // After frame `r` was drawn: the entries walked to for the racers it shows are shown again as
    // walked, not taken over.
    void auswahlenZeigen(TeamRahmen& r);
    // The screen goes: every time typed and not stored (`zeiten`) and every racer or outcome walked
    // to and not taken over (`auswahlen`), one line each for the box of closing; none is stored,
    // none kept.
    struct Abgabe {
        QStringList zeiten, auswahlen;
    };
    Abgabe abgeben();

private:
    // The typed time of the racer at `ort` stored, checked against what the frame showed at its
    // first key; refused or failed, the cursor goes back into his box.
    void getipptSpeichern(const TeamLaeuferort& ort);
    // The racer's box, where a frame on show shows him; null when none does.
    TeamZelle* zelleVon(const TeamLaeuferort& ort, int* rahmen = nullptr);
    // The cursor into the racer's box (`feld` of his cell), its whole text selected for what is
    // typed next; on frame `rahmen`, in no racer's box, when no frame shows him in his place. Placed
    // before a message, which gives it back there when it closes.
    void cursorZurueck(const TeamLaeuferort& ort, int rahmen, TeamFeld feld = TeamFeld::Zeit);
    void unlesbarMelden();
    // The typed time of the racer at `ort` is stored: the notice marks his device times (Schirm::vonHand).
    void vonHandVermerken(const TeamLaeuferort& ort);
    TeamZelle& zelle(int f, int k, int s) { return m_rahmen.at(static_cast<size_t>(f - 1)).zelle(k, s); }

    Torvidazustand& m_z;
    QWidget& m_maske;
    std::array<TeamRahmen, 2>& m_rahmen;
    bool& m_ereignisseAktiv;
    Schirm m_schirm;
    TeamGetippte m_getippt;
    OffeneAuswahlen<TeamLaeuferort> m_auswahlen; // feld: TeamFeld
    bool m_unlesbarGemeldet = false;             // said once for the one action that left the box
};
