#include "bracket/psauslosung.h"
#include "bracket/psbaum.h"
#include "tests/bracket/baumhilfe.h"

#include <gtest/gtest.h>

namespace {

class PSBaumTest : public ::testing::Test {
protected:
    Testbewerb b{false};

    void weitergeben(bool liste, int sieger, int verlierer, int g, int gsort, int runde, int umplatz, int rennen)
    {
        PSSiegerWeitergeben(b.z, liste, sieger, verlierer, g, gsort, runde, umplatz, rennen);
    }

    // Four racers without group, places to 4, drawn: `erstes` and `zweites` are the semi-finals.
    void vierGezogen()
    {
        b.z.Ausfahrenbisplatz = 4;
        for (int i = 1; i <= 4; ++i)
            b.teilnehmer({.nachname = QString("T%1").arg(i), .punkte = i});
        ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
        const auto baum = b.baum();
        erstes = baum.at({0, 4, 1, 1});
        zweites = baum.at({0, 4, 1, 2});
    }
    Slots erstes, zweites;
};

} // namespace

TEST_F(PSBaumTest, GruppeVonDreiMitPlatzierungBisAcht)
{
    b.z.Ausfahrenbisplatz = 8;
    const int g = b.gruppe("Damen", 1);
    const int p1 = b.teilnehmer({.gruppe = g, .nachname = "Eins", .punkte = 1});
    const int p2 = b.teilnehmer({.gruppe = g, .nachname = "Zwei", .punkte = 2});
    const int p3 = b.teilnehmer({.gruppe = g, .nachname = "Drei", .punkte = 3});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));

    const std::map<Rennidentitaet, Slots> erwartet{
        {{g, 4, 1, 1}, {p1, 0, p1, "r"}}, {{g, 4, 1, 2}, {p2, p3, 0, "r"}}, {{g, 4, 5, 1}, {0, 0, 0, "r"}},
        {{g, 4, 5, 2}, {0, 0, 0, "r"}},   {{g, 2, 1, 1}, {p1, -1, 0, "r"}}, {{g, 2, 3, 1}, {0, -1, 0, "r"}},
        {{g, 2, 5, 1}, {0, 0, 0, "r"}},   {{g, 2, 7, 1}, {0, 0, 0, "r"}},   {{g, 1, 5, 1}, {0, -1, 0, "r"}},
        {{g, 1, 7, 1}, {0, -1, 0, "r"}},
    };
    EXPECT_EQ(b.baum(), erwartet);
    EXPECT_EQ(b.z.GesamtzahlHeats, 2 * 2); // two runs, two races: no race for place 3
}

