/*
 * Creates a competition file in a temporary folder, opens it and fills the program state z with
 * settings for a draw. A test adds groups, teams and participants, passing each returned id on to
 * the next insert, and hands z to the bracket code. It then reads the result back as a map of
 * races or as plain text. Writing and reading both use the connection held in z.
 */
#pragma once
// A competition file of either kind for the bracket tests, with rows put in by SQL.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/baummodell.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

// Tests name only the fields they need, and designated initializers must follow the order declared
// here, so moving a field breaks callers. An empty optional means no value, which is not the same
// as 0.
struct Tn {
    int gruppe = 0;
    int team = 0;
    QString nachname = QStringLiteral("Muster");
    QString vorname = QStringLiteral("Max");
    QString geschlecht = QStringLiteral("M");
    std::optional<double> punkte = 0.0;
    double qualizeit = 0.0;
    std::optional<int> startnr_import{};
    std::optional<int> nr_im_team{};
    QString verein{};
    QString verband{};
};

// In s1 and s2 a positive number is an entrant's id, 0 a bye and -1 a place still waiting for its
// entrant. Equality includes lauf, so an expected value must set it too.
struct Slots {
    int s1 = 0;
    int s2 = 0;
    int sieger = 0; // 0 or unset: undecided
    QString lauf;
    bool operator==(const Slots&) const = default;
};

// GoogleTest finds PrintTo by argument type and uses it to show readable values when a comparison
// fails.
inline void PrintTo(const Slots& s, std::ostream* os)
{
    *os << "{" << s.s1 << ", " << s.s2 << ", sieger " << s.sieger << ", " << s.lauf.toStdString() << "}";
}

inline void PrintTo(const Rennidentitaet& r, std::ostream* os)
{
    *os << "(" << r.id_gruppe << "," << r.rundederletzten << "," << r.umplatz << "," << r.rennen << ")";
}

// Lets a race be the key of a std::map. All four numbers take part, as leaving one out would merge
// different races; within a group the final (2) sorts before the rounds leading to it.
inline bool operator<(const Rennidentitaet& a, const Rennidentitaet& b)
{
    return std::tie(a.id_gruppe, a.rundederletzten, a.umplatz, a.rennen)
           < std::tie(b.id_gruppe, b.rundederletzten, b.umplatz, b.rennen);
}

class Testbewerb {
public:
    explicit Testbewerb(bool team)
    {
        m_pfad = team ? TeamDateiAnlegen(m_ordner.path()) : PSDateiAnlegen(m_ordner.path());
        z.BewerbVerbindung = Verbindung::oeffnen(m_pfad);
        z.DateiOffen = true;
        z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
        // These are only starting values: a test may change them in z before it calls the draw.
        z.Ausfahrenbisplatz = 4;
        z.Durchgaenge = 2;
        z.LaufDG1 = QStringLiteral("r");
        z.Auslosungnach = 1;
        z.Anzahlstarter = 4;
        z.Startnummernvergabe = 3;
        z.Geschlecht = {0, 0, 0, 0, 0};
        z.Teampunktedamen = 2;
        z.Teampunkteherren = 2;
    }

    Torvidazustand z;
    Verbindung& v() { return *z.BewerbVerbindung; }
    const QString& pfad() const { return m_pfad; }

    int gruppe(const QString& name, int sort, std::optional<int> startnr_ab = std::nullopt)
    {
        v().ausfuehren(QStringLiteral("insert into gruppen (gruppenname,sort,startnr_ab) values(?,?,?)"),
                       {name, sort, startnr_ab});
        // The id must be fetched before another insert on this connection replaces it.
        return static_cast<int>(v().letzteId());
    }

    int team(int gruppe, const QString& name, std::optional<int> aktplatz = std::nullopt)
    {
        v().ausfuehren(QStringLiteral("insert into teams (id_gruppe,teamname,aktplatz,teamnr) values(?,?,?,0)"),
                       {gruppe, name, aktplatz});
        return static_cast<int>(v().letzteId());
    }

