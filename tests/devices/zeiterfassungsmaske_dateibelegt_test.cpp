// A device time that meets the file held by another station (a second connection with the write
// lock) past the connection's wait: through the real main window and a device on a pseudo-terminal,
// it waits, is stored for the racer and run it was measured for once the file is free, and the
// lines behind it wait their turn. Where it cannot be stored, the notice and the COM log show it
// with course, start number and time.
#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/laufordnung.h"
#include "devices/zeitvermerk.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraeteeinblick.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/meldungstexte.h"
#include "tests/hilfe/schreibschutz.h"
#include "timing_team/teamrennanzeige.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString Online = QStringLiteral("Zeiterfassung online (Alge TdC 8000/8001)");

class DateiBelegt : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Eight racers, one run, the first round's heats; connected in transfer mode `modus`, the
    // COM log open unless said. The connection waits for a lock briefly, so that the test does not.
    void psOeffnen(const QString& modus, const QString& name = QStringLiteral("PS"), bool protokoll = true)
    {
        ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(
            PSFeldAnlegen(ordner.path(), 8, "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'",
                          {}, name),
            QStringLiteral("o")));
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, modus));
        ASSERT_EQ(f->titel(), Online);
        if (protokoll)
            f->menuepunkt("COM_Protokoll_anzeigen");
        db().wartezeitSetzen(150);
    }

    // Two teams of four, start numbers given, the team timing screen connected in "AUTOMATISCH".
    void teamOeffnen(const QString& name = QStringLiteral("Team"))
    {
        const QString pfad = TeamDateiAnlegen(ordner.path(), name);
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=6,anzahlstarter=4,geschlecht5=0");
            for (const char* team : {"Adler", "Bären"}) {
                v->ausfuehren("insert into teams (id_gruppe,teamname,teamnr) values (0,?,0)", {team});
                const int id = static_cast<int>(v->letzteId());
                for (int n = 1; n <= 4; ++n)
                    v->ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,"
                                  "nr_im_team) values (0,?,?,'X',?,?,?)",
                                  {id, QString("%1%2").arg(team).arg(n), n % 2 ? "W" : "M", n, n});
            }
        }
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH"), QStringLiteral("TeamVerbinden")));
        db().wartezeitSetzen(150);
    }

    // One case of a table: the device again, a file of its own named after the case, in "AUTOMATISCH",
    // the COM log closed.
    void automatischOeffnen(bool team, const char* fall)
    {
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        const QString datei = QString::fromLatin1(fall).remove(u' ');
        if (team) {
            ASSERT_NO_FATAL_FAILURE(teamOeffnen(datei));
        } else {
            ASSERT_NO_FATAL_FAILURE(psOeffnen(QStringLiteral("AUTOMATISCH"), datei, false));
        }
    }

    // The racers of course `kurs` in the order they ride it: in each heat of the list the racer on it
    // in run 1, or in the first race each pair's racer on it.
    struct Kurslaeufer {
        int id = 0;
        int startnr = 0;
        Laufplatz platz; // his place of the course's running order
    };
    std::vector<Kurslaeufer> aufKurs(bool team, QChar kurs)
    {
        std::vector<Kurslaeufer> l;
        if (team) {
            const TeamRennen& r = z().Rennliste[0];
            for (int k = 1; k <= 4; ++k)
                for (int s = 1; s <= 2; ++s)
                    if (SlotKurs(r.lauf, z().Startreihenfolge, s, k) == kurs)
                        l.push_back({SlotLaeufer(r, s, k), SlotStartnr(r, s, k).toInt(),
                                     Laufplatz{r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen, 1, k, kurs}});
            return l;
        }
        for (const HeatEintrag& h : z().Heatliste) {
            const Laufplatz p{h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, 1, 0, kurs};
            l.push_back((h.lauf == QString(kurs)) ? Kurslaeufer{h.id_teilnehmer1, h.startnr1.toInt(), p}
                                                  : Kurslaeufer{h.id_teilnehmer2, h.startnr2.toInt(), p});
        }
        return l;
    }

    // The other station takes the write lock and keeps it until `freigeben`.
    void halten()
    {
        andere = Verbindung::oeffnen(db().pfad());
        andere->ausfuehren("begin immediate");
    }
    void freigeben()
    {
        andere->ausfuehren("commit");
        andere.reset();
    }

    // ALGE lines: a start number announced on course 'r' or 'b', and a run time.
    void ansagen(const QString& startnr, char kurs)
    {
        ASSERT_TRUE(sim.zeileSenden(
            QStringLiteral("n%1%2").arg(startnr.toInt(), 4, 10, QChar(u'0')).arg(kurs == 'b' ? "b" : "")));
    }
    void laufzeit(const QString& startnr, char kurs, double sekunden)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" %1%2RT  00:00:%3")
                                        .arg(startnr.toInt(), 4, 10, QChar(u'0'))
                                        .arg(QChar(kurs == 'r' ? u' ' : u'b'))
                                        .arg(sekunden, 5, 'f', 2, QChar(u'0'))));
    }

    bool wartet() { return f->titel().startsWith(Online + " – Zeit wartet, bis die Datei frei ist: "); }

    // The rows in the order stored: "racer:run/ergcode/zeit/zeit_el".
    QStringList zeilen(const QString& tabelle = QStringLiteral("pszeiten"))
    {
        const QString lauf = tabelle == u"pszeiten" ? QStringLiteral("durchgang") : QStringLiteral("1");
        QStringList l;
        for (const Zeile& r :
             db().lesen("select id_teilnehmer," + lauf + ",ergcode,zeit,zeit_el from " + tabelle + " order by rowid"))
            l << QStringLiteral("%1:%2/%3/%4/%5")
                     .arg(r[0].alsInt())
                     .arg(r[1].alsInt())
                     .arg(r[2].alsInt())
                     .arg(r[3].alsDouble())
                     .arg(r[4].alsDouble());
        return l;
    }

    // The notice of the timing screen on show.
    QString hinweis() const
    {
        auto* text = c<QLabel>(QStringLiteral("PSZeitVerworfenText"));
        if (!text)
            text = c<QLabel>(QStringLiteral("TeamZeitVerworfenText"));
        return text && text->isVisible() ? text->text() : QString();
    }

    // The stopwatches' counter, which the tries of a waiting time count on, turned by the test.
    std::shared_ptr<std::int64_t> zaehlerStellen()
    {
        auto stand = std::make_shared<std::int64_t>(0);
        f->geraete().uhren.zaehlerstand = [stand] { return *stand; };
        f->geraete().uhren.zaehlerfrequenz = [] { return std::int64_t{1000}; };
        return stand;
    }

    Geraetesimulator sim;
    std::shared_ptr<Verbindung> andere;
};

} // namespace

