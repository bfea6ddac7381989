// Leaving the team timing screen with a time half typed: Esc, the close button, another screen or
// closing the file store nothing; the text is named in the one box of closing.
#include "tests/hilfe/schliesswege.h"
#include "tests/timing_team/teamzweistationen.h"

#include <functional>

// Pair 1 stored 20,00 / 21,00; a click into the right racer's box and "1" typed (meant 19,50),
// then the screen is left: his 21,00 stays, the pair keeps its point, and one box names the race,
// the pair, his start number and what was typed.
TEST_F(TeamZweiStationenTest, HalbGetippteZeitWirdBeimSchliessenNichtGespeichert)
{
    for (const Schliessweg& w : Schliesswege(f, "TeamZeiterfassung_verwerfen")) {
        SCOPED_TRACE(w.weg);
        if (!f || !f->isVisible()) {
            f.reset();
            programmStarten();
        }
        bewerbOeffnen(2, 6, true);
        const TeamRennen rennen = z().Rennliste.at(0);
        zeitTippen("Heat1Zeit1l", "20,00");
        zeitTippen("Heat1Zeit1r", "21,00");
        const int rechts = laeufer(0, 2, 1);
        ASSERT_EQ(reihe(laeufer(0, 1, 1)), "7|20|0|1");
        ASSERT_EQ(reihe(rechts), "7|21|0|0");
        const QString vorher = inhalt();
        ASSERT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

        auto* box = c<QLineEdit>("Heat1Zeit1r");
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, w.getippt);
        w.gehen();
        if (z().DateiOffen) {
            EXPECT_EQ(inhalt(), vorher);
        }
        auto v = Verbindung::oeffnen(pfad);
        EXPECT_EQ(v->wert("select zeit from teamzeiten where id_teilnehmer=?", {rechts}).alsDouble(), 21.0);
        if (f->isVisible() && z().AktiveMaske == "TeamZeiterfassung") {
            EXPECT_EQ(text("Heat1Zeit1r"), "21,00") << "a new screen shows what is stored";
        }
        if (w.benannt) {
            EXPECT_EQ(meldungen(),
                      QStringList{GetipptGenannt(
                          rennen.bezeichnung + ", Paar 1, Startnummer " + SlotStartnr(rennen, 2, 1), w.getippt)});
        }
        abfang.leeren();
        if (f->isVisible() && z().DateiOffen)
            f->menuepunkt("DateiSchliessen");
    }
}
