#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "lists_ps/psrangliste.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/psstationen.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/ergebniseingabe.h"
#include "timing_ps/geraetezeitablage.h"
#include "timing_ps/heatstand.h"
#include "timing_ps/laufspeichern.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An own file of one run with four racers: two semi-finals (ids 1-2, 3-4) and their final.
class LaufspeichernTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PSEinLaufOeffnen(z, ordner.path());
        z.Ausfahrenbisplatz = 2;
        for (int i = 1; i <= 4; ++i)
            v().ausfuehren("insert into teilnehmer (id_teilnehmer,nachname,id_gruppe,startnr) values (?,'N',0,?)",
                           {i, i});
        for (const auto& h : {std::array{4, 1, 1, 2}, std::array{4, 2, 3, 4}, std::array{2, 1, -1, -1}})
            v().ausfuehren("insert into psheats (id_gruppe,rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,"
                           "id_teilnehmer2) values (0,?,1,?,'r',?,?)",
                           {h[0], h[1], h[2], h[3]});
    }
    Verbindung& v() { return *z.BewerbVerbindung; }

    // Both racers of a heat typed with their times, one after the other.
    PSLaufergebnis laufen(int rundederletzten, int rennen, int id1, int id2, double zeit1, double zeit2)
    {
        const HeatEintrag heat = Heat(rundederletzten, rennen, id1, id2);
        PSLaufergebnis erg;
        for (int seite = 0; seite < 2; ++seite) {
            PSLaufauftrag a;
            a.heat = heat;
            a.id = {seite == 0 ? id1 : id2, seite == 0 ? id2 : id1};
            a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, seite == 0 ? zeit1 : zeit2, {}};
            erg = PSLaufSpeichern(z, a);
        }
        return erg;
    }
    int wert(const char* sql) { return v().wert(QString::fromLatin1(sql)).alsInt(); }

    QTemporaryDir ordner;
    Torvidazustand z;
};

} // namespace

TEST_F(LaufspeichernTest, GleichstandVorDemFinaleBleibtOffenUndGibtNiemandenWeiter)
{
    const PSLaufergebnis erg = laufen(4, 1, 1, 2, 25.31, 25.31);
    EXPECT_FALSE(erg.weitergegeben);
    EXPECT_TRUE(erg.ergebnis.unentschieden);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=4 and rennen=1"), 0);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2"), -1)
        << "not yet known: a bye would give the final away";

    laufen(4, 2, 3, 4, 24.00, 24.20);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=4 and rennen=2"), 3);
    EXPECT_EQ(wert("select id_teilnehmer2 from psheats where rundederletzten=2"), 3);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=2"), 0) << "the final waits for its racers";
}

TEST_F(LaufspeichernTest, GleichstandImFinaleIstTotesRennen)
{
    v().ausfuehren("update psheats set id_teilnehmer1=1, id_teilnehmer2=3 where rundederletzten=2");
    const PSLaufergebnis erg = laufen(2, 1, 1, 3, 25.31, 25.31);
    EXPECT_EQ(erg.ergebnis.sieger, HeatTotesRennen);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=2"), 999);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 999);
    // A time changed afterwards decides the final anew, in the same store.
    laufen(2, 1, 1, 3, 25.30, 25.31);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=2"), 1);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 1);
}

TEST_F(LaufspeichernTest, ZeilenUndSiegerGemeinsamOderGarNicht)
{
    // The bracket engine fails (its table is gone): the racer's row is not kept either.
    v().ausfuehren("update psheats set id_teilnehmer1=1, id_teilnehmer2=3 where rundederletzten=2");
    laufen(2, 1, 1, 3, 25.00, 0);
    v().ausfuehren("alter table psheats rename to psheats_weg");
    PSLaufauftrag a;
    a.heat = Heat(2, 1, 1, 3);
    a.id = {3, 1};
    a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 26.00, {}};
    EXPECT_THROW(PSLaufSpeichern(z, a), Datenbankfehler);
    EXPECT_EQ(wert("select count(*) from pszeiten where id_teilnehmer=3 and zeit>0"), 0);
}

