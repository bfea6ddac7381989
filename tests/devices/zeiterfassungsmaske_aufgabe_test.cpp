// A device time given up after the other station changed who rides where, through the real main
// window and a device on a pseudo-terminal: the time is given up for the racer the file has there
// (named in the notice and the title, passed by), whatever the course was armed for before the list
// was read again, and every later finish goes to the racer who rides that course next. A step that
// fails leaves the targets as the marking left them. A finish whose heat or race is not listed yet
// waits for it and is stored once it is, across a restart too, also behind a tie. Both screens.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "tests/devices/geraetezweistationen.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/psstationen.h"
#include "timing_team/laeuferergebnis.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class Aufgabe : public GeraeteZweiStationenTest {
protected:
    // Parallel slalom: the racer on course `kurs` in run `lauf` of the heat (round, placement) as
    // the file has it.
    int faehrt(int runde, int umplatz, char kurs, int lauf)
    {
        const Zeile h = db().lesen("select id_teilnehmer1,id_teilnehmer2,lauf from psheats where rundederletzten=? "
                                   "and umplatz=? and rennen=1",
                                   {runde, umplatz})
                            .erste();
        const bool erster = (h[2].alsText() == QString(QChar::fromLatin1(kurs))) == (lauf == 1);
        return h[erster ? 0 : 1].alsInt();
    }
    // Where the file holds `sekunden`: "runde/umplatz lauf racer".
    QString mit(double sekunden)
    {
        const Ergebnis e =
            team ? db().lesen("select rundederletzten||'/'||umplatz||' 1 '||id_teilnehmer from teamzeiten where "
                              "abs(zeit-?)<0.001",
                              {sekunden})
                 : db().lesen("select rundederletzten||'/'||umplatz||' '||durchgang||' '||id_teilnehmer from "
                              "pszeiten where abs(zeit-?)<0.001",
                              {sekunden});
        return e.leer() ? QStringLiteral("-") : e.erste()[0].alsText();
    }
    void eintragen(const QString& name, const QString& zeit)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e && e->isEnabled() && !e->isReadOnly()) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(e, zeit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // The team event of four teams, placed, or a parallel slalom of `anzahl` racers with `parameter`:
    // its timing screen open (verbinden: then connected to the device in "AUTOMATISCH").
    void geoeffnet(bool mitTeam, int anzahl, const char* parameter)
    {
        team = mitTeam;
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        if (team) {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(4, 6, true));
        } else {
            pfad = PSFeldAnlegen(neuerOrdner(), anzahl, parameter);
            ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
        }
    }
    void verbinden()
    {
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH"),
                                              team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden")));
        abfang.leeren();
    }
};

} // namespace

