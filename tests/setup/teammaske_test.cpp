/*
 * Tests the team screen from two sides: by clicking and typing in an opened file and reading its
 * teams table back, and by calling the point calculation and the row checks directly on values
 * built in memory. A screen test first lets datei() fill a new file with SQL and open the screen,
 * then compares list texts, enabled boxes, messages and finally the stored rows. Column 3 of the
 * list shows team points or the current place, depending on auslosungnach in the file, and this
 * also decides what a save does with the places.
 */
#include "setup/teammaske.h"
#include "tests/setup/setuplistentest.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

class Teamschirm : public Setuplistentest {
protected:
    // The statements run before the screen opens, so it loads what they wrote. A failing ASSERT in
    // here leaves only this helper; the calling test runs on.
    void datei(const std::vector<QString>& anweisungen = {})
    {
        dateiOeffnen(true, anweisungen, "BearbeitenTeams");
        ASSERT_EQ(f->zustand().AktiveMaske, "TeamTeams");
    }
    // Null as soon as another screen, or none, is active, so use it only while the team screen is
    // open.
    Teammaske* maske() const { return dynamic_cast<Teammaske*>(f->aktiveMaske()); }
    QTreeWidget* liste() const { return c<QTreeWidget>("TmTabelle"); }
    // text | women | men | points or place | group id | team id | group | name | sort | team number
    QStringList zeile(int i) const
    {
        // Reads the ten columns in the order given above; the indices used in the tests, such as
        // zeile(3)[5] for the team id, count from 0.
        QStringList l;
        for (int s = 0; s < 10; ++s)
            l << liste()->topLevelItem(i)->text(s);
        return l;
    }
    QStringList texte() const { return listenzeilen(liste(), 1); }
    // The qualified name is needed because this one-argument version hides the inherited function
    // of the same name; the same goes for kopfKlicken and gespeichert.
    void zeileKlicken(int i) { Maskentest::zeileKlicken(liste(), i); }
    void kopfKlicken(int spalte) { Maskentest::kopfKlicken(liste(), spalte); }
    // id_gruppe | id_team | teamname | aktplatz | teamnr, by id_team
    QStringList gespeichert() const
    {
        // Sorting by team id makes the comparison independent of the order in which a save writes
        // the rows.
        return Setuplistentest::gespeichert("select * from teams order by id_team", [](const Zeile& z) {
            return QStringList{z["id_gruppe"].alsText(), z["id_team"].alsText(), z["teamname"].alsText(),
                               z["aktplatz"].alsText(), z["teamnr"].alsText()};
        });
    }
};

} // namespace

TEST(Teampunkte, BesteGezaehltFehlendeMitTausend)
{
    // The lowest points count as best. Of the women 10.5 and 20 are taken, of the men 40 plus 1000
    // for the missing second one: 30.5 + 1040 = 1070.5.
    Teamwertung w = TeampunkteBerechnen({30, 10.5, 20}, {40}, 2, 2);
    EXPECT_EQ(w.damen, 3);
    EXPECT_EQ(w.herren, 1);
    EXPECT_EQ(PunkteText(w.punkte), "1070,50");
    EXPECT_EQ(PunkteSortText(w.punkte), "1070,50");
    // Four digits before the comma for points, and two for places below, let a plain text
    // comparison give the numeric order. An empty place stays empty.
    EXPECT_EQ(PunkteSortText(12.5), "0012,50");
    // Nobody there at all: 3 + 1 missing scores at 1000 each.
    w = TeampunkteBerechnen({}, {}, 3, 1);
    EXPECT_EQ(PunkteText(w.punkte), "4000,00");
    EXPECT_EQ(PlatzSortText("5"), "05");
    EXPECT_EQ(PlatzSortText(""), "");
}

TEST_F(Teamschirm, OhneTeamsEineNeueZeile)
{
    datei();
    EXPECT_EQ(f->titel(), "Teams bearbeiten");
    EXPECT_FALSE(c("Gruppe")); // no groups: no group box, everything 600 higher
    EXPECT_EQ(liste()->headerItem()->text(0), "Teamname");
    EXPECT_EQ(liste()->headerItem()->text(3), "Punkte");
    ASSERT_EQ(liste()->topLevelItemCount(), 1);
    // The offered row already has team id 1, and its 4000,00 is the sum for four missing scores.
    // The sort text stays empty.
    EXPECT_EQ(zeile(0), (QStringList{"", "0", "0", "4000,00", "0", "1", "", "", "", "0"}));
    EXPECT_EQ(maske()->TeamzeileAktiv, "1T");
    EXPECT_TRUE(aktiv("TmName"));
    EXPECT_TRUE(aktiv("Team_entfernen"));
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Bitte einen Namen für das 1. Team eingeben"});
    // The refused save left the screen open. With its only row removed, the list is empty and can
    // be saved, which stores no team.
    klicken("Team_entfernen");
    EXPECT_FALSE(aktiv("TmName"));
    EXPECT_FALSE(aktiv("Team_entfernen"));
    klicken("TeamTeams_speichern");
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(gespeichert(), QStringList());
}

