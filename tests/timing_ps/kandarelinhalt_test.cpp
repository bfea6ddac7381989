// Two stations on a file of the other program: a step that stores into its tblZeit stores only while
// the file holds the racer's rows and the pair's racers as this station last read them. Refused,
// nothing is stored, the other station's row stays, the operator is told what it stored (the racer
// as that file names him, the pair by its title), and the list holds the pair as the file does.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/psstationen.h"
#include "tests/hilfe/qtausgabe.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/rennbild.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// netto as written, with fifteen decimals; "null" for none.
const QString Netto = QStringLiteral("case when netto is null then 'null' else printf('%.15f',netto) end");

// Four slalom racers "Läufer1 Max" to "Läufer4 Max" (ids and start numbers 1 to 4): the pairs
// "Startnummer 1 / 2" and "Startnummer 3 / 4", each shown in the list's order.
class KandarelInhaltTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.BewerbVerbindung = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("kdl.mdb")));
        z.Bewerbsart = BewerbsartKDL;
        z.Durchgaenge = 2;
        z.ZeitIndex = 4;
        z.AnzeigeLaeufer = QStringLiteral("o");
        z.UebernahmeModus = QStringLiteral("STARTNR");
        PSListeOeffnen(z);
    }
    Verbindung& v() { return *z.BewerbVerbindung; }

    // The cells of racer `id` in run `lauf` as the screen gives them to the rules: his box holds
    // `zeit`, his row is read from the file.
    static PSEingabe zellen(Torvidazustand& s, int id, int lauf, double zeit)
    {
        PSEingabe e;
        e.kandarel = true;
        e.durchgaenge = 2;
        e.heat = s.Heatliste[static_cast<size_t>((id - 1) / 2)];
        e.seite = id == e.heat.id_teilnehmer1 ? 0 : 1;
        e.durchgang = lauf;
        e.auss = 4;
        e.zeit = zeit;
        e.zeile = PSLaufLesen(*s.BewerbVerbindung, true, e.heat, id, lauf);
        return e;
    }
    static QString tippen(Torvidazustand& s, int id, int lauf, double zeit)
    {
        return PSLaufSpeichern(s, PSZeitRegeln(zellen(s, id, lauf, zeit)).auftrag).abgelehnt();
    }
    // Another program instance on the same file, with the pairs it opens with, types a time.
    void andereStationTippt(int id, int lauf, double zeit)
    {
        Torvidazustand andere = PSAndereStation(z);
        ASSERT_EQ(tippen(andere, id, lauf, zeit), "");
    }
    // Every slalom row: "racer/run/code/netto".
    QString datei()
    {
        return v()
            .wert("select group_concat(teilnehmer||'/'||durchgang||'/'||ergcode||'/'||" + Netto
                  + ",' ') from (select * from tblZeit order by teilnehmer,durchgang)")
            .alsText();
    }
    // Racer `id`'s row of run `lauf` as "code/netto", empty for none.
    QString zeile(int id, int lauf)
    {
        return v()
            .wert("select ergcode||'/'||" + Netto + " from tblZeit where teilnehmer=? and disziplin=3 and durchgang=?",
                  {id, lauf})
            .alsText();
    }

    QTemporaryDir ordner;
    Torvidazustand z;
};

QString geaendert(const char* was)
{
    return QStringLiteral("Der Heat \"Startnummer 1 / 2\" wurde inzwischen an anderer Stelle geändert: ")
           + QString::fromUtf8(was) + QStringLiteral(". Bitte prüfen und noch einmal eingeben.");
}

} // namespace

// Pair 1 / 2 as this station read it; the other station stores a time, then this station takes a
// step for Läufer1 from its older picture: his typed time in run 1 or run 2, his outcome, his device
// time for run 2. Refused when his own row changed, naming the run (the other program's slalom has
// two), the other station's row kept; the step taken again against the new picture stores. A change
// in his opponent's rows or in another pair is no reason.
TEST_F(KandarelInhaltTest, SchrittNachAendernDerAnderenStation)
{
    const QString eigeneZeile = geaendert("für Läufer1 Max ist im 1. Lauf inzwischen 25,00 gespeichert");
    const struct {
        const char* was;
        std::function<QString()> schritt;
        const char* zeile; // his row afterwards when stored: "run:code/netto"
    } schritte[] = {
        {"typed time, run 1", [&] { return tippen(z, 1, 1, 25.40); }, "1:0/0.000293981481481"},
        {"typed time, run 2", [&] { return tippen(z, 1, 2, 50.00); }, "2:0/0.000578703703704"},
        {"outcome \"NiZ\", run 1",
         [&] { return PSLaufSpeichern(z, PSAussRegeln(zellen(z, 1, 1, 0), 2).auftrag).abgelehnt(); }, "1:2/null"},
        {"device time, run 2",
         [&] {
             z.ZielBlau = {0, 2, 1};
             return OnlineZeitKandarel(z, {QStringLiteral("b"), 1, 50.00}).grund;
         },
         "2:0/0.000578703703704"},
    };
    const struct {
        const char* was;
        std::function<void()> andereStation;
        const char* bleibt; // the other station's row that stays, "racer/run/code/netto"; "" for none
        QString grund;      // why each step is refused, "" when it stores
    } aenderungen[] = {
        {"his own row", [&] { andereStationTippt(1, 1, 25.00); }, "", eigeneZeile},
        {"his opponent's row", [&] { andereStationTippt(2, 1, 26.00); }, "2/1/0/0.000300925925926", ""},
        {"another pair", [&] { andereStationTippt(3, 1, 24.00); }, "3/1/0/0.000277777777778", ""},
    };
    for (const auto& a : aenderungen)
        for (const auto& s : schritte) {
            SCOPED_TRACE(std::string(a.was) + " / " + s.was);
            v().ausfuehren("delete from tblZeit");
            PSListeOeffnen(z);
            a.andereStation();
            const QString vorher = datei();
            const QString lauf = QString::fromLatin1(s.zeile).section(u':', 0, 0);
            const QString gespeichert = QString::fromLatin1(s.zeile).section(u':', 1);
            EXPECT_EQ(s.schritt(), a.grund);
            if (!a.grund.isEmpty()) {
                EXPECT_EQ(datei(), vorher) << "nothing stored";
                ASSERT_TRUE(z.Heatliste[0].dateibild);
                EXPECT_EQ(*z.Heatliste[0].dateibild, PSDateibildLesen(v(), true, z.Heatliste[0]))
                    << "the list follows the file";
                EXPECT_EQ(s.schritt(), "") << "taken again against the new picture";
            }
            EXPECT_TRUE(datei().contains(QString::fromLatin1(a.bleibt))) << datei().toStdString();
            EXPECT_EQ(zeile(1, lauf.toInt()), gespeichert);
        }
}

