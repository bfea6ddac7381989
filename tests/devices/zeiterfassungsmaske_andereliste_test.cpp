// Both timing screens follow the list of the other station on the same file, with no device
// connected: once the other station's steps made a heat or race that this station's list lacks, it
// is read again after this station's own step, before the picker or ▼ moves, and by the idle check
// within a second; a box the operator opened keeps what he typed, its selection and the cursor, and
// every frame keeps the heat or race it shows. The idle check never waits for the other station's
// lock and draws nothing under a message box or an open list.
#include "app/listentaktmaske.h"
#include "tests/hilfe/psstationen.h"
#include "tests/timing_team/teamzweistationen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <utility>

namespace {

enum class Schirm { PS, Team };
enum class Weg { Schritt, Runter, Auswahl, Leerlauf, Belegt };

// Either timing screen beside the other station.
class BeideSchirme : public TeamZweiStationenTest {
protected:
    bool ps() const { return schirm == Schirm::PS; }
    QString name(const char* ps, const char* team) const { return QLatin1String(this->ps() ? ps : team); }

    // Offline. Parallel slalom: sixteen racers, the first two heats decided here, so that the list
    // ends with quarter-final 1. Team event: eight teams, the four quarter-finals listed.
    void oeffnen()
    {
        if (!ps()) {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(8, 6));
            return;
        }
        pfad =
            PSFeldAnlegen(neuerOrdner(), 16, "durchgaenge=1, ausfahrenbisplatz=2, laufdg1='r', moduszeiterfassung='L'");
        ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
        for (const char* rahmen : {"1", "2"}) {
            tippen(QStringLiteral("PSHeat%1Zeit1l").arg(rahmen), "20,00");
            tippen(QStringLiteral("PSHeat%1Zeit1r").arg(rahmen), "21,00");
            verlassen(QStringLiteral("PSHeatRennen"));
        }
        ASSERT_EQ(z().AnzahlRennen, 9);
    }

    // The other station decides the last two heats or races of the first round: the file has the
    // one they make.
    void andereEntscheidet()
    {
        if (ps()) {
            for (const int i : {6, 7}) {
                const HeatEintrag h = z().Heatliste.at(static_cast<size_t>(i));
                ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 20.0), "");
                ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer2, 21.0), "");
            }
            return;
        }
        zweiteOeffnen();
        for (const int i : {2, 3})
            for (int k = 1; k <= 4; ++k)
                ASSERT_TRUE(
                    LaeuferergebnisSpeichern(zweite, {i, 1, k, Eingabeart::Ergebniscode, ErgEinsNull, 0}).gespeichert);
    }

    // The other station stores 22,00 for the left racer of pair or run 1 in frame 3 (parallel
    // slalom) or 2 (team event); the box that shows it.
    QString andereSpeichertImRahmen()
    {
        if (ps()) {
            const HeatEintrag h = z().Heatliste.at(2);
            EXPECT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 22.0), "");
            return QStringLiteral("PSHeat3Zeit1l");
        }
        zweiteOeffnen();
        EXPECT_TRUE(LaeuferergebnisSpeichern(zweite, {zweiterIndex(z().Rennliste.at(1).bezeichnung), 1, 1,
                                                      Eingabeart::GetippteZeit, ErgHandzeit, 22.0})
                        .gespeichert);
        return QStringLiteral("Heat2Zeit1l");
    }

    // The titles of the list as the file holds it now.
    QStringList dateiliste()
    {
        QStringList titel;
        if (ps()) {
            const Torvidazustand andere = PSAndereStation(z());
            for (int i = 0; i < andere.AnzahlRennen; ++i)
                titel << andere.Heatliste.at(static_cast<size_t>(i)).bezeichnung;
        } else {
            zweiteOeffnen();
            for (int i = 0; i < zweite.AnzahlRennen; ++i)
                titel << zweite.Rennliste.at(static_cast<size_t>(i)).bezeichnung;
        }
        return titel;
    }

    Auswahlbox* auswahl() const { return c<Auswahlbox>(name("PSHeatRennen", "HeatRennen")); }
    QString zeitfeld() const { return name("PSHeat1Zeit1l", "Heat1Zeit1l"); }
    // The stored time of racer `id`, "-" without one.
    QString zeit(int id) const
    {
        const Ergebnis e = db().lesen(QStringLiteral("select zeit from %1 where id_teilnehmer=?")
                                          .arg(ps() ? QStringLiteral("pszeiten") : QStringLiteral("teamzeiten")),
                                      {id});
        return e.leer() ? QStringLiteral("-") : e.erste()[0].alsText();
    }
    // The left racer of pair or run 1 in frame `rahmen`.
    int id(int rahmen = 1) const
    {
        const int i = z().AktuellesRennen + rahmen - 1;
        return ps() ? z().Heatliste.at(static_cast<size_t>(i)).id_teilnehmer1 : laeufer(i, 1, 1);
    }
    Listentakt* takt() const { return maske()->findChild<Listentakt*>(); }

    Schirm schirm = Schirm::PS;
};

