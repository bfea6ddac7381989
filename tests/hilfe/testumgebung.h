#pragma once
// What every test program sets before its application object is made: the offscreen platform, a
// home of its own (per-user settings never the user's, never shared with the test programs ctest
// runs beside it), and no language from the machine running the tests: the program's own choice holds.
#include <QByteArray>
#include <QTemporaryDir>

class Testumgebung {
public:
    Testumgebung()
    {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", m_heim.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        for (const char* sprache : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"})
            qunsetenv(sprache);
    }
    Testumgebung(const Testumgebung&) = delete;
    Testumgebung& operator=(const Testumgebung&) = delete;

private:
    QTemporaryDir m_heim;
};
