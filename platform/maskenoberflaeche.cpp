#include "platform/maskenoberflaeche.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace {

// The screens name the fonts of the system they were drawn on. Left to the font matcher, "MS Sans
// Serif" falls to a wider face and captions are cut; the Liberation fonts (the PDF layer's as well)
// keep the widths of Arial, Times New Roman and Courier New, and MS Sans Serif runs as wide as Arial.
struct Ersatz {
    const char* schrift;
    const char* ersatz;
};
constexpr Ersatz Schriftersaetze[] = {
    {"MS Sans Serif", "Liberation Sans"},    {"Microsoft Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
};

void schriftenZuordnen()
{
    for (const Ersatz& e : Schriftersaetze)
        QFont::insertSubstitution(QString::fromLatin1(e.schrift), QString::fromLatin1(e.ersatz));
}

void deutscheStandarddialoge(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* katalog : {"qtbase", "qtserialport"}) {
        auto* uebersetzung = new QTranslator(&app);
        if (uebersetzung->load(QLocale(), QString::fromLatin1(katalog), QStringLiteral("_"), ordner))
            QApplication::installTranslator(uebersetzung);
        else
            delete uebersetzung; // the package is missing: the dialogs stay English, nothing else changes
    }
}

bool ohneSprache(const char* variable)
{
    const QByteArray wert = qgetenv(variable);
    return wert.isEmpty() || wert == "C" || wert == "POSIX" || wert.startsWith("C.");
}

} // namespace

void SpracheVorbereiten()
{
    if (ohneSprache("LC_ALL") && ohneSprache("LC_TIME") && ohneSprache("LANG"))
        qputenv("LANG", "de_DE.UTF-8");
}

void OberflaecheEinrichten(QApplication& app)
{
    // QApplication takes the environment's locale for the C library as well; on a German desktop
    // strtod would then stop at the decimal point our own readers hand it.
    std::setlocale(LC_NUMERIC, "C");
    deutscheStandarddialoge(app);
    schriftenZuordnen();
}

QString Schriftersatz(const QString& schrift)
{
    for (const Ersatz& e : Schriftersaetze)
        if (schrift.compare(QLatin1String(e.schrift), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.ersatz);
    return schrift;
}
