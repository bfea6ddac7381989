/*
 * Checks how certificates are printed, from the text placeholders to the finished PDF. The Ausgabe
 * fixture creates a contest file, writes groups, finals and a layout into it, and hands
 * UrkundenAusgeben a fake ranking together with a fixed date. The fake logs each call, so a test
 * can see which groups were ranked and with which limit and order. The PDF is then read back as
 * page texts, word positions and pixels. anlegen() must run first, because the other helpers use
 * its connection and discipline code.
 */
#include "certificates/urkundenausgabe.h"

#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "certificates/urkundenlayout.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/meldungstexte.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace pp = pdfpruefung;

namespace {

constexpr double Toleranz = 3;
// Passed in as today's date, so the expected texts do not depend on the day of the run.
const QDate Heute(2026, 3, 7);

// `drittes` fills both the club and the member list, so one helper serves racers and teams. The
// key joins place, qualification time and name at fixed widths: place 5 with time 500 and name
// "Fa" gives "005000500Fa".
Ranglisteneintrag rang(int platz, const QString& name, const QString& drittes = {}, int qualiHundertstel = 0)
{
    Ranglisteneintrag e;
    e.platz = static_cast<short>(platz);
    e.name = name;
    e.verein = drittes;
    e.mitglieder = drittes;
    e.schluessel = QStringLiteral("%1%2%3")
                       .arg(platz, 3, 10, QLatin1Char('0'))
                       .arg(qualiHundertstel, 6, 10, QLatin1Char('0'))
                       .arg(name);
    return e;
}

// Mind the order: y comes before x, both here and in the stored line.
Urkundenzeile zeile(const QString& text, int y, int x = 300, const QString& ausrichtung = "links")
{
    return {text, "Arial, 12", ausrichtung, QString::number(y), QString::number(x)};
}

class Ausgabe : public ::testing::Test {
protected:
    void anlegen(bool team)
    {
        pfad = team ? TeamDateiAnlegen(ordner.path(), "Cup") : PSDateiAnlegen(ordner.path(), "Cup");
        v = Verbindung::oeffnen(pfad);
        z.BewerbVerbindung = v;
        z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
        z.Disziplincode = team ? DisziplincodeTeam : DisziplincodePS;
        z.Bewerbsverzeichnis = ordner.path();
        z.Bewerbsdateiname = "Cup";
        // Differs from Heute, so a mix-up of the two date placeholders shows.
        z.Veranstaltungsdatum = "14.02.2026";
    }
    // Groups 1 "Damen" (final decided) and 2 "Herren" (final open), sorted Herren first when `herrenZuerst`.
    void gruppen(bool team, bool herrenZuerst = false)
    {
        v->ausfuehren("insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', ?), (2, 'Herren', ?)",
                      {herrenZuerst ? 2 : 1, herrenZuerst ? 1 : 2});
        if (team) {
            v->ausfuehren("insert into teams (id_gruppe, id_team, teamname) values (1, 1, 'A'), (2, 2, 'B')");
        } else {
            v->ausfuehren("insert into teilnehmer (id_gruppe, nachname) values (1, 'A'), (2, 'B')");
        }
        // A winner other than 0 makes the final decided; 0 leaves it open, and then the group gets
        // no certificates.
        final(team, 1, 7);
        final(team, 2, 0);
    }
    void final(bool team, int gruppe, int sieger)
    {
        // The table name is put in as text because SQL cannot bind it. The values stay bound
        // parameters.
        v->ausfuehren(QStringLiteral("insert into %1 (id_gruppe, rundederletzten, umplatz, rennen, sieger) "
                                     "values (?, 2, 1, 1, ?)")
                          .arg(team ? "teamaufstellung" : "psheats"),
                      {gruppe, sieger});
    }
    void layout(const std::vector<Urkundenzeile>& zeilen, bool quer = false)
    {
        UrkundenlayoutSchreiben(*v, z.Disziplincode, {quer, zeilen, 0});
    }
    // The fake ranking: the group's entries as given (best first), turned round for "desc".
    Ranglistenrechnung rangliste()
    {
        return [this](Torvidazustand& zz, const Gruppeneintrag& g, int bisPlatz, const QString& sortierung) {
            // Logged as group, limit and order, for example "1:6:asc".
            aufrufe << QStringLiteral("%1:%2:%3").arg(g.id_gruppe).arg(bisPlatz).arg(sortierung);
            std::vector<Ranglisteneintrag> e;
            for (const Ranglisteneintrag& r : raenge[g.id_gruppe])
                if (r.platz <= bisPlatz)
                    e.push_back(r);
            if (sortierung == "desc")
                std::reverse(e.begin(), e.end());
            // Index 0 holds an empty entry and the ranking starts at index 1. The returned count
            // leaves that entry out.
            zz.Ranglistentabelle.assign(1, {});
            zz.Ranglistentabelle.insert(zz.Ranglistentabelle.end(), e.begin(), e.end());
            return static_cast<int>(e.size());
        };
    }
    QString ausgeben(const Urkundenauswahl& a) { return UrkundenAusgeben(z, a, rangliste(), Heute); }
    // The text of every page, lines joined by " / ", blanks squeezed.
    QStringList seiten(const QString& pdf)
    {
        QStringList l;
        // A form feed separates the pages in the extracted text.
        for (QString s : pp::Text(pdf).split('\f', Qt::SkipEmptyParts)) {
            QStringList zeilen;
            for (const QString& zl : s.split('\n', Qt::SkipEmptyParts))
                if (!zl.simplified().isEmpty())
                    zeilen << zl.simplified();
            l << zeilen.join(" / ");
        }
        return l;
    }
    QStringList meldungen() { return MeldungstexteAbholen(abfang); }