TEST_F(Teamschirm, GruppenIdsTeamnummernUndPunkte)
{
    // The values for teams are group id, team id, name, current place and team number. Ski Club
    // starts with place 3 so that the save at the end can show it reset to 0.
    datei({"insert into gruppen values (1, 'Damen', 2, null)", "insert into gruppen values (2, 'Herren', 1, null)",
           "insert into teams values (1, 1, 'Ski Club', 3, 11)", "insert into teams values (2, 2, 'Alpin', 0, 12)",
           "insert into teams values (1, 5, 'Zell', 0, 13)",
           "insert into teilnehmer (id_team, geschlecht, punkte) values (1, 'W', 30)",
           "insert into teilnehmer (id_team, geschlecht, punkte) values (1, 'W', 10.5)",
           "insert into teilnehmer (id_team, geschlecht, punkte) values (1, 'W', 20)",
           "insert into teilnehmer (id_team, geschlecht, punkte) values (1, 'M', 40)"});
    // Ordered by the group's sort, then by name; team points in column 4.
    EXPECT_EQ(texte(), (QStringList{"Herren: Alpin", "Damen: Ski Club", "Damen: Zell"}));
    EXPECT_EQ(liste()->headerItem()->text(0), "Gruppe: Team");
    // Three women and one man give the same sum as in the calculation test: 10.5 + 20 + 40 + 1000.
    EXPECT_EQ(zeile(1),
              (QStringList{"Damen: Ski Club", "3", "1", "1070,50", "1", "1", "Damen", "Ski Club", "1070,50", "11"}));
    EXPECT_EQ(c<QComboBox>("Gruppe")->itemText(0), "Herren");
    // The first row selected: its group shown, the group box locked.
    EXPECT_EQ(c<QComboBox>("Gruppe")->currentText(), "Herren");
    EXPECT_FALSE(aktiv("Gruppe"));
    EXPECT_TRUE(aktiv("Team_entfernen"));
    zeileKlicken(1);
    EXPECT_FALSE(aktiv("Team_entfernen")); // members: not removable
    EXPECT_EQ(c<QComboBox>("Gruppe")->currentText(), "Damen");
    EXPECT_EQ(liste()->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
    // Typing a name rebuilds the combined text in column 0 at once; the group in front of it
    // stays.
    tippen("TmName", "SC Zell");
    EXPECT_EQ(texte()[1], "Damen: SC Zell");

    // New teams: ids above the highest, a removed id is not given again; the group chosen right after.
    klicken("Team_neu");
    EXPECT_TRUE(aktiv("Gruppe"));
    // The highest loaded id is 5, so the first new team gets 6.
    EXPECT_EQ(zeile(3)[5], "6");
    // One small letter is enough to choose Herren, and the row takes over both the group's name
    // and its id 2.
    tippen("Gruppe", "h");
    tippen("TmName", "Neu");
    EXPECT_EQ(texte()[3], "Herren: Neu");
    EXPECT_EQ(zeile(3)[4], "2");
    klicken("Team_neu");
    EXPECT_EQ(zeile(4)[5], "7");
    EXPECT_EQ(zeile(4)[6], "Herren"); // the group of the row selected until then
    // Row 2 is Zell. Its removal moves the later rows up by one, so the next new team lands at
    // index 4 again, but with id 8, since 6 and 7 are taken.
    zeileKlicken(2);
    klicken("Team_entfernen"); // Zell, id 5, no members
    EXPECT_TRUE(aktiv("Gruppe"));
    klicken("Team_neu");
    EXPECT_EQ(zeile(4)[5], "8");
    EXPECT_EQ(zeile(4)[6], "Damen"); // Zell's group, chosen last
    tippen("TmName", "Dritte");
    // Index 3 is now the team with id 7, which still lacks the name a save asks for. Selecting it
    // also locks the group box again, because the group is open only right after adding or
    // removing.
    zeileKlicken(3);
    tippen("TmName", "Zweite");
    EXPECT_FALSE(aktiv("Gruppe"));

    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    // Loaded teams keep id and team number, new ones get 0; by team points every place becomes 0.
    EXPECT_EQ(gespeichert(),
              (QStringList{"1|1|SC Zell|0|11", "2|2|Alpin|0|12", "2|6|Neu|0|0", "2|7|Zweite|0|0", "1|8|Dritte|0|0"}));
}

TEST_F(Teamschirm, HoechstensZweiunddreissigJeGruppe)
{
    std::vector<QString> sql{"insert into gruppen values (1, 'Damen', 1, null)",
                             "insert into gruppen values (2, 'Herren', 2, null)"};
    // Teams 1 to 32 go to group 1 and 33 to 64 to group 2, which fills both exactly to the limit.
    for (int i = 1; i <= 64; ++i)
        sql.push_back(QString("insert into teams values (%1, %2, 'T%2', 0, 0)").arg(i <= 32 ? 1 : 2).arg(i));
    datei(sql);
    taste(Qt::Key_F2); // 32 in each of two groups pass
    EXPECT_EQ(meldungen(), QStringList());
    // The save that passed closed the screen, so it has to be opened again.
    f->menuepunkt("BearbeitenTeams");
    klicken("Team_neu"); // the 33rd of Herren, at the end of the list
    tippen("Gruppe", "H");
    tippen("TmName", "Neu");
    // The selection moves to a team of Damen, so the Herren in the message must come from the
    // overfull group and not from the selected row.
    zeileKlicken(0);
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(),
              QStringList{"Speichern nicht möglich|Pro Gruppe (Herren) können maximal 32 Teams erfasst werden"});
    EXPECT_EQ(gespeichert().size(), 64);

    // Without groups the box has no icon.
    std::vector<Teamzeile> ohne;
    // Direct call with 33 rows and a default context, that is, without groups. The reported row 32
    // counts from 0 and is the first one too many.
    for (int i = 1; i <= 33; ++i)
        ohne.push_back({QString("T%1").arg(i), 0, 0, "", 0, i, "", QString("T%1").arg(i), "", 0});
    const auto a = TeamsPruefen(ohne, Teamkontext{});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "Es können maximal 32 Teams erfasst werden");
    EXPECT_EQ(a->symbol, Meldungssymbol::Keins);
    EXPECT_EQ(a->zeile, 32);
}

