// How the two timing screens cope with the largest events the draw accepts, beside a smaller one:
// opening the screen, and one typed time stored (typed into its box and left with Tab, as the
// operator does). Run by hand:
//
//   build/zeiterfassung_messung [groups of the large events, default 51] [folder]
//
// Four events, each drawn by the program's own draw and all placed to 32: a parallel slalom of 51
// and of 8 groups of 32 racers (one run a heat), a team event of 51 and of 8 groups of 32 teams of
// five. The main window (offscreen) opens the timing screen three times: after the draw (only the
// first round is known), once every race before the semi-finals round is decided (that round open,
// the list four rounds long), and once every race before the finals round is decided (every race
// of the event listed). After the second and third opening, times are typed into the first open
// races: for the parallel slalom both racers of a heat, the second time deciding the heat and
// carrying it on in the bracket; for the team event the ten racers of a race, the tenth deciding it.
// The races decided between the openings go in through the bracket engine, not measured.
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "bracket/psbaum.h"
#include "bracket/teamauslosung.h"
#include "bracket/teambaum.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "program/hauptfensterteile.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tools/messbewerb.h"
#include "tools/messordner.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr int JeGruppe = 32;
constexpr int Teammitglieder = 5;
constexpr int Rennen = 10; // races typed into after each of the later openings

Meldungsabfang* abfang = nullptr; // every box is recorded, none waits

// What the boxes said, if any were shown.
QString abfangText()
{
    QStringList texte;
    if (abfang)
        for (const Meldungsinhalt& m : abfang->meldungen())
            texte << m.titel + u'|' + m.text;
    return texte.join(QStringLiteral("; "));
}

double ms(Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Kennzahlen {
    double median = 0, schlechteste = 0;
};

Kennzahlen auswerten(std::vector<double> werte)
{
    if (werte.empty())
        return {};
    std::sort(werte.begin(), werte.end());
    return {werte[werte.size() / 2], werte.back()};
}

void zeigen(const char* was, const std::vector<double>& werte)
{
    const Kennzahlen k = auswerten(werte);
    std::printf("    %-34s %4zu   Median %7.2f ms   schlechteste %7.2f ms\n", was, werte.size(), k.median,
                k.schlechteste);
}

// A team event of `gruppen` groups of 32 teams of five, racing in their given order, placed to 32.
QString teamAnlegen(const QString& ordner, int gruppen)
{
    const QString pfad = TeamDateiAnlegen(ordner, QStringLiteral("Team%1").arg(gruppen));
    auto v = Verbindung::oeffnen(pfad);
    Transaktion t(*v);
    v->ausfuehren(QStringLiteral("update teambewerb set startnummernvergabe=6, anzahlstarter=5, geschlecht1=0, "
                                 "geschlecht2=0, geschlecht3=0, geschlecht4=0, geschlecht5=0, ausfahrenbisplatz=32, "
                                 "auslosungnach=1"));
    for (int g = 1; g <= gruppen; ++g) {
        v->ausfuehren(QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort, startnr_ab) values (?,?,?,0)"),
                      {g, QStringLiteral("Klasse %1").arg(g), g});
        for (int n = 1; n <= JeGruppe; ++n) {
            v->ausfuehren(QStringLiteral("insert into teams (id_gruppe, teamname, teamnr) values (?,?,0)"),
                          {g, QStringLiteral("Team %1-%2").arg(g).arg(n)});
            const auto team = v->letzteId();
            for (int k = 1; k <= Teammitglieder; ++k)
                v->ausfuehren(QStringLiteral("insert into teilnehmer (id_gruppe, id_team, nachname, vorname, "
                                             "geschlecht, punkte, nr_im_team) values (?,?,?,'Max',?,?,?)"),
                              {g, team, QStringLiteral("Läufer%1-%2-%3").arg(g).arg(n).arg(k),
                               k <= 2 ? QStringLiteral("W") : QStringLiteral("M"), 10.0 * n + k, k});
        }
    }
    t.bestaetigen();
    return pfad;
}

