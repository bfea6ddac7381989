#include "timing_ps/heatliste.h"

#include "app/bewerbsschema.h"
#include "bracket/baummodell.h"
#include "bracket/rennkopf.h"
#include "bracket/siegerweitergabe.h"
#include "platform/datenbank.h"
#include "timing_ps/heatstand.h"

#include <array>

namespace {

int pszeitenZaehlen(Verbindung& v, const HeatEintrag& h)
{
    return v
        .wert(QStringLiteral("select count(*) from pszeiten where id_gruppe=? and rundederletzten=? and "
                             "umplatz=? and rennen=?"),
              {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
        .alsInt();
}

// The heats whose racers are both known, in bracket order.
QString heatSql(const Torvidazustand& z)
{
    const QString spalten =
        QStringLiteral("a.rundederletzten,a.umplatz,a.rennen,a.lauf,a.id_teilnehmer1,a.id_teilnehmer2 ");
    return z.AnzahlGruppenMitTeilnehmern > 0
               ? QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten
                     + QStringLiteral("from psheats a,gruppen g where a.id_gruppe=g.id_gruppe and a.id_teilnehmer1>0 "
                                      "and a.id_teilnehmer2>0 order by a.rundederletzten desc,g.sort,a.umplatz desc,"
                                      "a.rennen")
               : QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten
                     + QStringLiteral("from psheats a where a.id_teilnehmer1>0 and a.id_teilnehmer2>0 "
                                      "order by a.rundederletzten desc,a.umplatz desc,a.rennen");
}

// The racers' texts of an entry from their rows; the start numbers as numbers.
std::array<int, 2> laeuferLesen(Verbindung& v, HeatEintrag& h, int id1, int id2)
{
    std::array<int, 2> startnr{0, 0};
    for (int slot = 1; slot <= 2; ++slot) {
        const int id = slot == 1 ? id1 : id2;
        const Ergebnis t = v.lesen(
            QStringLiteral("select nachname,vorname,verein,verband,startnr from teilnehmer where id_teilnehmer=?"),
            {id});
        const Zeile* tz = t.leer() ? nullptr : &t.erste();
        const QString name = tz ? Laeufername((*tz)["nachname"].alsText(), (*tz)["vorname"].alsText()) : QString();
        const QString verein = tz ? Vereinstext((*tz)["verein"].alsText(), (*tz)["verband"].alsText()) : QString();
        startnr[static_cast<size_t>(slot - 1)] = tz ? (*tz)["startnr"].alsInt() : 0;
        (slot == 1 ? h.id_teilnehmer1 : h.id_teilnehmer2) = id;
        (slot == 1 ? h.startnr1 : h.startnr2) = QString::number(startnr[static_cast<size_t>(slot - 1)]);
        (slot == 1 ? h.name1 : h.name2) = name;
        (slot == 1 ? h.vereinstext1 : h.vereinstext2) = verein;
    }
    return startnr;
}

bool gleicherHeat(const HeatEintrag& a, const HeatEintrag& b)
{
    return a.id_gruppe == b.id_gruppe && a.rundederletzten == b.rundederletzten && a.umplatz == b.umplatz
           && a.rennen == b.rennen;
}

// Decided as the frame decides it: in timing mode "D" one outcome completes a run.
bool entschieden(const Torvidazustand& z, Verbindung& v, const HeatEintrag& h)
{
    return HeatAuswerten(PSHeatEingabeLesen(z, v, h, PSPenalty(z).value_or(0))).komplett;
}

} // namespace

Heatlistenladung PSHeatlisteLaden(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    Heatlistenladung l;
    const Ergebnis zeilen = v.lesen(heatSql(z));
    bool offenGefunden = false;
    int stufe = 0;
    for (const Zeile& r : zeilen) {
        HeatEintrag h;
        RennkopfFuellen(h, r);
        const std::array<int, 2> startnr =
            laeuferLesen(v, h, r["id_teilnehmer1"].alsInt(), r["id_teilnehmer2"].alsInt());
        if (z.LaufDG1 == u"k" && startnr[1] < startnr[0]) {
            h.lauf = QStringLiteral("b");
            v.ausfuehren(QStringLiteral("update psheats set lauf='b'") + Rennbedingung,
                         {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen});
        }
        const int anz = pszeitenZaehlen(v, h);
        h.erledigt = anz > 0 && entschieden(z, v, h);
        const int index = static_cast<int>(l.heats.size());
        if (!h.erledigt) {
            // Within the stage of the first open heat, a heat still to run its first run goes before
            // one that only waits for its second run.
            if (!offenGefunden) {
                offenGefunden = true;
                l.aktuell = index;
                stufe = anz >= 2 ? h.rundederletzten : 0;
            } else if (z.Durchgaenge == 2 && stufe != 0 && h.rundederletzten == stufe && anz < 2) {
                l.aktuell = index;
                stufe = 0;
            }
        }
        l.heats.push_back(std::move(h));
    }
    if (!offenGefunden)
        l.aktuell = std::max(0, static_cast<int>(l.heats.size()) - 1);
    if (l.heats.empty())
        l.fehler = QStringLiteral("Es ist kein Heat vorhanden, dessen beide Teilnehmer feststehen.");
    return l;
}

Heatlistenladung PSHeatlisteOeffnen(Torvidazustand& z)
{
    Heatlistenladung liste;
    try {
        // One lock for the whole list: a lock taken and given back per statement costs more than
        // the statement itself, thousands of times over in a large event.
        Transaktion t(*z.BewerbVerbindung, Transaktion::Absicht::Lesen);
        liste = z.Bewerbsart == BewerbsartPS ? PSHeatlisteLaden(z) : KandarelHeatlisteLaden(*z.BewerbVerbindung);
        t.bestaetigen();
    } catch (const Datenbankfehler& fehler) {
        liste.fehler = QStringLiteral("Die Heats können nicht gelesen werden.\n\n") + fehler.text();
    }
    return liste;
}

namespace {

// The whole list read again; an entry whose racers stay keeps its sides as the frame arranged
// them, `gespeichert` (when given) gets `erledigt`. The picker and the frames are told when the
// list changed.
void listeNeuLesen(Torvidazustand& z, const HeatEintrag* gespeichert, bool erledigt)
{
    Verbindung& v = *z.BewerbVerbindung;
    const bool eigen = z.Bewerbsart == BewerbsartPS;
    const int anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size()));
    const auto alt = z.Heatliste.begin();
    std::vector<HeatEintrag> gelesen;
    if (eigen) {
        for (const Zeile& r : v.lesen(heatSql(z))) {
            HeatEintrag h;
            RennkopfFuellen(h, r);
            h.id_teilnehmer1 = r["id_teilnehmer1"].alsInt();
            h.id_teilnehmer2 = r["id_teilnehmer2"].alsInt();
            gelesen.push_back(std::move(h));
        }
    } else {
        Heatlistenladung l = KandarelHeatlisteLaden(v);
        if (!l.fehler.isEmpty())
            return; // no racer left to pair: the screen keeps what it shows until it is opened again
        gelesen = std::move(l.heats);
    }
    std::vector<HeatEintrag> neu;
    bool geaendert = false;
    for (HeatEintrag& h : gelesen) {
        const int id1 = h.id_teilnehmer1, id2 = h.id_teilnehmer2;
        const auto gelistet = std::find_if(alt, alt + anzahl, [&](const HeatEintrag& e) { return gleicherHeat(e, h); });
        if (gelistet != alt + anzahl
            && ((gelistet->id_teilnehmer1 == id1 && gelistet->id_teilnehmer2 == id2)
                || (gelistet->id_teilnehmer1 == id2 && gelistet->id_teilnehmer2 == id1))
            && (eigen || (gelistet->startnr1 == h.startnr1 && gelistet->startnr2 == h.startnr2)
                || (gelistet->startnr1 == h.startnr2 && gelistet->startnr2 == h.startnr1))) {
            neu.push_back(*gelistet);
            if (gespeichert && gleicherHeat(h, *gespeichert))
                neu.back().erledigt = erledigt;
            geaendert = geaendert || gelistet - alt != static_cast<std::ptrdiff_t>(neu.size() - 1);
            continue;
        }
        if (eigen) {
            laeuferLesen(v, h, id1, id2);
            h.erledigt = entschieden(z, v, h);
        }
        neu.push_back(std::move(h));
        geaendert = true;
    }
    geaendert = geaendert || static_cast<int>(neu.size()) != anzahl;
    z.Heatliste = std::move(neu);
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    Rennlistenanzeige& anzeige = z.ZeiterfassungAnzeige;
    if (geaendert && anzeige.auswahlNeuFuellen)
        anzeige.auswahlNeuFuellen();
    if (geaendert && anzeige.rahmenZeigen)
        anzeige.rahmenZeigen();
}

} // namespace

