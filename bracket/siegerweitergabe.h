#pragma once
// The step both bracket engines share: enter a decided race's winner and loser into their next
// races, decide at once what a bye decides, and carry those automatic winners on until nothing
// more is decided; and the way back, when a decided race is open again. The parallel-slalom and
// the team engine differ only in their table and in what their timing screen's list entry
// carries beyond the race itself.
#include "app/listenjournal.h"
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "bracket/rennkopf.h"
#include "platform/datenbank.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// An advance that stays although the race it came from is open again: `id` has raced on already,
// first in `rennen`.
struct BleibendeWeitergabe {
    int id = 0;
    Rennidentitaet rennen;
    bool operator==(const BleibendeWeitergabe&) const = default;
};

// The condition that picks one race's row of a bracket table.
inline const QString Rennbedingung =
    QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");

class Baumtabelle {
public:
    virtual ~Baumtabelle() = default;
    virtual QString tabelle() const = 0;            // "psheats", "teamaufstellung"
    virtual QString slotspalte(int slot) const = 0; // column of slot 1 or 2
    virtual QString neuerLauf() const = 0;          // course of a new row
    // Columns written together with a value entered into a slot (racers of a team); none by default.
    virtual std::vector<std::pair<QString, int>> mitschreiben(int /*slot*/, int /*wert*/) { return {}; }
    // Both slots of the race now hold entrants; `gewechselt`: the slot just entered held another.
    virtual void komplett(const Rennidentitaet& rennen, int slot1, int slot2, bool gewechselt) = 0;
    // The first race of the group after round `nach` in which entrant `id` has a stored result.
    virtual std::optional<Rennidentitaet> ergebnisNach(const Rennidentitaet& nach, int id) = 0;
    // A slot of the race is open again: the race is no longer complete.
    virtual void offenGeworden(const Rennidentitaet& /*rennen*/) {}
};

// One step for one decided race: `sieger` -1 enters no winner; the loser is entered when the
// bracket rules carry it on.
Folgeweitergaben SiegerEintragen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                                 const Rennidentitaet& entschieden);

// The step and the steps of every race it decides by a bye, first in, first out.
void SiegerWeitergeben(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                       const Rennidentitaet& entschieden);

// The first race of the group after the round of `nach` in which `id` has a row of `tabelle`
// (`spalte` names the entrant, "pszeiten" or "teamzeiten"), or which is decided with `id` in one of
// its places and an entrant in the other (a win without a row of his own), in the order of the race
// lists.
std::optional<Rennidentitaet> ErstesErgebnisNach(Verbindung& v, const QString& tabelle, const QString& spalte,
                                                 const Rennidentitaet& nach, int id);

// A race is locked while one of its entrants `ids` has a result in a later race of the group: he
// got there through this race, so no change to it may move him. The entrant and the first such
// race, or nothing.
std::optional<BleibendeWeitergabe> RennenGesperrt(Verbindung& v, const QString& tabelle, const QString& spalte,
                                                  const Rennidentitaet& rennen, const std::vector<int>& ids);

// The race's caption with its group, as the timing screens list it.
QString Rennbezeichnung(Verbindung& v, const Rennidentitaet& r, Strichform strich = Strichform::Gedankenstrich);

// A race that is no longer decided takes back what it carried into its next races: each slot it
// filled is open again (-1), and a race left open by that, or decided only by a bye, takes back
// its own advance in turn. An entrant who already has a result after `offen` stays where he is;
// those are returned, so that someone checks them. `sieger` of a race whose winner is taken back
// goes back to 0, as the draw leaves a race that waits for an entrant.
std::vector<BleibendeWeitergabe> WeitergabeZuruecknehmen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz,
                                                         const Rennidentitaet& offen);

