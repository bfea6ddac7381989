#pragma once
// Where a measurement writes, and what a measurement through the main window runs in.
#include "tests/hilfe/benutzerordner.h"

#include <QApplication>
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

// A measurement through the main window: the offscreen platform unless another is named, a home
// folder of its own (the settings the program writes stay out of the user's), the application, and
// the folder of `Messordner` at the command line's second argument (null when it cannot be made).
class Fenstermessung {
public:
    Fenstermessung(int& argc, char** argv, const QString& name)
        : m_plattform(plattformWaehlen()), m_app(argc, argv), m_ordner(Messordner(argc, argv, 2, name))
    {
    }
    const QTemporaryDir* ordner() const { return m_ordner.get(); }

private:
    static bool plattformWaehlen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_plattform;
    EigenerBenutzerordner m_benutzer;
    QApplication m_app;
    std::unique_ptr<QTemporaryDir> m_ordner;
};