// Start-number mode: the red finish waits while the other station holds the file; the blue finish
// and the start of the next red racer come meanwhile. Once the file is free the red time is stored
// for the racer it was measured for, with its device time, then the blue one; only then does the
// next racer's start take the red course (before it, the red target would have moved to him), and
// his running time counts from when his start came.
TEST_F(DateiBelegt, ZeitWartetUndKommtVorDenZeilenDahinter)
{
    ASSERT_NO_FATAL_FAILURE(psOeffnen(QStringLiteral("STARTNR")));
    Geraetesteuerung& g = f->geraete();
    const auto stand = zaehlerStellen();
    const HeatEintrag h = z().Heatliste[0];
    const HeatEintrag naechster = z().Heatliste[1];
    ASSERT_EQ(h.lauf, "r");
    ASSERT_EQ(naechster.lauf, "r");
    ansagen(h.startnr1, 'r');
    ansagen(h.startnr2, 'b');
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().LetzteStartnrBlau == h.startnr2.toInt(); }));

    halten();
    laufzeit(h.startnr1, 'r', 25.31);
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return wartet(); })) << f->titel().toStdString();
    EXPECT_EQ(f->titel(), Online
                              + QStringLiteral(" – Zeit wartet, bis die Datei frei ist: Kurs rot, Startnummer %1, "
                                               "Zeit 25,31")
                                    .arg(h.startnr1.toInt()));
    EXPECT_TRUE(z().ZeitAusstehendRot);
    EXPECT_FALSE(z().ZeitAusstehendBlau);
    laufzeit(h.startnr2, 'b', 26.02);
    ASSERT_TRUE(sim.zeileSenden(
        QStringLiteral(" %1 C0  12:00:01.2345 00").arg(naechster.startnr1.toInt(), 4, 10, QChar(u'0'))));
    // Both lines are behind the time, and tries pass while the file is held; the lines wait.
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return Geraeteeinblick::wartendeZeilen(g) == 2; }));
    g.wartendeZeitVersuchen();
    g.wartendeZeitVersuchen();
    *stand += 7000;
    EXPECT_TRUE(wartet());
    EXPECT_EQ(z().LetzteStartnrRot, h.startnr1.toInt()) << "the start behind the time waits";
    EXPECT_TRUE(zeilen().isEmpty());

    freigeben();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen().size() == 2; })) << hinweis().toStdString();
    EXPECT_EQ(zeilen(), QStringList({QStringLiteral("%1:1/0/25.31/25.31").arg(h.id_teilnehmer1),
                                     QStringLiteral("%1:1/0/26.02/26.02").arg(h.id_teilnehmer2)}));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return z().LetzteStartnrRot == naechster.startnr1.toInt(); }));
    EXPECT_TRUE(z().StreckeBelegtRot);
    EXPECT_NEAR(StoppuhrLesen(g.uhren, StoppuhrRot), 7.0, 0.01);
    EXPECT_EQ(f->titel(), Online);
    EXPECT_FALSE(z().ZeitAusstehendRot || z().ZeitAusstehendBlau);
    EXPECT_EQ(hinweis(), "");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_TRUE(f->protokoll()->text().contains(
        QStringLiteral("Datei wieder frei für: Kurs rot, Startnummer %1, Zeit 25,31").arg(h.startnr1.toInt())))
        << f->protokoll()->text().toStdString();
}

