// How long a device time takes from the wire to the file, on the road the operator has, beside
// the floor the file system sets.
//
//   build/geraetelatenz [heats, default 150] [folder, default the system's temporary folder]
//
// The road: the main window on the offscreen platform, a parallel slalom of 8 groups of 32 racers
// with start numbers drawn, the timing screen open in "STARTNR" and connected to an ALGE device on
// a pseudo-terminal pair (socat). A driver thread plays the heats in the screen's order: both
// racers announced and started, a pause while they are on the course (the running times tick),
// then both finish times back to back; the second decides the heat and carries the winner on in
// the bracket. A finish line's latency runs from its last byte written to the moment a separate
// connection to the file sees its row.
// The floor: a thread of its own, woken through a pipe as the program is through its port, files
// one row into a copy of the file in the same folder through the program's own database class (so
// with its durability settings), one insert and its commit; two rows a heat, after a pause and back
// to back like the two finishes, timed from the wake-up byte to the moment the separate connection
// sees the row.
// Printed for both: median, 99th percentile and worst; then a burst of whole heats back to back
// through the road, and how many of its times arrived in the file.
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"
#include "program/hauptfensterteile.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tools/messbewerb.h"
#include "tools/messordner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <random>
#include <sched.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr int Gruppen = 8;
constexpr int JeGruppe = 32;

double ms(Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

QByteArray nummer(int startnr) { return QByteArray::number(startnr).rightJustified(4, '0'); }

// ALGE lines of one device for both courses: the course letter follows the start number.
QByteArray ansage(int startnr, bool rot) { return "n" + nummer(startnr) + (rot ? " " : "b") + "\r"; }
QByteArray start(int startnr, bool rot)
{
    return " " + nummer(startnr) + (rot ? " C0  12:00:00.00 00\r" : " C3  12:00:00.00 00\r");
}
QByteArray ziel(int startnr, bool rot, int hundertstel)
{
    return " " + nummer(startnr) + (rot ? " " : "b")
           + "RT  00:00:" + QByteArray::number(hundertstel / 100).rightJustified(2, '0') + "."
           + QByteArray::number(hundertstel % 100).rightJustified(2, '0') + "\r";
}

bool allesSchreiben(int fd, const QByteArray& bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + pos, static_cast<size_t>(bytes.size() - pos));
        if (n > 0)
            pos += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}

// A racer in a heat of a round, as the reader asks for his row.
struct Platz {
    int id = 0, runde = 0, umplatz = 0;
};

