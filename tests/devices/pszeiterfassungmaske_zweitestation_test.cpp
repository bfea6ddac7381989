// The parallel-slalom timing screen beside a second station on the same file: a heat whose racers
// the other station changed takes no typed time, no outcome and no device time for a racer who is
// no longer in it, and swaps no courses; the operator is told who is in it now and the frame shows
// it. And a device time that locks a heat in another frame greys that frame at once. A result the
// other station stored in a heat this screen shows is never undone by a step from the older picture,
// and leaving a box untouched stores nothing.
#include "app/bewerbsschema.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fremdsperre.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/psstationen.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/laufspeichern.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class ZweiteStation : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // `anzahl` racers, one run unless said, timing mode "L", no placement races, the screen open
    // offline; `name` a file of its own for each case of a table.
    void oeffnen(int anzahl, int durchgaenge = 1, const QString& name = QStringLiteral("PS"))
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), anzahl,
                                             "durchgaenge=?, ausfahrenbisplatz=2, laufdg1='r', "
                                             "moduszeiterfassung='L', penaltyzeit=0.5",
                                             {durchgaenge}, name),
                               QStringLiteral("o"));
    }
    // Frame n's heat decided for its left racer.
    void links(int n)
    {
        tippen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "20,00");
        tippen(QStringLiteral("PSHeat%1Zeit1r").arg(n), "21,00");
        verlassen(QStringLiteral("PSHeatRennen"));
    }
    // What another program instance on the same file does: its own connection, its own commit.
    void andereStation(const QStringList& anweisungen)
    {
        auto andere = Verbindung::oeffnen(db().pfad());
        Transaktion t(*andere);
        for (const QString& a : anweisungen)
            andere->ausfuehren(a);
        t.bestaetigen();
    }
    // The final's slot 2, with semi-final 2 decided for that racer.
    QStringList finaleRechts(int id)
    {
        return {QStringLiteral("update psheats set sieger=%1 where rundederletzten=4 and rennen=2").arg(id),
                QStringLiteral("update psheats set id_teilnehmer2=%1 where rundederletzten=2 and umplatz=1").arg(id)};
    }
    QString geaendert(const QString& rechts)
    {
        return QStringLiteral("Der Heat \"Finale\" wurde inzwischen geändert: jetzt %1 gegen %2. Bitte prüfen und "
                              "noch einmal eingeben.")
            .arg(sieger1, rechts);
    }
    int finalzeilen() { return zaehlen("select count(*) from pszeiten where rundederletzten=2"); }

    // Another program instance on the same file, with the heat list it opens with, takes one store
    // step for racer `id` of the heat captioned `heat`: a typed time, or (`zeit` 0) "LöZt".
    void andereStationSpeichert(const QString& heat, int id, double zeit)
    {
        ASSERT_EQ(PSAndereStationSpeichert(z(), heat, id, zeit), "");
    }
    // A click into a time box (which selects its text), the time typed over it; then Tab.
    void klickenTippen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClicks(e, text);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    // Racer `id`'s row in heat (rundederletzten, rennen): "ergcode/zeit", empty for none.
    QString zeile(int rundederletzten, int rennen, int id)
    {
        return db()
            .wert("select ergcode||'/'||zeit from pszeiten where rundederletzten=? and rennen=? and id_teilnehmer=?",
                  {rundederletzten, rennen, id})
            .alsText();
    }

    // The control with the cursor by its name.
    static QString fokus()
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<keiner>");
    }
    // A device line, and the wait until the screen has dealt with it.
    void geraetezeile(const QString& zeile, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(zeile));
        ASSERT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeile.toStdString();
    }
    // Racer `id`'s row of run `durchgang` in heat (rundederletzten, rennen): "ergcode/zeit/zeit_el".
    QString lauf(int rundederletzten, int rennen, int durchgang, int id)
    {
        return db()
            .wert("select ergcode||'/'||zeit||'/'||zeit_el from pszeiten where rundederletzten=? and rennen=? and "
                  "durchgang=? and id_teilnehmer=?",
                  {rundederletzten, rennen, durchgang, id})
            .alsText();
    }
    // ALGE lines of the one device for both courses ("C0" starts red, "C3" blue).
    static QString nr(const QString& startnr) { return Geraetesimulator::nullgefuellt(startnr.toInt(), 4); }
    static QString ansage(bool rot, const QString& startnr) { return "n" + nr(startnr) + (rot ? " " : "b"); }
    static QString start(bool rot, const QString& startnr)
    {
        return " " + nr(startnr) + (rot ? " C0  " : " C3  ") + "12:00:00.00 00";
    }
    static QString ziel(bool rot, const QString& startnr, const char* zeit)
    {
        return " " + nr(startnr) + (rot ? " " : "b") + "RT  00:00:" + QLatin1String(zeit);
    }
    // The notice of device times without a place.
    QString hinweis()
    {
        auto* l = c<QLabel>("PSZeitVerworfenText");
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    QString geaendertText(const QString& heat, const QString& was)
    {
        return QStringLiteral("Speichern nicht möglich|Der Heat \"%1\" wurde inzwischen an anderer Stelle geändert: "
                              "%2. Bitte prüfen und noch einmal eingeben.")
            .arg(heat, was);
    }

    Geraetesimulator sim;
    QString sieger1;
};

} // namespace

