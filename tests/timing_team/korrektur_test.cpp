// Team races corrected after the bracket has moved on, through the store step: a race decided
// otherwise, undone or passing through a tie leaves the bracket as a replay from the draw with only
// the races decided now; a race whose team has raced on refuses any change.
#include "bracket/teamauslosung.h"
#include "bracket/teambaum.h"
#include "lists_team/teamrangliste.h"
#include "tests/bracket/baumhilfe.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <QFile>
#include <array>
#include <gtest/gtest.h>
#include <map>

namespace {

using Paare = std::array<int, 4>; // per pair: 0 open, 1 left, 2 right

// Winner side of a race by its pairs: 0 while open or tied.
int siegerSeite(const Paare& p)
{
    int links = 0, rechts = 0;
    for (const int s : p) {
        if (s == 0)
            return 0;
        (s == 1 ? links : rechts) += 1;
    }
    return links == rechts ? 0 : links > rechts ? 1 : 2;
}

void einstellen(Torvidazustand& z, int ausfahren)
{
    z.Startnummernvergabe = 6;
    z.ZeitIndex = 7;
    z.Punktgleichheit = 1;
    z.Startreihenfolge = 1;
    z.Bewerbsart = "Team";
    z.Ausfahrenbisplatz = ausfahren;
}

// Opens a copy of a file with the settings of `vorlage`, for a replay that is never kept.
Torvidazustand kopieOeffnen(const Torvidazustand& vorlage, const QString& quelle, const QString& pfad)
{
    QFile::remove(pfad);
    EXPECT_TRUE(QFile::copy(quelle, pfad));
    Torvidazustand z;
    einstellen(z, vorlage.Ausfahrenbisplatz);
    z.Geschlecht = vorlage.Geschlecht;
    z.Anzahlstarter = vorlage.Anzahlstarter;
    z.DateiOffen = true;
    z.BewerbVerbindung = Verbindung::oeffnen(pfad);
    return z;
}

// The rows of the bracket as the replay compares them. A race with a bye hands that bye on as its
// loser whoever fills its other slot: the draw hands it on only once the race is decided, a race
// taken back keeps it. Both are the same bracket, so the comparison hands every such bye on first.
// A row whose slots both wait counts as none; the winner of a row past the final means nothing.
std::map<Rennidentitaet, Slots> vergleichbar(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const Zeile& zeile :
             v.lesen("select rundederletzten,umplatz,rennen from teamaufstellung where rundederletzten>1 and "
                     "sieger=0 and ((id_team1=0 and id_team2=-1) or (id_team1=-1 and id_team2=0))")) {
            const Rennidentitaet r{0, zeile[0].alsInt(), zeile[1].alsInt(), zeile[2].alsInt()};
            const auto ziel = Routing(r, z.Ausfahrenbisplatz).verlierer;
            if (!ziel)
                continue;
            const Wert wert = v.wert(QStringLiteral("select id_team%1 from teamaufstellung where id_gruppe=0 and "
                                                    "rundederletzten=? and umplatz=? and rennen=?")
                                         .arg(ziel->slot),
                                     {ziel->rennen.rundederletzten, ziel->rennen.umplatz, ziel->rennen.rennen});
            if (!wert.istNull() && wert.alsInt() != PlatzNochOffen)
                continue;
            TeamSiegerWeitergeben(z, false, PlatzNochOffen, PlatzLeer, 0, 0, r.rundederletzten, r.umplatz, r.rennen);
            weiter = true;
            break;
        }
    }
    std::map<Rennidentitaet, Slots> baum;
    for (const Zeile& zeile :
         v.lesen("select rundederletzten,umplatz,rennen,id_team1,id_team2,sieger from teamaufstellung")) {
        Slots s{zeile[3].alsInt(), zeile[4].alsInt(), zeile[5].alsInt(), {}};
        if (zeile[0].alsInt() == 1)
            s.sieger = 0;
        if (s.s1 == PlatzNochOffen && s.s2 == PlatzNochOffen && s.sieger == 0)
            continue;
        baum[{0, zeile[0].alsInt(), zeile[1].alsInt(), zeile[2].alsInt()}] = s;
    }
    return baum;
}

const Rennidentitaet HF1{0, 4, 1, 1}, HF2{0, 4, 1, 2}, Finale{0, 2, 1, 1}, Platz3{0, 2, 3, 1};