// A semi-final decided otherwise after the final was run is refused, naming the final; once the
// final's results are deleted the same correction carries the new winner into it, and the final
// decided then gives one champion.
TEST_F(LaufspeichernTest, HalbfinaleNachDemFinaleAndersEntschieden)
{
    for (const auto& [id, name] : {std::pair{1, "Eins"}, {2, "Zwei"}, {3, "Drei"}, {4, "Vier"}})
        v().ausfuehren("update teilnehmer set nachname=?, vorname='Max' where id_teilnehmer=?", {name, id});
    const auto ersterPlatz = [this] {
        QStringList erste;
        const int n = PSRanglisteErmitteln(z, Gruppeneintrag{}, 4, "asc");
        for (int i = 1; i <= n; ++i)
            if (z.Ranglistentabelle[static_cast<size_t>(i)].platz == 1)
                erste << z.Ranglistentabelle[static_cast<size_t>(i)].name;
        return erste;
    };
    const auto heatliste = [this] {
        QStringList l;
        for (int i = 0; i < z.AnzahlRennen; ++i) {
            const HeatEintrag& e = z.Heatliste[static_cast<size_t>(i)];
            l << QStringLiteral("%1 %2-%3%4")
                     .arg(e.bezeichnung)
                     .arg(e.id_teilnehmer1)
                     .arg(e.id_teilnehmer2)
                     .arg(e.erledigt ? " erledigt" : "");
        }
        return l;
    };
    const auto datei = [this] {
        QStringList zeilen;
        for (const char* sql : {"select * from psheats order by rundederletzten,umplatz,rennen",
                                "select * from pszeiten order by rundederletzten,rennen,id_teilnehmer"})
            for (const Zeile& r : v().lesen(QString::fromLatin1(sql))) {
                QStringList w;
                for (int i = 0; i < r.spalten(); ++i)
                    w << r[i].alsText();
                zeilen << w.join('|');
            }
        return zeilen;
    };
    laufen(4, 1, 1, 2, 25.00, 26.00);
    laufen(4, 2, 3, 4, 24.00, 24.50);
    laufen(2, 1, 1, 3, 23.00, 23.50);
    ASSERT_EQ(ersterPlatz(), QStringList{"Eins Max"});
    const QStringList vorher = datei();

    PSLaufergebnis erg = laufen(4, 1, 1, 2, 25.00, 24.00);
    EXPECT_EQ(erg.gesperrt, "Der Heat \"1/2 Finale  \u2013  Rennen 1\" ist gesperrt: Eins Max hat schon ein "
                            "Ergebnis in \"Finale\" \u2013 dort zuerst löschen.");
    EXPECT_FALSE(erg.weitergegeben);
    EXPECT_EQ(datei(), vorher) << "nothing stored";
    EXPECT_EQ(ersterPlatz(), QStringList{"Eins Max"});

    for (const int id : {1, 3}) {
        PSLaufauftrag a;
        a.heat = Heat(2, 1, 1, 3);
        a.id = {id, 4 - id};
        a.ziel[0].art = PSZeilenziel::Art::Loeschen;
        EXPECT_TRUE(PSLaufSpeichern(z, a).gesperrt.isEmpty());
    }
    erg = laufen(4, 1, 1, 2, 25.00, 24.00);
    EXPECT_TRUE(erg.gesperrt.isEmpty());
    EXPECT_TRUE(erg.hinweis.isEmpty());
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=4 and rennen=1"), 2);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2"), 2);
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=2"), 0);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), -1) << "no champion yet";
    EXPECT_EQ(heatliste(), QStringList({"1/2 Finale  \u2013  Rennen 1 1-2 erledigt",
                                        "1/2 Finale  \u2013  Rennen 2 3-4 erledigt", "Finale 2-3"}));
    EXPECT_EQ(ersterPlatz(), QStringList());

    laufen(2, 1, 2, 3, 23.80, 23.50);
    EXPECT_EQ(ersterPlatz(), QStringList{"Drei Max"});
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 3);
}

