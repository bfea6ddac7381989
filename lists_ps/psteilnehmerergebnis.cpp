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

    // Each run the racer has a result for adds what the heat result gives his side for that run, so
    // lists and timing screen agree; a run not yet made adds nothing. Participant 1 is the left side.
    const int durchgaenge = z.Durchgaenge == 2 ? 2 : 1;
    const std::int64_t penalty = Hundertstel(ZeitLesen(z.Penaltyzeit).value_or(0.0));
    std::int64_t gesamt = 0;
    for (int d = 1; d <= durchgaenge; ++d) {
        const Laufzeile eigen = laufLesen(v, zeiten, id_gruppe, rundederletzten, umplatz, rennen, d, id_teilnehmer);
        (d == 1 ? erg.ergebnis1 : erg.ergebnis2) = laufText(eigen, teilnehmer1);
        if (!eigen.vorhanden)
            continue;
        const Laufzeile gegner = laufLesen(v, zeiten, id_gruppe, rundederletzten, umplatz, rennen, d, id_gegner);
        HeatEingabe e;
        e.modus = z.Moduszeiterfassung.isEmpty() ? QStringLiteral("L") : z.Moduszeiterfassung;
        e.durchgaenge = 1;
        e.penalty = penalty;
        e.rundederletzten = rundederletzten;
        e.id_links = teilnehmer1 ? id_teilnehmer : id_gegner;
        e.id_rechts = teilnehmer1 ? id_gegner : id_teilnehmer;
        e.links[0] = teilnehmer1 ? eigen.lauf : gegner.lauf;
        e.rechts[0] = teilnehmer1 ? gegner.lauf : eigen.lauf;
        const HeatErgebnis h = HeatAuswerten(e);
        gesamt += teilnehmer1 ? h.summeLinks : h.summeRechts;
    }
    erg.gesamt = HeatSekunden(gesamt);
    return erg;
}
