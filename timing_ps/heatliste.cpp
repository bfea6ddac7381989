#include "timing_ps/heatliste.h"

#include "app/bewerbsschema.h"
#include "app/listenjournal.h"
#include "bracket/baummodell.h"
#include "bracket/rennkopf.h"
#include "bracket/siegerweitergabe.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "timing_ps/heatstand.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace {

// The heats whose racers are both known, in bracket order.
QString heatSql(const Torvidazustand& z)
{
    const QString spalten =
        QStringLiteral("a.rundederletzten,a.umplatz,a.rennen,a.lauf,a.id_teilnehmer1,a.id_teilnehmer2,a.sieger ");
    return z.AnzahlGruppenMitTeilnehmern > 0
               ? QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten
                     + QStringLiteral("from psheats a,gruppen g where a.id_gruppe=g.id_gruppe and a.id_teilnehmer1>0 "
                                      "and a.id_teilnehmer2>0 order by a.rundederletzten desc,g.sort,a.umplatz desc,"
                                      "a.rennen")
               : QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten
                     + QStringLiteral("from psheats a where a.id_teilnehmer1>0 and a.id_teilnehmer2>0 "
                                      "order by a.rundederletzten desc,a.umplatz desc,a.rennen");
}

using Heatschluessel = std::array<int, 4>;

Heatschluessel schluesselVon(const HeatEintrag& h) { return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}; }

// Every result row of the file by heat, in one query: a large event lists thousands of heats.
std::map<Heatschluessel, std::vector<PSZeitbild>> alleZeilen(Verbindung& v)
{
    std::map<Heatschluessel, std::vector<PSZeitbild>> zeilen;
    for (const Zeile& r : v.lesen(QStringLiteral("select id_gruppe,rundederletzten,umplatz,rennen,durchgang,"
                                                 "id_teilnehmer,ergcode,zeit,zeit_el from pszeiten order by "
                                                 "id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer")))
        zeilen[{r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt()}].push_back(
            {r[4].alsInt(), r[5].alsInt(), r[6].alsInt(), r[7].alsDouble(), r[8].alsDouble()});
    return zeilen;
}

struct Laeufertext {
    int startnr = 0;
    QString name, verein;
};

// Every racer's texts by id, in one query.
std::unordered_map<int, Laeufertext> alleLaeufer(Verbindung& v)
{
    std::unordered_map<int, Laeufertext> laeufer;
    for (const Zeile& r :
         v.lesen(QStringLiteral("select id_teilnehmer,nachname,vorname,verein,verband,startnr from teilnehmer")))
        laeufer[r[0].alsInt()] = {r["startnr"].alsInt(), Laeufername(r["nachname"].alsText(), r["vorname"].alsText()),
                                  Vereinstext(r["verein"].alsText(), r["verband"].alsText())};
    return laeufer;
}

// The racers' texts of an entry; the start numbers as numbers.
std::array<int, 2> laeuferSetzen(HeatEintrag& h, int id1, int id2, const std::unordered_map<int, Laeufertext>& alle)
{
    std::array<int, 2> startnr{0, 0};
    for (int slot = 1; slot <= 2; ++slot) {
        const int id = slot == 1 ? id1 : id2;
        const auto t = alle.find(id);
        const Laeufertext leer;
        const Laeufertext& l = t == alle.end() ? leer : t->second;
        startnr[static_cast<size_t>(slot - 1)] = l.startnr;
        (slot == 1 ? h.id_teilnehmer1 : h.id_teilnehmer2) = id;
        (slot == 1 ? h.startnr1 : h.startnr2) = QString::number(l.startnr);
        (slot == 1 ? h.name1 : h.name2) = l.name;
        (slot == 1 ? h.vereinstext1 : h.vereinstext2) = l.verein;
    }
    return startnr;
}

