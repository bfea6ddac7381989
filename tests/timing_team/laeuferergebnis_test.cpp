/*
 * Checks what storing one racer's result does to the file and to the race list held in memory. A
 * result goes in as a code, a typed time or a device time; the tests then read the racer's row,
 * the pair's score, the race record and the bracket rows that depend on it. Another group makes
 * the database fail, at a statement or at the commit, and expects file and list to be as they were
 * before the step. The remaining tests cover choosing a racer for a slot, what the racer field
 * offers and locks, and taking back a semi-final that has already filled later races. Races are
 * addressed by their index in the list, so each test loads the list before it stores.
 */
#include "bracket/teamauslosung.h"
#include "tests/bracket/baumhilfe.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

// One stored result as the tests compare it. zeit is the time that counts, while zeit_el keeps the
// device's time even when a code overrides it: after 1:0 on a device time of 42, zeit is 0 and
// zeit_el still 42.
struct Reihe {
    int ergcode = 0;
    double zeit = 0;
    double zeit_el = 0;
    int punkt = 0;
    bool operator==(const Reihe&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the four values when a comparison
// fails, instead of raw bytes.
void PrintTo(const Reihe& r, std::ostream* os)
{
    *os << "{" << r.ergcode << ", " << r.zeit << ", " << r.zeit_el << ", " << r.punkt << "}";
}

// Two teams of two women and two men placed by hand: one race, the final.
class Laeuferergebnis : public ::testing::Test {
public:
    // The settings must stand before the draw, and the list is loaded after it. The final
    // assertion protects every test below, since they all address race 0.
    void SetUp() override
    {
        b.z.Startnummernvergabe = 6;
        b.z.ZeitIndex = 7;
        b.z.Punktgleichheit = 1;
        b.z.Startreihenfolge = 1;
        b.z.Bewerbsart = "Team";
        t1 = b.teamMit(0, "Adler", 2, 2);
        t2 = b.teamMit(0, "Bären", 2, 2);
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        RennlisteLaden(b.z);
        ASSERT_EQ(b.z.AnzahlRennen, 1);
    }

    // Asks the list, not the file, who stands in the slot, so a test that changes the line-up must
    // keep the list up to date before calling reihe.
    int laeufer(int seite, int k) const { return SlotLaeufer(b.z.Rennliste[0], seite, k); }

    // The lookup goes by racer alone, without naming the race. That is enough here because the
    // fixture has a single race, so a racer has at most one row. No row gives nullopt, which is
    // distinct from a row full of zeros.
    std::optional<Reihe> reihe(int seite, int k)
    {
        const Ergebnis e =
            b.v().lesen("select ergcode,zeit,zeit_el,punkt from teamzeiten where id_teilnehmer=?", {laeufer(seite, k)});
        if (e.leer())
            return std::nullopt;
        const Zeile& z = e.erste();
        return Reihe{z[0].alsInt(), z[1].alsDouble(), z[2].alsDouble(), z[3].alsInt()};
    }

    // A code carries no time, so the last field is 0. The result is returned so that a test can
    // check whether the step stored anything.
    Speicherergebnis code(int seite, int k, int index)
    {
        return LaeuferergebnisSpeichern(b.z, {0, seite, k, Eingabeart::Ergebniscode, index, 0});
    }
    Speicherergebnis getippt(int seite, int k, double zeit)
    {
        return LaeuferergebnisSpeichern(b.z, {0, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, zeit});
    }
    // A device time comes with code 0, and the row it leaves also has code 0; a typed time is
    // stored with ErgHandzeit.
    Speicherergebnis geraet(int seite, int k, double zeit)
    {
        return LaeuferergebnisSpeichern(b.z, {0, seite, k, Eingabeart::Geraetezeit, 0, zeit});
    }

    Testbewerb b{true};
    int t1 = 0, t2 = 0;
};

} // namespace

TEST_F(Laeuferergebnis, Speicherregeln)
{
    using R = std::optional<Reihe>;
    // Each case plays its steps on pair 1 and names the row expected on the left and on the right,
    // then the score shown for the pair. An empty score means the pair is still open; nullopt
    // means the racer has no row.
    const struct Fall {
        const char* name;
        std::function<void(Laeuferergebnis&)> schritte;
        R links, rechts;
        QString paar;
    } faelle[] = {
        {"gleiche Zeiten: beide Punkte",
         [](Laeuferergebnis& t) {
             t.getippt(1, 1, 40);
             t.getippt(2, 1, 40);
         },
         Reihe{ErgHandzeit, 40, 0, 1}, Reihe{ErgHandzeit, 40, 0, 1}, "1  :  1"},
        {"beide NaS",
         [](Laeuferergebnis& t) {
             // The score reads 1:1 although both rows keep 0 points, so it cannot be taken from
             // the stored points alone.
             t.code(1, 1, ErgNaS);
             t.code(2, 1, ErgNaS);
         },
         Reihe{ErgNaS, 0, 0, 0}, Reihe{ErgNaS, 0, 0, 0}, "1  :  1"},
        {"Leerzeichen auf nur getippter Zeit löscht sie",
         [](Laeuferergebnis& t) {
             // The row holds no device time to fall back on, so choosing ErgGeraetezeit removes it
             // altogether. With a device time present the row stays, as a later case shows.
             t.getippt(1, 1, 40);
             t.code(1, 1, ErgGeraetezeit);
         },
         std::nullopt, std::nullopt, ""},
        {"getippte Zeit gegen NaS",
         [](Laeuferergebnis& t) {
             // The code is there before the time, so the time earns its point in the very step
             // that stores it.
             t.code(2, 1, ErgNaS);
             t.getippt(1, 1, 41.5);
         },
         Reihe{ErgHandzeit, 41.5, 0, 1}, Reihe{ErgNaS, 0, 0, 0}, "1  :  0"},
        {"NaS gegen eine Zeit",
         [](Laeuferergebnis& t) {
             // The reverse order: the time is stored first and has no point while it stands alone.
             // The code for the left racer must therefore also rescore the opponent's row, from 0
             // to 1.
             t.getippt(2, 1, 41.5);
             t.code(1, 1, ErgDis);
         },
         Reihe{ErgDis, 0, 0, 0}, Reihe{ErgHandzeit, 41.5, 0, 1}, "0  :  1"},
        {"getippt 58,7", [](Laeuferergebnis& t) { t.getippt(1, 1, 58.7); }, Reihe{ErgHandzeit, 58.7, 0, 0},
         std::nullopt, ""},
        {"Zeit ohne Gegner bleibt offen",
         [](Laeuferergebnis& t) {
             // A typed time of 0 leaves no row, so the pair stays open and the 40 earns no point
             // yet.
             t.getippt(1, 1, 40);
             t.getippt(2, 1, 0);
         },
         Reihe{ErgHandzeit, 40, 0, 0}, std::nullopt, ""},
        {"1:0 rechts gewählt, Gerätezeiten bleiben",
         [](Laeuferergebnis& t) {
             // 1:0 is chosen on the right racer but still means that the left one wins: the sides
             // count, not the racer it was entered on. Both rows take the code, the counting time
             // drops to 0 and the device times 42 and 41 stay in zeit_el.
             t.geraet(1, 1, 42);
             t.geraet(2, 1, 41);
             t.code(2, 1, ErgEinsNull);
         },
         Reihe{ErgEinsNull, 0, 42, 1}, Reihe{ErgEinsNull, 0, 41, 0}, "1  :  0"},
        {"danach Leerzeichen: Gerätezeiten zählen wieder",
         [](Laeuferergebnis& t) {
             // The code was entered on the right and is cleared from the left, yet both rows
             // return to their device times. The faster 41 against 42 then turns the pair from 1:0
             // into 0:1.
             t.geraet(1, 1, 42);
             t.geraet(2, 1, 41);
             t.code(2, 1, ErgEinsNull);
             t.code(1, 1, ErgGeraetezeit);
         },
         Reihe{0, 42, 42, 0}, Reihe{0, 41, 41, 1}, "0  :  1"},
        {"LöZt auf getippter Zeit, Gegner behält seine Zeit",
         [](Laeuferergebnis& t) {
             // Only the chosen racer's row goes. The opponent keeps 41 without a point, because a
             // time facing an open slot wins nothing.
             t.getippt(1, 1, 40);
             t.getippt(2, 1, 41);
             t.code(1, 1, ErgLoeschen);
         },
         std::nullopt, Reihe{ErgHandzeit, 41, 0, 0}, ""},
        // Stored and shown as 40,00 both: equal times, whatever the device sent past the hundredth.
        {"Gerätezeit zweit, auf Hundertstel verglichen",
         [](Laeuferergebnis& t) {
             // 40.004 is rounded to 40.00 before it is stored and compared, so both racers get the
             // point; compared unrounded, the left one would win alone.
             t.geraet(1, 1, 40);
             t.geraet(2, 1, 40.004);
         },
         Reihe{0, 40, 40, 1}, Reihe{0, 40, 40, 1}, "1  :  1"},
    };
    // The cases share one file and one race, so the rows of the case before are deleted first.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        b.v().ausfuehren("delete from teamzeiten");
        RennlisteLaden(b.z); // as a screen reads the race again: the rows went behind its back
        f.schritte(*this);
        EXPECT_EQ(reihe(1, 1), f.links);
        EXPECT_EQ(reihe(2, 1), f.rechts);
        EXPECT_EQ(RennenBewerten(b.z, b.z.Rennliste[0]).paare.at(0).text, f.paar);
    }
}

