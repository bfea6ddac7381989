#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/ergebnistext.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/pszeiterfassungmaske.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

class PSZeiterfassungTest : public Maskentest {
protected:
    QColor haelfte(int n, char seite)
    {
        auto* h = c<QFrame>(QStringLiteral("FramePSHeat%1Teilnehmera%2").arg(n).arg(seite));
        return h->palette().color(QPalette::Window);
    }
    PSZeiterfassungsmaske* maske() { return dynamic_cast<PSZeiterfassungsmaske*>(f->aktiveMaske()); }

    // A file of the other program whose slalom racers have the given start numbers (ids 1, 2, ...).
    QString kandarelDatei(std::initializer_list<int> startnummern)
    {
        KandarelOptionen o;
        o.gezogeneTeilnehmer = 0;
        const QString pfad = KandarelDateiAnlegen(QDir(ordner.path()).filePath("Slalom.mdb"), o);
        auto v = Verbindung::oeffnen(pfad);
        int id = 0;
        for (int s : startnummern)
            v->ausfuehren("insert into tblTeilnehmer (id,nachname,vorname,verein,nation,slaktiv,startnrsl) "
                          "values (?,?,'Max','SC Test','AUT',1,?)",
                          {++id, QStringLiteral("Läufer%1").arg(s), s});
        return pfad;
    }
};

void zeitEintragen(Verbindung& v, int teilnehmer, int durchgang, int ergcode, std::optional<double> sekunden)
{
    v.ausfuehren("insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,?,?,?)",
                 {teilnehmer, durchgang, ergcode, sekunden ? Wert(KandarelNetto(*sekunden)) : Wert()});
}

} // namespace

TEST(PSHeatliste, FensterDerVierHeats)
{
    const struct {
        int anzahl, gewaehlt, anfang;
    } faelle[] = {
        {10, 8, 6}, {10, 7, 6}, {10, 5, 5}, {3, 2, 0}, {5, 1, 1}, {7, 5, 3}, {4, 3, 0}, {1, 0, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(PSFensteranfang(f.anzahl, f.gewaehlt), f.anfang) << f.anzahl << " " << f.gewaehlt;
}

TEST_F(PSZeiterfassungTest, KandarelStartlisteWirdZuPaaren)
{
    {
        const QString pfad = kandarelDatei({2, 3, 4});
        auto v = Verbindung::oeffnen(pfad);
        const Heatlistenladung l = KandarelHeatlisteLaden(*v);
        ASSERT_EQ(l.heats.size(), 2u);
        EXPECT_EQ(l.heats[0].bezeichnung, "Startnummer 2");
        EXPECT_EQ(l.heats[0].id_teilnehmer1, 0);
        EXPECT_EQ(l.heats[0].startnr2, "2");
        EXPECT_EQ(l.heats[1].bezeichnung, "Startnummer 3 / 4");
        QFile::remove(pfad);
    }
    {
        // A long start list: every pair is listed, to the last racer alone.
        KandarelOptionen o;
        o.gezogeneTeilnehmer = 1003;
        auto v = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("Lang.mdb"), o));
        const Heatlistenladung l = KandarelHeatlisteLaden(*v);
        EXPECT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        ASSERT_EQ(l.heats.size(), 502u);
        EXPECT_EQ(l.heats[500].bezeichnung, "Startnummer 1001 / 1002");
        EXPECT_EQ(l.heats[501].bezeichnung, "Startnummer 1003");
        EXPECT_EQ(l.heats[501].rennen, 502);
        EXPECT_EQ(l.aktuell, 0);
    }
    const QString pfad = kandarelDatei({1, 2, 3, 5, 6});
    {
        auto v = Verbindung::oeffnen(pfad);
        zeitEintragen(*v, 1, 1, 0, 40.10); // start number 1
        zeitEintragen(*v, 1, 2, 0, 41.00);
        zeitEintragen(*v, 2, 1, 2, 39.00); // start number 2: "NiZ" in run 1, its netto not counted
        zeitEintragen(*v, 3, 1, 0, 45.00); // start number 3, alone: one run
        const Heatlistenladung l = KandarelHeatlisteLaden(*v);
        ASSERT_EQ(l.heats.size(), 3u);
        const char* titel[] = {"Startnummer 1 / 2", "Startnummer 3", "Startnummer 5 / 6"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l.heats[i].bezeichnung, titel[i]);
            EXPECT_EQ(l.heats[i].rennen, i + 1);
            EXPECT_EQ(l.heats[i].lauf, "r");
        }
        EXPECT_EQ(l.heats[1].id_teilnehmer2, 0);
        EXPECT_EQ(l.heats[1].vereinstext1, "SC Test (AUT)");
        EXPECT_TRUE(l.heats[0].erledigt);
        EXPECT_FALSE(l.heats[1].erledigt);
        EXPECT_EQ(l.aktuell, 2) << "the first pair with a racer without any run";
    }

    ASSERT_TRUE(oeffnen(pfad));
    z().AnzeigeLaeufer = "o";
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    EXPECT_EQ(f->titel(), "Zeiterfassung");
    EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), 3);
    EXPECT_TRUE(c<QFrame>("FramePSHeat3")->isVisible());
    EXPECT_FALSE(c<QFrame>("FramePSHeat4")->isVisible());
    EXPECT_EQ(z().AktuellesRennen, 0);
    // Pair 1: both runs of the left racer, the right one out in run 1.
    EXPECT_EQ(text("PSHeat1Rennen"), "Startnummer 1 / 2");
    EXPECT_EQ(text("PSHeat1Zeit1l"), "40,10");
    EXPECT_EQ(text("PSHeat1Zeit2l"), "41,00");
    EXPECT_EQ(text("PSHeat1Zeitl"), "1:21,10");
    EXPECT_EQ(text("PSHeat1Auss1r"), "NiZ");
    EXPECT_EQ(text("PSHeat1Zeit1r"), "");
    EXPECT_EQ(text("PSHeat1Zeitr"), "");
    EXPECT_EQ(haelfte(1, 'l'), QColor(0, 255, 0));
    EXPECT_FALSE(c<QWidget>("PSHeat1Auss2r")->isEnabled()) << "out in run 1";
    EXPECT_FALSE(c<QWidget>("PSHeat1Color")->isVisible()) << "no course swap on such a file";
    // Start number 3 alone.
    EXPECT_EQ(text("PSHeat2Teilnehmerr"), "---");
    EXPECT_EQ(text("PSHeat2Startnummerr"), "");
    EXPECT_FALSE(c<QWidget>("PSHeat2Auss1r")->isEnabled());
    EXPECT_TRUE(c<QWidget>("PSHeat2Auss2l")->isEnabled());
    EXPECT_EQ(haelfte(2, 'r'), f->palette().color(QPalette::Button));
    EXPECT_EQ(text("PSHeat2Zeit1l"), "45,00");
    EXPECT_EQ(text("PSHeatAnzahl"), "") << "no counter on such a file";

    QTest::keyClick(f->aktiveMaske(), Qt::Key_Escape);
    EXPECT_EQ(z().AktiveMaske, "");
}

