// Race-day keyboard habits and write failures on the parallel-slalom timing screen: the tab order
// across a pair row, every way out of a time box, "LöZt" answered "Nein", a file that refuses a
// write (typed, chosen, from a device) and what the screen shows afterwards.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fremdsperre.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/schreibschutz.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace {

// Eight racers, placement races down to place 8, timing mode "L", penalty 0,50.
QString achterFeld(const QString& ordner, int durchgaenge, const QString& name = QStringLiteral("PS"))
{
    return PSFeldAnlegen(ordner, 8,
                         "durchgaenge=?, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L', penaltyzeit=0.5",
                         {durchgaenge}, name);
}

// Seconds to whole hundredths, as the file holds them.
double hundertstel(double sekunden) { return static_cast<double>(std::lround(sekunden * 100)) / 100.0; }

class PSEingabeTest : public Maskentest {
protected:
    // The file opened, its start numbers drawn, the timing screen shown offline.
    void psOeffnen(const QString& pfad, const char* anzeige = "o")
    {
        ASSERT_TRUE(oeffnen(pfad));
        f->menuepunkt("BearbeitenStartnummern");
        QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
        z().AnzeigeLaeufer = QString::fromLatin1(anzeige);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    }

    static QString fokus() { return Fokusname(); }
    // The operator clicks into a time box and types, without leaving it.
    void hineinTippen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        const bool hatteFokus = e->hasFocus();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(fokus(), name);
        // The click that enters a box selects its text; one into a box with the cursor places it.
        if (hatteFokus)
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, text);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static void weiterTippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // One racer's row of one run of heat `h`: ergcode and zeit, or nothing.
    static std::optional<std::pair<int, double>> zeile(Verbindung& v, const HeatEintrag& h, int durchgang, int id)
    {
        const Ergebnis r = v.lesen("select ergcode,zeit from pszeiten where id_gruppe=? and rundederletzten=? and "
                                   "umplatz=? and rennen=? and durchgang=? and id_teilnehmer=?",
                                   {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, durchgang, id});
        if (r.leer())
            return std::nullopt;
        return std::make_pair(r.erste()["ergcode"].alsInt(), hundertstel(r.erste()["zeit"].alsDouble()));
    }
    std::optional<std::pair<int, double>> zeile(int heat, int durchgang, int id)
    {
        return zeile(db(), z().Heatliste[static_cast<size_t>(heat)], durchgang, id);
    }
    // Connected to one simulated device on the red course, its times taken as they come.
    void verbinden(Geraetesimulator& sim) { algeVerbinden(sim); }
    int links(int heat = 0) const { return z().Heatliste[static_cast<size_t>(heat)].id_teilnehmer1; }
    int rechts(int heat = 0) const { return z().Heatliste[static_cast<size_t>(heat)].id_teilnehmer2; }
};

} // namespace

TEST_F(PSEingabeTest, TabFolgtDerZeileVonLinksNachRechts)
{
    for (int durchgaenge : {1, 2}) {
        SCOPED_TRACE(durchgaenge);
        psOeffnen(achterFeld(ordner.path(), durchgaenge, QStringLiteral("PS%1").arg(durchgaenge)));
        auto* start = c<Auswahlbox>("PSHeat2Auss1l");
        ASSERT_TRUE(start->isEnabled());
        start->setFocus(Qt::TabFocusReason);
        QStringList kette{fokus()};
        for (int i = 0; i < 4 * durchgaenge; ++i) {
            tab();
            kette << fokus();
        }
        QStringList erwartet;
        for (int lauf = 1; lauf <= durchgaenge; ++lauf)
            for (const char* teil : {"Auss%1l", "Zeit%1l", "Zeit%1r", "Auss%1r"})
                erwartet << QStringLiteral("PSHeat2") + QString::fromLatin1(teil).arg(lauf);
        erwartet << QStringLiteral("PSHeat3Auss1l");
        EXPECT_EQ(kette, erwartet);
        EXPECT_EQ(zaehlen("select count(*) from pszeiten"), 0) << "walking past empty boxes stores nothing";
    }
}

// A whole bracket typed with "time, Tab, time, Tab" alone, in every display order and with one and
// two runs: every time lies on the racer whose box it was typed into.
class GanzeKlammer : public PSEingabeTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(GanzeKlammer, ZeitTabZeit)
{
    const auto [anzeige, durchgaenge] = GetParam();
    psOeffnen(achterFeld(ordner.path(), durchgaenge), anzeige);
    // Within 0,08 of each other, so that the penalty never caps a typed time.
    const auto zeit = [](int id, int lauf) { return hundertstel(30.0 + id / 100.0 + lauf / 10.0); };
    const auto text = [](double t) { return QString::number(t, 'f', 2).replace(u'.', u','); };
    std::map<std::tuple<QString, int, int>, double> getippt; // heat key, run, racer
    auto* auswahl = c<Auswahlbox>("PSHeatRennen");