// An entry as the file holds it, participant 1 first: racers, picture and whether it is decided
// (as the frame decides it: in timing mode "D" one outcome completes a run).
HeatEintrag eintragLesen(const Torvidazustand& z, const Zeile& r,
                         const std::map<Heatschluessel, std::vector<PSZeitbild>>& zeilen,
                         const std::unordered_map<int, Laeufertext>& laeufer, std::int64_t penalty,
                         std::array<int, 2>* startnr = nullptr)
{
    HeatEintrag h;
    RennkopfFuellen(h, r);
    const std::array<int, 2> nr = laeuferSetzen(h, r["id_teilnehmer1"].alsInt(), r["id_teilnehmer2"].alsInt(), laeufer);
    if (startnr)
        *startnr = nr;
    PSDateibild b;
    b.id_teilnehmer1 = h.id_teilnehmer1;
    b.id_teilnehmer2 = h.id_teilnehmer2;
    b.lauf = h.lauf;
    b.sieger = r["sieger"].alsInt();
    if (const auto gefunden = zeilen.find(schluesselVon(h)); gefunden != zeilen.end())
        b.zeilen = gefunden->second;
    if (!b.zeilen.empty()) {
        const HeatErgebnis erg = HeatAuswerten(PSHeatEingabeAusBild(z, h, b, penalty));
        h.erledigt = erg.komplett;
        h.unentschieden = erg.komplett && erg.unentschieden;
    }
    h.dateibild = std::move(b);
    return h;
}

bool gleicherHeat(const HeatEintrag& a, const HeatEintrag& b)
{
    return a.id_gruppe == b.id_gruppe && a.rundederletzten == b.rundederletzten && a.umplatz == b.umplatz
           && a.rennen == b.rennen;
}

bool gleicheLaeufer(int a1, int a2, int b1, int b2) { return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1); }

// A pair of the other program's file is done once each of its racers has both runs or is out.
bool kandarelErledigt(const HeatEintrag& h, const std::vector<PSZeitbild>& zeilen)
{
    return (h.id_teilnehmer1 == 0 || KandarelZeitenVon(zeilen, h.id_teilnehmer1) >= 2)
           && (h.id_teilnehmer2 == 0 || KandarelZeitenVon(zeilen, h.id_teilnehmer2) >= 2);
}

} // namespace

Heatlistenladung PSHeatlisteLaden(Torvidazustand& z)
{
    // Another draw may have come with it: its plan is read again when the order asks.
    LaufplanVergessen(z);
    Verbindung& v = *z.BewerbVerbindung;
    Heatlistenladung l;
    const Ergebnis heats = v.lesen(heatSql(z));
    const auto zeilen = alleZeilen(v);
    const auto laeufer = alleLaeufer(v);
    const std::int64_t penalty = PSPenalty(z).value_or(0);
    bool offenGefunden = false;
    int stufe = 0;
    l.heats.reserve(static_cast<size_t>(heats.anzahl()));
    for (const Zeile& r : heats) {
        std::array<int, 2> startnr{};
        HeatEintrag h = eintragLesen(z, r, zeilen, laeufer, penalty, &startnr);
        if (z.LaufDG1 == u"k" && startnr[1] < startnr[0]) {
            h.lauf = QStringLiteral("b");
            h.dateibild->lauf = h.lauf;
            v.ausfuehren(QStringLiteral("update psheats set lauf='b'") + Rennbedingung,
                         {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen});
        }
        const int anz = static_cast<int>(h.dateibild->zeilen.size());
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
        liste = !KandarelDatei(z) ? PSHeatlisteLaden(z) : KandarelHeatlisteLaden(*z.BewerbVerbindung);
        z.HeatlisteFremdstand = z.BewerbVerbindung->dateistand().fremd;
        t.bestaetigen();
    } catch (const Datenbankfehler& fehler) {
        liste.fehler = QStringLiteral("Die Heats können nicht gelesen werden.\n\n") + fehler.text();
    }
    return liste;
}

