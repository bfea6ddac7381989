// The lines given up or held stay the competition file's through the real main window's closing and
// opening of the file, with its compaction, here or at the other station, and a restart: a device on
// a pseudo-terminal in "AUTOMATISCH", both timing screens.
#include "app/bewerbsdatei.h"
#include "app/torvidafenster.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/timing_team/teamzweistationen.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Dateiwechsel : public TeamZweiStationenTest {
protected:
    void SetUp() override
    {
        TeamZweiStationenTest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    QString hinweis() const
    {
        auto* l = c<QLabel>(team ? QStringLiteral("TeamZeitVerworfenText") : QStringLiteral("PSZeitVerworfenText"));
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    QString tabelle() const { return team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten"); }
    int zeilenzahl() { return zaehlen(QStringLiteral("select count(*) from ") + tabelle()); }
    // An ALGE finish on `kurs` without a start number; then the wait until a row more is stored or
    // the notice says why not.
    void zielzeit(char kurs, double sekunden)
    {
        const int vorher = zeilenzahl();
        const QString gesagt = hinweis();
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000%1RT  00:00:%2")
                                        .arg(QChar(kurs == 'r' ? u' ' : u'b'))
                                        .arg(sekunden, 5, 'f', 2, QChar(u'0'))));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilenzahl() > vorher || hinweis() != gesagt; }))
            << kurs << " " << sekunden;
    }
    // The racer the file holds `sekunden` for, 0 for none.
    int mit(double sekunden)
    {
        return db()
            .wert(QStringLiteral("select id_teilnehmer from %1 where abs(zeit-?)<0.001").arg(tabelle()), {sekunden})
            .alsInt();
    }
    // The round of the row with `sekunden`.
    int runde(double sekunden)
    {
        return db()
            .wert(QStringLiteral("select rundederletzten from %1 where abs(zeit-?)<0.001").arg(tabelle()), {sekunden})
            .alsInt();
    }
    int startnr(int id) { return db().wert("select startnr from teilnehmer where id_teilnehmer=?", {id}).alsInt(); }
    int rotesZiel() { return team ? z().TeamZielRot.ort.id_teilnehmer : z().ZielRot.teilnehmer; }
    // The file refuses the next store step: a deferred foreign key its commit breaks.
    void commitScheitert()
    {
        db().ausfuehren("pragma foreign_keys=on");
        db().ausfuehren("create table if not exists sperrziel (id integer primary key)");
        db().ausfuehren("create table if not exists sperrt (id integer references sperrziel(id) deferrable "
                        "initially deferred)");
        db().ausfuehren(
            QStringLiteral("create trigger sperre after insert on %1 begin insert into sperrt values (-1); end")
                .arg(tabelle()));
    }

    // Eight racers (team: four teams) in one run, timing mode "L", its timing screen connected.
    void geoeffnet(bool mitTeam, int anzahl)
    {
        team = mitTeam;
        if (team) {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(4, 6, true));
        } else {
            pfad = PSFeldAnlegen(neuerOrdner(), anzahl,
                                 QStringLiteral("durchgaenge=1, ausfahrenbisplatz=%1, laufdg1='r', "
                                                "moduszeiterfassung='L'")
                                     .arg(anzahl));
            ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
        }
        ASSERT_NO_FATAL_FAILURE(verbinden());
    }
    void verbinden()
    {
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH"),
                                              team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden")));
        abfang.leeren();
    }
    // "Schließen" on the timing screen, Datei > Schließen; then Datei > Öffnen of the same file, the
    // timing screen and "Verbinden". `dazwischen` runs while the file is closed here.
    void schliessenUndOeffnen(const std::function<void()>& dazwischen = {})
    {
        QTest::keyClick(f.get(), Qt::Key_Escape);
        f->menuepunkt("DateiSchliessen");
        ASSERT_FALSE(z().DateiOffen);
        if (dazwischen)
            dazwischen();
        ASSERT_TRUE(oeffnen(pfad));
        z().AnzeigeLaeufer = QStringLiteral("o");
        f->menuepunkt("Zeiterfassung");
        ASSERT_TRUE(z().AktiveMaske.endsWith(QStringLiteral("Zeiterfassung")));
        ASSERT_NO_FATAL_FAILURE(verbinden());
    }
    // The program ended and started anew on the file, its timing screen connected.
    void neustart()
    {
        QTest::keyClick(f.get(), Qt::Key_Escape);
        sim.beenden();
        f.reset();
        programmStarten();
        ASSERT_TRUE(oeffnen(pfad));
        z().AnzeigeLaeufer = QStringLiteral("o");
        f->menuepunkt("Zeiterfassung");
        ASSERT_NO_FATAL_FAILURE(verbinden());
    }

    Geraetesimulator sim;
    bool team = false;
};

} // namespace