// Every race of rounds before `runde` (rundederletzten above it) decided as the store step leaves
// it: the rows of its racers, the sums and the winner, and the bracket engine, which carries the
// winner and the loser on. Participant 1 or team 1 wins.
void psEntscheiden(Torvidazustand& z, int runde)
{
    Verbindung& v = *z.BewerbVerbindung;
    for (int r = 32; r > runde; r /= 2) {
        Transaktion t(v);
        for (
            const Zeile& h : v.lesen(
                QStringLiteral(
                    "select a.id_gruppe,g.sort,a.umplatz,a.rennen,a.id_teilnehmer1,a.id_teilnehmer2 from psheats a,gruppen "
                    "g where a.id_gruppe=g.id_gruppe and a.rundederletzten=? and a.id_teilnehmer1>0 and "
                    "a.id_teilnehmer2>0 and coalesce(a.sieger,0)=0"),
                {r})) {
            const int gruppe = h[0].alsInt(), gsort = h[1].alsInt(), umplatz = h[2].alsInt(), rennen = h[3].alsInt();
            const int sieger = h[4].alsInt(), verlierer = h[5].alsInt();
            for (const auto& [id, zeit] : {std::pair{sieger, 30.0}, std::pair{verlierer, 31.0}})
                v.ausfuehren(QStringLiteral("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,"
                                            "id_teilnehmer,ergcode,zeit,zeit_el) values (?,?,?,?,1,?,7,?,0)"),
                             {gruppe, r, umplatz, rennen, id, zeit});
            v.ausfuehren(QStringLiteral("update psheats set sieger=? where id_gruppe=? and rundederletzten=? and "
                                        "umplatz=? and rennen=?"),
                         {sieger, gruppe, r, umplatz, rennen});
            PSSiegerWeitergeben(z, false, sieger, verlierer, gruppe, gsort, r, umplatz, rennen);
        }
        t.bestaetigen();
    }
}

void teamEntscheiden(Torvidazustand& z, int runde)
{
    Verbindung& v = *z.BewerbVerbindung;
    QString platzspalten;
    for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= Teammitglieder; ++k)
            platzspalten += QStringLiteral(",a.id_teilnehmer%1%2").arg(s).arg(k);
    for (int r = 32; r > runde; r /= 2) {
        Transaktion t(v);
        for (const Zeile& h :
             v.lesen(QStringLiteral("select a.id_gruppe,g.sort,a.umplatz,a.rennen,a.id_team1,a.id_team2") + platzspalten
                         + QStringLiteral(" from teamaufstellung a,gruppen g where a.id_gruppe=g.id_gruppe and "
                                          "a.rundederletzten=? and a.id_team1>0 and a.id_team2>0 and "
                                          "coalesce(a.sieger,0)=0"),
                     {r})) {
            const int gruppe = h[0].alsInt(), gsort = h[1].alsInt(), umplatz = h[2].alsInt(), rennen = h[3].alsInt();
            const int sieger = h[4].alsInt(), verlierer = h[5].alsInt();
            for (int s = 0; s < 2; ++s)
                for (int k = 0; k < Teammitglieder; ++k)
                    v.ausfuehren(QStringLiteral("insert into teamzeiten (id_gruppe,rundederletzten,umplatz,rennen,"
                                                "id_team,id_teilnehmer,ergcode,zeit,zeit_el,punkt) "
                                                "values (?,?,?,?,?,?,7,?,0,?)"),
                                 {gruppe, r, umplatz, rennen, s == 0 ? sieger : verlierer,
                                  h[6 + s * Teammitglieder + k].alsInt(), s == 0 ? 30.0 : 31.0, s == 0 ? 1 : 0});
            v.ausfuehren(QStringLiteral("update teamaufstellung set zeitsumme1=150,punktsumme1=5,zeitsumme2=155,"
                                        "punktsumme2=0,sieger=? where id_gruppe=? and rundederletzten=? and umplatz=? "
                                        "and rennen=?"),
                         {sieger, gruppe, r, umplatz, rennen});
            TeamSiegerWeitergeben(z, false, sieger, verlierer, gruppe, gsort, r, umplatz, rennen);
        }
        t.bestaetigen();
    }
}

