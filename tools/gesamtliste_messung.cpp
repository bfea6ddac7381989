// Writes the overall results document of a parallel slalom of n groups of 32 racers, every heat
// decided over two runs and every place raced out, bracket charts included, and prints the time it
// took and the pages per second.
// Usage: gesamtliste_messung [groups] [--ohne-baum] [template file]
//   groups: 1 to 51, default 32; --ohne-baum leaves the bracket charts out; the template defaults to
//   the one beside the build.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/psbaum.h"
#include "lists_ps/gesamtliste.h"
#include "lists_ps/listenkopf.h"
#include "platform/datenbank.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Races a complete competition inside a copy of the template database and times only the writing
// of its results document. main copies the template into a temporary folder and fills a
// Torvidazustand by hand, bewerbAnlegen inserts the rows, the draw follows, and allesEntscheiden
// plays the heats until none is open. These steps share the state object and its connection, and
// their order is fixed: the draw needs the racers, and the deciding needs the drawn heats. The
// finished PDF is read back just to count its pages and bytes.
constexpr int JeGruppe = 32;

void bewerbAnlegen(Torvidazustand& z, int gruppen)
{
    Verbindung& v = *z.BewerbVerbindung;
    Transaktion t(v);
    v.ausfuehren(QStringLiteral(
        "insert into psbewerb (bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, "
        "durchgaenge, auslosungnach, laufdg1, penaltyzeit, ausfahrenbisplatz, logo3ausgeben, "
        "logo3hoehe, moduszeiterfassung, gesamtzahlheats) "
        "values ('Landescup Parallelslalom', 'Schladming', '17.02.2024', 2, 1, 'r', 0.5, 32, 0, 0, 'L', 0)"));
    for (int g = 1; g <= gruppen; ++g) {
        // id_gruppe and sort get the same number, which is why allesEntscheiden can pass g for
        // both.
        v.ausfuehren(
            QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort, startnr_ab) values (?, ?, ?, 0)"),
            {g, QStringLiteral("Klasse %1").arg(g), g});
        // Points run from 11 to 42, so no two racers of a group tie on them.
        for (int i = 1; i <= JeGruppe; ++i)
            v.ausfuehren(QStringLiteral("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, "
                                        "verein, verband, punkte, qualizeit) values (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         {g, QStringLiteral("Läufer%1-%2").arg(g).arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Vorname"), i % 2 ? QStringLiteral("M") : QStringLiteral("W"), 1990 + i % 20,
                          QStringLiteral("Skiclub Nummer %1").arg(i), QStringLiteral("SLSV"), 10.0 + i});
    }
    // Every header field gets its own position as text, "1" for the first, so none is left empty.
    Listenkopf k;
    for (int i = 0; i < Listenkopffelder; ++i)
        k[static_cast<size_t>(i)] = QStringLiteral("%1").arg(i + 1);
    ListenkopfSpeichern(v, k);
    t.bestaetigen();
}

