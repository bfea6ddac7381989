/*
 * Works out everything a heat frame displays from a heat list entry and its stored rows. The frame
 * calculation first puts the entry's racers on the right sides, then fills the four cells, feeds
 * those cells to the heat evaluation and derives colours, totals, hints and locks from the result.
 * It is not a pure read: the entry in `z.Heatliste` may have its racers exchanged and, on an own
 * file, gets its finished state. Rows come through one reader function, so the same steps serve
 * the file and the list's picture of it. Time box names are built and parsed here as well.
 */
#include "timing_ps/heatrahmen.h"

#include "app/listenjournal.h"
#include "app/zeittext.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "timing_ps/heatstand.h"

#include <functional>
#include <utility>

namespace {

using F = Rahmenfarbe;

F gegenueber(F f) { return f == F::Rot ? F::Blau : F::Rot; }

// A racer's stored row of a run, from the file or the list's picture of it.
using Laufleser = std::function<PSLaufzeile(int id, int lauf)>;

// Holds references to the entry and the reader, so it must not outlive the frame calculation. It
// has to be built after the racers are arranged, because `teilnehmer1` is compared with whoever is
// left at that moment.
struct Fuellung {
    Torvidazustand& z;
    const HeatEintrag& heat;
    bool kandarel;
    int zeitIndex;
    int teilnehmer1; // psheats.id_teilnehmer1, for the score codes
    const Laufleser& lesen;

    // One racer's cells of one run from its stored row; returns the official time. A box the
    // operator opened for typing is kept open by the screen (PSRennbild::offenHalten), by the
    // racer's run, through every redraw.
    double operator()(PSZelle& c, int id, int lauf) const
    {
        // Entry for a run without a row: 0 online, the time entry offline. A stored row replaces
        // it below.
        c.index = z.ZeiterfassungOnline ? 0 : zeitIndex;
        c.text.clear();
        c.hintergrund = F::Fenster;
        double zeit = 0;
        const PSLaufzeile r = lesen(id, lauf);
        if (r.vorhanden) {
            // On a file of the other program a row with code 0 keeps the default entry, so offline
            // its time box stays open. An own file's code is taken as it is, 0 included.
            if (!kandarel || r.ergcode > 0)
                c.index = r.ergcode;
            c.hintergrund = c.index == zeitIndex ? F::Tooltip : F::Fenster;
            zeit = r.zeit;
            c.text = ZeitAlsText(zeit);
        }
        // Score codes are stored participant 1 first; the boxes read left racer first.
        if (!kandarel && (c.index == 4 || c.index == 6) && teilnehmer1 != heat.id_teilnehmer1)
            c.index = ScorecodeSpiegeln(c.index);
        c.gesperrt = c.index != zeitIndex;
        return zeit;
    }
};

} // namespace

QString PSZeitfeldname(int rahmen, int lauf, int seite)
{
    return QStringLiteral("PSHeat%1Zeit%2").arg(rahmen).arg(lauf) + (seite == 0 ? u'l' : u'r');
}

// Compares with all 16 generated names instead of parsing, so the format is defined only in
// `PSZeitfeldname`. "PSHeat3Zeit2l" gives frame 3, run 2, side 0; the match is exact, including
// case.
std::optional<PSZeitfeldort> PSZeitfeldOrt(const QString& name)
{
    for (int n = 1; n <= 4; ++n)
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s)
                if (name == PSZeitfeldname(n, lauf, s))
                    return PSZeitfeldort{n, lauf, s};
    return std::nullopt;
}

