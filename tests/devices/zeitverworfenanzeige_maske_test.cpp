// The notice of device times without a place and unreadable lines, on both timing screens: it
// takes a band of its own below the screen's controls, covers none of them at one, two or three
// lines or at many, which scroll, stays inside the window, and "Gesehen" takes it away again by
// keyboard or mouse.
#include "app/maske.h"
#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/onlinezeit.h"
#include "platform/twips.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class Verworfenhinweis : public Maskentest {
protected:
    void psOeffnen()
    {
        psZeiterfassungOeffnen(
            PSFeldAnlegen(ordner.path(), 8, "durchgaenge=2, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'"));
        name = QStringLiteral("PSZeitVerworfen");
    }

    void teamOeffnen()
    {
        const QString pfad = TeamDateiAnlegen(ordner.path());
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=6,anzahlstarter=4,geschlecht5=0");
            TeamsEinfuegen(*v, 4);
        }
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(f->zustand(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
        name = QStringLiteral("TeamZeitVerworfen");
    }

    // A device time the store step refuses (no such start number), and a damaged line.
    void zeitOhnePlatz(int startnr = 99) { f->geraete().anschluss.zeitSpeichern(QStringLiteral("r"), startnr, 25.12); }
    void unlesbareZeile() { f->geraete().usbZeile(false, QStringLiteral(" 0000bRT  00:00:30700")); }

    // Every visible control of the screen the notice overlaps, by name.
    QStringList verdeckt()
    {
        QWidget* hinweis = c<QWidget>(name);
        QWidget* maske = f->aktiveMaske();
        const QRect band(hinweis->mapTo(maske, QPoint(0, 0)), hinweis->size());
        QStringList namen;
        for (QWidget* w : maske->findChildren<QWidget*>()) {
            if (w == hinweis || hinweis->isAncestorOf(w) || !w->isVisibleTo(maske) || w->isWindow())
                continue;
            if (QRect(w->mapTo(maske, QPoint(0, 0)), w->size()).intersects(band))
                namen << w->objectName();
        }
        return namen;
    }

    // The notice in full sight: inside the screen, its area and the window.
    bool imFenster()
    {
        QWidget* hinweis = c<QWidget>(name);
        QWidget* fenster = f.get();
        const QRect imFenster(hinweis->mapTo(fenster, QPoint(0, 0)), hinweis->size());
        QWidget* maske = f->aktiveMaske();
        return fenster->rect().contains(imFenster) && maske->rect().contains(hinweis->geometry())
               && maske->parentWidget()->rect().contains(maske->geometry().intersected(maske->parentWidget()->rect()))
               && QRect(maske->mapTo(fenster, QPoint(0, 0)), maske->parentWidget()->size()).contains(imFenster);
    }

    int zeilen() { return static_cast<int>(c<QLabel>(name + QStringLiteral("Text"))->text().count(u'\n')) + 1; }

    void pruefen()
    {
        const int fensterHoehe = f->height();
        QWidget* hinweis = c<QWidget>(name);
        ASSERT_TRUE(hinweis);
        ASSERT_FALSE(hinweis->isVisible());

        zeitOhnePlatz();
        ASSERT_TRUE(hinweis->isVisible());
        EXPECT_EQ(zeilen(), 1);
        EXPECT_EQ(verdeckt(), QStringList()) << "one line";
        EXPECT_TRUE(imFenster());
        unlesbareZeile();
        EXPECT_EQ(zeilen(), 2);
        EXPECT_EQ(verdeckt(), QStringList()) << "two lines";
        EXPECT_TRUE(imFenster());
        EXPECT_TRUE(
            c<QLabel>(name + QStringLiteral("Text"))->text().endsWith("Zeile nicht lesbar:  0000bRT  00:00:30700"));
        zeitOhnePlatz();
        EXPECT_EQ(zeilen(), 3);
        EXPECT_EQ(verdeckt(), QStringList()) << "three lines";
        EXPECT_TRUE(imFenster());
        // Noise on the line: a run of unreadable lines is counted on one line of its own, below
        // every line before it.
        for (int i = 0; i < 5; ++i)
            unlesbareZeile();
        EXPECT_EQ(zeilen(), 4);
        EXPECT_TRUE(c<QLabel>(name + QStringLiteral("Text"))
                        ->text()
                        .endsWith("Zeile nicht lesbar:  0000bRT  00:00:30700 (5 Zeilen in Folge)"));
        EXPECT_EQ(verdeckt(), QStringList());
        EXPECT_TRUE(imFenster());

        // "Gesehen" by keyboard: Tab reaches it, Space presses it; the band goes and the window
        // is as it was.
        auto* gesehen = c<QPushButton>(name + QStringLiteral("Gesehen"));
        ASSERT_TRUE(gesehen);
        for (int i = 0; i < 200 && QApplication::focusWidget() != gesehen; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.get(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), gesehen);
        QTest::keyClick(gesehen, Qt::Key_Space);
        EXPECT_FALSE(hinweis->isVisible());
        EXPECT_EQ(f->height(), fensterHoehe);
        EXPECT_EQ(f->aktiveMaske()->height(), Twips(Maskenhoehe));

        // And by mouse.
        zeitOhnePlatz();
        ASSERT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(imFenster());
        QTest::mouseClick(gesehen, Qt::LeftButton);
        EXPECT_FALSE(hinweis->isVisible());
        EXPECT_EQ(f->height(), fensterHoehe);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    }

    QString name;
};

} // namespace