// A reader of its own beside the program. It watches the change counter in the file's header,
// which needs no lock, and asks only after a commit: polling with queries would hold shared locks
// that make the writer's commit wait in its busy handler, and the measurement would measure itself.
class Leser {
public:
    explicit Leser(const QString& pfad)
    {
        const QByteArray name = QFile::encodeName(pfad);
        m_fd = ::open(name.constData(), O_RDONLY);
        sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_db,
                           "select count(*) from pszeiten where id_teilnehmer=? and rundederletzten=? and umplatz=?",
                           -1, &m_frage, nullptr);
        m_stand = zaehler();
    }
    ~Leser()
    {
        sqlite3_finalize(m_frage);
        sqlite3_close(m_db);
        ::close(m_fd);
    }

    // Waits until the racer's row of the heat can be read; the moment it could, or nothing after `frist`.
    std::optional<Uhr::time_point> warten(const Platz& p,
                                          std::chrono::milliseconds frist = std::chrono::milliseconds(5000))
    {
        const auto ende = Uhr::now() + frist;
        // Already there (a burst's later lines): the counter may have moved before the last look.
        if (sichtbar(p).value_or(false))
            return Uhr::now();
        while (Uhr::now() < ende) {
            const quint32 jetzt = zaehler();
            if (jetzt != m_stand) {
                // A busy answer means a commit is under way: ask again after the pause, which
                // leaves the core to the writer.
                const std::optional<bool> da = sichtbar(p);
                if (da && *da) {
                    m_stand = jetzt;
                    return Uhr::now();
                }
                if (da)
                    m_stand = jetzt;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return std::nullopt;
    }

    // A query like any other reader's; nothing when the file is locked for a commit.
    std::optional<bool> sichtbar(const Platz& p)
    {
        sqlite3_reset(m_frage);
        sqlite3_bind_int(m_frage, 1, p.id);
        sqlite3_bind_int(m_frage, 2, p.runde);
        sqlite3_bind_int(m_frage, 3, p.umplatz);
        const int rc = sqlite3_step(m_frage);
        const bool da = rc == SQLITE_ROW && sqlite3_column_int(m_frage, 0) > 0;
        // Reset at once: an unfinished statement keeps its shared lock.
        sqlite3_reset(m_frage);
        if (rc != SQLITE_ROW)
            return std::nullopt;
        return da;
    }

    sqlite3* db() const { return m_db; }

private:
    quint32 zaehler() const
    {
        unsigned char b[4] = {};
        if (::pread(m_fd, b, 4, 24) != 4)
            return 0;
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
    }

    int m_fd = -1;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_frage = nullptr;
    quint32 m_stand = 0;
};

struct Heat {
    Platz rot, blau;
    int startnrRot = 0, startnrBlau = 0;
};

// The next heats in the screen's order whose racers are both known and whose winner is open.
std::vector<Heat> offeneHeats(sqlite3* db, int anzahl)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db,
        "select a.lauf, a.id_teilnehmer1, a.id_teilnehmer2, t1.startnr, t2.startnr, a.rundederletzten, a.umplatz "
        "from psheats a "
        "join gruppen g on a.id_gruppe=g.id_gruppe "
        "join teilnehmer t1 on t1.id_teilnehmer=a.id_teilnehmer1 "
        "join teilnehmer t2 on t2.id_teilnehmer=a.id_teilnehmer2 "
        "where a.id_teilnehmer1>0 and a.id_teilnehmer2>0 and coalesce(a.sieger,0)=0 "
        "order by a.rundederletzten desc, g.sort, a.umplatz desc, a.rennen limit ?",
        -1, &s, nullptr);
    std::vector<Heat> heats;
    for (int versuch = 0; versuch < 100000; ++versuch) {
        heats.clear();
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, anzahl);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const bool erstesRot = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "r";
            const int t1 = sqlite3_column_int(s, 1), t2 = sqlite3_column_int(s, 2);
            const int n1 = sqlite3_column_int(s, 3), n2 = sqlite3_column_int(s, 4);
            const int runde = sqlite3_column_int(s, 5), umplatz = sqlite3_column_int(s, 6);
            const Platz p1{t1, runde, umplatz}, p2{t2, runde, umplatz};
            heats.push_back(erstesRot ? Heat{p1, p2, n1, n2} : Heat{p2, p1, n2, n1});
        }
        if (rc == SQLITE_DONE)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    sqlite3_finalize(s);
    return heats;
}

struct Kennzahlen {
    double median = 0, p99 = 0, schlechteste = 0;
};

Kennzahlen auswerten(std::vector<double> werte)
{
    if (werte.empty())
        return {};
    std::sort(werte.begin(), werte.end());
    const size_t n = werte.size();
    return {werte[n / 2], werte[std::min(n - 1, n * 99 / 100)], werte.back()};
}

void zeigen(const char* was, const std::vector<double>& werte)
{
    const Kennzahlen k = auswerten(werte);
    std::printf("%-34s %4zu   Median %7.3f ms   99%% %7.3f ms   schlechteste %7.3f ms\n", was, werte.size(), k.median,
                k.p99, k.schlechteste);
}

} // namespace