// Leaves the list entry alone and fills only entry, text and lock; colours and `aktiv` keep their
// defaults. An empty slot (id 0) matches no row.
PSZelle PSZelleImBild(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& bild, int lauf, int seite,
                      std::int64_t penalty)
{
    PSZelle c;
    c.index = z.ZeiterfassungOnline ? 0 : z.ZeitIndex;
    const int id = seite == 0 ? heat.id_teilnehmer1 : heat.id_teilnehmer2;
    for (const PSZeitbild& r : bild.zeilen)
        if (id > 0 && r.durchgang == lauf && r.id_teilnehmer == id) {
            // Codes 4 and 6 depend on who is participant 1. If the picture has racer 12 there and
            // the entry shows 30 on the left, the code is mirrored to fit the boxes.
            c.index = (r.ergcode == 4 || r.ergcode == 6) && bild.id_teilnehmer1 != heat.id_teilnehmer1
                          ? ScorecodeSpiegeln(r.ergcode)
                          : r.ergcode;
            c.text = ZeitAlsText(r.zeit);
        }
    // Timing mode "D": a run decided shows 0,00 for the racer who won it.
    if (c.text.isEmpty() && z.Moduszeiterfassung == u"D") {
        // One cell cannot tell whether its run is decided, so the whole heat is evaluated;
        // `penalty` matters only here.
        const HeatErgebnis erg = HeatAuswerten(PSHeatEingabeAusBild(z, heat, bild, penalty));
        const bool entschieden = lauf == 1 ? erg.lauf1Komplett : z.Durchgaenge == 2 && erg.lauf2Komplett;
        if (entschieden)
            c.text = QStringLiteral("0,00");
    }
    c.gesperrt = c.index != z.ZeitIndex;
    return c;
}

namespace {

// The heat's rows as inputs of its result, the entry's racers left and right: where the racers ride
// before the frame arranges them.
HeatEingabe zeilenEingabe(const Torvidazustand& z, const HeatEintrag& heat, const Laufleser& lesen)
{
    // Takes codes straight from the rows, neither mirrored nor defaulted, and sets no penalty.
    // Good for asking whether run 2 is due, not for the result shown.
    HeatEingabe e;
    e.kandarel = KandarelDatei(z);
    e.modus = z.Moduszeiterfassung;
    e.durchgaenge = e.kandarel ? 2 : z.Durchgaenge;
    e.rundederletzten = heat.rundederletzten;
    e.id_links = heat.id_teilnehmer1;
    e.id_rechts = heat.id_teilnehmer2;
    for (int s = 0; s < 2; ++s) {
        const int id = s == 0 ? e.id_links : e.id_rechts;
        for (int lauf = 1; lauf <= e.durchgaenge && id > 0; ++lauf) {
            const PSLaufzeile r = lesen(id, lauf);
            HeatLauf& l = (s == 0 ? e.links : e.rechts)[static_cast<size_t>(lauf - 1)];
            l.code = r.ergcode;
            l.zeit = r.zeit;
        }
    }
    return e;
}

} // namespace