void PSHeatlisteNachziehen(Torvidazustand& z, const HeatEintrag& gespeichert, bool erledigt)
{
    Verbindung& v = *z.BewerbVerbindung;
    if (z.Bewerbsart != BewerbsartPS) {
        // The other program's pairs stay; a pair is done once each racer has both runs or is out.
        for (HeatEintrag& e : z.Heatliste)
            if (gleicherHeat(e, gespeichert))
                e.erledigt = (e.id_teilnehmer1 == 0 || KandarelLaeuferZeiten(v, e.id_teilnehmer1) >= 2)
                             && (e.id_teilnehmer2 == 0 || KandarelLaeuferZeiten(v, e.id_teilnehmer2) >= 2);
        return;
    }
    const int anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size()));
    const auto alt = z.Heatliste.begin();
    // A run stored in an open heat changes no other heat but through the bracket, and a heat decided
    // for the first time only fills slots ahead, which the bracket engine joins to the list itself.
    // The list is read again when a decided heat changes: opened again, or decided otherwise.
    const auto eintrag =
        std::find_if(alt, alt + anzahl, [&](const HeatEintrag& e) { return gleicherHeat(e, gespeichert); });
    if (eintrag != alt + anzahl && !eintrag->erledigt) {
        eintrag->erledigt = erledigt;
        return;
    }
    listeNeuLesen(z, &gespeichert, erledigt);
}

