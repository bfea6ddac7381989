#pragma once
// The station's note as a stick's file system leaves it after a re-plug: every entry's and notice
// line's inode number another, marked as one that holds for one mount only (FAT, exFAT);
// `ohneGeburt`: a file system that keeps no birth time.
#include "tests/hilfe/bewerbsdateien.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline void NotizAufDemStick(const QString& notiz, bool ohneGeburt = false)
{
    QJsonObject inhalt = QJsonDocument::fromJson(DateiInhalt(notiz)).object();
    for (const QString liste : {"plaetze", "ungesehen"}) {
        QJsonArray eintraege = inhalt.value(liste).toArray();
        for (qsizetype i = 0; i < eintraege.size(); ++i) {
            QJsonObject e = eintraege.at(i).toObject();
            QJsonObject k = e.value("kennung").toObject();
            k.insert("knoten", QString::number(k.value("knoten").toString().toULongLong() + 4711));
            k.insert("knotenWechselt", true);
            if (ohneGeburt)
                k.insert("geburt", "0");
            e.insert("kennung", k);
            eintraege.replace(i, e);
        }
        inhalt.insert(liste, eintraege);
    }
    TextdateiAnlegen(notiz, QJsonDocument(inhalt).toJson());
}