int main(int argc, char** argv)
{
    const Fenstermessung messung(argc, argv, QStringLiteral("geraetelatenz"));
    const QTemporaryDir* ordner = messung.ordner();
    if (!ordner)
        return 1;
    const int heats = argc > 1 ? std::clamp(std::atoi(argv[1]), 10, 200) : 150;
    const QString programm = QDir(ordner->path()).filePath(QStringLiteral("programm"));
    QDir().mkpath(programm);
    Meldungsabfang abfang;

    // 8 groups of 32, placements raced out to place 4.
    const QString pfad = MessbewerbAnlegen(ordner->path(), QStringLiteral("Strecke"), Gruppen, JeGruppe, 4);
    Torvida fenster(Hauptfensterteile(), programm);
    fenster.zustand().Datenordner = ordner->path() + u'/';
    fenster.show();
    DateiOeffnenMitAuswahl(fenster, [pfad](Torvida&) { return pfad; });
    Torvidazustand& z = fenster.zustand();
    if (!z.DateiOffen) {
        std::fprintf(stderr, "Die Datei lässt sich nicht öffnen\n");
        return 1;
    }
    fenster.menuepunkt(QStringLiteral("BearbeitenStartnummern"));
    QTest::keyClick(fenster.aktiveMaske(), Qt::Key_F2);
    fenster.menuepunkt(QStringLiteral("Zeiterfassung"));
    if (z.AktiveMaske != u"PSZeiterfassung") {
        std::fprintf(stderr, "Die Zeiterfassung öffnet nicht\n");
        return 1;
    }
    // The floor's file: the same file, same folder, before the first time.
    const QString boden = QDir(ordner->path()).filePath(QStringLiteral("Boden.mdb"));
    QFile::copy(pfad, boden);

    Geraetesimulator sim;
    if (!sim.starten()) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.fehler()));
        return 1;
    }
    z.AnzahlZeitmessgeraete = 1;
    z.GeraetRot = QStringLiteral("Alge TdC 8000/8001");
    z.SchnittstelleRot = sim.programSeite();
    z.UebernahmeModus = QStringLiteral("STARTNR");
    QTimer::singleShot(100, [&sim] { sim.zeileSenden(QStringLiteral("DTF12:00:00")); });
    if (auto* k = fenster.findChild<QPushButton*>(QStringLiteral("PSVerbinden")))
        k->click();
    if (!z.ZeiterfassungOnline) {
        std::fprintf(stderr, "Das Gerät antwortet nicht\n");
        return 1;
    }
    const int fd = ::open(sim.geraeteSeite().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return 1;

    std::vector<double> strecke, boden_, entscheidend;
    int stossGesendet = 0, stossAbgelegt = 0;
    double stossMs = 0, stossDraht = 0;
    QString fehler;
    // The floor's writer waits on a pipe as the program waits on its port; one byte, one row.
    int wecker[2];
    if (::pipe(wecker) != 0)
        return 1;
    const int weckerSchreiben = wecker[1];
    std::thread bodenSchreiber([&] {
        auto db = Verbindung::oeffnen(boden);
        int id = 100000;
        char c;
        while (::read(wecker[0], &c, 1) == 1) {
            Transaktion t(*db);
            db->ausfuehren(QStringLiteral("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,"
                                          "id_teilnehmer,ergcode,zeit,zeit_el) values (?,?,?,?,?,?,?,?,?)"),
                           {1, 16, 1, id % 1000, 1, ++id, 0, 20.0, 20.0});
            t.bestaetigen();
        }
    });
    std::thread fahrer([&] {
        // The reader wakes at once where the system allows it: on a busy machine it would otherwise
        // wait for the program's thread to give up their shared core, and the road would count late.
        prctl(PR_SET_TIMERSLACK, 1000UL);
        {
            sched_param prio{};
            prio.sched_priority = 1;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
        }
        Leser leser(pfad), bodenLeser(boden);
        std::mt19937 zufall(20261214);
        int bodenId = 100000;
        const auto zielzeit = [&](const QByteArray& zeile, const Platz& p) -> std::optional<double> {
            allesSchreiben(fd, zeile);
            const auto geschrieben = Uhr::now();
            const auto gesehen = leser.warten(p);
            if (!gesehen)
                return std::nullopt;
            return ms(*gesehen - geschrieben);
        };
        for (int i = 0; i < heats; ++i) {
            const std::vector<Heat> naechste = offeneHeats(leser.db(), 1);
            if (naechste.empty()) {
                fehler = QStringLiteral("kein offener Heat mehr");
                break;
            }
            const Heat h = naechste.front();
            allesSchreiben(fd, ansage(h.startnrRot, true) + ansage(h.startnrBlau, false));
            allesSchreiben(fd, start(h.startnrRot, true) + start(h.startnrBlau, false));
            // On the course: the finishes come at any moment of the 100 ms tick. The floor's two rows
            // come the same way, after a pause and back to back.
            const auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(150 + zufall() % 100)); };
            pause();
            for (int k = 0; k < 2; ++k) {
                const auto beginn = Uhr::now();
                if (::write(weckerSchreiben, &k, 1) != 1)
                    break;
                const auto gesehen = bodenLeser.warten({++bodenId, 16, 1});
                if (!gesehen) {
                    fehler = QStringLiteral("Die Zeile des Bodens ist nicht in der Datei");
                    break;
                }
                boden_.push_back(ms(*gesehen - beginn));
            }
            if (!fehler.isEmpty())
                break;
            pause();
            const auto rot = zielzeit(ziel(h.startnrRot, true, 2000 + i), h.rot);
            const auto blau = rot ? zielzeit(ziel(h.startnrBlau, false, 2100 + i), h.blau) : std::nullopt;
            if (!rot || !blau) {
                fehler = QStringLiteral("Zeit von Startnummer %1 nicht in der Datei")
                             .arg(rot ? h.startnrBlau : h.startnrRot);
                break;
            }
            strecke.push_back(*rot);
            strecke.push_back(*blau);
            entscheidend.push_back(*blau);
        }

        // A burst: whole heats back to back, as fast as the pseudo-terminal takes them.
        const std::vector<Heat> stossHeats = fehler.isEmpty() ? offeneHeats(leser.db(), 20) : std::vector<Heat>{};
        QByteArray stoss;
        for (size_t i = 0; i < stossHeats.size(); ++i) {
            const Heat& h = stossHeats[i];
            stoss += ansage(h.startnrRot, true) + ansage(h.startnrBlau, false) + start(h.startnrRot, true)
                     + start(h.startnrBlau, false) + ziel(h.startnrRot, true, 2200 + int(i))
                     + ziel(h.startnrBlau, false, 2300 + int(i));
        }
        stossGesendet = 2 * static_cast<int>(stossHeats.size());
        stossDraht = stoss.size() * 10.0 / 9600.0 * 1000.0; // 8N1: ten bits a byte
        const auto beginn = Uhr::now();
        allesSchreiben(fd, stoss);
        for (const Heat& h : stossHeats)
            for (const Platz& p : {h.rot, h.blau})
                if (leser.warten(p, std::chrono::milliseconds(10000)))
                    ++stossAbgelegt;
        stossMs = ms(Uhr::now() - beginn);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QApplication::exec();
    fahrer.join();
    ::close(wecker[1]);
    bodenSchreiber.join();
    ::close(fd);

    if (!fehler.isEmpty()) {
    }
    const double draht = ziel(1, true, 2000).size() * 10.0 / 9600.0 * 1000.0;
    std::printf("Ordner: %s\n", qPrintable(ordner->path()));
    zeigen("Boden (insert + commit):", boden_);
    zeigen("Strecke (Zielzeile bis Zeile):", strecke);
    zeigen("  davon Heat entschieden:", entscheidend);
    std::printf("Draht bei 9600 Baud: %.1f ms je Zielzeile\n", draht);
    std::printf("Stoß: %d Zeiten gesendet, %d abgelegt, in %.1f ms (Draht: %.0f ms)\n", stossGesendet, stossAbgelegt,
                stossMs, stossDraht);
    if (!abfang.meldungen().empty())
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(abfang.meldungen().back().text));
    return fehler.isEmpty() && stossAbgelegt == stossGesendet ? 0 : 2;
}
