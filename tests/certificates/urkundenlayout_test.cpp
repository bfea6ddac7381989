/*
 * Checks how a certificate layout travels between its text form, the XtblUrkunde table and the
 * checks made on its rows. The first tests cover the conversions for fonts, alignment codes,
 * numbers and picture sizes; the fixture tests then write and read layouts in a fresh competition
 * file. Saving replaces the rows of one discipline as a whole and numbers them from 1, while id 0
 * is kept for the landscape mark. The last test reads what another file offers for copying.
 */
#include "certificates/urkundenlayout.h"

#include "app/bewerbsschema.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Urkundenzeile text(const QString& t, const QString& v = "100", const QString& h = "200")
{
    return {t, "Arial, 10", "links", v, h};
}

// The size stands in the font field: a row counts as a picture when that field starts with "Bild",
// not because of its file name.
Urkundenzeile bild(const QString& name, const QString& mass = "Bild 600x400")
{
    return {name, mass, "zentr.", "100", "1050"};
}

// Gives each test its own parallel slalom file in a temporary folder, which also serves as the
// picture folder for the row checks.
class Layoutdatei : public ::testing::Test {
protected:
    void SetUp() override { v = Verbindung::oeffnen(PSDateiAnlegen(ordner.path())); }
    // id | text | font | align | vpos | hpos of one discipline
    QStringList gespeichert(int disziplin)
    {
        QStringList l;
        // Sorted by id because the tests compare the whole list, and the ids are to mirror the
        // list order at saving.
        for (const Zeile& z : v->lesen("select * from XtblUrkunde where Disziplin = ? order by id", {disziplin}))
            l << QStringList{z["id"].alsText(),      z["TxText"].alsText(), z["TxFont"].alsText(),
                             z["TxAlign"].alsText(), z["TxVpos"].alsText(), z["TxHpos"].alsText()}
                     .join('|');
        return l;
    }
    // Declared before the connection, so it is destroyed after it: the connection is released
    // first, then the folder is removed.
    QTemporaryDir ordner;
    std::shared_ptr<Verbindung> v;
};

} // namespace

TEST(Urkundenzeile, SchriftLesenUndSchreiben)
{
    struct Fall {
        QString text;
        QString name;
        bool fett, kursiv;
        double groesse;
        QString zurueck; // as the designer writes it again
    };
    // The comma both separates the parts and marks decimals: "Arial, 10,5" must give size 10.5,
    // not size 5 or a name with a 10 in it. A missing size becomes 10, and writing always puts a
    // space after the separators, so "Arial,10" comes back as "Arial, 10".
    const Fall faelle[] = {
        {"Arial, fett, kursiv, 12", "Arial", true, true, 12, "Arial, fett, kursiv, 12"},
        {"Arial, kursiv, 12", "Arial", false, true, 12, "Arial, kursiv, 12"},
        {"Arial, 10", "Arial", false, false, 10, "Arial, 10"},
        {"Times New Roman, kursiv, 10", "Times New Roman", false, true, 10, "Times New Roman, kursiv, 10"},
        {"Arial, 10,5", "Arial", false, false, 10.5, "Arial, 10,5"},
        {"Arial,10", "Arial", false, false, 10, "Arial, 10"},
        {"Arial", "Arial", false, false, 10, "Arial, 10"}, // written elsewhere: no size
    };
    for (const Fall& f : faelle) {
        const Schriftangabe s = SchriftLesen(f.text);
        EXPECT_EQ(s.name, f.name) << f.text.toStdString();
        EXPECT_EQ(s.fett, f.fett) << f.text.toStdString();
        EXPECT_EQ(s.kursiv, f.kursiv) << f.text.toStdString();
        EXPECT_DOUBLE_EQ(s.groesse, f.groesse) << f.text.toStdString();
        EXPECT_EQ(SchriftText(s), f.zurueck);
    }
}

