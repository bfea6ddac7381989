#pragma once
// The main window of a screen test: a program folder with its template under `ordner`, the window shown.
#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"

#include <QDir>
#include <memory>

inline std::unique_ptr<Torvida> HauptfensterMitVorlage(const QString& ordner)
{
    const QString programm = QDir(ordner).filePath(QStringLiteral("programm"));
    QDir().mkpath(programm);
    BewerbsschemaAnlegen(*Verbindung::anlegen(QDir(programm).filePath(QStringLiteral("KandarelP.mdb"))));
    auto f = std::make_unique<Torvida>(programm);
    f->show();
    return f;
}
