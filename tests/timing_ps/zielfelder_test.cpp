// The target time boxes on a file of the other program, "AUTOMATISCH": each racer of a heat counts
// his own times, and the marking agrees with the heat the device road then stores into.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/ordnungsstrecke.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/rennbild.h"
#include "timing_ps/zielfelder.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

// A course's target by heat index, run and racer.
std::array<int, 3> ziel(const Kursziel& k) { return {k.heat, k.lauf, k.teilnehmer}; }

// The frames on the heats their pictures were drawn for.
PSRahmenheats gezeigt(const std::array<Heatrahmenbild, 4>& b)
{
    return {b[0].heatindex, b[1].heatindex, b[2].heatindex, b[3].heatindex};
}

// Two heats of a slalom in the other program's file: racers 1-2 and 3-4, racer 1 and 3 red in run 1.
class KandarelZielfelder : public ::testing::Test {
protected:
    void SetUp() override
    {
        KandarelOptionen o;
        o.gezogeneTeilnehmer = 4;
        z.BewerbVerbindung = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("S.mdb"), o));
        z.Bewerbsart = BewerbsartKDL;
        z.ZeiterfassungOnline = true;
        z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
        for (int i = 0; i < 2; ++i)
            z.Heatliste.push_back(Heat(0, i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 2));
        z.AnzahlRennen = 2;
    }

    void zeit(int teilnehmer, int durchgang, int ergcode)
    {
        z.BewerbVerbindung->ausfuehren(
            "insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,?,?,?)",
            {teilnehmer, durchgang, ergcode, ergcode == 0 ? Wert(KandarelNetto(30.0)) : Wert()});
    }

    // The two frames as the display leaves them: a racer out in run 1 on grey, the others in the
    // colour of the run now due; the boxes of stored rows filled.
    void markieren()
    {
        for (size_t n = 0; n < 2; ++n) {
            Heatrahmenbild& b = bilder[n];
            b.heatindex = static_cast<int>(n);
            const HeatEintrag& h = z.Heatliste[n];
            bool lauf1Komplett = true;
            for (size_t s = 0; s < 2; ++s) {
                const int id = s == 0 ? h.id_teilnehmer1 : h.id_teilnehmer2;
                for (size_t lauf = 0; lauf < 2; ++lauf) {
                    const Ergebnis r = z.BewerbVerbindung->lesen(
                        "select ergcode from tblZeit where teilnehmer=? and disziplin=3 and durchgang=?",
                        {id, static_cast<int>(lauf + 1)});
                    PSZelle& c = b.zelle[lauf][s];
                    c.index = r.leer() ? 0 : r.erste()["ergcode"].alsInt();
                    c.text = r.leer() || c.index != 0 ? QString() : QStringLiteral("30,00");
                    if (lauf == 0 && r.leer())
                        lauf1Komplett = false;
                }
            }
            for (size_t s = 0; s < 2; ++s) {
                const bool rot = (s == 0) != lauf1Komplett;
                b.seite[s].haelfte = b.zelle[0][s].index != 0 ? Rahmenfarbe::Knopfflaeche
                                     : rot                    ? Rahmenfarbe::Rot
                                                              : Rahmenfarbe::Blau;
            }
        }
        PSZeitfeldMarkieren(z, bilder, gezeigt(bilder), [this](int n, int lauf, int s) {
            return bilder[static_cast<size_t>(n - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)].text;
        });
    }

    QTemporaryDir ordner;
    Torvidazustand z;
    std::array<Heatrahmenbild, 4> bilder{};
};

} // namespace

TEST_F(KandarelZielfelder, JederLaeuferZaehltSeineEigenenZeiten)
{
    // Every racer has run 1: run 2 of the first heat is next, on both courses.
    for (int id = 1; id <= 4; ++id)
        zeit(id, 1, 0);
    markieren();
    EXPECT_EQ(z.AutoRennen, 0);
    EXPECT_EQ(z.AutoLauf, 2);
    EXPECT_EQ(z.ZielfeldRot, "12r");
    EXPECT_EQ(z.ZielfeldBlau, "12l");
    EXPECT_EQ(bilder[0].zelle[1][0].hintergrund, Rahmenfarbe::HellBlau);

    // Racer 1's run 2 in: racer 2's run 2 is red's next, and blue goes on to heat 2's run 2.
    zeit(1, 2, 0);
    markieren();
    EXPECT_EQ(z.AutoRennen, 0);
    EXPECT_EQ(z.ZielfeldRot, "12r");
    EXPECT_EQ(z.ZielfeldBlau, "22l");
}

