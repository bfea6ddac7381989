/*
 * Drives the team member editor through the keyboard and checks what the screen shows and what
 * reaches the database. The fixture builds a Team file with groups and teams; a test adds its rows
 * by SQL, calls starten with the draw and start-number settings, picks a team by its first letter,
 * then edits and saves. A refused save keeps the members on screen with a message, while an
 * accepted one writes them and returns to the team choice. Rows have to be in the file before
 * starten opens the editor.
 */
#include "participants/teamteammitgliedermaske.h"
#include "platform/maskeneingabefeld.h"
#include "platform/twips.h"
#include "tests/participants/teilnehmermaskentest.h"

#include <QLabel>

namespace {

class TeamTeammitgliederTest : public Teilnehmermaskentest {
protected:
    void SetUp() override
    {
        Teilnehmermaskentest::SetUp();
        dateiAnlegen(QStringLiteral("Team"));
        // Herren has the lower id but the higher sort value, and the teams are not inserted
        // alphabetically, so the expected choice list has to come from sorting. Team 4 has group
        // 0, which matches no group: it is listed without a prefix, ahead of the others.
        sql("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Herren', 2), (2, 'Damen', 1);"
            "insert into teams (id_team, id_gruppe, teamname) values (1, 2, 'Falken'), (2, 2, 'Adler'), "
            "(3, 1, 'Bären'), (4, 0, 'Zebras');");
    }
    // Members of team 2 ("Damen: Adler").
    void mitglieder(int anzahl)
    {
        // Odd numbers are men, even ones women, and points fall as the number rises: of 3 members
        // M1 is a man with 99, M2 a woman with 98, M3 a man with 97. The sorted order M2, M3, M1
        // thus differs from the insertion order.
        for (int i = 1; i <= anzahl; ++i)
            sql(QStringLiteral("insert into teilnehmer (id_team, nachname, vorname, geschlecht, jahrgang, punkte) "
                               "values (2, 'M%1', 'V', '%2', 1990, %3);")
                    .arg(i)
                    .arg(i % 2 ? "M" : "W")
                    .arg(100 - i));
    }
    // Adds a row with F3 and types its fields, without saving. The points come last and the field
    // is then left, because leaving it is what formats the text.
    void neuesMitglied(const char* nachname, const char* vorname, const char* jahrgang, const char* geschlecht,
                       const char* punkte)
    {
        taste(Qt::Key_F3);
        tippen("nachname", QString::fromUtf8(nachname));
        tippen("vorname", QString::fromUtf8(vorname));
        tippen("Jahrgang", QString::fromUtf8(jahrgang));
        tippen("Geschlecht", QString::fromUtf8(geschlecht));
        tippen("punkte", QString::fromUtf8(punkte));
        verlassen();
    }
};

} // namespace

TEST_F(TeamTeammitgliederTest, TeamwahlLadenSpeichernUndZurueckZurWahl)
{
    mitglieder(3);
    starten(1, 1);
    EXPECT_EQ(f->titel(), "Teammitglieder bearbeiten");
    EXPECT_EQ(box("Team")->eintraege(),
              (QStringList{"-- bitte wählen --", "Zebras", "Damen: Adler", "Damen: Falken", "Herren: Bären"}));
    EXPECT_FALSE(feld("nachname")->isVisible());
    EXPECT_EQ(c<QPushButton>("TeamTeammitglieder_verwerfen")->text(), "Schließen (Esc)");

    // The letter selects the first entry beginning with it, Damen: Adler, which is team 2. The
    // choice then stays locked until the screen returns to it.
    tippen("Team", "d");
    EXPECT_FALSE(box("Team")->isEnabled());
    EXPECT_EQ(spalte("Nachname"), (QStringList{"M2", "M3", "M1"})) << "women first, then by points";
    EXPECT_EQ(spalte("Punkte"), (QStringList{"98,00", "97,00", "99,00"}));
    EXPECT_EQ(maske()->aktiveZeile(), "1T");
    EXPECT_EQ(feld("nachname")->text(), "M2");
    EXPECT_TRUE(c("Teilnehmer_neu")->isEnabled());
    EXPECT_EQ(c<QPushButton>("Teilnehmer_neu")->text(), "neues Teammitglied (F3)");
    EXPECT_FALSE(f->aktiveMaske()->findChild<QWidget*>("Teilnehmer_Anzahl"));

    // With Auslosungnach 1 a member needs points, so the empty text makes the save below fail, and
    // the count of 3 shows that nothing was written.
    neuesMitglied("o'brien", "sean", "1989", "m", "");
    EXPECT_EQ(zelle("4T", "Name"), "O'BRIEN Sean");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"Bitte die Punkte von O'BRIEN Sean eingeben"});
    EXPECT_TRUE(feld("punkte")->hasFocus());
    EXPECT_EQ(zaehlen("select count(*) from teilnehmer"), 3);

    tippen("punkte", "12,5");
    verlassen();
    EXPECT_EQ(feld("punkte")->text(), "12,50");
    EXPECT_EQ(mitF2Speichern(), QStringList{});
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamTeammitglieder") << "back at the team choice";
    EXPECT_EQ(box("Team")->currentIndex(), 0);
    EXPECT_TRUE(box("Team")->isEnabled());
    const Zeile z = db().lesen("select * from teilnehmer where vorname = 'Sean'").erste();
    EXPECT_EQ(z["nachname"].alsText(), "O'BRIEN");
    EXPECT_EQ(z["id_team"].alsInt(), 2);
    EXPECT_DOUBLE_EQ(z["punkte"].alsDouble(), 12.5);

    // Read back from the file, O'Brien with 12.5 points stands first among the men, after the only
    // woman.
    tippen("Team", "d");
    EXPECT_EQ(spalte("Name"), (QStringList{"M2 V", "O'BRIEN Sean", "M3 V", "M1 V"}));
    // Escape goes back from the members to the team choice; without it F2 would save the team
    // instead of closing.
    taste(Qt::Key_Escape);
    taste(Qt::Key_F2);
    EXPECT_EQ(f->zustand().AktiveMaske, "") << "F2 at the team choice closes";
}

