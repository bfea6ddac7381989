// The lines the running order holds against their places, on drawn brackets of both kinds, while the
// file changes under them: a correction moves another racer onto a place taken, a name or start
// number is corrected, another competition is saved under the same name, heats given up wait for
// typed times before the next round, a racer rides his run 2 on the other course, the bracket is
// drawn anew. Every line goes through the device road and the store step of its screen's kind.
#include "devices/geraeteziel.h"
#include "tests/hilfe/ordnungsbewerb.h"
#include "tests/hilfe/zeitversuch.h"
#include "timing_ps/heatrahmen.h"
#include "timing_ps/zielfelder.h"

#include <QFile>

namespace {

class Uebergangene : public Ordnungsbewerb {
protected:
    // Who rides course `kurs` in the first run of the final, 0 while it is not listed.
    int imFinale(QChar kurs)
    {
        const int i = heatIndex(2, 1, 1);
        return i < 0 ? 0 : faehrt(i, kurs, 1);
    }

    // Four racers, one run, or four teams: semi-final 1 given up on both courses (every racer of team
    // race 1), semi-final 2 timed; the finals are not listed yet. `wartetAuf` takes the racers passed by.
    void halbfinaleAufgegeben(bool team, QStringList& wartetAuf)
    {
        ASSERT_NO_FATAL_FAILURE(anlegen(team ? Art{true} : Art{false, 1, 'L'}, 4));
        double sekunden = 20;
        if (team) {
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 4; ++k)
                    for (const QChar kurs : {u'r', u'b'}) {
                        const TeamKursziel& t = teamZiel(kurs);
                        ASSERT_EQ(RennindexVon(z(), t.ort), i);
                        if (i == 0) {
                            wartetAuf << LaeuferAufKurs(t.startnr, kurs);
                            aufgeben(kurs, sekunden += 1);
                        } else {
                            ASSERT_TRUE(teamZiel(kurs, sekunden).gespeichert());
                        }
                    }
        } else {
            for (const QChar kurs : {u'r', u'b'}) {
                wartetAuf << LaeuferAufKurs(startnr(faehrt(0, kurs, 1)), kurs);
                aufgeben(kurs, sekunden += 1);
            }
            ASSERT_NO_FATAL_FAILURE(laufFahren(1, 1, heat(1).id_teilnehmer1, sekunden));
        }
        ASSERT_EQ(z().AnzahlRennen, 2);
    }
    // The same, the times given up seen in a box; then the next red finish, `sekunden`, is held for the
    // race for third place.
    void rotGehalten(bool team, double sekunden)
    {
        QStringList wartetAuf;
        ASSERT_NO_FATAL_FAILURE(halbfinaleAufgegeben(team, wartetAuf));
        strecke->geraete().zeitenGesehen();
        ASSERT_TRUE(ziel(u'r', sekunden).gehalten);
        ASSERT_EQ(gehalten(), 1u);
    }
    // Semi-final 1 typed at station `dort`, and its list read again.
    void halbfinaleTippen(Torvidazustand& dort)
    {
        if (m_art.team) {
            ASSERT_NO_FATAL_FAILURE(rennenTippen(dort, 0));
            RennlisteNeuLesen(dort);
        } else {
            ASSERT_NO_FATAL_FAILURE(laufTippen(dort, 0, 1, dort.Heatliste.at(0).id_teilnehmer1));
            PSHeatlisteNeuLesen(dort);
        }
    }
    // The red racer of the race for third place (team: of its pair 1) as station `dort` lists it, with
    // the heat's or race's index there.
    std::pair<int, int> platz3Rot(const Torvidazustand& dort)
    {
        if (m_art.team) {
            const int i = RennindexVon(dort, {0, 2, 3, 1, 1, 1, 0});
            if (i < 0)
                return {-1, 0};
            const TeamRennen& r = dort.Rennliste.at(static_cast<size_t>(i));
            return {i, SlotKurs(r.lauf, dort.Startreihenfolge, 1, 1) == u'r' ? SlotLaeufer(r, 1, 1)
                                                                             : SlotLaeufer(r, 2, 1)};
        }
        for (int i = 0; i < dort.AnzahlRennen; ++i) {
            const HeatEintrag& h = dort.Heatliste.at(static_cast<size_t>(i));
            if (h.rundederletzten == 2 && h.umplatz == 3)
                return {i, PSKursImLauf(h, h.id_teilnehmer1, 1) == u'r' ? h.id_teilnehmer1 : h.id_teilnehmer2};
        }
        return {-1, 0};
    }
    QStringList band() { return strecke->geraete().verworfen().zeilen(); }
};

