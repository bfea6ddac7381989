#include "tests/hilfe/testumgebung.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// A logic test program: no widgets, but fonts and painting for the PDF layer.
int main(int argc, char** argv)
{
    Testumgebung umgebung;
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