TEST_F(PSZeiterfassungTest, PSHeatlisteMitGruppenKursregelUndErstemHeat)
{
    const QString pfad = PSDateiAnlegen(ordner.path());
    {
        auto v = Verbindung::oeffnen(pfad);
        v->ausfuehren("update psbewerb set laufdg1='k', durchgaenge=2");
        v->ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort) values (1,'Damen',1)");
        for (int i = 1; i <= 8; ++i)
            v->ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,vorname,id_gruppe,startnr) "
                          "values (?,?,'Eva',1,?)",
                          {i, QStringLiteral("N%1").arg(i), 10 + i});
        // group, round, bracket, race, participant 1, participant 2; the last one is not known yet
        const int heats[][6] = {
            {1, 8, 1, 1, 1, 7}, {1, 8, 1, 2, 8, 2}, {1, 8, 1, 3, 3, 6}, {1, 8, 1, 4, 5, 4}, {1, 4, 5, 1, -1, -1}};
        for (const auto& h : heats)
            v->ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                          "id_teilnehmer2) values (?,?,?,?,'r',?,?)",
                          {h[0], h[1], h[2], h[3], h[4], h[5]});
        // Race 1 has its first run.
        for (int id : {1, 7})
            v->ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                          "ergcode,zeit) values (1,8,1,1,1,?,7,30)",
                          {id});
    }
    ASSERT_TRUE(oeffnen(pfad));
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    // Heats whose racers are both known, in bracket order, each with the group's prefix.
    auto* auswahl = c<Auswahlbox>("PSHeatRennen");
    ASSERT_EQ(auswahl->count(), 4);
    EXPECT_EQ(auswahl->itemText(0), "Damen:  1/4 Finale  –  Rennen 1");
    EXPECT_EQ(z().Heatliste[0].schluessel, "192001099001");
    // Rennen 1 waits for its second run only: rennen 2 of the same stage comes first.
    EXPECT_EQ(z().Heatliste[1].rennen, 2);
    EXPECT_EQ(auswahl->currentIndex(), 0) << "four heats: the window starts at the first";
    EXPECT_EQ(text("PSHeatAnzahl"), "");
    // Course rule "k": participant 2 (start number 12) before participant 1 (18) starts red.
    EXPECT_EQ(db().wert("select lauf from psheats where rennen=2 and rundederletzten=8").alsText(), "b");
    EXPECT_EQ(db().wert("select lauf from psheats where rennen=1 and rundederletzten=8").alsText(), "r");
    EXPECT_FALSE(c<QPushButton>("PSHeatnachoben")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("PSHeatnachunten")->isEnabled());
    // One row per run: the frame holds its run-2 cells and the result row.
    EXPECT_NE(c<QWidget>("PSHeat4Auss2r"), nullptr);
    EXPECT_NE(c<QWidget>("PSHeat4Diffr"), nullptr);
}

