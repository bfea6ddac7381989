// The operator's keys and clicks on both timing screens, each rule one table over both: a click that
// brings the window back into a time box selects the whole time only while the box shows what the
// file holds, and a time half typed stays as typed, the cursor where the click puts it; "1:0" typed
// key by key into the outcome box of a tied heat or race decides it once, with one run or two, with
// a finish held for the decision or without, and nothing of it is undone.
#include "app/torvidafenster.h"
#include "tests/devices/geraetezweistationen.h"
#include "tests/hilfe/fensterzurueck.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

enum class Schirm { PS1, PS2, Team }; // parallel slalom with one or two runs, team event

std::string Name(Schirm s) { return s == Schirm::PS1 ? "PS1" : s == Schirm::PS2 ? "PS2" : "Team"; }

class Tastatur : public GeraeteZweiStationenTest {
protected:
    void SetUp() override
    {
        GeraeteZweiStationenTest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }

    // Eight racers (two runs with PS2) or four teams, racers placed: the four quarter-finals or the
    // two semi-finals on the frames, offline, so that every box takes a typed time.
    void oeffnen(Schirm s)
    {
        schirm = s;
        team = s == Schirm::Team;
        if (team) {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(4, 6, true));
            return;
        }
        pfad = PSFeldAnlegen(
            neuerOrdner(), 8,
            QStringLiteral("durchgaenge=%1, ausfahrenbisplatz=4, laufdg1='r', moduszeiterfassung='L'").arg(laeufe()));
        ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
    }
    int laeufe() const { return schirm == Schirm::PS2 ? 2 : 1; }
    // A box of frame `rahmen`, run or pair `k`, side `s` ('l', 'r'): "Zeit" or "Auss".
    QString feld(const char* art, int rahmen, int k, char s) const
    {
        return QStringLiteral("%1Heat%2%3%4%5").arg(team ? "" : "PS").arg(rahmen).arg(art).arg(k).arg(QChar(s));
    }
    // Run 1 or pair 1 of the first heat or race: the left racer's row as "ergcode|zeit", "-" without.
    QString links(int lauf = 1) const
    {
        const Ergebnis e =
            team ? db().lesen("select ergcode,zeit from teamzeiten where id_teilnehmer=?", {laeufer(0, 1, 1)})
                 : db().lesen("select ergcode,zeit from pszeiten where rundederletzten=8 and rennen=1 and durchgang=? "
                              "and id_teilnehmer=?",
                              {lauf, z().Heatliste.at(0).id_teilnehmer1});
        return e.leer() ? QStringLiteral("-")
                        : QStringLiteral("%1|%2").arg(e.erste()[0].alsInt()).arg(e.erste()[1].alsDouble());
    }

    Schirm schirm = Schirm::PS1;
};

// A time stored, or half of one typed ("27,", not stored): the box holding the window's focus,
// another window active, the window brought back by a click into the box, the focus before the click
// or after it. The whole stored time is selected and the time typed next replaces it; the half typed
// one stays, the cursor after its last digit where the click put it, and "5" typed there completes it.
class KlickZurueck : public Tastatur, public ::testing::WithParamInterface<std::tuple<Schirm, bool>> {};

TEST_P(KlickZurueck, GanzNurWasDieDateiHat)
{
    const auto [s, halb] = GetParam();
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    auto* box = c<QLineEdit>(feld("Zeit", 1, 1, 'l'));
    ASSERT_TRUE(box && box->isEnabled() && !box->isReadOnly());
    ASSERT_NO_FATAL_FAILURE(zeitTippen(box->objectName(), "20,00"));
    ASSERT_EQ(links(), "7|20");
    QTest::qWait(QApplication::doubleClickInterval() + 100);

    const auto gespeichert = [&](double sekunden) { EXPECT_EQ(links(), QStringLiteral("7|%1").arg(sekunden)); };
    if (halb)
        HalbeZeitKlickHoltFensterZurueck(*f, box, gespeichert);
    else
        ZeitboxKlickHoltFensterZurueck(*f, box, gespeichert);
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, KlickZurueck,
                         ::testing::Combine(::testing::Values(Schirm::PS1, Schirm::Team), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, bool>>& i) {
                             return Name(std::get<0>(i.param)) + (std::get<1>(i.param) ? "_Halb" : "_Gespeichert");
                         });

// The first heat or race tied: the parallel slalom's quarter-final 1 at 30,00 both (with two runs
// "Dis" for both in each run), the team's semi-final 1 at 40,00 in every pair; the others won by the
// left racers. With a finish held the device is connected then, and red's next finish waits for the
// decision. "1:0" typed key by key into the left racer's box of the last run or pair 1 decides it:
// the box shows "1:0", the rows hold it, the winner is the left one, no box opens, and the finish
// held finds its place. ":" and "0" spell on and change nothing: typed at once, or once the finish
// held is stored in the next round, where taking the decision back would be refused (the team's
// race is locked by then, its boxes take no key).
enum class Wartend { Nein, Sofort, Gespeichert };