TEST_F(ZweiteStation, GeaendertesHeatNimmtNichtsFuerDenAltenLaeufer)
{
    oeffnen(4);
    ASSERT_EQ(z().AnzahlRennen, 2);
    const HeatEintrag halbfinale2 = z().Heatliste[1];
    sieger1 = z().Heatliste[0].name1;
    links(1);
    links(2);
    ASSERT_EQ(z().AnzahlRennen, 3) << "the final joined the list";
    ASSERT_EQ(text("PSHeat3Rennen"), "Finale");
    ASSERT_EQ(text("PSHeat3Teilnehmerr"), halbfinale2.name1);

    // The other station decides semi-final 2 for its right racer: this screen still shows the left.
    andereStation(finaleRechts(halbfinale2.id_teilnehmer2));
    abfang.leeren();
    tippen("PSHeat3Zeit1r", "22,00");
    verlassen("PSHeat3Zeit1l");
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|" + geaendert(halbfinale2.name2)});
    EXPECT_EQ(finalzeilen(), 0);
    EXPECT_EQ(text("PSHeat3Teilnehmerr"), halbfinale2.name2) << "the frame shows the heat as the file holds it";
    EXPECT_EQ(text("PSHeat3Zeit1r"), "");
    EXPECT_EQ(z().Heatliste[2].id_teilnehmer2, halbfinale2.id_teilnehmer2);

    // And back while the cursor waits in the outcome box: the outcome chosen for the racer the
    // frame shows is refused the same way.
    verlassen("PSHeat3Auss1r");
    andereStation(finaleRechts(halbfinale2.id_teilnehmer1));
    tippen("PSHeat3Auss1r", "d");
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|" + geaendert(halbfinale2.name1)});
    EXPECT_EQ(finalzeilen(), 0);
    EXPECT_EQ(text("PSHeat3Teilnehmerr"), halbfinale2.name1);
    EXPECT_EQ(text("PSHeat3Auss1r"), "Zeit");

    // A device time for the blue course, whose racer started while the frame still gave it the racer
    // of semi-final 2's right side: kept aside with the reason, and the frame shows who is in the
    // heat now. The line took the final's blue place all the same: it is kept for the racer the file
    // has there now, who is passed by, and no later line takes that place.
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    ASSERT_EQ(z().ZielBlau.teilnehmer, halbfinale2.id_teilnehmer1);
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000 C3  12:00:00.00 00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().StreckeBelegtBlau; }));
    andereStation(finaleRechts(halbfinale2.id_teilnehmer2));
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.50")));
    auto* verworfen = c<QWidget>("PSZeitVerworfen");
    ASSERT_TRUE(verworfen);
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return verworfen->isVisible(); }));
    EXPECT_EQ(c<QLabel>("PSZeitVerworfenText")->text(),
              QStringLiteral("Zeit nicht zugeordnet – Kurs blau, Startnummer %1, Zeit 22,50: ")
                      .arg(halbfinale2.startnr2.trimmed())
                  + geaendert(halbfinale2.name2));
    EXPECT_EQ(finalzeilen(), 0);
    EXPECT_EQ(text("PSHeat3Teilnehmerr"), halbfinale2.name2);
    EXPECT_EQ(z().ZielBlau.teilnehmer, 0) << "no blue place is left";
    EXPECT_TRUE(f->titel().contains(QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 "
                                                   "(blau)")
                                        .arg(halbfinale2.startnr2.trimmed())))
        << f->titel().toStdString();
    EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event";

    // The next blue line takes no place of the final's.
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.60")));
    EXPECT_TRUE(Geraetesimulator::wartenBis(
        [&] { return c<QLabel>("PSZeitVerworfenText")->text().contains(QStringLiteral("Zeit 22,60")); }));
    EXPECT_EQ(finalzeilen(), 0);
}

