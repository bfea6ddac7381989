/*
 * Lists the members of a group's teams in one flat table, where a team shows up as a header row
 * followed by its member rows. The column layout and the filling both depend on the start-number
 * mode in the shared state. Team boundaries are found by comparing each member's team id with the
 * previous one, so the reader must deliver the members of a team one after another.
 */
#include "lists_team/teamteamlistemaske.h"

#include "app/torvidafenster.h"
#include "lists_team/teamlisten.h"
#include "lists_team/teamlistendruck.h"
#include "platform/maskenberichtsliste.h"

namespace {
// Keys shared by spaltenAnlegen and fuellen: a cell finds its column through the same text in
// both.
const QString Startnummer = QStringLiteral("Startnummer");
const QString Name = QStringLiteral("Name");
const QString Geschlecht = QStringLiteral("Geschlecht");
const QString Jahrgang = QStringLiteral("Jahrgang");
const QString Verein = QStringLiteral("Verein");
const QString Verband = QStringLiteral("Verband");
const QString Punkte = QStringLiteral("Punkte");

// Start-number mode "manuelle Vorgabe": the order within a team is given by position.
constexpr int ManuelleVorgabe = 6;
} // namespace

TeamTeamlistemaske::TeamTeamlistemaske(Torvida& f)
    : Teamlistenmaske(f, "TeamTeamliste", "TliTabelle", 11700, TeamTeamlisteDrucken)
{
}

void TeamTeamlistemaske::spaltenAnlegen()
{
    const Torvidazustand& z = zustand();
    const bool nummern = z.StartnummernVorhanden || z.Startnummernvergabe == ManuelleVorgabe;
    Berichtsliste* l = tabelle();
    // The column is created even without numbers, at width 0, so that fuellen can write to its key
    // in either case.
    l->spalteHinzufuegen(Startnummer, QStringLiteral("St-Nr"), nummern ? 600 : 0,
                         nummern ? Qt::AlignRight : Qt::AlignLeft);
    // The name column takes over the 600 of the hidden number column: 600 + 3950 = 4550, which
    // leaves the columns to its right where they are.
    l->spalteHinzufuegen(Name, QStringLiteral("Name"), nummern ? 3950 : 4550);
    l->spalteHinzufuegen(Geschlecht, QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    l->spalteHinzufuegen(Jahrgang, QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    l->spalteHinzufuegen(Verein, QStringLiteral("Verein"), 3950);
    l->spalteHinzufuegen(Verband, QStringLiteral("Verband"), 1000);
    l->spalteHinzufuegen(Punkte, QStringLiteral("Punkte"), 800, Qt::AlignRight);
}

void TeamTeamlistemaske::fuellen(int id_gruppe)
{
    const Torvidazustand& z = zustand();
    int n = 0;
    // 0 means no team seen yet, so the first team gets no blank row above it.
    int voriges = 0;
    for (const TeamlistenMitglied& m :
         TeamMitgliederLesen(*z.BewerbVerbindung, id_gruppe, z.Startnummernvergabe == ManuelleVorgabe)) {
        if (m.id_team != voriges) {
            if (voriges != 0)
                zeile(++n, {});
            // n counts table rows, not members. Two teams with two members each fill rows 1 to 3,
            // a blank row 4, and rows 5 to 7.
            zeile(++n, {{Startnummer, m.teamnr}, {Name, m.teamname}});
            // A team without a number has an empty cell here, which is left unmarked.
            if (!m.teamnr.isEmpty())
                zelleAuszeichnen(n, Startnummer, true, true);
            zelleAuszeichnen(n, Name, true, true);
            voriges = m.id_team;
        }
        zeile(++n, {{Startnummer, m.nummer},
                    {Name, m.name},
                    {Geschlecht, m.geschlecht},
                    {Jahrgang, m.jahrgang},
                    {Verein, m.verein},
                    {Verband, m.verband},
                    {Punkte, m.punkte}});
    }
}

void TeamTeamlisteAnzeigen(Torvida& f)
{
    TeamlistenmaskeAnzeigen<TeamTeamlistemaske>(f, QStringLiteral("TeamTeamliste"), QStringLiteral("Teamliste"),
                                                QStringLiteral("Teamlisten"));
}
