#include "devices/zeitvermerk.h"

#include "app/programm.h"
#include "app/zustand.h"
#include "platform/datenbank.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <functional>

namespace {

const QString Verbraucht = QStringLiteral("verbraucht");
const QString Ungesehen = QStringLiteral("ungesehen");

QJsonObject alsJson(const VerbrauchtesZiel& v)
{
    const Kursziel& p = v.ps;
    const TeamKursziel& t = v.team;
    return {
        {QStringLiteral("datei"), v.datei},
        {QStringLiteral("kurs"), v.kurs},
        {QStringLiteral("startnr"), v.startnr},
        {QStringLiteral("zeit"), v.zeit},
        {QStringLiteral("grund"), v.grund},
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

VerbrauchtesZiel ausJson(const QJsonObject& o)
{
    VerbrauchtesZiel v;
    v.datei = o.value(QStringLiteral("datei")).toString();
    v.kurs = o.value(QStringLiteral("kurs")).toString();
    v.startnr = o.value(QStringLiteral("startnr")).toInt();
    v.zeit = o.value(QStringLiteral("zeit")).toDouble();
    v.grund = o.value(QStringLiteral("grund")).toString();
    const QJsonObject p = o.value(QStringLiteral("ps")).toObject();
    const auto zahl = [](const QJsonObject& j, const char* name) { return j.value(QLatin1String(name)).toInt(); };
    v.ps = {
        zahl(p, "heat"),    zahl(p, "lauf"),  zahl(p, "teilnehmer"), zahl(p, "id_gruppe"), zahl(p, "rundederletzten"),
        zahl(p, "umplatz"), zahl(p, "rennen")};
    const QJsonObject t = o.value(QStringLiteral("team")).toObject();
    v.team.ort = {zahl(t, "id_gruppe"), zahl(t, "rundederletzten"), zahl(t, "umplatz"),      zahl(t, "rennen"),
                  zahl(t, "seite"),     zahl(t, "position"),        zahl(t, "id_teilnehmer")};
    v.team.id_team = zahl(t, "id_team");
    v.team.startnr = zahl(t, "startnr");
    const QString kurs = t.value(QStringLiteral("kurs")).toString();
    v.team.kurs = kurs.isEmpty() ? QChar() : kurs.front();
    return v;
}

// The same target: time and reason may differ where one racer's run was given up twice.
bool gleich(const QJsonObject& a, const QJsonObject& b)
{
    for (const char* name : {"datei", "kurs", "ps", "team"})
        if (a.value(QLatin1String(name)) != b.value(QLatin1String(name)))
            return false;
    return true;
}

QJsonObject lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Reads the note, changes it and writes it whole again (a save file: never half written), under a
// lock against another program started from the same folder.
bool aendern(const Torvidazustand& z, const std::function<void(QJsonObject&)>& aenderung)
{
    const QString pfad = ZeitvermerkPfad(z);
    if (pfad.isEmpty())
        return true;
    QLockFile sperre(pfad + QStringLiteral(".lock"));
    if (!sperre.tryLock(2000))
        return false;
    QJsonObject inhalt = lesen(pfad);
    // A note that cannot be read is kept aside, not written over.
    if (inhalt.isEmpty() && QFile(pfad).size() > 0) {
        QFile::remove(pfad + QStringLiteral(".unlesbar"));
        QFile::rename(pfad, pfad + QStringLiteral(".unlesbar"));
    }
    aenderung(inhalt);
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(inhalt).toJson(QJsonDocument::Indented));
    return f.commit();
}

} // namespace

QString ZeitvermerkDatei(const Torvidazustand& z)
{
    return z.BewerbVerbindung ? z.BewerbVerbindung->pfad() : QString();
}

QString ZeitvermerkPfad(const Torvidazustand& z)
{
    if (z.Programmordner.isEmpty())
        return {};
    return QDir(z.Programmordner).filePath(Programmtitel + QStringLiteral("-Zeiten.json"));
}

void ZeitvermerkLesen(Torvidazustand& z)
{
    const QString pfad = ZeitvermerkPfad(z);
    if (pfad.isEmpty())
        return;
    z.VerbrauchteZiele.clear();
    for (const QJsonValue& e : lesen(pfad).value(Verbraucht).toArray())
        z.VerbrauchteZiele.push_back(ausJson(e.toObject()));
}

bool ZeitvermerkVerbraucht(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu)
{
    if (neu.empty())
        return true;
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray liste = inhalt.value(Verbraucht).toArray();
        for (const VerbrauchtesZiel& v : neu) {
            const QJsonObject eintrag = alsJson(v);
            if (std::none_of(liste.begin(), liste.end(),
                             [&](const QJsonValue& e) { return gleich(e.toObject(), eintrag); }))
                liste.append(eintrag);
        }
        inhalt.insert(Verbraucht, liste);
    });
}

bool ZeitvermerkErledigt(const Torvidazustand& z, const std::vector<VerbrauchtesZiel>& weg)
{
    if (weg.empty())
        return true;
    return aendern(z, [&](QJsonObject& inhalt) {
        std::vector<QJsonObject> eintraege;
        for (const VerbrauchtesZiel& v : weg)
            eintraege.push_back(alsJson(v));
        QJsonArray bleibt;
        for (const QJsonValue& e : inhalt.value(Verbraucht).toArray())
            if (std::none_of(eintraege.begin(), eintraege.end(),
                             [&](const QJsonObject& w) { return gleich(e.toObject(), w); }))
                bleibt.append(e);
        inhalt.insert(Verbraucht, bleibt);
    });
}

QStringList ZeitvermerkUngesehen(const Torvidazustand& z, const QString& datei)
{
    const QString pfad = ZeitvermerkPfad(z);
    QStringList texte;
    if (pfad.isEmpty())
        return texte;
    for (const QJsonValue& e : lesen(pfad).value(Ungesehen).toArray())
        if (e.toObject().value(QStringLiteral("datei")).toString() == datei)
            texte << e.toObject().value(QStringLiteral("text")).toString();
    return texte;
}

bool ZeitvermerkZeigen(const Torvidazustand& z, const QString& datei, const QString& text)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray liste = inhalt.value(Ungesehen).toArray();
        liste.append(QJsonObject{{QStringLiteral("datei"), datei}, {QStringLiteral("text"), text}});
        inhalt.insert(Ungesehen, liste);
    });
}

bool ZeitvermerkGesehen(const Torvidazustand& z, const QString& datei)
{
    return aendern(z, [&](QJsonObject& inhalt) {
        QJsonArray bleibt;
        for (const QJsonValue& e : inhalt.value(Ungesehen).toArray())
            if (e.toObject().value(QStringLiteral("datei")).toString() != datei)
                bleibt.append(e);
        inhalt.insert(Ungesehen, bleibt);
    });
}
