// Two stations on one team file, each with its own connection and race list: a store step stores
// only while the file holds the race exactly as its station last read it (teams, every racer of
// both sides, course, every row); otherwise it stores nothing, says what changed, and its list
// follows the file, so that the step repeated then stores.
#include "bracket/teamauslosung.h"
#include "tests/bracket/baumhilfe.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

void einstellen(Torvidazustand& z)
{
    z.Startnummernvergabe = 6;
    z.ZeitIndex = 7;
    z.Punktgleichheit = 1;
    z.Startreihenfolge = 1;
    z.Bewerbsart = "Team";
}

// Two teams of two women and two men, their racers placed by their order: one race, the final.
// Station `a` is `b.z`; station `zweite` has a connection and a list of its own.
class ZweiStationen : public ::testing::Test {
public:
    void SetUp() override
    {
        einstellen(b.z);
        adler = b.teamMit(0, "Adler", 2, 2);
        baeren = b.teamMit(0, "Bären", 2, 2);
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        RennlisteLaden(b.z);
        ASSERT_EQ(b.z.AnzahlRennen, 1);
    }

    // The other station, as it reads the file now.
    void zweiteOeffnen()
    {
        zweite = b.z;
        zweite.BewerbVerbindung = Verbindung::oeffnen(b.pfad());
        zweite.ZeiterfassungAnzeige = {};
        RennlisteLaden(zweite);
    }

    int laeufer(int seite, int k) const { return SlotLaeufer(b.z.Rennliste[0], seite, k); }

    // "12 - Nachname Vorname" as the racer combos show a racer.
    QString name(int id)
    {
        const Zeile r =
            b.v().lesen("select startnr,nachname,vorname from teilnehmer where id_teilnehmer=?", {id}).erste();
        return QString("\"%1 - %2 %3\"").arg(r[0].alsText(), r[1].alsText(), r[2].alsText());
    }

    QString inhalt() { return b.inhalt("teamaufstellung") + '\n' + b.inhalt("teamzeiten"); }

    // The list entry holds the race as a fresh read of the file does.
    void wieDieDatei()
    {
        Torvidazustand frisch = b.z;
        RennlisteLaden(frisch);
        const TeamRennen &e = b.z.Rennliste.at(0), &f = frisch.Rennliste.at(0);
        EXPECT_EQ(std::tie(e.id_team1, e.id_team2, e.id_teilnehmer1, e.id_teilnehmer2, e.lauf, e.erledigt),
                  std::tie(f.id_team1, f.id_team2, f.id_teilnehmer1, f.id_teilnehmer2, f.lauf, f.erledigt));
        EXPECT_TRUE(e.zeiten == f.zeiten) << e.zeiten.size() << " rows against " << f.zeiten.size();
    }

    Speicherergebnis schritt(Torvidazustand& z, int seite, int k, Eingabeart art, int index, double zeit = 0)
    {
        return LaeuferergebnisSpeichern(z, {0, seite, k, art, index, zeit});
    }

    Testbewerb b{true};
    Torvidazustand zweite;
    int adler = 0, baeren = 0;
    QString laufVorher;
};

const QString Geaendert = "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: ";
const QString Nichts = " Es wurde nichts gespeichert, die Anzeige zeigt jetzt den neuen Stand.";

} // namespace

