#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "devices/geraete.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "platform/twips.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/schreibschutz.h"
#include "tests/hilfe/teamziel.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamzeiterfassungmaske.h"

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

// A team file of `teams` teams of four (woman, man, woman, man: the pairs' genders), racers
// placed by their order in the team, start numbers drawn; opened in the main window.
class TeamZeiterfassungTest : public Maskentest {
public:
    void bewerbOeffnen(int teams, int anzahlstarter = 4, int schema = 6, const QString& dateiordner = {})
    {
        pfad = TeamDateiAnlegen(dateiordner.isEmpty() ? ordner.path() : dateiordner);
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=?,anzahlstarter=?,geschlecht5=0",
                          {schema, anzahlstarter});
            TeamsEinfuegen(*v, teams, anzahlstarter);
        }
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(f->zustand(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
    }

    void zeiterfassungOeffnen()
    {
        ASSERT_TRUE(f->istAktiv("Zeiterfassung"));
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(f->zustand().AktiveMaske, "TeamZeiterfassung");
        ASSERT_TRUE(maske());
    }

    TeamZeiterfassungMaske* maske() { return qobject_cast<TeamZeiterfassungMaske*>(f->aktiveMaske()); }

    // Types a time into a box and leaves it with Tab, as the operator does.
    void tippen(const QString& feld, const QString& zeit)
    {
        auto* box = c<QLineEdit>(feld);
        ASSERT_TRUE(box) << feld.toStdString();
        ASSERT_TRUE(box->isEnabled() && !box->isReadOnly()) << feld.toStdString();
        const bool hatteFokus = box->hasFocus();
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        // The click that enters a box selects its time; one into a box with the cursor places it.
        if (hatteFokus)
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, zeit);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Four teams, in transfer mode `modus` where one is given, both semi-finals run and the list one
    // race down: semi-final 2 in frame 1, the race for third place in frame 2.
    void halbfinalsGefahren(const QString& modus = {})
    {
        bewerbOeffnen(4);
        if (!modus.isEmpty())
            z().UebernahmeModus = modus;
        zeiterfassungOeffnen();
        rennenFahren(1);
        rennenFahren(2);
        QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    }

    // Every pair of the race in frame `rahmen` run with team 1 (left) faster in pairs 1 to 3.
    void rennenFahren(int rahmen)
    {
        for (int k = 1; k <= 4; ++k) {
            tippen(QString("Heat%1Zeit%2l").arg(rahmen).arg(k), k < 4 ? "40,5" : "42");
            tippen(QString("Heat%1Zeit%2r").arg(rahmen).arg(k), "41,25");
        }
    }

    bool gruen(const QString& rahmen)
    {
        return c<QFrame>(rahmen)->palette().color(QPalette::Window) == QColor(0, 255, 0);
    }

    int sieger(int runde, int umplatz, int rennen)
    {
        return db()
            .wert("select sieger from teamaufstellung where rundederletzten=? and umplatz=? and rennen=?",
                  {runde, umplatz, rennen})
            .alsInt();
    }

    // Every row of a table as text, to tell whether anything changed.
    // A folder of its own for each file of a test that opens several.
    QString neuerOrdner()
    {
        const QString o = QDir(ordner.path()).filePath(QString("datei%1").arg(++m_ordner));
        QDir().mkpath(o);
        return o;
    }

    QString pfad;

private:
    int m_ordner = 0;
};

} // namespace

TEST_F(TeamZeiterfassungTest, GanzerBewerbMitVierTeams)
{
    bewerbOeffnen(4);
    zeiterfassungOeffnen();
    EXPECT_EQ(f->titel(), "Zeiterfassung");
    auto* rennen = c<Auswahlbox>("HeatRennen");
    EXPECT_EQ(rennen->eintraege(), QStringList({"1/2 Finale - Rennen 1", "1/2 Finale - Rennen 2"}));
    EXPECT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 1");
    EXPECT_EQ(text("Heat2Rennen"), "1/2 Finale - Rennen 2");
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss1l")->currentText(), "Zeit") << "offline every cell starts on Zeit";
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss1l")->count(), 9);
    EXPECT_EQ(text("HeatAnzahl"), "Heats gefahren / offen:   0 / 16");
    EXPECT_FALSE(c<QPushButton>("Heatnachoben")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("Heatnachunten")->isEnabled());
    const QString team1 = text("Heat1Teaml");

    rennenFahren(1);
    EXPECT_EQ(text("Heat1Erg1"), "1  :  0");
    EXPECT_EQ(text("Heat1Erg4"), "0  :  1");
    EXPECT_EQ(text("Heat1Erg"), "3  :  1");
    EXPECT_EQ(text("Heat1Zeitl"), "1:21,00"); // best woman 40,50 and best man 40,50
    EXPECT_TRUE(gruen("FrameHeat1Teaml"));
    EXPECT_FALSE(gruen("FrameHeat1Teamr"));
    EXPECT_EQ(rennen->count(), 2) << "the final's other place is still open";

    rennenFahren(2);
    EXPECT_TRUE(gruen("FrameHeat2Teaml"));
    EXPECT_EQ(text("HeatAnzahl"), "Heats gefahren / offen:   8 / 8");
    // Both semi-finals decided: the final and the race for third place join the list in key order.
    ASSERT_EQ(rennen->eintraege(),
              QStringList({"1/2 Finale - Rennen 1", "1/2 Finale - Rennen 2", "Finale um Platz 3", "Finale"}));
    EXPECT_TRUE(c<QPushButton>("Heatnachunten")->isEnabled());

    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    EXPECT_EQ(text("Heat1Rennen"), "Finale um Platz 3");
    EXPECT_EQ(text("Heat2Rennen"), "Finale");
    EXPECT_EQ(text("Heat2Teaml"), team1) << "the winner of the first semi-final is team 1 of the final";
    EXPECT_FALSE(c<QPushButton>("Heatnachunten")->isEnabled());
    rennenFahren(1);
    rennenFahren(2);
    EXPECT_NE(sieger(2, 1, 1), 0);
    EXPECT_NE(sieger(2, 3, 1), 0);
    EXPECT_EQ(text("HeatAnzahl"), "Heats gefahren / offen:   16 / 0");

    // The semi-finals' racers have run in the final: both semi-finals are locked now.
    rennen->auswahlSetzen(0);
    EXPECT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 1");
    EXPECT_TRUE(gruen("FrameHeat1Teaml")) << "a decided race shows its winner";
    EXPECT_FALSE(c("Heat1Zeit1l")->isEnabled());
    EXPECT_FALSE(c("Heat1Auss2r")->isEnabled());
    EXPECT_TRUE(c("Heat1Teilnehmer1l")->isEnabled());
    // The finals stay open for corrections.
    rennen->auswahlSetzen(2);
    EXPECT_TRUE(c("Heat1Zeit1l")->isEnabled());
    EXPECT_TRUE(abfang.meldungen().empty());
}