TEST(Urkundenzeile, CodesZahlenUndBildmasse)
{
    // The stored codes are not in the order of the designer's choice list, where centred is entry
    // 1 and right is entry 2. Any code other than 0 and 2 reads as right, and any unknown word is
    // stored as 1.
    EXPECT_EQ(AusrichtungWort(0), "links");
    EXPECT_EQ(AusrichtungWort(2), "zentr.");
    EXPECT_EQ(AusrichtungWort(1), "rechts");
    EXPECT_EQ(AusrichtungWort(5), "rechts");
    EXPECT_EQ(AusrichtungCode("links"), 0);
    EXPECT_EQ(AusrichtungCode("zentr."), 2);
    EXPECT_EQ(AusrichtungCode("rechts"), 1);
    EXPECT_EQ(AusrichtungCode("irgendwas"), 1);

    // Numbers are padded to five digits behind the sign, so that comparing texts follows the
    // value: 00080 comes before 00150. Longer numbers and non-numbers pass unchanged. Fractions
    // are rounded with halves going to the even neighbour: 12,5 gives 12, but 13,5 gives 14.
    const std::pair<QString, QString> sortiert[] = {{"150", "00150"}, {"-5", "-00005"}, {"123456", "123456"},
                                                    {"abc", "abc"},   {"", ""},         {"12,5", "00012"},
                                                    {"13,5", "00014"}};
    for (const auto& [ein, aus] : sortiert)
        EXPECT_EQ(Sortiertext(ein), aus) << ein.toStdString();

    // Halves go to the even neighbour, unlike std::round, which would give 895 and -3.
    EXPECT_EQ(GeradeRunden(894.5), 894);
    EXPECT_EQ(GeradeRunden(1205.5), 1206);
    EXPECT_EQ(GeradeRunden(-2.5), -2);
    // The whole text must be a number: a trailing letter or an empty text gives no value, while
    // outer blanks are ignored and both comma and point serve as decimal mark.
    EXPECT_FALSE(NumerischLesen("1x"));
    EXPECT_FALSE(NumerischLesen(""));
    EXPECT_DOUBLE_EQ(*NumerischLesen(" 10,5 "), 10.5);
    EXPECT_DOUBLE_EQ(*NumerischLesen("10.5"), 10.5);

    EXPECT_EQ(BildmassLesen("Bild 600x400").breite, "600");
    EXPECT_EQ(BildmassLesen("Bild 600x400").hoehe, "400");
    // The split is at the first x and the rest stays text. Bad sizes therefore survive reading and
    // can be reported later by the row check.
    EXPECT_EQ(BildmassLesen("Bild 5x0x1").hoehe, "0x1");
    EXPECT_TRUE(IstBildzeile("Bild 1x1"));
    EXPECT_FALSE(IstBildzeile("bild 1x1"));
}

TEST_F(Layoutdatei, OhneTabelleKeinLayout)
{
    // The new file has no XtblUrkunde yet; reading must answer with an empty layout and not with a
    // database error.
    const Urkundenlayout l = UrkundenlayoutLesen(*v, DisziplincodePS);
    EXPECT_FALSE(l.querformat);
    EXPECT_TRUE(l.zeilen.empty());
    EXPECT_EQ(l.letzteId, 0);
}

TEST_F(Layoutdatei, SpeichernLegtDieTabelleAnUndNummeriertInListenfolge)
{
    Urkundenlayout l;
    l.querformat = true;
    // The apostrophe must reach the table unharmed, and the blanks around the second text are
    // dropped on saving. The positions are out of order on purpose: ids follow the list, not the
    // height.
    l.zeilen = {text("Sieger's Urkunde", "300", "50"), text("  <Platz>.  ", "1200"), bild("logo.jpg")};
    UrkundenlayoutSchreiben(*v, DisziplincodePS, l);
    // Has to come after the save, which creates the table. Discipline 11 is the team layout that
    // the later empty save must leave alone.
    v->ausfuehren("insert into XtblUrkunde values (11, 1, 'Team', 'Arial, 10', 0, 0, 0)");

    EXPECT_EQ(gespeichert(DisziplincodePS),
              (QStringList{"0|Querformat||0|0|0", "1|Sieger's Urkunde|Arial, 10|0|300|50",
                           "2|<Platz>.|Arial, 10|0|1200|200", "3|logo.jpg|Bild 600x400|2|100|1050"}));

    const Urkundenlayout gelesen = UrkundenlayoutLesen(*v, DisziplincodePS);
    EXPECT_TRUE(gelesen.querformat);
    EXPECT_EQ(gelesen.letzteId, 3);
    ASSERT_EQ(gelesen.zeilen.size(), 3u);
    EXPECT_EQ(gelesen.zeilen[0].text, "Sieger's Urkunde");
    EXPECT_EQ(gelesen.zeilen[1].text, "<Platz>.");
    EXPECT_EQ(gelesen.zeilen[2].ausrichtung, "zentr.");

    // A save without rows and without landscape empties this kind only.
    UrkundenlayoutSchreiben(*v, DisziplincodePS, {});
    EXPECT_TRUE(gespeichert(DisziplincodePS).isEmpty());
    EXPECT_EQ(gespeichert(DisziplincodeTeam).size(), 1);
}

