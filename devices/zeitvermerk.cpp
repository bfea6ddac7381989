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

const QString VerbrauchtListe = QStringLiteral("verbraucht");
const QString Ungesehen = QStringLiteral("ungesehen");
const QString Datei = QStringLiteral("datei");
const QString Unlesbar = QStringLiteral(".unlesbar");

// How long a change waits for another program that holds the note.
constexpr int Sperrfrist = 2000;

QJsonObject alsJson(const VerbrauchtesZiel& v)
{
    const Kursziel& p = v.ps;
    const TeamKursziel& t = v.team;
    return {
        {Datei, v.datei},
        {QStringLiteral("kurs"), v.kurs},
        {QStringLiteral("startnr"), v.startnr},
        {QStringLiteral("zeit"), v.zeit},
        {QStringLiteral("grund"), v.grund},
        {QStringLiteral("laeuferStartnr"), v.laeuferStartnr},
        {QStringLiteral("laeuferName"), v.laeuferName},
        {QStringLiteral("ps"), QJsonObject{{QStringLiteral("heat"), p.heat},
                                           {QStringLiteral("lauf"), p.lauf},
                                           {QStringLiteral("teilnehmer"), p.teilnehmer},
                                           {QStringLiteral("id_gruppe"), p.id_gruppe},
                                           {QStringLiteral("rundederletzten"), p.rundederletzten},
                                           {QStringLiteral("umplatz"), p.umplatz},
                                           {QStringLiteral("rennen"), p.rennen}}},
        {QStringLiteral("team"), QJsonObject{{QStringLiteral("id_gruppe"), t.ort.id_gruppe},
                                             {QStringLiteral("rundederletzten"), t.ort.rundederletzten},
                                             {QStringLiteral("umplatz"), t.ort.umplatz},
                                             {QStringLiteral("rennen"), t.ort.rennen},
                                             {QStringLiteral("seite"), t.ort.seite},
                                             {QStringLiteral("position"), t.ort.position},
                                             {QStringLiteral("id_teilnehmer"), t.ort.id_teilnehmer},
                                             {QStringLiteral("id_team"), t.id_team},
                                             {QStringLiteral("startnr"), t.startnr},
                                             {QStringLiteral("kurs"), QString(t.kurs)}}},
    };
}

// Every field by its name; a note of before the racer was kept reads him as 0 and empty.
VerbrauchtesZiel ausJson(const QJsonObject& o)
{
    const auto zahl = [](const QJsonObject& j, const char* name) { return j.value(QLatin1String(name)).toInt(); };
    VerbrauchtesZiel v;
    v.datei = o.value(Datei).toString();
    v.kurs = o.value(QStringLiteral("kurs")).toString();
    v.startnr = zahl(o, "startnr");
    v.zeit = o.value(QStringLiteral("zeit")).toDouble();
    v.grund = o.value(QStringLiteral("grund")).toString();
    v.laeuferStartnr = zahl(o, "laeuferStartnr");
    v.laeuferName = o.value(QStringLiteral("laeuferName")).toString();
    const QJsonObject p = o.value(QStringLiteral("ps")).toObject();
    v.ps.heat = p.value(QStringLiteral("heat")).toInt(-1);
    v.ps.lauf = p.value(QStringLiteral("lauf")).toInt(1);
    v.ps.teilnehmer = zahl(p, "teilnehmer");
    v.ps.id_gruppe = zahl(p, "id_gruppe");
    v.ps.rundederletzten = zahl(p, "rundederletzten");
    v.ps.umplatz = zahl(p, "umplatz");
    v.ps.rennen = zahl(p, "rennen");
    const QJsonObject t = o.value(QStringLiteral("team")).toObject();
    v.team.ort.id_gruppe = zahl(t, "id_gruppe");
    v.team.ort.rundederletzten = zahl(t, "rundederletzten");
    v.team.ort.umplatz = zahl(t, "umplatz");
    v.team.ort.rennen = zahl(t, "rennen");
    v.team.ort.seite = zahl(t, "seite");
    v.team.ort.position = zahl(t, "position");
    v.team.ort.id_teilnehmer = zahl(t, "id_teilnehmer");
    v.team.id_team = zahl(t, "id_team");
    v.team.startnr = zahl(t, "startnr");
    const QString kurs = t.value(QStringLiteral("kurs")).toString();
    v.team.kurs = kurs.isEmpty() ? QChar() : kurs.front();
    return v;
}

