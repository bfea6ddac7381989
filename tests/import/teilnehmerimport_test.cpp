/*
 * Imports entrants from CSV lines and checks the report, the stored entrants and the groups and
 * teams created on the way. A line with bad data is normally refused with a reason while the
 * others go on; a start number used twice, or a run that stores nobody, undoes the whole run, new
 * groups and teams included. The Teilnehmerimportart decides which columns exist, so the pairing
 * and the import must be given the same one. The last test carries imported start numbers on into
 * the draw.
 */
#include "bracket/psauslosung.h"
#include "import/teilnehmerimport.h"
#include "tests/bracket/baumhilfe.h"
#include "tests/import/importhilfe.h"

namespace {

// The values stand in the order team, auslosungnach, startnummernvergabe, the same order in which
// TeilnehmerZiele takes them.
const Teilnehmerimportart OhnePunkte{false, 4, 1}; // random draw: points may stay unpaired

class Teilnehmerimport : public Importtest {
protected:
    // Pairing and import share one art; with two different ones the import could need a column
    // that the pairing has no row for.
    Importergebnis importieren(const QStringList& zeilen, Teilnehmerimportart art = {})
    {
        return TeilnehmerImportieren(
            *v, art, zuordnung(zeilen, TeilnehmerZiele(art.team, art.auslosungnach, art.startnummernvergabe)), zeilen);
    }
    // Order by id_teilnehmer makes the rows comparable in a fixed order. Tests that care about a
    // few columns pass a shorter list.
    QStringList teilnehmer(const QString& spalten = "id_gruppe, nachname, vorname, geschlecht, jahrgang, verein, "
                                                    "verband, code, punkte, qualizeit, startnr_import")
    {
        return zeilenText("select " + spalten + " from teilnehmer order by id_teilnehmer");
    }
};

// Of the six lines counted, three are stored, one is already present (Berg, Eva again, although in
// another group) and two are refused. The blank last line is not in the six but still yields its
// two reasons. Zorn shows that checking goes on after the first fault: sex and year are both
// reported. "Herren" is no valid sex here, unlike in the name list, while "männlich" is.
TEST_F(Teilnehmerimport, ParallelslalomMitGruppenNamenregelUndBericht)
{
    ps();
    // Id 4 and sort 7 differ on purpose: the new group's 5 and 8 then show that each is counted on
    // from its own maximum.
    v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (4, 'Damen', 7)");
    const Importergebnis e = importieren(csv({
        "Gruppe;Name;Jg;Sex;Verein;Punkte;Stnr",
        "damen;Berg, Eva;1990;w;\"SC Alpe\";12,50;7",
        "Herren;\"Huber\nAnton\";1988;männlich;;;8",
        "Herren;O'Neill;1989;m;;---;9",
        "Herren;Zorn, Udo;1899;Herren;;;10",
        "Herren;Leer;1990;m;;5;",
        "Herren;Berg, Eva;1990;W;;;11",
        ";;;;;;",
    }));
    EXPECT_TRUE(e.fertig);
    EXPECT_EQ(e.titel, QStringLiteral("Importieren Teilnehmer aus EXCEL-(CSV)-Datei"));
    EXPECT_EQ(e.text, QStringLiteral("3 von 6 Teilnehmer importiert! (1 Teilnehmer bereits vorhanden)\r\n")
                          + QString(62, u'_')
                          + "\r\n\r\nZorn Udo nicht importiert, da ungültiges Geschlecht\r\n"
                            "Zorn Udo nicht importiert, da ungültiger Jahrgang\r\n"
                            "Leer Leer nicht importiert, da keine Startnummer vorhanden\r\n"
                            "  nicht importiert, da ungültiges Geschlecht\r\n"
                            "  nicht importiert, da Jahrgang fehlt\r\n");
    // "damen" finds the group Damen; Herren is created after the highest group and sort.
    EXPECT_EQ(spalte("select gruppenname || ':' || id_gruppe || ':' || sort from gruppen order by sort"),
              (QStringList{"Damen:4:7", "Herren:5:8"}));
    // The quotes around the club stay in the value, those around the name do not. Empty points and
    // "---" both become 9999.99 in this kind of draw.
    EXPECT_EQ(teilnehmer(), (QStringList{
                                "4|BERG|Eva|W|1990|\"SC Alpe\"|null|null|12.5|0|7",
                                "5|HUBER|Anton|M|1988|null|null|null|9999.99|0|8",
                                "5|O'NEILL|O'Neill|M|1989|null|null|null|9999.99|0|9",
                            }));
}

TEST_F(Teilnehmerimport, SeedingWerteJeAuslosung)
{
    ps();
    // The 2 makes the time the seeding value, so Zeit takes the place of Punkte and the result
    // goes to qualizeit.
    Teilnehmerimportart zeit{false, 2, 1};
    // 1:02,35 is 60 + 2.35 = 62.35 seconds. "nas" and "Dis" count as valid and store 599.99, but
    // an empty field or another word refuses the line, which leaves three of five.
    const Importergebnis e = importieren(csv({"Name;Jg;Sex;Zeit", "A, a;1990;m;1:02,35", "B, b;1990;m;nas",
                                              "C, c;1990;m;Dis", "D, d;1990;m;", "E, e;1990;m;schnell"}),
                                         zeit);
    EXPECT_EQ(e.text.section(u'\r', 0, 0), QStringLiteral("3 von 5 Teilnehmer importiert!"));
    EXPECT_TRUE(e.text.contains("D d nicht importiert, da ungültige Zeitangabe"));
    EXPECT_EQ(teilnehmer("punkte, qualizeit"), (QStringList{"0|62.35", "0|599.99", "0|599.99"}));

    // The same names are used again below; left in the table, they would count as already present.
    v->ausfuehren("delete from teilnehmer");
    importieren(csv({"Name;Jg;Sex;x", "A, a;1990;m;"}), {false, 3, 1}); // Setzliste unpaired: refused
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 0);
    // Setzliste is not paired automatically, so the test does it by hand. nummer counts from 1 and
    // the rows from 0, hence the minus one.
    Spaltenzuordnung s = zuordnung(csv({"Name;Jg;Sex;Setz"}), TeilnehmerZiele(false, 3, 1));
    s.zeilen.at(static_cast<size_t>(s.nummer(Ziel::Setzliste) - 1)).excel = "Setz";
    TeilnehmerImportieren(*v, {false, 3, 1}, s, csv({"Name;Jg;Sex;Setz", "A, a;1990;m;", "B, b;1990;m;3"}));
    // An empty seeding field becomes 999, which places the entrant behind the one seeded 3.
    EXPECT_EQ(teilnehmer("punkte"), (QStringList{"999", "3"}));