TEST_F(TeamTeammitgliederTest, AnderesTeamUndPunkteOhneWert)
{
    sql("insert into teilnehmer (id_team, nachname, vorname, geschlecht, jahrgang, punkte) values "
        "(3, 'Berger', 'Tom', 'M', 1988, 30);");
    // Auslosungnach 2 is what lets the empty points through; 999.99 is stored in their place.
    starten(2, 1);
    tippen("Team", "z");
    neuesMitglied("berger", "Tom", "1988", "m", "");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"BERGER Tom ist bereits im Team Bären erfasst"});
    EXPECT_TRUE(feld("nachname")->hasFocus());

    // Name and year together identify a person across teams, whatever the case of the letters:
    // berger Tom of 1988 is refused, the same name with 1989 is accepted.
    tippen("Jahrgang", "1989");
    EXPECT_EQ(mitF2Speichern(), QStringList{});
    EXPECT_DOUBLE_EQ(db().wert("select punkte from teilnehmer where id_team = 4").alsDouble(), 999.99)
        << "without points under seeding by placing";
}

TEST_F(TeamTeammitgliederTest, MitgliedergrenzeJeSchema)
{
    // The member limit follows the start-number setting: 6 for 1 and 3, 8 for 2, 5 and 7, 4 for 4.
    // The list height is 250 twips for each place plus 250, so 6 places give 1750, and the button
    // position is that height plus 4470: 1750 + 4470 = 6220.
    const struct {
        int schema;
        int mitglieder;
        bool neu;
        int listenhoehe;
        int knoepfe;
    } faelle[] = {{1, 5, true, 1750, 6220},  {1, 6, false, 1750, 6220}, {3, 6, false, 1750, 6220},
                  {2, 7, true, 2250, 6720},  {5, 8, false, 2250, 6720}, {4, 3, true, 1250, 5720},
                  {4, 4, false, 1250, 5720}, {7, 7, true, 2250, 6720}};
    for (const auto& fall : faelle) {
        // The members of the round before are still in the file and would count towards the limit.
        sql("delete from teilnehmer");
        mitglieder(fall.mitglieder);
        starten(1, fall.schema);
        EXPECT_EQ(liste()->geometry().height(), Twips(fall.listenhoehe)) << fall.schema;
        EXPECT_EQ(c("Teilnehmer_neu")->geometry().top(), Twips(fall.knoepfe)) << fall.schema;
        EXPECT_EQ(c("TeamTeammitglieder_speichern")->geometry().top(), Twips(fall.knoepfe + 900)) << fall.schema;
        tippen("Team", "d");
        EXPECT_EQ(c("Teilnehmer_neu")->isEnabled(), fall.neu) << fall.schema << " " << fall.mitglieder;
        // The cases that get here are one short of the limit, so a single F3 fills the team; F4
        // removes the new row and frees the place.
        if (fall.neu) {
            taste(Qt::Key_F3);
            EXPECT_FALSE(c("Teilnehmer_neu")->isEnabled()) << fall.schema << ": the last member fills the team";
            taste(Qt::Key_F4);
            EXPECT_TRUE(c("Teilnehmer_neu")->isEnabled()) << fall.schema;
        }
    }
}