// One station alone: its picture of a pair follows the list's load, its own steps, a redraw of the
// frame, a re-read and a course swap, so that it is never refused; and a redraw that shows the other
// station's time lets the operator correct it.
TEST_F(KandarelInhaltTest, EineStationFolgtIhremBild)
{
    PSRennbild bild(z);
    EXPECT_EQ(tippen(z, 1, 1, 25.00), "");
    EXPECT_EQ(tippen(z, 1, 1, 25.10), "") << "corrected after his own step";
    EXPECT_EQ(tippen(z, 2, 1, 26.00), "");
    EXPECT_EQ(bild.kursTauschen(1), "");
    EXPECT_EQ(tippen(z, 2, 2, 27.00), "") << "after the course swap";
    PSHeatlisteNeuLesen(z);
    EXPECT_EQ(tippen(z, 1, 2, 26.50), "") << "after a re-read";

    andereStationTippt(3, 1, 30.00);
    ASSERT_TRUE(bild.rahmenBerechnen(2));
    EXPECT_EQ(bild.zelle(2, 1, 0).text, "30,00");
    EXPECT_EQ(tippen(z, 3, 1, 29.50), "") << "the operator saw 30,00 in the frame";
    EXPECT_EQ(zeile(3, 1), "0/0.000341435185185");
    for (const HeatEintrag& h : z.Heatliste) {
        ASSERT_TRUE(h.dateibild);
        EXPECT_EQ(*h.dateibild, PSDateibildLesen(v(), true, h)) << h.bezeichnung.toStdString();
    }
}

// The other station's time differs from this station's picture by less than the frame shows: a
// change all the same, so a step for the racer is refused until the list holds the file again.
TEST_F(KandarelInhaltTest, AenderungUnterEinerHundertstel)
{
    EXPECT_EQ(tippen(z, 1, 1, 25.00), "");
    Verbindung::oeffnen(v().pfad())
        ->ausfuehren("update tblZeit set netto=netto+0.004/86400.0 where teilnehmer=1 and durchgang=1");
    EXPECT_EQ(
        tippen(z, 1, 1, 25.40).toStdString(),
        geaendert("für Läufer1 Max wurde im 1. Lauf das Ergebnis inzwischen neu gespeichert (25,00)").toStdString());
    EXPECT_EQ(tippen(z, 1, 1, 25.40), "") << "against the new picture";
    EXPECT_EQ(zeile(1, 1), "0/0.000293981481481");
}

// The course swap of a pair: refused once the other station stored a row of the pair since this
// station read it, not when the file holds the same rows in another order.
TEST_F(KandarelInhaltTest, KurstauschPrueftDieZeilenDerPaarung)
{
    PSRennbild bild(z);
    EXPECT_EQ(tippen(z, 1, 1, 25.00), "");
    EXPECT_EQ(tippen(z, 2, 1, 26.00), "");
    {
        // The same rows written again the other way round, as the other program may write them.
        auto andere = Verbindung::oeffnen(v().pfad());
        andere->ausfuehren("create temp table kopie as select * from tblZeit order by teilnehmer desc");
        andere->ausfuehren("delete from tblZeit");
        andere->ausfuehren("insert into tblZeit select * from kopie");
    }
    const QString lauf = z.Heatliste[0].lauf;
    EXPECT_EQ(bild.kursTauschen(1), "") << "the same rows";
    EXPECT_NE(z.Heatliste[0].lauf, lauf);
    andereStationTippt(2, 2, 50.00);
    EXPECT_EQ(bild.kursTauschen(1).toStdString(),
              geaendert("für Läufer2 Max ist im 2. Lauf inzwischen 50,00 gespeichert").toStdString());
}
