// The team timing screen timed by an ALGE device on a pseudo-terminal while a second station works on
// the same file: a finish goes to the racer its course was armed for, or to the notice with why; a
// change elsewhere in the race does not turn it away; races the other station made can be timed
// here; a time typed here stays checked against what the operator saw, whatever the device redraws.
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/laufordnung.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/timing_team/teamzweistationen.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QLabel>
#include <functional>

namespace {

using G = Geraetesimulator;

class TeamGeraetZweiteStation : public TeamZweiStationenTest {
protected:
    void SetUp() override
    {
        TeamZweiStationenTest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Two teams online in "AUTOMATISCH", racer 8's time box (pair 4, right) opened with "z": `box`.
    void achtOffen(QLineEdit*& box)
    {
        bewerbOeffnen(2, 6);
        ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
        ergebnisTippen("Heat1Auss4r", "z");
        box = c<QLineEdit>("Heat1Zeit4r");
        ASSERT_TRUE(box->hasFocus());
    }

    void verbinden(const QString& modus)
    {
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, modus, QStringLiteral("TeamVerbinden")));
        // The log tells when a line is acted on; the operator's keys stay in the main window.
        f->protokollZeigen();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    // A device line, once the program has logged and acted on it.
    void senden(const QString& zeile)
    {
        const auto gesehen = [&] { return f->protokoll()->text().count(zeile.trimmed()); };
        const qsizetype vorher = gesehen();
        ASSERT_TRUE(sim.zeileSenden(zeile));
        ASSERT_TRUE(G::wartenBis([&] { return gesehen() > vorher; })) << zeile.toStdString();
    }
    // Start and finish of one course: "C0" starts red, "C3" blue; the finish in seconds.
    void start(QChar kurs, int nr)
    {
        senden(QStringLiteral(" ") + G::nullgefuellt(nr, 4)
               + (kurs == u'r' ? QStringLiteral(" C0") : QStringLiteral("bC3")) + QStringLiteral("  12:00:00.00 00"));
    }
    void ziel(QChar kurs, int nr, double sekunden)
    {
        senden(QStringLiteral(" ") + G::nullgefuellt(nr, 4) + (kurs == u'r' ? u' ' : u'b') + QStringLiteral("RT  ")
               + QString::asprintf("00:00:%05.2f", sekunden));
    }

    // Side (1 left, 2 right) of pair `k` of race `i` whose racer rides `kurs`, his id and start number.
    int seite(int i, int k, QChar kurs) const
    {
        return SlotKurs(z().Rennliste.at(static_cast<size_t>(i)).lauf, z().Startreihenfolge, 1, k) == kurs ? 1 : 2;
    }
    int startnr(int i, int s, int k) const
    {
        return SlotStartnr(z().Rennliste.at(static_cast<size_t>(i)), s, k).toInt();
    }

    QString hinweis() { return text("TeamZeitVerworfenText"); }

    Geraetesimulator sim;
};

} // namespace

