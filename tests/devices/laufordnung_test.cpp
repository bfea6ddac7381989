// The running order of each course on drawn brackets of both kinds: every finish line takes one place
// of its course's order, across groups, places of heats not listed yet included; a line held there is
// stored for the racer the file has at its place once its heat or race is listed, also after the
// other station typed the time it waited for or decided the tie it waited for; a line given up while
// the file was held by the other station is kept for the racer the file has at its place then; an
// entry is per course and run.
#include "app/zeittext.h"
#include "tests/hilfe/fremdsperre.h"
#include "tests/hilfe/ordnungsbewerb.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/rennbild.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

class Laufordnung : public Ordnungsbewerb {
protected:
    // Four racers or teams: semi-final 1 counts as run without a result (its finishes given up), semi-
    // final 2 timed, so the final round cannot be listed yet.
    void halbfinale1Aufgegeben(const Art& art, double& sekunden)
    {
        const bool d = art.modus == 'D';
        if (art.team) {
            for (int k = 0; k < 4; ++k)
                for (const QChar kurs : {u'r', u'b'})
                    aufgeben(kurs, sekunden += 1);
            ASSERT_NO_FATAL_FAILURE(teamRennenFahren(sekunden));
        } else {
            for (int lauf = 1; lauf <= art.durchgaenge; ++lauf) {
                for (const QChar kurs : {u'r', u'b'})
                    if (!d || kurs == u'r')
                        aufgeben(kurs, d ? 0.2 : (sekunden += 1));
                ASSERT_NO_FATAL_FAILURE(laufFahren(1, lauf, heat(1).id_teilnehmer1, sekunden));
            }
        }
    }
};

// The racer who rides course `kurs` at pair 1 of team race `r`.
int teamAufKurs(const Torvidazustand& z, const TeamRennen& r, QChar kurs, int position = 1)
{
    return SlotKurs(r.lauf, z.Startreihenfolge, 1, position) == kurs ? SlotLaeufer(r, 1, position)
                                                                     : SlotLaeufer(r, 2, position);
}

} // namespace

// The plan of a group's bracket runs exactly the races the draw counts, for every size of group and
// every depth of placement races.
TEST(Laufplan, GefahreneRennenWieGezaehlt)
{
    for (const int bis : {2, 4, 8, 16, 32})
        for (int n = 2; n <= 32; ++n) {
            SCOPED_TRACE(testing::Message() << n << " entrants, places to " << bis);
            const int groesse = Baumgroesse(n);
            std::vector<int> setzliste(static_cast<size_t>(n));
            std::iota(setzliste.begin(), setzliste.end(), 1);
            std::map<int, std::array<bool, 2>> besetzt;
            // The draw hands each entrant to a race of the round of the last 2N, never stored: two of
            // them make one race of the first round.
            ErsteRundeAuslosen(setzliste, [&](int id, int, int rennen) {
                besetzt[(rennen + 1) / 2][static_cast<size_t>((rennen + 1) % 2)] = id != PlatzLeer;
            });
            const std::vector<GeplantesRennen> plan = GefahreneRennen(1, groesse, besetzt, bis);
            EXPECT_EQ(static_cast<int>(plan.size()), RennenDerGruppe(bis, n));
        }
}