namespace {

// A parallel slalom of eight, one run, placement races down to place 8, drawn on its screen.
QString achterFeld(const QString& ordner, int durchgaenge = 1)
{
    return PSFeldAnlegen(ordner, 8, "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'",
                         {durchgaenge});
}

} // namespace

TEST_F(PSZeiterfassungTest, ZielfelderDerGeraetezeiten)
{
    ASSERT_TRUE(oeffnen(achterFeld(ordner.path(), 2)));
    f->menuepunkt("BearbeitenStartnummern");
    QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
    z().AnzeigeLaeufer = "o";
    z().UebernahmeModus = "AUTOMATISCH";
    z().ZeiterfassungOnline = true;
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AnzahlRennen, 4);
    EXPECT_EQ(text("PSHeat1Auss1l"), " ") << "online an open run waits for the device";
    auto farbe = [&](const char* feld) { return c<QLineEdit>(feld)->palette().color(QPalette::Base); };
    const QColor hellrot(255, 219, 219), hellblau(219, 219, 255);

    // The first open heat takes both courses' next times.
    EXPECT_EQ(z().ZielfeldRot, "11l");
    EXPECT_EQ(z().ZielfeldBlau, "11r");
    EXPECT_EQ(z().AutoRennen, 0);
    EXPECT_EQ(z().AutoLauf, 1);
    EXPECT_EQ(farbe("PSHeat1Zeit1l"), hellrot);
    EXPECT_EQ(farbe("PSHeat1Zeit1r"), hellblau);

    // Its first run in: with two runs the next heat of the round runs its first run first.
    for (int seite = 0; seite < 2; ++seite) {
        PSLaufauftrag a;
        a.heat = z().Heatliste[0];
        a.durchgang = 1;
        a.id = {seite == 0 ? a.heat.id_teilnehmer1 : a.heat.id_teilnehmer2,
                seite == 0 ? a.heat.id_teilnehmer2 : a.heat.id_teilnehmer1};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgGeraetezeit, 0, 30.0 + seite, 30.0 + seite};
        maske()->laufSpeichern(a);
    }
    EXPECT_EQ(text("PSHeat1Zeit1r"), "31,00");
    EXPECT_EQ(farbe("PSHeat1Zeit1l"), f->palette().color(QPalette::Base));
    EXPECT_EQ(z().ZielfeldRot, "21l");
    EXPECT_EQ(z().ZielfeldBlau, "21r");
    EXPECT_EQ(z().AutoRennen, 1);

    // By start number: the box of the racer the red device announced.
    z().UebernahmeModus = "STARTNR";
    z().LetzteStartnrRot = z().Heatliste[2].startnr1.toInt();
    maske()->zeitfeldMarkieren();
    EXPECT_EQ(z().ZielfeldRot, "31l");
    EXPECT_EQ(z().ZielfeldBlau, "") << "the blue device announced nobody";
    EXPECT_EQ(z().AutoRennen, 2);
    EXPECT_EQ(farbe("PSHeat3Zeit1l"), hellrot);
    EXPECT_EQ(farbe("PSHeat2Zeit1l"), f->palette().color(QPalette::Base));

    // Offline only the colours go; the keys stay for the device side.
    z().ZeiterfassungOnline = false;
    maske()->zeitfeldMarkieren();
    EXPECT_EQ(farbe("PSHeat3Zeit1l"), f->palette().color(QPalette::Base));
    EXPECT_EQ(z().ZielfeldRot, "31l");
}

namespace {

// Typing into the result cells as the operator does: into a box with the focus, then on.
class ErgebniszellenTest : public PSZeiterfassungTest {
protected:
    void SetUp() override
    {
        PSZeiterfassungTest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }
    void tippen(const QString& feld, const QString& eingabe)
    {
        auto* e = c<QLineEdit>(feld);
        ASSERT_NE(e, nullptr) << feld.toStdString();
        const bool hatteFokus = e->hasFocus();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_TRUE(e->hasFocus()) << feld.toStdString();
        // The click that enters a box selects its text; one into a box with the cursor places it.
        if (hatteFokus)
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (eingabe.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace); // the whole text is selected on entry
        else
            QTest::keyClicks(e, eingabe);
        QTest::keyClick(e, Qt::Key_Tab); // leaving the box takes the time over
    }
    void waehlen(const QString& feld, const QString& buchstabe)
    {
        auto* a = c<Auswahlbox>(feld);
        ASSERT_NE(a, nullptr) << feld.toStdString();
        a->lineEdit()->setFocus();
        a->lineEdit()->selectAll();
        QTest::keyClicks(a->lineEdit(), buchstabe);
    }
    // One racer's row of run 1 of the first heat: ergcode and zeit, or nothing.
    std::optional<std::pair<int, double>> zeile(int id, int durchgang = 1)
    {
        const Ergebnis r = db().lesen("select ergcode,zeit from pszeiten where rundederletzten=8 and rennen=1 and "
                                      "durchgang=? and id_teilnehmer=?",
                                      {durchgang, id});
        if (r.leer())
            return std::nullopt;
        return std::make_pair(r.erste()["ergcode"].alsInt(), r.erste()["zeit"].alsDouble());
    }
    void psOeffnen(int durchgaenge, const char* anzeige, int ausfahrenbisplatz = 8)
    {
        const QString pfad = achterFeld(ordner.path(), durchgaenge);
        sql(pfad, {QStringLiteral("update psbewerb set ausfahrenbisplatz=%1").arg(ausfahrenbisplatz)});
        ASSERT_TRUE(oeffnen(pfad));
        f->menuepunkt("BearbeitenStartnummern");
        QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
        z().AnzeigeLaeufer = anzeige;
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    }
    int links() { return z().Heatliste[0].id_teilnehmer1; }
    int rechts() { return z().Heatliste[0].id_teilnehmer2; }
};

} // namespace