class EinsNull : public Tastatur, public ::testing::WithParamInterface<std::tuple<Schirm, Wartend>> {};

TEST_P(EinsNull, GetipptEntscheidetEinmal)
{
    const auto [s, halten] = GetParam();
    const bool gehalten = halten != Wartend::Nein;
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    const int rahmen = team ? 2 : 4, paare = team ? 4 : laeufe();
    for (int r = 1; r <= rahmen; ++r)
        for (int k = 1; k <= paare; ++k)
            if (r == 1 && s == Schirm::PS2) {
                ASSERT_NO_FATAL_FAILURE(ergebnisTippen(feld("Auss", r, k, 'l'), "d"));
                ASSERT_NO_FATAL_FAILURE(ergebnisTippen(feld("Auss", r, k, 'r'), "d"));
            } else {
                // The first tied, the others won by the left racer.
                const char* zeitLinks = team ? "40,00" : "30,00";
                const char* zeitRechts = r == 1 ? zeitLinks : (team ? "41,00" : "31,00");
                ASSERT_NO_FATAL_FAILURE(zeitTippen(feld("Zeit", r, k, 'l'), zeitLinks));
                ASSERT_NO_FATAL_FAILURE(zeitTippen(feld("Zeit", r, k, 'r'), zeitRechts));
            }
    // 1: the left team or racer won it, 0: still open.
    const QString entschieden =
        team ? "select sieger>0 and sieger=id_team1 from teamaufstellung where rundederletzten=4 and "
               "umplatz=1 and rennen=1"
             : "select sieger>0 and sieger=id_teilnehmer1 from psheats where rundederletzten=8 and "
               "umplatz=1 and rennen=1";
    ASSERT_EQ(zaehlen(entschieden), 0) << "tied";
    const QString tabelle = team ? "teamzeiten" : "pszeiten";
    const int zeilen = zeilenzahl();
    const int lauf = laeufe();
    if (gehalten) {
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH"),
                                              team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden")));
        abfang.leeren();
        ASSERT_NO_FATAL_FAILURE(zielzeit('r', 45));
        ASSERT_TRUE(hinweis().contains(QStringLiteral("Zeit wartet auf ihren Platz – Kurs rot, Zeit 45,00")))
            << hinweis().toStdString();
    }
    abfang.leeren();

    auto* auss = c<Auswahlbox>(feld("Auss", 1, lauf, 'l'));
    ASSERT_TRUE(auss && auss->isEnabled());
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(auss->hasFocus());
    // As the keyboard sends them: to the control with the cursor.
    const QString gefunden = QStringLiteral("select count(*) from %1 where abs(zeit_el-45)<0.001").arg(tabelle);
    for (const char* taste : {"1", ":", "0"}) {
        SCOPED_TRACE(taste);
        QTest::keyClicks(QApplication::focusWidget(), taste);
        EXPECT_EQ(auss->currentText(), "1:0");
        EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
        if (halten == Wartend::Gespeichert && *taste == '1') {
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zaehlen(gefunden) == 1; })) << hinweis().toStdString();
        }
    }
    EXPECT_EQ(links(lauf).section('|', 0, 0), "4");
    EXPECT_EQ(zaehlen(QStringLiteral("select count(*) from %1 where ergcode=4").arg(tabelle)), 2);
    EXPECT_EQ(zaehlen(entschieden), 1);
    if (gehalten) {
        EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return zaehlen(gefunden) == 1; })) << hinweis().toStdString();
        EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit hat ihren Platz gefunden"))) << hinweis().toStdString();
    }
    EXPECT_EQ(zeilenzahl(), zeilen + (gehalten ? 1 : 0)) << "nothing deleted";
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}

std::vector<std::tuple<Schirm, Wartend>> EinsNullZeilen()
{
    std::vector<std::tuple<Schirm, Wartend>> zeilen;
    for (const Schirm s : {Schirm::PS1, Schirm::PS2, Schirm::Team})
        for (const Wartend g : {Wartend::Nein, Wartend::Sofort, Wartend::Gespeichert})
            if (s != Schirm::Team || g != Wartend::Gespeichert)
                zeilen.emplace_back(s, g);
    return zeilen;
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, EinsNull, ::testing::ValuesIn(EinsNullZeilen()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, Wartend>>& i) {
                             const Wartend g = std::get<1>(i.param);
                             return Name(std::get<0>(i.param))
                                    + (g == Wartend::Nein     ? "_Ohne"
                                       : g == Wartend::Sofort ? "_Gehalten"
                                                              : "_GehaltenGespeichert");
                         });

} // namespace
