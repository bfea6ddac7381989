/*
 * Prints the bracket chart in two stages: lesen collects the brackets with their finished slot
 * texts from the database, and PdfDrucken then calls drucken, which works from that copy in
 * memory. Each block is drawn as an empty grid first and gets its slot texts second, because the
 * filled boxes would otherwise cover the names. d.y carries the position down the page from block
 * to block. The drawing helpers return false at the first failed PDF call, and that false ends the
 * chart.
 */
#include "bracket_view/baumansichtdruck.h"

#include "app/zustand.h"
#include "bracket_view/baumdaten.h"
#include "bracket_view/baumgeometrie.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"

#include <cmath>

namespace {

// Red sits in the lowest byte: rgb(255, 0, 0) gives 255 and rgb(0, 0, 255) gives 16711680.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t Schwarz = 0;
constexpr int32_t Kastenrand = rgb(161, 161, 161);
constexpr int32_t Kastenfuellung = rgb(193, 193, 193);
constexpr int SlotSchrift = 8;

// Everything the chart prints, read before the document is begun, so that a file that fails to
// read leaves no half-drawn chart behind.
struct Baumslot {
    int rundederletzten = 0;
    int rennen = 0;
    // Kept beside the texts because sieger is an id and has to be compared with it in the final.
    int id1 = 0;
    int sieger = 0;
    QString text1;
    QString text2;
};

struct Baum {
    // The better of the two places at stake: 3 prints the place numbers 3 and 4.
    int umplatz = 1;
    std::vector<Baumslot> zeilen; // largest round first
};

struct Gruppenbaeume {
    Gruppeneintrag gruppe;
    std::vector<Baum> baeume;
};

// The group count and the size of Gruppentabelle can differ, so no more entries are read than both
// allow. Brackets without rows are dropped here, which lets drucken and slotsSchreiben take
// front() unchecked.
std::vector<Gruppenbaeume> lesen(Verbindung& db, const Torvidazustand& z, bool team)
{
    const int anzahl = std::min<int>(GruppenDerArt(z), static_cast<int>(z.Gruppentabelle.size()));
    std::vector<Gruppeneintrag> gruppen(z.Gruppentabelle.begin(), z.Gruppentabelle.begin() + std::max(anzahl, 0));
    if (gruppen.empty())
        gruppen.push_back({}); // the event without groups: one group 0, read without group condition
    std::vector<Gruppenbaeume> alle;
    for (const Gruppeneintrag& g : gruppen) {
        const std::optional<int> bedingung = anzahl > 0 ? std::optional<int>(g.id_gruppe) : std::nullopt;
        Gruppenbaeume gb{g, {}};
        for (int umplatz : BaeumeDerGruppe(db, team, bedingung)) {
            Baum baum{umplatz, {}};
            // The row of round 1 gets no second text, since the runner-up is taken from the
            // final's row when the slots are written.
            for (const Baumzeile& r : BaumzeilenLesen(db, team, bedingung, umplatz))
                baum.zeilen.push_back({r.rundederletzten, r.rennen, r.id1, r.sieger, SlottextLesen(db, team, r.id1),
                                       r.rundederletzten == 1 ? QString() : SlottextLesen(db, team, r.id2)});
            if (!baum.zeilen.empty())
                gb.baeume.push_back(std::move(baum));
        }
        alle.push_back(std::move(gb));
    }
    return alle;
}

bool linie(PdfBox box, int x1, int y1, int x2, int y2)
{
    return PdfFehlerPruefen(MoveTo(box, x1, y1)) && PdfFehlerPruefen(LineTo(box, x2, y2));
}

bool kasten(PdfBox box, int x, int oben, int breite)
{
    return PdfFehlerPruefen(Rectangle(box, x, oben, x + breite, oben + KastenHoehe));
}

// The grey boxes of every round from the first to the final with their connectors, the winner and
// runner-up boxes and their place numbers.
bool leererBaum(PdfBox box, const Baumraster& r, int t, int nb, int umplatz)
{
    const int kb = r.kastenBreite();
    if (!(PdfZahlSetzen(box, PdfStiftbreite, 2) && PdfZahlSetzen(box, PdfStiftfarbe, Kastenrand)
          && PdfZahlSetzen(box, PdfFuellfarbe, Kastenfuellung)))
        return false;
    // Each round halves the boxes and doubles their distance: for nb 8 the passes draw 8, 4 and 2
    // boxes, and with p 40 the pair distances are 40, 80 and 160.
    for (int k = 0; k < Rundenzahl(nb); ++k) {
        const int runde = nb >> k;
        const int x = r.spalteX(runde);
        for (int j = 0; j < runde; ++j) {
            const int oben = KastenOben(t, r.p, k, j);
            if (!kasten(box, x, oben, kb))
                return false;
            // One connector serves a pair, so the even box alone draws it. The call returns the
            // pen to grey, which the next box relies on because the pen colour is set just once,
            // before the loop.
            if (j % 2 == 0 && !BaumLinieZeichnen(box, x + kb, oben, r.p << k))
                return false;
        }
    }
    const int x = r.spalteX(1);
    const int sieger = SiegerOben(t, r.p, nb);
    return kasten(box, x, sieger, kb) && kasten(box, x, sieger + ZweiterAbstand, kb) && PdfZahlSetzen(box, PdfFett, 1)
           && PdfZahlSetzen(box, PdfSchriftgroesse, 10) && PdfZahlSetzen(box, PdfTextfarbe, Kastenrand)
           && PdfFehlerPruefen(TextOut(box, x + r.w - 90, sieger - 3, QStringLiteral("%1.").arg(umplatz)))
           && PdfFehlerPruefen(TextOut(box, x + r.w - 90, sieger + 52, QStringLiteral("%1.").arg(umplatz + 1)))
           && PdfZahlSetzen(box, PdfTextfarbe, Schwarz);
}

bool slotSchreiben(PdfBox box, const Baumraster& r, int x, int oben, const QString& text)
{
    return TextEinpassen(box, r.kastenBreite(), x, oben, x + r.kastenBreite(), oben + KastenHoehe, text);
}

// The slot texts of one bracket; the final remembers its loser for the runner-up box of the winner row.
bool slotsSchreiben(PdfBox box, const Baumraster& r, int t, const Baum& baum)
{
    // leererBaum leaves bold switched on after the place numbers.
    if (!(PdfZahlSetzen(box, PdfFett, 0) && PdfZahlSetzen(box, PdfTextfarbe, Schwarz)))
        return false;
    // The rows come largest round first, so the first one gives the bracket's size, and the final
    // is met before the winner row that needs zweiter.
    const int nb = baum.zeilen.front().rundederletzten;
    QString zweiter;
    for (const Baumslot& s : baum.zeilen) {
        const int runde = s.rundederletzten;
        if (runde == 1) {
            const int x = r.spalteX(1);
            const int oben = SiegerOben(t, r.p, nb);
            if (!(slotSchreiben(box, r, x, oben, s.text1) && slotSchreiben(box, r, x, oben + ZweiterAbstand, zweiter)))
                return false;
            continue;
        }
        // Rows without a box in the grid are passed over: a round of 8 has the races 1 to 4.
        if (runde < 2 || runde > nb || s.rennen < 1 || s.rennen > runde / 2)
            continue;
        // k counts the rounds since the first, as in leererBaum: the round of 4 in a bracket of 8
        // has k 1. Boxes count from 0 and races from 1, so race 3 writes into boxes 4 and 5.
        const int k = Rundenzahl(nb) - Rundenzahl(runde);
        const int x = r.spalteX(runde);
        if (!(slotSchreiben(box, r, x, KastenOben(t, r.p, k, 2 * (s.rennen - 1)), s.text1)
              && slotSchreiben(box, r, x, KastenOben(t, r.p, k, 2 * s.rennen - 1), s.text2)))
            return false;
        if (runde == 2)
            zweiter = s.sieger != 0 && s.sieger == s.id1 ? s.text2 : s.text1;
    }
    return true;
}

// Portrait holds blocks down to 2610, landscape to 1740, each less the footer band.
int seitengrenze(const PdfDruck& d) { return (d.querformat() ? 1740 : 2610) - PdfBandhoehe(d.z, d.bandErlaubt); }

bool drucken(PdfDruck& d, const std::vector<Gruppenbaeume>& alle)
{
    bool ersterBlock = true;
    for (const Gruppenbaeume& gb : alle) {
        Baumraster raster;
        bool hauptbaum = true;
        for (const Baum& baum : gb.baeume) {
            const int nb = baum.zeilen.front().rundederletzten;
            // The group's first bracket, the one with the lowest umplatz, sets the grid; the
            // brackets after it reuse it, so their boxes keep the same width and spacing.
            if (hauptbaum)
                raster = RasterFuer(nb);
            hauptbaum = false;
            // A block is never split: it begins a new page when it does not fit below the last one.
            if (ersterBlock || d.y + raster.p * nb > seitengrenze(d)) {
                if (gb.gruppe.id_gruppe != d.letzteGruppe)
                    d.letzteGruppe = 0;
                if (!PdfSeiteBeginnen(d))
                    return false;
                ersterBlock = false;
            }
            if (gb.gruppe.id_gruppe != 0 && gb.gruppe.id_gruppe != d.letzteGruppe
                && !PdfGruppenueberschrift(d, gb.gruppe.id_gruppe, gb.gruppe.gruppenname))
                return false;
            // Read only now, because the page start and the group heading come before the block.
            const int t = d.y;
            if (!(leererBaum(d.box, raster, t, nb, baum.umplatz) && slotsSchreiben(d.box, raster, t, baum)))
                return false;
            d.y = t + Blockhoehe(raster.p, nb);
        }
    }
    return true;
}

} // namespace

