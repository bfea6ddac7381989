/*
 * Tests the rules for entering a result by hand, as plain calls without file or screen.
 * PSAussRegeln answers a result chosen in the box, PSZeitRegeln a typed time; both take the state
 * as a PSEingabe and return what to do with the two rows of the run, own row first, opponent's
 * second, along with effects on the boxes. The cases start from eingabe(), change a few fields and
 * let pruefen() compare each row's action, code and time. The mode matters throughout: with "L"
 * the times are run times, with "D" differences to the faster racer.
 */
#include "timing_ps/ergebniseingabe.h"

#include <gtest/gtest.h>

namespace {

using Art = PSZeilenziel::Art;
constexpr int L = 11, R = 22;

// Left racer 11 (participant 1 unless swapped) on red in run 1, right racer 22; penalty 0,50.
PSEingabe eingabe(const char* modus = "L", int durchgaenge = 2)
{
    // The state is an empty one: code 7 in both boxes and no times. A case that needs a stored row
    // sets zeile or gegnerZeile itself.
    PSEingabe e;
    e.modus = QString::fromLatin1(modus);
    e.durchgaenge = durchgaenge;
    e.penalty = 0.5;
    e.heat.id_teilnehmer1 = L;
    e.heat.id_teilnehmer2 = R;
    e.heat.lauf = QStringLiteral("r");
    e.heat.rundederletzten = 8;
    e.auss = 7;
    e.gegnerAuss = 7;
    return e;
}

// The leading true marks the row as present. zeit_el is the device's time; 0 means the time was
// only typed, which decides between deleting and restoring.
PSLaufzeile zeile(int ergcode, double zeit, double zeit_el = 0) { return {true, ergcode, zeit, zeit_el}; }

struct Soll {
    Art art;
    std::optional<int> code;
    double zeit;
};

void pruefen(const PSZeilenziel& ist, const Soll& soll, const char* was, const char* wer)
{
    EXPECT_EQ(ist.art, soll.art) << was << ": " << wer;
    // Code and time mean something only for a row that is written, so the other actions end the
    // comparison here.
    if (soll.art != Art::Schreiben)
        return;
    // An empty ergcode means that the row keeps its code; the comparison then falls back to
    // neuerCode. An expectation that forgets its code turns into -1 and fails.
    EXPECT_EQ(ist.ergcode.value_or(ist.neuerCode), soll.code.value_or(-1)) << was << ": " << wer;
    EXPECT_DOUBLE_EQ(ist.zeit, soll.zeit) << was << ": " << wer;
}

} // namespace