// "AUTOMATISCH": pair 1's red racer is on course when the other station types 24,50 into his box.
// Blue's finish redraws this screen; red's finish is his and goes to the notice, saying what is
// stored for him, never to pair 2's red racer. Then pair 2's red racer runs while the other station
// enters "NaS" in pair 3: his finish is stored, with its device time.
TEST_F(TeamGeraetZweiteStation, ZielzeitGehoertDemLaeuferDesStarts)
{
    bewerbOeffnen(2, 6);
    ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
    const int rot1 = seite(0, 1, u'r'), blau1 = 3 - rot1, rot2 = seite(0, 2, u'r');
    const int roter = laeufer(0, rot1, 1), naechster = laeufer(0, rot2, 2);
    ASSERT_EQ(z().ZielfeldRot, QStringLiteral("11") + (rot1 == 1 ? u'l' : u'r'));

    start(u'r', startnr(0, rot1, 1));
    ASSERT_TRUE(z().StreckeBelegtRot);
    zweiteOeffnen();
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {0, rot1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 24.5}).gespeichert);
    start(u'b', startnr(0, blau1, 1));
    ziel(u'b', startnr(0, blau1, 1), 30);
    ASSERT_EQ(reihe(laeufer(0, blau1, 1)), "0|30|30|0");
    EXPECT_EQ(text(QStringLiteral("Heat1Zeit1") + (rot1 == 1 ? u'l' : u'r')), "24,50");

    ziel(u'r', startnr(0, rot1, 1), 31);
    EXPECT_EQ(reihe(roter), "7|24.5|0|1") << "the other station's time stays";
    EXPECT_EQ(reihe(naechster), "-") << "no time for a racer who did not run";
    EXPECT_EQ(hinweis(), QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 31,00: Für %2 ist "
                                        "schon 24,50 gespeichert.")
                             .arg(startnr(0, rot1, 1))
                             .arg(name(roter)));
    EXPECT_EQ(z().ZielfeldRot, QStringLiteral("12") + (rot2 == 1 ? u'l' : u'r')) << "the course moves on";

    start(u'r', startnr(0, rot2, 2));
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 1, 3, Eingabeart::Ergebniscode, ErgNaS, 0}).gespeichert);
    ziel(u'r', startnr(0, rot2, 2), 32.5);
    EXPECT_EQ(reihe(naechster), "0|32.5|32.5|0");
    EXPECT_EQ(reihe(laeufer(0, 1, 3)), "1|0|0|0") << "the other station's result stays";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A finish the file cannot take (the other station holds it) leaves the course waiting for it: the
// screen throws the failure back to the device road, the course keeps its racer and the list stays
// as it was. Stored once the file is free, the course's target moves on before the boxes are marked.
// While a finish waits, the course keeps its racer also when the other station stores his time and
// this screen shows it: the finish goes to the notice, not to the next racer.
TEST_F(TeamGeraetZweiteStation, WartendeZielzeitBehaeltIhrZiel)
{
    bewerbOeffnen(2, 6);
    ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
    const int rot1 = seite(0, 1, u'r'), rot2 = seite(0, 2, u'r'), rot3 = seite(0, 3, u'r');
    const TeamKursziel armiert = z().TeamZielRot;
    ASSERT_EQ(armiert.ort.id_teilnehmer, laeufer(0, rot1, 1));
    const QList<TeamZeitzeile> zeilen = z().Rennliste.at(0).zeiten;
    zweiteOeffnen();

    // As the device road hands on a finish: its course waits for the file first.
    z().ZeitAusstehendRot = true;
    {
        Transaktion sperre(*zweite.BewerbVerbindung);
        EXPECT_THROW(f->geraete().anschluss.zeitSpeichern("r", 0, 40.5), Datenbankfehler);
    }
    EXPECT_TRUE(z().ZeitAusstehendRot);
    EXPECT_EQ(z().TeamZielRot, armiert);
    EXPECT_TRUE(z().Rennliste.at(0).zeiten == zeilen);
    EXPECT_EQ(reihe(armiert.ort.id_teilnehmer), "-");

    f->geraete().anschluss.zeitSpeichern("r", 0, 40.5);
    EXPECT_FALSE(z().ZeitAusstehendRot);
    EXPECT_EQ(reihe(armiert.ort.id_teilnehmer), "0|40.5|40.5|0");
    EXPECT_EQ(z().TeamZielRot.ort.id_teilnehmer, laeufer(0, rot2, 2));
    EXPECT_EQ(z().ZielfeldRot, QStringLiteral("12") + (rot2 == 1 ? u'l' : u'r'));

    // The next finish waits; meanwhile the other station types 24,50 for its racer, and this screen
    // shows the race again.
    z().ZeitAusstehendRot = true;
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {0, rot2, 2, Eingabeart::GetippteZeit, ErgHandzeit, 24.5}).gespeichert);
    ausListeWaehlen("HeatRennen", "Finale");
    ASSERT_EQ(text(QStringLiteral("Heat1Zeit2") + (rot2 == 1 ? u'l' : u'r')), "24,50");
    EXPECT_EQ(z().TeamZielRot.ort.id_teilnehmer, laeufer(0, rot2, 2));
    f->geraete().anschluss.zeitSpeichern("r", 0, 41.5);
    EXPECT_EQ(reihe(laeufer(0, rot2, 2)), "7|24.5|0|0");
    EXPECT_EQ(reihe(laeufer(0, rot3, 3)), "-");
    EXPECT_EQ(hinweis(), "Zeit nicht zugeordnet – Kurs rot, ohne Startnummer, Zeit 41,50: Für "
                             + name(laeufer(0, rot2, 2)) + " ist schon 24,50 gespeichert.");
    EXPECT_FALSE(z().ZeitAusstehendRot);
    EXPECT_EQ(z().ZielfeldRot, QStringLiteral("13") + (rot3 == 1 ? u'l' : u'r'));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The other station decides both semi-finals; its final and race for third place reach this screen's
