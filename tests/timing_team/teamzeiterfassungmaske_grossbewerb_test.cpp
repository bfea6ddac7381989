// A large team event, 3 groups of 16 teams with places raced to 16: 96 races, more than the timing
// screen once held. Opened through the main window; the races are decided through the store
// step (the screen is not what is tested there), and the timing screen is closed and reopened
// midway and at the end.
#include "app/bewerbsschema.h"
#include "bracket/teamauslosung.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int Gruppen = 3;
constexpr int Rennen = Gruppen * 32; // 8 races in each of the four rounds of a group

class TeamGrossbewerbTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }

    // Teams of four (woman, man, woman, man: the pairs' genders) racing in their given order.
    void oeffnenUndAuslosen()
    {
        const QString pfad = TeamGruppenAnlegen(daten, Gruppen, 16, QStringLiteral("G%1"));
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
    }

    // The first open race of the list decided by the store step, racer by racer, team 1 faster.
    void naechstesEntscheiden()
    {
        const auto& liste = z().Rennliste;
        const auto offen = std::find_if(liste.begin(), liste.begin() + z().AnzahlRennen,
                                        [](const TeamRennen& r) { return !r.erledigt; });
        ASSERT_NE(offen, liste.begin() + z().AnzahlRennen);
        const int i = static_cast<int>(offen - liste.begin());
        Speicherergebnis erg;
        for (int k = 1; k <= 4; ++k)
            for (int seite = 1; seite <= 2; ++seite)
                erg = LaeuferergebnisSpeichern(
                    z(), {i, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, seite == 1 ? 40.0 : 41.0});
        ASSERT_TRUE(erg.rennenKomplett) << erg.abgelehnt.toStdString();
    }

    int listbar() { return zaehlen("select count(*) from teamaufstellung where id_team1>0 and id_team2>0"); }
    QStringList angeboten()
    {
        QStringList l;
        auto* auswahl = c<Auswahlbox>("HeatRennen");
        for (int i = 0; i < auswahl->count(); ++i)
            l << auswahl->itemText(i);
        return l;
    }
    bool alleFinaleAngeboten()
    {
        const QStringList l = angeboten();
        for (int g = 1; g <= Gruppen; ++g)
            if (!l.contains(QStringLiteral("G%1:  Finale").arg(g)))
                return false;
        return true;
    }
};

} // namespace

