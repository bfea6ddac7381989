/*
 * Lists the races of one group with their pairs, several rows to a race. fuellen reads the races
 * through TeamPaarungenLesen and writes for each the team row, one row per pair and an empty row;
 * the base class supplies the group choice, the row helpers and the call of the printer. Cells are
 * marked by row number, so a row must be added before it is marked.
 */
#include "lists_team/teampaarungslistemaske.h"

#include "app/torvidafenster.h"
#include "lists_team/teamlisten.h"
#include "lists_team/teamlistendruck.h"
#include "platform/maskenberichtsliste.h"

namespace {
// Column keys, used for defining, filling and marking. They differ where the heads do not: "Erg"
// and "Teilnehmer" each head two columns.
const QString Heat = QStringLiteral("Heat");
const QString Teilnehmer1 = QStringLiteral("Teilnehmer1");
const QString Erg1 = QStringLiteral("Erg1");
const QString Punkte = QStringLiteral("Punkte");
const QString Erg2 = QStringLiteral("Erg2");
const QString Teilnehmer2 = QStringLiteral("Teilnehmer2");
} // namespace

TeamPaarungslistemaske::TeamPaarungslistemaske(Torvida& f)
    : Teamlistenmaske(f, "TeamPaarungsliste", "PliTabelle", 11620, TeamPaarungslisteDrucken)
{
}

void TeamPaarungslistemaske::spaltenAnlegen()
{
    Berichtsliste* l = tabelle();
    l->spalteHinzufuegen(Heat, QStringLiteral("Heat"), 3000);
    l->spalteHinzufuegen(Teilnehmer1, QStringLiteral("Teilnehmer"), 3000, Qt::AlignRight);
    l->spalteHinzufuegen(Erg1, QStringLiteral("Erg"), 800, Qt::AlignHCenter);
    l->spalteHinzufuegen(Punkte, QStringLiteral("Punkte"), 700, Qt::AlignHCenter);
    l->spalteHinzufuegen(Erg2, QStringLiteral("Erg"), 800, Qt::AlignHCenter);
    l->spalteHinzufuegen(Teilnehmer2, QStringLiteral("Teilnehmer"), 3000);
}

void TeamPaarungslistemaske::fuellen(int id_gruppe)
{
    // n counts on across the races, because it forms the row key: a first race with five pairs
    // takes rows 1 to 7, and the next begins at 8.
    int n = 0;
    for (const TeamPaarung& p : TeamPaarungenLesen(*zustand().BewerbVerbindung, id_gruppe)) {
        ++n;
        zeile(n, {{Heat, p.bezeichnung},
                  {Teilnehmer1, p.team1()},
                  {Erg1, p.zeit1},
                  {Punkte, p.punkte},
                  {Erg2, p.zeit2},
                  {Teilnehmer2, p.team2()}});
        zelleAuszeichnen(n, Heat, true, true);
        // Blue on a team cell marks the winner; without a winner both stay bold in the normal
        // colour.
        zelleAuszeichnen(n, Teilnehmer1, true, p.sieger1);
        zelleAuszeichnen(n, Punkte, true, false);
        zelleAuszeichnen(n, Teilnehmer2, true, p.sieger2);
        for (const TeamPaar& paar : p.paare) {
            ++n;
            zeile(n, {{Teilnehmer1, paar.links.name},
                      {Erg1, paar.links.ergebnis},
                      {Punkte, paar.punkte},
                      {Erg2, paar.rechts.ergebnis},
                      {Teilnehmer2, paar.rechts.name}});
        }
        ++n;
        zeile(n, {});
    }
}

void TeamPaarungslisteAnzeigen(Torvida& f)
{
    TeamlistenmaskeAnzeigen<TeamPaarungslistemaske>(f, QStringLiteral("TeamPaarungsliste"),
                                                    QStringLiteral("Paarungsliste"), QStringLiteral("Paarungslisten"));
}
