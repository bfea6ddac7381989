/*
 * Keeps a JSON note in the program folder with two lists: places with a time that was not simply
 * stored, and texts not yet seen. Each change passes through aendern, which takes the lock, reads
 * the whole note, lets a function change the JSON object and writes all of it back, so that what
 * another program wrote before is kept. Reading goes through lesen, which also brings older
 * entries and file paths into today's form. ZeitvermerkLesen fills z.Platzvermerke from the note;
 * the functions that change the note do not touch that vector themselves.
 */
#include "devices/zeitvermerk.h"

#include "app/programm.h"
#include "app/zustand.h"
#include "platform/dateidienste.h"
#include "platform/dateisperre.h"
#include "platform/datenbank.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <functional>

namespace {

// These strings are keys in notes already on disk: with one changed, the entries under the old key
// would no longer be found.
const QString PlatzListe = QStringLiteral("plaetze");
// The entries of an earlier version: one racer passed by each.
const QString VerbrauchtListe = QStringLiteral("verbraucht");
const QString Ungesehen = QStringLiteral("ungesehen");
const QString Datei = QStringLiteral("datei");
const QString Kennung = QStringLiteral("kennung");
const QString Unlesbar = QStringLiteral(".unlesbar");
const QString KnotenWechselt = QStringLiteral("knotenWechselt");
// Entries of earlier versions have none: they match no mount.
const QString Einhaengung = QStringLiteral("einhaengung");

// How long a change waits for another program that holds the note.
constexpr int Sperrfrist = 2000;

QJsonObject kennungAlsJson(const Dateikennung& k)
{
    // As text: a JSON number holds no 64-bit value whole.
    QJsonObject o{{QStringLiteral("geraet"), QString::number(k.geraet)},
                  {QStringLiteral("knoten"), QString::number(k.knoten)},
                  {QStringLiteral("geburt"), QString::number(k.geburt)}};
    // Written only when set; kennungAusJson reads a missing key as false or as an empty text.
    if (k.knotenWechselt)
        o.insert(KnotenWechselt, true);
    if (!k.einhaengung.isEmpty())
        o.insert(Einhaengung, k.einhaengung);
    return o;
}

// Takes the whole entry, not just its `kennung` object, because the path stands beside that
// object. Missing numbers become 0, so an entry with a path alone can still be found by that path.
Dateikennung kennungAusJson(const QJsonObject& o)
{
    Dateikennung k;
    k.pfad = o.value(Datei).toString();
    const QJsonObject j = o.value(Kennung).toObject();
    k.geraet = j.value(QStringLiteral("geraet")).toString().toULongLong();
    k.knoten = j.value(QStringLiteral("knoten")).toString().toULongLong();
    k.geburt = j.value(QStringLiteral("geburt")).toString().toLongLong();
    k.knotenWechselt = j.value(KnotenWechselt).toBool();
    k.einhaengung = j.value(Einhaengung).toString();
    return k;
}

void dateiSetzen(QJsonObject& o, const Dateikennung& k)
{
    o.insert(Datei, k.pfad);
    o.insert(Kennung, kennungAlsJson(k));
}

// The values have no names, so their order is the format: laufplatzAusJson reads them by index and
// must change together with this.
QJsonArray laufplatzAlsJson(const Laufplatz& p)
{
    return {p.id_gruppe, p.rundederletzten, p.umplatz, p.rennen, p.lauf, p.position, QString(p.kurs)};
}

Laufplatz laufplatzAusJson(const QJsonValue& v)
{
    const QJsonArray p = v.toArray();
    // A missing value gives an empty array and ends here too, so an entry without a place gets an
    // empty Laufplatz.
    if (p.size() != 7)
        return {};
    const QString kurs = p[6].toString();
    return {p[0].toInt(),
            p[1].toInt(),
            p[2].toInt(),
            p[3].toInt(),
            p[4].toInt(),
            p[5].toInt(),
            kurs.isEmpty() ? QChar() : kurs.front()};
}

// Counterpart of ausJson. Entries are found again by comparing what ausJson gives with a
// Platzvermerk in memory, so a compared field left out of either function would keep entries from
// being recognised and removed.
QJsonObject alsJson(const Platzvermerk& v)
{
    const Laufplatz& p = v.platz;
    QJsonObject o{
        {QStringLiteral("platz"), laufplatzAlsJson(p)},
        {QStringLiteral("startnr"), v.startnr},
        {QStringLiteral("zeit"), v.zeit},
        {QStringLiteral("grund"), v.grund},
        {QStringLiteral("gehalten"), v.gehalten},
        {QStringLiteral("id"), v.id},
        {QStringLiteral("laeuferStartnr"), v.laeuferStartnr},
        {QStringLiteral("laeuferName"), v.laeuferName},
        {QStringLiteral("id_team"), v.id_team},
    };
    dateiSetzen(o, v.datei);
    return o;
}

Platzvermerk ausJson(const QJsonObject& o)
{
    const auto zahl = [&](const char* name) { return o.value(QLatin1String(name)).toInt(); };
    Platzvermerk v;
    v.datei = kennungAusJson(o);
    v.platz = laufplatzAusJson(o.value(QStringLiteral("platz")));
    v.startnr = zahl("startnr");
    // Anything but a number ("0,00") is no time: Vermerkfehler says so.
    const QJsonValue zeit = o.value(QStringLiteral("zeit"));
    v.zeit = zeit.isDouble() ? zeit.toDouble() : -1;
    v.grund = o.value(QStringLiteral("grund")).toString();
    v.gehalten = o.value(QStringLiteral("gehalten")).toBool();
    v.id = zahl("id");
    v.laeuferStartnr = zahl("laeuferStartnr");
    v.laeuferName = o.value(QStringLiteral("laeuferName")).toString();
    v.id_team = zahl("id_team");
    return v;
}

// An entry of an earlier version (the racer passed by at his heat or race, by path) as an entry of
// the place he rode.
QJsonObject frueherAlsJson(const QJsonObject& o)
{
    const auto zahl = [](const QJsonObject& j, const char* name) { return j.value(QLatin1String(name)).toInt(); };
    // Goes through a Platzvermerk and alsJson, so that the result has today's form in full. Only
    // the path is known of the file; its other marks keep their defaults.
    Platzvermerk v;
    v.datei.pfad = o.value(Datei).toString();
    v.startnr = zahl(o, "startnr");
    v.zeit = o.value(QStringLiteral("zeit")).toDouble();
    v.grund = o.value(QStringLiteral("grund")).toString();
    v.laeuferStartnr = zahl(o, "laeuferStartnr");
    v.laeuferName = o.value(QStringLiteral("laeuferName")).toString();
    const QString kurs = o.value(QStringLiteral("kurs")).toString();
    const QJsonObject t = o.value(QStringLiteral("team")).toObject();
    // An entry without a `team` object gives 0 here and is read from `ps` instead.
    if (zahl(t, "seite") != 0) {
        const QString tkurs = t.value(QStringLiteral("kurs")).toString();
        // A team entry names no run, so it is 1; the position is the team's own. In the other
        // branch the run is read, with 1 when missing, and the position is 0.
        v.platz = {zahl(t, "id_gruppe"),
                   zahl(t, "rundederletzten"),
                   zahl(t, "umplatz"),
                   zahl(t, "rennen"),
                   1,
                   zahl(t, "position"),
                   tkurs.isEmpty() ? QChar() : tkurs.front()};
        v.id = zahl(t, "id_teilnehmer");
        v.id_team = zahl(t, "id_team");
        // The number given for the racer himself goes first; the one in the `team` object only
        // fills a gap.
        if (v.laeuferStartnr == 0)
            v.laeuferStartnr = zahl(t, "startnr");
    } else {
        const QJsonObject p = o.value(QStringLiteral("ps")).toObject();
        v.platz = {zahl(p, "id_gruppe"),
                   zahl(p, "rundederletzten"),
                   zahl(p, "umplatz"),
                   zahl(p, "rennen"),
                   p.value(QStringLiteral("lauf")).toInt(1),
                   0,
                   kurs.isEmpty() ? QChar() : kurs.front()};
        v.id = zahl(p, "teilnehmer");
    }
    return alsJson(v);
}

// A file's path as the note keeps it: canonical where it can be resolved, else as it stands. Each
// path is resolved once per reading of the note.
class Aufloesung {
public:
    QString operator()(const QString& pfad)
    {
        if (pfad.isEmpty())
            return pfad;
        auto it = m_bekannt.constFind(pfad);
        if (it == m_bekannt.constEnd()) {
            // canonicalFilePath is empty for a file that does not exist, say on a drive not
            // connected; the path then stays as it was. That answer is kept too, so ten entries of
            // one file cost one look at the disk.
            const QString k = QFileInfo(pfad).canonicalFilePath();
            it = m_bekannt.insert(pfad, k.isEmpty() ? pfad : k);
        }
        return *it;
    }

private:
    QHash<QString, QString> m_bekannt;
};

QString aufgeloest(const QString& pfad) { return Aufloesung()(pfad); }

// The note as an object, every file named canonically (a note of before named files as they were
// opened). Unreadable: not JSON, not an object, a list of entries that is none, too large, or not a
// plain file.
Lesestand lesen(const QString& pfad, QJsonObject& inhalt)
{
    // Emptied first, and again when a list proves bad, so that `inhalt` is empty on each return
    // but Gelesen. aendern and ZeitvermerkLesen go on with it and rely on that.
    inhalt = {};
    QByteArray daten;
    const Lesestand stand = BegrenztLesen(pfad, ZeitvermerkHoechstgroesse, daten);
    if (stand != Lesestand::Gelesen)
        return stand;
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(daten, &fehler);
    if (fehler.error != QJsonParseError::NoError || !dokument.isObject())
        return Lesestand::Unlesbar;
    inhalt = dokument.object();
    // Each list a list of entries, or the note is not one this program wrote.
    for (const QString& liste : {PlatzListe, Ungesehen, VerbrauchtListe}) {
        if (!inhalt.contains(liste))
            continue;
        const QJsonValue l = inhalt.value(liste);
        const QJsonArray eintraege = l.toArray();
        // toArray turns anything else into an empty array, so the type is asked for separately:
        // `"plaetze": 5` would otherwise pass as an empty list. One entry that is no object makes
        // the whole note unreadable.
        if (!l.isArray()
            || std::any_of(eintraege.begin(), eintraege.end(), [](const QJsonValue& e) { return !e.isObject(); })) {
            inhalt = {};
            return Lesestand::Unlesbar;
        }
    }
    // Entries of an earlier version join the list of places, as entries of the places they took.
    if (inhalt.contains(VerbrauchtListe)) {
        // The old entries go behind those already there. This happens in memory only; the next
        // change through aendern writes the note without the old list.
        QJsonArray plaetze = inhalt.value(PlatzListe).toArray();
        for (const QJsonValue& e : inhalt.value(VerbrauchtListe).toArray())
            if (e.isObject())
                plaetze.append(frueherAlsJson(e.toObject()));
        inhalt.insert(PlatzListe, plaetze);
        inhalt.remove(VerbrauchtListe);
    }
    Aufloesung aufloesung;
    for (const QString& liste : {PlatzListe, Ungesehen}) {
        if (!inhalt.contains(liste))
            continue;
        // Qt hands out copies of JSON values: the changed entry has to be put back into the array,
        // and the array into the object, or the resolved path is lost.
        QJsonArray eintraege = inhalt.value(liste).toArray();
        for (qsizetype i = 0; i < eintraege.size(); ++i) {
            QJsonObject e = eintraege.at(i).toObject();
            if (e.contains(Datei)) {
                e.insert(Datei, aufloesung(e.value(Datei).toString()));
                eintraege.replace(i, e);
            }
        }
        inhalt.insert(liste, eintraege);
    }
    return Lesestand::Gelesen;
}

QJsonArray alleAlsJson(const std::vector<Platzvermerk>& vermerke)
{
    QJsonArray liste;
    for (const Platzvermerk& v : vermerke)
        liste.append(alsJson(v));
    return liste;
}

// Reads the note, changes it and writes it whole again (a save file: never half written), under a
// lock against another program started from the same folder. A note that cannot be read is set
// aside, never written over, and the note begins anew with what this program holds in memory.
Vermerkt aendern(const Torvidazustand& z, const std::function<void(QJsonObject&)>& aenderung)
{
    const QString pfad = ZeitvermerkPfad(z);
    // Without a program folder there is no note, and the change counts as written, so callers see
    // no failure.
    if (pfad.isEmpty())
        return {true, {}};
    Vermerkt ergebnis;
    {
        // The lock is taken before reading: a note read earlier could be outdated by the time it
        // is written, and the other program's change would be lost. The block ends the life of
        // `sperre` before ZeitvermerkGeschrieben is called.
        Dateisperre sperre(pfad + QStringLiteral(".lock"));
        if (!sperre.nehmen(Sperrfrist))
            return ergebnis;
        QJsonObject inhalt;
        // Only Unlesbar is set aside. Any other state without content, such as no note yet, starts
        // from an empty object.
        if (lesen(pfad, inhalt) == Lesestand::Unlesbar) {
            ergebnis.beiseite = Beiseitelegen(pfad, Unlesbar);
            // Could not be set aside: stop here, since writing on would replace the unreadable
            // note.
            if (ergebnis.beiseite.isEmpty())
                return ergebnis;
            // Only the places are held in `z`; the unseen texts of the old note are not brought
            // back. This comes before the change, so that the change finds the places it is to
            // remove or not to add twice.
            inhalt.insert(PlatzListe, alleAlsJson(z.Platzvermerke));
        }
        aenderung(inhalt);
        // Never larger than it is read again: the note stays as it is, the program goes on in memory.
        const QByteArray daten = QJsonDocument(inhalt).toJson(QJsonDocument::Indented);
        if (daten.size() > ZeitvermerkHoechstgroesse)
            return ergebnis;
        QSaveFile f(pfad);
        if (!f.open(QIODevice::WriteOnly))
            return ergebnis;
        f.write(daten);
        // commit also fails if the write before it failed, and the former note then stays as it
        // was. `beiseite` is returned either way, so the caller can still report it.
        ergebnis.geschrieben = f.commit();
    }
    if (ergebnis.geschrieben && z.ZeitvermerkGeschrieben)
        z.ZeitvermerkGeschrieben();
    return ergebnis;
}

void plaetzeHinzufuegen(QJsonObject& inhalt, const std::vector<Platzvermerk>& neu)
{
    QJsonArray liste = inhalt.value(PlatzListe).toArray();
    // Decoded only for comparing; `liste` keeps the stored entries as they are. Each added entry
    // joins `da`, so one that comes twice in `neu` is written once.
    std::vector<Platzvermerk> da;
    for (const QJsonValue& e : liste)
        da.push_back(ausJson(e.toObject()));
    for (const Platzvermerk& v : neu) {
        if (std::find(da.begin(), da.end(), v) != da.end())
            continue;
        liste.append(alsJson(v));
        da.push_back(v);
    }
    inhalt.insert(PlatzListe, liste);
}

void ungesehenHinzufuegen(QJsonObject& inhalt, const Dateikennung& datei, const QString& text,
                          const Zeitplatz& platz = {}, const Laufplatz& gehalten = {}, double gehaltenZeit = 0)
{
    // No look for duplicates here: the same text given twice is listed twice, as two times may
    // well read alike.
    QJsonArray liste = inhalt.value(Ungesehen).toArray();
    QJsonObject eintrag{{QStringLiteral("text"), text}};
    dateiSetzen(eintrag, datei);
    // The time is stored for held entries only; for the others it is read back as 0.
    if (gehalten.gesetzt()) {
        eintrag.insert(QStringLiteral("gehalten"), laufplatzAlsJson(gehalten));
        eintrag.insert(QStringLiteral("zeit"), gehaltenZeit);
    }
    // The racer's run it was given up for, so that a time stored for it since marks it after a restart.
    if (platz.gesetzt())
        eintrag.insert(QStringLiteral("platz"), QJsonArray{platz.id_gruppe, platz.rundederletzten, platz.umplatz,
                                                           platz.rennen, platz.lauf, platz.id});
    liste.append(eintrag);
    inhalt.insert(Ungesehen, liste);
}

// Six numbers with the racer's id last, though the key `platz` holds seven values in the list of
// places. Entries without it give an empty Zeitplatz.
Zeitplatz platzAusJson(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 6)
        return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(), a[5].toInt()};
}

} // namespace

