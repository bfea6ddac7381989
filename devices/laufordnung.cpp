/*
 * Works out which place in the running order each course takes next, and translates between a
 * place, the racer the list holds there and the target armed for a course. A search walks the
 * rounds from the largest number down, mixing the listed heats or races with those of the plan
 * that are still to come, and takes the first open place per colour. The choice step then either
 * hands that place on for arming or writes it into the state as a place to wait at. Heats and
 * races are matched by group, round, bracket and race number, since a list index holds only for
 * the list as it stands. The plan is kept in the state and must be dropped whenever the list is
 * read anew.
 */
#include "devices/laufordnung.h"

#include "app/bewerbsschema.h"
#include "devices/geraeteziel.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace {

bool teamDatei(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartTeam; }

// Leaves out run, pair and course, so all places of one heat or race give the same identity; list
// and plan are compared by it.
Rennidentitaet identitaet(const Laufplatz& p) { return {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen}; }

// What the order needs of a list entry of either kind.
struct Listenkopf {
    Rennidentitaet rennen;
    int gsort = 0;
    bool erledigt = false; // every run in: no place of it is open
    // Every run in and a winner (or a dead heat): the bracket has gone on from it. A tie has every
    // run in and holds the places it feeds like any heat not decided.
    bool entschieden = false;
};

// Works for heats and team races alike because both carry these field names. A tie with every run
// in gives `erledigt` true but `entschieden` false, so the races it feeds stay expected.
template <typename Eintrag>
Listenkopf kopfVon(const Eintrag& e)
{
    return {{e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen}, e.gsort, e.erledigt, e.erledigt && !e.unentschieden};
}

// The smaller of the stored count and the vector's size, so that an index below it can be read
// even while the two differ.
int listenlaenge(const Torvidazustand& z)
{
    const auto n = teamDatei(z) ? z.Rennliste.size() : z.Heatliste.size();
    return std::min(z.AnzahlRennen, static_cast<int>(n));
}

Listenkopf listenkopf(const Torvidazustand& z, int i)
{
    const auto ii = static_cast<size_t>(i);
    return teamDatei(z) ? kopfVon(z.Rennliste[ii]) : kopfVon(z.Heatliste[ii]);
}

QString bezeichnungVon(const Torvidazustand& z, int i)
{
    const auto ii = static_cast<size_t>(i);
    return teamDatei(z) ? z.Rennliste[ii].bezeichnung : z.Heatliste[ii].bezeichnung;
}

