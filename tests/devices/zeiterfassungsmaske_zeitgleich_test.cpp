// A device time that is not stored on either timing screen (a write the file fails, or a step the
// file refuses): the frames show the file at once, so that the operator can type the racer's time
// by "Zeit" right away, whichever way he picks it.
#include "app/listentaktmaske.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "devices/geraeteziel.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/psstationen.h"
#include "tests/timing_team/teamzweistationen.h"
#include "timing_ps/heatliste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using G = Geraetesimulator;

class NichtGespeichert : public TeamZweiStationenTest {
protected:
    // The red racer of the first heat or pair: his row's table, id, start number and boxes.
    struct Roter {
        QString tabelle;
        int id = 0;
        int startnr = 0;
        QString auss, zeit;
    };

    // The screen on a file of its own, connected to an ALGE device in transfer mode `modus`: eight
    // racers of one run (or `durchgaenge`) in timing mode "L", or two teams of four.
    void oeffnen(bool team, const QString& modus, int durchgaenge = 1)
    {
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        if (team) {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(2, 6));
        } else {
            ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(
                PSFeldAnlegen(neuerOrdner(), 8,
                              "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'", {durchgaenge}),
                QStringLiteral("o")));
        }
        ASSERT_NO_FATAL_FAILURE(
            algeVerbinden(sim, modus, team ? QStringLiteral("TeamVerbinden") : QStringLiteral("PSVerbinden")));
        vorne = team ? QStringLiteral("Team") : QStringLiteral("PS");
        // The keys go to the main window, also after a list that popped up in the case before.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    Roter roterErster(bool team) const
    {
        if (!team) {
            const HeatEintrag& h = z().Heatliste.at(0);
            EXPECT_EQ(h.lauf, "r");
            return {QStringLiteral("pszeiten"), h.id_teilnehmer1, h.startnr1.toInt(), QStringLiteral("PSHeat1Auss1l"),
                    QStringLiteral("PSHeat1Zeit1l")};
        }
        const TeamRennen& r = z().Rennliste.at(0);
        const int s = SlotKurs(r.lauf, z().Startreihenfolge, 1, 1) == u'r' ? 1 : 2;
        const QChar seite = s == 1 ? u'l' : u'r';
        return {QStringLiteral("teamzeiten"), SlotLaeufer(r, s, 1), SlotStartnr(r, s, 1).toInt(),
                QStringLiteral("Heat1Auss1") + seite, QStringLiteral("Heat1Zeit1") + seite};
    }

    // ALGE lines: a start number announced on red, a red start, a red finish.
    void ansagen(int startnr) { ASSERT_TRUE(sim.zeileSenden("n" + G::nullgefuellt(startnr, 4))); }
    void rotStarten(int startnr)
    {
        ASSERT_TRUE(sim.zeileSenden(" " + G::nullgefuellt(startnr, 4) + " C0  12:00:00.00 00"));
        ASSERT_TRUE(G::wartenBis([&] { return z().StreckeBelegtRot; }));
    }
    void rotesZiel(int startnr, double sekunden)
    {
        ASSERT_TRUE(
            sim.zeileSenden(" " + G::nullgefuellt(startnr, 4) + QString::asprintf(" RT  00:00:%05.2f", sekunden)));
    }

    QString hinweis() const
    {
        auto* l = c<QLabel>(vorne + QStringLiteral("ZeitVerworfenText"));
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    // The racer's row as "ergcode/zeit/zeit_el", empty without one.
    QString reihe(const Roter& r) const
    {
        return db()
            .wert(
                QStringLiteral("select ergcode||'/'||zeit||'/'||zeit_el from %1 where id_teilnehmer=?").arg(r.tabelle),
                {r.id})
            .alsText();
    }

    // The case ends: no box came, the screen closes by Esc, the device goes.
    void schliessen()
    {
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        QTest::keyClick(f.get(), Qt::Key_Escape);
        abfang.leeren();
        ASSERT_EQ(z().AktiveMaske, "");
        sim.beenden();
    }

    Geraetesimulator sim;
    QString vorne;
};

} // namespace