    // Declared first and so destroyed last: the folder is removed after z and v have let go of the
    // connection to the file inside it.
    QTemporaryDir ordner;
    QString pfad;
    std::shared_ptr<Verbindung> v;
    Torvidazustand z;
    Meldungsabfang abfang;
    std::map<int, std::vector<Ranglisteneintrag>> raenge;
    QStringList aufrufe;
};

} // namespace

TEST(Platzhalter, ErsetzenImText)
{
    // The group name itself contains a placeholder. It must come out unchanged, so inserted values
    // are not searched again.
    const Urkunde u{"12", "Berg Eva", "SC Au", "Damen <Platz>"};
    const auto ps = Platzhalterwerte(false, u, "14.02.2026", Heute);
    EXPECT_EQ(PlatzhalterErsetzen("<Platz>. Platz", ps), "12. Platz");
    EXPECT_EQ(PlatzhalterErsetzen("<Gruppe>/<Gruppe>", ps), "Damen <Platz>/Damen <Platz>");
    // Placeholders of the other contest type and unknown ones stay in the text as written.
    EXPECT_EQ(PlatzhalterErsetzen("<Vorname Name> (<Verein>) <Teamname> <x>", ps), "Berg Eva (SC Au) <Teamname> <x>");
    EXPECT_EQ(PlatzhalterErsetzen("<Disziplin> <Datum> <Veranstaltungsdatum>", ps),
              "Parallel-Slalom 07.03.2026 14.02.2026");
    const auto team = Platzhalterwerte(true, {"1", "Adler", "Ann Aal, Ben Bau", ""}, "", Heute);
    EXPECT_EQ(PlatzhalterErsetzen("<Teamname>: <Teilnehmer> <Vorname Name> <Disziplin>", team),
              "Adler: Ann Aal, Ben Bau <Vorname Name> Team-Bewerb");
    // The comma-separated member list is split into one name per line, without the commas.
    EXPECT_EQ(PlatzhalterErsetzen("<Teilnehmer einer pro Zeile>", team), "Ann Aal\r\nBen Bau");
}

TEST(Platzhalter, TeilnehmerZweizeilig)
{
    // With an odd number the first line takes the extra name: five become three and two. The comma
    // before the break stays.
    EXPECT_EQ(TeilnehmerZweizeilig("Ann Aal, Ben Bau, Cem Cor, Dan Dom"), "Ann Aal, Ben Bau,\r\nCem Cor, Dan Dom");
    EXPECT_EQ(TeilnehmerZweizeilig("Ann Aal, Ben Bau, Cem Cor, Dan Dom, Eva Ems"),
              "Ann Aal, Ben Bau, Cem Cor,\r\nDan Dom, Eva Ems");
    EXPECT_EQ(TeilnehmerZweizeilig("Ann Aal"), "Ann Aal");
    EXPECT_EQ(TeilnehmerZweizeilig(""), "");
}

