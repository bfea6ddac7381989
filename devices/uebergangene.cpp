/*
 * Keeps the list of timing lines tied to places of the running order, in `z.Platzvermerke`, and
 * carries its changes over to the note through the Zeitvermerk functions. `Aufgabevermerk` and
 * `Haltevermerk` only build an entry; it counts once it is noted and then passed to
 * `VermerkeAufnehmen`, which touches memory alone. After each reading of the list,
 * `PlatzvermerkeAbgleichen` ends or binds given-up entries, while `GehalteneBereit` and
 * `GehalteneOhneZukunft` pick out the held ones to act on. `VermerkeDerDatei` narrows the list to
 * the open file, so entries of other files stay untouched. The rest turns entries into the German
 * texts for notices and the title.
 */
#include "devices/uebergangene.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"

#include <algorithm>
#include <optional>

namespace {

bool teamDatei(const Torvidazustand& z) { return z.Bewerbsart == BewerbsartTeam; }

// Null while no competition file is open. The pointer reaches into the connection, so it must not
// be kept beyond it.
const Dateikennung* offeneDatei(const Torvidazustand& z)
{
    return z.BewerbVerbindung ? &z.BewerbVerbindung->kennung() : nullptr;
}

// The entries of the open file that `trifft` names go, from memory and from the note.
template <typename Trifft>
void erledigt(Torvidazustand& z, Trifft trifft)
{
    const Dateikennung* datei = offeneDatei(z);
    if (!datei)
        return;
    // The removed entries are copied out, because the note is told of them after they have left
    // memory.
    std::vector<Platzvermerk> weg;
    std::erase_if(z.Platzvermerke, [&](const Platzvermerk& v) {
        if (!DieselbeDatei(v.datei, *datei) || !trifft(v))
            return false;
        weg.push_back(v);
        return true;
    });
    // `ZeitvermerkBeiseite` is overwritten only by a non-empty value, so a later change without
    // one does not wipe what an earlier one reported.
    if (const Vermerkt v = ZeitvermerkErledigt(z, weg); !v.beiseite.isEmpty())
        z.ZeitvermerkBeiseite = v.beiseite;
}

// The racer's name as the file has it now, as the lists show it ("Nachname Vorname").
QString nameInDatei(const Torvidazustand& z, int id)
{
    // Needs an open connection, which it uses unchecked, and lets `Datenbankfehler` through to
    // `binden`. The two kinds of file differ in table and key column, but both give the last name
    // first. No row gives an empty text.
    const Ergebnis e = z.BewerbVerbindung->lesen(
        KandarelDatei(z) ? QStringLiteral("select nachname,vorname from tblTeilnehmer where id=?")
                         : QStringLiteral("select nachname,vorname from teilnehmer where id_teilnehmer=?"),
        {id});
    return e.leer() ? QString() : e.erste()[0].alsText() + QLatin1Char(' ') + e.erste()[1].alsText();
}

// Ties an entry to the racer now at its place. From then on it keeps this id, number and name even
// if the list changes. An id of 0 means still unbound, which is what `PlatzvermerkeAbgleichen`
// looks for.
void binden(const Torvidazustand& z, Platzvermerk& v, const Platzstand& s)
{
    v.id = s.id;
    v.laeuferStartnr = s.startnr;
    v.id_team = s.id_team;
    v.laeuferName = s.name;
    // The race list holds no names: the file's, where it can be read now.
    if (v.laeuferName.isEmpty() && v.id != 0 && z.BewerbVerbindung) {
        // The name is only for show: if it cannot be read, the binding by id and start number
        // still holds.
        try {
            v.laeuferName = nameInDatei(z, v.id);
        } catch (const Datenbankfehler&) {
        }
    }
}

// The part common to given-up and held entries. The racer is left out: only `binden` fills him in.
Platzvermerk vermerk(const Torvidazustand& z, const Geraetezeit& t, const Laufplatz& platz)
{
    Platzvermerk v;
    if (const Dateikennung* datei = offeneDatei(z))
        v.datei = *datei;
    v.platz = platz;
    v.startnr = t.startnr;
    v.zeit = t.zeit;
    return v;
}

} // namespace

