/*
 * Prepares language, application and interface in that order, then shows the main window and runs
 * the event loop.
 */
#include "app/torvidafenster.h"
#include "platform/maskenoberflaeche.h"

#include <QApplication>

int main(int argc, char** argv)
{
    SpracheVorbereiten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Programmtitel);
    OberflaecheEinrichten(app);
    Torvida fenster;
    fenster.show();
    return app.exec();
}
