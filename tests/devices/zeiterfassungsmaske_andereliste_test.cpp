// Both timing screens follow the list of the other station on the same file, with no device
// connected: once the other station's steps made a heat or race that this station's list lacks, it
// is read again after this station's own step, before the picker or ▼ moves, and by the idle check
// within a second; a box the operator opened keeps what he typed, its selection and the cursor.
#include "app/listentaktmaske.h"
#include "tests/hilfe/psstationen.h"
#include "tests/timing_team/teamzweistationen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

enum class Schirm { PS, Team };
enum class Weg { Schritt, Runter, Auswahl, Leerlauf, Belegt };

class AndereListe : public TeamZweiStationenTest, public ::testing::WithParamInterface<std::tuple<Schirm, Weg>> {
protected:
    bool ps() const { return std::get<0>(GetParam()) == Schirm::PS; }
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
        auto* takt = maske()->findChild<Listentakt*>();
        takt->takt();
        QObject::disconnect(halten);
        ASSERT_TRUE(sperre) << "the list was read";
        EXPECT_NE(text(feld), "22,00");
        EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        sperre->ausfuehren("rollback");
        sperre.reset();
        takt->takt();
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

} // namespace