Dateikennung ZeitvermerkDatei(const Torvidazustand& z)
{
    return z.BewerbVerbindung ? z.BewerbVerbindung->kennung() : Dateikennung{};
}

QString ZeitvermerkPfad(const Torvidazustand& z)
{
    // The empty path is the sign for "no note", which aendern and the reading functions test
    // before they touch the disk.
    if (z.Programmordner.isEmpty())
        return {};
    return QDir(z.Programmordner).filePath(Programmtitel + QStringLiteral("-Zeiten.json"));
}

QString ZeitvermerkLesen(Torvidazustand& z)
{
    const QString pfad = ZeitvermerkPfad(z);
    if (pfad.isEmpty())
        return {};
    // Cleared only once there is a path: without a program folder the places in memory stay. If
    // the note cannot be read, the list ends up empty.
    z.Platzvermerke.clear();
    QJsonObject inhalt;
    QString beiseite;
    if (lesen(pfad, inhalt) == Lesestand::Unlesbar) {
        // Under the lock, and only if it is unreadable still: another program may just be writing it.
        Dateisperre sperre(pfad + QStringLiteral(".lock"));
        // The second reading fills `inhalt` anew, so if the other program has finished by now, its
        // entries are used below and nothing is set aside. Without the lock the note stays where
        // it is and the list is empty.
        if (sperre.nehmen(Sperrfrist) && lesen(pfad, inhalt) == Lesestand::Unlesbar)
            beiseite = Beiseitelegen(pfad, Unlesbar);
    }
    for (const QJsonValue& e : inhalt.value(PlatzListe).toArray())
        if (e.isObject())
            z.Platzvermerke.push_back(ausJson(e.toObject()));
    return beiseite;
}

