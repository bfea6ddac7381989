// Device times that move the parallel-slalom frames on or draw them anew while the operator types:
// nothing he has not confirmed is stored, what he typed stays with its racer, every key reaches the
// racer it is typed for or none, and a box he is in keeps the time to be typed over whole.
#include "app/torvidafenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fremdsperre.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Ungueltig =
    QStringLiteral("KandarelP|Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");

class Blaettern : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // `laeufer` racers, timing mode "L", penalty 0,50, placement races down to `bisPlatz`; display
    // "o", so the left racer is on red in run 1. `name`: a file of its own for each case of a table.
    void oeffnen(int durchgaenge, const QString& name, int bisPlatz = 2, int laeufer = 8)
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), laeufer,
                                             "durchgaenge=?, ausfahrenbisplatz=?, laufdg1='r', "
                                             "moduszeiterfassung='L', penaltyzeit=0.5",
                                             {durchgaenge, bisPlatz}, name),
                               QStringLiteral("o"));
    }
    // A click into a time box, which selects its text, and `text` typed over it.
    void hineinTippen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_EQ(fokus(), name);
        QTest::keyClicks(e, text);
    }
    void eintragen(const QString& name, const QString& text)
    {
        hineinTippen(name, text);
        tab();
    }
    // Frame n's heat decided for its left racer, 20,00 against 21,00.
    void links(int n)
    {
        eintragen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "20,00");
        eintragen(QStringLiteral("PSHeat%1Zeit1r").arg(n), "21,00");
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static void weiterTippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static QString fokus()
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<keiner>");
    }
    // A blue finish of the ALGE device, and the wait until the screen has dealt with it.
    void blauesZiel(const char* zeit, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:") + QLatin1String(zeit)));
        ASSERT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeit;
        Geraetesimulator::warten(50);
    }
    void rotesZiel(const char* zeit, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000 RT  00:00:") + QLatin1String(zeit)));
        ASSERT_TRUE(Geraetesimulator::wartenBis(fertig)) << zeit;
        Geraetesimulator::warten(50);
    }
    // Racer `id`'s row of run `durchgang` in heat (rundederletzten, umplatz, rennen): "ergcode/zeit".
    QString zeile(int rundederletzten, int umplatz, int rennen, int durchgang, int id)
    {
        return db()
            .wert("select ergcode||'/'||zeit from pszeiten where rundederletzten=? and umplatz=? and rennen=? and "
                  "durchgang=? and id_teilnehmer=?",
                  {rundederletzten, umplatz, rennen, durchgang, id})
            .alsText();
    }
    int sieger(int rundederletzten, int rennen)
    {
        return db()
            .wert("select sieger from psheats where rundederletzten=? and umplatz=1 and rennen=?",
                  {rundederletzten, rennen})
            .alsInt();
    }
    int heatIndex(int rundederletzten, int umplatz, int rennen) const
    {
        for (int i = 0; i < z().AnzahlRennen; ++i) {
            const HeatEintrag& h = z().Heatliste[static_cast<size_t>(i)];
            if (h.rundederletzten == rundederletzten && h.umplatz == umplatz && h.rennen == rennen)
                return i;
        }
        return -1;
    }
    void neuStarten()
    {
        sim.beenden();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    Geraetesimulator sim;
};

} // namespace

// Quarter-final 1's left racer at 25,60. A correction typed wrongly and left with Tab: the message,
// and the cursor back in his box with the stored time selected. The other station then holds the
// file while a device time comes: the device road waits and tries again, and each try, and the time
// stored at last, draw the frames anew. The box keeps its time whole and selected through them, so
// that the time typed next replaces it instead of merging with it.
TEST_F(Blaettern, NeuzeichnenLaesstDieZeitImFeldAusgewaehlt)
{
    oeffnen(1, QStringLiteral("PS"));
    const int l = z().Heatliste[0].id_teilnehmer1, rechts2 = z().Heatliste[1].id_teilnehmer2;
    links(1);
    algeVerbinden(sim);
    ASSERT_EQ(z().ZielfeldBlau, "21r");
    auto* box = c<QLineEdit>("PSHeat1Zeit1l");
    abfang.leeren();
    hineinTippen("PSHeat1Zeit1l", "20,6,5");
    tab();
    ASSERT_EQ(meldungen(), QStringList{Ungueltig});
    ASSERT_EQ(fokus(), "PSHeat1Zeit1l");
    ASSERT_EQ(box->selectedText(), "20,00");

    db().wartezeitSetzen(50);
    Fremdsperre sperre(db().pfad());
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return f->titel().contains("Zeit wartet"); }))
        << f->titel().toStdString();
    EXPECT_EQ(box->selectedText(), "20,00") << "while the file is held";
    sperre.loslassen();
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !zeile(8, 1, 2, 1, rechts2).isEmpty(); }));
    Geraetesimulator::warten(50);
    EXPECT_EQ(fokus(), "PSHeat1Zeit1l");
    EXPECT_EQ(box->selectedText(), "20,00") << "once the time is stored";

    weiterTippen("20,65");
    tab();
    EXPECT_EQ(zeile(8, 1, 1, 1, l), "7/20.65");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}