TEST_F(Ausgabe, EingabenWerdenGeprueftBevorEineDateiEntsteht)
{
    anlegen(false);
    struct Fall {
        Urkundenauswahl a;
        QString meldung;
    };
    // The first two cases have more than one bad value, which fixes the order of the checks:
    // ranks, vertical, horizontal. An empty offset is not numeric either.
    const Fall faelle[] = {
        {{"abc", false, "x", "y"}, "Anzahl Ränge ist nicht numerisch"},
        {{"10", false, "x", "y"}, "Vertikaler Versatz ist nicht numerisch"},
        {{"10", false, "0", ""}, "Horizontaler Versatz ist nicht numerisch"},
    };
    for (const Fall& f : faelle) {
        EXPECT_TRUE(ausgeben(f.a).isEmpty());
        // Each case expects its own message alone, so fetching the messages must also clear them.
        EXPECT_EQ(meldungen(), QStringList{"KandarelP|" + f.meldung});
    }
    EXPECT_FALSE(QFile::exists(QDir(ordner.path()).filePath("Cup-Urkunde.pdf")));
    // The ranking is not even asked for when an input is wrong.
    EXPECT_TRUE(aufrufe.isEmpty());
}

TEST_F(Ausgabe, NachQualizeitNeuNummeriertUndAufPBeschnitten)
{
    anlegen(false);
    // With this setting, equal places are split by qualification time and the limit is applied
    // again after renumbering.
    z.Auslosungnach = 2;
    gruppen(false);
    layout({zeile("<Platz>. <Vorname Name>", 300)});
    // Four fifth places with four different qualification times.
    raenge[1] = {rang(1, "Eins", "", 100), rang(2, "Zwei", "", 100), rang(3, "Drei", "", 100), rang(4, "Vier", "", 100),
                 rang(5, "Fa", "", 500),   rang(5, "Fb", "", 600),   rang(5, "Fc", "", 700),   rang(5, "Fd", "", 800)};
    // Must not appear on any page, since the final of group 2 is open.
    raenge[2] = {rang(1, "Nie")};

    const QString asc = ausgeben({"6", true, "0", "0"});
    ASSERT_FALSE(asc.isEmpty());
    EXPECT_EQ(aufrufe, QStringList{"1:6:asc"}); // the open final of group 2 is not ranked
    // The four fifth places become 5, 6, 7 and 8 by their times, and the limit of 6 keeps Fa and
    // Fb. The first four have equal times but different places, so they keep their numbers.
    EXPECT_EQ(seiten(asc), (QStringList{"1. Eins", "2. Zwei", "3. Drei", "4. Vier", "5. Fa", "6. Fb"}));

    // The ranking now arrives worst first, yet the numbers must still be counted from the best.
    EXPECT_EQ(seiten(ausgeben({"6", false, "0", "0"})),
              (QStringList{"6. Fb", "5. Fa", "4. Vier", "3. Drei", "2. Zwei", "1. Eins"}));
    EXPECT_EQ(seiten(ausgeben({"10", true, "0", "0"})).size(), 8);

    // Equal place and time share the place.
    raenge[1] = {rang(1, "A", "", 100), rang(2, "B", "", 200), rang(2, "C", "", 200), rang(2, "D", "", 300)};
    // B and C agree in place and time and share 2. D is slower and gets 4, its position in the
    // list.
    EXPECT_EQ(seiten(ausgeben({"6", true, "0", "0"})), (QStringList{"1. A", "2. B", "2. C", "4. D"}));
    EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(Ausgabe, AndereAuslosungNimmtAlleGeteiltenPlaetze)
{
    anlegen(false);
    // With this setting shared places stay as they are: a limit of 2 prints three certificates for
    // Damen, two of them for place 2.
    z.Auslosungnach = 1;
    gruppen(false, true);
    // A tie in a one-run final counts as decided.
    v->ausfuehren("update psheats set sieger = 999 where id_gruppe = 2");
    layout({zeile("<Platz> <Vorname Name> <Verein> <Gruppe> <Teamname>", 300)});
    raenge[1] = {rang(1, "Berg Eva", "SC Au"), rang(2, "Moos Ida"), rang(2, "Tal Ute", "SV Ried")};
    raenge[2] = {rang(1, "Hofer Max", "WSV")};
    const QString pdf = ausgeben({"2", true, "0", "0"});
    // Herren sort first.
    EXPECT_EQ(seiten(pdf), (QStringList{"1 Hofer Max WSV Herren <Teamname>", "1 Berg Eva SC Au Damen <Teamname>",
                                        "2 Moos Ida Damen <Teamname>", "2 Tal Ute SV Ried Damen <Teamname>"}));
}

TEST_F(Ausgabe, TeamOhneGruppenMitMitgliederlisten)
{
    anlegen(true);
    v->ausfuehren("insert into teams (id_gruppe, id_team, teamname) values (0, 1, 'Adler')");
    // Group 0 stands for a contest without groups. Its name is empty, so the layout line prints
    // "[]".
    final(true, 0, 1);
    layout({zeile("<Platz>. <Teamname> [<Gruppe>] <Disziplin> <Datum> <Veranstaltungsdatum>", 200),
            zeile("<Teilnehmer einer pro Zeile>", 400), zeile("<Teilnehmer zweizeilig>", 1000, 1050, "zentr."),
            zeile("<Vorname Name>", 1500)});
    const QString mitglieder = "Ann Aal, Ben Bau, Cem Cor, Dan Dom";
    // A limit of 3 takes both third places, which makes four certificates, and leaves out place 5.
    raenge[0] = {rang(1, "Adler", mitglieder), rang(2, "Bären", mitglieder), rang(3, "Dachse", mitglieder),
                 rang(3, "Elche", mitglieder), rang(5, "Füchse", mitglieder)};
    const QString pdf = ausgeben({"3", true, "0", "0"});
    const QStringList s = seiten(pdf);
    // Stops the test before s[3] is read from a shorter list.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], "1. Adler [] Team-Bewerb 07.03.2026 14.02.2026 / Ann Aal / Ben Bau / Cem Cor / Dan Dom / "
                    "Ann Aal, Ben Bau, / Cem Cor, Dan Dom / <Vorname Name>");
    EXPECT_TRUE(s[3].startsWith("3. Elche"));
    EXPECT_EQ(aufrufe, QStringList{"0:3:asc"});
}

