// A team event of three groups, four teams each, raced to place 4: the store step keeps and puts
// back only its group's part of the race list, and the counter of races run follows the steps
// without counting the file's rows each time.
#include "bracket/teamauslosung.h"
#include "tests/bracket/baumhilfe.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace {

// A list entry with everything the screen and the next step read from it.
QString eintragText(const TeamRennen& e)
{
    QStringList t{e.schluessel, e.bezeichnung, e.gruppenpraefix, e.lauf,
                  e.teamnr1,    e.teamname1,   e.teamnr2,        e.teamname2};
    for (const int n :
         {e.id_gruppe, e.gsort, e.rundederletzten, e.umplatz, e.rennen, int(e.erledigt), e.id_team1, e.id_team2})
        t << QString::number(n);
    for (size_t k = 0; k < 5; ++k)
        t << QString::number(e.id_teilnehmer1[k]) << e.startnr1[k] << QString::number(e.id_teilnehmer2[k])
          << e.startnr2[k];
    for (const TeamZeitzeile& z : e.zeiten)
        t << QStringLiteral("%1/%2/%3/%4/%5/%6")
                 .arg(z.id_team)
                 .arg(z.id_teilnehmer)
                 .arg(z.ergcode)
                 .arg(z.zeit)
                 .arg(z.zeit_el)
                 .arg(z.punkt);
    return t.join(QLatin1Char('|'));
}

class Gruppenbewerb {
public:
    // Groups G1 to G3 with the sort values `sort`.
    void aufbauen(std::array<int, 3> sort = {1, 2, 3})
    {
        b.z.Startnummernvergabe = 6;
        b.z.ZeitIndex = 7;
        b.z.Punktgleichheit = 1;
        b.z.Startreihenfolge = 1;
        b.z.Bewerbsart = "Team";
        b.z.AnzahlGruppenMitTeams = 3;
        for (int g = 1; g <= 3; ++g) {
            const int gruppe = b.gruppe(QStringLiteral("G%1").arg(g), sort[static_cast<size_t>(g - 1)]);
            for (int n = 1; n <= 4; ++n)
                b.teamMit(gruppe, QStringLiteral("T%1-%2").arg(g).arg(n), 2, 2);
        }
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        RennlisteLaden(b.z);
        ASSERT_EQ(b.z.AnzahlRennen, 6);
    }

    QStringList liste() const
    {
        QStringList l;
        for (const TeamRennen& e : b.z.Rennliste)
            l << eintragText(e);
        return l;
    }

    int index(const QString& bezeichnung) const
    {
        for (int i = 0; i < b.z.AnzahlRennen; ++i)
            if (b.z.Rennliste[static_cast<size_t>(i)].bezeichnung == bezeichnung)
                return i;
        return -1;
    }

    Speicherergebnis getippt(int rennen, int seite, int k, double zeit)
    {
        return LaeuferergebnisSpeichern(b.z, {rennen, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, zeit});
    }

    // Every racer of a race but the last timed, team 1 faster; the last one's time decides it.
    void bisAufEinen(const QString& bezeichnung)
    {
        const int i = index(bezeichnung);
        ASSERT_GE(i, 0) << bezeichnung.toStdString();
        for (int k = 1; k <= 4; ++k)
            for (int seite = 1; seite <= 2; ++seite)
                if (k < 4 || seite == 1) {
                    ASSERT_TRUE(getippt(i, seite, k, seite == 1 ? 40 : 41).gespeichert);
                }
    }
    void entscheiden(const QString& bezeichnung)
    {
        ASSERT_NO_FATAL_FAILURE(bisAufEinen(bezeichnung));
        ASSERT_TRUE(getippt(index(bezeichnung), 2, 4, 41).rennenKomplett);
    }

    // The counter as a count of the file's rows shows it.
    QString gezaehlt()
    {
        Torvidazustand frisch = b.z;
        frisch.AnzahlTeamzeiten = -1;
        return HeatAnzahlText(frisch);
    }

    Testbewerb b{true};
};

} // namespace