// The team screen takes the same road: a red finish waits, the blue one behind it; once the file is
// free both are stored, in order, for the pair's racers on those courses, with their device times.
TEST_F(DateiBelegt, TeamzeitWartetAufDieDatei)
{
    ASSERT_NO_FATAL_FAILURE(teamOeffnen());
    const TeamRennen r = z().Rennliste[0];
    const int rot = r.lauf == u"r" ? r.id_teilnehmer1[0] : r.id_teilnehmer2[0];
    const int blau = r.lauf == u"r" ? r.id_teilnehmer2[0] : r.id_teilnehmer1[0];

    halten();
    laufzeit(QStringLiteral("0"), 'r', 40.5);
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return wartet(); })) << f->titel().toStdString();
    EXPECT_TRUE(z().ZeitAusstehendRot);
    laufzeit(QStringLiteral("0"), 'b', 41.25);
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return Geraeteeinblick::wartendeZeilen(f->geraete()) == 1; }));
    f->geraete().wartendeZeitVersuchen();
    EXPECT_TRUE(zeilen("teamzeiten").isEmpty());

    freigeben();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen("teamzeiten").size() == 2; }));
    EXPECT_EQ(zeilen("teamzeiten"), QStringList({QStringLiteral("%1:1/0/40.5/40.5").arg(rot),
                                                 QStringLiteral("%1:1/0/41.25/41.25").arg(blau)}));
    EXPECT_EQ(f->titel(), Online);
    EXPECT_FALSE(z().ZeitAusstehendRot || z().ZeitAusstehendBlau);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A waiting time that cannot be stored: the file fails otherwise once free, it waits past the