TEST(PSAussRegeln, BeideZeilenNachDemGewaehltenErgebnis)
{
    struct Fall {
        const char* was;
        PSEingabe e;
        int gewaehlt;
        Soll eigen, gegner;
    };
    // In a swapped heat the score is stored from participant 1's view, so the choice 4 for 1:0 is
    // written as 6 on both rows.
    PSEingabe getauscht = eingabe();
    getauscht.vertauscht = true;
    PSEingabe gegnerMitZeit = eingabe();
    // A shown time is the base for the penalty: 12.34 + 0.5 = 12.84 for NaS, where without one
    // only the 0.5 is written.
    gegnerMitZeit.gegnerAuss = 0;
    gegnerMitZeit.gegnerZeit = 12.34;
    gegnerMitZeit.gegnerZeigtZeit = true;
    gegnerMitZeit.gegnerZeile = zeile(0, 12.34, 12.34);
    PSEingabe differenz = eingabe("D");
    differenz.gegnerAuss = 0;
    differenz.gegnerZeit = 0.30;
    differenz.gegnerZeigtZeit = true;
    differenz.gegnerZeile = zeile(0, 0.30, 0.30);
    PSEingabe differenzVerloren = eingabe("D", 1);
    differenzVerloren.auss = 0;
    differenzVerloren.zeit = 0.37;
    differenzVerloren.zeile = zeile(0, 0.37, 0.37);
    differenzVerloren.gegnerAuss = 0;
    // The flag is needed because a zero difference is a real result here and could not be told
    // from a missing time by its value.
    differenzVerloren.gegnerZeigtZeit = true; // "0,00"
    differenzVerloren.gegnerZeile = zeile(0, 0);
    PSEingabe gegnerRaus = eingabe();
    gegnerRaus.gegnerAuss = 2;
    gegnerRaus.gegnerZeile = zeile(2, 0);
    PSEingabe nurGetippt = eingabe();
    nurGetippt.zeit = 20.00;
    nurGetippt.zeile = zeile(7, 20.00);
    // Typed and device time differ on purpose, so the 19.87 expected for ' ' shows which of the
    // two was taken.
    PSEingabe mitGeraetezeit = eingabe();
    mitGeraetezeit.zeit = 20.00;
    mitGeraetezeit.zeile = zeile(7, 20.00, 19.87);
    // The numbers chosen are box positions: 0 is ' ', 1 NaS, 2 NiZ, 3 Dis, 4 and 5 the scores 1:0
    // and 1:1, 7 Zeit and 8 LöZt. With 1:0 the loser's row carries the penalty of 0.5, with 1:1
    // neither does. Dis costs no penalty time in "L" but 0.5 in "D".
    const Fall faelle[] = {
        {"1:0 as drawn", eingabe(), 4, {Art::Schreiben, 4, 0}, {Art::Schreiben, 4, 0.5}},
        {"1:0 in a swapped heat is stored participant 1 first",
         getauscht,
         4,
         {Art::Schreiben, 6, 0},
         {Art::Schreiben, 6, 0.5}},
        {"1:1", eingabe(), 5, {Art::Schreiben, 5, 0}, {Art::Schreiben, 5, 0}},
        {"NaS while the opponent has no time: the opponent wins by score",
         eingabe(),
         1,
         {Art::Schreiben, 1, 0.5},
         {Art::Schreiben, 6, 0}},
        {"NaS against a shown time", gegnerMitZeit, 1, {Art::Schreiben, 1, 12.84}, {Art::Unveraendert, {}, 0}},
        {"NaS against an opponent out as well: he keeps his code",
         gegnerRaus,
         1,
         {Art::Schreiben, 1, 0.5},
         {Art::Unveraendert, {}, 0}},
        {"L: Dis while the opponent has no time", eingabe(), 3, {Art::Schreiben, 3, 0}, {Art::Unveraendert, {}, 0}},
        {"D: NiZ against the opponent's difference: his row stays, the heat counts him the run's winner",
         differenz,
         2,
         {Art::Schreiben, 2, 0.5},
         {Art::Unveraendert, {}, 0}},
        {"D: Dis for the run's loser: the winner keeps his 0,00",
         differenzVerloren,
         3,
         {Art::Schreiben, 3, 0.5},
         {Art::Unveraendert, {}, 0}},
        {"D: ' ' for the run's loser takes his device difference again",
         differenzVerloren,
         0,
         {Art::Schreiben, 0, 0.37},
         {Art::Unveraendert, {}, 0}},
        {"' ' on a typed-only row deletes it", nurGetippt, 0, {Art::Loeschen, {}, 0}, {Art::Unveraendert, {}, 0}},
        {"' ' on a row with a device time takes that time",
         mitGeraetezeit,
         0,
         {Art::Schreiben, 0, 19.87},
         {Art::Unveraendert, {}, 0}},
        {"Zeit with an empty box writes nothing", eingabe(), 7, {Art::Unveraendert, {}, 0}, {Art::Unveraendert, {}, 0}},
        {"LöZt deletes the row", mitGeraetezeit, 8, {Art::Loeschen, {}, 0}, {Art::Unveraendert, {}, 0}},
    };
    for (const Fall& f : faelle) {
        const PSEingabefolge folge = PSAussRegeln(f.e, f.gewaehlt);
        pruefen(folge.auftrag.ziel[0], f.eigen, f.was, "own row");
        pruefen(folge.auftrag.ziel[1], f.gegner, f.was, "opponent's row");
        // The own racer comes first in the order, even in the swapped heat.
        EXPECT_EQ(folge.auftrag.id[0], L) << f.was;
    }

    // The question before deleting comes only when a device time would be lost; a typed one goes
    // without asking.
    EXPECT_TRUE(PSAussRegeln(mitGeraetezeit, 8).nachfragen);
    EXPECT_FALSE(PSAussRegeln(nurGetippt, 8).nachfragen);
    EXPECT_TRUE(PSAussRegeln(eingabe(), 7).handeingabe);
    EXPECT_TRUE(PSAussRegeln(eingabe(), 2).zeitLeeren);
    // The opponent's box follows his row to 6. If he is out himself he keeps his code, so there is
    // no new value for the box.
    EXPECT_EQ(PSAussRegeln(eingabe(), 1).gegnerAuss, 6);
    EXPECT_EQ(PSAussRegeln(getauscht, 4).gegnerAuss, 6) << "both boxes hold the stored order until redisplay";
    EXPECT_FALSE(PSAussRegeln(gegnerRaus, 1).gegnerAuss.has_value());
}

