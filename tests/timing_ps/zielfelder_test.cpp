// The target time boxes on a file of the other program, "AUTOMATISCH": each racer of a heat counts
// his own times, and the marking agrees with the heat the device road then stores into.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/onlinezeit.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "timing_ps/zielfelder.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

// A course's target by heat index, run and racer.
std::array<int, 3> ziel(const Kursziel& k) { return {k.heat, k.lauf, k.teilnehmer}; }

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
        PSZeitfeldMarkieren(z, bilder, 0, [this](int n, int lauf, int s) {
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

    // Racer 1's run 2 in: racer 2 is still due in heat 1 before heat 2 comes.
    zeit(1, 2, 0);
    markieren();
    EXPECT_EQ(z.AutoRennen, 0);
    EXPECT_EQ(z.ZielfeldRot, "12r");
    EXPECT_EQ(z.ZielfeldBlau, "");
}

TEST_F(KandarelZielfelder, AusgeschiedenerErsterLaeuferLaesstDenZweitenNichtAus)
{
    // Racer 1 "NiZ" in run 1, racer 2 not yet run: racer 2's run-1 box in heat 1 is marked, and a
    // blue time goes there, not to heat 2.
    zeit(1, 1, 2);
    markieren();
    EXPECT_EQ(z.AutoRennen, 0);
    EXPECT_EQ(z.AutoLauf, 1);
    EXPECT_EQ(z.ZielfeldBlau, "11r");
    EXPECT_EQ(z.ZielfeldRot, "");

    EXPECT_EQ(OnlineZeitKandarel(z, {QStringLiteral("b"), 0, 31.5}).rennen, 0);
    EXPECT_EQ(z.BewerbVerbindung->wert("select count(*) from tblZeit where teilnehmer=2 and durchgang=1").alsInt(), 1);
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

// An own file with two runs: one racer of the target heat is through run 1, his opponent still
// runs. No box of run 2 is armed for the first one (he has not run run 1 of his heat together with
// run 2), and a time on his course has no place instead of becoming his run 2.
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
    EXPECT_EQ(z.ZielRot.heat, -1);
    EXPECT_EQ(ziel(z.ZielBlau), (std::array{0, 1, 2}));
    const Zeitablage rot = OnlineZeitPS(z, {QStringLiteral("r"), 0, 31.0});
    EXPECT_FALSE(rot.gespeichert());
    EXPECT_EQ(v.wert("select count(*) from pszeiten").alsInt(), 1);
    EXPECT_EQ(OnlineZeitPS(z, {QStringLiteral("b"), 0, 32.0}).rennen, 0);
    PSKurszieleSuchen(z);
    // Run 1 complete: run 2, racer 2 now on red.
    EXPECT_EQ(ziel(z.ZielRot), (std::array{0, 2, 2}));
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
    const std::vector<AngezeigterLaeufer> laeufer = PSAngezeigteLaeufer(z, bilder);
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
    z.AktuellesRennen = 1;
    bilder[0] = bilder[1];
    bilder[1] = bilder[2];
    bilder[2] = {};
    EXPECT_EQ(PSAngezeigteLaeufer(z, bilder).size(), 4u);
}