    int gelaufen = 0;
    while (true) {
        const int i = ersterOffenerHeat();
        if (i == z().AnzahlRennen)
            break;
        ASSERT_LT(++gelaufen, 20);
        auswahl->auswahlSetzen(i);
        const int n = i - z().AktuellesRennen + 1;
        const QString h = QStringLiteral("PSHeat%1").arg(n);
        const QString schluessel = z().Heatliste[static_cast<size_t>(i)].schluessel;
        for (int lauf = 1; lauf <= durchgaenge; ++lauf) {
            // The racers are arranged afresh once run 1 is in: read them when the row is reached.
            const int l = links(i), r = rechts(i);
            if (lauf == 1) {
                hineinTippen(h + QStringLiteral("Zeit1l"), text(zeit(l, 1)));
            } else {
                tab(); // from the right outcome box of run 1 over the left one of run 2
                tab();
                ASSERT_EQ(fokus(), h + QStringLiteral("Zeit2l"));
                weiterTippen(text(zeit(l, 2)));
            }
            tab();
            ASSERT_EQ(fokus(), h + QStringLiteral("Zeit%1r").arg(lauf));
            weiterTippen(text(zeit(r, lauf)));
            tab();
            getippt[{schluessel, lauf, l}] = zeit(l, lauf);
            getippt[{schluessel, lauf, r}] = zeit(r, lauf);
        }
        EXPECT_TRUE(z().Heatliste[static_cast<size_t>(i)].erledigt) << schluessel.toStdString();
    }
    EXPECT_EQ(gelaufen, 12);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), static_cast<int>(getippt.size()));
    for (const HeatEintrag& heat : z().Heatliste)
        for (int lauf = 1; lauf <= durchgaenge; ++lauf)
            for (int id : {heat.id_teilnehmer1, heat.id_teilnehmer2}) {
                const auto erwartet = getippt.find({heat.schluessel, lauf, id});
                ASSERT_NE(erwartet, getippt.end()) << heat.bezeichnung.toStdString();
                EXPECT_EQ(zeile(db(), heat, lauf, id), std::make_pair(7, erwartet->second))
                    << heat.bezeichnung.toStdString() << " Lauf " << lauf << " Teilnehmer " << id;
            }
    EXPECT_EQ(zaehlen("select count(*) from psheats where rundederletzten>1 and sieger=0"), 0);
}

// Test names by display order and runs ("b_2"), the same in every run of the program.
std::string AnzeigeUndLaeufe(const ::testing::TestParamInfo<std::tuple<const char*, int>>& i)
{
    return std::string(std::get<0>(i.param)) + "_" + std::to_string(std::get<1>(i.param));
}

INSTANTIATE_TEST_SUITE_P(Anzeigen, GanzeKlammer,
                         ::testing::Combine(::testing::Values("o", "b", "r"), ::testing::Values(1, 2)),
                         AnzeigeUndLaeufe);

// The operator's own ways out of a time box take the typed time over: the row is in the file
// afterwards. (Leaving the screen stores nothing.)
TEST_F(PSEingabeTest, JederWegAusDemZeitfeldUebernimmt)
{
    const struct {
        const char* weg;
        std::function<void()> tun;
    } wege[] = {
        {"Tab", [] { tab(); }},
        {"Klick in ein anderes Feld", [&] { QTest::mouseClick(c<QLineEdit>("PSHeat2Zeit1l"), Qt::LeftButton); }},
    };
    int nr = 0;
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        const QString pfad = achterFeld(ordner.path(), 1, QStringLiteral("Weg%1").arg(++nr));
        psOeffnen(pfad);
        const HeatEintrag heat = z().Heatliste[0];
        const int l = links();
        hineinTippen("PSHeat1Zeit1l", "25.5");
        w.tun();
        auto v = Verbindung::oeffnen(pfad);
        EXPECT_EQ(zeile(*v, heat, 1, l), std::make_pair(7, 25.50));
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    }
}

// "LöZt" on a device time answered "Nein": nothing changes, the time box keeps the stored time, so
// that "NaS" for the opponent charges the opponent that time plus the penalty.
TEST_F(PSEingabeTest, LoeZtNeinBehaeltDieZeit)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const HeatEintrag heat = z().Heatliste[0];
    const int l = links(), r = rechts();
    // A time typed over the device's: code "Zeit", the device time kept beside it.
    db().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                    "zeit,zeit_el) values (?,?,?,?,1,?,7,25,25)",
                    {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen, l});
    c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(0);
    ASSERT_EQ(text("PSHeat1Zeit1l"), "25,00");
    ASSERT_EQ(text("PSHeat1Auss1l"), "Zeit");

    abfang.antwortenVormerken({Antwort::Nein});
    tippen("PSHeat1Auss1l", "l");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Startnummer entfernen");
    abfang.leeren();
    EXPECT_EQ(text("PSHeat1Auss1l"), "Zeit");
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,00");
    EXPECT_EQ(zeile(db(), heat, 1, l), std::make_pair(7, 25.00));

    tippen("PSHeat1Auss1r", "n");
    EXPECT_EQ(zeile(db(), heat, 1, r), std::make_pair(1, 25.50));
    EXPECT_EQ(zeile(db(), heat, 1, l), std::make_pair(7, 25.00));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

    // A device time alone shows " ", and "Nein" leaves it at " ".
    db().ausfuehren("update pszeiten set ergcode=0 where id_teilnehmer=?", {r});
    db().ausfuehren("update pszeiten set zeit_el=26 where id_teilnehmer=?", {r});
    c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(0);
    ASSERT_EQ(text("PSHeat1Auss1r"), " ");
    abfang.antwortenVormerken({Antwort::Nein});
    tippen("PSHeat1Auss1r", "l");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    abfang.leeren();
    EXPECT_EQ(text("PSHeat1Auss1r"), " ");
    EXPECT_EQ(text("PSHeat1Zeit1r"), "25,50");
}