// Two groups of four, one run (mode "L" and "D"; team races alike): group 1's semi-final 1 red finish
// given up (mode "D": its line), everything else of the semi-final round timed. Group 1's race for
// third place and final cannot be listed yet; they come first in the list's order, so the next red
// finishes are held for them (a team race: for its red places pair by pair), and the one after goes
// to group 2's race for third place, never a place earlier. Once the time is typed, the held finishes
// are stored where they rode.
TEST_F(Laufordnung, ZweiGruppen)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 1, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 4, 2));
        const bool d = art.modus == 'D';
        const int g1 = v().wert("select id_gruppe from gruppen where sort=1").alsInt();
        const int g2 = v().wert("select id_gruppe from gruppen where sort=2").alsInt();
        double sekunden = 20;
        if (art.team) {
            // Race 1 of group 1: pair 1's red given up, the others typed; the other races timed.
            for (int i = 0; i < 4; ++i) {
                const TeamRennen& r = z().Rennliste[static_cast<size_t>(i)];
                ASSERT_EQ(r.rundederletzten, 4);
                for (int k = 0; k < 4; ++k)
                    for (const QChar kurs : {u'r', u'b'}) {
                        const TeamKursziel& t = teamZiel(kurs);
                        ASSERT_EQ(RennindexVon(z(), t.ort), i);
                        if (i == 0 && k == 0 && kurs == u'r')
                            aufgeben(kurs, sekunden += 1);
                        else
                            ASSERT_TRUE(teamZiel(kurs, sekunden).gespeichert());
                    }
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(heat(i).rundederletzten, 4);
                if (i > 0) {
                    ASSERT_NO_FATAL_FAILURE(laufFahren(i, 1, heat(i).id_teilnehmer1, sekunden));
                    continue;
                }
                aufgeben(u'r', d ? 0.25 : (sekunden += 1));
                if (!d) {
                    ASSERT_TRUE(ziel(u'b', sekunden += 1).gespeichert());
                }
            }
        }
        // Group 2's races of the last round are listed, group 1's are not.
        const auto gelistet = [&](int g, int umplatz) {
            return art.team ? RennindexVon(z(), {g, 2, umplatz, 1, 1, 1, 0}) >= 0 : heatIndex(2, umplatz, 1, g) >= 0;
        };
        ASSERT_TRUE(gelistet(g2, 3));
        ASSERT_FALSE(gelistet(g1, 3));
        ASSERT_FALSE(gelistet(g1, 1));

        const int vorher = zeilen();
        const double zeiten[2] = {d ? 0.71 : 71.0, d ? 0.72 : 72.0};
        for (const double zeit : zeiten) {
            const Zeitablage a = ziel(u'r', zeit);
            EXPECT_TRUE(a.gehalten) << a.grund.toStdString();
        }
        EXPECT_EQ(zeilen(), vorher);
        // The next red finish: group 2's race for third place. A team race has four red places: the
        // third is held for group 1's race for third place as well.
        const double dritte = d ? 0.73 : 73.0;
        if (art.team) {
            ASSERT_TRUE(ziel(u'r', dritte).gehalten);
        } else {
            ASSERT_TRUE(ziel(u'r', dritte).gespeichert());
            ASSERT_TRUE(mit(dritte));
            EXPECT_EQ(mit(dritte)->gruppe, g2);
            EXPECT_EQ(mit(dritte)->umplatz, 3);
        }

        // The time typed: group 1's last round is listed, the held finishes stored there in order.
        if (art.team)
            ASSERT_NO_FATAL_FAILURE(rennenTippen(z(), 0));
        else
            ASSERT_NO_FATAL_FAILURE(laufTippen(z(), 0, 1, heat(0).id_teilnehmer1));
        markieren();
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), 0u);
        for (int n = 0; n < 2; ++n) {
            const std::optional<Zeilenort> o = mit(zeiten[n]);
            ASSERT_TRUE(o) << "held finish " << n << " not stored";
            EXPECT_EQ(o->gruppe, g1);
            // Team: pair 1 and pair 2 of group 1's race for third place; parallel slalom: its race for
            // third place, then its final.
            if (art.team) {
                const int f = RennindexVon(z(), {g1, 2, 3, 1, 1, 1, 0});
                ASSERT_GE(f, 0);
                EXPECT_EQ(o->umplatz, 3);
                EXPECT_EQ(o->id, teamAufKurs(z(), z().Rennliste[static_cast<size_t>(f)], u'r', n + 1));
            } else {
                const int f = heatIndex(2, n == 0 ? 3 : 1, 1, g1);
                ASSERT_GE(f, 0);
                EXPECT_EQ(o->umplatz, n == 0 ? 3 : 1);
                EXPECT_EQ(o->id, faehrt(f, u'r', 1));
            }
        }
    }
}

// The same held finishes, the waiting time typed at the other station: read here, they are stored for
// the racers the file has at their places. One run and two, modes "L" and "D", team races.
TEST_F(Laufordnung, GehalteneNachZeitDerAnderenStation)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 4));
        const bool d = art.modus == 'D';
        double sekunden = 20;
        ASSERT_NO_FATAL_FAILURE(halbfinale1Aufgegeben(art, sekunden));
        const double zeit = d ? 0.44 : 44.0;
        ASSERT_TRUE(ziel(u'r', zeit).gehalten);
        EXPECT_EQ(gehalten(), 1u);

        Torvidazustand andere = andereStation();
        for (int lauf = 1; lauf <= (art.team ? 1 : art.durchgaenge); ++lauf) {
            if (art.team)
                ASSERT_NO_FATAL_FAILURE(rennenTippen(andere, 0));
            else
                ASSERT_NO_FATAL_FAILURE(laufTippen(andere, 0, lauf, andere.Heatliste[0].id_teilnehmer1));
        }
        nachLesen();
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), 0u);
        const std::optional<Zeilenort> o = mit(zeit);
        ASSERT_TRUE(o) << "held finish not stored";
        EXPECT_EQ(o->runde, 2);
        EXPECT_EQ(o->umplatz, 3) << "the race for third place comes first";
        if (art.team) {
            const int f = RennindexVon(z(), {0, 2, 3, 1, 1, 1, 0});
            ASSERT_GE(f, 0);
            EXPECT_EQ(o->id, teamAufKurs(z(), z().Rennliste[static_cast<size_t>(f)], u'r'));
        } else {
            EXPECT_EQ(o->id, faehrt(heatIndex(2, 3, 1), u'r', 1));
        }
    }
}