namespace {

// The rows of one racer, by the racer's time box, as "ergcode|zeit|zeit_el|punkt".
QString reihe(Verbindung& v, int id_teilnehmer)
{
    const Ergebnis e =
        v.lesen("select ergcode,zeit,zeit_el,punkt from teamzeiten where id_teilnehmer=?", {id_teilnehmer});
    if (e.leer())
        return "-";
    const Zeile& z = e.erste();
    return QString("%1|%2|%3|%4").arg(z[0].alsInt()).arg(z[1].alsDouble()).arg(z[2].alsDouble()).arg(z[3].alsInt());
}

} // namespace

TEST_F(TeamZeiterfassungTest, ZeitfelderAuswahlUndLoeschen)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    EXPECT_FALSE(c("FrameHeat2")->isVisible()) << "a single race: only the upper frame";
    const TeamRennen& r = f->zustand().Rennliste.at(0);
    auto links = [&](int k) { return reihe(db(), r.id_teilnehmer1[static_cast<size_t>(k - 1)]); };
    auto rechts = [&](int k) { return reihe(db(), r.id_teilnehmer2[static_cast<size_t>(k - 1)]); };

    // Only digits, colon and comma reach the box, a point as a comma; the time is taken over when
    // the box is left.
    tippen("Heat1Zeit1l", "5x8. 7 -");
    EXPECT_EQ(links(1), "7|58.7|0|0");
    EXPECT_EQ(c<QLineEdit>("Heat1Zeit1l")->text(), "58,70");
    tippen("Heat1Zeit1r", "1:05,30");
    EXPECT_EQ(links(1), "7|58.7|0|1");
    EXPECT_EQ(rechts(1), "7|65.3|0|0");
    EXPECT_EQ(text("Heat1Erg1"), "1  :  0");
    // Entering a box selects its time, so the first key replaces it.
    QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(c<QLineEdit>("Heat1Zeit1l")->selectedText(), "58,70");

    // An unreadable time warns and changes nothing stored; the box keeps it and the cursor.
    tippen("Heat1Zeit1l", "1:2:3");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].text, "Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");
    EXPECT_EQ(links(1), "7|58.7|0|1");
    EXPECT_EQ(c<QLineEdit>("Heat1Zeit1l")->text(), "1:2:3");
    EXPECT_TRUE(c("Heat1Zeit1l")->hasFocus());
    abfang.leeren();
    QTest::keyClicks(c("Heat1Zeit1l"), "58,7");
    QTest::keyClick(c("Heat1Zeit1l"), Qt::Key_Tab);
    EXPECT_EQ(links(1), "7|58.7|0|1");
    EXPECT_EQ(c<QLineEdit>("Heat1Zeit1l")->text(), "58,70");
    EXPECT_TRUE(abfang.meldungen().empty());

    // Type-ahead in an outcome combo applies the entry at once: "n" is "NaS"; "x" begins no entry and
    // changes nothing; emptying the box is the blank entry.
    auto eintippen = [&](const QString& combo, const QString& zeichen) {
        auto* box = c<Auswahlbox>(combo);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), zeichen);
    };
    tippen("Heat1Zeit2l", "44");
    eintippen("Heat1Auss2r", "n");
    EXPECT_EQ(rechts(2), "1|0|0|0");
    EXPECT_EQ(links(2), "7|44|0|1");
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss2r")->currentText(), "NaS");
    eintippen("Heat1Auss2r", "x");
    EXPECT_EQ(rechts(2), "1|0|0|0");
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss2r")->currentText(), "NaS");
    QTest::keyClick(c<Auswahlbox>("Heat1Auss2r")->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(rechts(2), "-");
    EXPECT_EQ(links(2), "7|44|0|0");

    // "LöZt" on a device time asks first; No keeps it, Yes deletes it.
    LaeuferergebnisSpeichern(f->zustand(), {0, 1, 3, Eingabeart::Geraetezeit, 0, 39.5});
    c<Auswahlbox>("HeatRennen")->auswahlSetzen(0);
    abfang.antwortenVormerken({Antwort::Nein});
    c<Auswahlbox>("Heat1Auss3l")->auswahlSetzen(ErgLoeschen);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].knoepfe, Meldungsknoepfe::JaNein);
    EXPECT_EQ(links(3), "0|39.5|39.5|0");
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss3l")->currentText(), " ");
    c<Auswahlbox>("Heat1Auss3l")->auswahlSetzen(ErgLoeschen);
    EXPECT_EQ(links(3), "-");
}

TEST_F(TeamZeiterfassungTest, BahnwechselNurVorDemErstenPunkt)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    auto farbe = [&](const QString& combo) { return c(combo)->palette().color(QPalette::Base); };
    auto lauf = [&] { return db().wert("select lauf from teamaufstellung where rundederletzten=2").alsText(); };
    auto* bild = c<QLabel>("Heat1Color");
    ASSERT_TRUE(bild->isVisible() && bild->isEnabled());
    EXPECT_EQ(farbe("Heat1Teilnehmer1l"), QColor(255, 0, 0));
    EXPECT_EQ(farbe("Heat1Teilnehmer3l"), QColor(0, 0, 255));

    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(lauf(), "b");
    EXPECT_EQ(farbe("Heat1Teilnehmer1l"), QColor(0, 0, 255));
    EXPECT_EQ(farbe("Heat1Teilnehmer1r"), QColor(255, 0, 0));
    EXPECT_EQ(farbe("Heat1Teilnehmer3l"), QColor(255, 0, 0));
    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(lauf(), "r");
    EXPECT_EQ(farbe("Heat1Teilnehmer1l"), QColor(255, 0, 0));

    // Once a pair has given a point, the courses stay.
    tippen("Heat1Zeit1l", "40");
    tippen("Heat1Zeit1r", "41");
    EXPECT_FALSE(bild->isVisible());
    EXPECT_FALSE(bild->isEnabled());
    QTest::mouseClick(bild, Qt::LeftButton);
    EXPECT_EQ(lauf(), "r");
}