bool TextEinpassen(PdfBox box, int maxBreite, int x1, int y1, int x2, int y2, const QString& text)
{
    if (!PdfZahlSetzen(box, PdfSchriftgroesse, SlotSchrift))
        return false;
    QString zeile = text;
    // TextWidth measures in the font size set last, so each trial size is set before measuring.
    // The trials run 7, 6, 5, 4; a smaller size must be strictly narrower than maxBreite, while at
    // size 8 an exact fit passes.
    if (TextWidth(box, text) > maxBreite) {
        int groesse = SlotSchrift;
        bool passt = false;
        while (!passt && groesse > KleinsteSchrift) {
            --groesse;
            if (!PdfZahlSetzen(box, PdfSchriftgroesse, groesse))
                return false;
            passt = TextWidth(box, text) < maxBreite;
        }
        // A name that does not fit even at the smallest size is cut rather than shrunk to nothing.
        if (!passt)
            zeile =
                TextKuerzen(groesse, maxBreite - 1, text, [box](int, const QString& t) { return TextWidth(box, t); });
    }
    return PdfFehlerPruefen(DrawText(box, x1, y1, x2, y2, PdfLinks, PdfZeileImKasten, zeile))
           && PdfZahlSetzen(box, PdfSchriftgroesse, SlotSchrift);
}