// The file refuses the write: a message says so and why, nothing is half-written, the boxes show
// what the file holds but for the typed time, which stays in its box, selected, not stored; once
// the file takes writes, Tab stores it.
TEST_F(PSEingabeTest, SchreibfehlerBeiGetippterZeitUndErgebnis)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const int l = links(), r = rechts();
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    ASSERT_EQ(zeile(0, 1, l), std::make_pair(7, 25.00));

    db().ausfuehren("create trigger sperre before insert on pszeiten begin select raise(abort, 'gesperrt'); end");
    // A chosen outcome: its box goes back to what is stored.
    tippen("PSHeat1Auss1r", "n");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert")) << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(zeile(0, 1, r), std::nullopt);
    EXPECT_EQ(text("PSHeat1Auss1r"), "Zeit");

    hineinTippen("PSHeat1Zeit1r", "26,00");
    tab();
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Speichern nicht möglich");
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert; sie steht noch im Feld"))
        << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(zeile(0, 1, r), std::nullopt);
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.00)) << "the step was rolled back whole";
    EXPECT_EQ(fokus(), "PSHeat1Zeit1r");
    EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1r")->selectedText(), "26,00");
    EXPECT_FALSE(z().Heatliste[0].erledigt);

    // The screen is whole: the time kept is stored by Tab alone.
    db().ausfuehren("drop trigger sperre");
    QTest::mouseClick(c<QLineEdit>("PSHeat1Zeit1r"), Qt::LeftButton);
    EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1r")->selectedText(), "26,00");
    tab();
    EXPECT_EQ(zeile(0, 1, r), std::make_pair(7, 26.00));
    EXPECT_TRUE(z().Heatliste[0].erledigt);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The file refuses the step only when it is committed, after the bracket has appended a heat: the
// list goes back to what the file holds.
TEST_F(PSEingabeTest, AbgelehnterSchrittNimmtAngehaengtenHeatZurueck)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    for (int n : {1, 2}) {
        hineinTippen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "25,00");
        tab();
        if (n == 1) {
            weiterTippen("26,00");
            tab();
        }
    }
    ASSERT_EQ(z().AnzahlRennen, 4);
    // A deferred foreign key fails the commit, after every statement of the step went through.
    db().ausfuehren("pragma foreign_keys=on");
    db().ausfuehren("create table sperrziel (id integer primary key)");
    db().ausfuehren("create table sperre (id integer references sperrziel(id) deferrable initially deferred)");
    db().ausfuehren("create trigger sperre after update on psheats begin insert into sperre values (-1); end");
    hineinTippen("PSHeat2Zeit1r", "26,00");
    tab();
    ASSERT_EQ(abfang.meldungen().size(), 1u) << "the commit was refused";
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert")) << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(z().AnzahlRennen, 4);
    EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), 4);
    EXPECT_EQ(zaehlen("select count(*) from psheats where rundederletzten=4 and id_teilnehmer1>0 and "
                      "id_teilnehmer2>0"),
              0);
    EXPECT_EQ(text("PSHeat2Zeit1r"), "26,00") << "typed, not stored";

    db().ausfuehren("drop trigger sperre");
    hineinTippen("PSHeat2Zeit1r", "26,00");
    tab();
    EXPECT_EQ(z().AnzahlRennen, 6) << "the semi-final and the race for places 5 to 8";
    EXPECT_EQ(c<Auswahlbox>("PSHeatRennen")->count(), 6);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A file made unwritable under the open screen: the failed write leaves it unreadable too until it
// is writable again. The screen keeps what it showed before the typing, boxes, totals and counter,
// and says the time was not stored; once writable, the same time is stored.
TEST_F(PSEingabeTest, UnlesbarNachAbgelehntemSchreiben)
{
    psOeffnen(achterFeld(ordner.path(), 2));
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    weiterTippen("25,40");
    tab();
    // Arranged afresh once run 1 is in.
    const int l = links(), r = rechts();
    tab();
    tab();
    ASSERT_EQ(fokus(), "PSHeat1Zeit2l");
    tab();
    weiterTippen("24,00");
    tab();
    ASSERT_EQ(zeile(0, 2, r), std::make_pair(7, 24.00));
    ASSERT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    const auto anzeige = [&] {
        QStringList texte;
        for (QWidget* w : f->aktiveMaske()->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)))
                texte << w->objectName() + "=" + text(w->objectName());
        return texte;
    };
    const QStringList vorher = anzeige();
    ASSERT_TRUE(vorher.contains("PSHeatAnzahl=" + text("PSHeatAnzahl")));

    {
        Unveraenderlich schutz(db().pfad());
        if (!schutz.gesetzt())
            GTEST_SKIP() << "chattr +i not permitted on this file system";
        hineinTippen("PSHeat1Zeit2l", "24,3");
        tab();
        ASSERT_EQ(abfang.meldungen().size(), 1u) << meldungen().join("\n").toStdString();
        EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert")) << letzteMeldung();
        abfang.leeren();
        QStringList erwartet = vorher;
        erwartet.replaceInStrings(QRegularExpression("^PSHeat1Zeit2l=.*$"), "PSHeat1Zeit2l=24,3");
        EXPECT_EQ(anzeige(), erwartet) << "nothing unstored shown as stored; the typed time stays typed";
        EXPECT_EQ(fokus(), "PSHeat1Zeit2l");
        EXPECT_FALSE(z().Heatliste[0].erledigt);
    }
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zeile(0, 2, l), std::make_pair(7, 24.30));
    EXPECT_EQ(text("PSHeat1Zeit2l"), "24,30");
    EXPECT_TRUE(z().Heatliste[0].erledigt);
}

