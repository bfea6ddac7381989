/*
 * Shows the participants of one parallel-slalom group in a report list. The base class
 * PSListenmaske gets the names, the width and the print function from the constructor;
 * spaltenAnlegen defines the columns and fuellen writes the rows that PSTeilnehmerlisteLesen
 * delivers. Both must use the same column keys, because each cell is set by row key and column
 * key.
 */
#include "lists_ps/psteilnehmerlistemaske.h"

#include "app/torvidafenster.h"
#include "lists_ps/pslistendruck.h"
#include "lists_ps/psteilnehmerliste.h"
#include "platform/maskenberichtsliste.h"

void PSTeilnehmerlisteAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    PSListeEinsetzen(f, std::make_unique<PSTeilnehmerlistemaske>(f), QStringLiteral("PSTeilnehmerliste"),
                     QStringLiteral("Teilnehmerliste"), QStringLiteral("Teilnehmerlisten"));
}

PSTeilnehmerlistemaske::PSTeilnehmerlistemaske(Torvida& fenster)
    : PSListenmaske(
        fenster, {QStringLiteral("PSTeilnehmerliste"), QStringLiteral("TliTabelle"), 11700, PSTeilnehmerlisteDrucken})
{
}

void PSTeilnehmerlistemaske::spaltenAnlegen(Berichtsliste& t)
{
    // The two widths add up to 4550 either way: 600 + 3950 with start numbers, 0 + 4550 without.
    // The column is still created at width 0, so fuellen can write to its key in both cases.
    const bool nummern = zustand().StartnummernVorhanden;
    // Before the draw the start-number column is hidden and the name takes its room.
    t.spalteHinzufuegen(QStringLiteral("Startnummer"), QStringLiteral("St-Nr"), nummern ? 600 : 0,
                        nummern ? Qt::AlignRight : Qt::AlignLeft);
    t.spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), nummern ? 3950 : 4550);
    t.spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Verein"), QStringLiteral("Verein"), 3950);
    t.spalteHinzufuegen(QStringLiteral("Verband"), QStringLiteral("Verband"), 1000);
    // The key stays "Punkte" in each draw mode; only the head follows the mode, "Zeit" for mode 2.
    t.spalteHinzufuegen(QStringLiteral("Punkte"), PSWertueberschrift(zustand().Auslosungnach, false), 800,
                        Qt::AlignRight);
}

void PSTeilnehmerlistemaske::fuellen(int id_gruppe)
{
    Berichtsliste& t = *tabelle();
    // The rows of the group shown before go first, since the row count starts again at 1 here.
    t.leeren();
    int n = 0;
    for (const PSTeilnehmerlistenzeile& r : PSTeilnehmerlisteLesen(zustand(), id_gruppe)) {
        const QString k = Zeilenschluessel(++n);
        t.zeileHinzufuegen(k, QString());
        t.setzen(k, QStringLiteral("Startnummer"), r.startnr);
        t.setzen(k, QStringLiteral("Name"), r.name);
        t.setzen(k, QStringLiteral("Geschlecht"), r.geschlecht);
        t.setzen(k, QStringLiteral("Jahrgang"), r.jahrgang);
        t.setzen(k, QStringLiteral("Verein"), r.verein);
        t.setzen(k, QStringLiteral("Verband"), r.verband);
        t.setzen(k, QStringLiteral("Punkte"), r.wert);
    }
}
