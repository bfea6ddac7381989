// Times typed on the team timing screen beside a second station: a time the file no longer takes as
// typed is refused with what the other station stored, and the cursor goes back into the box of
// the racer it was typed for, its text selected whole, so that what is typed next is his; a file
// that fails keeps the time typed until it can be stored.
#include "tests/timing_team/teamzweistationen.h"

#include <QApplication>
#include <QFile>
#include <functional>

namespace {

// The keys an operator types without looking: to whatever has the cursor.
void blindTippen(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClicks(w, text);
}

void blindTaste(Qt::Key taste)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClick(w, taste);
}

} // namespace

// Both semi-finals on show. The other station stores 24,50 for racer 1 (pair 1, left); this screen,
// not having seen it, types 24,30 for him and leaves the box by Tab (the cursor goes on to the
// opponent's box) or by a click into racer 2's box. Refused; the cursor is back in racer 1's box,
// 24,50 selected whole, and the time typed again, straight or after a click into the box, is
// racer 1's: the opponent and racer 2 get nothing. When the other station put racer 3 in racer 1's
// place, the cursor goes into no racer's box and what is typed next reaches none.
TEST_F(TeamZweiStationenTest, NachDerAblehnungGehtDieZeitAnDenLaeufer)
{
    const struct {
        const char* weg;
        std::function<void()> verlassen;
        std::function<void(const QString&)> nochmal; // the time typed again, and the box left
        bool laeuferBleibt = true;
    } wege[] = {
        {"Tab, Return und tippen", [&] { blindTaste(Qt::Key_Tab); },
         [&](const QString& zeit) {
             blindTaste(Qt::Key_Return);
             blindTippen(zeit);
             blindTaste(Qt::Key_Tab);
         }},
        {"Klick auf Läufer 2, Klick in die Box und tippen",
         [&] { QTest::mouseClick(c("Heat1Zeit2l"), Qt::LeftButton); },
         [&](const QString& zeit) {
             QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton, {}, QPoint(5, 5));
             blindTippen(zeit);
             blindTaste(Qt::Key_Tab);
         }},
        {"Läufer aus dem Rennen", [&] { blindTaste(Qt::Key_Tab); },
         [&](const QString& zeit) {
             blindTippen(zeit);
             blindTaste(Qt::Key_Tab);
         },
         false},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        bewerbOeffnen(4, 6);
        ASSERT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 1");
        const int eins = laeufer(0, 1, 1), gegner = laeufer(0, 2, 1), zwei = laeufer(0, 1, 2);
        zweiteOeffnen();
        QString wort;
        if (w.laeuferBleibt) {
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(zweite, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 24.5}).gespeichert);
            wort = "für " + name(eins) + " ist inzwischen 24,50 gespeichert";
        } else {
            // Racer 3 in his place; racer 1 races no more.
            const int drei = laeufer(0, 1, 3);
            ASSERT_EQ(LaeuferSetzen(zweite, 0, 1, 3, 0), "");
            ASSERT_EQ(LaeuferSetzen(zweite, 0, 1, 1, drei), "");
            wort = "in Paar 1 steht jetzt für Team \"Adler\" " + name(drei)
                   + ", in Paar 3 steht jetzt für Team \"Adler\" kein Läufer";
        }
        const QString vorher = inhalt();
        ASSERT_EQ(text("Heat1Zeit1l"), "") << "this screen has not looked at the file yet";

        auto* box = c<QLineEdit>("Heat1Zeit1l");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "24,30");
        w.verlassen();
        EXPECT_EQ(meldungen(), QStringList{Titel
                                           + "Das Rennen \"1/2 Finale - Rennen 1\" wurde inzwischen an anderer "
                                             "Stelle geändert: "
                                           + wort + "." + Nichts});
        EXPECT_EQ(inhalt(), vorher);
        if (w.laeuferBleibt) {
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), "24,50");
            EXPECT_EQ(box->selectedText(), "24,50");
        } else {
            EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "in no racer's box";
        }

        w.nochmal("25,60");
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        EXPECT_EQ(reihe(gegner), "-");
        EXPECT_EQ(reihe(zwei), "-");
        if (w.laeuferBleibt) {
            EXPECT_EQ(reihe(eins), "7|25.6|0|0") << "the whole time, for racer 1";
            EXPECT_EQ(text("Heat1Zeit1l"), "25,60");
        } else {
            EXPECT_EQ(inhalt(), vorher);
        }
        f->menuepunkt("DateiSchliessen");
    }
}