// bound, the devices are disconnected (by the button, or a device lost), or the screen is closed.
// The notice shows it with course, start number, time and why (the operator's disconnect or a
// closing screen, a box, which counts as seen), the COM log has it, and nothing is stored for it
// afterwards.
TEST_F(DateiBelegt, ZeitDieNichtGespeichertWerdenKannStehtImHinweis)
{
    enum class Ausgang { Fehler, ZuLange, Trennen, Kabel, Schliessen };
    const struct {
        Ausgang ausgang;
        const char* name;
        const char* grund; // empty: the file's own words
    } faelle[] = {
        {Ausgang::Fehler, "Datei fehlerhaft", ""},
        {Ausgang::ZuLange, "zu lange belegt",
         "Die Datei wird seit über einer Minute von einem anderen Programm benutzt."},
        {Ausgang::Trennen, "getrennt",
         "Die Datei wurde noch von einem anderen Programm benutzt, als die Geräte getrennt wurden."},
        {Ausgang::Kabel, "Gerät weg",
         "Die Datei wurde noch von einem anderen Programm benutzt, als die Geräte getrennt wurden."},
        {Ausgang::Schliessen, "geschlossen",
         "Die Datei wurde noch von einem anderen Programm benutzt, als die Geräte getrennt wurden."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(psOeffnen(QStringLiteral("AUTOMATISCH"), QString::fromUtf8(fall.name).remove(u' ')));
        const qsizetype logVorher = f->protokoll()->text().size();
        const auto stand = zaehlerStellen();
        const HeatEintrag h = z().Heatliste[0];

        halten();
        laufzeit(h.startnr1, 'r', 25.31);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return wartet(); })) << f->titel().toStdString();
        const QString anfang =
            QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 25,31: ").arg(h.startnr1.toInt());
        QString erwartet = anfang + QString::fromUtf8(fall.grund);
        switch (fall.ausgang) {
        case Ausgang::Fehler:
            andere->ausfuehren("create trigger sperre before insert on pszeiten begin select raise(abort, "
                               "'kaputt'); end");
            freigeben();
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !hinweis().isEmpty(); }));
            ASSERT_TRUE(hinweis().startsWith(anfang)) << hinweis().toStdString();
            erwartet = hinweis();
            EXPECT_GT(erwartet.size(), anfang.size()) << "with the file's reason";
            break;
        case Ausgang::ZuLange:
            // The timer's tries, driven here.
            *stand += 1000 * Geraetesteuerung::HoechstwartezeitS - 1;
            f->geraete().wartendeZeitVersuchen();
            ASSERT_TRUE(wartet()) << "a minute is not over yet";
            *stand += 2;
            f->geraete().wartendeZeitVersuchen();
            break;
        case Ausgang::Trennen:
            klicken("PSVerbinden");
            EXPECT_EQ(MeldungstexteAbholen(abfang),
                      QStringList{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand "
                                  "eintragen:\n\n"
                                  + erwartet});
            break;
        case Ausgang::Kabel:
            sim.beenden();
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !z().ZeiterfassungOnline; }));
            break;
        case Ausgang::Schliessen: {
            QTest::keyClick(f.get(), Qt::Key_Escape);
            ASSERT_EQ(z().AktiveMaske, "");
            EXPECT_EQ(MeldungstexteAbholen(abfang),
                      QStringList{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand "
                                  "eintragen:\n\n"
                                  + erwartet});
            break;
        }
        }
        if (fall.ausgang != Ausgang::Schliessen) {
            EXPECT_EQ(hinweis(), fall.ausgang == Ausgang::Trennen ? QString() : erwartet);
            EXPECT_FALSE(wartet()) << f->titel().toStdString();
        }
        const QString log = f->protokoll()->text().mid(logVorher);
        EXPECT_TRUE(log.contains("nicht zugeordnet: " + erwartet)) << log.toStdString();
        EXPECT_FALSE(z().ZeitAusstehendRot);
        EXPECT_TRUE(abfang.meldungen().empty()) << "no other box, none from a device event: " << letzteMeldung();

        if (andere)
            freigeben();
        f->geraete().wartendeZeitVersuchen();
        EXPECT_TRUE(zeilen().isEmpty()) << "nothing stored afterwards";
        if (!hinweis().isEmpty())
            klicken("PSZeitVerworfenGesehen");
        sim.beenden();
    }
}

