// The largest parallel slalom the draw accepts, 51 groups of 32 racers, has start numbers up to
// 1632 and its longest heat captions; a file of the other program may bring five-digit numbers.
// The heat frames show every start number and caption whole, clear of each other.
#include "app/bewerbsschema.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_ps/laufspeichern.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int Gruppen = 51;

class PSStartnummernTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }

    // 51 groups of 32 racers, places raced to 32, one run.
    QString anlegen() { return PSGruppenAnlegen(daten, Gruppen, QStringLiteral("Gruppe %1")); }

    // The frames shown, from the heat whose caption is `titel` on; each start number shown is
    // added to `gesehen`.
    void rahmenPruefen(const QString& titel, std::set<QString>& gesehen)
    {
        ausListeWaehlen("PSHeatRennen", titel);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            const auto* rennen = c<QLabel>(QStringLiteral("PSHeat%1Rennen").arg(n));
            ASSERT_TRUE(rennen && rennen->isVisible());
            SCOPED_TRACE(rennen->text().toStdString());
            ganzLesbar(rennen);
            // Clear of the note an undecided heat shows at the right.
            const auto* hinweis = c<QLabel>(QStringLiteral("PSHeat%1Hinweis").arg(n));
            const int breite = rennen->fontMetrics().horizontalAdvance(rennen->text());
            const int notiz = hinweis->fontMetrics().horizontalAdvance(Unentschieden);
            EXPECT_LT(rennen->geometry().center().x() + breite / 2, hinweis->geometry().right() - notiz);
            for (const char s : {'l', 'r'}) {
                const auto* nr = c<QLabel>(QStringLiteral("PSHeat%1Startnummer%2").arg(n).arg(s));
                SCOPED_TRACE(nr->text().toStdString());
                ganzLesbar(nr);
                gesehen.insert(nr->text());
                // Inside its racer's frame and clear of the name and club beside it.
                EXPECT_TRUE(nr->parentWidget()->rect().contains(nr->geometry()));
                for (const char* daneben : {"Teilnehmer", "Verein"}) {
                    const auto* l = c<QLabel>(QStringLiteral("PSHeat%1%2%3").arg(n).arg(daneben).arg(s));
                    EXPECT_FALSE(nr->geometry().intersects(l->geometry())) << daneben;
                }
            }
        }
    }

    // The text fits its label in width, and in height as drawn from the top.
    static void ganzLesbar(const QLabel* l)
    {
        const QFontMetrics fm = l->fontMetrics();
        EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width()) << l->objectName().toStdString();
        EXPECT_LE(fm.ascent(), l->contentsRect().height()) << l->objectName().toStdString();
    }

    QString titel(int i) { return z().Heatliste[static_cast<size_t>(i)].bezeichnung; }

    const QString Unentschieden = QStringLiteral("unentschieden – 1:0 oder 0:1 wählen");
};

} // namespace

TEST_F(PSStartnummernTest, VierstelligeStartnummernUndLaengsteTitelGanzLesbar)
{
    psZeiterfassungOeffnen(anlegen(), "o");
    ASSERT_EQ(z().AnzahlRennen, Gruppen * 16) << letzteMeldung();

    // The last group's first round: the numbers 1601 to 1632, four heats at a time.
    const int ersterDerGruppe = z().AnzahlRennen - 16;
    std::set<QString> gesehen;
    for (int i = ersterDerGruppe; i < z().AnzahlRennen; i += 4)
        ASSERT_NO_FATAL_FAILURE(rahmenPruefen(titel(i), gesehen));
    std::set<QString> erwartet;
    for (int nr = 1601; nr <= 1632; ++nr)
        erwartet.insert(QString::number(nr));
    EXPECT_EQ(gesehen, erwartet);

    // Decided, it sends its racers on: the longest captions, "… Rennen 8 um Platz 17", follow.
    for (int i = ersterDerGruppe; i < ersterDerGruppe + 16; ++i) {
        const HeatEintrag h = z().Heatliste[static_cast<size_t>(i)];
        PSLaufauftrag a;
        a.heat = h;
        a.id = {h.id_teilnehmer1, h.id_teilnehmer2};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 30.0, {}};
        a.ziel[1] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 30.4, {}};
        ASSERT_TRUE(PSLaufSpeichern(z(), a).weitergegeben);
    }
    f->alleMaskenSchliessen();
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung");
    const QString laengster = QStringLiteral("Gruppe 51:  1/8 Finale  \u2013  Rennen 8 um Platz 17");
    ASSERT_NO_FATAL_FAILURE(rahmenPruefen(laengster, gesehen));
    EXPECT_EQ(text("PSHeat1Rennen"), laengster);
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}

// The other program's start numbers may run to five digits: drawn smaller, but whole.
TEST_F(PSStartnummernTest, FuenfstelligeStartnummernEinerKandarelDatei)
{
    KandarelOptionen o;
    o.gezogeneTeilnehmer = 0;
    const QString pfad = KandarelDateiAnlegen(QDir(ordner.path()).filePath("Slalom.mdb"), o);
    {
        auto v = Verbindung::oeffnen(pfad);
        int id = 0;
        for (int s : {1, 2, 9999, 10000, 10001, 10002, 32765, 32766})
            v->ausfuehren("insert into tblTeilnehmer (id,nachname,vorname,verein,nation,slaktiv,startnrsl) "
                          "values (?,?,'Max','SC Test','AUT',1,?)",
                          {++id, QStringLiteral("Läufer%1").arg(s), s});
    }
    ASSERT_TRUE(oeffnen(pfad));
    z().AnzeigeLaeufer = "o";
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung") << letzteMeldung();
    ASSERT_EQ(z().AnzahlRennen, 4);
    std::set<QString> gesehen;
    ASSERT_NO_FATAL_FAILURE(rahmenPruefen(titel(0), gesehen));
    EXPECT_EQ(gesehen, (std::set<QString>{"1", "2", "9999", "10000", "10001", "10002", "32765", "32766"}));
    EXPECT_EQ(c<QLabel>("PSHeat2Startnummerl")->font().pointSizeF(), 15) << "four digits in the screen's size";
    EXPECT_LT(c<QLabel>("PSHeat2Startnummerr")->font().pointSizeF(), 15);
}
