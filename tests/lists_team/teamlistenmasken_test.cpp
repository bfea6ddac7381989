/*
 * Drives the ranking, pairing list and team list screens by menu, keys and clicks, and compares
 * what their tables show with data written beforehand. Each test fills the file behind b, then
 * hands the form its path, so whatever a list needs has to be in the file before oeffnen. The
 * fixture's helpers turn a table into plain text rows and font flags, which the tests match
 * against literals.
 */
#include "platform/maskenberichtsliste.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/pdfpruefung.h"
#include "tests/lists_team/teamlistenhilfe.h"

#include <QFileInfo>

namespace {

class TeamlistenmaskenTest : public Maskentest {
protected:
    // The rows of a list, one text per row: its cells from column 2 on, joined by "|".
    std::vector<std::string> zeilen(const char* liste)
    {
        auto* l = c<Berichtsliste>(liste);
        // Stays empty if the list is not on screen, so comparing whole lists fails cleanly on a
        // missing table.
        std::vector<std::string> z;
        if (!l)
            return z;
        for (int i = 0; i < l->anzahl(); ++i) {
            QStringList zellen;
            // Skips the first column. Empty cells still count: a blank row of the pairing list,
            // with six cells read, becomes five bars.
            for (int s = 1; s < l->spaltenanzahl(); ++s)
                zellen << l->topLevelItem(i)->text(s);
            z.push_back(zellen.join(u'|').toStdString());
        }
        return z;
    }
    // Bold and blue of one cell.
    std::pair<bool, bool> stil(const char* liste, int zeile, const QString& spalte)
    {
        auto* l = c<Berichtsliste>(liste);
        QTreeWidgetItem* e = l->topLevelItem(zeile);
        const int s = l->spaltenindex(spalte);
        // An item without a foreground of its own hands back a brush of style NoBrush, which
        // paints nothing whatever its colour, so the style is asked too.
        return {e->font(s).bold(),
                e->foreground(s).color() == QColor(0, 0, 255) && e->foreground(s).style() != Qt::NoBrush};
    }
    // Picks through the popup by keyboard. Home and End reach only the first and last entry, so
    // any index but 0 selects the last. A failed ASSERT leaves only this helper, not the calling
    // test.
    void gruppeWaehlen(const char* name, int index)
    {
        auto* a = c<Auswahlbox>(name);
        ASSERT_TRUE(a);
        a->showPopup();
        QTest::keyClick(a->view(), index == 0 ? Qt::Key_Home : Qt::Key_End);
        QTest::keyClick(a->view(), Qt::Key_Return);
    }

    Teamlistenbewerb b;
};

} // namespace

