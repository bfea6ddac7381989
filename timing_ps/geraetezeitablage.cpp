#include "timing_ps/geraetezeitablage.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "timing_ps/heatausschnitt.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/laufstand.h"
#include "timing_ps/zielfelder.h"

namespace {

int nummer(const QString& startnr) { return startnr.trimmed().toInt(); }

int heatLaeufer(const HeatEintrag& h, int slot) { return slot == 1 ? h.id_teilnehmer1 : h.id_teilnehmer2; }
const QString& heatStartnr(const HeatEintrag& h, int slot) { return slot == 1 ? h.startnr1 : h.startnr2; }

const QString Heatbedingung = QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");
Werte heatwerte(const HeatEintrag& h) { return {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen}; }

int heatZeilen(Verbindung& db, const HeatEintrag& h)
{
    return db.wert(QStringLiteral("select count(*) from pszeiten") + Heatbedingung, heatwerte(h)).alsInt();
}

// The racer's row of the run, and in timing mode "D" the opponent's, through the timing screen's
// store step, which decides the heat in the same transaction. Returns why it refused: the heat locked,
// or changed by another station.
QString psLaufAblegen(Torvidazustand& z, const HeatEintrag& h, int lauf, int slot, int ergcode, double zeit,
                      bool gegnerZeile)
{
    PSLaufauftrag a;
    a.heat = h;
    a.fuerLaeufer = true;
    a.durchgang = lauf;
    a.id = {heatLaeufer(h, slot), heatLaeufer(h, slot == 1 ? 2 : 1)};
    a.ziel[0].art = PSZeilenziel::Art::Schreiben;
    a.ziel[0].ergcode = ergcode;
    a.ziel[0].zeit = zeit;
    a.ziel[0].zeit_el = zeit;
    if (gegnerZeile) {
        a.ziel[1].art = PSZeilenziel::Art::Schreiben;
        a.ziel[1].ergcode = ergcode;
        a.ziel[1].zeit = 0;
        a.ziel[1].zeit_el = 0.0;
    }
    const QString abgelehnt = PSLaufSpeichern(z, a).abgelehnt();
    if (abgelehnt.isEmpty())
        EigeneGeraetezeitMerken(z, h.schluessel, lauf, a.id[0], zeit);
    return abgelehnt;
}

void startnummerLoeschen(Torvidazustand& z, const QString& kurs)
{
    (kurs == u"r" ? z.LetzteStartnrRot : z.LetzteStartnrBlau) = 0;
}

// ---- File of the other program ----------------------------------------------------------------

bool imListenbereich(const Torvidazustand& z, int i) { return i >= 0 && i < static_cast<int>(z.Heatliste.size()); }

// Heat h shown in frame `rahmen`, 3 or 4, with a heat behind frame 4 to move to.
bool inRahmenDreiOderVier(const Torvidazustand& z, int h, int rahmen)
{
    return (rahmen == 3 || rahmen == 4) && z.AktuellesRennen + 3 < z.AnzahlRennen && imListenbereich(z, h);
}

} // namespace

PSKursVorher PSKursVorherMerken(const Torvidazustand& z, const QString& kurs)
{
    PSKursVorher vorher;
    vorher.ziel = kurs == u"r" ? z.ZielRot : kurs == u"b" ? z.ZielBlau : Kursziel{};
    if (const int i = PSZielheatIndex(z, vorher.ziel); imListenbereich(z, i))
        vorher.heat = z.Heatliste[static_cast<size_t>(i)];
    return vorher;
}