// picker when the devices are connected, or, connected before, when the frames are shown again and
// the boxes marked: the list is read again, and the race for third place takes the next finish, no
// reopening of the screen needed.
TEST_F(TeamGeraetZweiteStation, RennenDerAnderenStationWerdenHierGefahren)
{
    for (const bool vorherVerbunden : {false, true}) {
        SCOPED_TRACE(vorherVerbunden ? "Markieren" : "Verbinden");
        bewerbOeffnen(4, 6);
        if (vorherVerbunden) {
            ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
        }
        zweiteOeffnen();
        for (int i = 0; i < 2; ++i)
            for (int k = 1; k <= 4; ++k)
                ASSERT_TRUE(
                    LaeuferergebnisSpeichern(zweite, {i, 1, k, Eingabeart::Ergebniscode, ErgEinsNull, 0}).gespeichert);
        ASSERT_EQ(zweite.AnzahlRennen, 4);
        ASSERT_EQ(c<Auswahlbox>("HeatRennen")->count(), 2);
        if (vorherVerbunden) {
            // Both semi-finals shown decided, and the races they made listed before any finish.
            ausListeWaehlen("HeatRennen", "1/2 Finale - Rennen 1");
            ASSERT_EQ(text("Heat2Erg"), "4  :  0");
            EXPECT_EQ(c<Auswahlbox>("HeatRennen")->count(), 4);
            EXPECT_EQ(z().AutoRennen, 2);
        } else {
            ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
            EXPECT_EQ(c<Auswahlbox>("HeatRennen")->count(), 4);
        }

        ziel(u'r', 0, 33);
        EXPECT_EQ(c<Auswahlbox>("HeatRennen")->count(), 4);
        EXPECT_EQ(c<Auswahlbox>("HeatRennen")->eintraege().mid(2), QStringList({"Finale um Platz 3", "Finale"}));
        EXPECT_EQ(zaehlen("select count(*) from teamzeiten where rundederletzten=2 and umplatz=3 and zeit_el=33"), 1);
        EXPECT_FALSE(c("TeamZeitVerworfen")->isVisible()) << hinweis().toStdString();
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        f->menuepunkt("DateiSchliessen");
    }
}