// Four finishes meet the file held by the other station, the COM log closed, and are given up at
// once: past the minute (the timer's try, driven here), or as the device is lost. Every one stays
// in the notice, in order, with course, start number and time, also behind noise on the line, and
// no box opens from the device event. The operator's own act lists those he has not seen in one
// box, which counts as seeing them: disconnecting, closing the screen, connected or not, or closing
// the program.
// "Gesehen" takes them away, and closing then says nothing.
TEST_F(DateiBelegt, AufgegebeneZeitenBleibenBisGesehen)
{
    enum class Weg { Minute, Kabel };
    enum class Schluss { Trennen, Esc, Gesehen, Programm };
    const struct {
        const char* name;
        bool team;
        Weg weg;
        Schluss schluss;
    } faelle[] = {
        {"minute then disconnect", false, Weg::Minute, Schluss::Trennen},
        {"minute then Esc", false, Weg::Minute, Schluss::Esc},
        {"device lost then Esc", false, Weg::Kabel, Schluss::Esc},
        {"device lost then seen", false, Weg::Kabel, Schluss::Gesehen},
        {"team device lost then Esc", true, Weg::Kabel, Schluss::Esc},
        {"minute then the program closed", false, Weg::Minute, Schluss::Programm},
    };
    const QString zuLange = QStringLiteral("Die Datei wird seit über einer Minute von einem anderen Programm benutzt.");
    const QString getrennt =
        QStringLiteral("Die Datei wurde noch von einem anderen Programm benutzt, als die Geräte getrennt wurden.");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NO_FATAL_FAILURE(automatischOeffnen(fall.team, fall.name));
        ASSERT_EQ(f->protokoll(), nullptr);
        const QString vorne = fall.team ? QStringLiteral("Team") : QStringLiteral("PS");
        const auto stand = zaehlerStellen();
        const QString rot = fall.team ? QStringLiteral("0") : z().Heatliste[0].startnr1;
        const QString blau = fall.team ? QStringLiteral("0") : z().Heatliste[0].startnr2;
        // Where the line carries no start number, the notice names the racer each time was for: the
        // first pair's, then, once their targets are spent, the second pair's.
        QString genannt[2][2] = {{rot, blau}, {rot, blau}};
        if (fall.team) {
            const TeamRennen& r = z().Rennliste[0];
            for (int k = 1; k <= 2; ++k)
                for (int s = 1; s <= 2; ++s)
                    genannt[k - 1][SlotKurs(r.lauf, z().Startreihenfolge, s, k) == u'r' ? 0 : 1] =
                        SlotStartnr(r, s, k).trimmed();
        }

        halten();
        laufzeit(rot, 'r', 21.01);
        laufzeit(blau, 'b', 22.02);
        laufzeit(rot, 'r', 23.03);
        laufzeit(blau, 'b', 24.04);
        ASSERT_TRUE(Geraetesimulator::wartenBis(
            [&] { return wartet() && Geraeteeinblick::wartendeZeilen(f->geraete()) == 3; }));
        if (fall.weg == Weg::Minute) {
            *stand += 1000 * Geraetesteuerung::HoechstwartezeitS + 1;
            f->geraete().wartendeZeitVersuchen();
        } else {
            sim.beenden();
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !z().ZeiterfassungOnline; }));
        }
        const QString grund = fall.weg == Weg::Minute ? zuLange : getrennt;
        const QString zeile = QStringLiteral("Zeit nicht zugeordnet – Kurs %1, Startnummer %2, Zeit %3: ") + grund;
        const QStringList zeiten{zeile.arg("rot", genannt[0][0], "21,01"), zeile.arg("blau", genannt[0][1], "22,02"),
                                 zeile.arg("rot", genannt[1][0], "23,03"), zeile.arg("blau", genannt[1][1], "24,04")};
        EXPECT_EQ(hinweis(), zeiten.join(u'\n'));
        EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event: " << letzteMeldung();
        EXPECT_FALSE(wartet());

        QString rest; // what the notice keeps once the times are seen
        if (fall.weg == Weg::Minute) {
            // Noise on the line is counted; it pushes no time out.
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(sim.zeileSenden(QStringLiteral("nAB12")));
            rest = QStringLiteral("Zeile nicht lesbar: nAB12 (5 Zeilen in Folge)");
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return hinweis().endsWith(rest); }))
                << hinweis().toStdString();
            EXPECT_EQ(hinweis(), zeiten.join(u'\n') + u'\n' + rest);
        }

        const QString box = QStringLiteral("Zeiten nicht gespeichert|Diese Zeiten wurden nicht gespeichert, bitte "
                                           "von Hand eintragen:\n\n")
                            + zeiten.join(u'\n');
        switch (fall.schluss) {
        case Schluss::Trennen:
            klicken(vorne + "Verbinden");
            EXPECT_EQ(MeldungstexteAbholen(abfang), QStringList{box});
            EXPECT_EQ(hinweis(), rest) << "seen";
            break;
        case Schluss::Gesehen:
            klicken(vorne + "ZeitVerworfenGesehen");
            EXPECT_EQ(hinweis(), "");
            break;
        case Schluss::Esc: break;
        case Schluss::Programm:
            f->close();
            EXPECT_EQ(MeldungstexteAbholen(abfang), QStringList{box});
            break;
        }
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(z().AktiveMaske, "");
        EXPECT_EQ(MeldungstexteAbholen(abfang), fall.schluss == Schluss::Esc ? QStringList{box} : QStringList{});
        freigeben();
        sim.beenden();
    }
}