// A team file of n teams (two women, two men, placed by hand) and what its races were decided by:
// the independent model every step is checked against.
class Korrekturbewerb {
public:
    void anlegen(int n, int ausfahren)
    {
        einstellen(b.z, ausfahren);
        for (int i = 1; i <= n; ++i)
            b.teamMit(0, QStringLiteral("Team%1").arg(i), 2, 2);
        b.v().ausfuehren("pragma synchronous=off"); // a test file needs no sync per step
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        entwurf = b.pfad() + QStringLiteral(".auslosung");
        ASSERT_TRUE(QFile::copy(b.pfad(), entwurf));
        RennlisteLaden(b.z);
        b.z.AktiveMaske = QStringLiteral("TeamZeiterfassung");
    }

    int index(const Rennidentitaet& r) const
    {
        for (int i = 0; i < b.z.AnzahlRennen; ++i) {
            const TeamRennen& e = b.z.Rennliste[static_cast<size_t>(i)];
            if (e.rundederletzten == r.rundederletzten && e.umplatz == r.umplatz && e.rennen == r.rennen)
                return i;
        }
        return -1;
    }

    // The racers of a side placed by hand, in their order in the team, as the operator chooses them.
    void handSetzen(const Rennidentitaet& r, int seite)
    {
        const int i = index(r);
        ASSERT_GE(i, 0);
        const TeamRennen e = b.z.Rennliste[static_cast<size_t>(i)];
        const Ergebnis m = b.v().lesen("select id_teilnehmer from teilnehmer where id_team=? order by nr_im_team",
                                       {seite == 1 ? e.id_team1 : e.id_team2});
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(LaeuferSetzen(b.z, i, seite, k, m[k - 1][0].alsInt()), "");
    }

    // Four teams with start-number scheme `schema`, both semi-finals decided for the left team, and
    // the final's racers placed by hand after the draw's had been taken out.
    void finaleVonHand(int schema)
    {
        anlegen(4, 4);
        b.z.Startnummernvergabe = schema;
        ASSERT_EQ(entscheiden(HF1, 1), "");
        ASSERT_EQ(entscheiden(HF2, 1), "");
        b.v().ausfuehren("update teamaufstellung set id_teilnehmer11=0,id_teilnehmer12=0,id_teilnehmer13=0,"
                         "id_teilnehmer14=0,id_teilnehmer21=0,id_teilnehmer22=0,id_teilnehmer23=0,id_teilnehmer24=0 "
                         "where rundederletzten=2");
        RennlisteLaden(b.z);
        handSetzen(Finale, 1);
        handSetzen(Finale, 2);
    }

    // One pair outcome ("1:0", "0:1") or "LöZt" on the left racer of pair k.
    Speicherergebnis code(const Rennidentitaet& r, int k, int ergcode)
    {
        const int i = index(r);
        EXPECT_GE(i, 0) << "race not listed";
        if (i < 0)
            return {};
        const Speicherergebnis erg = LaeuferergebnisSpeichern(b.z, {i, 1, k, Eingabeart::Ergebniscode, ergcode, 0});
        if (erg.abgelehnt.isEmpty())
            modell[r][static_cast<size_t>(k - 1)] = ergcode == ErgEinsNull ? 1 : ergcode == ErgNullEins ? 2 : 0;
        return erg;
    }

    // The race decided for side `seite`, pair by pair: a race decided otherwise passes a tie. Each
    // store call is checked; returns the refusal of the first one refused.
    QString entscheiden(const Rennidentitaet& r, int seite)
    {
        for (int k = 1; k <= 4; ++k) {
            const QString vorher = b.dateiinhalt();
            const Speicherergebnis erg = code(r, k, seite == 1 ? ErgEinsNull : ErgNullEins);
            if (!erg.abgelehnt.isEmpty()) {
                EXPECT_EQ(b.dateiinhalt(), vorher) << "a refused change stores nothing";
                return erg.abgelehnt;
            }
            pruefen();
        }
        return {};
    }

    QString zuruecknehmen(const Rennidentitaet& r)
    {
        for (int k = 1; k <= 4; ++k) {
            const QString vorher = b.dateiinhalt();
            const Speicherergebnis erg = code(r, k, ErgLoeschen);
            if (!erg.abgelehnt.isEmpty()) {
                EXPECT_EQ(b.dateiinhalt(), vorher) << "a refused change stores nothing";
                return erg.abgelehnt;
            }
            pruefen();
        }
        return {};
    }