TEST_F(Laeuferergebnis, GeraetezeitUeberschreibtNichts)
{
    // A device time only fills a slot without a result. On the other side 65.4 is accepted and
    // scores at once, since the opponent's ErgNiZ already stands.
    EXPECT_TRUE(code(1, 2, ErgNiZ).gespeichert);
    EXPECT_FALSE(geraet(1, 2, 39).gespeichert) << "a stored result stays";
    EXPECT_EQ(reihe(1, 2), (Reihe{ErgNiZ, 0, 0, 0}));
    EXPECT_TRUE(geraet(2, 2, 65.4).gespeichert);
    EXPECT_EQ(reihe(2, 2), (Reihe{0, 65.4, 65.4, 1}));
}

TEST_F(Laeuferergebnis, KomplettesRennenWirdFestgehaltenUndWeitergegeben)
{
    // Team 1 wins pairs 1 to 3, team 2 pair 4.
    for (int k = 1; k <= 4; ++k) {
        // The left team runs 41, 42, 43 and 50, the right one 46, 47, 48 and 45, which gives 3:1.
        // The race counts as complete only with the eighth result, even though the left team
        // already leads 3:0 after pair 3.
        getippt(1, k, k == 4 ? 50 : 40 + k);
        const Speicherergebnis e = getippt(2, k, k == 4 ? 45 : 45 + k);
        EXPECT_EQ(e.rennenKomplett, k == 4);
    }
    const Zeile r = b.v()
                        .lesen("select zeitsumme1,punktsumme1,zeitsumme2,punktsumme2,sieger from teamaufstellung "
                               "where rundederletzten=2")
                        .erste();
    EXPECT_EQ(r[1].alsInt(), 3);
    EXPECT_EQ(r[3].alsInt(), 1);
    EXPECT_EQ(r[4].alsInt(), t1);
    // The sum takes the best time of each sex, not all four: 41 + 43 = 84, while 42 and 50 are
    // left out.
    EXPECT_DOUBLE_EQ(r[0].alsDouble(), 41 + 43); // best woman 41 (pair 1), best man 43 (pair 3)
    EXPECT_TRUE(b.z.Rennliste[0].erledigt);
    // The row of round 1 lies past the final and holds its winner, so it exists only once the
    // final has one.
    EXPECT_EQ(b.rennen(0, 1, 1, 1)->s1, t1) << "the engine carried the winner on";
}

