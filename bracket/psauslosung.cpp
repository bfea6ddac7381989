/*
 * Gives out the start numbers of a parallel slalom and seeds the first round, or removes both. A
 * draw runs in two phases: it first reads and orders all groups in memory and may refuse there,
 * then clears the old draw and writes numbers, bracket and heat total in one transaction. The
 * seeding goes through the ordinary advance of the bracket engine. Fields of the shared state `z`
 * change only after the transaction is confirmed, so they never run ahead of the stored data.
 */
#include "bracket/psauslosung.h"

#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "bracket/psbaum.h"
#include "platform/datenbank.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Auslosungnach of a parallel slalom.
inline constexpr int NachQualizeit = 2;
// Any other value of Auslosungnach draws by punkte.
inline constexpr int Zufaellig = 4;

// The order matters: start numbers run on from one group to the next in it. The result is never
// empty, so the draw handles at least one group.
std::vector<Gruppeneintrag> gruppenLesen(Verbindung& v)
{
    std::vector<Gruppeneintrag> gruppen;
    for (const Zeile& z :
         v.lesen(QStringLiteral("select id_gruppe,gruppenname,sort,startnr_ab from gruppen order by sort,id_gruppe")))
        gruppen.push_back(
            {z["id_gruppe"].alsInt(), z["gruppenname"].alsText(), z["sort"].alsInt(), z["startnr_ab"].alsInt()});
    if (gruppen.empty())
        gruppen.push_back({}); // the pseudo group of a competition without groups
    return gruppen;
}

// An imported number of null and one of 0 both count as "none given" in the draw.
struct Teilnehmer {
    int id = 0;
    std::optional<int> startnr_import;
};

// What a draw gave: times, bracket and every start number. The caller holds the transaction.
void vergabeLoeschen(Verbindung& v)
{
    v.ausfuehren(QStringLiteral("delete from pszeiten"));
    v.ausfuehren(QStringLiteral("delete from psheats"));
    v.ausfuehren(QStringLiteral("update teilnehmer set startnr=null"));
}

} // namespace

Zufallsgenerator ZufallsgeneratorErzeugen()
{
    std::random_device quelle;
    std::array<std::random_device::result_type, 8> saat;
    // `std::ref` is needed because a random_device cannot be copied.
    std::generate(saat.begin(), saat.end(), std::ref(quelle));
    std::seed_seq folge(saat.begin(), saat.end());
    return Zufallsgenerator(folge);
}

int PSZeitenZaehlen(Verbindung& v) { return v.wert(QStringLiteral("select count(*) from pszeiten")).alsInt(); }

void PSStartnummernEntfernen(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    Transaktion t(v);
    vergabeLoeschen(v);
    t.bestaetigen();
    if (z.BaumVerworfen)
        z.BaumVerworfen(z);
    z.AnzahlZeiten = 0;
    z.StartnummernVorhanden = false;
}