    v->ausfuehren("delete from teilnehmer");
    // With auslosungnach 4 missing points become 0, not the 9999.99 of the first test.
    importieren(csv({"Name;Jg;Sex;Punkte", "A, a;1990;m;", "B, b;1990;m;---"}), {false, 4, 1});
    EXPECT_EQ(teilnehmer("punkte"), (QStringList{"0", "0"}));
}

// The limit of 32 refuses only the surplus line; the 32 entrants before it stay stored.
TEST_F(Teilnehmerimport, DieVolleGruppeNimmtDen33NichtUndSagtEs)
{
    ps();
    QStringList zeilen{"Gruppe;Name;Jg;Sex"};
    // The running number keeps the names distinct, as a repeated name would be counted as present
    // and never reach the limit.
    for (int i = 1; i <= 33; ++i)
        zeilen << QStringLiteral("G;Läufer%1, X;1990;m").arg(i);
    const Importergebnis e = importieren(csv(zeilen), OhnePunkte);
    EXPECT_TRUE(e.text.startsWith("32 von 33 Teilnehmer importiert!"));
    EXPECT_TRUE(e.text.contains("Läufer33 X nicht importiert, da die Gruppe bereits 32 Teilnehmer hat"));
}

// The third line repeats start number 1. Unlike a refused line this ends the run, and A, B and the
// group Neu, all written before it, must be gone again.
TEST_F(Teilnehmerimport, EineVergebeneStartnummerMittenInDerDateiAendertNichts)
{
    ps();
    const Importergebnis e = importieren(csv({"Gruppe;Name;Jg;Sex;Stnr", "Neu;A, a;1990;m;1", "Neu;B, b;1990;m;2",
                                              "Neu;C, c;1990;m;1", "Neu;D, d;1990;m;4"}),
                                         OhnePunkte);
    EXPECT_FALSE(e.fertig);
    EXPECT_EQ(e.text, QStringLiteral("Der Teilnehmer C c kann nicht importiert werden (fehlerhafter Satz in der "
                                     "Import-Datei)\r\nImport abgebrochen, es wurde kein Teilnehmer importiert!"));
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 0);
    EXPECT_EQ(anzahl("select count(*) from gruppen"), 0);
}