TEST(PSAussRegeln, FreieStreckeDesLaeufers)
{
    PSEingabe e = eingabe();
    EXPECT_EQ(PSAussRegeln(e, 2).strecke, "r"); // left, run 1
    // Side and run each switch the colour: the right racer has blue in run 1 and, after the
    // change, red in run 2.
    e.seite = 1;
    EXPECT_EQ(PSAussRegeln(e, 2).strecke, "b");
    e.durchgang = 2;
    EXPECT_EQ(PSAussRegeln(e, 2).strecke, "r"); // the racers changed courses
}

TEST(PSZeitRegeln, PenaltyKappungUndZeilen)
{
    struct Fall {
        const char* was;
        PSEingabe e;
        Soll eigen, gegner;
    };
    // An opponent's time above 0 brings a device row with code 0; with 0 he has neither time nor
    // row. The own code stays at 7 as typed.
    auto getippt = [](double zeit, double gegner, const char* modus = "L", int durchgaenge = 2) {
        PSEingabe e = eingabe(modus, durchgaenge);
        e.zeit = zeit;
        e.gegnerZeit = gegner;
        e.gegnerZeigtZeit = gegner > 0;
        if (gegner > 0) {
            e.gegnerAuss = 0; // a device time
            e.gegnerZeile = zeile(0, gegner, gegner);
        }
        return e;
    };
    PSEingabe gegnerRaus = getippt(26.00, 0);
    gegnerRaus.gegnerAuss = 2;
    gegnerRaus.gegnerZeile = zeile(2, 0);
    // Here the opponent's 0.5 is already the penalty for his code 3, so his row must stay as it
    // is.
    PSEingabe differenzGegnerRaus = getippt(0.80, 0, "D");
    differenzGegnerRaus.gegnerAuss = 3;
    differenzGegnerRaus.gegnerZeit = 0.5;
    differenzGegnerRaus.gegnerZeigtZeit = true;
    differenzGegnerRaus.gegnerZeile = zeile(3, 0.5);
    // A time of 0 stands for an emptied box. With a device time in the row, the row stays and only
    // its typed time goes to 0; otherwise it is deleted.
    PSEingabe geleert = getippt(0, 0);
    geleert.zeile = zeile(7, 20.00);
    PSEingabe geleertMitGeraet = getippt(0, 0);
    geleertMitGeraet.zeile = zeile(7, 20.00, 19.90);
    // With two runs the slower racer loses at most the penalty: 25.10 against 24.30 is stored as
    // 24.80, and 24.80 against 24.00 as 24.50. A gap of 0.30 stays untouched. In "D" the typed
    // difference itself is cut to 0.50. With a single run nothing is capped.
    const Fall faelle[] = {
        {"slower than the opponent plus the penalty",
         getippt(25.10, 24.30),
         {Art::Schreiben, 7, 24.80},
         {Art::Schreiben, 0, 24.30}},
        {"within the penalty", getippt(24.60, 24.30), {Art::Schreiben, 7, 24.60}, {Art::Schreiben, 0, 24.30}},
        {"the opponent is capped", getippt(24.00, 24.80), {Art::Schreiben, 7, 24.00}, {Art::Schreiben, 0, 24.50}},
        {"one run: as typed", getippt(25.10, 24.30, "L", 1), {Art::Schreiben, 7, 25.10}, {Art::Schreiben, 0, 24.30}},
        {"the opponent out without a time", gegnerRaus, {Art::Schreiben, 7, 26.00}, {Art::Schreiben, 2, 26.50}},
        {"D: capped at the penalty, the opponent won",
         getippt(0.80, 0, "D"),
         {Art::Schreiben, 7, 0.50},
         {Art::Schreiben, 0, 0}},
        {"D: exactly the penalty", getippt(0.50, 0, "D"), {Art::Schreiben, 7, 0.50}, {Art::Schreiben, 0, 0}},
        {"D: one hundredth over the penalty", getippt(0.51, 0, "D"), {Art::Schreiben, 7, 0.50}, {Art::Schreiben, 0, 0}},
        {"D one run: as typed", getippt(1.69, 0, "D", 1), {Art::Schreiben, 7, 1.69}, {Art::Schreiben, 7, 0}},
        {"D: the opponent out keeps his code and penalty",
         differenzGegnerRaus,
         {Art::Schreiben, 7, 0.50},
         {Art::Unveraendert, {}, 0}},
        {"emptied typed-only time", geleert, {Art::Loeschen, {}, 0}, {Art::Unveraendert, {}, 0}},
        {"emptied time with a device time", geleertMitGeraet, {Art::Schreiben, 7, 0}, {Art::Unveraendert, {}, 0}},
    };
    for (const Fall& f : faelle) {
        const PSEingabefolge folge = PSZeitRegeln(f.e);
        pruefen(folge.auftrag.ziel[0], f.eigen, f.was, "own row");
        pruefen(folge.auftrag.ziel[1], f.gegner, f.was, "opponent's row");
    }
    // Typing a difference makes the opponent the winner of the run, so his box changes from 7 to 0
    // along with his row.
    EXPECT_EQ(PSZeitRegeln(getippt(0.80, 0, "D")).gegnerAuss, 0);
    // An existing row keeps its code: only the time changes.
    EXPECT_FALSE(PSZeitRegeln(gegnerRaus).auftrag.ziel[1].ergcode.has_value());
}

