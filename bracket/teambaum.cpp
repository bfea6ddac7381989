/*
 * Fits the shared bracket engine Listenbaum to team events, where a slot holds a team and up to
 * five of its racers. The overrides supply table names, column names and list entries. Because a
 * slot can change its team while the old racers still stand in it, gruppeNachziehen brings the
 * racers back in line after each change. The two functions at the end that change the bracket
 * create a TeamBaum for a single call and run the engine step and this repair in one transaction;
 * TeamRennenGesperrt only reads.
 */
#include "bracket/teambaum.h"

#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// Start-number scheme "manuelle Vorgabe": the members race in the pairs of their given order.
inline constexpr int SchemaManuell = 6;
// Tied to the columns id_teilnehmer11 to 15 and 21 to 25 of teamaufstellung and to the racer
// arrays of TeamRennen; a change here needs both to follow.
inline constexpr int Paare = 5;

class TeamBaum : public Listenbaum<TeamRennen> {
public:
    TeamBaum(Torvidazustand& z, bool liste, int gsort) : Listenbaum(z, z.Rennliste, z.RennlistenJournal, liste, gsort)
    {
    }

    QString tabelle() const override { return QStringLiteral("teamaufstellung"); }
    QString slotspalte(int slot) const override { return QStringLiteral("id_team%1").arg(slot); }
    QString neuerLauf() const override { return QStringLiteral("r"); }

    std::optional<Rennidentitaet> ergebnisNach(const Rennidentitaet& nach, int team) override
    {
        return ErstesErgebnisNach(m_v, QStringLiteral("teamzeiten"), QStringLiteral("id_team"), nach, team);
    }

    QString teamname(int team)
    {
        QString name, nr;
        teamLesen(team, name, nr);
        return name;
    }

    // Gives the racer columns that belong to a team entered in a slot. Only the manual scheme
    // fixes a line-up in advance; for other schemes and for an empty slot the list is empty.
    std::vector<std::pair<QString, int>> mitschreiben(int slot, int team) override
    {
        std::vector<std::pair<QString, int>> spalten;
        if (m_z.Startnummernvergabe != SchemaManuell || team <= 0)
            return spalten;
        // A row has five pairs; members beyond them have no place in it.
        const Ergebnis mitglieder = m_v.lesen(
            QStringLiteral("select id_teilnehmer from teilnehmer where id_team=? order by nr_im_team,id_teilnehmer"),
            {team});
        // Slot 2 and k 3 name the column id_teilnehmer23, filled from row 2 of the result. A team
        // of three yields three columns and says nothing about the fourth and fifth.
        for (int k = 1; k <= std::min(mitglieder.anzahl(), Paare); ++k)
            spalten.emplace_back(QStringLiteral("id_teilnehmer%1%2").arg(slot).arg(k), mitglieder[k - 1][0].alsInt());
        return spalten;
    }

protected:
    QString zeiterfassung() const override { return QStringLiteral("TeamZeiterfassung"); }
    bool mitGruppen() const override { return m_z.AnzahlGruppenMitTeams > 0; }

    // The names carry the alias a. Queries here that read the table without an alias strip it
    // again, which works because "a." occurs nowhere else in the text.
    QString eintragsspalten() const override
    {
        QStringList spalten;
        for (int t = 1; t <= 2; ++t) {
            spalten << QStringLiteral("a.id_team%1").arg(t);
            for (int k = 1; k <= Paare; ++k)
                spalten << QStringLiteral("a.id_teilnehmer%1%2").arg(t).arg(k);
        }
        return spalten.join(QLatin1Char(','));
    }

    void beschriften(TeamRennen& e, const Rennidentitaet& r) override
    {
        // The team timing screen lists its races with a plain hyphen, as when it loads them.
        e.bezeichnung =
            Heatbezeichnung(e.gruppenpraefix, r.rundederletzten, r.umplatz, r.rennen, Strichform::Bindestrich);
    }