// A bracket table whose complete races join its timing screen's list (`HeatEintrag`,
// `TeamRennen`): a race found in the list is refreshed, any other is read from its row and sorted
// in by its key. The list is changed in place and each change noted in the list's journal, so that a
// step that does not reach the file puts the list back as it was, and a store step around it can
// still put back what a stored advance changed.
template <class Eintrag>
class Listenbaum : public Baumtabelle {
public:
    // `liste` is the timing screen's list in `z`, of which `z.AnzahlRennen` entries count, and
    // `journal` the place of its active journal; without `aktualisieren` (the draw) it is left
    // alone. `gsort` serves only the list's sort key.
    Listenbaum(Torvidazustand& z, std::vector<Eintrag>& liste, Listenjournal<Eintrag>*& journal, bool aktualisieren,
               int gsort)
        : m_z(z), m_v(*z.BewerbVerbindung), m_liste(liste), m_journal(liste, z.AnzahlRennen, journal),
          m_aktualisieren(aktualisieren), m_gsort(gsort)
    {
        if (m_aktualisieren)
            m_anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(liste.size()));
    }
    Listenbaum(const Listenbaum&) = delete;
    Listenbaum& operator=(const Listenbaum&) = delete;

    // One decided race carried on, all its writes in one transaction; then the list and the
    // timing screen's call-backs.
    void weitergeben(int sieger, int verlierer, const Rennidentitaet& entschieden);

    // The same for a decided race that is open again; returns the advances that stay.
    std::vector<BleibendeWeitergabe> zuruecknehmen(const Rennidentitaet& offen);

    void komplett(const Rennidentitaet& r, int slot1, int slot2, bool gewechselt) final;
    void offenGeworden(const Rennidentitaet& r) final;

protected:
    virtual QString zeiterfassung() const = 0; // key of the timing screen that shows the list
    virtual bool mitGruppen() const = 0;       // the competition has groups with entrants
    // Columns of the race row, after "a.", that a new entry needs beyond group, race and course (both
    // slots among them).
    virtual QString eintragsspalten() const = 0;
    // A new entry's own fields besides its entrants; none by default.
    virtual void beschriften(Eintrag& /*e*/, const Rennidentitaet& /*r*/) {}
    // A listed race that is complete again, now with `slot1` against `slot2`; a new entry is filled so
    // from its row.
    virtual void auffrischen(Eintrag& e, const Rennidentitaet& r, int slot1, int slot2) = 0;

    Torvidazustand& m_z;
    Verbindung& m_v;

private:
    void neuerEintrag(const Rennidentitaet& r, const QString& schluessel);
    void listeUebernehmen();
    // The position of race `r` among the listed entries (its key in `schluessel`), or -1.
    int gelistet(const Rennidentitaet& r, QString& schluessel) const;

    std::vector<Eintrag>& m_liste;
    Listenjournal<Eintrag> m_journal; // undone unless the step was stored
    const bool m_aktualisieren;
    const int m_gsort;
    int m_anzahl = 0;
    bool m_geaendert = false; // entries joined or left the list
};

template <class Eintrag>
void Listenbaum<Eintrag>::weitergeben(int sieger, int verlierer, const Rennidentitaet& entschieden)
{
    {
        Transaktion t(m_v);
        SiegerWeitergeben(m_v, *this, m_z.Ausfahrenbisplatz, sieger, verlierer, entschieden);
        t.bestaetigen();
    }
    listeUebernehmen();
}

template <class Eintrag>
std::vector<BleibendeWeitergabe> Listenbaum<Eintrag>::zuruecknehmen(const Rennidentitaet& offen)
{
    std::vector<BleibendeWeitergabe> bleibend;
    {
        Transaktion t(m_v);
        bleibend = WeitergabeZuruecknehmen(m_v, *this, m_z.Ausfahrenbisplatz, offen);
        t.bestaetigen();
    }
    if (m_geaendert) // most open heats took nothing back: the list and the frames stay
        listeUebernehmen();
    else
        m_journal.behalten();
    return bleibend;
}

template <class Eintrag>
void Listenbaum<Eintrag>::listeUebernehmen()
{
    m_journal.behalten(); // stored: they stay
    Rennlistenanzeige& anzeige = m_z.ZeiterfassungAnzeige;
    if (m_aktualisieren) {
        m_z.AnzahlRennen = m_anzahl;
        if (m_geaendert && anzeige.auswahlNeuFuellen)
            anzeige.auswahlNeuFuellen();
    }
    if (m_z.AktiveMaske == zeiterfassung() && anzeige.rahmenZeigen)
        anzeige.rahmenZeigen();
}

