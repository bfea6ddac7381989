/*
 * Tests the import of racers from a Kandarel race file without a screen. The fixture holds two
 * databases, the competition file `v` as target and the race file `imp` as source, and fills the
 * source with runs whose times give a different order by sum than by best run. A test changes one
 * side, builds a selection, runs the import and compares its result text with the rows stored. The
 * last tests open the source by its path instead, to see what is refused and that reading leaves
 * the file as it was.
 */
#include "app/bewerbsschema.h"
#include "import/kandarelimport.h"
#include "tests/hilfe/schreibschutz.h"
#include "tests/import/importhilfe.h"

#include <QDir>
#include <QFile>

namespace {

// `imp` belongs to this class and the folder to its base, so the source is closed before the
// folder is removed.
class Kandarelimporttest : public Importtest {
protected:
    void SetUp() override
    {
        ps();
        imp = Verbindung::oeffnen(KandarelDateiAnlegen(dir.filePath("rennen.mdb")));
        // Gives each racer points that tell him apart: racer 3 has 30, racer 4 has 40.
        imp->ausfuehren("update tblTeilnehmer set pktesl = id * 10");
        // The sums are 91.35 for racer 1, 50 for racer 3 and 80 for racer 4. Racer 2 has a run
        // with result code 3. By sum the order is 3, 4, 1; by best run it is 4 (40.00), 2 (44.00),
        // 1 (45.10), 3 (50.00).
        lauf(1, 45.10);
        lauf(1, 46.25);
        lauf(2, 44.00);
        lauf(2, 46.00, 3);
        lauf(3, 50.00);
        lauf(4, 40.00);
        lauf(4, 40.00);
        // With 30.00 racer 1 would lead by best run if this one were counted.
        lauf(1, 30.00, 0, 4); // another discipline
    }
    void lauf(int teilnehmer, double sekunden, int ergcode = 0, int disziplin = KandarelDtypSlalom)
    {
        // Both runs of a racer get the same `durchgang` 1, so the import cannot rely on that
        // column to tell them apart.
        imp->ausfuehren("insert into tblZeit (teilnehmer, disziplin, durchgang, ergcode, netto) values (?, ?, 1, ?, ?)",
                        {teilnehmer, disziplin, ergcode, KandarelNetto(sekunden)});
    }
    // The default of 32 is more than the four racers, so it takes all who qualify. The discipline
    // is looked up in the source, as the import needs its entry and not only its type.
    Kandarelimport auswahl(int anzahl = 32)
    {
        Kandarelimport a;
        a.anzahl = anzahl;
        for (const Kandareldisziplin& d : KandarelDisziplinen(*imp))
            if (d.dtyp == KandarelDtypSlalom)
                a.disziplin = d;
        return a;
    }
    QStringList teilnehmer()
    {
        // In SQL a null operand makes the whole joined text null, so a missing start number is
        // spelled out.
        return spalte("select nachname || '|' || code || '|' || qualizeit || '|' || punkte || '|' || "
                      "ifnull(startnr_import, 'null') || '|' || id_gruppe from teilnehmer order by id_teilnehmer");
    }

