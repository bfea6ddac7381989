/*
 * Prints the ranking, the pairing list and the team list and checks the finished PDF by text and
 * by position on the page. A test stores groups, teams and races, then calls vorbereiten, which
 * takes the group table and the group count from the database, and only then a printer; teams
 * stored in between would be missing from both. The expected heights follow a running line
 * position, so they can be worked out from line steps and gaps. The last test appends three lists
 * to a document it has opened itself and passes the page number from one to the next.
 */
#include "lists_team/teamlisten.h"
#include "lists_team/teamlistendruck.h"
#include "platform/meldung.h"
#include "tests/hilfe/pdfpruefung.h"
#include "tests/lists_team/teamlistenhilfe.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <QFileInfo>

namespace pp = pdfpruefung;

namespace {

// Positions are in tenths of a millimetre (a footer of 20 mm moves a limit by 200), so this is a
// quarter of a millimetre, far less than the line step of 43.
constexpr double Toleranz = 2.5;

class TeamlistendruckTest : public ::testing::Test {
protected:
    // What the list screens and the overall list set up before they call a printer.
    void vorbereiten()
    {
        Torvidazustand& z = b.z;
        z.Bewerbsverzeichnis = QFileInfo(b.pfad()).absolutePath();
        z.Bewerbsdateiname = QStringLiteral("Team");
        z.Bewerbsbezeichnung = QStringLiteral("Bezirkscup Team 2024");
        z.Gruppentabelle = TeamGruppenLaden(b.v());
        // Group 0 holds the teams without a group and is left out of the count, so a competition
        // without groups gives 0.
        z.AnzahlGruppenMitTeams =
            b.v().wert(QStringLiteral("select count(distinct id_gruppe) from teams where id_gruppe<>0")).alsInt();
    }
    QString pdf(const QString& liste) const
    {
        return QFileInfo(b.pfad()).absolutePath() + QStringLiteral("/Team-") + liste + QStringLiteral(".pdf");
    }
    // Checks one edge and the top of a text: x is its right edge when rechtsbuendig is set,
    // otherwise its left. A text that is not found has seite 0, which the assertion catches before
    // the position is compared; it ends only this helper, and the test goes on.
    static void erwarte(const pp::Dokument& doc, int seite, const QString& text, double x, double oben,
                        bool rechtsbuendig = false)
    {
        const pp::Wort w = doc.Finden(seite, text);
        ASSERT_EQ(w.seite, seite) << text.toStdString() << " not found";
        EXPECT_NEAR(rechtsbuendig ? w.rechts : w.links, x, Toleranz) << text.toStdString();
        EXPECT_NEAR(w.oben, oben, Toleranz) << text.toStdString();
    }
    // For texts centred on a column, whose edges move with their length: only the middle is fixed.
    static void mittig(const pp::Dokument& doc, int seite, const QString& text, double mitte, double oben)
    {
        const pp::Wort w = doc.Finden(seite, text);
        ASSERT_EQ(w.seite, seite) << text.toStdString() << " not found";
        EXPECT_NEAR((w.links + w.rechts) / 2, mitte, Toleranz) << text.toStdString();
        EXPECT_NEAR(w.oben, oben, Toleranz) << text.toStdString();
    }
    // 16 teams of 2 women and 2 men in a group, drawn and decided.
    int ausgefahreneGruppe(const QString& name, int sort)
    {
        const int g = b.gruppe(name, sort);
        for (int i = 1; i <= 16; ++i)
            b.teamMit(g, name + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), 2, 2);
        return g;
    }

    Teamlistenbewerb b;
    PdfVerkettung v;
    Meldungsabfang abfang;
};

} // namespace