    // The bracket of the draw with the races the model holds decided, round by round.
    std::map<Rennidentitaet, Slots> nachgespielt()
    {
        Torvidazustand z = kopieOeffnen(b.z, entwurf, b.pfad() + QStringLiteral(".nachgespielt"));
        Verbindung& v = *z.BewerbVerbindung;
        Transaktion schnell(v);
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const Zeile& zeile :
                 v.lesen("select rundederletzten,umplatz,rennen,id_team1,id_team2 from teamaufstellung where "
                         "id_team1>0 and id_team2>0 and sieger=0 and rundederletzten>1")) {
                const Rennidentitaet r{0, zeile[0].alsInt(), zeile[1].alsInt(), zeile[2].alsInt()};
                const auto m = modell.find(r);
                const int seite = m == modell.end() ? 0 : siegerSeite(m->second);
                if (seite == 0)
                    continue;
                const int sieger = zeile[seite == 1 ? 3 : 4].alsInt();
                const int verlierer = zeile[seite == 1 ? 4 : 3].alsInt();
                v.ausfuehren("update teamaufstellung set sieger=? where id_gruppe=? and rundederletzten=? and "
                             "umplatz=? and rennen=?",
                             {sieger, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
                TeamSiegerWeitergeben(z, false, sieger, verlierer, 0, 0, r.rundederletzten, r.umplatz, r.rennen);
                weiter = true;
                break;
            }
        }
        return vergleichbar(z);
    }

    std::map<Rennidentitaet, Slots> gespeichert()
    {
        Torvidazustand z = kopieOeffnen(b.z, b.pfad(), b.pfad() + QStringLiteral(".gespeichert"));
        Transaktion schnell(*z.BewerbVerbindung);
        return vergleichbar(z);
    }

    // What must hold after every store step.
    void pruefen()
    {
        EXPECT_EQ(gespeichert(), nachgespielt()) << "the bracket is not the replay of the races decided now";

        EXPECT_EQ(b.v()
                      .wert("select count(*) from teamaufstellung a,teilnehmer t where t.id_teilnehmer in "
                            "(a.id_teilnehmer11,a.id_teilnehmer12,a.id_teilnehmer13,a.id_teilnehmer14) and "
                            "t.id_team<>a.id_team1 or t.id_teilnehmer in (a.id_teilnehmer21,a.id_teilnehmer22,"
                            "a.id_teilnehmer23,a.id_teilnehmer24) and t.id_team<>a.id_team2")
                      .alsInt(),
                  0)
            << "a race row carries racers of a team not in it";

        // The timing screen's list is the list the file gives.
        Torvidazustand frisch = b.z;
        RennlisteLaden(frisch);
        ASSERT_EQ(b.z.AnzahlRennen, frisch.AnzahlRennen);
        for (size_t i = 0; i < static_cast<size_t>(frisch.AnzahlRennen); ++i) {
            const TeamRennen &e = b.z.Rennliste[i], &f = frisch.Rennliste[i];
            EXPECT_EQ(e.bezeichnung, f.bezeichnung);
            EXPECT_EQ(std::tie(e.id_team1, e.id_team2, e.id_teilnehmer1, e.id_teilnehmer2, e.erledigt),
                      std::tie(f.id_team1, f.id_team2, f.id_teilnehmer1, f.id_teilnehmer2, f.erledigt))
                << f.bezeichnung.toStdString();
        }

        const int n = TeamRanglisteErmitteln(b.z, Gruppeneintrag{}, 32, QStringLiteral("asc"));
        int erste = 0;
        for (int i = 1; i <= n; ++i)
            erste += b.z.Ranglistentabelle[static_cast<size_t>(i)].platz == 1 ? 1 : 0;
        const auto finale = modell.find({0, 2, 1, 1});
        EXPECT_EQ(erste, finale != modell.end() && siegerSeite(finale->second) != 0 ? 1 : 0)
            << "places 1 in the ranking";
    }

    Testbewerb b{true};
    QString entwurf; // the file as drawn
    std::map<Rennidentitaet, Paare> modell;
};

} // namespace

