// The team timing screen beside a second station: another connection and race list on the same
// file, storing through the same store steps. Whatever this screen stores goes only into the race
// as the file holds it; a step that could undo what the other station stored is refused with what
// changed, the frames show the file, and the step done again stores.
#include "devices/geraete.h"
#include "platform/meldungsfenster.h"
#include "tests/hilfe/teamziel.h"
#include "tests/timing_team/teamzweistationen.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <functional>

// A pair decided beside a racer the other station took out: semi-finals decided, the final's pairs
// 1 to 3 "1:0" for the left team. The second station takes that team's racer out of pair 2 (his row
// stays). "1:0" for pair 4 on this screen decides nothing and says why; chosen again on the frame as
// the file holds it, it is stored and the final stays open.
TEST_F(TeamZweiStationenTest, FinaleOhneLaeuferInPaarZwei)
{
    bewerbOeffnen(4, 6);
    for (int rahmen = 1; rahmen <= 2; ++rahmen)
        for (int k = 1; k <= 4; ++k) {
            zeitTippen(QString("Heat%1Zeit%2l").arg(rahmen).arg(k), "40,5");
            zeitTippen(QString("Heat%1Zeit%2r").arg(rahmen).arg(k), "41,25");
        }
    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("Heat2Rennen"), "Finale");
    for (int k = 1; k <= 3; ++k)
        ergebnisTippen(QString("Heat2Auss%1l").arg(k), "1");
    ASSERT_EQ(text("Heat2Erg"), "3  :  0");
    const QString team1 = z().Rennliste.at(3).teamname1;
    const int paarZwei = z().Rennliste.at(3).id_teilnehmer1[1];

    zweiteOeffnen();
    zweite.BewerbVerbindung->ausfuehren("update teamaufstellung set id_teilnehmer12=0 where rundederletzten=2 and "
                                        "umplatz=1");
    const QString vorher = inhalt();
    ASSERT_NE(text("Heat2Teilnehmer2l"), "") << "this screen has not looked at the file yet";

    ergebnisTippen("Heat2Auss4l", "1");
    EXPECT_EQ(meldungen(), QStringList{Titel
                                       + "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: in "
                                         "Paar 2 steht jetzt für Team \""
                                       + team1 + "\" kein Läufer." + Nichts});
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(db().wert("select sieger from teamaufstellung where rundederletzten=2 and umplatz=1").alsInt(), 0);
    EXPECT_EQ(text("Heat2Teilnehmer2l"), "");
    EXPECT_EQ(text("Heat2Auss4l"), "Zeit");
    EXPECT_EQ(text("Heat2Erg"), "2  :  0") << "pair 2 counts no more";

    ergebnisTippen("Heat2Auss4l", "1");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(text("Heat2Auss4l"), "1:0");
    EXPECT_EQ(db().wert("select count(*) from teamzeiten where rundederletzten=2 and umplatz=1 and ergcode=4").alsInt(),
              8);
    EXPECT_EQ(db().wert("select sieger from teamaufstellung where rundederletzten=2 and umplatz=1").alsInt(), 0)
        << "no champion with an empty pair";
    EXPECT_EQ(
        db().wert("select count(*) from teamzeiten where rundederletzten=2 and id_teilnehmer=?", {paarZwei}).alsInt(),
        1)
        << "his row stays";
}

// Another racer chosen over a time the other station stored: racers placed on the screen. Pair 1
// shows its racer without a result, so its racer box offers the other woman; the second station
// stores 31,25 for him. The other woman picked here is refused: the racer keeps his place and his
// time shows.
TEST_F(TeamZweiStationenTest, LaeuferwahlUeberEinerNeuenZeit)
{
    bewerbOeffnen(2, 1);
    const auto woman = [&](int n) {
        return db()
            .wert("select id_teilnehmer from teilnehmer t,teams m where t.id_team=m.id_team and m.teamname='Adler' "
                  "and t.nr_im_team=?",
                  {n})
            .alsInt();
    };
    const int erste = woman(1), dritte = woman(3);
    waehlen("Heat1Teilnehmer1l", name(erste).mid(1).chopped(1));
    ASSERT_EQ(db().wert("select id_teilnehmer11 from teamaufstellung").alsInt(), erste);
    ASSERT_TRUE(c<Auswahlbox>("Heat1Teilnehmer1l")->eintraege().contains(name(dritte).mid(1).chopped(1)));

    zweiteOeffnen();
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.25}).gespeichert);
    const QString vorher = inhalt();

    waehlen("Heat1Teilnehmer1l", name(dritte).mid(1).chopped(1));
    EXPECT_EQ(meldungen(), QStringList{Titel + "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: für "
                                       + name(erste) + " ist inzwischen 31,25 gespeichert." + Nichts});
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(text("Heat1Teilnehmer1l"), name(erste).mid(1).chopped(1));
    EXPECT_EQ(text("Heat1Zeit1l"), "31,25");
    EXPECT_EQ(c<Auswahlbox>("Heat1Teilnehmer1l")->count(), 1) << "a racer with a result stays";
}