// One entry: one racer's target in one file. Time and reason may differ where his run was given up
// twice.
bool gleich(const VerbrauchtesZiel& a, const VerbrauchtesZiel& b)
{
    return a.datei == b.datei && a.kurs == b.kurs && a.ps == b.ps && a.team == b.team
           && a.laeuferStartnr == b.laeuferStartnr && a.laeuferName == b.laeuferName;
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
// opened). Unreadable: not JSON, not an object, too large, or not a plain file.
Lesestand lesen(const QString& pfad, QJsonObject& inhalt)
{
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
    Aufloesung aufloesung;
    for (const QString& liste : {VerbrauchtListe, Ungesehen}) {
        if (!inhalt.contains(liste))
            continue;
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

QJsonArray alleAlsJson(const std::vector<VerbrauchtesZiel>& ziele)
{
    QJsonArray liste;
    for (const VerbrauchtesZiel& v : ziele)
        liste.append(alsJson(v));
    return liste;
}

// Reads the note, changes it and writes it whole again (a save file: never half written), under a
// lock against another program started from the same folder. A note that cannot be read is set
// aside, never written over, and the note begins anew with what this program holds in memory.
Vermerkt aendern(const Torvidazustand& z, const std::function<void(QJsonObject&)>& aenderung)
{
    const QString pfad = ZeitvermerkPfad(z);
    if (pfad.isEmpty())
        return {true, {}};
    Vermerkt ergebnis;
    {
        Dateisperre sperre(pfad + QStringLiteral(".lock"));
        if (!sperre.nehmen(Sperrfrist))
            return ergebnis;
        QJsonObject inhalt;
        if (lesen(pfad, inhalt) == Lesestand::Unlesbar) {
            ergebnis.beiseite = Beiseitelegen(pfad, Unlesbar);
            if (ergebnis.beiseite.isEmpty())
                return ergebnis;
            inhalt.insert(VerbrauchtListe, alleAlsJson(z.VerbrauchteZiele));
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
        ergebnis.geschrieben = f.commit();
    }
    if (ergebnis.geschrieben && z.ZeitvermerkGeschrieben)
        z.ZeitvermerkGeschrieben();
    return ergebnis;
}

void verbrauchtHinzufuegen(QJsonObject& inhalt, const std::vector<VerbrauchtesZiel>& neu)
{
    QJsonArray liste = inhalt.value(VerbrauchtListe).toArray();
    std::vector<VerbrauchtesZiel> da;
    for (const QJsonValue& e : liste)
        da.push_back(ausJson(e.toObject()));
    for (const VerbrauchtesZiel& v : neu) {
        if (std::any_of(da.begin(), da.end(), [&](const VerbrauchtesZiel& d) { return gleich(d, v); }))
            continue;
        liste.append(alsJson(v));
        da.push_back(v);
    }
    inhalt.insert(VerbrauchtListe, liste);
}

void ungesehenHinzufuegen(QJsonObject& inhalt, const QString& datei, const QString& text, const Zeitplatz& platz = {})
{
    QJsonArray liste = inhalt.value(Ungesehen).toArray();
    QJsonObject eintrag{{Datei, datei}, {QStringLiteral("text"), text}};
    // The racer's run it was given up for, so that a time stored for it since marks it after a restart.
    if (platz.gesetzt())
        eintrag.insert(QStringLiteral("platz"), QJsonArray{platz.id_gruppe, platz.rundederletzten, platz.umplatz,
                                                           platz.rennen, platz.lauf, platz.id});
    liste.append(eintrag);
    inhalt.insert(Ungesehen, liste);
}

Zeitplatz platzAusJson(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 6)
        return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(), a[5].toInt()};
}

} // namespace

QString ZeitvermerkDatei(const Torvidazustand& z)
{
    return z.BewerbVerbindung ? z.BewerbVerbindung->kanonischerPfad() : QString();
}

QString ZeitvermerkPfad(const Torvidazustand& z)
{
    if (z.Programmordner.isEmpty())
        return {};
    return QDir(z.Programmordner).filePath(Programmtitel + QStringLiteral("-Zeiten.json"));
}

QString ZeitvermerkLesen(Torvidazustand& z)
{
    const QString pfad = ZeitvermerkPfad(z);
    if (pfad.isEmpty())
        return {};
    z.VerbrauchteZiele.clear();
    QJsonObject inhalt;
    QString beiseite;
    if (lesen(pfad, inhalt) == Lesestand::Unlesbar) {
        // Under the lock, and only if it is unreadable still: another program may just be writing it.
        Dateisperre sperre(pfad + QStringLiteral(".lock"));
        if (sperre.nehmen(Sperrfrist) && lesen(pfad, inhalt) == Lesestand::Unlesbar)
            beiseite = Beiseitelegen(pfad, Unlesbar);
    }
    for (const QJsonValue& e : inhalt.value(VerbrauchtListe).toArray())
        if (e.isObject())
            z.VerbrauchteZiele.push_back(ausJson(e.toObject()));
    return beiseite;
}

QString ZeitvermerkBeiseiteText(const Torvidazustand& z, const QString& beiseite)
{
    return QStringLiteral("Die Liste der nicht gespeicherten Zeiten (%1) war nicht lesbar und wurde als „%2“ "
                          "beiseitegelegt. Übergangene Läufer und nicht gesehene Zeiten daraus sind nicht mehr "
                          "bekannt.")
        .arg(QDir::toNativeSeparators(ZeitvermerkPfad(z)), QDir::toNativeSeparators(beiseite));
}

Vermerkt ZeitvermerkVerbraucht(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu)
{
    if (neu.empty())
        return {true, {}};
    return aendern(z, [&](QJsonObject& inhalt) { verbrauchtHinzufuegen(inhalt, neu); });
}

Vermerkt ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& weg)
{
    if (weg.empty())
        return {true, {}};
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray bleibt;
        for (const QJsonValue& e : inhalt.value(VerbrauchtListe).toArray()) {
            const VerbrauchtesZiel da = ausJson(e.toObject());
            if (std::none_of(weg.begin(), weg.end(), [&](const VerbrauchtesZiel& w) { return gleich(da, w); }))
                bleibt.append(e);
        }
        inhalt.insert(VerbrauchtListe, bleibt);
    });
}