// Builds the plan from the draw alone: the occupied places of each group's first round go to
// GefahreneRennen, which gives the races to be run. The other program's file, or no connection,
// yields an empty plan; a failing query throws through to LaufplanVon.
std::shared_ptr<const Laufplan> planLesen(const Torvidazustand& z)
{
    auto plan = std::make_shared<Laufplan>();
    if (KandarelDatei(z) || !z.BewerbVerbindung)
        return plan;
    Verbindung& v = *z.BewerbVerbindung;
    std::map<int, int> gsort;
    // Without this table, or for a group missing from it, the sort value is 0 and bracket and race
    // number settle the order.
    if (v.tabelleVorhanden(QStringLiteral("gruppen")))
        for (const Zeile& r : v.lesen(QStringLiteral("select id_gruppe,sort from gruppen")))
            gsort[r[0].alsInt()] = r[1].alsInt();
    // Both queries give group, round, race and the two sides in the same column order, so one loop
    // reads either kind.
    const QString sql = teamDatei(z)
                            ? QStringLiteral("select id_gruppe,rundederletzten,rennen,id_team1,id_team2 from "
                                             "teamaufstellung where umplatz=1")
                            : QStringLiteral("select id_gruppe,rundederletzten,rennen,id_teilnehmer1,id_teilnehmer2 "
                                             "from psheats where umplatz=1");
    // The first round of each group is the largest one its main bracket holds: the draw stores it whole.
    struct Gruppe {
        int runde = 0;
        std::map<int, std::array<bool, 2>> besetzt;
    };
    std::map<int, Gruppe> gruppen;
    for (const Zeile& r : v.lesen(sql)) {
        Gruppe& g = gruppen[r[0].alsInt()];
        const int runde = r[1].alsInt();
        // The rows come in no stated order, so the largest round is found on the way: with rounds
        // 8, 16, 8 for a group, the 16 clears what the first 8 left and the last 8 is skipped.
        if (runde < g.runde)
            continue;
        if (runde > g.runde) {
            g.runde = runde;
            g.besetzt.clear();
        }
        // An id of 0 or less marks an empty side; only the occupancy goes into the plan, not who
        // rides.
        g.besetzt[r[2].alsInt()] = {r[3].alsInt() > 0, r[4].alsInt() > 0};
    }
    for (const auto& [id, g] : gruppen) {
        const int sort = gsort.contains(id) ? gsort[id] : 0;
        for (GeplantesRennen& r : GefahreneRennen(id, g.runde, g.besetzt, z.Ausfahrenbisplatz))
            plan->runden[r.rennen.rundederletzten].push_back({r.rennen, sort, std::move(r.zubringer)});
    }
    // Each round as the lists order it: group, placement bracket from the highest place, race.
    for (auto& [runde, rennen] : plan->runden)
        std::stable_sort(rennen.begin(), rennen.end(), [](const Laufplan::Rennen& a, const Laufplan::Rennen& b) {
            // The minus sign puts the higher `umplatz` first: within a group, bracket 3 comes
            // before bracket 1. The search sorts its mixed heads by the same key, and the two must
            // stay alike.
            return std::tuple(a.gsort, -a.rennen.umplatz, a.rennen.rennen)
                   < std::tuple(b.gsort, -b.rennen.umplatz, b.rennen.rennen);
        });
    return plan;
}

// A heat or race in the order: listed, or of the plan and not listed yet.
struct Kopf {
    Rennidentitaet rennen;
    int gsort = 0;
    // -1 marks a race known from the plan alone: its places are made up instead of read, and a
    // line for it is held.
    int listenindex = -1;
    const std::vector<Rennidentitaet>* zubringer = nullptr;
};

// The places of a heat or race not listed yet: every run and pair on both courses, nobody known.
std::vector<Platzstand> ungelisteteplaetze(const Rennidentitaet& r, int laeufe, int paare)
{
    std::vector<Platzstand> l;
    // With `paare` 0 the inner loop runs once with position 0, the position heats use; otherwise
    // it runs from 1. Two runs without pairs give 4 places, one run with 4 pairs gives 8.
    for (int lauf = 1; lauf <= laeufe; ++lauf)
        for (int k = (paare > 0 ? 1 : 0); k <= paare; ++k)
            for (const QChar kurs : {QChar(u'r'), QChar(u'b')}) {
                // Racer id 0 and no result are the defaults, so such a place counts as open in the
                // search.
                Platzstand s;
                s.platz = {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen, lauf, k, kurs};
                l.push_back(s);
            }
    return l;
}

// Everything one search reads, once: the places of each listed heat it comes to, the listed ones
// by identity.
class Suche {
public:
    // Keeps references to the state and the reader, so both must outlive the search. The notes on
    // kept lines are fetched once here; a line noted later is not seen by this object.
    Suche(Torvidazustand& z, const Platzleser& leser) : m_z(z), m_leser(leser), m_vermerke(VermerkeDerDatei(z))
    {
        const bool team = teamDatei(z);
        // A team race has one run, the other program's file two. For the rest the setting is
        // forced into 1 to 2, so an unset 0 still gives one run.
        m_laeufe = team ? 1 : KandarelDatei(z) ? 2 : std::clamp(z.Durchgaenge, 1, 2);
        m_paare = team ? (z.Anzahlstarter == 5 ? 5 : 4) : 0;
    }

