// The heat result must not depend on the side a racer is shown on: generated heats (one and two
// runs, timing modes "L" and "D", typed and device rows, out codes, scores, ties to the hundredth)
// are worked out by the frame display with each display setting "o", "b" and "r", and all three
// name the same winner. Only a true tie, where both racers hold the same in every run, may go to a
// side, as the rules give it.
#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "timing_ps/heatrahmen.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

struct Reihe {
    int lauf = 1, id = 1, ergcode = 0;
    double zeit = 0, zeit_el = 0;
};

class Heatgenerator {
public:
    explicit Heatgenerator(unsigned saat) : m_zufall(saat) {}

    // The rows of both racers (ids 1 and 2, racer 1 is participant 1) for every run.
    std::vector<Reihe> heat(bool differenz, int durchgaenge, double p)
    {
        std::vector<Reihe> z;
        for (int lauf = 1; lauf <= durchgaenge; ++lauf)
            differenz ? differenzlauf(z, lauf, p) : zeitlauf(z, lauf, p);
        return z;
    }

private:
    int wahl(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_zufall); }
    bool getippt() { return wahl(2) == 0; }
    // A time typed (code "Zeit") or received (code 0, device time beside it).
    Reihe zeit(int lauf, int id, double t) { return getippt() ? Reihe{lauf, id, 7, t, 0} : Reihe{lauf, id, 0, t, t}; }
    static int aus(int wert) { return 1 + wert % 3; }
    // A score from participant 1's view on both rows; the loser counts the penalty.
    static void score(std::vector<Reihe>& z, int lauf, int code, double p)
    {
        z.push_back({lauf, 1, code, code == 6 ? p : 0, 0});
        z.push_back({lauf, 2, code, code == 4 ? p : 0, 0});
    }

    void zeitlauf(std::vector<Reihe>& z, int lauf, double p)
    {
        static const double zeiten[] = {20.00, 20.30, 20.50, 20.80, 21.40};
        const double t1 = zeiten[wahl(5)], t2 = zeiten[wahl(5)];
        const int art = wahl(20);
        if (art < 11) {
            z.push_back(zeit(lauf, 1, t1));
            z.push_back(zeit(lauf, 2, t2));
        } else if (art < 15) {
            const int raus = 1 + wahl(2);
            z.push_back({lauf, raus, aus(wahl(3)), t1 + p, 0});
            z.push_back(zeit(lauf, 3 - raus, t1));
        } else if (art < 17) {
            z.push_back({lauf, 1, aus(wahl(3)), p, 0});
            z.push_back({lauf, 2, aus(wahl(3)), p, 0});
        } else {
            score(z, lauf, 4 + wahl(3), p);
        }
    }

    void differenzlauf(std::vector<Reihe>& z, int lauf, double p)
    {
        static const double differenzen[] = {0.20, 0.50, 0.80, 1.69};
        const double d = differenzen[wahl(4)];
        const int verlierer = 1 + wahl(2), sieger = 3 - verlierer;
        const int art = wahl(20);
        if (art < 11) {
            // The device stores the difference as measured; a typed one is cut to the penalty.
            if (getippt()) {
                z.push_back({lauf, verlierer, 7, std::min(d, p), 0});
            } else {
                z.push_back({lauf, verlierer, 0, d, d});
            }
            z.push_back({lauf, sieger, 0, 0, 0});
        } else if (art < 12) {
            z.push_back({lauf, 1, 5, 0, 0});
            z.push_back({lauf, 2, 5, 0, 0});
        } else if (art < 16) {
            // Out, the opponent without a row, at 0 or with the difference he had lost by before.
            z.push_back({lauf, verlierer, aus(wahl(3)), p, 0});
            const int gegner = wahl(3);
            if (gegner == 1)
                z.push_back({lauf, sieger, 0, 0, 0});
            else if (gegner == 2)
                z.push_back({lauf, sieger, 0, d, d});
        } else if (art < 18) {
            z.push_back({lauf, 1, aus(wahl(3)), p, 0});
            z.push_back({lauf, 2, aus(wahl(3)), p, 0});
        } else {
            score(z, lauf, 4 + wahl(3), p);
        }
    }

    std::mt19937 m_zufall;
};