namespace {

// Start-number mode, a finish without a box: when the course was armed for the racer with the line's
// start number, what the file changed for him since, in the words of a typed step refused for it
// (another racer in his heat, his run stored); else that no box is marked.
QString ohneZielGrund(Torvidazustand& z, const Geraetezeit& t, const PSKursVorher& vorher)
{
    if (!vorher.heat || vorher.ziel.teilnehmer == 0)
        return KeinZeitfeldGrund();
    const HeatEintrag& h = *vorher.heat;
    const int slot = heatLaeufer(h, 1) == vorher.ziel.teilnehmer   ? 1
                     : heatLaeufer(h, 2) == vorher.ziel.teilnehmer ? 2
                                                                   : 0;
    if (slot == 0 || nummer(heatStartnr(h, slot)) != t.startnr)
        return KeinZeitfeldGrund();
    Verbindung& v = *z.BewerbVerbindung;
    const bool kandarel = KandarelDatei(z);
    QString grund = PSHeatGeaendert(v, kandarel, h);
    if (grund.isEmpty() && h.dateibild) {
        const PSDateibild jetzt = PSDateibildLesen(v, kandarel, h);
        grund = PSZeileGeaendert(z, h, jetzt, vorher.ziel.lauf, vorher.ziel.teilnehmer);
        // The heat's courses swapped: he rides the other course now.
        if (grund.isEmpty())
            grund = PSInhaltGeaendert(z, h, jetzt, vorher.ziel.teilnehmer);
    }
    return grund.isEmpty() ? KeinZeitfeldGrund() : grund;
}

// The racer's run `ziel` (heat `heat` of the list) takes the time: dropped when the racer left the
// heat or already has a row of that run (`vorhanden` asks the file), in start-number mode
// (`nachNummer`) when the line's start number is not his.
template <typename Vorhanden, typename Ablegen>
Zeitablage amZielAblegen(Torvidazustand& z, const Geraetezeit& t, const QString& kurs, const Kursziel& ziel, int heat,
                         Zeitversuch& versuch, bool nachNummer, Vorhanden vorhanden, Ablegen ablegen)
{
    // A copy: the store step may renew the list.
    const HeatEintrag h = z.Heatliste[static_cast<size_t>(heat)];
    const int slot = ziel.teilnehmer != 0 && heatLaeufer(h, 1) == ziel.teilnehmer   ? 1
                     : ziel.teilnehmer != 0 && heatLaeufer(h, 2) == ziel.teilnehmer ? 2
                                                                                    : 0;
    if (slot == 0)
        return {-1, QStringLiteral("Der markierte Läufer fährt diesen Heat nicht mehr.")};
    // The place and racer this time is stored for, as the file has him: given up, it passes him by.
    versuch.platz = PlatzVon(ziel, kurs.front());
    if (KandarelDatei(z)) {
        // The other program's places are their racers', on the course each rides in the run.
        versuch.platz.position = slot;
        versuch.platz.kurs = PSKursImLauf(h, ziel.teilnehmer, ziel.lauf);
    }
    versuch.bekannt = true;
    versuch.id = ziel.teilnehmer;
    versuch.startnr = nummer(heatStartnr(h, slot));
    versuch.name = slot == 1 ? h.name1 : h.name2;
    if (nachNummer && nummer(heatStartnr(h, slot)) != t.startnr)
        return {-1, AndereStartnummerGrund(nummer(heatStartnr(h, slot)))};
    if (vorhanden(h, ziel.lauf, ziel.teilnehmer)) {
        // Filled elsewhere while the racer was on his way: his announced number is spent, so that it
        // arms no other box of his.
        if (nachNummer)
            startnummerLoeschen(z, t.kurs);
        return {-1, QStringLiteral("Der Läufer hat im %1. Lauf schon ein Ergebnis.").arg(ziel.lauf)};
    }
    if (const QString gesperrt = ablegen(h, ziel.lauf, slot, kurs); !gesperrt.isEmpty())
        return {-1, gesperrt};
    startnummerLoeschen(z, t.kurs);
    // The index of the heat: the store step may have reordered the list.
    for (int i = 0; i < z.AnzahlRennen && i < static_cast<int>(z.Heatliste.size()); ++i) {
        const HeatEintrag& e = z.Heatliste[static_cast<size_t>(i)];
        if (e.id_gruppe == h.id_gruppe && e.rundederletzten == h.rundederletzten && e.umplatz == h.umplatz
            && e.rennen == h.rennen)
            return {i, {}};
    }
    return {heat, {}};
}

// Both kinds of heat: the heat, run and racer of the box armed for the course (a line without a
// course counts as the other course than the heat's `lauf`), dropped when the racer already has a
// row of that run; `vorhanden` asks the file.
template <typename Vorhanden, typename Ablegen>
Zeitablage heatzeitAblegen(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, const PSKursVorher& vorher,
                           Vorhanden vorhanden, Ablegen ablegen)
{
    const bool automatisch = Automatisch(z);
    QString kurs = t.kurs;
    if (kurs != u"r" && kurs != u"b" && t.startnr != 0)
        return {-1, OhneKursGrund()};
    if (kurs != u"r" && kurs != u"b") {
        const QString lauf = imListenbereich(z, z.AutoRennen) ? z.Heatliste[static_cast<size_t>(z.AutoRennen)].lauf
                                                              : QStringLiteral("r");
        kurs = lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    }
    const auto kursziel = [&] { return kurs == u"r" ? z.ZielRot : z.ZielBlau; };
    const auto warteplatz = [&] { return kurs == u"r" ? z.WarteplatzRot : z.WarteplatzBlau; };
    const QString& wartegrund = kurs == u"r" ? z.WartegrundRot : z.WartegrundBlau;
    Kursziel ziel = kursziel();
    int heat = PSZielheatIndex(z, ziel);
    if (ziel.heat < 0 && ziel.rennen == 0 && !(automatisch && warteplatz().gesetzt())) {
        // No box armed, or no open heat in the list: the other station may have made heats since
        // (a final). The list is read again as the file holds it, and the courses' targets with it.
        PSHeatlisteNeuLesen(z);
        PSKurszieleSuchen(z);
        ziel = kursziel();
        heat = PSZielheatIndex(z, ziel);
    }
    // The course's next place is in a heat not listed yet: the line waits for it.
    if (automatisch && ziel.heat < 0 && ziel.rennen == 0 && warteplatz().gesetzt()) {
        versuch.platz = warteplatz();
        versuch.bekannt = false;
        Zeitablage a{-1, wartegrund};
        a.gehalten = true;
        return a;
    }
    if (heat < 0)
        return {-1, ziel.heat >= 0 || ziel.rennen != 0 ? QStringLiteral(
                        "Der Heat, für den dieser Kurs gestartet wurde, steht nicht mehr in der Liste.")
                    : !automatisch          ? ohneZielGrund(z, t, vorher)
                    : !wartegrund.isEmpty() ? wartegrund
                    : imListenbereich(z, z.AutoRennen)
                        ? QStringLiteral("Im nächsten Heat ist auf diesem Kurs kein Lauf offen.")
                        : QStringLiteral("Kein offener Heat wartet auf eine Zeit.")};
    return amZielAblegen(z, t, kurs, ziel, heat, versuch, !automatisch, vorhanden, ablegen);
}

// The rows of an own file's heat: the racer's, and in timing mode "D" the opponent's 0,00. The reported
// racer lost the run by his difference; the opponent won it, unless a result was already entered for
// him (a typed "Dis" stays) or, for a new line (`neu`), his run waits in the notice with a line not
// stored: no 0,00 is written over a time the operator still has to type.
template <typename Vorhanden>
auto psAblegen(Torvidazustand& z, const Geraetezeit& t, Vorhanden vorhanden, bool neu)
{
    return [&z, t, vorhanden, neu](const HeatEintrag& h, int lauf, int slot, const QString&) {
        const bool differenz = z.Moduszeiterfassung == u"D";
        const double zeit = AufHundertstel(t.zeit);
        const int ergcode = differenz && Hundertstel(zeit) == 0 ? 5 : 0;
        const int gegnerId = heatLaeufer(h, slot == 1 ? 2 : 1);
        return psLaufAblegen(z, h, lauf, slot, ergcode, zeit,
                             differenz && gegnerId != 0 && !vorhanden(h, lauf, gegnerId)
                                 && (!neu || !PSUebergangen(z, h, lauf, gegnerId)));
    };
}

} // namespace

