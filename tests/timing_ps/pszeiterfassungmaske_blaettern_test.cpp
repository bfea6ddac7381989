// Device times that move the parallel-slalom frames on or draw them anew while the operator types:
// nothing he has not confirmed is stored, what he typed stays with its racer, every key reaches the
// racer it is typed for or none, and a box he is in keeps the time to be typed over whole.
#include "app/torvidafenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fremdsperre.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/psstationen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Ungueltig =
    QStringLiteral("KandarelP|Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");

class Blaettern : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // `laeufer` racers, timing mode "L", penalty 0,50, placement races down to `bisPlatz`; display
    // "o", so the left racer is on red in run 1. `name`: a file of its own for each case of a table.
    void oeffnen(int durchgaenge, const QString& name, int bisPlatz = 2, int laeufer = 8)
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), laeufer,
                                             "durchgaenge=?, ausfahrenbisplatz=?, laufdg1='r', "
                                             "moduszeiterfassung='L', penaltyzeit=0.5",
                                             {durchgaenge, bisPlatz}, name),
                               QStringLiteral("o"));
    }
    // A click into a time box, which selects its text, and `text` typed over it.
    void hineinTippen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(fokus(), name);
        QTest::keyClicks(e, text);
    }
    void eintragen(const QString& name, const QString& text)
    {
        hineinTippen(name, text);
        tab();
    }
    // Frame n's heat decided for its left racer, 20,00 against 21,00.
    void links(int n)
    {
        eintragen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "20,00");
        eintragen(QStringLiteral("PSHeat%1Zeit1r").arg(n), "21,00");
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static void weiterTippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static QString fokus()
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<keiner>");
    }
    // A blue finish of the ALGE device, and the wait until the screen has dealt with it.
    void blauesZiel(const char* zeit, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:") + QLatin1String(zeit)));
        ASSERT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeit;
        Geraetesimulator::warten(50);
    }
    void rotesZiel(const char* zeit, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000 RT  00:00:") + QLatin1String(zeit)));
        ASSERT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeit;
        Geraetesimulator::warten(50);
    }
    // Every box the screen shows next gets a blue finish while it is open, dealt with before it is
    // answered `antwort`; the frames do not move meanwhile.
    Meldungsabfang blauesZielUnterDerMeldung(const char* zeit, const std::function<bool()>& fertig, Antwort antwort)
    {
        return Meldungsabfang([this, zeit, fertig, antwort](const Meldungsinhalt&) {
            const int erstes = z().AktuellesRennen;
            EXPECT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:") + QLatin1String(zeit)));
            EXPECT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeit;
            Geraetesimulator::warten(50);
            EXPECT_EQ(z().AktuellesRennen, erstes) << "not while the box is open";
            return antwort;
        });
    }
    // Racer `id`'s row of run `durchgang` in heat (rundederletzten, umplatz, rennen): "ergcode/zeit".
    QString zeile(int rundederletzten, int umplatz, int rennen, int durchgang, int id)
    {
        return db()
            .wert("select ergcode||'/'||zeit from pszeiten where rundederletzten=? and umplatz=? and rennen=? and "
                  "durchgang=? and id_teilnehmer=?",
                  {rundederletzten, umplatz, rennen, durchgang, id})
            .alsText();
    }
    int sieger(int rundederletzten, int rennen)
    {
        return db()
            .wert("select sieger from psheats where rundederletzten=? and umplatz=1 and rennen=?",
                  {rundederletzten, rennen})
            .alsInt();
    }
    int heatIndex(int rundederletzten, int umplatz, int rennen) const
    {
        for (int i = 0; i < z().AnzahlRennen; ++i) {
            const HeatEintrag& h = z().Heatliste[static_cast<size_t>(i)];
            if (h.rundederletzten == rundederletzten && h.umplatz == umplatz && h.rennen == rennen)
                return i;
        }
        return -1;
    }
    // `laeufer` racers, one run, no placement races: heats 1 and 2 decided, heat 3's left racer in.
    void dritterLinksIm(int laeufer)
    {
        oeffnen(1, QStringLiteral("PS_%1").arg(laeufer), 2, laeufer);
        links(1);
        links(2);
        eintragen("PSHeat3Zeit1l", "25,00");
    }
    // Eight racers with placement races, one run, the quarter-finals decided for their left racers;
    // the frames from quarter-final 3 on, the two races for place 5 in frames 3 and 4.
    void abDemDrittenViertelfinale()
    {
        oeffnen(1, QStringLiteral("PS"), 8);
        for (int n = 1; n <= 4; ++n)
            links(n);
        ASSERT_EQ(z().AnzahlRennen, 8);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
        ASSERT_EQ(z().AktuellesRennen, 2);
        ASSERT_EQ(heatIndex(4, 5, 1), 4);
        ASSERT_EQ(heatIndex(4, 5, 2), 5);
    }
    void neuStarten()
    {
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    Geraetesimulator sim;
};

} // namespace