// `heatindex` must be a valid list place and `z.BewerbVerbindung` must be set, even when reading
// from the list: neither is checked.
Heatrahmenbild PSHeatRahmenBerechnen(Torvidazustand& z, int /*rahmen*/, int heatindex, std::int64_t penalty,
                                     PSLesequelle quelle)
{
    Verbindung& v = *z.BewerbVerbindung;
    HeatEintrag& heat = z.Heatliste[static_cast<size_t>(heatindex)];
    const bool kandarel = KandarelDatei(z);
    const int durchgaenge = kandarel ? 2 : z.Durchgaenge;
    const bool differenz = !kandarel && z.Moduszeiterfassung == u"D";
    const bool ausDatei = quelle == PSLesequelle::Datei;
    // By the entry as it is when asked: the arranging below may exchange its racers.
    const Laufleser lesen = [&](int id, int lauf) {
        if (ausDatei)
            return PSLaufLesen(v, kandarel, heat, id, lauf);
        // An entry without a picture reads as having no rows at all.
        const PSZeitbild* r = heat.dateibild ? PSZeileVon(*heat.dateibild, lauf, id) : nullptr;
        return r ? PSLaufzeile{true, r->ergcode, r->zeit, r->zeit_el} : PSLaufzeile{};
    };

    Heatrahmenbild b;
    b.heatindex = heatindex;
    b.rennen = heat.bezeichnung;

    // The racer on the course of `AnzeigeLaeufer` in the run now due goes left; with two runs the
    // racers change courses once run 1 counts as run. A heat of one run has no run after it: its
    // racers keep the sides they ran on, so that a box clicked to correct a time stays theirs.
    if (z.AnzeigeLaeufer != u"o") {
        // Whether the left racer rides red in the run now due. With `lauf` "r" and run 2 due, true
        // != true gives false: the left racer is on blue, and `AnzeigeLaeufer` "r" then calls for
        // an exchange.
        const bool rot =
            (heat.lauf == u"r")
            != (durchgaenge == 2 && PSLaufstandWerten(z, heat, zeilenEingabe(z, heat, lesen)).lauf2Faellig());
        if ((rot ? u"r" : u"b") != z.AnzeigeLaeufer) {
            // Must precede the exchange, while the entry still has its old order.
            Listenjournal<HeatEintrag>::vorAenderung(z.HeatlistenJournal, static_cast<size_t>(heatindex));
            PSHeatTauschen(heat);
        }
    }

    // Copied only after the arranging; taken earlier, the ids could belong to the opposite sides.
    const int ids[2] = {heat.id_teilnehmer1, heat.id_teilnehmer2};
    b.identitaet = {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen};
    b.teilnehmer = {ids[0], ids[1]};
    for (int s = 0; s < 2; ++s) {
        PSSeite& seite = b.seite[static_cast<size_t>(s)];
        if (ids[s] <= 0) {
            seite.name = QStringLiteral("---");
        } else {
            seite.startnr = s == 0 ? heat.startnr1 : heat.startnr2;
            seite.name = s == 0 ? heat.name1 : heat.name2;
            seite.verein = s == 0 ? heat.vereinstext1 : heat.vereinstext2;
        }
    }

    // `lauf` names the left racer's course in run 1; run 2 crosses over. With "r" the left cells
    // are red then blue, the right ones blue then red.
    const F links = heat.lauf == u"r" ? F::Rot : F::Blau;
    const F rechts = gegenueber(links);
    b.seite[0].haelfte = links;
    b.seite[1].haelfte = rechts;
    b.zelle[0][0].schrift = links;
    b.zelle[0][1].schrift = rechts;
    b.zelle[1][0].schrift = rechts;
    b.zelle[1][1].schrift = links;

    // Without a picture the left racer stands in, which means no mirroring.
    const int teilnehmer1 = kandarel   ? 0
                            : ausDatei ? PSHeatTeilnehmer1(v, heat)
                                       : (heat.dateibild ? heat.dateibild->id_teilnehmer1 : heat.id_teilnehmer1);
    const Fuellung fuellen{z, heat, kandarel, z.ZeitIndex, teilnehmer1, lesen};
    HeatEingabe e;
    e.modus = z.Moduszeiterfassung;
    e.durchgaenge = durchgaenge;
    e.kandarel = kandarel;
    e.penalty = penalty;
    e.rundederletzten = heat.rundederletzten;
    e.id_links = ids[0];
    e.id_rechts = ids[1];
    for (int lauf = 1; lauf <= durchgaenge; ++lauf)
        for (int s = 0; s < 2; ++s) {
            PSZelle& c = b.zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)];
            HeatLauf& l = (s == 0 ? e.links : e.rechts)[static_cast<size_t>(lauf - 1)];
            // Filling comes first: the code on the next line is read from the cell, already
            // defaulted or mirrored.
            l.zeit = fuellen(c, ids[s], lauf);
            l.code = c.index;
            c.aktiv = true;
        }
    const HeatErgebnis erg = HeatAuswerten(e);
    b.ergebnis = erg;
    b.laufstand = PSLaufstandWerten(z, heat, e);
    b.lauf2Faellig = b.laufstand.lauf2Faellig();
    // A real outcome lies strictly between the blank entry 0 and the time entry.
    auto ergebniscode = [&](int code) { return code > 0 && code < z.ZeitIndex; };

    // The halves show the course of the run now due.
    if (b.lauf2Faellig) {
        b.seite[0].haelfte = rechts;
        b.seite[1].haelfte = links;
    }
    if (erg.lauf1Komplett && differenz)
        for (PSZelle& c : b.zelle[0])
            if (c.text.isEmpty())
                c.text = QStringLiteral("0,00");
    // Has to run before empty sides are greyed below, since "o" goes by the left half's course
    // colour.
    if (z.AnzeigeLaeufer == u"o")
        b.wechselBild = b.seite[0].haelfte == F::Rot ? 105 : 102;
    else
        b.wechselBild = z.AnzeigeLaeufer == u"b" ? 105 : 102;
    for (int s = 0; s < 2; ++s)
        if (ids[s] == 0)
            b.seite[static_cast<size_t>(s)].haelfte = F::Knopfflaeche;
    const bool lauf1Begonnen = e.links[0].zeit > 0 || e.rechts[0].zeit > 0 || ergebniscode(b.zelle[0][0].index)
                               || ergebniscode(b.zelle[0][1].index);
    // On an own file the lock state replaces this value further down, while `wechselSichtbar`
    // keeps what is set here.
    b.wechselAktiv = !lauf1Begonnen;
    b.wechselSichtbar = !lauf1Begonnen && z.WechselbuttonAnzeigen;

    // This branch returns early, so the entry's `erledigt` is not written and no lock is asked
    // for.
    if (kandarel) {
        for (int s = 0; s < 2; ++s) {
            PSSeite& seite = b.seite[static_cast<size_t>(s)];
            if (ergebniscode(b.zelle[0][static_cast<size_t>(s)].index))
                seite.haelfte = F::Knopfflaeche;
            const std::int64_t summe = s == 0 ? erg.summeLinks : erg.summeRechts;
            seite.summe = summe > 0 ? ZeitAlsText(HeatSekunden(summe)) : QString();
        }
        if (erg.komplett)
            for (int s = 0; s < 2; ++s)
                b.seite[static_cast<size_t>(s)].haelfte =
                    erg.gruen == (s == 0 ? HeatSeite::Links : HeatSeite::Rechts) ? F::Gruen : F::Knopfflaeche;
        for (int s = 0; s < 2; ++s) {
            // A racer out in run 1 gets no run 2 boxes; the run 1 boxes stay usable for
            // correction.
            const bool raus = HeatAusCode(b.zelle[0][static_cast<size_t>(s)].index);
            b.zelle[0][static_cast<size_t>(s)].aktiv = ids[s] != 0;
            b.zelle[1][static_cast<size_t>(s)].aktiv = ids[s] != 0 && !raus;
        }
        return b;
    }

    if (durchgaenge == 2) {
        if (differenz && erg.lauf2Komplett)
            for (PSZelle& c : b.zelle[1])
                if (c.text.isEmpty())
                    c.text = QStringLiteral("0,00");
        // One total above zero is enough to show both; the other side then reads 0,00.
        if (erg.summeLinks > 0 || erg.summeRechts > 0) {
            for (int s = 0; s < 2; ++s) {
                const std::int64_t summe = s == 0 ? erg.summeLinks : erg.summeRechts;
                b.seite[static_cast<size_t>(s)].summe =
                    summe > 0 ? ZeitAlsText(HeatSekunden(summe)) : QStringLiteral("0,00");
            }
            if (erg.differenzSeite != HeatSeite::Keine)
                b.seite[erg.differenzSeite == HeatSeite::Links ? 0 : 1].diff =
                    QStringLiteral("+") + ZeitAlsText(HeatSekunden(erg.differenz));
        }
    }
    heat.erledigt = erg.komplett;
    heat.unentschieden = erg.komplett && erg.unentschieden;
    if (erg.unentschieden)
        b.hinweis = HeatUnentschiedenHinweis;
    // Overrides the course colours set above. If neither side is the green one, both halves turn
    // grey.
    if (erg.komplett)
        for (int s = 0; s < 2; ++s)
            b.seite[static_cast<size_t>(s)].haelfte =
                erg.gruen == (s == 0 ? HeatSeite::Links : HeatSeite::Rechts) ? F::Gruen : F::Knopfflaeche;

    // From the list's picture the lock is not asked for, which spares a file read. The answer
    // applies to all four cells alike.
    const bool frei = !ausDatei || !PSHeatGesperrt(v, heat);
    b.wechselAktiv = frei;
    for (auto& lauf : b.zelle)
        for (PSZelle& c : lauf)
            c.aktiv = frei;
    return b;
}
