/*
 * Builds the screen for the members of one team and connects it to loading and saving. The team
 * box is filled first, then the entry area is laid out to suit the start-number mode; choosing a
 * team loads its members and locks the box. The base class supplies the entry row and the saving
 * sequence and calls back here for the order to save. The chosen team is found by box position in
 * m_teams, so the two must be filled in the same order.
 */
#include "participants/teamteammitgliedermaske.h"

#include "app/torvidafenster.h"
#include "participants/teilnehmerspeichern.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"

#include <QPushButton>

void TeamTeammitgliederAnzeigen(Torvida& f)
{
    TeilnehmereditorZeigen<TeamTeammitglieder>(f, QStringLiteral("TeamTeammitglieder"));
}

TeamTeammitglieder::TeamTeammitglieder(Torvida& f)
    : Teilnehmereditor(f, Teilnehmerschirm::Team, QStringLiteral("TeamTeammitglieder"))
{
}

void TeamTeammitglieder::aufbauen()
{
    Torvidazustand& z = zustand();
    zustandZuruecksetzen();
    punktelisteErkennen();

    m_team = kopfauswahlAufbauen(QStringLiteral("Team"), QStringLiteral("Team"), 3775);
    // Keeps teamLaden from reacting while the box is filled and preset; raised again once position
    // 0 is set.
    m_teamauswahlBereit = false;
    m_teams = TeamsLaden(db());
    for (const Teameintrag& t : m_teams)
        m_team->addItem(t.text);
    m_team->beiAuswahl = [this] { teamLaden(); };
    m_team->auswahlSetzen(0);
    m_teamauswahlBereit = true;

    const int schema = z.Startnummernvergabe;
    // In mode 6 the number is the position within the team, but only until real start numbers
    // exist; from then on the start number is shown again.
    const bool imTeam = schema == 6 && !z.StartnummernVorhanden;
    Anordnung a;
    a.y0 = 1050;
    switch (schema) {
    case 1:
    case 3: a.listenhoehe = 1750; break;
    case 4: a.listenhoehe = 1250; break;
    default: a.listenhoehe = 2250; break; // 2, 5, 6, and 7 laid out like them
    }
    // The buttons follow the height of the list: 2250 puts them at 4170 + 2250 + 300 = 6720 and
    // the save button at 7620, while 1250 in mode 4 gives 5720 and 6620.
    a.knoepfeOben = 4170 + a.listenhoehe + 300;
    a.speichernOben = a.knoepfeOben + 900;
    a.neuText = QStringLiteral("neues Teammitglied (F3)");
    a.neuBreite = 2055;
    a.startnrText = imTeam ? QStringLiteral("Nr im Team") : QStringLiteral("Start-Nr");
    a.startnrLaenge = imTeam ? 1 : 0;
    a.punkteText = QStringLiteral("Punkte");
    a.wertUeberschrift = QStringLiteral("Punkte");
    a.nummerUeberschrift = imTeam ? QStringLiteral("Nr") : QStringLiteral("St-Nr");
    // Mode 6 shows the column even without start numbers, as it then holds the position in the
    // team.
    a.nummerSichtbar = z.StartnummernVorhanden || schema == 6;
    a.nameBreite = 4550;
    eingabeAufbauen(a);
}

void TeamTeammitglieder::teamLaden()
{
    Torvidazustand& z = zustand();
    // Position 0 means no team chosen. The test also protects gewaehltesTeam, which would
    // otherwise look up index -1 and throw.
    if (!m_teamauswahlBereit || m_team->currentIndex() <= 0)
        return;

    zeilenLaden(TeammitgliederLaden(db(), gewaehltesTeam(), z.StartnummernVorhanden, z.Startnummernvergabe));
    geladenSetzen();
    // Locked while this team's rows are edited, because saving takes the team from the box again.
    m_team->setEnabled(false);
    eingabeZeigen(z.StartnummernVorhanden || z.ImportStartnummernVorhanden || z.Startnummernvergabe == 6);
    ersteZeileOderLeer();
    neuFreigeben();
    // An empty team can only be started with a new member, so the focus goes to that button,
    // provided it has been enabled.
    if (zeilen().empty() && m_neu->isEnabled())
        m_neu->setFocus();
}

int TeamTeammitglieder::gewaehltesTeam() const
{
    return m_teams.at(static_cast<size_t>(m_team->currentIndex() - 1)).id_team;
}

bool TeamTeammitglieder::auftragSpeichern()
{
    TeamSpeicherauftrag a;
    auftragFuellen(a);
    a.team = gewaehltesTeam();
    // The mode travels with the order, so the check and the write get it without access to the
    // screen's state.
    a.startnummernvergabe = zustand().Startnummernvergabe;
    return speichernAusfuehren(
        a, [&] { return TeammitgliederPruefen(db(), a); }, [&] { TeammitgliederSchreiben(db(), a); },
        QStringLiteral("Die Teammitglieder konnten nicht gespeichert werden:\n"));
}

bool TeamTeammitglieder::auswahlGetroffen() const { return m_team && m_team->currentIndex() > 0; }

void TeamTeammitglieder::vorAllesSchliessen()
{
    aktivLeeren();
    // Must be lowered before the box is set back to 0, so that the reset is not taken as a choice.
    m_teamauswahlBereit = false;
    // The box does not exist until aufbauen has run, so closing must cope with a null pointer.
    if (m_team)
        m_team->auswahlSetzen(0);
    sucheAbschalten();
}
