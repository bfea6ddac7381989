// "AUTOMATISCH" beside a second station on the same file: the heat that takes the next device time
// is the first open heat of the file as it is, not of the list this screen read before the other
// station's steps made new heats.
#include "app/torvidafenster.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/psstationen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Automatisch : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    void eintragen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(e, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void klicken(const char* knopf) { QTest::mouseClick(c<QPushButton>(knopf), Qt::LeftButton); }
    // A line of the ALGE device, and the wait until a row more is stored or the notice says why not.
    void zeile(const QString& z)
    {
        const int vorher = zaehlen("select count(*) from pszeiten");
        const QString gesagt = hinweis();
        ASSERT_TRUE(sim.zeileSenden(z));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
            return zaehlen("select count(*) from pszeiten") > vorher || hinweis() != gesagt;
        })) << z.toStdString();
    }
    QString hinweis()
    {
        auto* l = c<QLabel>("PSZeitVerworfenText");
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    // The rows of heat (4, umplatz, rennen), "racer:ergcode/zeit" in the order of its two racers.
    QStringList zeilen(int umplatz, int rennen)
    {
        QStringList l;
        for (const Zeile& r :
             db().lesen("select id_teilnehmer||':'||ergcode||'/'||zeit from pszeiten where rundederletzten=4 and "
                        "umplatz=? and rennen=? order by id_teilnehmer=(select id_teilnehmer2 from psheats where "
                        "rundederletzten=4 and umplatz=? and rennen=?)",
                        {umplatz, rennen, umplatz, rennen}))
            l << r[0].alsText();
        return l;
    }
    static QString nr(int startnr) { return Geraetesimulator::nullgefuellt(startnr, 4); }

    Geraetesimulator sim;
};

} // namespace