QString ZeitvermerkBeiseiteText(const Torvidazustand& z, const QString& beiseite)
{
    return QStringLiteral("Die Liste der nicht gespeicherten Zeiten (%1) war nicht lesbar und wurde als „%2“ "
                          "beiseitegelegt. Übergangene Läufer und nicht gesehene Zeiten daraus sind nicht mehr "
                          "bekannt.")
        .arg(QDir::toNativeSeparators(ZeitvermerkPfad(z)), QDir::toNativeSeparators(beiseite));
}

namespace {

// The note's list of places without those `weg` names.
void plaetzeEntfernen(QJsonObject& inhalt, const std::vector<Platzvermerk>& weg)
{
    // Drops every entry equal to one in `weg`, not just the first, and keeps the others as they
    // were stored.
    QJsonArray bleibt;
    for (const QJsonValue& e : inhalt.value(PlatzListe).toArray())
        if (std::find(weg.begin(), weg.end(), ausJson(e.toObject())) == weg.end())
            bleibt.append(e);
    inhalt.insert(PlatzListe, bleibt);
}

} // namespace

bool ZeitvermerkEnthaelt(const Torvidazustand& z, const Platzvermerk& v)
{
    const QString pfad = ZeitvermerkPfad(z);
    QJsonObject inhalt;
    // Without a note that was read the answer is true, so false means for certain that the note
    // was read and lacks the entry.
    if (pfad.isEmpty() || lesen(pfad, inhalt) != Lesestand::Gelesen)
        return true;
    const QJsonArray liste = inhalt.value(PlatzListe).toArray();
    return std::any_of(liste.begin(), liste.end(), [&](const QJsonValue& e) { return ausJson(e.toObject()) == v; });
}