// A device time for a locked heat opens no box: the device road keeps it aside with the reason.
TEST_F(LaufspeichernTest, GeraetezeitFuerGesperrtesHeatWirdAbgelegt)
{
    v().ausfuehren("update teilnehmer set nachname='Eins', vorname='Max' where id_teilnehmer=1");
    // Racer 1 has a result in the final: semi-final 1 can no longer change.
    v().ausfuehren(
        "insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit,"
        "zeit_el) values (0,2,1,1,1,1,7,23.5,0)");
    z.Heatliste = {Heat(4, 1, 1, 2, 1, 2)};
    z.AnzahlRennen = 1;
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.ZielBlau = {0, 1, 2};
    const Zeitablage ablage = OnlineZeitPS(z, {QStringLiteral("b"), 2, 25.0});
    EXPECT_FALSE(ablage.gespeichert());
    EXPECT_EQ(ablage.grund,
              "Der Heat \"1/2 Finale  \u2013  Rennen 1\" ist gesperrt: Eins Max hat schon ein Ergebnis in "
              "\"Finale\" \u2013 dort zuerst löschen.");
    EXPECT_EQ(wert("select count(*) from pszeiten where rundederletzten=4"), 0);
}

// Another station decided semi-final 2 otherwise while this one still lists the final as 1 v 3.
// Every step for that final, by every road, is refused with who is in it now, nothing is stored,
// and the heat list follows the file; the step for the racers the file holds then stores.
TEST_F(LaufspeichernTest, HeatVonAndererStationGeaendert)
{
    for (const auto& [id, name] : {std::pair{1, "Eins"}, {2, "Zwei"}, {3, "Drei"}, {4, "Vier"}})
        v().ausfuehren("update teilnehmer set nachname=?, vorname='Max' where id_teilnehmer=?", {name, id});
    laufen(4, 1, 1, 2, 25.00, 26.00);
    laufen(4, 2, 3, 4, 24.00, 24.50);
    ASSERT_EQ(z.AnzahlRennen, 3);
    const HeatEintrag finale = z.Heatliste[2];
    ASSERT_EQ(finale.rundederletzten, 2);
    ASSERT_EQ(std::make_pair(finale.id_teilnehmer1, finale.id_teilnehmer2), std::make_pair(1, 3));
    {
        auto andere = Verbindung::oeffnen(v().pfad());
        Transaktion t(*andere);
        andere->ausfuehren("update psheats set sieger=4 where rundederletzten=4 and rennen=2");
        andere->ausfuehren("update psheats set id_teilnehmer2=4 where rundederletzten=2");
        t.bestaetigen();
    }
    const auto datei = [this] {
        return v().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit) from pszeiten").alsText()
               + v().wert("select group_concat(id_teilnehmer1||'-'||id_teilnehmer2||'/'||sieger) from psheats")
                     .alsText();
    };
    const QString vorher = datei();
    const QString meldung = "Der Heat \"Finale\" wurde inzwischen geändert: jetzt Eins Max gegen Vier Max. Bitte "
                            "prüfen und noch einmal eingeben.";

    // The device road first, while the list still holds the final as it was.
    z.UebernahmeModus = QStringLiteral("STARTNR");
    z.ZielRot = {2, 1, 3};
    z.Heatliste[2].startnr2 = QStringLiteral("3");
    const Zeitablage ablage = OnlineZeitPS(z, {QStringLiteral("r"), 3, 23.50});
    EXPECT_FALSE(ablage.gespeichert());
    EXPECT_EQ(ablage.grund, meldung);
    EXPECT_EQ(datei(), vorher);
    ASSERT_EQ(z.AnzahlRennen, 3);
    EXPECT_EQ(std::make_pair(z.Heatliste[2].id_teilnehmer1, z.Heatliste[2].id_teilnehmer2), std::make_pair(1, 4))
        << "the list follows the file";
    EXPECT_EQ(z.Heatliste[2].name2, "Vier Max");

    const struct {
        const char* was;
        int id;
        PSZeilenziel ziel;
    } schritte[] = {
        {"typed time", 3, {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, 23.50, {}}},
        {"outcome \"Dis\" for the racer still in it", 1, {PSZeilenziel::Art::Schreiben, ErgDis, ErgDis, 0, {}}},
        {"\"LöZt\"", 3, {PSZeilenziel::Art::Loeschen, {}, 0, 0, {}}},
    };
    for (const auto& s : schritte) {
        PSLaufauftrag a;
        a.heat = finale;
        a.id = {s.id, 4 - s.id};
        a.ziel[0] = s.ziel;
        const PSLaufergebnis erg = PSLaufSpeichern(z, a);
        EXPECT_EQ(erg.geaendert, meldung) << s.was;
        EXPECT_EQ(erg.abgelehnt(), meldung) << s.was;
        EXPECT_FALSE(erg.weitergegeben) << s.was;
        EXPECT_EQ(datei(), vorher) << s.was;
    }
    const PSLaufergebnis erg = laufen(2, 1, 1, 4, 23.00, 23.50);
    EXPECT_TRUE(erg.abgelehnt().isEmpty());
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=2"), 1);
    EXPECT_EQ(wert("select count(*) from pszeiten where rundederletzten=2 and id_teilnehmer=3"), 0);
}