// A racer's finish given up, then his heat's or race's courses swapped, then his finish on the new
// course given up as well: an entry is per course and run, so the second passes him by there too,
// and the course's next finish goes to the next place, never to him. Parallel slalom's final (one
// run and two), team races in both start orders.
TEST_F(Laufordnung, ZweiteAufgabeNachKurstausch)
{
    struct Fall {
        Art art;
        int startreihenfolge = 1;
    };
    const Fall faelle[] = {{{false, 1, 'L'}}, {{false, 2, 'L'}}, {{true}, 1}, {{true}, 2}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(ArtText(fall.art) + " Startreihenfolge " + std::to_string(fall.startreihenfolge));
        ASSERT_NO_FATAL_FAILURE(anlegen(fall.art, fall.art.team ? 2 : 2));
        z().Startreihenfolge = fall.startreihenfolge;
        markieren();
        const int er = ziel(u'r');
        ASSERT_NE(er, 0);
        aufgeben(u'r', 30);
        QString abgelehnt;
        if (fall.art.team) {
            abgelehnt = LaufWechseln(z(), 0);
        } else {
            z().AktuellesRennen = 0;
            abgelehnt = PSRennbild(z()).kursTauschen(1);
        }
        ASSERT_EQ(abgelehnt, "");
        markieren();
        // He rides blue now: blue is armed for him, and his finish there is given up too.
        ASSERT_EQ(ziel(u'b'), er);
        aufgeben(u'b', 31);
        EXPECT_EQ(notiert().size(), 2u);
        EXPECT_NE(ziel(u'b'), er);
        const double zeit = 32;
        const Zeitablage a = ziel(u'b', zeit);
        if (a.gespeichert()) {
            ASSERT_TRUE(mit(zeit));
            EXPECT_NE(mit(zeit)->id, er);
        }
        EXPECT_EQ(v().wert(fall.art.team ? "select count(*) from teamzeiten where id_teilnehmer=?"
                                         : "select count(*) from pszeiten where id_teilnehmer=?",
                           {er})
                      .alsInt(),
                  0);
    }
}

