// The parallel-slalom timing screen's picture of the race against the file, through a device on a
// pseudo-terminal and the real main window: heats decided off the frames, a running time that is
// nobody's time, and a device time that finds no place.
#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PSRennbild : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // `anzahl` racers of a parallel slalom, timing mode "L", start numbers drawn, the screen open.
    void feldOeffnen(int anzahl, int durchgaenge)
    {
        psZeiterfassungOeffnen(
            PSFeldAnlegen(ordner.path(), anzahl,
                          "durchgaenge=?, ausfahrenbisplatz=2, laufdg1='r', moduszeiterfassung='L', penaltyzeit=0.5",
                          {durchgaenge}),
            QStringLiteral("b"));
    }

    // One ALGE device for both courses, "AUTOMATISCH".
    void verbinden() { algeVerbinden(sim); }

    // A run time of course "r" or "b" without start number; true once its row is there.
    bool laufzeit(char kurs, double sekunden)
    {
        const int vorher = zeilen();
        const QString zeile = QStringLiteral(" 0000%1RT  00:00:%2")
                                  .arg(QChar(kurs == 'r' ? u' ' : u'b'))
                                  .arg(sekunden, 5, 'f', 2, QChar(u'0'));
        if (!sim.zeileSenden(zeile))
            return false;
        return Geraetesimulator::wartenBis([&] { return zeilen() == vorher + 1; });
    }
    int zeilen() { return db().wert("select count(*) from pszeiten").alsInt(); }

    Geraetesimulator sim;
};

} // namespace

// Sixteen racers, two runs: run 1 of all eight heats moves the frames on, so run 2 of the first
// heats is stored off the frames. Each such heat is decided all the same and the times behind it
// find their heats. Blue twice in a row: each course rides its own order, the second blue time is
// the next quarter-final's. A time the file then refuses is shown and logged, not dropped in silence.
TEST_F(PSRennbild, ZweiterLaufAusserhalbDerRahmenUndZeitOhnePlatz)
{
    feldOeffnen(16, 2);
    verbinden();
    ASSERT_EQ(z().AnzahlRennen, 8);
    f->menuepunkt("COM_Protokoll_anzeigen");
    for (int lauf = 1; lauf <= 2; ++lauf)
        for (int heat = 0; heat < 8; ++heat) {
            SCOPED_TRACE(testing::Message() << "Lauf " << lauf << " Heat " << heat);
            ASSERT_TRUE(laufzeit('b', 21.0 + heat / 100.0));
            ASSERT_TRUE(laufzeit('r', 20.0 + heat / 100.0));
        }
    EXPECT_EQ(db().wert("select count(*) from psheats where rundederletzten=16 and sieger=0").alsInt(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(z().Heatliste[static_cast<size_t>(i)].erledigt) << i;
    auto* verworfen = c<QWidget>("PSZeitVerworfen");
    ASSERT_TRUE(verworfen);
    EXPECT_FALSE(verworfen->isVisible());

    // The quarter-finals: blue twice in a row.
    ASSERT_TRUE(laufzeit('b', 22.0));
    ASSERT_TRUE(laufzeit('b', 22.25));
    EXPECT_EQ(db().wert("select rennen from pszeiten where abs(zeit-22.25)<0.001").alsInt(), 2);
    // The file refuses the next one at its commit.
    db().ausfuehren("pragma foreign_keys=on");
    db().ausfuehren("create table sperrziel (id integer primary key)");
    db().ausfuehren("create table sperrt (id integer references sperrziel(id) deferrable initially deferred)");
    db().ausfuehren("create trigger sperre after insert on pszeiten begin insert into sperrt values (-1); end");
    const int vorher = zeilen();
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.50")));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return verworfen->isVisible(); }));
    EXPECT_TRUE(verworfen->parentWidget()->rect().contains(verworfen->geometry())) << "on the screen, not below it";
    EXPECT_EQ(zeilen(), vorher);
    const QString text = c<QLabel>("PSZeitVerworfenText")->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs blau, Startnummer ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(", Zeit 22,50: "))) << text.toStdString();
    db().ausfuehren("drop trigger sperre");
    ASSERT_TRUE(f->protokoll());
    EXPECT_TRUE(f->protokoll()->text().contains(QStringLiteral("nicht zugeordnet: ") + text));
    // The red racer's time still finds him.
    EXPECT_TRUE(laufzeit('r', 21.5));
    EXPECT_TRUE(verworfen->isVisible()) << "shown until the operator has seen it";
    QTest::mouseClick(c<QPushButton>("PSZeitVerworfenGesehen"), Qt::LeftButton);
    EXPECT_FALSE(verworfen->isVisible());
    EXPECT_TRUE(abfang.meldungen().empty());
}