TEST_F(PSBaumTest, EntschiedenesHeatKommtInDieListeUndLaufNachStartnummer)
{
    b.z.Ausfahrenbisplatz = 4;
    b.z.LaufDG1 = "k";
    const int g = b.gruppe("Damen", 2);
    b.z.AnzahlGruppenMitTeilnehmern = 1;
    const int p1 = b.teilnehmer(
        {.gruppe = g, .nachname = "Eins", .vorname = "Anna", .punkte = 1, .verein = "SC Berg", .verband = "WSV"});
    const int p2 = b.teilnehmer({.gruppe = g, .nachname = "Zwei", .punkte = 2});
    const int p3 = b.teilnehmer({.gruppe = g, .nachname = "Drei", .vorname = "Cleo", .punkte = 3, .verein = "TV Tal"});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false)); // start numbers 1, 2, 3 by points
    EXPECT_TRUE(b.z.Heatliste.empty()) << "the draw never touches the timing screen's list";

    // The timing screen has listed the one complete heat of the first round.
    HeatEintrag halbfinale;
    halbfinale.schluessel = Rennschluessel(4, 2, 1, 2);
    halbfinale.bezeichnung = "eigene";
    b.z.Heatliste = {halbfinale};
    b.z.AnzahlRennen = 1;
    b.z.AktiveMaske = "PSZeiterfassung";
    int neuGefuellt = 0, rahmen = 0;
    b.z.ZeiterfassungAnzeige = {[&] { ++neuGefuellt; }, [&] { ++rahmen; }};

    b.v().ausfuehren("update psheats set sieger=? where rundederletzten=4 and rennen=2", {p3});
    weitergeben(true, p3, p2, g, 2, 4, 1, 2);

    // The final p1 - p3 and the race for place 3 (p2 against the bye) are decided or complete.
    EXPECT_EQ(b.rennen(g, 2, 1, 1), (Slots{p1, p3, 0, "r"}));
    EXPECT_EQ(b.rennen(g, 2, 3, 1), (Slots{0, p2, p2, "r"}));
    EXPECT_EQ(b.rennen(g, 1, 3, 1), (Slots{p2, -1, 0, "r"}));
    ASSERT_EQ(b.z.AnzahlRennen, 2);
    ASSERT_EQ(b.z.Heatliste.size(), 2u);
    const HeatEintrag& f = b.z.Heatliste[1];
    EXPECT_EQ(b.z.Heatliste[0].bezeichnung, "eigene");
    EXPECT_EQ(f.schluessel, "198002099001");
    EXPECT_EQ(f.bezeichnung, "Damen:  Finale");
    EXPECT_EQ(f.gruppenpraefix, "Damen:  ");
    EXPECT_EQ(f.gsort, 2);
    EXPECT_EQ(f.id_gruppe, g);
    EXPECT_FALSE(f.erledigt);
    EXPECT_EQ(f.name1, "Eins Anna");
    EXPECT_EQ(f.vereinstext1, "SC Berg (WSV)");
    EXPECT_EQ(f.startnr1, "1");
    EXPECT_EQ(f.name2, "Drei Cleo");
    EXPECT_EQ(f.vereinstext2, "TV Tal");
    EXPECT_EQ(f.startnr2, "3");
    EXPECT_EQ(f.lauf, "r"); // smaller start number in slot 1
    EXPECT_EQ(neuGefuellt, 1);
    EXPECT_EQ(rahmen, 1);

    // Entering the same result again changes nothing and adds nothing.
    const auto vorher = b.baum();
    weitergeben(true, p3, p2, g, 2, 4, 1, 2);
    EXPECT_EQ(b.baum(), vorher);
    EXPECT_EQ(b.z.AnzahlRennen, 2);
    EXPECT_EQ(neuGefuellt, 1);
    EXPECT_EQ(rahmen, 2);

    // Decided again the other way: the listed final is refreshed in place, no longer done (its new
    // racer has not raced it), and the greater start number in slot 1 now starts on blue.
    b.z.Heatliste[1].erledigt = true;
    weitergeben(true, p2, p3, g, 2, 4, 1, 2);
    EXPECT_EQ(b.z.AnzahlRennen, 2);
    EXPECT_EQ(b.z.Heatliste[1].name2, "Zwei Max");
    EXPECT_EQ(b.z.Heatliste[1].bezeichnung, "Damen:  Finale");
    EXPECT_FALSE(b.z.Heatliste[1].erledigt);
    // The same racers entered again keep what the list knows.
    b.z.Heatliste[1].erledigt = true;
    weitergeben(true, p2, p3, g, 2, 4, 1, 2);
    EXPECT_TRUE(b.z.Heatliste[1].erledigt);
    EXPECT_EQ(b.z.Heatliste[1].lauf, "r");
    EXPECT_EQ(neuGefuellt, 1);

    b.v().ausfuehren("update teilnehmer set startnr=9 where id_teilnehmer=?", {p1});
    weitergeben(true, p2, p3, g, 2, 4, 1, 2);
    EXPECT_EQ(b.z.Heatliste[1].lauf, "b");
    EXPECT_EQ(b.rennen(g, 2, 1, 1)->lauf, "b");
}

