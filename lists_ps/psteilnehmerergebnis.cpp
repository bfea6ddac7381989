#include "lists_ps/psteilnehmerergebnis.h"

#include "app/bewerbsschema.h"
#include "app/ergebnistext.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "timing_ps/heatergebnis.h"

namespace {

struct Laufzeile {
    bool vorhanden = false;
    HeatLauf lauf;
};

Laufzeile laufLesen(Verbindung& v, const PSLaufzeiten* zeiten, int g, int runde, int umplatz, int rennen, int durchgang,
                    int id)
{
    if (id == 0)
        return {};
    int code = -1;
    double zeit = 0;
    if (zeiten) {
        if (const PSLaufzeiten::Lauf* l = zeiten->finden(runde, umplatz, rennen, durchgang, id)) {
            code = l->code;
            zeit = l->zeit;
        }
    } else {
        const Ergebnis e =
            v.lesen(QStringLiteral("select ergcode,zeit from pszeiten where id_gruppe=? and rundederletzten=? "
                                   "and umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?"),
                    {g, runde, umplatz, rennen, durchgang, id});
        if (!e.leer()) {
            code = e.erste()["ergcode"].alsInt();
            zeit = e.erste()["zeit"].alsDouble();
        }
    }
    // A code outside the list shows nothing and counts nothing, like a run without a row.
    if (code < 0 || code > 7)
        return {};
    return {true, {code, zeit}};
}

// The text of a run; score codes are stored from participant 1's side.
QString laufText(const Laufzeile& l, bool teilnehmer1)
{
    if (!l.vorhanden)
        return {};
    switch (l.lauf.code) {
    case ErgEinsNull: return teilnehmer1 ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ");
    case ErgEinsEins: return QStringLiteral(" 1 ");
    case ErgNullEins: return teilnehmer1 ? QStringLiteral(" 0 ") : QStringLiteral(" 1 ");
    default: return Ergebnistext(l.lauf.code, l.lauf.zeit);
    }
}

bool ausgeschieden(const Laufzeile& l) { return l.vorhanden && HeatAusCode(l.lauf.code); }

// One run: the stored times as they stand, an out racer the opponent's time plus the penalty; the
// heat result's cap decides the winner only. Opponent out as well: no time of his counts, each
// racer gets the penalty (an out row's stored time is itself opponent plus penalty, or the penalty).
// Mode "D", as the heat result counts it: a racer out the penalty, his opponent still in nothing,
// whatever difference either row holds.
std::int64_t einLauf(const Laufzeile& eigen, const Laufzeile& gegner, bool teilnehmer1, bool differenz,
                     std::int64_t penalty)
{
    if (!eigen.vorhanden)
        return 0;
    switch (eigen.lauf.code) {
    case ErgGeraetezeit:
    case ErgHandzeit: return differenz && ausgeschieden(gegner) ? 0 : Hundertstel(eigen.lauf.zeit);
    case ErgNaS:
    case ErgNiZ:
    case ErgDis:
        if (differenz)
            return penalty;
        if (!gegner.vorhanden)
            return 0;
        return (ausgeschieden(gegner) ? 0 : Hundertstel(gegner.lauf.zeit)) + penalty;
    case ErgEinsNull: return teilnehmer1 ? 0 : penalty;
    case ErgNullEins: return teilnehmer1 ? penalty : 0;
    default: return 0;
    }
}

// Two runs: what the heat result gives this racer's side for each run he has a row of, so the
// totals agree with the winner (a run in which both are out gives each the penalty there too).
std::array<std::int64_t, 2> zweiLaeufe(const Torvidazustand& z, const std::array<Laufzeile, 2>& eigen,
                                       const std::array<Laufzeile, 2>& gegner, bool teilnehmer1, int rundederletzten,
                                       std::int64_t penalty)
{
    HeatEingabe e;
    e.modus = z.Moduszeiterfassung.isEmpty() ? QStringLiteral("L") : z.Moduszeiterfassung;
    e.durchgaenge = 2;
    e.penalty = penalty;
    e.rundederletzten = rundederletzten;
    e.id_links = 1;
    e.id_rechts = 2;
    for (size_t i = 0; i < 2; ++i) {
        (teilnehmer1 ? e.links : e.rechts)[i] = eigen[i].lauf;
        (teilnehmer1 ? e.rechts : e.links)[i] = gegner[i].lauf;
    }
    auto seite = [&](const HeatErgebnis& h) { return teilnehmer1 ? h.summeLinks : h.summeRechts; };
    HeatEingabe nurErster = e;
    nurErster.links[1] = {};
    nurErster.rechts[1] = {};
    const std::int64_t erster = seite(HeatAuswerten(nurErster));
    const std::array<std::int64_t, 2> heat{erster, seite(HeatAuswerten(e)) - erster};
    std::array<std::int64_t, 2> wert{};
    for (size_t i = 0; i < 2; ++i)
        if (eigen[i].vorhanden)
            wert[i] = heat[i];
    return wert;
}

} // namespace