// The course swap of the final, which this screen still shows with semi-final 2's left racer: refused
// as a typed time is, the file untouched and the frame showing the heat and its course as stored.
// Then the swap of the heat as it is now is stored.
TEST_F(ZweiteStation, GeaendertesHeatTauschtKeineKurse)
{
    oeffnen(4);
    const HeatEintrag halbfinale2 = z().Heatliste[1];
    sieger1 = z().Heatliste[0].name1;
    links(1);
    links(2);
    ASSERT_EQ(text("PSHeat3Rennen"), "Finale");
    auto* bild = c<QLabel>("PSHeat3Color");
    ASSERT_TRUE(bild->isVisible());
    const auto linksFarbe = [&] { return c<QFrame>("FramePSHeat3Teilnehmeral")->palette().color(QPalette::Window); };
    const auto lauf = [&] { return db().wert("select lauf from psheats where rundederletzten=2").alsText(); };
    ASSERT_EQ(lauf(), "r");
    ASSERT_EQ(linksFarbe(), QColor(255, 0, 0));

    andereStation(finaleRechts(halbfinale2.id_teilnehmer2));
    const QString vorher = zeilenText("psheats");
    abfang.leeren();
    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|" + geaendert(halbfinale2.name2)});
    EXPECT_EQ(zeilenText("psheats"), vorher);
    EXPECT_EQ(text("PSHeat3Teilnehmerr"), halbfinale2.name2);
    EXPECT_EQ(z().Heatliste[2].lauf, "r");
    EXPECT_EQ(linksFarbe(), QColor(255, 0, 0)) << "the course the file holds";

    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(lauf(), "b");
    EXPECT_EQ(linksFarbe(), QColor(0, 0, 255));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Eight racers: the quarter-finals decided, the frames moved on until frame 1 shows quarter-final 2
// and frame 4 semi-final 1. The device time of quarter-final 2's winner in the semi-final greys
// frame 1 at once.
TEST_F(ZweiteStation, GeraetezeitSperrtHeatInAnderemRahmen)
{
    oeffnen(8);
    ASSERT_EQ(z().AnzahlRennen, 4);
    for (int n = 1; n <= 4; ++n)
        links(n);
    ASSERT_EQ(z().AnzahlRennen, 6);
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    ASSERT_EQ(z().AktuellesRennen, 1);
    ASSERT_EQ(text("PSHeat4Rennen"), "1/2 Finale  –  Rennen 1");
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    EXPECT_TRUE(aktiv("PSHeat1Zeit1l"));
    EXPECT_TRUE(aktiv("PSHeat1Auss1l"));
    ASSERT_EQ(z().ZielBlau.heat, 4);
    ASSERT_EQ(z().ZielBlau.teilnehmer, z().Heatliste[1].id_teilnehmer1);

    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:30.00")));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] {
        return zaehlen("select count(*) from pszeiten where "
                       "rundederletzten=4")
               == 1;
    }));
    EXPECT_FALSE(aktiv("PSHeat1Zeit1l")) << "quarter-final 2 is locked now";
    EXPECT_FALSE(aktiv("PSHeat1Auss1l"));
    EXPECT_FALSE(aktiv("PSHeat1Auss1r"));
}

// Eight racers, one run, mode "L": semi-final 1 in frame 3, semi-final 2 in frame 4. This station
// has stored 25,60 for the left racer of semi-final 1, and the cursor waits in the right racer's
// empty box. The other station stores 25,40 for him (he wins and goes into the final) and 24,00 in
// semi-final 2. Leaving the untouched box stores nothing and says nothing; a correction for the
// left racer from the older picture is his own step: stored, and the right racer keeps his time and
// his win. Then the other station corrects the left racer: the time this station typed for him
// from the picture before is refused, naming it, every frame shows the file and the cursor waits
// in his box; typed again the time stores.
TEST_F(ZweiteStation, ZeitDerAnderenStationBleibt)
{
    oeffnen(8);
    for (int n = 1; n <= 4; ++n)
        links(n);
    ASSERT_EQ(z().AnzahlRennen, 6);
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("PSHeat3Rennen"), "1/2 Finale  –  Rennen 1");
    ASSERT_EQ(text("PSHeat4Rennen"), "1/2 Finale  –  Rennen 2");
    const HeatEintrag halbfinale1 = z().Heatliste[4];
    const int l = halbfinale1.id_teilnehmer1, r = halbfinale1.id_teilnehmer2;
    const int halbfinale2links = z().Heatliste[5].id_teilnehmer1;

    klickenTippen("PSHeat3Zeit1l", "25,60");
    tab();
    ASSERT_EQ(zeile(4, 1, l), "7/25.6");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat3Zeit1r");
    andereStationSpeichert("1/2 Finale  –  Rennen 1", r, 25.40);
    andereStationSpeichert("1/2 Finale  –  Rennen 2", halbfinale2links, 24.00);
    ASSERT_EQ(zaehlen("select sieger from psheats where rundederletzten=4 and rennen=1"), r);
    ASSERT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=2"), r);
    abfang.leeren();

    // The untouched box left with Tab.
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(4, 1, r), "7/25.4");
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=4 and rennen=1"), r);

    // A correction for the left racer, from the picture without the right racer's time.
    klickenTippen("PSHeat3Zeit1l", "25,50");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(4, 1, l), "7/25.5");
    EXPECT_EQ(zeile(4, 1, r), "7/25.4");
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=4 and rennen=1"), r);
    EXPECT_EQ(text("PSHeat3Zeit1r"), "25,40");
    EXPECT_EQ(text("PSHeat4Zeit1l"), "24,00") << "every frame shows the file";

    // The other station's correction of the left racer: this station's, typed before it, is refused.
    klickenTippen("PSHeat3Zeit1l", "25,45");
    andereStationSpeichert("1/2 Finale  –  Rennen 1", l, 25.55);
    tab();
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Der Heat \"1/2 Finale  –  Rennen 1\" wurde "
                                       "inzwischen an anderer Stelle geändert: für "
                                       + halbfinale1.name1
                                       + " ist inzwischen 25,55 gespeichert. Bitte prüfen und noch einmal eingeben."});
    EXPECT_EQ(zeile(4, 1, l), "7/25.55");
    EXPECT_EQ(text("PSHeat3Zeit1l"), "25,55");
    // The cursor is back in the left racer's box, what it shows selected: typed again, it is his.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "PSHeat3Zeit1l");
    EXPECT_EQ(c<QLineEdit>("PSHeat3Zeit1l")->selectedText(), "25,55");

    QTest::keyClicks(QApplication::focusWidget(), "25,45");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(4, 1, l), "7/25.45");
    EXPECT_EQ(zeile(4, 1, r), "7/25.4");
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=4 and rennen=1"), r);
    EXPECT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=2"), r);
}