TEST_F(TeamlistendruckTest, RankingPrintsDecidedGroupsUnderTheirHeadings)
{
    b.z.Ausfahrenbisplatz = 4;
    Transaktion schnell(b.v());
    ausgefahreneGruppe(QStringLiteral("Damen"), 1);
    ausgefahreneGruppe(QStringLiteral("Herren"), 2);
    b.allesAusfahren();
    schnell.bestaetigen();
    // A third group whose main final is open prints nothing, though its other races are decided.
    const int offen = b.gruppe(QStringLiteral("Jugend"), 3);
    const int j1 = b.team(offen, QStringLiteral("J1"));
    const int j2 = b.team(offen, QStringLiteral("J2"));
    b.rennenAnlegen(offen, 2, 1, 1, j1, j2, 0);
    b.rennenAnlegen(offen, 2, 3, 1, j1, j2, j1);
    vorbereiten();

    EXPECT_EQ(TeamRanglisteDrucken(b.z, v), 0);
    const QString datei = pdf(QStringLiteral("Rangliste"));
    EXPECT_EQ(pp::Seitenzahl(datei), 1);
    EXPECT_EQ(pp::Info(datei).value(QStringLiteral("Title")), QStringLiteral("Rangliste Team"));
    const pp::Dokument doc(datei);
    erwarte(doc, 1, QStringLiteral("Rang"), 235, 370, true);
    erwarte(doc, 1, QStringLiteral("Team"), 280, 370);
    erwarte(doc, 1, QStringLiteral("Damen"), 280, 455);
    // Damen takes 53 for its heading and 16 lines of 43, then a gap of 30: 455 + 53 + 688 + 30 =
    // 1226.
    erwarte(doc, 1, QStringLiteral("Herren"), 280, 1226);
    // Sixteen lines each: 1, 2, 3, 4, four at 5 and eight at 9.
    const std::vector<int> plaetze{1, 2, 3, 4, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9};
    for (const auto& [erste, ab] : {std::pair{508, 0}, std::pair{1279, 1}}) {
        for (size_t k = 0; k < plaetze.size(); ++k) {
            const int y = erste + 43 * static_cast<int>(k);
            // Places are looked up by position, not by text, because 5 and 9 stand on several
            // lines. gefunden reports a line where nothing ends at 235, which the loop alone would
            // pass over.
            bool gefunden = false;
            for (const pp::Wort& w : doc.Zeilenstuecke(1))
                if (std::abs(w.oben - y) < Toleranz && std::abs(w.rechts - 235) < Toleranz) {
                    EXPECT_EQ(w.text, QString::number(plaetze[k])) << "line at " << y;
                    gefunden = true;
                }
            EXPECT_TRUE(gefunden) << "no place at " << y << " (group " << ab << ")";
        }
    }
    EXPECT_EQ(doc.Finden(1, QStringLiteral("Jugend")).seite, 0);
    EXPECT_EQ(doc.Finden(1, QStringLiteral("J1")).seite, 0);
    EXPECT_TRUE(abfang.meldungen().empty());
}

TEST_F(TeamlistendruckTest, RankingBreaksALongGroupWithoutRepeatingItsHeading)
{
    b.z.Ausfahrenbisplatz = 4;
    // Three groups of 32 placed teams, the bracket rows that give their places written by hand.
    Transaktion schnell(b.v());
    for (int gr = 1; gr <= 3; ++gr) {
        const int g = b.gruppe(QStringLiteral("Gruppe %1").arg(gr), gr);
        // Two digits keep the name order within a shared place equal to the order in t, so G2T14
        // is the 15th line of its group.
        std::vector<int> t;
        for (int i = 0; i < 32; ++i)
            t.push_back(b.team(g, QStringLiteral("G%1T%2").arg(gr).arg(i, 2, 10, QLatin1Char('0'))));
        // In each round the first half beats the second: 32 drops t[16] to t[31] to place 17, 16
        // drops t[8] to t[15] to 9, and 8 drops t[4] to t[7] to 5. The finals below fill places 1
        // to 4, so no semifinals are needed.
        for (int runde : {32, 16, 8})
            for (int i = 0; i < runde / 2; ++i)
                b.rennenAnlegen(g, runde, 1, i + 1, t[i], t[runde / 2 + i], t[i]);
        b.rennenAnlegen(g, 2, 1, 1, t[0], t[1], t[0]);
        b.rennenAnlegen(g, 2, 3, 1, t[2], t[3], t[2]);
    }
    schnell.bestaetigen();
    vorbereiten();
    EXPECT_EQ(TeamRanglisteDrucken(b.z, v), 0);
    const QString datei = pdf(QStringLiteral("Rangliste"));
    ASSERT_EQ(pp::Seitenzahl(datei), 2);
    const pp::Dokument doc(datei);
    // Group 2 begins below group 1; its 16th line would begin at 2612 and opens page 2.
    erwarte(doc, 1, QStringLiteral("Gruppe 2"), 280, 1914);
    // Group 1 ends at 508 + 32 * 43 = 1884; with the gap of 30 group 2 starts at 1914 and its
    // lines at 1967.
    erwarte(doc, 1, QStringLiteral("G2T14"), 280, 1967 + 14 * 43);
    erwarte(doc, 2, QStringLiteral("G2T15"), 280, 455);
    EXPECT_EQ(doc.Finden(2, QStringLiteral("Gruppe 2")).seite, 0);
    // Group 3 follows with the gap; its last line at 2602 still fits.
    erwarte(doc, 2, QStringLiteral("Gruppe 3"), 280, 1216);
    // Page 2 takes the last 17 lines of group 2: 455 + 17 * 43 + 30 = 1216. The lines of group 3
    // start at 1269, and the last is at 1269 + 31 * 43 = 2602.
    erwarte(doc, 2, QStringLiteral("G3T31"), 280, 2602);
}