TEST_F(Verworfenhinweis, PSZeiterfassungEigenesBand)
{
    ASSERT_NO_FATAL_FAILURE(psOeffnen());
    z().UebernahmeModus = QStringLiteral("STARTNR");
    ASSERT_NO_FATAL_FAILURE(pruefen());
}

TEST_F(Verworfenhinweis, TeamZeiterfassungEigenesBand)
{
    ASSERT_NO_FATAL_FAILURE(teamOeffnen());
    z().UebernahmeModus = QStringLiteral("STARTNR");
    z().AutoRennenRot = 0;
    ASSERT_NO_FATAL_FAILURE(pruefen());
}

// A reason that wraps over several lines: the band grows by the wrapped lines, shows the reason
// whole, and still covers no control and stays inside the window.
TEST_F(Verworfenhinweis, LangerGrundUmbrichtUndDasBandWaechst)
{
    ASSERT_NO_FATAL_FAILURE(psOeffnen());
    z().UebernahmeModus = QStringLiteral("STARTNR");
    zeitOhnePlatz();
    QWidget* hinweis = c<QWidget>(name);
    auto* text = c<QLabel>(name + QStringLiteral("Text"));
    ASSERT_TRUE(hinweis && text && hinweis->isVisible());
    const int eineZeile = hinweis->height();
    c<QPushButton>(name + QStringLiteral("Gesehen"))->click();

    QString grund = QStringLiteral("Der Heat wurde an einer anderen Station geändert;");
    for (int i = 0; i < 8; ++i)
        grund += QStringLiteral(" jetzt fahren HUBERMAIR-LEITNER Anna (%1) und PICHLER-WAGNER Maximilian").arg(i);
    ZeitVerworfenMelden(*f, Geraetezeit{QStringLiteral("r"), 5, 25.12}, grund);
    ASSERT_TRUE(hinweis->isVisible());
    EXPECT_TRUE(text->text().endsWith(grund));
    EXPECT_GE(text->heightForWidth(text->width()), 4 * text->fontMetrics().lineSpacing()) << "wraps";
    EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "the whole reason in sight";
    EXPECT_GT(hinweis->height(), eineZeile + 2 * text->fontMetrics().lineSpacing());
    EXPECT_EQ(verdeckt(), QStringList());
    EXPECT_TRUE(imFenster());
    // Two more below it: the band grows again, all three in sight.
    zeitOhnePlatz();
    unlesbareZeile();
    EXPECT_EQ(zeilen(), 3);
    EXPECT_LE(text->heightForWidth(text->width()), text->height());
    EXPECT_EQ(verdeckt(), QStringList());
    EXPECT_TRUE(imFenster());
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The screen closed while the notice shows gives the window its height back.
TEST_F(Verworfenhinweis, SchliessenGibtDenPlatzZurueck)
{
    ASSERT_NO_FATAL_FAILURE(psOeffnen());
    z().UebernahmeModus = QStringLiteral("STARTNR");
    const int hoehe = f->height();
    zeitOhnePlatz();
    zeitOhnePlatz();
    zeitOhnePlatz();
    ASSERT_GT(f->height(), hoehe);
    QTest::keyClick(f->aktiveMaske(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(z().AktiveMaske, "");
    EXPECT_EQ(f->height(), hoehe);
}

// Ten times without a place, noise after each: every time stays listed, in order; the band is as
// high as a few lines, covers nothing, stays inside the window and scrolls, the newest in sight.
// "Gesehen" takes them all, and the window is as it was.
TEST_F(Verworfenhinweis, VieleZeitenRollenImBand)
{
    ASSERT_NO_FATAL_FAILURE(psOeffnen());
    z().UebernahmeModus = QStringLiteral("STARTNR");
    const int fensterHoehe = f->height();
    QStringList zeiten;
    for (int i = 1; i <= 10; ++i) {
        zeitOhnePlatz(900 + i);
        unlesbareZeile();
        zeiten << QStringLiteral("Startnummer %1,").arg(900 + i);
    }
    QWidget* hinweis = c<QWidget>(name);
    auto* text = c<QLabel>(name + QStringLiteral("Text"));
    auto* liste = c<QScrollArea>(name + QStringLiteral("Liste"));
    ASSERT_TRUE(hinweis && text && liste && hinweis->isVisible());
    QStringList gezeigt;
    for (const QString& zeile : text->text().split(u'\n'))
        if (zeile.startsWith(QStringLiteral("Zeit nicht zugeordnet")))
            gezeigt << zeile.section(u' ', 6, 7);
    EXPECT_EQ(gezeigt, zeiten);

    EXPECT_LT(hinweis->height(), 8 * text->fontMetrics().lineSpacing()) << "a few lines high, not thirteen";
    EXPECT_EQ(verdeckt(), QStringList());
    EXPECT_TRUE(imFenster());
    const QScrollBar* rollbalken = liste->verticalScrollBar();
    EXPECT_TRUE(rollbalken->isVisible());
    EXPECT_GT(rollbalken->maximum(), 0);
    EXPECT_EQ(rollbalken->value(), rollbalken->maximum()) << "the newest in sight";
    EXPECT_LE(text->width(), liste->viewport()->width()) << "no line under the scroll bar";

    QTest::mouseClick(c<QPushButton>(name + QStringLiteral("Gesehen")), Qt::LeftButton);
    EXPECT_FALSE(hinweis->isVisible());
    EXPECT_EQ(f->height(), fensterHoehe);
    QTest::keyClick(f->aktiveMaske(), Qt::Key_Escape);
    EXPECT_EQ(z().AktiveMaske, "");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