// Runs every heat: participant 1 is a little faster in both runs and wins.
void allesEntscheiden(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    // Each pass decides the heats that have both racers; the engine then moves winners and losers
    // on, which fills further heats for a later pass. A heat with an empty side does not match the
    // query, so it cannot keep the loop running.
    for (;;) {
        const Ergebnis offen =
            v.lesen(QStringLiteral("select id_gruppe,rundederletzten,umplatz,rennen,id_teilnehmer1,id_teilnehmer2 "
                                   "from psheats where rundederletzten>=2 and id_teilnehmer1>0 and "
                                   "id_teilnehmer2>0 and (sieger is null or sieger=0)"));
        if (offen.leer())
            return;
        // One transaction per pass: the engine's own become savepoints, and the setup takes seconds.
        Transaktion t(v);
        for (const Zeile& h : offen) {
            const int g = h[0].alsInt(), runde = h[1].alsInt(), umplatz = h[2].alsInt(), rennen = h[3].alsInt();
            const int t1 = h[4].alsInt(), t2 = h[5].alsInt();
            // The gap is 0.24 + 0.02 * rennen seconds, so t1 leads in each run: race 3 gives 21.70
            // against 22.00.
            for (int dg = 1; dg <= 2; ++dg)
                for (const auto& [t, zeit] :
                     {std::pair{t1, 21.37 + rennen * 0.11}, std::pair{t2, 21.61 + rennen * 0.13}})
                    v.ausfuehren(
                        QStringLiteral("insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, "
                                       "id_teilnehmer, ergcode, zeit) values (?,?,?,?,?,?,0,?)"),
                        {g, runde, umplatz, rennen, dg, t, zeit});
            // A stored winner takes the heat out of the query above; without it the loop would
            // find the same heat again and not end.
            v.ausfuehren(
                QStringLiteral("update psheats set sieger=? where id_gruppe=? and rundederletzten=? and umplatz=? "
                               "and rennen=?"),
                {t1, g, runde, umplatz, rennen});
            // Winner first, then loser; the second g stands for the group's sort value.
            PSSiegerWeitergeben(z, false, t1, t2, g, g, runde, umplatz, rennen);
        }
        t.bestaetigen();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is built, because Qt picks its platform plugin
    // there. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int gruppen = 32;
    bool baum = true;
    QString vorlage = QStringLiteral(KANDAREL_BAUORDNER "/KandarelP.mdb");
    // Only the first number is the group count. A later one is taken as the template path: "8 12"
    // means 8 groups and a template named "12".
    bool gruppenGelesen = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool zahl = false;
        const int n = a.toInt(&zahl);
        if (a == u"--ohne-baum")
            baum = false;
        else if (zahl && !gruppenGelesen) {
            if (n < 1 || n > 51) {
                std::fprintf(stderr, "Gruppen: 1 bis 51, nicht %d\n", n);
                return 2;
            }
            gruppen = n;
            gruppenGelesen = true;
        } else
            vorlage = a;
    }
    // Declared before z, so it is destroyed after it: the folder outlives the state that holds the
    // connection to the database in it.
    QTemporaryDir ordner;
    const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("Messung.mdb"));
    if (!QFile::copy(vorlage, pfad)) {
        std::fprintf(stderr, "Vorlage %s nicht gefunden\n", qPrintable(vorlage));
        return 1;
    }

    Torvidazustand z;
    z.BewerbVerbindung = Verbindung::oeffnen(pfad);
    // These fields repeat by hand what bewerbAnlegen writes to psbewerb, such as two runs, places
    // to 32 and a penalty of 0.5. Change both together, or the state and the file disagree.
    z.Bewerbsart = BewerbsartPS;
    z.Bewerbsverzeichnis = ordner.path();
    z.Bewerbsdateiname = QStringLiteral("Messung");
    z.Bewerbsbezeichnung = QStringLiteral("Landescup Parallelslalom");
    z.Veranstaltungsort = QStringLiteral("Schladming");
    z.Veranstaltungsdatum = QStringLiteral("17.02.2024");
    z.Durchgaenge = 2;
    z.Auslosungnach = 1;
    z.Ausfahrenbisplatz = 32;
    z.Penaltyzeit = QStringLiteral("0,50");
    z.Moduszeiterfassung = QStringLiteral("L");

    bewerbAnlegen(z, gruppen);
    if (const auto fehler = PSStartnummernVergeben(z, false)) {
        std::fprintf(stderr, "%s\n", qPrintable(*fehler));
        return 1;
    }
    allesEntscheiden(z);
    Verbindung& v = *z.BewerbVerbindung;
    z.AnzahlGruppenMitTeilnehmern = gruppen;
    z.AnzahlBewerbsteilnehmer = gruppen * JeGruppe;
    // Counted from the table, so it can be set only after allesEntscheiden has stored the times.
    z.AnzahlZeiten = v.wert(QStringLiteral("select count(*) from pszeiten")).alsInt();
    z.StartnummernVorhanden = true;
    // Heats with just one racer are left out; the number serves the printed summary alone.
    const int heats =
        v.wert(QStringLiteral("select count(*) from psheats where id_teilnehmer1>0 and id_teilnehmer2>0")).alsInt();

    const Gesamtlistenteile teile{true, baum, true, true, true};
    // Started after the setup, so creating, drawing and deciding the competition stay out of the
    // result.
    QElapsedTimer uhr;
    uhr.start();
    const std::clock_t cpuStart = std::clock();
    const bool gut = GesamtlisteDrucken(z, teile, GesamtlistendruckerFuer(BewerbsartPS));
    const double sekunden = static_cast<double>(uhr.nsecsElapsed()) / 1e9;
    // On a busy machine the processor time says more than the clock on the wall.
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (!gut) {
        std::fprintf(stderr, "Die Gesamtliste wurde nicht geschrieben\n");
        return 1;
    }
    QFile pdf(QDir(ordner.path()).filePath(QStringLiteral("Messung-Ergebnisliste.pdf")));
    pdf.open(QIODevice::ReadOnly);
    const QByteArray inhalt = pdf.readAll();
    // Counts page objects: the lookahead skips "/Type /Pages", the nodes of the page tree. Latin-1
    // turns every byte into one character, so binary streams in the file do not disturb the
    // search.
    const auto seiten =
        static_cast<int>(QString::fromLatin1(inhalt).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    std::printf("Gesamtliste: %d Gruppen zu %d Läufern, %s, %d Heats, %d Seiten, %lld Bytes\n", gruppen, JeGruppe,
                baum ? "mit Baumansicht" : "ohne Baumansicht", heats, seiten, static_cast<long long>(inhalt.size()));
    std::printf("Zeit: %.3f s (Prozessorzeit %.3f s), %.1f Seiten/s (Ziel: unter 1 s)\n", sekunden, cpu,
                seiten / sekunden);
    return 0;
}