std::optional<QString> PSStartnummernVergeben(Torvidazustand& z, bool importBehalten, Zufallsgenerator* zufall)
{
    Verbindung& v = *z.BewerbVerbindung;
    const std::vector<Gruppeneintrag> gruppen = gruppenLesen(v);

    // Draw order first, and the check of every group, before anything is written.
    const QString ordnung = z.Auslosungnach == NachQualizeit ? QStringLiteral("qualizeit,id_teilnehmer")
                            : z.Auslosungnach == Zufaellig   ? QStringLiteral("id_teilnehmer")
                                                             : QStringLiteral("punkte,id_teilnehmer");
    // Declared outside the loop so that one generator, seeded once, shuffles the groups in turn.
    std::optional<Zufallsgenerator> eigenerZufall;
    std::vector<std::vector<Teilnehmer>> felder;
    for (const Gruppeneintrag& g : gruppen) {
        std::vector<Teilnehmer> feld;
        // The id breaks ties, so equal punkte or qualizeit give the same order each time. For the
        // random draw it fixes the order before the shuffle, so a generator passed in with a known
        // state repeats its draw.
        for (const Zeile& r : v.lesen(QStringLiteral("select id_teilnehmer,startnr_import from teilnehmer "
                                                     "where id_gruppe=? order by ")
                                          + ordnung,
                                      {g.id_gruppe}))
            feld.push_back({r[0].alsInt(), r[1].alsOptInt()});
        if (static_cast<int>(feld.size()) > MaxProGruppe)
            return QStringLiteral(
                "Für die Startnummernvergabe dürfen höchstens 32 Teilnehmer pro Gruppe vorhanden sein");
        if (z.Auslosungnach == Zufaellig) {
            if (!zufall) {
                if (!eigenerZufall)
                    eigenerZufall = ZufallsgeneratorErzeugen();
                zufall = &*eigenerZufall;
            }
            std::shuffle(feld.begin(), feld.end(), *zufall);
        }
        felder.push_back(std::move(feld));
    }

    // Kept numbers may come from another program's file, of any size; the numbers counted on from
    // them must stay whole numbers 1 .. 32767.
    constexpr int64_t hoechsteStartnr = 32767;
    // The last number used; the next one given is `laufend + 1`. With imports kept it starts at
    // the highest imported number, so new numbers cannot collide with kept ones.
    int64_t laufend =
        importBehalten ? v.wert(QStringLiteral("select max(startnr_import) from teilnehmer")).alsInt64() : 0;
    if (importBehalten) {
        int64_t ohneNummer = 0;
        for (const std::vector<Teilnehmer>& feld : felder)
            ohneNummer += std::count_if(feld.begin(), feld.end(),
                                        [](const Teilnehmer& tn) { return tn.startnr_import.value_or(0) == 0; });
        // The subtraction stands on the right so that a huge imported number cannot overflow. With
        // 32760 as the highest, 7 entrants without a number still fit (32760 > 32760 is false), 8
        // do not. If nobody lacks a number, nothing is counted on and the highest does not matter.
        if (ohneNummer > 0 && laufend > hoechsteStartnr - ohneNummer)
            return QStringLiteral("Die Startnummern können nicht vergeben werden: %2 Teilnehmer ohne vorgegebene "
                                  "Startnummer bekommen die Nummern nach der höchsten vorgegebenen (%1), "
                                  "Startnummern gehen aber nur bis %3")
                .arg(laufend)
                .arg(ohneNummer)
                .arg(hoechsteStartnr);
    }

    Transaktion t(v);
    // The old heats must go before seeding: the engine updates a row it finds instead of inserting
    // one, so old entrants would mix with the new draw.
    vergabeLoeschen(v);
    int heats = 0;
    Befehl nummerSetzen(v, QStringLiteral("update teilnehmer set startnr=? where id_teilnehmer=?"));
    for (size_t gi = 0; gi < gruppen.size(); ++gi) {
        const Gruppeneintrag& g = gruppen[gi];
        const std::vector<Teilnehmer>& feld = felder[gi];
        // A group's startnr_ab can only move the count forward. After number 12, a startnr_ab of
        // 20 makes the group begin at 20; one of 10 leaves it at 13, so no number is given twice.
        if (!importBehalten && g.startnr_ab > laufend)
            laufend = g.startnr_ab - 1;

        std::vector<int> gesetzt; // ids in seed order
        for (const Teilnehmer& tn : feld) {
            const bool importiert = importBehalten && tn.startnr_import.value_or(0) != 0;
            // Only an entrant without a kept number uses up a new one.
            const int startnr = importiert ? *tn.startnr_import : static_cast<int>(++laufend);
            nummerSetzen.ausfuehren({startnr, tn.id});
            gesetzt.push_back(tn.id);
        }
        // Each entrant is entered as the winner of a heat before his first one, so the normal
        // routing finds his slot and byes are decided on the way. `false` leaves the timing
        // screen's list alone.
        ErsteRundeAuslosen(gesetzt, [&](int id, int rundederletzten, int rennen) {
            PSSiegerWeitergeben(z, false, id, 0, g.id_gruppe, g.sort, rundederletzten, 1, rennen);
        });
        // With 2 Durchgaenge and 8 races in the group, this adds 16.
        heats += z.Durchgaenge * RennenDerGruppe(z.Ausfahrenbisplatz, static_cast<int>(gesetzt.size()));
    }
    v.ausfuehren(QStringLiteral("update psbewerb set gesamtzahlheats=?"), {heats});
    t.bestaetigen();
    if (z.BaumVerworfen)
        z.BaumVerworfen(z);

    // Set after the call-back, which therefore still sees the old group table and heat total.
    z.Gruppentabelle = gruppen;
    z.GesamtzahlHeats = heats;
    z.AnzahlZeiten = 0;
    z.StartnummernVorhanden =
        v.wert(QStringLiteral("select count(*) from teilnehmer where startnr is not null")).alsInt() > 0;
    return std::nullopt;
}