// Online, racer 8's box opened with "Zeit": 25,40 typed, not yet left. The other station stores
// 25,15 for him; a device time for pair 1 redraws the frame, and the box still holds 25,40 as
// typed. Tab is refused with the other station's time named, which stays; 25,40 typed again then is
// stored.
TEST_F(TeamGeraetZweiteStation, GeraetezeitErneuertDasBildDerGetipptenZeitNicht)
{
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(achtOffen(box));
    const int acht = laeufer(0, 2, 4);
    ASSERT_FALSE(box->isReadOnly());
    QTest::keyClicks(box, "25,40");

    zweiteOeffnen();
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 2, 4, Eingabeart::GetippteZeit, ErgHandzeit, 25.15}).gespeichert);
    const int rot1 = seite(0, 1, u'r');
    start(u'r', startnr(0, rot1, 1));
    ziel(u'r', startnr(0, rot1, 1), 30);
    ASSERT_EQ(reihe(laeufer(0, rot1, 1)), "0|30|30|0");
    EXPECT_EQ(box->text(), "25,40");
    EXPECT_TRUE(box->hasFocus());

    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(meldungen(), QStringList{Titel + "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: für "
                                       + name(acht) + " ist inzwischen 25,15 gespeichert." + Nichts});
    EXPECT_EQ(reihe(acht), "7|25.15|0|0");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "25,15");

    QTest::keyClicks(box, "25,40");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(reihe(acht), "7|25.4|0|0");
}

// "AUTOMATISCH", eight teams raced to place 8. This screen decided quarter-finals 1 and 2; the other
// station then decided the race for places 5 to 8 they made, and quarter-finals 3 and 4, which make
// its second race ahead of the semi-final this screen lists. That race is the file's first open one:
// a red and a blue finish go to its pair 1, the semi-final stays empty.
TEST_F(TeamGeraetZweiteStation, AutomatischNimmtDasErsteOffeneRennenDerDatei)
{
    bewerbOeffnen(8, 6, false, 8);
    for (int rahmen = 1; rahmen <= 2; ++rahmen)
        for (int k = 1; k <= 4; ++k)
            ergebnisTippen(QString("Heat%1Auss%2l").arg(rahmen).arg(k), "1");
    ASSERT_EQ(c<Auswahlbox>("HeatRennen")->count(), 6);
    ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
    zweiteOeffnen();
    for (const char* rennen : {"1/2 Finale - Rennen 1 um Platz 5", "1/4 Finale - Rennen 3", "1/4 Finale - Rennen 4"})
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(zweite, {zweiterIndex(rennen), 1, k, Eingabeart::Ergebniscode, ErgEinsNull, 0})
                    .gespeichert)
                << rennen;
    const QString platz5 = " where rundederletzten=4 and umplatz=5 and rennen=2";
    const QString halbfinale = " where rundederletzten=4 and umplatz=1 and rennen=1";
    // Pair 1's racers of the race for place 5, red on the left: the race's course is red.
    const auto nummer = [&](int seite) {
        return zaehlen(QString("select t.startnr from teilnehmer t,teamaufstellung a where a.rundederletzten=4 and "
                               "a.umplatz=5 and a.rennen=2 and t.id_teilnehmer=a.id_teilnehmer%1")
                           .arg(seite * 10 + 1));
    };
    ASSERT_GT(nummer(1), 0);

    start(u'r', nummer(1));
    ziel(u'r', nummer(1), 40.5);
    start(u'b', nummer(2));
    ziel(u'b', nummer(2), 41.25);
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten" + platz5 + " and zeit_el in (40.5,41.25)"), 2);
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten" + halbfinale), 0);
    EXPECT_FALSE(c("TeamZeitVerworfen")->isVisible()) << hinweis().toStdString();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A course is started for pair 1's red racer; the other station then changes the race, and this