// Four teams: semi-final 1 won by team 1, semi-final 2 by team 2, then semi-final 1 decided for
// team 4. The final carries team 4 with its own racers, takes all its pair results and completes.
TEST(Korrektur, NeuesTeamBringtSeineLaeuferMit)
{
    Korrekturbewerb t;
    t.anlegen(4, 4);
    ASSERT_EQ(t.entscheiden(HF1, 1), "");
    ASSERT_EQ(t.entscheiden(HF2, 1), "");
    ASSERT_EQ(t.entscheiden(HF1, 2), "");
    const TeamRennen& f = t.b.z.Rennliste.at(static_cast<size_t>(t.index(Finale)));
    const int team4 = t.b.z.Rennliste.at(static_cast<size_t>(t.index(HF1))).id_team2;
    ASSERT_EQ(f.id_team1, team4);
    const Ergebnis aufstellung =
        t.b.v().lesen("select id_teilnehmer from teilnehmer where id_team=? order by nr_im_team", {team4});
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.id_teilnehmer1[static_cast<size_t>(k)], aufstellung[k][0].alsInt()) << "pair " << k + 1;
    ASSERT_EQ(t.entscheiden(Finale, 1), "");
    EXPECT_EQ(t.b.rennen(0, 2, 1, 1)->sieger, team4);
    EXPECT_EQ(t.b.v().wert("select count(*) from teamzeiten where rundederletzten=2 and id_team=?", {team4}).alsInt(),
              4);
}

// Racers placed by hand (start-number scheme 3): the final's slot whose team is replaced loses the
// racers of the team before, in its row and in the timing screen's list; the other slot keeps its.
TEST(Korrektur, HandGesetzteLaeuferGehenMitDemTeam)
{
    Korrekturbewerb t;
    ASSERT_NO_FATAL_FAILURE(t.finaleVonHand(3));
    const std::array<int, 5> zweiter = t.b.z.Rennliste.at(static_cast<size_t>(t.index(Finale))).id_teilnehmer2;
    ASSERT_NE(zweiter[0], 0);
    ASSERT_EQ(t.entscheiden(HF1, 2), "");
    const TeamRennen& f = t.b.z.Rennliste.at(static_cast<size_t>(t.index(Finale)));
    EXPECT_EQ(f.id_teilnehmer1, (std::array<int, 5>{}));
    EXPECT_EQ(f.id_teilnehmer2, zweiter);
    EXPECT_EQ(
        t.b.v().wert("select id_teilnehmer11 from teamaufstellung where rundederletzten=2 and umplatz=1").alsInt(), 0);
    t.pruefen();
}

// Racers placed by hand (start-number scheme 1) and a typed time of the staying team's first racer
// in the final: the slot whose team is replaced still loses the racers of the team before, while
// team 2 keeps its racers and its row; once the new team's racers are placed, the final completes.
TEST(Korrektur, ErsetztesTeamFolgtNebenEinemErgebnisDesAnderen)
{
    Korrekturbewerb t;
    ASSERT_NO_FATAL_FAILURE(t.finaleVonHand(1));
    const int fi = t.index(Finale);
    const std::array<int, 5> zweiter = t.b.z.Rennliste.at(static_cast<size_t>(fi)).id_teilnehmer2;
    ASSERT_TRUE(LaeuferergebnisSpeichern(t.b.z, {fi, 2, 1, Eingabeart::GetippteZeit, ErgHandzeit, 40.0}).gespeichert);
    auto reihe = [&] {
        return t.b.v()
            .lesen("select id_team||'|'||ergcode||'|'||zeit||'|'||punkt from teamzeiten where rundederletzten=2 "
                   "and id_teilnehmer=?",
                   {zweiter[0]})
            .erste()[0]
            .alsText();
    };
    const QString vorher = reihe();

    ASSERT_EQ(t.entscheiden(HF1, 2), "");
    const TeamRennen& f = t.b.z.Rennliste.at(static_cast<size_t>(t.index(Finale)));
    const int team4 = t.b.z.Rennliste.at(static_cast<size_t>(t.index(HF1))).id_team2;
    EXPECT_EQ(f.id_team1, team4);
    EXPECT_EQ(f.id_teilnehmer1, (std::array<int, 5>{})) << "the new team's racers are placed by hand";
    EXPECT_EQ(f.id_teilnehmer2, zweiter);
    EXPECT_EQ(reihe(), vorher) << "team 2's result stays";

    t.handSetzen(Finale, 1);
    ASSERT_EQ(t.entscheiden(Finale, 1), "");
    EXPECT_EQ(t.b.rennen(0, 2, 1, 1)->sieger, team4);
    EXPECT_EQ(t.b.v().wert("select count(*) from teamzeiten where rundederletzten=2 and id_team=?", {team4}).alsInt(),
              4);
}