// Every kind of step of station 1 on pair 1 of the final, against every kind of change station 2
// made to another part of the race since station 1 read it: refused with what changed, nothing
// stored, the list read again; the same step again stores.
TEST_F(ZweiStationen, JederSchrittGegenJedeAenderungAnderswo)
{
    const TeamRennen start = b.z.Rennliste.at(0);
    const struct Aenderung {
        const char* name;
        std::function<void(ZweiStationen&)> tun;
        std::function<QString(ZweiStationen&)> wort;
    } aenderungen[] = {
        {"Zeit links in Paar 3",
         [](ZweiStationen& t) {
             ASSERT_TRUE(t.schritt(t.zweite, 1, 3, Eingabeart::GetippteZeit, ErgHandzeit, 31.25).gespeichert);
         },
         [](ZweiStationen& t) { return "für " + t.name(t.laeufer(1, 3)) + " ist inzwischen 31,25 gespeichert"; }},
        {"Zeit rechts in Paar 3",
         [](ZweiStationen& t) {
             ASSERT_TRUE(t.schritt(t.zweite, 2, 3, Eingabeart::GetippteZeit, ErgHandzeit, 31.25).gespeichert);
         },
         [](ZweiStationen& t) { return "für " + t.name(t.laeufer(2, 3)) + " ist inzwischen 31,25 gespeichert"; }},
        {"NaS rechts in Paar 4",
         [](ZweiStationen& t) { ASSERT_TRUE(t.schritt(t.zweite, 2, 4, Eingabeart::Ergebniscode, ErgNaS).gespeichert); },
         [](ZweiStationen& t) { return "für " + t.name(t.laeufer(2, 4)) + " ist inzwischen \"NaS\" gespeichert"; }},
        {"Zeit links in Paar 2 gelöscht",
         [](ZweiStationen& t) {
             ASSERT_TRUE(t.schritt(t.zweite, 1, 2, Eingabeart::Ergebniscode, ErgLoeschen).gespeichert);
         },
         [](ZweiStationen& t) { return "für " + t.name(t.laeufer(1, 2)) + " ist inzwischen nichts mehr gespeichert"; }},
        {"Läufer rechts aus Paar 3 genommen",
         [](ZweiStationen& t) { ASSERT_EQ(LaeuferSetzen(t.zweite, 0, 2, 3, 0), ""); },
         [](ZweiStationen&) { return QString("in Paar 3 steht jetzt für Team \"Bären\" kein Läufer"); }},
        {"Läufer links aus Paar 4 genommen",
         [](ZweiStationen& t) { ASSERT_EQ(LaeuferSetzen(t.zweite, 0, 1, 4, 0), ""); },
         [](ZweiStationen&) { return QString("in Paar 4 steht jetzt für Team \"Adler\" kein Läufer"); }},
        {"Kurse getauscht", [](ZweiStationen& t) { ASSERT_EQ(LaufWechseln(t.zweite, 0), ""); },
         [](ZweiStationen&) { return QString("die Kurse wurden getauscht"); }},
    };
    const struct Art {
        const char* name;
        std::function<QString(ZweiStationen&)> tun; // why refused, empty when stored
        std::function<void(ZweiStationen&)> gespeichert;
    } arten[] = {
        {"Ergebnis NaS",
         [](ZweiStationen& t) { return t.schritt(t.b.z, 1, 1, Eingabeart::Ergebniscode, ErgNaS).abgelehnt; },
         [](ZweiStationen& t) {
             EXPECT_EQ(t.b.v().wert("select ergcode from teamzeiten where id_teilnehmer=?", {t.laeufer(1, 1)}).alsInt(),
                       ErgNaS);
         }},
        {"LöZt",
         [](ZweiStationen& t) { return t.schritt(t.b.z, 1, 2, Eingabeart::Ergebniscode, ErgLoeschen).abgelehnt; },
         [](ZweiStationen& t) {
             EXPECT_EQ(
                 t.b.v().wert("select count(*) from teamzeiten where id_teilnehmer=?", {t.laeufer(1, 2)}).alsInt(), 0);
         }},
        {"getippte Zeit",
         [](ZweiStationen& t) { return t.schritt(t.b.z, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 40.5).abgelehnt; },
         [](ZweiStationen& t) {
             EXPECT_EQ(t.b.v().wert("select zeit from teamzeiten where id_teilnehmer=?", {t.laeufer(1, 1)}).alsDouble(),
                       40.5);
         }},
        {"Gerätezeit",
         [](ZweiStationen& t) {
             const Speicherergebnis e = t.schritt(t.b.z, 1, 1, Eingabeart::Geraetezeit, 0, 40.5);
             EXPECT_EQ(e.gespeichert, e.abgelehnt.isEmpty());
             return e.abgelehnt;
         },
         [](ZweiStationen& t) {
             EXPECT_EQ(
                 t.b.v().wert("select zeit_el from teamzeiten where id_teilnehmer=?", {t.laeufer(1, 1)}).alsDouble(),
                 40.5);
         }},
        {"Läuferwahl links", [](ZweiStationen& t) { return LaeuferSetzen(t.b.z, 0, 1, 1, 0); },
         [](ZweiStationen& t) {
             EXPECT_EQ(t.b.v().wert("select id_teilnehmer11 from teamaufstellung").alsInt(), 0);
             EXPECT_EQ(t.laeufer(1, 1), 0);
         }},
        {"Läuferwahl rechts", [](ZweiStationen& t) { return LaeuferSetzen(t.b.z, 0, 2, 1, 0); },
         [](ZweiStationen& t) { EXPECT_EQ(t.b.v().wert("select id_teilnehmer21 from teamaufstellung").alsInt(), 0); }},
        {"Bahnwechsel", [](ZweiStationen& t) { return LaufWechseln(t.b.z, 0); },
         [](ZweiStationen& t) { EXPECT_NE(t.b.v().wert("select lauf from teamaufstellung").alsText(), t.laufVorher); }},
    };
    const QString aufstellung = b.inhalt("teamaufstellung");
    for (const Aenderung& a : aenderungen)
        for (const Art& art : arten) {
            SCOPED_TRACE(std::string(art.name) + " nach " + a.name);
            // The race as drawn, read by station 1.
            b.v().ausfuehren("delete from teamzeiten");
            for (int k = 1; k <= 4; ++k)
                for (int s = 1; s <= 2; ++s)
                    b.v().ausfuehren(QString("update teamaufstellung set lauf='r',id_teilnehmer%1%2=? where "
                                             "rundederletzten=2 and umplatz=1")
                                         .arg(s)
                                         .arg(k),
                                     {SlotLaeufer(start, s, k)});
            ASSERT_EQ(b.inhalt("teamaufstellung"), aufstellung);
            RennlisteLaden(b.z);
            // A time left of pair 2, which "LöZt" and the second station take back.
            ASSERT_TRUE(schritt(b.z, 1, 2, Eingabeart::GetippteZeit, ErgHandzeit, 42).gespeichert);
            zweiteOeffnen();
            a.tun(*this);
            const QString vorher = inhalt();

            EXPECT_EQ(art.tun(*this), Geaendert + a.wort(*this) + "." + Nichts);
            EXPECT_EQ(inhalt(), vorher);
            wieDieDatei();

            laufVorher = b.z.Rennliste[0].lauf;
            EXPECT_EQ(art.tun(*this), "") << "the step again, against the race as the file holds it now";
            art.gespeichert(*this);
            wieDieDatei();
        }
}

