#include "tests/hilfe/maskentest.h"

#include <QLabel>

namespace {

class Parametermaske : public Maskentest {
protected:
    // The one parameter row of a file.
    Zeile zeile(const QString& pfad, const char* tabelle)
    {
        auto v = Verbindung::oeffnen(pfad);
        const Ergebnis e = v->lesen(QStringLiteral("select * from ") + QString::fromLatin1(tabelle));
        EXPECT_EQ(e.anzahl(), 1);
        return e.erste();
    }
    void sql(const QString& pfad, const std::vector<const char*>& anweisungen)
    {
        auto v = Verbindung::oeffnen(pfad);
        for (const char* a : anweisungen)
            v->ausfuehren(QString::fromUtf8(a));
    }
};

} // namespace

TEST_F(Parametermaske, NeueParallelSlalomDateiVonDerEingabeBisZumWiederoeffnen)
{
    f->menuepunkt("DateiNeuPS");
    EXPECT_EQ(f->zustand().AktiveMaske, "DateiNeuPS");
    EXPECT_EQ(f->titel(), "Neuanlage Parallel-Slalom");
    // The defaults of a new file; nothing locked but the height.
    EXPECT_EQ(text("Datei_neu"), "");
    EXPECT_EQ(text("Bewerbsbez"), "");
    EXPECT_TRUE(an("AnzDurchgaenge1"));
    EXPECT_TRUE(an("Auslosungnach1"));
    EXPECT_EQ(c<QComboBox>("BisPlatz")->currentText(), "Platz   4");
    EXPECT_TRUE(an("LaufDG11"));
    EXPECT_TRUE(an("ModusZeiterfassung1"));
    EXPECT_EQ(text("Penalty"), "0,50");
    EXPECT_FALSE(an("Logo3ausg"));
    EXPECT_EQ(text("Logo3H"), "10");
    EXPECT_FALSE(aktiv("Logo3H"));
    for (const char* n : {"AnzDurchgaenge1", "AnzDurchgaenge2", "Auslosungnach1", "Auslosungnach4", "BisPlatz",
                          "LaufDG13", "ModusZeiterfassung2", "Penalty", "Logo3ausg"})
        EXPECT_TRUE(aktiv(n)) << n;
    EXPECT_EQ(c<QLabel>("Label014")->text(), "         Höhe in mm");

    tippen("Datei_neu", "Cup");
    tippen("Bewerbsbez", "Bezirkscup O'Brien");
    tippen("Veranstsort", "Schladming");
    tippen("Veranstsdatum", "1.2.22");
    // One run: no penalty; back to two runs frees the box and keeps "0,50".
    tippen("Penalty", "1,5");
    klicken("AnzDurchgaenge2");
    EXPECT_FALSE(aktiv("Penalty"));
    EXPECT_EQ(text("Penalty"), "0,50");
    klicken("AnzDurchgaenge1");
    EXPECT_TRUE(aktiv("Penalty"));
    EXPECT_EQ(text("Penalty"), "0,50");
    tippen("Penalty", "1,5");
    klicken("Auslosungnach3");
    klicken("LaufDG13");
    klicken("ModusZeiterfassung2");
    klicken("Logo3ausg");
    EXPECT_TRUE(aktiv("Logo3H"));
    tippen("Logo3H", "25");
    tippen("BisPlatz", "x"); // every entry begins with "P": the first
    EXPECT_EQ(index("BisPlatz"), 0);
    taste(Qt::Key_F2);

    EXPECT_EQ(meldungen(), QStringList());
    const QString pfad = daten + "/Cup.mdb";
    ASSERT_TRUE(QFile::exists(pfad));
    EXPECT_EQ(f->windowTitle(), "KandarelP -- Cup -- Parallel-Slalom");
    EXPECT_TRUE(f->istAktiv("DateiSchliessen"));
    EXPECT_TRUE(f->istAktiv("BearbeitenGruppen"));
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_EQ(f->zustand().Bewerbsart, "PS");
    EXPECT_EQ(f->zustand().Disziplincode, 12);
    EXPECT_EQ(f->zustand().Bewerbsdateipfad, pfad);
    EXPECT_EQ(f->zustand().Penaltyzeit, "1,50");
    EXPECT_EQ(f->zustand().ZeitIndex, 7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(c("Datei_neu"));

    const Zeile z = zeile(pfad, "psbewerb");
    EXPECT_EQ(z["bewerbsbezeichnung"].alsText(), "Bezirkscup O'Brien");
    EXPECT_EQ(z["veranstaltungsort"].alsText(), "Schladming");
    EXPECT_EQ(z["veranstaltungsdatum"].alsText(), "01.02.2022");
    EXPECT_EQ(z["durchgaenge"].alsInt(), 2);
    EXPECT_EQ(z["auslosungnach"].alsInt(), 3);
    EXPECT_EQ(z["laufdg1"].alsText(), "b");
    EXPECT_DOUBLE_EQ(z["penaltyzeit"].alsDouble(), 1.5);
    EXPECT_EQ(z["ausfahrenbisplatz"].alsInt(), 2);
    EXPECT_EQ(z["logo3ausgeben"].alsInt(), 1);
    EXPECT_EQ(z["logo3hoehe"].alsInt(), 25);
    EXPECT_EQ(z["moduszeiterfassung"].alsText(), "D");
    EXPECT_EQ(z["gesamtzahlheats"].alsInt(), 0);
    // The template's other kind stays empty, so the file is told as a parallel slalom.
    EXPECT_EQ(Verbindung::oeffnen(pfad)->wert("select count(*) from teambewerb").alsInt(), 0);

    // Reopened, the edit screen shows what was typed.
    f->menuepunkt("DateiSchliessen");
    oeffnen(pfad);
    f->menuepunkt("BearbeitenParameter");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSParameter");
    EXPECT_EQ(f->titel(), "Parameter Parallel-Slalom bearbeiten");
    EXPECT_EQ(c<QLabel>("Label015")->text(), "Cup");
    EXPECT_FALSE(c("Datei_neu"));
    EXPECT_EQ(text("Bewerbsbez"), "Bezirkscup O'Brien");
    EXPECT_EQ(text("Veranstsdatum"), "01.02.2022");
    EXPECT_TRUE(an("AnzDurchgaenge1"));
    EXPECT_TRUE(an("Auslosungnach3"));
    EXPECT_TRUE(an("LaufDG13"));
    EXPECT_TRUE(an("ModusZeiterfassung2"));
    EXPECT_EQ(text("Penalty"), "1,50");
    EXPECT_TRUE(an("Logo3ausg"));
    EXPECT_TRUE(aktiv("Logo3H"));
    EXPECT_EQ(text("Logo3H"), "25");
    EXPECT_EQ(index("BisPlatz"), 0);

    // Edit mode: the row is rewritten, kind, caption and gesamtzahlheats stay.
    sql(pfad, {"update psbewerb set gesamtzahlheats = 7"});
    tippen("Veranstsort", "Planai");
    klicken("PSParameter_speichern");
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->zustand().Veranstaltungsort, "Planai");
    EXPECT_EQ(f->windowTitle(), "KandarelP -- Cup -- Parallel-Slalom");
    f->menuepunkt("DateiSchliessen");
    EXPECT_EQ(zeile(pfad, "psbewerb")["veranstaltungsort"].alsText(), "Planai");
    EXPECT_EQ(zeile(pfad, "psbewerb")["gesamtzahlheats"].alsInt(), 7);
}

