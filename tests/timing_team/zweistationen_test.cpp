// Two stations on one team file, each with its own connection and race list: a store step stores
// only while the file holds what it depends on as its station last read it (for a step of one racer
// the race's teams, racers, course and his own row; for a step of the pair or the race every row
// as well); otherwise it stores nothing, says what changed, and its list follows the file, so that
// the step repeated then stores.
#include "app/zeittext.h"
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

class ZweiStationen;

// What station 2 changes in the final, and what a refusal then names ("" when it is not asked for).
struct Aenderung {
    const char* name;
    std::function<void(ZweiStationen&)> tun;
    std::function<QString(ZweiStationen&)> wort;
};

// A step of station 1: why refused (empty when stored), and what it stored.
struct Schritt {
    const char* name;
    std::function<QString(ZweiStationen&)> tun;
    std::function<void(ZweiStationen&)> gespeichert;
};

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
        start = b.z.Rennliste.at(0);
        aufstellung = b.inhalt("teamaufstellung");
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

    // A racer's row as "ergcode|zeit|punkt", "-" without one; the device time after the time when
    // it has one, "ergcode|zeit|zeit_el|punkt".
    QString reihe(int seite, int k)
    {
        const Ergebnis e =
            b.v().lesen("select ergcode,zeit,zeit_el,punkt from teamzeiten where id_teilnehmer=?", {laeufer(seite, k)});
        if (e.leer())
            return "-";
        const Zeile& r = e.erste();
        const QString el = r[2].alsDouble() != 0 ? r[2].alsText() + "|" : QString();
        return r[0].alsText() + "|" + r[1].alsText() + "|" + el + r[3].alsText();
    }

    void pruefen(const Aenderung& a, const Schritt& art, bool abgelehnt, int paar = 1);

    Testbewerb b{true};
    Torvidazustand zweite;
    int adler = 0, baeren = 0;
    QString laufVorher;
    TeamRennen start;    // the final as drawn
    QString aufstellung; // its row
};

const QString Geaendert = "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: ";
const QString Nichts = " Es wurde nichts gespeichert, die Anzeige zeigt jetzt den neuen Stand.";

} // namespace

// Station 1 reads the final as drawn (racers placed, course red, a time left in pair 2), station 2
// changes it, station 1 takes step `art` for a racer of pair `paar`: refused with the word `wort`
// names, nothing stored and the list read again, so that the same step again stores; or stored at
// once, every row of the other pairs as station 2 left it, the opponent's result too.
void ZweiStationen::pruefen(const Aenderung& a, const Schritt& art, bool abgelehnt, int paar)
{
    SCOPED_TRACE(std::string(art.name) + " nach " + a.name);
    // The race as drawn, read by station 1.
    b.v().ausfuehren("delete from teamzeiten");
    for (int k = 1; k <= 4; ++k)
        for (int s = 1; s <= 2; ++s)
            b.v().ausfuehren(QString("update teamaufstellung set lauf='r',id_team1=?,id_team2=?,id_teilnehmer%1%2=? "
                                     "where rundederletzten=2 and umplatz=1")
                                 .arg(s)
                                 .arg(k),
                             {adler, baeren, SlotLaeufer(start, s, k)});
    ASSERT_EQ(b.inhalt("teamaufstellung"), aufstellung);
    RennlisteLaden(b.z);
    // A time left in pair 2, which "LöZt" and the second station take back.
    ASSERT_TRUE(schritt(b.z, 1, 2, Eingabeart::GetippteZeit, ErgHandzeit, 42).gespeichert);
    zweiteOeffnen();
    a.tun(*this);
    const QString vorher = inhalt();
    laufVorher = b.z.Rennliste[0].lauf;

    if (!abgelehnt) {
        std::map<std::pair<int, int>, QString> reihen;
        for (int k = 1; k <= 4; ++k)
            for (int s = 1; s <= 2; ++s)
                reihen[{s, k}] = reihe(s, k);
        EXPECT_EQ(art.tun(*this), "") << "nothing the step depends on changed";
        art.gespeichert(*this);
        // The step is for the left racer; the opponent's result stays, his point is decided anew.
        for (const auto& [wo, r] : reihen) {
            if (wo.second != paar) {
                EXPECT_EQ(reihe(wo.first, wo.second), r) << "pair " << wo.second;
            } else if (wo.first == 2) {
                EXPECT_EQ(reihe(2, paar).section('|', 0, -2), r.section('|', 0, -2)) << "the opponent";
            }
        }
        wieDieDatei();
        return;
    }
    EXPECT_EQ(art.tun(*this), Geaendert + a.wort(*this) + "." + Nichts);
    EXPECT_EQ(inhalt(), vorher);
    wieDieDatei();

    laufVorher = b.z.Rennliste[0].lauf;
    EXPECT_EQ(art.tun(*this), "") << "the step again, against the race as the file holds it now";
    art.gespeichert(*this);
    wieDieDatei();
}

