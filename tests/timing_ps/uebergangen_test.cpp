// Automatic mode and device times that were not stored: the line keeps the place it took, its racer's
// run counts as run for the courses, and every later finish goes to the racer who really rides that
// course next, with one run and two, in timing modes "L" and "D", for both courses of the first run.
// Every line goes through the device road (tests/hilfe/ordnungsstrecke.h), the targets marked again
// from the file or, where it cannot be read, from the list's pictures.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/uebergangene.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/ordnungsstrecke.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/rennbild.h"
#include "timing_ps/zielfelder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A round of heats of racers 1-2, 3-4, …, racer 1 of each on `lauf` in run 1, and the final of the
// round before it (racers 9 and 10) when asked: the heat list as the timing screen opens with it.
class Uebergangen : public ::testing::Test {
protected:
    void anlegen(int heats, int durchgaenge, const char* lauf, const char* modus = "L", bool finale = false)
    {
        z = {};
        z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path(), QStringLiteral("U%1").arg(++datei)));
        z.Bewerbsart = BewerbsartPS;
        z.Durchgaenge = durchgaenge;
        z.Moduszeiterfassung = QString::fromLatin1(modus);
        z.Penaltyzeit = QStringLiteral("0,50");
        z.ZeiterfassungOnline = true;
        z.AnzeigeLaeufer = QStringLiteral("o");
        z.UebernahmeModus = UebernahmeAutomatisch;
        for (int id = 1; id <= 10; ++id)
            v().ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)",
                           {id, id});
        for (int rennen = 1; rennen <= heats; ++rennen)
            v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2) values (0,8,1,?,?,?,?)",
                           {rennen, lauf, 2 * rennen - 1, 2 * rennen});
        if (finale)
            v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2) values (0,2,1,1,?,9,10)",
                           {lauf});
        lesen();
        PSKurszieleSuchen(z);
    }
    Verbindung& v() { return *z.BewerbVerbindung; }
    void lesen()
    {
        Heatlistenladung l = PSHeatlisteOeffnen(z);
        ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        z.Heatliste = std::move(l.heats);
        z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    }
    // The heat of racer `id`, and who rides course `kurs` in run `lauf` of it.
    const HeatEintrag& heatVon(int id)
    {
        for (const HeatEintrag& h : z.Heatliste)
            if (h.id_teilnehmer1 == id || h.id_teilnehmer2 == id)
                return h;
        throw std::runtime_error("kein Heat");
    }
    int faehrt(int id, char kurs, int lauf)
    {
        const HeatEintrag& h = heatVon(id);
        return ((h.lauf == u"r") == (kurs == 'r')) == (lauf == 1) ? h.id_teilnehmer1 : h.id_teilnehmer2;
    }

    // A finish on `kurs` through the device road: stored, or given up where `aufgeben` says so (the
    // file refuses it), the targets marked again from the file or, with `quelle` Liste, from the
    // list's pictures as the screen does where the file cannot be read.
    bool ziel(char kurs, double zeit, bool aufgeben = false, PSLesequelle quelle = PSLesequelle::Datei)
    {
        strecke.geraete().anschluss.zieleAusListe = [this] { PSKurszieleSuchen(z, PSLesequelle::Liste); };
        if (quelle == PSLesequelle::Liste)
            strecke.geraete().anschluss.zeitfeldMarkieren = [this] { PSKurszieleSuchen(z, PSLesequelle::Liste); };
        else
            strecke.geraete().anschluss.zeitfeldMarkieren = [this] { PSKurszieleSuchen(z); };
        if (aufgeben) {
            strecke.scheitern = true;
            strecke.linie(QChar::fromLatin1(kurs), zeit);
            strecke.scheitern = false;
            return false;
        }
        const Zeitablage a = strecke.linie(QChar::fromLatin1(kurs), zeit);
        PSKurszieleSuchen(z);
        return a.gespeichert();
    }
    // The racer whose row of run `lauf` holds `zeit`; 0 for none.
    int mitZeit(double zeit, int lauf)
    {
        const Ergebnis e =
            v().lesen("select id_teilnehmer from pszeiten where abs(zeit_el-?)<0.001 and durchgang=?", {zeit, lauf});
        return e.leer() ? 0 : e.erste()["id_teilnehmer"].alsInt();
    }
    int zeilen(int id, int lauf)
    {
        return v().wert("select count(*) from pszeiten where id_teilnehmer=? and durchgang=?", {id, lauf}).alsInt();
    }

    QTemporaryDir ordner;
    int datei = 0;
    Torvidazustand z;
    Ordnungsstrecke strecke{z};
};

struct Zweilauf {
    const char* lauf;   // course of racer 1 in run 1
    char aufgegeben;    // the course whose finish is given up
    int heat;           // 1: the first of the round's two heats, 2: its last
    int aufgegebenLauf; // 1 or 2
};
std::ostream& operator<<(std::ostream& o, const Zweilauf& f)
{
    return o << "laufdg1 " << f.lauf << ", " << f.aufgegeben << " in Heat " << f.heat << " Lauf " << f.aufgegebenLauf;
}

} // namespace