// Every kind of step on pair 1 of the final (racers placed by hand), each on a file of its own, after the second
// station stored a time in pair 3. A step for the racer alone (an outcome, a typed time, a device time) cannot undo
// that time: stored at once, the other station's time kept and shown. A step of the pair or the race ("LöZt", the
// racer choice, the course swap) is refused with that time named, nothing stored, the frame shows the time; the same
// step again stores.
TEST_F(TeamZweiStationenTest, JedeArtVonSchrittNachEinerZeitAnderswo)
{
    const struct Weg {
        const char* name;
        std::function<void()> tun;
        std::function<bool()> gespeichert;
        bool abgelehnt;
    } wege[] = {
        {"Ergebnis", [&] { ergebnisTippen("Heat1Auss1l", "n"); },
         [&] { return zaehlen("select count(*) from teamzeiten where ergcode=1") == 1; }, false},
        {"LöZt", [&] { ergebnisTippen("Heat1Auss2l", "l"); },
         [&] { return zaehlen("select count(*) from teamzeiten where zeit=42") == 0; }, true},
        {"getippte Zeit", [&] { zeitTippen("Heat1Zeit1l", "40,5"); },
         [&] { return zaehlen("select count(*) from teamzeiten where zeit=40.5 and zeit_el=0") == 1; }, false},
        {"Gerätezeit",
         [&] {
             z().UebernahmeModus = "AUTOMATISCH";
             TeamZielSetzen(z(), 0, 1, 1); // red
             f->geraete().anschluss.zeitSpeichern("r", 0, 40.5);
         },
         [&] { return zaehlen("select count(*) from teamzeiten where zeit=40.5 and zeit_el=40.5") == 1; }, false},
        {"Läuferwahl", [&] { waehlen("Heat1Teilnehmer1l", " "); },
         [&] { return zaehlen("select id_teilnehmer11 from teamaufstellung") == 0; }, true},
        {"Bahnwechsel", [&] { QTest::mouseClick(c<QLabel>("Heat1Color"), Qt::LeftButton); },
         [&] { return db().wert("select lauf from teamaufstellung").alsText() == "b"; }, true},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        bewerbOeffnen(2, 1, true);
        z().UebernahmeModus = "AUTOMATISCH";
        // A time left in pair 2, for "LöZt" to take back.
        zeitTippen("Heat1Zeit2l", "42");
        zweiteOeffnen();
        ASSERT_TRUE(
            LaeuferergebnisSpeichern(zweite, {0, 2, 3, Eingabeart::GetippteZeit, ErgHandzeit, 31.25}).gespeichert);
        const QString vorher = inhalt();
        const QString andere = "|" + QString::number(zweite.Rennliste[0].id_teilnehmer2[2]) + "|7|31.25|0|";
        const QString wort = "Das Rennen \"Finale\" wurde inzwischen an anderer Stelle geändert: für "
                             + name(zweite.Rennliste[0].id_teilnehmer2[2]) + " ist inzwischen 31,25 gespeichert."
                             + Nichts;
        ASSERT_EQ(text("Heat1Zeit3r"), "");

        w.tun();
        if (w.abgelehnt) {
            EXPECT_EQ(inhalt(), vorher);
            EXPECT_EQ(meldungen(), QStringList{Titel + wort});
            EXPECT_EQ(text("Heat1Zeit3r"), "31,25");
            w.tun();
        }
        EXPECT_TRUE(w.gespeichert());
        EXPECT_TRUE(inhalt().contains(andere)) << "the other station's time stays";
        EXPECT_EQ(text("Heat1Zeit3r"), "31,25");
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        if (QString(w.name) == "Gerätezeit") {
            EXPECT_FALSE(c("TeamZeitVerworfen")->isVisible());
        }
        f->menuepunkt("DateiSchliessen");
    }
}

