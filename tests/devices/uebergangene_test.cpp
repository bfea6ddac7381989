// The racers automatic mode passes by, on drawn brackets of both kinds, while the file changes under
// a spent entry: a correction moves the passed-by racer out of his heat or race, another competition
// is copied in under the same name, heats given up wait for typed times before the next round, a
// racer rides his run 2 on the other course. The give-ups are played by hand here (the target spent
// as the device road spends it, then the targets marked again), every finish through the store step
// of its screen.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/teamauslosung.h"
#include "devices/geraeteziel.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/bracket/baumhilfe.h"
#include "tests/hilfe/psstationen.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/laufspeichern.h"
#include "timing_ps/rennbild.h"
#include "timing_ps/zielfelder.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/teamrennanzeige.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// A kind of competition and the timing of its heats.
struct Art {
    bool team = false;
    int durchgaenge = 1;
    char modus = 'L';
    char laufdg1 = 'r'; // the course of each heat's first racer in run 1
};

// A row of the file: the heat or race by round, placement and number, the run and the racer.
struct Zeilenort {
    int runde = 0, umplatz = 0, rennen = 0, lauf = 0, id = 0;
    bool operator==(const Zeilenort&) const = default;
};
void PrintTo(const Zeilenort& o, std::ostream* os)
{
    *os << "(" << o.runde << "/" << o.umplatz << "/" << o.rennen << " Lauf " << o.lauf << " Läufer " << o.id << ")";
}

class Uebergangene : public ::testing::Test {
protected:
    // A drawn parallel slalom of `anzahl` racers (places to 4), or `anzahl` teams of three women and
    // two men, four pairs a race: one of each team's members rides in no pair.
    void anlegen(const Art& art, int anzahl = 4)
    {
        m_art = art;
        b = std::make_unique<Testbewerb>(art.team);
        Torvidazustand& s = b->z;
        s.Programmordner = programm.path();
        if (art.team) {
            s.Startnummernvergabe = 6;
            s.ZeitIndex = 7;
            s.Punktgleichheit = 1;
            s.Startreihenfolge = 1;
            for (int t = 1; t <= anzahl; ++t)
                b->teamMit(0, QStringLiteral("Team%1").arg(t), 3, 2);
            ASSERT_FALSE(TeamStartnummernVergeben(s, false));
            RennlisteLaden(s);
        } else {
            s.Durchgaenge = art.durchgaenge;
            s.LaufDG1 = QString(QChar::fromLatin1(art.laufdg1));
            s.Moduszeiterfassung = QString(QChar::fromLatin1(art.modus));
            s.Penaltyzeit = QStringLiteral("0,50");
            s.AnzeigeLaeufer = QStringLiteral("o");
            const int g = b->gruppe(QStringLiteral("Herren"), 1);
            s.AnzahlGruppenMitTeilnehmern = 1;
            for (int i = 1; i <= anzahl; ++i)
                b->teilnehmer({.gruppe = g, .nachname = QStringLiteral("T%1").arg(i), .punkte = i});
            ASSERT_FALSE(PSStartnummernVergeben(s, false));
            PSListeOeffnen(s);
        }
        s.ZeiterfassungOnline = true;
        s.UebernahmeModus = UebernahmeAutomatisch;
        markieren();
    }
    Torvidazustand& z() { return b->z; }
    Verbindung& v() { return b->v(); }