// screen reads it again when the operator's next step is refused. The racer is no longer in his
// place (team 1's racers of pairs 1 and 3 exchanged), or rides the other course now (the courses
// swapped): the red finish goes to the notice with why, and no racer gets it, neither the one in
// his place now nor he.
TEST_F(TeamGeraetZweiteStation, ZielzeitNurFuerDenGestartetenLaeuferAufSeinemKurs)
{
    const struct Fall {
        const char* name;
        std::function<void(Torvidazustand&)> aendern;
        std::function<bool(const TeamRennen& vorher)> gezeigt; // the frame shows the change
        QString grund;
    } faelle[] = {
        {"Läufer getauscht",
         [](Torvidazustand& s) {
             const TeamRennen& r = s.Rennliste.at(0);
             s.BewerbVerbindung->ausfuehren("update teamaufstellung set id_teilnehmer11=?,id_teilnehmer13=?",
                                            {r.id_teilnehmer1[2], r.id_teilnehmer1[0]});
         },
         [&](const TeamRennen& vorher) {
             return text("Heat1Teilnehmer1l") == name(vorher.id_teilnehmer1[2]).mid(1).chopped(1);
         },
         "Der markierte Läufer fährt dieses Rennen nicht mehr."},
        {"Kurse getauscht", [](Torvidazustand& s) { ASSERT_EQ(LaufWechseln(s, 0), ""); },
         [&](const TeamRennen&) { return z().Rennliste.at(0).lauf == "b"; },
         "Der markierte Läufer fährt in diesem Rennen jetzt auf dem anderen Kurs."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bewerbOeffnen(2, 1, true);
        ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
        ASSERT_EQ(seite(0, 1, u'r'), 1);
        const TeamRennen vorher = z().Rennliste.at(0);
        const int nr = startnr(0, 1, 1);
        start(u'r', nr);
        ASSERT_TRUE(z().StreckeBelegtRot);
        ASSERT_EQ(z().TeamZielRot.ort.id_teilnehmer, vorher.id_teilnehmer1[0]);
        zweiteOeffnen();
        fall.aendern(zweite);
        // The operator's next step is refused, and the screen reads the race again.
        ergebnisTippen("Heat1Auss4l", "n");
        ASSERT_EQ(meldungen().size(), 1);
        ASSERT_TRUE(fall.gezeigt(vorher));

        ziel(u'r', nr, 40.5);
        EXPECT_EQ(zaehlen("select count(*) from teamzeiten"), 0);
        EXPECT_EQ(hinweis(),
                  QString("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 40,50: ").arg(nr) + fall.grund);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        klicken("TeamZeitVerworfenGesehen");
        f->menuepunkt("DateiSchliessen");
    }
}

// The other station holds the file whole (reading too) while a finish waits for it. The device lost
// disconnects without a box and the time stays in the notice; the operator's disconnect or Esc lists
// it in one box, and the frames the file cannot give keep what they showed without a box of their
// own. A race picked while the file is held says so once, not once per frame.
TEST_F(TeamGeraetZweiteStation, GehalteneDateiOeffnetKeineReiheVonBoxen)
{
    enum class Schluss { Kabel, Trennen, Esc };
    const struct {
        Schluss schluss;
        const char* name;
    } faelle[] = {{Schluss::Kabel, "Gerät weg"}, {Schluss::Trennen, "Trennen"}, {Schluss::Esc, "Esc"}};
    const QStringList gelesen{"KandarelP|Die Datei wird gerade von einem anderen Programm benutzt"};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        bewerbOeffnen(4, 6);
        ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
        ASSERT_TRUE(c("FrameHeat2")->isVisible());
        // The line carries no start number, and the file cannot say who is at red's place now: the
        // notice names the place.
        ASSERT_TRUE(z().TeamZielRot.gesetzt());
        const QString zeit = QString("Zeit nicht zugeordnet – Kurs rot, Zeit 21,01, für %1: Die Datei wurde "
                                     "noch von einem anderen Programm benutzt, als die Geräte getrennt wurden.")
                                 .arg(PlatzText(z(), PlatzVon(z().TeamZielRot)));
        const QStringList liste{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand "
                                "eintragen:\n\n"
                                + zeit};
        db().wartezeitSetzen(150);
        const QString titel = text("Heat1Rennen");
        auto andere = Verbindung::oeffnen(pfad);
        andere->ausfuehren("begin exclusive");

        ziel(u'r', 0, 21.01);
        ASSERT_TRUE(G::wartenBis([&] { return f->geraete().wartendeZeit() != nullptr; }));
        switch (fall.schluss) {
        case Schluss::Kabel:
            sim.beenden();
            ASSERT_TRUE(G::wartenBis([&] { return !z().ZeiterfassungOnline; }));
            EXPECT_EQ(meldungen(), QStringList{}) << "no box from a device event";
            EXPECT_EQ(hinweis(), zeit);
            break;
        case Schluss::Trennen:
            klicken("TeamVerbinden");
            EXPECT_EQ(meldungen(), liste);
            break;
        case Schluss::Esc:
            QTest::keyClick(f.get(), Qt::Key_Escape);
            ASSERT_EQ(z().AktiveMaske, "");
            EXPECT_EQ(meldungen(), liste);
            break;
        }
        if (fall.schluss != Schluss::Esc) {
            EXPECT_EQ(text("TeamVerbinden"), "Verbinden");
            EXPECT_EQ(text("Heat1Rennen"), titel) << "the frames keep what they showed";
            ausListeWaehlen("HeatRennen", "1/2 Finale - Rennen 2");
            EXPECT_EQ(meldungen(), gelesen);
            QTest::keyClick(f.get(), Qt::Key_Escape);
            ASSERT_EQ(z().AktiveMaske, "");
            EXPECT_EQ(meldungen(), fall.schluss == Schluss::Kabel ? liste : QStringList{});
        }
        andere->ausfuehren("rollback");
        andere.reset();
        f->menuepunkt("DateiSchliessen");
    }
}

