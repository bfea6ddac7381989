// The largest team event, 51 groups of 32 teams of four, has start numbers up to five digits and
// its longest race captions: the race frames show each whole, the racer's start number first.
#include "app/bewerbsschema.h"
#include "bracket/teamauslosung.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_team/laeuferergebnis.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int Gruppen = 51;

class TeamStartnummernTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }

    // Teams of four (woman, man, woman, man) racing in their given order, places raced to 32. The
    // last team's first racer bears a long name.
    void oeffnenUndAuslosen()
    {
        const QString pfad =
            TeamGruppenAnlegen(daten, Gruppen, 32, QStringLiteral("Gruppe %1"), [](int g, int n, int k) {
                return g == Gruppen && n == 32 && k == 1 ? QStringLiteral("Leitner-Obermoser-Hinterberger-Moosbrugger")
                                                         : QString();
            });
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
    }

    // The two frames from the race whose caption is `titel` on; each start number shown is added
    // to `gesehen`.
    void rahmenPruefen(const QString& titel, std::set<QString>& gesehen)
    {
        ausListeWaehlen("HeatRennen", titel);
        for (int r = 1; r <= 2; ++r) {
            SCOPED_TRACE(r);
            const auto* rennen = c<QLabel>(QStringLiteral("Heat%1Rennen").arg(r));
            ASSERT_TRUE(rennen && rennen->isVisible());
            SCOPED_TRACE(rennen->text().toStdString());
            EXPECT_LE(rennen->fontMetrics().horizontalAdvance(rennen->text()), rennen->contentsRect().width());
            EXPECT_LE(rennen->fontMetrics().ascent(), rennen->contentsRect().height());
            for (int k = 1; k <= 4; ++k)
                for (const char s : {'l', 'r'}) {
                    const auto* box = c<Auswahlbox>(QStringLiteral("Heat%1Teilnehmer%2%3").arg(r).arg(k).arg(s));
                    const QLineEdit* e = box->lineEdit();
                    SCOPED_TRACE(e->text().toStdString());
                    const QString nummer = e->text().section(QStringLiteral(" - "), 0, 0);
                    gesehen.insert(nummer);
                    // The start number and its dash whole at the left; a long name is cut at the right.
                    const QFontMetrics fm = e->fontMetrics();
                    EXPECT_LE(fm.horizontalAdvance(nummer + QStringLiteral(" - ")), e->contentsRect().width() - 4);
                    EXPECT_TRUE(fm.horizontalAdvance(e->text()) <= e->contentsRect().width() - 4
                                || e->cursorPosition() == 0)
                        << "scrolled to the end of the name, the start number out of sight";
                }
        }
    }

    QString titel(int i) { return z().Rennliste[static_cast<size_t>(i)].bezeichnung; }
};

} // namespace

TEST_F(TeamStartnummernTest, FuenfstelligeStartnummernUndLaengsteTitelGanzLesbar)
{
    ASSERT_NO_FATAL_FAILURE(oeffnenUndAuslosen());
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    ASSERT_EQ(z().AnzahlRennen, Gruppen * 16) << letzteMeldung();

    // The last group's first round: teams 1601 to 1632, two races at a time.
    const int ersterDerGruppe = z().AnzahlRennen - 16;
    std::set<QString> gesehen;
    for (int i = ersterDerGruppe; i < z().AnzahlRennen; i += 2)
        ASSERT_NO_FATAL_FAILURE(rahmenPruefen(titel(i), gesehen));
    std::set<QString> erwartet;
    for (int team = 1601; team <= 1632; ++team)
        for (int k = 1; k <= 4; ++k)
            erwartet.insert(QString::number(team * 10 + k));
    EXPECT_EQ(gesehen, erwartet);

    // The long name's box entered and left again: its beginning shows once more.
    QLineEdit* lang = nullptr;
    for (int i = ersterDerGruppe; i < z().AnzahlRennen && !lang; i += 2) {
        ausListeWaehlen("HeatRennen", titel(i));
        for (auto* box : maske()->findChildren<Auswahlbox*>())
            if (box->isVisible() && box->currentText().contains(QStringLiteral("Moosbrugger")))
                lang = box->lineEdit();
    }
    ASSERT_TRUE(lang);
    QTest::mouseClick(lang, Qt::LeftButton, {}, {lang->width() - 10, lang->height() / 2});
    ASSERT_TRUE(lang->hasFocus());
    QTest::keyClick(lang, Qt::Key_Tab);
    ASSERT_FALSE(lang->hasFocus());
    EXPECT_EQ(lang->cursorPosition(), 0);

    // Decided, it sends its teams on: the longest captions, "… Rennen 8 um Platz 17", follow.
    f->alleMaskenSchliessen();
    for (int i = ersterDerGruppe; i < ersterDerGruppe + 16; ++i) {
        Speicherergebnis erg;
        for (int k = 1; k <= 4; ++k)
            for (int seite = 1; seite <= 2; ++seite)
                erg = LaeuferergebnisSpeichern(
                    z(), {i, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, seite == 1 ? 40.0 : 41.0});
        ASSERT_TRUE(erg.rennenKomplett) << erg.abgelehnt.toStdString();
    }
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    const QString laengster = QStringLiteral("Gruppe 51:  1/8 Finale - Rennen 8 um Platz 17");
    ASSERT_NO_FATAL_FAILURE(rahmenPruefen(laengster, gesehen));
    EXPECT_EQ(text("Heat1Rennen"), laengster);
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}