    // A line kept for the place; `aufgegeben`: only one given up, whose time is to be typed.
    bool vergeben(const Laufplatz& p, bool aufgegeben = false) const
    {
        // With `aufgegeben` set, notes of held lines are passed over, so a place taken by a held
        // line counts as not taken for that question.
        return std::any_of(m_vermerke.begin(), m_vermerke.end(), [&](const Platzvermerk* v) {
            return !(aufgegeben && v->gehalten) && DerselbePlatz(m_z, v->platz, p);
        });
    }

    // Reads a heat's places on first demand and keeps them for the search. The returned reference
    // stays valid while further heats are added, because a std::map does not move its elements;
    // NaechstePlaetze relies on this when wartetAuf reads other heats in the middle of its loop.
    const std::vector<Platzstand>& plaetze(const Kopf& k)
    {
        const auto schluessel =
            std::tuple(k.rennen.id_gruppe, k.rennen.rundederletzten, k.rennen.umplatz, k.rennen.rennen, k.listenindex);
        auto it = m_plaetze.find(schluessel);
        if (it == m_plaetze.end())
            it = m_plaetze
                     .emplace(schluessel, k.listenindex >= 0 ? m_leser(k.listenindex)
                                                             : ungelisteteplaetze(k.rennen, m_laeufe, m_paare))
                     .first;
        return it->second;
    }

    int gelistet(const Rennidentitaet& r)
    {
        // Built on the first question and not updated afterwards, so the list must not change
        // during a search. If an identity occurs twice, `emplace` keeps the first index, as
        // ListenindexVon does.
        if (!m_index) {
            m_index.emplace();
            for (int i = 0; i < listenlaenge(m_z); ++i) {
                // Binding the reference to a member of the returned temporary keeps the whole
                // temporary alive until the end of this loop pass.
                const Rennidentitaet& e = listenkopf(m_z, i).rennen;
                m_index->emplace(std::tuple(e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen), i);
            }
        }
        const auto it = m_index->find(std::tuple(r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen));
        return it == m_index->end() ? -1 : it->second;
    }

    // Gives nullptr without a plan as well as for a race the plan lacks; callers treat both as
    // nothing known. The pointer leads into the plan and lives no longer than it.
    const Laufplan::Rennen* geplant(const Rennidentitaet& r) const
    {
        if (!m_plan)
            return nullptr;
        const auto runde = m_plan->runden.find(r.rundederletzten);
        if (runde == m_plan->runden.end())
            return nullptr;
        const auto it = std::find_if(runde->second.begin(), runde->second.end(),
                                     [&](const Laufplan::Rennen& p) { return p.rennen == r; });
        return it == runde->second.end() ? nullptr : &*it;
    }

    // What race `r`, not listed yet, waits for: the racers of the races before it without a result,
    // through the races not listed either (those whose line was given up have their time typed, the
    // others' may still come from their course), and the races before it that every result leaves
    // tied.
    void wartetAuf(const Rennidentitaet& r, Kursplatz& k, int tiefe = 0)
    {
        // The depth limit ends the recursion even if the plan's links should run in a circle.
        const Laufplan::Rennen* p = geplant(r);
        if (!p || tiefe > 8)
            return;
        for (const Rennidentitaet& vorher : p->zubringer) {
            const int i = gelistet(vorher);
            if (i < 0) {
                // A race not listed has no racers to name yet, so the question passes to the races
                // before it, and their names land in the same `k`.
                wartetAuf(vorher, k, tiefe + 1);
                continue;
            }
            const Listenkopf l = listenkopf(m_z, i);
            if (l.entschieden)
                continue;
            // Reached only without a decision, so every run in means a tie: no time is left to
            // wait for, and the race itself is named instead of its racers.
            if (l.erledigt) {
                k.unentschieden << bezeichnungVon(m_z, i);
                continue;
            }
            for (const Platzstand& s : plaetze(Kopf{vorher, 0, i, nullptr}))
                if (const QString n = ZuTippen(m_z, s); !n.isEmpty())
                    (vergeben(s.platz, true) ? k.wartetAuf : k.kommtNoch) << n;
        }
        // A name can be added more than once, for instance from two places of one heat; the reason
        // shown should carry it once.
        k.wartetAuf.removeDuplicates();
        k.kommtNoch.removeDuplicates();
        k.unentschieden.removeDuplicates();
    }