void PSHeatlisteNeuLesen(Torvidazustand& z) { listeNeuLesen(z, nullptr, false); }

int KandarelLaeuferZeiten(Verbindung& v, int teilnehmer)
{
    int anzahl = 0;
    for (const Zeile& r : v.lesen(QStringLiteral("select durchgang,ergcode from tblZeit where teilnehmer=? and "
                                                 "disziplin=3 order by durchgang"),
                                  {teilnehmer})) {
        if (r["durchgang"].alsInt() == 1 && r["ergcode"].alsInt() != 0)
            return 2;
        ++anzahl;
    }
    return anzahl;
}

Heatlistenladung KandarelHeatlisteLaden(Verbindung& v)
{
    Heatlistenladung l;
    const Ergebnis zeilen = v.lesen(QStringLiteral(
        "select id,nachname,vorname,verein,nation,startnrsl from tblTeilnehmer where slaktiv<>0 and startnrsl is "
        "not null order by startnrsl"));
    int aktuell = -1, mitEinemLauf = -1;
    // 0 no run, 1 one run, 2 done (both runs, or out in run 1)
    auto zustandLesen = [&](int id) { return std::min(KandarelLaeuferZeiten(v, id), 2); };
    int zustaende[2] = {0, 0};
    auto schliessen = [&] {
        HeatEintrag& h = l.heats.back();
        h.erledigt = (h.id_teilnehmer1 == 0 || zustaende[0] == 2) && (h.id_teilnehmer2 == 0 || zustaende[1] == 2);
    };
    auto oeffnen = [&](int s) {
        HeatEintrag h;
        h.umplatz = 1;
        h.rennen = static_cast<int>(l.heats.size()) + 1;
        h.lauf = QStringLiteral("r");
        h.startnr1 = h.startnr2 = QStringLiteral("0");
        h.bezeichnung = QStringLiteral("Startnummer %1").arg(s);
        l.heats.push_back(std::move(h));
        zustaende[0] = zustaende[1] = 0;
    };
    for (const Zeile& r : zeilen) {
        const int s = r["startnrsl"].alsInt();
        const bool ungerade = s % 2 != 0;
        if (l.heats.empty()) {
            oeffnen(s);
        } else {
            const HeatEintrag& h = l.heats.back();
            if ((ungerade && (h.id_teilnehmer1 != 0 || h.id_teilnehmer2 != 0))
                || (!ungerade && h.id_teilnehmer2 != 0)) {
                schliessen();
                oeffnen(s);
            }
        }
        HeatEintrag& h = l.heats.back();
        const int slot = ungerade ? 1 : 2;
        const int id = r["id"].alsInt();
        if (slot == 2 && h.id_teilnehmer1 != 0)
            h.bezeichnung += QStringLiteral(" / %1").arg(s);
        (slot == 1 ? h.id_teilnehmer1 : h.id_teilnehmer2) = id;
        (slot == 1 ? h.startnr1 : h.startnr2) = QString::number(s);
        (slot == 1 ? h.name1 : h.name2) = Laeufername(r["nachname"].alsText(), r["vorname"].alsText());
        (slot == 1 ? h.vereinstext1 : h.vereinstext2) = Vereinstext(r["verein"].alsText(), r["nation"].alsText());
        const int zustand = zustandLesen(id);
        zustaende[slot - 1] = zustand;
        const int index = static_cast<int>(l.heats.size()) - 1;
        if (zustand == 0 && aktuell < 0)
            aktuell = index;
        if (zustand == 1 && mitEinemLauf < 0)
            mitEinemLauf = index;
    }
    if (l.heats.empty()) {
        l.fehler = QStringLiteral("Im Slalom dieser Datei gibt es keinen aktiven Teilnehmer mit Startnummer.");
        return l;
    }
    schliessen();
    l.aktuell = aktuell >= 0 ? aktuell : mitEinemLauf >= 0 ? mitEinemLauf : static_cast<int>(l.heats.size()) - 1;
    return l;
}

int PSFensteranfang(int anzahl, int gewaehlt)
{
    if (anzahl <= 4)
        return 0;
    return gewaehlt > anzahl - 5 ? anzahl - 4 : std::max(0, gewaehlt);
}

QString PSHeatAnzahlText(Verbindung& v, int gesamtzahlHeats)
{
    const int gefahren = v.wert(QStringLiteral("select count(*) from (select distinct id_gruppe,rundederletzten,"
                                               "umplatz,rennen,durchgang from pszeiten)"))
                             .alsInt();
    const int offen = gesamtzahlHeats - gefahren;
    if (gesamtzahlHeats <= 0 || offen < 0)
        return {};
    return QStringLiteral("Heats gefahren / offen:   %1 / %2").arg(gefahren).arg(offen);
}
