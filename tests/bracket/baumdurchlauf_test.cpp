// Whole brackets: draw, then decide every race that becomes complete with arbitrary winners, as the
// timing screens do, for every field size and every "Plätze ausfahren bis".
#include "bracket/psauslosung.h"
#include "bracket/psbaum.h"
#include "bracket/teamauslosung.h"
#include "bracket/teambaum.h"
#include "tests/bracket/baumhilfe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

struct Durchlauf {
    bool team;
    int n;
    int ausfahren;
};

std::string name(const Durchlauf& d)
{
    return (d.team ? "Team n=" : "PS n=") + std::to_string(d.n) + " A=" + std::to_string(d.ausfahren);
}

// What the timing screen loads when it opens: the complete races of the first round.
template <typename Eintrag>
void listeLaden(Testbewerb& b, int gsort, std::vector<Eintrag>& liste)
{
    liste.clear();
    for (const auto& [r, s] : b.baum())
        if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0) {
            Eintrag e;
            e.schluessel = Rennschluessel(r.rundederletzten, gsort, r.umplatz, r.rennen);
            e.rundederletzten = r.rundederletzten;
            e.umplatz = r.umplatz;
            e.rennen = r.rennen;
            liste.push_back(e);
        }
    std::sort(liste.begin(), liste.end(),
              [](const Eintrag& x, const Eintrag& y) { return x.schluessel < y.schluessel; });
    b.z.AnzahlRennen = static_cast<int>(liste.size());
}

