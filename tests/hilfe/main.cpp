#include "platform/maskenoberflaeche.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs with a QApplication, so widgets and timers work offscreen.
int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Per-user settings go to a home of this test program's own: never the user's, and never
    // shared with the test programs ctest runs beside it.
    QTemporaryDir heim;
    qputenv("HOME", heim.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    // Whatever language the machine running the tests speaks, the program's own choice holds.
    for (const char* sprache : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"})
        qunsetenv(sprache);
    SpracheVorbereiten();
    QApplication app(argc, argv);
    OberflaecheEinrichten(app); // German dialogs and the fonts the program really uses
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