// Timing mode "D": racer 1 out in the final decides it for racer 3, who needs no row there. Semi-
// final 2 is locked all the same, as in mode "L", and the box names the final.
TEST_F(LaufspeichernTest, DifferenzmodusSiegOhneEigeneZeileSperrt)
{
    z.Moduszeiterfassung = "D";
    for (const auto& [id, name] : {std::pair{1, "Eins"}, {2, "Zwei"}, {3, "Drei"}, {4, "Vier"}})
        v().ausfuehren("update teilnehmer set nachname=?, vorname='Max' where id_teilnehmer=?", {name, id});
    for (int durchgaenge : {1, 2}) {
        SCOPED_TRACE(testing::Message() << durchgaenge << " run(s)");
        z.Durchgaenge = durchgaenge;
        v().ausfuehren("delete from pszeiten");
        v().ausfuehren("update psheats set sieger=0");
        v().ausfuehren("update psheats set id_teilnehmer1=-1, id_teilnehmer2=-1 where rundederletzten<=2");
        const auto lauf = [&](int r, int rennen, int id, int gegner, int durchgang, PSZeilenziel ziel) {
            PSLaufauftrag a;
            a.heat = Heat(r, rennen, r == 4 ? 2 * rennen - 1 : 1, r == 4 ? 2 * rennen : 3);
            a.durchgang = durchgang;
            a.id = {id, gegner};
            a.ziel[0] = ziel;
            return PSLaufSpeichern(z, a);
        };
        const PSZeilenziel differenz{PSZeilenziel::Art::Schreiben, ErgHandzeit, ErgHandzeit, 0.20, {}};
        const PSZeilenziel dis{PSZeilenziel::Art::Schreiben, ErgDis, ErgDis, 0, {}};
        for (int d = 1; d <= durchgaenge; ++d) {
            lauf(4, 1, 2, 1, d, differenz); // 1 beats 2
            lauf(4, 2, 4, 3, d, differenz); // 3 beats 4
        }
        ASSERT_EQ(wert("select id_teilnehmer1*1000+id_teilnehmer2 from psheats where rundederletzten=2"), 1003)
            << "1 v 3 in the final";
        for (int d = 1; d <= durchgaenge; ++d)
            lauf(2, 1, 1, 3, d, dis);
        ASSERT_EQ(wert("select sieger from psheats where rundederletzten=2"), 3);
        ASSERT_EQ(wert("select count(*) from pszeiten where rundederletzten=2 and id_teilnehmer=3"), 0);
        const QString vorher =
            v().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit) from pszeiten").alsText();

        // Semi-final 2 decided otherwise: racer 3 loses run 1 by more than 4 does.
        const PSLaufergebnis erg =
            lauf(4, 2, 3, 4, 1, {PSZeilenziel::Art::Schreiben, ErgHandzeit, ErgHandzeit, 0.45, {}});
        EXPECT_EQ(erg.gesperrt, "Der Heat \"1/2 Finale  \u2013  Rennen 2\" ist gesperrt: Drei Max hat schon ein "
                                "Ergebnis in \"Finale\" \u2013 dort zuerst löschen.");
        EXPECT_EQ(v().wert("select group_concat(id_teilnehmer||'/'||ergcode||'/'||zeit) from pszeiten").alsText(),
                  vorher);
        EXPECT_EQ(wert("select sieger from psheats where rundederletzten=4 and rennen=2"), 3);
        EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=1"), 3) << "the champion stays";
    }
}

