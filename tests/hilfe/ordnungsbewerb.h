#pragma once
// A drawn bracket of either kind, timed through the device road on the running order without a
// screen (tests/hilfe/ordnungsstrecke.h): lines stored, given up or held, times typed, the file
// looked at. For the tests of the running order and of the lines it holds against its places.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/teamauslosung.h"
#include "devices/uebergangene.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/bracket/baumhilfe.h"
#include "tests/hilfe/ordnungsstrecke.h"
#include "tests/hilfe/psstationen.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/laufspeichern.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// A kind of competition and the timing of its heats.
struct Art {
    bool team = false;
    int durchgaenge = 1;
    char modus = 'L';
    char laufdg1 = 'r'; // the course of each heat's first racer in run 1
};
inline std::string ArtText(const Art& a)
{
    return a.team ? std::string("Team") : "PS " + std::to_string(a.durchgaenge) + " " + a.modus + " " + a.laufdg1;
}

// A row of the file: the heat or race by group, round, placement and number, the run and the racer.
struct Zeilenort {
    int runde = 0, umplatz = 0, rennen = 0, lauf = 0, id = 0, gruppe = -1; // gruppe -1: not compared
    bool operator==(const Zeilenort& o) const
    {
        return runde == o.runde && umplatz == o.umplatz && rennen == o.rennen && lauf == o.lauf && id == o.id
               && (gruppe < 0 || o.gruppe < 0 || gruppe == o.gruppe);
    }
};
inline void PrintTo(const Zeilenort& o, std::ostream* os)
{
    *os << "(" << o.gruppe << ": " << o.runde << "/" << o.umplatz << "/" << o.rennen << " Lauf " << o.lauf << " Läufer "
        << o.id << ")";
}

class Ordnungsbewerb : public ::testing::Test {
protected:
    // A drawn parallel slalom of `anzahl` racers per group (places to 4), or `anzahl` teams per group
    // of three women and two men, four pairs a race: one of each team's members rides in no pair.
    void anlegen(const Art& art, int anzahl = 4, int gruppen = 1)
    {
        m_art = art;
        strecke.reset();
        b = std::make_unique<Testbewerb>(art.team);
        Torvidazustand& s = b->z;
        s.Programmordner = programm.path();
        s.Platzvermerke.clear();
        if (art.team) {
            s.Startnummernvergabe = 6;
            s.ZeitIndex = 7;
            s.Punktgleichheit = 1;
            s.Startreihenfolge = 1;
            for (int g = 1; g <= gruppen; ++g) {
                const int id = gruppen > 1 ? b->gruppe(QStringLiteral("G%1").arg(g), g) : 0;
                for (int t = 1; t <= anzahl; ++t)
                    b->teamMit(id, QStringLiteral("Team%1_%2").arg(g).arg(t), 3, 2);
            }
            s.AnzahlGruppenMitTeams = gruppen > 1 ? gruppen : 0;
            ASSERT_FALSE(TeamStartnummernVergeben(s, false));
            RennlisteLaden(s);
        } else {
            s.Durchgaenge = art.durchgaenge;
            s.LaufDG1 = QString(QChar::fromLatin1(art.laufdg1));
            s.Moduszeiterfassung = QString(QChar::fromLatin1(art.modus));
            s.Penaltyzeit = QStringLiteral("0,50");
            s.AnzeigeLaeufer = QStringLiteral("o");
            for (int g = 1; g <= gruppen; ++g) {
                const int id = b->gruppe(QStringLiteral("G%1").arg(g), g);
                for (int i = 1; i <= anzahl; ++i)
                    b->teilnehmer({.gruppe = id, .nachname = QStringLiteral("T%1_%2").arg(g).arg(i), .punkte = i});
            }
            s.AnzahlGruppenMitTeilnehmern = gruppen;
            ASSERT_FALSE(PSStartnummernVergeben(s, false));
            PSListeOeffnen(s);
        }
        s.ZeiterfassungOnline = true;
        s.UebernahmeModus = UebernahmeAutomatisch;
        strecke = std::make_unique<Ordnungsstrecke>(s);
        markieren();
    }
    Torvidazustand& z() { return b->z; }
    Verbindung& v() { return b->v(); }

    void markieren() { strecke->markieren(); }
    // The racer course `kurs` ('r', 'b') is armed for, 0 for none.
    int ziel(QChar kurs)
    {
        return m_art.team ? teamZiel(kurs).ort.id_teilnehmer : (kurs == u'r' ? z().ZielRot : z().ZielBlau).teilnehmer;
    }
    // A finish given up as the device road gives it up: the file refuses it.
    void aufgeben(QChar kurs, double sekunden) { strecke->aufgeben(kurs, sekunden); }
    // A finish through the device road and the store step of the screen.
    Zeitablage ziel(QChar kurs, double sekunden) { return strecke->linie(kurs, sekunden); }
    // The held lines whose heat or race is listed now are stored, as after the screen's marking.
    void gehalteneAblegen() { strecke->gehalteneAblegen(); }

