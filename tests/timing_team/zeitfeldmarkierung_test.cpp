#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <gtest/gtest.h>

namespace {

using F = Zeitfeldfarbe;

// Races 0 and 1 on show (course "r", start order 1), four pairs; team 1 of race 0 carries start
// numbers 1 to 4, team 2 11 to 14, race 1 21 to 24 and 31 to 34, each racer's id 100 more. Race 2
// lies off screen.
struct Markierung : ::testing::Test {
    void SetUp() override
    {
        z.Bewerbsart = BewerbsartTeam;
        z.Startreihenfolge = 1;
        z.ZeiterfassungOnline = true;
        z.Rennliste.resize(3);
        z.AnzahlRennen = 3;
        for (int r = 0; r < 2; ++r)
            for (int k = 1; k <= 4; ++k)
                for (int s = 1; s <= 2; ++s) {
                    TeamRennen& e = z.Rennliste[static_cast<size_t>(r)];
                    e.rennen = r + 1;
                    e.lauf = "r";
                    Zeitfeldstand f;
                    f.schluessel = QString("%1%2%3").arg(r + 1).arg(k).arg(s == 1 ? "l" : "r");
                    f.rennindex = r;
                    f.seite = s;
                    f.position = k;
                    f.kurs = SlotKurs("r", 1, s, k);
                    f.startnr = r * 20 + (s - 1) * 10 + k;
                    SlotLaeufer(e, s, k) = f.startnr + 100;
                    SlotStartnr(e, s, k) = QString::number(f.startnr);
                    felder.push_back(f);
                }
    }
    Zeitfeldstand& feld(const QString& schluessel)
    {
        for (auto& f : felder)
            if (f.schluessel == schluessel)
                return f;
        throw std::out_of_range("feld");
    }
    QStringList markiert()
    {
        QStringList l;
        for (const auto& f : felder)
            if (f.farbe == F::Rot || f.farbe == F::Blau)
                l << f.schluessel + (f.farbe == F::Rot ? "=rot" : "=blau");
        return l;
    }
    Torvidazustand z;
    std::vector<Zeitfeldstand> felder;
};

} // namespace

TEST_F(Markierung, Automatisch)
{
    z.UebernahmeModus = "AUTOMATISCH";
    // The first race still missing results is on show: its first open box of each course, by what
    // is stored; a box being typed into is no result.
    TeamZeitzeile zeile;
    zeile.id_teilnehmer = 101; // pair 1's red racer has a time
    z.Rennliste[0].zeiten.append(zeile);
    feld("11r").leer = false;
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(markiert(), QStringList({"12l=rot"}));
    EXPECT_EQ(z.ZielfeldRot, "12l");
    EXPECT_EQ(z.ZielfeldBlau, "");
    EXPECT_EQ(z.TeamZielBlau.ort.id_teilnehmer, 111);
    EXPECT_EQ(z.AutoRennen, 0);
    feld("11r").leer = true;

    // Race 0 complete: both targets in frame 2; the former targets turn normal.
    z.Rennliste[0].erledigt = true;
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(markiert(), QStringList({"21l=rot", "21r=blau"}));
    EXPECT_EQ(z.AutoRennen, 1);

    // The first open race lies off screen: it takes the times, no box is marked.
    z.Rennliste[1].erledigt = true;
    ZeitfeldMarkieren(z, felder);
    EXPECT_TRUE(markiert().isEmpty());
    EXPECT_EQ(z.AutoRennen, 2);
    EXPECT_EQ(z.ZielfeldRot, "");

    z.Rennliste[2].erledigt = true;
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(z.AutoRennen, -1);
}

TEST_F(Markierung, Startnummer)
{
    z.UebernahmeModus = "STARTNR";
    z.LetzteStartnrRot = 2;   // race 0, team 1, pair 2: red
    z.LetzteStartnrBlau = 31; // race 1, team 2, pair 1: blue
    feld("13r").ergcode = 1;  // a result code is never a target
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(markiert(), QStringList({"12l=rot", "21r=blau"}));
    EXPECT_EQ(z.AutoRennen, 1) << "the race of the last target";
    // Each course keeps its own race: a red time is not sent into the blue course's race.
    EXPECT_EQ(z.AutoRennenRot, 0);
    EXPECT_EQ(z.AutoRennenBlau, 1);

    // The red racer is on course: its box shows the running time and stays the target.
    z.StreckeBelegtRot = true;
    feld("12l").leer = false;
    z.LetzteStartnrBlau = 99; // nobody on show
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(markiert(), QStringList({"12l=rot"}));
    EXPECT_EQ(z.ZielfeldRot, "12l");
    EXPECT_EQ(z.ZielfeldBlau, "");
    EXPECT_EQ(z.AutoRennenBlau, -1);

    // Announced or started again without a cancel: the course is free, and the tick that empties
    // the box comes later. A box that shows nothing but the running time still waits for its time.
    z.StreckeBelegtRot = false;
    feld("12l").nurLaufzeit = true;
    ZeitfeldMarkieren(z, felder);
    EXPECT_EQ(markiert(), QStringList({"12l=rot"}));
    EXPECT_EQ(z.ZielfeldRot, "12l");
    EXPECT_EQ(z.AutoRennenRot, 0);

    // A stored time in a box of a course no longer busy: the box is not open, and not a target.
    feld("12l").nurLaufzeit = false;
    ZeitfeldMarkieren(z, felder);
    EXPECT_TRUE(markiert().isEmpty());
    EXPECT_EQ(z.ZielfeldRot, "");
    EXPECT_EQ(z.AutoRennenRot, -1);
}

