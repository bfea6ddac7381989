#include "timing_ps/heatergebnis.h"

#include "app/zeittext.h"

namespace {

constexpr int Code10 = 4; // "1:0": the left racer takes the run
constexpr int Code11 = 5; // "1:1"
constexpr int Code01 = 6; // "0:1"

struct Lauf {
    int codeL, codeR;
    std::int64_t l, r; // hundredths
};

// Both racers out: neither has a time to measure the other against, so each counts the penalty,
// no one wins the run by it and it breaks no tie. What their rows hold depends only on the order
// in which the outcomes were chosen.
bool beideAus(const Lauf& x) { return HeatAusCode(x.codeL) && HeatAusCode(x.codeR); }

// One racer out, the other not: the one still in wins the run, whatever the times say.
bool einerAus(const Lauf& x) { return HeatAusCode(x.codeL) != HeatAusCode(x.codeR); }

bool scorecode(int code) { return code >= Code10 && code <= Code01; }

// Mode "D": the racer out counts the penalty, the one still in won the run and counts nothing,
// whatever difference either row holds (an outcome and a difference can arrive in either order).
// Over two runs a difference counts at most the penalty.
void differenzen(const Lauf& x, std::int64_t p, int durchgaenge, std::int64_t& links, std::int64_t& rechts)
{
    if (einerAus(x)) {
        links += HeatAusCode(x.codeL) ? p : 0;
        rechts += HeatAusCode(x.codeR) ? p : 0;
    } else {
        links += HeatDifferenzGekappt(true, durchgaenge, p, x.l);
        rechts += HeatDifferenzGekappt(true, durchgaenge, p, x.r);
    }
}

// Who takes a run when equal totals are broken by it: the score, the racer still in, then the
// times. A run in which both are out decides nothing.
HeatSeite laufSieger(const Lauf& x, bool differenzmodus)
{
    if (beideAus(x))
        return HeatSeite::Keine;
    if (x.codeL == Code10)
        return HeatSeite::Links;
    if (x.codeL == Code01)
        return HeatSeite::Rechts;
    if (einerAus(x))
        return HeatAusCode(x.codeL) ? HeatSeite::Rechts : HeatSeite::Links;
    if (differenzmodus ? x.l == 0 : x.l != 0 && x.l < x.r)
        return HeatSeite::Links;
    if (differenzmodus ? x.r == 0 : x.r != 0 && x.l > x.r)
        return HeatSeite::Rechts;
    return HeatSeite::Keine;
}

// The slower racer counts at most the faster one's time plus the penalty; a racer without a time
// counts the opponent's time plus the penalty. Neither with a time: both 0. A racer out against a
// time counts that time plus the penalty, whatever an earlier time left in his row.
void gekappt(const Lauf& x, std::int64_t p, std::int64_t& links, std::int64_t& rechts)
{
    if (HeatAusCode(x.codeL) && x.r > 0) {
        links += x.r + p;
        rechts += x.r;
    } else if (HeatAusCode(x.codeR) && x.l > 0) {
        links += x.l;
        rechts += x.l + p;
    } else {
        links += (x.r > 0 && (x.l == 0 || x.l - p > x.r)) ? x.r + p : x.l;
        rechts += (x.l > 0 && (x.r == 0 || x.r - p > x.l)) ? x.l + p : x.r;
    }
}

} // namespace