// A semi-final re-decided pair by pair passes 2:2 without a winner: the final waits for it, nobody
// becomes champion unraced and nobody takes place 3 against a bye.
TEST(Korrektur, UnentschiedenGibtNiemandenWeiter)
{
    Korrekturbewerb t;
    t.anlegen(4, 4);
    ASSERT_EQ(t.entscheiden(HF1, 1), "");
    ASSERT_EQ(t.entscheiden(HF2, 1), "");
    t.code(HF1, 1, ErgNullEins);
    const Speicherergebnis erg = t.code(HF1, 2, ErgNullEins);
    EXPECT_TRUE(erg.rennenKomplett);
    EXPECT_EQ(erg.sieger, 0);
    EXPECT_EQ(t.b.rennen(0, 2, 1, 1)->s1, PlatzNochOffen);
    EXPECT_EQ(t.b.rennen(0, 2, 3, 1)->s1, PlatzNochOffen);
    const auto rundeEins = t.b.rennen(0, 1, 1, 1);
    EXPECT_TRUE(!rundeEins || rundeEins->s1 == PlatzNochOffen) << "no champion without a final";
    t.pruefen();
    t.code(HF1, 3, ErgNullEins);
    t.pruefen();
}

// The final has a result: both semi-finals are locked, every kind of change to them is refused
// with the word that says where to delete first, and a device time goes nowhere.
TEST(Korrektur, GesperrtesRennenNimmtNichtsAn)
{
    Korrekturbewerb t;
    t.anlegen(4, 4);
    ASSERT_EQ(t.entscheiden(HF1, 1), "");
    ASSERT_EQ(t.entscheiden(HF2, 1), "");
    t.code(Finale, 1, ErgEinsNull);
    const QString vorher = t.b.dateiinhalt();
    const int i = t.index(HF1);
    const QString wort = QString::fromUtf8("Das Rennen \"1/2 Finale - Rennen 1\" kann nicht mehr geändert werden: "
                                           "Team \"Team1\" hat schon ein Ergebnis in \"Finale\" – dort zuerst "
                                           "löschen.");
    for (const Laeufereingabe& e : {Laeufereingabe{i, 2, 1, Eingabeart::Ergebniscode, ErgEinsNull, 0},
                                    Laeufereingabe{i, 1, 3, Eingabeart::Ergebniscode, ErgLoeschen, 0},
                                    Laeufereingabe{i, 1, 2, Eingabeart::Ergebniscode, ErgNaS, 0},
                                    Laeufereingabe{i, 2, 4, Eingabeart::GetippteZeit, ErgHandzeit, 30.0},
                                    Laeufereingabe{i, 2, 4, Eingabeart::Geraetezeit, 0, 30.0}}) {
        const Speicherergebnis erg = LaeuferergebnisSpeichern(t.b.z, e);
        EXPECT_FALSE(erg.gespeichert);
        EXPECT_EQ(erg.abgelehnt, wort);
    }
    EXPECT_EQ(LaeuferSetzen(t.b.z, i, 1, 1, 0), wort);
    EXPECT_EQ(t.b.dateiinhalt(), vorher);
    EXPECT_TRUE(RennanzeigeBerechnen(t.b.z, t.index(HF2)).gesperrt) << "the screen shows the same lock";

    // Once the final's result is gone, the semi-final may change again.
    t.code(Finale, 1, ErgLoeschen);
    EXPECT_EQ(t.entscheiden(HF1, 2), "");
}