    // The targets as the marking sets them, without a frame on show.
    void markieren()
    {
        if (m_art.team) {
            std::vector<Zeitfeldstand> keine;
            ZeitfeldMarkieren(z(), keine);
        } else {
            PSKurszieleSuchen(z());
        }
    }
    // The racer course `kurs` ('r', 'b') is armed for, 0 for none.
    int ziel(QChar kurs)
    {
        const bool rot = kurs == u'r';
        return m_art.team ? (rot ? z().TeamZielRot : z().TeamZielBlau).ort.id_teilnehmer
                          : (rot ? z().ZielRot : z().ZielBlau).teilnehmer;
    }
    // A finish given up as the device road gives it up: its target spent, the targets marked again.
    void aufgeben(QChar kurs, double sekunden)
    {
        ZielVerbrauchen(z(), {QString(kurs), 0, sekunden});
        markieren();
    }
    // A finish through the store step of the screen, then the targets marked again.
    Zeitablage ziel(QChar kurs, double sekunden)
    {
        const Geraetezeit t{QString(kurs), 0, sekunden};
        const Zeitablage a = m_art.team ? GeraetezeitTeamSpeichern(z(), t, {}) : PSRennbild(z()).geraetezeit(t);
        markieren();
        return a;
    }
    // Where the file holds `sekunden`: the heat or race, run and racer; none when nowhere.
    std::optional<Zeilenort> mit(double sekunden)
    {
        const Ergebnis e =
            m_art.team ? v().lesen("select rundederletzten,umplatz,rennen,1,id_teilnehmer from teamzeiten where "
                                   "abs(zeit-?)<0.001",
                                   {sekunden})
                       : v().lesen("select rundederletzten,umplatz,rennen,durchgang,id_teilnehmer from pszeiten where "
                                   "abs(zeit-?)<0.001",
                                   {sekunden});
        if (e.leer())
            return std::nullopt;
        const Zeile& r = e.erste();
        return Zeilenort{r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt(), r[4].alsInt()};
    }
    int zeilen()
    {
        return v().wert(m_art.team ? "select count(*) from teamzeiten" : "select count(*) from pszeiten").alsInt();
    }
    // The entries of the open file that a new start of the program reads from the note.
    size_t notiert()
    {
        Torvidazustand n;
        n.Programmordner = programm.path();
        n.BewerbVerbindung = z().BewerbVerbindung;
        ZeitvermerkLesen(n);
        return static_cast<size_t>(
            std::count_if(n.VerbrauchteZiele.begin(), n.VerbrauchteZiele.end(),
                          [&](const VerbrauchtesZiel& e) { return e.datei == ZeitvermerkDatei(z()); }));
    }

    // No entry left, in memory, the note or the title; the red course armed for `wer`, and its next
    // finish stored for him at `ort`.
    void beendetUndWeiter(int wer, Zeilenort ort)
    {
        EXPECT_EQ(z().VerbrauchteZiele.size(), 0u);
        EXPECT_EQ(notiert(), 0u);
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
        EXPECT_EQ(ziel(u'r'), wer);
        const double zeit = m_art.modus == 'D' ? 0.33 : 33.33;
        const Zeitablage a = ziel(u'r', zeit);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        ort.id = wer;
        EXPECT_EQ(mit(zeit), ort);
    }

    // Parallel slalom: heat `i` of the list.
    const HeatEintrag& heat(int i) { return z().Heatliste.at(static_cast<size_t>(i)); }
    int heatIndex(int runde, int umplatz, int rennen)
    {
        for (int i = 0; i < z().AnzahlRennen; ++i)
            if (heat(i).rundederletzten == runde && heat(i).umplatz == umplatz && heat(i).rennen == rennen)
                return i;
        return -1;
    }
    // Who rides course `kurs` in run `lauf` of heat `i`.
    int faehrt(int i, QChar kurs, int lauf)
    {
        const HeatEintrag& h = heat(i);
        return PSKursImLauf(h, h.id_teilnehmer1, lauf) == kurs ? h.id_teilnehmer1 : h.id_teilnehmer2;
    }
    QChar kursVon(int i, int id, int lauf) { return PSKursImLauf(heat(i), id, lauf); }
    int startnr(int id) { return v().wert("select startnr from teilnehmer where id_teilnehmer=?", {id}).alsInt(); }

    // Run `lauf` of heat `i` through the device road, racer `sieger` winning it.
    void laufFahren(int i, int lauf, int sieger, double& sekunden)
    {
        const QChar siegerKurs = kursVon(i, sieger, lauf);
        const QChar andererKurs = siegerKurs == u'r' ? u'b' : u'r';
        if (m_art.modus == 'D') {
            const Zeitablage a = ziel(andererKurs, 0.25);
            ASSERT_TRUE(a.gespeichert()) << a.grund.toStdString();
            return;
        }
        for (const QChar kurs : {siegerKurs, andererKurs}) {
            const Zeitablage a = ziel(kurs, (sekunden += 1) + (kurs == siegerKurs ? 0 : 5));
            ASSERT_TRUE(a.gespeichert()) << a.grund.toStdString();
        }
    }

