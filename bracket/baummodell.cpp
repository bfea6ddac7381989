/*
 * Works the knockout draw out by arithmetic: group, round, bracket and number of a race fix where
 * its winner and loser go, so no links between races are kept. ErsteRundeAuslosen numbers its
 * entrants as winners of a round twice the bracket's size, which the halving in Routing turns into
 * places of the first round. GefahreneRennen follows Routing round by round to find the races with
 * two entrants, while Platzierungsrennen takes its counts from tables, which have to change
 * together with Routing.
 */
#include "bracket/baummodell.h"

#include <stdexcept>

// Race 3 of the last 8 in the main bracket sends its winner to race 2 of the last 4, slot 1. With
// places raced down to 8, its loser enters bracket 1 + 4 = 5 at the same race number and slot.
Weiterleitungsziele Routing(const Rennidentitaet& r, int ausfahrenbisplatz)
{
    const int runde = r.rundederletzten / 2;
    const int rennen = (r.rennen + 1) / 2;
    const int slot = r.rennen % 2 == 1 ? 1 : 2;
    Weiterleitungsziele z;
    z.sieger = {{r.id_gruppe, runde, r.umplatz, rennen}, slot};
    const int verliererplatz = r.umplatz + runde;
    // A final halves to round 1, where no race is left, so its loser goes nowhere; the winner's
    // target is filled in even then.
    if (verliererplatz < ausfahrenbisplatz && runde > 1)
        z.verlierer = Rennziel{{r.id_gruppe, runde, verliererplatz, rennen}, slot};
    return z;
}

QString Rennschluessel(int rundederletzten, int gsort, int umplatz, int rennen)
{
    const auto drei = [](int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); };
    // Three digits per part make text order equal number order, so each part must stay within 0 to
    // 999. Round 8, group sort 2, bracket 1, race 3 gives 192002099003. Within a group's round the
    // main bracket sorts last.
    return drei(200 - rundederletzten) + drei(gsort) + drei(100 - umplatz) + drei(rennen);
}

QString Gruppenpraefix(const QString& gruppenname)
{
    return gruppenname.isEmpty() ? QString() : gruppenname + QStringLiteral(":  ");
}

QString Heatbezeichnung(const QString& gruppenpraefix, int rundederletzten, int umplatz, int rennen, Strichform strich)
{
    const int teil = rundederletzten / 2;
    if (teil <= 1)
        return gruppenpraefix
               + (umplatz == 1 ? QStringLiteral("Finale") : QStringLiteral("Finale um Platz %1").arg(umplatz));
    const QString mitte = strich == Strichform::Gedankenstrich ? QStringLiteral(" Finale  \u2013  Rennen ")
                                                               : QStringLiteral(" Finale - Rennen ");
    QString text = gruppenpraefix + QStringLiteral("1/%1").arg(teil) + mitte + QString::number(rennen);
    if (umplatz > 1)
        text += QStringLiteral(" um Platz %1").arg(umplatz);
    return text;
}

QString Vereinstext(const QString& verein, const QString& verband)
{
    if (!verein.isEmpty() && !verband.isEmpty())
        return verein + QStringLiteral(" (") + verband + QLatin1Char(')');
    return verein.isEmpty() ? verband : verein;
}

QString Laeufername(const QString& nachname, const QString& vorname) { return nachname + QLatin1Char(' ') + vorname; }

int Baumgroesse(int n)
{
    for (int groesse = 2; groesse < MaxProGruppe; groesse *= 2)
        if (n <= groesse)
            return groesse;
    return MaxProGruppe;
}

// The order of the pairs matters as much as the pairs: neighbouring races feed the same next race.
// For 8, the winners of 1-8 and 4-5 meet, then those of 3-6 and 2-7, so seeds 1 and 2 can meet
// only in the final.
const std::vector<std::pair<int, int>>& Setzpaare(int baumgroesse)
{
    static const std::vector<std::pair<int, int>> p2{{1, 2}};
    static const std::vector<std::pair<int, int>> p4{{1, 4}, {2, 3}};
    static const std::vector<std::pair<int, int>> p8{{1, 8}, {4, 5}, {3, 6}, {2, 7}};
    static const std::vector<std::pair<int, int>> p16{{1, 16}, {8, 9},  {5, 12}, {4, 13},
                                                      {3, 14}, {6, 11}, {7, 10}, {2, 15}};
    static const std::vector<std::pair<int, int>> p32{{1, 32},  {16, 17}, {9, 24},  {8, 25},  {5, 28},  {12, 21},
                                                      {13, 20}, {4, 29},  {3, 30},  {14, 19}, {11, 22}, {6, 27},
                                                      {7, 26},  {10, 23}, {15, 18}, {2, 31}};
    switch (baumgroesse) {
    case 2: return p2;
    case 4: return p4;
    case 8: return p8;
    case 16: return p16;
    case 32: return p32;
    }
    throw std::invalid_argument("Baumgröße muss 2, 4, 8, 16 oder 32 sein");
}