TEST_F(TeamZeiterfassungTest, EscAusJedemZustandLaesstDieDateiStimmig)
{
    bewerbOeffnen(2);
    auto bild = [&] {
        QStringList s{text("Heat1Rennen"), text("Heat1Erg")};
        for (int k = 1; k <= 4; ++k)
            for (const char* seite : {"l", "r"})
                s << c<QLineEdit>(QString("Heat1Zeit%1%2").arg(k).arg(seite))->text()
                  << c<Auswahlbox>(QString("Heat1Auss%1%2").arg(k).arg(seite))->currentText();
        return s.join('|');
    };
    auto esc = [&] {
        taste(Qt::Key_Escape);
        EXPECT_EQ(f->zustand().AktiveMaske, "");
        EXPECT_EQ(f->titel(), "");
    };

    // A time typed and left by Tab is stored; Esc then closes.
    zeiterfassungOeffnen();
    QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton);
    QTest::keyClicks(c("Heat1Zeit1l"), "40,1");
    QTest::keyClick(c("Heat1Zeit1l"), Qt::Key_Tab);
    esc();
    EXPECT_EQ(db().wert("select zeit from teamzeiten").alsDouble(), 40.1);

    // An outcome set, then Esc; the screen opens again on the same race with the same cells.
    zeiterfassungOeffnen();
    c<Auswahlbox>("Heat1Auss1r")->auswahlSetzen(ErgNaS);
    const QString vorher = bild();
    EXPECT_TRUE(vorher.contains("40,10|Zeit||NaS")) << vorher.toStdString();
    esc();
    zeiterfassungOeffnen();
    EXPECT_EQ(bild(), vorher);

    // Connected: closing disconnects and clears the title, the wish to reconnect stays.
    esc();
    f->zustand().ZeiterfassungOnline = true;
    f->zustand().WiederVerbinden = true;
    f->zustand().GeraetRot = "Alge Timy";
    f->zustand().AnzahlZeitmessgeraete = 1;
    zeiterfassungOeffnen();
    EXPECT_EQ(f->titel(), "Zeiterfassung online (Alge Timy)");
    EXPECT_EQ(c<QPushButton>("TeamVerbinden")->text(), "Trennen");
    EXPECT_EQ(c<Auswahlbox>("Heat1Auss2l")->currentText(), " ") << "online an empty cell waits for a device";
    esc();
    EXPECT_FALSE(f->zustand().ZeiterfassungOnline);
    EXPECT_TRUE(f->zustand().WiederVerbinden);

    // Closing and opening the file again shows the same race.
    f->menuepunkt("DateiSchliessen");
    oeffnen(pfad);
    zeiterfassungOeffnen();
    EXPECT_EQ(bild(), vorher);
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(TeamZeiterfassungTest, FuenfStarterUndLaeuferwahl)
{
    bewerbOeffnen(2, 5, 3);
    zeiterfassungOeffnen();
    ASSERT_TRUE(c("Heat1Teilnehmer5r"));
    EXPECT_EQ(c("Heat1Rennen")->y(), Twips(120));
    EXPECT_EQ(c("Heat1Erg")->y(), Twips(3240));
    EXPECT_EQ(c("Heat1Zeitl")->y(), Twips(3290));

    // Racers placed by hand: the choice goes into the race row, and the racer is offered nowhere else.
    auto* wahl = c<Auswahlbox>("Heat1Teilnehmer2l");
    EXPECT_FALSE(c("Heat1Auss2l")->isEnabled()) << "no racer placed yet";
    ASSERT_GE(wahl->count(), 2);
    const QString eintrag = wahl->itemText(1);
    wahl->auswahlSetzen(1);
    const TeamRennen& r = f->zustand().Rennliste.at(0);
    EXPECT_NE(r.id_teilnehmer1[1], 0);
    EXPECT_EQ(db().wert("select id_teilnehmer12 from teamaufstellung").alsInt(), r.id_teilnehmer1[1]);
    EXPECT_EQ(r.startnr1[1], eintrag.section(' ', 0, 0));
    EXPECT_EQ(c<Auswahlbox>("Heat1Teilnehmer2l")->currentText(), eintrag);
    EXPECT_FALSE(c<Auswahlbox>("Heat1Teilnehmer4l")->eintraege().contains(eintrag));
    wahl->auswahlSetzen(0);
    EXPECT_EQ(db().wert("select id_teilnehmer12 from teamaufstellung").alsInt(), 0);
    EXPECT_TRUE(c<Auswahlbox>("Heat1Teilnehmer4l")->eintraege().contains(eintrag));
}

// Reopening the screen over itself: the closed one is deleted later, after the new one has lent its
// call-backs to the devices and the race list; its going must not take them back.
TEST_F(TeamZeiterfassungTest, WiederOeffnenBehaeltDieGeraeteanbindung)
{
    bewerbOeffnen(4);
    zeiterfassungOeffnen();
    f->menuepunkt("Zeiterfassung");
    ASSERT_TRUE(maske());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f->geraete().anschluss.zeitSpeichern);
    EXPECT_TRUE(f->geraete().anschluss.laufzeitZeigen);
    EXPECT_TRUE(z().ZeiterfassungAnzeige.rahmenZeigen);
}

namespace {

// The named control that holds the focus: a combo's edit field counts as its combo.
QString fokusname()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith("Heat"))
            return w->objectName();
    return QApplication::focusWidget() ? "<" + QApplication::focusWidget()->objectName() + ">" : "<keiner>";
}

// Every racer's stored time as "rundederletzten/umplatz/rennen/id_teilnehmer=zeit", sorted.
QStringList gespeicherteZeiten(Verbindung& v)
{
    QStringList r;
    for (const Zeile& z : v.lesen("select rundederletzten,umplatz,rennen,id_teilnehmer,zeit from teamzeiten"))
        r << QString("%1/%2/%3/%4=%5")
                 .arg(z[0].alsInt())
                 .arg(z[1].alsInt())
                 .arg(z[2].alsInt())
                 .arg(z[3].alsInt())
                 .arg(z[4].alsDouble());
    r.sort();
    return r;
}

} // namespace

// Tab goes through a frame as the controls stand, left to right in each pair row: from the left
// time straight to the right one.
TEST_F(TeamZeiterfassungTest, TabFolgeEinesRahmens)
{
    for (int starter : {4, 5}) {
        SCOPED_TRACE(starter);
        bewerbOeffnen(4, starter, 6, neuerOrdner());
        zeiterfassungOeffnen();
        QStringList erwartet, gegangen;
        for (int k = 1; k <= starter; ++k)
            for (const char* teil : {"Teilnehmer%1l", "Auss%1l", "Zeit%1l", "Zeit%1r", "Auss%1r", "Teilnehmer%1r"})
                erwartet << "Heat1" + QString(teil).arg(k);
        c<Auswahlbox>("Heat1Teilnehmer1l")->lineEdit()->setFocus(Qt::TabFocusReason);
        gegangen << fokusname();
        while (gegangen.size() < erwartet.size()) {
            taste(Qt::Key_Tab);
            gegangen << fokusname();
        }
        EXPECT_EQ(gegangen, erwartet);
        taste(Qt::Key_Tab);
        EXPECT_EQ(fokusname(), "Heat2Teilnehmer1l") << "frame 2 follows frame 1";
        f->menuepunkt("DateiSchliessen");
    }
}

