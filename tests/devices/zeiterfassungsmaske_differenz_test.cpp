// Timing mode "D" through the real main window, a device on a pseudo-terminal and outcomes chosen
// by keyboard: a run winner's row of 0,00 outlives an outcome chosen for his opponent, an out racer
// keeps his code, and a heat's winner is the same whichever side the display shows a racer on.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

class Differenzmodus : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Eight racers, placement races down to place 8, timing mode "D", penalty 0,50, the screen open.
    void oeffnenUndVerbinden(int durchgaenge, const char* anzeige)
    {
        psZeiterfassungOeffnen(
            PSFeldAnlegen(ordner.path(), 8,
                          "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='D', penaltyzeit=0.5",
                          {durchgaenge}),
            QString::fromLatin1(anzeige));
        ASSERT_EQ(z().Moduszeiterfassung, "D");
        heat = z().Heatliste[0];

        algeVerbinden(sim);
    }

    // The ALGE difference line: the red racer was faster, the blue one is charged `sekunden`.
    void differenz(double sekunden, int zeilenDanach)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0001 r   00:00:") + QString::asprintf("%05.2f", sekunden)));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
            return zaehlen("select count(*) from pszeiten") == zeilenDanach;
        })) << zaehlen("select count(*) from pszeiten");
    }

    // Code, official and device time of a racer's row, or nothing.
    std::optional<std::tuple<int, double, double>> zeile(int lauf, int id)
    {
        const Ergebnis r =
            db().lesen("select ergcode,zeit,zeit_el from pszeiten where id_gruppe=? and "
                       "rundederletzten=? and umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?",
                       {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen, lauf, id});
        if (r.leer())
            return std::nullopt;
        return std::make_tuple(r.erste()["ergcode"].alsInt(), r.erste()["zeit"].alsDouble(),
                               r.erste()["zeit_el"].alsDouble());
    }
    int sieger()
    {
        return db()
            .wert("select sieger from psheats where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?",
                  {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen})
            .alsInt();
    }
    // The box of racer `id` in run `lauf` of frame 1: "PSHeat1Auss1l" and the like.
    QString feld(const char* art, int lauf, int id) const
    {
        const bool links = z().Heatliste[0].id_teilnehmer1 == id;
        return QStringLiteral("PSHeat1%1%2").arg(QString::fromLatin1(art)).arg(lauf) + (links ? u'l' : u'r');
    }
    // The racers of the heat by the course they ride in run 1.
    int rot() const { return heat.lauf == u"r" ? heat.id_teilnehmer1 : heat.id_teilnehmer2; }
    int blau() const { return heat.lauf == u"r" ? heat.id_teilnehmer2 : heat.id_teilnehmer1; }

    Geraetesimulator sim;
    HeatEintrag heat;
};

class DifferenzAusfall : public Differenzmodus, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

} // namespace

TEST_P(DifferenzAusfall, LaufsiegerBehaeltSeineNull)
{
    const auto [ausfall, code] = GetParam();
    oeffnenUndVerbinden(1, "b");
    differenz(0.37, 2);
    const int verlierer = blau(), gewinner = rot();
    ASSERT_EQ(zeile(1, verlierer), std::make_tuple(0, 0.37, 0.37));
    ASSERT_EQ(zeile(1, gewinner), std::make_tuple(0, 0.0, 0.0));
    ASSERT_EQ(sieger(), gewinner);

    // The operator puts the run's loser out afterwards, by keyboard.
    waehlen(feld("Auss", 1, verlierer), QString::fromLatin1(ausfall));
    EXPECT_EQ(zeile(1, verlierer), std::make_tuple(code, 0.50, 0.37));
    EXPECT_EQ(zeile(1, gewinner), std::make_tuple(0, 0.0, 0.0)) << "the run winner's row stays";
    EXPECT_EQ(sieger(), gewinner);
    EXPECT_EQ(text(feld("Auss", 1, verlierer)), QString::fromLatin1(ausfall));
    EXPECT_EQ(text(feld("Zeit", 1, verlierer)), "0,50");
    EXPECT_EQ(text(feld("Zeit", 1, gewinner)), "0,00");

    // And the winner's own device row stays through an outcome chosen on his side and taken back.
    waehlen(feld("Auss", 1, verlierer), QStringLiteral(" "));
    EXPECT_EQ(zeile(1, gewinner), std::make_tuple(0, 0.0, 0.0));
    EXPECT_EQ(zeile(1, verlierer), std::make_tuple(0, 0.37, 0.37)) << "his device difference counts again";
    EXPECT_EQ(sieger(), gewinner);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(Ausfall, DifferenzAusfall,
                         ::testing::Values(std::make_tuple("NaS", 1), std::make_tuple("NiZ", 2),
                                           std::make_tuple("Dis", 3)));

class DifferenzAnzeige : public Differenzmodus, public ::testing::WithParamInterface<const char*> {};

TEST_P(DifferenzAnzeige, SiegerUnabhaengigVonDerSeite)
{
    oeffnenUndVerbinden(2, GetParam());
    // Run 1: the blue racer loses by more than the penalty; the file keeps what the device measured.
    differenz(1.69, 2);
    const int verlierer = blau(), gewinner = rot();
    ASSERT_EQ(zeile(1, verlierer), std::make_tuple(0, 1.69, 1.69));

    // Run 2: the winner of run 1 does not finish. Both count the penalty: the racer still in wins,
    // wherever the display shows him.
    waehlen(feld("Auss", 2, gewinner), QStringLiteral("NiZ"));
    EXPECT_EQ(zeile(2, gewinner), std::make_tuple(2, 0.50, 0.0));
    EXPECT_EQ(sieger(), verlierer);

    // A time typed for the racer still in leaves the out racer's code and penalty as they are.
    waehlen(feld("Auss", 2, verlierer), QStringLiteral("Zeit"));
    tippen(feld("Zeit", 2, verlierer), QStringLiteral("0,30"));
    verlassen(QStringLiteral("PSHeatRennen"));
    EXPECT_EQ(zeile(2, gewinner), std::make_tuple(2, 0.50, 0.0));
    EXPECT_EQ(text(feld("Auss", 2, gewinner)), "NiZ");
    EXPECT_EQ(text(feld("Zeit", 2, gewinner)), "0,50");
    EXPECT_EQ(sieger(), verlierer);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(Anzeige, DifferenzAnzeige, ::testing::Values("o", "b", "r"));
