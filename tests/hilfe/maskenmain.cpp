#include "platform/maskenoberflaeche.h"
#include "tests/hilfe/testumgebung.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// A screen test program: a QApplication set up as the program sets up its own, so widgets and
// timers work offscreen and the screens show German dialogs and the program's fonts.
int main(int argc, char** argv)
{
    Testumgebung umgebung;
    SpracheVorbereiten();
    QApplication app(argc, argv);
    OberflaecheEinrichten(app);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