struct Korrektur {
    Art art;
    bool andereStation; // the correction made there, and the list read again here
};
void PrintTo(const Korrektur& k, std::ostream* os)
{
    *os << ArtText(k.art) << (k.andereStation ? " andere Station" : " hier");
}

} // namespace

// Parallel slalom: both semi-finals timed, the small final's red line given up (mode "D": its run
// for both racers). Semi-final 1 is then corrected, here or at the other station (its winner
// disqualified in his last run), so that its loser wins: the small final holds another racer where
// the line's racer was. The line took its place all the same: the entry stays, in memory and in the
// note, the title names the racer who rides that place now (his time is to be typed), and the red
// course's next finish goes to the next place of its order, the final's red racer, never to the
// small final. Team races: a race's red racer given up, then replaced in his slot by his team's
// fifth member; the next red finish goes to the next pair.
TEST_F(Uebergangene, KorrekturLaesstDenPlatzGenommen)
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
        if (fall.andereStation)
            andere = andereStation();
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
        if (fall.andereStation)
            nachLesen();
        markieren();
        const int jetzt = team ? SlotLaeufer(z().Rennliste[0], 1, 1) : faehrt(platz3, u'r', 1);
        ASSERT_NE(jetzt, er);
        EXPECT_EQ(notiert().size(), 1u);
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(),
                  QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: Startnummer %1 (rot)")
                      .arg(startnr(jetzt))
                      .toStdString());
        const TeamRennen* r = team ? &z().Rennliste[0] : nullptr;
        const int weiter = !team                                                   ? imFinale(u'r')
                           : SlotKurs(r->lauf, z().Startreihenfolge, 1, 2) == u'r' ? SlotLaeufer(*r, 1, 2)
                                                                                   : SlotLaeufer(*r, 2, 2);
        ASSERT_NE(weiter, 0);
        EXPECT_EQ(ziel(u'r'), weiter);
        const double zeit = fall.art.modus == 'D' ? 0.33 : 33.33;
        const Zeitablage a = ziel(u'r', zeit);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        EXPECT_EQ(mit(zeit), (Zeilenort{team ? 4 : 2, 1, 1, 1, weiter}));
        if (!team) {
            EXPECT_EQ(v().wert("select count(*) from pszeiten where rundederletzten=2 and umplatz=3").alsInt(), 0);
        }
    }
}

// A racer passed by whose name or start number is corrected (here, in the same file): his entry stays,
// the title names him under his number now, and the course's next finish goes to the next place, never
// to him. Both kinds, one and two runs, modes "L" and "D".
TEST_F(Uebergangene, NameOderNummerKorrigiert)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten)
        for (const char* aenderung : {"startnr=startnr+20", "nachname=nachname||'x'"}) {
            SCOPED_TRACE(ArtText(art) + " " + aenderung);
            ASSERT_NO_FATAL_FAILURE(anlegen(art));
            const int er = ziel(u'r');
            aufgeben(u'r', 29.5);
            const int naechster = ziel(u'r');
            ASSERT_NE(naechster, er);
            ASSERT_EQ(notiert().size(), 1u);
            v().ausfuehren(QStringLiteral("update teilnehmer set ") + aenderung);
            if (art.team)
                RennlisteNeuLesen(z());
            else
                PSHeatlisteNeuLesen(z());
            markieren();
            EXPECT_EQ(notiert().size(), 1u);
            EXPECT_TRUE(VerbrauchteZieleText(z()).contains(QStringLiteral("Startnummer %1 (rot)").arg(startnr(er))))
                << VerbrauchteZieleText(z()).toStdString();
            EXPECT_EQ(ziel(u'r'), naechster);
            const double zeit = art.modus == 'D' ? 0.33 : 33.33;
            const Zeitablage a = ziel(u'r', zeit);
            EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
            ASSERT_TRUE(mit(zeit));
            EXPECT_EQ(mit(zeit)->id, naechster);
        }
}

