#include "bracket/teambaum.h"

#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"

#include <algorithm>

namespace {

const QString Bedingung = QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");

// Start-number scheme "manuelle Vorgabe": the members race in the pairs of their given order.
inline constexpr int SchemaManuell = 6;
inline constexpr int Paare = 5;

class TeamBaum : public Baumtabelle {
public:
    TeamBaum(Torvidazustand& z, Verbindung& v, bool liste, int gsort) : m_z(z), m_v(v), m_liste(liste), m_gsort(gsort)
    {
        if (m_liste) {
            rennen = z.Rennliste;
            anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(rennen.size()));
        }
    }

    QString tabelle() const override { return QStringLiteral("teamaufstellung"); }
    QString slotspalte(int slot) const override { return QStringLiteral("id_team%1").arg(slot); }
    QString neuerLauf() const override { return QStringLiteral("r"); }

    std::vector<std::pair<QString, int>> mitschreiben(int slot, int team) override
    {
        std::vector<std::pair<QString, int>> spalten;
        if (m_z.Startnummernvergabe != SchemaManuell || team <= 0)
            return spalten;
        // A row has five pairs; members beyond them have no place in it.
        const Ergebnis mitglieder = m_v.lesen(
            QStringLiteral("select id_teilnehmer from teilnehmer where id_team=? order by nr_im_team,id_teilnehmer"),
            {team});
        for (int k = 1; k <= std::min(mitglieder.anzahl(), Paare); ++k)
            spalten.emplace_back(QStringLiteral("id_teilnehmer%1%2").arg(slot).arg(k), mitglieder[k - 1][0].alsInt());
        return spalten;
    }

    void komplett(const Rennidentitaet& r, int a, int b) override
    {
        if (!m_liste)
            return;
        const QString schluessel = Rennschluessel(r.rundederletzten, m_gsort, r.umplatz, r.rennen);
        for (int i = 0; i < anzahl; ++i) {
            TeamRennen& e = rennen[static_cast<size_t>(i)];
            if (e.schluessel == schluessel) {
                // Only the teams are refreshed; the racers stay as they were listed.
                e.id_team1 = a;
                e.id_team2 = b;
                teamLesen(a, e.teamname1, e.teamnr1);
                teamLesen(b, e.teamname2, e.teamnr2);
                return;
            }
        }
        neuerEintrag(r, schluessel);
    }

    std::vector<TeamRennen> rennen; // working copy of the list
    int anzahl = 0;
    bool angehaengt = false;

private:
    void teamLesen(int id, QString& name, QString& nr)
    {
        const Ergebnis zeilen = m_v.lesen(QStringLiteral("select teamname,teamnr from teams where id_team=?"), {id});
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

    void neuerEintrag(const Rennidentitaet& r, const QString& schluessel)
    {
        QString spalten = QStringLiteral("a.rundederletzten,a.umplatz,a.rennen,a.lauf");
        for (int t = 1; t <= 2; ++t) {
            spalten += QStringLiteral(",a.id_team%1").arg(t);
            for (int k = 1; k <= Paare; ++k)
                spalten += QStringLiteral(",a.id_teilnehmer%1%2").arg(t).arg(k);
        }
        const QString sql =
            m_z.AnzahlGruppenMitTeams > 0
                ? QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten
                      + QStringLiteral(" from teamaufstellung a left join gruppen g on a.id_gruppe=g.id_gruppe "
                                       "where a.id_gruppe=? and a.rundederletzten=? and a.umplatz=? and a.rennen=?")
                : QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten
                      + QStringLiteral(" from teamaufstellung a") + Bedingung;
        const Ergebnis zeilen = m_v.lesen(sql, {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
        const Zeile& z = zeilen.erste();
        TeamRennen e;
        e.schluessel = schluessel;
        e.id_gruppe = z["id_gruppe"].alsInt();
        e.gsort = z["gsort"].alsInt();
        e.rundederletzten = z["rundederletzten"].alsInt();
        e.umplatz = z["umplatz"].alsInt();
        e.rennen = z["rennen"].alsInt();
        e.lauf = z["lauf"].alsText();
        e.gruppenpraefix = Gruppenpraefix(z["gruppenname"].alsText());
        e.bezeichnung = Heatbezeichnung(e.gruppenpraefix, e.rundederletzten, e.umplatz, e.rennen);
        e.id_team1 = z["id_team1"].alsInt();
        e.id_team2 = z["id_team2"].alsInt();
        for (int k = 1; k <= Paare; ++k) {
            e.id_teilnehmer1[k - 1] = z[QStringLiteral("id_teilnehmer1%1").arg(k)].alsInt();
            e.id_teilnehmer2[k - 1] = z[QStringLiteral("id_teilnehmer2%1").arg(k)].alsInt();
        }
        teamLesen(e.id_team1, e.teamname1, e.teamnr1);
        teamLesen(e.id_team2, e.teamname2, e.teamnr2);
        for (int k = 0; k < Paare; ++k) {
            e.startnr1[k] = startnrLesen(e.id_team1, e.id_teilnehmer1[k]);
            e.startnr2[k] = startnrLesen(e.id_team2, e.id_teilnehmer2[k]);
        }
        e.erledigt = false;

        if (static_cast<size_t>(anzahl) < rennen.size())
            rennen[static_cast<size_t>(anzahl)] = std::move(e);
        else
            rennen.push_back(std::move(e));
        ++anzahl;
        std::stable_sort(rennen.begin(), rennen.begin() + anzahl,
                         [](const TeamRennen& x, const TeamRennen& y) { return x.schluessel < y.schluessel; });
        angehaengt = true;
    }

    Torvidazustand& m_z;
    Verbindung& m_v;
    bool m_liste;
    int m_gsort;
};

} // namespace

void TeamSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                           int gsort, int rundederletzten, int umplatz, int rennen)
{
    Verbindung& v = *z.BewerbVerbindung;
    TeamBaum baum(z, v, listeAktualisieren, gsort);
    {
        Transaktion t(v);
        SiegerWeitergeben(v, baum, z.Ausfahrenbisplatz, sieger, verlierer,
                          {id_gruppe, rundederletzten, umplatz, rennen});
        t.bestaetigen();
    }
    if (listeAktualisieren) {
        z.Rennliste = std::move(baum.rennen);
        z.AnzahlRennen = baum.anzahl;
        if (baum.angehaengt && z.ZeiterfassungAnzeige.auswahlNeuFuellen)
            z.ZeiterfassungAnzeige.auswahlNeuFuellen();
    }
    if (z.AktiveMaske == u"TeamZeiterfassung" && z.ZeiterfassungAnzeige.rahmenZeigen)
        z.ZeiterfassungAnzeige.rahmenZeigen();
}