// "AUTOMATISCH", red armed on pair 1 of this list's first open race. The other station decides
// that race; with eight teams it also makes a race that sorts before the semi-final, this list's
// next open race. A finish with no start before it goes to pair 1's red racer of the file's first
// open race, as a start would have chosen him, and the later race stays empty. A racer whose start
// came keeps his target: his finish is refused to the notice and no other racer gets it. A start
// after the other station's steps, on either course (ALGE's blue "C3" names no racer), starts the
// racer of the file's first open race.
TEST_F(TeamGeraetZweiteStation, ZielOhneStartNachDerAnderenStationImErstenOffenenRennen)
{
    const struct Fall {
        const char* name;
        int teams;
        bool gestartet;
        QStringList entscheiden; // by the other station, 1:0 in every pair
        QString ziel;            // the race that takes the finish; empty: the notice
        QString leer;            // a race that stays without it
        QChar kurs = u'r';
        bool startDanach = false; // started once the other station has stored
    } faelle[] = {
        {"Rennen entschieden", 4, false, {"1/2 Finale - Rennen 1"}, "1/2 Finale - Rennen 2", ""},
        {"Rennen davor",
         8,
         false,
         {"1/2 Finale - Rennen 1 um Platz 5", "1/4 Finale - Rennen 3", "1/4 Finale - Rennen 4"},
         "1/2 Finale - Rennen 2 um Platz 5",
         "1/2 Finale - Rennen 1"},
        {"gestartet", 4, true, {"1/2 Finale - Rennen 1"}, "", "1/2 Finale - Rennen 2"},
        {"rot danach gestartet", 4, false, {"1/2 Finale - Rennen 1"}, "1/2 Finale - Rennen 2", "", u'r', true},
        {"blau danach gestartet", 4, false, {"1/2 Finale - Rennen 1"}, "1/2 Finale - Rennen 2", "", u'b', true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bewerbOeffnen(fall.teams, 6, false, fall.teams);
        // Eight teams: this screen decides quarter-finals 1 and 2, its first open race is the third.
        for (int rahmen = 1; fall.teams == 8 && rahmen <= 2; ++rahmen)
            for (int k = 1; k <= 4; ++k)
                ergebnisTippen(QString("Heat%1Auss%2l").arg(rahmen).arg(k), "1");
        ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
        const TeamKursziel armiert = fall.kurs == u'r' ? z().TeamZielRot : z().TeamZielBlau;
        ASSERT_TRUE(armiert.gesetzt());
        ASSERT_EQ(RennindexVon(z(), armiert.ort), z().AutoRennen);
        if (fall.gestartet) {
            start(u'r', armiert.startnr);
            ASSERT_TRUE(z().StreckeBelegtRot);
        }
        zweiteOeffnen();
        for (const QString& rennen : fall.entscheiden)
            for (int k = 1; k <= 4; ++k)
                ASSERT_TRUE(LaeuferergebnisSpeichern(
                                zweite, {zweiterIndex(rennen), 1, k, Eingabeart::Ergebniscode, ErgEinsNull, 0})
                                .gespeichert)
                    << rennen.toStdString();
        RennlisteLaden(zweite);
        if (fall.startDanach)
            start(fall.kurs, armiert.startnr);
        // The rows of a race with the finish's time: the racer of each.
        const auto mitZeit = [&](const QString& rennen) {
            const TeamRennen& r = zweite.Rennliste.at(static_cast<size_t>(zweiterIndex(rennen)));
            QList<int> l;
            for (const Zeile& zeile : db().lesen("select id_teilnehmer from teamzeiten where zeit_el=33.33 and "
                                                 "id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?",
                                                 {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen}))
                l << zeile[0].alsInt();
            return l;
        };

        ziel(fall.kurs, armiert.startnr, 33.33);
        if (fall.ziel.isEmpty()) {
            EXPECT_EQ(zaehlen("select count(*) from teamzeiten where zeit_el=33.33"), 0);
            EXPECT_TRUE(hinweis().startsWith(
                QString("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 33,33: Das Rennen \"%2\" wurde "
                        "inzwischen an anderer Stelle geändert")
                    .arg(armiert.startnr)
                    .arg(fall.entscheiden[0])))
                << hinweis().toStdString();
        } else {
            const TeamRennen& r = zweite.Rennliste.at(static_cast<size_t>(zweiterIndex(fall.ziel)));
            const int seite = SlotKurs(r.lauf, zweite.Startreihenfolge, 1, 1) == fall.kurs ? 1 : 2;
            ASSERT_NE(SlotLaeufer(r, seite, 1), 0);
            EXPECT_EQ(mitZeit(fall.ziel), QList<int>{SlotLaeufer(r, seite, 1)});
            EXPECT_FALSE(c("TeamZeitVerworfen")->isVisible()) << hinweis().toStdString();
        }
        if (!fall.leer.isEmpty()) {
            EXPECT_EQ(mitZeit(fall.leer), QList<int>{});
        }
        EXPECT_EQ(meldungen(), QStringList{});
        if (c("TeamZeitVerworfen")->isVisible())
            klicken("TeamZeitVerworfenGesehen");
        f->menuepunkt("DateiSchliessen");
    }
}

// "AUTOMATISCH": pair 1's red racer is on course when the other station types 24,50 into his box. A
// blue finish whose racer was not seen starting reads the race again; red keeps its racer, whose
// finish goes to the notice, never to pair 2's red racer.
TEST_F(TeamGeraetZweiteStation, LaufenderKursBehaeltSeinZielWennDerAndereKursNeuLiest)
{
    bewerbOeffnen(2, 6);
    ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("AUTOMATISCH")));
    const int rot1 = seite(0, 1, u'r'), blau1 = 3 - rot1, rot2 = seite(0, 2, u'r');
    const int roter = laeufer(0, rot1, 1), naechster = laeufer(0, rot2, 2);
    start(u'r', startnr(0, rot1, 1));
    ASSERT_TRUE(z().StreckeBelegtRot);
    zweiteOeffnen();
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {0, rot1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 24.5}).gespeichert);

    ziel(u'b', startnr(0, blau1, 1), 30);
    ASSERT_EQ(reihe(laeufer(0, blau1, 1)), "0|30|30|0");
    EXPECT_EQ(z().TeamZielRot.ort.id_teilnehmer, roter);
    ziel(u'r', startnr(0, rot1, 1), 31);
    EXPECT_EQ(reihe(roter), "7|24.5|0|1") << "the other station's time stays";
    EXPECT_EQ(reihe(naechster), "-") << "no time for a racer who did not run";
    EXPECT_TRUE(hinweis().contains("Zeit 31,00")) << hinweis().toStdString();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// "STARTNR": the other station moves team 1's racer of pair 1 to a later pair on the same course