// A step for one racer (pair 1, left: an outcome, a typed time, a device time) against every kind of
// change the other station made: refused where storing could undo or misplace something (his own
// row, a racer, the teams, the course), stored where it cannot (another pair's row, the opponent's
// row: taken from the file inside the step). A device time so stored keeps its device time.
TEST_F(ZweiStationen, LaeuferschrittGegenJedeAenderung)
{
    const int gaemsen = b.teamMit(0, "Gämsen", 2, 2);
    const auto zeit = [](int seite, int k, double t) {
        return [=](ZweiStationen& x) {
            ASSERT_TRUE(x.schritt(x.zweite, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, t).gespeichert);
        };
    };
    const auto gespeichert = [](int seite, int k, double t) {
        return [=](ZweiStationen& x) {
            return "für " + x.name(x.laeufer(seite, k)) + " ist inzwischen " + ZeitAlsText(t) + " gespeichert";
        };
    };
    const struct {
        Aenderung a;
        bool abgelehnt;
    } aenderungen[] = {
        {{"Zeit links in Paar 3", zeit(1, 3, 31.25), {}}, false},
        {{"NaS rechts in Paar 4",
          [](ZweiStationen& x) {
              ASSERT_TRUE(x.schritt(x.zweite, 2, 4, Eingabeart::Ergebniscode, ErgNaS).gespeichert);
          },
          {}},
         false},
        {{"Zeit links in Paar 2 gelöscht",
          [](ZweiStationen& x) {
              ASSERT_TRUE(x.schritt(x.zweite, 1, 2, Eingabeart::Ergebniscode, ErgLoeschen).gespeichert);
          },
          {}},
         false},
        {{"Zeit des Gegners in Paar 1", zeit(2, 1, 31.25), {}}, false},
        {{"eigene Zeit", zeit(1, 1, 31.25), gespeichert(1, 1, 31.25)}, true},
        {{"Läufer rechts aus Paar 3 genommen",
          [](ZweiStationen& x) { ASSERT_EQ(LaeuferSetzen(x.zweite, 0, 2, 3, 0), ""); },
          [](ZweiStationen&) { return QString("in Paar 3 steht jetzt für Team \"Bären\" kein Läufer"); }},
         true},
        {{"Kurse getauscht", [](ZweiStationen& x) { ASSERT_EQ(LaufWechseln(x.zweite, 0), ""); },
          [](ZweiStationen&) { return QString("die Kurse wurden getauscht"); }},
         true},
        {{"anderes Team",
          [gaemsen](ZweiStationen& x) {
              x.zweite.BewerbVerbindung->ausfuehren(
                  "update teamaufstellung set id_team2=? where rundederletzten=2 and umplatz=1", {gaemsen});
          },
          [](ZweiStationen&) { return QString("jetzt fährt darin Team \"Adler\" gegen Team \"Gämsen\""); }},
         true},
    };
    const Schritt schritte[] = {
        {"Ergebnis NaS",
         [](ZweiStationen& x) { return x.schritt(x.b.z, 1, 1, Eingabeart::Ergebniscode, ErgNaS).abgelehnt; },
         [](ZweiStationen& x) { EXPECT_EQ(x.reihe(1, 1), "1|0|0"); }},
        {"getippte Zeit",
         [](ZweiStationen& x) { return x.schritt(x.b.z, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 40.5).abgelehnt; },
         [](ZweiStationen& x) { EXPECT_EQ(x.reihe(1, 1).left(7), "7|40.5|"); }},
        {"Gerätezeit",
         [](ZweiStationen& x) {
             const Speicherergebnis e = x.schritt(x.b.z, 1, 1, Eingabeart::Geraetezeit, 0, 40.5);
             EXPECT_EQ(e.gespeichert, e.abgelehnt.isEmpty());
             return e.abgelehnt;
         },
         [](ZweiStationen& x) { EXPECT_EQ(x.reihe(1, 1).left(12), "0|40.5|40.5|"); }},
    };
    for (const auto& [a, abgelehnt] : aenderungen)
        for (const Schritt& schritt : schritte) {
            // A device time never goes over a row: after his own row changed it stays in the notice.
            if (abgelehnt && QString(a.name) == "eigene Zeit" && QString(schritt.name) == "Gerätezeit")
                continue;
            pruefen(a, schritt, abgelehnt);
        }
}