TEST_F(Parametermaske, NeueTeamDateiMitDenRegelnDerOptionen)
{
    f->menuepunkt("DateiNeuTeam");
    EXPECT_EQ(f->titel(), "Neuanlage Team-Bewerb");
    // Defaults: Damen 1-3 / Herren 4-6, rot-rot-blau-blau, four starters, W M W M, penalty locked.
    EXPECT_TRUE(an("Startnummernvergabe1"));
    EXPECT_TRUE(an("Startreihenfolge1"));
    EXPECT_EQ(c<QComboBox>("AnzStarter")->currentText(), "4");
    EXPECT_TRUE(c("GeschlechtPos5")->isHidden());
    EXPECT_TRUE(c("Label012")->isHidden());
    for (auto [n, t] : {std::pair{"GeschlechtPos1", "weiblich"},
                        {"GeschlechtPos2", "männlich"},
                        {"GeschlechtPos3", "weiblich"},
                        {"GeschlechtPos4", "männlich"},
                        {"GeschlechtPos5", "beide"}})
        EXPECT_EQ(c<QComboBox>(n)->currentText(), QString::fromUtf8(t)) << n;
    EXPECT_TRUE(an("Auslosungnach1"));
    EXPECT_EQ(c<QComboBox>("BerPunkteH")->currentText(), "2 Herren");
    EXPECT_EQ(c<QComboBox>("BerPunkteD")->currentText(), "2 Damen");
    EXPECT_TRUE(an("Punktgleichheit1"));
    EXPECT_EQ(text("Penalty"), "0,50");
    EXPECT_FALSE(aktiv("Penalty"));
    EXPECT_FALSE(aktiv("Logo3H"));

    // Five starters: "alle nach Punkten", "Damen 1-2 / Herren 3-4" off, rot-blau-rot-blau, all "beide".
    tippen("AnzStarter", "5");
    EXPECT_TRUE(an("Startnummernvergabe3"));
    EXPECT_FALSE(aktiv("Startnummernvergabe4"));
    EXPECT_TRUE(an("Startreihenfolge2"));
    EXPECT_FALSE(c("GeschlechtPos5")->isHidden());
    for (const char* n : {"GeschlechtPos1", "GeschlechtPos2", "GeschlechtPos3", "GeschlechtPos4", "GeschlechtPos5"})
        EXPECT_EQ(index(n), 0) << n;
    // Back to rot-rot-blau-blau: four starters again, W M W M; "Damen 1-2" stays off.
    klicken("Startreihenfolge1");
    EXPECT_EQ(index("AnzStarter"), 0);
    EXPECT_TRUE(c("GeschlechtPos5")->isHidden());
    EXPECT_EQ(index("GeschlechtPos2"), 2);
    EXPECT_FALSE(aktiv("Startnummernvergabe4"));
    // "manuelle Vorgabe": rot-blau-rot-blau and "beide"; a later "4" leaves the positions.
    klicken("Startnummernvergabe6");
    EXPECT_TRUE(an("Startreihenfolge2"));
    EXPECT_EQ(index("GeschlechtPos1"), 0);
    tippen("AnzStarter", "x");
    EXPECT_EQ(index("AnzStarter"), 0);
    EXPECT_EQ(index("GeschlechtPos1"), 0);
    // rot-rot-blau-blau with "manuelle Vorgabe" turns it into "fortlaufend".
    klicken("Startreihenfolge1");
    EXPECT_TRUE(an("Startnummernvergabe5"));
    EXPECT_EQ(index("GeschlechtPos1"), 1);
    // A scheme chosen with four starters resets positions set by hand to the start order.
    tippen("GeschlechtPos1", "m");
    EXPECT_EQ(index("GeschlechtPos1"), 2);
    klicken("Startnummernvergabe2");
    EXPECT_EQ(index("GeschlechtPos1"), 1);
    // Ties by all times: the penalty is free, with its text; back to the best pair: "0,50" and locked.
    klicken("Punktgleichheit2");
    EXPECT_TRUE(aktiv("Penalty"));
    tippen("Penalty", "2");
    klicken("Punktgleichheit1");
    EXPECT_EQ(text("Penalty"), "0,50");
    EXPECT_FALSE(aktiv("Penalty"));
    klicken("Punktgleichheit2");
    tippen("Penalty", "1,25");
    tippen("BerPunkteD", "x");
    EXPECT_EQ(index("BerPunkteD"), 0); // "x" begins no entry: the first
    // Position 5 set while five start is kept when four start again.
    tippen("AnzStarter", "5");
    EXPECT_TRUE(an("Startnummernvergabe3"));
    tippen("GeschlechtPos5", "w");
    tippen("AnzStarter", "4");
    EXPECT_TRUE(c("GeschlechtPos5")->isHidden());
    EXPECT_EQ(index("GeschlechtPos1"), 1);
    EXPECT_EQ(index("GeschlechtPos3"), 2); // W W M M after rot - blau - rot - blau
    klicken("Auslosungnach2");

    tippen("Datei_neu", "Teamcup");
    tippen("Bewerbsbez", "Teambewerb");
    tippen("Veranstsort", "Zell");
    tippen("Veranstsdatum", "31.12.2025");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList());
    const QString pfad = daten + "/Teamcup.mdb";
    EXPECT_EQ(f->windowTitle(), "KandarelP -- Teamcup -- Team-Bewerb");
    EXPECT_EQ(f->zustand().Bewerbsart, "Team");
    EXPECT_TRUE(f->aktion("BearbeitenTeams")->isVisible());
    const Zeile z = zeile(pfad, "teambewerb");
    EXPECT_EQ(z["startnummernvergabe"].alsInt(), 3);
    EXPECT_EQ(z["startreihenfolge"].alsInt(), 2);
    EXPECT_EQ(z["anzahlstarter"].alsInt(), 4);
    EXPECT_EQ(z["geschlecht1"].alsInt(), 1);
    EXPECT_EQ(z["geschlecht2"].alsInt(), 1);
    EXPECT_EQ(z["geschlecht3"].alsInt(), 2);
    EXPECT_EQ(z["geschlecht5"].alsInt(), 1); // taken also while hidden for four starters
    EXPECT_EQ(z["auslosungnach"].alsInt(), 2);
    EXPECT_EQ(z["teampunkteherren"].alsInt(), 2);
    EXPECT_EQ(z["teampunktedamen"].alsInt(), 1);
    EXPECT_EQ(z["punktgleichheit"].alsInt(), 2);
    EXPECT_DOUBLE_EQ(z["penaltyzeit"].alsDouble(), 1.25);
    EXPECT_EQ(z["veranstaltungsdatum"].alsText(), "31.12.2025");
    EXPECT_EQ(Verbindung::oeffnen(pfad)->wert("select count(*) from psbewerb").alsInt(), 0);

    // Reopened: stored values shown as they are.
    f->menuepunkt("DateiSchliessen");
    oeffnen(pfad);
    EXPECT_EQ(f->zustand().Bewerbsart, "Team");
    f->menuepunkt("BearbeitenParameter");
    EXPECT_EQ(f->zustand().AktiveMaske, "TeamParameter");
    EXPECT_TRUE(an("Startnummernvergabe3"));
    EXPECT_TRUE(an("Punktgleichheit2"));
    EXPECT_TRUE(aktiv("Penalty"));
    EXPECT_EQ(text("Penalty"), "1,25");
    EXPECT_EQ(index("GeschlechtPos5"), 1);
    EXPECT_TRUE(aktiv("Startnummernvergabe4")); // a new build enables it again
}