TEST_F(ErgebniszellenTest, GetippteZeitenMitPenaltyKappung)
{
    psOeffnen(2, "o");
    const int l = links(), r = rechts();
    tippen("PSHeat1Zeit1r", "24,30");
    EXPECT_EQ(zeile(r), std::make_pair(7, 24.30));
    tippen("PSHeat1Zeit1l", "25,10");
    EXPECT_EQ(zeile(l), std::make_pair(7, 24.80)) << "the slower time counts at most 0,50 behind";
    EXPECT_EQ(text("PSHeat1Zeit1l"), "24,80");

    // A time that cannot be read is reported, and the stored rows stay.
    abfang.leeren();
    tippen("PSHeat1Zeit1l", "1:2:3");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].text, "Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");
    EXPECT_EQ(zeile(l), std::make_pair(7, 24.80));
    EXPECT_EQ(text("PSHeat1Zeit1l"), "24,80");

    // Emptying a typed-only time deletes its row.
    tippen("PSHeat1Zeit1r", "");
    EXPECT_EQ(zeile(r), std::nullopt);

    // Key filter: only digits, colon and comma reach the box; a point is the comma.
    auto* feld = c<QLineEdit>("PSHeat1Zeit2l");
    QTest::mouseClick(feld, Qt::LeftButton);
    QTest::keyClicks(feld, "1a.-2 ,3:");
    EXPECT_EQ(feld->text(), "1,2,3:");
}