    // Parallel slalom: the first heats of the list on the frames, marked as the screen marks them.
    std::array<Heatrahmenbild, 4> rahmen()
    {
        std::array<Heatrahmenbild, 4> bilder{};
        for (int n = 1; n <= std::min(4, z().AnzahlRennen); ++n)
            bilder[static_cast<size_t>(n - 1)] = PSHeatRahmenBerechnen(z(), n, n - 1, 50);
        PSZeitfeldMarkieren(z(), bilder, 0, [&](int n, int lauf, int seite) {
            return bilder[static_cast<size_t>(n - 1)]
                .zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)]
                .text;
        });
        return bilder;
    }
    // The frames and the targets agree: a box is marked only for its course's target, whose course
    // it is in that run, and a half's colour is its racer's course in the run due. Racer `id` rides
    // red in run 1 only.
    void rahmenPruefen(int id)
    {
        const std::array<Heatrahmenbild, 4> bilder = rahmen();
        EXPECT_FALSE(z().ZielRot.teilnehmer == id && z().ZielRot.lauf == 2) << "red armed for his run 2";
        for (int n = 1; n <= std::min(4, z().AnzahlRennen); ++n) {
            const Heatrahmenbild& bild = bilder[static_cast<size_t>(n - 1)];
            const HeatEintrag& h = heat(n - 1);
            const int lauf = bild.lauf2Faellig ? 2 : 1;
            for (int s = 0; s < 2; ++s) {
                const int tn = bild.teilnehmer[static_cast<size_t>(s)];
                const Rahmenfarbe haelfte = bild.seite[static_cast<size_t>(s)].haelfte;
                if (haelfte == Rahmenfarbe::Rot || haelfte == Rahmenfarbe::Blau) {
                    EXPECT_EQ(haelfte == Rahmenfarbe::Rot, PSKursImLauf(h, tn, lauf) == u'r')
                        << "frame " << n << " racer " << tn << " run " << lauf;
                }
                for (int l = 1; l <= 2; ++l) {
                    const Rahmenfarbe farbe =
                        bild.zelle[static_cast<size_t>(l - 1)][static_cast<size_t>(s)].hintergrund;
                    if (farbe != Rahmenfarbe::HellRot && farbe != Rahmenfarbe::HellBlau)
                        continue;
                    const bool rot = farbe == Rahmenfarbe::HellRot;
                    const Kursziel& k = rot ? z().ZielRot : z().ZielBlau;
                    EXPECT_EQ(PSKursImLauf(h, tn, l), rot ? u'r' : u'b') << "frame " << n << " racer " << tn;
                    EXPECT_EQ(k.teilnehmer, tn) << "frame " << n << " run " << l;
                    EXPECT_EQ(k.lauf, l) << "frame " << n << " racer " << tn;
                }
            }
        }
    }

    QTemporaryDir programm;
    std::unique_ptr<Testbewerb> b;
    Art m_art;
};

struct Korrektur {
    Art art;
    bool andereStation; // the correction made there, and the list read again here
};
void PrintTo(const Korrektur& k, std::ostream* os)
{
    *os << (k.art.team ? "Team" : "PS") << " " << k.art.durchgaenge << " " << k.art.modus
        << (k.andereStation ? " andere Station" : " hier");
}

} // namespace