TEST_F(Layoutdatei, EinFehlschlagBeimSpeichernLaesstDasAlteLayoutStehen)
{
    UrkundenlayoutSchreiben(*v, DisziplincodePS, {false, {text("alt")}, 0});
    // The trigger fails on the second new row, when the old rows and the first insert have already
    // been dealt with. In SQLite raise(abort) undoes only the failing statement, so the old layout
    // survives only if the writer rolls back its whole transaction.
    v->ausfuehren("create trigger sperre before insert on XtblUrkunde when new.TxText = 'kaputt' "
                  "begin select raise(abort, 'gesperrt'); end");
    EXPECT_THROW(UrkundenlayoutSchreiben(*v, DisziplincodePS, {true, {text("neu"), text("kaputt")}, 0}),
                 Datenbankfehler);
    EXPECT_EQ(gespeichert(DisziplincodePS), QStringList{"1|alt|Arial, 10|0|100|200"});
}

TEST_F(Layoutdatei, EinLayoutNurMitQuerformatIstLeerUndQuer)
{
    v->ausfuehren(XtblUrkundeErzeugenSql());
    // Only id 0 marks landscape; its text does not matter. The row is neither listed nor counted,
    // so letzteId stays 0.
    v->ausfuehren("insert into XtblUrkunde values (12, 0, 'irgendwas', '', 0, 0, 0)");
    const Urkundenlayout l = UrkundenlayoutLesen(*v, DisziplincodePS);
    EXPECT_TRUE(l.querformat);
    EXPECT_TRUE(l.zeilen.empty());
    EXPECT_EQ(l.letzteId, 0);
}