TEST_F(PSBaumTest, NeuesHeatWirdNachSchluesselEinsortiert)
{
    b.z.Ausfahrenbisplatz = 2;
    b.z.Durchgaenge = 1;
    for (int i = 1; i <= 8; ++i)
        b.teilnehmer({.nachname = QString("T%1").arg(i), .punkte = i});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    // A list that already holds a heat of a later round and stale entries beyond its count.
    HeatEintrag spaeter, alt;
    spaeter.schluessel = Rennschluessel(2, 0, 1, 1);
    alt.schluessel = "alt";
    b.z.Heatliste = {spaeter, alt, alt};
    b.z.AnzahlRennen = 1;
    const auto baum = b.baum();
    const Slots erstes = baum.at({0, 8, 1, 1});
    const Slots zweites = baum.at({0, 8, 1, 2});
    weitergeben(true, erstes.s1, erstes.s2, 0, 0, 8, 1, 1);
    weitergeben(true, zweites.s2, zweites.s1, 0, 0, 8, 1, 2);
    ASSERT_EQ(b.z.AnzahlRennen, 2);
    EXPECT_EQ(b.z.Heatliste[0].schluessel, Rennschluessel(4, 0, 1, 1));
    EXPECT_EQ(b.z.Heatliste[0].bezeichnung, QString::fromUtf8("1/2 Finale  \u2013  Rennen 1"));
    EXPECT_EQ(b.z.Heatliste[0].id_teilnehmer1, erstes.s1);
    EXPECT_EQ(b.z.Heatliste[0].id_teilnehmer2, zweites.s2);
    EXPECT_EQ(b.z.Heatliste[1].schluessel, spaeter.schluessel);
    EXPECT_EQ(b.z.Heatliste.size(), 3u);
    EXPECT_EQ(b.z.Heatliste[2].schluessel, "alt");
}

TEST_F(PSBaumTest, SonderwerteDesSiegers)
{
    b.z.Ausfahrenbisplatz = 4;
    b.z.LaufDG1 = "b";
    // -1 enters no winner; the loser still goes into the race for place 3.
    weitergeben(false, -1, 17, 0, 0, 4, 1, 2);
    EXPECT_EQ(b.rennen(0, 2, 1, 1), std::nullopt);
    EXPECT_EQ(b.rennen(0, 2, 3, 1), (Slots{-1, 17, 0, "b"}));

    // A dead heat in the final of a one-run slalom: 999 stands as the winner.
    weitergeben(false, 999, 0, 0, 0, 2, 1, 1);
    EXPECT_EQ(b.baum().size(), 2u);
    EXPECT_EQ(b.rennen(0, 1, 1, 1), (Slots{999, -1, 0, "b"}));
    b.v().ausfuehren("update psheats set id_teilnehmer1=5 where rundederletzten=1");
    weitergeben(false, 999, 0, 0, 0, 2, 1, 1);
    EXPECT_EQ(b.rennen(0, 1, 1, 1), (Slots{999, -1, 0, "b"}));

    // A bye written again into a race whose other slot is still open: decided for "nobody yet",
    // and decided again for the participant when it arrives.
    weitergeben(false, 0, 0, 0, 0, 8, 1, 7); // race 4 of round 4, slot 1
    EXPECT_EQ(b.rennen(0, 4, 1, 4), (Slots{0, -1, 0, "b"}));
    weitergeben(false, 0, 0, 0, 0, 8, 1, 7);
    EXPECT_EQ(b.rennen(0, 4, 1, 4), (Slots{0, -1, -1, "b"}));
    EXPECT_EQ(b.rennen(0, 2, 1, 2), std::nullopt) << "a winner of -1 is carried nowhere";
    weitergeben(false, 23, 0, 0, 0, 8, 1, 8);
    EXPECT_EQ(b.rennen(0, 4, 1, 4), (Slots{0, 23, 23, "b"}));
    EXPECT_EQ(b.rennen(0, 2, 1, 2), (Slots{-1, 23, 0, "b"}));
}