class Messung {
public:
    Messung(Torvida& f, bool team) : m_f(f), m_team(team) {}

    // The screen closed, then opened by its menu item and drawn once; its list's length, or nothing
    // when it did not open.
    std::optional<int> oeffnen(double& sekunden)
    {
        m_f.alleMaskenSchliessen();
        QCoreApplication::processEvents();
        const auto beginn = Uhr::now();
        m_f.menuepunkt(QStringLiteral("Zeiterfassung"));
        QCoreApplication::processEvents();
        sekunden = ms(Uhr::now() - beginn) / 1000.0;
        const Torvidazustand& z = m_f.zustand();
        if (z.AktiveMaske != (m_team ? u"TeamZeiterfassung" : u"PSZeiterfassung"))
            return std::nullopt;
        return z.AnzahlRennen;
    }

    // Times typed into the first `anzahl` open races of the list; the store steps' durations, the
    // deciding ones apart. False when a time did not reach the file.
    bool tippen(int anzahl, std::vector<double>& weitere, std::vector<double>& entscheidende)
    {
        Torvidazustand& z = m_f.zustand();
        for (int n = 0; n < anzahl; ++n) {
            const int i = erstesOffenes();
            if (i < 0)
                return false;
            auto* auswahl =
                m_f.findChild<Auswahlbox*>(m_team ? QStringLiteral("HeatRennen") : QStringLiteral("PSHeatRennen"));
            auswahl->auswahlSetzen(i);
            QCoreApplication::processEvents();
            const int rahmen = i - z.AktuellesRennen + 1;
            QStringList felder;
            if (m_team) {
                for (int k = 1; k <= Teammitglieder; ++k)
                    felder << QStringLiteral("Heat%1Zeit%2l").arg(rahmen).arg(k)
                           << QStringLiteral("Heat%1Zeit%2r").arg(rahmen).arg(k);
            } else {
                felder << QStringLiteral("PSHeat%1Zeit1l").arg(rahmen) << QStringLiteral("PSHeat%1Zeit1r").arg(rahmen);
            }
            const int zeilenVorher = zeilen();
            for (qsizetype k = 0; k < felder.size(); ++k) {
                auto* feld = m_f.findChild<QLineEdit*>(felder[k]);
                if (!feld || !feld->isEnabled() || feld->isReadOnly()) {
                    std::fprintf(stderr, "Feld %s nicht zum Tippen offen\n", qPrintable(felder[k]));
                    return false;
                }
                feld->setFocus(Qt::TabFocusReason);
                feld->selectAll();
                QTest::keyClicks(feld, k % 2 == 0 ? QStringLiteral("30,%1").arg(10 + n) : QStringLiteral("31,05"));
                const auto beginn = Uhr::now();
                QTest::keyClick(feld, Qt::Key_Tab);
                QCoreApplication::processEvents();
                (k + 1 == felder.size() ? entscheidende : weitere).push_back(ms(Uhr::now() - beginn));
            }
            if (zeilen() != zeilenVorher + static_cast<int>(felder.size())) {
                std::fprintf(stderr, "Nicht jede getippte Zeit ist in der Datei\n");
                return false;
            }
        }
        return true;
    }

private:
    int erstesOffenes() const
    {
        const Torvidazustand& z = m_f.zustand();
        // The last race of the list is shown in the second frame with the one before: not taken.
        for (int i = 0; i + 1 < z.AnzahlRennen; ++i)
            if (!(m_team ? z.Rennliste[static_cast<size_t>(i)].erledigt : z.Heatliste[static_cast<size_t>(i)].erledigt))
                return i;
        return -1;
    }
    int zeilen() const
    {
        return m_f.zustand()
            .BewerbVerbindung
            ->wert(m_team ? QStringLiteral("select count(*) from teamzeiten")
                          : QStringLiteral("select count(*) from pszeiten"))
            .alsInt();
    }

