/*
 * Decides points, team times and the winner of a team race from plain values, without database or
 * screen. Two rules give the points for a pair from its times; RennenWerten does not call them but
 * adds up points already stored with the racers. Time differences are judged in whole hundredths
 * throughout.
 */
#include "timing_team/teamwertung.h"

#include "app/zeittext.h"

#include <algorithm>

namespace {

// Times compared as they are stored and shown: in whole hundredths, so that the noise of
// binary fractions (a typed 1:08,04 is 68.03999...; 42,76 + 47,54 is not 43,02 + 47,28) decides
// nothing. Negative: a before b.
std::int64_t vergleichen(double a, double b) { return Hundertstel(a) - Hundertstel(b); }

} // namespace

Paarpunkte PaarpunktRegel(double t, double u, bool gegnerAus)
{
    // With the opponent out, any time earns the point.
    if (gegnerAus)
        return {t > 0 ? 1 : 0, 0};
    // Tested before comparing, since a missing time of 0 would otherwise win as the smallest.
    if (t == 0 || u == 0)
        return {};
    const std::int64_t d = vergleichen(t, u);
    if (d < 0)
        return {1, 0};
    if (d > 0)
        return {0, 1};
    return {1, 1};
}

Geraetezeitpunkt GeraetezeitPunkt(bool gegnerZeile, int gegnerErgcode, double gegnerZeit, double zeit)
{
    // Without a row there is nothing to compare with yet.
    if (!gegnerZeile)
        return {0, false};
    // Comes before the test for a zero time, because an opponent who is out gives the point
    // without having one.
    if (IstAus(gegnerErgcode))
        return {1, false};
    if (Hundertstel(gegnerZeit) == 0)
        return {0, false};
    const std::int64_t d = vergleichen(gegnerZeit, zeit);
    // Opponent 43.10, own 42.90: the difference is 20, so the point is won. The second value is
    // true where the opponent was equal or faster.
    if (d > 0)
        return {1, false};
    if (d == 0)
        return {1, true};
    return {0, true};
}

QString Rennwertung::punktetext() const
{
    if (punkte1 == 0 && punkte2 == 0)
        return QString();
    return QStringLiteral("%1  :  %2").arg(punkte1).arg(punkte2);
}

Rennwertung RennenWerten(const std::vector<std::array<Laeuferwerte, 2>>& paare, int punktgleichheit, double penalty)
{
    Rennwertung w;
    // Best woman's and best man's time per team (index 0 team 1), or the time sums.
    double dame[2] = {0, 0}, herr[2] = {0, 0}, summe[2] = {0, 0};
    const bool bestzeiten = punktgleichheit == 1;

    for (const auto& paar : paare) {
        const Laeuferwerte& l = paar[0];
        const Laeuferwerte& r = paar[1];
        Paarwertung p;
        int a = 0, b = 0;
        // The stored points decide here, not the times.
        if (l.punkt == 1 && r.punkt == 0) {
            a = 1;
        } else if (l.punkt == 1 && r.punkt == 1) {
            a = b = 1;
        } else if (l.punkt == 0 && r.punkt == 1) {
            b = 1;
        } else if (IstAus(l.ergcode) && IstAus(r.ergcode)) {
            a = b = 1; // both out: a point each
        }
        if (a || b) {
            p.text = QStringLiteral("%1  :  %2").arg(a).arg(b);
            p.entschieden = true;
            w.punkte1 += a;
            w.punkte2 += b;
            ++w.entschiedenePaare;
        }
        // Undecided pairs are added too, so the index still matches the pair.
        w.paare.push_back(p);

        if (bestzeiten) {
            for (int s = 0; s < 2; ++s) {
                const double t = paar[s].zeit;
                if (t <= 0)
                    continue;
                // 0 stands for no time so far.
                double& bisher = paar[s].geschlecht == 1 ? dame[s] : herr[s];
                if (bisher == 0 || bisher > t)
                    bisher = t;
            }
        } else {
            const bool lz = l.zeit > 0, rz = r.zeit > 0;
            if (lz && rz) {
                summe[0] += l.zeit;
                summe[1] += r.zeit;
            } else if (lz) {
                summe[0] += l.zeit;
                // With 42.00 on the left only and a penalty of 5, team 1 gets 42.00 and team 2
                // 47.00. A pair without times adds nothing.
                summe[1] += l.zeit + penalty;
            } else if (rz) {
                summe[0] += r.zeit + penalty;
                summe[1] += r.zeit;
            }
        }
    }
    w.teamzeit1 = bestzeiten ? dame[0] + herr[0] : summe[0];
    w.teamzeit2 = bestzeiten ? dame[1] + herr[1] : summe[1];

    // An incomplete race returns its points and times so far, without picking a winner.
    w.komplett = !paare.empty() && w.entschiedenePaare == static_cast<int>(paare.size());
    if (!w.komplett)
        return w;
    if (w.punkte1 != w.punkte2) {
        w.siegerSeite = w.punkte1 > w.punkte2 ? 1 : 2;
    } else if (vergleichen(w.teamzeit1, w.teamzeit2) != 0) {
        w.siegerSeite = vergleichen(w.teamzeit1, w.teamzeit2) < 0 ? 1 : 2;
    } else if (bestzeiten) {
        // Points and team times equal: the sums of the pairs in which both racers have a time.
        w.teamzeit1 = w.teamzeit2 = 0;
        for (const auto& paar : paare)
            if (paar[0].zeit != 0 && paar[1].zeit != 0) {
                w.teamzeit1 += paar[0].zeit;
                w.teamzeit2 += paar[1].zeit;
            }
        // If these sums are equal too, no side is set.
        if (vergleichen(w.teamzeit1, w.teamzeit2) != 0)
            w.siegerSeite = vergleichen(w.teamzeit1, w.teamzeit2) < 0 ? 1 : 2;
    }
    return w;
}