// Sixteen racers, connected, "AUTOMATISCH": heats 1 and 2 at 20,00 against 21,00, heat 3's left
// racer in, heat 4's right one at 25,00. The operator has typed the first key of a time: a new one
// for heat 4's left racer ("Zeit" chosen by its letter or from the list by the mouse), or a correction of heat 2's or
// heat 1's right racer. The blue finish completes run 1 of heat 3 in frame 3, where the frames move on by one. Nothing
// typed is stored by that, and no heat is decided from it. A heat that stays on the frames goes up with its text, the
// cursor behind the first key; heat 1 would leave them, so they wait. The rest of the time and Tab store the whole of
// it for the operator's racer, and the frames that waited move on then, the cursor in no racer's box.
TEST_F(Blaettern, NurDieBestaetigteZeitWirdGespeichert)
{
    const struct {
        const char* name;
        int rahmen; // of the box typed into; after the device time the racer is in `danach`
        int danach;
        bool links;
        const char* erste;
        const char* rest;
        const char* gespeichert;
        bool maus = false; // "Zeit" picked from the list by the mouse, not by its letter
    } faelle[] = {
        {"new time in frame 4", 4, 3, true, "2", "4,00", "7/24.0"},
        {"new time in frame 4, \"Zeit\" by the mouse", 4, 3, true, "2", "4,00", "7/24.0", true},
        {"correction in frame 2", 2, 1, false, "1", "9,50", "7/19.5"},
        {"correction in frame 1", 1, 1, false, "1", "9,50", "7/19.5"},
    };
    for (const int durchgaenge : {1, 2})
        for (const auto& fall : faelle) {
            SCOPED_TRACE(QStringLiteral("%1, %2 run(s)").arg(QLatin1String(fall.name)).arg(durchgaenge).toStdString());
            oeffnen(durchgaenge, QStringLiteral("%1_%2_%3").arg(fall.rahmen).arg(durchgaenge).arg(fall.maus), 2, 16);
            links(1);
            links(2);
            eintragen("PSHeat3Zeit1l", "25,00");
            eintragen("PSHeat4Zeit1r", "25,00");
            const HeatEintrag heat = z().Heatliste[static_cast<size_t>(fall.rahmen - 1)];
            const int id = fall.links ? heat.id_teilnehmer1 : heat.id_teilnehmer2;
            const QString vorher = zeile(16, 1, heat.rennen, 1, id);
            const int siegerVorher = sieger(16, heat.rennen);
            const int vf3rechts = z().Heatliste[2].id_teilnehmer2;
            algeVerbinden(sim);
            ASSERT_EQ(z().ZielfeldBlau, "31r");
            abfang.leeren();

            const QString seite = QLatin1String(fall.links ? "l" : "r");
            const QString box = QStringLiteral("PSHeat%1Zeit1").arg(fall.rahmen) + seite;
            const QString auss = QStringLiteral("PSHeat%1Auss1").arg(fall.rahmen) + seite;
            if (fall.maus)
                mitDerMausWaehlen(c<Auswahlbox>(auss), "Zeit");
            else if (vorher.isEmpty())
                tippen(auss, "z");
            else
                QTest::mouseClick(c<QLineEdit>(box), Qt::LeftButton);
            ASSERT_EQ(fokus(), box);
            weiterTippen(QLatin1String(fall.erste));

            blauesZiel("22.00", [&] { return !zeile(16, 1, 3, 1, vf3rechts).isEmpty(); });
            EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event: " << letzteMeldung();
            EXPECT_EQ(zeile(16, 1, heat.rennen, 1, id), vorher) << "nothing stored by the move";
            EXPECT_EQ(sieger(16, heat.rennen), siegerVorher) << "no heat decided from it";
            EXPECT_EQ(z().AktuellesRennen, fall.rahmen == 1 ? 0 : 1);
            const QString jetzt = QStringLiteral("PSHeat%1Zeit1").arg(fall.danach) + seite;
            EXPECT_EQ(fokus(), jetzt);
            EXPECT_EQ(text(jetzt), QLatin1String(fall.erste));
            EXPECT_EQ(c<QLineEdit>(jetzt)->cursorPosition(), 1);

            weiterTippen(QLatin1String(fall.rest));
            tab();
            EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
            EXPECT_EQ(zeile(16, 1, heat.rennen, 1, id), QLatin1String(fall.gespeichert));
            if (durchgaenge == 1) {
                EXPECT_EQ(sieger(16, heat.rennen), id) << "decided from the whole time";
            }
            EXPECT_EQ(z().AktuellesRennen, 1);
            if (fall.rahmen == 1) {
                EXPECT_EQ(fokus(), "FramePSHeat1") << "the box Tab went to shows another racer now";
            }
            neuStarten();
        }
}