Zeitablage OnlineZeitPS(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, const PSKursVorher& vorher)
{
    Verbindung& db = *z.BewerbVerbindung;
    const auto vorhanden = [&db](const HeatEintrag& h, int lauf, int id) {
        return PSLaufzeileVorhanden(db, true, PSRennidentitaet(h), lauf, id);
    };
    return heatzeitAblegen(z, t, versuch, vorher, vorhanden, psAblegen(z, t, vorhanden, true));
}

Zeitablage OnlineZeitKandarel(Torvidazustand& z, const Geraetezeit& t, Zeitversuch& versuch, const PSKursVorher& vorher)
{
    Verbindung& db = *z.BewerbVerbindung;
    return heatzeitAblegen(
        z, t, versuch, vorher,
        [&db](const HeatEintrag&, int lauf, int id) { return PSLaufzeileVorhanden(db, false, {}, lauf, id); },
        [&](const HeatEintrag& h, int lauf, int slot, const QString&) {
            return psLaufAblegen(z, h, lauf, slot, 0, AufHundertstel(t.zeit), false);
        });
}

bool PSWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int rahmen)
{
    if (!inRahmenDreiOderVier(z, h, rahmen))
        return false;
    if (z.Moduszeiterfassung != u"L")
        return true;
    const int zeilen = heatZeilen(db, z.Heatliste[static_cast<size_t>(h)]);
    return zeilen == 2 || zeilen == 4;
}