// Eight racers, one run, placement races: this station decided quarter-finals 3 and 4, so its list
// holds their semi-final and the race for places 5 to 8 they make, and its frames show them. It is
// connected when the other station decides quarter-finals 1 and 2: their races come first in the
// file, the race for places 5 to 8 the first of them. The red and the blue finish are that race's,
// whether they come unannounced, or the racers were started after this station's frames were shown
// again (which decided quarter-finals 1 and 2 there, but did not make their races). The race of
// quarter-finals 3 and 4 stays empty, and no time goes to the notice but a refused one: where a red
// finish before them was read against the file but its commit refused, which put the list back, it
// was that race's red racer's, and the next red finish is the next race's.
TEST_F(Automatisch, ZeitenGehenInDenErstenOffenenHeatDerDatei)
{
    enum class Fall { Ziele, Gestartet, Zurueckgenommen };
    const char* const namen[] = {"finishes only", "started after a redraw", "after a refused commit"};
    for (const Fall fall : {Fall::Ziele, Fall::Gestartet, Fall::Zurueckgenommen}) {
        const int nummer = static_cast<int>(fall);
        SCOPED_TRACE(namen[nummer]);
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 8,
                                             "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', "
                                             "moduszeiterfassung='L', penaltyzeit=0.5",
                                             {}, QStringLiteral("PS%1").arg(nummer)),
                               QStringLiteral("o"));
        for (int n : {3, 4}) {
            eintragen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "20,00");
            eintragen(QStringLiteral("PSHeat%1Zeit1r").arg(n), "21,00");
        }
        ASSERT_EQ(z().AnzahlRennen, 6);
        klicken("PSHeatnachunten");
        klicken("PSHeatnachunten");
        ASSERT_EQ(z().AktuellesRennen, 2);
        const HeatEintrag vf1 = z().Heatliste[0], vf2 = z().Heatliste[1];
        algeVerbinden(sim);
        for (const HeatEintrag& h : {vf1, vf2}) {
            ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 20.00), "");
            ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer2, 21.00), "");
        }
        const Zeile platz5 = db().lesen("select id_teilnehmer1,id_teilnehmer2 from psheats where rundederletzten=4 "
                                        "and umplatz=5 and rennen=1")
                                 .erste();
        const int links = platz5[0].alsInt(), rechts = platz5[1].alsInt();
        ASSERT_GT(links, 0);
        ASSERT_GT(rechts, 0);

        QString vorher;
        if (fall == Fall::Gestartet) {
            for (const char* knopf : {"PSHeatnachoben", "PSHeatnachoben", "PSHeatnachunten", "PSHeatnachunten"})
                klicken(knopf);
            const auto startnr = [&](int id) {
                return db().wert("select startnr from teilnehmer where id_teilnehmer=?", {id}).alsInt();
            };
            ASSERT_TRUE(sim.zeilenSenden(
                {" " + nr(startnr(links)) + " C0  12:00:00.00 00", " " + nr(startnr(rechts)) + " C3  12:00:00.00 00"}));
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().StreckeBelegtRot && z().StreckeBelegtBlau; }));
        } else if (fall == Fall::Zurueckgenommen) {
            // A deferred foreign key fails the commit, after every statement of the step went through.
            db().ausfuehren("pragma foreign_keys=on");
            db().ausfuehren("create table sperrziel (id integer primary key)");
            db().ausfuehren("create table sperrt (id integer references sperrziel(id) deferrable initially deferred)");
            db().ausfuehren("create trigger sperre after insert on pszeiten begin insert into sperrt values (-1); end");
            zeile(QStringLiteral(" 0000 RT  00:00:29.00"));
            vorher = hinweis();
            ASSERT_TRUE(vorher.contains("Zeit 29,00")) << vorher.toStdString();
            db().ausfuehren("drop trigger sperre");
        }
        zeile(QStringLiteral(" 0000 RT  00:00:30.00"));
        zeile(QStringLiteral(" 0000bRT  00:00:31.00"));
        if (fall == Fall::Zurueckgenommen) {
            // The refused finish was tried for the file's red racer of that race, not for the one
            // this station's list had armed before it was read again: it spends him, and names him.
            const int startnr = db().wert("select startnr from teilnehmer where id_teilnehmer=?", {links}).alsInt();
            EXPECT_TRUE(vorher.contains(QStringLiteral("Startnummer %1,").arg(startnr))) << vorher.toStdString();
            EXPECT_EQ(zeilen(5, 1), QStringList{QStringLiteral("%1:0/31.0").arg(rechts)});
            const int naechster =
                db().wert("select id_teilnehmer1 from psheats where rundederletzten=4 and umplatz=5 and rennen=2")
                    .alsInt();
            EXPECT_EQ(zeilen(5, 2), QStringList{QStringLiteral("%1:0/30.0").arg(naechster)});
        } else {
            EXPECT_EQ(zeilen(5, 1),
                      (QStringList{QStringLiteral("%1:0/30.0").arg(links), QStringLiteral("%1:0/31.0").arg(rechts)}));
            EXPECT_EQ(zeilen(5, 2), QStringList{}) << "the race this station made";
        }
        EXPECT_EQ(hinweis(), vorher);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }
}

// The other station holds the file whole (an exclusive lock: not even its change mark can be read)
// while this one connects in "AUTOMATISCH" and pages through the frames: the list chooses as it is,
// nothing ends the program, and once the file is free the finishes land as before.
TEST_F(Automatisch, GesperrteDateiLaesstDieListeWieSieIst)
{
    const QString pfad =
        PSFeldAnlegen(ordner.path(), 8, "durchgaenge=1, ausfahrenbisplatz=2, laufdg1='r', moduszeiterfassung='L'", {});
    psZeiterfassungOeffnen(pfad, QStringLiteral("o"));
    const HeatEintrag vf1 = z().Heatliste[0];
    db().wartezeitSetzen(50); // each read meets the lock: a short wait, not 2 s each
    {
        const auto andere = Verbindung::oeffnen(pfad);
        andere->ausfuehren("begin exclusive");
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
        klicken("PSHeatnachunten");
        klicken("PSHeatnachoben");
        andere->ausfuehren("rollback");
    }
    EXPECT_EQ(meldungen(), QStringList{});
    zeile(QStringLiteral(" 0000 RT  00:00:30.00"));
    zeile(QStringLiteral(" 0000bRT  00:00:31.00"));
    QStringList zeiten;
    for (const Zeile& r : db().lesen("select id_teilnehmer||':'||zeit from pszeiten order by zeit"))
        zeiten << r[0].alsText();
    EXPECT_EQ(zeiten, (QStringList{QStringLiteral("%1:30.0").arg(vf1.id_teilnehmer1),
                                   QStringLiteral("%1:31.0").arg(vf1.id_teilnehmer2)}));
    EXPECT_EQ(hinweis(), "");
}