// A red finish the file fails to write (a trigger of another connection, dropped again once the time
// is given up: the other station wrote), or refuses (the other station swapped the courses while the
// racer was on his way), goes to the notice. At once, without "Gesehen" and without another heat
// picked, "Zeit" in the racer's outcome box (by its letter, from the list, by the mouse) opens his
// time box with the cursor, and the time typed with Tab is his. Automatic mode's title names him as
// passed by until then, and not a moment longer. Both screens, automatic and start-number mode.
TEST_F(NichtGespeichert, ZeitGleichNachDerAufgegebenenGeraetezeit)
{
    enum class Weg { Taste, Liste, Maus };
    const struct {
        const char* name;
        bool team;
        const char* modus;
        Weg weg;
        bool abgelehnt = false;
    } faelle[] = {
        {"PS key", false, "AUTOMATISCH", Weg::Taste},           {"PS list", false, "AUTOMATISCH", Weg::Liste},
        {"PS mouse", false, "AUTOMATISCH", Weg::Maus},          {"PS start number", false, "STARTNR", Weg::Taste},
        {"PS refused", false, "AUTOMATISCH", Weg::Taste, true}, {"team key", true, "AUTOMATISCH", Weg::Taste},
        {"team list", true, "AUTOMATISCH", Weg::Liste},         {"team mouse", true, "AUTOMATISCH", Weg::Maus},
        {"team start number", true, "STARTNR", Weg::Taste},     {"team refused", true, "AUTOMATISCH", Weg::Liste, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const bool automatisch = QString::fromLatin1(fall.modus) == u"AUTOMATISCH";
        ASSERT_NO_FATAL_FAILURE(oeffnen(fall.team, QString::fromLatin1(fall.modus)));
        const Roter r = roterErster(fall.team);
        if (!automatisch)
            ansagen(r.startnr);
        if (fall.abgelehnt) {
            rotStarten(r.startnr);
            if (fall.team) {
                zweiteOeffnen();
                ASSERT_EQ(LaufWechseln(zweite, 0), "");
            } else {
                sql(db().pfad(), {"update psheats set lauf='b' where rundederletzten=8 and umplatz=1 and rennen=1"});
            }
            // An idle check while he is on his way leaves the picture his start found.
            maske()->findChild<Listentakt*>()->takt();
        } else {
            sql(db().pfad(), {QStringLiteral("create trigger nein before insert on %1 when new.id_teilnehmer=%2 "
                                             "begin select raise(abort, 'kaputt'); end")
                                  .arg(r.tabelle)
                                  .arg(r.id)});
        }
        rotesZiel(r.startnr, 30.01);
        ASSERT_TRUE(G::wartenBis([&] { return !hinweis().isEmpty(); }));
        if (!fall.abgelehnt)
            sql(db().pfad(), {QStringLiteral("drop trigger nein")});
        // Automatic mode passes him by, and the title says so until his time is in the file. Refused
        // after the swap, the finish took red's place all the same: it names the racer who rides red
        // there now.
        int gegner = 0;
        if (fall.team) {
            const TeamRennen& e = z().Rennliste.at(0);
            gegner = SlotStartnr(e, SlotKurs(e.lauf, z().Startreihenfolge, 1, 1) == u'r' ? 1 : 2, 1).toInt();
        } else {
            gegner = z().Heatliste.at(0).startnr2.toInt();
        }
        const QString uebergangen = QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 "
                                                   "(rot)")
                                        .arg(fall.abgelehnt ? gegner : r.startnr);
        EXPECT_EQ(f->titel().contains(uebergangen), automatisch) << f->titel().toStdString();

        switch (fall.weg) {
        case Weg::Taste: tippen(r.auss, "z"); break;
        case Weg::Liste: ausListeWaehlen(r.auss, QStringLiteral("Zeit")); break;
        case Weg::Maus: mitDerMausWaehlen(c<Auswahlbox>(r.auss), QStringLiteral("Zeit")); break;
        }
        auto* box = c<QLineEdit>(r.zeit);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, "30,01");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(reihe(r), "7/30.01/0.0");
        EXPECT_EQ(f->titel().contains(QStringLiteral("übergangen")), automatisch && fall.abgelehnt)
            << f->titel().toStdString();
        ASSERT_NO_FATAL_FAILURE(schliessen());
    }
}