// Parallel slalom: both semi-finals timed, the small final's red line given up (mode "D": its run
// for both racers). Semi-final 1 is then corrected, here or at the other station (its winner
// disqualified in his last run), so that its loser wins: the small final holds another racer where
// the passed-by one was. He passes nobody by now: the entry ends, in memory and in the note, the title
// names nobody, and the small final's racer now on red is timed normally, his finish stored for him
// there and never as another's final time. Team races: a race's red racer passed by, then replaced in
// his slot by his team's fifth member.
TEST_F(Uebergangene, KorrekturNimmtDenUebergangenenHeraus)
{
    std::vector<Korrektur> faelle;
    for (const int d : {1, 2})
        for (const char modus : {'L', 'D'})
            for (const bool andere : {false, true})
                faelle.push_back({{false, d, modus}, andere});
    for (const bool andere : {false, true})
        faelle.push_back({{true}, andere});
    for (const Korrektur& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall));
        ASSERT_NO_FATAL_FAILURE(anlegen(fall.art));
        const bool team = fall.art.team;
        double sekunden = 20;
        for (int lauf = 1; !team && lauf <= fall.art.durchgaenge; ++lauf)
            for (int i : {0, 1})
                ASSERT_NO_FATAL_FAILURE(laufFahren(i, lauf, heat(i).id_teilnehmer1, sekunden));
        const int platz3 = team ? 0 : heatIndex(2, 3, 1);
        ASSERT_GE(platz3, 0);
        const int er = ziel(u'r');
        ASSERT_EQ(er, team ? SlotLaeufer(z().Rennliste[0], 1, 1) : faehrt(platz3, u'r', 1));
        aufgeben(u'r', 29.5);
        ASSERT_NE(ziel(u'r'), er);
        ASSERT_TRUE(VerbrauchteZieleText(z()).contains(QStringLiteral("Startnummer %1 (rot)").arg(startnr(er))));

        // The correction.
        Torvidazustand andere;
        if (fall.andereStation) {
            andere = z();
            andere.BewerbVerbindung = Verbindung::oeffnen(v().pfad());
            if (team)
                RennlisteLaden(andere);
            else
                PSListeOeffnen(andere);
        }
        Torvidazustand& dort = fall.andereStation ? andere : z();
        if (team) {
            const TeamRennen& r = dort.Rennliste[0];
            const int fuenfter = dort.BewerbVerbindung
                                     ->wert("select id_teilnehmer from teilnehmer where id_team=? and id_teilnehmer "
                                            "not in (?,?,?,?)",
                                            {r.id_team1, SlotLaeufer(r, 1, 1), SlotLaeufer(r, 1, 2),
                                             SlotLaeufer(r, 1, 3), SlotLaeufer(r, 1, 4)})
                                     .alsInt();
            bool abgelehnt = false;
            const QString hinweis = LaeuferSetzen(dort, 0, 1, 1, fuenfter, &abgelehnt);
            ASSERT_FALSE(abgelehnt) << hinweis.toStdString();
        } else {
            const HeatEintrag h = dort.Heatliste[0];
            PSLaufauftrag a;
            a.heat = h;
            a.durchgang = fall.art.durchgaenge;
            a.fuerLaeufer = true;
            a.id = {h.id_teilnehmer1, h.id_teilnehmer2};
            a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgDis, 0, 0.0, 0.0};
            const PSLaufergebnis e = PSLaufSpeichern(dort, a);
            ASSERT_TRUE(e.abgelehnt().isEmpty()) << e.abgelehnt().toStdString();
        }
        if (fall.andereStation) {
            if (team)
                RennlisteNeuLesen(z());
            else
                PSHeatlisteNeuLesen(z());
        }
        markieren();
        const int jetzt = team ? SlotLaeufer(z().Rennliste[0], 1, 1) : faehrt(platz3, u'r', 1);
        ASSERT_NE(jetzt, er);
        beendetUndWeiter(jetzt, {team ? 4 : 2, team ? 1 : 3, 1, 1});
        if (!team) {
            EXPECT_EQ(v().wert("select count(*) from pszeiten where rundederletzten=2 and umplatz=1").alsInt(), 0);
        }
    }
}

// Another competition copied in under the same name, drawn elsewhere: the same racer ids at the same
// places, but other start numbers, or other names. The entries of the old competition's first red
// racer (mode "D": of both racers of his heat's run) pass nobody by there: they end, in memory and
// in the note, the title names nobody, and the racer of the same id, who has not run, takes the red
// course's next finish.
TEST_F(Uebergangene, AndererBewerbGleichenNamens)
{
    const struct {
        Art art;
        const char* aenderung;
    } faelle[] = {{{false, 1, 'L'}, "startnr=startnr+20"},
                  {{false, 2, 'D'}, "startnr=startnr+20"},
                  {{false, 1, 'L'}, "nachname=nachname||'x'"},
                  {{true}, "startnr=startnr+20"},
                  {{true}, "nachname=nachname||'x'"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.art.team ? "Team " : "PS ") + std::to_string(fall.art.durchgaenge)
                     + fall.art.modus + " " + fall.aenderung);
        ASSERT_NO_FATAL_FAILURE(anlegen(fall.art));
        const int er = ziel(u'r');
        aufgeben(u'r', 29.5);
        ASSERT_NE(ziel(u'r'), er);
        ASSERT_EQ(notiert(), fall.art.modus == 'D' ? 2u : 1u);

        const QString pfad = v().pfad();
        z().BewerbVerbindung.reset();
        Verbindung::oeffnen(pfad)->ausfuehren(QStringLiteral("update teilnehmer set ") + fall.aenderung);
        z().BewerbVerbindung = Verbindung::oeffnen(pfad);
        if (fall.art.team)
            RennlisteLaden(z());
        else
            PSListeOeffnen(z());
        markieren();
        beendetUndWeiter(er, {4, 1, 1, 1});
    }
}