// Two runs, two heats of a round: the heats' run 1 in order, then their run 2, the racers changing
// courses. One finish of a heat's run is given up; the other racer's finish of that run comes after
// it. Every later finish lands on the racer who rides that course in that run, never crosswise, and
// the frame shows the heat's racers on their run-2 courses once the passed-by racer's run 1 is all
// its run 1 lacks. His time typed by hand goes to his row of that run and moves nothing.
TEST_F(Uebergangen, ZweiLaeufeNieUeberKreuz)
{
    std::vector<Zweilauf> faelle;
    for (const char* lauf : {"r", "b"})
        for (const char kurs : {'r', 'b'})
            for (const int heat : {1, 2})
                for (const int l : {1, 2})
                    faelle.push_back({lauf, kurs, heat, l});
    for (const Zweilauf& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f));
        anlegen(2, 2, f.lauf);
        // The order the racers ride: both heats' run 1, then both heats' run 2.
        double zeit = 30.0;
        int verloren = 0;
        for (const int lauf : {1, 2})
            for (const int heat : {1, 2}) {
                const int id1 = 2 * heat - 1;
                const bool hier = heat == f.heat && lauf == f.aufgegebenLauf;
                const char erster = hier ? f.aufgegeben : 'r';
                for (const char kurs : {erster, erster == 'r' ? 'b' : 'r'}) {
                    zeit += 1;
                    const int wer = faehrt(id1, kurs, lauf);
                    if (hier && kurs == f.aufgegeben) {
                        verloren = wer;
                        ziel(kurs, zeit, true);
                        continue;
                    }
                    EXPECT_TRUE(ziel(kurs, zeit)) << kurs << " " << zeit;
                    EXPECT_EQ(mitZeit(zeit, lauf), wer) << "Kurs " << kurs << ", Lauf " << lauf << ", Heat " << heat;
                }
                if (hier && lauf == 1) {
                    // His run counts as run: the frame shows the run-2 courses.
                    const int index = heat - 1;
                    const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 1, index, 50);
                    EXPECT_TRUE(b.lauf2Faellig);
                    const int links = z.Heatliste[static_cast<size_t>(index)].id_teilnehmer1;
                    EXPECT_EQ(b.seite[0].haelfte,
                              faehrt(links, 'r', 2) == links ? Rahmenfarbe::Rot : Rahmenfarbe::Blau);
                }
            }
        ASSERT_NE(verloren, 0);
        EXPECT_EQ(zeilen(verloren, f.aufgegebenLauf), 0);
        EXPECT_EQ(v().wert("select count(*) from pszeiten").alsInt(), 7);
        EXPECT_TRUE(VerbrauchteZieleText(z).contains(QStringLiteral("Startnummer %1").arg(verloren)));

        // Typed by hand (here as the other station stores it): into his run, the courses as they were.
        const HeatEintrag& h = heatVon(verloren);
        v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                       "ergcode,zeit,zeit_el) values (0,8,1,?,?,?,7,45.0,0)",
                       {h.rennen, f.aufgegebenLauf, verloren});
        PSKurszieleSuchen(z);
        EXPECT_TRUE(z.Platzvermerke.empty());
        EXPECT_EQ(zeilen(verloren, 3 - f.aufgegebenLauf), 1);
    }
}

// The round's only heat (the final): a racer's run-1 finish given up while his opponent is still on
// his way. Run 2 follows at once: the course he rode in run 1 now takes his opponent's run 2, after
// the opponent's run-1 finish on the other course; then his own run 2 on the other course.
TEST_F(Uebergangen, LetzterHeatDerRundeZweiterLaufFolgtSofort)
{
    for (const char* lauf : {"r", "b"})
        for (const char kurs : {'r', 'b'}) {
            SCOPED_TRACE(std::string(lauf) + " " + kurs);
            anlegen(0, 2, lauf, "L", true);
            ASSERT_EQ(z.AnzahlRennen, 1);
            const char anderer = kurs == 'r' ? 'b' : 'r';
            const int er = faehrt(9, kurs, 1), gegner = faehrt(9, anderer, 1);
            ziel(kurs, 31, true);
            EXPECT_TRUE(ziel(anderer, 32));
            EXPECT_EQ(mitZeit(32, 1), gegner);
            EXPECT_TRUE(ziel(kurs, 33));
            EXPECT_EQ(mitZeit(33, 2), gegner);
            EXPECT_TRUE(ziel(anderer, 34));
            EXPECT_EQ(mitZeit(34, 2), er);
            EXPECT_EQ(zeilen(er, 1), 0);
        }
}