// A whole event typed as the operator does: time, Tab, time in each pair row, Tab on to the
// next row's left time, never a click between. Every time ends up on the racer it was typed for.
TEST_F(TeamZeiterfassungTest, GanzerBewerbNurMitZeitUndTab)
{
    const struct {
        const char* anzeige;
        int starter;
    } faelle[] = {{"o", 4}, {"b", 5}, {"r", 4}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.anzeige) + " " + std::to_string(fall.starter));
        z().AnzeigeLaeufer = fall.anzeige;
        bewerbOeffnen(4, fall.starter, 6, neuerOrdner());
        zeiterfassungOeffnen();
        QStringList erwartet;
        double naechste = 40;
        // Types both frames from the left time of pair 1 in frame 1, as far as Tab leads.
        auto rahmenTippen = [&] {
            for (int rahmen = 1; rahmen <= 2; ++rahmen) {
                const TeamRennen r = z().Rennliste.at(static_cast<size_t>(z().AktuellesRennen + rahmen - 1));
                for (int k = 1; k <= fall.starter; ++k) {
                    for (int s = 1; s <= 2; ++s) {
                        const QString feld = Zeitfeldname(rahmen, k, s);
                        ASSERT_EQ(fokusname(), feld);
                        naechste += 0.37;
                        const QString zeit = QString::number(naechste, 'f', 2).replace('.', ',');
                        QTest::keyClicks(QApplication::focusWidget(), zeit);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        const int id = (s == 1 ? r.id_teilnehmer1 : r.id_teilnehmer2)[static_cast<size_t>(k - 1)];
                        erwartet << QString("%1/%2/%3/%4=%5")
                                        .arg(r.rundederletzten)
                                        .arg(r.umplatz)
                                        .arg(r.rennen)
                                        .arg(id)
                                        .arg(QString::number(naechste, 'f', 2).toDouble());
                    }
                    // On to the next row's left time through the right outcome and racer and the
                    // next row's left racer and outcome, which stay as they are.
                    for (int i = 0; i < 4 && !fokusname().contains("Zeit"); ++i)
                        taste(Qt::Key_Tab);
                    if (rahmen == 2 && k == fall.starter)
                        break;
                }
            }
        };
        QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton);
        rahmenTippen();
        // The final and the race for third place: the screen steps on, the cursor starts over.
        QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
        QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
        ASSERT_EQ(text("Heat2Rennen"), "Finale");
        QTest::mouseClick(c("Heat1Zeit1l"), Qt::LeftButton);
        rahmenTippen();

        erwartet.sort();
        EXPECT_EQ(gespeicherteZeiten(db()), erwartet);
        EXPECT_EQ(erwartet.size(), 4 * 2 * fall.starter);
        EXPECT_EQ(text("HeatAnzahl"), QString("Heats gefahren / offen:   %1 / 0").arg(4 * fall.starter));
        EXPECT_EQ(zaehlen("select count(*) from teamaufstellung where sieger>0"), 4);
        EXPECT_TRUE(abfang.meldungen().empty()) << meldungen().join("\n").toStdString();
        f->menuepunkt("DateiSchliessen");
    }
}

// Tab and a click into another box take the typed time over (leaving the screen does not). An
// unreadable one is not lost either: the box keeps it and the cursor, a message says why.
TEST_F(TeamZeiterfassungTest, GetippteZeitAufJedemWegAusDerBox)
{
    const QString ungueltig = "Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben";
    const struct {
        const char* weg;
        std::function<void()> gehen;
    } wege[] = {
        {"Tab", [&] { taste(Qt::Key_Tab); }},
        {"Klick in eine andere Box", [&] { QTest::mouseClick(c("Heat1Zeit2l"), Qt::LeftButton); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        bewerbOeffnen(2, 4, 6, neuerOrdner());
        zeiterfassungOeffnen();
        const int id = z().Rennliste.at(0).id_teilnehmer1[0];
        auto gespeichert = [&] {
            auto v = Verbindung::oeffnen(pfad);
            return v->wert("select zeit from teamzeiten where id_teilnehmer=?", {id}).alsDouble();
        };

        auto* box = c<QLineEdit>("Heat1Zeit1l");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "1:2:3");
        w.gehen();
        EXPECT_EQ(meldungstexte(), QStringList{ungueltig});
        abfang.leeren();
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
        ASSERT_EQ(c<QLineEdit>("Heat1Zeit1l"), box) << "the same screen";
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), "1:2:3");
        EXPECT_EQ(gespeichert(), 0);

        // Corrected, the same way out stores it.
        QTest::keyClicks(box, "40,1");
        w.gehen();
        EXPECT_TRUE(abfang.meldungen().empty()) << meldungen().join("\n").toStdString();
        EXPECT_EQ(gespeichert(), 40.1);
        EXPECT_EQ(c<QLineEdit>("Heat1Zeit1l")->text(), "40,10");
        f->menuepunkt("DateiSchliessen");
    }
}

// A full disk while a time or an outcome is stored: the operator is told once, nothing half-written
// stays, the outcome box shows what is stored; the typed time stays in its box, selected, as not
// stored, and Tab stores it once there is room again.
TEST_F(TeamZeiterfassungTest, VollePlatteBeimSpeichern)
{
    QTemporaryDir ort;
    KleinesDateisystem platte(ort.filePath(QStringLiteral("platte")), 1024);
    if (!platte.bereit())
        GTEST_SKIP() << platte.grund();
    bewerbOeffnen(2, 4, 6, platte.pfad());
    zeiterfassungOeffnen();
    tippen("Heat1Zeit1l", "40,5");
    const QStringList vorher = gespeicherteZeiten(db());
    ASSERT_EQ(vorher.size(), 1);

    platte.fuellen();
    // An outcome chosen by type-ahead: not stored, its box shows what is stored.
    auto* auss = c<Auswahlbox>("Heat1Auss2r");
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    auss->lineEdit()->selectAll();
    QTest::keyClicks(auss->lineEdit(), "n");
    QStringList m = meldungen();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Speichern nicht möglich|Das Ergebnis wurde nicht gespeichert, die Bewerbsdatei ist "
                                "unverändert:\n"));
    EXPECT_EQ(gespeicherteZeiten(db()), vorher);
    EXPECT_EQ(text("Heat1Auss2r"), "Zeit");

    const QString nichtGespeichert =
        "Speichern nicht möglich|Die Zeit wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n";
    auto* box = c<QLineEdit>("Heat1Zeit1r");
    for (int versuch = 1; versuch <= 2; ++versuch) {
        SCOPED_TRACE(versuch);
        if (versuch == 1)
            tippen("Heat1Zeit1r", "41,25");
        else
            taste(Qt::Key_Tab); // left again while the disk is still full
        m = meldungen();
        ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
        EXPECT_TRUE(m[0].startsWith(nichtGespeichert)) << m[0].toStdString();
        EXPECT_GT(m[0].size(), nichtGespeichert.size()) << "the reason follows";
        EXPECT_EQ(gespeicherteZeiten(db()), vorher);
        EXPECT_EQ(box->text(), "41,25") << "kept as typed";
        EXPECT_TRUE(box->isModified()) << "not shown as stored";
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), "41,25");
        EXPECT_EQ(text("Heat1Erg1"), "");
        EXPECT_FALSE(db().inTransaktion());
    }

    // Room again: Tab stores the time kept, and the outcome is stored as before.
    platte.freigeben();
    taste(Qt::Key_Tab);
    EXPECT_EQ(text("Heat1Zeit1r"), "41,25");
    EXPECT_EQ(text("Heat1Erg1"), "1  :  0");
    EXPECT_EQ(gespeicherteZeiten(db()).size(), 2);
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    auss->lineEdit()->selectAll();
    QTest::keyClicks(auss->lineEdit(), "n");
    EXPECT_EQ(text("Heat1Auss2r"), "NaS");
    EXPECT_EQ(db().wert("select count(*) from teamzeiten where ergcode=?", {ErgNaS}).alsInt(), 1);
    EXPECT_TRUE(abfang.meldungen().empty()) << meldungen().join("\n").toStdString();

    platte.fuellen();
    // A menu item after a time that could not be stored: nothing is tried again, the screen makes
    // way, and its box of closing names the time.
    tippen("Heat1Zeit2l", "44");
    m = meldungen();
    ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
    EXPECT_TRUE(m[0].startsWith(nichtGespeichert));
    f->menuepunkt("Baumansicht");
    m = meldungen();
    ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
    EXPECT_TRUE(m[0].contains("Paar 2, Startnummer")) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(", Eingabe „44“: ")) << m[0].toStdString();
    EXPECT_EQ(z().AktiveMaske, "Baumansicht");
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten where zeit=44"), 0);
    platte.freigeben();
    f->menuepunkt("DateiSchliessen");
}

