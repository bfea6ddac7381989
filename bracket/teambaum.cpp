#include "bracket/teambaum.h"

#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"

#include <QStringList>
#include <algorithm>

namespace {

// Start-number scheme "manuelle Vorgabe": the members race in the pairs of their given order.
inline constexpr int SchemaManuell = 6;
inline constexpr int Paare = 5;

class TeamBaum : public Listenbaum<TeamRennen> {
public:
    TeamBaum(Torvidazustand& z, bool liste, int gsort) : Listenbaum(z, z.Rennliste, liste, gsort) {}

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

protected:
    QString zeiterfassung() const override { return QStringLiteral("TeamZeiterfassung"); }
    bool mitGruppen() const override { return m_z.AnzahlGruppenMitTeams > 0; }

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

    void fuellen(TeamRennen& e, const Zeile& zeile, const Rennidentitaet& /*r*/) override
    {
        e.id_team1 = zeile["id_team1"].alsInt();
        e.id_team2 = zeile["id_team2"].alsInt();
        for (int k = 1; k <= Paare; ++k) {
            e.id_teilnehmer1[k - 1] = zeile[QStringLiteral("id_teilnehmer1%1").arg(k)].alsInt();
            e.id_teilnehmer2[k - 1] = zeile[QStringLiteral("id_teilnehmer2%1").arg(k)].alsInt();
        }
        teamLesen(e.id_team1, e.teamname1, e.teamnr1);
        teamLesen(e.id_team2, e.teamname2, e.teamnr2);
        for (int k = 0; k < Paare; ++k) {
            e.startnr1[k] = startnrLesen(e.id_team1, e.id_teilnehmer1[k]);
            e.startnr2[k] = startnrLesen(e.id_team2, e.id_teilnehmer2[k]);
        }
    }

    void auffrischen(TeamRennen& e, const Rennidentitaet& /*r*/, int a, int b) override
    {
        // Only the teams are refreshed; the racers stay as they were listed.
        e.id_team1 = a;
        e.id_team2 = b;
        teamLesen(a, e.teamname1, e.teamnr1);
        teamLesen(b, e.teamname2, e.teamnr2);
    }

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
};

} // namespace

QString TeamWeitergabeZuruecknehmen(Torvidazustand& z, int id_gruppe, int gsort, int rundederletzten, int umplatz,
                                    int rennen)
{
    TeamBaum baum(z, true, gsort);
    const Rennidentitaet offen{id_gruppe, rundederletzten, umplatz, rennen};
    // The team timing screen lists its races with a plain hyphen.
    QStringList zeilen;
    for (const BleibendeWeitergabe& b : baum.zuruecknehmen(offen)) {
        const QString weiter = Rennbezeichnung(*z.BewerbVerbindung, b.rennen, Strichform::Bindestrich);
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
    TeamBaum(z, listeAktualisieren, gsort)
        .weitergeben(sieger, verlierer, {id_gruppe, rundederletzten, umplatz, rennen});
}