// Another competition saved under the same name: a new file where the old one was, drawn alike, the
// same racer ids at the same places. The old file's entries are not this file's: its first red racer
// takes the red course's next finish, the title names nobody. The note keeps them for the old file.
TEST_F(Uebergangene, AndererBewerbGleichenNamens)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten) {
        SCOPED_TRACE(ArtText(art));
        ASSERT_NO_FATAL_FAILURE(anlegen(art));
        const int er = ziel(u'r');
        aufgeben(u'r', 29.5);
        ASSERT_NE(ziel(u'r'), er);
        const QString pfad = v().pfad();
        const Dateikennung alt = v().kennung();
        z().BewerbVerbindung.reset();
        // A copy put in place of the file: another file, even where it gets the old one's inode.
        ASSERT_TRUE(QFile::copy(pfad, pfad + QStringLiteral(".neu")));
        ASSERT_TRUE(QFile::remove(pfad));
        ASSERT_TRUE(QFile::rename(pfad + QStringLiteral(".neu"), pfad));
        z().BewerbVerbindung = Verbindung::oeffnen(pfad);
        ASSERT_FALSE(DieselbeDatei(alt, v().kennung()));
        if (art.team)
            RennlisteLaden(z());
        else
            PSListeOeffnen(z());
        markieren();
        EXPECT_EQ(notiert().size(), 0u);
        EXPECT_EQ(z().Platzvermerke.size(), 1u) << "the old file's entry stays in memory, for it";
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
        EXPECT_EQ(ziel(u'r'), er);
        const double zeit = art.modus == 'D' ? 0.33 : 33.33;
        const Zeitablage a = ziel(u'r', zeit);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        ASSERT_TRUE(mit(zeit));
        EXPECT_EQ(mit(zeit)->id, er);
    }
}

// Four racers, only red finishes in the semi-finals: the next red finish is held, and its reason asks
// the operator to type only the times whose lines were given up; the others may still come from the
// blue course. (In a team race a course's next pair waits for the other course's, so no red line runs
// ahead of blue.)
TEST_F(Uebergangene, GehalteneNenntWasNochKommtUndWasZuTippenIst)
{
    for (const bool einerAufgegeben : {false, true}) {
        SCOPED_TRACE(einerAufgegeben ? "blau aufgegeben" : "keiner aufgegeben");
        ASSERT_NO_FATAL_FAILURE(anlegen(Art{false, 1, 'L'}, 4));
        const auto blau = [&](int i) { return LaeuferAufKurs(startnr(faehrt(i, u'b', 1)), u'b'); };
        QStringList kommt{blau(0), blau(1)}, zuTippen;
        if (einerAufgegeben) {
            zuTippen << kommt.takeFirst();
            aufgeben(u'b', 19);
        }
        ASSERT_TRUE(ziel(u'r', 21).gespeichert());
        ASSERT_TRUE(ziel(u'r', 22).gespeichert());
        const Zeitablage a = ziel(u'r', 23);
        ASSERT_TRUE(a.gehalten) << a.grund.toStdString();
        EXPECT_EQ(a.grund.toStdString(),
                  (QStringLiteral("Der nächste Heat wartet auf die Zeit von ") + kommt.join(QStringLiteral(", "))
                   + (einerAufgegeben ? QStringLiteral(" und auf die von Hand einzutragende Zeit von ")
                                            + zuTippen.join(QStringLiteral(", "))
                                      : QString())
                   + u'.')
                      .toStdString());
    }
}