template <class Eintrag>
void Listenbaum<Eintrag>::offenGeworden(const Rennidentitaet& r)
{
    if (!m_aktualisieren)
        return;
    QString schluessel;
    const int i = gelistet(r, schluessel);
    if (i < 0)
        return;
    const auto stelle = m_liste.begin() + i;
    Listenjournal<Eintrag>::entfernt(&m_journal, static_cast<size_t>(i), std::move(*stelle));
    m_liste.erase(stelle);
    --m_anzahl;
    m_geaendert = true;
}

template <class Eintrag>
void Listenbaum<Eintrag>::komplett(const Rennidentitaet& r, int slot1, int slot2, bool gewechselt)
{
    if (!m_aktualisieren)
        return;
    QString schluessel;
    const int i = gelistet(r, schluessel);
    if (i >= 0) {
        Listenjournal<Eintrag>::vorAenderung(&m_journal, static_cast<size_t>(i));
        Eintrag& eintrag = m_liste[static_cast<size_t>(i)];
        auffrischen(eintrag, r, slot1, slot2);
        // The new entrant has not raced it yet.
        if (gewechselt)
            eintrag.erledigt = false;
    } else
        neuerEintrag(r, schluessel);
}

template <class Eintrag>
int Listenbaum<Eintrag>::gelistet(const Rennidentitaet& r, QString& schluessel) const
{
    schluessel = Rennschluessel(r.rundederletzten, m_gsort, r.umplatz, r.rennen);
    const auto ende = m_liste.begin() + m_anzahl;
    const auto e = std::find_if(m_liste.begin(), ende, [&](const Eintrag& x) { return x.schluessel == schluessel; });
    return e == ende ? -1 : static_cast<int>(e - m_liste.begin());
}

template <class Eintrag>
void Listenbaum<Eintrag>::neuerEintrag(const Rennidentitaet& r, const QString& schluessel)
{
    const QString spalten = QStringLiteral("a.rundederletzten,a.umplatz,a.rennen,a.lauf,") + eintragsspalten();
    const QString von = QStringLiteral(" from ") + tabelle() + QStringLiteral(" a");
    const QString sql =
        mitGruppen()
            ? QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten + von
                  + QStringLiteral(" left join gruppen g on a.id_gruppe=g.id_gruppe "
                                   "where a.id_gruppe=? and a.rundederletzten=? and a.umplatz=? and a.rennen=?")
            : QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten + von + Rennbedingung;
    const Ergebnis zeilen = m_v.lesen(sql, {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    const Zeile& z = zeilen.erste();
    Eintrag e;
    RennkopfFuellen(e, z);
    e.schluessel = schluessel; // sorted by the bracket's group, which a row without groups does not name
    e.erledigt = false;
    beschriften(e, r);
    auffrischen(e, r, z[slotspalte(1)].alsInt(), z[slotspalte(2)].alsInt());

    // An entry beyond the count is stale: the new one takes its room.
    if (static_cast<size_t>(m_anzahl) < m_liste.size()) {
        const auto alt = m_liste.begin() + m_anzahl;
        Listenjournal<Eintrag>::entfernt(&m_journal, static_cast<size_t>(m_anzahl), std::move(*alt));
        m_liste.erase(alt);
    }
    // The list is in key order; equal keys keep theirs, and the new entry goes behind them.
    const auto stelle =
        std::upper_bound(m_liste.begin(), m_liste.begin() + m_anzahl, e.schluessel,
                         [](const QString& schluessel, const Eintrag& x) { return schluessel < x.schluessel; });
    const auto i = static_cast<size_t>(stelle - m_liste.begin());
    m_liste.insert(stelle, std::move(e));
    Listenjournal<Eintrag>::eingefuegt(&m_journal, i);
    ++m_anzahl;
    m_geaendert = true;
}