    Torvida& m_f;
    bool m_team;
};

bool bewerbMessen(const QString& ordner, bool team, int gruppen)
{
    const QString programm = QDir(ordner).filePath(QStringLiteral("programm%1%2").arg(team).arg(gruppen));
    QDir().mkpath(programm);
    const QString pfad = team ? teamAnlegen(ordner, gruppen)
                              : MessbewerbAnlegen(ordner, QStringLiteral("PS%1").arg(gruppen), gruppen, JeGruppe, 32);
    Torvida fenster(Hauptfensterteile(), programm);
    fenster.zustand().Datenordner = ordner + u'/';
    fenster.show();
    fenster.activateWindow();
    (void)QTest::qWaitForWindowActive(&fenster);
    DateiOeffnenMitAuswahl(fenster, [pfad](Torvida&) { return pfad; });
    Torvidazustand& z = fenster.zustand();
    if (!z.DateiOffen) {
        std::fprintf(stderr, "Die Datei lässt sich nicht öffnen\n");
        return false;
    }
    if (team) {
        if (const auto fehler = TeamStartnummernVergeben(z, false)) {
            std::fprintf(stderr, "Auslosung: %s\n", qPrintable(*fehler));
            return false;
        }
        fenster.menuesAuffrischen(Menueauffrischung::Team);
    } else {
        fenster.menuepunkt(QStringLiteral("BearbeitenStartnummern"));
        QTest::keyClick(fenster.aktiveMaske(), Qt::Key_F2);
    }

    std::printf("%s, %d Gruppen zu 32, bis Platz 32 (%d %s)\n",
                team ? "Team-Bewerb (Teams zu fünf)" : "Parallel-Slalom", gruppen, gruppen * 80,
                team ? "Rennen" : "Heats");
    Messung m(fenster, team);
    const struct {
        int runde; // races before this round are decided
        const char* was;
    } stufen[] = {{32, "nach der Auslosung"}, {4, "bis zum Halbfinale entschieden"}, {2, "bis zum Finale entschieden"}};
    for (const auto& s : stufen) {
        fenster.alleMaskenSchliessen();
        const auto vorbereitung = Uhr::now();
        team ? teamEntscheiden(z, s.runde) : psEntscheiden(z, s.runde);
        const double vorbereitet = ms(Uhr::now() - vorbereitung) / 1000.0;
        double sekunden = 0;
        const std::optional<int> liste = m.oeffnen(sekunden);
        if (!liste) {
            std::fprintf(stderr, "Die Zeiterfassung öffnet nicht: %s\n", qPrintable(abfangText()));
            return false;
        }
        std::printf("  %-32s Öffnen %6.3f s  (%d in der Liste; vorbereitet in %.1f s)\n", s.was, sekunden, *liste,
                    vorbereitet);
        if (s.runde == 32)
            continue;
        std::vector<double> weitere, entscheidende;
        if (!m.tippen(Rennen, weitere, entscheidende))
            return false;
        zeigen("getippte Zeit", weitere);
        zeigen("getippte Zeit, die entscheidet", entscheidende);
    }
    fenster.alleMaskenSchliessen();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const Fenstermessung messung(argc, argv, QStringLiteral("zeiterfassung"));
    if (!messung.ordner())
        return 1;
    const int gross = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 51) : 51;
    Meldungsabfang meldungen;
    abfang = &meldungen;
    for (const bool team : {false, true})
        for (const int gruppen : gross == 8 ? std::vector<int>{8} : std::vector<int>{gross, 8})
            if (!bewerbMessen(messung.ordner()->path(), team, gruppen))
                return 1;
    if (!meldungen.meldungen().empty())
        std::printf("Meldungen: %s\n", qPrintable(abfangText()));
    return 0;
}