// Decide, undo and decide otherwise in whole brackets with placement races and byes.
TEST(Korrektur, FolgenVonEntscheidungenUndKorrekturen)
{
    struct Schritt {
        Rennidentitaet rennen;
        char was;              // 'L' left wins, 'R' right wins, 'U' undone
        bool gesperrt = false; // refused: a team of it has raced on
    };
    const Rennidentitaet VF1{0, 8, 1, 1}, VF2{0, 8, 1, 2}, VF3{0, 8, 1, 3}, VF4{0, 8, 1, 4};
    const Rennidentitaet P5HF1{0, 4, 5, 1}, P5HF2{0, 4, 5, 2}, P5F{0, 2, 5, 1};
    const Rennidentitaet AF1{0, 16, 1, 1}, AF2{0, 16, 1, 2}, AF3{0, 16, 1, 3}, AF4{0, 16, 1, 4}, P9VF2{0, 8, 9, 2},
        P9HF1{0, 4, 9, 1};
    const struct Fall {
        const char* name;
        int n;
        int ausfahren;
        std::vector<Schritt> schritte;
    } faelle[] = {
        {"8 Teams bis Platz 8", 8, 8, {{VF1, 'L'},       {VF2, 'L'},         {VF1, 'R'},    {VF3, 'L'},
                                       {VF4, 'R'},       {HF1, 'L'},         {P5HF1, 'L'},  {VF1, 'L', true},
                                       {HF1, 'R'},       {VF2, 'L', true},   {HF2, 'L'},    {P5HF2, 'R'},
                                       {Finale, 'L'},    {HF1, 'L', true},   {Finale, 'U'}, {HF1, 'L'},
                                       {VF3, 'R', true}, {Finale, 'R'},      {P5F, 'L'},    {Platz3, 'R'},
                                       {HF2, 'U', true}, {P5HF1, 'U', true}, {Finale, 'L'}}},
        // Quarter-finals 1 and 4 and the races for place 5 that their byes reach are decided unraced.
        {"6 Teams bis Platz 8: Freilose in Viertelfinale und Platzierungen",
         6,
         8,
         {{VF2, 'L'},
          {VF3, 'L'},
          {VF2, 'R'},
          {P5F, 'L'},
          {VF2, 'L', true},
          {P5F, 'U'},
          {VF2, 'L'},
          {HF1, 'L'},
          {HF2, 'R'},
          {VF3, 'R', true},
          {Finale, 'L'},
          {HF1, 'R', true},
          {Finale, 'U'},
          {HF1, 'R'},
          {Finale, 'R'},
          {Platz3, 'L'},
          {P5F, 'R'}}},
        {"16 Teams bis Platz 4",
         16,
         4,
         {{AF1, 'L'},
          {AF2, 'L'},
          {VF1, 'L'},
          {AF1, 'R', true},
          {VF1, 'U'},
          {AF1, 'R'},
          {AF2, 'R'},
          {VF1, 'R'},
          {AF3, 'L'},
          {AF4, 'L'},
          {VF2, 'L'},
          {VF2, 'R'},
          {HF1, 'R'},
          {VF2, 'L', true},
          {VF1, 'L', true}}},
        {"32 Teams bis Platz 4",
         32,
         4,
         {{{0, 32, 1, 1}, 'L'},
          {{0, 32, 1, 2}, 'L'},
          {AF1, 'R'},
          {{0, 32, 1, 1}, 'R', true},
          {AF1, 'U'},
          {{0, 32, 1, 1}, 'R'},
          {AF1, 'L'}}},
        // Byes in the round of 16 and in the races for place 9: a loser reaches 4/9/1 unraced.
        {"13 Teams bis Platz 16: Freilose",
         13,
         16,
         {{AF2, 'L'},
          {AF3, 'L'},
          {AF4, 'R'},
          {VF1, 'L'},
          {AF2, 'R', true},
          {P9VF2, 'L'},
          {P9HF1, 'R'},
          {AF3, 'R', true},
          {VF1, 'U'},
          {AF2, 'R', true},
          {P9HF1, 'U'},
          {AF2, 'R'},
          {P9HF1, 'L'},
          {VF2, 'L'},
          {VF1, 'R'},
          {VF1, 'L'}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Korrekturbewerb t;
        t.anlegen(fall.n, fall.ausfahren);
        for (size_t i = 0; i < fall.schritte.size(); ++i) {
            const Schritt& s = fall.schritte[i];
            SCOPED_TRACE("Schritt " + std::to_string(i + 1));
            ASSERT_GE(t.index(s.rennen), 0) << "the step names a race that is not listed";
            const QString abgelehnt =
                s.was == 'U' ? t.zuruecknehmen(s.rennen) : t.entscheiden(s.rennen, s.was == 'L' ? 1 : 2);
            EXPECT_EQ(!abgelehnt.isEmpty(), s.gesperrt) << abgelehnt.toStdString();
            if (s.gesperrt) {
                EXPECT_TRUE(abgelehnt.contains(QString::fromUtf8("– dort zuerst löschen"))) << abgelehnt.toStdString();
            }
            t.pruefen();
        }
    }
}