// The other station moves another racer into the semi-final in place of the one red was armed for (a
// correction of his quarter-final), and holds the file past the wait; this station's red finish waits
// for it and is given up on "Trennen". It is kept for the racer the file has at red's place now, the
// list read first (the file can be read while the other station writes): the notice, the note and the
// title name him, and the course's next finish goes to the next place. A line before it that the file
// refused at its own place passes its racer by, not this one. Parallel slalom and team races.
TEST_F(Laufordnung, BelegteDateiAufgabeNachKorrektur)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen(team ? Art{true} : Art{false, 1, 'L'}, team ? 4 : 8));
        double sekunden = 20;
        if (!team) {
            for (int i = 0; i < 4; ++i) {
                ASSERT_NO_FATAL_FAILURE(laufFahren(i, 1, heat(i).id_teilnehmer1, sekunden));
            }
        }
        const int platz = team ? 0 : heatIndex(4, 1, 1);
        ASSERT_GE(platz, 0);
        const int vorher = ziel(u'r');
        ASSERT_NE(vorher, 0);

        // The other station's correction, not read here yet.
        Torvidazustand andere = andereStation();
        if (team) {
            const TeamRennen& r = andere.Rennliste[0];
            const int seite = SlotKurs(r.lauf, andere.Startreihenfolge, 1, 1) == u'r' ? 1 : 2;
            const int team1 = SlotTeam(r, seite);
            const int fuenfter = andere.BewerbVerbindung
                                     ->wert("select id_teilnehmer from teilnehmer where id_team=? and id_teilnehmer "
                                            "not in (?,?,?,?)",
                                            {team1, SlotLaeufer(r, seite, 1), SlotLaeufer(r, seite, 2),
                                             SlotLaeufer(r, seite, 3), SlotLaeufer(r, seite, 4)})
                                     .alsInt();
            bool nein = false;
            ASSERT_EQ(LaeuferSetzen(andere, 0, seite, 1, fuenfter, &nein), "") << nein;
        } else {
            // Quarter-final 1 turned round: its loser now rides the semi-final.
            const HeatEintrag h = andere.Heatliste[0];
            PSLaufauftrag a;
            a.heat = h;
            a.fuerLaeufer = true;
            a.id = {h.id_teilnehmer1, h.id_teilnehmer2};
            a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgDis, 0, 0.0, 0.0};
            ASSERT_EQ(PSLaufSpeichern(andere, a).abgelehnt(), "");
        }
        const int jetzt = team ? teamAufKurs(andere, andere.Rennliste[0], u'r') : [&] {
            const int i = [&] {
                for (int k = 0; k < andere.AnzahlRennen; ++k)
                    if (andere.Heatliste[static_cast<size_t>(k)].rundederletzten == 4
                        && andere.Heatliste[static_cast<size_t>(k)].rennen == 1)
                        return k;
                return -1;
            }();
            const HeatEintrag& h = andere.Heatliste.at(static_cast<size_t>(i));
            return PSKursImLauf(h, h.id_teilnehmer1, 1) == u'r' ? h.id_teilnehmer1 : h.id_teilnehmer2;
        }();
        ASSERT_NE(jetzt, vorher);

        // The other station holds the file; the red finish waits, and "Trennen" gives it up.
        v().wartezeitSetzen(50);
        {
            Fremdsperre sperre(v().pfad());
            strecke->linie(u'r', 40.0);
            ASSERT_NE(strecke->geraete().wartendeZeit(), nullptr);
            strecke->geraete().wartendeAufgeben();
        }
        ASSERT_EQ(strecke->geraete().wartendeZeit(), nullptr);
        markieren();
        const std::vector<Platzvermerk> n = notiert();
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].id, jetzt);
        const QStringList band = strecke->geraete().verworfen().zeilen();
        ASSERT_FALSE(band.isEmpty());
        EXPECT_TRUE(band.back().contains(QStringLiteral("Startnummer %1,").arg(startnr(jetzt))))
            << band.back().toStdString();
        EXPECT_TRUE(VerbrauchteZieleText(z()).contains(QStringLiteral("Startnummer %1 (rot)").arg(startnr(jetzt))))
            << VerbrauchteZieleText(z()).toStdString();
        EXPECT_NE(ziel(u'r'), jetzt);
        EXPECT_NE(ziel(u'r'), vorher);
        ASSERT_TRUE(ziel(u'r', 41.0).gespeichert());
        ASSERT_TRUE(mit(41.0));
        EXPECT_NE(mit(41.0)->id, jetzt);
        EXPECT_NE(mit(41.0)->id, vorher);
    }
}

// Each course rides its own order: a red finish given up takes red's place, not blue's, and blue's
// next finish is still the heat's blue racer; in timing mode "D" one line is the heat's run on both
// courses, so the next line, of either course, goes to the next heat. One run and two.
TEST_F(Laufordnung, JederKursSeinePlaetze)
{
    for (const char modus : {'L', 'D'})
        for (const int durchgaenge : {1, 2}) {
            SCOPED_TRACE(testing::Message() << modus << " " << durchgaenge);
            ASSERT_NO_FATAL_FAILURE(anlegen({false, durchgaenge, modus}, 8));
            const int blau = ziel(u'b');
            ASSERT_EQ(blau, faehrt(0, u'b', 1));
            aufgeben(u'r', modus == 'D' ? 0.2 : 20);
            EXPECT_EQ(ziel(u'r'), faehrt(1, u'r', 1));
            EXPECT_EQ(ziel(u'b'), modus == 'D' ? faehrt(1, u'b', 1) : blau);
            const double zeit = modus == 'D' ? 0.3 : 21;
            ASSERT_TRUE(ziel(u'b', zeit).gespeichert());
            EXPECT_EQ(mit(zeit)->rennen, modus == 'D' ? 2 : 1);
        }
}