// Timing mode "D": a device time for racer 1 in semi-final 1 writes his opponent's row with 0,00 and
// no device time. Since this station read the heat, the other station's device marked racer 2's
// row with the time it took: the step would clear that mark, so it is refused and the mark stays.
TEST_F(LaufspeichernTest, DifferenzmodusBehaeltDieGeraetemarkeDesGegners)
{
    z.Moduszeiterfassung = "D";
    v().ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                   "zeit,zeit_el) values (0,4,1,1,1,2,0,0,0)");
    HeatEintrag heat = Heat(4, 1, 1, 2);
    heat.dateibild = PSDateibildLesen(v(), false, heat);
    Verbindung::oeffnen(v().pfad())->ausfuehren("update pszeiten set zeit_el=31.5 where id_teilnehmer=2");
    PSLaufauftrag a;
    a.heat = heat;
    a.fuerLaeufer = true;
    a.durchgang = 1;
    a.id = {1, 2};
    a.ziel[0] = {PSZeilenziel::Art::Schreiben, 0, 0, 0.30, 0.30};
    a.ziel[1] = {PSZeilenziel::Art::Schreiben, 0, 0, 0, 0.0};
    EXPECT_FALSE(PSLaufSpeichern(z, a).abgelehnt().isEmpty());
    EXPECT_EQ(wert("select zeit_el*10 from pszeiten where id_teilnehmer=2"), 315) << "the mark stays";
    EXPECT_EQ(wert("select count(*) from pszeiten where id_teilnehmer=1"), 0) << "nothing stored";
}

namespace {

// The cells of heat 1-2 as the timing screen offline reads them (the boxes show the stored rows,
// a racer without a row "Zeit"), the rules of the entry, then the store step.
class AusgeschiedenTest : public LaufspeichernTest {
protected:
    HeatEintrag heat() const { return Heat(4, 1, 1, 2); }
    PSEingabe zellen(int seite, int durchgang)
    {
        PSEingabe e;
        e.modus = z.Moduszeiterfassung;
        e.durchgaenge = z.Durchgaenge;
        e.penalty = 0.5;
        e.heat = heat();
        e.seite = seite;
        e.durchgang = durchgang;
        const PSLaufzeile eigen = PSLaufLesen(v(), false, e.heat, seite == 0 ? 1 : 2, durchgang);
        const PSLaufzeile gegner = PSLaufLesen(v(), false, e.heat, seite == 0 ? 2 : 1, durchgang);
        e.zeile = eigen;
        e.gegnerZeile = gegner;
        e.auss = eigen.vorhanden ? eigen.ergcode : ErgHandzeit;
        e.gegnerAuss = gegner.vorhanden ? gegner.ergcode : ErgHandzeit;
        e.zeit = eigen.zeit;
        e.gegnerZeit = gegner.zeit;
        e.gegnerZeigtZeit = gegner.vorhanden && gegner.zeit > 0;
        return e;
    }
    void tippen(int seite, int durchgang, double zeit)
    {
        PSEingabe e = zellen(seite, durchgang);
        e.zeit = zeit;
        PSLaufSpeichern(z, PSZeitRegeln(e).auftrag);
    }
    void waehlen(int seite, int durchgang, int ergcode)
    {
        PSLaufSpeichern(z, PSAussRegeln(zellen(seite, durchgang), ergcode).auftrag);
    }
    // A device time for the racer, as the device road stores it.
    void geraetezeit(int id, int durchgang, double zeit)
    {
        PSLaufauftrag a;
        a.heat = heat();
        a.durchgang = durchgang;
        a.id = {id, 3 - id};
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgGeraetezeit, 0, zeit, zeit};
        PSLaufSpeichern(z, a);
    }
    // A difference line of the device for the racer in run 1, in start-number mode.
    void differenzGemeldet(int id, double zeit)
    {
        HeatEintrag h = heat();
        h.startnr1 = QStringLiteral("1");
        h.startnr2 = QStringLiteral("2");
        z.Heatliste = {h};
        z.AnzahlRennen = 1;
        z.UebernahmeModus = QStringLiteral("STARTNR");
        (id == 1 ? z.ZielRot : z.ZielBlau) = {0, 1, id};
        EXPECT_EQ(OnlineZeitPS(z, {QString::fromLatin1(id == 1 ? "r" : "b"), id, zeit}).rennen, 0);
    }
    std::pair<int, double> zeile(int id, int durchgang)
    {
        const Zeile r = v().lesen("select ergcode,zeit from pszeiten where rundederletzten=4 and rennen=1 and "
                                  "id_teilnehmer=? and durchgang=?",
                                  {id, durchgang})
                            .erste();
        return {r["ergcode"].alsInt(), r["zeit"].alsDouble()};
    }
    int sieger() { return wert("select sieger from psheats where rundederletzten=4 and rennen=1"); }
};

} // namespace