// A click anywhere into a time box that shows a time selects it, as Tab does, so that the time
// typed replaces it; a quick click, a slow one, one whose hand moves while pressed.
TEST_F(ErgebniszellenTest, KlickInEineGefuellteZeitboxErsetztIhreZeit)
{
    psOeffnen(1, "o");
    const int l = links();
    tippen("PSHeat1Zeit1l", "25,60");
    ASSERT_EQ(zeile(l), std::make_pair(7, 25.60));
    auto* box = c<QLineEdit>("PSHeat1Zeit1l");
    zeitboxKlickenUndTippen(box, [&](double s) { EXPECT_EQ(zeile(l), std::make_pair(7, s)); });
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A click anywhere into a filled outcome box selects its text: the letter typed next picks its
// outcome, never the blank first entry that takes the stored one back.
TEST_F(ErgebniszellenTest, KlickInsErgebnisfeldWaehltMitDemBuchstaben)
{
    psOeffnen(1, "o");
    const int l = links();
    tippen("PSHeat1Zeit1l", "25,60");
    const std::map<QString, int> codes{{"N", ErgNaS}, {"D", ErgDis}};
    auswahltextKlickenUndTippen(c<Auswahlbox>("PSHeat1Auss1l"), {"N", "D", "N", "D", "N"}, [&](const QString& b) {
        ASSERT_TRUE(zeile(l));
        EXPECT_EQ(zeile(l)->first, codes.at(b));
        EXPECT_EQ(text("PSHeat1Auss1l"), Ergebnistext(codes.at(b), 0));
    });
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A heat whose racers have raced on is greyed; what is typed after a click on it reaches no box
// of any heat.
TEST_F(ErgebniszellenTest, KlickAufGesperrtenHeatLeitetKeineTasteWeiter)
{
    psOeffnen(1, "o");
    for (const char* heat : {"1", "2"}) {
        tippen(QStringLiteral("PSHeat%1Zeit1l").arg(heat), "30,00");
        tippen(QStringLiteral("PSHeat%1Zeit1r").arg(heat), "31,00");
    }
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("PSHeat1Rennen"), "1/4 Finale  –  Rennen 2");
    ASSERT_EQ(text("PSHeat4Rennen"), "1/2 Finale  –  Rennen 1 um Platz 5");
    // The loser of quarter-final 2 races on: that heat is greyed. The cursor waits in the other box.
    tippen("PSHeat4Zeit1r", "29,00");
    QTest::mouseClick(c("PSHeat4Zeit1l"), Qt::LeftButton);
    ASSERT_TRUE(c("PSHeat4Zeit1l")->hasFocus());
    ASSERT_FALSE(c("PSHeat1Zeit1l")->isEnabled());
    const auto alles = [&] { return zeilenText("pszeiten") + zeilenText("psheats"); };
    const QString vorher = alles();

    for (const char* feld : {"PSHeat1Zeit1l", "PSHeat1Auss1r", "PSHeat1Teilnehmerl"}) {
        SCOPED_TRACE(feld);
        klickenUndTippen(feld, "25,00");
        EXPECT_EQ(alles(), vorher);
        EXPECT_EQ(text("PSHeat4Zeit1l"), "");
        // Back into the open box for the next try.
        QTest::mouseClick(c("PSHeat4Zeit1l"), Qt::LeftButton);
    }
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

TEST_F(ErgebniszellenTest, ErgebnisseUndScorecodes)
{
    psOeffnen(2, "b");
    // With "b" the entry was turned: the left racer is participant 2 of the heat as drawn.
    const int l = links(), r = rechts();
    ASSERT_NE(db().wert("select id_teilnehmer1 from psheats where rundederletzten=8 and rennen=1").alsInt(), l);

    // "1" types "1:0": the left racer takes the run, stored participant 1 first as "0:1".
    waehlen("PSHeat1Auss1l", "1");
    EXPECT_EQ(zeile(l), std::make_pair(6, 0.0));
    EXPECT_EQ(zeile(r), std::make_pair(6, 0.50));
    // Run 1 is decided, so the racers changed sides: the winner of the run is now on the right.
    EXPECT_EQ(links(), r);
    EXPECT_EQ(text("PSHeat1Auss1l"), "0:1");
    EXPECT_EQ(text("PSHeat1Auss1r"), "0:1");

    // Back to "Zeit" on both sides: the score goes, a typed time and "NaS" against it follow.
    waehlen("PSHeat1Auss2r", "z");
    const int l2 = links(), r2 = rechts(); // run 1 complete: the racers changed sides
    tippen("PSHeat1Zeit2r", "12,34");
    EXPECT_EQ(zeile(r2, 2), std::make_pair(7, 12.34));
    waehlen("PSHeat1Auss2l", "n");
    EXPECT_EQ(text("PSHeat1Auss2l"), "NaS");
    EXPECT_EQ(zeile(l2, 2), std::make_pair(1, 12.84)) << "the opponent's time plus the penalty";
    EXPECT_EQ(zeile(r2, 2), std::make_pair(7, 12.34));

    // "LöZt" without a device time deletes the row at once.
    abfang.leeren();
    waehlen("PSHeat1Auss2l", "l");
    EXPECT_TRUE(abfang.meldungen().empty());
    EXPECT_EQ(zeile(l2, 2), std::nullopt);

    // With a device time it asks first; "Nein" keeps the row.
    db().ausfuehren("update pszeiten set zeit_el=12.34 where id_teilnehmer=? and durchgang=2", {r2});
    abfang.antwortenVormerken({Antwort::Nein});
    waehlen("PSHeat1Auss2r", "l");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Startnummer entfernen");
    EXPECT_EQ(abfang.meldungen()[0].knoepfe, Meldungsknoepfe::JaNein);
    EXPECT_EQ(zeile(r2, 2), std::make_pair(7, 12.34));
    EXPECT_EQ(text("PSHeat1Auss2r"), "Zeit") << "the typed time's code, as stored";
}

TEST_F(ErgebniszellenTest, KurswechselUndSchliessen)
{
    psOeffnen(1, "b");
    // Heat 1 as drawn starts red; "b" shows participant 2 left.
    const int teilnehmer1 =
        db().wert("select id_teilnehmer1 from psheats where rundederletzten=8 and rennen=1").alsInt();
    ASSERT_NE(links(), teilnehmer1);
    auto* bild = c<QLabel>("PSHeat1Color");
    ASSERT_TRUE(bild->isVisible());
    QTest::mouseClick(bild, Qt::LeftButton);
    // The stored course stays that of participant 1, who now runs blue and is shown left.
    EXPECT_EQ(db().wert("select lauf from psheats where rundederletzten=8 and rennen=1").alsText(), "b");
    EXPECT_EQ(links(), teilnehmer1);
    EXPECT_EQ(haelfte(1, 'l'), QColor(0, 0, 255));
    EXPECT_EQ(db().wert("select count(*) from psheats where lauf='b'").alsInt(), 1) << "frame 1 only";
    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(db().wert("select lauf from psheats where rundederletzten=8 and rennen=1").alsText(), "r");

    // A first result hides the swap.
    tippen("PSHeat1Zeit1l", "30,00");
    EXPECT_FALSE(bild->isVisible());

    QTest::mouseClick(c<QPushButton>("PSZeiterfassung_verwerfen"), Qt::LeftButton);
    EXPECT_EQ(z().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
}

TEST_F(ErgebniszellenTest, KandarelZeitenAlsTagesbruchteil)
{
    ASSERT_TRUE(oeffnen(kandarelDatei({1, 2})));
    z().AnzeigeLaeufer = "o";
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    auto netto = [&](int id, int durchgang) {
        const Wert w = db().wert("select netto from tblZeit where teilnehmer=? and durchgang=?", {id, durchgang});
        return w.istNull() ? QString("null") : QString::number(w.alsDouble(), 'f', 15);
    };
    tippen("PSHeat1Zeit1l", "58,20");
    EXPECT_EQ(netto(1, 1), "0.000673611111111");
    tippen("PSHeat1Zeit2l", "1:02,35");
    EXPECT_EQ(netto(1, 2), "0.000721643518519");
    EXPECT_EQ(text("PSHeat1Zeitl"), "2:00,55");
    waehlen("PSHeat1Auss1r", "n");
    EXPECT_EQ(netto(2, 1), "null");
    EXPECT_EQ(db().wert("select ergcode from tblZeit where teilnehmer=2").alsInt(), 1);
    EXPECT_EQ(db().wert("select count(*) from tblZeit").alsInt(), 3) << "the other racer's rows stay alone";
    EXPECT_EQ(haelfte(1, 'l'), QColor(0, 255, 0));
}

TEST_F(ErgebniszellenTest, AchterfeldBisZuFinaleUndPlatzierungen)
{
    ASSERT_TRUE(oeffnen(achterFeld(ordner.path())));
    f->menuepunkt("BearbeitenStartnummern");
    QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
    ASSERT_EQ(z().AktiveMaske, "");
    z().AnzeigeLaeufer = "b";

    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    ASSERT_EQ(z().AnzahlRennen, 4) << "the quarter-finals";
    auto* auswahl = c<Auswahlbox>("PSHeatRennen");
    auto* runter = c<QPushButton>("PSHeatnachunten");
    // Racer of the blue course on the left, before anything is run.
    EXPECT_EQ(haelfte(1, 'l'), QColor(0, 0, 255));
    EXPECT_EQ(haelfte(1, 'r'), QColor(255, 0, 0));
    EXPECT_EQ(text("PSHeat1Auss1l"), "Zeit") << "offline every open run waits for a typed time";

    int gelaufen = 0;
    while (true) {
        const int i = ersterOffenerHeat();
        if (i == z().AnzahlRennen)
            break;
        ASSERT_LT(++gelaufen, 20);
        // Down the list with the arrow while the heat lies below the four frames.
        while (i > z().AktuellesRennen + 3) {
            ASSERT_TRUE(runter->isEnabled());
            QTest::mouseClick(runter, Qt::LeftButton);
        }
        const int n = i - z().AktuellesRennen + 1;
        const HeatEintrag heat = z().Heatliste[static_cast<size_t>(i)];
        // The left racer is the faster one: it must win.
        tippen(QStringLiteral("PSHeat%1Zeit1l").arg(n), QStringLiteral("20,%1").arg(gelaufen, 2, 10, QChar('0')));
        tippen(QStringLiteral("PSHeat%1Zeit1r").arg(n), QStringLiteral("21,%1").arg(gelaufen, 2, 10, QChar('0')));
        EXPECT_EQ(db().wert("select sieger from psheats where rundederletzten=? and umplatz=? and rennen=?",
                            {heat.rundederletzten, heat.umplatz, heat.rennen})
                      .alsInt(),
                  heat.id_teilnehmer1)
            << heat.bezeichnung.toStdString();
        // The one run complete: the racers keep their sides, the winner's half on the left.
        EXPECT_EQ(haelfte(n, 'l'), QColor(0, 255, 0));
        EXPECT_EQ(haelfte(n, 'r'), f->palette().color(QPalette::Button));
    }
    EXPECT_EQ(gelaufen, 12);
    EXPECT_EQ(z().AnzahlRennen, 12);
    EXPECT_EQ(auswahl->count(), 12);
    // Every bracket has its winner row: the final and the races for places 3, 5 and 7.
    EXPECT_EQ(db().wert("select count(*) from psheats where rundederletzten=1 and id_teilnehmer1>0").alsInt(), 4);
    EXPECT_EQ(db().wert("select count(*) from psheats where rundederletzten>1 and sieger=0").alsInt(), 0);
    EXPECT_TRUE(text("PSHeatAnzahl").startsWith("Heats gefahren / offen:   12 / "))
        << text("PSHeatAnzahl").toStdString();

    // Picking a heat of the first round: its frame shows it decided and locked, nothing is written.
    auswahl->auswahlSetzen(0);
    EXPECT_EQ(z().AktuellesRennen, 0);
    EXPECT_FALSE(c<QWidget>("PSHeat1Auss1l")->isEnabled()) << "its racers ran in the next round";
    EXPECT_FALSE(c<QPushButton>("PSHeatnachoben")->isEnabled());
    EXPECT_TRUE(runter->isEnabled());
    auswahl->auswahlSetzen(11);
    EXPECT_EQ(z().AktuellesRennen, 8) << "the last four stay together";
    EXPECT_EQ(auswahl->currentIndex(), 8);
    EXPECT_FALSE(runter->isEnabled());
    EXPECT_TRUE(c<QWidget>("PSHeat4Auss1l")->isEnabled()) << "a final is never locked";
}

// Reopening the screen over itself: the closed one is deleted later, after the new one has lent its
// call-backs to the devices; its going must not take them back.
TEST_F(PSZeiterfassungTest, WiederOeffnenBehaeltDieGeraeteanbindung)
{
    const QString pfad = PSDateiAnlegen(ordner.path());
    {
        auto v = Verbindung::oeffnen(pfad);
        v->ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort) values (1,'Damen',1)");
        for (int i = 1; i <= 2; ++i)
            v->ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,vorname,id_gruppe,startnr) "
                          "values (?,?,'Eva',1,?)",
                          {i, QStringLiteral("N%1").arg(i), 10 + i});
        v->ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                      "id_teilnehmer2) values (1,2,1,1,'r',1,2)");
    }
    ASSERT_TRUE(oeffnen(pfad));
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    f->menuepunkt("Zeiterfassung");
    ASSERT_TRUE(maske());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f->geraete().anschluss.zeitSpeichern);
    EXPECT_TRUE(f->geraete().anschluss.laufzeitZeigen);
}