    void auffrischen(TeamRennen& e, const Rennidentitaet& r, int a, int b) override
    {
        // A race whose teams changed takes the new teams' racers (`erledigt` goes in the shared step).
        e.id_team1 = a;
        e.id_team2 = b;
        // Must come after both ids are set, since names and start numbers are looked up through
        // e.id_team1 and e.id_team2.
        laeuferUebernehmen(e, r);
    }

public:
    // The racers of a race follow its teams: a slot whose racers are not all of its team gets that
    // team's line-up (start-number scheme "manuelle Vorgabe") or loses the racers that are not of
    // it. A slot whose racers hold a result in the race keeps them; the other slot follows anyway.
    void laeuferNachziehen(const Rennidentitaet& r)
    {
        // The values stand in the order in which Rennbedingung takes them; each query on a single
        // race relies on it.
        const Werte schluessel{r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen};
        const Ergebnis zeilen = m_v.lesen(QStringLiteral("select ") + eintragsspalten().remove(QStringLiteral("a."))
                                              + QStringLiteral(" from teamaufstellung") + Rennbedingung,
                                          schluessel);
        if (zeilen.leer())
            return;
        const Zeile& zeile = zeilen.erste();
        for (int slot = 1; slot <= 2; ++slot) {
            const int team = zeile[QStringLiteral("id_team%1").arg(slot)].alsInt();
            Laeufer ist{};
            for (int k = 1; k <= Paare; ++k)
                ist[k - 1] = zeile[QStringLiteral("id_teilnehmer%1%2").arg(slot).arg(k)].alsInt();
            const Laeufer soll = laeuferFuer(team, ist);
            // The comparison comes first, so a slot that already fits costs no query on results.
            // The result check looks at the racers now in the row, because they are the ones an
            // update would remove.
            if (soll == ist || hatErgebnis(schluessel, ist))
                continue;
            QStringList spalten;
            Werte werte;
            for (int k = 1; k <= Paare; ++k) {
                spalten << QStringLiteral("id_teilnehmer%1%2=?").arg(slot).arg(k);
                werte.push_back(soll[k - 1]);
            }
            // The racers fill the placeholders of the set part, so the key has to follow them for
            // the where part.
            werte.insert(werte.end(), schluessel.begin(), schluessel.end());
            m_v.ausfuehren(
                QStringLiteral("update teamaufstellung set ") + spalten.join(QLatin1Char(',')) + Rennbedingung, werte);
        }
    }

    // The same for every race of the group that holds a racer not of its slot's team.
    void gruppeNachziehen(int gruppe)
    {
        // Ten conditions, one per racer column, joined by "or". For slot 1 and k 2 the test is
        // that id_teilnehmer12 is not 0 and no row of teilnehmer has that id together with the
        // team in id_team1. Empty places never match.
        QStringList fremd;
        for (int slot = 1; slot <= 2; ++slot)
            for (int k = 1; k <= Paare; ++k)
                fremd << QStringLiteral("(a.id_teilnehmer%1%2<>0 and not exists(select 1 from teilnehmer t where "
                                        "t.id_teilnehmer=a.id_teilnehmer%1%2 and t.id_team=a.id_team%1))")
                             .arg(slot)
                             .arg(k);
        const Ergebnis zeilen = m_v.lesen(
            QStringLiteral("select a.rundederletzten,a.umplatz,a.rennen from teamaufstellung a where a.id_gruppe=? "
                           "and (")
                + fremd.join(QStringLiteral(" or ")) + QLatin1Char(')'),
            {gruppe});
        // The query only narrows the work; laeuferNachziehen decides anew for each slot. A race
        // kept because of a result is therefore found on every call and left unchanged.
        for (const Zeile& z : zeilen)
            laeuferNachziehen({gruppe, z[0].alsInt(), z[1].alsInt(), z[2].alsInt()});
    }

private:
    using Laeufer = std::array<int, Paare>;

