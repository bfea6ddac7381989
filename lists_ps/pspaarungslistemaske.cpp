/*
 * Fills the pairing screen with a block of rows for each heat, and a legend row at the end if a
 * run carries a mark. fuellen reads the group's run times once, then asks
 * PSTeilnehmerErgebnisErmitteln twice per heat with the racers swapped and sets both answers side
 * by side. With one run a block is a heat row and a spacer; with two, a second result row and a
 * totals row come between them.
 */
#include "lists_ps/pspaarungslistemaske.h"

#include "app/torvidafenster.h"
#include "app/zeittext.h"
#include "lists_ps/pslistendruck.h"
#include "lists_ps/pspaarungen.h"
#include "lists_ps/psteilnehmerergebnis.h"
#include "platform/maskenberichtsliste.h"

namespace {

const QColor Rot(255, 0, 0);
const QColor Blau(0, 0, 255);

// A time in the colour of the course it was run on; result words keep the list's colour.
void kursfarbe(Berichtsliste& t, const QString& zeile, const QString& spalte, bool rot)
{
    // The decimal comma tells a time from a score such as " 1 " or an empty cell. A mark appended
    // to the time does not disturb the test.
    if (t.text(zeile, spalte).contains(QLatin1Char(',')))
        ZelleFormatieren(t, zeile, spalte, false, rot ? Rot : Blau);
}

} // namespace

void PSPaarungslisteAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    PSListeEinsetzen(f, std::make_unique<PSPaarungslistemaske>(f), QStringLiteral("PSPaarungsliste"),
                     QStringLiteral("Paarungsliste"), QStringLiteral("Paarungslisten"));
}

PSPaarungslistemaske::PSPaarungslistemaske(Torvida& fenster)
    : PSListenmaske(fenster,
                    {QStringLiteral("PSPaarungsliste"), QStringLiteral("PliTabelle"), 10920, PSPaarungslisteDrucken})
{
}

void PSPaarungslistemaske::spaltenAnlegen(Berichtsliste& t)
{
    // fuellen addresses the cells by these keys, so columns that share a heading still need keys
    // of their own. The first name is right-aligned to end beside the results, just as the second
    // begins beside them.
    t.spalteHinzufuegen(QStringLiteral("Heat"), QStringLiteral("Heat"), 3000);
    t.spalteHinzufuegen(QStringLiteral("Teilnehmer1"), QStringLiteral("Teilnehmer"), 3000, Qt::AlignRight);
    t.spalteHinzufuegen(QStringLiteral("Erg1"), QStringLiteral("Erg"), 800, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Erg2"), QStringLiteral("Erg"), 800, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Teilnehmer2"), QStringLiteral("Teilnehmer"), 3000);
}

void PSPaarungslistemaske::fuellen(int id_gruppe)
{
    Berichtsliste& t = *tabelle();
    t.leeren();
    Torvidazustand& z = zustand();
    const QString A = QStringLiteral("Heat"), B = QStringLiteral("Teilnehmer1"), C = QStringLiteral("Erg1"),
                  D = QStringLiteral("Erg2"), E = QStringLiteral("Teilnehmer2");
    // Holds the runs of the whole group in memory, so the two calls per heat look them up here
    // instead of querying pszeiten for each run.
    const PSLaufzeiten zeiten(*z.BewerbVerbindung, id_gruppe);
    int n = 0;
    bool markiert = false;
    for (const PSPaarung& p : PSPaarungenLesen(*z.BewerbVerbindung, id_gruppe)) {
        // The 1 puts the start number after the name and reads score codes from participant 1's
        // side; the 2 below puts the number first and reads them from the other side. Both ids are
        // passed because the total of a racer who is out can build on the opponent's time.
        const PSTeilnehmerErgebnis e1 = PSTeilnehmerErgebnisErmitteln(
            z, id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.id_teilnehmer1, p.id_teilnehmer2, 1, &zeiten);
        const PSTeilnehmerErgebnis e2 = PSTeilnehmerErgebnisErmitteln(
            z, id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.id_teilnehmer2, p.id_teilnehmer1, 2, &zeiten);
        QString k = Zeilenschluessel(++n);
        t.zeileHinzufuegen(k, QString());
        t.setzen(k, A, Heatbezeichnung(p));
        ZelleFormatieren(t, k, A, true, Blau);
        t.setzen(k, B, e1.name);
        t.setzen(k, C, e1.ergebnis1);
        t.setzen(k, D, e2.ergebnis1);
        t.setzen(k, E, e2.name);
        // Bold marks the winner. While sieger equals neither id, both names stay plain.
        ZelleFormatieren(t, k, B, p.sieger == p.id_teilnehmer1);
        ZelleFormatieren(t, k, E, p.sieger == p.id_teilnehmer2);
        // Participant 1 runs run 1 on `lauf`, run 2 on the other course; participant 2 the reverse.
        kursfarbe(t, k, C, p.lauf == u"r");
        kursfarbe(t, k, D, p.lauf != u"r");
        // Totals and the time behind appear only with two runs; otherwise the heat row is followed
        // directly by the spacer.
        if (z.Durchgaenge == 2) {
            k = Zeilenschluessel(++n);
            t.zeileHinzufuegen(k, QString());
            t.setzen(k, C, e1.ergebnis2);
            t.setzen(k, D, e2.ergebnis2);
            kursfarbe(t, k, C, p.lauf == u"b");
            kursfarbe(t, k, D, p.lauf != u"b");
            k = Zeilenschluessel(++n);
            t.zeileHinzufuegen(k, QString());
            // At most one of the two outer cells gets a text: totals of 82.10 and 81.75 put "+
            // 0,35" on participant 1's side and leave the other empty.
            t.setzen(k, B, Rueckstand(e1.gesamt, e2.gesamt));
            t.setzen(k, C, ZeitAlsText(e1.gesamt, QStringLiteral("rnd")));
            t.setzen(k, D, ZeitAlsText(e2.gesamt, QStringLiteral("rnd")));
            t.setzen(k, E, Rueckstand(e2.gesamt, e1.gesamt));
        }
        t.zeileHinzufuegen(Zeilenschluessel(++n), QString());
        markiert = markiert || e1.gewertetMarkiert || e2.gewertetMarkiert;
    }
    // What the mark on a run means, across the list's width below the last heat.
    if (markiert) {
        const QString k = Zeilenschluessel(++n);
        t.zeileHinzufuegen(k, PSGewertetLegende);
        // Qt spans the first column only for an item that already belongs to a tree, so the row is
        // added first and then fetched by its key.
        t.topLevelItem(t.position(k))->setFirstColumnSpanned(true);
    }
}