// Steps for a pair or the whole race ("LöZt", a pair decided by hand, the racer choice, the course
// swap) against any change of the race, also one of a single field of another racer's row:
// refused with what changed, stored once the list holds the file.
TEST_F(ZweiStationen, RennschrittGegenJedeAenderung)
{
    const auto feld = [](const char* spalte, const char* wert, const char* wort) {
        return Aenderung{
            spalte,
            [=](ZweiStationen& x) {
                x.zweite.BewerbVerbindung->ausfuehren(
                    QString("update teamzeiten set %1=%2 where id_teilnehmer=?").arg(spalte, wert), {x.laeufer(1, 2)});
            },
            [=](ZweiStationen& x) {
                return "für " + x.name(x.laeufer(1, 2)) + " ist inzwischen " + QString::fromUtf8(wort) + " gespeichert";
            }};
    };
    const Aenderung aenderungen[] = {
        {"Zeit links in Paar 3",
         [](ZweiStationen& x) {
             ASSERT_TRUE(x.schritt(x.zweite, 1, 3, Eingabeart::GetippteZeit, ErgHandzeit, 31.25).gespeichert);
         },
         [](ZweiStationen& x) { return "für " + x.name(x.laeufer(1, 3)) + " ist inzwischen 31,25 gespeichert"; }},
        {"Zeit des Gegners in Paar 1",
         [](ZweiStationen& x) {
             ASSERT_TRUE(x.schritt(x.zweite, 2, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.25).gespeichert);
         },
         [](ZweiStationen& x) { return "für " + x.name(x.laeufer(2, 1)) + " ist inzwischen 31,25 gespeichert"; }},
        // The row of pair 2's left racer in one field only.
        feld("ergcode", "0", "ein anderes Ergebnis"),
        feld("zeit", "43", "43,00"),
        feld("zeit_el", "41", "ein anderes Ergebnis"),
        feld("punkt", "1", "ein anderes Paarergebnis"),
    };
    const Schritt schritte[] = {
        {"LöZt",
         [](ZweiStationen& x) { return x.schritt(x.b.z, 1, 2, Eingabeart::Ergebniscode, ErgLoeschen).abgelehnt; },
         [](ZweiStationen& x) { EXPECT_EQ(x.reihe(1, 2), "-"); }},
        {"1:0",
         [](ZweiStationen& x) { return x.schritt(x.b.z, 1, 1, Eingabeart::Ergebniscode, ErgEinsNull).abgelehnt; },
         [](ZweiStationen& x) {
             EXPECT_EQ(x.reihe(1, 1), "4|0|1");
             EXPECT_EQ(x.reihe(2, 1), "4|0|0");
         }},
        {"Läuferwahl links", [](ZweiStationen& x) { return LaeuferSetzen(x.b.z, 0, 1, 4, 0); },
         [](ZweiStationen& x) {
             EXPECT_EQ(x.b.v().wert("select id_teilnehmer14 from teamaufstellung").alsInt(), 0);
             EXPECT_EQ(x.laeufer(1, 4), 0);
         }},
        {"Läuferwahl rechts", [](ZweiStationen& x) { return LaeuferSetzen(x.b.z, 0, 2, 4, 0); },
         [](ZweiStationen& x) { EXPECT_EQ(x.b.v().wert("select id_teilnehmer24 from teamaufstellung").alsInt(), 0); }},
        {"Bahnwechsel", [](ZweiStationen& x) { return LaufWechseln(x.b.z, 0); },
         [](ZweiStationen& x) { EXPECT_NE(x.b.v().wert("select lauf from teamaufstellung").alsText(), x.laufVorher); }},
    };
    for (const Aenderung& a : aenderungen)
        for (const Schritt& schritt : schritte)
            pruefen(a, schritt, true);
}