// Eight racers, the quarter-finals decided, the frames moved on so that quarter-final 1 is off
// them. The other station deletes both rows of quarter-final 1: it is open again, and semi-final 1
// lost its racer. This station's outcome in semi-final 1 is refused; its list then holds
// quarter-final 1 as open, so the device road's target is there, and the next finish goes there.
TEST_F(ZweiteStation, NachAblehnungFolgtDieListeDerDatei)
{
    oeffnen(8);
    for (int n = 1; n <= 4; ++n)
        links(n);
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("PSHeat3Rennen"), "1/2 Finale  –  Rennen 1");
    const HeatEintrag viertelfinale1 = z().Heatliste[0];
    ASSERT_TRUE(viertelfinale1.erledigt);
    andereStationSpeichert("1/4 Finale  –  Rennen 1", viertelfinale1.id_teilnehmer1, 0);
    andereStationSpeichert("1/4 Finale  –  Rennen 1", viertelfinale1.id_teilnehmer2, 0);
    ASSERT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=4 and rennen=1"), -1);
    abfang.leeren();

    tippen("PSHeat3Auss1r", "n");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Der Heat \"1/2 Finale  –  Rennen 1\" wurde inzwischen "
                                                      "geändert: jetzt (noch offen) gegen"))
        << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten where rundederletzten=4"), 0);
    ASSERT_EQ(z().AnzahlRennen, 5) << "semi-final 1 left the list";
    EXPECT_FALSE(z().Heatliste[0].erledigt) << "quarter-final 1 as the file holds it";
    ASSERT_NE(z().AktuellesRennen, 0);

    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    EXPECT_EQ(z().ZielBlau.heat, 0);
    EXPECT_EQ(z().ZielBlau.teilnehmer, viertelfinale1.id_teilnehmer2);
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:30.00")));
    EXPECT_TRUE(Geraetesimulator::wartenBis([&] { return !zeile(8, 1, viertelfinale1.id_teilnehmer2).isEmpty(); }));
    EXPECT_EQ(zeile(8, 1, viertelfinale1.id_teilnehmer2), "0/30.0");
}