// Eight racers with placement races, the quarter-finals decided, the frames from quarter-final 3 on:
// the race for places 5 to 8 in frame 3 is timed next, its second one in frame 4. "Zeit" chosen there
// for the loser of quarter-final 3, and a first key typed. The other station decides quarter-final 3
// for him instead: his side of the race is the other racer's now. Shown again after a finish, the
// time typed for the racer who left goes with him: the cursor rests on a frame, and nothing waits
// for it, so the finish that completes frame 3's race moves the frames on; the notice says what went.
TEST_F(Blaettern, ZeitEinesGegangenenLaeufersHaeltNichts)
{
    ASSERT_NO_FATAL_FAILURE(abDemDrittenViertelfinale());
    const HeatEintrag vf3 = z().Heatliste[2];
    const HeatEintrag platz5b = z().Heatliste[5];
    const bool l = platz5b.id_teilnehmer1 == vf3.id_teilnehmer2;
    ASSERT_TRUE(l || platz5b.id_teilnehmer2 == vf3.id_teilnehmer2);
    const QString box = QStringLiteral("PSHeat4Zeit1") + (l ? u'l' : u'r');
    algeVerbinden(sim);
    ASSERT_EQ(z().ZielfeldRot, "31l");
    tippen(QStringLiteral("PSHeat4Auss1") + (l ? u'l' : u'r'), "z");
    ASSERT_EQ(fokus(), box);
    weiterTippen("2");
    ASSERT_EQ(PSAndereStationSpeichert(z(), "1/4 Finale  –  Rennen 3", vf3.id_teilnehmer2, 19.00), "");

    const int platz5links = z().Heatliste[4].id_teilnehmer1;
    rotesZiel("30.00", [&] { return !zeile(4, 5, 1, 1, platz5links).isEmpty(); });
    const HeatEintrag& jetzt = z().Heatliste[5];
    EXPECT_EQ(l ? jetzt.id_teilnehmer1 : jetzt.id_teilnehmer2, vf3.id_teilnehmer1) << "the other racer took his place";
    EXPECT_EQ(text(box), "");
    EXPECT_TRUE(fokus().startsWith("FramePSHeat")) << "in no racer's box, not in " << fokus().toStdString();
    // Not lost unseen: the notice says what was typed, for whom, until he has seen it.
    EXPECT_EQ(c<QLabel>("PSZeitVerworfenText")->text(),
              QStringLiteral("Getippte Zeit nicht gespeichert – %1, Lauf 1, Startnummer %2, Eingabe „2“: Der Läufer "
                             "fährt in diesem Rennen nicht mehr.")
                  .arg(platz5b.bezeichnung, vf3.startnr2));

    const int platz5rechts = z().Heatliste[4].id_teilnehmer2;
    blauesZiel("31.00", [&] { return !zeile(4, 5, 1, 1, platz5rechts).isEmpty(); });
    EXPECT_EQ(z().AktuellesRennen, 3) << "moved on";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Eight racers with placement races, the quarter-finals decided, the frames from quarter-final 3 on.
// A correction of quarter-final 3's winner typed in frame 1, no Tab: the finishes that decide the
// first race for place 5 (frame 3) leave the frames waiting for it. Then quarter-final 3's loser
// finishes in the second race for place 5: quarter-final 3 is locked, its boxes go out of use. The
// cursor rests on a frame, not in the next racer's box of another heat, so the key typed next
// stores nothing; what was typed goes to the notice, and the frames move on.
TEST_F(Blaettern, GesperrterHeatGibtDenCursorKeinemAnderen)
{
    ASSERT_NO_FATAL_FAILURE(abDemDrittenViertelfinale());
    const HeatEintrag vf3 = z().Heatliste[2];
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    tippen("PSHeat1Auss1l", "z");
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    weiterTippen("21,90");

    rotesZiel("30.00", [&] { return zaehlen("select count(*) from pszeiten where umplatz=5 and rennen=1") == 1; });
    blauesZiel("31.00", [&] { return zaehlen("select count(*) from pszeiten where umplatz=5 and rennen=1") == 2; });
    ASSERT_EQ(z().AktuellesRennen, 2) << "the frames wait for the typed time";
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    const int vorher = zaehlen("select count(*) from pszeiten");
    rotesZiel("32.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 1; });
    blauesZiel("33.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 2; });
    ASSERT_NE(zeile(4, 5, 2, 1, vf3.id_teilnehmer2), "") << "quarter-final 3's loser has a result";

    EXPECT_TRUE(fokus().startsWith("FramePSHeat")) << "in no racer's box, not in " << fokus().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), "n");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), vorher + 2);
    EXPECT_EQ(zaehlen("select count(*) from pszeiten where ergcode not in (0,7)"), 0) << "no outcome code";
    EXPECT_EQ(zeile(8, 1, 3, 1, vf3.id_teilnehmer1), "7/20.0");
    EXPECT_TRUE(c<QLabel>("PSZeitVerworfenText")
                    ->text()
                    .startsWith(QStringLiteral("Getippte Zeit nicht gespeichert – %1, Lauf 1, Startnummer %2, "
                                               "Eingabe „21,90“: Der Heat ist inzwischen gesperrt")
                                    .arg(vf3.bezeichnung, vf3.startnr1)))
        << c<QLabel>("PSZeitVerworfenText")->text().toStdString();
    EXPECT_GT(z().AktuellesRennen, 2) << "moved on";
    EXPECT_EQ(z().AutoRennen - z().AktuellesRennen, 2) << "caught up: the heat timed next in frame 3";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Quarter-finals 1 and 2 decided, quarter-final 3's left racer in. A correction for quarter-final
