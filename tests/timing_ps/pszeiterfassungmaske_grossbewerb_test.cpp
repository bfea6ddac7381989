// A large parallel slalom, 7 groups of 32 racers with places raced to 32: 560 heats, more than the
// timing screen once held. Drawn and opened through the main window; the heats are decided
// through the store step (the screen is not what is tested there), and the timing screen is closed
// and reopened midway and at the end.
#include "app/bewerbsschema.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_ps/laufspeichern.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int Gruppen = 7;
constexpr int Heats = Gruppen * 80; // 16 heats in each of the five rounds of a group

class PSGrossbewerbTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }

    QString anlegen() { return PSGruppenAnlegen(daten, Gruppen, QStringLiteral("G%1")); }

    // The first open heat of the list decided by the store step, both racers' times at once.
    void naechstenEntscheiden()
    {
        const auto& liste = z().Heatliste;
        const auto offen = std::find_if(liste.begin(), liste.begin() + z().AnzahlRennen,
                                        [](const HeatEintrag& h) { return !h.erledigt; });
        ASSERT_NE(offen, liste.begin() + z().AnzahlRennen);
        PSLaufauftrag a;
        a.heat = *offen;
        a.id = {offen->id_teilnehmer1, offen->id_teilnehmer2};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 30.0, {}};
        a.ziel[1] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 30.4, {}};
        const PSLaufergebnis erg = PSLaufSpeichern(z(), a);
        ASSERT_TRUE(erg.weitergegeben) << erg.gesperrt.toStdString();
    }

    int listbar() { return zaehlen("select count(*) from psheats where id_teilnehmer1>0 and id_teilnehmer2>0"); }
    QStringList angeboten()
    {
        QStringList l;
        auto* auswahl = c<Auswahlbox>("PSHeatRennen");
        for (int i = 0; i < auswahl->count(); ++i)
            l << auswahl->itemText(i);
        return l;
    }
};

} // namespace

TEST_F(PSGrossbewerbTest, BisZumLetztenFinaleMitWiederoeffnen)
{
    psZeiterfassungOeffnen(anlegen());
    EXPECT_EQ(z().GesamtzahlHeats, Heats);
    EXPECT_EQ(z().AnzahlRennen, Gruppen * 16);
    f->alleMaskenSchliessen();

    // 400 heats decided while the screen is closed: the list follows the file all the same.
    for (int i = 0; i < 400; ++i)
        ASSERT_NO_FATAL_FAILURE(naechstenEntscheiden());
    ASSERT_EQ(z().AnzahlRennen, listbar());
    ASSERT_GT(z().AnzahlRennen, 501);
    meldungen(); // those of the draw

    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung") << letzteMeldung();
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(z().AnzahlRennen, listbar());
    EXPECT_EQ(angeboten().size(), z().AnzahlRennen);
    EXPECT_EQ(text("PSHeatAnzahl"), "Heats gefahren / offen:   400 / 160");
    EXPECT_EQ(z().AktuellesRennen, 400) << "the first heat still to run";
    EXPECT_EQ(text("PSHeat1Rennen"), z().Heatliste[400].bezeichnung);

    // The last heat listed, far past the old end of the list, is shown and timed through its boxes.
    const int letzter = z().AnzahlRennen - 1;
    const QString letzterTitel = z().Heatliste[static_cast<size_t>(letzter)].bezeichnung;
    ausListeWaehlen("PSHeatRennen", letzterTitel);
    EXPECT_EQ(z().AktuellesRennen, letzter - 3);
    EXPECT_EQ(text("PSHeat4Rennen"), letzterTitel);
    EXPECT_FALSE(aktiv("PSHeatnachunten"));
    EXPECT_TRUE(aktiv("PSHeatnachoben"));
    for (const char* feld : {"PSHeat4Zeit1l", "PSHeat4Zeit1r"}) {
        auto* e = c<QLineEdit>(feld);
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_TRUE(e->hasFocus()) << feld;
        e->selectAll();
        QTest::keyClicks(e, QString(feld).endsWith('l') ? "31,20" : "31,90");
        QTest::keyClick(e, Qt::Key_Tab);
    }
    const HeatEintrag& h = z().Heatliste[static_cast<size_t>(letzter)];
    EXPECT_EQ(db().wert("select count(*) from pszeiten where id_gruppe=? and rundederletzten=? and umplatz=? and "
                        "rennen=?",
                        {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen})
                  .alsInt(),
              2);
    EXPECT_TRUE(h.erledigt);
    EXPECT_EQ(text("PSHeatAnzahl"), "Heats gefahren / offen:   401 / 159");
    klicken("PSHeatnachoben");
    EXPECT_EQ(z().AktuellesRennen, letzter - 4);
    EXPECT_TRUE(aktiv("PSHeatnachunten"));

    // The rest decided with the screen closed, then opened again at the end of the day.
    f->alleMaskenSchliessen();
    for (int i = 401; i < Heats; ++i)
        ASSERT_NO_FATAL_FAILURE(naechstenEntscheiden());
    f->menuepunkt("Zeiterfassung");
    ASSERT_EQ(z().AktiveMaske, "PSZeiterfassung") << letzteMeldung();
    EXPECT_EQ(z().AnzahlRennen, Heats);
    EXPECT_EQ(zaehlen("select count(*) from psheats where sieger>0"), Heats);
    EXPECT_EQ(text("PSHeatAnzahl"), QStringLiteral("Heats gefahren / offen:   %1 / 0").arg(Heats));
    const QStringList liste = angeboten();
    ASSERT_EQ(liste.size(), Heats);
    for (int g = 1; g <= Gruppen; ++g)
        EXPECT_TRUE(liste.contains(QStringLiteral("G%1:  Finale").arg(g))) << g;
    EXPECT_EQ(z().AktuellesRennen, Heats - 4);
    EXPECT_EQ(text("PSHeat4Rennen"), "G7:  Finale");
}
