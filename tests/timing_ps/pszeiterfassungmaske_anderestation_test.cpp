// The parallel-slalom timing screen while another station stores into the same file: a time typed
// from what the screen showed before never undoes what the other station stored, on a file of the
// other program too, and in timing mode "D" it never overwrites the opponent's difference that the
// other station typed meanwhile. The operator is told what the other station stored, nothing is
// stored, and typed again once seen the time stores.
#include "app/bewerbsschema.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/psstationen.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/laufspeichern.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AndereStationMaske : public Maskentest {
protected:
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    QString geaendert(const QString& heat, const QString& was)
    {
        return QStringLiteral("Speichern nicht möglich|Der Heat \"%1\" wurde inzwischen an anderer Stelle geändert: "
                              "%2. Bitte prüfen und noch einmal eingeben.")
            .arg(heat, was);
    }
    // A file of the other program on the timing screen, the racers by name: Läufer1 first in frame 1.
    void kandarelZeiterfassung()
    {
        ASSERT_TRUE(oeffnen(KandarelDateiAnlegen(QDir(daten).filePath("Slalom.mdb"))));
        z().AnzeigeLaeufer = QStringLiteral("o");
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(text("PSHeat1Teilnehmerl"), "Läufer1 Max");
    }
    // What the other station's operator types into that file's first heat (`getippt` fills it in
    // and makes the step): why its step refused it, empty where it stored.
    QString andereStationTippt(const std::function<PSLaufauftrag(PSEingabe&)>& getippt)
    {
        Torvidazustand andere = PSAndereStation(z());
        PSEingabe e;
        e.kandarel = true;
        e.durchgaenge = 2;
        e.heat = andere.Heatliste[0];
        return PSLaufSpeichern(andere, getippt(e)).abgelehnt();
    }
    // It stores 25,00 for Läufer1's run 1.
    QString andereStationSpeichert2500()
    {
        return andereStationTippt([this](PSEingabe& e) {
            e.auss = z().ZeitIndex;
            e.zeit = 25.00;
            return PSZeitRegeln(e).auftrag;
        });
    }
};

} // namespace

// A file of the other program, its pairs in the list's order. The other station (a program
// instance of its own on the file) stores 25,00 for Läufer1's run 1, which this screen still shows
// empty. 25,40 typed here is refused, naming the other station's time and its run; the row keeps
// 25,00 and the box shows it, selected; typed again the time stores.
TEST_F(AndereStationMaske, KandarelZeitDerAnderenStationBleibt)
{
    ASSERT_NO_FATAL_FAILURE(kandarelZeiterfassung());
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    const auto netto = [&] {
        return db()
            .wert("select printf('%.15f',netto) from tblZeit where teilnehmer=1 and disziplin=3 and "
                  "durchgang=1")
            .alsText();
    };

    ASSERT_EQ(andereStationSpeichert2500(), "");
    ASSERT_EQ(netto(), "0.000289351851852");
    ASSERT_EQ(text("PSHeat1Zeit1l"), "");
    abfang.leeren();

    tippen("PSHeat1Zeit1l", "25,40");
    tab();
    EXPECT_EQ(meldungen(), QStringList{geaendert("Startnummer 1 / 2",
                                                 "für Läufer1 Max ist im 1. Lauf inzwischen 25,00 gespeichert")});
    EXPECT_EQ(netto(), "0.000289351851852") << "the other station's time stays";
    EXPECT_EQ(db().wert("select count(*) from tblZeit").alsInt(), 1) << "nothing stored";
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,00");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Zeit1l");
    EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1l")->selectedText(), "25,00");

    QTest::keyClicks(QApplication::focusWidget(), "25,40");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(netto(), "0.000293981481481");
}