    int teilnehmer(const Tn& t)
    {
        // The values are bound by position, so their order must match the column list.
        v().ausfuehren(
            QStringLiteral("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,"
                           "qualizeit,startnr_import,nr_im_team,verein,verband) values(?,?,?,?,?,?,?,?,?,?,?)"),
            {t.gruppe, t.team, t.nachname, t.vorname, t.geschlecht, t.punkte, t.qualizeit, t.startnr_import,
             t.nr_im_team, t.verein, t.verband});
        return static_cast<int>(v().letzteId());
    }

    // A team of `damen` women and `herren` men with points 1, 2, ...
    int teamMit(int gruppe, const QString& name, int damen, int herren, std::optional<int> aktplatz = std::nullopt)
    {
        // Women come first, and nr serves as name suffix, points and place in the team. With two
        // women and two men, numbers 1 and 2 are W, 3 and 4 are M. The members' own id_gruppe
        // stays 0; only the team carries the group.
        const int id = team(gruppe, name, aktplatz);
        int nr = 0;
        for (int i = 0; i < damen + herren; ++i) {
            ++nr;
            teilnehmer({.team = id,
                        .nachname = name + QString::number(nr),
                        .geschlecht = i < damen ? QStringLiteral("W") : QStringLiteral("M"),
                        .punkte = nr,
                        .nr_im_team = nr});
        }
        return id;
    }

    QString baumtabelle() const
    {
        return z.Bewerbsart == BewerbsartTeam ? QStringLiteral("teamaufstellung") : QStringLiteral("psheats");
    }

    // The rows of the bracket, by race.
    std::map<Rennidentitaet, Slots> baum()
    {
        // The two kinds differ in table and column names only, so both fit the same Slots. The map
        // is a snapshot: changes made to the file later need a new call.
        const bool team = z.Bewerbsart == BewerbsartTeam;
        std::map<Rennidentitaet, Slots> zeilen;
        for (const Zeile& r : v().lesen(
                 QStringLiteral("select id_gruppe,rundederletzten,umplatz,rennen,%1,%2,sieger,lauf from %3")
                     .arg(team ? "id_team1" : "id_teilnehmer1", team ? "id_team2" : "id_teilnehmer2", baumtabelle())))
            zeilen[{r[0].alsInt(), r[1].alsInt(), r[2].alsInt(), r[3].alsInt()}] = {r[4].alsInt(), r[5].alsInt(),
                                                                                    r[6].alsInt(), r[7].alsText()};
        return zeilen;
    }

    std::optional<Slots> rennen(int g, int runde, int umplatz, int nr)
    {
        // An empty result means that the race has no row at all, unlike a row whose places are
        // still waiting.
        const auto b = baum();
        const auto it = b.find({g, runde, umplatz, nr});
        return it == b.end() ? std::nullopt : std::optional<Slots>(it->second);
    }

    std::optional<int> startnr(int id_teilnehmer)
    {
        return v()
            .wert(QStringLiteral("select startnr from teilnehmer where id_teilnehmer=?"), {id_teilnehmer})
            .alsOptInt();
    }

    // Every row of a table as text, to tell whether anything changed.
    QString inhalt(const QString& tabelle)
    {
        // Ordering by rowid keeps the text stable, so two snapshots can be compared directly.
        // Writing out null keeps a missing value apart from an empty text.
        QStringList zeilen;
        for (const Zeile& r :
             v().lesen(QStringLiteral("select * from ") + tabelle + QStringLiteral(" order by rowid"))) {
            QStringList w;
            for (int i = 0; i < r.spalten(); ++i)
                w << (r[i].istNull() ? QStringLiteral("null") : r[i].alsText());
            zeilen << w.join(QLatin1Char('|'));
        }
        return zeilen.join(QLatin1Char('\n'));
    }

    QString dateiinhalt()
    {
        QString s;
        // Tables of both kinds are read whatever z.Bewerbsart says. Changes in gruppen do not
        // show, as it is not in this list.
        for (const char* t :
             {"teilnehmer", "teams", "teamaufstellung", "teamzeiten", "teambewerb", "psheats", "pszeiten", "psbewerb"})
            s += QString::fromLatin1(t) + QLatin1Char('\n') + inhalt(QString::fromLatin1(t)) + QLatin1Char('\n');
        return s;
    }

private:
    QTemporaryDir m_ordner;
    QString m_pfad;
};