TEST_F(TeamGrossbewerbTest, JedesRennenUndJedesFinaleNachWiederoeffnen)
{
    ASSERT_NO_FATAL_FAILURE(oeffnenUndAuslosen());
    EXPECT_EQ(z().GesamtzahlHeats, 4 * Rennen);
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    EXPECT_EQ(z().AnzahlRennen, Gruppen * 8);
    f->alleMaskenSchliessen();

    // Every race before the finals round decided while the screen is closed.
    for (int i = 0; i < Gruppen * 24; ++i)
        ASSERT_NO_FATAL_FAILURE(naechstesEntscheiden());
    ASSERT_EQ(listbar(), Rennen);
    meldungen();

    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(z().AnzahlRennen, Rennen);
    EXPECT_EQ(angeboten().size(), Rennen);
    EXPECT_TRUE(alleFinaleAngeboten()) << angeboten().join('\n').toStdString();
    EXPECT_EQ(z().AktuellesRennen, Gruppen * 24) << "the first race still to run";
    EXPECT_EQ(text("HeatAnzahl"), QStringLiteral("Heats gefahren / offen:   %1 / %2").arg(4 * 72).arg(4 * 24));

    // A main final of the first group picked and timed through its boxes; the last race reached.
    ausListeWaehlen("HeatRennen", "G1:  Finale");
    EXPECT_EQ(text("Heat1Rennen"), "G1:  Finale");
    for (int k = 1; k <= 4; ++k)
        for (const char seite : {'l', 'r'}) {
            auto* e = c<QLineEdit>(QStringLiteral("Heat1Zeit%1%2").arg(k).arg(seite));
            QTest::mouseClick(e, Qt::LeftButton);
            ASSERT_TRUE(e->hasFocus()) << k << seite;
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, seite == 'l' ? "40,5" : "41,25");
            QTest::keyClick(e, Qt::Key_Tab);
        }
    EXPECT_GT(db().wert("select sieger from teamaufstellung a,gruppen g where a.id_gruppe=g.id_gruppe and "
                        "g.gruppenname='G1' and rundederletzten=2 and umplatz=1")
                  .alsInt(),
              0);
    ausListeWaehlen("HeatRennen", "G3:  Finale");
    EXPECT_EQ(z().AktuellesRennen, Rennen - 2);
    EXPECT_EQ(text("Heat2Rennen"), "G3:  Finale");
    EXPECT_FALSE(aktiv("Heatnachunten"));
    klicken("Heatnachoben");
    EXPECT_EQ(z().AktuellesRennen, Rennen - 3);

    // The rest decided with the screen closed, then opened again at the end of the day.
    f->alleMaskenSchliessen();
    for (int i = Gruppen * 24 + 1; i < Rennen; ++i)
        ASSERT_NO_FATAL_FAILURE(naechstesEntscheiden());
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    EXPECT_EQ(z().AnzahlRennen, Rennen);
    EXPECT_TRUE(alleFinaleAngeboten());
    EXPECT_EQ(zaehlen("select count(*) from teamaufstellung where sieger>0"), Rennen);
    EXPECT_EQ(text("HeatAnzahl"), QStringLiteral("Heats gefahren / offen:   %1 / 0").arg(4 * Rennen));
    EXPECT_EQ(z().AktuellesRennen, Rennen - 2);
    EXPECT_EQ(text("Heat2Rennen"), "G3:  Finale");
}

// A second station stores a time in the last race of the list while this screen shows it, for the
// racer this screen then types for: the typed time here is refused, and the list read again holds
// every race, the picker offers every one.
TEST_F(TeamGrossbewerbTest, ZweiteStationImLetztenRennen)
{
    ASSERT_NO_FATAL_FAILURE(oeffnenUndAuslosen());
    f->menuepunkt("Zeiterfassung");
    f->alleMaskenSchliessen();
    for (int i = 0; i < Gruppen * 24; ++i)
        ASSERT_NO_FATAL_FAILURE(naechstesEntscheiden());
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AnzahlRennen, Rennen);
    ausListeWaehlen("HeatRennen", "G3:  Finale");
    ASSERT_EQ(text("Heat2Rennen"), "G3:  Finale");

    Torvidazustand zweite = z();
    zweite.BewerbVerbindung = Verbindung::oeffnen(db().pfad());
    zweite.ZeiterfassungAnzeige = {};
    RennlisteLaden(zweite);
    ASSERT_EQ(zweite.Rennliste.at(Rennen - 1).bezeichnung, "G3:  Finale");
    // The racer this station then types for.
    ASSERT_TRUE(
        LaeuferergebnisSpeichern(zweite, {Rennen - 1, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 39.75}).gespeichert);
    meldungen();

    auto* box = c<QLineEdit>("Heat2Zeit1l");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "40,5");
    QTest::keyClick(box, Qt::Key_Tab);
    const QStringList m = meldungen();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Speichern nicht möglich|Das Rennen \"G3:  Finale\" wurde inzwischen an anderer "
                                "Stelle geändert: für "))
        << m[0].toStdString();
    EXPECT_EQ(z().AnzahlRennen, Rennen);
    EXPECT_EQ(angeboten().size(), Rennen);
    EXPECT_TRUE(alleFinaleAngeboten());
    EXPECT_EQ(text("Heat2Rennen"), "G3:  Finale");
    EXPECT_EQ(text("Heat2Zeit1l"), "39,75");

    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "40,5");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(text("Heat2Zeit1l"), "40,50");
}