// The second station holds the file while this screen stores a typed time: the step waits, gives
// up with the reason, stores nothing, and the box keeps the time and the cursor; Tab again, once the
// file is free, stores it.
TEST_F(TeamZweiStationenTest, BelegteDateiBehaeltDieGetippteZeit)
{
    bewerbOeffnen(2, 6);
    zweiteOeffnen();
    const QString vorher = inhalt();
    {
        Transaktion sperre(*zweite.BewerbVerbindung);
        zeitTippen("Heat1Zeit1l", "40,5");
        const QStringList m = meldungen();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(Titel
                                    + "Die Zeit wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n"
                                      "Die Datei wird gerade von einem anderen Programm benutzt"))
            << m[0].toStdString();
        EXPECT_EQ(text("Heat1Zeit1l"), "40,5");
        EXPECT_TRUE(c("Heat1Zeit1l")->hasFocus());
    }
    EXPECT_EQ(inhalt(), vorher);
    QTest::keyClick(c("Heat1Zeit1l"), Qt::Key_Tab);
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten where zeit=40.5"), 1);
    EXPECT_EQ(text("Heat1Zeit1l"), "40,50");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A box left as it shows (a click into it, Tab) is no step: after the second station's time in the
// same pair, nothing is written and nothing refused.
TEST_F(TeamZweiStationenTest, UnveraenderteBoxIstKeinSchritt)
{
    bewerbOeffnen(2, 6);
    zeitTippen("Heat1Zeit1l", "40,5");
    zweiteOeffnen();
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 2, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.25}).gespeichert);
    const QString vorher = inhalt();
    QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton);
    ASSERT_TRUE(c("Heat1Zeit1l")->hasFocus());
    QTest::keyClick(c("Heat1Zeit1l"), Qt::Key_Tab);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The race chosen again in the picker shows what the second station stored since (a racer taken
// out, a time), and the step then taken on that frame stores without a word.
TEST_F(TeamZweiStationenTest, NeuGezeigtesRennenNimmtDenSchrittAn)
{
    bewerbOeffnen(2, 1, true);
    zweiteOeffnen();
    ASSERT_EQ(LaeuferSetzen(zweite, 0, 2, 1, 0), "");
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 1, 3, Eingabeart::GetippteZeit, ErgHandzeit, 31.25}).gespeichert);
    ASSERT_NE(text("Heat1Teilnehmer1r").trimmed(), "");

    ausListeWaehlen("HeatRennen", "Finale");
    EXPECT_EQ(text("Heat1Teilnehmer1r").trimmed(), "");
    EXPECT_EQ(text("Heat1Zeit3l"), "31,25");
    zeitTippen("Heat1Zeit2l", "40,5");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten where zeit=40.5"), 1);
}

// Both semi-finals on show; the second station stores a time in each. A typed time and a course swap
// in frame 1 are refused, and both frames show what the file holds now, frame 2's time included.
TEST_F(TeamZweiStationenTest, AblehnungZeigtBeideRahmenNeu)
{
    const struct {
        const char* weg;
        std::function<void()> tun;
    } wege[] = {
        {"getippte Zeit", [&] { zeitTippen("Heat1Zeit1l", "30,5"); }},
        {"Bahnwechsel", [&] { QTest::mouseClick(c<QLabel>("Heat1Color"), Qt::LeftButton); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        bewerbOeffnen(4, 6);
        ASSERT_EQ(text("Heat2Rennen"), "1/2 Finale - Rennen 2");
        zweiteOeffnen();
        ASSERT_TRUE(
            LaeuferergebnisSpeichern(zweite, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 31.25}).gespeichert);
        ASSERT_TRUE(
            LaeuferergebnisSpeichern(zweite, {1, 1, 2, Eingabeart::GetippteZeit, ErgHandzeit, 33.33}).gespeichert);
        const QString vorher = inhalt();

        w.tun();
        EXPECT_EQ(meldungen().size(), 1);
        EXPECT_EQ(inhalt(), vorher);
        EXPECT_EQ(text("Heat1Zeit1l"), "31,25");
        EXPECT_EQ(text("Heat2Zeit2l"), "33,33") << "the other frame shows the file too";
        f->menuepunkt("DateiSchliessen");
    }
}

namespace {

// The boxes as the operator sees them: shown for real and closed with Return once up. Then the
// window under the box is active again, as the window system makes it, and has the cursor where
// it had it when the box opened.
class EchteMeldungen {
public:
    EchteMeldungen()
        : m_abfang([this](const Meldungsinhalt& m) {
              texte << m.text;
              QWidget* fenster = QApplication::activeWindow();
              mitReturnSchliessen();
              const Antwort a = MeldungsfensterZeigen(m);
              if (fenster) {
                  fenster->activateWindow();
                  EXPECT_TRUE(QTest::qWaitForWindowActive(fenster));
              }
              return a;
          })
    {
    }
    QStringList texte;

private:
    static void mitReturnSchliessen()
    {
        QTimer::singleShot(10, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
            else
                mitReturnSchliessen();
        });
    }
    Meldungsabfang m_abfang;
};

// The named control with the cursor: a combo's edit field counts as its combo.
QString fokusname()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith("Heat") || w->objectName().startsWith("FrameHeat"))
            return w->objectName();
    return "<keiner>";
}

