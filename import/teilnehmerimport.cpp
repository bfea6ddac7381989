/*
 * Turns the lines of a participant CSV file into database rows and a report for the operator.
 * TeilnehmerImportieren checks and resolves the column pairing, opens a transaction and hands the
 * lines after the heading to a Lauf, which has first loaded the known names, groups and teams into
 * memory. Each line is split, checked for sex and year, then takes the racer path or the team
 * path; both share the group lookup and the insert. A rejected line adds to the report and the run
 * goes on, while a thrown Satzfehler ends it. The tables in memory must follow each insert,
 * because later lines are checked against them.
 */
#include "import/teilnehmerimport.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "import/textdatei.h"
#include "platform/datenbank.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <set>
#include <tuple>

namespace {

const QString TitelKurz = QStringLiteral("Import EXCEL-(CSV)-Datei");
const QString TitelLang = QStringLiteral("Importieren Teilnehmer aus EXCEL-(CSV)-Datei");
constexpr double ZeitOhneLauf = 599.99; // "NaS", "Dis" and the like: behind every real time

// An empty field goes to the database as a default Wert, not as empty text.
Wert textOderNull(const QString& text) { return text.isEmpty() ? Wert() : Wert(text); }

// A stop at a row: everything is rolled back, the reason for the operator.
struct Satzfehler {
    QString nachname, vorname;
};

// What the checks of a line look up, held in memory for the run so that each line costs the same
// however many participants the file already holds. Names compare as "collate DEUTSCH" does:
// equal when equal without regard to case.
QString ohneFall(const QString& text) { return text.toCaseFolded(); }

// The NUL between the parts keeps them apart: without it "Berg", "Erna" and "Berge", "Rna" would
// give the same key. The surname has to come in the form the table stores, so lines of the CSV
// file pass it through Grossschreiben first.
QString namensschluessel(const QString& nachname, const QString& vorname, int64_t jahrgang)
{
    return ohneFall(nachname) + QChar(0) + ohneFall(vorname) + QChar(0) + QString::number(jahrgang);
}

// The group is part of the key, so teams of the same name in two groups stay two teams.
QString teamschluessel(int64_t idGruppe, const QString& teamname)
{
    return QString::number(idGruppe) + QChar(0) + ohneFall(teamname);
}

// What a later line needs of its team: the id to link the member, and the placing to compare with
// its own.
struct Teameintrag {
    int64_t id = 0;
    int aktplatz = 0;
};

// The state of one import, from the first line to the closing text. It keeps references to the
// connection, `art` and `z`, so these must outlive it, and `z` must already be resolved against
// the heading line.
class Lauf {
public:
    Lauf(Verbindung& v, const Teilnehmerimportart& art, const Spaltenzuordnung& z) : v(v), art(art), z(z)
    {
        // New ids and sort values are counted up from these maxima without asking the database
        // again. That holds only while nothing else inserts into these tables during the run.
        naechsteId = v.wert(QStringLiteral("select max(id_teilnehmer) from teilnehmer")).alsInt64();
        hoechsteGruppe = v.wert(QStringLiteral("select max(id_gruppe) from gruppen")).alsInt64();
        hoechsteSortierung = v.wert(QStringLiteral("select max(sort) from gruppen")).alsInt64();
        hoechstesTeam = v.wert(QStringLiteral("select max(id_team) from teams")).alsInt64();
        for (const Zeile& r : v.lesen(QStringLiteral("select nachname, vorname, jahrgang from teilnehmer"))) {
            // A year that is no whole number never equals the one of a line.
            if (r[0].istNull() || r[1].istNull() || !r[2].istZahl() || r[2].alsDouble() != r[2].alsInt64())
                continue;
            namen.insert(namensschluessel(r[0].alsText(), r[1].alsText(), r[2].alsInt64()));
        }
        for (const Zeile& r : v.lesen(QStringLiteral("select id_gruppe, gruppenname from gruppen order by sort"))) {
            // Groups without a name or with a repeated name count too, because MaxGruppen limits
            // the rows of the table, not the distinct names.
            ++anzahlGruppen;
            if (!r[1].istNull() && !gruppen.contains(ohneFall(r[1].alsText())))
                gruppen.insert(ohneFall(r[1].alsText()), r[0].alsInt64());
        }
        // A group without participants has no entry here; the lookup with value() then gives 0.
        for (const Zeile& r : v.lesen(QStringLiteral("select id_gruppe, count(*) from teilnehmer "
                                                     "where id_gruppe is not null group by id_gruppe")))
            gruppengroesse.insert(r[0].alsInt64(), r[1].alsInt());
        // Only teammitglied reads these two tables, so a run for racers leaves them empty.
        if (art.team) {
            for (const Zeile& r : v.lesen(QStringLiteral("select id_gruppe, teamname, id_team, aktplatz from teams "
                                                         "where id_gruppe is not null and teamname is not null "
                                                         "order by id_team"))) {
                const QString k = teamschluessel(r[0].alsInt64(), r[1].alsText());
                if (!teams.contains(k))
                    teams.insert(k, {r[2].alsInt64(), r[3].alsInt()});
            }
            for (const Zeile& r : v.lesen(QStringLiteral("select id_team, nr_im_team from teilnehmer "
                                                         "where id_team is not null and nr_im_team is not null")))
                plaetze.insert({r[0].alsInt64(), r[1].alsInt64()});
        }
    }