// Eight racers, places to 4 (eight teams): quarter-final 1 tied (every result in, nothing decides
// it), the others decided through the device road. A tie holds the places after it like any heat or
// race not decided: the next red finish is held for semi-final 1, not stored in semi-final 2. Once
// the other station decides the tie ("1:0"), the held finish is stored in semi-final 1 for its red
// racer, and red's next finish takes the place after it: nothing is re-ordered. Parallel slalom one
// run and two (two runs tie where both are out in one run and equal in the other), modes "L" and
// "D", team races (every pair 1:1, equal team times).
TEST_F(Laufordnung, UnentschiedenHaeltDieNaechsteRunde)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 1, 'D'}, {false, 2, 'L'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 8));
        const bool d = art.modus == 'D';
        double sekunden = 20;
        if (art.team) {
            for (int k = 1; k <= 4; ++k)
                for (int seite = 1; seite <= 2; ++seite)
                    ASSERT_TRUE(
                        LaeuferergebnisSpeichern(z(), {0, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, 40.0})
                            .gespeichert);
            ASSERT_TRUE(z().Rennliste[0].unentschieden);
            markieren();
            for (int i = 1; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    for (const QChar kurs : {u'r', u'b'}) {
                        const TeamKursziel& t = teamZiel(kurs);
                        ASSERT_EQ(RennindexVon(z(), t.ort), i);
                        ASSERT_TRUE(teamZiel(kurs, sekunden).gespeichert());
                    }
        } else {
            // Quarter-final 1 tied, typed here.
            const HeatEintrag h = heat(0);
            for (int lauf = 1; lauf <= art.durchgaenge; ++lauf) {
                PSLaufauftrag a;
                a.heat = z().Heatliste[0];
                a.durchgang = lauf;
                a.id = {h.id_teilnehmer1, h.id_teilnehmer2};
                const bool aus = lauf == 1 && art.durchgaenge == 2;
                const PSZeilenziel gleich = aus || (d && art.durchgaenge == 2)
                                                ? PSZeilenziel{PSZeilenziel::Art::Schreiben, ErgDis, 0, 0.0, 0.0}
                                            : d ? PSZeilenziel{PSZeilenziel::Art::Schreiben, ErgEinsEins, 0, 0.0, 0.0}
                                                : PSZeilenziel{PSZeilenziel::Art::Schreiben, ErgHandzeit, 0, 30.0, 0.0};
                a.ziel = {gleich, gleich};
                ASSERT_EQ(PSLaufSpeichern(z(), a).abgelehnt(), "");
            }
            ASSERT_TRUE(z().Heatliste[0].erledigt);
            ASSERT_TRUE(z().Heatliste[0].unentschieden);
            markieren();
            for (int lauf = 1; lauf <= art.durchgaenge; ++lauf)
                for (int i = 1; i < 4; ++i)
                    ASSERT_NO_FATAL_FAILURE(laufFahren(i, lauf, heat(i).id_teilnehmer1, sekunden));
            ASSERT_GE(heatIndex(4, 1, 2), 0) << "semi-final 2 is listed";
            ASSERT_LT(heatIndex(4, 1, 1), 0) << "semi-final 1 is not";
        }

        const double gehaltene = d ? 0.71 : 71.0;
        const int vorher = zeilen();
        const Zeitablage a = ziel(u'r', gehaltene);
        EXPECT_TRUE(a.gehalten) << "stored in " << (mit(gehaltene) ? mit(gehaltene)->rennen : 0);
        EXPECT_EQ(zeilen(), vorher);
        EXPECT_EQ(gehalten(), 1u);
        EXPECT_TRUE(a.grund.contains(QStringLiteral("unentschieden"))) << a.grund.toStdString();

        // Decided at the other station: "1:0" for quarter-final 1's first racer (in its last run).
        if (art.team) {
            Torvidazustand andere = andereStation();
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(andere, {0, 1, 1, Eingabeart::Ergebniscode, ErgEinsNull, 0}).gespeichert);
        } else {
            ASSERT_EQ(PSAndereStationEntscheidet(z(), heat(0).bezeichnung, art.durchgaenge), "");
            EXPECT_EQ(v().wert("select sieger from psheats where rundederletzten=8 and rennen=1").alsInt(),
                      heat(0).id_teilnehmer1);
        }
        nachLesen();
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), 0u);
        const std::optional<Zeilenort> o = mit(gehaltene);
        ASSERT_TRUE(o) << "held finish not stored";
        EXPECT_EQ(o->runde, 4);
        EXPECT_EQ(o->rennen, 1) << "semi-final 1";
        EXPECT_EQ(o->lauf, 1);
        const int hf1 = art.team ? RennindexVon(z(), {0, 4, 1, 1, 1, 1, 0}) : heatIndex(4, 1, 1);
        ASSERT_GE(hf1, 0);
        EXPECT_EQ(o->id,
                  art.team ? teamAufKurs(z(), z().Rennliste[static_cast<size_t>(hf1)], u'r') : faehrt(hf1, u'r', 1));
        // The band names the heat or race it went to whole, not cut at the colon of the tie's reason
        // (the group's caption).
        const QString rennen = art.team ? z().Rennliste[static_cast<size_t>(hf1)].bezeichnung : heat(hf1).bezeichnung;
        const QString wo = art.team               ? QStringLiteral("Paar 1, rot")
                           : art.durchgaenge == 2 ? QStringLiteral("Lauf 1, rot")
                                                  : QStringLiteral("rot");
        const QString fund = QStringLiteral("Zeit hat ihren Platz gefunden – Kurs rot, Zeit %1, für %2, %3 – "
                                            "gespeichert für Startnummer %4")
                                 .arg(ZeitAlsText(gehaltene), rennen, wo)
                                 .arg(startnr(o->id));
        const QStringList band = strecke->geraete().verworfen().zeilen();
        EXPECT_TRUE(band.contains(fund)) << band.join(u'\n').toStdString();
        // Red's next finish: semi-final 2 (team: semi-final 1's next pair).
        const double naechste = d ? 0.72 : 72.0;
        ASSERT_TRUE(ziel(u'r', naechste).gespeichert());
        ASSERT_TRUE(mit(naechste));
        EXPECT_EQ(mit(naechste)->rennen, art.team ? 1 : 2);
    }
}