    // One of the racers has a row in the race.
    bool hatErgebnis(const Werte& schluessel, const Laeufer& laeufer)
    {
        // Empty places are skipped, so a slot without racers counts as having no result and may be
        // rewritten.
        for (const int id : laeufer) {
            if (id == 0)
                continue;
            // A fresh copy for each racer, because the id must be the fifth and last value of the
            // query.
            Werte w = schluessel;
            w.push_back(id);
            if (m_v.wert(QStringLiteral("select count(*) from teamzeiten") + Rennbedingung
                             + QStringLiteral(" and id_teilnehmer=?"),
                         w)
                    .alsInt()
                > 0)
                return true;
        }
        return false;
    }

    // Computes the racers a slot should have without writing them. With {11, 99, 0, 0, 0} and 99
    // from another team, the result is {11, 0, 0, 0, 0}; in the manual scheme the full line-up
    // replaces it, for example {11, 12, 13, 0, 0}. If no racer is foreign the slot comes back
    // unchanged, so an empty slot is not filled here.
    Laeufer laeuferFuer(int team, const Laeufer& ist)
    {
        Laeufer soll = ist;
        bool fremd = false;
        // With no team in the slot every racer counts as foreign, without a query.
        for (int& id : soll)
            if (id != 0
                && (team <= 0
                    || m_v.wert(QStringLiteral("select count(*) from teilnehmer where id_teilnehmer=? and "
                                               "id_team=?"),
                                {id, team})
                               .alsInt()
                           == 0)) {
                id = 0;
                fremd = true;
            }
        if (!fremd || team <= 0 || m_z.Startnummernvergabe != SchemaManuell)
            return soll;
        // Cleared first so that a team with fewer than five members leaves zeros behind.
        // mitschreiben returns at most five entries, which keeps k inside the array.
        soll = {};
        int k = 0;
        for (const auto& [spalte, id] : mitschreiben(1, team)) // the line-up; the slot names only columns
            soll[static_cast<size_t>(k++)] = id;
        return soll;
    }

    // Racers of a listed race from its row, once they follow its teams; names and start numbers.
    void laeuferUebernehmen(TeamRennen& e, const Rennidentitaet& r)
    {
        // Repairs the row first and reads it afterwards, so the list shows what is stored,
        // including racers kept because of a result. The race must already have its row, as the
        // first one is taken without asking.
        laeuferNachziehen(r);
        const Zeile zeile = m_v.lesen(QStringLiteral("select ") + eintragsspalten().remove(QStringLiteral("a."))
                                          + QStringLiteral(" from teamaufstellung") + Rennbedingung,
                                      {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen})
                                .erste();
        for (int k = 1; k <= Paare; ++k) {
            e.id_teilnehmer1[k - 1] = zeile[QStringLiteral("id_teilnehmer1%1").arg(k)].alsInt();
            e.id_teilnehmer2[k - 1] = zeile[QStringLiteral("id_teilnehmer2%1").arg(k)].alsInt();
        }
        teamLesen(e.id_team1, e.teamname1, e.teamnr1);
        teamLesen(e.id_team2, e.teamname2, e.teamnr2);
        for (int k = 0; k < Paare; ++k) {
            // The lookup needs racer and team to match: a racer kept from another team shows an
            // empty start number, while an empty place shows "0".
            e.startnr1[k] = startnrLesen(e.id_team1, e.id_teilnehmer1[k]);
            e.startnr2[k] = startnrLesen(e.id_team2, e.id_teilnehmer2[k]);
        }
    }

    void teamLesen(int id, QString& name, QString& nr)
    {
        const Ergebnis zeilen = m_v.lesen(QStringLiteral("select teamname,teamnr from teams where id_team=?"), {id});
        // An id without a team, such as 0 for an open slot, gives empty texts, which also clears
        // what the entry showed before.
        name = zeilen.leer() ? QString() : zeilen.erste()["teamname"].alsText();
        nr = zeilen.leer() ? QString() : zeilen.erste()["teamnr"].alsText();
    }