    // Where the file holds `sekunden`: the heat or race, run and racer; none when nowhere.
    std::optional<Zeilenort> mit(double sekunden)
    {
        const Ergebnis e = m_art.team ? v().lesen("select rundederletzten,umplatz,rennen,1,id_teilnehmer,id_gruppe "
                                                  "from teamzeiten where abs(zeit-?)<0.001",
                                                  {sekunden})
                                      : v().lesen("select rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,"
                                                  "id_gruppe from pszeiten where abs(zeit-?)<0.001",
                                                  {sekunden});
        if (e.leer())
            return std::nullopt;
        const Zeile& r = e.erste();
        return Zeilenort{r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt(), r[4].alsInt(), r[5].alsInt()};
    }
    int zeilen()
    {
        return v().wert(m_art.team ? "select count(*) from teamzeiten" : "select count(*) from pszeiten").alsInt();
    }
    // The entries of the open file that a new start of the program reads from the note.
    std::vector<Platzvermerk> notiert()
    {
        Torvidazustand n;
        n.Programmordner = programm.path();
        ZeitvermerkLesen(n);
        std::vector<Platzvermerk> l;
        for (const Platzvermerk& e : n.Platzvermerke)
            if (DieselbeDatei(e.datei, v().kennung()))
                l.push_back(e);
        return l;
    }
    size_t gehalten()
    {
        size_t n = 0;
        for (const Platzvermerk& e : notiert())
            n += e.gehalten ? 1 : 0;
        return n;
    }

    // Parallel slalom: heat `i` of the list.
    const HeatEintrag& heat(int i) { return z().Heatliste.at(static_cast<size_t>(i)); }
    int heatIndex(int runde, int umplatz, int rennen, int gruppe = -1)
    {
        for (int i = 0; i < z().AnzahlRennen; ++i)
            if (heat(i).rundederletzten == runde && heat(i).umplatz == umplatz && heat(i).rennen == rennen
                && (gruppe < 0 || heat(i).id_gruppe == gruppe))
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

    // Team: the place course `kurs` is armed for.
    const TeamKursziel& teamZiel(QChar kurs) { return kurs == u'r' ? z().TeamZielRot : z().TeamZielBlau; }
    // Team: course `kurs`'s next finish through the device road, a second after the last; a side-2
    // racer 5 s slower, so that side 1 wins every pair.
    Zeitablage teamZiel(QChar kurs, double& sekunden)
    {
        const double zeit = (sekunden += 1) + (teamZiel(kurs).ort.seite == 1 ? 0 : 5);
        return ziel(kurs, zeit);
    }
    // Team: the four pairs of the race both courses are armed for, side 1 winning each.
    void teamRennenFahren(double& sekunden)
    {
        for (int k = 0; k < 4; ++k)
            for (const QChar kurs : {u'r', u'b'})
                ASSERT_TRUE(teamZiel(kurs, sekunden).gespeichert());
    }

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
    // Run `lauf` of heat `i` typed here, racer `sieger` winning it (mode "D": the loser's difference).
    void laufTippen(Torvidazustand& dort, int i, int lauf, int sieger)
    {
        const HeatEintrag h = dort.Heatliste.at(static_cast<size_t>(i));
        PSLaufauftrag a;
        a.heat = h;
        a.durchgang = lauf;
        a.id = {sieger == h.id_teilnehmer1 ? h.id_teilnehmer2 : h.id_teilnehmer1, sieger};
        const bool d = m_art.modus == 'D';
        a.ziel[0] = {PSZeilenziel::Art::Schreiben, ErgHandzeit, 0, d ? 0.25 : 45.0, 0.0};
        a.ziel[1] = {PSZeilenziel::Art::Schreiben, d ? 0 : ErgHandzeit, 0, d ? 0.0 : 40.0, 0.0};
        const PSLaufergebnis e = PSLaufSpeichern(dort, a);
        ASSERT_TRUE(e.abgelehnt().isEmpty()) << e.abgelehnt().toStdString();
    }
    // Every racer without a row in team race `i` typed here, team 1 winning each pair.
    void rennenTippen(Torvidazustand& dort, int i)
    {
        for (int k = 1; k <= 4; ++k)
            for (int seite = 1; seite <= 2; ++seite) {
                const TeamRennen& r = dort.Rennliste.at(static_cast<size_t>(i));
                const int id = SlotLaeufer(r, seite, k);
                if (std::any_of(r.zeiten.begin(), r.zeiten.end(),
                                [&](const TeamZeitzeile& x) { return x.id_teilnehmer == id; }))
                    continue;
                const Speicherergebnis e = LaeuferergebnisSpeichern(
                    dort, {i, seite, k, Eingabeart::GetippteZeit, ErgHandzeit, seite == 1 ? 40.0 : 41.0});
                ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
            }
    }
    // The other station on the same file, with its own connection and list.
    Torvidazustand andereStation()
    {
        Torvidazustand andere = z();
        andere.ZeiterfassungAnzeige = {};
        andere.AktiveMaske.clear();
        andere.HeatlistenJournal = nullptr;
        andere.RennlistenJournal = nullptr;
        andere.Platzvermerke.clear();
        andere.BewerbVerbindung = Verbindung::oeffnen(v().pfad());
        if (m_art.team)
            RennlisteLaden(andere);
        else
            PSListeOeffnen(andere);
        return andere;
    }
    // What the other station wrote, read here as the screen reads it.
    void nachLesen()
    {
        if (m_art.team)
            RennlisteNeuLesen(z());
        else
            PSHeatlisteNeuLesen(z());
        markieren();
    }

    QTemporaryDir programm;
    std::unique_ptr<Testbewerb> b;
    std::unique_ptr<Ordnungsstrecke> strecke;
    Art m_art;
};