// Eight racers, one run, connected: quarter-finals 1 and 2 decided, quarter-final 3's red racer in
// when its frames move on. A correction "24,00" typed for quarter-final 2's left racer, not yet
// taken over, while the other station stores 23,00 for him; then a device time: for quarter-final 3's
// blue racer, which redraws the frames, or which completes it in frame 3, where the frames move on
// and quarter-final 2 goes up into frame 1 with the typed time. Neither stores the typed time: it
// stays typed, against the picture of its first key, and
// leaving the box (by Tab, or by a click into the opponent's box) is refused, naming 23,00, with the
// cursor back in his box, selected. A click into it and the time typed again store the whole time
// for him.
TEST_F(ZweiteStation, GetippteZeitUeberstehtNeuzeichnenNicht)
{
    const struct {
        const char* name;
        bool weiter; // the device time completes quarter-final 3 in frame 3
        bool klick;  // the box left by a click into the opponent's box, else by Tab
    } faelle[] = {{"redraw", false, false}, {"frames move on", true, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        oeffnen(8, 1, QString::fromLatin1(fall.name).replace(u' ', u'_'));
        links(1);
        links(2);
        if (fall.weiter) {
            tippen("PSHeat3Zeit1l", "25,00");
            verlassen("PSHeatRennen");
        }
        const HeatEintrag vf2 = z().Heatliste[1];
        const int x = vf2.id_teilnehmer1;
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
        ASSERT_EQ(z().ZielfeldBlau, "31r");
        abfang.leeren();

        klickenTippen("PSHeat2Zeit1l", "24,00");
        andereStationSpeichert("1/4 Finale  –  Rennen 2", x, 23.00);
        ASSERT_NO_FATAL_FAILURE(geraetezeile(QStringLiteral(" 0000bRT  00:00:22.00"),
                                             [&] { return !zeile(8, 3, z().Heatliste[2].id_teilnehmer2).isEmpty(); }));
        EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event: " << letzteMeldung();
        EXPECT_EQ(z().AktuellesRennen, fall.weiter ? 1 : 0);
        const QString n = QString::number(fall.weiter ? 1 : 2); // quarter-final 2's frame
        EXPECT_EQ(zeile(8, 2, x), "7/23.0");
        EXPECT_EQ(text("PSHeat" + n + "Zeit1l"), "24,00");
        EXPECT_EQ(fokus(), "PSHeat" + n + "Zeit1l");

        if (fall.klick)
            QTest::mouseClick(c<QLineEdit>("PSHeat" + n + "Zeit1r"), Qt::LeftButton);
        else
            tab();
        EXPECT_EQ(meldungen(), QStringList{geaendertText("1/4 Finale  –  Rennen 2",
                                                         "für " + vf2.name1 + " ist inzwischen 23,00 gespeichert")});
        EXPECT_EQ(zeile(8, 2, x), "7/23.0") << "the other station's time stays";
        EXPECT_EQ(text("PSHeat" + n + "Zeit1l"), "23,00");
        ASSERT_EQ(fokus(), "PSHeat" + n + "Zeit1l");
        EXPECT_EQ(c<QLineEdit>("PSHeat" + n + "Zeit1l")->selectedText(), "23,00");

        QTest::mouseClick(c<QLineEdit>("PSHeat" + n + "Zeit1l"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "24,00");
        tab();
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        EXPECT_EQ(zeile(8, 2, x), "7/24.0");
        EXPECT_EQ(zeile(8, 2, vf2.id_teilnehmer2), "7/21.0");
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }
}

// The final shows the winner of semi-final 1 on the left. The other station decides semi-final 1
// for its other racer, who takes that place. The time typed for the racer who left is refused,
// naming who is in the heat now, and the cursor rests on the frame: the time typed again reaches no
// racer, neither the one who stayed nor the one who came.
TEST_F(ZweiteStation, NachAblehnungKeinFremderLaeufer)
{
    oeffnen(4);
    const HeatEintrag halbfinale1 = z().Heatliste[0];
    links(1);
    links(2);
    ASSERT_EQ(text("PSHeat3Rennen"), "Finale");
    ASSERT_EQ(text("PSHeat3Teilnehmerl"), halbfinale1.name1);
    const QString rechts = text("PSHeat3Teilnehmerr");
    andereStation({QStringLiteral("update psheats set sieger=%1 where rundederletzten=4 and rennen=1")
                       .arg(halbfinale1.id_teilnehmer2),
                   QStringLiteral("update psheats set id_teilnehmer1=%1 where rundederletzten=2")
                       .arg(halbfinale1.id_teilnehmer2)});
    abfang.leeren();

    klickenTippen("PSHeat3Zeit1l", "26,00");
    tab();
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Speichern nicht möglich|Der Heat \"Finale\" wurde inzwischen "
                                                      "geändert: jetzt %1 gegen %2. Bitte prüfen und noch einmal "
                                                      "eingeben.")
                                           .arg(halbfinale1.name2, rechts)});
    EXPECT_EQ(text("PSHeat3Teilnehmerl"), halbfinale1.name2);
    EXPECT_EQ(fokus(), "FramePSHeat3") << "no racer's box";

    QTest::keyClicks(QApplication::focusWidget(), "26,00");
    tab();
    EXPECT_EQ(finalzeilen(), 0) << "nobody took the time typed again";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Connected, "Zeit" chosen for a racer without a result, 25,40 typed and Tab while the other