    // Takes one data line through the steps both kinds of import share, then on to the method for
    // its kind. Sex and year are both checked before the line is given up, so a line wrong in both
    // gets two report lines.
    void zeile(const QString& text)
    {
        ++gelesen;
        felder = FelderTrennen(text, z.trennzeichen, MaxCsvFelder);
        const bool vollstaendig =
            !feld(Ziel::Nachname).isEmpty() && !feld(Ziel::Vorname).isEmpty() && !feld(Ziel::Jahrgang).isEmpty();
        if (vollstaendig) {
            std::tie(nachname, vorname) = NamenAufteilen(feld(Ziel::Nachname), feld(Ziel::Vorname));
        } else {
            // The count is taken back for a line without surname, first name or year, so the total
            // in the closing text covers complete lines only.
            --gelesen;
            // melden and Satzfehler read the names from these members. They must be set before the
            // first check, or a report line would carry the names of the line before.
            nachname = feld(Ziel::Nachname);
            vorname = feld(Ziel::Vorname);
        }
        bool abgelehnt = false;
        const std::optional<QString> geschlecht = GeschlechtErkennen(feld(Ziel::Geschlecht), false);
        if (!geschlecht) {
            melden(GrundGeschlecht);
            abgelehnt = true;
        }
        const Jahrgangspruefung jahrgang = JahrgangPruefen(feld(Ziel::Jahrgang));
        if (!jahrgang.grund.isEmpty()) {
            melden(jahrgang.grund);
            abgelehnt = true;
        }
        // An incomplete line ends here even when both checks passed, and then leaves no trace in
        // the report.
        if (abgelehnt || !vollstaendig)
            return;
        if (art.team)
            teammitglied(*geschlecht, jahrgang.jahrgang);
        else
            psTeilnehmer(*geschlecht, jahrgang.jahrgang);
    }

    int anzahlImportiert() const { return importiert; }

    // `nichtsGespeichert`: the run stored no participant and was rolled back, which the text says.
    Importergebnis ende(bool nichtsGespeichert) const
    {
        Importergebnis e;
        e.fertig = !nichtsGespeichert;
        e.importiert = importiert;
        // With 15 complete lines, 12 stored and 2 already there, the text reads "12 von 15
        // Teilnehmer importiert! (2 Teilnehmer bereits vorhanden)". The one left over was rejected
        // and has its line in `bericht`.
        QString text = QString::number(importiert) + QStringLiteral(" von ") + QString::number(gelesen)
                       + QStringLiteral(" Teilnehmer importiert!");
        if (vorhanden > 0)
            text +=
                QStringLiteral(" (") + QString::number(vorhanden) + QStringLiteral(" Teilnehmer bereits vorhanden)");
        if (nichtsGespeichert)
            text += QStringLiteral("\r\nEs wurde nichts gespeichert, die Bewerbsdatei bleibt unverändert.");
        e.titel = vorhanden > 0 && !art.team ? TitelLang : TitelKurz;
        e.text = MitBericht(text, bericht);
        return e;
    }

private:
    QString feld(Ziel ziel) const { return Feldwert(z, felder, ziel); }
    void melden(const QString& grund) { bericht += Berichtszeile(nachname, vorname, grund); }