    QString startnrLesen(int team, int teilnehmer)
    {
        if (teilnehmer == 0)
            return QStringLiteral("0");
        const Ergebnis zeilen = m_v.lesen(
            QStringLiteral("select startnr from teilnehmer where id_team=? and id_teilnehmer=?"), {team, teilnehmer});
        return zeilen.leer() ? QString() : zeilen.erste()[0].alsText();
    }
};

} // namespace

// Returns an empty text when nothing stayed behind, otherwise a message with one line for each
// team that remains in a later race.
QString TeamWeitergabeZuruecknehmen(Torvidazustand& z, int id_gruppe, int gsort, int rundederletzten, int umplatz,
                                    int rennen)
{
    TeamBaum baum(z, true, gsort);
    const Rennidentitaet offen{id_gruppe, rundederletzten, umplatz, rennen};
    std::vector<BleibendeWeitergabe> bleibend;
    {
        Transaktion t(*z.BewerbVerbindung);
        // Has to come before the repair: only once the teams are taken out do their racers count
        // as foreign to the slot. The block ends the transaction before the texts are built.
        bleibend = baum.zuruecknehmen(offen);
        baum.gruppeNachziehen(id_gruppe);
        t.bestaetigen();
    }
    // The team timing screen lists its races with a plain hyphen.
    QStringList zeilen;
    for (const BleibendeWeitergabe& b : bleibend) {
        const QString weiter = Rennbezeichnung(*z.BewerbVerbindung, b.rennen, Strichform::Bindestrich);
        // Both values go into one arg call, so "%2" is filled in at both places and a team name
        // that itself contains "%2" stays as written.
        zeilen << QStringLiteral("Team \"%1\" hat schon ein Ergebnis in \"%2\" und bleibt dort eingetragen. Bitte "
                                 "\"%2\" prüfen.")
                      .arg(baum.teamname(b.id), weiter);
    }
    if (zeilen.isEmpty())
        return {};
    return QStringLiteral("Das Rennen \"%1\" ist nicht mehr entschieden.\n\n")
               .arg(Rennbezeichnung(*z.BewerbVerbindung, offen, Strichform::Bindestrich))
           + zeilen.join(QLatin1Char('\n'));
}

void TeamSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                           int gsort, int rundederletzten, int umplatz, int rennen)
{
    TeamBaum baum(z, listeAktualisieren, gsort);
    // The draw calls this once per team while its own transaction is open on the same connection,
    // so Transaktion has to work nested; the draw's outer commit comes last.
    Transaktion t(*z.BewerbVerbindung);
    baum.weitergeben(sieger, verlierer, {id_gruppe, rundederletzten, umplatz, rennen});
    // Covers the whole group, so it need not know which races the engine changed.
    baum.gruppeNachziehen(id_gruppe);
    t.bestaetigen();
}

QString TeamRennenGesperrt(Verbindung& v, const Rennidentitaet& rennen, int team1, int team2)
{
    const auto sperre =
        RennenGesperrt(v, QStringLiteral("teamzeiten"), QStringLiteral("id_team"), rennen, {team1, team2});
    // An empty text means that the race may still be changed.
    if (!sperre)
        return {};
    // The value is null if the team is no longer in teams; the message then appears with an empty
    // name.
    const Wert name = v.wert(QStringLiteral("select teamname from teams where id_team=?"), {sperre->id});
    return QStringLiteral("Das Rennen \"%1\" kann nicht mehr geändert werden: Team \"%2\" hat schon ein Ergebnis "
                          "in \"%3\" – dort zuerst löschen.")
        .arg(Rennbezeichnung(v, rennen, Strichform::Bindestrich), name.istNull() ? QString() : name.alsText(),
             Rennbezeichnung(v, sperre->rennen, Strichform::Bindestrich));
}