TEST_F(Laeuferergebnis, AlleDraussenKeinSiegerNiemandGehtWeiter)
{
    ASSERT_FALSE(b.rennen(0, 1, 1, 1).has_value()) << "nothing beyond the final yet";
    // Every pair has both racers out and scores 1:1, which adds up to 4:4. The race is complete
    // and marked as done, but its winner stays 0: being complete and having a winner are separate
    // conditions.
    for (int k = 1; k <= 4; ++k) {
        code(1, k, ErgNaS);
        code(2, k, k % 2 ? ErgDis : ErgNiZ);
    }
    const Rennwertung w = RennenBewerten(b.z, b.z.Rennliste[0]);
    EXPECT_EQ(w.punktetext(), "4  :  4");
    EXPECT_TRUE(w.komplett);
    EXPECT_EQ(b.v().wert("select sieger from teamaufstellung where rundederletzten=2").alsInt(), 0);
    // A race without a winner hands on no one, not even a bye: it waits for a pair decided by hand.
    EXPECT_FALSE(b.rennen(0, 1, 1, 1).has_value());
    EXPECT_TRUE(b.z.Rennliste[0].erledigt);
}

TEST_F(Laeuferergebnis, FehlerLaesstDateiUndListeWieSie)
{
    // Seven of the eight results are stored while the database still accepts everything, so the
    // next one would complete the race.
    for (int k = 1; k <= 3; ++k) {
        getippt(1, k, 40);
        getippt(2, k, 41);
    }
    getippt(1, 4, 40);
    const QString vorher = b.dateiinhalt();
    const auto liste = b.z.Rennliste;
    // The trigger refuses any update of teamaufstellung, so the step fails when the completed race
    // is to be recorded there.
    b.v().ausfuehren(
        "create trigger sperre before update on teamaufstellung begin select raise(abort,'gesperrt'); end");
    int rueckrufe = 0;
    b.z.AktiveMaske = "TeamZeiterfassung";
    // The call-backs are set only now, so the counter sees nothing but the failing step. A screen
    // refreshed during that step would show a state that is then rolled back.
    b.z.ZeiterfassungAnzeige = {[&] { ++rueckrufe; }, [&] { ++rueckrufe; }};
    EXPECT_THROW(getippt(2, 4, 41), Datenbankfehler);
    EXPECT_EQ(b.dateiinhalt(), vorher) << "the racer's row went back with the failed record";
    EXPECT_EQ(b.z.Rennliste.size(), liste.size());
    EXPECT_FALSE(b.z.Rennliste[0].erledigt);
    EXPECT_EQ(rueckrufe, 0);
    ASSERT_TRUE(b.z.ZeiterfassungAnzeige.auswahlNeuFuellen) << "the screen's call-backs are back in place";
}