    // The line's group, created when missing; nothing when the file holds the racer already (he
    // is counted) or after a report line.
    std::optional<int64_t> gruppeEinesNeuen(int jahrgang)
    {
        // This comes before the group is looked up, so a racer who is already there never brings a
        // new group with him. Names stored earlier in the same run count as well, so a line
        // repeated in the CSV file is stored once.
        if (namen.contains(namensschluessel(Grossschreiben(nachname), vorname, jahrgang))) {
            ++vorhanden;
            return std::nullopt;
        }
        // Without a paired group column the racers all go to KeineGruppe; with one, an empty field
        // rejects the line.
        if (!z.gepaart(Ziel::Gruppe))
            return KeineGruppe;
        const QString name = feld(Ziel::Gruppe);
        if (name.isEmpty()) {
            melden(QStringLiteral(" nicht importiert, da keine Gruppe vorhanden"));
            return std::nullopt;
        }
        if (const auto gefunden = gruppen.constFind(ohneFall(name)); gefunden != gruppen.constEnd())
            return *gefunden;
        // The lists and the draw hold no more groups than this.
        if (anzahlGruppen >= MaxGruppen) {
            melden(QStringLiteral(" nicht importiert, da die Gruppe ") + name
                   + QStringLiteral(" nicht angelegt werden kann (höchstens %1 Gruppen)").arg(MaxGruppen));
            return std::nullopt;
        }
        // The new group is sorted behind the existing ones. Count and lookup table must change
        // along with the insert, or the next line naming this group would create it a second time.
        v.ausfuehren(QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort) values (?, ?, ?)"),
                     {static_cast<long long>(++hoechsteGruppe), name, static_cast<long long>(++hoechsteSortierung)});
        ++anzahlGruppen;
        gruppen.insert(ohneFall(name), hoechsteGruppe);
        return hoechsteGruppe;
    }

    // Gives the next participant id and leaves out the one reserved value: if that were 500, 499
    // would be followed by 501.
    long long neueId()
    {
        if (++naechsteId == GesperrteTeilnehmerId)
            ++naechsteId;
        return naechsteId;
    }

    // The number in the field paired with `ziel`, `leer` when the field is empty; a field that is no
    // number is a report line with `grund`, and gives nothing.
    std::optional<double> zahlOderLeer(Ziel ziel, double leer, const QString& grund)
    {
        const QString text = feld(ziel);
        if (text.isEmpty())
            return leer;
        const std::optional<double> zahl = ZahlAusFeld(text);
        if (!zahl)
            melden(grund);
        return zahl;
    }

    // A whole number read from the field "Startnummer" becomes the line's start number while in the
    // range the file keeps; a number outside it is a report line.
    bool startnummerSetzen(int n, Wert& startnr)
    {
        if (n >= 1 && n <= MaxStartnummer) {
            startnr = n;
            return true;
        }
        melden(
            QStringLiteral(" nicht importiert, da die Startnummer nicht zwischen 1 und %1 liegt").arg(MaxStartnummer));
        return false;
    }

    // Stores one participant and brings the memory tables up to date. Both callers must keep the
    // upper-cased surname at index 2 and the year at index 5 of `werte`, since the name key is
    // built from there. Team members are counted under KeineGruppe, as their row holds a team and
    // no group.
    void einfuegen(Befehl& befehl, const Werte& werte, int64_t idGruppe)
    {
        try {
            befehl.ausfuehren(werte);
        } catch (const Datenbankfehler&) {
            // A refused row stops the whole import. The names travel with the exception so that
            // the closing message can tell the operator which line it was.
            throw Satzfehler{nachname, vorname};
        }
        // Reached only after the insert succeeded, so a refused row is neither counted nor
        // remembered.
        ++importiert;
        namen.insert(namensschluessel(werte.at(2).alsText(), vorname, werte.at(5).alsInt64()));
        ++gruppengroesse[idGruppe];
    }