// A racer who did not finish counts the opponent's time plus the penalty, whatever the opponent's
// time becomes afterwards: typed anew or measured.
TEST_F(AusgeschiedenTest, EinLauf)
{
    tippen(0, 1, 25.00);
    waehlen(1, 1, 2); // "NiZ"
    EXPECT_EQ(zeile(1, 1), std::make_pair(7, 25.00));
    EXPECT_EQ(zeile(2, 1), std::make_pair(2, 25.50));
    EXPECT_EQ(sieger(), 1);

    tippen(0, 1, 26.00);
    EXPECT_EQ(zeile(1, 1), std::make_pair(7, 26.00));
    EXPECT_EQ(zeile(2, 1), std::make_pair(2, 26.50));
    EXPECT_EQ(sieger(), 1);

    // Out before the opponent has a time: the measured time brings the row along.
    v().ausfuehren("delete from pszeiten");
    waehlen(1, 1, 3); // "Dis"
    EXPECT_EQ(zeile(2, 1), std::make_pair(3, 0.0));
    geraetezeit(1, 1, 24.00);
    EXPECT_EQ(zeile(2, 1), std::make_pair(3, 24.50));
    EXPECT_EQ(sieger(), 1);
}

TEST_F(AusgeschiedenTest, ZweiLaeufe)
{
    z.Durchgaenge = 2;
    tippen(0, 1, 25.00);
    waehlen(1, 1, 2);
    EXPECT_EQ(zeile(2, 1), std::make_pair(2, 25.50));
    // Typed again slower: the time stays as typed (nothing to cap against an out racer's time) and
    // the out racer follows.
    tippen(0, 1, 27.00);
    EXPECT_EQ(zeile(1, 1), std::make_pair(7, 27.00));
    EXPECT_EQ(zeile(2, 1), std::make_pair(2, 27.50));

    // Run 2: the left racer out first, then the right racer's device time.
    waehlen(0, 2, 2);
    geraetezeit(2, 2, 26.00);
    EXPECT_EQ(zeile(1, 2), std::make_pair(2, 26.50));
    EXPECT_EQ(sieger(), 2) << "out in run 2: the opponent wins";
}

// Timing mode "D": the racer out loses the run, whatever difference his opponent has and whether
// the outcome or the difference came first, typed or from the device; with one run the heat.
TEST_F(AusgeschiedenTest, DifferenzmodusAusgeschiedenVerliert)
{
    z.Moduszeiterfassung = "D";
    enum class Weg { AusDannGetippt, GetipptDannAus, AusDannGeraet };
    for (int durchgaenge : {1, 2})
        for (Weg weg : {Weg::AusDannGetippt, Weg::GetipptDannAus, Weg::AusDannGeraet}) {
            SCOPED_TRACE(testing::Message() << durchgaenge << " run(s), way " << static_cast<int>(weg));
            v().ausfuehren("delete from pszeiten");
            z.Durchgaenge = durchgaenge;
            switch (weg) {
            case Weg::AusDannGetippt:
                waehlen(1, 1, ErgDis);
                tippen(0, 1, 0.80);
                break;
            case Weg::GetipptDannAus:
                tippen(0, 1, 0.80);
                waehlen(1, 1, ErgDis);
                break;
            case Weg::AusDannGeraet:
                waehlen(1, 1, ErgDis);
                differenzGemeldet(1, 0.80);
                break;
            }
            EXPECT_EQ(zeile(2, 1).first, ErgDis);
            // Run 2 goes to the racer who was out in run 1, by less than the penalty.
            if (durchgaenge == 2)
                tippen(0, 2, 0.30);
            EXPECT_EQ(sieger(), 1);
        }
}

namespace {

// Both semi-finals decided (1 beats 2, 3 beats 4), the race for place 3 run as well; then racer
// 2's time of semi-final 1 is deleted ("LöZt"), which opens that heat again, unless one of its
// racers has raced on already: then nothing changes.
struct Zuruecknahme {
    const char* name;
    const char* schonGefahren; // result rows stored in the next round before the deletion
    int finale1, platz3_1;     // slot 1 of the final and of the race for place 3 afterwards
    int sieger;                // of semi-final 1 afterwards
    QStringList liste;         // the heat list afterwards
    QString gesperrt;          // the refusal: a racer has a result in the next round
};

void PrintTo(const Zuruecknahme& f, std::ostream* os) { *os << f.name; }

class OffenesHeatTest : public LaufspeichernTest, public ::testing::WithParamInterface<Zuruecknahme> {};

// Both semi-finals stay listed whatever becomes of their advance: the list follows the file.
const QStringList Halbfinals{QStringLiteral("1/2 Finale  \u2013  Rennen 1"),
                             QStringLiteral("1/2 Finale  \u2013  Rennen 2")};

} // namespace