// "STARTNR": the red racer of the first heat or pair is announced and started. Meanwhile the other
// station stores his run, or takes him out of his heat or race (another racer in his place). His
// finish is stored nowhere, and the notice says what happened, in the words of a typed step refused
// for the same change: no "no box marked". With two runs, the other station completes run 1 of
// his heat: his finish is no run 2.
TEST_F(NichtGespeichert, StartnummerGrundSagtWasGeschah)
{
    enum class Aenderung { Gespeichert, Ersetzt, LaufKomplett };
    const struct {
        const char* name;
        bool team;
        Aenderung aenderung;
        const char* grund;
    } faelle[] = {
        {"PS stored", false, Aenderung::Gespeichert, "ist inzwischen 24,00 gespeichert"},
        {"PS replaced", false, Aenderung::Ersetzt, "wurde inzwischen geändert: jetzt Neu Nina gegen "},
        {"PS two runs", false, Aenderung::LaufKomplett, "ist im 1. Lauf inzwischen 24,00 gespeichert"},
        {"team stored", true, Aenderung::Gespeichert, "ist inzwischen 24,50 gespeichert"},
        {"team replaced", true, Aenderung::Ersetzt, "in Paar 1 steht jetzt für Team "},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_NO_FATAL_FAILURE(
            oeffnen(fall.team, QStringLiteral("STARTNR"), fall.aenderung == Aenderung::LaufKomplett ? 2 : 1));
        const Roter r = roterErster(fall.team);
        ansagen(r.startnr);
        rotStarten(r.startnr);
        const QString vorher = zeilenText(r.tabelle);
        if (fall.team) {
            zweiteOeffnen();
            const TeamRennen& rennen = zweite.Rennliste.at(0);
            const int s = SlotLaeufer(rennen, 1, 1) == r.id ? 1 : 2;
            if (fall.aenderung == Aenderung::Gespeichert) {
                ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {0, s, 1, Eingabeart::GetippteZeit, ErgHandzeit, 24.5})
                                .gespeichert);
            } else {
                ASSERT_EQ(LaeuferSetzen(zweite, 0, s, 1, SlotLaeufer(rennen, s, 3)), "");
            }
        } else {
            const HeatEintrag h = z().Heatliste.at(0);
            if (fall.aenderung == Aenderung::Ersetzt) {
                sql(db().pfad(), {"insert into teilnehmer (id_gruppe,nachname,vorname,geschlecht,startnr) values "
                                  "(0,'Neu','Nina','W',99)",
                                  QStringLiteral("update psheats set id_teilnehmer1=(select max(id_teilnehmer) from "
                                                 "teilnehmer) where id_teilnehmer1=%1")
                                      .arg(h.id_teilnehmer1)});
            } else {
                ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 24.0), "");
                if (fall.aenderung == Aenderung::LaufKomplett) {
                    ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer2, 25.0), "");
                }
            }
        }
        const QString danach = zeilenText(r.tabelle);
        rotesZiel(r.startnr, 30.01);
        ASSERT_TRUE(G::wartenBis([&] { return !hinweis().isEmpty(); }));
        EXPECT_EQ(zeilenText(r.tabelle), danach) << "nothing stored";
        EXPECT_NE(danach, fall.aenderung == Aenderung::Ersetzt ? QString() : vorher);
        EXPECT_TRUE(hinweis().startsWith(
            QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Startnummer %1, Zeit 30,01: ").arg(r.startnr)))
            << hinweis().toStdString();
        EXPECT_TRUE(hinweis().contains(QString::fromUtf8(fall.grund))) << hinweis().toStdString();
        ASSERT_NO_FATAL_FAILURE(schliessen());
    }
}

