#include "devices/zeitplatzstand.h"

#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// A heat or race of the racer's round as the file holds it, and the pair holding him there (parallel
// slalom: 1), 0 where it does not.
struct Rennplatz {
    Rennidentitaet rennen;
    int paar = 0;
};

std::vector<Rennplatz> rundeLesen(Verbindung& v, bool team, const Zeitplatz& p)
{
    QString spalten = QStringLiteral("id_teilnehmer1,id_teilnehmer2");
    if (team) {
        QStringList l;
        for (int seite = 1; seite <= 2; ++seite)
            for (int paar = 1; paar <= 5; ++paar)
                l << QStringLiteral("id_teilnehmer%1%2").arg(seite).arg(paar);
        spalten = l.join(u',');
    }
    const Ergebnis e =
        v.lesen(QStringLiteral("select umplatz,rennen,%1 from %2 where id_gruppe=? and rundederletzten=? "
                               "order by umplatz,rennen")
                    .arg(spalten, team ? QStringLiteral("teamaufstellung") : QStringLiteral("psheats")),
                {p.id_gruppe, p.rundederletzten});
    std::vector<Rennplatz> runde;
    for (const Zeile& r : e) {
        Rennplatz platz{{p.id_gruppe, p.rundederletzten, r[0].alsInt(), r[1].alsInt()}, 0};
        for (int i = 2; i < r.spalten() && platz.paar == 0; ++i)
            if (r[i].alsInt() == p.id)
                platz.paar = team ? (i - 2) % 5 + 1 : 1;
        runde.push_back(platz);
    }
    return runde;
}

// "Finale, Lauf 1, Startnummer 7"; a team race by the pair ("1/2 Finale - Rennen 1, Paar 2, …"), as the
// timing screens name a racer's run.
QString ortText(const QString& rennen, bool team, int lauf, int paar, int startnr)
{
    QString t = rennen;
    if (!team)
        t += QStringLiteral(", Lauf %1").arg(lauf);
    else if (paar != 0)
        t += QStringLiteral(", Paar %1").arg(paar);
    if (startnr != 0)
        t += QStringLiteral(", Startnummer %1").arg(startnr);
    return t;
}

Zeitplatzstand eingetragen(const QString& ort, const QString& wert)
{
    return {Zeitplatzstand::Art::Eingetragen, QStringLiteral("inzwischen eingetragen: %1, %2").arg(ort, wert)};
}

Zeitplatzstand eigeneDatei(const Torvidazustand& z, const Zeitplatz& p)
{
    Verbindung& v = *z.BewerbVerbindung;
    const bool team = z.Bewerbsart == BewerbsartTeam;
    // As the lists name them: the team screen writes its own with a plain hyphen.
    const Strichform strich = team ? Strichform::Bindestrich : Strichform::Gedankenstrich;
    const std::vector<Rennplatz> runde = rundeLesen(v, team, p);
    const Rennidentitaet eigen{p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen};
    const auto da = std::find_if(runde.begin(), runde.end(), [&](const Rennplatz& r) { return r.rennen == eigen; });
    const int paar = da == runde.end() ? 0 : da->paar;
    // Still there and no time yet, the common case: nothing to say, nothing more to read.
    const std::optional<QString> wert = ZeitplatzInDatei(z, p);
    if (!wert && paar != 0)
        return {};
    const int startnr = v.wert(QStringLiteral("select startnr from teilnehmer where id_teilnehmer=?"), {p.id}).alsInt();
    const QString ort = ortText(Rennbezeichnung(v, eigen, strich), team, p.lauf, paar, startnr);
    if (wert)
        return eingetragen(ort, *wert);
    QStringList jetzt;
    for (const Rennplatz& r : runde)
        if (r.paar != 0)
            jetzt << Rennbezeichnung(v, r.rennen, strich)
                         + (team ? QStringLiteral(", Paar %1").arg(r.paar) : QString());
    const QString art = team ? QStringLiteral("Rennen") : QStringLiteral("Heat");
    return {Zeitplatzstand::Art::Verlassen,
            QStringLiteral("inzwischen nicht mehr im %1: %2; %3")
                .arg(art, ort,
                     jetzt.isEmpty() ? QStringLiteral("in keinem %1 dieser Runde").arg(art)
                                     : QStringLiteral("jetzt in ") + jetzt.join(QStringLiteral(" und ")))};
}

Zeitplatzstand kandarelDatei(const Torvidazustand& z, const Zeitplatz& p)
{
    const std::optional<QString> wert = ZeitplatzInDatei(z, p);
    if (!wert)
        return {};
    // Its pairs come from the start list, not a bracket: the racer's pair as the list has it.
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    const auto ende = z.Heatliste.begin() + anzahl;
    const auto h = std::find_if(z.Heatliste.begin(), ende, [&](const HeatEintrag& e) {
        return e.id_teilnehmer1 == p.id || e.id_teilnehmer2 == p.id;
    });
    if (h == ende)
        return eingetragen(QStringLiteral("Lauf %1").arg(p.lauf), *wert);
    const QString& startnr = h->id_teilnehmer1 == p.id ? h->startnr1 : h->startnr2;
    return eingetragen(ortText(h->bezeichnung, false, p.lauf, 0, startnr.toInt()), *wert);
}

} // namespace

std::optional<Zeitplatzstand> ZeitplatzStand(const Torvidazustand& z, const Zeitplatz& p)
{
    if (!p.gesetzt() || !z.BewerbVerbindung)
        return std::nullopt;
    try {
        if (!KandarelDatei(z))
            return eigeneDatei(z, p);
        return kandarelDatei(z, p);
    } catch (const Datenbankfehler&) {
        return std::nullopt;
    }
}
