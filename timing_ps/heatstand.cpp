/*
 * Loads the stored result of one parallel-slalom heat and tells whether it can still be edited or
 * has changed since it was loaded. Two table layouts, chosen by the kandarel flag, are read into
 * one picture, PSDateibild, so that later steps need few cases. From that picture comes either the
 * HeatEingabe for the evaluation or, compared with the older picture kept in the heat, a German
 * message for the operator. An empty message means no change or no lock, so callers can test the
 * text itself. The winner is written back in one transaction together with its passing on.
 */
#include "timing_ps/heatstand.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "bracket/psbaum.h"
#include "bracket/siegerweitergabe.h"
#include "devices/geraeteziel.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

// One racer's row for one run. If no row matches, l is returned as constructed, so vorhanden tells
// a missing row from a stored zero time. The kandarel branch does not use heat, because there
// racer and run alone select the row, and it leaves zeit_el unset.
PSLaufzeile PSLaufLesen(Verbindung& v, bool kandarel, const HeatEintrag& heat, int id_teilnehmer, int durchgang)
{
    PSLaufzeile l;
    if (kandarel) {
        for (const Zeile& r : v.lesen(QStringLiteral("select ergcode,netto from tblZeit where teilnehmer=? and "
                                                     "disziplin=3 and durchgang=?"),
                                      {id_teilnehmer, durchgang})) {
            l.vorhanden = true;
            l.ergcode = r["ergcode"].alsInt();
            // An out code suppresses the time. Otherwise the netto value is brought to whole
            // hundredths before the division, so no finer fraction reaches the frame: 4512
            // hundredths become 45.12.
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

// The first participant as stored, which can differ from heat.id_teilnehmer1 once the heat has
// been turned round by PSHeatTauschen. The values are bound in the order in which Rennbedingung
// expects them.
int PSHeatTeilnehmer1(Verbindung& v, const HeatEintrag& heat)
{
    return v
        .wert(QStringLiteral("select id_teilnehmer1 from psheats") + Rennbedingung,
              {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen})
        .alsInt();
}

// The penalty in whole hundredths. A text that gives no time yields nullopt, not 0, so the caller
// can tell an unusable setting from a penalty of zero.
std::optional<std::int64_t> PSPenalty(const Torvidazustand& z)
{
    const std::optional<double> p = ZeitLesen(z.Penaltyzeit);
    if (!p)
        return std::nullopt;
    return Hundertstel(*p);
}

// The braces fill PSZeitbild by position: run, racer, code, time shown, time stored. A change to
// the order of its fields must be made here and in PSDateibildLesen as well.
PSZeitbild KandarelZeitbild(const Zeile& r)
{
    const int ergcode = r["ergcode"].alsInt();
    const Wert& netto = r["netto"];
    // `zeit` as the frame shows it (none with an out code); `zeit_el` the time as stored, so that
    // a change the frame cannot show is a change all the same.
    return {r["durchgang"].alsInt(), r["teilnehmer"].alsInt(), ergcode,
            ergcode != 0 ? 0 : KandarelHundertstel(netto) / 100.0, netto.alsDouble() * KandarelSekundenJeTag};
}

// Brings the pair and its rows into one fixed order, so that two pictures of the same data compare
// equal whichever way the frame shows the pair. Racers 17 and 9 give 9 as the first and 17 as the
// second, just as 9 and 17 do. Course and winner keep their defaults, as these rows hold neither.
PSDateibild KandarelDateibild(const HeatEintrag& heat, const std::vector<PSZeitbild>& zeilen)
{
    PSDateibild b;
    // The file holds no order of the pair, and the frame may show it either way round.
    const auto [erster, zweiter] = std::minmax(heat.id_teilnehmer1, heat.id_teilnehmer2);
    b.id_teilnehmer1 = erster;
    b.id_teilnehmer2 = zweiter;
    for (const PSZeitbild& r : zeilen)
        if (r.id_teilnehmer > 0 && (r.id_teilnehmer == erster || r.id_teilnehmer == zweiter))
            b.zeilen.push_back(r);
    // The rows are compared in sequence and the query behind them sets no order, so they are
    // sorted by run and then by racer id.
    std::sort(b.zeilen.begin(), b.zeilen.end(), [](const PSZeitbild& a, const PSZeitbild& c) {
        return std::pair(a.durchgang, a.id_teilnehmer) < std::pair(c.durchgang, c.id_teilnehmer);
    });
    return b;
}

// How many of a racer's two runs are settled. An out code in run 1 settles both, so one such row
// counts as 2, while a single row with a time in run 1 counts as 1.
int KandarelZeitenVon(const std::vector<PSZeitbild>& zeilen, int teilnehmer)
{
    int anzahl = 0;
    bool ausImErsten = false;
    for (const PSZeitbild& r : zeilen)
        if (r.id_teilnehmer == teilnehmer) {
            ++anzahl;
            ausImErsten = ausImErsten || (r.durchgang == 1 && r.ergcode != 0);
        }
    return ausImErsten ? 2 : anzahl;
}

// The picture of the heat as the file holds it now. Both branches must deliver the rows in run and
// racer order, because inhaltGeaendert first compares whole pictures.
PSDateibild PSDateibildLesen(Verbindung& v, bool kandarel, const HeatEintrag& heat)
{
    if (kandarel) {
        std::vector<PSZeitbild> zeilen;
        for (const Zeile& r : v.lesen(QStringLiteral("select teilnehmer,durchgang,ergcode,netto from tblZeit where "
                                                     "disziplin=? and teilnehmer in (?,?)"),
                                      {KandarelDtypSlalom, heat.id_teilnehmer1, heat.id_teilnehmer2}))
            zeilen.push_back(KandarelZeitbild(r));
        return KandarelDateibild(heat, zeilen);
    }
    PSDateibild b;
    const Werte rennen{heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen};
    for (const Zeile& r : v.lesen(
             QStringLiteral("select id_teilnehmer1,id_teilnehmer2,lauf,sieger from psheats") + Rennbedingung, rennen)) {
        b.id_teilnehmer1 = r["id_teilnehmer1"].alsInt();
        b.id_teilnehmer2 = r["id_teilnehmer2"].alsInt();
        b.lauf = r["lauf"].alsText();
        b.sieger = r["sieger"].alsInt();
    }
    // Without this order, the same rows could come back in another sequence and look like a
    // change.
    for (const Zeile& r : v.lesen(QStringLiteral("select durchgang,id_teilnehmer,ergcode,zeit,zeit_el from pszeiten")
                                      + Rennbedingung + QStringLiteral(" order by durchgang,id_teilnehmer"),
                                  rennen))
        b.zeilen.push_back({r["durchgang"].alsInt(), r["id_teilnehmer"].alsInt(), r["ergcode"].alsInt(),
                            r["zeit"].alsDouble(), r["zeit_el"].alsDouble()});
    return b;
}

// Lays the stored rows out by the sides of the frame: left is heat.id_teilnehmer1, right is
// heat.id_teilnehmer2. It takes a picture already read, so the caller can evaluate exactly the
// state it later compares with.
HeatEingabe PSHeatEingabeAusBild(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& bild,
                                 std::int64_t penalty)
{
    HeatEingabe e;
    e.modus = z.Moduszeiterfassung;
    // The other program's file: two runs, and no score codes to mirror.
    e.kandarel = KandarelDatei(z);
    e.durchgaenge = e.kandarel ? 2 : z.Durchgaenge;
    e.penalty = penalty;
    e.rundederletzten = heat.rundederletzten;
    e.id_links = heat.id_teilnehmer1;
    e.id_rechts = heat.id_teilnehmer2;
    // Score codes are stored from the view of stored participant 1. If the frame has the other
    // racer on the left, the codes are mirrored, or a win of the right racer would count for the
    // left one. Times belong to a racer and need no mirroring.
    const bool gespiegelt = !e.kandarel && bild.id_teilnehmer1 != heat.id_teilnehmer1;
    for (const PSZeitbild& r : bild.zeilen) {
        // The range test must come before the index is formed: run 0 would wrap round in size_t.
        // In a contest with one run it also leaves out rows stored for run 2.
        if (r.durchgang < 1 || r.durchgang > e.durchgaenge || r.id_teilnehmer <= 0)
            continue;
        const size_t lauf = static_cast<size_t>(r.durchgang - 1);
        // A row of a racer who is on neither side of the frame gets no target and is skipped.
        HeatLauf* ziel = r.id_teilnehmer == e.id_links    ? &e.links[lauf]
                         : r.id_teilnehmer == e.id_rechts ? &e.rechts[lauf]
                                                          : nullptr;
        if (!ziel)
            continue;
        ziel->code = gespiegelt ? ScorecodeSpiegeln(r.ergcode) : r.ergcode;
        ziel->zeit = r.zeit;
    }
    return e;
}

HeatEingabe PSHeatEingabeLesen(const Torvidazustand& z, Verbindung& v, const HeatEintrag& heat, std::int64_t penalty)
{
    // The heat's rows in one query (the other program's pair: its racers' slalom rows).
    return PSHeatEingabeAusBild(z, heat, PSDateibildLesen(v, KandarelDatei(z), heat), penalty);
}

namespace {

// Empty when the heat is free. Otherwise it names the racer and the later race whose result blocks
// the change, from which PSHeatSperre builds its message.
std::optional<BleibendeWeitergabe> heatSperre(Verbindung& v, const HeatEintrag& heat)
{
    return RennenGesperrt(v, QStringLiteral("pszeiten"), QStringLiteral("id_teilnehmer"),
                          {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen},
                          {heat.id_teilnehmer1, heat.id_teilnehmer2});
}

} // namespace

bool PSHeatGesperrt(Verbindung& v, const HeatEintrag& heat) { return heatSperre(v, heat).has_value(); }

// An empty text means the heat is not locked, and it then costs no name lookup.
QString PSHeatSperre(Verbindung& v, const HeatEintrag& heat)
{
    const auto sperre = heatSperre(v, heat);
    if (!sperre)
        return {};
    const Ergebnis t =
        v.lesen(QStringLiteral("select nachname,vorname from teilnehmer where id_teilnehmer=?"), {sperre->id});
    // A racer whose row is gone is named by his id, so the message still says whom it concerns.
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

// The two place constants stand for no racer and are therefore tested before the lookup. An id
// without a row is shown as a number.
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

// These tables are asked by racer, not by heat, so the pair counts as unchanged while its racers
// are still active and still hold the start numbers shown in the frame. At the first mismatch the
// loop ends, and the message names whoever holds those numbers now.
QString kandarelGeaendert(Verbindung& v, const HeatEintrag& heat)
{
    const int ids[2] = {heat.id_teilnehmer1, heat.id_teilnehmer2};
    const QString* startnr[2] = {&heat.startnr1, &heat.startnr2};
    bool gleich = true;
    for (int i = 0; i < 2 && gleich; ++i) {
        // A place without a racer has no row to check and does not count as a change.
        if (ids[i] <= 0)
            continue;
        const Ergebnis r =
            v.lesen(QStringLiteral("select startnrsl from tblTeilnehmer where id=? and slaktiv<>0"), {ids[i]});
        // A deleted or inactive racer gives no row and so counts as changed. The null test comes
        // first, because a blank number in the frame reads as 0 and must not match a start number
        // that is not set.
        gleich = !r.leer() && !r.erste()["startnrsl"].istNull()
                 && r.erste()["startnrsl"].alsInt() == startnr[i]->trimmed().toInt();
    }
    if (gleich)
        return {};
    // Who holds the pair's start numbers now.
    QString namen[2];
    for (int i = 0; i < 2; ++i) {
        const int nr = startnr[i]->trimmed().toInt();
        // A blank or non-numeric start number reads as 0 and is not looked up. If several active
        // racers share a number, the one with the lowest id is named.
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

// Looks at the pair alone, not at results. The same two racers in reverse order are no change,
// since the frame may show them turned round.
QString PSHeatGeaendert(Verbindung& v, bool kandarel, const HeatEintrag& heat)
{
    if (kandarel)
        return kandarelGeaendert(v, heat);
    const Rennidentitaet rennen{heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen};
    const Ergebnis r = v.lesen(QStringLiteral("select id_teilnehmer1,id_teilnehmer2 from psheats") + Rennbedingung,
                               {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
    // A heat whose row is gone is treated as one with both places open. A frame showing two racers
    // therefore gets a message, while one showing two open places does not.
    const int a = r.leer() ? PlatzNochOffen : r.erste()[0].alsInt();
    const int b = r.leer() ? PlatzNochOffen : r.erste()[1].alsInt();
    if ((a == heat.id_teilnehmer1 && b == heat.id_teilnehmer2)
        || (a == heat.id_teilnehmer2 && b == heat.id_teilnehmer1))
        return {};
    return GeaendertText.arg(Rennbezeichnung(v, rennen), platzname(v, a), platzname(v, b));
}

namespace {

// A stored result as the operator reads it, from the view of the racer whose row it is.
QString ergebnistext(const PSZeitbild& r, const PSDateibild& bild)
{
    switch (r.ergcode) {
    case 1: return QStringLiteral("\"NaS\"");
    case 2: return QStringLiteral("\"NiZ\"");
    case 3: return QStringLiteral("\"Dis\"");
    case 5: return QStringLiteral("\"1:1\"");
    // Codes 4 and 6 mean a win for stored participant 1 and 2. Comparing the two tests gives this
    // racer's view: for code 6 and participant 2 both are false, hence equal, and he reads "1:0";
    // participant 1 reads "0:1" for the same code.
    case 4:
    case 6: {
        // Stored participant 1 first; said from this racer's view.
        const bool gewonnen = (r.ergcode == 4) == (r.id_teilnehmer == bild.id_teilnehmer1);
        return gewonnen ? QStringLiteral("\"1:0\"") : QStringLiteral("\"0:1\"");
    }
    default: return r.zeit == 0 ? QStringLiteral("0,00") : ZeitAlsText(r.zeit);
    }
}

// Course of racer `id` in run 1 by a picture.
QString kursVon(const PSDateibild& b, int id)
{
    // The stored course belongs to participant 1, and the other racer has the opposite one. With
    // "r" stored, participant 1 gets "r" and the other "b"; with "b" it is the reverse. An id
    // outside the pair would be taken for participant 2, so callers pass a member of it.
    const bool erster = b.id_teilnehmer1 == id;
    return erster == (b.lauf == u"r") ? QStringLiteral("r") : QStringLiteral("b");
}

// A racer of the other program's file, by his id there.
QString kandarelName(Verbindung& v, int id)
{
    if (id <= 0)
        return QStringLiteral("(niemand)");
    const Ergebnis t = v.lesen(QStringLiteral("select nachname,vorname from tblTeilnehmer where id=?"), {id});
    return t.leer() ? QString::number(id)
                    : Laeufername(t.erste()["nachname"].alsText(), t.erste()["vorname"].alsText());
}

// What changed of the heat since its picture, as the operator is told it. `nurLaeufer` and
// `nurLauf` (0 for any) narrow the rows asked about; a question about one racer's rows leaves the
// winner out, and one about one run of his the places too.
QString inhaltGeaendert(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& jetzt, int nurLaeufer,
                        int nurLauf)
{
    // A heat loaded without a picture has nothing to be compared with and counts as unchanged.
    if (!heat.dateibild)
        return {};
    const PSDateibild& alt = *heat.dateibild;
    if (jetzt == alt)
        return {};
    Verbindung& v = *z.BewerbVerbindung;
    const bool kandarel = KandarelDatei(z);
    const auto gefragt = [&](int durchgang, int id) {
        return (nurLaeufer == 0 || id == nurLaeufer) && (nurLauf == 0 || durchgang == nurLauf);
    };
    // Two missing rows are equal, as both pointers are null. A row present in one picture alone
    // differs.
    const auto gleich = [&](int durchgang, int id) {
        const PSZeitbild* a = PSZeileVon(alt, durchgang, id);
        const PSZeitbild* j = PSZeileVon(jetzt, durchgang, id);
        return a && j ? *a == *j : a == j;
    };
    // Every row by run and racer, of both pictures.
    std::vector<std::pair<int, int>> schluessel;
    for (const PSDateibild* b : {&alt, &jetzt})
        for (const PSZeitbild& r : b->zeilen)
            if (std::find(schluessel.begin(), schluessel.end(), std::pair(r.durchgang, r.id_teilnehmer))
                == schluessel.end())
                schluessel.emplace_back(r.durchgang, r.id_teilnehmer);
    // Sorted so that the message lists the changes by run and then by racer.
    std::sort(schluessel.begin(), schluessel.end());
    const bool gleichePlaetze = jetzt.id_teilnehmer1 == alt.id_teilnehmer1 && jetzt.id_teilnehmer2 == alt.id_teilnehmer2
                                && jetzt.lauf == alt.lauf;
    // A question about one racer ends here if his rows are the same, provided the places are too.
    // If the pair or the course has changed, it goes on although his rows are equal. When one run
    // is asked about, the places do not matter.
    if (nurLaeufer != 0 && (gleichePlaetze || nurLauf != 0)
        && std::all_of(schluessel.begin(), schluessel.end(),
                       [&](const auto& k) { return !gefragt(k.first, k.second) || gleich(k.first, k.second); }))
        return {};
    QStringList teile;
    // Changes all made by this station's own device (a time it stored while the operator typed) are
    // said to be its; anything else is another station's.
    qsizetype eigene = 0;
    const auto name = [&](int id) { return kandarel ? kandarelName(v, id) : platzname(v, id); };
    if (nurLauf == 0) {
        // Being drawn the other way round is not a course swap. With 9 first on "r" before and 17
        // first on "b" now, racer 9 has course "r" in both pictures, so nothing is added. It is a
        // swap when his course differs between them.
        if (!((jetzt.id_teilnehmer1 == alt.id_teilnehmer1 && jetzt.id_teilnehmer2 == alt.id_teilnehmer2)
              || (jetzt.id_teilnehmer1 == alt.id_teilnehmer2 && jetzt.id_teilnehmer2 == alt.id_teilnehmer1)))
            teile << QStringLiteral("jetzt %1 gegen %2").arg(name(jetzt.id_teilnehmer1), name(jetzt.id_teilnehmer2));
        else if (alt.id_teilnehmer1 > 0 && kursVon(alt, alt.id_teilnehmer1) != kursVon(jetzt, alt.id_teilnehmer1))
            teile << QStringLiteral("die Kurse wurden getauscht");
    }
    // Every row that differs, by run and racer; with two runs each says which, wherever the cursor is.
    bool zweiLaeufe = kandarel || z.Durchgaenge == 2;
    // A stored row for run 2 also makes the runs worth naming, even if the contest is now set to
    // one run.
    for (const auto& k : schluessel)
        zweiLaeufe = zweiLaeufe || k.first == 2;
    for (const auto& [durchgang, id] : schluessel) {
        if (!gefragt(durchgang, id) || gleich(durchgang, id))
            continue;
        const PSZeitbild* a = PSZeileVon(alt, durchgang, id);
        const PSZeitbild* j = PSZeileVon(jetzt, durchgang, id);
        // The trailing space belongs to the text: the templates below put %2 directly before the
        // next word, so an empty value leaves no gap.
        const QString lauf = zweiLaeufe ? QStringLiteral("im %1. Lauf ").arg(durchgang) : QString();
        if (j && EigeneGeraetezeitGespeichert(z, heat.schluessel, durchgang, id, j->zeit, j->zeit_el))
            ++eigene;
        // Three cases: the row is gone, it was stored again but reads the same, or it reads
        // differently. The middle one covers a change in zeit_el alone. Each text is made with its
        // own picture, because codes 4 and 6 depend on who is participant 1 there.
        if (!j)
            teile << QStringLiteral("für %1 ist %2inzwischen nichts mehr gespeichert").arg(name(id), lauf);
        else if (a && ergebnistext(*a, alt) == ergebnistext(*j, jetzt))
            teile << QStringLiteral("für %1 wurde %2das Ergebnis inzwischen neu gespeichert (%3)")
                         .arg(name(id), lauf, ergebnistext(*j, jetzt));
        else
            teile << QStringLiteral("für %1 ist %2inzwischen %3 gespeichert")
                         .arg(name(id), lauf, ergebnistext(*j, jetzt));
    }
    // The winner is mentioned only if the whole heat was asked about and no other change was
    // found.
    if (teile.isEmpty() && nurLaeufer == 0 && jetzt.sieger != alt.sieger)
        teile << (jetzt.sieger == 0 ? QStringLiteral("der Heat ist nicht mehr entschieden")
                  : jetzt.sieger == HeatTotesRennen
                      ? QStringLiteral("als Ergebnis ist ein totes Rennen gespeichert")
                      : QStringLiteral("als Sieger ist %1 gespeichert").arg(name(jetzt.sieger)));
    // An empty return would mean unchanged, so pictures that differ must yield at least one part.
    if (teile.isEmpty())
        teile << QStringLiteral("die Teilnehmer stehen in anderer Reihenfolge"); // the drawn order alone
    const QString titel = kandarel
                              ? heat.bezeichnung
                              : Rennbezeichnung(v, {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
    // The change counts as this station's own only if every part is a row its device stored. With
    // two changed rows of which one is its own, 1 is not 2, and a changed pair or a deleted row
    // likewise adds a part without raising the count.
    return QStringLiteral("Der Heat \"%1\" wurde inzwischen %2 geändert: %3. Bitte prüfen und noch einmal eingeben.")
        .arg(titel, GeaendertVon(eigene > 0 && eigene == teile.size()), teile.join(QStringLiteral("; ")));
}

} // namespace

std::vector<PSZeitbild> PSZeilenVon(const PSDateibild& b, int id)
{
    std::vector<PSZeitbild> zeilen;
    for (const PSZeitbild& r : b.zeilen)
        if (r.id_teilnehmer == id)
            zeilen.push_back(r);
    return zeilen;
}

// The pointer leads into the picture's own vector and is valid only while that picture lives and
// its rows stay unchanged. Null means there is no such row.
const PSZeitbild* PSZeileVon(const PSDateibild& b, int durchgang, int id)
{
    for (const PSZeitbild& r : b.zeilen)
        if (r.durchgang == durchgang && r.id_teilnehmer == id)
            return &r;
    return nullptr;
}

// Reads the file afresh, and only if there is a picture to compare with.
QString PSHeatInhaltGeaendert(const Torvidazustand& z, const HeatEintrag& heat)
{
    return heat.dateibild ? PSInhaltGeaendert(z, heat, PSDateibildLesen(*z.BewerbVerbindung, KandarelDatei(z), heat), 0)
                          : QString();
}

QString PSInhaltGeaendert(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& jetzt, int nurLaeufer)
{
    return inhaltGeaendert(z, heat, jetzt, nurLaeufer, 0);
}

QString PSZeileGeaendert(const Torvidazustand& z, const HeatEintrag& heat, const PSDateibild& jetzt, int durchgang,
                         int id)
{
    // Racer and run change places here: inhaltGeaendert takes the racer first.
    return inhaltGeaendert(z, heat, jetzt, id, durchgang);
}

// Stores the winner and passes winner and loser on in the bracket. Both steps come before the one
// confirmation, so that the heat does not show a winner the following heats know nothing of. Needs
// an open contest connection.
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

// Turns round the side on which each racer is shown, not his course. The course flips along with
// the pair: racer 9 first on "r" becomes second with "b" stored, which kursVon still reads as "r"
// for him. Everything tied to a side must be swapped together. The picture in the heat is left
// alone, as it describes the file.
void PSHeatTauschen(HeatEintrag& h)
{
    h.lauf = h.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    std::swap(h.id_teilnehmer1, h.id_teilnehmer2);
    std::swap(h.startnr1, h.startnr2);
    std::swap(h.name1, h.name2);
    std::swap(h.vereinstext1, h.vereinstext2);
}