// Four racers or teams: semi-final 1 given up on both courses (every racer of team race 1), semi-final
// 2 timed. The final has one racer known and is not listed yet: the next finishes go to the notice
// with the racers whose times are to be typed, not with "no heat waits".
TEST_F(Uebergangene, FinaleNochNichtGelistetWartetAufGetippteZeiten)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen(team ? Art{true} : Art{false, 1, 'L'}, 4));
        QStringList wartetAuf;
        double sekunden = 20;
        const auto name = [&](int nr, QChar kurs) {
            return QStringLiteral("Startnummer %1 (%2)")
                .arg(nr)
                .arg(kurs == u'r' ? QStringLiteral("rot") : QStringLiteral("blau"));
        };
        if (team) {
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 4; ++k)
                    for (const QChar kurs : {u'r', u'b'}) {
                        const TeamKursziel& t = kurs == u'r' ? z().TeamZielRot : z().TeamZielBlau;
                        ASSERT_EQ(RennindexVon(z(), t.ort), i);
                        if (i == 0) {
                            wartetAuf << name(t.startnr, kurs);
                            aufgeben(kurs, sekunden += 1);
                        } else {
                            ASSERT_TRUE(ziel(kurs, (sekunden += 1) + (t.ort.seite == 1 ? 0 : 5)).gespeichert());
                        }
                    }
        } else {
            for (const QChar kurs : {u'r', u'b'}) {
                wartetAuf << name(startnr(faehrt(0, kurs, 1)), kurs);
                aufgeben(kurs, sekunden += 1);
            }
            ASSERT_NO_FATAL_FAILURE(laufFahren(1, 1, heat(1).id_teilnehmer1, sekunden));
        }
        ASSERT_EQ(z().AnzahlRennen, 2);
        const QString grund = (team ? QStringLiteral("Das nächste Rennen") : QStringLiteral("Der nächste Heat"))
                              + QStringLiteral(" wartet auf die von Hand einzutragende Zeit von ")
                              + wartetAuf.join(QStringLiteral(", ")) + u'.';
        const int vorher = zeilen();
        for (const QChar kurs : {u'r', u'b'}) {
            const Zeitablage a = ziel(kurs, 33.33);
            EXPECT_FALSE(a.gespeichert());
            EXPECT_EQ(a.grund.toStdString(), grund.toStdString());
        }
        EXPECT_EQ(zeilen(), vorher);
    }
}