    std::shared_ptr<Verbindung> imp;
};

TEST_F(Kandarelimporttest, SummeAllerLaeufeOhneErgebniscodeDieSchnellstenZuerst)
{
    ASSERT_EQ(auswahl().disziplin.kuerzel, QStringLiteral("sl"));
    const Importergebnis e = KandarelTeilnehmerUebernehmen(*v, *imp, auswahl(2));
    EXPECT_TRUE(e.fertig);
    EXPECT_EQ(e.text, QStringLiteral("2 Teilnehmer übernommen"));
    // Racer 1 with 91.35 falls to the limit of 2. The start numbers are those of the source, and
    // the group is 0 because none was chosen.
    EXPECT_EQ(teilnehmer(), (QStringList{"Läufer3|C3|50.0|30.0|3|0", "Läufer4|C4|80.0|40.0|4|0"}));

    // Frees the start numbers 3 and 4, which the second import would otherwise find taken.
    v->ausfuehren("delete from teilnehmer");
    KandarelTeilnehmerUebernehmen(*v, *imp, auswahl());
    // Läufer2 has a result code in one run and is passed over.
    EXPECT_EQ(spalte("select nachname || ':' || qualizeit from teilnehmer order by id_teilnehmer"),
              (QStringList{"Läufer3:50.0", "Läufer4:80.0", "Läufer1:91.35"}));
}

// With this type the best run counts instead of the sum. Racer 2 is therefore in with his 44.00,
// although his other run has a result code.
TEST_F(Kandarelimporttest, BesterLaufSvidUndGruppe)
{
    imp->ausfuehren("update tblBewerb set typ = 6");
    // Racer 2 is stored with 777 instead of C2, while racer 4, for whom no `svid` is set here,
    // keeps C4.
    imp->ausfuehren("update tblTeilnehmer set svid = 777 where id = 2");
    v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (3, 'Herren', 1)");
    Kandarelimport a = auswahl(2);
    a.mitGruppen = true;
    a.gruppe = LeereGruppen(*v).at(0);
    const Importergebnis e = KandarelTeilnehmerUebernehmen(*v, *imp, a);
    EXPECT_EQ(e.text, QStringLiteral("2 Teilnehmer für die Gruppe Herren übernommen"));
    EXPECT_EQ(teilnehmer(), (QStringList{"Läufer4|C4|40.0|40.0|4|3", "Läufer2|777|44.0|20.0|2|3"}));
    // The only group has participants now, so none is left to offer.
    EXPECT_TRUE(LeereGruppen(*v).empty());
}

// The apostrophe would end a text literal if the name were put into the query unescaped.
TEST_F(Kandarelimporttest, AuswahlNachKlasseMitHochkommaUndLeereAuswahl)
{
    imp->ausfuehren("insert into tblKlasse (id, klname, gruppe, sortpos) values (1, 'U''12', 1, 1), (2, 'U14', 1, 2)");
    EXPECT_EQ(KandarelNamen(*imp, Kandarelauswahl::Klasse), (QStringList{"U'12", "U14"}));
    Kandarelimport a = auswahl();
    a.auswahl = Kandarelauswahl::Klasse;
    a.name = "U'12";
    // Racers 1, 3 and 4. Racer 2 drops out through his result code, not through his class.
    EXPECT_EQ(KandarelTeilnehmerUebernehmen(*v, *imp, a).importiert, 3);
    a.name = "U14";
    const Importergebnis leer = KandarelTeilnehmerUebernehmen(*v, *imp, a);
    EXPECT_FALSE(leer.fertig);
    EXPECT_EQ(leer.text, QStringLiteral("Keine Teilnehmer für diese Auswahl gefunden"));
}

// Racers are stored in the order 3, 4, 1, so the clash over number 1 comes only with the last of
// them. The count of 1 shows that the two before him were taken back.
TEST_F(Kandarelimporttest, EineVergebeneStartnummerLaesstDieDateiUnveraendert)
{
    v->ausfuehren("insert into teilnehmer (id_teilnehmer, nachname, startnr_import) values (1, 'DA', 1)");
    const Importergebnis e = KandarelTeilnehmerUebernehmen(*v, *imp, auswahl());
    EXPECT_FALSE(e.fertig);
    EXPECT_TRUE(e.text.startsWith("Der Teilnehmer Läufer1 Max kann nicht importiert werden"));
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 1);
}

TEST_F(Kandarelimporttest, JetUndEigeneDateienWerdenAbgewiesen)
{
    const QString jet = JetDateiAnlegen(dir.filePath("alt.mdb"));
    const QByteArray vorher = DateiInhalt(jet);
    QString meldung;
    EXPECT_FALSE(KandareldateiOeffnen(jet, meldung));
    EXPECT_EQ(meldung, QStringLiteral("Die Datei 'alt' ist eine Jet-Datenbank und kann von KandarelP nicht geöffnet "
                                      "werden"));
    // Compared byte by byte: the refused file was not converted or touched.
    EXPECT_EQ(DateiInhalt(jet), vorher);
    // The program's own competition file can be opened as a database but is no race file, so it
    // gets a different message.
    EXPECT_FALSE(KandareldateiOeffnen(v->pfad(), meldung));
    EXPECT_EQ(meldung, QStringLiteral("Die Datei 'PS' ist keine Kandarel-Bewerbsdatei"));
    EXPECT_TRUE(KandareldateiOeffnen(imp->pfad(), meldung));
}