// The pointers lead into `z.Platzvermerke`, so inserting or erasing there makes them invalid.
// Functions that change the list while working through it copy the entries first.
std::vector<const Platzvermerk*> VermerkeDerDatei(const Torvidazustand& z)
{
    std::vector<const Platzvermerk*> l;
    const Dateikennung* datei = offeneDatei(z);
    if (!datei)
        return l;
    for (const Platzvermerk& v : z.Platzvermerke)
        if (DieselbeDatei(v.datei, *datei))
            l.push_back(&v);
    return l;
}

bool PlatzVergeben(const Torvidazustand& z, const Laufplatz& p)
{
    if (z.Platzvermerke.empty() || !p.gesetzt())
        return false;
    const std::vector<const Platzvermerk*> l = VermerkeDerDatei(z);
    return std::any_of(l.begin(), l.end(), [&](const Platzvermerk* v) { return DerselbePlatz(z, v->platz, p); });
}

std::optional<Platzvermerk> Aufgabevermerk(const Torvidazustand& z, const Geraetezeit& t, const Laufplatz& platz,
                                           const std::optional<Platzstand>& stand, const QString& grund)
{
    // A place can be taken once: a second line for a place already in the list makes no entry.
    if (!Automatisch(z) || !platz.gesetzt() || PlatzVergeben(z, platz))
        return std::nullopt;
    // With no `stand` at all this test is passed over: the entry is made unbound rather than lost,
    // and the place still counts as taken.
    if (stand && (stand->ergebnis || stand->id == 0))
        return std::nullopt;
    Platzvermerk v = vermerk(z, t, platz);
    v.grund = grund;
    if (stand)
        binden(z, v, *stand);
    return v;
}

Platzvermerk Haltevermerk(const Torvidazustand& z, const Geraetezeit& t, const Laufplatz& platz)
{
    Platzvermerk v = vermerk(z, t, platz);
    v.gehalten = true;
    return v;
}

void VermerkeAufnehmen(Torvidazustand& z, const std::vector<Platzvermerk>& neu)
{
    z.Platzvermerke.insert(z.Platzvermerke.end(), neu.begin(), neu.end());
}

// Works in two passes: entries to end or to bind are first gathered as copies, and only then is
// the list changed. That keeps the pointers in `eigene` valid during the reading, and a database
// error halfway leaves everything as it was. Held entries are not changed here.
void PlatzvermerkeAbgleichen(Torvidazustand& z, const Platzleser& leser, bool listeAktuell)
{
    const std::vector<const Platzvermerk*> eigene = VermerkeDerDatei(z);
    if (eigene.empty())
        return;
    std::vector<Platzvermerk> weg, gebunden;
    try {
        for (const Platzvermerk* v : eigene) {
            const int i = ListenindexVon(z, v->platz);
            if (i < 0)
                continue; // not listed (yet, or again): the place stays taken
            const std::optional<Platzstand> s = PlatzImRennen(z, i, v->platz, leser);
            if (!s)
                continue;
            // His own result there, not a run ridden past: a time typed for the place's very run.
            if (s->eigenes && !v->gehalten) {
                weg.push_back(*v);
            } else if (!v->gehalten && v->id == 0 && listeAktuell && s->id != 0) {
                // Binding waits for `listeAktuell`, since a list behind the file could name a
                // racer who no longer has this place, and a bound entry is not bound again here.
                Platzvermerk b = *v;
                binden(z, b, *s);
                gebunden.push_back(std::move(b));
            }
        }
    } catch (const Datenbankfehler&) {
        // A file that cannot be read says nothing: every place stays taken.
        return;
    }
    // Entries are matched by their whole content, not by position, because positions shift with
    // each removal.
    if (!weg.empty())
        erledigt(z, [&](const Platzvermerk& v) { return std::find(weg.begin(), weg.end(), v) != weg.end(); });
    for (const Platzvermerk& b : gebunden) {
        // Unbound in the note, bound in it: one change each way.
        const auto alt = std::find_if(z.Platzvermerke.begin(), z.Platzvermerke.end(), [&](const Platzvermerk& v) {
            // Looked up afresh, as the removal above may have moved the entries. The id cannot
            // serve as the key, being 0 on the old entry, so file, place and time identify it.
            return v.id == 0 && !v.gehalten && DieselbeDatei(v.datei, b.datei) && v.platz == b.platz
                   && v.zeit == b.zeit;
        });
        if (alt == z.Platzvermerke.end())
            continue;
        // The old state is copied before it is overwritten, since the note needs it to find the
        // entry to replace.
        const Platzvermerk vorher = *alt;
        *alt = b;
        if (const Vermerkt n = ZeitvermerkErsetzen(z, vorher, b); !n.beiseite.isEmpty())
            z.ZeitvermerkBeiseite = n.beiseite;
    }
}