// A small file system that fills up: the same, with the disk full.
TEST_F(PSEingabeTest, VollesDateisystem)
{
    KleinesDateisystem klein(QDir(ordner.path()).filePath("klein"), 1024);
    if (!klein.bereit())
        GTEST_SKIP() << klein.grund();
    const QString mnt = klein.pfad();

    psOeffnen(achterFeld(mnt, 1));
    const int l = links();
    klein.fuellen();
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert")) << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,00");
    EXPECT_EQ(zeile(0, 1, l), std::nullopt);

    klein.freigeben();
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.00));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    auto v = Verbindung::oeffnen(db().pfad());
    EXPECT_EQ(zeile(*v, z().Heatliste[0], 1, l), std::make_pair(7, 25.00)) << "in the file itself";
}

// The file deleted under the open screen: the time is said not to be stored, and nothing escapes.
TEST_F(PSEingabeTest, DateiUnterDerMaskeGeloescht)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    ASSERT_TRUE(QFile::remove(db().pfad()));
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Zeit wurde nicht gespeichert")) << letzteMeldung();
    EXPECT_EQ(z().AktiveMaske, "PSZeiterfassung");
}

// A device time the file refuses: no box, the title says so until the next time is stored, and names
// the racer passed by since.
TEST_F(PSEingabeTest, GeraetezeitNichtGespeichertImTitel)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    psOeffnen(achterFeld(ordner.path(), 1), "b");
    ASSERT_NO_FATAL_FAILURE(algeVerbinden(sim));
    const QString online = f->titel();
    ASSERT_EQ(online, "Zeiterfassung online (Alge TdC 8000/8001)");

    db().ausfuehren("create trigger sperre before insert on pszeiten begin select raise(abort, 'gesperrt'); end");
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:21.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->titel() != online; }));
    EXPECT_TRUE(f->titel().startsWith(online + " – Zeit nicht gespeichert: ")) << f->titel().toStdString();
    EXPECT_GT(f->titel().size(), online.size() + 26) << "the reason";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zaehlen("select count(*) from pszeiten"), 0);

    db().ausfuehren("drop trigger sperre");
    const HeatEintrag& h = z().Heatliste[0];
    const QString blau = h.lauf == u"b" ? h.startnr1 : h.startnr2;
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:21.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zaehlen("select count(*) from pszeiten") == 1; }));
    // The racer the refused time was measured for is passed by until his time is typed.
    EXPECT_EQ(f->titel(), online
                              + QStringLiteral(" – übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 "
                                               "(blau)")
                                    .arg(blau.toInt()));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A device time arriving while the operator types: in the same frame the typed text and the cursor
// stay; when the frames move on, the typed text goes up with its racer, stored by nothing but his
// Tab, which says it when it cannot be read.
TEST_F(PSEingabeTest, GeraetezeitLaesstGetippteZeitStehen)
{
    const struct {
        const char* getippt;
        bool lesbar;
    } faelle[] = {{"28,4", true}, {"1:2:3", false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        Geraetesimulator sim;
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        // Display "o": the blue course, the device line's, is the right racer throughout.
        psOeffnen(achterFeld(ordner.path(), 1, QString::fromLatin1(fall.lesbar ? "PS1" : "PS2")), "o");
        const auto geraetezeit = [&](int heat) {
            const int r = rechts(heat);
            ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:21.00")));
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeile(heat, 1, r).has_value(); }));
            Geraetesimulator::warten(50);
        };
        // Offline: heat 2 typed whole, the left racers of heats 1, 3 and 4.
        hineinTippen("PSHeat2Zeit1l", "25,00");
        tab();
        weiterTippen("25,10");
        tab();
        for (const char* feld : {"PSHeat1Zeit1l", "PSHeat3Zeit1l", "PSHeat4Zeit1l"}) {
            hineinTippen(QString::fromLatin1(feld), "25,00");
            tab();
        }
        z().WiederVerbinden = false;
        verbinden(sim);
        ASSERT_EQ(z().ZielfeldBlau, "11r");

        // Same frame: heat 1's left time mended, the cursor before its last digit, as the blue one comes.
        hineinTippen("PSHeat1Zeit1l", "21,3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        const int l1 = links(0);
        geraetezeit(0);
        EXPECT_EQ(text("PSHeat1Zeit1r"), "21,00");
        EXPECT_EQ(text("PSHeat1Zeit1l"), "21,3");
        EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
        EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1l")->cursorPosition(), 3);
        weiterTippen("5");
        tab();
        EXPECT_EQ(zeile(0, 1, l1), std::make_pair(7, 21.53));
        EXPECT_EQ(text("PSHeat1Zeit1l"), "21,53");
        ASSERT_EQ(z().ZielfeldBlau, "31r");
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

        // Heat 3 in, in frame 3: the frames move on by one while heat 4's left time is mended.
        const HeatEintrag heat4 = z().Heatliste[3];
        hineinTippen("PSHeat4Zeit1l", QString::fromLatin1(fall.getippt));
        geraetezeit(2);
        EXPECT_TRUE(abfang.meldungen().empty()) << "no box from a device event: " << letzteMeldung();
        EXPECT_EQ(z().AktuellesRennen, 1) << "moved on";
        EXPECT_EQ(text("PSHeat3Zeit1l"), QString::fromLatin1(fall.getippt));
        EXPECT_EQ(fokus(), "PSHeat3Zeit1l");
        EXPECT_EQ(zeile(db(), heat4, 1, heat4.id_teilnehmer1), std::make_pair(7, 25.00));
        tab();
        if (fall.lesbar) {
            EXPECT_EQ(zeile(db(), heat4, 1, heat4.id_teilnehmer1), std::make_pair(7, 28.40));
            EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        } else {
            ASSERT_EQ(abfang.meldungen().size(), 1u);
            EXPECT_EQ(abfang.meldungen()[0].text,
                      "Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");
            abfang.leeren();
        }
    }
}