Vermerkt ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<Platzvermerk>& weg)
{
    // Nothing to remove counts as written and spares the lock and the rewriting.
    if (weg.empty())
        return {true, {}};
    return aendern(z, [&](QJsonObject& inhalt) { plaetzeEntfernen(inhalt, weg); });
}

Vermerkt ZeitvermerkErsetzen(const Torvidazustand& z, const Platzvermerk& alt, const Platzvermerk& neu)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        // Removing comes first: if `alt` equals `neu`, the entry is taken out and put back. The
        // other way round it would be passed by as a duplicate and then removed, leaving none.
        // Both steps share one write, so the note on disk does not lack both in between.
        plaetzeEntfernen(inhalt, {alt});
        plaetzeHinzufuegen(inhalt, {neu});
    });
}

Vermerkt ZeitvermerkAufgegeben(const Torvidazustand& z, const std::vector<Platzvermerk>& neu, const Dateikennung& datei,
                               const QString& text, const Zeitplatz& platz, const Laufplatz& gehalten,
                               double gehaltenZeit)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        // Places and text go in with one write, so neither is on disk without the other. An empty
        // text adds places only.
        plaetzeHinzufuegen(inhalt, neu);
        if (!text.isEmpty())
            ungesehenHinzufuegen(inhalt, datei, text, platz, gehalten, gehaltenZeit);
    });
}

