#include "setup/gruppenmaske.h"
#include "tests/setup/setuplistentest.h"

#include <QTreeWidget>

namespace {

class Gruppenschirm : public Setuplistentest {
protected:
    void datei(bool team, const std::vector<QString>& anweisungen = {})
    {
        dateiOeffnen(team, anweisungen, "BearbeitenGruppen");
    }
    Gruppenmaske* maske() const { return dynamic_cast<Gruppenmaske*>(f->aktiveMaske()); }
    QTreeWidget* liste() const { return c<QTreeWidget>("GrTabelle"); }
    // Every row: name | St-Nr ab | count | id
    QStringList zeilen() const { return listenzeilen(liste(), 4); }
    void zeileKlicken(int i) { Maskentest::zeileKlicken(liste(), i); }
    // The stored groups: id | name | sort | startnr_ab ("null" for null), by sort.
    QStringList gespeichert() const
    {
        return Setuplistentest::gespeichert("select * from gruppen order by sort", [](const Zeile& z) {
            return QStringList{z["id_gruppe"].alsText(), z["gruppenname"].alsText(), z["sort"].alsText(),
                               z["startnr_ab"].istNull() ? "null" : z["startnr_ab"].alsText()};
        });
    }
};

} // namespace

TEST_F(Gruppenschirm, OhneGruppenEineLeereZeile)
{
    datei(false);
    EXPECT_EQ(f->zustand().AktiveMaske, "PSGruppen");
    EXPECT_EQ(f->titel(), "Gruppen bearbeiten");
    EXPECT_EQ(zeilen(), QStringList{"||0|1"});
    EXPECT_EQ(maske()->GruppenzeileAktiv, "T1");
    EXPECT_TRUE(aktiv("GrName"));
    EXPECT_EQ(QApplication::focusWidget(), c("GrName"));
    EXPECT_TRUE(aktiv("Gruppe_entfernen"));
    EXPECT_FALSE(aktiv("PSStartnr_ab")); // stays so on a file that had no groups
    EXPECT_TRUE(liste()->topLevelItem(0)->font(0).bold());
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(gespeichert(), QStringList());
}

TEST_F(Gruppenschirm, BearbeitenVerschiebenUndSpeichernMitIds)
{
    datei(false, {"insert into gruppen values (3, ' Damen ', 1, 100)", "insert into gruppen values (7, 'Herren', 2, 0)",
                  "insert into teilnehmer (id_gruppe, nachname) values (3, 'Berger')"});
    // Names without outer blanks; 0 shows as empty; the first row active, with participants not removable.
    EXPECT_EQ(zeilen(), (QStringList{"Damen|100|1|3", "Herren||0|7"}));
    EXPECT_EQ(text("GrName"), "Damen");
    EXPECT_EQ(text("PSStartnr_ab"), "100");
    EXPECT_FALSE(aktiv("Gruppe_entfernen"));
    EXPECT_EQ(liste()->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));

    // New rows get ids above the highest; a removed row's id is not given again.
    klicken("Gruppe_neu");
    klicken("Gruppe_neu");
    EXPECT_EQ(maske()->GruppenzeileAktiv, "T4");
    klicken("Gruppe_entfernen");
    EXPECT_FALSE(aktiv("GrName"));
    EXPECT_EQ(maske()->GruppenzeileAktiv, "");
    klicken("Gruppe_neu");
    EXPECT_EQ(maske()->GruppenzeileAktiv, "T5");
    tippen("GrName", "Kinder");
    tippen("PSStartnr_ab", "4a5"); // the letter is dropped
    EXPECT_EQ(zeilen().last(), "Kinder|45|0|10");
    zeileKlicken(2);
    tippen("GrName", "Jugend");
    tippen("PSStartnr_ab", "200");
    EXPECT_EQ(zeilen(), (QStringList{"Damen|100|1|3", "Herren||0|7", "Jugend|200|0|8", "Kinder|45|0|10"}));
    EXPECT_FALSE(liste()->topLevelItem(0)->font(0).bold());

    // Kinder to the top: the cells move, the keys stay; "^" on the first row does nothing.
    zeileKlicken(3);
    for (int i = 0; i < 4; ++i)
        klicken("Gruppe_nachoben");
    EXPECT_EQ(zeilen().first(), "Kinder|45|0|10");
    EXPECT_EQ(maske()->GruppenzeileAktiv, "T1");
    EXPECT_EQ(text("GrName"), "Kinder");
    klicken("Gruppe_nachunten");
    EXPECT_EQ(zeilen(), (QStringList{"Damen|100|1|3", "Kinder|45|0|10", "Herren||0|7", "Jugend|200|0|8"}));
    // Damen 100 before Kinder 45 falls: refused at Kinder, nothing written.
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Die zu vergebenen Start-Nrn für die Gruppe Kinder ist "
                                       "kleiner als die der Gruppe davor"});
    EXPECT_EQ(gespeichert(), (QStringList{"3| Damen |1|100", "7|Herren|2|0"}));
    tippen("PSStartnr_ab", "100"); // equal values pass; empty cells take no part
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(gespeichert(), (QStringList{"3|Damen|1|100", "10|Kinder|2|100", "7|Herren|3|null", "8|Jugend|4|200"}));
    EXPECT_EQ(f->zustand().AnzahlGruppen, 4); // the discard refreshed the menus
    EXPECT_EQ(Verbindung::oeffnen(pfad)->wert("select id_gruppe from teilnehmer").alsInt(), 3);
}