// A step whose commit fails leaves the whole list as it was, entries, order and count, whatever
// the bracket engine put in, refreshed or took out in the step's group between the other groups'
// entries, also those of a group of the same sort value (G3, whose second semi-final is still open,
// lists no final); the same step again then stores, and the list is what a fresh read gives.
TEST(Gruppenliste, GescheiterterAbschlussLaesstDieListeAllerGruppenWieSie)
{
    struct Aufstellung {
        const char* name;
        std::array<int, 3> sort;
        std::vector<const char*> entschieden; // before the step, besides G2's first semi-final
    };
    const Aufstellung aufstellungen[] = {
        {"sort 1, 2, 3",
         {1, 2, 3},
         {"G1:  1/2 Finale - Rennen 1", "G1:  1/2 Finale - Rennen 2", "G3:  1/2 Finale - Rennen 1",
          "G3:  1/2 Finale - Rennen 2"}},
        {"G2 and G3 of sort 2",
         {1, 2, 2},
         {"G1:  1/2 Finale - Rennen 1", "G1:  1/2 Finale - Rennen 2", "G3:  1/2 Finale - Rennen 1"}},
    };
    struct Fall {
        const char* name;
        std::function<void(Gruppenbewerb&)> vorbereiten;
        std::function<Speicherergebnis(Gruppenbewerb&)> schritt;
    };
    const Fall faelle[] = {
        {"the deciding time adds the group's final and race for place 3",
         [](Gruppenbewerb& t) { ASSERT_NO_FATAL_FAILURE(t.bisAufEinen("G2:  1/2 Finale - Rennen 2")); },
         [](Gruppenbewerb& t) { return t.getippt(t.index("G2:  1/2 Finale - Rennen 2"), 2, 4, 41); }},
        {"a deleted result takes the group's final and race for place 3 out",
         [](Gruppenbewerb& t) { ASSERT_NO_FATAL_FAILURE(t.entscheiden("G2:  1/2 Finale - Rennen 2")); },
         [](Gruppenbewerb& t) {
             return LaeuferergebnisSpeichern(
                 t.b.z, {t.index("G2:  1/2 Finale - Rennen 2"), 2, 4, Eingabeart::Ergebniscode, ErgLoeschen, 0});
         }},
    };
    for (const Aufstellung& a : aufstellungen)
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(a.name);
            SCOPED_TRACE(fall.name);
            Gruppenbewerb t;
            ASSERT_NO_FATAL_FAILURE(t.aufbauen(a.sort));
            Testbewerb& b = t.b;
            // The other groups' races are listed, after the semi-finals and around group 2's.
            for (const char* rennen : a.entschieden)
                ASSERT_NO_FATAL_FAILURE(t.entscheiden(rennen));
            ASSERT_NO_FATAL_FAILURE(t.entscheiden("G2:  1/2 Finale - Rennen 1"));
            ASSERT_NO_FATAL_FAILURE(fall.vorbereiten(t));
            const QStringList vorher = t.liste();
            const int anzahl = b.z.AnzahlRennen;
            const QString zaehler = HeatAnzahlText(b.z);
            const QString datei = b.dateiinhalt();

            sqlite3* db = b.v().db().getHandle();
            sqlite3_commit_hook(
                db, [](void*) { return 1; }, nullptr);
            EXPECT_THROW(fall.schritt(t), Datenbankfehler);
            sqlite3_commit_hook(db, nullptr, nullptr);
            EXPECT_EQ(b.dateiinhalt(), datei);
            EXPECT_EQ(b.z.AnzahlRennen, anzahl);
            EXPECT_EQ(t.liste(), vorher);
            EXPECT_EQ(HeatAnzahlText(b.z), zaehler);

            EXPECT_TRUE(fall.schritt(t).gespeichert) << "the same step again stores";
            EXPECT_NE(b.z.AnzahlRennen, anzahl);
            Torvidazustand frisch = b.z;
            RennlisteLaden(frisch);
            QStringList gelesen;
            for (const TeamRennen& e : frisch.Rennliste)
                gelesen << eintragText(e);
            EXPECT_EQ(t.liste(), gelesen);
            EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt());
        }
}

// The counter of races run says what a count of the file's rows says: after typed times, a
// deleted result, a failed commit, and a step refused because another station stored meanwhile
// (the list and the counter then follow the file).
TEST(Gruppenliste, ZaehlerFolgtDenSchritten)
{
    Gruppenbewerb t;
    ASSERT_NO_FATAL_FAILURE(t.aufbauen());
    Testbewerb& b = t.b;
    EXPECT_EQ(HeatAnzahlText(b.z), "Heats gefahren / offen:   0 / 48");
    ASSERT_NO_FATAL_FAILURE(t.entscheiden("G1:  1/2 Finale - Rennen 1"));
    ASSERT_NO_FATAL_FAILURE(t.bisAufEinen("G3:  1/2 Finale - Rennen 2"));
    EXPECT_EQ(HeatAnzahlText(b.z), "Heats gefahren / offen:   7 / 41");
    EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt());

    const int rennen = t.index("G3:  1/2 Finale - Rennen 2");
    ASSERT_TRUE(LaeuferergebnisSpeichern(b.z, {rennen, 1, 4, Eingabeart::Ergebniscode, ErgLoeschen, 0}).gespeichert);
    ASSERT_TRUE(LaeuferergebnisSpeichern(b.z, {rennen, 2, 3, Eingabeart::Ergebniscode, ErgNaS, 0}).gespeichert);
    EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt());

    sqlite3* db = b.v().db().getHandle();
    sqlite3_commit_hook(
        db, [](void*) { return 1; }, nullptr);
    EXPECT_THROW(t.getippt(rennen, 1, 4, 40), Datenbankfehler);
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt());

    // The other station times two racers of the race; this station's step for one of them is
    // refused and reads the list again.
    Torvidazustand zweite = b.z;
    zweite.BewerbVerbindung = Verbindung::oeffnen(b.pfad());
    zweite.ZeiterfassungAnzeige = {};
    RennlisteLaden(zweite);
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {rennen, 1, 4, Eingabeart::GetippteZeit, ErgHandzeit, 39}).gespeichert);
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {rennen, 2, 4, Eingabeart::GetippteZeit, ErgHandzeit, 42}).gespeichert);
    EXPECT_EQ(HeatAnzahlText(zweite), t.gezaehlt());
    EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt()) << "this station counts the other's times before any re-read";
    const Speicherergebnis erg = t.getippt(rennen, 1, 4, 40);
    EXPECT_FALSE(erg.abgelehnt.isEmpty());
    EXPECT_TRUE(erg.neuGelesen);
    EXPECT_EQ(HeatAnzahlText(b.z), t.gezaehlt());
}