PSLaufzeiten::PSLaufzeiten(Verbindung& v, int id_gruppe)
{
    for (const Zeile& r :
         v.lesen(QStringLiteral("select rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit "
                                "from pszeiten where id_gruppe=? order by rowid"),
                 {id_gruppe}))
        m_laeufe.try_emplace({r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt(), r[4].alsInt()},
                             Lauf{r[5].alsInt(), r[6].alsDouble()});
}

const PSLaufzeiten::Lauf* PSLaufzeiten::finden(int rundederletzten, int umplatz, int rennen, int durchgang,
                                               int id_teilnehmer) const
{
    const auto it = m_laeufe.find({rundederletzten, umplatz, rennen, durchgang, id_teilnehmer});
    return it == m_laeufe.end() ? nullptr : &it->second;
}

PSTeilnehmerErgebnis PSTeilnehmerErgebnisErmitteln(Torvidazustand& z, int id_gruppe, int rundederletzten, int umplatz,
                                                   int rennen, int id_teilnehmer, int id_gegner, int darstellung,
                                                   const PSLaufzeiten* zeiten)
{
    PSTeilnehmerErgebnis erg;
    if (id_teilnehmer == 0)
        return erg;
    Verbindung& v = *z.BewerbVerbindung;
    const bool teilnehmer1 = darstellung == 1 || darstellung == 3;

    const Ergebnis tn = v.lesen(QStringLiteral("select nachname,vorname,startnr from teilnehmer where id_teilnehmer=?"),
                                {id_teilnehmer});
    if (!tn.leer()) {
        const Zeile& r = tn.erste();
        const QString name = r["nachname"].alsText() + QLatin1Char(' ') + r["vorname"].alsText();
        const QString nr = r["startnr"].alsText();
        if (darstellung == 1)
            erg.name = name + QStringLiteral(" - ") + nr;
        else if (darstellung == 2)
            erg.name = nr + QStringLiteral(" - ") + name;
        else {
            erg.name = name;
            erg.startnr = nr;
        }
    }

    const int durchgaenge = z.Durchgaenge == 2 ? 2 : 1;
    const std::int64_t penalty = Hundertstel(ZeitLesen(z.Penaltyzeit).value_or(0.0));
    std::array<Laufzeile, 2> eigen{}, gegner{};
    for (int d = 1; d <= durchgaenge; ++d) {
        const auto i = static_cast<size_t>(d - 1);
        eigen[i] = laufLesen(v, zeiten, id_gruppe, rundederletzten, umplatz, rennen, d, id_teilnehmer);
        (d == 1 ? erg.ergebnis1 : erg.ergebnis2) = laufText(eigen[i], teilnehmer1);
        if (eigen[i].vorhanden)
            gegner[i] = laufLesen(v, zeiten, id_gruppe, rundederletzten, umplatz, rennen, d, id_gegner);
    }
    const bool differenz = z.Moduszeiterfassung == u"D";
    const std::array<std::int64_t, 2> wert =
        durchgaenge == 2
            ? zweiLaeufe(z, eigen, gegner, teilnehmer1, rundederletzten, penalty)
            : std::array<std::int64_t, 2>{einLauf(eigen[0], gegner[0], teilnehmer1, differenz, penalty), 0};
    std::int64_t gesamt = 0;
    for (size_t i = 0; i < 2; ++i) {
        gesamt += wert[i];
        // A time that counts as the opponent's plus the penalty carries the mark, so the total can be
        // followed. Mode "D" knows no such time: a difference beside an opponent out counts nothing.
        const HeatLauf& l = eigen[i].lauf;
        const bool zeitGezeigt = (l.code == ErgGeraetezeit || l.code == ErgHandzeit) && Hundertstel(l.zeit) > 0;
        if (!differenz && eigen[i].vorhanden && zeitGezeigt && wert[i] != Hundertstel(l.zeit)) {
            (i == 0 ? erg.ergebnis1 : erg.ergebnis2) += PSGewertetZeichen;
            erg.gewertetMarkiert = true;
        }
    }
    erg.gesamt = HeatSekunden(gesamt);
    return erg;
}
