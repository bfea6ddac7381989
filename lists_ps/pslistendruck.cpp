/*
 * Prints the participant, ranking and pairing lists of a parallel slalom. Each printer sets up a
 * PdfDruck with subtitle and column heads, then passes a callback that draws the rows and moves
 * d.y down by what it used. Before drawing at d.y a row is announced with PdfZeileVorbereiten,
 * which gets the group it belongs to. The drawing helpers return bool and are chained with &&, so
 * the first failed call ends the list. They share the font state of the document: whoever changes
 * size, weight or colour sets it back for the next cell.
 */
#include "lists_ps/pslistendruck.h"

#include "app/listengruppen.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "lists_ps/pspaarungen.h"
#include "lists_ps/psrangliste.h"
#include "lists_ps/psteilnehmerergebnis.h"
#include "lists_ps/psteilnehmerliste.h"
#include "platform/datenbank.h"

namespace {

// Colour values carry red in the lowest byte and blue in the third: 16711680 is 255 * 65536.
constexpr int32_t Rot = 255;
constexpr int32_t Blau = 16711680;
// Below this a name would be unreadable; it is then drawn at this size even if it runs long.
constexpr int KleinsteNamensgroesse = 5;

bool text(PdfBox box, int x, int y, const QString& t) { return PdfFehlerPruefen(TextOut(box, x, y, t)); }

// Sets the text flush right against x2; x1 only limits the box on the left, which is why columns
// with different right edges can share one x1.
bool rechts(PdfBox box, int x1, int x2, int y, const QString& t)
{
    return PdfFehlerPruefen(DrawText(box, x1, y, x2, 0, PdfRechts, 0, t));
}

bool zeilenschrift(PdfBox box)
{
    return PdfZahlSetzen(box, PdfSchriftgroesse, 9) && PdfZahlSetzen(box, PdfFett, 0)
           && PdfZahlSetzen(box, PdfKursiv, 0);
}

// A name that is 58 mm or wider at size 9 goes down a point at a time, 0.2 mm lower per point.
bool nameSchreiben(PdfBox box, int x, int y, const QString& name)
{
    // Relies on the caller having set size 9, since the first width is measured with the current
    // font. A name that fits at size 7 is drawn at y + 4; one that never fits stops at size 5 and
    // y + 8. Size 9 is restored afterwards for the columns that follow.
    int groesse = 9;
    while (groesse > KleinsteNamensgroesse && TextWidth(box, name) >= 580) {
        --groesse;
        if (!PdfZahlSetzen(box, PdfSchriftgroesse, groesse))
            return false;
    }
    return text(box, x, y + 2 * (9 - groesse), name) && PdfZahlSetzen(box, PdfSchriftgroesse, 9);
}

// The columns the participant and the ranking lists share after the name.
bool personSchreiben(PdfBox box, int y, const QString& name, const QString& geschlecht, const QString& jahrgang,
                     const QString& verband, const QString& verein)
{
    return nameSchreiben(box, 280, y, name) && rechts(box, 150, 900, y, geschlecht)
           && rechts(box, 150, 980, y, JahrgangZweistellig(jahrgang)) && text(box, 1000, y, verband.trimmed())
           && text(box, 1160, y, verein.trimmed());
}

std::vector<PdfSpaltenkopf> personenkoepfe(const QString& erste)
{
    return {{erste, 120, 235, PdfRechts},
            {QStringLiteral("Teilnehmer"), 280, 0, PdfLinks},
            {QStringLiteral("Ges"), 150, 900, PdfRechts},
            {QStringLiteral("Jg"), 150, 980, PdfRechts},
            {QStringLiteral("VB"), 1000, 0, PdfLinks},
            {QStringLiteral("Verein"), 1160, 0, PdfLinks}};
}

// Asks for one group only, unlike the overall document's check, which is content with a decided
// final in any group.
bool finaleEntschieden(Verbindung& v, int g)
{
    return v.wert(QStringLiteral("select count(*) as anz from psheats where id_gruppe=? and rundederletzten=2 "
                                 "and umplatz=1 and sieger<>0"),
                  {g})
               .alsInt()
           != 0;
}

// A result cell of the pairing list: times (and a run not yet made, shown as its course) in the
// colour of the course; result words in black.
bool ergebnisZelle(PdfBox box, int x2, int y, QString t, const QString& kurs)
{
    // A comma marks a time, an empty text a run not yet made; anything else is a result word. On
    // course "r" a text "12,34" is printed in red and an empty one becomes a red "rot". Without a
    // course, an empty text stays empty and a time stays black.
    const bool zeit = t.contains(QLatin1Char(',')) || t.isEmpty();
    if (zeit && !kurs.isEmpty()) {
        if (t.isEmpty())
            t = kurs == u"r" ? QStringLiteral("rot") : QStringLiteral("blau");
        if (!PdfZahlSetzen(box, PdfTextfarbe, kurs == u"r" ? Rot : Blau))
            return false;
    }
    // Back to black, because the next cell does not set a colour of its own unless it shows a time
    // or a course.
    return rechts(box, 380, x2, y, t) && PdfZahlSetzen(box, PdfTextfarbe, 0);
}

// The two lines of a heat at d.y: start number, name (bold for the winner), runs, total, difference.
bool heatZeilen(PdfDruck& d, const PSPaarung& p, const PSTeilnehmerErgebnis& e1, const PSTeilnehmerErgebnis& e2,
                bool zwei)
{
    // Each line carries its own result and the opponent's, so that the same code can compute the
    // difference from either side.
    const struct {
        const PSTeilnehmerErgebnis& e;
        const PSTeilnehmerErgebnis& anderer;
        int id;
        bool erster;
    } zeilen[] = {{e1, e2, p.id_teilnehmer1, true}, {e2, e1, p.id_teilnehmer2, false}};
    int y = d.y;
    for (const auto& l : zeilen) {
        // Bold applies to the name alone: the start number is written before it is switched on,
        // and it is off again before the results.
        bool gut = zeilenschrift(d.box) && PdfZahlSetzen(d.box, PdfTextfarbe, 0)
                   && rechts(d.box, 150, 350, y, l.e.startnr) && PdfZahlSetzen(d.box, PdfFett, p.sieger == l.id)
                   && text(d.box, 380, y, l.e.name) && PdfZahlSetzen(d.box, PdfFett, 0)
                   && ergebnisZelle(d.box, 1200, y, l.e.ergebnis1, Kurs(p.lauf, l.erster, 1));
        // With a single run the second cell and the total are left out, and the difference moves
        // from 1650 to 1350.
        if (gut && zwei)
            gut = ergebnisZelle(d.box, 1350, y, l.e.ergebnis2, Kurs(p.lauf, l.erster, 2))
                  && rechts(d.box, 380, 1500, y, ZeitAlsText(l.e.gesamt, QStringLiteral("rnd")));
        if (!(gut && rechts(d.box, 380, zwei ? 1650 : 1350, y, Rueckstand(l.e.gesamt, l.anderer.gesamt))))
            return false;
        // Only the local y moves; d.y still points at the first line, and the caller advances it
        // for the whole heat.
        y += 43;
    }
    return true;
}

} // namespace

