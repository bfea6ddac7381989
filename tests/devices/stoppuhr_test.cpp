#include "app/zustand.h"
#include "devices/laufzeitanzeige.h"
#include "devices/stoppuhr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A counter turned by hand: 1000 ticks per second.
struct Handzaehler {
    std::shared_ptr<std::int64_t> stand = std::make_shared<std::int64_t>(1'000'000);
    void einstellen(Stoppuhrzustand& s) const
    {
        auto st = stand;
        s.zaehlerstand = [st] { return *st; };
        s.zaehlerfrequenz = [] { return std::int64_t{1000}; };
    }
    void weiter(double sekunden) const { *stand += static_cast<std::int64_t>(sekunden * 1000 + 0.5); }
};

} // namespace

TEST(Laufzeittext, ZehntelUndMinutenuebertrag)
{
    const std::pair<double, const char*> faelle[] = {
        {0, "0,0"},
        {0.04, "0,0"},
        {0.05, "0,1"},
        {7.3, "7,3"},
        {12.35, "12,4"},
        {59.94, "59,9"},
        {59.95, "1:00,0"},
        {59.96, "1:00,0"},
        {60.0, "1:00,0"},
        {67.3, "1:07,3"},
        {119.97, "2:00,0"},
        {754.31, "12:34,3"},
        {779.94, "12:59,9"},
        {3600, "60:00,0"},
        {-0.000000008, "0,0"},
        // One nanosecond below the half stays below it.
        {12.349999999, "12,3"},
        {59.949999999, "59,9"},
        {1.15, "1,2"},
        {61.15, "1:01,2"},
    };
    for (const auto& [t, text] : faelle)
        EXPECT_EQ(LaufzeitAlsText(t).toStdString(), text) << t;
}

TEST(Stoppuhr, MisstAbDemLetztenStart)
{
    Stoppuhrzustand s;
    Handzaehler z;
    z.einstellen(s);
    StoppuhrStarten(s, StoppuhrRot);
    EXPECT_EQ(s.Zaehlerfrequenz, 1000);
    z.weiter(23.456);
    // Every reading is 8 ticks short.
    EXPECT_DOUBLE_EQ(StoppuhrLesen(s, StoppuhrRot), 23.448);
    // A second start begins again from zero; the other watch is untouched.
    StoppuhrStarten(s, StoppuhrBlau);
    z.weiter(1.0);
    StoppuhrStarten(s, StoppuhrRot);
    z.weiter(2.0);
    EXPECT_DOUBLE_EQ(StoppuhrLesen(s, StoppuhrRot), 1.992);
    EXPECT_DOUBLE_EQ(StoppuhrLesen(s, StoppuhrBlau), 2.992);
    // Numbers outside the six slots do nothing.
    StoppuhrStarten(s, 6);
    StoppuhrStarten(s, -1);
    EXPECT_EQ(StoppuhrLesen(s, 6), 0);
}

TEST(Stoppuhr, EchteUhrLaeuftVorwaerts)
{
    Stoppuhrzustand s;
    StoppuhrStarten(s, 1);
    const double a = StoppuhrLesen(s, 1);
    const double b = StoppuhrLesen(s, 1);
    EXPECT_GE(b, a);
    EXPECT_LT(b, 5.0);
}

namespace {
struct Schreibprotokoll {
    std::vector<std::pair<std::string, std::string>> eintraege;
    Zeitfeldschreiber schreiber()
    {
        return [this](const QString& f, const QString& t) { eintraege.emplace_back(f.toStdString(), t.toStdString()); };
    }
};
} // namespace

TEST(Laufzeittakt, RotVorBlauAnforderungNachLaufzeit)
{
    Torvidazustand z;
    z.Bewerbsart = QStringLiteral("Team");
    Stoppuhrzustand s;
    Handzaehler h;
    h.einstellen(s);
    Schreibprotokoll p;

    // Nothing busy, nothing requested: a tick writes nothing.
    LaufzeitTakt(z, s, p.schreiber());
    EXPECT_TRUE(p.eintraege.empty());

    StoppuhrStarten(s, StoppuhrRot);
    StoppuhrStarten(s, StoppuhrBlau);
    h.weiter(61.5);
    z.StreckeBelegtRot = z.StreckeBelegtBlau = true;
    z.ZielfeldRot = QStringLiteral("11l");
    z.ZielfeldBlau = QStringLiteral("24r");
    z.LaufzeitRotLoeschen = true;
    LaufzeitTakt(z, s, p.schreiber());
    const std::vector<std::pair<std::string, std::string>> erwartet{
        {"Heat1Zeit1l", "1:01,5"}, {"Heat1Zeit1l", ""}, {"Heat2Zeit4r", "1:01,5"}};
    EXPECT_EQ(p.eintraege, erwartet);
    EXPECT_FALSE(z.LaufzeitRotLoeschen);

    // The next tick shows the running time again.
    p.eintraege.clear();
    z.StreckeBelegtBlau = false;
    LaufzeitTakt(z, s, p.schreiber());
    EXPECT_EQ(p.eintraege, (std::vector<std::pair<std::string, std::string>>{{"Heat1Zeit1l", "1:01,5"}}));
}

