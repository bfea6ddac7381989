#pragma once
// Team files for the list tests: bracket rows written by hand or run through the bracket engine,
// and the result rows a timed race leaves behind.
#include "bracket/siegerweitergabe.h"
#include "bracket/teamauslosung.h"
#include "bracket/teambaum.h"
#include "tests/bracket/baumhilfe.h"

#include <gtest/gtest.h>

class Teamlistenbewerb : public Testbewerb {
public:
    Teamlistenbewerb() : Testbewerb(true) {}

    // One race row with its teams and winner (0: open).
    void rennenAnlegen(int gruppe, int runde, int umplatz, int nr, int team1, int team2, int sieger = 0)
    {
        v().ausfuehren(QStringLiteral("insert into teamaufstellung (id_gruppe,rundederletzten,umplatz,rennen,lauf,"
                                      "id_team1,id_team2,sieger) values(?,?,?,?,'r',?,?,?)"),
                       {gruppe, runde, umplatz, nr, team1, team2, sieger});
    }

    // Draws the file and decides every race as it becomes complete, the team in slot 1 winning.
    void allesAusfahren()
    {
        Transaktion schnell(v()); // one file sync for the whole run
        ASSERT_FALSE(TeamStartnummernVergeben(z, false));
        for (;;) {
            bool entschieden = false;
            for (const auto& [r, s] : baum())
                if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0 && s.sieger == 0) {
                    v().ausfuehren(QStringLiteral("update teamaufstellung set sieger=?") + Rennbedingung,
                                   {s.s1, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
                    TeamSiegerWeitergeben(z, false, s.s1, s.s2, r.id_gruppe, gsort(r.id_gruppe), r.rundederletzten,
                                          r.umplatz, r.rennen);
                    entschieden = true;
                    break;
                }
            if (!entschieden)
                break;
        }
        schnell.bestaetigen();
    }

    int gsort(int gruppe)
    {
        return gruppe == 0 ? 0
                           : v().wert(QStringLiteral("select sort from gruppen where id_gruppe=?"), {gruppe}).alsInt();
    }

    // What the timing screen stores for one racer of a race.
    void zeit(const Rennidentitaet& r, int team, int teilnehmer, int ergcode, double sekunden, int punkt)
    {
        v().ausfuehren(
            QStringLiteral("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,"
                           "id_teilnehmer,ergcode,zeit,punkt) values(?,?,?,?,?,?,?,?,?)"),
            {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen, team, teilnehmer, ergcode, sekunden, punkt});
    }

    // Places a team's racers into the pairs of a race (team 1 or 2).
    void aufstellen(const Rennidentitaet& r, int seite, const std::vector<int>& teilnehmer)
    {
        for (size_t k = 0; k < teilnehmer.size(); ++k)
            v().ausfuehren(QStringLiteral("update teamaufstellung set id_teilnehmer%1%2=?").arg(seite).arg(k + 1)
                               + Rennbedingung,
                           {teilnehmer[k], r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    }

    void summen(const Rennidentitaet& r, double zeit1, double zeit2, int punkte1, int punkte2, int sieger)
    {
        v().ausfuehren(QStringLiteral("update teamaufstellung set zeitsumme1=?,zeitsumme2=?,punktsumme1=?,"
                                      "punktsumme2=?,sieger=?")
                           + Rennbedingung,
                       {zeit1, zeit2, punkte1, punkte2, sieger, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    }

    // The ids of a team's members in the order they were added.
    std::vector<int> mitglieder(int team)
    {
        std::vector<int> ids;
        for (const Zeile& r : v().lesen(
                 QStringLiteral("select id_teilnehmer from teilnehmer where id_team=? order by id_teilnehmer"), {team}))
            ids.push_back(r[0].alsInt());
        return ids;
    }
};
