// A pair started again without a cancel, on the team timing screen through the real main window and
// a device on a pseudo-terminal: while both courses are running, both racers are announced and
// started once more. Each course keeps its target, its box shows the new running time, both
// finishes are stored in their boxes, and the times stored before stay on show. Whether the
// running-time tick fell between two of these lines used to decide it; the test turns the clock
// and ticks itself, at every placement of the ticks between the lines.
#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/stoppuhr.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QPushButton>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

using G = Geraetesimulator;

// How long a line may take on a loaded machine before the test gives up on it; a wait ends as soon
// as what it waits for is there.
constexpr int Hoechstwartezeit = 30000;

QString hundertstelText(int h, const char* format)
{
    return QString::asprintf(format, h / 6000, h / 100 % 60, h % 100);
}

// One line of a device and the course whose stopwatch it starts ('r', 'b'; 0 for none).
struct Geraetezeile {
    QString text;
    char startet = 0;
};

// How a device restarts a pair (red racer, blue racer) and reports a finish.
struct Geraet {
    const char* name;
    QString antwort;
    G::Zeilenende ende;
    std::vector<Geraetezeile> (*start)(int rot, int blau);
    QString (*ziel)(char kurs, int nr, int hundertstel);
};

const QChar Syn(0x16);

// ALGE, one device for both courses: announcements, then "C0" starts red with its start number,
// "C3" blue without one.
std::vector<Geraetezeile> algeStart(int rot, int blau)
{
    return {{QStringLiteral("n") + G::nullgefuellt(rot, 4)},
            {QStringLiteral("n") + G::nullgefuellt(blau, 4) + u'b'},
            {QStringLiteral(" ") + G::nullgefuellt(rot, 4) + QStringLiteral(" C0  12:00:00.00 00"), 'r'},
            {QStringLiteral(" ") + G::nullgefuellt(blau, 4) + QStringLiteral("bC3  12:00:00.00 00"), 'b'}};
}
QString algeZiel(char kurs, int nr, int h)
{
    return QStringLiteral(" ") + G::nullgefuellt(nr, 4) + (kurs == 'r' ? u' ' : u'b') + QStringLiteral("RT  ")
           + hundertstelText(h, "00:%02d:%02d.%02d");
}

// TAG Heuer: channel 4 starts red, channel 1 blue; a finish finds its course by the start number.
std::vector<Geraetezeile> tagStart(int rot, int blau)
{
    return {{G::zeileAusFeldern({{1, "TN "}, {4, G::nullgefuellt(rot, 4)}, {14, "M4"}}), 'r'},
            {G::zeileAusFeldern({{1, "TN "}, {4, G::nullgefuellt(blau, 4)}, {14, "M1"}}), 'b'}};
}
QString tagZiel(char, int nr, int h)
{
    return G::zeileAusFeldern(
        {{1, "RR "}, {4, "0001"}, {9, G::nullgefuellt(nr, 4)}, {21, hundertstelText(h, "%d:%02d.%02d")}});
}

// Microgate: a start names the racer, his course is the colour the screen shows him in.
std::vector<Geraetezeile> mgStart(int rot, int blau)
{
    const auto start = [](int nr) {
        return G::zeileAusFeldern({{1, Syn}, {2, "R  PO"}, {13, G::nullgefuellt(nr, 5)}, {27, "0000"}});
    };
    return {{start(rot), 'r'}, {start(blau), 'b'}};
}
QString mgZiel(char, int nr, int h)
{
    return G::zeileAusFeldern(
        {{1, Syn}, {2, "R  PO"}, {13, G::nullgefuellt(nr, 5)}, {27, "2551"}, {33, hundertstelText(h, "%02d%02d%02d")}});
}

const Geraet Geraete[] = {
    {"Alge TdC 8000/8001", QStringLiteral("DTF12:00:00"), G::Zeilenende::CR, algeStart, algeZiel},
    {"TAG Heuer ChronoPrinter 540", QStringLiteral("ID 540"), G::Zeilenende::CRLF, tagStart, tagZiel},
    {"Microgate REI2", QString(Syn) + QStringLiteral("R XE1239999R 3"), G::Zeilenende::CRLF, mgStart, mgZiel},
};