// Four racers or teams: semi-final 1 given up on both courses (every racer of team race 1), semi-final
// 2 timed. The race for third place and the final have one racer known each and are not listed yet:
// the next finishes are held for the places of the first of them, with the racers whose times are to
// be typed, and nothing is stored. Once those times are typed, both are listed and the held finishes
// are stored for the racers of the race for third place, where they rode.
TEST_F(Uebergangene, FinaleNochNichtGelistetHaeltDieZiele)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        QStringList wartetAuf;
        ASSERT_NO_FATAL_FAILURE(halbfinaleAufgegeben(team, wartetAuf));
        const QString grund = (team ? QStringLiteral("Das nächste Rennen") : QStringLiteral("Der nächste Heat"))
                              + QStringLiteral(" wartet auf die von Hand einzutragende Zeit von ")
                              + wartetAuf.join(QStringLiteral(", ")) + u'.';
        const int vorher = zeilen();
        for (const QChar kurs : {u'r', u'b'}) {
            const Zeitablage a = ziel(kurs, kurs == u'r' ? 33.33 : 34.44);
            EXPECT_FALSE(a.gespeichert());
            EXPECT_TRUE(a.gehalten);
            EXPECT_EQ(a.grund.toStdString(), grund.toStdString());
        }
        EXPECT_EQ(zeilen(), vorher);
        EXPECT_EQ(gehalten(), 2u);
        const QStringList band = strecke->geraete().verworfen().zeilen();
        ASSERT_FALSE(band.isEmpty());
        EXPECT_TRUE(band.back().contains(QStringLiteral("Zeit 34,44"))) << band.back().toStdString();
        EXPECT_TRUE(band.back().contains(grund)) << band.back().toStdString();

        // The times typed: the final is listed, and the held finishes are stored for its racers.
        if (team)
            rennenTippen(z(), 0);
        else
            laufTippen(z(), 0, 1, heat(0).id_teilnehmer1);
        markieren();
        gehalteneAblegen();
        EXPECT_EQ(gehalten(), 0u);
        EXPECT_EQ(notiert().size(), 0u);
        // The race for third place comes first in the list's order.
        for (const QChar kurs : {u'r', u'b'}) {
            const std::optional<Zeilenort> o = mit(kurs == u'r' ? 33.33 : 34.44);
            ASSERT_TRUE(o) << "held finish not stored";
            if (team) {
                const int f = RennindexVon(z(), {0, 2, 3, 1, 1, 1, 0});
                ASSERT_GE(f, 0);
                const TeamRennen& r = z().Rennliste[static_cast<size_t>(f)];
                const int soll =
                    SlotKurs(r.lauf, z().Startreihenfolge, 1, 1) == kurs ? SlotLaeufer(r, 1, 1) : SlotLaeufer(r, 2, 1);
                EXPECT_EQ(*o, (Zeilenort{2, 3, 1, 1, soll}));
            } else {
                const int f = heatIndex(2, 3, 1);
                ASSERT_GE(f, 0);
                EXPECT_EQ(*o, (Zeilenort{2, 3, 1, 1, faehrt(f, kurs, 1)}));
            }
        }
    }
}