// Eight teams: the other station types every quarter-final, quarter-final 1 a tie (every pair 1:1,
// equal team times). This station reads the list, which holds semi-final 2 by then: the tie it read
// holds semi-final 1 like any race not decided, so red's next finish waits for it and is not stored
// in semi-final 2.
TEST_F(Laufordnung, UnentschiedenDerAnderenStationHaeltDieNaechsteRunde)
{
    ASSERT_NO_FATAL_FAILURE(anlegen({true}, 8));
    {
        Torvidazustand andere = andereStation();
        for (int k = 1; k <= 4; ++k)
            for (int seite = 1; seite <= 2; ++seite)
                ASSERT_TRUE(LaeuferergebnisSpeichern(andere, {0, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, 40.0})
                                .gespeichert);
        for (int i = 1; i < 4; ++i)
            ASSERT_NO_FATAL_FAILURE(rennenTippen(andere, i));
    }
    nachLesen();
    ASSERT_TRUE(z().Rennliste[0].unentschieden);
    ASSERT_GE(RennindexVon(z(), {0, 4, 1, 2, 1, 1, 0}), 0) << "semi-final 2 is listed";
    ASSERT_LT(RennindexVon(z(), {0, 4, 1, 1, 1, 1, 0}), 0) << "semi-final 1 is not";

    const int vorher = zeilen();
    const Zeitablage a = ziel(u'r', 71.0);
    EXPECT_TRUE(a.gehalten) << "stored in " << (mit(71.0) ? mit(71.0)->rennen : 0);
    EXPECT_EQ(zeilen(), vorher);
    EXPECT_TRUE(a.grund.contains(QStringLiteral("unentschieden"))) << a.grund.toStdString();
}

// The other station deletes the red result of quarter-final 1 (its place is open again) while this
// station has not read the list since; then it holds the file, and this station's red finish waits
// and is given up. It takes the place the line takes in the file's order at that moment, the
// reopened one, read while the other station holds the file; red's next finish goes to the place
// red was armed for, never to the reopened one. Parallel slalom one run and two, modes "L" and "D",
// team races.
TEST_F(Laufordnung, AufgabeNimmtDenPlatzDerDateiVonJetzt)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 1, 'D'}, {false, 2, 'L'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 8));
        const bool d = art.modus == 'D';
        double sekunden = 20;
        if (art.team) {
            ASSERT_NO_FATAL_FAILURE(teamRennenFahren(sekunden));
        } else {
            for (int i = 0; i < 2; ++i)
                ASSERT_NO_FATAL_FAILURE(laufFahren(i, 1, heat(i).id_teilnehmer1, sekunden));
        }
        const Laufplatz bewaffnet = KursPlatz(z(), QStringLiteral("r"));
        ASSERT_TRUE(bewaffnet.gesetzt());
        ASSERT_NE(bewaffnet.rennen, 1);

        // The other station deletes quarter-final 1's red result of run 1 (mode "D": the run).
        Torvidazustand andere = andereStation();
        int geoeffnet = 0;
        if (art.team) {
            const TeamRennen& r = andere.Rennliste[0];
            const int seite = SlotKurs(r.lauf, andere.Startreihenfolge, 1, 1) == u'r' ? 1 : 2;
            geoeffnet = SlotLaeufer(r, seite, 1);
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(andere, {0, seite, 1, Eingabeart::Ergebniscode, ErgLoeschen, 0}).gespeichert);
        } else {
            const HeatEintrag& h = andere.Heatliste[0];
            geoeffnet = PSKursImLauf(h, h.id_teilnehmer1, 1) == u'r' ? h.id_teilnehmer1 : h.id_teilnehmer2;
            PSLaufauftrag a;
            a.heat = h;
            a.durchgang = 1;
            a.id = {geoeffnet, geoeffnet == h.id_teilnehmer1 ? h.id_teilnehmer2 : h.id_teilnehmer1};
            a.ziel[0].art = PSZeilenziel::Art::Loeschen;
            if (d)
                a.ziel[1].art = PSZeilenziel::Art::Loeschen;
            ASSERT_EQ(PSLaufSpeichern(andere, a).abgelehnt(), "");
        }

        // It holds the file; the red finish waits, and "Trennen" gives it up.
        v().wartezeitSetzen(50);
        {
            Fremdsperre sperre(v().pfad());
            strecke->linie(u'r', d ? 0.40 : 40.0);
            ASSERT_NE(strecke->geraete().wartendeZeit(), nullptr);
            strecke->geraete().wartendeAufgeben();
        }
        ASSERT_EQ(strecke->geraete().wartendeZeit(), nullptr);
        markieren();
        const std::vector<Platzvermerk> n = notiert();
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].platz.rundederletzten, 8);
        EXPECT_EQ(n[0].platz.rennen, 1) << "the reopened place, not the one red was armed for";
        EXPECT_EQ(n[0].platz.lauf, 1);
        EXPECT_EQ(n[0].id, geoeffnet);

        const double naechste = d ? 0.41 : 41.0;
        ASSERT_TRUE(ziel(u'r', naechste).gespeichert());
        ASSERT_TRUE(mit(naechste));
        EXPECT_EQ(mit(naechste)->rennen, bewaffnet.rennen);
        EXPECT_NE(mit(naechste)->id, geoeffnet);
    }
}