class TeamNeustart : public Maskentest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Four teams of five placed by their order in the team: two semi-finals, then the final and
    // the race for third place, 20 pairs in all.
    void oeffnen4x5()
    {
        const QString pfad = TeamDateiAnlegen(ordner.path());
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=6,anzahlstarter=5,geschlecht5=0");
            TeamsEinfuegen(*v, 4, 5);
        }
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    }

    void verbinden(const Geraet& g)
    {
        z().AnzahlZeitmessgeraete = 1;
        z().GeraetRot = QString::fromLatin1(g.name);
        z().SchnittstelleRot = sim.programSeite();
        z().UebernahmeModus = QStringLiteral("STARTNR");
        sim.antwortenAuf(Abfragetelegramm(z().GeraetRot), g.antwort, g.ende);
        klicken("TeamVerbinden");
        sim.nichtMehrAntworten();
        ASSERT_TRUE(z().ZeiterfassungOnline) << letzteMeldung();
    }

    // The device line, once the program has logged and acted on it. A loaded machine may take its
    // time for a line, writing the file included: the wait ends when the line is there.
    void senden(const QString& zeile, G::Zeilenende ende)
    {
        // The log shows a control character of its own way; the rest names the line.
        const QString kennung = zeile.mid(1);
        const auto gesehen = [&] { return f->protokoll()->text().count(kennung); };
        const qsizetype vorher = gesehen();
        ASSERT_TRUE(sim.zeileSenden(zeile, ende));
        ASSERT_TRUE(G::wartenBis([&] { return gesehen() > vorher; }, Hoechstwartezeit)) << zeile.toStdString();
    }

    // One tick of the running-time display, `ms` after the one before.
    void takt(int ms)
    {
        *stand += std::int64_t{ms} * 1'000'000;
        f->geraete().laufzeitTakt();
    }

    // The time stored in race `r` for the racer with that start number, in hundredths; -1 without a row.
    int hundertstel(const TeamRennen& r, int startnr)
    {
        const Ergebnis e =
            db().lesen("select cast(round(zeit*100) as integer) from teamzeiten where rundederletzten=? and umplatz=? "
                       "and rennen=? and id_teilnehmer=(select id_teilnehmer from teilnehmer where startnr=?)",
                       {r.rundederletzten, r.umplatz, r.rennen, startnr});
        return e.leer() ? -1 : e.erste()[0].alsInt();
    }

    G sim;
    std::shared_ptr<std::int64_t> stand = std::make_shared<std::int64_t>(0);
};

} // namespace