// Parallel slalom, two runs: the semi-finals decided here, their left racers winning, so the small
// final and the final are listed. The other station corrects semi-final 1 so that its right racer
// wins: he leaves the small final, and its left racer takes his place. This station's next red
// finish, armed for the racer who left, is tried for the racer the file has now, and its commit
// fails: the notice and the title name him, and he is passed by in that run. The finishes after it
// go, each on its course, to the racers who ride it next: the other small-final racer's run 1, the
// final's run 1, then the small final's run 2 with the racers on the other courses, never crosswise.
// Team races: the other station exchanges the racers of the first two red pairs of race 1 of a team.
TEST_F(Aufgabe, AufgegebenFuerDenLaeuferDerDatei)
{
    for (const bool mitTeam : {false, true}) {
        SCOPED_TRACE(mitTeam ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(geoeffnet(mitTeam, 4,
                                          "durchgaenge=2, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='L', "
                                          "penaltyzeit=0.5"));
        if (!team) {
            for (int lauf = 1; lauf <= 2; ++lauf)
                for (int n = 1; n <= 2; ++n) {
                    ASSERT_NO_FATAL_FAILURE(eintragen(QStringLiteral("PSHeat%1Zeit%2l").arg(n).arg(lauf), "20,00"));
                    ASSERT_NO_FATAL_FAILURE(eintragen(QStringLiteral("PSHeat%1Zeit%2r").arg(n).arg(lauf), "21,00"));
                }
            ASSERT_EQ(z().AnzahlRennen, 4);
        }
        ASSERT_NO_FATAL_FAILURE(verbinden());

        // The other station moves another racer to the red course's target.
        int neu = 0, erster = 0;
        if (team) {
            const TeamRennen& r = z().Rennliste.at(0);
            const int s = SlotKurs(r.lauf, z().Startreihenfolge, 1, 1) == u'r' ? 1 : 2;
            ASSERT_EQ(SlotKurs(r.lauf, z().Startreihenfolge, s, 2), u'r');
            erster = SlotLaeufer(r, s, 1);
            neu = SlotLaeufer(r, s, 2);
            sql(pfad, {QStringLiteral("update teamaufstellung set id_teilnehmer%1%2=%3, id_teilnehmer%1%4=%5 where "
                                      "rundederletzten=%6 and rennen=%7")
                           .arg(s)
                           .arg(1)
                           .arg(neu)
                           .arg(2)
                           .arg(erster)
                           .arg(r.rundederletzten)
                           .arg(r.rennen)});
        } else {
            // Its left racer disqualified in run 2.
            Torvidazustand andere = PSAndereStation(z());
            PSLaufauftrag a;
            a.heat = andere.Heatliste.at(0);
            a.durchgang = 2;
            a.fuerLaeufer = true;
            a.id = {a.heat.id_teilnehmer1, a.heat.id_teilnehmer2};
            a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgDis, 0, 0.0, 0.0};
            ASSERT_EQ(PSLaufSpeichern(andere, a).abgelehnt(), "");
            neu = faehrt(2, 3, 'r', 1);
        }
        ASSERT_NE(neu, team ? z().TeamZielRot.ort.id_teilnehmer : z().ZielRot.teilnehmer);

        commitScheitert(team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten"));
        ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
        EXPECT_TRUE(hinweis().startsWith(
            QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 30,00: ").arg(startnr(neu))))
            << hinweis().toStdString();
        EXPECT_TRUE(f->titel().contains(QStringLiteral("Startnummer %1 (rot)").arg(startnr(neu))))
            << f->titel().toStdString();
        db().ausfuehren("drop trigger sperre");

        std::vector<std::pair<char, QString>> folge;
        if (team) {
            folge = {{'r', QStringLiteral("4/1 1 %1").arg(erster)}};
        } else {
            folge = {{'b', QStringLiteral("2/3 1 %1").arg(faehrt(2, 3, 'b', 1))},
                     {'r', QStringLiteral("2/1 1 %1").arg(faehrt(2, 1, 'r', 1))},
                     {'b', QStringLiteral("2/1 1 %1").arg(faehrt(2, 1, 'b', 1))},
                     {'r', QStringLiteral("2/3 2 %1").arg(faehrt(2, 3, 'r', 2))},
                     {'b', QStringLiteral("2/3 2 %1").arg(faehrt(2, 3, 'b', 2))}};
        }
        double sekunden = 31;
        for (const auto& [kurs, soll] : folge) {
            ASSERT_NO_FATAL_FAILURE(zielzeit(kurs, sekunden += 1));
            EXPECT_EQ(mit(sekunden).toStdString(), soll.toStdString()) << kurs << " " << hinweis().toStdString();
        }
        // His own run stays to be typed.
        EXPECT_EQ(zaehlen(QStringLiteral("select count(*) from %1 where id_teilnehmer=%2 and %3")
                              .arg(team ? "teamzeiten" : "pszeiten")
                              .arg(neu)
                              .arg(team ? "1" : "rundederletzten=2 and durchgang=1")),
                  0);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        klicken(team ? "TeamZeitVerworfenGesehen" : "PSZeitVerworfenGesehen");
        QTest::keyClick(f.get(), Qt::Key_Escape);
        sim.beenden();
    }
}

// The blue racer is on his way, his running time in his box, when the other station stores a time:
// the list is out of date. The red finish's store step reads the list again and marks the targets
// from the file, but its commit meets the other station reading the file past the connection's
// wait: the time waits. The failed step put the targets back as the marking left them, so the
// blue racer's running time stays in his box while red waits; once the file is free the red time
// is stored for the racer it was measured for. Both screens.
TEST_F(Aufgabe, WartendeZeitLaesstDieZieleStehen)
{
    for (const bool mitTeam : {false, true}) {
        SCOPED_TRACE(mitTeam ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(
            geoeffnet(mitTeam, 8, "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'"));
        ASSERT_NO_FATAL_FAILURE(verbinden());
        Geraetesteuerung& g = f->geraete();
        f->findChild<QTimer*>(QStringLiteral("Timer_lf_Zeit"))->stop();
        auto stand = std::make_shared<std::int64_t>(0);
        g.uhren.zaehlerstand = [stand] { return *stand; };
        g.uhren.zaehlerfrequenz = [] { return std::int64_t{1000}; };

        const int rot = team ? z().TeamZielRot.ort.id_teilnehmer : z().ZielRot.teilnehmer;
        const int blau = team ? z().TeamZielBlau.ort.id_teilnehmer : z().ZielBlau.teilnehmer;
        const QString blauFeld = z().ZielfeldBlau;
        ASSERT_FALSE(blauFeld.isEmpty());
        ASSERT_TRUE(sim.zeileSenden(
            QStringLiteral(" %1bC3  12:00:00.00 00").arg(Geraetesimulator::nullgefuellt(startnr(blau), 4))));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().StreckeBelegtBlau; }));

        // The other station stores a time elsewhere, then reads the file and holds its shared lock.
        if (team) {
            zweiteOeffnen();
            const Speicherergebnis e =
                LaeuferergebnisSpeichern(zweite, {1, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 40.0});
            ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
        } else {
            const HeatEintrag& h = z().Heatliste.at(3);
            ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 40.0), "");
        }
        auto andere = Verbindung::oeffnen(pfad);
        andere->ausfuehren("begin");
        andere->wert("select count(*) from teilnehmer");
        db().wartezeitSetzen(150);

        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000 RT  00:00:30.00")));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return g.wartendeZeit() != nullptr; }))
            << f->titel().toStdString();
        EXPECT_EQ(z().ZielfeldBlau.toStdString(), blauFeld.toStdString());
        *stand += 1500;
        g.laufzeitTakt();
        // The box of key "11r": frame 1, run or pair 1, the right racer.
        const QString box = QStringLiteral("%1Heat%2Zeit%3")
                                .arg(team ? QString() : QStringLiteral("PS"), blauFeld.left(1), blauFeld.mid(1));
        EXPECT_EQ(text(box).toStdString(), "1,5");

        andere->ausfuehren("commit");
        andere.reset();
        g.wartendeZeitVersuchen();
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return g.wartendeZeit() == nullptr; }));
        EXPECT_EQ(mit(30).toStdString(), QStringLiteral("%1 1 %2").arg(team ? "4/1" : "8/1").arg(rot).toStdString());
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        QTest::keyClick(f.get(), Qt::Key_Escape);
        sim.beenden();
    }
}