// The commit itself fails, after the step has read its race back into the list: the entry goes
// back with the file, rows and state as before, so the next step stores against the file.
TEST_F(Laeuferergebnis, GescheiterterAbschlussNimmtDenNeuGelesenenEintragZurueck)
{
    for (int k = 1; k <= 4; ++k)
        getippt(1, k, 40);
    for (int k = 1; k <= 3; ++k)
        getippt(2, k, 41);
    // A copy, not a reference: the step changes the entry in place, and a reference would compare
    // it with itself.
    const TeamRennen vorher = b.z.Rennliste[0];
    const QString datei = b.dateiinhalt();
    sqlite3* db = b.v().db().getHandle();
    // A commit hook that returns non-zero makes SQLite turn the commit into a rollback. All
    // statements of the step therefore succeed and only its end fails, which the trigger in the
    // test before cannot produce.
    sqlite3_commit_hook(
        db, [](void*) { return 1; }, nullptr);
    EXPECT_THROW(getippt(2, 4, 41), Datenbankfehler);
    // The hook belongs to the connection and would fail every later commit too, so it has to go
    // before the step is repeated.
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(b.dateiinhalt(), datei);
    EXPECT_TRUE(b.z.Rennliste[0].zeiten == vorher.zeiten) << b.z.Rennliste[0].zeiten.size() << " rows";
    EXPECT_FALSE(b.z.Rennliste[0].erledigt);

    EXPECT_TRUE(getippt(2, 4, 41).gespeichert) << "the same step again, against the race as the file holds it";
    EXPECT_TRUE(b.z.Rennliste[0].erledigt);
}