HeatErgebnis HeatAuswerten(const HeatEingabe& e)
{
    HeatErgebnis erg;
    const bool kandarel = e.kandarel;
    const bool differenzmodus = !kandarel && e.modus == QStringLiteral("D");
    const int durchgaenge = kandarel ? 2 : e.durchgaenge;
    auto ergebniscode = [&](int code) { return HeatErgebniscode(kandarel, code); };

    const Lauf l1{e.links[0].code, e.rechts[0].code, Hundertstel(e.links[0].zeit), Hundertstel(e.rechts[0].zeit)};
    const Lauf l2{e.links[1].code, e.rechts[1].code, Hundertstel(e.links[1].zeit), Hundertstel(e.rechts[1].zeit)};
    const std::int64_t p = e.penalty;

    // 1. Which runs are complete.
    bool lauf1;
    if (differenzmodus)
        lauf1 = ergebniscode(l1.codeL) || ergebniscode(l1.codeR) || e.id_links == 0 || e.id_rechts == 0 || l1.l > 0
                || l1.r > 0;
    else
        lauf1 = (ergebniscode(l1.codeL) || e.id_links == 0 || l1.l > 0)
                && (ergebniscode(l1.codeR) || e.id_rechts == 0 || l1.r > 0);
    bool lauf2 = false;
    if (kandarel)
        lauf2 = (ergebniscode(l1.codeL) || ergebniscode(l2.codeL) || e.id_links == 0 || l2.l > 0)
                && (ergebniscode(l1.codeR) || ergebniscode(l2.codeR) || e.id_rechts == 0 || l2.r > 0);
    else if (durchgaenge == 2 && differenzmodus)
        lauf2 = ergebniscode(l2.codeL) || ergebniscode(l2.codeR) || l2.l > 0 || l2.r > 0;
    else if (durchgaenge == 2)
        lauf2 = (ergebniscode(l2.codeL) || l2.l > 0) && (ergebniscode(l2.codeR) || l2.r > 0);
    erg.lauf1Komplett = lauf1;
    erg.lauf2Komplett = lauf2;
    erg.abgeschlosseneLaeufe = (lauf1 ? 1 : 0) + (lauf2 ? 1 : 0);
    // A complete second run after an incomplete first one still counts 1 of 2.
    erg.komplett = erg.abgeschlosseneLaeufe == durchgaenge;

    if (kandarel) {
        // Both runs of each racer, or nothing; the faster complete racer is marked, nothing is written.
        erg.summeLinks = (l1.l > 0 && l2.l > 0) ? l1.l + l2.l : 0;
        erg.summeRechts = (l1.r > 0 && l2.r > 0) ? l1.r + l2.r : 0;
        if (erg.komplett) {
            if (erg.summeLinks > 0 && (erg.summeRechts == 0 || erg.summeLinks < erg.summeRechts))
                erg.gruen = HeatSeite::Links;
            else if (erg.summeRechts > 0 && (erg.summeLinks == 0 || erg.summeRechts < erg.summeLinks))
                erg.gruen = HeatSeite::Rechts;
        }
        return erg;
    }

    // 2. Run 1.
    std::int64_t links = 0, rechts = 0;
    if (l1.codeL == Code10 || l1.codeR == Code10) {
        rechts = p;
    } else if (l1.codeL == Code11) {
    } else if (l1.codeL == Code01 || l1.codeR == Code01) {
        links = p;
    } else if (beideAus(l1)) {
        links = p;
        rechts = p;
    } else if (differenzmodus) {
        differenzen(l1, p, durchgaenge, links, rechts);
    } else {
        gekappt(l1, p, links, rechts);
    }
    // One run: the racer out loses the heat, also against a penalty of 0 or a time that ties.
    if (durchgaenge == 1 && e.id_links > 0 && e.id_rechts > 0 && einerAus(l1) && !scorecode(l1.codeL)
        && !scorecode(l1.codeR)) {
        erg.zwangssiegLinks = HeatAusCode(l1.codeR);
        erg.zwangssiegRechts = HeatAusCode(l1.codeL);
    }

    // 3. Run 2.
    if (durchgaenge == 2) {
        if (beideAus(l2)) {
            links += p;
            rechts += p;
        } else if (differenzmodus) {
            if (HeatAusCode(l2.codeL))
                erg.zwangssiegRechts = true;
            else if (HeatAusCode(l2.codeR))
                erg.zwangssiegLinks = true;
            differenzen(l2, p, durchgaenge, links, rechts);
        } else if (HeatAusCode(l2.codeL)) {
            erg.zwangssiegRechts = true;
            links += l2.r + p;
            rechts += l2.r;
        } else if (HeatAusCode(l2.codeR)) {
            erg.zwangssiegLinks = true;
            rechts += l2.l + p;
            links += l2.l;
        } else if (l2.codeL == Code10 || l2.codeR == Code10) {
            rechts += p;
        } else if (l2.codeL == Code11) {
        } else if (l2.codeL == Code01 || l2.codeR == Code01) {
            links += p;
        } else {
            gekappt(l2, p, links, rechts);
        }
    }
    erg.summeLinks = links;
    erg.summeRechts = rechts;

    // 4. Difference.
    if (durchgaenge == 2 && links != rechts) {
        erg.differenz = links > rechts ? links - rechts : rechts - links;
        erg.differenzSeite = links > rechts ? HeatSeite::Links : HeatSeite::Rechts;
    }

    if (!erg.komplett)
        return erg;

    // 5. Decision.
    erg.schreiben = true;
    HeatSeite sieger = HeatSeite::Keine;
    if (erg.zwangssiegLinks || links < rechts) {
        sieger = HeatSeite::Links;
    } else if (erg.zwangssiegRechts || links > rechts) {
        sieger = HeatSeite::Rechts;
    } else if (durchgaenge != 2) {
        // Equal totals over one run: only a final with equal real times is a dead heat.
        if (e.rundederletzten == 2 && l1.l > 0 && l1.l == l1.r && !HeatAusCode(l1.codeL) && !HeatAusCode(l1.codeR))
            erg.sieger = HeatTotesRennen;
        else
            erg.unentschieden = e.id_links > 0 && e.id_rechts > 0;
        return erg;
    } else {
        // Equal totals over two runs: run 2, then run 1. Where both were out in a run and the other
        // run does not decide either, the side a racer is shown on decides nothing: undecided.
        sieger = laufSieger(l2, differenzmodus);
        if (sieger == HeatSeite::Keine)
            sieger = laufSieger(l1, differenzmodus);
        if (sieger == HeatSeite::Keine && !beideAus(l1) && !beideAus(l2))
            sieger = HeatSeite::Rechts;
    }
    if (sieger == HeatSeite::Keine) {
        erg.unentschieden = e.id_links > 0 && e.id_rechts > 0;
        return erg;
    }
    erg.gruen = sieger;
    erg.sieger = sieger == HeatSeite::Links ? e.id_links : e.id_rechts;
    erg.verlierer = sieger == HeatSeite::Links ? e.id_rechts : e.id_links;
    return erg;
}