// A device time the file refuses while a time is typed: the redisplay keeps the typed text.
TEST_F(PSEingabeTest, AbgelehnteGeraetezeitLaesstGetippteZeitStehen)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    // Display "o": the blue course, the device line's, is the right racer.
    psOeffnen(achterFeld(ordner.path(), 1), "o");
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    const int l = links(0);
    z().WiederVerbinden = false;
    verbinden(sim);
    const QString online = f->titel();
    hineinTippen("PSHeat1Zeit1l", "24,1");
    db().ausfuehren("create trigger sperre before insert on pszeiten begin select raise(abort, 'gesperrt'); end");
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:21.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->titel() != online; }));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(text("PSHeat1Zeit1l"), "24,1");
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    db().ausfuehren("drop trigger sperre");
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 24.10));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// Display "b" with two runs: the device time completes run 1 and the racers change sides for run 2;
// the time being typed goes along with its racer.
TEST_F(PSEingabeTest, GetippteZeitFolgtDemLaeuferAufDieAndereSeite)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    psOeffnen(achterFeld(ordner.path(), 2), "b");
    hineinTippen("PSHeat1Zeit1r", "25,00");
    tab();
    const int getippt = rechts(0), geraet = links(0);
    z().WiederVerbinden = false;
    verbinden(sim);
    hineinTippen("PSHeat1Zeit1r", "21,3");
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:21.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeile(0, 1, geraet).has_value(); }));
    Geraetesimulator::warten(50);
    ASSERT_EQ(links(0), getippt) << "the racers changed sides";
    EXPECT_EQ(text("PSHeat1Zeit1l"), "21,3");
    EXPECT_EQ(text("PSHeat1Zeit1r"), "21,00");
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    tab();
    EXPECT_EQ(zeile(0, 1, getippt), std::make_pair(7, 21.30));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A file that refuses the course rule's write while the screen opens: said, and no screen.
TEST_F(PSEingabeTest, OeffnenOhneSchreibbareDatei)
{
    const QString pfad = achterFeld(ordner.path(), 1);
    ASSERT_TRUE(oeffnen(pfad));
    f->menuepunkt("BearbeitenStartnummern");
    QTest::keyClick(f->aktiveMaske(), Qt::Key_F2);
    // Course rule "k" turns a heat whose participant 2 has the lower start number.
    db().ausfuehren("update psbewerb set laufdg1='k'");
    db().ausfuehren("update psheats set id_teilnehmer1=id_teilnehmer2, id_teilnehmer2=id_teilnehmer1");
    db().ausfuehren("create trigger sperre before update on psheats begin select raise(abort, 'gesperrt'); end");
    z().LaufDG1 = "k";
    f->menuepunkt("Zeiterfassung");
    EXPECT_EQ(z().AktiveMaske, "");
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Heats können nicht gelesen werden.")) << letzteMeldung();
}

// The course swap the file refuses: said, and the heat keeps its courses on screen and in the file.
TEST_F(PSEingabeTest, KurstauschAbgelehnt)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const int l = links();
    const QString lauf = db().wert("select lauf from psheats where rundederletzten=8 and rennen=1").alsText();
    db().ausfuehren("create trigger sperre before update on psheats begin select raise(abort, 'gesperrt'); end");
    QTest::mouseClick(c<QLabel>("PSHeat1Color"), Qt::LeftButton);
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_TRUE(abfang.meldungen()[0].text.startsWith("Die Kurse wurden nicht getauscht.")) << letzteMeldung();
    abfang.leeren();
    EXPECT_EQ(db().wert("select lauf from psheats where rundederletzten=8 and rennen=1").alsText(), lauf);
    EXPECT_EQ(z().Heatliste[0].lauf, lauf);
    EXPECT_EQ(links(), l);

    // The screen goes on.
    db().ausfuehren("drop trigger sperre");
    hineinTippen("PSHeat1Zeit1l", "25,00");
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.00));
}

