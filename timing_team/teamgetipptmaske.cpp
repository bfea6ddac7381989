/*
 * Keeps times typed in the team frames alive across redraws, in one store keyed by racer. Around a
 * redraw, merken takes the texts out of the boxes first and zeigen puts them back once the frame
 * is filled. An entry ends through erledigt, or as a notice line from ohneRennen or abgeben.
 */
#include "timing_team/teamgetipptmaske.h"

#include "app/rennliste.h"
#include "app/zeitfeldmaske.h"
#include "app/zustand.h"
#include "platform/maskenauswahlbox.h"
#include "timing_team/teamrennanzeige.h"

void TeamGetippte::begonnen(const TeamRahmen& r, int k, int s)
{
    const TeamLaeuferort ort = r.ortVon(k, s);
    m_zeiten.beginnen(ort, r.anzeige.bild);
}

void TeamGetippte::oeffnen(const TeamRahmen& r, int k, int s) { m_zeiten.oeffnen(r.ortVon(k, s), r.anzeige.bild); }

void TeamGetippte::geoeffnetVergessen(const TeamLaeuferort& ort)
{
    // An entry with typed text stays; only one merely opened is dropped.
    if (const Zeiten::Eintrag* e = m_zeiten.finden(ort); e && e->nurGeoeffnet)
        m_zeiten.vergessen(ort);
}

std::vector<TeamLaeuferort> TeamGetippte::geoeffnet() const
{
    std::vector<TeamLaeuferort> orte;
    for (const Zeiten::Eintrag& e : m_zeiten.eintraege())
        if (e.nurGeoeffnet)
            orte.push_back(e.ort);
    return orte;
}

void TeamGetippte::merken(const TeamRahmen& r)
{
    for (int k = 1; k <= static_cast<int>(r.anzeige.paare.size()); ++k)
        for (int s = 1; s <= 2; ++s) {
            const TeamZelle& c = r.zellen[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)];
            // The modified flag marks operator input: TeamRahmen::zeigen clears it after filling a
            // box, so the file's own values are not taken for typed ones.
            if (c.zeit->isModified() && !c.zeit->isReadOnly() && c.zeit->isEnabled())
                Zeiten::merken(m_zeiten.beginnen(r.ortVon(k, s), r.anzeige.bild), *c.zeit);
        }
}

void TeamGetippte::zeigen(TeamRahmen& r, int zeitIndex) const
{
    for (const Zeiten::Eintrag& e : m_zeiten.eintraege()) {
        TeamZelle* c = r.zelleVon(e.ort);
        // A racer this frame does not show keeps his entry for another frame or a later redraw.
        if (!c || !c->zeit->isEnabled() || e.nurGeoeffnet)
            continue;
        if (c->zeit->isReadOnly()) {
            TeamRahmen::zeitfeldOeffnen(*c);
            c->auss->auswahlSetzen(zeitIndex);
        }
        Zeiten::zurueck(e, *c->zeit);
    }
}

std::vector<TeamLaeuferort> TeamGetippte::orte() const
{
    std::vector<TeamLaeuferort> orte;
    // With entries A, B, C and the cursor in B's box, the result is B, A, C.
    for (const Zeiten::Eintrag& e : m_zeiten.eintraege())
        orte.insert(e.fokus ? orte.begin() : orte.end(), e.ort);
    return orte;
}

void TeamGetippte::erledigt(const TeamLaeuferort& ort, TeamZelle* box)
{
    m_zeiten.vergessen(ort);
    // Left set, the flag would make the next merken take the finished text up again.
    if (box)
        box->zeit->setModified(false);
}

QStringList TeamGetippte::abgeben()
{
    return m_zeiten.abgeben([](const Zeiten::Eintrag& e) { return wo(e.bild, e.ort); });
}

QStringList TeamGetippte::ohneRennen(const Torvidazustand& z)
{
    QStringList zeilen;
    std::vector<TeamLaeuferort> weg;
    for (const Zeiten::Eintrag& e : m_zeiten.eintraege()) {
        if (RennindexVon(z, e.ort) >= 0)
            continue;
        // Collected here and forgotten after the loop, so that the entries do not change while
        // they are walked.
        weg.push_back(e.ort);
        if (!e.nurGeoeffnet && !e.text.trimmed().isEmpty())
            zeilen << Zeiten::nichtGespeichert(wo(e.bild, e.ort), e.text,
                                               QStringLiteral("Das Rennen steht nicht mehr in der Liste."));
    }
    for (const TeamLaeuferort& ort : weg)
        m_zeiten.vergessen(ort);
    return zeilen;
}

QString TeamGetippte::wo(const TeamRennen& bild, const TeamLaeuferort& ort)
{
    // The start number comes from the kept picture, so a race gone from the list can still be
    // named.
    return QStringLiteral("%1, Paar %2, Startnummer %3")
        .arg(bild.bezeichnung)
        .arg(ort.position)
        .arg(SlotStartnr(bild, ort.seite, ort.position));
}
