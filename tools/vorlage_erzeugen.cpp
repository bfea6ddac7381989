// Build step: writes the template competition file (our schema, version 5, no rows but the
// version row) to the path given. Written under a temporary name first, so an interrupted build
// never leaves half a template beside the program.
#include "app/bewerbsschema.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: vorlage_erzeugen <Zieldatei>\n");
        return 2;
    }
    const QString ziel = QFile::decodeName(argv[1]);
    const QString neu = ziel + QStringLiteral(".neu");
    QFile::remove(neu);
    try {
        auto v = Verbindung::anlegen(neu);
        BewerbsschemaAnlegen(*v);
        v->ausfuehren(QStringLiteral("vacuum"));
        v->schliessen();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Vorlage nicht erzeugt: %s\n", e.what());
        QFile::remove(neu);
        return 1;
    }
    QFile::remove(ziel);
    if (!QFile::rename(neu, ziel)) {
        std::fprintf(stderr, "Vorlage nicht erzeugt: %s nicht umbenannt\n", qPrintable(neu));
        return 1;
    }
    return 0;
}