TEST(Laufzeittakt, SchluesselOhneFeld)
{
    Torvidazustand z;
    z.Bewerbsart = QStringLiteral("KDL");
    Stoppuhrzustand s;
    Schreibprotokoll p;
    // A busy course without a key shows nothing; a request without a key is consumed.
    z.StreckeBelegtRot = true;
    z.LaufzeitBlauLoeschen = true;
    LaufzeitTakt(z, s, p.schreiber());
    EXPECT_TRUE(p.eintraege.empty());
    EXPECT_FALSE(z.LaufzeitBlauLoeschen);
    // On a KDL file the keys name the parallel-slalom boxes.
    z.ZielfeldRot = QStringLiteral("32l");
    LaufzeitTakt(z, s, p.schreiber());
    ASSERT_EQ(p.eintraege.size(), 1u);
    EXPECT_EQ(p.eintraege[0].first, "PSHeat3Zeit2l");
}

TEST(Laufzeittakt, Zeitfeldnamen)
{
    const QString team = QStringLiteral("Team"), ps = QStringLiteral("PS"), leer;
    EXPECT_EQ(ZeitfeldName(ps, QStringLiteral("11l")), QStringLiteral("PSHeat1Zeit1l"));
    EXPECT_EQ(ZeitfeldName(ps, QStringLiteral("42r")), QStringLiteral("PSHeat4Zeit2r"));
    EXPECT_EQ(ZeitfeldName(ps, QStringLiteral("13l")), QString());
    EXPECT_EQ(ZeitfeldName(ps, QStringLiteral("51l")), QString());
    EXPECT_EQ(ZeitfeldName(team, QStringLiteral("25r")), QStringLiteral("Heat2Zeit5r"));
    EXPECT_EQ(ZeitfeldName(leer, QStringLiteral("24r")), QStringLiteral("Heat2Zeit4r"));
    EXPECT_EQ(ZeitfeldName(team, QStringLiteral("31l")), QString());
    EXPECT_EQ(ZeitfeldName(team, QStringLiteral("11x")), QString());
    EXPECT_EQ(ZeitfeldName(team, QStringLiteral("11")), QString());
}

TEST(StreckeBelegt, FlaggenUndNavigation)
{
    Torvidazustand z;
    z.Bewerbsart = QStringLiteral("Team");
    z.AnzahlRennen = 3;

    // Offline only the flag changes; any letter but "r" means blue.
    EXPECT_FALSE(StreckeBelegtSetzen(z, QStringLiteral("x"), true, 0));
    EXPECT_TRUE(z.StreckeBelegtBlau);
    EXPECT_FALSE(z.StreckeBelegtRot);
    StreckeBelegtSetzen(z, QStringLiteral("b"), false, 0);

    z.ZeiterfassungOnline = true;
    const Navigationsfreigabe gesperrt{};
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("r"), true, 0), gesperrt);
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("b"), true, 0), gesperrt);
    // Blue ends while red still runs: locked until both are free.
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("b"), false, 0), gesperrt);
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("r"), false, 0), (Navigationsfreigabe{false, true, true}));
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("r"), false, 1), (Navigationsfreigabe{true, false, true}));

    z.Bewerbsart = QStringLiteral("PS");
    z.AnzahlRennen = 5;
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("r"), false, 0), (Navigationsfreigabe{false, true, true}));
    EXPECT_EQ(StreckeBelegtSetzen(z, QStringLiteral("r"), false, 1), (Navigationsfreigabe{true, false, true}));
}

// A course's running time shown in one box, then the target moves on (a redisplay, a store): the
// running time leaves the old box at once, and a clear request reaches the box that shows it, not
// only the one now armed.
TEST(Laufzeittakt, LoeschenErreichtDasFeldDerLaufzeit)
{
    Torvidazustand z;
    z.Bewerbsart = QStringLiteral("PS");
    Stoppuhrzustand s;
    Handzaehler h;
    h.einstellen(s);
    Schreibprotokoll p;
    StoppuhrStarten(s, StoppuhrBlau);
    h.weiter(0.2);
    z.StreckeBelegtBlau = true;
    z.ZielfeldBlau = QStringLiteral("11r");
    LaufzeitTakt(z, s, p.schreiber());
    using Eintraege = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(p.eintraege, (Eintraege{{"PSHeat1Zeit1r", "0,2"}}));

    // Cancelled, and before the next tick the blue box moved on: the clear goes to the old box.
    p.eintraege.clear();
    z.StreckeBelegtBlau = false;
    z.LaufzeitBlauLoeschen = true;
    z.ZielfeldBlau = QStringLiteral("21r");
    LaufzeitTakt(z, s, p.schreiber());
    EXPECT_EQ(p.eintraege, (Eintraege{{"PSHeat1Zeit1r", ""}}));
    EXPECT_TRUE(z.LaufzeitfeldBlau.isEmpty());

    // Running again, the target moves while the course is busy: the old box is emptied first.
    p.eintraege.clear();
    z.StreckeBelegtBlau = true;
    LaufzeitTakt(z, s, p.schreiber());
    z.ZielfeldBlau = QStringLiteral("31l");
    LaufzeitTakt(z, s, p.schreiber());
    EXPECT_EQ(p.eintraege, (Eintraege{{"PSHeat2Zeit1r", "0,2"}, {"PSHeat2Zeit1r", ""}, {"PSHeat3Zeit1l", "0,2"}}));
}