TEST_P(TeamNeustart, NeuerStartOhneAbbruchBehaeltBeideZiele)
{
    const Geraet& g = Geraete[GetParam()];
    SCOPED_TRACE(g.name);
    ASSERT_NO_FATAL_FAILURE(oeffnen4x5());
    f->laufzeitTimer()->stop();
    f->geraete().uhren.zaehlerstand = [s = stand] { return *s; };
    f->geraete().uhren.zaehlerfrequenz = [] { return std::int64_t{1'000'000'000}; };
    ASSERT_NO_FATAL_FAILURE(verbinden(g));
    f->protokollZeigen();
    auto* maske = qobject_cast<TeamZeiterfassungMaske*>(f->aktiveMaske());
    ASSERT_TRUE(maske);

    // What the boxes of the frames on show hold once stored; no later line may take it away.
    std::map<QString, QString> stehenBleiben;
    const auto gespeichertesSteht = [&] {
        for (const auto& [feld, soll] : stehenBleiben)
            EXPECT_EQ(text(feld), soll) << feld.toStdString();
    };

    for (int i = 0; i < 20; ++i) {
        if (i == 10) {
            // Both semi-finals decided: on to the race for third place and the final.
            ASSERT_EQ(c<Auswahlbox>("HeatRennen")->count(), 4);
            klicken("Heatnachunten");
            klicken("Heatnachunten");
            ASSERT_EQ(z().AktuellesRennen, 2);
            stehenBleiben.clear();
        }
        const int rahmen = i % 10 < 5 ? 1 : 2, paar = i % 5 + 1;
        const TeamRennen r = z().Rennliste.at(static_cast<size_t>(z().AktuellesRennen + rahmen - 1));
        const auto kk = static_cast<size_t>(paar - 1);
        const bool linksRot = maske->anzeige(rahmen).kurs.at(kk)[0] == u'r';
        const int nrL = r.startnr1[kk].toInt(), nrR = r.startnr2[kk].toInt();
        const int rot = linksRot ? nrL : nrR, blau = linksRot ? nrR : nrL;
        ASSERT_GT(rot, 0);
        ASSERT_GT(blau, 0);
        const QString feld = QStringLiteral("Heat%1Zeit%2").arg(rahmen).arg(paar);
        const QString rotesFeld = feld + (linksRot ? u'l' : u'r'), blauesFeld = feld + (linksRot ? u'r' : u'l');
        const std::vector<Geraetezeile> zeilen = g.start(rot, blau);
        // Bit j: a tick after line j of the restart; every placement comes in turn.
        const int takte = i % (1 << zeilen.size());
        QString nach;
        for (size_t j = 0; j < zeilen.size(); ++j)
            if (takte & (1 << j))
                nach += QStringLiteral(" %1").arg(j + 1);
        SCOPED_TRACE(QStringLiteral("Paar %1 (%2), Takt nach Zeile:%3").arg(i + 1).arg(feld, nach).toStdString());

        // Both racers started; at the next ticks both boxes show the running time.
        for (const Geraetezeile& l : zeilen)
            ASSERT_NO_FATAL_FAILURE(senden(l.text, g.ende));
        takt(100);
        takt(4000);
        ASSERT_EQ(text(rotesFeld), "4,1");
        ASSERT_EQ(text(blauesFeld), "4,1");
        gespeichertesSteht();

        // The same pair started again, no cancel before.
        int seitRot = 0, seitBlau = 0; // ms since the new starts
        for (size_t j = 0; j < zeilen.size(); ++j) {
            ASSERT_NO_FATAL_FAILURE(senden(zeilen[j].text, g.ende));
            if (zeilen[j].startet == 'r')
                seitRot = 0;
            if (zeilen[j].startet == 'b')
                seitBlau = 0;
            if (takte & (1 << j)) {
                takt(100);
                seitRot += 100;
                seitBlau += 100;
            }
        }
        // A request to empty the box may still wait: the first tick shows the time and empties
        // the box, the next shows it again.
        takt(1000);
        takt(1000);
        EXPECT_EQ(text(rotesFeld), LaufzeitAlsText((seitRot + 2000) / 1000.0));
        EXPECT_EQ(text(blauesFeld), LaufzeitAlsText((seitBlau + 2000) / 1000.0));

        // The finishes: blue first, as in the race that lost it. Red is faster.
        const int zeitRot = 4000 + i, zeitBlau = 4076 + i;
        ASSERT_NO_FATAL_FAILURE(senden(g.ziel('b', blau, zeitBlau), g.ende));
        ASSERT_NO_FATAL_FAILURE(senden(g.ziel('r', rot, zeitRot), g.ende));
        ASSERT_TRUE(G::wartenBis([&] { return hundertstel(r, blau) == zeitBlau && hundertstel(r, rot) == zeitRot; },
                                 Hoechstwartezeit))
            << hundertstel(r, blau) << " " << hundertstel(r, rot);
        stehenBleiben[blauesFeld] = QString::asprintf("%d,%02d", zeitBlau / 100, zeitBlau % 100);
        stehenBleiben[rotesFeld] = QString::asprintf("%d,%02d", zeitRot / 100, zeitRot % 100);
        gespeichertesSteht();
    }
    EXPECT_EQ(zaehlen("select count(*) from teamzeiten where ergcode=0 and zeit=zeit_el"), 40);
    EXPECT_NE(db().wert("select sieger from teamaufstellung where rundederletzten=2 and umplatz=1").alsInt(), 0);
    EXPECT_FALSE(f->protokoll()->text().contains("nicht zugeordnet"));
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(Geraete, TeamNeustart, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& i) {
    return std::string(i.param == 0 ? "Alge" : i.param == 1 ? "TagHeuer" : "Microgate");
});