TEST_F(PSBaumTest, RahmenNurBeiOffenerZeiterfassung)
{
    int rahmen = 0;
    b.z.ZeiterfassungAnzeige.rahmenZeigen = [&] { ++rahmen; };
    b.z.AktiveMaske = "PSStartnummern";
    weitergeben(false, 3, 0, 0, 0, 8, 1, 1);
    EXPECT_EQ(rahmen, 0);
    b.z.AktiveMaske = "PSZeiterfassung";
    weitergeben(false, 3, 0, 0, 0, 8, 1, 1);
    EXPECT_EQ(rahmen, 1);
    b.z.ZeiterfassungAnzeige = {};
    weitergeben(true, 3, 0, 0, 0, 8, 1, 1); // no screen registered: nothing to call
}

TEST_F(PSBaumTest, FehlerLaesstBaumUndListeUnveraendert)
{
    ASSERT_NO_FATAL_FAILURE(vierGezogen());
    weitergeben(true, erstes.s1, erstes.s2, 0, 0, 4, 1, 1);
    const auto vorher = b.baum();

    // The list step cannot read the participants: the whole advance is taken back.
    b.v().ausfuehren("alter table teilnehmer rename to weg");
    EXPECT_THROW(weitergeben(true, zweites.s1, zweites.s2, 0, 0, 4, 1, 2), Datenbankfehler);
    EXPECT_EQ(b.baum(), vorher);
    EXPECT_EQ(b.z.AnzahlRennen, 0);
    EXPECT_TRUE(b.z.Heatliste.empty());
}

// A heat open again takes back its winner and its loser, and the race for place 3 that the bye
// decided for the loser takes back its own winner in turn: the bracket is as drawn again.
TEST_F(PSBaumTest, OffenesHeatNimmtAuchWasEinFreilosWeitergabZurueck)
{
    b.z.Ausfahrenbisplatz = 4;
    const int g = b.gruppe("Damen", 2);
    b.z.AnzahlGruppenMitTeilnehmern = 1;
    const int p1 = b.teilnehmer({.gruppe = g, .nachname = "Eins", .punkte = 1});
    const int p2 = b.teilnehmer({.gruppe = g, .nachname = "Zwei", .punkte = 2});
    const int p3 = b.teilnehmer({.gruppe = g, .nachname = "Drei", .punkte = 3});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    auto gezogen = b.baum();
    b.z.AktiveMaske = "PSZeiterfassung";
    int neuGefuellt = 0;
    b.z.ZeiterfassungAnzeige = {[&] { ++neuGefuellt; }, [] {}};

    b.v().ausfuehren("update psheats set sieger=? where rundederletzten=4 and rennen=2", {p3});
    weitergeben(true, p3, p2, g, 2, 4, 1, 2);
    ASSERT_EQ(b.rennen(g, 2, 3, 1), (Slots{0, p2, p2, "r"}));
    ASSERT_EQ(b.rennen(g, 1, 3, 1), (Slots{p2, -1, 0, "r"}));
    ASSERT_EQ(b.z.AnzahlRennen, 1) << "the final";
    ASSERT_EQ(neuGefuellt, 1);

    EXPECT_EQ(PSWeitergabeZuruecknehmen(b.z, g, 2, 4, 1, 2), QString());
    gezogen[{g, 1, 3, 1}] = {-1, -1, 0, "r"}; // the row stays, with nobody in it
    EXPECT_EQ(b.baum(), gezogen);
    EXPECT_EQ(b.z.AnzahlRennen, 0) << "the final left the list";
    EXPECT_EQ(neuGefuellt, 2);
    EXPECT_EQ(b.rennen(g, 2, 1, 1), (Slots{p1, -1, 0, "r"}));

    // Taken back twice: nothing more to take back, the list is not redrawn.
    EXPECT_EQ(PSWeitergabeZuruecknehmen(b.z, g, 2, 4, 1, 2), QString());
    EXPECT_EQ(b.baum(), gezogen);
    EXPECT_EQ(neuGefuellt, 2);
}