TEST_F(TeamTeammitgliederTest, Schema6NummerImTeam)
{
    mitglieder(2);
    sql("update teilnehmer set nr_im_team = 3 where nachname = 'M1'; update teilnehmer set nr_im_team = 1 where nachname = 'M2'");
    starten(1, 6);
    EXPECT_EQ(c<QLabel>("Label003")->text(), "Nr im Team");
    EXPECT_EQ(liste()->headerItem()->text(4), "Nr");
    EXPECT_EQ(liste()->columnWidth(0), Twips(3950));
    EXPECT_FALSE(liste()->isColumnHidden(4));
    tippen("Team", "d");
    EXPECT_TRUE(feld("Startnr")->isVisible());
    EXPECT_TRUE(feld("Startnr")->isEnabled());
    EXPECT_EQ(c<Textfeld>("Startnr")->laengengrenze(), 1);
    EXPECT_EQ(spalte("Nachname"), (QStringList{"M2", "M1"})) << "by number within the team";
    EXPECT_EQ(spalte("Startnummer"), (QStringList{"1", "3"}));

    neuesMitglied("neu", "Nina", "1995", "w", "5");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"Bitte eine Nummer innerhalb des Teams für NEU Nina eingeben"});
    EXPECT_TRUE(feld("Startnr")->hasFocus());
    // The field takes one character, so typing 37 leaves 3, the number M1 already holds.
    tippen("Startnr", "37");
    EXPECT_EQ(feld("Startnr")->text(), "3");
    EXPECT_EQ(mitF2Speichern(), QStringList{"Die Nummer 3 ist doppelt vorhanden"});
    tippen("Startnr", "2");
    EXPECT_EQ(mitF2Speichern(), QStringList{});
    EXPECT_EQ(zaehlen("select nr_im_team from teilnehmer where nachname = 'NEU'"), 2);
    EXPECT_TRUE(db().wert("select startnr from teilnehmer where nachname = 'NEU'").istNull());
}

TEST_F(TeamTeammitgliederTest, StartnummernVorhandenSperrenNichtDasHinzufuegen)
{
    mitglieder(2);
    // The ids in this fresh table are 1 and 2, so M1 gets start number 11 and M2 gets 12. Berger
    // is inserted after the update and keeps 30, a number held outside the edited team.
    sql("update teilnehmer set startnr = id_teilnehmer + 10;"
        "insert into teilnehmer (id_team, nachname, vorname, geschlecht, jahrgang, punkte, startnr) "
        "values (3, 'Berger', 'Tom', 'M', 1988, 30, 30);");
    starten(1, 2);
    EXPECT_EQ(liste()->headerItem()->text(4), "St-Nr");
    EXPECT_EQ(c<QLabel>("Label003")->text(), "Start-Nr");
    tippen("Team", "d");
    EXPECT_EQ(spalte("Startnummer"), (QStringList{"12", "11"}));
    EXPECT_TRUE(c("Teilnehmer_neu")->isEnabled());
    EXPECT_FALSE(c("Teilnehmer_entfernen")->isEnabled());
    neuesMitglied("neu", "Nina", "1995", "w", "5");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungstexte(), QStringList{"Bitte eine Startnummer für NEU Nina eingeben"});
    tippen("Startnr", "30");
    EXPECT_EQ(mitF2Speichern(), QStringList{"Die Startnummer 30 ist bereits vergeben"}) << "held in another team";
    // 11 belongs to M1 in the same list, so it is reported as a duplicate among the rows, not as
    // taken elsewhere.
    tippen("Startnr", "11");
    EXPECT_EQ(mitF2Speichern(), QStringList{"Die Startnummer 11 ist doppelt vorhanden"});
    tippen("Startnr", "13");
    EXPECT_EQ(mitF2Speichern(), QStringList{});
    EXPECT_EQ(zaehlen("select startnr from teilnehmer where nachname = 'NEU'"), 13);
}

TEST_F(TeamTeammitgliederTest, TrefferOhnePunkteZaehlt1000)
{
    // 9999.99 marks a list entry without points; taking it over puts 1000,00 into the field.
    sql("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte) "
        "values ('NAM', '', 'Moser', 'Eva', 'W', 1991, 'SC Garmisch', null, 9999.99);");
    starten(1, 1);
    tippen("Team", "z");
    EXPECT_FALSE(treffer()->isVisible()) << "an empty team: no active row";
    taste(Qt::Key_F3);
    EXPECT_TRUE(treffer()->isVisible());
    EXPECT_EQ(c<QLabel>("Label011")->text(), "Punkte- / Namenliste");
    EXPECT_EQ(box("Verband")->eintraege(), QStringList{"- ? -"});
    zeileKlicken(0, treffer());
    EXPECT_EQ(feld("punkte")->text(), "1000,00");
    EXPECT_EQ(box("Verband")->currentIndex(), 0);
    EXPECT_EQ(zelle("1T", "Name"), "MOSER Eva");
}