// 2's left racer typed wrongly and left with Tab; while its message box is open (a box runs the
// window's events), the blue finish completes quarter-final 3 in frame 3. The frames do not move
// under the step that shows the box: it gives the cursor back to his box, and only then they move
// on, the cursor going up with him. The time typed next is his.
TEST_F(Blaettern, KeinWeiterblaetternUnterEinerMeldung)
{
    ASSERT_NO_FATAL_FAILURE(dritterLinksIm(8));
    const int vf2links = z().Heatliste[1].id_teilnehmer1, vf3links = z().Heatliste[2].id_teilnehmer1;
    const int vf3rechts = z().Heatliste[2].id_teilnehmer2;
    algeVerbinden(sim);
    ASSERT_EQ(z().ZielfeldBlau, "31r");
    Meldungsabfang box = blauesZielUnterDerMeldung(
        "22.00", [&] { return !zeile(8, 1, 3, 1, vf3rechts).isEmpty(); }, Antwort::Ok);
    hineinTippen("PSHeat2Zeit1l", "20,6,5");
    tab();
    ASSERT_EQ(box.meldungen().size(), 1u);
    EXPECT_EQ(z().AktuellesRennen, 1);
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");

    weiterTippen("20,65");
    tab();
    EXPECT_EQ(zeile(8, 1, 2, 1, vf2links), "7/20.65");
    EXPECT_EQ(zeile(8, 1, 3, 1, vf3links), "7/25.0");
    EXPECT_EQ(box.meldungen().size(), 1u);
}