// (exchanged with its racer) before his start. The race is read again before his announced number
// picks his box: his finish is stored for him in his place now, with no notice.
TEST_F(TeamGeraetZweiteStation, StartnummerFindetDenPlatzDerDatei)
{
    bewerbOeffnen(2, 1, true);
    ASSERT_NO_FATAL_FAILURE(verbinden(QStringLiteral("STARTNR")));
    const TeamRennen vorher = z().Rennliste.at(0);
    const QChar kurs = seite(0, 1, u'r') == 1 ? u'r' : u'b';
    int k = 2;
    while (k <= 4 && (seite(0, k, u'r') == 1 ? u'r' : u'b') != kurs)
        ++k;
    ASSERT_LE(k, 4);
    const int nr = startnr(0, 1, 1);
    zweiteOeffnen();
    zweite.BewerbVerbindung->ausfuehren(
        QStringLiteral("update teamaufstellung set id_teilnehmer11=?,id_teilnehmer1%1=?").arg(k),
        {vorher.id_teilnehmer1[static_cast<size_t>(k - 1)], vorher.id_teilnehmer1[0]});

    senden(QStringLiteral("n") + G::nullgefuellt(nr, 4) + (kurs == u'b' ? QStringLiteral("b") : QString()));
    start(kurs, nr);
    ziel(kurs, nr, 40.5);
    EXPECT_EQ(reihe(vorher.id_teilnehmer1[0]), "0|40.5|40.5|0");
    EXPECT_EQ(reihe(vorher.id_teilnehmer1[static_cast<size_t>(k - 1)]), "-");
    EXPECT_EQ(hinweis(), "");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The same, but what the other station stored for the racer is a device time: the box shows it
// with " " and takes no keys. The refusal puts the cursor into his outcome box, where "z" (after
// the question about the device time) opens the box, and the time typed again is stored for him.
TEST_F(TeamGeraetZweiteStation, NachAblehnungDurchGeraetezeitWiederEintippbar)
{
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(achtOffen(box));
    const int acht = laeufer(0, 2, 4);
    QTest::keyClicks(box, "25,40");

    zweiteOeffnen();
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 2, 4, Eingabeart::Geraetezeit, 0, 25.15}).gespeichert);
    ASSERT_EQ(reihe(acht), "0|25.15|25.15|0");

    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(meldungen(), QStringList{Titel + "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: für "
                                       + name(acht) + " ist inzwischen 25,15 gespeichert." + Nichts});
    EXPECT_EQ(reihe(acht), "0|25.15|25.15|0");
    ASSERT_TRUE(box->isReadOnly());
    ASSERT_TRUE(c<QWidget>("Heat1Auss4r")->hasFocus() || c<QComboBox>("Heat1Auss4r")->lineEdit()->hasFocus())
        << "no key lost in a closed box";

    abfang.antwortenVormerken({Antwort::Ja});
    QTest::keyClicks(QApplication::focusWidget(), "z");
    abfang.leeren();
    ASSERT_TRUE(box->hasFocus());
    ASSERT_FALSE(box->isReadOnly());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "25,40");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(reihe(acht), "7|25.4|25.15|0") << "typed by hand, his device time kept";
}