TEST(PSErgebnisRegeln, DateiDesAnderenProgramms)
{
    PSEingabe e = eingabe();
    // This flag switches to another set of rules: a typed time is stored with code 0 instead of 7,
    // NaS gets no penalty, and the box is shorter, with Zeit at 4 and LöZt at 5.
    e.kandarel = true;
    e.zeit = 58.20;
    pruefen(PSZeitRegeln(e).auftrag.ziel[0], {Art::Schreiben, 0, 58.20}, "typed", "row");
    pruefen(PSAussRegeln(e, 1).auftrag.ziel[0], {Art::Schreiben, 1, 0}, "NaS", "row");
    EXPECT_TRUE(PSAussRegeln(e, 4).handeingabe);
    // Gives the deletions below a stored row to work on; it has no device time.
    e.zeile = zeile(0, 58.20);
    pruefen(PSAussRegeln(e, 5).auftrag.ziel[0], {Art::Loeschen, {}, 0}, "LöZt", "row");
    EXPECT_FALSE(PSAussRegeln(e, 5).nachfragen) << "no question on such a file";
    e.zeit = 0;
    pruefen(PSZeitRegeln(e).auftrag.ziel[0], {Art::Loeschen, {}, 0}, "emptied", "row");
    EXPECT_EQ(PSAussRegeln(e, 1).auftrag.ziel[1].art, Art::Unveraendert) << "the opponent's row is never touched";
}