// Quarter-finals 1 and 2 given up on both courses in run 1 (mode "D": their one line each), the
// others timed: heats 1 and 2 count as run but have no winner, so semi-final 1 cannot exist yet.
// The next finishes find semi-final 2 listed; they go to the notice, with the racers whose times
// are to be typed, and nothing is stored in semi-final 2. Once the times are typed, semi-final 1
// takes the next finishes. One run and two, modes "L" and "D"; team races 1 and 2 of four, every
// racer of them passed by.
TEST_F(Uebergangene, NaechsteRundeWartetAufGetippteZeiten)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(std::string(art.team ? "Team " : "PS ") + std::to_string(art.durchgaenge) + art.modus);
        ASSERT_NO_FATAL_FAILURE(anlegen(art, 8));
        // Who is passed by, "Startnummer 8 (blau)", in the order the reason names them.
        QStringList wartetAuf;
        double sekunden = 20;
        if (art.team) {
            // Every racer of races 1 and 2 passed by; races 3 and 4 won by their first team.
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    for (const QChar kurs : {u'r', u'b'}) {
                        const TeamKursziel& t = kurs == u'r' ? z().TeamZielRot : z().TeamZielBlau;
                        ASSERT_EQ(RennindexVon(z(), t.ort), i);
                        if (i < 2) {
                            wartetAuf << QStringLiteral("Startnummer %1 (%2)")
                                             .arg(t.startnr)
                                             .arg(kurs == u'r' ? QStringLiteral("rot") : QStringLiteral("blau"));
                            aufgeben(kurs, sekunden += 1);
                        } else {
                            const Zeitablage a = ziel(kurs, (sekunden += 1) + (t.ort.seite == 1 ? 0 : 5));
                            ASSERT_TRUE(a.gespeichert()) << a.grund.toStdString();
                        }
                    }
        } else {
            for (int lauf = 1; lauf <= art.durchgaenge; ++lauf)
                for (int i = 0; i < 4; ++i) {
                    const int sieger = heat(i).id_teilnehmer1;
                    if (lauf == 2 || i >= 2) {
                        ASSERT_NO_FATAL_FAILURE(laufFahren(i, lauf, sieger, sekunden));
                        continue;
                    }
                    const QChar verliererKurs = kursVon(i, heat(i).id_teilnehmer2, lauf);
                    for (const int id : {heat(i).id_teilnehmer1, heat(i).id_teilnehmer2})
                        wartetAuf << QStringLiteral("Startnummer %1 (%2)")
                                         .arg(startnr(id))
                                         .arg(kursVon(i, id, lauf) == u'r' ? QStringLiteral("rot")
                                                                           : QStringLiteral("blau"));
                    for (const QChar kurs : {u'r', u'b'}) {
                        if (art.modus == 'D' && kurs != verliererKurs)
                            continue;
                        ASSERT_EQ(ziel(kurs), faehrt(i, kurs, lauf)) << "heat " << i << " run " << lauf;
                        aufgeben(kurs, art.modus == 'D' ? 0.25 : (sekunden += 1));
                    }
                }
        }
        const QString grund = (art.team ? QStringLiteral("Das nächste Rennen") : QStringLiteral("Der nächste Heat"))
                              + QStringLiteral(" wartet auf die von Hand einzutragende Zeit von ")
                              + wartetAuf.join(QStringLiteral(", ")) + u'.';
        const int vorher = zeilen();
        for (const QChar kurs : {u'r', u'b'}) {
            const Zeitablage a = ziel(kurs, art.modus == 'D' ? 0.12 : 33.33);
            EXPECT_FALSE(a.gespeichert());
            EXPECT_EQ(a.grund.toStdString(), grund.toStdString());
        }
        EXPECT_EQ(zeilen(), vorher);

        // The times typed: semi-final 1 is made, and takes the next finishes.
        if (art.team) {
            for (int i = 0; i < 2; ++i)
                for (int k = 1; k <= 4; ++k)
                    for (int seite = 1; seite <= 2; ++seite) {
                        const Speicherergebnis e = LaeuferergebnisSpeichern(
                            z(), {i, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, seite == 1 ? 40.0 : 41.0});
                        ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
                    }
        } else {
            for (int i = 0; i < 2; ++i) {
                PSLaufauftrag a;
                a.heat = heat(i);
                a.id = {heat(i).id_teilnehmer2, heat(i).id_teilnehmer1};
                a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgHandzeit, 0, art.modus == 'D' ? 0.25 : 45.0, 0.0};
                a.ziel[1] = {PSZeilenziel::Art::Schreiben, art.modus == 'D' ? 0 : ErgHandzeit, 0,
                             art.modus == 'D' ? 0.0 : 40.0, 0.0};
                const PSLaufergebnis e = PSLaufSpeichern(z(), a);
                ASSERT_TRUE(e.abgelehnt().isEmpty()) << e.abgelehnt().toStdString();
            }
        }
        markieren();
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
        for (const QChar kurs : {u'r', u'b'}) {
            if (art.modus == 'D' && kurs == u'b')
                break;
            int soll = 0;
            if (art.team) {
                const TeamRennen& r = z().Rennliste.at(static_cast<size_t>(RennindexVon(z(), {0, 4, 1, 1, 1, 1, 0})));
                soll =
                    SlotKurs(r.lauf, z().Startreihenfolge, 1, 1) == kurs ? SlotLaeufer(r, 1, 1) : SlotLaeufer(r, 2, 1);
            } else {
                const int halbfinale = heatIndex(4, 1, 1);
                ASSERT_GE(halbfinale, 0);
                soll = faehrt(halbfinale, kurs, 1);
            }
            const double zeit = art.modus == 'D' ? 0.13 : 34.44 + (kurs == u'b');
            const Zeitablage a = ziel(kurs, zeit);
            EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
            EXPECT_EQ(mit(zeit), (Zeilenort{4, 1, 1, 1, soll}));
        }
    }
}