// station holds the file past the wait: the time stays in its box, open, selected, with the cursor,
// and Tab stores it once the file is free.
TEST_F(ZweiteStation, BelegteDateiVerbundenBehaeltDieZeit)
{
    oeffnen(8);
    const int l = z().Heatliste[1].id_teilnehmer1;
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    ausListeWaehlen("PSHeat2Auss1l", "Zeit");
    ASSERT_EQ(fokus(), "PSHeat2Zeit1l");
    ASSERT_FALSE(c<QLineEdit>("PSHeat2Zeit1l")->isReadOnly());
    // A screen that kept storing would keep waiting for the file: after the first box the other
    // station lets go, so that the test ends and counts the boxes.
    Fremdsperre sperre(db().pfad());
    Meldungsabfang freigeben([&](const Meldungsinhalt&) {
        sperre.boxGezeigt();
        return Antwort::Ok;
    });
    QTest::keyClicks(c<QLineEdit>("PSHeat2Zeit1l"), "25,40");
    tab();
    ASSERT_EQ(freigeben.meldungen().size(), 1u);
    EXPECT_TRUE(freigeben.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert; sie steht noch im Feld"))
        << freigeben.meldungen()[0].text.toStdString();
    EXPECT_EQ(zeile(8, 2, l), "");
    EXPECT_EQ(fokus(), "PSHeat2Zeit1l");
    EXPECT_EQ(text("PSHeat2Zeit1l"), "25,40");
    EXPECT_EQ(c<QLineEdit>("PSHeat2Zeit1l")->selectedText(), "25,40");
    EXPECT_FALSE(c<QLineEdit>("PSHeat2Zeit1l")->isReadOnly());

    sperre.loslassen();
    tab();
    EXPECT_EQ(zeile(8, 2, l), "7/25.4");
    EXPECT_EQ(freigeben.meldungen().size(), 1u);
}

// "STARTNR", two runs: quarter-final 1's racers announced and started, the left one on red, the
// right one on blue. The other station stores the blue racer's run 1 meanwhile. The red finish is
// the red racer's own step: stored, with its device time. The blue finish goes to the notice, as
// his run 1 is filled: never to his run 2, which is not raced, and his start number arms nothing
// more.
TEST_F(ZweiteStation, GefuellterLaufGehtNichtInDenZweiten)
{
    oeffnen(8, 2);
    const HeatEintrag vf1 = z().Heatliste[0];
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("STARTNR")));
    ASSERT_TRUE(sim.zeilenSenden({ansage(true, vf1.startnr1), ansage(false, vf1.startnr2), start(true, vf1.startnr1),
                                  start(false, vf1.startnr2)}));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().StreckeBelegtRot && z().StreckeBelegtBlau; }));
    ASSERT_EQ(z().ZielBlau.teilnehmer, vf1.id_teilnehmer2);
    andereStationSpeichert("1/4 Finale  –  Rennen 1", vf1.id_teilnehmer2, 29.00);

    ASSERT_NO_FATAL_FAILURE(
        geraetezeile(ziel(true, vf1.startnr1, "21.00"), [&] { return !lauf(8, 1, 1, vf1.id_teilnehmer1).isEmpty(); }));
    EXPECT_EQ(lauf(8, 1, 1, vf1.id_teilnehmer1), "0/21.0/21.0");
    ASSERT_NO_FATAL_FAILURE(geraetezeile(ziel(false, vf1.startnr2, "22.00"), [&] { return !hinweis().isEmpty(); }));
    EXPECT_EQ(hinweis(), "Zeit nicht zugeordnet – Kurs blau, Startnummer " + vf1.startnr2
                             + ", Zeit 22,00: Der Läufer hat im 1. Lauf schon ein Ergebnis.");
    EXPECT_EQ(lauf(8, 1, 1, vf1.id_teilnehmer2), "7/29.0/0.0") << "the other station's time stays";
    EXPECT_EQ(lauf(8, 1, 2, vf1.id_teilnehmer2), "") << "no run 2 from a run 1";
    EXPECT_EQ(z().LetzteStartnrBlau, 0);
    EXPECT_FALSE(z().ZielBlau.teilnehmer == vf1.id_teilnehmer2 && z().ZielBlau.lauf == 2);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The other station decides semi-final 2, and the file has the final that this station's list
// lacks. Connecting, or the marking once the other station wrote, reads the list again: the final
// can be timed here, and the blue finish is its right racer's.
TEST_F(ZweiteStation, FinaleDerAnderenStationWirdHierGemessen)
{
    for (const bool vorDemVerbinden : {true, false}) {
        SCOPED_TRACE(vorDemVerbinden ? "made before connecting" : "made while connected");
        oeffnen(4, 1, vorDemVerbinden ? QStringLiteral("PS1") : QStringLiteral("PS2"));
        links(1);
        const HeatEintrag halbfinale2 = z().Heatliste[1];
        const auto entscheiden = [&] {
            andereStationSpeichert("1/2 Finale  –  Rennen 2", halbfinale2.id_teilnehmer1, 20.00);
            andereStationSpeichert("1/2 Finale  –  Rennen 2", halbfinale2.id_teilnehmer2, 21.00);
        };
        if (vorDemVerbinden)
            entscheiden();
        ASSERT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), 2);
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
        EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), vorDemVerbinden ? 3 : 2);
        if (!vorDemVerbinden) {
            entscheiden();
            // Shown again, the marking reads the list again: the final waits for the time.
            ausListeWaehlen("PSHeatRennen", "1/2 Finale  –  Rennen 2");
            ASSERT_EQ(z().AutoRennen, 2);
        }

        ASSERT_NO_FATAL_FAILURE(geraetezeile(QStringLiteral(" 0000bRT  00:00:23.00"),
                                             [&] { return finalzeilen() == 1 || !hinweis().isEmpty(); }));
        EXPECT_EQ(hinweis(), "");
        EXPECT_EQ(lauf(2, 1, 1, halbfinale2.id_teilnehmer1), "0/23.0/23.0");
        EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), 3);
        EXPECT_EQ(text("PSHeat3Rennen"), "Finale");
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }
}