Vermerkt ZeitvermerkAufgegeben(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu, const QString& datei,
                               const QString& text, const Zeitplatz& platz)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        verbrauchtHinzufuegen(inhalt, neu);
        if (!text.isEmpty())
            ungesehenHinzufuegen(inhalt, datei, text, platz);
    });
}

std::vector<UngeseheneZeit> ZeitvermerkUngeseheneZeiten(const Torvidazustand& z, const QString& datei)
{
    const QString pfad = ZeitvermerkPfad(z);
    std::vector<UngeseheneZeit> zeiten;
    QJsonObject inhalt;
    if (pfad.isEmpty() || lesen(pfad, inhalt) != Lesestand::Gelesen)
        return zeiten;
    const QString gesucht = aufgeloest(datei);
    for (const QJsonValue& e : inhalt.value(Ungesehen).toArray())
        if (e.toObject().value(Datei).toString() == gesucht)
            zeiten.push_back({e.toObject().value(QStringLiteral("text")).toString(),
                              platzAusJson(e.toObject().value(QStringLiteral("platz")))});
    return zeiten;
}

QStringList ZeitvermerkUngesehen(const Torvidazustand& z, const QString& datei)
{
    QStringList texte;
    for (const UngeseheneZeit& u : ZeitvermerkUngeseheneZeiten(z, datei))
        texte << u.text;
    return texte;
}

Vermerkt ZeitvermerkZeigen(const Torvidazustand& z, const QString& datei, const QString& text)
{
    return aendern(z, [&](QJsonObject& inhalt) { ungesehenHinzufuegen(inhalt, datei, text); });
}

Vermerkt ZeitvermerkGesehen(const Torvidazustand& z, const QString& datei)
{
    const QString gesehen = aufgeloest(datei);
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray bleibt;
        for (const QJsonValue& e : inhalt.value(Ungesehen).toArray())
            if (e.toObject().value(Datei).toString() != gesehen)
                bleibt.append(e);
        inhalt.insert(Ungesehen, bleibt);
    });
}