std::vector<const Platzvermerk*> GehalteneDerDatei(const Torvidazustand& z)
{
    std::vector<const Platzvermerk*> l;
    for (const Platzvermerk* v : VermerkeDerDatei(z))
        if (v->gehalten)
            l.push_back(v);
    return l;
}

std::vector<Platzvermerk> GehalteneBereit(const Torvidazustand& z)
{
    std::vector<Platzvermerk> l;
    // Being listed is not enough: an entry with an impossible run or time is left out. Copies are
    // returned, so the caller may end entries while going through them.
    for (const Platzvermerk* v : GehalteneDerDatei(z))
        if (ListenindexVon(z, v->platz) >= 0 && Vermerkfehler(z, *v).isEmpty())
            l.push_back(*v);
    return l;
}

std::vector<Platzvermerk> GehalteneOhneZukunft(Torvidazustand& z)
{
    std::vector<Platzvermerk> l;
    const std::vector<const Platzvermerk*> gehalten = GehalteneDerDatei(z);
    // A list behind the file might lack a heat the other station's step made.
    if (gehalten.empty() || !ListeAktuell(z, teamDatei(z) ? z.RennlisteFremdstand : z.HeatlisteFremdstand))
        return l;
    for (const Platzvermerk* v : gehalten)
        if (!PlatzKommtNoch(z, v->platz))
            l.push_back(*v);
    return l;
}

QString OhneZukunftGrund(const Torvidazustand& z)
{
    return teamDatei(z) ? QStringLiteral("Dieses Rennen wird nicht mehr ausgetragen.")
                        : QStringLiteral("Dieser Heat wird nicht mehr ausgetragen.");
}

// `weg` should be a copy, not a reference into `z.Platzvermerke`: erasing moves the entries while
// the comparison still reads it.
void VermerkErledigt(Torvidazustand& z, const Platzvermerk& weg)
{
    erledigt(z, [&](const Platzvermerk& v) { return v == weg; });
}

void VermerkAufgegeben(Torvidazustand& z, const Platzvermerk& gehalten, const Platzvermerk& aufgegeben)
{
    // If the entry is no longer in the list, neither memory nor note changes. `gehalten` must be a
    // copy too, because the found entry is overwritten before the note is given the old state.
    const auto it = std::find(z.Platzvermerke.begin(), z.Platzvermerke.end(), gehalten);
    if (it == z.Platzvermerke.end())
        return;
    *it = aufgegeben;
    if (const Vermerkt n = ZeitvermerkErsetzen(z, gehalten, aufgegeben); !n.beiseite.isEmpty())
        z.ZeitvermerkBeiseite = n.beiseite;
}

void VermerkeDerDateiVergessen(Torvidazustand& z)
{
    erledigt(z, [](const Platzvermerk&) { return true; });
}

namespace {

QString platzfehler(const Torvidazustand& z, const Laufplatz& p)
{
    if (!p.gesetzt())
        return QStringLiteral("kein Kurs vermerkt");
    // A team race has a single run. Elsewhere a `Durchgaenge` of 0 still allows run 1; with 2, run
    // 3 is refused.
    const int laeufe = teamDatei(z) ? 1 : std::max(1, z.Durchgaenge);
    if (p.lauf < 1 || p.lauf > laeufe)
        return QStringLiteral("Lauf %1 gibt es in diesem Bewerb nicht").arg(p.lauf);
    return {};
}

} // namespace