// Issue case 2: the final's pairs 1 to 3 "1:0" for team 1, then the other station takes team 1's
// racer out of pair 2 (his row stays). "1:0" for pair 4 from the stale list decides nothing; once
// the list holds the file, the step stores, and the race stays open: team 1 has no racer in pair 2.
TEST_F(ZweiStationen, StaleListeEntscheidetKeinRennenOhneLaeufer)
{
    for (int k = 1; k <= 3; ++k)
        ASSERT_TRUE(schritt(b.z, 1, k, Eingabeart::Ergebniscode, ErgEinsNull).gespeichert);
    zweiteOeffnen();
    zweite.BewerbVerbindung->ausfuehren("update teamaufstellung set id_teilnehmer12=0");
    const QString vorher = inhalt();

    Speicherergebnis e = schritt(b.z, 1, 4, Eingabeart::Ergebniscode, ErgEinsNull);
    EXPECT_FALSE(e.gespeichert);
    EXPECT_TRUE(e.neuGelesen);
    EXPECT_EQ(e.abgelehnt, Geaendert + "in Paar 2 steht jetzt für Team \"Adler\" kein Läufer." + Nichts);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(b.v().wert("select sieger from teamaufstellung").alsInt(), 0);
    EXPECT_EQ(laeufer(1, 2), 0) << "the list follows the file";

    e = schritt(b.z, 1, 4, Eingabeart::Ergebniscode, ErgEinsNull);
    EXPECT_TRUE(e.gespeichert);
    EXPECT_FALSE(e.rennenKomplett) << "judged by the racers the file holds";
    EXPECT_EQ(b.v().wert("select sieger from teamaufstellung").alsInt(), 0);
    EXPECT_EQ(b.v().wert("select count(*) from teamzeiten").alsInt(), 8);
}