TEST_F(Gruppenschirm, PruefungenDerZeilen)
{
    using Z = std::vector<Gruppenzeile>;
    const struct {
        const char* fall;
        Z zeilen;
        bool ps;
        const char* text; // nullptr: accepted
        int zeile;
    } faelle[] = {
        {"doppelt",
         {{"Damen", "", 0, 1}, {"Herren", "", 0, 2}, {"Damen", "", 0, 3}},
         true,
         "Der Gruppenname Damen ist doppelt vorhanden",
         0},
        {"Groß/klein", {{"Damen", "", 0, 1}, {"damen", "", 0, 2}}, true, nullptr, -1},
        {"Blank zählt", {{"Damen", "", 0, 1}, {"Damen ", "", 0, 2}}, false, nullptr, -1},
        {"fallend",
         {{"A", "100", 0, 1}, {"B", "", 0, 2}, {"C", "50", 0, 3}},
         true,
         "Die zu vergebenen Start-Nrn für die Gruppe C ist kleiner als die der Gruppe davor",
         2},
        {"gleich", {{"A", "100", 0, 1}, {"B", "", 0, 2}, {"C", "100", 0, 3}}, true, nullptr, -1},
        {"Team ohne St-Nr", {{"A", "100", 0, 1}, {"C", "50", 0, 3}}, false, nullptr, -1},
        {"leer ohne Mitglieder", {{"A", "", 0, 1}, {"", "", 0, 2}}, true, nullptr, -1},
        {"leer mit Teilnehmern",
         {{"A", "", 0, 1}, {"", "", 2, 2}},
         true,
         "Die 2. Gruppe hat noch Teilnehmer und braucht einen Gruppennamen",
         1},
        {"leer mit Teams", {{"", "", 1, 2}}, false, "Die 1. Gruppe hat noch Teams und braucht einen Gruppennamen", 0},
        {"eingefügt", {{"A", "1x", 0, 1}}, true, "Bitte für die Gruppe A die Start-Nr ab als ganze Zahl eingeben", 0},
    };
    for (const auto& fall : faelle) {
        const auto a = GruppenPruefen(fall.zeilen, fall.ps);
        if (!fall.text) {
            EXPECT_FALSE(a) << fall.fall << ": " << a->text.toStdString();
            continue;
        }
        ASSERT_TRUE(a) << fall.fall;
        EXPECT_EQ(a->titel, "Speichern nicht möglich");
        EXPECT_EQ(a->text, QString::fromUtf8(fall.text)) << fall.fall;
        EXPECT_EQ(a->symbol, Meldungssymbol::Ausrufezeichen);
        EXPECT_EQ(a->zeile, fall.zeile) << fall.fall;
    }
    // The rest of the program holds at most 51 groups.
    Z viele;
    for (int i = 1; i <= 52; ++i)
        viele.push_back({QString("G%1").arg(i), "", 0, i});
    EXPECT_EQ(GruppenPruefen(viele, true)->text, "Es können maximal 51 Gruppen erfasst werden");
    viele.pop_back();
    EXPECT_FALSE(GruppenPruefen(viele, true));
}

TEST_F(Gruppenschirm, TeamschirmLeereNamenUndStartnummern)
{
    datei(true, {"insert into gruppen values (1, 'Damen', 1, 5)", "insert into gruppen values (2, 'Herren', 2, null)",
                 "insert into teams (id_gruppe, id_team, teamname) values (1, 1, 'Ski Club')"});
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamGruppen");
    EXPECT_FALSE(c("PSStartnr_ab"));
    EXPECT_TRUE(liste()->isColumnHidden(1));
    EXPECT_EQ(liste()->headerItem()->text(2), "Anz.Teams");
    EXPECT_EQ(zeilen(), (QStringList{"Damen||1|1", "Herren||0|2"}));
    // Emptying the name of a group that has teams would drop it and orphan them: refused.
    tippen("GrName", "");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Die 1. Gruppe hat noch Teams und braucht einen "
                                       "Gruppennamen"});
    tippen("GrName", "Damen");
    // An empty group without teams is simply not stored; the team screen writes no startnr_ab.
    zeileKlicken(1);
    tippen("GrName", "");
    klicken("TeamGruppen_speichern");
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(gespeichert(), QStringList{"1|Damen|1|null"});
}

TEST_F(Gruppenschirm, FehlschlagendesSpeichernUndVerwerfenAendernNichts)
{
    datei(false,
          {"insert into gruppen values (1, 'Damen', 1, null)", "insert into gruppen values (2, 'Herren', 2, null)",
           "create trigger sperre before insert on gruppen when new.gruppenname = 'Fehler' "
           "begin select raise(abort, 'gesperrt'); end"});
    const QStringList vorher = gespeichert();
    klicken("Gruppe_neu");
    tippen("GrName", "Fehler");
    klicken("Gruppe_nachoben");
    klicken("Gruppe_nachoben"); // first written, so a half-done rewrite would show
    ASSERT_NO_FATAL_FAILURE(
        speichernAbgelehnt("Speichern nicht möglich|Die Gruppen konnten nicht gespeichert werden", "PSGruppen"));
    EXPECT_EQ(gespeichert(), vorher);
    // Esc after edits leaves the table as it was.
    tippen("GrName", "Anders");
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_EQ(gespeichert(), vorher);
}