TEST_F(TeamlistenmaskenTest, RankingOfTheChosenGroup)
{
    // The limit is set twice: here for the draw, which works on b.z, and below in teambewerb for
    // the form, which opens the file.
    b.z.Ausfahrenbisplatz = 4;
    // The women are created first but sort second, so the order expected in the box cannot come
    // from the order of creation.
    const int damen = b.gruppe(QStringLiteral("Damen"), 2);
    const int herren = b.gruppe(QStringLiteral("Herren"), 1);
    for (int i = 1; i <= 5; ++i)
        b.teamMit(damen, QStringLiteral("D%1").arg(i), 2, 2);
    for (int i = 1; i <= 2; ++i)
        b.teamMit(herren, QStringLiteral("H%1").arg(i), 2, 2);
    b.v().ausfuehren(QStringLiteral("update teambewerb set ausfahrenbisplatz=4"));
    // The men's final is open; the women's bracket is run to its end.
    b.allesAusfahren();
    // allesAusfahren has decided the men's final too, so its winner is taken back and the group's
    // rows of round 1, which that run does not race, go with it.
    b.v().ausfuehren(QStringLiteral("update teamaufstellung set sieger=0 where id_gruppe=?"), {herren});
    b.v().ausfuehren(QStringLiteral("delete from teamaufstellung where id_gruppe=? and rundederletzten=1"), {herren});
    b.zeit({damen, 2, 1, 1}, 1, 1, 0, 10.0, 1); // "Rangliste" wants times in the file
    oeffnen(b.pfad());
    ASSERT_TRUE(erreichbar(*f, QStringLiteral("ListenRangliste")));
    f->menuepunkt(QStringLiteral("ListenRangliste"));

    EXPECT_EQ(f->zustand().AktiveMaske, QStringLiteral("TeamRangliste"));
    EXPECT_EQ(f->titel(), QStringLiteral("Ranglisten"));
    ASSERT_TRUE(c<Auswahlbox>("TeamRanglisteGruppe"));
    EXPECT_EQ(c<Auswahlbox>("TeamRanglisteGruppe")->eintraege(), (QStringList{"Herren", "Damen"}));
    EXPECT_TRUE(c("Label001"));
    // Sort order first: the men, whose open final shows both teams second.
    EXPECT_EQ(zeilen("RliTabelle"), (std::vector<std::string>{"2|H1", "2|H2"}));
    gruppeWaehlen("TeamRanglisteGruppe", 1);
    EXPECT_EQ(zeilen("RliTabelle").size(), 5);
    EXPECT_EQ(zeilen("RliTabelle").front(), "1|D1");
    EXPECT_EQ(c<Berichtsliste>("RliTabelle")->zeilenschluessel(4), QStringLiteral("T5"));

    // The PDF holds the decided group only, and the screen stays as it is.
    klicken("TeamRangliste_drucken");
    const QString pdf = QFileInfo(b.pfad()).absolutePath() + QStringLiteral("/Team-Rangliste.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = pdfpruefung::Text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Damen")));
    EXPECT_FALSE(text.contains(QStringLiteral("Herren")));
    EXPECT_EQ(zeilen("RliTabelle").size(), 5);

    taste(Qt::Key_Escape);
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    EXPECT_TRUE(f->titel().isEmpty());
    EXPECT_FALSE(c("RliTabelle"));
    EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(TeamlistenmaskenTest, PairingListWithoutGroupsShowsRacesTeamsAndPairs)
{
    const int adler = b.team(0, QStringLiteral("Adler"));
    const int falken = b.team(0, QStringLiteral("Falken"));
    b.v().ausfuehren(QStringLiteral("update teams set teamnr=id_team"));
    std::vector<int> a, fa;
    // Racers are added in turn, so Adler gets the odd ids and Falken the even ones. With startnr
    // set from the id, A2 shows 3 and F2 shows 4.
    for (int i = 1; i <= 4; ++i) {
        a.push_back(
            b.teilnehmer({.team = adler, .nachname = QStringLiteral("A%1").arg(i), .vorname = QStringLiteral("Anna")}));
        fa.push_back(
            b.teilnehmer({.team = falken, .nachname = QStringLiteral("F%1").arg(i), .vorname = QStringLiteral("Eva")}));
    }
    b.v().ausfuehren(QStringLiteral("update teilnehmer set startnr=id_teilnehmer"));
    const Rennidentitaet r{0, 4, 1, 2};
    b.rennenAnlegen(0, 4, 1, 2, adler, falken);
    // 0 leaves a place empty. Pair 3 has only A3 and pair 4 only F4, and the expected rows leave
    // both pairs out.
    b.aufstellen(r, 1, {a[0], a[1], a[2], 0});
    b.aufstellen(r, 2, {fa[0], fa[1], 0, fa[3]}); // pair 3 and 4 lack a racer on one side
    // 65.4 seconds print as 1:05,40, and the star comes with code 7, as the time with code 0 has
    // none. The two points meet in one cell as "0 : 1".
    b.zeit(r, adler, a[0], 7, 65.4, 0);
    b.zeit(r, falken, fa[0], 0, 12.3, 1);
    // The heading takes its figures from these sums, not from the racers' times: 130.0 gives
    // 2:10,00 and 125.5 gives 2:05,50.
    b.summen(r, 130.0, 125.5, 1, 3, falken);
    b.rennenAnlegen(0, 2, 3, 1, adler, falken); // not run: no blue, no sums
    oeffnen(b.pfad());
    f->menuepunkt(QStringLiteral("ListenPaarungsliste"));

    EXPECT_EQ(f->titel(), QStringLiteral("Paarungsliste"));
    // Both teams are in group 0, so there is nothing to choose and neither the box nor its label
    // exists.
    EXPECT_FALSE(c("TeamPaarungslisteGruppe"));
    EXPECT_FALSE(c("Label001"));
    // Each race is a heading, its complete pairs and a blank row, even after the last race. The
    // race for place 3 has no racers and shrinks to heading and blank row.
    EXPECT_EQ(zeilen("PliTabelle"),
              (std::vector<std::string>{"1/2 Finale  –  Rennen 2|Adler  (1)|2:10,00|1 : 3|2:05,50|(2)  Falken",
                                        "|A1 Anna - 1|1:05,40*|0 : 1|12,30|2 - F1 Eva", "|A2 Anna - 3||||4 - F2 Eva",
                                        "|||||", "Finale um Platz 3|Adler  (1)||||(2)  Falken", "|||||"}));
    EXPECT_EQ(stil("PliTabelle", 0, "Heat"), std::pair(true, true));
    EXPECT_EQ(stil("PliTabelle", 0, "Teilnehmer1"), std::pair(true, false));
    EXPECT_EQ(stil("PliTabelle", 0, "Teilnehmer2"), std::pair(true, true));
    EXPECT_EQ(stil("PliTabelle", 0, "Punkte"), std::pair(true, false));
    EXPECT_EQ(stil("PliTabelle", 1, "Teilnehmer1"), std::pair(false, false));
    // Row 4 heads the race without a winner, so no team name turns blue there.
    EXPECT_EQ(stil("PliTabelle", 4, "Teilnehmer2"), std::pair(true, false));
    klicken("TeamPaarungsliste_verwerfen");
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
}