// Timing mode "D", one run, four racers: semi-final 1's line given up, semi-final 2's stored. No heat
// takes the next time (the final waits for semi-final 1's winner): each difference line after that
// stays in the notice with its course, its time and the racers whose times are to be typed, one
// line each, never as a line not read.
TEST_F(Aufgabe, DifferenzOhneHeatStehtMitIhrerZeitImHinweis)
{
    ASSERT_NO_FATAL_FAILURE(geoeffnet(
        false, 4, "durchgaenge=1, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='D', penaltyzeit=0.5"));
    ASSERT_NO_FATAL_FAILURE(verbinden());
    const auto differenz = [&](const char* zeile) {
        const int vorher = zeilenzahl();
        const QString gesagt = hinweis();
        ASSERT_TRUE(sim.zeileSenden(QString::fromLatin1(zeile)));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilenzahl() > vorher || hinweis() != gesagt; })) << zeile;
    };
    commitScheitert(QStringLiteral("pszeiten"));
    ASSERT_NO_FATAL_FAILURE(differenz(" 0000 r   00:00:00.07"));
    db().ausfuehren("drop trigger sperre");
    ASSERT_NO_FATAL_FAILURE(differenz(" 0000 r   00:00:00.05"));
    ASSERT_EQ(zeilenzahl(), 2);

    ASSERT_NO_FATAL_FAILURE(differenz(" 0000 r   00:00:00.11"));
    ASSERT_NO_FATAL_FAILURE(differenz(" 0000 b   00:00:00.12"));
    EXPECT_EQ(zeilenzahl(), 2);
    const QString band = hinweis();
    // Held for the places of the heats not listed yet, in order, with what they wait for.
    for (const char* zeit :
         {"Kurs blau, Zeit 0,11, für Finale um Platz 3, blau: ", "Kurs rot, Zeit 0,12, für Finale, rot: "})
        EXPECT_TRUE(band.contains(QStringLiteral("Zeit wartet auf ihren Platz – ") + QString::fromUtf8(zeit)))
            << zeit << "\n"
            << band.toStdString();
    EXPECT_EQ(band.count(QStringLiteral(": Der nächste Heat wartet auf die von Hand einzutragende Zeit von")), 2)
        << band.toStdString();
    EXPECT_FALSE(band.contains(QStringLiteral("nicht lesbar"))) << band.toStdString();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    klicken("PSZeitVerworfenGesehen");
    QTest::keyClick(f.get(), Qt::Key_Escape);
    sim.beenden();
}