int32_t PSTeilnehmerlisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Teilnehmerliste");
    d.verbandslogoOben = 70;
    d.spaltenkoepfe = personenkoepfe(QStringLiteral("St-Nr"));
    d.spaltenkoepfe.push_back({PSWertueberschrift(z.Auslosungnach, true), 150, 1930, PdfRechts});
    return PdfGruppenweiseDrucken(
        d, QStringLiteral("Teilnehmerliste"), z.AnzahlGruppenMitTeilnehmern, [&](const Gruppeneintrag& g) {
            for (const PSTeilnehmerlistenzeile& t : PSTeilnehmerlisteLesen(z, g.id_gruppe)) {
                if (!(PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname) && zeilenschrift(d.box)
                      && rechts(d.box, 120, 235, d.y, t.startnr)
                      && personSchreiben(d.box, d.y, t.name, t.geschlecht, t.jahrgang, t.verband, t.verein)
                      && rechts(d.box, 150, 1930, d.y, t.wert)))
                    return false;
                d.y += 43;
            }
            return true;
        });
}

int32_t PSRanglisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Rangliste");
    d.spaltenkoepfe = personenkoepfe(QStringLiteral("Rang"));
    return PdfGruppenweiseDrucken(
        d, QStringLiteral("Rangliste"), z.AnzahlGruppenMitTeilnehmern, [&](const Gruppeneintrag& g) {
            // A group without a decided final is skipped. Returning true matters here, as false
            // would count as a failure and stop the whole list.
            if (!finaleEntschieden(*z.BewerbVerbindung, g.id_gruppe))
                return true;
            const int n = PSRanglisteErmitteln(z, g, 99, QStringLiteral("asc"));
            const std::vector<int> raenge = PSRaengeAbleiten(z, n);
            // The ranking table is read from index 1, the derived ranks from 0. The table lives in
            // the shared state, so a group's rows must be drawn before the next group is ranked.
            for (int j = 1; j <= n; ++j) {
                const Ranglisteneintrag& e = z.Ranglistentabelle[static_cast<size_t>(j)];
                if (!(PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname) && zeilenschrift(d.box)
                      && rechts(d.box, 120, 235, d.y, QString::number(raenge[static_cast<size_t>(j - 1)]))
                      && personSchreiben(d.box, d.y, e.name, e.geschlecht, QString::number(e.jahrgang), e.verband,
                                         e.verein)))
                    return false;
                d.y += 43;
            }
            return true;
        });
}