    // Whether race `r`, not listed, is still to come: a race before it is not decided yet (else the
    // bracket would have listed it, and a race decided since without it never will).
    bool erwartet(const Rennidentitaet& r, int tiefe = 0)
    {
        // If one semifinal is decided and the other open, the final is expected; if both are
        // decided and it is still not listed, it is not. A race without a plan entry, or beyond
        // the depth limit, counts as not expected.
        const Laufplan::Rennen* p = geplant(r);
        if (!p || tiefe > 8)
            return false;
        return std::any_of(p->zubringer.begin(), p->zubringer.end(), [&](const Rennidentitaet& vorher) {
            const int i = gelistet(vorher);
            return i < 0 ? erwartet(vorher, tiefe + 1) : !listenkopf(m_z, i).entschieden;
        });
    }

    // Borrowed, not owned: the plan in the state must not be dropped while the search is in use.
    void planSetzen(const Laufplan* plan) { m_plan = plan; }
    int laeufe() const { return m_laeufe; }

private:
    Torvidazustand& m_z;
    const Platzleser& m_leser;
    std::vector<const Platzvermerk*> m_vermerke;
    int m_laeufe = 1, m_paare = 0;
    const Laufplan* m_plan = nullptr;
    std::map<std::tuple<int, int, int, int, int>, std::vector<Platzstand>> m_plaetze;
    std::optional<std::map<std::tuple<int, int, int, int>, int>> m_index;
};

} // namespace

// The reference points into `z.Rennplan` and is good until LaufplanVergessen. After a failed read
// `z.Rennplan` stays unset, by which PlatzKommtNoch tells a failure from a plan that is really
// empty.
const Laufplan& LaufplanVon(Torvidazustand& z)
{
    if (!z.Rennplan) {
        try {
            z.Rennplan = planLesen(z);
        } catch (const Datenbankfehler&) {
            // Not kept: the next search reads it again.
            static const Laufplan leer;
            return leer;
        }
    }
    return *z.Rennplan;
}

Platzleser EinmalLesen(Platzleser leser)
{
    // Shared ownership matters: copying a std::function copies the lambda, and through the pointer
    // all copies use one store.
    auto gelesen = std::make_shared<std::map<int, std::vector<Platzstand>>>();
    return [leser = std::move(leser), gelesen](int i) {
        auto it = gelesen->find(i);
        if (it == gelesen->end())
            it = gelesen->emplace(i, leser(i)).first;
        return it->second;
    };
}

bool KandarelDatei(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartKDL; }

bool Differenzmodus(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartPS && z.Moduszeiterfassung == u"D"; }

// In timing mode "D", run 1 red and run 1 blue of a heat compare equal, so one noted line takes
// the place for both courses.
bool DerselbePlatz(const Torvidazustand& z, const Laufplatz& a, const Laufplatz& b)
{
    // The other program's places are their racers' (`position`); the course follows from the run, and
    // entries noted before it did keep the colour his half showed then.
    return a.id_gruppe == b.id_gruppe && a.rundederletzten == b.rundederletzten && a.umplatz == b.umplatz
           && a.rennen == b.rennen && a.lauf == b.lauf && a.position == b.position
           && (a.kurs == b.kurs || Differenzmodus(z) || KandarelDatei(z));
}