TEST_F(Teamschirm, PruefungenDerZeilen)
{
    // Hides the fixture's zeile() within this test and builds a row from only what the checks look
    // at; id and team number are the same in every row.
    auto zeile = [](const QString& gruppe, const QString& name, const QString& wert = "") {
        return Teamzeile{Zeilentext(gruppe, name), 0, 0, wert, 0, 1, gruppe, name, "", 0};
    };
    // The first flag stands for a file with groups, the second for a list that shows the current
    // place.
    Teamkontext mit{true, false, 2, 2};
    Teamkontext platz{false, true, 2, 2};
    // Names are compared exactly, so A and a may stand side by side, and a name of blanks counts
    // as a name. With groups a name must be unique only within its group, and the two equal names
    // need not be neighbours. An empty place is refused, while 0 is a valid one.
    const struct {
        const char* fall;
        std::vector<Teamzeile> zeilen;
        Teamkontext k;
        const char* text;
    } faelle[] = {
        {"ohne Namen", {zeile("", "A"), zeile("", "")}, {}, "Bitte einen Namen für das 2. Team eingeben"},
        {"Blanks", {zeile("", "  ")}, {}, nullptr},
        {"ohne Platz", {zeile("", "A", "")}, platz, "Bitte den aktuellen Platz der Ranglist für das Team A eingeben"},
        {"Platz 0", {zeile("", "A", "0")}, platz, nullptr},
        {"eingefügter Platz",
         {zeile("", "A", "1x")},
         platz,
         "Der aktuelle Platz für das Team A muss eine ganze Zahl von 0 bis 99 sein"},
        {"zwei Gruppen", {zeile("Damen", "A"), zeile("Herren", "A")}, mit, nullptr},
        {"eine Gruppe",
         {zeile("Damen", "A"), zeile("Herren", "B"), zeile("Damen", "A")},
         mit,
         "Der Teamname A ist innerhalb der Gruppe Damen doppelt vorhanden"},
        {"ohne Gruppen", {zeile("", "A"), zeile("", "A")}, {}, "Der Teamname A ist doppelt vorhanden"},
        {"Groß/klein", {zeile("", "A"), zeile("", "a")}, {}, nullptr},
    };
    for (const auto& f : faelle) {
        const auto a = TeamsPruefen(f.zeilen, f.k);
        if (!f.text) {
            EXPECT_FALSE(a) << f.fall;
            continue;
        }
        ASSERT_TRUE(a) << f.fall;
        EXPECT_EQ(a->text, QString::fromUtf8(f.text)) << f.fall;
        EXPECT_EQ(a->titel, "Speichern nicht möglich");
    }
}