TEST_F(Parametermaske, AblehnungenAmSchirm)
{
    const QString vorhanden = PSDateiAnlegen(daten, "Alt");
    const QByteArray vorher = DateiInhalt(vorhanden);
    f->menuepunkt("DateiNeuPS");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(),
              QStringList{"Speichern Bewerbsdatei nicht möglich|Bitte einen Dateinamen für die Bewerbsdatei eingeben"});
    EXPECT_EQ(QApplication::focusWidget(), c("Datei_neu"));

    tippen("Datei_neu", "Alt");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Neuanlage Bewerbsdatei nicht möglich|Die Bewerbsdatei " + daten
                                       + "/Alt.mdb existiert bereits"});
    EXPECT_EQ(DateiInhalt(vorhanden), vorher);

    tippen("Datei_neu", "Neu");
    tippen("Bewerbsbez", "B");
    tippen("Veranstsort", "O");
    tippen("Veranstsdatum", "1.2.00");
    klicken("PSParameter_speichern");
    EXPECT_EQ(meldungen(),
              QStringList{"Speichern Bewerbsdatei nicht möglich|Bitte das Veranstaltungsdatum in der Form  "
                          "Tag.Monat.Jahr  eingeben"});
    EXPECT_EQ(text("Veranstsdatum"), "1.2.00"); // left as typed
    EXPECT_EQ(QApplication::focusWidget(), c("Veranstsdatum"));

    // A passed date and the penalty stand reformatted though the save is refused.
    tippen("Veranstsdatum", "3.4.25");
    tippen("Penalty", "0");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern Bewerbsdatei nicht möglich|Die Penalty-Zeit darf nicht 0 sein"});
    EXPECT_EQ(text("Veranstsdatum"), "03.04.2025");
    EXPECT_EQ(text("Penalty"), "0,00");
    EXPECT_EQ(QApplication::focusWidget(), c("Penalty"));
    // A pasted penalty the key filter would not have let through: refused, nothing written.
    einfuegen("Penalty", "0.5");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(),
              QStringList{"Speichern Bewerbsdatei nicht möglich|Bitte die Penalty-Zeit in sec in der Form  "
                          "s,zh  eingeben"});
    tippen("Penalty", "5");
    // The height is needed only while ticked; the refusal puts the focus on the check box.
    klicken("Logo3ausg");
    tippen("Logo3H", "");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Speichern Bewerbsdatei nicht möglich|Bitte die Höhe des Logos in mm eingeben"});
    EXPECT_EQ(QApplication::focusWidget(), c("Logo3ausg"));
    EXPECT_EQ(text("Penalty"), "5,00");
    EXPECT_FALSE(QFile::exists(daten + "/Neu.mdb"));
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));

    // A name leading out of the data folder is refused before anything is looked at.
    tippen("Datei_neu", "../Neu");
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen().value(0).section('|', 1), "Bitte einen Dateinamen ohne Ordnerangabe (ohne \\, / und ..) "
                                                    "für die Bewerbsdatei eingeben");

    // A data folder that does not exist: refusal 10, no file, nothing open.
    klicken("Logo3ausg");
    tippen("Datei_neu", "Neu");
    f->zustand().Datenordner = daten + "/fehlt/";
    taste(Qt::Key_F2);
    EXPECT_EQ(meldungen(), QStringList{"Neuanlage Bewerbsdatei nicht möglich|Auf die Datei Datei KandarelP.mdb im "
                                       "Installationspfad von KandarelP.exe kann nicht zugriffen werden"});
    EXPECT_FALSE(f->zustand().BewerbVerbindung);
    EXPECT_EQ(f->zustand().AktiveMaske, "DateiNeuPS");

    // Esc: no file, none open, the defaults stay.
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_FALSE(f->istAktiv("DateiSchliessen"));
    EXPECT_EQ(f->zustand().Penaltyzeit, "0,50");
}