QString Vermerkfehler(const Torvidazustand& z, const Platzvermerk& v)
{
    // The place is judged before the time, so an entry wrong in both is reported for its place.
    if (const QString f = platzfehler(z, v.platz); !f.isEmpty())
        return f;
    // A difference of timing mode "D" may be nought: both racers crossed the line together.
    if (!ZeitLesbar(v.zeit) || !(Differenzmodus(z) ? v.zeit >= 0 : v.zeit > 0))
        return QStringLiteral("keine gültige Zeit vermerkt");
    // Stored to the hundredth: a run time under 0,005 would be a time of 0,00, that wins its heat.
    if (!Differenzmodus(z) && AufHundertstel(v.zeit) <= 0)
        return QStringLiteral("keine gültige Zeit vermerkt (0,00 misst kein Gerät)");
    return {};
}

void UnbrauchbareVermerkeAufgeben(Torvidazustand& z)
{
    // A line given up is never stored: only a place it cannot have matters there.
    std::vector<Platzvermerk> unbrauchbar;
    // Held entries are checked for place and time, given-up ones for the place alone. They are
    // copied because the loop below replaces and erases in the same list.
    for (const Platzvermerk* v : VermerkeDerDatei(z))
        if (v->gehalten ? !Vermerkfehler(z, *v).isEmpty() : !platzfehler(z, v->platz).isEmpty())
            unbrauchbar.push_back(*v);
    for (const Platzvermerk& v : unbrauchbar) {
        const QString grund = Vermerkfehler(z, v);
        // Its place can be: the line took it, and keeps it given up, as a line the file refused.
        std::optional<Platzvermerk> aufgegeben;
        // Only a held entry with a possible place but an unusable time gets here; a given-up one
        // was collected for its impossible place and is removed.
        if (platzfehler(z, v.platz).isEmpty()) {
            aufgegeben = v;
            aufgegeben->gehalten = false;
            aufgegeben->grund = grund;
        }
        const QString kurs = !v.platz.gesetzt()     ? QString()
                             : v.platz.kurs == u'r' ? QStringLiteral(" – Kurs rot")
                                                    : QStringLiteral(" – Kurs blau");
        const QString wo = aufgegeben ? QStringLiteral(", für ") + PlatzText(z, v.platz) : QString();
        const QString text = QStringLiteral("Zeit aus der Liste der nicht gespeicherten Zeiten unbrauchbar%1%2: %3")
                                 .arg(kurs, wo, grund);
        const auto it = std::find(z.Platzvermerke.begin(), z.Platzvermerke.end(), v);
        if (it == z.Platzvermerke.end())
            continue;
        if (aufgegeben)
            *it = *aufgegeben;
        else
            z.Platzvermerke.erase(it);
        // An empty `aufgegeben` tells the note that the entry ends, a filled one what takes its
        // place, matching what was just done in memory.
        if (const Vermerkt n = ZeitvermerkVerworfen(z, v, aufgegeben, ZeitvermerkDatei(z), text); !n.beiseite.isEmpty())
            z.ZeitvermerkBeiseite = n.beiseite;
    }
}

int AufgabeStartnummer(const Geraetezeit& t, const std::optional<Platzvermerk>& v)
{
    // An entry is automatic mode's, whatever the mode is now.
    if (t.startnr != 0 || !v)
        return t.startnr;
    // Still 0 while the entry is unbound; `Aufgabetext` then names the place instead.
    return v->laeuferStartnr;
}

int KursStartnummer(const Torvidazustand& z, const Geraetezeit& t)
{
    if (t.startnr != 0 || !Automatisch(z))
        return t.startnr;
    // A line without a number borrows the one listed at the course's current place. This is for
    // show: `t` itself is not changed.
    const std::optional<Platzstand> s = PlatzInListe(z, KursPlatz(z, t.kurs));
    return s ? s->startnr : 0;
}