TEST_F(KandarelZielfelder, AusgeschiedenerErsterLaeuferLaesstDenZweitenNichtAus)
{
    // Racer 1 "NiZ" in run 1, racer 2 not yet run: racer 2's run-1 box in heat 1 is marked, and a
    // blue time goes there, not to heat 2; red, with nothing left in heat 1, goes on to heat 2.
    zeit(1, 1, 2);
    markieren();
    EXPECT_EQ(z.AutoRennen, 0);
    EXPECT_EQ(z.AutoLauf, 1);
    EXPECT_EQ(z.ZielfeldBlau, "11r");
    EXPECT_EQ(z.ZielfeldRot, "21l");

    EXPECT_EQ(OnlineZeitKandarel(z, {QStringLiteral("b"), 0, 31.5}).rennen, 0);
    EXPECT_EQ(z.BewerbVerbindung->wert("select count(*) from tblZeit where teilnehmer=2 and durchgang=1").alsInt(), 1);
}

// Racer 2 has run 1; racer 1's run-1 finish was given up, so his run counts as ridden: heat 1 lacks
// no run 1 any more, both courses go on to heat 2's run 1 before heat 1's run 2, and in run 2
// the pair has changed courses.
TEST_F(KandarelZielfelder, AufgegebenerErsterLaufGiltAlsGefahren)
{
    zeit(2, 1, 0);
    markieren();
    const bool rot = z.ZielRot.teilnehmer == 1;
    const Kursziel& er = rot ? z.ZielRot : z.ZielBlau;
    ASSERT_EQ(ziel(er), (std::array{0, 1, 1}));
    Platzvermerk v;
    v.datei = z.BewerbVerbindung->kennung();
    v.platz = PlatzVon(z, er, rot ? u'r' : u'b');
    z.Platzvermerke.push_back(v);
    markieren();
    EXPECT_EQ(z.ZielRot.heat, 1);
    EXPECT_EQ(z.ZielRot.lauf, 1);
    EXPECT_EQ(z.ZielBlau.heat, 1);
    EXPECT_EQ(z.ZielBlau.lauf, 1);

    // Heat 1's pair has run 1 too: run 2 of heat 0, racer 1 now on the other course.
    zeit(3, 1, 0);
    zeit(4, 1, 0);
    markieren();
    EXPECT_EQ(ziel(rot ? z.ZielBlau : z.ZielRot), (std::array{0, 2, 1}));
    EXPECT_EQ(ziel(rot ? z.ZielRot : z.ZielBlau), (std::array{0, 2, 2}));
}

// Racer 1 has run 1, racer 2 nothing: red is armed for racer 1's run 2, blue for racer 2's run 1,
// and each course's time goes to the run and racer of its box, not to what the heat as a whole is
// due for.
TEST_F(KandarelZielfelder, JederKursInDenLaufSeinesFelds)
{
    zeit(1, 1, 0);
    markieren();
    EXPECT_EQ(z.ZielfeldRot, "12l");
    EXPECT_EQ(z.ZielfeldBlau, "11r");
    // Each box in the colour of the course its racer rides in that run.
    EXPECT_EQ(bilder[0].zelle[1][0].hintergrund, Rahmenfarbe::HellRot);
    EXPECT_EQ(bilder[0].zelle[0][1].hintergrund, Rahmenfarbe::HellBlau);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{0, 2, 1}));
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));

    const auto zeilen = [this](int teilnehmer, int durchgang) {
        return z.BewerbVerbindung
            ->wert("select count(*) from tblZeit where teilnehmer=? and durchgang=?", {teilnehmer, durchgang})
            .alsInt();
    };
    const Zeitablage rot = OnlineZeitKandarel(z, {QStringLiteral("r"), 1, 31.0});
    EXPECT_EQ(rot.rennen, 0) << rot.grund.toStdString();
    EXPECT_EQ(zeilen(1, 2), 1);
    markieren();
    EXPECT_EQ(OnlineZeitKandarel(z, {QStringLiteral("b"), 2, 32.0}).rennen, 0);
    EXPECT_EQ(zeilen(2, 1), 1);
    EXPECT_EQ(zeilen(1, 1) + zeilen(1, 2) + zeilen(2, 1) + zeilen(2, 2), 3);
}

