#include "timing_ps/heatstand.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "bracket/psbaum.h"
#include "bracket/siegerweitergabe.h"
#include "platform/datenbank.h"

#include <cmath>

PSLaufzeile PSLaufLesen(Verbindung& v, bool kandarel, const HeatEintrag& heat, int id_teilnehmer, int durchgang)
{
    PSLaufzeile l;
    if (kandarel) {
        for (const Zeile& r : v.lesen(QStringLiteral("select ergcode,netto from tblZeit where teilnehmer=? and "
                                                     "disziplin=3 and durchgang=?"),
                                      {id_teilnehmer, durchgang})) {
            l.vorhanden = true;
            l.ergcode = r["ergcode"].alsInt();
            l.zeit = l.ergcode != 0 ? 0 : KandarelHundertstel(r["netto"]) / 100.0;
        }
        return l;
    }
    for (const Zeile& r :
         v.lesen(QStringLiteral("select ergcode,zeit,zeit_el from pszeiten where id_gruppe=? and "
                                "rundederletzten=? and umplatz=? and rennen=? and durchgang=? and "
                                "id_teilnehmer=?"),
                 {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen, durchgang, id_teilnehmer})) {
        l.vorhanden = true;
        l.ergcode = r["ergcode"].alsInt();
        l.zeit = r["zeit"].alsDouble();
        l.zeit_el = r["zeit_el"].alsDouble();
    }
    return l;
}

int PSHeatTeilnehmer1(Verbindung& v, const HeatEintrag& heat)
{
    return v
        .wert(QStringLiteral("select id_teilnehmer1 from psheats") + Rennbedingung,
              {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen})
        .alsInt();
}

std::optional<std::int64_t> PSPenalty(const Torvidazustand& z)
{
    const std::optional<double> p = ZeitLesen(z.Penaltyzeit);
    if (!p)
        return std::nullopt;
    return Hundertstel(*p);
}

HeatEingabe PSHeatEingabeLesen(const Torvidazustand& z, Verbindung& v, const HeatEintrag& heat, std::int64_t penalty)
{
    const bool kandarel = z.Bewerbsart != BewerbsartPS;
    HeatEingabe e;
    e.modus = z.Moduszeiterfassung;
    e.durchgaenge = kandarel ? 2 : z.Durchgaenge;
    e.kandarel = kandarel;
    e.penalty = penalty;
    e.rundederletzten = heat.rundederletzten;
    e.id_links = heat.id_teilnehmer1;
    e.id_rechts = heat.id_teilnehmer2;
    const bool gespiegelt = !kandarel && PSHeatTeilnehmer1(v, heat) != heat.id_teilnehmer1;
    for (int lauf = 1; lauf <= e.durchgaenge; ++lauf) {
        for (int seite = 0; seite < 2; ++seite) {
            const int id = seite == 0 ? e.id_links : e.id_rechts;
            HeatLauf& ziel = (seite == 0 ? e.links : e.rechts)[static_cast<size_t>(lauf - 1)];
            if (id <= 0)
                continue;
            const PSLaufzeile r = PSLaufLesen(v, kandarel, heat, id, lauf);
            if (!r.vorhanden)
                continue;
            ziel.code = gespiegelt ? ScorecodeSpiegeln(r.ergcode) : r.ergcode;
            ziel.zeit = r.zeit;
        }
    }
    return e;
}

namespace {

std::optional<BleibendeWeitergabe> heatSperre(Verbindung& v, const HeatEintrag& heat)
{
    return RennenGesperrt(v, QStringLiteral("pszeiten"), QStringLiteral("id_teilnehmer"),
                          {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen},
                          {heat.id_teilnehmer1, heat.id_teilnehmer2});
}

} // namespace

bool PSHeatGesperrt(Verbindung& v, const HeatEintrag& heat) { return heatSperre(v, heat).has_value(); }