// Online, the arrow keys and Enter walk the left racer's outcome box from " " down to "Zeit", every
// entry taken on the way. With display "b" or "r" a step that completes run 1 (or opens it again)
// moves the racers to the other side: the cursor and the box opened for typing go along with the
// racer, so that no step and no typed time lands on the opponent.
class PfeilBisZeit : public PSEingabeTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(PfeilBisZeit, BleibtBeimLaeufer)
{
    const auto [anzeige, durchgaenge] = GetParam();
    psOeffnen(achterFeld(ordner.path(), durchgaenge), anzeige);
    z().ZeiterfassungOnline = true;
    c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(0);
    ASSERT_EQ(text("PSHeat1Auss1l"), " ");
    const HeatEintrag heat = z().Heatliste[0];
    const int l = links(), r = rechts();
    c<Auswahlbox>("PSHeat1Auss1l")->setFocus();
    const auto seiteVon = [&](int id) { return links() == id ? QStringLiteral("l") : QStringLiteral("r"); };
    for (int i = 0; i < 30 && fokus().startsWith(u"PSHeat1Auss") && text(fokus()) != u"Zeit"; ++i) {
        ASSERT_EQ(fokus(), QStringLiteral("PSHeat1Auss1") + seiteVon(l)) << "the cursor stays with the racer";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    const QString feld = QStringLiteral("PSHeat1Zeit1") + seiteVon(l);
    ASSERT_EQ(fokus(), feld);
    EXPECT_FALSE(c<QLineEdit>(feld)->isReadOnly());
    EXPECT_EQ(zeile(db(), heat, 1, r), std::nullopt) << "the opponent's score is gone, nothing else on him";
    weiterTippen("25,00");
    tab();
    EXPECT_EQ(zeile(db(), heat, 1, l), std::make_pair(7, 25.00));
    EXPECT_EQ(zeile(db(), heat, 1, r), std::nullopt);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(Anzeigen, PfeilBisZeit,
                         ::testing::Combine(::testing::Values("o", "b", "r"), ::testing::Values(1, 2)),
                         AnzeigeUndLaeufe);

namespace {

// Every write to a result row of `v`'s file, counted by the file itself.
void schritteZaehlen(Verbindung& v)
{
    v.ausfuehren("create table schritte (n integer)");
    v.ausfuehren("insert into schritte values (0)");
    for (const char* art : {"insert", "update", "delete"})
        v.ausfuehren(
            QStringLiteral("create trigger zaehlen_%1 after %1 on pszeiten begin update schritte set n=n+1; end")
                .arg(QString::fromLatin1(art)));
}

int schritte(Verbindung& v) { return v.wert("select n from schritte").alsInt(); }

// The racers placed in the next round so far: a decided heat sends its winner to the semi-final and
// its loser to the race for places 5 to 8.
int naechsteRunde(Verbindung& v)
{
    return v.wert("select count(*) from psheats where rundederletzten=4 and id_teilnehmer1>0").alsInt()
           + v.wert("select count(*) from psheats where rundederletzten=4 and id_teilnehmer2>0").alsInt();
}

} // namespace

// Heat 2, neither racer timed: Shift+Tab from the left time box into her outcome box, then the
// arrows. A key pressed in passing only shows another entry; the heat is decided by the entry the
// box is left with for another control, stored once, whichever way the operator leaves it. Leaving
// the screen decides nothing and names the entry shown in the box of closing. Esc puts "Zeit" back.
TEST_F(PSEingabeTest, PfeilImErgebnisfeldEntscheidetErstBeimVerlassen)
{
    // One choice of "0:1" typed ahead: the writes of one store step.
    const auto hinein = [&] {
        hineinTippen("PSHeat2Zeit1l", "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(fokus(), "PSHeat2Auss1l");
        ASSERT_EQ(text("PSHeat2Auss1l"), "Zeit");
        schritteZaehlen(db());
    };
    psOeffnen(achterFeld(ordner.path(), 1, QStringLiteral("Vorlage")));
    hinein();
    weiterTippen("0");
    ASSERT_EQ(text("PSHeat2Auss1l"), "0:1");
    const int einmal = schritte(db());
    ASSERT_GT(einmal, 0);
    ASSERT_EQ(naechsteRunde(db()), 2);

    const struct {
        const char* weg;
        std::function<void()> tun;
    } wege[] = {
        {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Tab", [] { tab(); }},
        {"Shift+Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Klick in ein anderes Feld", [&] { QTest::mouseClick(c<QLineEdit>("PSHeat1Zeit1l"), Qt::LeftButton); }},
        {"Schließen-Knopf", [&] { klicken("PSZeiterfassung_verwerfen"); }},
        {"Zeiterfassung", [&] { f->aktion("Zeiterfassung")->trigger(); }},
        {"Schließfeld des Fensters", [&] { f->close(); }},
        {"Esc", [&] { taste(Qt::Key_Escape); }},
    };
    const auto nichtsEntschieden = [&](Verbindung& v, const HeatEintrag& heat, int l) {
        EXPECT_EQ(schritte(v), 0);
        EXPECT_EQ(zeile(v, heat, 1, l), std::nullopt);
        EXPECT_EQ(naechsteRunde(v), 0);
    };
    int nr = 0;
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        if (!f || !f->isVisible()) {
            f.reset();
            programmStarten();
        }
        const QString pfad = achterFeld(ordner.path(), 1, QStringLiteral("Weg%1").arg(++nr));
        psOeffnen(pfad);
        const HeatEintrag heat = z().Heatliste[1];
        const int l = links(1), r = rechts(1);
        hinein();
        // "0:1", "1:1", "1:0", back to "0:1": shown, nothing stored, nothing decided.
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(QApplication::focusWidget(), k);
        ASSERT_EQ(text("PSHeat2Auss1l"), "0:1");
        EXPECT_EQ(schritte(db()), 0);
        EXPECT_EQ(zeile(db(), heat, 1, l), std::nullopt);
        EXPECT_EQ(zeile(db(), heat, 1, r), std::nullopt);
        EXPECT_EQ(naechsteRunde(db()), 0);

        w.tun();
        auto v = Verbindung::oeffnen(pfad);
        if (w.weg == std::string("Esc")) {
            EXPECT_EQ(z().AktiveMaske, "PSZeiterfassung") << "the first Esc only puts the entry back";
            EXPECT_EQ(text("PSHeat2Auss1l"), "Zeit");
            taste(Qt::Key_Escape);
            EXPECT_EQ(z().AktiveMaske, "");
            nichtsEntschieden(*v, heat, l);
        } else if (w.weg == std::string("Schließen-Knopf") || w.weg == std::string("Zeiterfassung")
                   || w.weg == std::string("Schließfeld des Fensters")) {
            nichtsEntschieden(*v, heat, l);
            EXPECT_EQ(meldungen(), QStringList{"Auswahl nicht übernommen|Diese Auswahl wurde nicht übernommen:\n\n"
                                               "Ergebnis „0:1“ nicht übernommen – "
                                               + heat.bezeichnung + ", Lauf 1, Startnummer " + heat.startnr1
                                               + ": Die Zeiterfassung wurde geschlossen, ohne dass die Auswahl "
                                                 "übernommen wurde."})
                << "named in the box of closing";
        } else {
            EXPECT_EQ(schritte(*v), einmal) << "one store step";
            ASSERT_TRUE(zeile(*v, heat, 1, l));
            EXPECT_EQ(zeile(*v, heat, 1, l)->second, 0.50) << "the left racer scores the penalty";
            EXPECT_EQ(naechsteRunde(*v), 2) << "the heat is decided";
        }
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    }
}

// The left racer's typed 25,50 decided heat 1. One Down in her outcome box shows "LöZt" and deletes
// nothing: Esc puts "Zeit" back; the time, the heat's result and the semi-final stay.
TEST_F(PSEingabeTest, PfeilAufLoeZtLoeschtNichts)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const int l = links(), r = rechts();
    hineinTippen("PSHeat1Zeit1l", "25,50");
    tab();
    weiterTippen("26,00");
    tab();
    ASSERT_EQ(zeile(0, 1, l), std::make_pair(7, 25.50));
    ASSERT_EQ(naechsteRunde(db()), 2);
    const QString halbfinale =
        db().wert("select id_teilnehmer1 || '/' || id_teilnehmer2 from psheats where rundederletzten=4 and rennen=1")
            .alsText();

    hineinTippen("PSHeat1Zeit1l", "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(fokus(), "PSHeat1Auss1l");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(text("PSHeat1Auss1l"), QStringLiteral("LöZt"));
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.50));
    taste(Qt::Key_Escape);
    EXPECT_EQ(text("PSHeat1Auss1l"), "Zeit");
    EXPECT_EQ(z().AktiveMaske, "PSZeiterfassung");
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.50));
    EXPECT_EQ(zeile(0, 1, r), std::make_pair(7, 26.00));
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,50");
    EXPECT_EQ(db().wert("select id_teilnehmer1 || '/' || id_teilnehmer2 from psheats where rundederletzten=4 and "
                        "rennen=1")
                  .alsText(),
              halbfinale);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// A device time on "LöZt": the question's Enter answers "Nein", and the time stays.