// An own file with two runs: one racer of the heat is through run 1 on red, his opponent's run 1 on
// blue is still to come. Red's running order goes on to run 2, whose red racer is the opponent: a red
// finish now is his run 2 (he fell in run 1, or his finish there is still to come), never the first
// racer's run 2, who rides blue then. No box of run 2 is marked before run 1 counts as run.
TEST(PSZielfelder, ZweiterLaufErstWennDerErsteKomplettIst)
{
    QTemporaryDir ordner;
    Torvidazustand z;
    z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
    z.Bewerbsart = BewerbsartPS;
    z.Durchgaenge = 2;
    z.Moduszeiterfassung = QStringLiteral("L");
    z.Penaltyzeit = QStringLiteral("0,50");
    z.ZeiterfassungOnline = true;
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    Verbindung& v = *z.BewerbVerbindung;
    for (int id = 1; id <= 2; ++id)
        v.ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)", {id, id});
    v.ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,id_teilnehmer2) "
                 "values (0,2,1,1,'r',1,2)");
    v.ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit,"
                 "zeit_el) values (0,2,1,1,1,1,0,30,30)");
    z.Heatliste = {Heat(2, 1, 1, 2, 1, 2)};
    z.AnzahlRennen = 1;
    z.AnzeigeLaeufer = QStringLiteral("o");

    // The heat off the frames: its targets are worked out all the same.
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{0, 2, 2}));
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));
    std::array<Heatrahmenbild, 4> bilder{};
    bilder[0] = PSHeatRahmenBerechnen(z, 1, 0, 50);
    PSZeitfeldMarkieren(z, bilder, gezeigt(bilder), [&](int, int lauf, int seite) {
        return bilder[0].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)].text;
    });
    EXPECT_EQ(z.ZielfeldRot, "") << "run 2 is not due";
    EXPECT_EQ(z.ZielfeldBlau, "11r");
    EXPECT_EQ(OnlineZeitPS(z, {QStringLiteral("r"), 0, 31.0}).rennen, 0);
    EXPECT_EQ(v.wert("select count(*) from pszeiten where id_teilnehmer=2 and durchgang=2").alsInt(), 1);
    // Racer 2 has ridden past his run 1: blue's next is racer 1's run 2.
    PSKurszieleSuchen(z);
    EXPECT_EQ(z.ZielRot.heat, -1);
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 2, 1}));
}

// A Microgate start finds its racer in the frames, on the course his half shows; a half that shows
// no course (heat decided, no racer) does not hold the search, so a racer who already won his heat
// above is found in the heat below where he still has to run.
TEST(MicrogateKurs, FarbeDerHaelfteUndNurLaeuferMitEinemLaufVorSich)
{
    Torvidazustand z;
    for (const auto& [nr1, nr2] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{1, 3}}) {
        HeatEintrag h;
        h.lauf = QStringLiteral("r");
        h.startnr1 = QString::number(nr1);
        h.startnr2 = QString::number(nr2);
        z.Heatliste.push_back(h);
    }
    z.AnzahlRennen = 3;
    std::array<Heatrahmenbild, 4> bilder{};
    const Rahmenfarbe haelften[3][2] = {
        {Rahmenfarbe::Gruen, Rahmenfarbe::Knopfflaeche}, // decided
        {Rahmenfarbe::Blau, Rahmenfarbe::Rot},           // run 1 complete: the courses changed
        {Rahmenfarbe::Rot, Rahmenfarbe::Blau},
    };
    for (size_t n = 0; n < 3; ++n) {
        bilder[n].heatindex = static_cast<int>(n);
        bilder[n].seite[0].haelfte = haelften[n][0];
        bilder[n].seite[1].haelfte = haelften[n][1];
    }
    const std::vector<AngezeigterLaeufer> laeufer = PSAngezeigteLaeufer(z, bilder, gezeigt(bilder));
    ASSERT_EQ(laeufer.size(), 4u);
    EXPECT_EQ(laeufer[0].startnr, 3);
    EXPECT_EQ(laeufer[0].kurs, "b");
    EXPECT_EQ(laeufer[1].startnr, 4);
    EXPECT_EQ(laeufer[1].kurs, "r");
    EXPECT_EQ(laeufer[2].startnr, 1);
    EXPECT_EQ(laeufer[2].kurs, "r");
    EXPECT_EQ(laeufer[3].startnr, 3);
    EXPECT_EQ(laeufer[3].kurs, "b");

    // The frames from the second heat on: frame 1 shows it.
    bilder[0] = bilder[1];
    bilder[1] = bilder[2];
    bilder[2] = {};
    EXPECT_EQ(PSAngezeigteLaeufer(z, bilder, gezeigt(bilder)).size(), 4u);
}