// Quarter-finals 1 and 2 given up on both courses in run 1 (mode "D": their one line each), the
// others timed: heats 1 and 2 count as run but have no winner, so semi-final 1 cannot exist yet. The
// next finishes take semi-final 1's places, by the running order: they are held there, with the
// racers whose times are to be typed (mode "D": the one whose difference the line was, as the title
// names him), and nothing is stored in semi-final 2. Once the times are
// typed, semi-final 1 is listed, the held finishes are stored for its racers, and the next finishes
// go to semi-final 2. One run and two, modes "L" and "D"; team races 1 and 2 of four, every racer of
// them passed by. The red finish also while the other station holds the file, which can then be
// neither written nor read: this station's list says where it goes, and it is held there alike.
TEST_F(Uebergangene, NaechsteRundeHaeltDieZiele)
{
    const Art arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};
    for (const Art& art : arten)
        for (const bool unlesbar : {false, true}) {
            SCOPED_TRACE(ArtText(art) + (unlesbar ? ", rot weder lesbar noch schreibbar" : ""));
            ASSERT_NO_FATAL_FAILURE(anlegen(art, 8));
            const bool d = art.modus == 'D';
            QStringList wartetAuf;
            double sekunden = 20;
            if (art.team) {
                for (int i = 0; i < 4; ++i)
                    for (int k = 0; k < 4; ++k)
                        for (const QChar kurs : {u'r', u'b'}) {
                            const TeamKursziel& t = teamZiel(kurs);
                            ASSERT_EQ(RennindexVon(z(), t.ort), i);
                            if (i < 2) {
                                wartetAuf << LaeuferAufKurs(t.startnr, kurs);
                                aufgeben(kurs, sekunden += 1);
                            } else {
                                const Zeitablage a = teamZiel(kurs, sekunden);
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
                            if (!d || id == heat(i).id_teilnehmer2)
                                wartetAuf << LaeuferAufKurs(startnr(id), kursVon(i, id, lauf));
                        for (const QChar kurs : {u'r', u'b'}) {
                            if (d && kurs != verliererKurs)
                                continue;
                            ASSERT_EQ(ziel(kurs), faehrt(i, kurs, lauf)) << "heat " << i << " run " << lauf;
                            aufgeben(kurs, d ? 0.25 : (sekunden += 1));
                        }
                    }
                wartetAuf.removeDuplicates();
            }
            // The title names the same racers.
            {
                const QString titel = VerbrauchteZieleText(z());
                const QString kopf = QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: ");
                ASSERT_TRUE(titel.startsWith(kopf)) << titel.toStdString();
                QStringList genannt = titel.mid(kopf.size()).split(QStringLiteral(", "));
                QStringList soll = wartetAuf;
                genannt.sort();
                soll.sort();
                EXPECT_EQ(genannt, soll);
            }
            const QString grund = (art.team ? QStringLiteral("Das nächste Rennen") : QStringLiteral("Der nächste Heat"))
                                  + QStringLiteral(" wartet auf die von Hand einzutragende Zeit von ")
                                  + wartetAuf.join(QStringLiteral(", ")) + u'.';
            const int vorher = zeilen();
            for (const QChar kurs : {u'r', u'b'}) {
                if (d && kurs == u'b')
                    break;
                const double zeit = d ? 0.12 : (kurs == u'r' ? 33.33 : 33.44);
                if (unlesbar && kurs == u'r') {
                    // The other station holds the file: it can be neither written nor read, and this
                    // station's list says the place is not listed. Held all the same, never given up.
                    strecke->scheitern = true;
                    strecke->unlesbar = true;
                    ziel(kurs, zeit);
                    strecke->scheitern = false;
                    strecke->unlesbar = false;
                    EXPECT_EQ(gehalten(), 1u);
                    ASSERT_FALSE(band().isEmpty());
                    EXPECT_TRUE(band().back().startsWith(QStringLiteral("Zeit wartet auf ihren Platz – Kurs rot, ")))
                        << band().back().toStdString();
                    EXPECT_TRUE(band().back().endsWith(": " + grund)) << band().back().toStdString();
                    continue;
                }
                const Zeitablage a = ziel(kurs, zeit);
                EXPECT_TRUE(a.gehalten) << a.grund.toStdString();
                EXPECT_EQ(a.grund.toStdString(), grund.toStdString());
            }
            EXPECT_EQ(zeilen(), vorher);

            // The times typed: semi-final 1 is made, and the held finishes are stored there.
            for (int i = 0; i < 2; ++i) {
                if (art.team)
                    ASSERT_NO_FATAL_FAILURE(rennenTippen(z(), i));
                else
                    ASSERT_NO_FATAL_FAILURE(laufTippen(z(), i, 1, heat(i).id_teilnehmer1));
            }
            markieren();
            gehalteneAblegen();
            EXPECT_EQ(notiert().size(), 0u);
            EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
            for (const QChar kurs : {u'r', u'b'}) {
                if (d && kurs == u'b')
                    break;
                int soll = 0;
                if (art.team) {
                    const TeamRennen& r =
                        z().Rennliste.at(static_cast<size_t>(RennindexVon(z(), {0, 4, 1, 1, 1, 1, 0})));
                    soll = SlotKurs(r.lauf, z().Startreihenfolge, 1, 1) == kurs ? SlotLaeufer(r, 1, 1)
                                                                                : SlotLaeufer(r, 2, 1);
                } else {
                    const int halbfinale = heatIndex(4, 1, 1);
                    ASSERT_GE(halbfinale, 0);
                    soll = faehrt(halbfinale, kurs, 1);
                }
                EXPECT_EQ(mit(d ? 0.12 : (kurs == u'r' ? 33.33 : 33.44)), (Zeilenort{4, 1, 1, 1, soll}));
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
    const auto rahmen = [&] {
        std::array<Heatrahmenbild, 4> bilder{};
        for (int n = 1; n <= std::min(4, z().AnzahlRennen); ++n)
            bilder[static_cast<size_t>(n - 1)] = PSHeatRahmenBerechnen(z(), n, n - 1, 50);
        const PSRahmenheats heats{bilder[0].heatindex, bilder[1].heatindex, bilder[2].heatindex, bilder[3].heatindex};
        PSZeitfeldMarkieren(z(), bilder, heats, [&](int n, int lauf, int seite) {
            return bilder[static_cast<size_t>(n - 1)]
                .zelle[static_cast<size_t>(lauf - 1)][static_cast<size_t>(seite)]
                .text;
        });
        return bilder;
    };
    // The frames and the targets agree: a box is marked only for its course's target, whose course
    // it is in that run, and a half's colour is its racer's course in the run due.
    const auto rahmenPruefen = [&](int id) {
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
    };
    for (const char laufdg1 : {'r', 'b'})
        for (const bool aufgegeben : {false, true}) {
            SCOPED_TRACE(std::string("Lauf 1 ") + laufdg1 + (aufgegeben ? ", B aufgegeben" : ", B gespeichert"));
            ASSERT_NO_FATAL_FAILURE(anlegen({false, 2, 'L', laufdg1}));
            const int a = faehrt(0, u'r', 1), gegner = faehrt(0, u'b', 1);
            ASSERT_EQ(kursVon(0, a, 2), u'b');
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
        z().BaumVerworfen = VermerkeDerDateiVergessen; // as the main window does
        const int er = ziel(u'r');
        aufgeben(u'r', 29.5);
        ASSERT_EQ(notiert().size(), 1u);
        if (team) {
            ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
            RennlisteLaden(z());
        } else {
            ASSERT_FALSE(PSStartnummernVergeben(z(), false));
            PSListeOeffnen(z());
        }
        markieren();
        EXPECT_EQ(z().Platzvermerke.size(), 0u);
        EXPECT_EQ(notiert().size(), 0u);
        EXPECT_EQ(VerbrauchteZieleText(z()).toStdString(), "");
        EXPECT_EQ(ziel(u'r'), er);
        const Zeitablage a = ziel(u'r', 33.33);
        EXPECT_TRUE(a.gespeichert()) << a.grund.toStdString();
        EXPECT_EQ(mit(33.33), (Zeilenort{4, 1, 1, 1, er}));
    }
}

// The red finish held for the race for third place, its line seen in a box of closing or not. Then
// the other station types semi-final 1, and stores a time for the race for third place's red racer
// or not; once this station reads the list again the held finish waits no more. Its line in the
// notice says what became of it, seen before or not: stored for that racer, or not stored, as his
// place has a result. Listed alone, the box of closing is titled for what it lists. Both kinds.
TEST_F(Uebergangene, GehalteneSagtWasAusIhrWurde)
{
    // Seen before and stored, not seen and not stored, seen and not stored.
    const std::pair<bool, bool> faelle[] = {{true, false}, {false, true}, {true, true}};
    for (const bool team : {false, true})
        for (const auto& [gesehen, ergebnis] : faelle) {
            SCOPED_TRACE(std::string(team ? "Team" : "PS") + (gesehen ? ", gesehen" : ", ungesehen")
                         + (ergebnis ? ", Platz mit Ergebnis" : ""));
            ASSERT_NO_FATAL_FAILURE(rotGehalten(team, 33.33));
            Geraetesteuerung& g = strecke->geraete();
            if (gesehen) {
                // The box listed it waiting; the screen opened again.
                g.zeitenGesehen();
                ASSERT_TRUE(band().isEmpty());
            }
            Torvidazustand andere = andereStation();
            ASSERT_NO_FATAL_FAILURE(halbfinaleTippen(andere));
            const auto [i, rot] = platz3Rot(andere);
            ASSERT_GE(i, 0);
            if (ergebnis) {
                if (team) {
                    const TeamRennen& r = andere.Rennliste.at(static_cast<size_t>(i));
                    const int seite = SlotLaeufer(r, 1, 1) == rot ? 1 : 2;
                    const Speicherergebnis e =
                        LaeuferergebnisSpeichern(andere, {i, seite, 1, Eingabeart::GetippteZeit, ErgHandzeit, 44.44});
                    ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
                } else {
                    ASSERT_EQ(PSAndereStationSpeichert(z(), andere.Heatliste.at(static_cast<size_t>(i)).bezeichnung,
                                                       rot, 44.44),
                              "");
                }
            }
            nachLesen();
            gehalteneAblegen();
            EXPECT_EQ(gehalten(), 0u);
            EXPECT_EQ(mit(33.33).has_value(), !ergebnis);

            const QStringList zeilen = band();
            ASSERT_EQ(zeilen.size(), 1) << zeilen.join("\n").toStdString();
            const QString& zeile = zeilen.front();
            // The race named whole, its group's caption with its colon too, seen before (its line
            // rebuilt without its reason) or not.
            const int hier = platz3Rot(z()).first;
            ASSERT_GE(hier, 0);
            const QString rennen =
                team ? z().Rennliste.at(static_cast<size_t>(hier)).bezeichnung + ", Paar 1" : heat(hier).bezeichnung;
            EXPECT_TRUE(zeile.startsWith(
                QStringLiteral("Zeit hat ihren Platz gefunden – Kurs rot, Zeit 33,33, für %1, rot – ").arg(rennen)))
                << zeile.toStdString();
            EXPECT_TRUE(zeile.contains(ergebnis
                                           ? QStringLiteral(" – nicht gespeichert: ")
                                           : QStringLiteral(" – gespeichert für Startnummer %1").arg(startnr(rot))))
                << zeile.toStdString();
            const Verworfenliste::Schliesstext box = g.verworfen().schliesstext();
            EXPECT_EQ(box.titel, ergebnis ? QStringLiteral("Wartende Zeiten nicht gespeichert")
                                          : QStringLiteral("Wartende Zeiten gespeichert"));
            EXPECT_TRUE(box.text.endsWith(zeile)) << box.text.toStdString();
        }
}

// Two programs started from one folder: B, started after A held the red finish for the race for third
// place, reads it from the note; semi-final 1 is typed at B and B stores the held finish there. A then
// finds the race listed: the finish is stored once, and A's band says it was stored, with the racer and
// where, as for a time entered since; its box of closing lists it as stored. Both kinds.
TEST_F(Uebergangene, GehalteneVomAnderenProgrammGespeichert)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(rotGehalten(team, 33.33));
        Torvidazustand b = andereStation();
        ZeitvermerkLesen(b);
        ASSERT_EQ(GehalteneDerDatei(b).size(), 1u);
        Ordnungsstrecke programmB(b);
        ASSERT_NO_FATAL_FAILURE(halbfinaleTippen(b));
        programmB.markieren();
        programmB.gehalteneAblegen();
        const auto [i, rot] = platz3Rot(b);
        ASSERT_GE(i, 0);
        ASSERT_EQ(mit(33.33), (Zeilenort{2, 3, 1, 1, rot}));
        EXPECT_EQ(gehalten(), 0u);

        nachLesen();
        gehalteneAblegen();
        EXPECT_EQ(v().wert(team ? "select count(*) from teamzeiten where abs(zeit-33.33)<0.001"
                                : "select count(*) from pszeiten where abs(zeit-33.33)<0.001")
                      .alsInt(),
                  1);
        const QStringList zeilen = band();
        ASSERT_EQ(zeilen.size(), 1) << zeilen.join("\n").toStdString();
        EXPECT_TRUE(zeilen.front().startsWith(QStringLiteral("Zeit hat ihren Platz gefunden – Kurs rot, Zeit 33,33, ")))
            << zeilen.front().toStdString();
        EXPECT_TRUE(zeilen.front().contains(QStringLiteral(" – inzwischen eingetragen: ")))
            << zeilen.front().toStdString();
        EXPECT_TRUE(zeilen.front().endsWith(QStringLiteral(", Startnummer %1, Zeit 33,33").arg(startnr(rot))))
            << zeilen.front().toStdString();
        const Verworfenliste::Schliesstext box = strecke->geraete().verworfen().schliesstext();
        EXPECT_EQ(box.titel, QStringLiteral("Wartende Zeiten gespeichert"));
        EXPECT_EQ(box.text, "Diese wartende Zeit hat ihren Platz gefunden:\n\n" + zeilen.front());
    }
}