// The file turns unreadable and refuses writing under the open screen (a stick or a share failing):
// the time typed for racer 2 is not stored, one message says so, and the box keeps it typed and
// selected, not shown as stored. Leaving the box again while the file fails says so again; once the
// file is back, Tab stores it.
TEST_F(TeamZweiStationenTest, DateiFaelltAusUndDieGetippteZeitBleibt)
{
    bewerbOeffnen(2, 6);
    const int zwei = laeufer(0, 1, 2);
    // What the stick gives while it fails: bytes that are no database.
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    const QByteArray inhalt = datei.readAll();
    const auto schreiben = [&](const QByteArray& bytes) {
        ASSERT_TRUE(datei.seek(0));
        ASSERT_EQ(datei.write(bytes), bytes.size());
        ASSERT_TRUE(datei.flush());
    };
    schreiben(QByteArray(inhalt.size(), 'x'));

    auto* box = c<QLineEdit>("Heat1Zeit2l");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "41,50");
    for (int versuch = 1; versuch <= 2; ++versuch) {
        SCOPED_TRACE(versuch);
        blindTaste(Qt::Key_Tab);
        const QStringList m = meldungen();
        ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
        EXPECT_TRUE(m[0].startsWith(Titel + "Die Zeit wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n"))
            << m[0].toStdString();
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), "41,50");
        EXPECT_EQ(box->selectedText(), "41,50");
        EXPECT_TRUE(box->isModified()) << "a time typed, not one stored";
    }

    schreiben(inhalt);
    blindTaste(Qt::Key_Tab);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(reihe(zwei), "7|41.5|0|0");
    EXPECT_EQ(box->text(), "41,50");
    EXPECT_FALSE(box->isModified());
}

// The same failing file under an outcome picked and a racer chosen: one message for the step, not a
// second one from the frames drawn again after it.
TEST_F(TeamZweiStationenTest, DateiFaelltAusEineMeldungJeSchritt)
{
    bewerbOeffnen(2, 1, true);
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    const QByteArray inhalt = datei.readAll();
    ASSERT_TRUE(datei.seek(0));
    ASSERT_EQ(datei.write(QByteArray(inhalt.size(), 'x')), inhalt.size());
    ASSERT_TRUE(datei.flush());

    ergebnisTippen("Heat1Auss1l", "n");
    QStringList m = meldungen();
    ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
    EXPECT_TRUE(m[0].startsWith(Titel + "Das Ergebnis wurde nicht gespeichert")) << m[0].toStdString();

    waehlen("Heat1Teilnehmer1l", " ");
    m = meldungen();
    ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
    EXPECT_TRUE(m[0].startsWith(Titel + "Die Läuferwahl wurde nicht gespeichert")) << m[0].toStdString();
    ASSERT_TRUE(datei.seek(0));
    ASSERT_EQ(datei.write(inhalt), inhalt.size());
}

// Three teams: the final (frame 2) joins once semi-final 1 is decided. A time typed in the final
// while the other station opens semi-final 1 again, which takes its winner out of the final: Tab is
// refused, the list and the frames lose the final, and frame 2 hides. The cursor rests on frame 1,
// in no racer's box, so that what is typed next reaches none.
TEST_F(TeamZweiStationenTest, VerschwundenesRennenLaesstDenCursorAufSichtbaremRahmen)
{
    bewerbOeffnen(3, 6, true, 2);
    ASSERT_EQ(z().AnzahlRennen, 1) << "one semi-final, one team into the final by a bye";
    for (int k = 1; k <= 4; ++k) {
        zeitTippen(QString("Heat1Zeit%1l").arg(k), "20,00");
        zeitTippen(QString("Heat1Zeit%1r").arg(k), "21,00");
    }
    ASSERT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    ASSERT_EQ(z().AnzahlRennen, 2);
    ASSERT_TRUE(c("FrameHeat2")->isVisible());
    zweiteOeffnen();
    const QString vorher = inhalt();

    auto* box = c<QLineEdit>("Heat2Zeit1l");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "30,00");
    // The other station takes semi-final 1's time of pair 1 back: open again, no winner.
    ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 0.0}).gespeichert);
    const QString danach = inhalt();
    ASSERT_NE(danach, vorher);
    blindTaste(Qt::Key_Tab);
    EXPECT_EQ(meldungen().size(), 1);
    EXPECT_EQ(inhalt(), danach);
    EXPECT_EQ(z().AnzahlRennen, 1);
    EXPECT_FALSE(c("FrameHeat2")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c("FrameHeat1"));
    blindTippen("2");
    blindTaste(Qt::Key_Tab);
    EXPECT_EQ(inhalt(), danach) << "nothing typed reached a racer";
}
