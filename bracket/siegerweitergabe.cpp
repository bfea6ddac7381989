#include "bracket/siegerweitergabe.h"

#include <QStringList>
#include <optional>

namespace {

Werte schluesselwerte(const Rennidentitaet& r) { return {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen}; }

// `werte` followed by the race's key, for a statement ending in Rennbedingung.
Werte mitSchluessel(Werte werte, const Rennidentitaet& r)
{
    const Werte schluessel = schluesselwerte(r);
    werte.insert(werte.end(), schluessel.begin(), schluessel.end());
    return werte;
}

// Enters `wert` into a slot; returns the automatic winner, to be carried on, when a bye now
// decides the race.
std::optional<Weitergabe> eintragen(Verbindung& v, Baumtabelle& t, const Rennziel& ziel, int wert)
{
    const Rennidentitaet& r = ziel.rennen;
    const Ergebnis gelesen = v.lesen(
        QStringLiteral("select %1,%2 from %3").arg(t.slotspalte(1), t.slotspalte(2), t.tabelle()) + Rennbedingung,
        schluesselwerte(r));
    const auto weitere = t.mitschreiben(ziel.slot, wert);

    if (gelesen.leer()) {
        // A new row: the other slot is not known yet, so nothing is decided.
        QStringList spalten{"id_gruppe", "rundederletzten", "umplatz",      "rennen",
                            "lauf",      t.slotspalte(1),   t.slotspalte(2)};
        Werte werte = schluesselwerte(r);
        werte.push_back(t.neuerLauf());
        werte.push_back(ziel.slot == 1 ? wert : PlatzNochOffen);
        werte.push_back(ziel.slot == 1 ? PlatzNochOffen : wert);
        for (const auto& [spalte, id] : weitere) {
            spalten << spalte;
            werte.push_back(id);
        }
        const QStringList platz(spalten.size(), QStringLiteral("?"));
        v.ausfuehren(QStringLiteral("insert into %1 (%2) values(%3)")
                         .arg(t.tabelle(), spalten.join(QLatin1Char(',')), platz.join(QLatin1Char(','))),
                     werte);
        return std::nullopt;
    }

    QStringList zuweisungen{t.slotspalte(ziel.slot) + QStringLiteral("=?")};
    Werte werte{wert};
    for (const auto& [spalte, id] : weitere) {
        zuweisungen << spalte + QStringLiteral("=?");
        werte.push_back(id);
    }
    v.ausfuehren(QStringLiteral("update %1 set %2").arg(t.tabelle(), zuweisungen.join(QLatin1Char(',')))
                     + Rennbedingung,
                 mitSchluessel(std::move(werte), r));

    int slot1 = gelesen.erste()[0].alsInt();
    int slot2 = gelesen.erste()[1].alsInt();
    const bool gewechselt = (ziel.slot == 1 ? slot1 : slot2) != wert;
    (ziel.slot == 1 ? slot1 : slot2) = wert;

    // A bye decides the race for whatever the other slot holds, an entrant, a bye or nobody yet.
    if (slot1 == PlatzLeer || slot2 == PlatzLeer) {
        const int automatisch = slot1 == PlatzLeer ? slot2 : slot1;
        v.ausfuehren(QStringLiteral("update %1 set sieger=?").arg(t.tabelle()) + Rennbedingung,
                     mitSchluessel({automatisch}, r));
        return Weitergabe{automatisch, r.rundederletzten, r.umplatz, r.rennen};
    }
    if (slot1 != PlatzNochOffen && slot2 != PlatzNochOffen)
        t.komplett(r, slot1, slot2, gewechselt);
    return std::nullopt;
}

} // namespace

Folgeweitergaben SiegerEintragen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                                 const Rennidentitaet& entschieden)
{
    const Weiterleitungsziele ziele = Routing(entschieden, ausfahrenbisplatz);
    Folgeweitergaben folge;
    if (sieger != PlatzNochOffen)
        folge.ausSieger = eintragen(v, t, ziele.sieger, sieger);
    if (ziele.verlierer)
        folge.ausVerlierer = eintragen(v, t, *ziele.verlierer, verlierer);
    return folge;
}

void SiegerWeitergeben(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                       const Rennidentitaet& entschieden)
{
    // Grows as the cascade needs; every entry names a smaller round, so it ends.
    std::vector<Weitergabe> arbeitsliste;
    const auto anhaengen = [&](const Folgeweitergaben& f) {
        for (const std::optional<Weitergabe>& w : {f.ausSieger, f.ausVerlierer})
            if (w)
                arbeitsliste.push_back(*w);
    };
    anhaengen(SiegerEintragen(v, t, ausfahrenbisplatz, sieger, verlierer, entschieden));
    for (size_t i = 0; i < arbeitsliste.size(); ++i) {
        const Weitergabe w = arbeitsliste[i]; // a copy: appending may move the list
        anhaengen(SiegerEintragen(v, t, ausfahrenbisplatz, w.id, PlatzLeer,
                                  {entschieden.id_gruppe, w.rundederletzten, w.umplatz, w.rennen}));
    }
}

namespace {

// The bracket table beside a table of results, with its slot columns.
struct Baumspalten {
    QString tabelle, slot1, slot2;
};

std::optional<Baumspalten> baumZu(const QString& ergebnistabelle)
{
    if (ergebnistabelle == u"pszeiten")
        return Baumspalten{QStringLiteral("psheats"), QStringLiteral("id_teilnehmer1"),
                           QStringLiteral("id_teilnehmer2")};
    if (ergebnistabelle == u"teamzeiten")
        return Baumspalten{QStringLiteral("teamaufstellung"), QStringLiteral("id_team1"), QStringLiteral("id_team2")};
    return std::nullopt;
}

} // namespace