// A step whose commit fails: every change it made to the race list goes back with the file, also
// those of the list's own re-reads and flags, which go through the list's journal.
TEST_F(Laeuferergebnis, GescheiterterAbschlussNimmtJedeListenaenderungZurueck)
{
    // A text picture of the list: number of races, then course, done flag, number of result rows
    // and the left team's four racers with start numbers. A new case that changes some other field
    // must add it here, or the comparison will not notice.
    const auto abbild = [this] {
        QString s = QString::number(b.z.AnzahlRennen);
        for (const TeamRennen& r : b.z.Rennliste) {
            s += QString(" %1|%2|%3").arg(r.lauf).arg(r.erledigt).arg(r.zeiten.size());
            for (int k = 0; k < 4; ++k)
                s += QString("|%1:%2").arg(r.id_teilnehmer1[k]).arg(r.startnr1[k]);
        }
        return s;
    };
    // The first three cases open the step themselves with TeamSchritt around a single list
    // operation; LaeuferSetzen is called bare and has to run as a step of its own.
    const struct {
        const char* schritt;
        std::function<void()> tun;
        bool dateiGeaendert; // the other station swapped the courses under the list: a re-read brings it
    } faelle[] = {
        {"Liste ganz gelesen", [&] { TeamSchritt(b.z, [&] { RennlisteNeuLesen(b.z); }); }, true},
        {"Eintrag aus der Datei", [&] { TeamSchritt(b.z, [&] { EintragNachDatei(b.z, 0); }); }, true},
        {"Rennen erledigt", [&] { TeamSchritt(b.z, [&] { ErledigtSetzen(b.z, 0, true); }); }, false},
        {"Läufer gesetzt", [&] { LaeuferSetzen(b.z, 0, 1, 1, 0); }, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.schritt);
        // The list is loaded before the courses are swapped in the file, so it holds the old
        // course. The re-read inside the step brings the new one, and the rollback must return the
        // old one, although the file keeps the swap.
        RennlisteLaden(b.z);
        if (f.dateiGeaendert)
            b.v().ausfuehren("update teamaufstellung set lauf=case when lauf='b' then 'r' else 'b' end");
        const QString vorher = abbild();
        sqlite3* db = b.v().db().getHandle();
        // Set after the swap, which has to be committed itself.
        sqlite3_commit_hook(
            db, [](void*) { return 1; }, nullptr);
        // EXPECT rather than ASSERT, so that the hook is removed even if the step does not throw.
        EXPECT_THROW(f.tun(), Datenbankfehler);
        sqlite3_commit_hook(db, nullptr, nullptr);
        EXPECT_EQ(abbild(), vorher);
    }
}

TEST(Laeuferwahl, LaeuferSiebenundfuenfzigVonTeamZwoelf)
{
    // The rows are inserted directly instead of drawn, so the test sets the counts the draw would
    // otherwise supply and picks ids that differ from the start numbers: racer 57 wears number 5.
    Testbewerb b(true);
    b.z.Anzahlstarter = 4;
    b.z.AnzahlGruppenMitTeams = 1;
    b.v().ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort) values (3,'Herren',1)");
    b.v().ausfuehren("insert into teams (id_team,id_gruppe,teamname,teamnr) values (12,3,'Adler',1),(13,3,'Bären',2)");
    b.v().ausfuehren("insert into teilnehmer (id_teilnehmer,id_team,nachname,vorname,geschlecht,startnr) values "
                     "(57,12,'Moser','Anna','W',5),(58,13,'Gruber','Eva','W',6)");
    b.v().ausfuehren("insert into teamaufstellung (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_team1,id_team2) "
                     "values (3,8,1,2,'r',12,13)");
    RennlisteLaden(b.z);
    ASSERT_EQ(b.z.AnzahlRennen, 1);
    // With teams in a group, the label starts with the group's name; round 8 reads as 1/4 Finale.
    EXPECT_EQ(b.z.Rennliste[0].bezeichnung, "Herren:  1/4 Finale - Rennen 2");
    const QString spalte = "select id_teilnehmer11 from teamaufstellung where id_gruppe=3 and rundederletzten=8 "
                           "and umplatz=1 and rennen=2";

    LaeuferSetzen(b.z, 0, 1, 1, 57);
    EXPECT_EQ(b.v().wert(spalte).alsInt(), 57);
    EXPECT_EQ(b.z.Rennliste[0].id_teilnehmer1[0], 57);
    EXPECT_EQ(b.z.Rennliste[0].startnr1[0], "5");

    // Racer 58 belongs to the other team: its start number is not found for team 12.
    LaeuferSetzen(b.z, 0, 1, 1, 0);
    // Racer 0 empties the slot: the column returns to 0, and the list shows the start number as
    // "0", not as an empty text.
    EXPECT_EQ(b.v().wert(spalte).alsInt(), 0);
    EXPECT_EQ(b.z.Rennliste[0].startnr1[0], "0");
    EXPECT_EQ(b.v().wert("select count(*) from teamzeiten").alsInt(), 0) << "choosing a racer stores no result";
}

