// The program killed at random moments while times arrive: every time it reported as stored is
// in the file, and the file is sound; every time it showed as not stored is in its note.
#include "app/zustand.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

TEST(Absturz, JedeGemeldeteZeitUeberlebtEinKill)
{
    QTemporaryDir ordner;
    const QString datei = PSDateiAnlegen(ordner.path());
    const QString kind = QDir(QStringLiteral(KANDAREL_BAUORDNER)).filePath(QStringLiteral("geraetekind"));
    ASSERT_TRUE(QFile::exists(kind));
    std::mt19937 zufall(20261214);
    QSet<int> gemeldet;
    int startnr = 1;

    for (int runde = 0; runde < 50 && startnr < 950; ++runde) {
        SCOPED_TRACE(runde);
        Geraetesimulator sim;
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        QProcess p;
        p.start(kind, {datei, sim.programSeite()});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForReadyRead(10000)); // the child has opened its port
        QByteArray ausgabe = p.readAllStandardOutput();

        // A burst of run times, red and blue alternating, and a kill somewhere inside it.
        QByteArray zeilen;
        const int anzahl = 4 + static_cast<int>(zufall() % 12);
        for (int i = 0; i < anzahl && startnr < 1000; ++i, ++startnr)
            zeilen += QStringLiteral(" %1%2RT  00:00:%3.%4\r")
                          .arg(startnr, 4, 10, QChar(u'0'))
                          .arg(QChar(startnr % 2 ? u' ' : u'b'))
                          .arg(20 + startnr % 30)
                          .arg(startnr % 100, 2, 10, QChar(u'0'))
                          .toLatin1();
        sim.schreiben(zeilen, 23, 1);
        // Every second round the kill comes only after a first commit, so that a loaded machine
        // still kills in the middle of stored times; otherwise anywhere from the first line on.
        if (runde % 2 == 0)
            while (!ausgabe.contains("gespeichert ") && p.waitForReadyRead(10000))
                ausgabe += p.readAllStandardOutput();
        // Somewhere between there and well after the last line. Once the last line is stored the
        // child only waits for more, and a kill then is one after the last line.
        const QByteArray letzte = "gespeichert " + QByteArray::number(startnr - 1) + '\n';
        const int bis = static_cast<int>(zufall() % 400);
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < bis && !ausgabe.contains(letzte))
            if (p.waitForReadyRead(static_cast<int>(bis - uhr.elapsed())))
                ausgabe += p.readAllStandardOutput();
        p.kill();
        p.waitForFinished();
        ausgabe += p.readAllStandardOutput();
        for (const QByteArray& zeile : ausgabe.split('\n'))
            if (zeile.startsWith("gespeichert "))
                gemeldet.insert(zeile.mid(12).toInt());

        auto db = Verbindung::oeffnen(datei);
        EXPECT_EQ(db->wert("pragma integrity_check").alsText(), "ok");
        for (const int n : gemeldet)
            EXPECT_EQ(db->wert("select count(*) from pszeiten where id_teilnehmer=?", {n}).alsInt(), 1) << n;
    }
    EXPECT_GE(gemeldet.size(), 25); // the kills did not all come before the first commit
}

// A time the file refuses is given up, and the program is killed the moment it shows it: the note
// beside the settings already holds it, with the target it spent and the text of the notice, so
// that a new start passes the racer by and shows the time again. Sixteen rounds, one more time each.
TEST(Absturz, AufgegebeneZeitIstVorDerAnzeigeNotiert)
{
    QTemporaryDir ordner;
    const QString datei = PSDateiAnlegen(ordner.path());
    const QString programm = QDir(ordner.path()).filePath(QStringLiteral("programm"));
    ASSERT_TRUE(QDir().mkpath(programm));
    const QString kind = QDir(QStringLiteral(KANDAREL_BAUORDNER)).filePath(QStringLiteral("geraetekind"));
    for (int runde = 0; runde < 16; ++runde) {
        SCOPED_TRACE(runde);
        Geraetesimulator sim;
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        QProcess p;
        p.start(kind, {datei, sim.programSeite(), programm});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForReadyRead(10000));
        QByteArray ausgabe = p.readAllStandardOutput();
        const int startnr = 2 * runde + 1;
        sim.schreiben(
            QStringLiteral(" %1 RT  00:00:%2.50\r").arg(startnr, 4, 10, QChar(u'0')).arg(20 + runde).toLatin1(), 23, 1);
        while (!ausgabe.contains("nicht zugeordnet: ") && p.waitForReadyRead(10000))
            ausgabe += p.readAllStandardOutput();
        p.kill();
        p.waitForFinished();
        ASSERT_TRUE(ausgabe.contains("nicht zugeordnet: ")) << ausgabe.toStdString();

        Torvidazustand neu;
        neu.Programmordner = programm;
        ZeitvermerkLesen(neu);
        ASSERT_EQ(neu.Platzvermerke.size(), static_cast<size_t>(runde + 1));
        const Platzvermerk& v = neu.Platzvermerke.back();
        EXPECT_TRUE(DieselbeDatei(v.datei, DateikennungLesen(datei)));
        EXPECT_EQ(v.id, startnr);
        EXPECT_DOUBLE_EQ(v.zeit, 20.5 + runde);
        QStringList gezeigt;
        for (const UngeseheneZeit& u : ZeitvermerkUngeseheneZeiten(neu, DateikennungLesen(datei)))
            gezeigt << u.text;
        ASSERT_EQ(gezeigt.size(), runde + 1);
        EXPECT_TRUE(gezeigt.back().contains(QStringLiteral("Startnummer %1, Zeit %2,50").arg(startnr).arg(20 + runde)))
            << gezeigt.back().toStdString();
    }
}