// The competition file deleted under the open screen: the time is not stored, the operator is
// told once, and the screen goes on answering: the time kept in its box is tried again when the box
// is left, and refused the same way, never silently.
TEST_F(TeamZeiterfassungTest, DateiUnterDerMaskeGeloescht)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    tippen("Heat1Zeit1l", "40,5");
    ASSERT_TRUE(QFile::remove(pfad));
    for (int versuch = 1; versuch <= 2; ++versuch) {
        SCOPED_TRACE(versuch);
        if (versuch == 1)
            tippen("Heat1Zeit1r", "41,25");
        else
            QTest::mouseClick(c("Heat1Zeit2l"), Qt::LeftButton);
        const QStringList m = meldungstexte();
        ASSERT_EQ(m.size(), 1) << m.join("\n").toStdString();
        EXPECT_TRUE(m[0].startsWith("Die Zeit wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n"))
            << m[0].toStdString();
        abfang.leeren();
        EXPECT_EQ(z().AktiveMaske, "TeamZeiterfassung");
        EXPECT_EQ(text("Heat1Zeit1r"), "41,25");
        EXPECT_TRUE(c("Heat1Zeit1r")->hasFocus());
    }
}

// A device time that arrives while the operator types into another box of the frame: the
// redisplay keeps what is being typed, and leaving the box stores it.
TEST_F(TeamZeiterfassungTest, GeraetezeitLaesstGetippteZeitStehen)
{
    bewerbOeffnen(2);
    z().UebernahmeModus = "AUTOMATISCH";
    zeiterfassungOeffnen();
    TeamZielSetzen(z(), 0, 1, 1); // red
    const TeamRennen r = z().Rennliste.at(0);
    auto* box = c<QLineEdit>("Heat1Zeit2l");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, "43,2");

    f->geraete().anschluss.zeitSpeichern("r", 0, 39.5);
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[0]), "0|39.5|39.5|0") << "the device time is stored";
    EXPECT_EQ(text("Heat1Zeit1l"), "39,50");
    EXPECT_EQ(box->text(), "43,2");
    EXPECT_TRUE(box->hasFocus());

    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[1]), "7|43.2|0|0");
    EXPECT_TRUE(abfang.meldungen().empty()) << meldungen().join("\n").toStdString();
}

// Online, an empty cell waits at " ": "Zeit" picked for racer 2 opens his box, and a device time for
// racer 1 redraws the frame while he types. The typed text keeps its "Zeit" beside it, and the time
// stored by Tab is a hand time, not one that looks measured.
TEST_F(TeamZeiterfassungTest, GeraetezeitLaesstDerGetipptenZeitIhrZeit)
{
    bewerbOeffnen(2);
    z().UebernahmeModus = "AUTOMATISCH";
    zeiterfassungOeffnen();
    z().ZeiterfassungOnline = true;
    c<Auswahlbox>("HeatRennen")->auswahlSetzen(0);
    TeamZielSetzen(z(), 0, 1, 1); // red
    const TeamRennen r = z().Rennliste.at(0);
    auto* auss = c<Auswahlbox>("Heat1Auss2l");
    ASSERT_EQ(auss->currentText(), " ");
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    QTest::keyClick(auss->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(auss->lineEdit(), "z");
    auto* box = c<QLineEdit>("Heat1Zeit2l");
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, "43,2");

    f->geraete().anschluss.zeitSpeichern("r", 0, 39.5);
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[0]), "0|39.5|39.5|0");
    EXPECT_EQ(box->text(), "43,2");
    EXPECT_EQ(auss->currentText(), "Zeit");
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[1]), "-") << "nothing stored before Tab";

    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[1]), "7|43.2|0|0");
    EXPECT_EQ(text("Heat1Auss2l"), "Zeit");
    EXPECT_TRUE(abfang.meldungen().empty()) << meldungen().join("\n").toStdString();
}

// The right racer of pair 1 waits at " " online, the left one has a typed 25,50. Walking the right
// racer's outcome box down to "Zeit" only shows the entries: the opponent's time stays. Esc puts
// " " back; the entry the box is left with is the one stored.
TEST_F(TeamZeiterfassungTest, PfeileImErgebnisfeldLassenDieGegnerzeit)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    const TeamRennen& r = f->zustand().Rennliste.at(0);
    auto links = [&] { return reihe(db(), r.id_teilnehmer1[0]); };
    auto rechts = [&] { return reihe(db(), r.id_teilnehmer2[0]); };
    tippen("Heat1Zeit1l", "25,5");
    const QString gegner = links();
    ASSERT_TRUE(gegner.startsWith("7|25.5|")) << gegner.toStdString();
    z().ZeiterfassungOnline = true;
    c<Auswahlbox>("HeatRennen")->auswahlSetzen(0);
    ASSERT_EQ(text("Heat1Auss1r"), " ");
    ASSERT_EQ(rechts(), "-");

    c<Auswahlbox>("Heat1Auss1r")->setFocus(Qt::TabFocusReason);
    QStringList gezeigt;
    for (int i = 0; i < 7; ++i) {
        taste(Qt::Key_Down);
        gezeigt << text("Heat1Auss1r");
        EXPECT_EQ(links(), gegner) << gezeigt.last().toStdString();
        EXPECT_EQ(rechts(), "-") << gezeigt.last().toStdString();
    }
    EXPECT_EQ(gezeigt, QStringList({"NaS", "NiZ", "Dis", "1:0", "1:1", "0:1", "Zeit"}));
    EXPECT_EQ(text("Heat1Zeit1l"), "25,50");
    taste(Qt::Key_Escape);
    EXPECT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    EXPECT_EQ(text("Heat1Auss1r"), " ");
    EXPECT_EQ(links(), gegner);
    EXPECT_EQ(rechts(), "-");

    taste(Qt::Key_Down);
    taste(Qt::Key_Tab);
    EXPECT_EQ(rechts(), "1|0|0|0") << "NaS, once left";
    EXPECT_TRUE(links().startsWith("7|25.5|")) << links().toStdString();
    EXPECT_EQ(text("Heat1Erg1"), "1  :  0");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A device time on "LöZt": Enter on the question answers "Nein", and the time stays.