QString Aufgabetext(const Torvidazustand& z, const Geraetezeit& t, const std::optional<Platzvermerk>& v,
                    const QString& grund)
{
    // Without a start number nobody could tell whose time it is, so course and place stand in.
    // Otherwise the number is put into a copy of the line and `ZeitablageText` does the wording.
    if (v && v->id == 0 && t.startnr == 0)
        return QStringLiteral("Zeit nicht zugeordnet – %1, Zeit %2, für %3: %4")
            .arg(Kursangabe(v->platz.kurs), ZeitAlsText(AufHundertstel(t.zeit)), PlatzText(z, v->platz), grund);
    Geraetezeit gezeigt = t;
    gezeigt.startnr = AufgabeStartnummer(t, v);
    return ZeitablageText(gezeigt, grund);
}

QString VerbrauchteZieleText(const Torvidazustand& z)
{
    if (!Automatisch(z) || !z.ZeiterfassungOnline || z.Platzvermerke.empty())
        return {};
    QStringList namen;
    int gehalten = 0;
    for (const Platzvermerk* v : VermerkeDerDatei(z)) {
        if (v->gehalten) {
            ++gehalten;
            continue;
        }
        // As the list holds the place now: a correction there names the racer who rides it.
        const std::optional<Platzstand> s = PlatzInListe(z, v->platz);
        // Three cases: a racer listed at the place is named if his time is still to be typed, an
        // empty listed place adds nothing, and a place not found in the list falls back on the
        // number noted in the entry.
        if (s && s->id != 0) {
            if (const QString n = ZuTippen(z, *s); !n.isEmpty())
                namen << n;
        } else if (!s) {
            namen << LaeuferAufKurs(v->laeuferStartnr, v->platz.kurs);
        }
    }
    // Several entries can lead to the same racer, who should be named once.
    namen.removeDuplicates();
    QStringList teile;
    if (!namen.isEmpty())
        teile << QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: ")
                     + namen.join(QStringLiteral(", "));
    const QString worauf = teamDatei(z) ? QStringLiteral("ihr Rennen") : QStringLiteral("ihren Heat");
    if (gehalten == 1)
        teile << QStringLiteral("1 Zeit wartet auf %1").arg(worauf);
    else if (gehalten > 1)
        teile << QStringLiteral("%1 Zeiten warten auf %2").arg(gehalten).arg(worauf);
    // With one racer passed by and two lines held in a heat file, this reads "übergangen, bis die
    // Zeit von Hand eingetragen ist: Startnummer 8 (rot); 2 Zeiten warten auf ihren Heat".
    return teile.join(QStringLiteral("; "));
}

QString ZuTippen(const Torvidazustand& z, const Platzstand& s)
{
    if (s.eigenes || s.id == 0)
        return {};
    if (Differenzmodus(z)) {
        // The run's one line took both courses' places: its difference is the racer's of the course
        // it came on, and only his is to be typed.
        bool seiner = false, anderer = false;
        // In this mode `DerselbePlatz` matches both courses of a run, so the course is compared
        // separately. If the given-up line came on blue, asking for red sets only `anderer` and
        // names nobody, while asking for blue sets `seiner` and names the racer. With no entry at
        // all, both stay false and he is named.
        for (const Platzvermerk* v : VermerkeDerDatei(z))
            if (!v->gehalten && DerselbePlatz(z, v->platz, s.platz))
                (v->platz.kurs == s.platz.kurs ? seiner : anderer) = true;
        if (anderer && !seiner)
            return {};
    }
    return LaeuferAufKurs(s.startnr, s.platz.kurs);
}

// Joins the reasons with "und auf". With "Startnummer 8 (blau)" in `kommtNoch` and "Heat 3" in
// `unentschieden` it gives "Der nächste Heat wartet auf die Zeit von Startnummer 8 (blau) und auf
// die Entscheidung von Heat 3 (unentschieden)." If all three lists are empty, a general sentence
// is used, so the result is not empty.
QString Wartegrund(bool heat, const QStringList& wartetAuf, const QStringList& unentschieden,
                   const QStringList& kommtNoch)
{
    const QString naechstes = heat ? QStringLiteral("Der nächste Heat") : QStringLiteral("Das nächste Rennen");
    const QString komma = QStringLiteral(", ");
    QStringList worauf;
    // A time still to come from its course is not asked of the operator; a given-up one is.
    if (!kommtNoch.isEmpty())
        worauf << QStringLiteral("die Zeit von %1").arg(kommtNoch.join(komma));
    if (!wartetAuf.isEmpty())
        worauf << QStringLiteral("die von Hand einzutragende Zeit von %1").arg(wartetAuf.join(komma));
    // A tie is decided by a score code, not by a time.
    if (!unentschieden.isEmpty())
        worauf << QStringLiteral("die Entscheidung von %1 (unentschieden)").arg(unentschieden.join(komma));
    if (worauf.isEmpty())
        return naechstes + QStringLiteral(" wartet darauf, dass Zeiten davor von Hand eingetragen werden.");
    return naechstes + QStringLiteral(" wartet auf ") + worauf.join(QStringLiteral(" und auf ")) + u'.';
}