TEST(Laeuferfeld, AngebotUndSperren)
{
    Testbewerb b(true);
    b.z.Anzahlstarter = 4;
    const int team = b.teamMit(0, "Adler", 2, 2);
    // No draw has run here, so the racers get their ids as start numbers.
    b.v().ausfuehren("update teilnehmer set startnr=id_teilnehmer");
    const auto m = MitgliederLesen(b.v(), team);
    ASSERT_EQ(m.size(), 4u);
    // The race is given no round or number of its own; the result row inserted further down uses 0
    // for all of these to belong to it.
    TeamRennen e;
    e.id_team1 = team;
    e.id_teilnehmer1 = {m[0].id_teilnehmer, m[2].id_teilnehmer, 0, 0, 0};
    Feldlage offline{false, ErgHandzeit, 3, {}};

    // Pair 3 requires women: the first woman is placed in pair 1, so only the second is offered.
    Laeuferfeld f = LaeuferfeldFuellen(b.v(), e, 1, 3, 1, m, offline);
    EXPECT_EQ(f.laeufer, QStringList({" ", m[1].text}));
    EXPECT_FALSE(f.aussAktiv) << "no racer placed";
    EXPECT_EQ(f.ergcode, ErgHandzeit);

    // A placed racer without a result may still change; once "NaS" stands it may not.
    f = LaeuferfeldFuellen(b.v(), e, 1, 1, 0, m, offline);
    // With 0 as the required sex, women and men are offered. The racer of pair 2 is missing
    // because he is already placed; the slot's own racer stays in the offer and is selected at
    // index 1, behind the blank.
    EXPECT_EQ(f.laeufer, QStringList({" ", m[0].text, m[1].text, m[3].text}));
    EXPECT_EQ(f.laeuferIndex, 1);
    EXPECT_FALSE(f.zeitGesperrt);
    b.v().ausfuehren("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,id_teilnehmer,ergcode,"
                     "zeit,zeit_el,punkt) values (0,0,0,0,?,?,1,0,0,0)",
                     {team, m[0].id_teilnehmer});
    f = LaeuferfeldFuellen(b.v(), e, 1, 1, 0, m, offline);
    // The blank entry is gone as well, so a racer with a result cannot be taken out of the slot
    // either.
    EXPECT_EQ(f.laeufer, QStringList({m[0].text}));
    EXPECT_TRUE(f.laeuferFest);
    EXPECT_EQ(f.ergcode, ErgNaS);
    EXPECT_TRUE(f.zeitGesperrt);

    // "Zeit" chosen online for a racer without a row: the box opens, and stays open on every fill
    // while the operator has not left it; it is his racer's, not the slot's.
    const Feldlage online{true, ErgHandzeit, 3, {LaeuferortVon(e, 1, 2)}};
    // Filled twice, because a fill must not use up the mark of the opened box.
    for (int mal = 0; mal < 2; ++mal) {
        f = LaeuferfeldFuellen(b.v(), e, 1, 2, 0, m, online);
        EXPECT_EQ(f.ergcode, ErgHandzeit);
        EXPECT_FALSE(f.zeitGesperrt);
        EXPECT_TRUE(f.eingabefarbe);
        EXPECT_TRUE(f.laeuferFest) << "online a pending typed time keeps the racer";
    }
    TeamRennen anderer = e;
    // Pairs count from 1, the array from 0: index 1 is pair 2, the slot whose box was opened.
    anderer.id_teilnehmer1[1] = m[3].id_teilnehmer;
    f = LaeuferfeldFuellen(b.v(), anderer, 1, 2, 0, m, online);
    EXPECT_EQ(f.ergcode, ErgGeraetezeit) << "another racer in the slot: his box is not the one opened";
    EXPECT_TRUE(f.zeitGesperrt);
}