TEST_P(OffenesHeatTest, NimmtDieWeitergabeZurueckOderIstGesperrt)
{
    const Zuruecknahme& f = GetParam();
    z.Ausfahrenbisplatz = 4;
    for (const auto& [id, name] : {std::pair{1, "Eins"}, {2, "Zwei"}, {3, "Drei"}, {4, "Vier"}})
        v().ausfuehren("update teilnehmer set nachname=?, vorname='Max' where id_teilnehmer=?", {name, id});
    laufen(4, 1, 1, 2, 25.00, 26.00);
    laufen(4, 2, 3, 4, 24.00, 24.50);
    ASSERT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=1"), 1);
    ASSERT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=3"), 2);
    const auto liste = [this] {
        QStringList l;
        for (int i = 0; i < z.AnzahlRennen; ++i)
            l << z.Heatliste[static_cast<size_t>(i)].bezeichnung;
        return l;
    };
    ASSERT_EQ(liste(), Halbfinals + QStringList({"Finale um Platz 3", "Finale"}))
        << "the final and the race for place 3 joined the list";
    if (*f.schonGefahren)
        v().ausfuehren(f.schonGefahren);

    PSLaufauftrag a;
    a.heat = Heat(4, 1, 1, 2);
    a.id = {2, 1};
    a.ziel[0].art = PSZeilenziel::Art::Loeschen;
    const PSLaufergebnis erg = PSLaufSpeichern(z, a);

    EXPECT_FALSE(erg.weitergegeben);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=1"), f.finale1);
    EXPECT_EQ(wert("select id_teilnehmer1 from psheats where rundederletzten=2 and umplatz=3"), f.platz3_1);
    EXPECT_EQ(wert("select id_teilnehmer2 from psheats where rundederletzten=2 and umplatz=1"), 3)
        << "the other semi-final's advance stays";
    EXPECT_EQ(wert("select sieger from psheats where rundederletzten=4 and rennen=1"), f.sieger);
    EXPECT_EQ(liste(), Halbfinals + f.liste);
    EXPECT_EQ(erg.gesperrt, f.gesperrt);
    EXPECT_EQ(erg.hinweis, QString());
    EXPECT_EQ(wert("select count(*) from pszeiten where rundederletzten=4 and rennen=1"), f.gesperrt.isEmpty() ? 1 : 2)
        << "a locked heat keeps its rows";
    EXPECT_EQ(wert("select count(*) from pszeiten where rundederletzten=2"), *f.schonGefahren ? 1 : 0)
        << "no result is lost";
}

INSTANTIATE_TEST_SUITE_P(
    Laufspeichern, OffenesHeatTest,
    ::testing::Values(
        Zuruecknahme{"OhneErgebnisDanach", "", -1, -1, 0, {}, {}},
        Zuruecknahme{"SiegerFuhrSchonImFinale",
                     "insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                     "zeit,zeit_el) values (0,2,1,1,1,1,7,23.5,0)",
                     1,
                     2,
                     1,
                     {"Finale um Platz 3", "Finale"},
                     "Der Heat \"1/2 Finale  \u2013  Rennen 1\" ist gesperrt: Eins Max hat schon ein Ergebnis in "
                     "\"Finale\" \u2013 dort zuerst löschen."},
        Zuruecknahme{"VerliererFuhrSchonUmPlatzDrei",
                     "insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,"
                     "zeit,zeit_el) values (0,2,3,1,1,2,1,0.5,0)",
                     1,
                     2,
                     1,
                     {"Finale um Platz 3", "Finale"},
                     "Der Heat \"1/2 Finale  \u2013  Rennen 1\" ist gesperrt: Zwei Max hat schon ein Ergebnis in "
                     "\"Finale um Platz 3\" \u2013 dort zuerst löschen."}),
    [](const auto& info) { return std::string(info.param.name); });