// Held lines keep their place until their heat or race is listed: storing them (as after every
// marking) while it is not listed, or after the other station undid the decision that listed it
// here, leaves them held; a line the file refuses while its course waits for such a place is held
// for it, not given up; held lines wait while the other station holds the file. Once listed, each
// is stored at its run: with two runs the held run-2 line as run 2. Parallel slalom one run and
// two, modes "L" and "D", team races.
TEST_F(Laufordnung, GehalteneBleibenBisIhrPlatzKommt)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 4));
        const bool d = art.modus == 'D';
        double sekunden = 20;
        ASSERT_NO_FATAL_FAILURE(halbfinale1Aufgegeben(art, sekunden));
        // Red's places of the final round: race for third place run 1, final run 1, (two runs:)
        // race for third place run 2, final run 2; team: the race for third place's red pairs.
        const int anzahl = art.team ? 4 : 2 * art.durchgaenge;
        std::vector<double> zeiten;
        for (int n = 0; n < anzahl; ++n) {
            const double zeit = d ? 0.71 + 0.01 * n : 71.0 + n;
            zeiten.push_back(zeit);
            if (n == 1) {
                // The file refuses this one: held all the same, not given up.
                aufgeben(u'r', zeit);
            } else {
                EXPECT_TRUE(ziel(u'r', zeit).gehalten);
            }
            EXPECT_EQ(gehalten(), static_cast<size_t>(n + 1));
        }
        EXPECT_EQ(notiert().size(), static_cast<size_t>(anzahl
                                                        + (art.team ? 8
                                                           : d      ? art.durchgaenge
                                                                    : 2 * art.durchgaenge)));
        // Stored as after every marking: nothing is listed yet, so nothing goes.
        gehalteneAblegen();
        markieren();
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), static_cast<size_t>(anzahl));
        for (const auto ausgang : {Verworfenliste::Ausgang::Gespeichert, Verworfenliste::Ausgang::NichtGespeichert})
            EXPECT_EQ(strecke->geraete().verworfen().gehaltenErledigteZeiten(ausgang), QStringList());

        // The other station types semi-final 1; read here, the final round is listed. Then it takes
        // the time back before this station stored: the held lines wait on.
        Torvidazustand andere = andereStation();
        const auto halbfinaleTippen = [&] {
            for (int lauf = 1; lauf <= (art.team ? 1 : art.durchgaenge); ++lauf) {
                if (art.team)
                    ASSERT_NO_FATAL_FAILURE(rennenTippen(andere, 0));
                else
                    ASSERT_NO_FATAL_FAILURE(laufTippen(andere, 0, lauf, andere.Heatliste[0].id_teilnehmer1));
            }
        };
        ASSERT_NO_FATAL_FAILURE(halbfinaleTippen());
        nachLesen();
        ASSERT_FALSE(GehalteneBereit(z()).empty());
        if (art.team) {
            for (int seite = 1; seite <= 2; ++seite)
                ASSERT_TRUE(LaeuferergebnisSpeichern(andere, {0, seite, 1, Eingabeart::Ergebniscode, ErgLoeschen, 0})
                                .gespeichert);
        } else {
            const HeatEintrag& h = andere.Heatliste[0];
            PSLaufauftrag a;
            a.heat = h;
            a.durchgang = art.durchgaenge;
            a.id = {h.id_teilnehmer1, h.id_teilnehmer2};
            a.ziel[0].art = PSZeilenziel::Art::Loeschen;
            a.ziel[1].art = PSZeilenziel::Art::Loeschen;
            ASSERT_EQ(PSLaufSpeichern(andere, a).abgelehnt(), "");
        }
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), static_cast<size_t>(anzahl)) << "its heat is listed no more";

        // Typed again; the other station holds the file while this one would store: they wait.
        if (art.team)
            ASSERT_NO_FATAL_FAILURE(rennenTippen(andere, 0));
        else
            ASSERT_NO_FATAL_FAILURE(laufTippen(andere, 0, art.durchgaenge, andere.Heatliste[0].id_teilnehmer1));
        nachLesen();
        v().wartezeitSetzen(50);
        {
            Fremdsperre sperre(v().pfad());
            gehalteneAblegen();
        }
        EXPECT_EQ(gehalten(), static_cast<size_t>(anzahl)) << "held, not given up, while the file is held";
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), 0u);
        for (int n = 0; n < anzahl; ++n) {
            SCOPED_TRACE(n);
            const std::optional<Zeilenort> o = mit(zeiten[static_cast<size_t>(n)]);
            ASSERT_TRUE(o) << "held finish not stored";
            EXPECT_EQ(o->runde, 2);
            if (art.team) {
                const int f = RennindexVon(z(), {0, 2, 3, 1, 1, 1, 0});
                ASSERT_GE(f, 0);
                EXPECT_EQ(o->umplatz, 3);
                EXPECT_EQ(o->id, teamAufKurs(z(), z().Rennliste[static_cast<size_t>(f)], u'r', n + 1));
            } else {
                const int lauf = n / 2 + 1;
                const int f = heatIndex(2, n % 2 == 0 ? 3 : 1, 1);
                ASSERT_GE(f, 0);
                EXPECT_EQ(o->umplatz, n % 2 == 0 ? 3 : 1);
                EXPECT_EQ(o->lauf, lauf);
                EXPECT_EQ(o->id, faehrt(f, u'r', lauf));
            }
        }
    }
}