    // Checks and stores one racer. `auslosungnach` decides which field is read: points for 1 and
    // 4, time for 2, seeding for 3. The field checks come before gruppeEinesNeuen because that
    // call may create a group; a line refused for its points or start number thus creates none. It
    // also means that a known racer with a bad time is reported, not counted as already there.
    void psTeilnehmer(const QString& geschlecht, int jahrgang)
    {
        double punkte = 0;
        double qualizeit = 0;
        const int a = art.auslosungnach;
        if (a == 1 || (a == 4 && z.gepaart(Ziel::Punkte))) {
            // An empty field and "---" both mean no points and are no error: the racer keeps
            // PunkteOhneWert under 1 and 0 under 4.
            punkte = a == 1 ? PunkteOhneWert : 0.0;
            const QString p = feld(Ziel::Punkte);
            if (!p.isEmpty() && p != u"---") {
                const std::optional<double> zahl = ZahlAusFeld(p);
                if (!zahl)
                    return melden(GrundPunkte);
                punkte = *zahl;
            }
        } else if (a == 2) {
            const QString zeit = feld(Ziel::Zeit);
            const QString erstes = zeit.left(1).toUpper();
            // The first letter decides, in either case: "NaS", "nas" and "Dis" all give 599.99. An
            // empty time, by contrast, rejects the line.
            if (erstes == u"N" || erstes == u"D") {
                qualizeit = ZeitOhneLauf;
            } else {
                const std::optional<double> s = zeit.isEmpty() ? std::nullopt : ZeitLesen(zeit);
                if (!s)
                    return melden(QStringLiteral(" nicht importiert, da ungültige Zeitangabe"));
                qualizeit = *s;
            }
        } else if (a == 3) {
            // The seeding position is kept in the points column: 5 is stored as 5.0, an empty
            // field as 999, which puts the racer behind smaller positions.
            const std::optional<double> setz = zahlOderLeer(
                Ziel::Setzliste, 999, QStringLiteral(" nicht importiert, da ungültige Angabe der Setzliste"));
            if (!setz)
                return;
            punkte = *setz;
        }
        Wert startnr;
        // Once the column is paired, each racer needs a number; without the pairing `startnr`
        // stays a default Wert.
        if (z.gepaart(Ziel::Startnummer)) {
            const QString s = feld(Ziel::Startnummer);
            if (s.isEmpty())
                return melden(QStringLiteral(" nicht importiert, da keine Startnummer vorhanden"));
            const std::optional<int> n = GanzzahlAusFeld(s);
            if (!n)
                return melden(QStringLiteral(" nicht importiert, da ungültige Angabe der Startnummer"));
            if (!startnummerSetzen(*n, startnr))
                return;
        }
        const std::optional<int64_t> idGruppe = gruppeEinesNeuen(jahrgang);
        if (!idGruppe)
            return;
        // The size includes racers stored earlier in this run, so with 32 in the group the next
        // one is refused. KeineGruppe is counted like a group and has the same limit.
        if (gruppengroesse.value(*idGruppe) >= MaxGruppenteilnehmer)
            return melden(QStringLiteral(" nicht importiert, da die Gruppe bereits ")
                          + QString::number(MaxGruppenteilnehmer) + QStringLiteral(" Teilnehmer hat"));
        // Prepared at the first racer and reused for the rest of the run. The number from the CSV
        // file goes to startnr_import, while startnr is set to null.
        if (!psEinfuegen)
            psEinfuegen.emplace(v, QStringLiteral("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, "
                                                  "vorname, geschlecht, jahrgang, verein, verband, code, punkte, "
                                                  "qualizeit, startnr_import, startnr) "
                                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null)"));
        // The values must stand in the order of the column list above. Association and code are
        // cut to their first 10 characters.
        einfuegen(*psEinfuegen,
                  {neueId(), static_cast<long long>(*idGruppe), Grossschreiben(nachname), vorname, geschlecht, jahrgang,
                   textOderNull(feld(Ziel::Verein)), textOderNull(feld(Ziel::Verband).left(10)),
                   textOderNull(feld(Ziel::Code).left(10)), punkte, qualizeit, startnr},
                  *idGruppe);
    }

    // Checks and stores one team member, creating his group and team when missing. Points and
    // places are checked before the group lookup; the team name, the free place and the start
    // number come after it, since the team is only known within its group.
    void teammitglied(const QString& geschlecht, int jahrgang)
    {
        double punkte = PunkteOhneTeamImport;
        const QString p = feld(Ziel::Punkte);
        if (!p.isEmpty() && p != u"---") {
            // The comma becomes a point first, so "9999,99" and "9999.99" both match the
            // comparison below. That value counts as no points and leaves PunkteOhneTeamImport in
            // place.
            QString punktText = p;
            punktText.replace(u',', u'.');
            const std::optional<double> zahl = ZahlAusFeld(punktText);
            if (!zahl)
                return melden(GrundPunkte);
            if (punktText != u"9999.99")
                punkte = *zahl;
        }
        int teamplatz = 0;
        if (art.auslosungnach == 2) {
            // Any number passes; the team keeps it as a whole number.
            const std::optional<double> platz =
                zahlOderLeer(Ziel::Teamplatz, 999,
                             QStringLiteral(" nicht importiert, da die Team-Platzierung keine ganze Zahl ist"));
            if (!platz)
                return;
            // The limit is tested before rounding, which keeps the conversion to int within range.
            if (std::fabs(*platz) > MaxStartnummer)
                return melden(QStringLiteral(" nicht importiert, da die Team-Platzierung zu groß ist"));
            // Halves round away from zero, so 2.5 becomes 3. An empty field arrives here as 999.
            teamplatz = static_cast<int>(std::lround(*platz));
        }
        const bool mitPlatz = art.startnummernvergabe == 6;
        int platzImTeam = 0;
        if (mitPlatz) {
            // An empty field is no number and rejects the line, so under this setting every stored
            // member has a place.
            const std::optional<int> n = GanzzahlAusFeld(feld(Ziel::PlatzImTeam));
            if (!n)
                return melden(QStringLiteral(" nicht importiert, da der Platz im Team keine ganze Zahl ist"));
            if (*n > 9)
                return melden(QStringLiteral(" nicht importiert, da der Platz im Team größer als 9 ist"));
            platzImTeam = *n;
        }
        const std::optional<int64_t> idGruppe = gruppeEinesNeuen(jahrgang);
        if (!idGruppe)
            return;
        const QString teamname = feld(Ziel::Team);
        if (teamname.isEmpty())
            return melden(QStringLiteral(" nicht importiert, da kein Team vorhanden"));
        int64_t idTeam = 0;
        const QString schluessel = teamschluessel(*idGruppe, teamname);
        // The first line naming a team fixes its placing: if it said 3, a later member with 4 is
        // refused. Teams stored before the run are compared in the same way. Where `auslosungnach`
        // is not 2, new teams get placing 0 and nothing is compared.
        if (const auto team = teams.constFind(schluessel); team != teams.constEnd()) {
            idTeam = team->id;
            if (art.auslosungnach == 2 && team->aktplatz != teamplatz)
                return melden(QStringLiteral(
                    " nicht importiert, da bei den Teilnehmern unterschiedliche Platzierung für das Team angegeben"));
        } else {
            idTeam = ++hoechstesTeam;
            if (!teamAnlegen)
                teamAnlegen.emplace(
                    v,
                    QStringLiteral("insert into teams (id_gruppe, id_team, teamname, aktplatz) values (?, ?, ?, ?)"));
            teamAnlegen->ausfuehren(
                {static_cast<long long>(*idGruppe), static_cast<long long>(idTeam), teamname, teamplatz});
            // Must follow the insert, so that the next member finds this team and does not create
            // it again.
            teams.insert(schluessel, {idTeam, teamplatz});
        }
        // Possible only now that the team's id is known. It covers places taken before the run as
        // well as those given out during it.
        if (mitPlatz && plaetze.count({idTeam, platzImTeam}) > 0)
            return melden(QStringLiteral(" nicht importiert, da der ") + feld(Ziel::PlatzImTeam)
                          + QStringLiteral(". Platz im Team bereits vergeben ist"));
        Wert startnr;
        if (const QString s = feld(Ziel::Startnummer); !s.isEmpty()) {
            const std::optional<int> n = GanzzahlAusFeld(s);
            // Text that is no whole number stops the entire import here, unlike in psTeilnehmer,
            // where it costs only the one line. A whole number out of range is still a mere report
            // line.
            if (!n)
                throw Satzfehler{nachname, vorname};
            if (!startnummerSetzen(*n, startnr))
                return;
        }
        // The statement has one of two forms, with or without nr_im_team. `art` stays the same for
        // the whole run, so the form prepared first fits the later lines too.
        if (!teamEinfuegen)
            teamEinfuegen.emplace(
                v,
                QStringLiteral("insert into teilnehmer (id_teilnehmer, id_team, nachname, vorname, geschlecht, "
                               "jahrgang, verein, verband, code, punkte, qualizeit, startnr_import, startnr")
                    + (mitPlatz ? QStringLiteral(", nr_im_team) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, ?)")
                                : QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null)")));
        Werte werte{neueId(),
                    static_cast<long long>(idTeam),
                    Grossschreiben(nachname),
                    vorname,
                    geschlecht,
                    jahrgang,
                    textOderNull(feld(Ziel::Verein)),
                    textOderNull(feld(Ziel::Verband).left(10)),
                    textOderNull(feld(Ziel::Code).left(10)),
                    punkte,
                    0.0,
                    startnr};
        // nr_im_team is the last column of the longer form, so its value is appended at the end.
        if (mitPlatz)
            werte.push_back(platzImTeam);
        einfuegen(*teamEinfuegen, werte, KeineGruppe);
        // Noted only after the member is stored; a rejected line leaves the place free for
        // another.
        if (mitPlatz)
            plaetze.insert({idTeam, platzImTeam});
    }

    Verbindung& v;
    const Teilnehmerimportart& art;
    const Spaltenzuordnung& z;
    QStringList felder;
    QString nachname, vorname;
    int64_t naechsteId = 0, hoechsteGruppe = 0, hoechsteSortierung = 0, hoechstesTeam = 0;
    int anzahlGruppen = 0;
    int gelesen = 0, importiert = 0, vorhanden = 0;
    QString bericht;
    QSet<QString> namen;                           // name keys of every participant, those of this run included
    QHash<QString, int64_t> gruppen;               // group name without case -> id_gruppe (the first by sort)
    QHash<int64_t, int> gruppengroesse;            // id_gruppe -> participants
    QHash<QString, Teameintrag> teams;             // group and team name without case -> team (the first by id)
    std::set<std::pair<int64_t, int64_t>> plaetze; // id_team, nr_im_team taken
    // Each statement is prepared when a line first needs it and then reused.
    std::optional<Befehl> psEinfuegen, teamEinfuegen, teamAnlegen;
};

} // namespace

// Tells which columns may stay unpaired. The group may be left out only while the file has no
// groups at all. Points may be left out for teams under `auslosungnach` 2 and for racers under 4,
// where psTeilnehmer then stores 0.
bool TeilnehmerzeileOptional(const Teilnehmerimportart& art, int anzahlGruppen, Ziel ziel)
{
    switch (ziel) {
    case Ziel::Code:
    case Ziel::Verein:
    case Ziel::Verband:
    case Ziel::Startnummer: return true;
    case Ziel::Gruppe: return anzahlGruppen == 0;
    case Ziel::Punkte: return art.team ? art.auslosungnach == 2 : art.auslosungnach == 4;
    default: return false;
    }
}

// Runs the import from the pairing checks to the commit. `z` is taken by value because resolving
// the columns changes it, and the caller's pairing stays as it was.
Importergebnis TeilnehmerImportieren(Verbindung& v, const Teilnehmerimportart& art, Spaltenzuordnung z,
                                     const QStringList& zeilen, const Fortschritt& fortschritt)
{
    const int anzahlGruppen = v.wert(QStringLiteral("select count(*) from gruppen")).alsInt();
    if (const auto fehlt =
            FehlendeZuordnung(z, [&](Ziel ziel) { return TeilnehmerzeileOptional(art, anzahlGruppen, ziel); }))
        return Importwarnung(ImportNichtMoeglich, *fehlt);
    // Must come before Lauf is built, which reads its fields through the resolved pairing.
    // value(0) gives an empty heading for an empty list, where at(0) would be out of range.
    if (const auto fehler = SpaltenAufloesen(z, zeilen.value(0)))
        return Importwarnung(ImportNichtMoeglich, *fehler);

    // Each return before bestaetigen leaves the transaction unconfirmed, and that is what undoes
    // the run.
    Transaktion t(v);
    Lauf lauf(v, art, z);
    const int gesamt = static_cast<int>(zeilen.size()) - 1;
    try {
        // Index 0 is the heading. Progress is reported at every hundredth line, before that line
        // is handled.
        for (int i = 1; i < zeilen.size(); ++i) {
            if (fortschritt && i % 100 == 0)
                fortschritt(i, gesamt);
            lauf.zeile(zeilen.at(i));
        }
    } catch (const Satzfehler& f) {
        return Importwarnung(ImportNichtMoeglich,
                             AbbruchText(f.nachname, f.vorname,
                                         QStringLiteral("Import abgebrochen, es wurde kein Teilnehmer importiert!")));
    }
    // A run that stores nobody changes nothing, not even the groups and teams its lines named.
    if (lauf.anzahlImportiert() == 0)
        return lauf.ende(true);
    // The only way to here is a run that stored at least one participant and met no Satzfehler.
    t.bestaetigen();
    return lauf.ende(false);
}