// One run, timing mode "L", four racers or teams: the first red finish of semi-final 1 is given up, so
// semi-final 1 stays undecided and neither final is listed. The finishes after it take their places
// course by course; the red and the blue finish after semi-final 2 wait in the notice for the first
// race of the finals. Once semi-final 1's red time is typed, at the other station or here after a
// restart (the closing box named both waiting), both are stored there, each on its own course, and
// the notice says so, whether the box had listed them or not.
TEST_F(Aufgabe, WartendeZeitFindetIhrenPlatz)
{
    for (const bool mitTeam : {false, true})
        for (const bool neustart : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(mitTeam ? "Team" : "PS", neustart ? "Neustart" : "andere Station")
                             .toStdString());
            if (!f) {
                programmStarten();
            }
            ASSERT_NO_FATAL_FAILURE(
                geoeffnet(mitTeam, 4, "durchgaenge=1, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='L'"));
            ASSERT_NO_FATAL_FAILURE(verbinden());

            // Where red's first finish belongs: the box, the racer, the heat or race.
            const QString feld = z().ZielfeldRot;
            ASSERT_EQ(feld.size(), 3);
            int rot = 0;
            QString rennen;
            TeamLaeuferort ort;
            if (team) {
                ort = z().TeamZielRot.ort;
                rot = ort.id_teilnehmer;
                for (const TeamRennen& r : z().Rennliste)
                    if (r.rundederletzten == ort.rundederletzten && r.umplatz == ort.umplatz && r.rennen == ort.rennen)
                        rennen = r.bezeichnung;
            } else {
                rot = z().ZielRot.teilnehmer;
                rennen = z().Heatliste.at(static_cast<size_t>(z().ZielRot.heat)).bezeichnung;
            }
            ASSERT_GT(rot, 0);
            ASSERT_FALSE(rennen.isEmpty());

            commitScheitert(team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten"));
            ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
            ASSERT_TRUE(hinweis().startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs rot")))
                << hinweis().toStdString();
            db().ausfuehren("drop trigger sperre");

            // Blue of that run, then every other run of the semi-finals, course by course, until red
            // waits; then blue's next waits too.
            const QString wartetRot = QStringLiteral("Zeit wartet auf ihren Platz – Kurs rot, Zeit ");
            const QString wartetBlau = QStringLiteral("Zeit wartet auf ihren Platz – Kurs blau, Zeit ");
            Gehalten gehalten;
            ASSERT_NO_FATAL_FAILURE(rotUndBlauGehalten(wartetRot, wartetBlau, gehalten));
            const double gehaltenRot = gehalten.rot, gehaltenBlau = gehalten.blau;
            // Each with what it waits for.
            EXPECT_EQ(hinweis().count(
                          QStringLiteral(": %1 wartet auf die von Hand einzutragende Zeit von Startnummer %2 (rot).")
                              .arg(team ? "Das nächste Rennen" : "Der nächste Heat")
                              .arg(startnr(rot))),
                      2)
                << hinweis().toStdString();
            EXPECT_EQ(mit(gehaltenRot), "-");
            EXPECT_EQ(mit(gehaltenBlau), "-");
            EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

            if (neustart) {
                // Closed with its two finishes waiting: the box names them, the note keeps them.
                QTest::keyClick(f.get(), Qt::Key_Escape);
                EXPECT_TRUE(meldungen().join("\n").contains(
                    QStringLiteral("Diese Zeiten warten auf ihren Platz und werden gespeichert, sobald er feststeht:")))
                    << meldungen().join("\n").toStdString();
                ASSERT_NO_FATAL_FAILURE(neuGestartet());
                abfang.leeren();
                // Seen in the box, they are no longer in the notice; connected, the title counts them.
                EXPECT_FALSE(hinweis().contains(wartetRot)) << hinweis().toStdString();
                ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
                ASSERT_NO_FATAL_FAILURE(verbinden());
                EXPECT_TRUE(f->titel().contains(
                    QStringLiteral("2 Zeiten warten auf %1").arg(team ? "ihr Rennen" : "ihren Heat")))
                    << f->titel().toStdString();
                klicken(team ? "TeamVerbinden" : "PSVerbinden");
                ASSERT_FALSE(z().ZeiterfassungOnline);
                ASSERT_NO_FATAL_FAILURE(
                    zeitTippen(QStringLiteral("%1Heat%2Zeit%3")
                                   .arg(team ? QString() : QStringLiteral("PS"), feld.left(1), feld.mid(1)),
                               "29,00"));
            } else if (team) {
                zweiteOeffnen();
                const Speicherergebnis e =
                    LaeuferergebnisSpeichern(zweite, {zweiterIndex(rennen), ort.seite, ort.position,
                                                      Eingabeart::GetippteZeit, ErgHandzeit, 29.0});
                ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
            } else {
                ASSERT_EQ(PSAndereStationSpeichert(z(), rennen, rot, 29.0), "");
            }
            EXPECT_EQ(mit(29).toStdString(), QStringLiteral("4/1 1 %1").arg(rot).toStdString());

            // Both waiting finishes land in the first race of the finals, each on its own course.
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
                return mit(gehaltenRot) != "-" && mit(gehaltenBlau) != "-";
            })) << hinweis().toStdString();
            const QString hier = mit(gehaltenRot).left(4);
            EXPECT_TRUE(hier.startsWith(QStringLiteral("2/"))) << hier.toStdString();
            EXPECT_EQ(mit(gehaltenBlau).left(4), hier);
            const int idRot = mit(gehaltenRot).section(' ', 2).toInt();
            const int idBlau = mit(gehaltenBlau).section(' ', 2).toInt();
            if (team) {
                const TeamRennen* r = nullptr;
                for (const TeamRennen& x : z().Rennliste)
                    if (QStringLiteral("%1/%2 ").arg(x.rundederletzten).arg(x.umplatz) == hier)
                        r = &x;
                ASSERT_TRUE(r);
                const int s = SlotKurs(r->lauf, z().Startreihenfolge, 1, 1) == u'r' ? 1 : 2;
                EXPECT_EQ(idRot, SlotLaeufer(*r, s, 1));
                EXPECT_EQ(idBlau, SlotLaeufer(*r, 3 - s, 1));
            } else {
                EXPECT_EQ(idRot, faehrt(2, hier.mid(2, 1).toInt(), 'r', 1));
                EXPECT_EQ(idBlau, faehrt(2, hier.mid(2, 1).toInt(), 'b', 1));
            }
            EXPECT_FALSE(f->titel().contains(QStringLiteral("warten auf"))) << f->titel().toStdString();
            EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
            // The notice and the box of closing say they found it, also where the box of closing
            // listed them as waiting before the restart.
            EXPECT_FALSE(hinweis().contains(QStringLiteral("wartet auf ihren Platz"))) << hinweis().toStdString();
            EXPECT_EQ(hinweis().count(QStringLiteral("Zeit hat ihren Platz gefunden – ")), 2)
                << hinweis().toStdString();
            EXPECT_TRUE(hinweis().contains(QStringLiteral(" – gespeichert für Startnummer %1").arg(startnr(idRot))))
                << hinweis().toStdString();
            QTest::keyClick(f.get(), Qt::Key_Escape);
            EXPECT_TRUE(
                meldungen().join("\n").contains(QStringLiteral("Diese wartenden Zeiten haben ihren Platz gefunden:")))
                << meldungen().join("\n").toStdString();
            sim.beenden();
        }
}