TEST_F(Layoutdatei, PruefungDerZeilen)
{
    const QDir d(ordner.path());
    // Empty files are enough, since the check looks at name, ending and existence, not at the
    // content. The capital ending of logo.JPEG shows that case does not matter.
    for (const char* name : {"logo.JPEG", "bild.png", "ohnepunkt", "alt.wmf"}) {
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder with a picture ending must count as missing, and a picture that does exist in a
    // subfolder must still be refused because of its path.
    QDir().mkpath(d.filePath("ordner.bmp"));
    QDir().mkpath(d.filePath("unter"));
    QFile(d.filePath("unter/x.bmp")).open(QIODevice::WriteOnly);

    struct Fall {
        Urkundenzeile zeile;
        QString meldung; // empty: passes
    };
    // Positions may be fractional or negative but must fit a signed 16-bit number. The text of 151
    // characters is one over the limit.
    const Fall faelle[] = {
        {text("a", "1,5", "-20"), ""},
        {text("a", "abc"), "Vertikale Position von 'a' ist nicht numerisch"},
        {text("a", ""), "Vertikale Position von 'a' ist nicht numerisch"},
        {text("a", "10", "x"), "Horizontale Position von 'a' ist nicht numerisch"},
        {text("a", "40000"), "Vertikale Position von 'a' liegt nicht zwischen -32768 und 32767"},
        {text(QString(151, 'x')), "Text von '" + QString(151, 'x') + "' ist länger als 150 Zeichen"},
        {bild("logo.JPEG"), ""},
        {bild("alt.wmf"), ""},
        {bild("fehlt.jpg"), "Bild 'fehlt.jpg' nicht vorhanden!"},
        {bild("ordner.bmp"), "Bild 'ordner.bmp' nicht vorhanden!"},
        {bild("bild.png"), "Nur folgende Bild-Dateitypen zugelassen: BMP, JPG, ICO, WMF oder EMF"},
        {bild("ohnepunkt"), "Nur folgende Bild-Dateitypen zugelassen: BMP, JPG, ICO, WMF oder EMF"},
        {bild("logo.JPEG", "Bild ax400"), "Bild Breite von 'logo.JPEG' ist nicht numerisch"},
        {bild("logo.JPEG", "Bild 600x"), "Bild Höhe von 'logo.JPEG' ist nicht numerisch"},
        // A picture is a file of the competition folder, never one elsewhere.
        {bild("unter/x.bmp"), "Bild 'unter/x.bmp' muss eine Datei im Ordner der Bewerbsdatei sein, ohne Ordnerangabe!"},
        {bild("../x.bmp"), "Bild '../x.bmp' muss eine Datei im Ordner der Bewerbsdatei sein, ohne Ordnerangabe!"},
        {bild("..\\x.bmp"), "Bild '..\\x.bmp' muss eine Datei im Ordner der Bewerbsdatei sein, ohne Ordnerangabe!"},
        {bild("/etc/x.bmp"), "Bild '/etc/x.bmp' muss eine Datei im Ordner der Bewerbsdatei sein, ohne Ordnerangabe!"},
    };
    for (const Fall& f : faelle) {
        const auto m = UrkundenlayoutPruefen({f.zeile}, ordner.path());
        // A passing row gives no message at all, which value_or turns into the empty text used in
        // the table.
        EXPECT_EQ(m.value_or(QString()), f.meldung) << f.zeile.text.toStdString();
    }
    // The first failing row speaks; the rows after it are not looked at.
    EXPECT_EQ(UrkundenlayoutPruefen({text("gut"), text("b", "x"), text("c", "y")}, ordner.path()).value_or(""),
              "Vertikale Position von 'b' ist nicht numerisch");
}

TEST_F(Layoutdatei, KopierquellenBeiderProgramme)
{
    Kopierquelle eigene = KopierquelleLesen(*v);
    EXPECT_TRUE(eigene.eigeneDatei);
    EXPECT_FALSE(eigene.hatUrkunden);
    UrkundenlayoutSchreiben(*v, DisziplincodePS, {false, {text("x")}, 0});
    // The result is a snapshot, so it is read again after the save. Only the parallel slalom has
    // rows now, hence psZeile without teamZeile.
    eigene = KopierquelleLesen(*v);
    EXPECT_TRUE(eigene.hatUrkunden);
    EXPECT_TRUE(eigene.psZeile);
    EXPECT_FALSE(eigene.teamZeile);

    const QString kpfad = KandarelDateiAnlegen(QDir(ordner.path()).filePath("kandarel.mdb"));
    auto k = Verbindung::oeffnen(kpfad);
    k->ausfuehren(XtblUrkundeErzeugenSql());
    k->ausfuehren("insert into XtblUrkunde values (3, 1, 'Slalom', 'Arial, 10', 0, 0, 0)");
    k->ausfuehren("insert into XtblUrkunde values (4, 1, 'RTL', 'Arial, 10', 0, 0, 0)");
    // Switching a discipline off does not take it out of the list: both entries come back, and
    // only the aktiv flag of 4 is false.
    k->ausfuehren("update tblDisziplin set aktiv = 0 where dtyp = 4");
    const Kopierquelle fremd = KopierquelleLesen(*k);
    EXPECT_FALSE(fremd.eigeneDatei);
    ASSERT_EQ(fremd.disziplinen.size(), 2u);
    for (const KandarelDisziplin& d : fremd.disziplinen)
        EXPECT_EQ(d.aktiv, d.dtyp == 3) << d.dname.toStdString();
}