// A write the file refuses, from a device time (at its commit, after the list took the heat's new
// picture) or the course swap. The course swap reads nothing anew: the list with every picture,
// every frame and the courses' targets are as they were, even where the other station has stored
// since. A finish the file refuses goes to the notice with its time and spends its racer's target:
// sent again, it is stored for the next blue racer, and the racer it was measured for has no row.
TEST_F(ZweiteStation, AbgelehntesSchreibenStelltAllesWiederHer)
{
    for (const bool geraet : {true, false}) {
        SCOPED_TRACE(geraet ? "device time" : "course swap");
        oeffnen(8, 1, geraet ? QStringLiteral("PS1") : QStringLiteral("PS2"));
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
        ASSERT_EQ(z().ZielfeldBlau, "11r");
        const Kursziel blau = z().ZielBlau;
        const PSDateibild bild0 = *z().Heatliste[0].dateibild, bild = *z().Heatliste[1].dateibild;
        andereStationSpeichert("1/4 Finale  –  Rennen 2", z().Heatliste[1].id_teilnehmer1, 20.00);
        abfang.leeren();
        if (geraet) {
            // A deferred foreign key fails the commit, after every statement of the step went through.
            db().ausfuehren("pragma foreign_keys=on");
            db().ausfuehren("create table sperrziel (id integer primary key)");
            db().ausfuehren("create table sperrt (id integer references sperrziel(id) deferrable initially deferred)");
            db().ausfuehren("create trigger sperre after insert on pszeiten begin insert into sperrt values (-1); end");
            ASSERT_NO_FATAL_FAILURE(
                geraetezeile(QStringLiteral(" 0000bRT  00:00:22.00"), [&] { return !hinweis().isEmpty(); }));
            // A file that fails otherwise than busy: the device road gives the time up into the
            // notice, with its time, and the course waits no more.
            EXPECT_TRUE(hinweis().contains(QStringLiteral("Zeit 22,00"))) << hinweis().toStdString();
            EXPECT_FALSE(z().ZeitAusstehendBlau);
            EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        } else {
            db().ausfuehren("create trigger sperre before update on psheats begin select raise(abort, 'x'); end");
            QTest::mouseClick(c<QLabel>("PSHeat1Color"), Qt::LeftButton);
            ASSERT_EQ(abfang.meldungen().size(), 1u);
            EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Kurse wurden nicht getauscht.")) << letzteMeldung();
        }
        EXPECT_EQ(text("PSHeat1Zeit1r"), "");
        if (!geraet) {
            EXPECT_EQ(text("PSHeat2Zeit1l"), "") << "the frame as it was";
            EXPECT_EQ(*z().Heatliste[0].dateibild, bild0) << "the pictures as they were";
            EXPECT_EQ(*z().Heatliste[1].dateibild, bild);
            EXPECT_EQ(z().ZielBlau, blau);
            EXPECT_EQ(z().ZielfeldBlau, "11r");
        }

        db().ausfuehren("drop trigger sperre");
        if (geraet) {
            EXPECT_EQ(z().ZielfeldBlau, "21r") << "the next blue racer";
            ASSERT_NO_FATAL_FAILURE(geraetezeile(QStringLiteral(" 0000bRT  00:00:22.00"), [&] {
                return !zeile(8, 2, z().Heatliste[1].id_teilnehmer2).isEmpty() || hinweis().count(u'\n') > 0;
            }));
            EXPECT_EQ(zeile(8, 2, z().Heatliste[1].id_teilnehmer2), "0/22.0");
            EXPECT_EQ(zeile(8, 1, z().Heatliste[0].id_teilnehmer2), "");
        }
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }
}

// The other station changed quarter-final 1: a device time whose racer's box it filled goes to the
// blue course's next place, quarter-final 2's blue racer; a time typed for a racer it stored and the
// course swap of a heat with a time now are refused. Every frame shows the file as it is then, the
// time it stored in quarter-final 4 and the course it swapped in quarter-final 3.
TEST_F(ZweiteStation, AblehnungZeigtJedenRahmenWieDieDatei)
{
    const char* faelle[] = {"device time", "typed time", "course swap"};
    for (const char* fall : faelle) {
        SCOPED_TRACE(fall);
        const QString art = QString::fromLatin1(fall);
        oeffnen(8, 1, QString(art).replace(u' ', u'_'));
        if (art == u"typed time") {
            tippen("PSHeat1Zeit1l", "20,00");
            verlassen("PSHeatRennen");
        }
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
        const HeatEintrag vf1 = z().Heatliste[0];
        const int betroffen = art == u"typed time" ? vf1.id_teilnehmer1 : vf1.id_teilnehmer2;
        andereStationSpeichert("1/4 Finale  –  Rennen 1", betroffen, 19.00);
        andereStationSpeichert("1/4 Finale  –  Rennen 4", z().Heatliste[3].id_teilnehmer1, 18.00);
        andereStation({QStringLiteral("update psheats set lauf='b' where rundederletzten=8 and rennen=3")});
        abfang.leeren();
        if (art == u"device time") {
            const HeatEintrag vf2 = z().Heatliste[1];
            const int blau = PSKursImLauf(vf2, vf2.id_teilnehmer1, 1) == u'b' ? vf2.id_teilnehmer1 : vf2.id_teilnehmer2;
            ASSERT_NO_FATAL_FAILURE(geraetezeile(QStringLiteral(" 0000bRT  00:00:22.00"),
                                                 [&] { return !zeile(8, 2, blau).isEmpty() || !hinweis().isEmpty(); }));
            EXPECT_EQ(zeile(8, 2, blau), "0/22.0") << hinweis().toStdString();
        } else if (art == u"typed time") {
            klickenTippen("PSHeat1Zeit1l", "20,50");
            tab();
        } else {
            QTest::mouseClick(c<QLabel>("PSHeat1Color"), Qt::LeftButton);
        }
        EXPECT_EQ(abfang.meldungen().size(), art == u"device time" ? 0u : 1u) << letzteMeldung();
        EXPECT_EQ(text("PSHeat1Zeit1" + QString(betroffen == vf1.id_teilnehmer1 ? "l" : "r")), "19,00");
        EXPECT_EQ(text("PSHeat4Zeit1l"), "18,00");
        EXPECT_EQ(z().Heatliste[2].lauf, "b");
        EXPECT_EQ(c<QFrame>("FramePSHeat3Teilnehmeral")->palette().color(QPalette::Window), QColor(0, 0, 255));
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }
}