namespace {

// The whole list read again, every entry as the file holds it now: racers, course, decided or not,
// its picture. Only the sides stay of an entry whose racers stay, as the frame arranged them. The
// picker and the frames are told when the list changed.
void listeNeuLesen(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    const bool eigen = !KandarelDatei(z);
    const int anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size()));
    const auto alt = z.Heatliste.begin();
    std::vector<HeatEintrag> gelesen;
    z.HeatlisteFremdstand = v.dateistand().fremd;
    if (eigen) {
        const Ergebnis heats = v.lesen(heatSql(z));
        const auto zeilen = alleZeilen(v);
        const auto laeufer = alleLaeufer(v);
        const std::int64_t penalty = PSPenalty(z).value_or(0);
        gelesen.reserve(static_cast<size_t>(heats.anzahl()));
        for (const Zeile& r : heats)
            gelesen.push_back(eintragLesen(z, r, zeilen, laeufer, penalty));
    } else {
        Heatlistenladung l = KandarelHeatlisteLaden(v);
        if (!l.fehler.isEmpty())
            return; // no racer left to pair: the screen keeps what it shows until it is opened again
        gelesen = std::move(l.heats);
    }
    bool geaendert = static_cast<int>(gelesen.size()) != anzahl;
    std::map<Heatschluessel, int> stelle;
    for (int i = 0; i < anzahl; ++i)
        stelle.emplace(schluesselVon(alt[i]), i);
    for (size_t i = 0; i < gelesen.size(); ++i) {
        HeatEintrag& h = gelesen[i];
        const auto s = stelle.find(schluesselVon(h));
        const HeatEintrag* g = s == stelle.end() ? nullptr : &alt[s->second];
        if (!g || !gleicheLaeufer(g->id_teilnehmer1, g->id_teilnehmer2, h.id_teilnehmer1, h.id_teilnehmer2)
            || (!eigen
                && !((g->startnr1 == h.startnr1 && g->startnr2 == h.startnr2)
                     || (g->startnr1 == h.startnr2 && g->startnr2 == h.startnr1)))) {
            geaendert = true;
            continue;
        }
        if (g->id_teilnehmer1 == h.id_teilnehmer2 && h.id_teilnehmer1 != h.id_teilnehmer2)
            PSHeatTauschen(h);
        geaendert = geaendert || s->second != static_cast<int>(i);
    }
    Listenjournal<HeatEintrag>::ersetzen(z.HeatlistenJournal, z.Heatliste, std::move(gelesen), z.AnzahlRennen);
    Rennlistenanzeige& anzeige = z.ZeiterfassungAnzeige;
    if (geaendert && anzeige.auswahlNeuFuellen)
        anzeige.auswahlNeuFuellen();
    if (geaendert && anzeige.rahmenZeigen)
        anzeige.rahmenZeigen();
}

} // namespace

void PSHeatlisteNachziehen(Torvidazustand& z, const HeatEintrag& gespeichert, const HeatErgebnis& ergebnis)
{
    Verbindung& v = *z.BewerbVerbindung;
    if (KandarelDatei(z)) {
        // The other program's pairs stay; a pair is done once each racer has both runs or is out.
        // Its picture follows the step.
        for (size_t i = 0; i < z.Heatliste.size(); ++i)
            if (HeatEintrag& e = z.Heatliste[i]; gleicherHeat(e, gespeichert)) {
                Listenjournal<HeatEintrag>::vorAenderung(z.HeatlistenJournal, i);
                e.dateibild = PSDateibildLesen(v, true, e);
                e.erledigt = kandarelErledigt(e, e.dateibild->zeilen);
            }
        return;
    }
    const int anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(z.Heatliste.size()));
    const auto alt = z.Heatliste.begin();
    // A run stored in an open heat changes no other heat but through the bracket, and a heat decided
    // for the first time only fills slots ahead, which the bracket engine joins to the list itself.
    // The list is read again when a decided heat changes: opened again, or decided otherwise.
    const auto eintrag =
        std::find_if(alt, alt + anzahl, [&](const HeatEintrag& e) { return gleicherHeat(e, gespeichert); });
    if (eintrag == alt + anzahl || eintrag->erledigt) {
        listeNeuLesen(z);
        return;
    }
    Listenjournal<HeatEintrag>::vorAenderung(z.HeatlistenJournal, static_cast<size_t>(eintrag - alt));
    eintrag->erledigt = ergebnis.komplett;
    eintrag->unentschieden = ergebnis.komplett && ergebnis.unentschieden;
    // The screen's picture follows its own step: the heat, and the heats of its group that the
    // bracket engine joined to the list or gave other racers.
    eintrag->dateibild = PSDateibildLesen(v, false, *eintrag);
    for (auto e = alt; e != alt + anzahl; ++e)
        if (e != eintrag && e->id_gruppe == gespeichert.id_gruppe
            && (!e->dateibild
                || !gleicheLaeufer(e->id_teilnehmer1, e->id_teilnehmer2, e->dateibild->id_teilnehmer1,
                                   e->dateibild->id_teilnehmer2))) {
            Listenjournal<HeatEintrag>::vorAenderung(z.HeatlistenJournal, static_cast<size_t>(e - alt));
            e->dateibild = PSDateibildLesen(v, false, *e);
        }
}

void PSHeatlisteNeuLesen(Torvidazustand& z)
{
    LaufplanVergessen(z);
    listeNeuLesen(z);
}

int KandarelLaeuferZeiten(Verbindung& v, int teilnehmer)
{
    std::vector<PSZeitbild> zeilen;
    for (const Zeile& r : v.lesen(QStringLiteral("select teilnehmer,durchgang,ergcode,netto from tblZeit where "
                                                 "teilnehmer=? and disziplin=?"),
                                  {teilnehmer, KandarelDtypSlalom}))
        zeilen.push_back(KandarelZeitbild(r));
    return KandarelZeitenVon(zeilen, teilnehmer);
}