Kursplaetze NaechstePlaetze(Torvidazustand& z, const Platzleser& leser, bool rot, bool blau)
{
    Kursplaetze k;
    bool suchen[2] = {rot, blau};
    if (!rot && !blau)
        return k;
    Suche suche(z, leser);
    // Without a plan the search uses the listed heats alone and leaves their order as it is.
    const Laufplan* plan = KandarelDatei(z) ? nullptr : &LaufplanVon(z);
    suche.planSetzen(plan);

    // The list's rounds, each a run of entries (the lists are in order of rounds), and the plan's.
    struct Block {
        int runde = 0, von = 0, bis = 0;
    };
    // List rounds 8, 8, 4 give the blocks (8, 0 to 2) and (4, 2 to 3), `bis` being one past the
    // end. A plan that also has round 2 adds the empty block (2, 0 to 0), so its races get their
    // turn though none is listed.
    std::vector<Block> bloecke;
    const int anzahl = listenlaenge(z);
    for (int i = 0; i < anzahl; ++i) {
        const int runde = listenkopf(z, i).rennen.rundederletzten;
        if (bloecke.empty() || bloecke.back().runde != runde)
            bloecke.push_back({runde, i, i});
        bloecke.back().bis = i + 1;
    }
    if (plan)
        for (const auto& eintrag : plan->runden) {
            const int runde = eintrag.first;
            if (std::none_of(bloecke.begin(), bloecke.end(), [&](const Block& b) { return b.runde == runde; }))
                bloecke.push_back({runde, 0, 0});
        }
    std::stable_sort(bloecke.begin(), bloecke.end(), [](const Block& a, const Block& b) { return a.runde > b.runde; });

    // Takes the place if its colour is still sought and it is open. Clearing `suchen` afterwards
    // keeps a later place from replacing the first one found.
    const auto nehmen = [&](const Kopf& kopf, const Platzstand& s) {
        const int c = s.platz.kurs == u'r' ? 0 : 1;
        if (!suchen[c] || s.ergebnis || suche.vergeben(s.platz))
            return;
        Kursplatz& gefunden = k.von(c == 0);
        gefunden.gefunden = true;
        gefunden.stand = s;
        gefunden.listenindex = kopf.listenindex;
        if (kopf.listenindex < 0)
            suche.wartetAuf(kopf.rennen, gefunden);
        suchen[c] = false;
    };
    for (const Block& b : bloecke) {
        std::vector<Kopf> koepfe;
        // Finished heats are dropped before their places are asked for, which saves reading them
        // from the file.
        for (int i = b.von; i < b.bis; ++i)
            if (const Listenkopf l = listenkopf(z, i); !l.erledigt)
                koepfe.push_back({l.rennen, l.gsort, i, nullptr});
        bool ungelistet = false;
        if (plan)
            if (const auto runde = plan->runden.find(b.runde); runde != plan->runden.end())
                for (const Laufplan::Rennen& p : runde->second)
                    if (suche.gelistet(p.rennen) < 0 && suche.erwartet(p.rennen)) {
                        koepfe.push_back({p.rennen, p.gsort, -1, &p.zubringer});
                        ungelistet = true;
                    }
        // Sorts only when planned races were appended, to move them between the listed ones;
        // otherwise the list's own order stands.
        if (ungelistet)
            std::stable_sort(koepfe.begin(), koepfe.end(), [](const Kopf& x, const Kopf& y) {
                return std::tuple(x.gsort, -x.rennen.umplatz, x.rennen.rennen)
                       < std::tuple(y.gsort, -y.rennen.umplatz, y.rennen.rennen);
            });
        // The run is the outer loop: two heats A and B of two runs are offered as A1, B1, A2, B2.
        // The second pass uses the places already read in the first.
        for (int lauf = 1; lauf <= suche.laeufe(); ++lauf)
            for (const Kopf& kopf : koepfe) {
                for (const Platzstand& s : suche.plaetze(kopf))
                    if (s.platz.lauf == lauf)
                        nehmen(kopf, s);
                // Stops as soon as no course is sought any more, so heats further on are not read.
                if (!suchen[0] && !suchen[1])
                    return k;
            }
    }
    return k;
}

