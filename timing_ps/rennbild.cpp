/*
 * Keeps the race picture behind the four heat frames in step with the heat list and the
 * competition file, and carries device times and course swaps into that file. A frame number leads
 * to a list index, the index to a computed picture, and boxes are then resolved by heat identity,
 * run and racer, so a list read again cannot redirect an entry. Steps that write run in a
 * transaction that is undone unless confirmed; the list in memory is put back separately, by the
 * guard the screen holds around the step. A frame must be computed before its boxes can be
 * resolved.
 */
#include "timing_ps/rennbild.h"

#include "app/zeittext.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatausschnitt.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/zielfelder.h"

#include <algorithm>
#include <utility>

PSListenwache::PSListenwache(Torvidazustand& z, int& tiefe, std::function<void()> zurueckgesetzt)
    : m_z(&z), m_tiefe(&tiefe), m_zurueckgesetzt(std::move(zurueckgesetzt)),
      m_journal(std::make_unique<Listenjournal<HeatEintrag>>(z.Heatliste, z.AnzahlRennen, z.HeatlistenJournal))
{
    // Raised last, once the journal exists: if creating it throws, no destructor runs and the
    // count must not stay one too high.
    ++*m_tiefe;
}

// Taking the depth pointer marks the source as empty, so the count goes down once and the old
// guard cannot put the list back while the new one still watches it.
PSListenwache::PSListenwache(PSListenwache&& w) noexcept
    : m_z(w.m_z), m_tiefe(std::exchange(w.m_tiefe, nullptr)), m_zurueckgesetzt(std::move(w.m_zurueckgesetzt)),
      m_journal(std::move(w.m_journal)), m_behalten(w.m_behalten)
{
}

PSListenwache::~PSListenwache()
{
    if (!m_tiefe)
        return;
    // Lowered before the callback below, which therefore runs with this step no longer counted as
    // under way.
    --*m_tiefe;
    if (m_behalten) {
        m_journal->behalten();
        return;
    }
    // The bracket engine may have changed the list before the file refused the step; the file was
    // rolled back, so the list goes back to what the file holds. A list read again within the step
    // goes back too: the next automatic choice reads it anew.
    m_journal.reset();
    m_z->HeatlisteFremdstand = -1;
    // Last of all, so that whoever is told finds the list already put back and the mark for a
    // fresh read set.
    if (m_zurueckgesetzt)
        m_zurueckgesetzt();
}

// The two flags are independent: `behalten` says the typed time is still in its box, `gelesen`
// that the file could be read again for the display. With `behalten` true and `gelesen` false, the
// text offers the time again and adds that the rest shows the last known state.
QString PSSpeicherfehlertext(const QString& fehler, bool gelesen, bool behalten)
{
    const QString zuletzt = QStringLiteral("zuletzt in der Bewerbsdatei stand (sie kann gerade nicht gelesen werden).");
    if (behalten)
        return QStringLiteral("Die Zeit wurde nicht gespeichert; sie steht noch im Feld und kann noch einmal "
                              "übernommen werden.")
               + (gelesen ? QString() : QStringLiteral(" Angezeigt ist sonst, was ") + zuletzt) + QStringLiteral("\n\n")
               + fehler;
    return (gelesen ? QStringLiteral("Die Zeit wurde nicht gespeichert; angezeigt ist, was in der Bewerbsdatei steht.")
                    : QStringLiteral("Die Zeit wurde nicht gespeichert; angezeigt ist, was ") + zuletzt)
           + QStringLiteral("\n\n") + fehler;
}

void PSRennbild::penaltyLesen()
{
    const std::optional<std::int64_t> p = PSPenalty(m_z);
    // Called for its message alone, the result being dropped. An unreadable penalty then counts as
    // 0 in the pictures and entries.
    if (!p)
        TextAlsZeit(m_z.Penaltyzeit, true);
    penalty = p.value_or(0);
}

PSRahmenheats PSRennbild::rahmenheats() const
{
    PSRahmenheats heats{};
    for (int n = 1; n <= 4; ++n) {
        const Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        const std::optional<Rennidentitaet> heat = ausschnitt.identitaet(m_z, n);
        const int i = heatVon(n);
        // An index counts only if the picture was computed and still shows the heat now due in
        // that frame. If frame 2 has moved to another heat but is not redrawn yet, its entry is
        // -1, and `feldVon` finds no box in it.
        heats[static_cast<size_t>(n - 1)] = i >= 0 && b.heatindex >= 0 && heat && b.identitaet == *heat ? i : -1;
    }
    return heats;
}