TEST_F(TeamZeiterfassungTest, EnterAufDieLoeschfrageBehaeltDieGeraetezeit)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    const TeamRennen& r = f->zustand().Rennliste.at(0);
    LaeuferergebnisSpeichern(f->zustand(), {0, 1, 3, Eingabeart::Geraetezeit, 0, 39.5});
    c<Auswahlbox>("HeatRennen")->auswahlSetzen(0);
    const QString vorher = reihe(db(), r.id_teilnehmer1[2]);
    ASSERT_EQ(vorher, "0|39.5|39.5|0");
    Meldungsabfang enter([](const Meldungsinhalt& m) { return Standardantwort(m); });
    Maskentest::tippen("Heat1Auss3l", "l");
    ASSERT_EQ(enter.meldungen().size(), 1u);
    EXPECT_EQ(enter.meldungen()[0].titel, QStringLiteral("Zeit löschen"));
    EXPECT_EQ(reihe(db(), r.id_teilnehmer1[2]), vorher);
    EXPECT_EQ(text("Heat1Auss3l"), " ");
}

// Two boxes hold typed times, as when a change of the cursor went unnoticed: every way out of the
// screen names both in its box of closing and stores neither.
TEST_F(TeamZeiterfassungTest, VerlassenNenntJedeGetippteZeit)
{
    const struct {
        const char* weg;
        std::function<void()> gehen;
    } wege[] = {
        {"Esc", [&] { taste(Qt::Key_Escape); }},
        {"Menüpunkt Zeiterfassung", [&] { f->menuepunkt("Zeiterfassung"); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        bewerbOeffnen(2, 4, 6, neuerOrdner());
        zeiterfassungOeffnen();
        const TeamRennen r = z().Rennliste.at(0);
        auto* erste = c<QLineEdit>("Heat1Zeit1l");
        QTest::mouseClick(erste, Qt::LeftButton);
        QTest::keyClicks(erste, "40,1");
        auto* zweite = c<QLineEdit>("Heat1Zeit2r");
        zweite->setText("41,2");
        zweite->setModified(true);
        w.gehen();
        auto v = Verbindung::oeffnen(pfad);
        EXPECT_EQ(reihe(*v, r.id_teilnehmer1[0]), "-");
        EXPECT_EQ(reihe(*v, r.id_teilnehmer2[1]), "-");
        const QString grund = "“: Die Zeiterfassung wurde geschlossen, ohne dass die Zeit übernommen wurde.";
        EXPECT_EQ(meldungen(),
                  QStringList{"Zeiten nicht gespeichert|Diese Zeiten wurden nicht gespeichert, bitte von "
                              "Hand eintragen:\n\nGetippte Zeit nicht gespeichert – "
                              + r.bezeichnung + ", Paar 1, Startnummer " + r.startnr1[0] + ", Eingabe „40,1" + grund
                              + "\nGetippte Zeit nicht gespeichert – " + r.bezeichnung + ", Paar 2, Startnummer "
                              + r.startnr2[1] + ", Eingabe „41,2" + grund});
        if (z().DateiOffen)
            f->menuepunkt("DateiSchliessen");
    }
}

// A semi-final open again takes its teams back out of the final and the race for place 3: the
// race list and the frames follow at once. A team that has raced on stays, and a message says
// which race to check.
TEST_F(TeamZeiterfassungTest, OffenesRennenNimmtSeineTeamsZurueck)
{
    bewerbOeffnen(4);
    zeiterfassungOeffnen();
    auto* rennen = c<Auswahlbox>("HeatRennen");
    const QStringList halbfinals{"1/2 Finale - Rennen 1", "1/2 Finale - Rennen 2"};
    rennenFahren(1);
    rennenFahren(2);
    ASSERT_EQ(rennen->eintraege(), halbfinals + QStringList({"Finale um Platz 3", "Finale"}));
    const int sieger1 = sieger(4, 1, 1);
    ASSERT_NE(sieger1, 0);
    auto leeren = [&](const QString& feld) {
        QTest::mouseClick(c(feld), Qt::LeftButton);
        QTest::keyClick(c(feld), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c(feld), Qt::Key_Backspace);
        QTest::keyClick(c(feld), Qt::Key_Tab);
    };

    // Pair 4's time taken back: the semi-final is open, the final and the race for place 3 wait again.
    leeren("Heat1Zeit4r");
    EXPECT_EQ(rennen->eintraege(), halbfinals);
    EXPECT_EQ(text("Heat1Erg"), "3  :  0");
    EXPECT_FALSE(gruen("FrameHeat1Teaml"));
    EXPECT_EQ(sieger(4, 1, 1), 0);
    EXPECT_EQ(zaehlen("select id_team1 from teamaufstellung where rundederletzten=2 and umplatz=1"), -1);
    EXPECT_EQ(zaehlen("select id_team1 from teamaufstellung where rundederletzten=2 and umplatz=3"), -1);
    EXPECT_EQ(z().AnzahlRennen, 2);
    EXPECT_FALSE(c<QPushButton>("Heatnachunten")->isEnabled());
    EXPECT_TRUE(abfang.meldungen().empty());

    // Decided again, and a result of the winner in the final is stored behind this frame's back
    // (another program, a device): the semi-final is locked, the store step refuses the change,
    // says where to delete first, and the frame shows what is stored.
    tippen("Heat1Zeit4r", "41,25");
    ASSERT_EQ(rennen->eintraege(), halbfinals + QStringList({"Finale um Platz 3", "Finale"}));
    db().ausfuehren("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,id_team,id_teilnehmer,ergcode,"
                    "zeit,punkt,zeit_el) values (0,2,1,1,?,?,7,39.5,0,0)",
                    {sieger1, z().Rennliste[0].id_teilnehmer1[0]});
    const QString vorher = zeilenText("teamzeiten") + zeilenText("teamaufstellung");
    leeren("Heat1Zeit4r");
    EXPECT_EQ(zeilenText("teamzeiten") + zeilenText("teamaufstellung"), vorher);
    EXPECT_EQ(rennen->eintraege(), halbfinals + QStringList({"Finale um Platz 3", "Finale"}));
    EXPECT_EQ(text("Heat1Zeit4r"), "41,25");
    EXPECT_FALSE(c("Heat1Zeit4r")->isEnabled());
    const QString team = db().wert("select teamname from teams where id_team=?", {sieger1}).alsText();
    EXPECT_EQ(meldungen(),
              QStringList({"Speichern nicht möglich|Das Rennen \"1/2 Finale - Rennen 1\" kann nicht mehr geändert "
                           "werden: Team \""
                           + team + "\" hat schon ein Ergebnis in \"Finale\" – dort zuerst löschen."}));
}

// A result in "Finale um Platz 3" in frame 2 locks the semi-final in frame 1 at once: its boxes
// take nothing more, and the bracket keeps what was raced.
TEST_F(TeamZeiterfassungTest, ErgebnisImUnterenRahmenSperrtDenOberen)
{
    bewerbOeffnen(4);
    zeiterfassungOeffnen();
    auto* rennen = c<Auswahlbox>("HeatRennen");
    rennenFahren(1);
    rennenFahren(2);
    ASSERT_EQ(rennen->eintraege(),
              QStringList({"1/2 Finale - Rennen 1", "1/2 Finale - Rennen 2", "Finale um Platz 3", "Finale"}));
    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 2");
    ASSERT_EQ(text("Heat2Rennen"), "Finale um Platz 3");
    ASSERT_TRUE(c("Heat1Auss1l")->isEnabled());

    // The loser of semi-final 2 races for place 3 on the right.
    tippen("Heat2Zeit1r", "30");
    const QString vorher = zeilenText("teamzeiten") + zeilenText("teamaufstellung");
    for (const char* feld : {"Heat1Auss1l", "Heat1Zeit1l", "Heat1Auss4r", "Heat1Zeit4r"})
        EXPECT_FALSE(c(feld)->isEnabled()) << feld;

    // The operator tries the outcome of semi-final 2's winner anyway: the combo takes no key.
    auto* auss = c<Auswahlbox>("Heat1Auss1l");
    if (auss->isEnabled()) {
        auss->setFocus(Qt::TabFocusReason);
        taste(Qt::Key_Up);
        taste(Qt::Key_Tab);
    }
    EXPECT_EQ(zeilenText("teamzeiten") + zeilenText("teamaufstellung"), vorher);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A device time that finds no place on the team screen is shown until the operator has seen it.
TEST_F(TeamZeiterfassungTest, GeraetezeitOhnePlatzWirdGezeigt)
{
    bewerbOeffnen(2);
    z().UebernahmeModus = "STARTNR";
    zeiterfassungOeffnen();
    auto* verworfen = c<QWidget>("TeamZeitVerworfen");
    ASSERT_TRUE(verworfen);
    EXPECT_FALSE(verworfen->isVisible());

    f->geraete().anschluss.zeitSpeichern("r", 999, 39.5);
    EXPECT_EQ(db().wert("select count(*) from teamzeiten").alsInt(), 0);
    EXPECT_TRUE(verworfen->isVisible());
    EXPECT_EQ(text("TeamZeitVerworfenText"), "Zeit nicht zugeordnet – Kurs rot, Startnummer 999, Zeit 39,50: Für "
                                             "diesen Kurs ist kein Zeitfeld markiert.");
    // On the screen, not below it, and still there with more lines: it grows upwards.
    EXPECT_TRUE(verworfen->parentWidget()->rect().contains(verworfen->geometry()));
    f->geraete().anschluss.zeitSpeichern("b", 998, 40.5);
    f->geraete().anschluss.zeitSpeichern("b", 997, 41.5);
    EXPECT_TRUE(verworfen->parentWidget()->rect().contains(verworfen->geometry()));
    const auto* zeilen = c<QLabel>("TeamZeitVerworfenText");
    EXPECT_EQ(zeilen->text().count(u'\n'), 2);
    EXPECT_GE(zeilen->height(), 3 * zeilen->fontMetrics().lineSpacing()) << "three lines readable";
    QTest::mouseClick(c<QPushButton>("TeamZeitVerworfenGesehen"), Qt::LeftButton);
    EXPECT_FALSE(verworfen->isVisible());
    EXPECT_TRUE(abfang.meldungen().empty());
}

// A click anywhere into a time box that shows a time selects it, as Tab does, so that the time
// typed replaces it; a quick click, a slow one, one whose hand moves while pressed.
TEST_F(TeamZeiterfassungTest, KlickInEineGefuellteZeitboxErsetztIhreZeit)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    const int id = f->zustand().Rennliste.at(0).id_teilnehmer1[0];
    tippen("Heat1Zeit1l", "25,60");
    ASSERT_EQ(reihe(db(), id), "7|25.6|0|0");
    auto* box = c<QLineEdit>("Heat1Zeit1l");
    zeitboxKlickenUndTippen(box, [&](double s) { EXPECT_EQ(reihe(db(), id), QStringLiteral("7|%1|0|0").arg(s)); });
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A click anywhere into a filled outcome box selects its text: the letter typed next picks its
// outcome, never the blank first entry that takes the stored one back.
TEST_F(TeamZeiterfassungTest, KlickInsErgebnisfeldWaehltMitDemBuchstaben)
{
    bewerbOeffnen(2);
    zeiterfassungOeffnen();
    const int id = f->zustand().Rennliste.at(0).id_teilnehmer1[0];
    tippen("Heat1Zeit1l", "25,60");
    const std::map<QString, std::pair<int, QString>> codes{{"N", {ErgNaS, "NaS"}}, {"D", {ErgDis, "Dis"}}};
    auswahltextKlickenUndTippen(c<Auswahlbox>("Heat1Auss1l"), {"N", "D", "N", "D", "N"}, [&](const QString& b) {
        EXPECT_TRUE(reihe(db(), id).startsWith(QStringLiteral("%1|").arg(codes.at(b).first)))
            << reihe(db(), id).toStdString();
        EXPECT_EQ(text("Heat1Auss1l"), codes.at(b).second);
    });
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A locked race takes no click: its time boxes look locked like its outcome boxes, and what is
// typed after a click on it reaches no box of any race.
TEST_F(TeamZeiterfassungTest, KlickAufGesperrtesRennenLeitetKeineTasteWeiter)
{
    halbfinalsGefahren();
    ASSERT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 2");
    ASSERT_EQ(text("Heat2Rennen"), "Finale um Platz 3");
    // Pair 1 of the race for third place decided by hand, the cursor left in its outcome box.
    auto* auss = c<Auswahlbox>("Heat2Auss1l");
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    QTest::keyClick(auss->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(auss->lineEdit(), "1");
    ASSERT_EQ(auss->currentText(), "1:0");
    QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(auss->lineEdit()->hasFocus());
    const QString vorher = zeilenText("teamzeiten") + zeilenText("teamaufstellung");
    ASSERT_EQ(db().wert("select count(*) from teamzeiten where ergcode=4").alsInt(), 2);

    // Semi-final 2 is locked: its boxes look it.
    auto* gesperrt = c<QLineEdit>("Heat1Zeit1l");
    ASSERT_FALSE(gesperrt->isEnabled());
    ASSERT_FALSE(c("Heat1Auss1l")->isEnabled());
    const QColor grau = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
    EXPECT_NE(grau, QColor(Qt::white));
    EXPECT_EQ(gesperrt->palette().color(QPalette::Disabled, QPalette::Base), grau);
    EXPECT_EQ(gesperrt->grab().toImage().pixelColor(4, gesperrt->height() / 2), grau);

    for (const char* feld : {"Heat1Zeit1l", "Heat1Auss1l", "Heat1Erg1"}) {
        SCOPED_TRACE(feld);
        klickenUndTippen(feld, "25,00");
        EXPECT_EQ(zeilenText("teamzeiten") + zeilenText("teamaufstellung"), vorher);
        EXPECT_EQ(auss->currentText(), "1:0");
        EXPECT_EQ(c<Auswahlbox>("Heat2Auss1r")->currentText(), "1:0");
        // Back into the outcome box for the next try.
        QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
    }
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Another station (its own connection and race list on the same file) decides semi-final 2
// otherwise while this screen shows "Finale um Platz 3" with the old loser on the right. An outcome,
// a typed time and a device time for that loser's racer, and a course swap, are each refused: no
// row, a message that names the teams in the race now (for the device time in the notice band,
// without a box), and the frame shows the race as the file holds it. A swap is refused as well when
// only a racer of another pair changed.
TEST_F(TeamZeiterfassungTest, AnderswoGeaendertesRennenNimmtNichtsAn)
{
    halbfinalsGefahren("AUTOMATISCH");
    QTest::mouseClick(c<QPushButton>("Heatnachunten"), Qt::LeftButton);
    ASSERT_EQ(text("Heat1Rennen"), "Finale um Platz 3");

    Torvidazustand anders = z();
    anders.BewerbVerbindung = Verbindung::oeffnen(pfad);
    anders.ZeiterfassungAnzeige = {};
    RennlisteLaden(anders);
    ASSERT_EQ(anders.Rennliste.at(1).bezeichnung, "1/2 Finale - Rennen 2");
    ASSERT_EQ(anders.Rennliste.at(2).bezeichnung, "Finale um Platz 3");
    int code = ErgNullEins;
    // Semi-final 2 decided pair by pair for the other team; its loser races for place 3 on the right.
    auto umentscheiden = [&] {
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(LaeuferergebnisSpeichern(anders, {1, 1, k, Eingabeart::Ergebniscode, code, 0}).gespeichert);
        code = code == ErgNullEins ? ErgEinsNull : ErgNullEins;
    };
    const struct {
        const char* weg;
        std::function<void()> tun;
    } wege[] = {
        {"Ergebnis", [&] { waehlen("Heat1Auss1r", "NaS"); }},
        {"getippte Zeit", [&] { tippen("Heat1Zeit1r", "39,5"); }},
        {"Gerätezeit",
         [&] {
             TeamZielSetzen(z(), z().AktuellesRennen, 2, 1); // blue
             f->geraete().anschluss.zeitSpeichern("b", 0, 39.5);
         }},
        {"Bahnwechsel", [&] { QTest::mouseClick(c<QLabel>("Heat1Color"), Qt::LeftButton); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        const QString vorher = text("Heat1Teamr");
        umentscheiden();
        const TeamRennen jetzt = anders.Rennliste.at(2);
        const QString neu = "Team " + jetzt.teamnr2 + "\n" + jetzt.teamname2;
        ASSERT_NE(neu, vorher);
        ASSERT_EQ(text("Heat1Teamr"), vorher) << "this screen has not looked at the file yet";
        const QString aufstellung = zeilenText("teamaufstellung");

        w.tun();
        EXPECT_EQ(zeilenText("teamaufstellung"), aufstellung);
        EXPECT_EQ(zaehlen("select count(*) from teamzeiten where rundederletzten=2"), 0);
        EXPECT_EQ(text("Heat1Rennen"), "Finale um Platz 3");
        EXPECT_EQ(text("Heat1Teamr"), neu);
        EXPECT_EQ(z().Rennliste.at(2).id_team2, jetzt.id_team2);
        EXPECT_EQ(z().Rennliste.at(2).id_teilnehmer2, jetzt.id_teilnehmer2);
        const QString wort = "Das Rennen \"Finale um Platz 3\" wurde inzwischen an anderer Stelle geändert: jetzt "
                             "fährt darin Team \""
                             + jetzt.teamname1 + "\" gegen Team \"" + jetzt.teamname2
                             + "\". Es wurde nichts gespeichert, die Anzeige zeigt jetzt den neuen Stand.";
        if (QString(w.weg) == "Gerätezeit") {
            EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event";
            // The finish took the blue place of pair 1 all the same: named for the racer there now.
            const int seite = SlotKurs(jetzt.lauf, z().Startreihenfolge, 1, 1) == u'b' ? 1 : 2;
            EXPECT_EQ(text("TeamZeitVerworfenText"),
                      QStringLiteral("Zeit nicht zugeordnet – Kurs blau, Startnummer %1, Zeit 39,50: ")
                              .arg(SlotStartnr(jetzt, seite, 1).trimmed())
                          + wort);
        } else {
            EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|" + wort});
        }
    }
    // Same teams, but pair 3 of team 1 emptied elsewhere: every racer changes course in a swap.
    ASSERT_EQ(LaeuferSetzen(anders, 2, 1, 3, 0), "");
    const QString aufstellung = zeilenText("teamaufstellung");
    ASSERT_NE(text("Heat1Teilnehmer3l"), "");
    QTest::mouseClick(c<QLabel>("Heat1Color"), Qt::LeftButton);
    EXPECT_EQ(zeilenText("teamaufstellung"), aufstellung);
    EXPECT_EQ(meldungen(),
              QStringList{"Speichern nicht möglich|Das Rennen \"Finale um Platz 3\" wurde inzwischen an anderer Stelle "
                          "geändert: in Paar 3 steht jetzt für Team \""
                          + anders.Rennliste.at(2).teamname1
                          + "\" kein Läufer. Es wurde nichts gespeichert, die Anzeige zeigt jetzt den "
                            "neuen Stand."});
    EXPECT_EQ(text("Heat1Teilnehmer3l"), "");

    // The swap of the race as the file holds it is stored.
    const auto lauf = [&] {
        return db()
            .wert("select lauf from teamaufstellung where rundederletzten=2 and "
                  "umplatz=3")
            .alsText();
    };
    ASSERT_EQ(lauf(), "r");
    QTest::mouseClick(c<QLabel>("Heat1Color"), Qt::LeftButton);
    EXPECT_EQ(lauf(), "b");
    EXPECT_EQ(z().Rennliste.at(2).lauf, "b");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

    // The racer the file holds now takes the time.
    tippen("Heat1Zeit1r", "39,5");
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten where rundederletzten=2 and umplatz=3"), 1);
    EXPECT_EQ(db().wert("select id_team from teamzeiten where rundederletzten=2").alsInt(),
              anders.Rennliste.at(2).id_team2);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A device time for "Finale um Platz 3" in frame 2 locks semi-final 2 in frame 1 at once, as a typed
// time does: the loser of semi-final 2 has raced on.
TEST_F(TeamZeiterfassungTest, GeraetezeitImUnterenRahmenSperrtDenOberen)
{
    halbfinalsGefahren("AUTOMATISCH");
    ASSERT_EQ(text("Heat1Rennen"), "1/2 Finale - Rennen 2");
    ASSERT_EQ(text("Heat2Rennen"), "Finale um Platz 3");
    ASSERT_TRUE(c("Heat1Auss1l")->isEnabled());

    TeamZielSetzen(z(), z().AktuellesRennen + 1, 2, 1); // blue
    f->geraete().anschluss.zeitSpeichern("b", 0, 30);
    ASSERT_EQ(zaehlen("select count(*) from teamzeiten where rundederletzten=2 and umplatz=3"), 1);
    EXPECT_EQ(text("Heat2Zeit1r"), "30,00");
    for (const char* feld : {"Heat1Auss1l", "Heat1Zeit1l", "Heat1Auss4r", "Heat1Zeit4r"})
        EXPECT_FALSE(c(feld)->isEnabled()) << feld;
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