TEST_F(PSEingabeTest, EnterAufDieLoeschfrageBehaeltDieGeraetezeit)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const HeatEintrag heat = z().Heatliste[0];
    const int l = links();
    db().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                    "zeit,zeit_el) values (?,?,?,?,1,?,7,25,25)",
                    {heat.id_gruppe, heat.rundederletzten, heat.umplatz, heat.rennen, l});
    c<Auswahlbox>("PSHeatRennen")->auswahlSetzen(0);
    Meldungsabfang enter([](const Meldungsinhalt& m) { return Standardantwort(m); });
    tippen("PSHeat1Auss1l", "l");
    ASSERT_EQ(enter.meldungen().size(), 1u);
    EXPECT_EQ(enter.meldungen()[0].titel, "Startnummer entfernen");
    EXPECT_EQ(text("PSHeat1Auss1l"), "Zeit");
    EXPECT_EQ(zeile(db(), heat, 1, l), std::make_pair(7, 25.00));
}

// Both racers of quarter-final 1 at 25,40. A correction typed wrongly into the left box and left
// with Tab: the message, and the cursor back in the left box with its stored time selected, so
// that the time typed next is the left racer's, not the right one's.
TEST_F(PSEingabeTest, UngueltigeZeitBehaeltIhrFeld)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const int l = links(), r = rechts();
    hineinTippen("PSHeat1Zeit1l", "25,40");
    tab();
    weiterTippen("25,40");
    tab();
    ASSERT_EQ(zeile(0, 1, r), std::make_pair(7, 25.40));

    hineinTippen("PSHeat1Zeit1l", "25,3,40");
    tab();
    EXPECT_EQ(meldungen(), QStringList{"KandarelP|Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh "
                                       "eingeben"});
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,40");
    EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1l")->selectedText(), "25,40");
    weiterTippen("25,35");
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.35));
    EXPECT_EQ(zeile(0, 1, r), std::make_pair(7, 25.40));
    EXPECT_EQ(z().Heatliste[0].erledigt, true);
    EXPECT_EQ(zaehlen("select sieger from psheats where rundederletzten=8 and rennen=1"), l);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

