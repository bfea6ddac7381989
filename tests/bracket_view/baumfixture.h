#pragma once
// Brackets written row by row, for the bracket view and the bracket chart.
#include "tests/bracket/baumhilfe.h"

#include <vector>

class Baumbewerb : public Testbewerb {
public:
    explicit Baumbewerb(bool team = false) : Testbewerb(team) {}

    // A racer with a start number, or a team with a team number.
    int laeufer(int gruppe, int startnr, const QString& nachname, const QString& vorname = QStringLiteral("Max"))
    {
        if (z.Bewerbsart == BewerbsartTeam) {
            v().ausfuehren(QStringLiteral("insert into teams (id_gruppe,teamname,aktplatz,teamnr) values(?,?,0,?)"),
                           {gruppe, nachname, startnr});
            return static_cast<int>(v().letzteId());
        }
        v().ausfuehren(QStringLiteral("insert into teilnehmer (id_gruppe,nachname,vorname,geschlecht,startnr) "
                                      "values(?,?,?,'M',?)"),
                       {gruppe, nachname, vorname, startnr});
        return static_cast<int>(v().letzteId());
    }

    void rennen(int gruppe, int runde, int umplatz, int nr, int a, int b, int sieger = 0)
    {
        const bool team = z.Bewerbsart == BewerbsartTeam;
        v().ausfuehren(
            QStringLiteral("insert into %1 (id_gruppe,rundederletzten,umplatz,rennen,lauf,%2,%3,sieger) "
                           "values(?,?,?,?,'r',?,?,?)")
                .arg(baumtabelle(), team ? "id_team1" : "id_teilnehmer1", team ? "id_team2" : "id_teilnehmer2"),
            {gruppe, runde, umplatz, nr, a, b, sieger});
    }

    // A bracket whose first round of n holds `erste` (missing slots are byes) and whose later rounds
    // are open.
    void baum(int gruppe, int umplatz, int n, const std::vector<int>& erste)
    {
        for (int r = 1; r <= n / 2; ++r) {
            const auto slot = [&](int i) {
                return i < static_cast<int>(erste.size()) ? erste[static_cast<size_t>(i)] : 0;
            };
            rennen(gruppe, n, umplatz, r, slot(2 * r - 2), slot(2 * r - 1));
        }
        for (int runde = n / 2; runde >= 2; runde /= 2)
            for (int r = 1; r <= runde / 2; ++r)
                rennen(gruppe, runde, umplatz, r, -1, -1);
    }

    // n racers "<praefix>1" .. with start numbers from `ab`, and a bracket of size n for them.
    std::vector<int> feld(int gruppe, int n, const QString& praefix, int ab = 1, int umplatz = 1)
    {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(laeufer(gruppe, ab + i, praefix + QString::number(i + 1)));
        baum(gruppe, umplatz, n, ids);
        return ids;
    }
};