// Timing mode "D": one line is the whole run (the loser's difference, the winner's 0,00). A line
// given up takes the heat's run on both courses: the next line goes to the next heat the file runs,
// the given-up heat gets no row at all (not even a 0,00 for the winner), and the title names the racer
// whose difference it was. One run and two; the line from either course.
TEST_F(Uebergangen, ModusDVerbrauchtDenLaufBeiderKurse)
{
    for (const int durchgaenge : {1, 2})
        for (const char kurs : {'r', 'b'}) {
            SCOPED_TRACE(std::to_string(durchgaenge) + " " + kurs);
            anlegen(2, durchgaenge, "r", "D");
            ziel(kurs, 0.37, true);
            EXPECT_EQ(z.Platzvermerke.size(), 1u);
            EXPECT_EQ(VerbrauchteZieleText(z).toStdString(),
                      QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 (%2)")
                          .arg(faehrt(1, kurs, 1))
                          .arg(kurs == 'r' ? QStringLiteral("rot") : QStringLiteral("blau"))
                          .toStdString());
            // Heat 2's line: its loser gets the difference, its winner 0,00; heat 1 nothing.
            EXPECT_TRUE(ziel('b', 0.25));
            EXPECT_EQ(mitZeit(0.25, 1), faehrt(3, 'b', 1));
            EXPECT_EQ(zeilen(faehrt(3, 'r', 1), 1), 1);
            EXPECT_EQ(zeilen(1, 1) + zeilen(2, 1), 0);
            if (durchgaenge == 2) {
                // Run 2 of heat 1: its racers on their run-2 courses, still no run-1 row for them.
                EXPECT_TRUE(ziel('r', 0.12));
                EXPECT_EQ(mitZeit(0.12, 2), faehrt(1, 'r', 2));
                EXPECT_EQ(zeilen(1, 1) + zeilen(2, 1), 0);
            }
        }
}

// The file cannot be read: the targets come from the list's pictures, and each of three finishes
// given up in a row on one course spends its own racer, so that the course's next finish, once the
// file works again, is the fourth racer's. One run and two.
TEST_F(Uebergangen, AusDerListeJederAufgegebeneVerbrauchtSeinenLaeufer)
{
    for (const int durchgaenge : {1, 2}) {
        SCOPED_TRACE(durchgaenge);
        anlegen(4, durchgaenge, "r");
        const QString pfad = v().pfad();
        EXPECT_TRUE(ziel('r', 20));
        // Nothing can be read now: the file marking fails and leaves the targets as they were.
        v().schliessen();
        EXPECT_THROW(PSKurszieleSuchen(z), Datenbankfehler);
        EXPECT_EQ(z.ZielBlau.teilnehmer, 2);
        std::vector<int> reihe;
        for (int i = 0; i < 3; ++i) {
            reihe.push_back(z.ZielBlau.teilnehmer);
            ziel('b', 21 + i, true, PSLesequelle::Liste);
        }
        EXPECT_EQ(reihe, (std::vector<int>{2, 4, 6}));
        EXPECT_EQ(z.ZielBlau.teilnehmer, 8);
        EXPECT_EQ(z.ZielRot.teilnehmer, 3);
        EXPECT_EQ(z.Platzvermerke.size(), 3u);
        // The file again: the same targets from it.
        z.BewerbVerbindung = Verbindung::oeffnen(pfad);
        PSKurszieleSuchen(z);
        EXPECT_EQ(z.ZielBlau.teilnehmer, 8);
        EXPECT_TRUE(ziel('b', 24));
        EXPECT_EQ(mitZeit(24, 1), 8);
    }
}

// The note beside the settings keeps the spent targets of every file this station timed, and
// another file's bracket has heats and racers of the same numbers: its entries spend nothing here.
// Red's and blue's finishes of the other file's first heat were given up; here only blue's is: red
// still takes the first heat's red racer, from the file and from the list's pictures.
TEST_F(Uebergangen, ZieleEinerAnderenDateiZaehlenNicht)
{
    for (const int durchgaenge : {1, 2})
        for (const PSLesequelle quelle : {PSLesequelle::Datei, PSLesequelle::Liste}) {
            SCOPED_TRACE(testing::Message() << durchgaenge << (quelle == PSLesequelle::Datei ? " Datei" : " Liste"));
            anlegen(4, durchgaenge, "r");
            ziel('r', 20, true);
            ziel('b', 21, true);
            std::vector<Platzvermerk> andere = z.Platzvermerke;
            ASSERT_EQ(andere.size(), 2u);
            anlegen(4, durchgaenge, "r");
            z.Platzvermerke = andere;
            PSKurszieleSuchen(z, quelle);
            EXPECT_EQ(z.ZielRot.teilnehmer, 1);
            EXPECT_EQ(z.ZielBlau.teilnehmer, 2);
            ziel('b', 22, true, quelle);
            EXPECT_EQ(z.ZielRot.teilnehmer, 1);
            EXPECT_EQ(z.ZielBlau.teilnehmer, 4);
            EXPECT_TRUE(ziel('r', 23));
            EXPECT_EQ(mitZeit(23, 1), 1);
            // His row typed here ends this file's entry only.
            v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                           "ergcode,zeit,zeit_el) values (0,8,1,1,1,2,7,22,0)");
            PSKurszieleSuchen(z);
            EXPECT_EQ(z.Platzvermerke.size(), 2u);
        }
}