// A place waited for goes before `naechster` and is looked at even when the course is not `frei`.
// The result holds a place to arm, or `wartet`, or neither; the two do not occur together.
Kurswahl KursplatzWaehlen(Torvidazustand& z, bool rot, const Laufplatz& gewartet, bool frei, const Kursplatz& naechster)
{
    Kurswahl w;
    Laufplatz& warteplatz = rot ? z.WarteplatzRot : z.WarteplatzBlau;
    Kursplatz p = naechster;
    if (gewartet.gesetzt()) {
        const int i = ListenindexVon(z, gewartet);
        const std::optional<Platzstand> s = i >= 0 ? PlatzInListe(z, gewartet) : std::nullopt;
        // Still not listed, or listed without a racer: the course goes on waiting for the same
        // place. The reason is left untouched here, so the one WarteplaetzeBehalten kept stays on
        // show.
        if (!s || s->id == 0) {
            warteplatz = gewartet;
            w.wartet = true;
            return w;
        }
        // Built from the list's picture, so `ergebnis` stays false without the file having been
        // asked.
        p = Kursplatz{};
        p.gefunden = true;
        p.stand = *s;
        p.listenindex = i;
    } else if (!frei || !p.gefunden) {
        return w;
    }
    // Only a place from the search can get here unlisted; its three lists of names, filled by
    // wartetAuf, become the reason.
    if (!p.bekannt()) {
        warteplatz = p.stand.platz;
        (rot ? z.WartegrundRot : z.WartegrundBlau) =
            Wartegrund(!teamDatei(z), p.wartetAuf, p.unentschieden, p.kommtNoch);
        w.wartet = true;
        return w;
    }
    w.platz = p;
    return w;
}

// Index 0 is red, 1 is blue. The returned places are in the form KursplatzWaehlen takes as
// `gewartet`; an unset one means the course starts afresh.
std::array<Laufplatz, 2> WarteplaetzeBehalten(Torvidazustand& z, const std::array<bool, 2>& halten,
                                              const std::array<bool, 2>& belegt)
{
    std::array<Laufplatz, 2> behalten;
    for (size_t k = 0; k < 2; ++k) {
        Laufplatz& w = k == 0 ? z.WarteplatzRot : z.WarteplatzBlau;
        // All conditions must hold, and PlatzVergeben is asked before the place is emptied below.
        // In the other case the reason goes too, so that no course shows a reason for a place it
        // no longer waits for.
        if (!halten[k] && belegt[k] && Automatisch(z) && w.gesetzt() && !PlatzVergeben(z, w))
            behalten[k] = w;
        else
            (k == 0 ? z.WartegrundRot : z.WartegrundBlau).clear();
        w = {};
    }
    return behalten;
}

std::optional<Platzstand> PlatzImRennen(const Torvidazustand& z, int i, const Laufplatz& platz, const Platzleser& leser)
{
    if (i < 0)
        return std::nullopt;
    // In the other program's file run and position settle the place and a differing colour is
    // ignored. Timing mode "D" gets no such exception here, unlike in DerselbePlatz: the racer
    // sought is the one on this course.
    for (const Platzstand& s : leser(i))
        if (s.platz.lauf == platz.lauf && s.platz.position == platz.position
            && (s.platz.kurs == platz.kurs || KandarelDatei(z)))
            return s;
    return std::nullopt;
}