namespace {

// An own file: the round of eight, heats 1-2, 3-4, 5-6, 7-8, the lower number red in run 1, start
// numbers as the ids; the heat list as the timing screen opens with it.
class PSKursziele : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
        z.Bewerbsart = BewerbsartPS;
        z.Durchgaenge = 1;
        z.Moduszeiterfassung = QStringLiteral("L");
        z.Penaltyzeit = QStringLiteral("0,50");
        z.ZeiterfassungOnline = true;
        z.AnzeigeLaeufer = QStringLiteral("o");
        for (int id = 1; id <= 10; ++id)
            v().ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)",
                           {id, id});
        for (int rennen = 1; rennen <= 4; ++rennen)
            v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2) values (0,8,1,?,'r',?,?)",
                           {rennen, 2 * rennen - 1, 2 * rennen});
        lesen();
    }
    Verbindung& v() { return *z.BewerbVerbindung; }
    void lesen()
    {
        Heatlistenladung l = PSHeatlisteOeffnen(z);
        ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        z.Heatliste = std::move(l.heats);
        z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    }
    // What the other station stores: a row of `id` in heat `rennen` of the round of eight.
    void andereStation(int rennen, int durchgang, int id)
    {
        v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                       "zeit,zeit_el) values (0,8,1,?,?,?,7,29.0,0)",
                       {rennen, durchgang, id});
    }
    // Automatic mode from the start: no rows, the list read, blue armed for racer 2 of the first heat.
    void vonVorn()
    {
        z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
        v().ausfuehren("delete from pszeiten");
        v().ausfuehren("delete from psheats where umplatz=5");
        lesen();
        PSKurszieleSuchen(z);
        ASSERT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));
    }
    // Through `w`, the race for places 5 to 8 of racers 9 and 10, which sorts in first.
    static void platzrennenAnlegen(Verbindung& w)
    {
        w.ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                     "id_teilnehmer2) values (0,8,5,1,'r',9,10)");
    }
    int zeilen(int id, int durchgang)
    {
        return v()
            .wert("select count(*) from pszeiten where id_teilnehmer=? and durchgang=?", {id, durchgang})
            .alsInt();
    }

    QTemporaryDir ordner;
    Torvidazustand z;
};

} // namespace

// "STARTNR", two runs: racer 2 (blue in run 1) has his run 1 from the other station while his
// opponent has not. His start number armed on blue arms no box of his run 2, whether his heat is off
// the frames or in frame 1: run 2 is due only once run 1 of the heat is complete, and a blue time for
// him finds no place.
TEST_F(PSKursziele, StartnummerNurImFaelligenLauf)
{
    z.Durchgaenge = 2;
    z.UebernahmeModus = QStringLiteral("STARTNR");
    andereStation(1, 1, 2);
    z.LetzteStartnrBlau = 2;
    PSKurszieleSuchen(z);
    EXPECT_EQ(z.ZielBlau.heat, -1);
    std::array<Heatrahmenbild, 4> bilder{};
    for (int n = 1; n <= 4; ++n)
        bilder[static_cast<size_t>(n - 1)] = PSHeatRahmenBerechnen(z, n, n - 1, 50);
    PSZeitfeldMarkieren(z, bilder, gezeigt(bilder), [&](int n, int lauf, int s) {
        return bilder[static_cast<size_t>(n - 1)].zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(s)].text;
    });
    EXPECT_EQ(z.ZielBlau.heat, -1) << "in frame 1";
    EXPECT_EQ(z.ZielfeldBlau, "");
    EXPECT_EQ(bilder[0].zelle[1][1].hintergrund, Rahmenfarbe::Fenster);
    EXPECT_FALSE(OnlineZeitPS(z, {QStringLiteral("b"), 2, 31.0}).gespeichert());
    EXPECT_EQ(zeilen(2, 2), 0) << "no run 2 stored for a run 1";

    // Run 1 complete: his run 2 is due, on red.
    andereStation(1, 1, 1);
    lesen();
    z.LetzteStartnrRot = 2;
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{0, 2, 2}));
}