// Four teams: both semi-finals decided, then a result of semi-final 1 deleted. Its winner leaves the
// final and its loser the race for place 3; once its winner has raced in the final, the semi-final is
// locked and the deletion is refused.
TEST(OffenesRennen, NimmtDieWeitergabeZurueck)
{
    for (const bool schonGefahren : {false, true}) {
        SCOPED_TRACE(schonGefahren ? "winner raced in the final" : "nothing raced after the semi-finals");
        Testbewerb b(true);
        b.z.Startnummernvergabe = 6;
        b.z.ZeitIndex = 7;
        b.z.Punktgleichheit = 1;
        b.z.Startreihenfolge = 1;
        b.z.Bewerbsart = "Team";
        for (const char* name : {"Adler", "Bären", "Luchse", "Wölfe"})
            b.teamMit(0, name, 2, 2);
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        RennlisteLaden(b.z);
        ASSERT_EQ(b.z.AnzahlRennen, 2);
        auto getippt = [&](int rennen, int seite, int k, double zeit) {
            return LaeuferergebnisSpeichern(b.z, {rennen, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, zeit});
        };
        // Indices 0 and 1 keep naming the semi-finals while the list grows, because the races that
        // join are listed after them. Each pair goes 40 against 41, so the left team wins both
        // races 4:0.
        for (int rennen = 0; rennen < 2; ++rennen)
            for (int k = 1; k <= 4; ++k) {
                getippt(rennen, 1, k, 40);
                getippt(rennen, 2, k, 41);
            }
        // Copied because the deletion below changes this entry, while the teams and racers are
        // still needed afterwards.
        const TeamRennen halbfinale = b.z.Rennliste[0];
        const int sieger = halbfinale.id_team1, verlierer = halbfinale.id_team2;
        ASSERT_EQ(b.rennen(0, 2, 1, 1)->s1, sieger);
        ASSERT_EQ(b.rennen(0, 2, 3, 1)->s1, verlierer);
        ASSERT_EQ(b.z.AnzahlRennen, 4) << "the final and the race for place 3 joined the list";
        // The final's result is written straight into the file and the list is not reloaded by the
        // test, as if another station had entered it.
        if (schonGefahren)
            b.v().ausfuehren("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,id_teilnehmer,"
                             "ergcode,zeit,punkt,zeit_el) values (0,2,1,1,?,?,7,39.5,0,0)",
                             {sieger, SlotLaeufer(halbfinale, 1, 1)});

        // "LöZt" on the loser's racer of pair 4: the pair and the race are open again.
        const QString vorher = b.dateiinhalt();
        const Speicherergebnis erg = LaeuferergebnisSpeichern(b.z, {0, 2, 4, Eingabeart::Ergebniscode, ErgLoeschen, 0});
        EXPECT_EQ(erg.gespeichert, !schonGefahren);
        // Pairs 1 to 3 still stand at 3:0, which the loser could no longer turn, yet one open pair
        // is enough to take back both teams. Their slots return to -1, still waiting, and the
        // semi-final's winner to 0.
        EXPECT_EQ(b.rennen(0, 2, 1, 1)->s1, schonGefahren ? sieger : -1);
        EXPECT_EQ(b.rennen(0, 2, 3, 1)->s1, schonGefahren ? verlierer : -1);
        EXPECT_EQ(b.rennen(0, 4, 1, 1)->sieger, schonGefahren ? sieger : 0);
        QStringList liste;
        for (int i = 0; i < b.z.AnzahlRennen; ++i)
            liste << b.z.Rennliste[static_cast<size_t>(i)].bezeichnung;
        const QString h1 = QString::fromUtf8("1/2 Finale - Rennen 1"), h2 = QString::fromUtf8("1/2 Finale - Rennen 2");
        // Once their slots wait again, the final and the race for place 3 leave the list; after a
        // refusal they stay.
        EXPECT_EQ(liste, schonGefahren ? QStringList({h1, h2, "Finale um Platz 3", "Finale"}) : QStringList({h1, h2}));
        EXPECT_EQ(erg.hinweis, QString());
        if (schonGefahren) {
            EXPECT_EQ(b.dateiinhalt(), vorher);
            EXPECT_EQ(erg.abgelehnt, QString::fromUtf8("Das Rennen \"1/2 Finale - Rennen 1\" kann nicht mehr geändert "
                                                       "werden: Team \"Adler\" hat schon ein Ergebnis in \"Finale\" "
                                                       "– dort zuerst löschen."));
        }
    }
}