void durchlaufen(const Durchlauf& d)
{
    SCOPED_TRACE(name(d));
    Testbewerb b(d.team);
    b.z.Ausfahrenbisplatz = d.ausfahren;
    b.z.Durchgaenge = 1;
    b.z.Anzahlstarter = 4;
    b.z.LaufDG1 = QStringLiteral("k");
    Transaktion schnell(b.v()); // one file sync for the whole case

    int gruppe = 0;
    int gsort = 0;
    if (!d.team) {
        gsort = 3;
        gruppe = b.gruppe("Herren", gsort);
        b.z.AnzahlGruppenMitTeilnehmern = 1;
        for (int i = 1; i <= d.n; ++i)
            b.teilnehmer({.gruppe = gruppe, .nachname = QStringLiteral("T%1").arg(i), .punkte = i});
        ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
        listeLaden(b, gsort, b.z.Heatliste);
    } else {
        for (int i = 1; i <= d.n; ++i)
            b.teamMit(0, QStringLiteral("Team%1").arg(i), 2, 2);
        ASSERT_FALSE(TeamStartnummernVergeben(b.z, false));
        listeLaden(b, gsort, b.z.Rennliste);
    }
    const int gespeichert =
        b.v().wert(d.team ? "select gesamtzahlheats from teambewerb" : "select gesamtzahlheats from psbewerb").alsInt();
    EXPECT_EQ(gespeichert, (d.team ? 4 : 1) * RennenDerGruppe(d.ausfahren, d.n));

    std::set<QString> gelaufen;
    for (const auto& [r, s] : b.baum())
        if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0)
            gelaufen.insert(Rennschluessel(r.rundederletzten, gsort, r.umplatz, r.rennen));
    b.z.AktiveMaske = d.team ? QStringLiteral("TeamZeiterfassung") : QStringLiteral("PSZeiterfassung");
    int neuGefuellt = 0;
    b.z.ZeiterfassungAnzeige.auswahlNeuFuellen = [&] { ++neuGefuellt; };

    std::mt19937 zufall(static_cast<unsigned>(d.n * 100 + d.ausfahren + (d.team ? 7 : 0)));
    int rennenGelaufen = 0;
    for (;;) {
        std::vector<std::pair<Rennidentitaet, Slots>> offen;
        for (const auto& [r, s] : b.baum())
            if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0 && s.sieger == 0)
                offen.emplace_back(r, s);
        if (offen.empty())
            break;
        const auto& [r, s] = offen[zufall() % offen.size()];
        EXPECT_TRUE(gelaufen.count(Rennschluessel(r.rundederletzten, gsort, r.umplatz, r.rennen)))
            << "race not in the list: " << r.rundederletzten << "/" << r.umplatz << "/" << r.rennen;
        const bool ersterGewinnt = zufall() % 2 == 0;
        const int sieger = ersterGewinnt ? s.s1 : s.s2;
        const int verlierer = ersterGewinnt ? s.s2 : s.s1;
        b.v().ausfuehren(QStringLiteral("update %1 set sieger=? where id_gruppe=? and rundederletzten=? and umplatz=? "
                                        "and rennen=?")
                             .arg(b.baumtabelle()),
                         {sieger, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
        // The timing screen enters a decided race again whenever it redraws it; that changes nothing.
        for (int mal = zufall() % 3 == 0 ? 2 : 1; mal > 0; --mal) {
            if (d.team)
                TeamSiegerWeitergeben(b.z, true, sieger, verlierer, r.id_gruppe, gsort, r.rundederletzten, r.umplatz,
                                      r.rennen);
            else
                PSSiegerWeitergeben(b.z, true, sieger, verlierer, r.id_gruppe, gsort, r.rundederletzten, r.umplatz,
                                    r.rennen);
        }
        ++rennenGelaufen;
        for (const auto& [r2, s2] : b.baum())
            if (r2.rundederletzten > 1 && s2.s1 > 0 && s2.s2 > 0)
                gelaufen.insert(Rennschluessel(r2.rundederletzten, gsort, r2.umplatz, r2.rennen));
    }

    // The races run are the stored heats (a group of one counts its final, which a bye decides).
    EXPECT_EQ(rennenGelaufen, d.n == 1 ? 0 : RennenDerGruppe(d.ausfahren, d.n));

    // Everything is decided: only the winners' rows wait for a second entrant; a race with a bye
    // was decided for the other side without being run.
    std::set<int> plaetze;
    for (const auto& [r, s] : b.baum()) {
        EXPECT_LT(r.umplatz, d.ausfahren == 2 ? 2 : d.ausfahren);
        EXPECT_EQ(r.umplatz % 2, 1) << "placement brackets start at odd places";
        if (r.rundederletzten == 1) {
            EXPECT_EQ(r.rennen, 1);
            EXPECT_EQ(s.s2, -1);
            EXPECT_NE(s.s1, -1) << "bracket " << r.umplatz << " has no winner";
            if (s.s1 > 0)
                plaetze.insert(r.umplatz);
            continue;
        }
        ASSERT_NE(s.s1, -1) << r.rundederletzten << "/" << r.umplatz << "/" << r.rennen;
        ASSERT_NE(s.s2, -1) << r.rundederletzten << "/" << r.umplatz << "/" << r.rennen;
        if (s.s1 == 0 || s.s2 == 0)
            EXPECT_EQ(s.sieger, s.s1 == 0 ? s.s2 : s.s1);
        else
            EXPECT_TRUE(s.sieger == s.s1 || s.sieger == s.s2);
        if (r.rundederletzten == 2 && s.s1 > 0 && s.s2 > 0)
            plaetze.insert(r.umplatz + 1); // the loser of a final takes the next place
    }
    // Every place down to "Plätze ausfahren bis" (or the field) is fed and decided.
    std::set<int> erwartet;
    for (int p = 1; p <= std::min(d.n, d.ausfahren); ++p)
        erwartet.insert(p);
    EXPECT_EQ(plaetze, erwartet);

    // The timing screen's list holds exactly the races run, in key order.
    std::vector<QString> liste;
    for (int i = 0; i < b.z.AnzahlRennen; ++i)
        liste.push_back(d.team ? b.z.Rennliste[static_cast<size_t>(i)].schluessel
                               : b.z.Heatliste[static_cast<size_t>(i)].schluessel);
    EXPECT_TRUE(std::is_sorted(liste.begin(), liste.end()));
    EXPECT_EQ(std::set<QString>(liste.begin(), liste.end()), gelaufen);
    EXPECT_EQ(liste.size(), gelaufen.size());
    EXPECT_EQ(b.z.AnzahlRennen, d.n == 1 ? 0 : RennenDerGruppe(d.ausfahren, d.n));
    EXPECT_GT(neuGefuellt + (d.n <= 2 ? 1 : 0), 0);
}

} // namespace

TEST(Baumdurchlauf, ParallelSlalomJedeFeldgroesse)
{
    for (int ausfahren : {2, 4, 8, 16, 32})
        for (int n = 1; n <= 32; ++n)
            durchlaufen({false, n, ausfahren});
}

TEST(Baumdurchlauf, TeamBewerb)
{
    for (int ausfahren : {2, 4, 8, 16, 32})
        for (int n : {2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 24, 32})
            durchlaufen({true, n, ausfahren});
}