// Eight racers, places to 4, one run, timing mode "L": quarter-final 1 ends tied at 30,00 on the
// device, the other quarter-finals are decided by it. Red's next finish is held for semi-final 1,
// whose winner the tie keeps open (the notice says so), not stored in semi-final 2. The other
// station decides the tie with "1:0": within the screen's idle check the held finish is stored in
// semi-final 1 for its red racer, and red's next finish goes to semi-final 2.
TEST_F(Aufgabe, UnentschiedenHaeltDieZeitFuerDasHalbfinale)
{
    ASSERT_NO_FATAL_FAILURE(
        geoeffnet(false, 8, "durchgaenge=1, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='L'"));
    ASSERT_NO_FATAL_FAILURE(verbinden());
    ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
    ASSERT_NO_FATAL_FAILURE(zielzeit('b', 30));
    for (double sekunden = 31; sekunden < 34; sekunden += 1) {
        ASSERT_NO_FATAL_FAILURE(zielzeit('r', sekunden));
        ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden + 5));
    }
    ASSERT_EQ(zaehlen("select count(*) from pszeiten where rundederletzten=8"), 8);
    ASSERT_EQ(zaehlen("select count(*) from psheats where rundederletzten=8 and sieger>0"), 3);
    const auto rotImHalbfinale = [&](int rennen) {
        const Zeile h = db().lesen("select id_teilnehmer1,id_teilnehmer2,lauf from psheats where rundederletzten=4 "
                                   "and rennen=?",
                                   {rennen})
                            .erste();
        return h[h[2].alsText() == u"r" ? 0 : 1].alsInt();
    };

    ASSERT_NO_FATAL_FAILURE(zielzeit('r', 41));
    EXPECT_EQ(mit(41), "-");
    EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit wartet auf ihren Platz – Kurs rot, Zeit 41,00")))
        << hinweis().toStdString();
    EXPECT_TRUE(hinweis().contains(QStringLiteral("(unentschieden)"))) << hinweis().toStdString();

    QString viertelfinale;
    for (const HeatEintrag& h : z().Heatliste)
        if (h.rundederletzten == 8 && h.rennen == 1)
            viertelfinale = h.bezeichnung;
    ASSERT_EQ(PSAndereStationEntscheidet(z(), viertelfinale, 1), "");
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return mit(41) != "-"; })) << hinweis().toStdString();
    EXPECT_EQ(mit(41), QStringLiteral("4/1 1 %1").arg(rotImHalbfinale(1)));
    EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit hat ihren Platz gefunden – "))) << hinweis().toStdString();
    ASSERT_NO_FATAL_FAILURE(zielzeit('r', 42));
    EXPECT_EQ(mit(42), QStringLiteral("4/1 1 %1").arg(rotImHalbfinale(2)));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    sim.beenden();
}