bool KandarelWeiterblaettern(const Torvidazustand& z, Verbindung& db, int h, int rahmen, int autoLauf)
{
    if (!inRahmenDreiOderVier(z, h, rahmen))
        return false;
    const HeatEintrag& heat = z.Heatliste[static_cast<size_t>(h)];
    const int id1 = heat.id_teilnehmer1, id2 = heat.id_teilnehmer2;
    if (autoLauf == 1) {
        const int zeilen =
            db.wert(QStringLiteral("select count(*) from tblZeit where disziplin=? and teilnehmer in (?,?)"),
                    {KandarelDtypSlalom, id1, id2})
                .alsInt();
        return (zeilen == 2 && id1 > 0 && id2 > 0) || (zeilen == 1 && (id1 == 0 || id2 == 0));
    }
    int summe = 0;
    for (const int id : {id1, id2}) {
        if (id < 1) {
            ++summe;
            continue;
        }
        summe += db.wert(QStringLiteral("select count(*) from tblZeit where disziplin=? and teilnehmer=? and "
                                        "(durchgang=2 or (durchgang=1 and ergcode>0))"),
                         {KandarelDtypSlalom, id})
                     .alsInt();
    }
    return summe == 2;
}

bool PSLaufzeileVorhanden(Verbindung& db, bool eigeneDatei, const Rennidentitaet& heat, int lauf, int teilnehmer)
{
    if (!eigeneDatei)
        return db.wert(
                     QStringLiteral("select count(*) from tblZeit where disziplin=? and durchgang=? and teilnehmer=?"),
                     {KandarelDtypSlalom, lauf, teilnehmer})
                   .alsInt()
               != 0;
    return db.wert(QStringLiteral("select count(*) from pszeiten") + Heatbedingung
                       + QStringLiteral(" and durchgang=? and id_teilnehmer=?"),
                   {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen, lauf, teilnehmer})
               .alsInt()
           != 0;
}

Zeitablage PSGehalteneAblegen(Torvidazustand& z, const Platzvermerk& v, Zeitversuch& versuch)
{
    const int heat = ListenindexVon(z, v.platz);
    const std::optional<Platzstand> s = PlatzInListe(z, v.platz);
    versuch.platz = v.platz;
    if (heat < 0 || !s) {
        // Listed no more (the other station undid the heat before it): the line waits on.
        Zeitablage a{-1, QStringLiteral("Der Heat steht nicht in der Liste.")};
        a.gehalten = true;
        return a;
    }
    if (s->id == 0)
        return {-1, QStringLiteral("Auf dem Platz steht kein Läufer.")};
    const HeatEintrag& h = z.Heatliste[static_cast<size_t>(heat)];
    const Kursziel ziel{heat, v.platz.lauf, s->id, h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen};
    const QString kurs(v.platz.kurs);
    const Geraetezeit t{kurs, v.startnr, v.zeit};
    Verbindung& db = *z.BewerbVerbindung;
    const bool kandarel = KandarelDatei(z);
    const auto vorhanden = [&db, kandarel](const HeatEintrag& e, int lauf, int id) {
        return PSLaufzeileVorhanden(db, !kandarel, kandarel ? Rennidentitaet{} : PSRennidentitaet(e), lauf, id);
    };
    if (kandarel)
        return amZielAblegen(z, t, kurs, ziel, heat, versuch, false, vorhanden,
                             [&](const HeatEintrag& e, int lauf, int slot, const QString&) {
                                 return psLaufAblegen(z, e, lauf, slot, 0, AufHundertstel(t.zeit), false);
                             });
    return amZielAblegen(z, t, kurs, ziel, heat, versuch, false, vorhanden, psAblegen(z, t, vorhanden, false));
}