// A quarter-final open again ("LöZt") takes its racers back out of the semi-final and the race
// for place 5: the heat list, the picker and the frames follow at once.
TEST_F(ErgebniszellenTest, OffenesHeatNimmtSeineLaeuferZurueck)
{
    psOeffnen(1, "o");
    auto* auswahl = c<Auswahlbox>("PSHeatRennen");
    const QString viertel = QString::fromUtf8("1/4 Finale  \u2013  Rennen %1");
    const QStringList viertelfinals{viertel.arg(1), viertel.arg(2), viertel.arg(3), viertel.arg(4)};
    tippen("PSHeat1Zeit1l", "20,00");
    tippen("PSHeat1Zeit1r", "21,00");
    tippen("PSHeat2Zeit1l", "20,00");
    tippen("PSHeat2Zeit1r", "21,00");
    const int sieger = links();
    ASSERT_EQ(db().wert("select sieger from psheats where rundederletzten=8 and rennen=1").alsInt(), sieger);
    ASSERT_EQ(auswahl->eintraege(), viertelfinals
                                        + QStringList({QString::fromUtf8("1/2 Finale  \u2013  Rennen 1 um Platz 5"),
                                                       QString::fromUtf8("1/2 Finale  \u2013  Rennen 1")}));
    ASSERT_TRUE(c<QPushButton>("PSHeatnachunten")->isEnabled());

    waehlen("PSHeat1Auss1l", "l");
    EXPECT_EQ(zeile(sieger), std::nullopt);
    EXPECT_EQ(auswahl->eintraege(), viertelfinals);
    EXPECT_EQ(z().AnzahlRennen, 4);
    EXPECT_FALSE(c<QPushButton>("PSHeatnachunten")->isEnabled());
    EXPECT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=4 and umplatz=1"), -1);
    EXPECT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=4 and umplatz=5"), -1);
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=8 and rennen=1"), 0);
    EXPECT_EQ(text("PSHeat2Rennen"), viertel.arg(2));
    EXPECT_TRUE(abfang.meldungen().empty());
}