Vermerkt ZeitvermerkVerworfen(const Torvidazustand& z, const Platzvermerk& alt, const std::optional<Platzvermerk>& neu,
                              const Dateikennung& datei, const QString& text)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        plaetzeEntfernen(inhalt, {alt});
        if (neu)
            plaetzeHinzufuegen(inhalt, {*neu});
        // Given without the racer's run or a held place, so after a restart this entry is read
        // back as plain text.
        ungesehenHinzufuegen(inhalt, datei, text);
    });
}

std::vector<UngeseheneZeit> ZeitvermerkUngeseheneZeiten(const Torvidazustand& z, const Dateikennung& datei)
{
    const QString pfad = ZeitvermerkPfad(z);
    std::vector<UngeseheneZeit> zeiten;
    QJsonObject inhalt;
    if (pfad.isEmpty() || lesen(pfad, inhalt) != Lesestand::Gelesen)
        return zeiten;
    // lesen has resolved the paths of the entries, so the one asked for must be resolved too;
    // otherwise the same file opened through a link would not match.
    const QString name = aufgeloest(datei.pfad);
    for (const QJsonValue& e : inhalt.value(Ungesehen).toArray()) {
        const QJsonObject o = e.toObject();
        const Dateikennung k = kennungAusJson(o);
        // The file is known by its marks or, failing that, by its path. The third value passed on
        // is true when only the path fits, as for another file put in its place or an entry with
        // no marks.
        const bool eigen = DieselbeDatei(k, datei);
        // Without the test for an empty name, a file with no path would match all entries that
        // have none.
        if (eigen || (!name.isEmpty() && k.pfad == name))
            zeiten.push_back(
                {o.value(QStringLiteral("text")).toString(), platzAusJson(o.value(QStringLiteral("platz"))), !eigen,
                 laufplatzAusJson(o.value(QStringLiteral("gehalten"))), o.value(QStringLiteral("zeit")).toDouble()});
    }
    return zeiten;
}

Vermerkt ZeitvermerkZeigen(const Torvidazustand& z, const Dateikennung& datei, const QString& text)
{
    return aendern(z, [&](QJsonObject& inhalt) { ungesehenHinzufuegen(inhalt, datei, text); });
}

Vermerkt ZeitvermerkGesehen(const Torvidazustand& z, const Dateikennung& datei)
{
    const QString name = aufgeloest(datei.pfad);
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray bleibt;
        for (const QJsonValue& e : inhalt.value(Ungesehen).toArray()) {
            const Dateikennung k = kennungAusJson(e.toObject());
            // The exact opposite of the test in ZeitvermerkUngeseheneZeiten, so that what was
            // listed for the file is what goes. Change both together, or entries seen come back or
            // entries never listed vanish.
            if (!DieselbeDatei(k, datei) && (name.isEmpty() || k.pfad != name))
                bleibt.append(e);
        }
        inhalt.insert(Ungesehen, bleibt);
    });
}