// His own row changed in one field only: a step for the racer is refused for the outcome code, the
// time and the device time, which it could undo; the pair's point alone it decides anew anyway.
TEST_F(ZweiStationen, EigeneZeileInEinemFeld)
{
    const struct {
        const char* spalte;
        const char* wert;
        const char* wort; // empty: stored
    } felder[] = {
        {"ergcode", "0", "ein anderes Ergebnis"},
        {"zeit", "41", "41,00"},
        {"zeit_el", "39.9", "ein anderes Ergebnis"},
        {"punkt", "1", ""},
    };
    for (const auto& f : felder) {
        const Aenderung a{f.spalte,
                          [&](ZweiStationen& x) {
                              x.zweite.BewerbVerbindung->ausfuehren(
                                  QString("update teamzeiten set %1=%2 where id_teilnehmer=?").arg(f.spalte, f.wert),
                                  {x.laeufer(1, 2)});
                          },
                          [&](ZweiStationen& x) {
                              return "für " + x.name(x.laeufer(1, 2)) + " ist inzwischen " + QString::fromUtf8(f.wort)
                                     + " gespeichert";
                          }};
        const Schritt schritte[] = {
            {"Ergebnis NaS",
             [](ZweiStationen& x) { return x.schritt(x.b.z, 1, 2, Eingabeart::Ergebniscode, ErgNaS).abgelehnt; },
             [](ZweiStationen& x) { EXPECT_TRUE(x.reihe(1, 2).startsWith("1|0|")) << x.reihe(1, 2).toStdString(); }},
            {"getippte Zeit",
             [](ZweiStationen& x) {
                 return x.schritt(x.b.z, 1, 2, Eingabeart::GetippteZeit, ErgHandzeit, 40.5).abgelehnt;
             },
             [](ZweiStationen& x) { EXPECT_EQ(x.reihe(1, 2).section('|', 1, 1), "40.5"); }},
        };
        for (const Schritt& schritt : schritte)
            pruefen(a, schritt, *f.wort != '\0', 2);
    }
}

// A pair decided from a list that misses a racer taken out elsewhere: the final's pairs 1 to 3 "1:0"
// for team 1, then the other station takes team 1's racer out of pair 2 (his row stays). "1:0" for
// pair 4 from the stale list decides nothing; once the list holds the file, the step stores, and the
// race stays open: team 1 has no racer in pair 2.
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

// Another racer chosen over a new result: station 1 reads pair 1 with its racer and no result;
// station 2 stores 31,25 for him. Station 1's choice of another racer for pair 1 is refused, and
// from the list read anew as well: the racer with a result keeps his place.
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