TEST_F(Parametermaske, TastenfilterUndLaengen)
{
    f->menuepunkt("DateiNeuPS");
    tippen("Penalty", "0.5");
    EXPECT_EQ(text("Penalty"), "0,5") << "a point is the decimal comma";
    tippen("Penalty", "12,345");
    EXPECT_EQ(text("Penalty"), "12,3");
    klicken("Logo3ausg");
    tippen("Logo3H", "a1,23");
    EXPECT_EQ(text("Logo3H"), "12");
    tippen("Veranstsdatum", "01.02.2022x");
    EXPECT_EQ(text("Veranstsdatum"), "01.02.2022");
    // Unticking disables the height and keeps its text.
    klicken("Logo3ausg");
    EXPECT_FALSE(aktiv("Logo3H"));
    EXPECT_EQ(text("Logo3H"), "12");
}

TEST_F(Parametermaske, SperrenNachDatenstand)
{
    const QString ps = PSDateiAnlegen(daten, "PS");
    sql(ps, {"update psbewerb set durchgaenge = 1, penaltyzeit = 0.75, ausfahrenbisplatz = 6, laufdg1 = 'K'"});
    oeffnen(ps);
    f->menuepunkt("BearbeitenParameter");
    // A one-run event without times opens with the penalty free; stored values outside a set select nothing.
    EXPECT_TRUE(an("AnzDurchgaenge2"));
    EXPECT_TRUE(aktiv("Penalty"));
    EXPECT_EQ(text("Penalty"), "0,75");
    EXPECT_EQ(index("BisPlatz"), -1);
    EXPECT_FALSE(an("LaufDG11") || an("LaufDG12") || an("LaufDG13"));
    // A click on the one-run option already chosen applies the rule: "0,50" and locked.
    klicken("AnzDurchgaenge2");
    EXPECT_FALSE(aktiv("Penalty"));
    EXPECT_EQ(text("Penalty"), "0,50");
    klicken("AnzDurchgaenge1");
    EXPECT_TRUE(aktiv("Penalty"));

    // Participants lock the draw; start numbers the places and the course; times runs, mode, penalty.
    const struct {
        const char* stand;
        std::vector<const char*> sql;
        std::vector<const char*> gesperrt;
    } stufen[] = {
        {"Teilnehmer", {"insert into teilnehmer (nachname) values ('A')"}, {"Auslosungnach1", "Auslosungnach4"}},
        {"Startnummern", {"update teilnehmer set startnr = 1"}, {"BisPlatz", "LaufDG11", "LaufDG13"}},
        {"Zeiten",
         {"insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang) values (0, 2, 1, 1, 1)"},
         {"AnzDurchgaenge1", "AnzDurchgaenge2", "ModusZeiterfassung1", "ModusZeiterfassung2", "Penalty"}},
    };
    std::vector<const char*> bisher;
    for (const auto& s : stufen) {
        f->menuepunkt("DateiSchliessen");
        sql(ps, s.sql);
        oeffnen(ps);
        f->menuepunkt("BearbeitenParameter");
        bisher.insert(bisher.end(), s.gesperrt.begin(), s.gesperrt.end());
        for (const char* n : bisher)
            EXPECT_FALSE(aktiv(n)) << s.stand << " " << n;
        for (const char* n : {"Bewerbsbez", "Veranstsort", "Veranstsdatum", "Logo3ausg", "PSParameter_speichern"})
            EXPECT_TRUE(aktiv(n)) << s.stand << " " << n;
    }

    // Team file with start numbers and times: the 20 locks, ties and penalty.
    f->menuepunkt("DateiSchliessen");
    const QString team = TeamDateiAnlegen(daten, "Team");
    sql(team, {"insert into teilnehmer (nachname, startnr) values ('A', 11)",
               "insert into teamzeiten (id_gruppe, rundederletzten, umplatz, rennen) values (0, 2, 1, 1)"});
    oeffnen(team);
    f->menuepunkt("BearbeitenParameter");
    for (const char* n : {"Startnummernvergabe1", "Startnummernvergabe7", "Startreihenfolge2", "BisPlatz", "AnzStarter",
                          "GeschlechtPos1", "GeschlechtPos5", "Auslosungnach2", "BerPunkteH", "BerPunkteD",
                          "Punktgleichheit1", "Punktgleichheit2", "Penalty"})
        EXPECT_FALSE(aktiv(n)) << n;
    for (const char* n : {"Bewerbsbez", "Veranstsdatum", "Logo3ausg"})
        EXPECT_TRUE(aktiv(n)) << n;
}

