/*
 * Starts the program: language first, then the QApplication and its look, then the main window,
 * which is declared after app and so destroyed before it.
 */
#include "app/torvidafenster.h"
#include "platform/maskenoberflaeche.h"
#include "program/hauptfensterteile.h"

#include <QApplication>

int main(int argc, char** argv)
{
    SpracheVorbereiten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Programmtitel);
    OberflaecheEinrichten(app);
    Torvida fenster(Hauptfensterteile());
    fenster.show();
    return app.exec();
}