// Quarter-final 1's left racer at 25,60. A correction typed wrongly and left with Tab: the message,
// and the cursor back in his box with the stored time selected. The other station then holds the
// file while a device time comes: the device road waits and tries again, and each try, and the time
// stored at last, draw the frames anew. The box keeps its time whole and selected through them, so
// that the time typed next replaces it instead of merging with it.
TEST_F(Blaettern, NeuzeichnenLaesstDieZeitImFeldAusgewaehlt)
{
    oeffnen(1, QStringLiteral("PS"));
    const int l = z().Heatliste[0].id_teilnehmer1, rechts2 = z().Heatliste[1].id_teilnehmer2;
    links(1);
    algeVerbinden(sim);
    ASSERT_EQ(z().ZielfeldBlau, "21r");
    auto* box = c<QLineEdit>("PSHeat1Zeit1l");
    abfang.leeren();
    hineinTippen("PSHeat1Zeit1l", "20,6,5");
    tab();
    ASSERT_EQ(meldungen(), QStringList{Ungueltig});
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    ASSERT_EQ(box->selectedText(), "20,00");

    db().wartezeitSetzen(50);
    Fremdsperre sperre(db().pfad());
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->titel().contains("Zeit wartet"); }))
        << f->titel().toStdString();
    EXPECT_EQ(box->selectedText(), "20,00") << "while the file is held";
    sperre.loslassen();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !zeile(8, 1, 2, 1, rechts2).isEmpty(); }));
    Geraetesimulator::warten(50);
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(box->selectedText(), "20,00") << "once the time is stored";

    weiterTippen("20,65");
    tab();
    EXPECT_EQ(zeile(8, 1, 1, 1, l), "7/20.65");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The first key of a correction for quarter-final 1's left racer. The other station stores 24,00
// for him, and a finish for his opponent draws the frame anew from the file. The keys typed after
// that belong to the text begun before, checked against the file as it was at its first key: Tab
// is refused, naming 24,00, which stays.
TEST_F(Blaettern, SpaetereTastenErneuernDasBildNicht)
{
    oeffnen(1, QStringLiteral("PS"));
    eintragen("PSHeat1Zeit1l", "25,00");
    const HeatEintrag vf1 = z().Heatliste[0];
    algeVerbinden(sim);
    ASSERT_EQ(z().ZielfeldBlau, "11r");
    abfang.leeren();
    hineinTippen("PSHeat1Zeit1l", "2");
    ASSERT_EQ(PSAndereStationSpeichert(z(), "1/4 Finale  –  Rennen 1", vf1.id_teilnehmer1, 24.00), "");
    blauesZiel("26.00", [&] { return !zeile(8, 1, 1, 1, vf1.id_teilnehmer2).isEmpty(); });
    ASSERT_EQ(text("PSHeat1Zeit1l"), "2");

    weiterTippen("4,50");
    tab();
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Speichern nicht möglich|Der Heat \"1/4 Finale  –  Rennen 1\" "
                                                      "wurde inzwischen an anderer Stelle geändert: für %1 ist "
                                                      "inzwischen 24,00 gespeichert. Bitte prüfen und noch einmal "
                                                      "eingeben.")
                                           .arg(vf1.name1)});
    EXPECT_EQ(zeile(8, 1, 1, 1, vf1.id_teilnehmer1), "7/24.0");
}

