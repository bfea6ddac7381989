/*
 * Works out a group's places from its knockout heats and derives the ranks to show.
 * PSRanglisteErmitteln turns each racer in a deciding heat into a place, drops those without one,
 * and builds a text key that carries place, optional time and name. After sorting, the entries
 * move into the shared z.Ranglistentabelle from index 1. PSRaengeAbleiten then reads that table,
 * so it must follow an ascending run for the same group and take the n returned there.
 */
#include "lists_ps/psrangliste.h"

#include "app/zeittext.h"
#include "platform/datenbank.h"

#include <algorithm>

namespace {

// Place and qualification time: the part of the key that decides a shared rank.
constexpr int Rangpraefix = 9;

// The place racer t gets from a heat; 0 for none (the winner of a round before the final).
int platzAusHeat(int t, int runde, int umplatz, int sieger)
{
    // In a final, a sieger of 999 counts as won for both racers, so both get umplatz. Otherwise a
    // final with umplatz 3 gives 3 to the winner and 4 to the loser.
    const bool gewonnen = sieger == t || (runde == 2 && sieger == 999);
    if (runde == 2)
        return gewonnen ? umplatz : umplatz + 1;
    // The losers of a round share the first place behind those who go on: in a round of 8, four
    // advance and each loser gets 5.
    return gewonnen ? 0 : runde / 2 + 1;
}

} // namespace

int PSRanglisteErmitteln(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung)
{
    Verbindung& v = *z.BewerbVerbindung;
    const int g = gruppe.id_gruppe;
    // With Ausfahrenbisplatz 4, the round of 8 places its losers but the round of 4 is not read.
    // Finals come first in the order, so when the table is full it is racers from the larger
    // rounds who are dropped.
    const Ergebnis heats =
        v.lesen(QStringLiteral("select rundederletzten,umplatz,rennen,id_teilnehmer1,id_teilnehmer2,sieger "
                               "from psheats where id_gruppe=? and (rundederletzten=2 or rundederletzten>?) "
                               "order by rundederletzten,umplatz,rennen"),
                {g, z.Ausfahrenbisplatz});

    std::vector<Ranglisteneintrag> eintraege;
    for (const Zeile& h : heats) {
        const int runde = h["rundederletzten"].alsInt();
        const int umplatz = h["umplatz"].alsInt();
        const int rennen = h["rennen"].alsInt();
        const int sieger = h["sieger"].alsInt();
        for (const char* slot : {"id_teilnehmer1", "id_teilnehmer2"}) {
            const int t = h[slot].alsInt();
            if (t <= 0)
                continue;
            const int platz = platzAusHeat(t, runde, umplatz, sieger);
            // Also drops the 0 of a racer who won a round before the final; a later heat has to
            // place him.
            if (platz < 1 || platz > bisPlatz)
                continue;
            // The query does not ask for a durchgang, so one row with code 1 in any run of this
            // heat is enough.
            const int nichtGestartet =
                v.wert(QStringLiteral("select count(*) as anz from pszeiten where id_gruppe=? and rundederletzten=? "
                                      "and umplatz=? and rennen=? and id_teilnehmer=? and ergcode=1"),
                       {g, runde, umplatz, rennen, t})
                    .alsInt();
            if (nichtGestartet != 0)
                continue;
            const Ergebnis tn =
                v.lesen(QStringLiteral("select nachname,vorname,geschlecht,jahrgang,verein,verband,qualizeit "
                                       "from teilnehmer where id_gruppe=? and id_teilnehmer=?"),
                        {g, t});
            // A racer deleted after the draw has nothing to show; the table has room for 32.
            if (tn.leer() || static_cast<int>(eintraege.size()) >= MaxRanglistenplaetze)
                continue;
            const Zeile& r = tn.erste();
            Ranglisteneintrag e;
            e.platz = static_cast<short>(platz);
            e.name = r["nachname"].alsText().trimmed() + QLatin1Char(' ') + r["vorname"].alsText().trimmed();
            e.geschlecht = r["geschlecht"].alsText();
            e.jahrgang = static_cast<short>(r["jahrgang"].alsInt());
            e.verein = r["verein"].alsText();
            e.verband = r["verband"].alsText();
            // Zero-padding makes text order agree with number order: "010" sorts after "009",
            // while a bare "10" would sort before "9".
            e.schluessel = QString::number(platz).rightJustified(3, QLatin1Char('0'));
            // A time of 41.35 adds "004135", so the key for place 5 begins "005004135".
            // Rangpraefix counts these 3 + 6 characters and must change with the widths.
            if (z.Auslosungnach == 2)
                e.schluessel +=
                    QString::number(Hundertstel(r["qualizeit"].alsDouble())).rightJustified(6, QLatin1Char('0'));
            e.schluessel += e.name;
            eintraege.push_back(std::move(e));
        }
    }

    // Keys compare by character code, not by German order: Ö after Z, small letters after capitals.
    if (sortierung == u"asc")
        std::stable_sort(eintraege.begin(), eintraege.end(),
                         [](const Ranglisteneintrag& a, const Ranglisteneintrag& b) {
                             return QString::compare(a.schluessel, b.schluessel, Qt::CaseSensitive) < 0;
                         });
    else if (sortierung == u"desc")
        std::stable_sort(eintraege.begin(), eintraege.end(),
                         [](const Ranglisteneintrag& a, const Ranglisteneintrag& b) {
                             return QString::compare(a.schluessel, b.schluessel, Qt::CaseSensitive) > 0;
                         });

    const int n = static_cast<int>(eintraege.size());
    // Entry 0 is left alone, so 8 racers need 9 entries. The table grows but does not shrink here,
    // so its size does not tell how many racers are listed.
    if (z.Ranglistentabelle.size() < static_cast<size_t>(n + 1))
        z.Ranglistentabelle.resize(static_cast<size_t>(n + 1));
    std::move(eintraege.begin(), eintraege.end(), z.Ranglistentabelle.begin() + 1);
    return n;
}

std::vector<int> PSRaengeAbleiten(const Torvidazustand& z, int n)
{
    std::vector<int> raenge;
    int rang = 0;
    QString vorher;
    for (int j = 1; j <= n; ++j) {
        const Ranglisteneintrag& e = z.Ranglistentabelle.at(static_cast<size_t>(j));
        if (z.Auslosungnach != 2) {
            raenge.push_back(e.platz);
            continue;
        }
        // Cuts the name off, so it orders racers with equal place and time but does not separate
        // their ranks. Only neighbours are compared: rows 5 to 7 with "005004135", "005004135" and
        // "005004200" get ranks 5, 5 and 7.
        const QString praefix = e.schluessel.left(Rangpraefix);
        if (j == 1 || praefix != vorher)
            rang = j;
        vorher = praefix;
        raenge.push_back(rang);
    }
    return raenge;
}