// A message box takes the window's focus, and the time box reports every loss of it. The box that
// says a busy file kept the typed time must not take that loss for the operator leaving the box:
// one box, the time still typed, and Tab stores it once the file is free.
TEST_F(ZweiteStation, BelegteDateiMeldetEinmal)
{
    oeffnen(8);
    const int l = z().Heatliste[1].id_teilnehmer1;
    ausListeWaehlen("PSHeat2Auss1l", "Zeit");
    ASSERT_EQ(fokus(), "PSHeat2Zeit1l");
    db().wartezeitSetzen(50);
    Fremdsperre sperre(db().pfad());
    Meldungsabfang box([&](const Meldungsinhalt&) {
        sperre.boxGezeigt();
        // What a real message box does to the window's focus.
        if (QWidget* w = QApplication::focusWidget()) {
            QFocusEvent weg(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(w, &weg);
        }
        return Antwort::Ok;
    });
    QTest::keyClicks(c<QLineEdit>("PSHeat2Zeit1l"), "25,40");
    tab();
    EXPECT_EQ(box.meldungen().size(), 1u);
    EXPECT_EQ(zeile(8, 2, l), "");
    EXPECT_EQ(text("PSHeat2Zeit1l"), "25,40");

    sperre.loslassen();
    tab();
    EXPECT_EQ(zeile(8, 2, l), "7/25.4");
    EXPECT_EQ(box.meldungen().size(), 1u);
}

// As above, with an outcome chosen for the racer who left: refused, and the cursor leaves the
// outcome box, which now belongs to the racer who came; the outcome typed again reaches nobody.
TEST_F(ZweiteStation, NachAbgelehnterAuswahlKeinFremderLaeufer)
{
    oeffnen(4);
    const HeatEintrag halbfinale1 = z().Heatliste[0];
    links(1);
    links(2);
    ASSERT_EQ(text("PSHeat3Teilnehmerl"), halbfinale1.name1);
    andereStation({QStringLiteral("update psheats set sieger=%1 where rundederletzten=4 and rennen=1")
                       .arg(halbfinale1.id_teilnehmer2),
                   QStringLiteral("update psheats set id_teilnehmer1=%1 where rundederletzten=2")
                       .arg(halbfinale1.id_teilnehmer2)});
    abfang.leeren();

    tippen("PSHeat3Auss1l", "d");
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_EQ(text("PSHeat3Teilnehmerl"), halbfinale1.name2);
    EXPECT_EQ(fokus(), "FramePSHeat3") << "no racer's box";

    QTest::keyClicks(QApplication::focusWidget(), "d");
    tab();
    EXPECT_EQ(finalzeilen(), 0) << "nobody took the outcome typed again";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// "STARTNR": the other station moves the red racer of quarter-final 1 into quarter-final 2 (it swaps
// him with that heat's red racer), before his start or while he is on his way. The list is read
// again before his start number picks his heat, and again before his finish is stored: the finish
// goes to his run in the heat the file has him in now, with no notice.
TEST_F(ZweiteStation, StartnummerFindetDenHeatDerDatei)
{
    for (const bool unterwegs : {false, true}) {
        SCOPED_TRACE(unterwegs ? "moved while on his way" : "moved before his start");
        if (!sim.laeuft()) {
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
        oeffnen(8, 1, unterwegs ? QStringLiteral("PS2") : QStringLiteral("PS1"));
        const HeatEintrag vf1 = z().Heatliste[0];
        const HeatEintrag vf2 = z().Heatliste[1];
        ASSERT_EQ(vf2.lauf, "r");
        ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim, QStringLiteral("STARTNR")));
        const auto verschieben = [&] {
            andereStation({QStringLiteral("update psheats set id_teilnehmer1=case id_teilnehmer1 when %1 then %2 "
                                          "else %1 end where rundederletzten=8 and rennen in (1,2)")
                               .arg(vf1.id_teilnehmer1)
                               .arg(vf2.id_teilnehmer1)});
        };
        if (!unterwegs)
            verschieben();
        ASSERT_TRUE(sim.zeilenSenden({ansage(true, vf1.startnr1), start(true, vf1.startnr1)}));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return z().StreckeBelegtRot; }));
        if (unterwegs)
            verschieben();
        ASSERT_NO_FATAL_FAILURE(geraetezeile(ziel(true, vf1.startnr1, "30.50"), [&] {
            return !lauf(8, 2, 1, vf1.id_teilnehmer1).isEmpty() || !hinweis().isEmpty();
        }));
        EXPECT_EQ(lauf(8, 2, 1, vf1.id_teilnehmer1), "0/30.5/30.5");
        EXPECT_EQ(hinweis(), "");
        EXPECT_EQ(zaehlen("select count(*) from pszeiten"), 1);
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        QTest::keyClick(f.get(), Qt::Key_Escape);
        sim.beenden();
    }
}