// Seven racers for eight places: the placement semi-final of the first quarter-final's loser has a
// bye, so it hands that bye on to the race for place 7, which it decides for the loser of the other
// placement semi-final. Taking back the quarter-final the bye race waits for leaves that bye and
// that racer's seventh place alone.
TEST_F(PSBaumTest, FreilosRennenBehaeltDasFreilosImPlatzierungsrennen)
{
    b.z.Ausfahrenbisplatz = 8;
    b.z.Durchgaenge = 1;
    const int g = b.gruppe("Damen", 2);
    b.z.AnzahlGruppenMitTeilnehmern = 1;
    for (int i = 1; i <= 7; ++i)
        b.teilnehmer({.gruppe = g, .nachname = QString("T%1").arg(i), .punkte = i});
    ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
    const auto entscheiden = [&](int runde, int umplatz, int rennen) {
        const Slots s = *b.rennen(g, runde, umplatz, rennen);
        b.v().ausfuehren("update psheats set sieger=? where id_gruppe=? and rundederletzten=? and umplatz=? and "
                         "rennen=?",
                         {s.s1, g, runde, umplatz, rennen});
        weitergeben(true, s.s1, s.s2, g, 2, runde, umplatz, rennen);
        return s;
    };
    ASSERT_EQ(b.rennen(g, 8, 1, 1)->s2, 0) << "the first quarter-final is decided by a bye";
    entscheiden(8, 1, 3);
    entscheiden(8, 1, 4);
    const Slots platzierung = entscheiden(4, 5, 2); // losers of quarter-finals 3 and 4
    const int siebter = platzierung.s2;
    entscheiden(8, 1, 2);
    ASSERT_EQ(b.rennen(g, 2, 7, 1), (Slots{0, siebter, siebter, "r"}));
    ASSERT_EQ(b.rennen(g, 1, 7, 1)->s1, siebter);

    EXPECT_EQ(PSWeitergabeZuruecknehmen(b.z, g, 2, 8, 1, 2), QString());
    EXPECT_EQ(b.rennen(g, 4, 5, 1)->s2, -1) << "the quarter-final's loser left the placement semi-final";
    EXPECT_EQ(b.rennen(g, 2, 5, 1)->s1, -1) << "and what the bye decided for him";
    EXPECT_EQ(b.rennen(g, 2, 7, 1), (Slots{0, siebter, siebter, "r"})) << "the bye stays";
    EXPECT_EQ(b.rennen(g, 1, 7, 1)->s1, siebter) << "place 7 stays";
}

TEST_F(PSBaumTest, AbgelehnterSchrittLaesstDieListeWieSieWar)
{
    ASSERT_NO_FATAL_FAILURE(vierGezogen());
    HeatEintrag alt;
    alt.schluessel = "alt";
    b.z.Heatliste = {alt, alt, alt};
    b.z.AnzahlRennen = 1;
    weitergeben(true, erstes.s1, erstes.s2, 0, 0, 4, 1, 1);
    ASSERT_EQ(b.z.AnzahlRennen, 1);

    // The second semi-final completes the final, which joins the list; then the file refuses the
    // loser's way into the race for place 3, and the whole step with it.
    b.v().ausfuehren("create trigger voll before update on psheats when new.umplatz=3 "
                     "begin select raise(abort, 'voll'); end");
    EXPECT_THROW(weitergeben(true, zweites.s1, zweites.s2, 0, 0, 4, 1, 2), Datenbankfehler);
    EXPECT_EQ(b.z.AnzahlRennen, 1);
    ASSERT_EQ(b.z.Heatliste.size(), 3u);
    for (const HeatEintrag& h : b.z.Heatliste)
        EXPECT_EQ(h.schluessel, "alt");
    EXPECT_EQ(b.rennen(0, 2, 1, 1), (Slots{erstes.s1, -1, 0, "r"}));
}