// Both racers hold the same in every run: swapping them changes nothing the rules could see.
bool echterGleichstand(const std::vector<Reihe>& zeilen, int durchgaenge)
{
    for (int lauf = 1; lauf <= durchgaenge; ++lauf) {
        const Reihe* r[2] = {nullptr, nullptr};
        for (const Reihe& z : zeilen)
            if (z.lauf == lauf)
                r[z.id - 1] = &z;
        if (!r[0] || !r[1])
            return false;
        const auto art = [](int code) { return HeatAusCode(code) ? 1 : code == 7 ? 0 : code; };
        if (art(r[0]->ergcode) != art(r[1]->ergcode) || r[0]->ergcode == 4 || r[0]->ergcode == 6
            || Hundertstel(r[0]->zeit) != Hundertstel(r[1]->zeit))
            return false;
    }
    return true;
}

std::string beschreibung(const std::vector<Reihe>& zeilen)
{
    std::ostringstream s;
    for (const Reihe& z : zeilen)
        s << " [Lauf " << z.lauf << " Läufer " << z.id << " Code " << z.ergcode << " Zeit " << z.zeit << " el "
          << z.zeit_el << "]";
    return s.str();
}

class HeatSeiten : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
        v().ausfuehren("pragma synchronous=off"); // a test file needs no sync per case
        z.Bewerbsart = BewerbsartPS;
        z.ZeitIndex = 7;
        for (int i = 1; i <= 2; ++i)
            v().ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)",
                           {i, i});
        v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                       "id_teilnehmer2) values (0,4,1,1,'r',1,2)");
        gezogen.rundederletzten = 4;
        gezogen.umplatz = 1;
        gezogen.rennen = 1;
        gezogen.lauf = QStringLiteral("r");
        gezogen.id_teilnehmer1 = 1;
        gezogen.id_teilnehmer2 = 2;
        gezogen.startnr1 = QStringLiteral("1");
        gezogen.startnr2 = QStringLiteral("2");
    }
    Verbindung& v() { return *z.BewerbVerbindung; }

    void ablegen(const std::vector<Reihe>& zeilen)
    {
        Transaktion t(v());
        v().ausfuehren("delete from pszeiten");
        for (const Reihe& r : zeilen)
            v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                           "ergcode,zeit,zeit_el) values (0,4,1,1,?,?,?,?,?)",
                           {r.lauf, r.id, r.ergcode, r.zeit, r.zeit_el});
        t.bestaetigen();
    }

    struct Anzeige {
        int links = 0;
        HeatErgebnis erg;
        Rahmenfarbe haelfteLinks = Rahmenfarbe::Knopfflaeche;
    };
    // The heat's frame with display setting `anzeige`, from the entry as drawn.
    Anzeige zeigen(const char* anzeige, std::int64_t penalty)
    {
        z.AnzeigeLaeufer = QString::fromLatin1(anzeige);
        z.Heatliste = {gezogen};
        z.AnzahlRennen = 1;
        const Heatrahmenbild b = PSHeatRahmenBerechnen(z, 1, 0, penalty);
        return {z.Heatliste[0].id_teilnehmer1, b.ergebnis, b.seite[0].haelfte};
    }

    QTemporaryDir ordner;
    Torvidazustand z;
    HeatEintrag gezogen;
};

} // namespace