int32_t PSPaarungslisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    const bool zwei = z.Durchgaenge == 2;
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Paarungsliste");
    d.reserve = 80;
    d.gruppenX = 150;
    d.spaltenkoepfe = {{QStringLiteral("St-Nr"), 150, 350, PdfRechts},
                       {QStringLiteral("Teilnehmer"), 380, 0, PdfLinks}};
    if (zwei)
        d.spaltenkoepfe.insert(d.spaltenkoepfe.end(), {{QStringLiteral("DG1"), 380, 1200, PdfRechts},
                                                       {QStringLiteral("DG2"), 380, 1350, PdfRechts},
                                                       {QStringLiteral("Total"), 380, 1500, PdfRechts}});
    else
        d.spaltenkoepfe.push_back({QStringLiteral("Zeit"), 380, 1200, PdfRechts});
    // The right edges 1200, 1350, 1500 and 1650 are repeated as numbers in heatZeilen(); heads and
    // cells have to be changed together.
    d.spaltenkoepfe.push_back({QStringLiteral("Diff"), 380, zwei ? 1650 : 1350, PdfRechts});
    return PdfDrucken(d, QStringLiteral("Paarungsliste"), QStringLiteral("Paarungsliste ") + z.Bewerbsdateiname, [&] {
        bool markiert = false;
        for (const Gruppeneintrag& g : Druckgruppen(z, z.AnzahlGruppenMitTeilnehmern)) {
            // Starts empty for every group, so each group's first heat prints its round heading
            // even if the previous group ended with the same round.
            QString letzteRunde;
            // Built once per group and lent by pointer to both result calls of each heat, so it
            // has to outlive the inner loop.
            const PSLaufzeiten zeiten(*z.BewerbVerbindung, g.id_gruppe);
            for (const PSPaarung& p : PSPaarungenLesen(*z.BewerbVerbindung, g.id_gruppe)) {
                if (!PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname))
                    return false;
                const QString runde = Rundenueberschrift(p);
                if (runde != letzteRunde) {
                    if (!(PdfZahlSetzen(d.box, PdfSchriftgroesse, 10) && PdfZahlSetzen(d.box, PdfFett, 1)
                          && PdfZahlSetzen(d.box, PdfKursiv, 0) && text(d.box, 150, d.y, runde)))
                        return false;
                    d.y += 50;
                    letzteRunde = runde;
                }
                // Both calls describe the same heat with the two participants swapped: the one
                // whose result is wanted comes first, the opponent second.
                const PSTeilnehmerErgebnis e1 =
                    PSTeilnehmerErgebnisErmitteln(z, g.id_gruppe, p.rundederletzten, p.umplatz, p.rennen,
                                                  p.id_teilnehmer1, p.id_teilnehmer2, 3, &zeiten);
                const PSTeilnehmerErgebnis e2 =
                    PSTeilnehmerErgebnisErmitteln(z, g.id_gruppe, p.rundederletzten, p.umplatz, p.rennen,
                                                  p.id_teilnehmer2, p.id_teilnehmer1, 4, &zeiten);
                if (!heatZeilen(d, p, e1, e2, zwei))
                    return false;
                // Two lines of 43 make 86, which leaves 17 as the gap to the next heat.
                d.y += 103;
                // Collected over all groups, because the legend is printed once at the very end
                // and only if some run carried the mark.
                markiert = markiert || e1.gewertetMarkiert || e2.gewertetMarkiert;
            }
        }
        // Once, after the last heat: what the mark on a run means.
        return !markiert
               || (PdfZeileVorbereiten(d, d.letzteGruppe, QString()) && zeilenschrift(d.box)
                   && PdfZahlSetzen(d.box, PdfSchriftgroesse, 8) && PdfZahlSetzen(d.box, PdfTextfarbe, 0)
                   && text(d.box, 150, d.y, PSGewertetLegende));
    });
}