// The other station holds the file past the wait: a box left as it was asks nothing of the file;
// the typed time is not stored, the message says it is still in its box, and it is there,
// selected, with the cursor; Tab once the file is free stores it.
TEST_F(PSEingabeTest, BelegteDateiBehaeltDieGetippteZeit)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    const int l = links();
    // A screen that stored from the untouched box would wait for the file at every box it left: from
    // the second box on the other station lets go, so that the test ends and counts the boxes.
    Fremdsperre sperre(db().pfad());
    Meldungsabfang freigeben([&](const Meldungsinhalt&) {
        sperre.boxGezeigt();
        return Antwort::Ok;
    });
    hineinTippen("PSHeat1Zeit1r", "");
    tab();
    EXPECT_TRUE(freigeben.meldungen().empty()) << "the untouched box stored nothing";
    hineinTippen("PSHeat1Zeit1l", "25,40");
    tab();
    ASSERT_EQ(freigeben.meldungen().size(), 1u);
    EXPECT_EQ(freigeben.meldungen()[0].text, "Die Zeit wurde nicht gespeichert; sie steht noch im Feld und kann "
                                             "noch einmal übernommen werden.\n\nDie Datei wird gerade von einem "
                                             "anderen Programm benutzt");
    EXPECT_EQ(zeile(0, 1, l), std::nullopt);
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(text("PSHeat1Zeit1l"), "25,40");
    EXPECT_EQ(c<QLineEdit>("PSHeat1Zeit1l")->selectedText(), "25,40");

    sperre.loslassen();
    tab();
    EXPECT_EQ(zeile(0, 1, l), std::make_pair(7, 25.40));
    EXPECT_EQ(freigeben.meldungen().size(), 1u);
}

// The file refuses the commit of a correction that decides quarter-final 1 otherwise, after the
// bracket moved the new winner into semi-final 1 and the list was read again within the step:
// the list is as before, every entry with its picture of the file, and the correction then stores.
TEST_F(PSEingabeTest, AbgelehnterSchrittStelltDieGeleseneListeWiederHer)
{
    psOeffnen(achterFeld(ordner.path(), 1));
    for (int n = 1; n <= 4; ++n) {
        hineinTippen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "25,00");
        tab();
        weiterTippen("26,00");
        tab();
    }
    ASSERT_EQ(z().AnzahlRennen, 8) << "the semi-finals and those for places 5 to 8";
    const int r = rechts();
    const auto liste = [this] {
        QStringList l;
        for (int i = 0; i < z().AnzahlRennen; ++i) {
            const HeatEintrag& h = z().Heatliste[static_cast<size_t>(i)];
            QString b;
            if (h.dateibild) {
                b = QStringLiteral("%1-%2/%3/%4")
                        .arg(h.dateibild->id_teilnehmer1)
                        .arg(h.dateibild->id_teilnehmer2)
                        .arg(h.dateibild->lauf)
                        .arg(h.dateibild->sieger);
                for (const PSZeitbild& zb : h.dateibild->zeilen)
                    b += QStringLiteral(" %1:%2:%3:%4")
                             .arg(zb.id_teilnehmer)
                             .arg(zb.ergcode)
                             .arg(zb.zeit)
                             .arg(zb.zeit_el);
            }
            l << QStringLiteral("%1 %2-%3 %4 [%5]")
                     .arg(h.bezeichnung)
                     .arg(h.id_teilnehmer1)
                     .arg(h.id_teilnehmer2)
                     .arg(h.erledigt)
                     .arg(b);
        }
        return l;
    };
    const QStringList vorher = liste();
    db().ausfuehren("pragma foreign_keys=on");
    db().ausfuehren("create table sperrziel (id integer primary key)");
    db().ausfuehren("create table sperre (id integer references sperrziel(id) deferrable initially deferred)");
    db().ausfuehren("create trigger sperre after update on psheats begin insert into sperre values (-1); end");
    hineinTippen("PSHeat1Zeit1l", "27,00");
    tab();
    ASSERT_EQ(abfang.meldungen().size(), 1u) << "the commit was refused";
    abfang.leeren();
    EXPECT_EQ(liste(), vorher);

    db().ausfuehren("drop trigger sperre");
    hineinTippen("PSHeat1Zeit1l", "27,00");
    tab();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(zaehlen("select id_teilnehmer1 from psheats where rundederletzten=4 and umplatz=1 and rennen=1"), r);
    const auto halbfinale = std::find_if(z().Heatliste.begin(), z().Heatliste.end(), [](const HeatEintrag& h) {
        return h.rundederletzten == 4 && h.umplatz == 1 && h.rennen == 1;
    });
    ASSERT_NE(halbfinale, z().Heatliste.end());
    EXPECT_TRUE(halbfinale->id_teilnehmer1 == r || halbfinale->id_teilnehmer2 == r);
}