bool BaumLinieZeichnen(PdfBox box, int x, int y, int abstand)
{
    // Middles of the boxes lie on half units; they round to the even neighbour.
    const int c1 = static_cast<int>(std::nearbyint(y + 17.5));
    const int c2 = static_cast<int>(std::nearbyint(y + 17.5 + abstand));
    const int cm = static_cast<int>(std::nearbyint(y + 17.5 + abstand / 2.0));
    return PdfZahlSetzen(box, PdfStiftfarbe, Schwarz) && linie(box, x + 1, c1, x + 50, c1)
           && linie(box, x, c2, x + 50, c2) && linie(box, x + 50, cm, x + 100, cm) && linie(box, x + 50, c1, x + 50, c2)
           && PdfZahlSetzen(box, PdfStiftfarbe, Kastenrand);
}

int32_t BaumansichtDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.baumansicht = true;
    const bool team = BaumMitTeams(z);
    d.untertitel = team ? QStringLiteral("Team-Baum") : QStringLiteral("Teilnehmer-Baum");
    if (v.abgebrochen || !z.BewerbVerbindung)
        return PdfDruckAbbrechen(d);

    std::vector<Gruppenbaeume> alle;
    int groesste = 0;
    try {
        groesste = GroessteRunde(*z.BewerbVerbindung, team);
        alle = lesen(*z.BewerbVerbindung, z, team);
    } catch (const Datenbankfehler& fehler) {
        Meldung(QStringLiteral("Baumansicht"),
                QStringLiteral("Der Baum kann nicht gelesen werden:\n%1\n\nDas PDF-Dokument wurde nicht erstellt.")
                    .arg(fehler.text()),
                Meldungssymbol::Fehler);
        return PdfDruckAbbrechen(d);
    }

    // The largest bracket of the file decides the orientation of the whole chart; the round of 32
    // needs the footer band's room.
    z.Hochformat = groesste <= 8;
    // A largest round of 8 gives portrait with the band allowed, 16 landscape with it, 32
    // landscape without. Both values are settled before PdfDrucken starts drawing.
    d.bandErlaubt = groesste <= 16;
    return PdfDrucken(d, QStringLiteral("Baumansicht"), QStringLiteral("Baumansicht ") + z.Bewerbsdateiname,
                      [&] { return drucken(d, alle); });
}
