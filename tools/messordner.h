#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

// The folder a measurement writes its files to, removed when it ends: below the folder named by the
// command line's argument `stelle` (a disk to measure on, tmpfs or another), else the system's
// temporary folder. Null, after a word on stderr, when it cannot be made.
inline std::unique_ptr<QTemporaryDir> Messordner(int argc, char** argv, int stelle, const QString& name)
{
    auto ordner = argc > stelle ? std::make_unique<QTemporaryDir>(
                      QDir(QString::fromLocal8Bit(argv[stelle])).filePath(name + QStringLiteral("-XXXXXX")))
                                : std::make_unique<QTemporaryDir>();
    if (!ordner->isValid()) {
        std::fprintf(stderr, "Kein Ordner für die Messung: %s\n", qPrintable(ordner->errorString()));
        return nullptr;
    }
    return ordner;
}