QString Haltegrund(const Torvidazustand& z, const Laufplatz& p, const QString& sonst)
{
    // A course counts only if it waits for exactly this place and has a reason set; red is asked
    // first.
    for (const bool rot : {true, false}) {
        const QString& grund = rot ? z.WartegrundRot : z.WartegrundBlau;
        if ((rot ? z.WarteplatzRot : z.WarteplatzBlau) == p && !grund.isEmpty())
            return grund;
    }
    return sonst;
}

QString Haltekopf(const Torvidazustand& z, const Laufplatz& p, double zeit)
{
    const QString wert = zeit > 0 ? QStringLiteral(", Zeit ") + ZeitAlsText(AufHundertstel(zeit)) : QString();
    return QStringLiteral("%1%2, für %3").arg(Kursangabe(p.kurs), wert, PlatzText(z, p));
}

QString Haltetext(const Torvidazustand& z, const Platzvermerk& v, const QString& wartegrund)
{
    QString text = QStringLiteral("Zeit wartet auf ihren Platz – ") + Haltekopf(z, v.platz, v.zeit);
    if (!wartegrund.isEmpty())
        text += QStringLiteral(": ") + wartegrund;
    return text;
}

Zeitplatz ZeitplatzVon(const Platzvermerk& v)
{
    const Laufplatz& p = v.platz;
    // The values go in by position, so this order must follow the fields of `Zeitplatz`. The
    // racer's id comes last and is 0 for an unbound entry.
    return {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.lauf, v.id};
}

std::optional<QString> ZeitplatzInDatei(const Torvidazustand& z, const Zeitplatz& p)
{
    if (!p.gesetzt() || !z.BewerbVerbindung)
        return std::nullopt;
    try {
        Verbindung& db = *z.BewerbVerbindung;
        // Each kind of file has its own key for a run: team files have no run number, Kandarel
        // files go by discipline, run and racer without the place in the bracket, and the others
        // need all of it. The bound values must keep the order of the question marks.
        const Ergebnis e =
            teamDatei(z)
                ? db.lesen(QStringLiteral("select zeit from teamzeiten where id_gruppe=? and rundederletzten=? "
                                          "and umplatz=? and rennen=? and id_teilnehmer=?"),
                           {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.id})
            : KandarelDatei(z)
                ? db.lesen(
                    QStringLiteral("select netto from tblZeit where disziplin=? and durchgang=? and teilnehmer=?"),
                    {KandarelDtypSlalom, p.lauf, p.id})
                : db.lesen(QStringLiteral("select zeit from pszeiten where id_gruppe=? and rundederletzten=? and "
                                          "umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?"),
                           {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.lauf, p.id});
        if (e.leer())
            return std::nullopt;
        // The other program's file keeps a fraction of a day.
        const double zeit = KandarelDatei(z) ? KandarelHundertstel(e.erste()[0]) / 100.0 : e.erste()[0].alsDouble();
        // A row without a positive time still counts as a result and gets its own text; only a
        // missing row gives nothing. Kandarel values come as hundredths, so 2666 becomes 26.66 and
        // reads "Zeit 26,66".
        return zeit > 0 ? QStringLiteral("Zeit %1").arg(ZeitAlsText(AufHundertstel(zeit)))
                        : QStringLiteral("ein Ergebnis ohne Zeit");
    } catch (const Datenbankfehler&) {
        return std::nullopt;
    }
}