// Two runs: racer A's run-1 finish on his course given up, his opponent B without a run-1 line (he
// fell). Red takes the other semi-final's red racer, then B's run 2, which rides red; that line is
// stored, or given up as well. B has ridden past his run 1, so heat 1's run 1 counts as run for both,
// and run 2 is due, A on the other course now: red is never armed for A's run 2, the frames show the
// halves in their run-2 colours, every box marked is the box of its course's target, and A's run-2
// finish on that course is stored as his run 2, never a line of the other course.
TEST_F(Uebergangene, Lauf2OhneErgebnisInLauf1)
{
    for (const char laufdg1 : {'r', 'b'})
        for (const bool aufgegeben : {false, true}) {
            SCOPED_TRACE(std::string("Lauf 1 ") + laufdg1 + (aufgegeben ? ", B aufgegeben" : ", B gespeichert"));
            ASSERT_NO_FATAL_FAILURE(anlegen({false, 2, 'L', laufdg1}));
            const int a = faehrt(0, u'r', 1), gegner = faehrt(0, u'b', 1);
            // A's course in run 2.
            const QChar zweiter = kursVon(0, a, 2);
            ASSERT_EQ(zweiter, u'b');
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            aufgeben(u'r', 30);
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            Zeitablage x = ziel(u'r', 41);
            ASSERT_TRUE(x.gespeichert()) << x.grund.toStdString();
            EXPECT_EQ(mit(41), (Zeilenort{4, 1, 2, 1, faehrt(1, u'r', 1)}));
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            ASSERT_EQ(ziel(u'r'), gegner);
            ASSERT_EQ(z().ZielRot.lauf, 2);
            if (aufgegeben) {
                aufgeben(u'r', 42);
            } else {
                x = ziel(u'r', 42);
                ASSERT_TRUE(x.gespeichert()) << x.grund.toStdString();
                EXPECT_EQ(mit(42), (Zeilenort{4, 1, 1, 2, gegner}));
            }
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            // Heat 1's run 2 is due: the frame shows its racers on their run-2 courses.
            const std::array<Heatrahmenbild, 4> bilder = rahmen();
            EXPECT_TRUE(bilder[0].lauf2Faellig);
            const int links = bilder[0].teilnehmer[0] == a ? 0 : 1;
            EXPECT_EQ(bilder[0].seite[static_cast<size_t>(links)].haelfte, Rahmenfarbe::Blau);
            EXPECT_EQ(bilder[0].seite[static_cast<size_t>(1 - links)].haelfte, Rahmenfarbe::Rot);

            // Blue: the other semi-final's run 1, then A's run 2.
            x = ziel(u'b', 43);
            ASSERT_TRUE(x.gespeichert()) << x.grund.toStdString();
            EXPECT_EQ(mit(43), (Zeilenort{4, 1, 2, 1, faehrt(1, u'b', 1)}));
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            EXPECT_EQ(ziel(u'b'), a);
            EXPECT_EQ(z().ZielBlau.lauf, 2);
            EXPECT_NE(ziel(u'r'), a);
            x = ziel(u'r', 44);
            ASSERT_NO_FATAL_FAILURE(rahmenPruefen(a));
            x = ziel(u'b', 45);
            ASSERT_TRUE(x.gespeichert()) << x.grund.toStdString();
            EXPECT_EQ(mit(45), (Zeilenort{4, 1, 1, 2, a}));
            EXPECT_EQ(v().wert("select count(*) from pszeiten where id_teilnehmer=?", {a}).alsInt(), 1);
        }
}

// The start numbers given out anew: the new draw puts the same racers at the same places under the
// same numbers, but none of its runs was given up. Every entry of the file is forgotten, in memory
// and in the note, and the first red racer takes the red course's next finish. Both kinds.
TEST_F(Uebergangene, NeueAuslosungVergisstDieUebergangenen)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(anlegen({team}));
        const int er = ziel(u'r');
        aufgeben(u'r', 29.5);
        ASSERT_EQ(notiert(), 1u);
        if (team) {
            ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
            RennlisteLaden(z());
        } else {
            ASSERT_FALSE(PSStartnummernVergeben(z(), false));
            PSListeOeffnen(z());
        }
        markieren();
        EXPECT_EQ(z().VerbrauchteZiele.size(), 0u);
        EXPECT_EQ(notiert(), 0u);
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
        EXPECT_EQ(ziel(u'r'), er);
        const Zeitablage a = ziel(u'r', 33.33);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        EXPECT_EQ(mit(33.33), (Zeilenort{4, 1, 1, 1, er}));
    }
}