// Finish lines cut before their time field on the wire: stored nowhere, shown in the notice and
// logged "verworfen"; the whole line behind them is taken.
TEST_F(PSRennbild, AbgeschnitteneZielzeileWirdGezeigt)
{
    feldOeffnen(8, 1);
    verbinden();
    f->menuepunkt("COM_Protokoll_anzeigen");
    ASSERT_TRUE(f->protokoll());
    auto* verworfen = c<QWidget>("PSZeitVerworfen");
    auto* text = c<QLabel>("PSZeitVerworfenText");
    ASSERT_TRUE(verworfen && text);

    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bR")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return verworfen->isVisible(); }));
    EXPECT_EQ(text->text(), "Zeile nicht lesbar:  0000bR");
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return text->text().endsWith("(2 Zeilen in Folge)"); }));
    EXPECT_EQ(text->text(), "Zeile nicht lesbar:  0000 (2 Zeilen in Folge)");
    EXPECT_EQ(f->protokoll()->text().count("verworfen: Zeile endet vor der Zeit"), 2)
        << f->protokoll()->text().toStdString();
    EXPECT_EQ(zeilen(), 0);
    EXPECT_TRUE(laufzeit('b', 21.0));
    EXPECT_TRUE(abfang.meldungen().empty());
}

// Both courses run, the tick shows their running times; the runs are called off, and before the
// next tick "NiZ" is chosen for one racer: the other box's running time is not his opponent's time.
TEST_F(PSRennbild, LaufzeitIstKeineGegnerzeit)
{
    feldOeffnen(8, 1);
    f->laufzeitTimer()->stop();
    Geraetesteuerung& g = f->geraete();
    auto stand = std::make_shared<std::int64_t>(0);
    g.uhren.zaehlerstand = [stand] { return *stand; };
    g.uhren.zaehlerfrequenz = [] { return std::int64_t{1'000'000'000}; };
    verbinden();
    ASSERT_FALSE(z().ZielfeldRot.isEmpty());
    ASSERT_FALSE(z().ZielfeldBlau.isEmpty());
    const QString seiteRot = z().ZielfeldRot.right(1), seiteBlau = z().ZielfeldBlau.right(1);
    const QString rot = QStringLiteral("PSHeat1Zeit1") + seiteRot;
    const QString blau = QStringLiteral("PSHeat1Zeit1") + seiteBlau;
    const int idRot = z().ZielRot.teilnehmer, idBlau = z().ZielBlau.teilnehmer;

    StoppuhrStarten(g.uhren, StoppuhrRot);
    StoppuhrStarten(g.uhren, StoppuhrBlau);
    g.streckeBelegtSetzen(QStringLiteral("r"), true);
    g.streckeBelegtSetzen(QStringLiteral("b"), true);
    *stand += 200'000'000;
    g.laufzeitTakt();
    ASSERT_EQ(text(rot), "0,2");
    ASSERT_EQ(text(blau), "0,2");

    // Blue called off and ticked away; red called off, the tick still to come.
    g.streckeBelegtSetzen(QStringLiteral("b"), false);
    z().LaufzeitBlauLoeschen = true;
    g.laufzeitTakt();
    EXPECT_EQ(text(blau), "");
    g.streckeBelegtSetzen(QStringLiteral("r"), false);
    z().LaufzeitRotLoeschen = true;
    ASSERT_EQ(text(rot), "0,2");

    ausListeWaehlen(QStringLiteral("PSHeat1Auss1") + seiteBlau, "NiZ");
    const auto zeile = [&](int id) {
        const Ergebnis r = db().lesen("select ergcode,zeit from pszeiten where id_teilnehmer=?", {id});
        return r.leer() ? std::make_pair(-1, -1.0)
                        : std::make_pair(r.erste()["ergcode"].alsInt(), r.erste()["zeit"].alsDouble());
    };
    EXPECT_EQ(zeile(idBlau), std::make_pair(2, 0.0));
    g.laufzeitTakt();
    EXPECT_EQ(text(rot), "");
    ausListeWaehlen(QStringLiteral("PSHeat1Auss1") + seiteRot, "NiZ");
    EXPECT_EQ(zeile(idRot), std::make_pair(2, 0.0));
    EXPECT_TRUE(abfang.meldungen().empty());
}