TEST_F(TeamlistendruckTest, PairingListOfATimedRace)
{
    b.z.Anzahlstarter = 4;
    const int g = b.gruppe(QStringLiteral("Damen"), 1);
    const int adler = b.team(g, QStringLiteral("Adler"));
    const int falken = b.team(g, QStringLiteral("Falken"));
    // Team and start numbers come from the ids: the teams get 1 and 2. Racers are stored in turn,
    // one for each team, so their ids alternate and Ahorn1 becomes 11, Fichte1 12 and Ahorn4 17.
    b.v().ausfuehren(QStringLiteral("update teams set teamnr=id_team"));
    std::vector<int> a, f;
    for (int i = 1; i <= 4; ++i) {
        a.push_back(b.teilnehmer(
            {.team = adler, .nachname = QStringLiteral("Ahorn%1").arg(i), .vorname = QStringLiteral("Anna")}));
        f.push_back(b.teilnehmer(
            {.team = falken, .nachname = QStringLiteral("Fichte%1").arg(i), .vorname = QStringLiteral("Eva")}));
    }
    b.v().ausfuehren(QStringLiteral("update teilnehmer set startnr=id_teilnehmer+10"));
    const Rennidentitaet r{g, 8, 1, 3};
    b.rennenAnlegen(g, 8, 1, 3, adler, falken);
    b.aufstellen(r, 1, a);
    b.aufstellen(r, 2, f);
    // The arguments after the race are team, racer, result code, time and point. The first racer
    // of one lineup meets the first of the other, and so on; pair 4 gets no rows and stays without
    // a result.
    b.zeit(r, adler, a[0], 0, 12.3, 1);
    b.zeit(r, falken, f[0], 7, 65.4, 0);
    b.zeit(r, adler, a[1], 5, 0, 1);
    b.zeit(r, falken, f[1], 5, 0, 1);
    b.zeit(r, adler, a[2], 2, 0, 0);
    b.zeit(r, falken, f[2], 0, 20.5, 1);
    // These totals differ from the pairs above, which give Adler two points and not three: the
    // list must print the stored totals.
    b.summen(r, 80.25, 95.0, 3, 2, adler);
    // A race not run yet, its racers not placed, and one whose opponent is not known.
    b.rennenAnlegen(g, 2, 3, 1, adler, falken);
    b.rennenAnlegen(g, 2, 1, 1, adler, -1);
    vorbereiten();

    EXPECT_EQ(TeamPaarungslisteDrucken(b.z, v), 0);
    const QString datei = pdf(QStringLiteral("Paarungsliste"));
    EXPECT_EQ(pp::Info(datei).value(QStringLiteral("Title")), QStringLiteral("Paarungsliste Team"));
    const pp::Dokument doc(datei);
    erwarte(doc, 1, QStringLiteral("Heat"), 150, 370);
    erwarte(doc, 1, QStringLiteral("Damen"), 150, 455);
    erwarte(doc, 1, QStringLiteral("1/4 Finale – Rennen 3"), 150, 508);
    erwarte(doc, 1, QStringLiteral("Adler (1)"), 840, 558, true);
    erwarte(doc, 1, QStringLiteral("(2) Falken"), 1260, 558);
    mittig(doc, 1, QStringLiteral("1:20,25"), 930, 558);
    mittig(doc, 1, QStringLiteral("3 : 2"), 1050, 558);
    mittig(doc, 1, QStringLiteral("1:35,00"), 1170, 558);
    erwarte(doc, 1, QStringLiteral("Ahorn1 Anna - 11"), 840, 608, true);
    mittig(doc, 1, QStringLiteral("12,30"), 930, 608);
    mittig(doc, 1, QStringLiteral("1 : 0"), 1050, 608);
    mittig(doc, 1, QStringLiteral("1:05,40*"), 1170, 608);
    erwarte(doc, 1, QStringLiteral("12 - Fichte1 Eva"), 1260, 608);
    // The shared point of a pair set to 1:1, the out racer, the pair not run.
    mittig(doc, 1, QStringLiteral("1 : 1"), 1050, 651);
    mittig(doc, 1, QStringLiteral("NiZ"), 930, 694);
    mittig(doc, 1, QStringLiteral("0 : 1"), 1050, 694);
    // From 737 one line step leads to 780 and one blank line to 823, where the next race begins.
    erwarte(doc, 1, QStringLiteral("Ahorn4 Anna - 17"), 840, 737, true);
    // The next race after the blank line: placement final before the main final, the open
    // opponent's race left out.
    erwarte(doc, 1, QStringLiteral("Finale um Platz 3"), 150, 823);
    erwarte(doc, 1, QStringLiteral("Adler (1)"), 840, 558, true);
    EXPECT_EQ(doc.Finden(1, QStringLiteral("Finale")).seite, 0);
    const QString text = pp::SeitenText(datei, 1);
    // Neither the pair without rows nor the race not run may show 0 : 0.
    EXPECT_EQ(text.count(QStringLiteral("0 : 0")), 0);
    EXPECT_EQ(text.count(QStringLiteral("Ahorn")), 4) << "the unplaced race has no pairs";
}