// A line the file refuses while this station cannot read the file for the racer at its place keeps
// the place all the same (its racer bound once the file can be read), and the course's next finish
// goes to the place after it: refused by the store step, and given up after the file refused the
// step. Parallel slalom one run and two, modes "L" and "D", team races.
TEST_F(Laufordnung, AbgelehntOhneLesbareDateiBehaeltDenPlatz)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten)
        for (const bool vomSchritt : {true, false}) {
            SCOPED_TRACE(ArtText(art) + (vomSchritt ? " vom Speicherschritt abgelehnt" : " aufgegeben"));
            ASSERT_NO_FATAL_FAILURE(anlegen(art, 8));
            const bool d = art.modus == 'D';
            const Laufplatz platz = KursPlatz(z(), QStringLiteral("r"));
            const int er = ziel(u'r');
            ASSERT_NE(er, 0);
            strecke->unlesbar = true;
            const Geraetezeit t{QStringLiteral("r"), 0, d ? 0.3 : 30.0};
            if (vomSchritt) {
                Zeitversuch versuch;
                versuch.platz = platz;
                strecke->geraete().nichtAbgelegt(t, versuch, {-1, QStringLiteral("abgelehnt")});
            } else {
                aufgeben(u'r', t.zeit);
            }
            strecke->unlesbar = false;
            std::vector<Platzvermerk> n = notiert();
            ASSERT_EQ(n.size(), 1u);
            EXPECT_EQ(n[0].platz, platz);
            EXPECT_FALSE(n[0].gehalten);
            // The file readable again: the list is read (the idle check reads it once), and binds him.
            nachLesen();
            n = notiert();
            ASSERT_EQ(n.size(), 1u);
            EXPECT_EQ(n[0].id, er) << "bound once the file can be read";
            EXPECT_NE(ziel(u'r'), er);
            const double naechste = d ? 0.31 : 31.0;
            ASSERT_TRUE(ziel(u'r', naechste).gespeichert());
            EXPECT_NE(mit(naechste)->id, er);
        }
}