// Looks in the list, not in the drawn picture, so after a store step that exchanged the racers it
// gives the new side: 0 for participant 1, 1 for participant 2, nothing if he left the heat.
std::optional<int> PSRennbild::seiteVon(int rahmen, int id) const
{
    const int i = heatVon(rahmen);
    if (i < 0)
        return std::nullopt;
    const HeatEintrag& h = m_z.Heatliste[static_cast<size_t>(i)];
    return h.id_teilnehmer1 == id   ? std::optional<int>(0)
           : h.id_teilnehmer2 == id ? std::optional<int>(1)
                                    : std::nullopt;
}

bool PSRennbild::rahmenBerechnen(int rahmen)
{
    const int heatindex = heatVon(rahmen);
    if (heatindex < 0) {
        bilder[static_cast<size_t>(rahmen - 1)] = {};
        return false;
    }
    Verbindung& v = *m_z.BewerbVerbindung;
    // What the frame shows and the picture the next step on it is checked against, read together.
    Transaktion lesen(v, Transaktion::Absicht::Lesen);
    bilder[static_cast<size_t>(rahmen - 1)] = PSHeatRahmenBerechnen(m_z, rahmen, heatindex, penalty);
    // The journal must note the entry before it is changed, or a refused step could not put the
    // old file picture back.
    Listenjournal<HeatEintrag>::vorAenderung(m_z.HeatlistenJournal, static_cast<size_t>(heatindex));
    HeatEintrag& h = m_z.Heatliste[static_cast<size_t>(heatindex)];
    h.dateibild = PSDateibildLesen(v, KandarelDatei(m_z), h);
    lesen.bestaetigen();
    return true;
}

void PSRennbild::markieren(const std::function<QString(int, int, int)>& feldtext)
{
    PSZeitfeldMarkieren(m_z, bilder, rahmenheats(), feldtext);
}

void PSRennbild::zieleAusListe() { PSZieleAusListe(m_z, bilder, rahmenheats()); }

void PSRennbild::laufzeitSetzen(int rahmen, int lauf, int seite, const QString& text)
{
    // Frames and runs count from 1, sides from 0: frame 3, run 2, side 1 lies at [2][1][1].
    m_laufzeit[static_cast<size_t>(rahmen - 1)][static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)] = text;
}