// "AUTOMATISCH": blue armed for racer 2 of the first heat, who is on his way (or whose finish waits
// for the file). The other station stores his run, and a heat it made joins the list in front of
// his. The marking keeps the course on him, in his heat wherever the list holds it now, so that his
// finish goes to the notice and not to the next heat's blue racer; once dealt with, the course
// takes the next target.
TEST_F(PSKursziele, LaufenderKursBehaeltSeinZiel)
{
    for (const bool ausstehend : {false, true}) {
        SCOPED_TRACE(ausstehend ? "finish pending" : "course busy");
        vonVorn();
        (ausstehend ? z.ZeitAusstehendBlau : z.StreckeBelegtBlau) = true;

        andereStation(1, 1, 2);
        platzrennenAnlegen(v());
        PSHeatlisteNeuLesen(z);
        ASSERT_EQ(z.Heatliste[0].id_teilnehmer2, 10) << "the new heat sorted in first";
        PSKurszieleSuchen(z);
        EXPECT_EQ(ziel(z.ZielBlau), (std::array{1, 1, 2}));

        z.StreckeBelegtBlau = false; // the finish line ends the run
        const Zeitablage a = Ablegen(PSRennbild(z), {QStringLiteral("b"), 0, 30.0});
        EXPECT_EQ(a.grund, "Der Läufer hat im 1. Lauf schon ein Ergebnis.");
        EXPECT_EQ(zeilen(10, 1), 0);
        EXPECT_EQ(v().wert("select zeit from pszeiten where id_teilnehmer=2").alsDouble(), 29.0);
        EXPECT_FALSE(z.ZeitAusstehendBlau) << "dealt with";
        PSKurszieleSuchen(z);
        EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 10}));
    }
}

// "AUTOMATISCH": blue armed for racer 2 of the first heat. Another connection then makes a heat that
// sorts in first, racers 9 and 10. A finish whose racer was not seen on his way takes the first open
// heat of the file as it is now, the list read again; one whose racer was on his way when it came
// keeps the racer his start took.
TEST_F(PSKursziele, ZielAusDerDateiWieSieIst)
{
    for (const bool unterwegs : {false, true}) {
        SCOPED_TRACE(unterwegs ? "on his way" : "not seen starting");
        vonVorn();
        PSRennbild bild(z);
        z.StreckeBelegtBlau = unterwegs;
        bild.zeileEmpfangen();
        z.StreckeBelegtBlau = false; // the finish line ends the run
        platzrennenAnlegen(*Verbindung::oeffnen(v().pfad()));
        ASSERT_TRUE(Ablegen(bild, {QStringLiteral("b"), 0, 30.0}).gespeichert());
        EXPECT_EQ(zeilen(unterwegs ? 2 : 10, 1), 1);
        EXPECT_EQ(zeilen(unterwegs ? 10 : 2, 1), 0);
    }
}

// A finish the file could not take keeps its course waiting, and the course its target, for the
// line handed again; one stored or refused is dealt with.
TEST_F(PSKursziele, AusstehendBisDieDateiSieNimmt)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    PSKurszieleSuchen(z);
    z.ZeitAusstehendBlau = true;
    v().ausfuehren("create trigger sperre before insert on pszeiten begin select raise(abort, 'gesperrt'); end");
    EXPECT_THROW(Ablegen(PSRennbild(z), {QStringLiteral("b"), 0, 30.0}), Datenbankfehler);
    EXPECT_TRUE(z.ZeitAusstehendBlau);
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));
    v().ausfuehren("drop trigger sperre");
    EXPECT_TRUE(Ablegen(PSRennbild(z), {QStringLiteral("b"), 0, 30.0}).gespeichert());
    EXPECT_FALSE(z.ZeitAusstehendBlau);
    EXPECT_EQ(zeilen(2, 1), 1);
}