TEST_F(Ausgabe, VersatzVerschiebtNurTexteQuerformatUndLeereFaelle)
{
    anlegen(false);
    gruppen(false);
    QImage bild(20, 20, QImage::Format_RGB32);
    bild.fill(Qt::black);
    // The layout line "<Gruppe>.bmp" becomes this file name for the group Damen.
    ASSERT_TRUE(bild.save(QDir(ordner.path()).filePath("Damen.bmp"), "BMP"));
    layout({zeile("Text", 500, 400), {"<Gruppe>.bmp", "Bild 200x200", "links", "1000", "400"}}, true);
    raenge[1] = {rang(1, "A")};

    // The vertical offset of 50 moves the text from 500 to 550, the horizontal one of -20 from 400
    // to 380. Ten ranks are asked for, but one entry gives one page.
    const QString pdf = ausgeben({"10", false, "50", "-20"});
    ASSERT_EQ(pp::Seitenzahl(pdf), 1);
    EXPECT_TRUE(pp::Seitenformate(pdf).at(0).quer());
    const pp::Wort w = pp::Finden(pdf, 1, "Text");
    EXPECT_NEAR(w.oben, 550, Toleranz);
    EXPECT_NEAR(w.links, 380, Toleranz);
    const QImage seite = pp::SeitenBild(pdf, 1);
    // The image must still cover 400 to 600 across and 1000 to 1200 down. The area checked lies 5
    // inside each edge; had the image moved with the text, about 70 percent of it would be dark.
    EXPECT_GT(pp::DunkelAnteil(seite, 405, 1005, 595, 1195), 0.95);
    EXPECT_TRUE(meldungen().isEmpty());

    // No places: one empty page.
    const QString leer = ausgeben({"0", false, "0", "0"});
    EXPECT_EQ(pp::Seitenzahl(leer), 1);
    EXPECT_TRUE(pp::Text(leer).simplified().isEmpty());
}