// Seven racers: the loser of a quarter-final meets the bye in the race for place 5 and goes on to
// the final for place 5 at once. Once he has a time there, his quarter-final is locked, although he
// has no result in the next round: a change would take him out of a race he has run.
TEST_F(ErgebniszellenTest, UeberFreilosWeitergefahrenSperrtDasHeat)
{
    psZeiterfassungOeffnen(
        PSFeldAnlegen(ordner.path(), 7, "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'"),
        "o");
    auto* auswahl = c<Auswahlbox>("PSHeatRennen");
    const QString strich = QString::fromUtf8("  \u2013  ");
    // Picks the heat and types into its frame: the left racer's time, then the right one's.
    auto heat = [&](const QString& bezeichnung, const QString& links, const QString& rechts) {
        const int i = static_cast<int>(auswahl->eintraege().indexOf(bezeichnung));
        ASSERT_GE(i, 0) << bezeichnung.toStdString();
        auswahl->auswahlSetzen(i);
        const int n = i - z().AktuellesRennen + 1;
        if (!links.isEmpty())
            tippen(QStringLiteral("PSHeat%1Zeit1l").arg(n), links);
        if (!rechts.isEmpty())
            tippen(QStringLiteral("PSHeat%1Zeit1r").arg(n), rechts);
    };
    ASSERT_EQ(z().AnzahlRennen, 3) << "the first seed meets the bye";
    const HeatEintrag viertel = z().Heatliste[0];
    const int verlierer = viertel.id_teilnehmer2; // the left racer wins
    for (int i = 0; i < 3; ++i)
        heat(z().Heatliste[static_cast<size_t>(i)].bezeichnung, "20,00", "21,00");
    ASSERT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=5"), verlierer);
    heat("1/2 Finale" + strich + "Rennen 2 um Platz 5", "22,00", "23,00");
    // Only the loser of the quarter-final has his time in the final for place 5.
    const bool links =
        z().Heatliste[static_cast<size_t>(auswahl->eintraege().indexOf("Finale um Platz 5"))].id_teilnehmer1
        == verlierer;
    heat("Finale um Platz 5", links ? "24,00" : "", links ? "" : "24,00");
    ASSERT_EQ(zaehlen("select count(*) from pszeiten where rundederletzten=2 and umplatz=5"), 1);
    ASSERT_TRUE(auswahl->eintraege().contains("1/2 Finale" + strich + "Rennen 1"));

    auswahl->auswahlSetzen(0);
    EXPECT_FALSE(aktiv("PSHeat1Auss1l")) << "its loser raced on through the bye";
    // What a frame drawn before that would still send: the winner's time deleted. Refused.
    abfang.leeren();
    PSLaufauftrag a;
    a.heat = z().Heatliste[0];
    a.durchgang = 1;
    a.id = {viertel.id_teilnehmer1, verlierer};
    a.ziel[0].art = PSZeilenziel::Art::Loeschen;
    EXPECT_FALSE(maske()->laufSpeichern(a).has_value());
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=8 and rennen=2"), viertel.id_teilnehmer1);
    EXPECT_EQ(zaehlen("select id_teilnehmer2 from psheats where rundederletzten=4 and umplatz=1 and rennen=1"),
              viertel.id_teilnehmer1);
    EXPECT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=5"), verlierer);
    EXPECT_TRUE(auswahl->eintraege().contains("1/2 Finale" + strich + "Rennen 1"));
    EXPECT_EQ(z().AnzahlRennen, auswahl->count());
    EXPECT_EQ(meldungen(), QStringList({"Speichern nicht möglich|Der Heat \"" + viertel.bezeichnung
                                        + "\" ist gesperrt: " + viertel.name2
                                        + " hat schon ein Ergebnis in \"Finale um Platz 5\" \u2013 dort zuerst "
                                          "löschen."}));
}