Heatlistenladung KandarelHeatlisteLaden(Verbindung& v)
{
    Heatlistenladung l;
    const Ergebnis zeilen = v.lesen(QStringLiteral(
        "select id,nachname,vorname,verein,nation,startnrsl from tblTeilnehmer where slaktiv<>0 and startnrsl is "
        "not null order by startnrsl"));
    // Every slalom row of the file in one query, by racer: a large start list has thousands.
    std::unordered_map<int, std::vector<PSZeitbild>> zeiten;
    for (const Zeile& r : v.lesen(QStringLiteral("select teilnehmer,durchgang,ergcode,netto from tblZeit where "
                                                 "disziplin=?"),
                                  {KandarelDtypSlalom})) {
        const PSZeitbild b = KandarelZeitbild(r);
        zeiten[b.id_teilnehmer].push_back(b);
    }
    const std::vector<PSZeitbild> keine;
    const auto zeilenVon = [&](int id) -> const std::vector<PSZeitbild>& {
        const auto gefunden = zeiten.find(id);
        return gefunden == zeiten.end() ? keine : gefunden->second;
    };
    int aktuell = -1, mitEinemLauf = -1;
    // The pair's picture and whether it is done, once its racers are known.
    auto schliessen = [&] {
        HeatEintrag& h = l.heats.back();
        std::vector<PSZeitbild> paar = zeilenVon(h.id_teilnehmer1);
        const std::vector<PSZeitbild>& zweiter = zeilenVon(h.id_teilnehmer2);
        paar.insert(paar.end(), zweiter.begin(), zweiter.end());
        h.dateibild = KandarelDateibild(h, paar);
        h.erledigt = kandarelErledigt(h, paar);
    };
    auto oeffnen = [&](int s) {
        HeatEintrag h;
        h.umplatz = 1;
        h.rennen = static_cast<int>(l.heats.size()) + 1;
        h.lauf = QStringLiteral("r");
        h.startnr1 = h.startnr2 = QStringLiteral("0");
        h.bezeichnung = QStringLiteral("Startnummer %1").arg(s);
        l.heats.push_back(std::move(h));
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
        // 0 no run, 1 one run, 2 done (both runs, or out in run 1)
        const int zustand = std::min(KandarelZeitenVon(zeilenVon(id), id), 2);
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

QStringList PSHeattitel(const Torvidazustand& z)
{
    QStringList titel;
    const int anzahl = std::min(z.AnzahlRennen, static_cast<int>(z.Heatliste.size()));
    titel.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        titel << z.Heatliste[static_cast<size_t>(i)].bezeichnung;
    return titel;
}

int PSFensteranfang(int anzahl, int gewaehlt)
{
    if (anzahl <= 4)
        return 0;
    return gewaehlt > anzahl - 5 ? anzahl - 4 : std::max(0, gewaehlt);
}

QString PSHeatzaehler::text(Verbindung& v, int gesamtzahlHeats)
{
    static const QString Laeufe = QStringLiteral("select id_gruppe,count(*) from (select distinct id_gruppe,"
                                                 "rundederletzten,umplatz,rennen,durchgang from pszeiten%1) "
                                                 "group by id_gruppe");
    const Verbindung::Dateistand stand = v.dateistand();
    if (!m_stand || m_stand->fremd != stand.fremd || (m_stand->eigen != stand.eigen && m_geaendert.empty())) {
        m_gefahren.clear();
        for (const Zeile& r : v.lesen(Laeufe.arg(QString())))
            m_gefahren[r[0].alsInt()] = r[1].alsInt();
    } else if (m_stand->eigen != stand.eigen)
        for (const int g : m_geaendert) {
            const Ergebnis e = v.lesen(Laeufe.arg(QStringLiteral(" where id_gruppe=?")), {g});
            m_gefahren[g] = e.leer() ? 0 : e.erste()[1].alsInt();
        }
    m_geaendert.clear();
    m_stand = stand;
    int gefahren = 0;
    for (const auto& [gruppe, anzahl] : m_gefahren)
        gefahren += anzahl;
    const int offen = gesamtzahlHeats - gefahren;
    if (gesamtzahlHeats <= 0 || offen < 0)
        return {};
    return QStringLiteral("Heats gefahren / offen:   %1 / %2").arg(gefahren).arg(offen);
}