// "STARTNR": red armed for racer 1 and running. A start with another number on red (a restart,
// another racer) names the racer on his way now: the course takes him; the same number keeps it.
TEST_F(PSKursziele, NeueStartnummerNenntDenLaufendenLaeufer)
{
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.LetzteStartnrRot = 1;
    PSKurszieleSuchen(z);
    ASSERT_EQ(ziel(z.ZielRot), (std::array{0, 1, 1}));
    z.StreckeBelegtRot = true;
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{0, 1, 1}));
    z.LetzteStartnrRot = 3;
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{1, 1, 3}));
}

// "AUTOMATISCH": red runs for racer 3 of the second heat, the first decided. Another connection
// opens the first heat again (racer 1's row deleted). A blue finish whose racer was not seen
// starting reads the list again and takes blue's next place in the file, heat 2's blue racer (heat
// 1's blue run is stored); the red course keeps the racer on his way, and his finish is his.
TEST_F(PSKursziele, LaufenderKursBehaeltSeinZielWennDerAndereKursNeuLiest)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    andereStation(1, 1, 1);
    andereStation(1, 1, 2);
    v().ausfuehren("update psheats set sieger=1 where rennen=1");
    lesen();
    PSKurszieleSuchen(z);
    ASSERT_EQ(ziel(z.ZielRot), (std::array{1, 1, 3}));
    PSRennbild bild(z);
    z.StreckeBelegtRot = true;
    bild.zeileEmpfangen();
    Verbindung::oeffnen(v().pfad())->ausfuehren("delete from pszeiten where id_teilnehmer=1");

    EXPECT_TRUE(Ablegen(bild, {QStringLiteral("b"), 0, 30.0}).gespeichert());
    EXPECT_EQ(zeilen(4, 1), 1);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{1, 1, 3}));
    z.StreckeBelegtRot = false; // the finish line ends the run
    ASSERT_TRUE(Ablegen(bild, {QStringLiteral("r"), 0, 31.0}).gespeichert());
    EXPECT_EQ(zeilen(3, 1), 1);
    EXPECT_EQ(zeilen(1, 1), 0);
}

// "AUTOMATISCH": red's time for racer 1 of the first heat was not stored. Red passes him by and
// takes the next heat's red racer, while blue stays with his opponent; once the first heat counts
// as run, both courses go on to the second. Racer 1's time typed by hand makes him a target like
// any other again.
TEST_F(PSKursziele, NichtGespeicherteZeitGibtDenKursWeiter)
{
    z.UebernahmeModus = QStringLiteral("AUTOMATISCH");
    PSKurszieleSuchen(z);
    ASSERT_EQ(ziel(z.ZielRot), (std::array{0, 1, 1}));
    Ordnungsstrecke(z).aufgeben(u'r', 30.01);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{1, 1, 3}));
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));
    EXPECT_EQ(VerbrauchteZieleText(z), "übergangen, bis die Zeit von Hand eingetragen ist: Startnummer 1 (rot)");

    PSRennbild bild(z);
    ASSERT_TRUE(Ablegen(bild, {QStringLiteral("b"), 0, 30.02}).gespeichert());
    PSKurszieleSuchen(z);
    EXPECT_EQ(ziel(z.ZielRot), (std::array{1, 1, 3}));
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{1, 1, 4}));
    ASSERT_TRUE(Ablegen(bild, {QStringLiteral("r"), 0, 30.03}).gespeichert());
    EXPECT_EQ(zeilen(3, 1), 1);
    EXPECT_EQ(zeilen(1, 1), 0);

    andereStation(1, 1, 1);
    PSKurszieleSuchen(z);
    EXPECT_TRUE(z.Platzvermerke.empty());
    EXPECT_EQ(VerbrauchteZieleText(z), "");
}