// A race decided 3:1 through the timing screen's store step and opened again by taking pair 4's
// time back prints no totals from before: neither points nor team times on its team line, while
// the pairs still raced show theirs.
TEST_F(TeamlistendruckTest, PairingListOfARaceOpenAgain)
{
    Torvidazustand& z = b.z;
    z.Startnummernvergabe = 6;
    z.ZeitIndex = 7;
    z.Punktgleichheit = 1;
    z.Startreihenfolge = 1;
    b.teamMit(0, QStringLiteral("Adler"), 2, 2);
    b.teamMit(0, QStringLiteral("Falken"), 2, 2);
    // Start numbers are given out before the race list is loaded, and the store step below
    // addresses the race by its index 0 in that list.
    ASSERT_FALSE(TeamStartnummernVergeben(z, false));
    RennlisteLaden(z);
    ASSERT_EQ(z.AnzahlRennen, 1);
    // Adler wins pairs 1 to 3 with 40 against 41 seconds and loses pair 4 with 42, which makes
    // 3:1.
    for (int k = 1; k <= 4; ++k) {
        LaeuferergebnisSpeichern(z, {0, 1, k, Eingabeart::GetippteZeit, ErgHandzeit, k < 4 ? 40.0 : 42.0});
        LaeuferergebnisSpeichern(z, {0, 2, k, Eingabeart::GetippteZeit, ErgHandzeit, 41.0});
    }
    const QString summen =
        QStringLiteral("select punktsumme1||':'||punktsumme2||' '||zeitsumme1||' '||zeitsumme2||' '||"
                       "(sieger>0) from teamaufstellung where rundederletzten=2");
    ASSERT_EQ(b.v().wert(summen).alsText(), QStringLiteral("3:1 80.0 82.0 1"));

    // Takes back only the time of Falken in pair 4. The race is open again, so the stored points,
    // times and winner all fall to 0, while the results of the other three pairs remain.
    const Speicherergebnis erg = LaeuferergebnisSpeichern(z, {0, 2, 4, Eingabeart::Ergebniscode, ErgLoeschen, 0});
    ASSERT_TRUE(erg.gespeichert);
    EXPECT_FALSE(erg.rennenKomplett);
    EXPECT_EQ(b.v().wert(summen).alsText(), QStringLiteral("0:0 0.0 0.0 0"));
    vorbereiten();
    EXPECT_EQ(TeamPaarungslisteDrucken(b.z, v), 0);
    QString text = pp::SeitenText(pdf(QStringLiteral("Paarungsliste")), 1).remove(QLatin1Char(' '));
    // The foot's print time ("11:05") would count as a pair's result.
    const qsizetype fuss = text.indexOf(QStringLiteral("Ausdruck:"));
    ASSERT_GT(fuss, 0);
    text.truncate(fuss);
    // The old team times of 80 and 82 seconds would be printed as 1:20,00 and 1:22,00; 3:0 would
    // be the points of the three pairs left.
    for (const char* alt : {"3:1", "3:0", "1:20,00", "1:22,00"})
        EXPECT_EQ(text.count(QString::fromUtf8(alt)), 0) << alt;
    EXPECT_EQ(text.count(QStringLiteral("1:0")), 3) << "the pairs still raced";
}