// An entry with id 0 means the heat is listed but holds no racer at the place; nothing at all
// means the heat is not listed. KursplatzWaehlen checks for both.
std::optional<Platzstand> PlatzInListe(const Torvidazustand& z, const Laufplatz& p)
{
    const int i = ListenindexVon(z, p);
    if (i < 0)
        return std::nullopt;
    Platzstand s;
    s.platz = p;
    if (teamDatei(z)) {
        const TeamRennen& e = z.Rennliste[static_cast<size_t>(i)];
        // The side riding a colour changes with run, starting order and pair, so both are tried. A
        // position outside 1 to 5 matches neither and leaves id 0.
        for (int seite = 1; seite <= 2; ++seite)
            if (p.position >= 1 && p.position <= 5
                && SlotKurs(e.lauf, z.Startreihenfolge, seite, p.position) == p.kurs) {
                s.seite = seite;
                s.id = SlotLaeufer(e, seite, p.position);
                // A blank or non-numeric start number becomes 0, which LaeuferAufKurs words as an
                // unnamed racer.
                s.startnr = SlotStartnr(e, seite, p.position).trimmed().toInt();
                s.id_team = SlotTeam(e, seite);
            }
        return s;
    }
    const HeatEintrag& h = z.Heatliste[static_cast<size_t>(i)];
    for (int slot = 1; slot <= 2; ++slot) {
        const int id = slot == 1 ? h.id_teilnehmer1 : h.id_teilnehmer2;
        // The other program's place belongs to a slot, whatever the colour; in a parallel slalom
        // the slot is found by the course its racer rides in that run.
        const bool hier = KandarelDatei(z) ? p.position == slot : PSKursImLauf(h, id, p.lauf) == p.kurs;
        if (id != 0 && hier) {
            s.seite = slot;
            s.id = id;
            s.startnr = (slot == 1 ? h.startnr1 : h.startnr2).trimmed().toInt();
            s.name = slot == 1 ? h.name1 : h.name2;
        }
    }
    return s;
}

// Must be asked again after the list was read anew, as an index from before may then point to
// another heat.
int ListenindexVon(const Torvidazustand& z, const Laufplatz& p)
{
    const Rennidentitaet r = identitaet(p);
    for (int i = 0; i < listenlaenge(z); ++i)
        if (listenkopf(z, i).rennen == r)
            return i;
    return -1;
}

bool PlatzKommtNoch(Torvidazustand& z, const Laufplatz& p)
{
    if (KandarelDatei(z) || ListenindexVon(z, p) >= 0)
        return true;
    const Laufplan& plan = LaufplanVon(z);
    // Has to follow the LaufplanVon call, which fills `z.Rennplan`; still unset here, it means the
    // read failed.
    if (!z.Rennplan)
        return true;
    // Whether it is still to come asks the list alone, never a place's racers.
    const Platzleser keiner;
    Suche suche(z, keiner);
    suche.planSetzen(&plan);
    return suche.erwartet(identitaet(p));
}

Laufplatz PlatzVon(const Kursziel& k, QChar kurs)
{
    // Both must be 0 for no target: a race number without a racer still names a place.
    if (k.teilnehmer == 0 && k.rennen == 0)
        return {};
    return {k.id_gruppe, k.rundederletzten, k.umplatz, k.rennen, k.lauf, 0, kurs};
}

Laufplatz PlatzVon(const Torvidazustand& z, const Kursziel& k, QChar kurs)
{
    Laufplatz p = PlatzVon(k, kurs);
    // `heat` is a list index and is checked against the list's size before use; outside it the
    // place keeps position 0 and the course passed in.
    if (!p.gesetzt() || !KandarelDatei(z) || k.heat < 0 || k.heat >= static_cast<int>(z.Heatliste.size()))
        return p;
    const HeatEintrag& h = z.Heatliste[static_cast<size_t>(k.heat)];
    // The racer's slot becomes the position, 1 or 2, and 0 if the heat holds him in neither.
    p.position = k.teilnehmer == h.id_teilnehmer1 ? 1 : k.teilnehmer == h.id_teilnehmer2 ? 2 : 0;
    // The course he rides in this run replaces the one passed in; if none can be told, the passed
    // one stays.
    if (const QChar kurs = PSKursImLauf(h, k.teilnehmer, k.lauf); !kurs.isNull())
        p.kurs = kurs;
    return p;
}