TEST_F(Markierung, JederAndereWertAlsAutomatischIstStartnummer)
{
    // A hand-edited mode still marks by start number; without it every device time is refused.
    for (const char* modus : {"startnr", "", "FOO"}) {
        SCOPED_TRACE(modus);
        z.UebernahmeModus = modus;
        z.LetzteStartnrRot = 2;
        ZeitfeldMarkieren(z, felder);
        EXPECT_EQ(markiert(), QStringList({"12l=rot"}));
        EXPECT_EQ(z.ZielfeldRot, "12l");
        EXPECT_EQ(z.AutoRennenRot, 0);
    }
}

TEST_F(Markierung, OfflineNimmtNurDieFarbenWeg)
{
    feld("11l").farbe = F::Rot;
    feld("22r").farbe = F::Blau;
    feld("13l").farbe = F::Andere; // a box open for typing keeps its colour
    z.ZielfeldRot = "11l";
    z.AutoRennen = 0;
    z.ZeiterfassungOnline = false;
    ZeitfeldMarkieren(z, felder);
    EXPECT_TRUE(markiert().isEmpty());
    EXPECT_EQ(feld("13l").farbe, F::Andere);
    EXPECT_EQ(z.ZielfeldRot, "11l");
    EXPECT_EQ(z.AutoRennen, 0);
}

// A course whose racer is on the way, or whose finish waits for the file, keeps the racer it was armed
// for, in either mode, while his box gets a result elsewhere and is no longer open: his finish is
// his, never the next racer's. Once the course is free the target moves on.
TEST_F(Markierung, ZielBleibtWaehrendDerKursLaeuftOderDieZeitWartet)
{
    const struct {
        const char* modus;
        bool belegt, ausstehend;
    } faelle[] = {
        {"AUTOMATISCH", true, false},
        {"AUTOMATISCH", false, true},
        {"STARTNR", true, false},
        {"STARTNR", false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.modus << (fall.belegt ? " belegt" : " ausstehend"));
        z = Torvidazustand{};
        felder.clear();
        SetUp();
        z.UebernahmeModus = fall.modus;
        z.LetzteStartnrRot = 1; // pair 1 of team 1, the first red box
        z.StreckeBelegtRot = z.ZeitAusstehendRot = false;
        ZeitfeldMarkieren(z, felder);
        ASSERT_EQ(z.ZielfeldRot, "11l");
        const TeamKursziel armiert = z.TeamZielRot;
        ASSERT_EQ(armiert.ort.id_teilnehmer, 101);
        EXPECT_EQ(armiert.startnr, 1);
        EXPECT_EQ(armiert.kurs, u'r');

        // Started; then the other station's time shows in his box, and the next racer is announced.
        z.StreckeBelegtRot = fall.belegt;
        z.ZeitAusstehendRot = fall.ausstehend;
        feld("11l").ergcode = 7;
        feld("11l").leer = false;
        feld("11l").farbe = F::Andere; // as the redraw shows a typed time
        TeamZeitzeile zeile;
        zeile.id_teilnehmer = 101;
        zeile.ergcode = 7;
        z.Rennliste[0].zeiten.append(zeile);
        z.LetzteStartnrRot = 2;
        ZeitfeldMarkieren(z, felder);
        EXPECT_EQ(z.TeamZielRot, armiert);
        EXPECT_EQ(z.AutoRennenRot, 0);
        EXPECT_EQ(z.ZielfeldRot, "") << "a box with a result takes no running time";
        EXPECT_TRUE(markiert().filter("=rot").isEmpty());

        z.StreckeBelegtRot = z.ZeitAusstehendRot = false;
        ZeitfeldMarkieren(z, felder);
        EXPECT_EQ(z.ZielfeldRot, "12l");
        EXPECT_EQ(z.TeamZielRot.ort.id_teilnehmer, 102);
    }
}