TEST_F(Teilnehmerimport, GruppeIstPflichtSobaldEsGruppenGibt)
{
    ps();
    const QStringList datei = csv({"Name;Jg;Sex", "A, a;1990;m"});
    EXPECT_TRUE(importieren(datei, OhnePunkte).fertig);
    // Without any group and without a group column the entrant is stored under group 0.
    EXPECT_EQ(teilnehmer("id_gruppe"), QStringList{"0"});
    // From the first group on, the missing column stops the import. A, a is already stored, yet
    // the message is about the pairing, so that check comes before the lines are looked at.
    v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'G', 1)");
    EXPECT_EQ(importieren(datei, OhnePunkte).text,
              QStringLiteral("Der KandarelP-Spalte 'Gruppe' ist noch keine Excel-Spalte zugeordnet"));
}

TEST_F(Teilnehmerimport, TeamsWerdenAngelegtUndPlaetzeGeprueft)
{
    team();
    v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'A', 1), (2, 'B', 2)");
    // This team lies in group B, so the same name in group A must not find it: teams are looked up
    // by group and name.
    v->ausfuehren("insert into teams (id_gruppe, id_team, teamname, aktplatz) values (2, 5, 'Rot', 4)");
    // These parameters add the rows Teamplatz and Platz im Team to the pairing; with 1 and 1 a
    // team contest has neither.
    Teilnehmerimportart art{true, 2, 6};
    // Both place columns are paired by hand with the headings Platz and Pos, again with nummer
    // counting from 1.
    Spaltenzuordnung z = zuordnung(csv({"Gruppe;Team;Name;Jg;Sex;Punkte;Platz;Pos;Stnr"}), TeilnehmerZiele(true, 2, 6));
    z.zeilen.at(static_cast<size_t>(z.nummer(Ziel::Teamplatz) - 1)).excel = "Platz";
    z.zeilen.at(static_cast<size_t>(z.nummer(Ziel::PlatzImTeam) - 1)).excel = "Pos";
    // The first line creates team 6 with place 2, and the following lines are measured against it:
    // B brings place 3, C wants position 1, which A holds. G passes because its place 4 equals the
    // one stored for team 5. The empty Stnr refuses nobody here.
    const Importergebnis e = TeilnehmerImportieren(*v, art, z,
                                                   csv({
                                                       "Gruppe;Team;Name;Jg;Sex;Punkte;Platz;Pos;Stnr",
                                                       "a;rot;A, a;1990;m;9999,99;2;1;",
                                                       "A;Rot;B, b;1990;w;12,5;3;2;",
                                                       "A;Rot;C, c;1990;w;;2;1;",
                                                       "A;Rot;D, d;1990;w;;2;10;",
                                                       "A;Rot;E, e;1990;w;;2;x;",
                                                       "A;;F, f;1990;w;;2;3;",
                                                       "B;Rot;G, g;1990;w;;4;1;",
                                                       "B;Blau;H, h;1990;w;;;1;",
                                                   }));
    EXPECT_TRUE(e.fertig);
    EXPECT_EQ(e.titel, QStringLiteral("Import EXCEL-(CSV)-Datei"));
    EXPECT_EQ(e.text, QStringLiteral("3 von 8 Teilnehmer importiert!\r\n") + QString(62, u'_')
                          + "\r\n\r\nB b nicht importiert, da bei den Teilnehmern unterschiedliche Platzierung für "
                            "das Team angegeben\r\n"
                            "C c nicht importiert, da der 1. Platz im Team bereits vergeben ist\r\n"
                            "D d nicht importiert, da der Platz im Team größer als 9 ist\r\n"
                            "E e nicht importiert, da der Platz im Team keine ganze Zahl ist\r\n"
                            "F f nicht importiert, da kein Team vorhanden\r\n");
    // "rot" in group A is a new team there; Rot of group B is found; Blau takes 999 as its place.
    EXPECT_EQ(spalte("select id_gruppe || ':' || id_team || ':' || teamname || ':' || aktplatz from teams "
                     "order by id_team"),
              (QStringList{"2:5:Rot:4", "1:6:rot:2", "2:7:Blau:999"}));
    // The entrants keep group 0, because in a team contest the group belongs to the team row.
    // Points of 9999,99 and empty points both end as 1000.
    EXPECT_EQ(teilnehmer("id_team, nachname, punkte, qualizeit, nr_im_team, id_gruppe"),
              (QStringList{"6|A|1000|0|1|0", "5|G|1000|0|1|0", "7|H|1000|0|1|0"}));
}