// A finish the file refuses while it cannot be read either (the other station holds it): it keeps its
// place, whose racer is not known, and the notice names the place. The list is read once the file can
// be read (one reading, then the idle check is back to its one question), and the place's entry is
// bound to the racer the file has there, also where the operator switched to start-number mode since:
// the title names him (automatic mode), the notice and the box of closing name him too, and his time
// typed at the other station marks the line. Both kinds.
TEST_F(Uebergangene, AufgegebenOhneLaeuferNenntIhnSobaldBekannt)
{
    for (const bool team : {false, true})
        for (const bool startnummern : {false, true}) {
            SCOPED_TRACE(std::string(team ? "Team" : "PS") + (startnummern ? ", dann STARTNR" : ""));
            ASSERT_NO_FATAL_FAILURE(anlegen(team ? Art{true} : Art{false, 1, 'L'}, 4));
            const int er = ziel(u'r');
            ASSERT_GT(er, 0);
            const QString grund = QStringLiteral("Die Datei ist schreibgeschützt.");
            strecke->scheitern = true;
            strecke->unlesbar = true;
            strecke->linie(u'r', 29.5);
            strecke->scheitern = false;
            strecke->unlesbar = false;
            ASSERT_EQ(notiert().size(), 1u);
            ASSERT_EQ(band().size(), 1);
            EXPECT_TRUE(band().front().startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Zeit 29,50, für ")))
                << band().front().toStdString();
            if (startnummern)
                z().UebernahmeModus = UebernahmeStartnr;

            const auto nachziehen = [&] {
                return ListeVonSelbstNachziehen(z(), team ? z().RennlisteFremdstand : z().HeatlisteFremdstand);
            };
            EXPECT_TRUE(nachziehen()) << "read once the file can be read";
            nachLesen();
            EXPECT_FALSE(nachziehen()) << "then the one question again";
            ASSERT_EQ(notiert().size(), 1u);
            EXPECT_EQ(notiert().front().id, er);
            const QString genannt = ZeitablageText({QStringLiteral("r"), startnr(er), 29.5}, grund);
            if (!startnummern) {
                EXPECT_TRUE(VerbrauchteZieleText(z()).contains(QStringLiteral("Startnummer %1 (rot)").arg(startnr(er))))
                    << VerbrauchteZieleText(z()).toStdString();
            }
            EXPECT_EQ(band(), QStringList{genannt});
            Geraetesteuerung& g = strecke->geraete();
            g.dateiAbgleichen();
            EXPECT_EQ(g.verworfen().schliesstext().text,
                      "Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n" + genannt);

            // His time typed at the other station: the line is marked once the list is read again.
            Torvidazustand andere = andereStation();
            if (team) {
                const Speicherergebnis e =
                    LaeuferergebnisSpeichern(andere, {0, SlotLaeufer(andere.Rennliste.at(0), 1, 1) == er ? 1 : 2, 1,
                                                      Eingabeart::GetippteZeit, ErgHandzeit, 30.0});
                ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
            } else {
                ASSERT_EQ(PSAndereStationSpeichert(z(), heat(0).bezeichnung, er, 30.0), "");
            }
            nachLesen();
            ASSERT_EQ(band().size(), 1);
            EXPECT_TRUE(band().front().startsWith(genannt + QStringLiteral(" – inzwischen eingetragen: ")))
                << band().front().toStdString();
        }
}

// The red finish held for the race for third place, then the placings cut to the final: that race can
// no longer come. The held finish is given up with that reason, to be typed, its line in the notice
// in the place of the waiting one; the title no longer counts it, the box of closing lists it to type,
// and nothing is stored for it, not even once the final is listed. Both kinds.
TEST_F(Uebergangene, GehalteneOhneZukunftWirdAufgegeben)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        ASSERT_NO_FATAL_FAILURE(rotGehalten(team, 33.33));
        ASSERT_EQ(band().size(), 1);
        ASSERT_TRUE(band().front().startsWith(QStringLiteral("Zeit wartet auf ihren Platz – ")))
            << band().front().toStdString();
        z().Ausfahrenbisplatz = 2;
        LaufplanVergessen(z());
        markieren();
        gehalteneAblegen();

        EXPECT_EQ(gehalten(), 0u);
        EXPECT_FALSE(VerbrauchteZieleText(z()).contains(QStringLiteral("wartet")))
            << VerbrauchteZieleText(z()).toStdString();
        const QString grund = team ? QStringLiteral("Dieses Rennen wird nicht mehr ausgetragen.")
                                   : QStringLiteral("Dieser Heat wird nicht mehr ausgetragen.");
        ASSERT_EQ(band().size(), 1);
        const QString zeile = band().front();
        EXPECT_TRUE(zeile.startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs rot, Zeit 33,33, für ")))
            << zeile.toStdString();
        EXPECT_TRUE(zeile.endsWith(": " + grund)) << zeile.toStdString();
        Geraetesteuerung& g = strecke->geraete();
        g.dateiAbgleichen();
        const Verworfenliste::Schliesstext box = g.verworfen().schliesstext();
        EXPECT_EQ(box.titel, QStringLiteral("Zeiten nicht gespeichert"));
        EXPECT_EQ(box.text, "Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n" + zeile);

        // Semi-final 1 typed: the final is listed, and nothing of the finish is stored.
        ASSERT_NO_FATAL_FAILURE(halbfinaleTippen(z()));
        markieren();
        gehalteneAblegen();
        EXPECT_EQ(platz3Rot(z()).first, -1);
        EXPECT_GE(team ? RennindexVon(z(), {0, 2, 1, 1, 1, 1, 0}) : heatIndex(2, 1, 1), 0);
        EXPECT_FALSE(mit(33.33)) << "stored on a guess";
        EXPECT_EQ(band().size(), 1);
    }
}