// Keys to whatever has the cursor, as the operator types them.
void tippenImFokus(const QString& text, Qt::KeyboardModifiers mit = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClicks(w, text, mit);
}
void tasteImFokus(Qt::Key k, Qt::KeyboardModifiers mit = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClick(w, k, mit);
}

} // namespace

// The other station exchanged team 2's racers of pairs 1 and 3 in the final. A step on frame 1 for
// pair 1's right racer as this screen still shows him (an outcome chosen from the list by the mouse
// or by the keys, another racer chosen) is refused with the racer now there named; a device time
// for team 1's racer of pair 1, with the cursor left in that outcome box, is refused too (to the
// notice band) and the frames show the file. Once the box is closed with Return, the keys typed
// next reach no racer: the one who took the place gets nothing, the file stays as it is.
TEST_F(TeamZweiStationenTest, NachAbgelehntemSchrittErreichtKeineTasteDenNachfolger)
{
    const struct Weg {
        const char* name;
        std::function<void()> vorher; // the cursor where the operator left it
        std::function<void()> tun;
        std::function<void()> tasten;
        int boxen; // message boxes the refusal shows
    } wege[] = {
        {"Ergebnis mit der Maus", [] {}, [&] { mitDerMausWaehlen(c<Auswahlbox>("Heat1Auss1r"), "NaS"); },
         [] {
             tippenImFokus("n");
             tasteImFokus(Qt::Key_Return);
         },
         1},
        {"Ergebnis mit den Tasten", [] {},
         [&] {
             auto* auss = c<Auswahlbox>("Heat1Auss1r");
             QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
             QTest::keyClick(auss->lineEdit(), Qt::Key_Down, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([&] { return auss->view()->isVisible(); }, 3000));
             QTest::keyClick(auss->view(), Qt::Key_Down);
             QTest::keyClick(auss->view(), Qt::Key_Return);
         },
         [] {
             tasteImFokus(Qt::Key_A, Qt::ControlModifier);
             tippenImFokus("n");
             tasteImFokus(Qt::Key_Return);
         },
         1},
        {"Läuferwahl mit der Maus", [] {}, [&] { mitDerMausWaehlen(c<Auswahlbox>("Heat1Teilnehmer1r"), " "); },
         [] {
             tippenImFokus(" ");
             tasteImFokus(Qt::Key_Return);
         },
         1},
        {"Gerätezeit", [&] { QTest::mouseClick(c<Auswahlbox>("Heat1Auss1r")->lineEdit(), Qt::LeftButton); },
         [&] {
             z().UebernahmeModus = "AUTOMATISCH";
             TeamZielSetzen(z(), 0, 1, 1);
             f->geraete().anschluss.zeitSpeichern(QString(z().TeamZielRot.gesetzt() ? 'r' : 'b'), 0, 40.5);
             EXPECT_TRUE(text("TeamZeitVerworfenText").contains("Paar 1 steht jetzt"))
                 << text("TeamZeitVerworfenText").toStdString();
         },
         [] {
             tippenImFokus("n");
             tasteImFokus(Qt::Key_Return);
         },
         0},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        bewerbOeffnen(2, 1, true);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        const int vorher1 = laeufer(0, 2, 1), vorher3 = laeufer(0, 2, 3);
        w.vorher();
        zweiteOeffnen();
        zweite.BewerbVerbindung->ausfuehren("update teamaufstellung set id_teilnehmer21=?,id_teilnehmer23=?",
                                            {vorher3, vorher1});
        const QString datei = inhalt();

        EchteMeldungen box;
        w.tun();
        ASSERT_EQ(box.texte.size(), w.boxen) << box.texte.join("/").toStdString();
        if (w.boxen == 1) {
            EXPECT_TRUE(box.texte[0].contains("in Paar 1 steht jetzt für Team \"" + z().Rennliste.at(0).teamname2
                                              + "\" " + name(vorher3)))
                << box.texte[0].toStdString();
        }
        EXPECT_EQ(text("Heat1Teilnehmer1r"), name(vorher3).mid(1).chopped(1));
        EXPECT_EQ(fokusname(), "FrameHeat1") << "no racer's box";

        w.tasten();
        EXPECT_EQ(inhalt(), datei) << "nothing stored for the racer who took the place";
        EXPECT_EQ(box.texte.size(), w.boxen);
        f->menuepunkt("DateiSchliessen");
    }
}