// In a team contest a start number that is no number ends the whole run, whereas a single contest
// refuses just the line. A, a and the new team X are undone with it.
TEST_F(Teilnehmerimport, TeamStartnummerDieKeineZahlIstBrichtAb)
{
    team();
    const Importergebnis e =
        importieren(csv({"Team;Name;Jg;Sex;Punkte;Stnr", "X;A, a;1990;m;5;1", "X;B, b;1990;m;5;zwei"}), {true, 1, 1});
    EXPECT_FALSE(e.fertig);
    EXPECT_TRUE(e.text.startsWith("Der Teilnehmer B b kann nicht importiert werden"));
    // Counts cannot be negative, so a sum of 0 proves each table empty.
    EXPECT_EQ(anzahl("select count(*) from teilnehmer") + anzahl("select count(*) from teams"), 0);
}

} // namespace

namespace {

// Both ends of the range, 1 and 32767, are accepted and their neighbours 0 and 32768 refused. The
// "x" gets a reason of its own, since it is no number at all.
TEST_F(Teilnehmerimport, StartnummernSindGanzeZahlenVonEinsBis32767)
{
    ps();
    const Importergebnis e =
        importieren(csv({"Name;Jg;Sex;Stnr", "A, a;1990;m;1", "B, b;1990;m;32767", "C, c;1990;m;0", "D, d;1990;m;-3",
                         "E, e;1990;m;32768", "F, f;1990;m;2147483647", "G, g;1990;m;x"}),
                    OhnePunkte);
    const QString grund = QStringLiteral(" nicht importiert, da die Startnummer nicht zwischen 1 und 32767 liegt\r\n");
    EXPECT_EQ(e.text, QStringLiteral("2 von 7 Teilnehmer importiert!\r\n") + QString(62, u'_') + "\r\n\r\nC c" + grund
                          + "D d" + grund + "E e" + grund + "F f" + grund
                          + "G g nicht importiert, da ungültige Angabe der Startnummer\r\n");
    EXPECT_EQ(teilnehmer("startnr_import"), (QStringList{"1", "32767"}));

    // A team member likewise; the line's new team and group are rolled back with the run that stores nobody.
    v.reset();
    team();
    const Importergebnis t =
        importieren(csv({"Gruppe;Team;Name;Jg;Sex;Punkte;Stnr", "Neu;X;A, a;1990;m;5;0"}), {true, 1, 1});
    EXPECT_FALSE(t.fertig);
    EXPECT_TRUE(t.text.contains("A a nicht importiert, da die Startnummer nicht zwischen 1 und 32767 liegt"));
    EXPECT_EQ(anzahl("select count(*) from teilnehmer") + anzahl("select count(*) from teams")
                  + anzahl("select count(*) from gruppen"),
              0);
}

// A place with decimals is rounded, not refused: 2,5 becomes 3 and 4.0 becomes 4. The second Rot
// line shows that the rounded value is what counts when members are compared; otherwise 2,5
// against the stored 3 would be a conflict.
TEST_F(Teilnehmerimport, TeamplatzMitKommaGiltAlsGanzeZahl)
{
    team();
    Spaltenzuordnung z = zuordnung(csv({"Team;Name;Jg;Sex;Punkte;Platz"}), TeilnehmerZiele(true, 2, 1));
    z.zeilen.at(static_cast<size_t>(z.nummer(Ziel::Teamplatz) - 1)).excel = "Platz";
    const Importergebnis e =
        TeilnehmerImportieren(*v, {true, 2, 1}, z,
                              csv({"Team;Name;Jg;Sex;Punkte;Platz", "Rot;A, a;1990;m;;2,5", "Rot;B, b;1990;m;;2,5",
                                   "Blau;C, c;1990;w;;4.0", "Gelb;D, d;1990;w;;zwei"}));
    EXPECT_EQ(e.text, QStringLiteral("3 von 4 Teilnehmer importiert!\r\n") + QString(62, u'_')
                          + "\r\n\r\nD d nicht importiert, da die Team-Platzierung keine ganze Zahl ist\r\n");
    EXPECT_EQ(spalte("select teamname || ':' || aktplatz from teams order by id_team"),
              (QStringList{"Rot:3", "Blau:4"}));
}

// Fifty groups exist, "Neu" becomes the 51st and "Noch eine" would be the 52nd. Lines naming a
// known group still pass at the limit: "g7" finds G7, and "NEU" finds the group created earlier in
// the same run.
TEST_F(Teilnehmerimport, Die52GruppeWirdNichtAngelegt)
{
    ps();
    for (int g = 1; g <= 50; ++g)
        v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (?, ?, ?)",
                      {g, QStringLiteral("G%1").arg(g), g});
    const Importergebnis e = importieren(
        csv({"Gruppe;Name;Jg;Sex", "Neu;A, a;1990;m", "Noch eine;B, b;1990;m", "g7;C, c;1990;m", "NEU;D, d;1990;m"}),
        OhnePunkte);
    EXPECT_EQ(e.text, QStringLiteral("3 von 4 Teilnehmer importiert!\r\n") + QString(62, u'_')
                          + "\r\n\r\nB b nicht importiert, da die Gruppe Noch eine nicht angelegt werden kann "
                            "(höchstens 51 Gruppen)\r\n");
    EXPECT_EQ(anzahl("select count(*) from gruppen"), 51);
    EXPECT_EQ(teilnehmer("id_gruppe"), (QStringList{"51", "7", "51"}));
}

