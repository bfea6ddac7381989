// How long the participants import from a CSV file takes as the file grows: each size is generated,
// read and imported into a new competition file, a parallel slalom (51 groups of 32 fill up, every
// further line is a report line) and a team event (teams of five, every line stored).
//   build/teilnehmerimport_benchmark [lines ...]      (default: 3000 30000 300000)
#include "app/bewerbsschema.h"
#include "import/spaltenzuordnung.h"
#include "import/teilnehmerimport.h"
#include "import/textdatei.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Names with umlauts: they take the slow road of the German comparison.
QString datei(int anzahl, bool team)
{
    QString text = team ? QStringLiteral("Team;Name;Vorname;Jg;Sex;Punkte;Stnr\r\n")
                        : QStringLiteral("Gruppe;Name;Vorname;Jg;Sex;Punkte;Stnr\r\n");
    for (int i = 0; i < anzahl; ++i) {
        const QString vorne = team ? QStringLiteral("Team %1").arg(i / 5) : QStringLiteral("Gruppe %1").arg(i % 51);
        text += vorne
                + QStringLiteral(";Müller-Lüdenscheid%1;Jürgen;%2;%3;%4,25;%5\r\n")
                      .arg(i)
                      .arg(1950 + i % 60)
                      .arg(QChar(i % 2 ? u'w' : u'm'))
                      .arg(i % 500)
                      .arg(i % 32767 + 1);
    }
    return text;
}

bool messen(const QTemporaryDir& dir, int anzahl, bool team)
{
    const QString name = QStringLiteral("%1_%2").arg(team ? "team" : "ps").arg(anzahl);
    const QString pfad = dir.filePath(name + QStringLiteral(".csv"));
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252Schreiben(datei(anzahl, team))) < 0)
            return false;
    }
    auto v = Verbindung::anlegen(dir.filePath(name + QStringLiteral(".mdb")));
    BewerbsschemaAnlegen(*v);
    // Start numbers only where the file's numbers stay unique.
    const Teilnehmerimportart art{team, 1, 1};

    QElapsedTimer uhr;
    uhr.start();
    const std::optional<QStringList> zeilen = TextdateiLesen(pfad, true);
    if (!zeilen)
        return false;
    const qint64 gelesen = uhr.elapsed();
    std::optional<Spaltenzuordnung> z =
        ZuordnungAufbauen(zeilen->value(0), TeilnehmerZiele(art.team, art.auslosungnach, art.startnummernvergabe));
    if (!z)
        return false;
    if (anzahl > 32767)
        z->zeilen.back().excel.clear(); // "Startnummer": numbers repeat beyond 32767
    const Importergebnis e = TeilnehmerImportieren(*v, art, *z, *zeilen);
    const qint64 zusammen = uhr.elapsed();
    std::printf("%-4s %7d Zeilen: lesen %6lld ms, importieren %7lld ms, zusammen %7lld ms  (%s)\n",
                team ? "Team" : "PS", anzahl, static_cast<long long>(gelesen),
                static_cast<long long>(zusammen - gelesen), static_cast<long long>(zusammen),
                qPrintable(e.text.section(u'\r', 0, 0)));
    std::fflush(stdout);
    return e.fertig;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> groessen;
    for (int i = 1; i < argc; ++i)
        groessen.push_back(std::atoi(argv[i]));
    if (groessen.empty())
        groessen = {3000, 30000, 300000};
    QTemporaryDir dir;
    bool gut = true;
    for (bool team : {false, true})
        for (int n : groessen)
            gut = messen(dir, n, team) && gut;
    return gut ? 0 : 1;
}