// Issue case 3: station 1 reads pair 1 with its racer and no result; station 2 stores 31,25 for him.
// Station 1's choice of another racer for pair 1 is refused, and from the list read anew as well:
// the racer with a result keeps his place.
TEST_F(ZweiStationen, LaeuferwahlUeberEinemNeuenErgebnis)
{
    const int erster = laeufer(1, 1);
    const int andere = laeufer(1, 3); // a woman, as pair 1 asks
    ASSERT_EQ(LaeuferSetzen(b.z, 0, 1, 3, 0), "");
    zweiteOeffnen();
    ASSERT_TRUE(schritt(zweite, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.25).gespeichert);
    const QString vorher = inhalt();

    bool abgelehnt = false;
    EXPECT_EQ(LaeuferSetzen(b.z, 0, 1, 1, andere, &abgelehnt),
              Geaendert + "für " + name(erster) + " ist inzwischen 31,25 gespeichert." + Nichts);
    EXPECT_TRUE(abgelehnt);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(laeufer(1, 1), erster);
    EXPECT_EQ(b.z.Rennliste[0].zeiten.size(), 1);

    EXPECT_EQ(LaeuferSetzen(b.z, 0, 1, 1, andere, &abgelehnt),
              "Im Rennen \"Finale\" hat " + name(erster)
                  + " schon ein Ergebnis und bleibt in Paar 1 eingetragen. Es wurde nichts gespeichert.");
    EXPECT_TRUE(abgelehnt);
    EXPECT_EQ(inhalt(), vorher);
}

// One station alone is never refused: its own steps, the racer choice and the course swap, and the
// bracket moving on keep its list as the file holds it.
TEST_F(ZweiStationen, EigeneSchritteHaltenDieListeBeimStand)
{
    ASSERT_EQ(LaufWechseln(b.z, 0), "");
    wieDieDatei();
    ASSERT_EQ(LaeuferSetzen(b.z, 0, 2, 4, 0), "");
    ASSERT_EQ(LaeuferSetzen(b.z, 0, 2, 4,
                            b.v()
                                .wert("select id_teilnehmer from teilnehmer where id_team=? and "
                                      "nr_im_team=4",
                                      {baeren})
                                .alsInt()),
              "");
    wieDieDatei();
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(schritt(b.z, 1, k, Eingabeart::Geraetezeit, 0, 40 + k).gespeichert);
        ASSERT_TRUE(schritt(b.z, 2, k, Eingabeart::GetippteZeit, ErgHandzeit, 41 + k).gespeichert);
        wieDieDatei();
    }
    EXPECT_TRUE(b.z.Rennliste[0].erledigt);
    ASSERT_TRUE(schritt(b.z, 2, 4, Eingabeart::Ergebniscode, ErgLoeschen).abgelehnt.isEmpty());
    ASSERT_TRUE(schritt(b.z, 1, 4, Eingabeart::Ergebniscode, ErgNullEins).abgelehnt.isEmpty());
    wieDieDatei();
}