// Timing mode "D", two runs. This screen shows run 1 of the first heat decided: the left racer 0,00,
// the right racer lost by 0,30. The other station takes the right racer's difference back and types
// 0,40. The difference typed here for the left racer would make the right racer the run's winner at
// 0,00 over the other station's 0,40: refused, naming it; both rows stay and the frame shows 0,40.
TEST_F(AndereStationMaske, DifferenzDerAnderenStationBleibt)
{
    psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 4,
                                         "durchgaenge=2, ausfahrenbisplatz=2, laufdg1='r', moduszeiterfassung='D', "
                                         "penaltyzeit=0.5"),
                           QStringLiteral("o"));
    const HeatEintrag heat = z().Heatliste[0];
    const int l = heat.id_teilnehmer1, r = heat.id_teilnehmer2;
    const auto zeile = [&](int id) {
        return db()
            .wert("select ergcode||'/'||zeit from pszeiten where rundederletzten=? and rennen=? and durchgang=1 and "
                  "id_teilnehmer=?",
                  {heat.rundederletzten, heat.rennen, id})
            .alsText();
    };
    tippen("PSHeat1Zeit1l", "0,20");
    tab();
    ausListeWaehlen("PSHeat1Auss1r", "Zeit");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Zeit1r");
    QTest::keyClicks(QApplication::focusWidget(), "0,30");
    tab();
    ASSERT_EQ(zeile(l), "7/0.0");
    ASSERT_EQ(zeile(r), "7/0.3");
    ASSERT_EQ(text("PSHeat1Zeit1l"), "0,00");
    ASSERT_FALSE(c<QLineEdit>("PSHeat1Zeit1l")->isReadOnly());

    // The other station's steps leave the left racer's 0,00 as it is.
    {
        auto andere = Verbindung::oeffnen(db().pfad());
        andere->ausfuehren("update pszeiten set zeit=0.4 where rundederletzten=? and rennen=? and durchgang=1 and "
                           "id_teilnehmer=?",
                           {heat.rundederletzten, heat.rennen, r});
    }
    abfang.leeren();
    tippen("PSHeat1Zeit1l", "0,10");
    tab();
    EXPECT_EQ(meldungen(), QStringList{geaendert(heat.bezeichnung,
                                                 "für " + heat.name2 + " ist im 1. Lauf inzwischen 0,40 gespeichert")});
    EXPECT_EQ(zeile(l), "7/0.0");
    EXPECT_EQ(zeile(r), "7/0.4") << "the other station's difference stays";
    EXPECT_EQ(text("PSHeat1Zeit1r"), "0,40");
}

// A file of the other program, connected. "Zeit" chosen for Läufer1's run 2 and "3" typed; the other
// station stores "Dis" for his run 1, so he has no run 2. A device time draws the frame anew: his
// run-2 box goes out of use, and the notice says why the "3" went without speaking of a next round,
// which that file does not have.
TEST_F(AndereStationMaske, KandarelOhneZweitenLaufKeineNaechsteRunde)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    ASSERT_NO_FATAL_FAILURE(kandarelZeiterfassung());
    algeVerbinden(sim);
    tippen("PSHeat1Auss2l", "z");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Zeit2l");
    QTest::keyClicks(QApplication::focusWidget(), "3");
    ASSERT_EQ(andereStationTippt([](PSEingabe& e) {
                  e.durchgang = 1;
                  return PSAussRegeln(e, 3).auftrag;
              }),
              "");
    const int vorher = db().wert("select count(*) from tblZeit").alsInt();
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:31.00")));
    ASSERT_TRUE(
        Geraetesimulator::wartenBis([&] { return db().wert("select count(*) from tblZeit").alsInt() > vorher; }));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !aktiv("PSHeat1Zeit2l"); }));
    EXPECT_EQ(c<QLabel>("PSZeitVerworfenText")->text(),
              "Getippte Zeit nicht gespeichert – Startnummer 1 / 2, Lauf 2, Startnummer 1, Eingabe „3“: Der Läufer ist "
              "inzwischen im 1. Lauf ausgeschieden und hat keinen 2. Lauf.");
    EXPECT_EQ(db().wert("select count(*) from tblZeit where teilnehmer=1 and durchgang=2").alsInt(), 0);
}

// The same while connected: the other station's time on the other program's file shows with " "
// and leaves the time box closed. The refusal puts the cursor into Läufer1's outcome box, where
// "z" opens the box again, so that the time typed once more reaches him and stores.
TEST_F(AndereStationMaske, KandarelNachAblehnungOnlineWiederEintippbar)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    ASSERT_NO_FATAL_FAILURE(kandarelZeiterfassung());
    algeVerbinden(sim);
    tippen("PSHeat1Auss1l", "z");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Zeit1l");
    QTest::keyClicks(QApplication::focusWidget(), "25,40");
    ASSERT_EQ(andereStationSpeichert2500(), "");
    abfang.leeren();
    tab();
    EXPECT_EQ(meldungen(), QStringList{geaendert("Startnummer 1 / 2",
                                                 "für Läufer1 Max ist im 1. Lauf inzwischen 25,00 gespeichert")});
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,00");
    ASSERT_TRUE(c<QLineEdit>("PSHeat1Zeit1l")->isReadOnly());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Auss1l") << "no key lost in a closed box";

    abfang.leeren();
    QTest::keyClicks(QApplication::focusWidget(), "z");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat1Zeit1l");
    QTest::keyClicks(QApplication::focusWidget(), "25,40");
    tab();
    EXPECT_EQ(db().wert("select printf('%.2f',netto*86400) from tblZeit where teilnehmer=1 and disziplin=3 and "
                        "durchgang=1")
                  .alsText(),
              "25.40");
}