QString PSHeatSperre(Verbindung& v, const HeatEintrag& heat)
{
    const auto sperre = heatSperre(v, heat);
    if (!sperre)
        return {};
    const Ergebnis t =
        v.lesen(QStringLiteral("select nachname,vorname from teilnehmer where id_teilnehmer=?"), {sperre->id});
    const QString name = t.leer() ? QString::number(sperre->id)
                                  : Laeufername(t.erste()["nachname"].alsText(), t.erste()["vorname"].alsText());
    return QStringLiteral("Der Heat \"%1\" ist gesperrt: %2 hat schon ein Ergebnis in \"%3\" – dort zuerst löschen.")
        .arg(Rennbezeichnung(v, {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen}), name,
             Rennbezeichnung(v, sperre->rennen));
}

namespace {

const QString GeaendertText =
    QStringLiteral("Der Heat \"%1\" wurde inzwischen geändert: jetzt %2 gegen %3. Bitte prüfen und noch einmal "
                   "eingeben.");

QString platzname(Verbindung& v, int id)
{
    if (id == PlatzNochOffen)
        return QStringLiteral("(noch offen)");
    if (id == PlatzLeer)
        return QStringLiteral("(Freilos)");
    const Ergebnis t = v.lesen(QStringLiteral("select nachname,vorname from teilnehmer where id_teilnehmer=?"), {id});
    return t.leer() ? QString::number(id)
                    : Laeufername(t.erste()["nachname"].alsText(), t.erste()["vorname"].alsText());
}

QString kandarelGeaendert(Verbindung& v, const HeatEintrag& heat)
{
    const int ids[2] = {heat.id_teilnehmer1, heat.id_teilnehmer2};
    const QString* startnr[2] = {&heat.startnr1, &heat.startnr2};
    bool gleich = true;
    for (int i = 0; i < 2 && gleich; ++i) {
        if (ids[i] <= 0)
            continue;
        const Ergebnis r =
            v.lesen(QStringLiteral("select startnrsl from tblTeilnehmer where id=? and slaktiv<>0"), {ids[i]});
        gleich = !r.leer() && !r.erste()["startnrsl"].istNull()
                 && r.erste()["startnrsl"].alsInt() == startnr[i]->trimmed().toInt();
    }
    if (gleich)
        return {};
    // Who holds the pair's start numbers now.
    QString namen[2];
    for (int i = 0; i < 2; ++i) {
        const int nr = startnr[i]->trimmed().toInt();
        const Ergebnis r =
            nr > 0 ? v.lesen(QStringLiteral("select nachname,vorname from tblTeilnehmer where startnrsl=? and "
                                            "slaktiv<>0 order by id limit 1"),
                             {nr})
                   : Ergebnis();
        namen[i] = r.leer() ? QStringLiteral("(niemand)")
                            : Laeufername(r.erste()["nachname"].alsText(), r.erste()["vorname"].alsText());
    }
    return GeaendertText.arg(heat.bezeichnung, namen[0], namen[1]);
}

} // namespace

QString PSHeatGeaendert(Verbindung& v, bool kandarel, const HeatEintrag& heat)
{
    if (kandarel)
        return kandarelGeaendert(v, heat);
    const Rennidentitaet rennen{heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen};
    const Ergebnis r = v.lesen(QStringLiteral("select id_teilnehmer1,id_teilnehmer2 from psheats") + Rennbedingung,
                               {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
    const int a = r.leer() ? PlatzNochOffen : r.erste()[0].alsInt();
    const int b = r.leer() ? PlatzNochOffen : r.erste()[1].alsInt();
    if ((a == heat.id_teilnehmer1 && b == heat.id_teilnehmer2)
        || (a == heat.id_teilnehmer2 && b == heat.id_teilnehmer1))
        return {};
    return GeaendertText.arg(Rennbezeichnung(v, rennen), platzname(v, a), platzname(v, b));
}

void PSHeatErgebnisWeitergeben(Torvidazustand& z, const HeatEintrag& heat, const HeatErgebnis& ergebnis)
{
    Verbindung& v = *z.BewerbVerbindung;
    Transaktion t(v);
    v.ausfuehren(QStringLiteral("update psheats set sieger=?") + Rennbedingung,
                 {ergebnis.sieger, heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
    PSSiegerWeitergeben(z, true, ergebnis.sieger, ergebnis.verlierer, heat.id_gruppe, heat.gsort, heat.rundederletzten,
                        heat.umplatz, heat.rennen);
    t.bestaetigen();
}