// "AUTOMATISCH": the file refuses the first red racer's row (a write that fails, not a busy file: the
// time is given up at once). His target is spent: the course's next finish goes to the racer the
// file runs next on red, never to him, also once the file would take his row again and after a
// reconnect reads the list again; the title names him until his time is typed by hand. Parallel
// slalom (the next heat's red racer) and team races (the next pair's red racer). A device that sends
// no start number in this mode (ALGE: 0000): the notice names the racer the time was measured for,
// so that it can be typed for him; the PS case after the team case: the team screen's target left
// in the window's state is no target in the PS file, and names nobody there.
TEST_F(DateiBelegt, NichtGespeicherteZeitGibtDenKursWeiter)
{
    const struct {
        const char* name;
        bool team;
        bool neuVerbinden;
        bool ohneNummer;
    } faelle[] = {{"PS", false, false, false},
                  {"PS neu verbunden", false, true, false},
                  {"Team", true, false, false},
                  {"Team neu verbunden", true, true, false},
                  {"PS ohne Nummer", false, false, true},
                  {"Team ohne Nummer", true, false, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NO_FATAL_FAILURE(automatischOeffnen(fall.team, fall.name));
        const QString tabelle = fall.team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten");
        // The red racer of the first heat or pair, and the one the file runs next on red.
        const std::vector<Kurslaeufer> rot = aufKurs(fall.team, u'r');
        const int erster = rot[0].id, naechster = rot[1].id;
        const QString nrErster = QString::number(rot[0].startnr), nrNaechster = QString::number(rot[1].startnr);
        ASSERT_NE(erster, 0);
        ASSERT_NE(naechster, 0);
        sql(db().pfad(), {QStringLiteral("create trigger nein before insert on %1 when new.id_teilnehmer=%2 begin "
                                         "select raise(abort, 'kaputt'); end")
                              .arg(tabelle)
                              .arg(erster)});

        laufzeit(fall.ohneNummer ? QStringLiteral("0") : nrErster, 'r', 30.01);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !hinweis().isEmpty(); }));
        EXPECT_TRUE(hinweis().startsWith(
            QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 30,01: ").arg(nrErster.toInt())))
            << hinweis().toStdString();
        EXPECT_TRUE(f->titel().contains(QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: "
                                                       "Startnummer %1 (rot)")
                                            .arg(nrErster.toInt())))
            << f->titel().toStdString();
        sql(db().pfad(), {QStringLiteral("drop trigger nein")});
        if (fall.neuVerbinden) {
            const QString knopf = fall.team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden");
            klicken(knopf);
            EXPECT_EQ(MeldungstexteAbholen(abfang).size(), 1) << "the time not stored, listed";
            ASSERT_FALSE(z().ZeiterfassungOnline);
            ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("AUTOMATISCH"), knopf));
        }

        laufzeit(fall.ohneNummer ? QStringLiteral("0") : nrNaechster, 'r', 30.02);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen(tabelle).size() == 1; }))
            << hinweis().toStdString();
        EXPECT_EQ(zeilen(tabelle), QStringList{QStringLiteral("%1:1/0/30.02/30.02").arg(naechster)});
        EXPECT_EQ(zaehlen(QStringLiteral("select count(*) from %1 where id_teilnehmer=%2").arg(tabelle).arg(erster)),
                  0);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        klicken(fall.team ? "TeamZeitVerworfenGesehen" : "PSZeitVerworfenGesehen");
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(z().AktiveMaske, "");
        sim.beenden();
    }
}

