// A double or triple click into a time box of the team timing screen selects the whole time, so
// that the time typed next replaces it; the file read after each.
#include "bracket/teamauslosung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/fensterzurueck.h"
#include "tests/hilfe/maskentest.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TeamMehrfachklickTest : public Maskentest {
protected:
    void SetUp() override
    {
        Maskentest::SetUp();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f.get());
    }
    // Two teams of four, racers placed by their order in the team, start numbers drawn.
    void oeffnen()
    {
        const QString pfad = TeamDateiAnlegen(ordner.path());
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=6,anzahlstarter=4");
            for (const char* name : {"Adler", "Bären"}) {
                v->ausfuehren("insert into teams (id_gruppe,teamname,teamnr) values (0,?,0)", {name});
                const auto team = v->letzteId();
                for (int n = 1; n <= 4; ++n)
                    v->ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,"
                                  "nr_im_team) values (0,?,?,'X',?,?,?)",
                                  {team, QStringLiteral("%1%2").arg(name).arg(n), n % 2 ? "W" : "M", n, n});
            }
        }
        ASSERT_TRUE(Maskentest::oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        f->menuesAuffrischen(Menueauffrischung::Team);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    }
    // ergcode|zeit of the racer's row.
    QString reihe(int id)
    {
        const Ergebnis r = db().lesen("select ergcode,zeit from teamzeiten where id_teilnehmer=?", {id});
        return r.leer() ? QString() : r.erste()["ergcode"].alsText() + '|' + r.erste()["zeit"].alsText();
    }
    // The screen open, `text` typed into the first race's first box and left with Tab, its row
    // `gespeichert`; then as long as a double click takes, so that the next click is a first.
    void zeitGespeichert(const char* text, const QString& gespeichert, int& id, QLineEdit*& box)
    {
        ASSERT_NO_FATAL_FAILURE(oeffnen());
        id = z().Rennliste.at(0).id_teilnehmer1[0];
        box = c<QLineEdit>("Heat1Zeit1l");
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_EQ(reihe(id), gespeichert);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    }
};

} // namespace

TEST_F(TeamMehrfachklickTest, DoppelUndDreifachklickErsetzenDieGanzeZeit)
{
    int id = 0;
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(zeitGespeichert("24,14", "7|24.14", id, box));

    zeitboxMehrfachKlickenUndTippen(box, [&](double s) { EXPECT_EQ(reihe(id), QStringLiteral("7|%1").arg(s)); });
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}

// A time stored, the box holding the window's focus, another window active: the click into the box
// that brings the window back selects the whole time, and the time typed next replaces it.
TEST_F(TeamMehrfachklickTest, KlickDerDasFensterZurueckholtErsetztDieGanzeZeit)
{
    int id = 0;
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(zeitGespeichert("20,00", "7|20", id, box));

    ZeitboxKlickHoltFensterZurueck(*f, box, [&](double s) { EXPECT_EQ(reihe(id), QStringLiteral("7|%1").arg(s)); });
    EXPECT_TRUE(meldungen().isEmpty()) << letzteMeldung();
}