// One line is already present and the other is refused, so nobody is stored. The group Neu would
// otherwise remain without entrants; the run therefore counts as failed and changes nothing.
TEST_F(Teilnehmerimport, EinLaufOhneGespeichertenTeilnehmerAendertNichts)
{
    ps();
    v->ausfuehren("insert into teilnehmer (id_teilnehmer, nachname, vorname, jahrgang) values (1, 'MÜLLER', 'Jürgen', "
                  "1990)");
    // Present already (names compared without case, umlauts included), or refused.
    const Importergebnis e =
        importieren(csv({"Gruppe;Name;Jg;Sex", "Neu;müller, JÜRGEN;1990;m", "Neu;X, y;1990;q"}), OhnePunkte);
    EXPECT_FALSE(e.fertig);
    EXPECT_EQ(e.text, QStringLiteral("0 von 2 Teilnehmer importiert! (1 Teilnehmer bereits vorhanden)\r\n"
                                     "Es wurde nichts gespeichert, die Bewerbsdatei bleibt unverändert.\r\n")
                          + QString(62, u'_') + "\r\n\r\nX y nicht importiert, da ungültiges Geschlecht\r\n");
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 1);
    EXPECT_EQ(anzahl("select count(*) from gruppen"), 0);
}

} // namespace

namespace {

// Numbers kept from another program's file may be of any size; the draw counts on from the highest
// only within 1 .. 32767.
TEST(StartnummernNachImport, DieAuslosungZaehltNichtUeber32767Hinaus)
{
    // 32766 leaves exactly one number, which the second entrant gets. 32767 leaves none, and at
    // 2147483647, the largest 32-bit int, adding one would overflow.
    for (const int hoechste : {32766, 32767, 2147483647}) {
        Testbewerb b(false);
        const int g = b.gruppe("A", 1);
        b.teilnehmer({.gruppe = g, .punkte = 1, .startnr_import = hoechste});
        // This entrant brings no number, so the draw has to go on counting for it.
        const int ohne = b.teilnehmer({.gruppe = g, .punkte = 2});
        const std::optional<QString> fehler = PSStartnummernVergeben(b.z, true);
        if (hoechste == 32766) {
            EXPECT_EQ(fehler, std::nullopt);
            EXPECT_EQ(b.startnr(ohne), 32767);
        } else {
            // ASSERT, not EXPECT: the next line dereferences the optional, which must not be empty
            // there.
            ASSERT_TRUE(fehler) << hoechste;
            EXPECT_TRUE(fehler->endsWith("Startnummern gehen aber nur bis 32767")) << fehler->toStdString();
            // A failed draw leaves no start number behind, not even for the entrant who brought
            // one.
            EXPECT_EQ(b.v().wert("select count(*) from teilnehmer where startnr is not null").alsInt(), 0);
        }
    }
}

} // namespace