// "AUTOMATISCH": three blue finishes in a row are given up, each spending its own racer and naming
// him (notice and title), whether or not the file can be read meanwhile: a file that refuses writes
// and reads (immutable), and a file held by the other station past the minute twice, its reads
// blocked too. Once the file works again, the next blue finish goes to the fourth heat's blue racer,
// never to one whose finish was given up. Parallel slalom and team races.
TEST_F(DateiBelegt, JedeAufgegebeneZeitVerbrauchtIhrenLaeufer)
{
    enum class Weg { Unlesbar, MinuteZweimal };
    const struct {
        const char* name;
        bool team;
        Weg weg;
    } faelle[] = {{"PS unlesbar", false, Weg::Unlesbar},
                  {"PS Minute", false, Weg::MinuteZweimal},
                  {"Team unlesbar", true, Weg::Unlesbar},
                  {"Team Minute", true, Weg::MinuteZweimal}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NO_FATAL_FAILURE(automatischOeffnen(fall.team, fall.name));
        const QString tabelle = fall.team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten");
        const std::vector<Kurslaeufer> blau = aufKurs(fall.team, u'b');
        const std::vector<Kurslaeufer> rot = aufKurs(fall.team, u'r');
        ASSERT_EQ(blau.size(), 4u);
        const auto stand = zaehlerStellen();
        std::optional<Unveraenderlich> fest;
        if (fall.weg == Weg::Unlesbar) {
            fest.emplace(db().pfad());
            if (!fest->gesetzt())
                GTEST_SKIP() << "no immutable flag here";
        } else {
            andere = Verbindung::oeffnen(db().pfad());
            andere->ausfuehren("begin exclusive");
        }
        for (int i = 0; i < 3; ++i) {
            laufzeit(QStringLiteral("0"), 'b', 21 + i);
            if (fall.weg == Weg::MinuteZweimal) {
                ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
                    return f->titel().contains(QStringLiteral(" – Zeit wartet, bis die Datei frei ist: "));
                })) << f->titel().toStdString();
                *stand += 1000 * Geraetesteuerung::HoechstwartezeitS + 1;
                f->geraete().wartendeZeitVersuchen();
            }
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
                return !hinweis().isEmpty() && hinweis().count(u'\n') == i;
            })) << hinweis().toStdString();
        }
        const QStringList zeilen3 = hinweis().split(u'\n');
        ASSERT_EQ(zeilen3.size(), 3) << hinweis().toStdString();
        // The file cannot say who is at each place now: the notice names the place, the title the
        // racer this station's list has there.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(zeilen3[i].startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs blau, Zeit %1,00, für %2: ")
                                                  .arg(21 + i)
                                                  .arg(PlatzText(z(), blau[static_cast<size_t>(i)].platz))))
                << zeilen3[i].toStdString();
            EXPECT_TRUE(
                f->titel().contains(QStringLiteral("Startnummer %1 (blau)").arg(blau[static_cast<size_t>(i)].startnr)))
                << f->titel().toStdString();
        }

        fest.reset();
        if (andere) {
            andere->ausfuehren("commit");
            andere.reset();
        }
        // The file readable again, though nobody wrote: the screen reads its list by itself, and the
        // notice names the racer at each place.
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
            for (const Kurslaeufer& l : {blau[0], blau[1], blau[2]})
                if (!hinweis().contains(QStringLiteral("Startnummer %1,").arg(l.startnr)))
                    return false;
            return true;
        })) << hinweis().toStdString();
        // Red lost nothing: its next finish is the first red racer's, who has not run yet.
        laufzeit(QStringLiteral("0"), 'r', 20);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen(tabelle).size() == 1; }))
            << hinweis().toStdString();
        EXPECT_EQ(zeilen(tabelle), QStringList{QStringLiteral("%1:1/0/20/20").arg(rot[0].id)});
        laufzeit(QStringLiteral("0"), 'b', 24);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen(tabelle).size() == 2; }))
            << hinweis().toStdString();
        EXPECT_TRUE(zeilen(tabelle).contains(QStringLiteral("%1:1/0/24/24").arg(blau[3].id)))
            << zeilen(tabelle).join(u' ').toStdString();
        EXPECT_EQ(db().wert("pragma integrity_check").alsText(), "ok");
        klicken(fall.team ? "TeamZeitVerworfenGesehen" : "PSZeitVerworfenGesehen");
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(z().AktiveMaske, "");
        sim.beenden();
    }
}