const QString& PSRennbild::laufzeit(int rahmen, int lauf, int seite) const
{
    return m_laufzeit[static_cast<size_t>(rahmen - 1)][static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
}

QString PSRennbild::zelltext(int rahmen, int lauf, int seite, const QString& feldtext) const
{
    const QString& l = laufzeit(rahmen, lauf, seite);
    // A box showing exactly the running time painted into it counts as holding the stored text, so
    // the clock is not taken for an entry. The test for empty matters: with no running time, a box
    // the operator cleared would otherwise equal it and bring the stored time back.
    return !l.isEmpty() && feldtext == l ? zelle(rahmen, lauf, seite).text : feldtext;
}

std::optional<PSEingabe> PSRennbild::eingabe(int rahmen, int lauf, int seite, const QString& eigenText, int auss,
                                             int gegnerAuss) const
{
    Verbindung& v = *m_z.BewerbVerbindung;
    // A time that cannot be read is reported and nothing is stored: the rows stay as they are.
    const QString gegnerText = zelle(rahmen, lauf, 1 - seite).text;
    const std::optional<double> zeit = ZeitLesen(eigenText);
    const std::optional<double> gegnerZeit = ZeitLesen(gegnerText);
    if (!zeit || !gegnerZeit) {
        // When both texts are unreadable, the operator's own is the one reported.
        TextAlsZeit(!zeit ? eigenText : gegnerText, true);
        return std::nullopt;
    }
    PSEingabe e;
    e.kandarel = KandarelDatei(m_z);
    e.modus = m_z.Moduszeiterfassung;
    e.durchgaenge = e.kandarel ? 2 : m_z.Durchgaenge;
    e.penalty = HeatSekunden(penalty);
    const int heat = heatVon(rahmen);
    if (heat < 0)
        return std::nullopt;
    // Copied with its file picture, which the store step is checked against later, even if the
    // list is read again meanwhile.
    e.heat = m_z.Heatliste[static_cast<size_t>(heat)];
    e.vertauscht = !e.kandarel && PSHeatTeilnehmer1(v, e.heat) != e.heat.id_teilnehmer1;
    e.seite = seite;
    e.durchgang = lauf;
    e.auss = auss;
    e.gegnerAuss = gegnerAuss;
    e.zeit = *zeit;
    e.gegnerZeit = *gegnerZeit;
    e.gegnerZeigtZeit = !gegnerText.isEmpty();
    const int ids[2] = {e.heat.id_teilnehmer1, e.heat.id_teilnehmer2};
    // An id of 0 or less is an empty place: no row is looked up and the entry keeps its default
    // one.
    if (ids[seite] > 0)
        e.zeile = PSLaufLesen(v, e.kandarel, e.heat, ids[seite], lauf);
    if (ids[1 - seite] > 0)
        e.gegnerZeile = PSLaufLesen(v, e.kandarel, e.heat, ids[1 - seite], lauf);
    return e;
}

// Names the racer as the picture shows him, not as the list has him by now. The key holds no frame
// or side, so it still fits after the frames move or the racers change sides; `feldVon` leads back
// to a box.
std::optional<PSLaufort> PSRennbild::laufort(int rahmen, int lauf, int seite) const
{
    const Heatrahmenbild& b = bilder[static_cast<size_t>(rahmen - 1)];
    const int id = b.teilnehmer[static_cast<size_t>(seite)];
    if (b.heatindex < 0 || id <= 0)
        return std::nullopt;
    return PSLaufort{b.identitaet, lauf, id};
}

std::optional<PSZeitfeldort> PSRennbild::feldVon(const PSLaufort& ort) const
{
    const PSRahmenheats heats = rahmenheats();
    for (int n = 1; n <= 4; ++n) {
        const Heatrahmenbild& b = bilder[static_cast<size_t>(n - 1)];
        // Only a frame that shows its heat of the list now.
        if (heats[static_cast<size_t>(n - 1)] < 0 || !(b.identitaet == ort.heat))
            continue;
        for (int s = 0; s < 2; ++s)
            if (b.teilnehmer[static_cast<size_t>(s)] == ort.id)
                return PSZeitfeldort{n, ort.lauf, s};
    }
    return std::nullopt;
}

// Unlike `feldVon`, this also finds a heat that no frame shows: it asks whether the racer still
// belongs to that heat of the list.
bool PSRennbild::imHeat(const PSLaufort& ort) const
{
    const int anzahl = std::min(m_z.AnzahlRennen, static_cast<int>(m_z.Heatliste.size()));
    for (int i = 0; i < anzahl; ++i) {
        const HeatEintrag& h = m_z.Heatliste[static_cast<size_t>(i)];
        if (PSRennidentitaet(h) == ort.heat)
            return ort.id == h.id_teilnehmer1 || ort.id == h.id_teilnehmer2;
    }
    return false;
}

bool PSRennbild::kandarel() const { return KandarelDatei(m_z); }

const HeatEintrag* PSRennbild::eintrag(int rahmen) const
{
    const Heatrahmenbild& b = bilder[static_cast<size_t>(rahmen - 1)];
    const int anzahl = std::min(m_z.AnzahlRennen, static_cast<int>(m_z.Heatliste.size()));
    // Two candidates, both accepted only if they are the heat drawn. If the frame moved from index
    // 5 to 6 without a redraw, 6 fails the identity test and 5, kept in the picture, matches. The
    // pointer leads into the list itself, so don't hold it across a new read.
    for (int i : {heatVon(rahmen), b.heatindex}) {
        if (i < 0 || i >= anzahl)
            continue;
        const HeatEintrag& h = m_z.Heatliste[static_cast<size_t>(i)];
        if (PSRennidentitaet(h) == b.identitaet)
            return &h;
    }
    return nullptr;
}

// Alters the picture alone, not the file. The next `rahmenBerechnen` for this frame overwrites it,
// so it has to be applied again after that.
void PSRennbild::offenHalten(int rahmen, int lauf, int seite)
{
    PSZelle& c =
        bilder[static_cast<size_t>(rahmen - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)];
    // As "Zeit" chosen: the time is stored as typed by hand.
    if (c.index == 0)
        c.index = m_z.ZeitIndex;
    c.gesperrt = false;
    c.hintergrund = Rahmenfarbe::Tooltip;
}

PSRennbild::Ziele PSRennbild::ziele() const
{
    // Filled by position, so the order must follow the struct's. A value added here needs its line
    // in `zieleSetzen` too, or a refused step would not restore it.
    return {m_z.ZielRot,    m_z.ZielBlau, m_z.ZielfeldRot,      m_z.ZielfeldBlau,
            m_z.AutoRennen, m_z.AutoLauf, m_z.LetzteStartnrRot, m_z.LetzteStartnrBlau};
}

void PSRennbild::zieleSetzen(const Ziele& z)
{
    m_z.ZielRot = z.rot;
    m_z.ZielBlau = z.blau;
    m_z.ZielfeldRot = z.feldRot;
    m_z.ZielfeldBlau = z.feldBlau;
    m_z.AutoRennen = z.autoRennen;
    m_z.AutoLauf = z.autoLauf;
    m_z.LetzteStartnrRot = z.startnrRot;
    m_z.LetzteStartnrBlau = z.startnrBlau;
}

// Keeps which courses were occupied when the line came in. It must run before the line is acted
// on, because `geraetezeit` and `kursplatz` judge by this state and would otherwise use that of an
// earlier line.
void PSRennbild::zeileEmpfangen() { m_unterwegs = {m_z.StreckeBelegtRot, m_z.StreckeBelegtBlau}; }

bool PSRennbild::listeVeraltet() const { return PSListeVeraltet(m_z); }

// Finds the place for a device time and stores it in one transaction. The waiting flag of the
// course is cleared for a time turned down with a reason as well; an exception skips that and
// leaves the flag set.
Zeitablage PSRennbild::geraetezeit(const Geraetezeit& t, Zeitversuch& versuch)
{
    Transaktion ablage(*m_z.BewerbVerbindung);
    // Remembered before the refresh, which may change the course's target; the store step gets
    // both states to work with.
    const PSKursVorher vorher = PSKursVorherMerken(m_z, t.kurs);
    const bool neuGelesen = PSKurszielAuffrischen(m_z, t, m_unterwegs);
    Zeitablage a =
        !KandarelDatei(m_z) ? OnlineZeitPS(m_z, t, versuch, vorher) : OnlineZeitKandarel(m_z, t, versuch, vorher);
    a.neuGelesen = a.neuGelesen || neuGelesen;
    ablage.bestaetigen();
    // Dealt with: the course's target may move on with the marking that follows. A file that
    // refused the step leaves it waiting, for the device road to hand the line again.
    if (t.kurs == u"r")
        m_z.ZeitAusstehendRot = false;
    else if (t.kurs == u"b")
        m_z.ZeitAusstehendBlau = false;
    return a;
}

// The line already has its place noted, so no course target is refreshed and the waiting flags are
// left alone.
Zeitablage PSRennbild::gehaltene(const Platzvermerk& v, Zeitversuch& versuch)
{
    Transaktion ablage(*m_z.BewerbVerbindung);
    if (listeVeraltet())
        PSHeatlisteNeuLesen(m_z);
    const Zeitablage a = PSGehalteneAblegen(m_z, v, versuch);
    ablage.bestaetigen();
    return a;
}

std::optional<Platzstand> PSRennbild::platzstand(const Laufplatz& p)
{
    Transaktion lesen(*m_z.BewerbVerbindung, Transaktion::Absicht::Lesen);
    if (listeVeraltet())
        PSHeatlisteNeuLesen(m_z);
    // The index is looked up after the possible new read, since that may shift the heats in the
    // list.
    const std::optional<Platzstand> s = PlatzImRennen(m_z, ListenindexVon(m_z, p), p, PSPlatzleser(m_z));
    lesen.bestaetigen();
    return s;
}

Kursplatz PSRennbild::kursplatz(const Geraetezeit& t)
{
    Transaktion lesen(*m_z.BewerbVerbindung, Transaktion::Absicht::Lesen);
    // The same refresh, with the same occupied courses, as in `geraetezeit`, so that the answer
    // fits the place a time handed in next would be given.
    PSKurszielAuffrischen(m_z, t, m_unterwegs);
    const Kursplatz k = KursplatzStand(m_z, t.kurs, PSPlatzleser(m_z));
    lesen.bestaetigen();
    return k;
}

void PSRennbild::listeNeuLesen()
{
    Transaktion lesen(*m_z.BewerbVerbindung, Transaktion::Absicht::Lesen);
    PSHeatlisteNeuLesen(m_z);
    lesen.bestaetigen();
}

// Decides without moving anything. The frame number is 0 for a heat off the frames, and a file of
// the other program also needs the automatic run.
bool PSRennbild::weiterblaettern(int h) const
{
    Verbindung& db = *m_z.BewerbVerbindung;
    const int rahmen = rahmenVon(h);
    return !KandarelDatei(m_z) ? PSWeiterblaettern(m_z, db, h, rahmen)
                               : KandarelWeiterblaettern(m_z, db, h, rahmen, m_z.AutoLauf);
}

void PSRennbild::kontextErgaenzen(Telegrammkontext& k) const
{
    const int i = m_z.AutoRennen;
    if (i >= 0 && i < m_z.AnzahlRennen && i < static_cast<int>(m_z.Heatliste.size())) {
        const HeatEintrag& h = m_z.Heatliste[static_cast<size_t>(i)];
        k.autoHeatVorhanden = true;
        // `toInt` gives 0 for an empty or non-numeric start number, so 0 stands for no usable
        // number here.
        k.autoStartnr1 = h.startnr1.trimmed().toInt();
        k.autoStartnr2 = h.startnr2.trimmed().toInt();
    }
    for (const bool rot : {true, false}) {
        const Kursziel& ziel = rot ? m_z.ZielRot : m_z.ZielBlau;
        const int h = PSZielheatIndex(m_z, ziel);
        // A start number is passed on only for a course that has a target racer in a listed heat
        // but no target field.
        if (!(rot ? m_z.ZielfeldRot : m_z.ZielfeldBlau).isEmpty() || h < 0 || ziel.teilnehmer == 0)
            continue;
        const HeatEintrag& e = m_z.Heatliste[static_cast<size_t>(h)];
        const QString& nr = e.id_teilnehmer1 == ziel.teilnehmer ? e.startnr1 : e.startnr2;
        (rot ? k.zielStartnrRot : k.zielStartnrBlau) = nr.trimmed().toInt();
    }
    k.angezeigteLaeufer = PSAngezeigteLaeufer(m_z, bilder, rahmenheats());
    // Evaluated when called, so it judges by the frames as they are then. It holds `this`, so the
    // context must not outlive this object.
    k.kursAusserhalb = [this](int startnr) { return PSKursAusserhalb(m_z, rahmenheats(), startnr); };
}

QString PSRennbild::kursTauschen(int rahmen)
{
    const int i = heatVon(rahmen);
    if (i < 0)
        return {};
    Verbindung& v = *m_z.BewerbVerbindung;
    const bool kandarel = KandarelDatei(m_z);
    // A copy, so that the checks and the update keep to the heat as shown while the list may be
    // read again.
    const HeatEintrag heat = m_z.Heatliste[static_cast<size_t>(i)];
    const QString neu = heat.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    Transaktion t(v);
    // The swap is for the racers this frame shows: another station may have changed the heat since.
    QString abgelehnt = PSHeatGeaendert(v, kandarel, heat);
    if (abgelehnt.isEmpty())
        abgelehnt = PSHeatInhaltGeaendert(m_z, heat);
    if (abgelehnt.isEmpty() && !kandarel)
        abgelehnt = PSHeatSperre(v, heat);
    if (!abgelehnt.isEmpty()) {
        PSHeatlisteNeuLesen(m_z);
        // Returns without confirming, so the transaction ends with nothing written.
        return abgelehnt;
    }
    // psheats.lauf is the course of participant 1 as drawn: when the entry shows the racers
    // exchanged, that is the other course. The other program's file holds no course: the entry alone
    // keeps it.
    if (!kandarel) {
        // Example: the entry says "r" with the racers exchanged, so the participant drawn first is
        // on "b". After the swap the entry says "b" and he is on "r", which is the entry's old
        // value; hence `heat.lauf` is written, not `neu`.
        const bool getauscht = PSHeatTeilnehmer1(v, heat) != heat.id_teilnehmer1;
        v.ausfuehren(QStringLiteral("update psheats set lauf=? where id_gruppe=? and rundederletzten=? and umplatz=? "
                                    "and rennen=?"),
                     {getauscht ? heat.lauf : neu, heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen});
    }
    HeatEintrag& eintrag = m_z.Heatliste[static_cast<size_t>(i)];
    // Read after the update and inside its transaction, so it contains the swap; an older picture
    // would make the next step take our own change for another station's.
    PSDateibild bild = PSDateibildLesen(v, kandarel, eintrag);
    t.bestaetigen();
    // The list follows only once the file has confirmed, so a failing commit leaves the entry with
    // its old course.
    Listenjournal<HeatEintrag>::vorAenderung(m_z.HeatlistenJournal, static_cast<size_t>(i));
    eintrag.lauf = neu;
    eintrag.dateibild = std::move(bild);
    return {};
}
