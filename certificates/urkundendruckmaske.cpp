/*
 * Collects the number of places, the sort order and two text offsets, and hands them with a
 * ranking function to UrkundenAusgeben. The constructor picks the ranking, aufbauen() creates the
 * controls with their defaults, and auswahl() reads them at the moment of output. The field
 * pointers are null until aufbauen() has run, so auswahl() and the output must come after it.
 */
#include "certificates/urkundendruckmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "lists_ps/psrangliste.h"
#include "lists_team/teamrangliste.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"

#include <QLabel>
#include <QPushButton>

Urkundendruckmaske::Urkundendruckmaske(Torvida& f) : Maske(f)
{
    // Decided once, at construction: a ranking put into the member later stays in place, since
    // nothing here sets it again.
    if (zustand().Bewerbsart == BewerbsartTeam)
        rangliste = TeamRanglisteErmitteln;
    else
        rangliste = PSRanglisteErmitteln;
}

void Urkundendruckmaske::aufbauen()
{
    const Torvidazustand& z = zustand();
    Beschriftung(this, "Label02", QStringLiteral("Anzahl Ränge"), 600, 980, 1695);
    m_raenge = Eingabe(this, "UrkundeRaenge", 2400, 940, 735);
    QLabel* proGruppe = Beschriftung(this, "Label03", QStringLiteral("(pro Gruppe)"), 3240, 980, 1695);
    Beschriftung(this, "Label04", QStringLiteral("Sortierung"), 600, 1460, 1575);
    m_sortierung = Auswahl(this, "UrkundeSortierung", {QStringLiteral("aufsteigend"), QStringLiteral("absteigend")},
                           2400, 1420, 2022);
    Beschriftung(this, "Label05", QStringLiteral("Versatz"), 600, 2050, 615);
    Beschriftung(this, "Label06", QStringLiteral("vertikal"), 1320, 2050, 900);
    m_vertikal = Eingabe(this, "UrkundeVersatzvertikal", 2400, 2020, 735);
    Beschriftung(this, "Label07", QStringLiteral("(1/10 mm)"), 3240, 2050, 855);
    Beschriftung(this, "Label08", QStringLiteral("horizontal"), 1320, 2410, 900);
    m_horizontal = Eingabe(this, "UrkundeVersatzhorizontal", 2400, 2380, 735);
    Beschriftung(this, "Label09", QStringLiteral("(1/10 mm)"), 3240, 2410, 855);
    auto* ausgeben =
        Knopf(this, "Urkunde_ausgeben", QStringLiteral("Ausgabe Urkunde (F2)"), 600, 3340, 2535, 375, true);
    auto* schliessenKnopf = Knopf(this, "Urkunde_schliessen", QStringLiteral("Schließen (Esc)"), 4080, 3340, 2055);

    m_raenge->setText(QStringLiteral("10"));
    // The hint "(pro Gruppe)" shows only when there are groups with entries; a team file counts
    // groups with teams, the others groups with participants.
    const bool gruppen =
        z.Bewerbsart == BewerbsartTeam ? z.AnzahlGruppenMitTeams > 0 : z.AnzahlGruppenMitTeilnehmern > 0;
    proGruppe->setVisible(gruppen);
    // Entry 1 is "absteigend", so auswahl() reports descending until the operator picks entry 0.
    m_sortierung->auswahlSetzen(1);
    m_vertikal->setText(QStringLiteral("0"));
    m_horizontal->setText(QStringLiteral("0"));

    connect(ausgeben, &QPushButton::clicked, this, [this] { Urkunde_ausgeben_Click(); });
    connect(schliessenKnopf, &QPushButton::clicked, this, [this] { verwerfen(); });
    m_raenge->setFocus();
}

Urkundenauswahl Urkundendruckmaske::auswahl() const
{
    // Only the first entry, chosen, sorts ascending; typed text or no choice sorts descending.
    return {m_raenge->text(), m_sortierung->auswahlIndex() == 0, m_vertikal->text(), m_horizontal->text()};
}

// Each output replaces letzteDatei, so an empty result also wipes the path of an earlier run.
void Urkundendruckmaske::Urkunde_ausgeben_Click() { letzteDatei = UrkundenAusgeben(zustand(), auswahl(), rangliste); }

void UrkundenDruckAnzeigen(Torvida& f) { MaskeZeigen<Urkundendruckmaske>(f, QStringLiteral("UrkundenDrucken")); }