TEST_F(Kandarelimporttest, SchreibgeschuetzteQuelleWirdGelesenUndNichtBeschrieben)
{
    // File and folder as on a CD: neither can be written, by root neither.
    const QString cd = dir.filePath("cd");
    ASSERT_TRUE(QDir().mkpath(cd));
    const QString quelle = cd + "/rennen.mdb";
    ASSERT_TRUE(QFile::copy(imp->pfad(), quelle));
    const QByteArray vorher = DateiInhalt(quelle);
    {
        // Both guards last to the end of the block, so opening and reading happen while they hold.
        Unveraenderlich datei(quelle), ordner(cd);
        // Setting this attribute needs special rights and a file system that supports it, so the
        // test is skipped where that fails.
        if (!datei.gesetzt() || !ordner.gesetzt())
            GTEST_SKIP() << "chattr +i hier nicht möglich";
        QString meldung;
        auto nurLesen = KandareldateiOeffnen(quelle, meldung);
        ASSERT_TRUE(nurLesen) << meldung.toStdString();
        EXPECT_EQ(meldung, QString());
        const Importergebnis e = KandarelTeilnehmerUebernehmen(*v, *nurLesen, auswahl(2));
        EXPECT_EQ(e.text, QStringLiteral("2 Teilnehmer übernommen"));
    }
    EXPECT_EQ(anzahl("select count(*) from teilnehmer"), 2);
    EXPECT_EQ(DateiInhalt(quelle), vorher);
    // No journal or other side file was left beside the source.
    EXPECT_EQ(QDir(cd).entryList(QDir::Files), QStringList{"rennen.mdb"});
}

// The other program was killed in the middle of a change: its journal lies beside the file, and the
// file holds pages of the change. The import reads the racers as last committed and leaves file and
// journal as they are.
TEST_F(Kandarelimporttest, QuelleEinesAbgebrochenenProgrammsWirdWieGespeichertGelesen)
{
    const QString ordner = dir.filePath("abgebrochen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString quelle = ordner + "/rennen.mdb";
    ASSERT_TRUE(QFile::copy(imp->pfad(), quelle));
    // The state before the change, to prove below that the aborted program really wrote into the
    // file.
    const QString gespeichert = Pruefsummen(ordner).at("rennen.mdb");
    Abbruch abbruch;
    // Each of these changes would show in the result: other names, no runs, and so nobody to take
    // over.
    abbruch.abgebrochen = [](Verbindung& k) {
        k.ausfuehren("update tblTeilnehmer set nachname = 'Verloren'");
        k.ausfuehren("delete from tblZeit");
        k.ausfuehren("create table ballast (b)");
        k.ausfuehren("insert into ballast values (randomblob(?))", {400000});
    };
    ASSERT_TRUE(AbgebrochenAendern(quelle, abbruch));
    const auto vorher = Pruefsummen(ordner);
    ASSERT_EQ(vorher.count("rennen.mdb-journal"), 1u);
    ASSERT_NE(vorher.at("rennen.mdb"), gespeichert); // the change reached the file

    QString meldung;
    auto abgebrochen = KandareldateiOeffnen(quelle, meldung);
    ASSERT_TRUE(abgebrochen) << meldung.toStdString();
    const Importergebnis e = KandarelTeilnehmerUebernehmen(*v, *abgebrochen, auswahl(2));
    EXPECT_EQ(e.text, QStringLiteral("2 Teilnehmer übernommen"));
    // The same two rows as from the untouched source.
    EXPECT_EQ(teilnehmer(), (QStringList{"Läufer3|C3|50.0|30.0|3|0", "Läufer4|C4|80.0|40.0|4|0"}));
    // Closed first, so that the comparison also covers what closing does to the files.
    abgebrochen.reset();
    // Compares names and checksums of the whole folder, so a vanished journal or an added file
    // would fail as well.
    EXPECT_EQ(Pruefsummen(ordner), vorher);
}

} // namespace