TEST_F(HeatSeiten, JedeAnzeigeNenntDenselbenSieger)
{
    Heatgenerator gen(20261215);
    int getauscht = 0, entschieden = 0;
    for (int fall = 0; fall < 1500; ++fall) {
        const bool differenz = fall % 2 == 1;
        const int durchgaenge = 1 + fall / 2 % 2;
        const std::int64_t penalty = fall % 7 == 0 ? 30 : 50;
        z.Moduszeiterfassung = differenz ? QStringLiteral("D") : QStringLiteral("L");
        z.Durchgaenge = durchgaenge;
        const std::vector<Reihe> zeilen = gen.heat(differenz, durchgaenge, HeatSekunden(penalty));
        ablegen(zeilen);
        const Anzeige o = zeigen("o", penalty), b = zeigen("b", penalty), r = zeigen("r", penalty);
        SCOPED_TRACE(QStringLiteral("Fall %1, Modus %2, %3 Läufe, Penalty %4")
                         .arg(fall)
                         .arg(z.Moduszeiterfassung)
                         .arg(durchgaenge)
                         .arg(penalty)
                         .toStdString()
                     + beschreibung(zeilen));
        getauscht += b.links != r.links ? 1 : 0;
        ASSERT_EQ(o.erg.komplett, b.erg.komplett);
        ASSERT_EQ(o.erg.komplett, r.erg.komplett);
        if (!o.erg.komplett || echterGleichstand(zeilen, durchgaenge))
            continue;
        entschieden += o.erg.sieger != 0 ? 1 : 0;
        ASSERT_EQ(b.erg.sieger, o.erg.sieger) << "shown left: " << b.links;
        ASSERT_EQ(r.erg.sieger, o.erg.sieger) << "shown left: " << r.links;
        ASSERT_EQ(b.erg.unentschieden, o.erg.unentschieden);
        ASSERT_EQ(r.erg.unentschieden, o.erg.unentschieden);
    }
    // The generator must reach both orders and decided heats, or the comparison says nothing.
    EXPECT_GT(getauscht, 100);
    EXPECT_GT(entschieden, 100);
}

// Which racer the frame shows left. Racer 1 runs red in run 1; display "b" / "r" puts the racer of
// that course in the run now due on the left, "o" racer 1. With two runs the racers change courses
// once run 1 is complete, and so sides; a heat of one run has no run after it, and its racers keep
// the sides they ran on, so that a correction clicked into the same box reaches the same racer.
TEST_F(HeatSeiten, LinksDerLaeuferDesFaelligenLaufs)
{
    using F = Rahmenfarbe;
    const std::vector<Reihe> keiner;
    const std::vector<Reihe> nurEiner{{1, 2, 7, 25.50, 0}};
    const std::vector<Reihe> lauf1{{1, 2, 7, 25.50, 0}, {1, 1, 7, 25.40, 0}};
    const std::vector<Reihe> lauf1Differenz{{1, 1, 7, 0.30, 0}, {1, 2, 0, 0, 0}};
    const std::vector<Reihe> beide{{1, 2, 7, 25.50, 0}, {1, 1, 7, 25.40, 0}, {2, 1, 7, 25.10, 0}, {2, 2, 7, 25.20, 0}};
    const struct {
        const char* anzeige;
        int durchgaenge;
        const char* modus;
        const std::vector<Reihe>& zeilen;
        int links;
        F haelfte; // of the left racer
    } faelle[] = {
        {"b", 1, "L", keiner, 2, F::Blau},
        {"r", 1, "L", keiner, 1, F::Rot},
        {"b", 1, "L", nurEiner, 2, F::Blau},
        {"b", 1, "L", lauf1, 2, F::Knopfflaeche}, // racer 1 won: the right half is green
        {"r", 1, "L", lauf1, 1, F::Gruen},
        {"b", 1, "D", lauf1Differenz, 2, F::Gruen},
        {"r", 1, "D", lauf1Differenz, 1, F::Knopfflaeche},
        {"o", 1, "L", lauf1, 1, F::Gruen},
        {"b", 2, "L", nurEiner, 2, F::Blau},
        {"b", 2, "L", lauf1, 1, F::Blau},
        {"r", 2, "L", lauf1, 2, F::Rot},
        {"b", 2, "D", lauf1Differenz, 1, F::Blau},
        {"o", 2, "L", lauf1, 1, F::Blau},
        {"b", 2, "L", beide, 1, F::Gruen},
        {"r", 2, "L", beide, 2, F::Knopfflaeche},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.anzeige) + ", " + std::to_string(f.durchgaenge) + " Läufe, Modus " + f.modus
                     + beschreibung(f.zeilen));
        z.Durchgaenge = f.durchgaenge;
        z.Moduszeiterfassung = QString::fromLatin1(f.modus);
        ablegen(f.zeilen);
        const Anzeige a = zeigen(f.anzeige, 50);
        EXPECT_EQ(a.links, f.links);
        EXPECT_EQ(static_cast<int>(a.haelfteLinks), static_cast<int>(f.haelfte));
        // The entry keeps its course letter with its racers: racer 1 is red in run 1 either way.
        EXPECT_EQ(z.Heatliste[0].lauf, a.links == 1 ? u"r" : u"b");
    }
}