// A red finish the file refuses is given up for the racer red was armed for, and red goes on to the
// next racer of its order. The file closed and opened again: by this station alone (it compacts the
// file as it closes it), or while the other station has it open, which then closes it last and
// compacts it; after that a restart here too. Each time the title still names the racer passed by,
// and the next red finish is stored for the racer after him, never for him.
TEST_F(Dateiwechsel, AufgegebeneZeitBleibtNachSchliessenUndOeffnen)
{
    for (const bool mitTeam : {false, true})
        for (const bool andereStation : {false, true}) {
            SCOPED_TRACE(std::string(mitTeam ? "Team" : "PS") + (andereStation ? ", andere Station" : ""));
            if (!f)
                programmStarten();
            ASSERT_NO_FATAL_FAILURE(geoeffnet(mitTeam, 8));
            const int er = rotesZiel();
            ASSERT_GT(er, 0);
            commitScheitert();
            ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
            ASSERT_TRUE(hinweis().startsWith(
                QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, ").arg(startnr(er))))
                << hinweis().toStdString();
            db().ausfuehren("drop trigger sperre");
            const QString genannt = QStringLiteral("Startnummer %1 (rot)").arg(startnr(er));
            ASSERT_TRUE(f->titel().contains(genannt)) << f->titel().toStdString();
            int naechster = rotesZiel();
            ASSERT_NE(naechster, er);

            if (andereStation) {
                auto andere = Verbindung::oeffnen(pfad);
                ASSERT_NO_FATAL_FAILURE(schliessenUndOeffnen([&] {
                    // Its closing compacts the file it closes last.
                    andere.reset();
                    ASSERT_TRUE(Kompaktieren(pfad, QDir(ordner.path()).filePath(QStringLiteral("Hilfe.mdb"))));
                }));
            } else {
                ASSERT_NO_FATAL_FAILURE(schliessenUndOeffnen());
            }
            EXPECT_TRUE(f->titel().contains(genannt)) << f->titel().toStdString();
            EXPECT_EQ(rotesZiel(), naechster);
            ASSERT_NO_FATAL_FAILURE(zielzeit('r', 31));
            EXPECT_EQ(mit(31), naechster);

            if (andereStation) {
                naechster = rotesZiel();
                ASSERT_NO_FATAL_FAILURE(neustart());
                EXPECT_TRUE(f->titel().contains(genannt)) << f->titel().toStdString();
                EXPECT_EQ(rotesZiel(), naechster);
                ASSERT_NO_FATAL_FAILURE(zielzeit('r', 32));
                EXPECT_EQ(mit(32), naechster);
            }
            EXPECT_EQ(mit(30), 0);
            QTest::keyClick(f.get(), Qt::Key_Escape);
            sim.beenden();
        }
}

// Four racers or teams, one run: semi-final 1's (race 1's) first red finish given up, so the finals
// wait; the finishes after it take their places until red's and blue's next wait for the first race
// of the finals. The file closed and opened again in the same run: the title counts both waiting,
// and once the time given up is typed, both are stored there, each on its own course.
TEST_F(Dateiwechsel, WartendeZeitBleibtNachSchliessenUndOeffnen)
{
    for (const bool mitTeam : {false, true}) {
        SCOPED_TRACE(mitTeam ? "Team" : "PS");
        if (!f)
            programmStarten();
        ASSERT_NO_FATAL_FAILURE(geoeffnet(mitTeam, 4));
        const QString feld = z().ZielfeldRot;
        ASSERT_EQ(feld.size(), 3);
        const int rot = rotesZiel();
        commitScheitert();
        ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
        db().ausfuehren("drop trigger sperre");

        double sekunden = 30;
        ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        const QString wartet = QStringLiteral("Zeit wartet auf ihren Platz – Kurs ");
        double gehaltenRot = 0;
        while (gehaltenRot == 0 && sekunden < 60) {
            ASSERT_NO_FATAL_FAILURE(zielzeit('r', sekunden += 1));
            if (hinweis().contains(wartet + QStringLiteral("rot")))
                gehaltenRot = sekunden;
            else
                ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        }
        ASSERT_GT(gehaltenRot, 0) << hinweis().toStdString();
        ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        const double gehaltenBlau = sekunden;
        ASSERT_TRUE(hinweis().contains(wartet + QStringLiteral("blau"))) << hinweis().toStdString();

        ASSERT_NO_FATAL_FAILURE(schliessenUndOeffnen());
        EXPECT_TRUE(
            f->titel().contains(QStringLiteral("2 Zeiten warten auf %1").arg(team ? "ihr Rennen" : "ihren Heat")))
            << f->titel().toStdString();
        EXPECT_EQ(mit(gehaltenRot), 0);
        klicken(team ? "TeamVerbinden" : "PSVerbinden");
        ASSERT_FALSE(z().ZeiterfassungOnline);
        ASSERT_NO_FATAL_FAILURE(zeitTippen(
            QStringLiteral("%1Heat%2Zeit%3").arg(team ? QString() : QStringLiteral("PS"), feld.left(1), feld.mid(1)),
            "29,00"));
        EXPECT_EQ(mit(29), rot);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return mit(gehaltenRot) != 0 && mit(gehaltenBlau) != 0; }))
            << hinweis().toStdString();
        // In the finals' round, where they waited.
        EXPECT_EQ(runde(gehaltenRot), 2);
        EXPECT_EQ(runde(gehaltenBlau), 2);
        EXPECT_FALSE(f->titel().contains(QStringLiteral("warten auf"))) << f->titel().toStdString();
        QTest::keyClick(f.get(), Qt::Key_Escape);
        sim.beenden();
    }
}