// One run, timing mode "L", four racers: semi-final 1's red finish refused, semi-final 2 timed, so red's
// next place is in a final not listed yet. The other station then holds the file, which can be neither
// written nor read: red's next finish waits past the minute and is held for that place, as this
// station's list says, never given up without its racer. The file free again and semi-final 1 typed at
// the other station, the idle check lists the finals and the held finish is stored for the red racer of
// the race for third place.
TEST_F(Aufgabe, UnlesbareDateiHaeltDieZeitFuerDasFinale)
{
    ASSERT_NO_FATAL_FAILURE(
        geoeffnet(false, 4, "durchgaenge=1, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='L'"));
    ASSERT_NO_FATAL_FAILURE(verbinden());
    const int rot = z().ZielRot.teilnehmer;
    const QString rennen = z().Heatliste.at(static_cast<size_t>(z().ZielRot.heat)).bezeichnung;
    commitScheitert(QStringLiteral("pszeiten"));
    ASSERT_NO_FATAL_FAILURE(zielzeit('r', 30));
    db().ausfuehren("drop trigger sperre");
    ASSERT_NO_FATAL_FAILURE(zielzeit('b', 31));
    ASSERT_NO_FATAL_FAILURE(zielzeit('r', 32));
    ASSERT_NO_FATAL_FAILURE(zielzeit('b', 33));
    ASSERT_EQ(zeilenzahl(), 3);

    auto stand = std::make_shared<std::int64_t>(0);
    Geraetesteuerung& g = f->geraete();
    g.uhren.zaehlerstand = [stand] { return *stand; };
    g.uhren.zaehlerfrequenz = [] { return std::int64_t{1000}; };
    db().wartezeitSetzen(150);
    auto andere = Verbindung::oeffnen(db().pfad());
    andere->ausfuehren("begin exclusive");
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000 RT  00:00:44.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return g.wartendeZeit() != nullptr; })) << f->titel().toStdString();
    *stand += 1000 * Geraetesteuerung::HoechstwartezeitS + 1;
    g.wartendeZeitVersuchen();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return hinweis().contains(QStringLiteral("Zeit 44,00")); }))
        << hinweis().toStdString();
    EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit wartet auf ihren Platz – Kurs rot, Zeit 44,00, für ")))
        << hinweis().toStdString();

    andere->ausfuehren("commit");
    andere.reset();
    ASSERT_EQ(PSAndereStationSpeichert(z(), rennen, rot, 29.0), "");
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return mit(44) != "-"; })) << hinweis().toStdString();
    EXPECT_EQ(mit(44), QStringLiteral("2/3 1 %1").arg(faehrt(2, 3, 'r', 1)));
    EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit hat ihren Platz gefunden – Kurs rot, Zeit 44,00, für ")))
        << hinweis().toStdString();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    sim.beenden();
}
