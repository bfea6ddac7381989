// Loads a generated federation points list of 30,000 lines into a new competition file and prints
// how long reading and storing took (target: under one second).
//   build/punkteliste_benchmark [lines]
#include "app/bewerbsschema.h"
#include "import/textdatei.h"
#include "import/verbandspunkteliste.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Generates a fixed-column points list, writes it to disk as CP1252 and times three steps on it:
// reading the lines, cutting them into entries and storing those in a fresh database. Schema and
// list are made before the clock starts.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::atoi(argv[1]) : 30000;
    QTemporaryDir dir;
    auto v = Verbindung::anlegen(dir.filePath("bench.mdb"));
    BewerbsschemaAnlegen(*v);

    QString text;
    for (int i = 0; i < anzahl; ++i) {
        // Each field overwrites blanks in place, so the columns hold: points for i = 7 become "
        // 7.25" from index 96. All columns must be set before ü is replaced, since its two
        // characters shift the rest of an odd line by one.
        QString z(105, u' ');
        const QString code = QString::number(10000 + i);
        z.replace(0, code.size(), code);
        const QString name = (i % 2 ? QStringLiteral("MüLLER%1") : QStringLiteral("HUBER%1")).arg(i);
        z.replace(10, name.size(), name);
        z.replace(30, 4, QStringLiteral("Hans"));
        z.replace(44, 4, QString::number(1950 + i % 60));
        z.replace(54, 14, QStringLiteral("SC Oberstdorf "));
        z.replace(84, 3, QStringLiteral("BSV"));
        z.replace(96, 7, QString::number(i % 500 + 0.25, 'f', 2).rightJustified(7));
        z += (i % 2 ? u'F' : u'M');
        // Every second line as a program writing UTF-8 left it, repaired on reading.
        z.replace(QStringLiteral("ü"), QStringLiteral("Ã¼"));
        text += z + QStringLiteral("\r\n");
    }
    // A closing line with the federation at index 10 and the date at index 30; the final check
    // does not count it as an entry.
    text += QString(10, u' ') + QStringLiteral("DSV") + QString(17, u' ') + QStringLiteral("01.12.2024\r\n");
    const QString pfad = dir.filePath("liste.txt");
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252Schreiben(text)) < 0)
        return 1;
    // Flushes the buffered text, which must be on disk before the list is read back by path.
    f.close();

    QElapsedTimer uhr;
    uhr.start();
    const std::optional<QStringList> zeilen = TextdateiLesen(pfad, false);
    // The clock is never restarted, so the marks are cumulative and steps are differences: 40, 90
    // and 400 ms mean 40, 50 and 310.
    const qint64 gelesen = uhr.elapsed();
    const Verbandsliste liste = VerbandslisteLesen(*zeilen);
    const qint64 geschnitten = uhr.elapsed();
    const Importergebnis e = VerbandslisteSpeichern(*v, liste);
    const qint64 gespeichert = uhr.elapsed();
    std::printf("%d Zeilen, %d Einträge: lesen %lld ms, schneiden %lld ms, speichern %lld ms, zusammen %lld ms (%s)\n",
                anzahl, static_cast<int>(liste.eintraege.size()), static_cast<long long>(gelesen),
                static_cast<long long>(geschnitten - gelesen), static_cast<long long>(gespeichert - geschnitten),
                static_cast<long long>(gespeichert), qPrintable(e.text));
    // Success needs a finished import and one entry per generated line; a missed time target does
    // not change the exit code.
    return e.fertig && static_cast<int>(liste.eintraege.size()) == anzahl ? 0 : 1;
}