TEST_F(Parametermaske, FehlschlagendesSpeichernLaesstDateiUndFelderUnveraendert)
{
    const QString ps = PSDateiAnlegen(daten, "PS");
    sql(ps, {"create trigger sperre before update on psbewerb begin select raise(abort, 'gesperrt'); end"});
    oeffnen(ps);
    const QString ort = f->zustand().Veranstaltungsort;
    f->menuepunkt("BearbeitenParameter");
    tippen("Veranstsort", "Anderswo");
    taste(Qt::Key_F2);
    const QStringList m = meldungen();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Speichern Bewerbsdatei nicht möglich|Die Parameter konnten nicht gespeichert werden"));
    EXPECT_EQ(f->zustand().AktiveMaske, "PSParameter");
    EXPECT_EQ(f->zustand().Veranstaltungsort, ort);
    taste(Qt::Key_Escape);
    f->menuepunkt("DateiSchliessen");
    EXPECT_EQ(zeile(ps, "psbewerb")["veranstaltungsort"].alsText(), ort);
}

// A hand-made or imported file without a valid course pattern is timed "rot - blau - rot - blau";
// the parameter screen shows that pattern, not an empty choice.
TEST_F(Parametermaske, StartreihenfolgeWieSieGetimtWird)
{
    const struct {
        const char* name;
        const char* sql;
        const char* gewaehlt;
        const char* nicht;
    } faelle[] = {
        {"Null", "update teambewerb set startreihenfolge = 0", "Startreihenfolge2", "Startreihenfolge1"},
        {"Leer", "update teambewerb set startreihenfolge = null", "Startreihenfolge2", "Startreihenfolge1"},
        {"Eins", "update teambewerb set startreihenfolge = 1", "Startreihenfolge1", "Startreihenfolge2"},
        {"Zwei", "update teambewerb set startreihenfolge = 2", "Startreihenfolge2", "Startreihenfolge1"},
    };
    for (const auto& fall : faelle) {
        const QString team = TeamDateiAnlegen(daten, QString::fromLatin1(fall.name));
        sql(team, {fall.sql});
        ASSERT_TRUE(oeffnen(team)) << fall.name;
        f->menuepunkt("BearbeitenParameter");
        EXPECT_TRUE(an(fall.gewaehlt)) << fall.name;
        EXPECT_FALSE(an(fall.nicht)) << fall.name;
        taste(Qt::Key_Escape);
        f->menuepunkt("DateiSchliessen");
    }
}