TEST_F(TeamlistenmaskenTest, TeamListHeadersSeparatorsAndNumberColumn)
{
    const int g = b.gruppe(QStringLiteral("Herren"), 1);
    const int t1 = b.team(g, QStringLiteral(" Adler "));
    const int t2 = b.team(g, QStringLiteral("Falken"));
    b.team(g, QStringLiteral("Leer"));
    // Only Falken gets a number, so one list covers both an empty number cell and a filled one.
    b.v().ausfuehren(QStringLiteral("update teams set teamnr=7 where id_team=?"), {t2});
    // Berg is added first but stands second in the team, which tells sorting by nr_im_team from
    // sorting by id.
    b.teilnehmer({.team = t1,
                  .nachname = QStringLiteral("Berg"),
                  .geschlecht = QStringLiteral("M"),
                  .punkte = 3.5,
                  .nr_im_team = 2,
                  .verein = QStringLiteral(" SC Ort "),
                  .verband = QStringLiteral("SBV")});
    // Without points the cell stays empty, while Berg's 3.5 prints as 3,50.
    b.teilnehmer({.team = t1,
                  .nachname = QStringLiteral("Alm"),
                  .geschlecht = QStringLiteral("W"),
                  .punkte = std::nullopt,
                  .nr_im_team = 1});
    b.teilnehmer({.team = t2, .nachname = QStringLiteral("Zirbe"), .nr_im_team = std::nullopt});
    b.v().ausfuehren(QStringLiteral("update teilnehmer set jahrgang=1990 where nachname='Berg'"));
    b.v().ausfuehren(QStringLiteral("update teambewerb set startnummernvergabe=6"));
    oeffnen(b.pfad());
    f->menuepunkt(QStringLiteral("ListenTeamliste"));

    EXPECT_EQ(f->titel(), QStringLiteral("Teamliste"));
    EXPECT_EQ(c<Auswahlbox>("TeamTeamlisteGruppe")->count(), 1);
    // Manual order: by position in the team; no header row for the team without members.
    EXPECT_EQ(zeilen("TliTabelle"),
              (std::vector<std::string>{"|Adler|||||", "1|Alm Max|W||||", "2|Berg Max|M|1990|SC Ort|SBV|3,50", "||||||",
                                        "7|Falken|||||", "|Zirbe Max|M||||0,00"}));
    EXPECT_EQ(stil("TliTabelle", 0, "Startnummer"), std::pair(false, false)) << "no number: plain";
    EXPECT_EQ(stil("TliTabelle", 0, "Name"), std::pair(true, true));
    // The blank row between the teams is row 3, so Falken's heading is row 4.
    EXPECT_EQ(stil("TliTabelle", 4, "Startnummer"), std::pair(true, true));
    EXPECT_EQ(stil("TliTabelle", 1, "Name"), std::pair(false, false));
    // Numbers are shown in manual mode even before the draw.
    EXPECT_FALSE(c<Berichtsliste>("TliTabelle")->isColumnHidden(1));
}