TEST_F(TeamlistendruckTest, PairingListBreaksPagesByTheRaceReserve)
{
    // 16 races; four pairs take 315 and must fit above 2370, five take 358 above 2330.
    struct Fall {
        int starter;
        std::vector<int> rennenProSeite;
    };
    // With four starters a race takes 315. Page 1 begins at 508 below the group heading, and the
    // seventh race would start at 508 + 6 * 315 = 2398, beyond 2370; page 2 begins at 455 and its
    // seventh starts at 2345, which still fits. With five, the seventh would start at 2656 or
    // 2603, both beyond 2330.
    for (const Fall& fall : {Fall{4, {6, 7, 3}}, Fall{5, {6, 6, 4}}}) {
        SCOPED_TRACE(fall.starter);
        // Each case gets its own competition, so the fixture's b is not used and the settings of
        // vorbereiten are repeated further down for bew.
        Teamlistenbewerb bew;
        bew.z.Ausfahrenbisplatz = 4;
        bew.z.Anzahlstarter = fall.starter;
        Transaktion schnell(bew.v());
        const int g = bew.gruppe(QStringLiteral("Damen"), 1);
        for (int i = 1; i <= 16; ++i)
            bew.teamMit(g, QStringLiteral("T%1").arg(i), 2, fall.starter - 2);
        bew.allesAusfahren();
        for (const TeamPaarung& p : TeamPaarungenLesen(bew.v(), g)) {
            const Slots s = *bew.rennen(g, p.rennen.rundederletzten, p.rennen.umplatz, p.rennen.rennen);
            bew.aufstellen(p.rennen, 1, bew.mitglieder(s.s1));
            bew.aufstellen(p.rennen, 2, bew.mitglieder(s.s2));
        }
        schnell.bestaetigen();
        bew.z.Bewerbsverzeichnis = QFileInfo(bew.pfad()).absolutePath();
        bew.z.Bewerbsdateiname = QStringLiteral("Team");
        bew.z.Gruppentabelle = TeamGruppenLaden(bew.v());
        bew.z.AnzahlGruppenMitTeams = 1;
        PdfVerkettung eigen;
        EXPECT_EQ(TeamPaarungslisteDrucken(bew.z, eigen), 0);
        const QString datei = bew.z.Bewerbsverzeichnis + QStringLiteral("/Team-Paarungsliste.pdf");
        ASSERT_EQ(pp::Seitenzahl(datei), 3);
        const QStringList seiten = pp::Text(datei).split(QLatin1Char('\f'));
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s + 1);
            EXPECT_EQ(seiten[s].count(QStringLiteral("Finale")), fall.rennenProSeite[static_cast<size_t>(s)]);
            EXPECT_EQ(pp::Finden(datei, s + 1, QStringLiteral("Damen")).seite, s == 0 ? 1 : 0) << "heading repeated";
        }
        erwarte(pp::Dokument(datei), 2, QStringLiteral("1/8 Finale – Rennen 7"), 150, 455);
    }
}