// "AUTOMATISCH": the first red racer's row is refused and his time given up. The program goes, by
// "Beenden" (its box lists the time, so it counts as seen) or by a crash (nothing more happens), and
// is started again on the same file: the title still names him as passed by, the notice after a
// crash shows his time again until "Gesehen", and the course's next finish goes to the next red
// racer, not to him. Once his row is in the file (here from the other station), he is a racer like
// any other again. Parallel slalom and team races.
TEST_F(DateiBelegt, NichtGespeicherteZeitUeberlebtDasProgramm)
{
    const struct {
        const char* name;
        bool team;
        bool beenden;
    } faelle[] = {{"PS Absturz", false, false},
                  {"PS Beenden", false, true},
                  {"Team Absturz", true, false},
                  {"Team Beenden", true, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (!f) {
            ASSERT_NO_FATAL_FAILURE(programmStarten());
        }
        ASSERT_NO_FATAL_FAILURE(automatischOeffnen(fall.team, fall.name));
        const QString pfad = db().pfad();
        const QString tabelle = fall.team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten");
        const std::vector<Kurslaeufer> rot = aufKurs(fall.team, u'r');
        const int erster = rot[0].id, naechster = rot[1].id, nrErster = rot[0].startnr;
        sql(pfad, {QStringLiteral("create trigger nein before insert on %1 when new.id_teilnehmer=%2 begin "
                                  "select raise(abort, 'kaputt'); end")
                       .arg(tabelle)
                       .arg(erster)});
        laufzeit(QStringLiteral("0"), 'r', 30.01);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !hinweis().isEmpty(); }));
        const QString gezeigt = hinweis();
        ASSERT_TRUE(gezeigt.startsWith(
            QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 30,01: ").arg(nrErster)))
            << gezeigt.toStdString();
        sql(pfad, {QStringLiteral("drop trigger nein")});

        if (fall.beenden) {
            f->menuepunkt("DateiBeenden");
            EXPECT_EQ(MeldungstexteAbholen(abfang),
                      QStringList{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand "
                                  "eintragen:\n\n"
                                  + gezeigt});
        }
        f.reset();
        ASSERT_NO_FATAL_FAILURE(programmStarten());
        ASSERT_TRUE(oeffnen(pfad));
        f->menuepunkt("Zeiterfassung");
        ASSERT_NO_FATAL_FAILURE(
            algeVerbinden(sim, QStringLiteral("AUTOMATISCH"),
                          fall.team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden")));
        EXPECT_EQ(hinweis(), fall.beenden ? QString() : gezeigt);
        EXPECT_TRUE(f->titel().contains(
            QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 (rot)").arg(nrErster)))
            << f->titel().toStdString();

        laufzeit(QStringLiteral("0"), 'r', 30.02);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen(tabelle).size() == 1; }))
            << hinweis().toStdString();
        EXPECT_EQ(zeilen(tabelle), QStringList{QStringLiteral("%1:1/0/30.02/30.02").arg(naechster)});
        if (!fall.beenden) {
            klicken(fall.team ? "TeamZeitVerworfenGesehen" : "PSZeitVerworfenGesehen");
            EXPECT_EQ(hinweis(), QString());
        }

        // Typed at the other station: his row ends the entry, also in the note.
        if (fall.team) {
            const TeamRennen& r = z().Rennliste[0];
            int team = 0;
            for (int s = 1; s <= 2; ++s)
                if (SlotKurs(r.lauf, z().Startreihenfolge, s, 1) == u'r')
                    team = SlotTeam(r, s);
            sql(pfad, {QStringLiteral("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,"
                                      "id_teilnehmer,ergcode,zeit,zeit_el,punkt) values (%1,%2,%3,%4,%5,%6,7,31,0,0)")
                           .arg(r.id_gruppe)
                           .arg(r.rundederletzten)
                           .arg(r.umplatz)
                           .arg(r.rennen)
                           .arg(team)
                           .arg(erster)});
        } else {
            const HeatEintrag& h = z().Heatliste[0];
            sql(pfad, {QStringLiteral("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,"
                                      "id_teilnehmer,ergcode,zeit,zeit_el) values (%1,%2,%3,%4,1,%5,7,31,0)")
                           .arg(h.id_gruppe)
                           .arg(h.rundederletzten)
                           .arg(h.umplatz)
                           .arg(h.rennen)
                           .arg(erster)});
        }
        laufzeit(QStringLiteral("0"), 'b', 30.03);
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilen(tabelle).size() == 3; }))
            << hinweis().toStdString();
        EXPECT_FALSE(f->titel().contains(QStringLiteral("übergangen"))) << f->titel().toStdString();
        Torvidazustand neu;
        neu.Programmordner = programm;
        ZeitvermerkLesen(neu);
        EXPECT_TRUE(neu.Platzvermerke.empty());
        QTest::keyClick(f.get(), Qt::Key_Escape);
        abfang.leeren();
        f->menuepunkt("DateiSchliessen");
    }
}