// Eight racers with placement races, quarter-finals 1 to 3 decided, paged to quarter-final 3: the
// frames show it, quarter-final 4, the first race for place 5 and semi-final 1. "Zeit" chosen for
// semi-final 1's left racer and "2" typed. Quarter-final 4 is decided, by this station's device or
// by the other station (the next finish reads the list again): the second race for place 5 joins
// the list ahead of semi-final 1. Every frame keeps its heat: semi-final 1 stays in frame 4 with
// the "2", nothing goes to the notice, and the rest of the time with Tab is stored for him.
TEST_F(Blaettern, HinzugekommenerHeatNimmtDieGetippteZeitNichtWeg)
{
    for (const bool andere : {false, true}) {
        SCOPED_TRACE(andere ? "the other station" : "this station's device");
        oeffnen(1, QStringLiteral("PS_%1").arg(andere), 8);
        for (int n = 1; n <= 3; ++n)
            links(n);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
        ASSERT_EQ(z().AktuellesRennen, 2);
        ASSERT_EQ(heatIndex(4, 1, 1), 5) << "semi-final 1 in frame 4";
        const HeatEintrag vf4 = z().Heatliste[3];
        const int hf1links = z().Heatliste[5].id_teilnehmer1;
        QStringList titel;
        for (int n = 1; n <= 4; ++n)
            titel << text(QStringLiteral("PSHeat%1Rennen").arg(n));
        algeVerbinden(sim);
        abfang.leeren();
        tippen("PSHeat4Auss1l", "z");
        ASSERT_EQ(fokus(), "PSHeat4Zeit1l");
        weiterTippen("2");

        const int vorher = zaehlen("select count(*) from pszeiten");
        if (andere) {
            ASSERT_EQ(PSAndereStationSpeichert(z(), vf4.bezeichnung, vf4.id_teilnehmer1, 20.00), "");
            ASSERT_EQ(PSAndereStationSpeichert(z(), vf4.bezeichnung, vf4.id_teilnehmer2, 21.00), "");
            rotesZiel("30.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 3; });
        } else {
            ASSERT_EQ(z().ZielfeldRot, "21l");
            rotesZiel("20.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 1; });
            blauesZiel("21.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 2; });
        }
        ASSERT_EQ(sieger(8, 4), vf4.id_teilnehmer1);
        ASSERT_GE(heatIndex(4, 5, 2), 0) << "the second race for place 5 joined";
        EXPECT_LT(heatIndex(4, 5, 2), heatIndex(4, 1, 1));
        EXPECT_EQ(z().AktuellesRennen, 2) << "quarter-final 3 in frame 1";
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(text(QStringLiteral("PSHeat%1Rennen").arg(n)), titel[n - 1]) << n;
        EXPECT_EQ(fokus(), "PSHeat4Zeit1l");
        EXPECT_EQ(text("PSHeat4Zeit1l"), "2");
        EXPECT_EQ(c<QLabel>("PSZeitVerworfenText")->text(), "") << "nothing given up";

        weiterTippen("4,00");
        tab();
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        EXPECT_EQ(zeile(4, 1, 1, 1, hf1links), "7/24.0");
        neuStarten();
    }
}

// Sixteen racers, heats 1 and 2 decided. A correction of heat 1's right racer half-typed in frame 1
// while the device times heats 3 to 6: all stored, the frames waiting for the correction. Once it is
// stored with Tab the frames are where they would be without the wait: heat 7, timed next, in
// frame 3, so that its running time shows.
TEST_F(Blaettern, NachDemWartenFolgenDieRahmenDemRennen)
{
    oeffnen(1, QStringLiteral("PS"), 2, 16);
    links(1);
    links(2);
    const int rechts1 = z().Heatliste[0].id_teilnehmer2;
    algeVerbinden(sim);
    hineinTippen("PSHeat1Zeit1r", "1");
    for (int heat = 3; heat <= 6; ++heat) {
        SCOPED_TRACE(heat);
        const int vorher = zaehlen("select count(*) from pszeiten");
        rotesZiel("30.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 1; });
        blauesZiel("31.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 2; });
        ASSERT_EQ(sieger(16, heat), z().Heatliste[static_cast<size_t>(heat - 1)].id_teilnehmer1);
        ASSERT_EQ(z().AktuellesRennen, 0) << "the frames wait";
    }
    ASSERT_EQ(fokus(), "PSHeat1Zeit1r");
    weiterTippen("9,50");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(16, 1, 1, 1, rechts1), "7/19.5");
    EXPECT_EQ(z().AutoRennen, 6) << "heat 7 is timed next";
    EXPECT_EQ(z().AktuellesRennen, 4) << "heat 7 in frame 3";
    EXPECT_EQ(text("PSHeat3Rennen"), z().Heatliste[6].bezeichnung);
}

// A correction half-typed for quarter-final 1's left racer, then another window takes over (the
// operator switches, or a window of the program opens on its own): that confirms nothing, the file
// keeps 20,00. Back in the screen the box holds the "2" with the cursor; the rest of the time and Tab
// store it.
TEST_F(Blaettern, EinAnderesFensterBestaetigtNichts)
{
    oeffnen(1, QStringLiteral("PS"));
    links(1);
    const int l = z().Heatliste[0].id_teilnehmer1;
    hineinTippen("PSHeat1Zeit1l", "2");
    {
        QWidget anderes;
        anderes.setWindowTitle(QStringLiteral("anderes"));
        anderes.show();
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
        EXPECT_EQ(zeile(8, 1, 1, 1, l), "7/20.0") << "nothing stored";
    }
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(text("PSHeat1Zeit1l"), "2");
    weiterTippen("0,50");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(8, 1, 1, 1, l), "7/20.5");
}

// Eight racers with placement races, the quarter-finals decided, the frames from quarter-final 3 on.
// The cursor rests in quarter-final 3's box of its winner, nothing typed. The other station stores a
// time for its loser in the second race for place 5, so quarter-final 3 is locked; a finish in frame
// 3 draws the frames anew. The box goes out of use, and the cursor rests on the frame, not in the
// next racer's box of another heat: the key typed next stores nothing.
TEST_F(Blaettern, GesperrterHeatNimmtDenCursorAuchAusDemLeerenFeld)
{
    ASSERT_NO_FATAL_FAILURE(abDemDrittenViertelfinale());
    const HeatEintrag vf3 = z().Heatliste[2];
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    QTest::mouseClick(c<QLineEdit>("PSHeat1Zeit1l"), Qt::LeftButton);
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    ASSERT_EQ(PSAndereStationSpeichert(z(), z().Heatliste[5].bezeichnung, vf3.id_teilnehmer2, 40.00), "");
    const int vorher = zaehlen("select count(*) from pszeiten");
    rotesZiel("30.00", [&] { return zaehlen("select count(*) from pszeiten") == vorher + 1; });
    ASSERT_FALSE(aktiv("PSHeat1Zeit1l")) << "quarter-final 3 is locked";
    EXPECT_TRUE(fokus().startsWith("FramePSHeat")) << "in no racer's box, not in " << fokus().toStdString();
    weiterTippen("5");
    tab();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), vorher + 1) << "nothing stored";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Sixteen racers, heats 1 and 2 decided, heat 3's left racer in; the blue finish completes heat 3 and
// the frames move on. Heat 4's left racer finishes (a device time). "LöZt" chosen for him asks
// first; while the question is open his opponent's finish completes heat 4 in frame 3: the frames
// wait for the step. "Nein" ends it, and the frames move on then.
TEST_F(Blaettern, FrageZumErgebnisHaeltDieRahmenNurSolangeSieOffenIst)
{
    ASSERT_NO_FATAL_FAILURE(dritterLinksIm(16));
    const int h3rechts = z().Heatliste[2].id_teilnehmer2, h4links = z().Heatliste[3].id_teilnehmer1;
    const int h4rechts = z().Heatliste[3].id_teilnehmer2;
    algeVerbinden(sim);
    blauesZiel("22.00", [&] { return !zeile(16, 1, 3, 1, h3rechts).isEmpty(); });
    ASSERT_EQ(z().AktuellesRennen, 1);
    rotesZiel("30.00", [&] { return !zeile(16, 1, 4, 1, h4links).isEmpty(); });
    ASSERT_EQ(z().AktuellesRennen, 1);
    Meldungsabfang frage = blauesZielUnterDerMeldung(
        "31.00", [&] { return !zeile(16, 1, 4, 1, h4rechts).isEmpty(); }, Antwort::Nein);
    tippen("PSHeat3Auss1l", "l");
    ASSERT_EQ(frage.meldungen().size(), 1u);
    EXPECT_EQ(zeile(16, 1, 4, 1, h4links), "0/30.0") << "kept";
    EXPECT_EQ(z().AktuellesRennen, 2) << "moved on once the step ended";
}

// Quarter-final 1's left racer at 20,00, the cursor in his box, its time selected, nothing typed.
// The other station stores 24,00 for him, and a finish for his opponent draws the frame anew: the
// box shows 24,00 whole and selected, as entering it does, so that the time typed next replaces it.
TEST_F(Blaettern, NeuzeichnenZeigtEineAndereZeitAusgewaehlt)
{
    oeffnen(1, QStringLiteral("PS"));
    eintragen("PSHeat1Zeit1l", "20,00");
    const HeatEintrag vf1 = z().Heatliste[0];
    algeVerbinden(sim);
    auto* box = c<QLineEdit>("PSHeat1Zeit1l");
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(box->selectedText(), "20,00");
    ASSERT_EQ(PSAndereStationSpeichert(z(), vf1.bezeichnung, vf1.id_teilnehmer1, 24.00), "");
    blauesZiel("26.00", [&] { return !zeile(8, 1, 1, 1, vf1.id_teilnehmer2).isEmpty(); });
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(box->selectedText(), "24,00");

    weiterTippen("23,50");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(8, 1, 1, 1, vf1.id_teilnehmer1), "7/23.5");
}

// Sixteen racers, offline: "2" typed for heat 1's left racer, no Tab. The program moves the frames
// on (the picker set, as a list read anew sets it) until heat 1 is off them: only off the frames, his
// heat still his, the text stays with him, stored nowhere and not given up in the notice as if he
// had left the heat. Back on the frames, it is in his box again, and the rest with Tab stores his
// whole time.
TEST_F(Blaettern, GetippteZeitAbseitsDerRahmenBleibtBeimLaeufer)
{
    oeffnen(1, QStringLiteral("PS16"), 2, 16);
    const HeatEintrag heat1 = z().Heatliste[0];
    hineinTippen("PSHeat1Zeit1l", "2");
    for (const int anfang : {2, 4}) {
        c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(anfang);
        ASSERT_EQ(z().AktuellesRennen, anfang);
        EXPECT_FALSE(c<QLabel>("PSZeitVerworfenText")->isVisibleTo(f.get()))
            << c<QLabel>("PSZeitVerworfenText")->text().toStdString();
        EXPECT_EQ(zeile(16, 1, heat1.rennen, 1, heat1.id_teilnehmer1), "");
    }
    c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(0);
    EXPECT_EQ(text("PSHeat1Zeit1l"), "2");
    hineinTippen("PSHeat1Zeit1l", "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    weiterTippen("1,50");
    tab();
    EXPECT_EQ(zeile(16, 1, heat1.rennen, 1, heat1.id_teilnehmer1), "7/21.5");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