TEST_F(TeamlistendruckTest, TeamListHeadersMembersAndTheTeamLimit)
{
    const int g = b.gruppe(QStringLiteral("Herren"), 1);
    b.gruppe(QStringLiteral("ohne Teams"), 2);
    for (int t = 1; t <= 9; ++t) {
        const int team = b.team(g, QStringLiteral(" Team%1 ").arg(t));
        b.v().ausfuehren(QStringLiteral("update teams set teamnr=? where id_team=?"), {t == 1 ? 0 : t, team});
        for (int m = 1; m <= 4; ++m)
            b.teilnehmer({.team = team,
                          .nachname = t == 1 && m == 1 ? QStringLiteral("Langnamiger-Oberhuber-Wiesenthaler")
                                                       : QStringLiteral("N%1%2").arg(t).arg(m),
                          .vorname = QStringLiteral("Max"),
                          .punkte = 12.5,
                          .nr_im_team = m,
                          .verein = QStringLiteral(" SC Ort "),
                          .verband = QStringLiteral("SBV")});
    }
    b.v().ausfuehren(QStringLiteral("update teilnehmer set jahrgang=1987"));
    // The pattern N2% fits only the four members of team 2, whose ids 5 to 8 give the start
    // numbers 105 to 108.
    b.v().ausfuehren(QStringLiteral("update teilnehmer set startnr=id_teilnehmer+100 where nachname like 'N2%'"));
    b.team(0, QStringLiteral("Ohne Gruppe"));
    vorbereiten();

    EXPECT_EQ(TeamTeamlisteDrucken(b.z, v), 0);
    const QString datei = pdf(QStringLiteral("Teilnehmerliste"));
    EXPECT_EQ(pp::Info(datei).value(QStringLiteral("Title")), QStringLiteral("Teamliste Team"));
    ASSERT_EQ(pp::Seitenzahl(datei), 2);
    const pp::Dokument doc(datei);
    for (const auto& [kopf, x] : std::vector<std::pair<QString, int>>{{"St-Nr", 235},
                                                                      {"Teilnehmer", 280},
                                                                      {"Ges", 900},
                                                                      {"Jg", 980},
                                                                      {"VB", 1000},
                                                                      {"Verein", 1160},
                                                                      {"Punkte", 1930}})
        erwarte(doc, 1, kopf, x, 370, kopf == u"St-Nr" || kopf == u"Ges" || kopf == u"Jg" || kopf == u"Punkte");
    erwarte(doc, 1, QStringLiteral("Herren"), 280, 455);
    erwarte(doc, 1, QStringLiteral("Team1"), 280, 508); // no number for 0
    // The long name shrinks by a point or more and drops 0.2 mm per point.
    const pp::Wort lang = doc.Finden(1, QStringLiteral("Langnamiger-Oberhuber-Wiesenthaler Max"));
    ASSERT_EQ(lang.seite, 1);
    EXPECT_LT(lang.rechts - lang.links, 580);
    EXPECT_GE(lang.oben, 556 + 2 - Toleranz);
    erwarte(doc, 1, QStringLiteral("N12 Max"), 280, 599);
    erwarte(doc, 1, QStringLiteral("2"), 235, 599, true); // position within the team without start number
    erwarte(doc, 1, QStringLiteral("87"), 980, 556, true);
    erwarte(doc, 1, QStringLiteral("12,50"), 1930, 556, true);
    // Team 2 after 30 more, with its number and its members' start numbers.
    erwarte(doc, 1, QStringLiteral("Team2"), 280, 758);
    erwarte(doc, 1, QStringLiteral("N21 Max"), 280, 806);
    erwarte(doc, 1, QStringLiteral("105"), 235, 806, true);
    // Team 9 would begin below 2340: it opens page 2 at 455 + 30, without the group heading again.
    erwarte(doc, 1, QStringLiteral("Team8"), 280, 2258);
    erwarte(doc, 2, QStringLiteral("Team9"), 280, 485);
    erwarte(doc, 2, QStringLiteral("9"), 235, 485, true);
    EXPECT_EQ(doc.Finden(2, QStringLiteral("Herren")).seite, 0);
    const QString text = pp::Text(datei);
    EXPECT_FALSE(text.contains(QStringLiteral("Ohne Gruppe")));
    EXPECT_FALSE(text.contains(QStringLiteral("ohne Teams")));
    EXPECT_EQ(text.count(QStringLiteral("SC Ort")), 36);

    // A footer band of 20 mm lowers the team limit to 2140: team 8 moves to page 2 as well.
    b.z.Logo3Ausgeben = true;
    b.z.Logo3Hoehe = 20;
    PdfVerkettung neu;
    EXPECT_EQ(TeamTeamlisteDrucken(b.z, neu), 0);
    erwarte(pp::Dokument(datei), 2, QStringLiteral("Team8"), 280, 485);
}

