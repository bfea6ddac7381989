// A heat that nothing decides says so in its frame, without a box to click away, until the operator
// gives a run with "1:0" or "0:1".
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QLabel>
#include <QRect>
#include <gtest/gtest.h>

namespace {

class PSUnentschieden : public Maskentest {
protected:
    // Eight racers of two runs, timing mode "L", penalty 0,50, drawn; the timing screen offline.
    void psOeffnen()
    {
        const QString pfad = PSDateiAnlegen(ordner.path());
        sql(pfad, {"update psbewerb set durchgaenge=2, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L', "
                   "penaltyzeit=0.5"});
        for (int i = 1; i <= 8; ++i)
            sql(pfad, {QStringLiteral("insert into teilnehmer (nachname,vorname,id_gruppe,punkte) values "
                                      "('Läufer%1','Max',0,%1)")
                           .arg(i)});
        ASSERT_TRUE(oeffnen(pfad));
        maskeOeffnen("BearbeitenStartnummern");
        taste(Qt::Key_F2);
        z().AnzeigeLaeufer = QStringLiteral("o");
        maskeOeffnen("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    }
    // An outcome by its first letters, as the operator types it into the box.
    void ergebnis(const QString& feld, const QString& anfang)
    {
        auto* a = c<Auswahlbox>(feld);
        ASSERT_NE(a, nullptr) << feld.toStdString();
        a->lineEdit()->setFocus();
        a->lineEdit()->selectAll();
        QTest::keyClicks(a->lineEdit(), anfang);
    }
    QString hinweis() const
    {
        const auto* l = c<QLabel>("PSHeat1Hinweis");
        return l ? l->text() : QStringLiteral("<kein Hinweisfeld>");
    }
    int sieger() { return zaehlen("select sieger from psheats where rundederletzten=8 and rennen=1"); }
};

} // namespace

TEST_F(PSUnentschieden, BeideInBeidenLaeufenAusgeschieden)
{
    psOeffnen();
    const int links = z().Heatliste[0].id_teilnehmer1;
    for (const char* feld : {"PSHeat1Auss1l", "PSHeat1Auss1r", "PSHeat1Auss2l"})
        ergebnis(feld, "d");
    EXPECT_EQ(hinweis(), "") << "an open heat says nothing";
    ergebnis("PSHeat1Auss2r", "d");
    EXPECT_EQ(text("PSHeat1Auss2r"), "Dis");
    EXPECT_EQ(hinweis(), "unentschieden – 1:0 oder 0:1 wählen");
    // Readable whole: inside its frame, clear of every other control and of the heat's caption.
    const auto* l = c<QLabel>("PSHeat1Hinweis");
    const QRect schrift = l->geometry().adjusted(l->width() - l->fontMetrics().horizontalAdvance(l->text()), 0, 0, 0);
    EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry()));
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
    for (const QWidget* w : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != l && w->isVisible() && w->objectName() != "PSHeat1Rennen") {
            EXPECT_FALSE(w->geometry().intersects(l->geometry())) << w->objectName().toStdString();
        }
    const auto* rennen = c<QLabel>("PSHeat1Rennen");
    const int breite = rennen->fontMetrics().horizontalAdvance(rennen->text());
    EXPECT_LT(rennen->geometry().center().x() + breite / 2, schrift.left()) << "clear of the caption";
    EXPECT_EQ(sieger(), 0) << "the side a racer is shown on decides nothing";
    EXPECT_TRUE(meldungen().isEmpty()) << "no box to click away";

    // The operator gives run 2 to the left racer.
    ergebnis("PSHeat1Auss2l", "1");
    EXPECT_EQ(text("PSHeat1Auss2r"), "1:0");
    EXPECT_EQ(hinweis(), "");
    EXPECT_EQ(sieger(), links);
}
