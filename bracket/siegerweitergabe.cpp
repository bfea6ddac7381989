#include "bracket/siegerweitergabe.h"

#include <QStringList>
#include <optional>

namespace {

Werte schluesselwerte(const Rennidentitaet& r) { return {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen}; }

// Enters `wert` into a slot; returns the automatic winner when a bye now decides the race.
std::optional<int> eintragen(Verbindung& v, Baumtabelle& t, const Rennziel& ziel, int wert)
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
        QStringList platz;
        for (int i = 0; i < spalten.size(); ++i)
            platz << QStringLiteral("?");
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
    for (const Wert& w : schluesselwerte(r))
        werte.push_back(w);
    v.ausfuehren(
        QStringLiteral("update %1 set %2").arg(t.tabelle(), zuweisungen.join(QLatin1Char(','))) + Rennbedingung, werte);

    int slot1 = gelesen.erste()[0].alsInt();
    int slot2 = gelesen.erste()[1].alsInt();
    (ziel.slot == 1 ? slot1 : slot2) = wert;

    std::optional<int> automatisch;
    if (slot1 == PlatzLeer)
        automatisch = slot2;
    else if (slot2 == PlatzLeer)
        automatisch = slot1;
    if (automatisch) {
        Werte w{*automatisch};
        for (const Wert& s : schluesselwerte(r))
            w.push_back(s);
        v.ausfuehren(QStringLiteral("update %1 set sieger=?").arg(t.tabelle()) + Rennbedingung, w);
    }
    if (slot1 != PlatzNochOffen && slot1 != PlatzLeer && slot2 != PlatzNochOffen && slot2 != PlatzLeer)
        t.komplett(r, slot1, slot2);
    return automatisch;
}

} // namespace

Folgeweitergaben SiegerEintragen(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                                 const Rennidentitaet& entschieden)
{
    const Weiterleitungsziele ziele = Routing(entschieden, ausfahrenbisplatz);
    Folgeweitergaben folge;
    if (sieger != PlatzNochOffen) {
        if (const auto w = eintragen(v, t, ziele.sieger, sieger)) {
            const Rennidentitaet& r = ziele.sieger.rennen;
            folge.vorhanden1 = true;
            folge.id1 = *w;
            folge.rundederletzten1 = r.rundederletzten;
            folge.umplatz1 = r.umplatz;
            folge.rennen1 = r.rennen;
        }
    }
    if (ziele.verlierer) {
        if (const auto w = eintragen(v, t, *ziele.verlierer, verlierer)) {
            const Rennidentitaet& r = ziele.verlierer->rennen;
            folge.vorhanden2 = true;
            folge.id2 = *w;
            folge.rundederletzten2 = r.rundederletzten;
            folge.umplatz2 = r.umplatz;
            folge.rennen2 = r.rennen;
        }
    }
    return folge;
}

void SiegerWeitergeben(Verbindung& v, Baumtabelle& t, int ausfahrenbisplatz, int sieger, int verlierer,
                       const Rennidentitaet& entschieden)
{
    // Grows as the cascade needs; every entry names a smaller round, so it ends.
    std::vector<Weitergabe> arbeitsliste;
    const auto anhaengen = [&](const Folgeweitergaben& f) {
        if (f.vorhanden1)
            arbeitsliste.push_back({f.id1, f.rundederletzten1, f.umplatz1, f.rennen1});
        if (f.vorhanden2)
            arbeitsliste.push_back({f.id2, f.rundederletzten2, f.umplatz2, f.rennen2});
    };
    anhaengen(SiegerEintragen(v, t, ausfahrenbisplatz, sieger, verlierer, entschieden));
    for (size_t i = 0; i < arbeitsliste.size(); ++i) {
        const Weitergabe w = arbeitsliste[i]; // a copy: appending may move the list
        anhaengen(SiegerEintragen(v, t, ausfahrenbisplatz, w.id, PlatzLeer,
                                  {entschieden.id_gruppe, w.rundederletzten, w.umplatz, w.rennen}));
    }
}