TEST_F(TeamlistendruckTest, ChainedAfterALandscapeSectionAndNothingToPrint)
{
    b.z.Ausfahrenbisplatz = 4;
    for (int i = 1; i <= 3; ++i)
        b.teamMit(0, QStringLiteral("Team%1").arg(i), 2, 2);
    b.allesAusfahren();
    vorbereiten();
    // The teams are stored with group 0, which vorbereiten does not count; the printers have to
    // work with a pseudo group.
    ASSERT_EQ(b.z.AnzahlGruppenMitTeams, 0);

    // The caller creates the document, draws a first landscape page and at the end closes and
    // frees it; the chained printers only add pages.
    const PdfBox box = PdfDokumentErzeugen(b.z, QStringLiteral("Ergebnisliste"), QStringLiteral("Ergebnisliste"), true);
    ASSERT_NE(box, 0);
    ASSERT_TRUE(PdfSeitenrahmen(box, b.z, QStringLiteral("Teilnehmer-Baum"), 1, true));
    // The landscape setting is left on, and the lists must come out in portrait all the same.
    b.z.Hochformat = false;
    PdfVerkettung kette{true, box, 1, false, {}};
    // Each printer returns the number of the last page it wrote, and the next one counts on from
    // there: 1 goes in, then 2, 3 and 4 come back.
    kette.seite = TeamTeamlisteDrucken(b.z, kette);
    EXPECT_EQ(kette.seite, 2);
    kette.seite = TeamPaarungslisteDrucken(b.z, kette);
    kette.seite = TeamRanglisteDrucken(b.z, kette);
    EXPECT_EQ(kette.seite, 4);
    ASSERT_EQ(EndDoc(box), 0);
    FreeBox(box);

    const QString datei = pdf(QStringLiteral("Ergebnisliste"));
    const auto formate = pp::Seitenformate(datei);
    ASSERT_EQ(formate.size(), 4u);
    EXPECT_TRUE(formate[0].quer());
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(formate[i].quer()) << i;
    const pp::Dokument doc(datei);
    // The x value is taken from the found text itself, so only its height is checked.
    erwarte(doc, 2, QStringLiteral("Teamliste"), doc.Finden(2, QStringLiteral("Teamliste")).links, 245);
    erwarte(doc, 2, QStringLiteral("Team1"), 280, 455); // the pseudo group has no heading
    erwarte(doc, 3, QStringLiteral("Paarungsliste"), doc.Finden(3, QStringLiteral("Paarungsliste")).links, 245);
    erwarte(doc, 4, QStringLiteral("Seite 4"), 2020, 2670, true);

    // Nothing to print: a chained printer leaves the document alone, a standalone one writes a blank page.
    b.v().ausfuehren(QStringLiteral("delete from teamaufstellung"));
    // Box 77 belongs to no document opened here, so a printer must return before it draws; the
    // page number 5 has to come back unchanged.
    PdfVerkettung leer{true, 77, 5, false, {}};
    EXPECT_EQ(TeamRanglisteDrucken(b.z, leer), 5);
    EXPECT_EQ(TeamPaarungslisteDrucken(b.z, leer), 5);
    EXPECT_EQ(TeamRanglisteDrucken(b.z, v), 0);
    EXPECT_EQ(pp::Seitenzahl(pdf(QStringLiteral("Rangliste"))), 1);
    EXPECT_TRUE(pp::Text(pdf(QStringLiteral("Rangliste"))).trimmed().isEmpty());
    EXPECT_TRUE(abfang.meldungen().empty());
}