TEST_F(Teamschirm, AktuellerPlatzUndSortieren)
{
    // The value 2 switches column 3 from points to the current place. Tal starts with a null
    // place, which is filled in further down.
    datei({"update teambewerb set auslosungnach = 2", "insert into teams values (0, 1, 'Berg', 12, 0)",
           "insert into teams values (0, 2, 'Tal', null, 0)", "insert into teams values (0, 3, 'Alm', 3, 0)"});
    EXPECT_EQ(liste()->headerItem()->text(3), "akt.Platz");
    EXPECT_EQ(texte(), (QStringList{"Alm", "Berg", "Tal"}));
    EXPECT_EQ(zeile(1)[8], "12");
    EXPECT_EQ(text("aktplatz"), "3");
    zeileKlicken(2);
    // The digits arrive one by one: 7, then 1, and the 2 no longer fits. The next call replaces
    // the content instead of adding to it.
    tippen("aktplatz", "x7y12"); // letters dropped, a third digit refused
    EXPECT_EQ(text("aktplatz"), "71");
    tippen("aktplatz", "5");
    EXPECT_EQ(zeile(2)[8], "05");
    // Column 4 sorts by the sort text: 3, 5, 12 in place of the texts' own order.
    kopfKlicken(3);
    EXPECT_EQ(texte(), (QStringList{"Alm", "Tal", "Berg"}));
    kopfKlicken(0);
    EXPECT_EQ(texte(), (QStringList{"Alm", "Berg", "Tal"}));
    // A pasted place that is no whole number is refused; nothing written.
    zeileKlicken(0);
    // Pasting gets the minus sign into the box past the filter for typed characters, so the check
    // on saving has to catch it.
    einfuegen("aktplatz", "-1");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Der aktuelle Platz für das Team Alm muss eine ganze "
                                       "Zahl von 0 bis 99 sein"});
    tippen("aktplatz", "0");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    // In this mode the places are stored as typed, unlike with team points, where they all become
    // 0.
    EXPECT_EQ(gespeichert(), (QStringList{"0|1|Berg|12|0", "0|2|Tal|5|0", "0|3|Alm|0|0"}));
}

TEST_F(Teamschirm, FehlschlagendesSpeichernUndVerwerfenAendernNichts)
{
    // The trigger makes the insert of one particular name fail. It also hits a loaded team that
    // was renamed, because a save inserts the existing rows anew.
    datei({"insert into teams values (0, 1, 'Berg', 0, 4)",
           "create trigger sperre before insert on teams when new.teamname = 'Fehler' "
           "begin select raise(abort, 'gesperrt'); end"});
    const QStringList vorher = gespeichert();
    klicken("Team_neu");
    tippen("TmName", "Neu");
    zeileKlicken(0);
    tippen("TmName", "Fehler"); // the first row written, so a half-done rewrite would show
    // Ends the test if the helper fails fatally, since the rest relies on the screen still being
    // open.
    ASSERT_NO_FATAL_FAILURE(
        speichernAbgelehnt("Speichern nicht möglich|Die Teams konnten nicht gespeichert werden", "TeamTeams"));
    EXPECT_EQ(gespeichert(), vorher);
    zeileKlicken(0);
    tippen("TmName", "Anders");
    // Escape closes the screen and drops the edits, including those left over from the failed
    // save.
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(gespeichert(), vorher);
}

TEST_F(Teamschirm, StartnummernSperrenNurNeueTeams)
{
    // One member with a start number is enough to lock adding teams; renaming the loaded team
    // still works and keeps its team number 4.
    datei({"insert into teams values (0, 1, 'Berg', 0, 4)",
           "insert into teilnehmer (id_team, geschlecht, startnr) values (1, 'W', 41)"});
    EXPECT_FALSE(aktiv("Team_neu"));
    tippen("TmName", "Berg 2");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(gespeichert(), QStringList{"0|1|Berg 2|0|4"});
}
