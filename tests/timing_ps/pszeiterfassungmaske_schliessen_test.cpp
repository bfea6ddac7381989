// Leaving the parallel-slalom timing screen with a time half typed: Esc, the close button, another
// screen or closing the file store nothing; the text is named in the one box of closing.
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/schliesswege.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PSSchliessenTest : public Maskentest {
protected:
    // The heat's winner and both racers' run-1 rows ("ergcode:zeit", left first) as the file holds them.
    static QString stand(Verbindung& v, const HeatEintrag& h)
    {
        const Werte schluessel{h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen};
        QString s = v.wert("select sieger from psheats where id_gruppe=? and rundederletzten=? and umplatz=? and "
                           "rennen=?",
                           schluessel)
                        .alsText();
        for (const int id : {h.id_teilnehmer1, h.id_teilnehmer2}) {
            Werte w = schluessel;
            w.push_back(id);
            const Ergebnis e = v.lesen("select ergcode,zeit from pszeiten where id_gruppe=? and rundederletzten=? and "
                                       "umplatz=? and rennen=? and durchgang=1 and id_teilnehmer=?",
                                       w);
            s += e.leer() ? QStringLiteral(" -")
                          : QString(" %1:%2").arg(e.erste()[0].alsInt()).arg(e.erste()[1].alsDouble());
        }
        return s;
    }
    void zeitTippen(const QString& feld, const QString& zeit)
    {
        auto* box = c<QLineEdit>(feld);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, zeit);
    }
};

} // namespace

// Quarter-final 1 stored 20,00 / 21,00; a click into the right racer's box and "1" typed (meant
// 19,50), then the screen is left: his 21,00 stays, the heat keeps its winner, and one box names
// the heat, the run, his start number and what was typed.
TEST_F(PSSchliessenTest, HalbGetippteZeitWirdNichtGespeichertSondernGenannt)
{
    int nr = 0;
    for (const Schliessweg& w : Schliesswege(f, "PSZeiterfassung_verwerfen")) {
        SCOPED_TRACE(w.weg);
        if (!f || !f->isVisible()) {
            f.reset();
            programmStarten();
        }
        const QString pfad = PSFeldAnlegen(ordner.path(), 8, "durchgaenge=1, laufdg1='r', moduszeiterfassung='L'", {},
                                           QStringLiteral("Weg%1").arg(++nr));
        psZeiterfassungOeffnen(pfad);
        const HeatEintrag heat = z().Heatliste[0];
        zeitTippen("PSHeat1Zeit1l", "20,00");
        QTest::keyClick(c("PSHeat1Zeit1l"), Qt::Key_Tab);
        zeitTippen("PSHeat1Zeit1r", "21,00");
        QTest::keyClick(c("PSHeat1Zeit1r"), Qt::Key_Tab);
        const QString vorher = stand(db(), heat);
        ASSERT_EQ(vorher, QString("%1 7:20 7:21").arg(heat.id_teilnehmer1));
        ASSERT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

        zeitTippen("PSHeat1Zeit1r", w.getippt);
        w.gehen();
        auto v = Verbindung::oeffnen(pfad);
        EXPECT_EQ(stand(*v, heat), vorher);
        if (f->isVisible() && z().AktiveMaske == "PSZeiterfassung") {
            EXPECT_EQ(text("PSHeat1Zeit1r"), "21,00") << "a new screen shows what is stored";
        }
        if (w.benannt) {
            EXPECT_EQ(meldungen(), QStringList{GetipptGenannt(
                                       heat.bezeichnung + ", Lauf 1, Startnummer " + heat.startnr2, w.getippt)});
        }
        abfang.leeren();
        if (f->isVisible() && z().DateiOffen)
            f->menuepunkt("DateiSchliessen");
    }
}