void ErsteRundeAuslosen(const std::vector<int>& setzliste,
                        const std::function<void(int id, int rundederletzten, int rennen)>& setzen)
{
    const int n = static_cast<int>(setzliste.size());
    if (n == 0)
        return;
    const int groesse = Baumgroesse(n);
    // Five entrants get a bracket of 8: seeds 6, 7 and 8 become byes, and only pair 4-5 has two
    // entrants.
    const auto platz = [&](int p) { return p <= n ? setzliste[static_cast<size_t>(p - 1)] : PlatzLeer; };
    int j = 0;
    for (const auto& [a, b] : Setzpaare(groesse)) {
        ++j;
        setzen(platz(a), 2 * groesse, 2 * j - 1);
        setzen(platz(b), 2 * groesse, 2 * j);
    }
}

// N is the bracket size and must be Baumgroesse(n), or the table indices run out of range. Byes
// lower the count: with N = 8, A = 8 and n = 7 the tables give 3, namely the final for place 3,
// one semifinal of bracket 5 and the final for place 5.
int Platzierungsrennen(int N, int A, int n)
{
    // Index n - (N/2 + 1): the entrants beyond the half of the bracket.
    static const int ab8[] = {1, 2, 3, 5};
    static const int ab16[] = {5, 6, 7, 9, 10, 12, 14, 17};
    static const int ab32[] = {17, 18, 19, 21, 22, 24, 26, 29, 30, 32, 34, 37, 39, 42, 45, 49};
    if (N <= 2 || A <= 2)
        return 0;
    if (A == 4)
        return N == 4 ? (n == 4 ? 1 : 0) : 1;
    if (N == 4)
        return n == 4 ? 1 : 0;
    if (A == 8)
        return N == 8 ? ab8[n - 5] : 5;
    if (N == 8)
        return ab8[n - 5];
    if (A == 16)
        return N == 16 ? ab16[n - 9] : 17;
    if (N == 16)
        return ab16[n - 9];
    return ab32[n - 17];
}

int RennenDerGruppe(int ausfahrenbisplatz, int n)
{
    if (n <= 0)
        return 0;
    // Each main bracket race puts out one entrant, hence n - 1. The single race counted for a
    // group of one is not among those GefahreneRennen returns.
    const int haupt = n == 1 ? 1 : n - 1;
    return haupt + Platzierungsrennen(Baumgroesse(n), ausfahrenbisplatz, n);
}

std::vector<GeplantesRennen> GefahreneRennen(int id_gruppe, int ersteRunde,
                                             const std::map<int, std::array<bool, 2>>& besetzt, int ausfahrenbisplatz)
{
    // One place of a race: an entrant will come there, from these races run before it.
    struct Platz {
        bool besetzt = false;
        std::vector<Rennidentitaet> von;
    };
    using Rennen = std::array<Platz, 2>;
    // Races of one round by bracket and number: the order of the race lists within a group.
    std::map<std::pair<int, int>, Rennen> runde;
    // The bracket is negated in the key, so the map runs from the highest placement bracket down
    // to the main one, as Rennschluessel sorts.
    for (const auto& [rennen, plaetze] : besetzt)
        runde[{-1, rennen}] = {Platz{plaetze[0], {}}, Platz{plaetze[1], {}}};
    std::vector<GeplantesRennen> geplant;
    for (int r = ersteRunde; r >= 2 && !runde.empty(); r /= 2) {
        std::map<std::pair<int, int>, Rennen> naechste;
        const auto weiter = [&](const Rennziel& ziel, Platz p) {
            naechste[{-ziel.rennen.umplatz, ziel.rennen.rennen}][static_cast<size_t>(ziel.slot - 1)] = std::move(p);
        };
        for (const auto& [ort, plaetze] : runde) {
            const Rennidentitaet id{id_gruppe, r, -ort.first, ort.second};
            const Weiterleitungsziele ziele = Routing(id, ausfahrenbisplatz);
            if (plaetze[0].besetzt && plaetze[1].besetzt) {
                GeplantesRennen g{id, plaetze[0].von};
                g.zubringer.insert(g.zubringer.end(), plaetze[1].von.begin(), plaetze[1].von.end());
                geplant.push_back(std::move(g));
                // Both places now name this race as their origin, replacing the races that fed it.
                weiter(ziele.sieger, {true, {id}});
                if (ziele.verlierer)
                    weiter(*ziele.verlierer, {true, {id}});
            } else if (plaetze[0].besetzt || plaetze[1].besetzt) {
                // A bye: its entrant goes on as the winner, and no loser follows.
                weiter(ziele.sieger, plaetze[0].besetzt ? plaetze[0] : plaetze[1]);
                if (ziele.verlierer)
                    weiter(*ziele.verlierer, {});
            } else {
                weiter(ziele.sieger, {});
                if (ziele.verlierer)
                    weiter(*ziele.verlierer, {});
            }
        }
        // Replaced only after the whole round, because both slots of a following race may be
        // filled by different races. What the finals pass on lands in round 1, which the loop
        // never visits.
        runde = std::move(naechste);
    }
    return geplant;
}