// Connected, a time half typed for the first red racer: the timing screen goes, by Esc or by its
// menu item opening it anew. While it goes (the box of closing names what was typed) nothing reacts
// to its controls: an outcome picked for his opponent and a time typed there and left with Tab store
// nothing. A screen opened anew takes the devices: its finish is stored. Both screens.
TEST_F(NichtGespeichert, GehendeMaskeNimmtNichtsMehrAn)
{
    for (const bool team : {false, true})
        for (const bool neu : {false, true}) {
            SCOPED_TRACE(testing::Message() << (team ? "team" : "PS") << (neu ? " opened anew" : " Esc"));
            ASSERT_NO_FATAL_FAILURE(oeffnen(team, UebernahmeAutomatisch));
            const Roter r = roterErster(team);
            const QString gegner = r.auss.chopped(1) + (r.auss.endsWith(u'l') ? u'r' : u'l');
            const QString gegnerZeit = r.zeit.chopped(1) + (r.zeit.endsWith(u'l') ? u'r' : u'l');
            tippen(r.auss, "z");
            QTest::keyClicks(QApplication::focusWidget(), "2");
            int boxen = 0;
            // The box is shown while the screen goes; the operator's hand on its controls then.
            Meldungsabfang waehrend([&](const Meldungsinhalt&) {
                if (++boxen == 1) {
                    c<Auswahlbox>(gegner)->auswahlSetzen(1); // "NaS"
                    auto* box = c<QLineEdit>(gegnerZeit);
                    box->setReadOnly(false);
                    box->setFocus(Qt::MouseFocusReason);
                    QTest::keyClicks(box, "25,00");
                    QTest::keyClick(box, Qt::Key_Tab);
                }
                return Antwort::Ok;
            });
            // Opened anew, the screen connects again by itself; the device answers its query.
            sim.antwortenAuf(QByteArrayLiteral("DTF?\r"), QStringLiteral("DTF12:00:00"));
            if (neu)
                f->menuepunkt("Zeiterfassung");
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(boxen, 1);
            EXPECT_EQ(zaehlen("select count(*) from " + r.tabelle), 0) << "nothing stored";
            if (neu) {
                ASSERT_EQ(z().AktiveMaske, team ? "TeamZeiterfassung" : "PSZeiterfassung");
                ASSERT_TRUE(G::wartenBis([&] { return z().ZeiterfassungOnline; }));
                sim.nichtMehrAntworten();
                rotesZiel(r.startnr, 30.01);
                EXPECT_TRUE(G::wartenBis([&] { return reihe(r) == "0/30.01/30.01"; })) << reihe(r).toStdString();
                QTest::keyClick(f.get(), Qt::Key_Escape);
            }
            ASSERT_EQ(z().AktiveMaske, "");
            abfang.leeren();
            sim.beenden();
        }
}

// "AUTOMATISCH": the first red racer's finish is given up (a failed write), the next red finish is
// stored for the next red racer. The other station then types the passed-by racer's time: once this
// screen reads the file again (a blue finish), the title no longer names him. Both screens.
TEST_F(NichtGespeichert, TitelFolgtDerAnderenStation)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team" : "PS");
        ASSERT_NO_FATAL_FAILURE(oeffnen(team, UebernahmeAutomatisch));
        const Roter r = roterErster(team);
        sql(db().pfad(), {QStringLiteral("create trigger nein before insert on %1 when new.id_teilnehmer=%2 begin "
                                         "select raise(abort, 'kaputt'); end")
                              .arg(r.tabelle)
                              .arg(r.id)});
        rotesZiel(0, 30.01);
        ASSERT_TRUE(G::wartenBis([&] { return !hinweis().isEmpty(); }));
        sql(db().pfad(), {QStringLiteral("drop trigger nein")});
        rotesZiel(0, 30.02);
        ASSERT_TRUE(G::wartenBis([&] { return zaehlen("select count(*) from " + r.tabelle) == 1; }));
        const QString genannt = QStringLiteral("Startnummer %1 (rot)").arg(r.startnr);
        ASSERT_TRUE(f->titel().contains(genannt)) << f->titel().toStdString();

        if (team) {
            zweiteOeffnen();
            const TeamRennen& rennen = zweite.Rennliste.at(0);
            const int s = SlotLaeufer(rennen, 1, 1) == r.id ? 1 : 2;
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(zweite, {0, s, 1, Eingabeart::GetippteZeit, ErgHandzeit, 24.5}).gespeichert);
        } else {
            const HeatEintrag& h = z().Heatliste.at(0);
            ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, r.id, 24.0), "");
        }
        ASSERT_TRUE(sim.zeileSenden(" 0000bRT  00:00:31.00"));
        ASSERT_TRUE(G::wartenBis([&] { return zaehlen("select count(*) from " + r.tabelle) == 3; }));
        EXPECT_FALSE(f->titel().contains(QStringLiteral("übergangen"))) << f->titel().toStdString();
        ASSERT_NO_FATAL_FAILURE(schliessen());
    }
}