// Two quarter-finals decided, the picker moved on until frame 1 shows quarter-final 2 and frame 4
// semi-final 1; a time for quarter-final 2's winner in the semi-final greys frame 1 at once, and a
// change the frame would still have sent is refused with a box, nothing stored.
TEST_F(ErgebniszellenTest, GesperrterHeatWirdSofortGrauUndAbgelehnt)
{
    psOeffnen(2, "o", 4);
    for (int n : {1, 2})
        for (int lauf : {1, 2}) {
            tippen(QStringLiteral("PSHeat%1Zeit%2l").arg(n).arg(lauf), "25,00");
            tippen(QStringLiteral("PSHeat%1Zeit%2r").arg(n).arg(lauf), "25,40");
        }
    ASSERT_EQ(z().AnzahlRennen, 5) << "semi-final 1 joined the list";
    const HeatEintrag viertelfinale = z().Heatliste[1];
    const int sieger = viertelfinale.id_teilnehmer1;
    QTest::mouseClick(c<QPushButton>("PSHeatnachunten"), Qt::LeftButton);
    ASSERT_EQ(z().AktuellesRennen, 1);
    ASSERT_EQ(text("PSHeat1Rennen"), "1/4 Finale  –  Rennen 2");
    ASSERT_EQ(text("PSHeat4Rennen"), "1/2 Finale  –  Rennen 1");
    EXPECT_TRUE(c<QWidget>("PSHeat1Zeit2l")->isEnabled());
    const char seite = z().Heatliste[4].id_teilnehmer1 == sieger ? 'l' : 'r';

    tippen(QStringLiteral("PSHeat4Zeit1%1").arg(seite), "30,00");
    EXPECT_EQ(zaehlen("select count(*) from pszeiten where rundederletzten=4"), 1);
    EXPECT_FALSE(c<QWidget>("PSHeat1Zeit2l")->isEnabled()) << "quarter-final 2 is locked now";
    EXPECT_FALSE(c<QWidget>("PSHeat1Auss2l")->isEnabled());

    // What the stale frame would have sent: its winner's run 2 "NaS".
    const QString vorher =
        db().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit) from pszeiten").alsText();
    abfang.leeren();
    PSLaufauftrag a;
    a.heat = viertelfinale;
    a.durchgang = 2;
    a.id = {sieger, viertelfinale.id_teilnehmer2};
    a.ziel[0] = {PSZeilenziel::Art::Schreiben, 1, 0, 0, {}};
    EXPECT_FALSE(maske()->laufSpeichern(a).has_value());
    EXPECT_EQ(
        meldungen(),
        QStringList{QStringLiteral("Speichern nicht möglich|Der Heat \"1/4 Finale  –  Rennen 2\" ist gesperrt: %1 "
                                   "hat schon ein Ergebnis in \"1/2 Finale  –  Rennen 1\" – dort zuerst löschen.")
                        .arg(viertelfinale.name1)});
    EXPECT_EQ(db().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit) from pszeiten").alsText(), vorher);
    EXPECT_EQ(db().wert("select sieger from psheats where rundederletzten=8 and rennen=2").alsInt(), sieger);
    EXPECT_EQ(text("PSHeat1Auss2l"), "Zeit");
}