Laufplatz PlatzVon(const TeamKursziel& k)
{
    if (!k.gesetzt())
        return {};
    const TeamLaeuferort& o = k.ort;
    // The run is fixed at 1, matching the single run the search assumes for team races; a
    // differing run would keep DerselbePlatz from finding the place.
    return {o.id_gruppe, o.rundederletzten, o.umplatz, o.rennen, 1, o.position, k.kurs};
}

Laufplatz KursPlatz(const Torvidazustand& z, const QString& kurs)
{
    if (kurs != u"r" && kurs != u"b")
        return {};
    const bool rot = kurs == u"r";
    const Laufplatz p = teamDatei(z) ? PlatzVon(rot ? z.TeamZielRot : z.TeamZielBlau)
                                     : PlatzVon(z, rot ? z.ZielRot : z.ZielBlau, rot ? u'r' : u'b');
    // An armed target goes before the waiting place, which counts only while no target is set.
    return p.gesetzt() ? p : rot ? z.WarteplatzRot : z.WarteplatzBlau;
}

Kursplatz KursplatzStand(const Torvidazustand& z, const QString& kurs, const Platzleser& leser)
{
    Kursplatz k;
    const Laufplatz p = KursPlatz(z, kurs);
    if (!p.gesetzt())
        return k;
    k.gefunden = true;
    k.stand.platz = p;
    // With -1 PlatzImRennen returns at once without calling the reader, so a waiting place comes
    // back as found, with id 0.
    k.listenindex = ListenindexVon(z, p);
    // Listed without a racer there: nobody to pass by.
    if (const std::optional<Platzstand> s = PlatzImRennen(z, k.listenindex, p, leser))
        k.stand = *s;
    return k;
}

bool KursplatzVergeben(const Torvidazustand& z, const QString& kurs)
{
    return PlatzVergeben(z, KursPlatz(z, kurs)); // none for another course
}

QString LaeuferAufKurs(int startnr, QChar kurs)
{
    const QString farbe = kurs == u'r' ? QStringLiteral("rot") : QStringLiteral("blau");
    return startnr != 0 ? QStringLiteral("Startnummer %1 (%2)").arg(startnr).arg(farbe)
                        : QStringLiteral("ein Läufer (%1)").arg(farbe);
}

QString PlatzText(const Torvidazustand& z, const Laufplatz& p)
{
    const int i = ListenindexVon(z, p);
    const bool team = teamDatei(z);
    // A heat not listed yet by the caption the list will give it, with its group's prefix.
    QString praefix;
    // The loop runs only for a heat not listed and ends at the first prefix that is not empty
    // among listed heats of the same group. With none listed the caption goes without a prefix.
    for (int j = 0; i < 0 && j < listenlaenge(z) && praefix.isEmpty(); ++j)
        if (listenkopf(z, j).rennen.id_gruppe == p.id_gruppe)
            praefix = team ? z.Rennliste[static_cast<size_t>(j)].gruppenpraefix
                           : z.Heatliste[static_cast<size_t>(j)].gruppenpraefix;
    const QString rennen = i >= 0 ? bezeichnungVon(z, i)
                                  : Heatbezeichnung(praefix, p.rundederletzten, p.umplatz, p.rennen,
                                                    team ? Strichform::Bindestrich : Strichform::Gedankenstrich);
    const QString kurs = p.kurs == u'r' ? QStringLiteral("rot") : QStringLiteral("blau");
    if (team)
        return QStringLiteral("%1, Paar %2, %3").arg(rennen).arg(p.position).arg(kurs);
    // The run only where a heat has two.
    if (z.Bewerbsart == BewerbsartPS && z.Durchgaenge != 2)
        return QStringLiteral("%1, %2").arg(rennen, kurs);
    return QStringLiteral("%1, Lauf %2, %3").arg(rennen).arg(p.lauf).arg(kurs);
}