std::optional<Rennidentitaet> ErstesErgebnisNach(Verbindung& v, const QString& tabelle, const QString& spalte,
                                                 const Rennidentitaet& nach, int id)
{
    QString sql = QStringLiteral("select rundederletzten,umplatz,rennen from %1 where id_gruppe=? and "
                                 "rundederletzten<? and %2=?")
                      .arg(tabelle, spalte);
    Werte werte{nach.id_gruppe, nach.rundederletzten, id};
    // A race decided between two entrants counts as a result of both, also of one without a row of
    // his own: in timing mode "D" the opponent's "Dis" alone decides it. A race decided by a bye
    // was not raced and counts for nobody.
    if (const auto baum = baumZu(tabelle)) {
        sql += QStringLiteral(" union select rundederletzten,umplatz,rennen from %1 where id_gruppe=? and "
                              "rundederletzten<? and sieger<>0 and %2>0 and %3>0 and (%2=? or %3=?)")
                   .arg(baum->tabelle, baum->slot1, baum->slot2);
        werte.insert(werte.end(), {nach.id_gruppe, nach.rundederletzten, id, id});
    }
    const Ergebnis e = v.lesen(sql + QStringLiteral(" order by 1 desc,2 desc,3 limit 1"), werte);
    if (e.leer())
        return std::nullopt;
    const Zeile& z = e.erste();
    return Rennidentitaet{nach.id_gruppe, z[0].alsInt(), z[1].alsInt(), z[2].alsInt()};
}

std::optional<BleibendeWeitergabe> RennenGesperrt(Verbindung& v, const QString& tabelle, const QString& spalte,
                                                  const Rennidentitaet& rennen, const std::vector<int>& ids)
{
    std::optional<BleibendeWeitergabe> sperre;
    for (const int id : ids) {
        if (id <= 0)
            continue;
        const auto spaeter = ErstesErgebnisNach(v, tabelle, spalte, rennen, id);
        // The race the lists show first names the lock.
        if (spaeter
            && (!sperre
                || Rennschluessel(spaeter->rundederletzten, 0, spaeter->umplatz, spaeter->rennen) < Rennschluessel(
                       sperre->rennen.rundederletzten, 0, sperre->rennen.umplatz, sperre->rennen.rennen)))
            sperre = BleibendeWeitergabe{id, *spaeter};
    }
    return sperre;
}

QString Rennbezeichnung(Verbindung& v, const Rennidentitaet& r, Strichform strich)
{
    const Wert name = v.wert(QStringLiteral("select gruppenname from gruppen where id_gruppe=?"), {r.id_gruppe});
    return Heatbezeichnung(Gruppenpraefix(name.istNull() ? QString() : name.alsText()), r.rundederletzten, r.umplatz,
                           r.rennen, strich);
}

std::vector<BleibendeWeitergabe> WeitergabeZuruecknehmen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz,
                                                         const Rennidentitaet& offen)
{
    const QString zeilensql =
        QStringLiteral("select %1,%2,sieger from %3").arg(t.slotspalte(1), t.slotspalte(2), t.tabelle())
        + Rennbedingung;
    std::vector<BleibendeWeitergabe> bleibend;
    // Grows as the cascade needs; every entry names a smaller round, so it ends.
    std::vector<Rennidentitaet> arbeitsliste{offen};
    for (size_t i = 0; i < arbeitsliste.size(); ++i) {
        const Rennidentitaet r = arbeitsliste[i]; // a copy: appending may move the list
        const Ergebnis eigen = v.lesen(zeilensql, schluesselwerte(r));
        if (eigen.leer())
            continue;
        // A race with a bye hands the bye on as its loser, decided or not: that slot stays.
        const bool freilos = eigen.erste()[0].alsInt() == PlatzLeer || eigen.erste()[1].alsInt() == PlatzLeer;
        const Weiterleitungsziele ziele = Routing(r, ausfahrenbisplatz);
        bool siegerBleibt = false;
        for (const std::optional<Rennziel>& ziel : {std::optional<Rennziel>(ziele.sieger), ziele.verlierer}) {
            if (!ziel || (freilos && ziel != ziele.sieger))
                continue;
            const Ergebnis zeile = v.lesen(zeilensql, schluesselwerte(ziel->rennen));
            if (zeile.leer())
                continue;
            const int wert = zeile.erste()[ziel->slot - 1].alsInt();
            if (wert == PlatzNochOffen)
                continue;
            if (wert > 0) {
                if (const auto weiter = t.ergebnisNach(r, wert)) {
                    bleibend.push_back({wert, *weiter});
                    siegerBleibt = siegerBleibt || ziel == ziele.sieger;
                    continue;
                }
            }
            v.ausfuehren(QStringLiteral("update %1 set %2=?").arg(t.tabelle(), t.slotspalte(ziel->slot))
                             + Rennbedingung,
                         mitSchluessel({PlatzNochOffen}, ziel->rennen));
            t.offenGeworden(ziel->rennen);
            arbeitsliste.push_back(ziel->rennen);
        }
        if (!siegerBleibt && eigen.erste()[2].alsInt() != 0)
            v.ausfuehren(QStringLiteral("update %1 set sieger=0").arg(t.tabelle()) + Rennbedingung, schluesselwerte(r));
    }
    return bleibend;
}