class AndereListe : public BeideSchirme, public ::testing::WithParamInterface<std::tuple<Schirm, Weg>> {
protected:
    void SetUp() override
    {
        schirm = std::get<0>(GetParam());
        BeideSchirme::SetUp();
    }
};

// The other station's heat or race reaches this station offline. The idle way with the racer's box
// opened by "Zeit", "19,3" typed and its "3" selected: after the list is read again the box holds
// them as they were, the cursor in it, and "4" typed with Tab stores 19,4.
TEST_P(AndereListe, OhneGeraeteFolgtDieListeDerAnderenStation)
{
    const Weg weg = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(oeffnen());
    // Only the way under test may read the list again.
    if (weg != Weg::Leerlauf)
        c<QTimer>(QStringLiteral("Listentakt"))->stop();
    auto* box = c<QLineEdit>(zeitfeld());
    const int vorn = id();
    if (weg == Weg::Leerlauf) {
        auto* auss = c<Auswahlbox>(name("PSHeat1Auss1l", "Heat1Auss1l"));
        QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(auss->lineEdit(), "z");
        ASSERT_EQ(Fokusname(), zeitfeld());
        QTest::keyClicks(box, "19,3");
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(box->selectedText(), "3");
    }
    const QStringList vorher = auswahl()->eintraege();
    ASSERT_NO_FATAL_FAILURE(andereEntscheidet());
    const QStringList datei = dateiliste();
    ASSERT_EQ(datei.size(), vorher.size() + 1) << "the other station's steps made one more";
    const QString neu = datei.last();
    ASSERT_FALSE(vorher.contains(neu));
    abfang.leeren();

    switch (weg) {
    case Weg::Schritt:
        // The first time of an open heat or race.
        if (ps()) {
            tippen("PSHeat3Zeit1l", "19,00");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(zeit(id(3)), "19");
        } else {
            zeitTippen(zeitfeld(), "40,5");
            ASSERT_EQ(zeit(id()), "40.5");
        }
        break;
    case Weg::Runter:
        klicken(name("PSHeatnachunten", "Heatnachunten"));
        EXPECT_EQ(z().AktuellesRennen, 1) << "one down";
        break;
    case Weg::Auswahl: {
        // The list as the picker opens it, by the mouse.
        Auswahlbox* b = auswahl();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
        QAbstractItemView* liste = b->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return liste->isVisible(); }));
        const int i = b->findText(neu, Qt::MatchExactly | Qt::MatchCaseSensitive);
        EXPECT_GE(i, 0) << "the picker opens with the heat or race";
        liste->setCurrentIndex(b->model()->index(std::max(i, 0), b->modelColumn()));
        QTest::keyClick(liste, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !liste->isVisible(); }));
        EXPECT_EQ(text(name("PSHeat4Rennen", "Heat2Rennen")), neu);
        break;
    }
    case Weg::Leerlauf: {
        // Ties decided by a penalty that cannot be read, of which the operator's own redraws warn:
        // the idle check opens no box.
        const int gleich = std::exchange(z().Punktgleichheit, 2);
        const QString penalty = std::exchange(z().Penaltyzeit, QStringLiteral("x"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return auswahl()->eintraege() == datei; }));
        z().Punktgleichheit = gleich;
        z().Penaltyzeit = penalty;
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        EXPECT_EQ(Fokusname(), zeitfeld());
        EXPECT_EQ(box->text(), "19,3");
        EXPECT_EQ(box->selectedText(), "3");
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(zeit(vorn), "19.4");
        break;
    }
    case Weg::Belegt: {
        // The other station also stores a time on the frames, and holds the file from the moment
        // the picker took the new entry, while the frames are read: the idle check says nothing,
        // and the next one draws them.
        const QString feld = andereSpeichertImRahmen();
        db().wartezeitSetzen(50);
        std::shared_ptr<Verbindung> sperre;
        const auto halten = QObject::connect(auswahl()->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (!sperre) {
                sperre = Verbindung::oeffnen(db().pfad());
                sperre->ausfuehren("begin exclusive");
            }
        });
        takt()->takt();
        QObject::disconnect(halten);
        ASSERT_TRUE(sperre) << "the list was read";
        EXPECT_NE(text(feld), "22,00");
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        sperre->ausfuehren("rollback");
        sperre.reset();
        takt()->takt();
        EXPECT_EQ(text(feld), "22,00");
        break;
    }
    }
    EXPECT_EQ(auswahl()->eintraege(), datei);
    EXPECT_EQ(z().AnzahlRennen, datei.size());
    const int erster = z().AktuellesRennen, rahmen = ps() ? 4 : 2;
    EXPECT_EQ(aktiv(name("PSHeatnachunten", "Heatnachunten")), erster + rahmen < datei.size())
        << "▼ goes as far as the list does";
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Schirm, Weg>>& i)
{
    static const char* const wege[] = {"Schritt", "Runter", "Auswahl", "Leerlauf", "Belegt"};
    return std::string(std::get<0>(i.param) == Schirm::PS ? "PS_" : "Team_")
           + wege[static_cast<int>(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, AndereListe,
                         ::testing::Combine(::testing::Values(Schirm::PS, Schirm::Team),
                                            ::testing::Values(Weg::Schritt, Weg::Runter, Weg::Auswahl, Weg::Leerlauf,
                                                              Weg::Belegt)),
                         Name);

// Where the other station's step puts the heats or races it makes: before the frames, among them
// or after them.
enum class Lage { Vor, Innen, Nach };

struct Rahmenfall {
    Schirm schirm;
    int laeufe; // parallel slalom: runs per heat
    Lage lage;
    // How this station reads the list again: by the idle check (a time half typed in the lowest
    // frame meanwhile), after its own step in frame 1, or before the picker opens its list.
    Weg weg;
};

// Offline, the frames laid out where the other station's next step puts heats or races before,
// among or after them. Parallel slalom: two groups of eight racers placed to 8, group 1's
// quarter-finals 1 to 3 and group 2's decided, so that deciding group 1's fourth lists its second
// race for place 5 before its semi-final 1 (and its semi-final 2 after it), ahead of group 2's
// heats of that round. Team event: eight teams placed to 8.
class RahmenFolgen : public BeideSchirme, public ::testing::WithParamInterface<Rahmenfall> {
protected:
    struct Heat {
        int gruppe = 0, runde = 0, umplatz = 0, rennen = 0;
    };

    void SetUp() override
    {
        schirm = GetParam().schirm;
        BeideSchirme::SetUp();
    }

    // The frames on show before the other station's step, the timer stopped: only the way under
    // test reads the list again.
    void vorbereiten()
    {
        const Rahmenfall& fall = GetParam();
        if (ps()) {
            ASSERT_NO_FATAL_FAILURE(psOeffnen(fall.laeufe));
            c<QTimer>(QStringLiteral("Listentakt"))->stop();
            for (const int g : {1, 2})
                for (int r = 1; r <= (g == 1 ? 3 : 4); ++r)
                    ASSERT_NO_FATAL_FAILURE(entscheiden({g, 8, 1, r}));
        } else {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(8, 6, false, 8));
            c<QTimer>(QStringLiteral("Listentakt"))->stop();
            std::vector<Heat> vorher = {{0, 8, 1, 1}};
            if (fall.lage != Lage::Nach)
                vorher.insert(vorher.end(), {{0, 8, 1, 2}, {0, 8, 1, 3}});
            if (fall.lage == Lage::Vor)
                vorher.insert(vorher.end(), {{0, 8, 1, 4}, {0, 4, 1, 1}, {0, 4, 1, 2}, {0, 4, 5, 1}});
            for (const Heat& h : vorher)
                ASSERT_NO_FATAL_FAILURE(entscheiden(h));
        }
        takt()->takt();
        ASSERT_EQ(auswahl()->eintraege(), dateiliste());
        // Frame 1 on: parallel slalom, group 2's first heat of the round of four, the heat three
        // before group 1's semi-final 1, group 2's quarter-final 1; team event, the race for place 3,
        // the race for place 5, quarter-final 3.
        const Heat erster = ps() ? (fall.lage == Lage::Vor     ? Heat{2, 4, 5, 1}
                                    : fall.lage == Lage::Innen ? Heat{1, 4, 1, 1}
                                                               : Heat{2, 8, 1, 1})
                                 : (fall.lage == Lage::Vor     ? Heat{0, 2, 3, 1}
                                    : fall.lage == Lage::Innen ? Heat{0, 4, 5, 1}
                                                               : Heat{0, 8, 1, 3});
        const int anfang = stelle(erster) - (ps() && fall.lage == Lage::Innen ? 3 : 0);
        ASSERT_GE(anfang, 0);
        auswahl()->auswahlSetzen(anfang);
        ASSERT_EQ(z().AktuellesRennen, anfang);
    }

    // The other station's step that makes the new heats or races.
    void andereFuegtEin()
    {
        const Lage lage = GetParam().lage;
        entscheiden(ps()                ? Heat{1, 8, 1, 4}
                    : lage == Lage::Vor ? Heat{0, 4, 5, 2}
                                        : Heat{0, 8, 1, lage == Lage::Innen ? 4 : 2});
    }

    // Two groups of eight racers, places to 8, `laeufe` runs, timing mode "L".
    void psOeffnen(int laeufe)
    {
        pfad = PSDateiAnlegen(neuerOrdner());
        {
            auto v = Verbindung::oeffnen(pfad);
            Transaktion t(*v);
            v->ausfuehren("update psbewerb set durchgaenge=?,ausfahrenbisplatz=8,laufdg1='r',moduszeiterfassung='L'",
                          {laeufe});
            for (int g = 1; g <= 2; ++g) {
                v->ausfuehren("insert into gruppen (id_gruppe,gruppenname,sort,startnr_ab) values (?,?,?,0)",
                              {g, QStringLiteral("G%1").arg(g), g});
                for (int i = 1; i <= 8; ++i)
                    v->ausfuehren("insert into teilnehmer (id_gruppe,nachname,vorname,punkte) values (?,?,'Max',?)",
                                  {g, QStringLiteral("L%1-%2").arg(g).arg(i), i});
            }
            t.bestaetigen();
        }
        ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
    }

    // The other station decides the heat or race for its left racer or team: parallel slalom 20,00
    // against 21,00 in every run, team event "1:0" in every pair.
    void entscheiden(const Heat& h)
    {
        if (ps()) {
            const Torvidazustand andere = PSAndereStation(z());
            const auto e = std::find_if(andere.Heatliste.begin(), andere.Heatliste.end(), [&](const HeatEintrag& x) {
                return x.id_gruppe == h.gruppe && x.rundederletzten == h.runde && x.umplatz == h.umplatz
                       && x.rennen == h.rennen;
            });
            ASSERT_NE(e, andere.Heatliste.end());
            for (int lauf = 1; lauf <= GetParam().laeufe; ++lauf) {
                ASSERT_EQ(PSAndereStationSpeichert(z(), e->bezeichnung, e->id_teilnehmer1, 20.0, lauf), "");
                ASSERT_EQ(PSAndereStationSpeichert(z(), e->bezeichnung, e->id_teilnehmer2, 21.0, lauf), "");
            }
            return;
        }
        zweiteOeffnen();
        int i = -1;
        for (int k = 0; k < zweite.AnzahlRennen; ++k) {
            const TeamRennen& r = zweite.Rennliste.at(static_cast<size_t>(k));
            if (r.rundederletzten == h.runde && r.umplatz == h.umplatz && r.rennen == h.rennen)
                i = k;
        }
        ASSERT_GE(i, 0);
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(
                LaeuferergebnisSpeichern(zweite, {i, 1, k, Eingabeart::Ergebniscode, ErgEinsNull, 0}).gespeichert);
    }

    // This station's list place of the heat or race.
    int stelle(const Heat& h) const
    {
        for (int i = 0; i < z().AnzahlRennen; ++i) {
            const Heat e = heatAn(i);
            if (e.gruppe == h.gruppe && e.runde == h.runde && e.umplatz == h.umplatz && e.rennen == h.rennen)
                return i;
        }
        return -1;
    }
    Heat heatAn(int i) const
    {
        if (ps()) {
            const HeatEintrag& e = z().Heatliste.at(static_cast<size_t>(i));
            return {e.id_gruppe, e.rundederletzten, e.umplatz, e.rennen};
        }
        const TeamRennen& r = z().Rennliste.at(static_cast<size_t>(i));
        return {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen};
    }

    QStringList rahmentitel() const
    {
        QStringList titel;
        for (int n = 1; n <= (ps() ? 4 : 2); ++n)
            titel << text(QStringLiteral("%1Heat%2Rennen").arg(ps() ? "PS" : "").arg(n));
        return titel;
    }

    // The time of racer `id` in run 1 of the heat or race, -1 without one.
    double gespeichert(const Heat& h, int id) const
    {
        const Ergebnis e = db().lesen(QStringLiteral("select zeit from %1 where id_gruppe=? and rundederletzten=? and "
                                                     "umplatz=? and rennen=? and id_teilnehmer=?%2")
                                          .arg(ps() ? "pszeiten" : "teamzeiten", ps() ? " and durchgang=1" : ""),
                                      {h.gruppe, h.runde, h.umplatz, h.rennen, id});
        return e.leer() ? -1 : e.erste()[0].alsDouble();
    }

    // A click into the time box, which selects its text, and `text` typed.
    void hineinTippen(const QString& feld, const QString& text)
    {
        auto* box = c<QLineEdit>(feld);
        ASSERT_TRUE(box && box->isEnabled() && !box->isReadOnly()) << feld.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(Fokusname(), feld);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

// The other station's step lists heats or races before, among or after the frames, and this
// station reads the list again: the picker offers them, and every frame still shows the heat or
// race it showed. A time typed into the lowest frame's box for its left racer, whether half typed
// before the list was read or typed after, is stored for him, in that heat or race.
TEST_P(RahmenFolgen, JederRahmenBehaeltSeinenHeat)
{
    const Rahmenfall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(vorbereiten());
    const QStringList titel = rahmentitel();
    const int unten = z().AktuellesRennen + (ps() ? 3 : 1);
    const Heat heat = heatAn(unten);
    const int racer = ps() ? z().Heatliste.at(static_cast<size_t>(unten)).id_teilnehmer1 : laeufer(unten, 1, 1);
    const double vorher = gespeichert(heat, racer);
    const QString feld = name("PSHeat4Zeit1l", "Heat2Zeit1l");
    const QString zeit = ps() ? QStringLiteral("24,00") : QStringLiteral("40,5");
    if (fall.weg == Weg::Leerlauf) {
        ASSERT_NO_FATAL_FAILURE(hineinTippen(feld, zeit.left(1)));
    }

    const QStringList alt = auswahl()->eintraege();
    ASSERT_NO_FATAL_FAILURE(andereFuegtEin());
    const QStringList datei = dateiliste();
    ASSERT_GT(datei.size(), alt.size());
    for (const QString& t : datei) {
        if (alt.contains(t))
            continue;
        const qsizetype i = datei.indexOf(t);
        if (fall.lage == Lage::Vor) {
            ASSERT_LT(i, datei.indexOf(titel.first())) << t.toStdString();
        } else if (fall.lage == Lage::Nach) {
            ASSERT_GT(i, datei.indexOf(titel.last())) << t.toStdString();
        }
    }
    if (fall.lage == Lage::Innen) {
        ASSERT_GT(datei.indexOf(titel.last()) - datei.indexOf(titel.first()), titel.size() - 1)
            << "one joins among them";
    }
    abfang.leeren();

    switch (fall.weg) {
    case Weg::Leerlauf: takt()->takt(); break;
    case Weg::Schritt:
        ASSERT_NO_FATAL_FAILURE(hineinTippen(name("PSHeat1Zeit1l", "Heat1Zeit1l"), ps() ? "19,00" : "40,1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case Weg::Auswahl: {
        Auswahlbox* b = auswahl();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->view()->isVisible(); }));
        EXPECT_EQ(b->eintraege(), datei) << "the picker opens with them";
        QTest::keyClick(b->view(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b->view()->isVisible(); }));
        break;
    }
    default: FAIL();
    }
    EXPECT_EQ(auswahl()->eintraege(), datei);
    EXPECT_EQ(rahmentitel(), titel) << "every frame keeps its heat or race";
    EXPECT_EQ(gespeichert(heat, racer), vorher) << "nothing stored meanwhile";
    if (fall.weg == Weg::Leerlauf) {
        EXPECT_EQ(Fokusname(), feld);
        EXPECT_EQ(text(feld), zeit.left(1));
        QTest::keyClicks(QApplication::focusWidget(), zeit.mid(1));
    } else {
        ASSERT_NO_FATAL_FAILURE(hineinTippen(feld, zeit));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(gespeichert(heat, racer), ps() ? 24.0 : 40.5);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

std::string Fallname(const ::testing::TestParamInfo<Rahmenfall>& i)
{
    static const char* const lagen[] = {"Vor", "Innen", "Nach"};
    static const char* const wege[] = {"Schritt", "Runter", "Auswahl", "Leerlauf", "Belegt"};
    const Rahmenfall& f = i.param;
    return (f.schirm == Schirm::PS ? "PS" + std::to_string(f.laeufe) : std::string("Team")) + "_"
           + lagen[static_cast<int>(f.lage)] + "_" + wege[static_cast<int>(f.weg)];
}

INSTANTIATE_TEST_SUITE_P(
    BeideMasken, RahmenFolgen,
    ::testing::Values(
        Rahmenfall{Schirm::PS, 1, Lage::Vor, Weg::Leerlauf}, Rahmenfall{Schirm::PS, 1, Lage::Innen, Weg::Leerlauf},
        Rahmenfall{Schirm::PS, 1, Lage::Nach, Weg::Leerlauf}, Rahmenfall{Schirm::PS, 1, Lage::Innen, Weg::Schritt},
        Rahmenfall{Schirm::PS, 1, Lage::Innen, Weg::Auswahl}, Rahmenfall{Schirm::PS, 2, Lage::Innen, Weg::Leerlauf},
        Rahmenfall{Schirm::PS, 2, Lage::Innen, Weg::Schritt}, Rahmenfall{Schirm::Team, 0, Lage::Vor, Weg::Leerlauf},
        Rahmenfall{Schirm::Team, 0, Lage::Innen, Weg::Leerlauf}, Rahmenfall{Schirm::Team, 0, Lage::Nach, Weg::Leerlauf},
        Rahmenfall{Schirm::Team, 0, Lage::Innen, Weg::Schritt}, Rahmenfall{Schirm::Team, 0, Lage::Innen, Weg::Auswahl}),
    Fallname);

// The lowest frame's heat or race leaves the list: the other station takes back a result of group 1's
// (team event: the) quarter-final 1, whose racers it holds. The time half typed there is stored
// nowhere and goes to the notice with what was typed; every frame whose heat or race is still listed
// keeps it, and the cursor rests in no racer's box, so that the next key stores nothing.
class RahmenOhneHeat : public RahmenFolgen {};

TEST_P(RahmenOhneHeat, GetippteZeitGehtInDieMeldung)
{
    ASSERT_NO_FATAL_FAILURE(vorbereiten());
    const QStringList titel = rahmentitel();
    const int unten = z().AktuellesRennen + (ps() ? 3 : 1);
    const Heat heat = heatAn(unten);
    const int racer = ps() ? z().Heatliste.at(static_cast<size_t>(unten)).id_teilnehmer1 : laeufer(unten, 1, 1);
    const QString feld = name("PSHeat4Zeit1l", "Heat2Zeit1l");
    ASSERT_NO_FATAL_FAILURE(hineinTippen(feld, "2"));

    if (ps()) {
        const Torvidazustand andere = PSAndereStation(z());
        const auto e = std::find_if(andere.Heatliste.begin(), andere.Heatliste.end(), [](const HeatEintrag& x) {
            return x.id_gruppe == 1 && x.rundederletzten == 8 && x.rennen == 1;
        });
        ASSERT_NE(e, andere.Heatliste.end());
        ASSERT_EQ(PSAndereStationSpeichert(z(), e->bezeichnung, e->id_teilnehmer2, 0), "");
    } else {
        zweiteOeffnen();
        for (int k = 1; k <= 2; ++k)
            ASSERT_TRUE(LaeuferergebnisSpeichern(zweite, {zweiterIndex(z().Rennliste.at(0).bezeichnung), 1, k,
                                                          Eingabeart::Ergebniscode, ErgLoeschen, 0})
                            .gespeichert);
    }
    const QStringList datei = dateiliste();
    ASSERT_FALSE(datei.contains(titel.last()));
    const int zeilen = zaehlen(ps() ? "select count(*) from pszeiten" : "select count(*) from teamzeiten");
    abfang.leeren();

    takt()->takt();
    EXPECT_EQ(auswahl()->eintraege(), datei);
    const QStringList jetzt = rahmentitel();
    for (qsizetype n = 0; n < titel.size(); ++n) {
        if (datei.contains(titel[n])) {
            EXPECT_EQ(jetzt[n], titel[n]) << n + 1;
        }
    }
    const QString band = text(name("PSZeitVerworfenText", "TeamZeitVerworfenText"));
    EXPECT_TRUE(band.contains("Getippte Zeit nicht gespeichert – " + titel.last()) && band.contains("Eingabe „2“"))
        << band.toStdString();
    EXPECT_FALSE(Fokusname().contains(QStringLiteral("Zeit"))) << Fokusname().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), "4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(gespeichert(heat, racer), -1);
    EXPECT_EQ(zaehlen(ps() ? "select count(*) from pszeiten" : "select count(*) from teamzeiten"), zeilen);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, RahmenOhneHeat,
                         ::testing::Values(Rahmenfall{Schirm::PS, 1, Lage::Innen, Weg::Leerlauf},
                                           Rahmenfall{Schirm::Team, 0, Lage::Innen, Weg::Leerlauf}),
                         Fallname);

// The idle check itself, on either screen, offline, the timer stopped: each check as the timer runs it.
class Listentaktwache : public BeideSchirme, public ::testing::WithParamInterface<Schirm> {
protected:
    void SetUp() override
    {
        schirm = GetParam();
        BeideSchirme::SetUp();
        ASSERT_NO_FATAL_FAILURE(oeffnen());
        c<QTimer>(QStringLiteral("Listentakt"))->stop();
    }
};

// The other station's step made a heat or race and holds the file's lock while this station's
// check asks whether it wrote: the check never waits for the lock (the screen would stand still),
// draws nothing, says nothing, and the next check reads the list.
TEST_P(Listentaktwache, WartetNichtAufDieSperreDerAnderenStation)
{
    const QStringList vorher = auswahl()->eintraege();
    ASSERT_NO_FATAL_FAILURE(andereEntscheidet());
    int gewartet = 0;
    {
        auto sperre = Verbindung::oeffnen(db().pfad());
        sperre->ausfuehren("begin exclusive");
        // Every wait for a lock goes through the connection's busy handler: counted, never slept.
        sqlite3_busy_handler(
            db().db().getHandle(),
            [](void* n, int) {
                ++*static_cast<int*>(n);
                return 0;
            },
            &gewartet);
        takt()->takt();
        db().wartezeitSetzen(Verbindung::Wartezeit);
        sperre->ausfuehren("rollback");
    }
    EXPECT_EQ(gewartet, 0) << "the check waited for the other station's lock";
    EXPECT_EQ(auswahl()->eintraege(), vorher);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    takt()->takt();
    EXPECT_EQ(auswahl()->eintraege(), dateiliste());
}

// While a message box is open, or the picker's list, the check draws nothing: what it would read
// waits until they are closed.
TEST_P(Listentaktwache, ZeichnetNichtUnterEinerBoxOderDerOffenenListe)
{
    const QStringList vorher = auswahl()->eintraege();
    ASSERT_NO_FATAL_FAILURE(andereEntscheidet());
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("KandarelP"), QStringLiteral("Hinweis"),
                        QMessageBox::Ok, f.get());
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        takt()->takt();
        EXPECT_EQ(auswahl()->eintraege(), vorher) << "drawn under the message box";
    }
    const QStringList unterDerBox = auswahl()->eintraege();
    auswahl()->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return auswahl()->view()->isVisible(); }));
    takt()->takt();
    EXPECT_EQ(auswahl()->eintraege(), unterDerBox) << "drawn under the open list";
    auswahl()->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !auswahl()->view()->isVisible(); }));
    takt()->takt();
    EXPECT_EQ(auswahl()->eintraege(), dateiliste());
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, Listentaktwache, ::testing::Values(Schirm::PS, Schirm::Team),
                         [](const ::testing::TestParamInfo<Schirm>& i) {
                             return std::string(i.param == Schirm::PS ? "PS" : "Team");
                         });

} // namespace
