/*
 * Checks the rows of both screens against each other and against the stored participants, then
 * writes them. The two check functions send each named row through ersteAblehnung to a row check
 * of their own kind, and both row checks share nummerPruefen, grunddatenPruefen and
 * doppeltePruefen. The two write functions take the same kind of order and must follow a check
 * that refused nothing, because they turn text into numbers without reporting what cannot be read.
 * Nothing is remembered between check and write: all input comes from the order and the database.
 */
#include "participants/teilnehmerspeichern.h"

#include "app/bewerbsschema.h"
#include "app/texthilfen.h"
#include "app/zeittext.h"
#include "platform/datenbank.h"

namespace {

// Highest number the field within a team takes (one character).
constexpr int HoechsteNummerImTeam = 9;

Teilnehmerablehnung ablehnen(int zeile, const QString& text, const QString& feld) { return {zeile, text, feld}; }

// Stored participants of the whole file, as it stands before this save, that hold number `n` in
// `spalte`: a stored row does not count itself; a new row does not count the removed ones.
int vergeben(Verbindung& v, const QString& spalte, int n, const Teilnehmerzeile& z, const std::vector<int>& geloeschte)
{
    // A placeholder can stand only for a value, so the column name goes into the text itself.
    // nummerPruefen passes one of two literals, startnr or startnr_import.
    QString sql = QStringLiteral("select count(*) as anz from teilnehmer where ") + spalte + QStringLiteral("=?");
    Werte werte{n};
    // Without this exclusion a stored row that keeps its number would find itself in the file and
    // be refused.
    if (!z.neu()) {
        sql += QStringLiteral(" and id_teilnehmer<>?");
        werte.push_back(z.tnid.toInt());
    } else if (!geloeschte.empty()) {
        // One placeholder per removed id, in step with the values: for the ids 4 and 9 the text
        // ends in "not in (?,?)". The removed rows are still in the file during the check, as only
        // the write deletes them.
        QStringList platz;
        for (int id : geloeschte) {
            platz << QStringLiteral("?");
            werte.push_back(id);
        }
        sql += QStringLiteral(" and id_teilnehmer not in (") + platz.join(u',') + u')';
    }
    return v.wert(sql, werte).alsInt();
}

// The number field, the same on both screens but for the highest number and the wording of an
// invalid one: required while start numbers exist, and not held by another stored participant.
std::optional<Teilnehmerablehnung>
nummerPruefen(Verbindung& v, const Speicherauftrag& a, int i, int hoechstens = 32767,
              const QString& ungueltigText = QStringLiteral("Bitte eine gültige Startnummer für "))
{
    const Teilnehmerzeile& z = a.zeilen[static_cast<size_t>(i)];
    const QString& n = z.startnummer;
    const QString startnr = QStringLiteral("Startnr");
    const QString schonVergeben = QStringLiteral("Die Startnummer ") + n + QStringLiteral(" ist bereits vergeben");
    if (a.startnummernVorhanden && n.isEmpty())
        return ablehnen(i, QStringLiteral("Bitte eine Startnummer für ") + z.name + QStringLiteral(" eingeben"),
                        startnr);
    // An empty number reaches this line only while no start numbers exist, and then it passes.
    // "0", "12a" or a value above hoechstens is refused.
    if (!n.isEmpty() && !NummerLesen(n, hoechstens))
        return ablehnen(i, ungueltigText + z.name + QStringLiteral(" eingeben"), startnr);
    // Dereferencing NummerLesen relies on the two returns above, which have dealt with an empty or
    // unreadable n. Once start numbers exist startnr is searched; before that a typed number is
    // looked up in startnr_import, and only with importStartnummernVorhanden set.
    if (a.startnummernVorhanden && vergeben(v, QStringLiteral("startnr"), *NummerLesen(n), z, a.geloeschte) > 0)
        return ablehnen(i, schonVergeben, startnr);
    if (!a.startnummernVorhanden && !n.isEmpty() && a.importStartnummernVorhanden
        && vergeben(v, QStringLiteral("startnr_import"), *NummerLesen(n), z, a.geloeschte) > 0)
        return ablehnen(i, schonVergeben, startnr);
    return std::nullopt;
}

// Names, year of birth and sex, the same on both screens.
std::optional<Teilnehmerablehnung> grunddatenPruefen(const Teilnehmerzeile& z, int i)
{
    const QString& name = z.name;
    // The two name messages give the row's position, counted from one, because the name is still
    // incomplete here. The later messages can quote z.name.
    if (z.nachname.isEmpty())
        return ablehnen(i, QStringLiteral("Bitte einen Nachnamen für den %1. Teilnehmer eingeben").arg(i + 1),
                        QStringLiteral("nachname"));
    if (z.vorname.isEmpty())
        return ablehnen(i, QStringLiteral("Bitte einen Vornamen für den %1. Teilnehmer eingeben").arg(i + 1),
                        QStringLiteral("vorname"));
    if (z.jahrgang.isEmpty())
        return ablehnen(i, QStringLiteral("Bitte den Jahrgang für ") + name + QStringLiteral(" eingeben"),
                        QStringLiteral("Jahrgang"));
    // The write functions convert the year with a plain toInt, which yields 0 for text that is no
    // number; this check keeps such text from reaching them.
    if (!VierstelligerJahrgang(z.jahrgang))
        return ablehnen(
            i, QStringLiteral("Bitte den Jahrgang von ") + name + QStringLiteral(" als 4-stellige Zahl eingeben"),
            QStringLiteral("Jahrgang"));
    if (z.geschlecht.isEmpty())
        return ablehnen(i, QStringLiteral("Bitte das Geschlecht von ") + name + QStringLiteral(" auswählen"),
                        QStringLiteral("Geschlecht"));
    return std::nullopt;
}

// Two numbers are the same when they read as the same value ("07" and "7"), else when their
// texts are equal.
bool nummernGleich(const QString& a, const QString& b)
{
    const auto na = NummerLesen(a), nb = NummerLesen(b);
    // If either text cannot be read as a number, the texts themselves are compared, and two empty
    // ones then count as equal. Callers therefore ask for this comparison only when the row being
    // checked has a number.
    if (na && nb)
        return *na == *nb;
    return a == b;
}

// Name and number against every other row, skipped rows included; the first equality counts.
std::optional<Teilnehmerablehnung> doppeltePruefen(const std::vector<Teilnehmerzeile>& zeilen, int i,
                                                   bool nummernPruefen, const QString& nummerText)
{
    const Teilnehmerzeile& z = zeilen[static_cast<size_t>(i)];
    for (int j = 0; j < static_cast<int>(zeilen.size()); ++j) {
        if (j == i)
            continue;
        const Teilnehmerzeile& andere = zeilen[static_cast<size_t>(j)];
        // Only the name counts, so two rows with the same name are refused even if their years of
        // birth differ. The refusal concerns a pair and so points to no single row or field.
        if (andere.name == z.name)
            return ablehnen(-1, QStringLiteral("Der Teilnehmer ") + z.name + QStringLiteral(" ist doppelt vorhanden"),
                            {});
        if (nummernPruefen && nummernGleich(andere.startnummer, z.startnummer))
            return ablehnen(-1, nummerText.arg(z.startnummer), {});
    }
    return std::nullopt;
}

// An empty number becomes a default Wert instead of 0, so a missing number is not stored as a
// number.
Wert nummerWert(const QString& text)
{
    const auto n = NummerLesen(text);
    return n ? Wert(*n) : Wert();
}

// Every row with a name, in list order, through `pruefen(z, i)`: the first refusal counts.
template <class Pruefung>
std::optional<Teilnehmerablehnung> ersteAblehnung(const std::vector<Teilnehmerzeile>& zeilen, Pruefung pruefen)
{
    for (int i = 0; i < static_cast<int>(zeilen.size()); ++i) {
        const Teilnehmerzeile& z = zeilen[static_cast<size_t>(i)];
        // The write functions skip the same rows, so a row that was not checked here is not
        // written either. The index still counts skipped rows and thus fits the list on the
        // screen.
        if (z.ohneNamen())
            continue;
        if (auto ablehnung = pruefen(z, i))
            return ablehnung;
    }
    return std::nullopt;
}

void geloeschteEntfernen(Verbindung& v, const std::vector<int>& geloeschte)
{
    // One statement is run once per id; an empty list runs nothing. Both write functions call this
    // after opening their transaction, so the deletions are undone along with the rest if a later
    // statement fails.
    Befehl loeschen(v, QStringLiteral("delete from teilnehmer where id_teilnehmer=?"));
    for (int id : geloeschte)
        loeschen.ausfuehren({id});
}

} // namespace

// ---- Parallel slalom ---------------------------------------------------------------------------

namespace {

// Runs from the row's own fields to the comparison with other rows, so a duplicate is reported
// only for a row that is otherwise complete. The value in z.punkte depends on auslosungnach:
// points in modes 1 and 4, a time in mode 2, otherwise the place the participant is seeded at.
std::optional<Teilnehmerablehnung> psZeilePruefen(Verbindung& v, const PSSpeicherauftrag& a, const Teilnehmerzeile& z,
                                                  int i)
{
    if (auto s = nummerPruefen(v, a, i))
        return s;
    if (auto g = grunddatenPruefen(z, i))
        return g;

    const int modus = a.auslosungnach;
    const QString& name = z.name;
    const QString punkte = QStringLiteral("punkte");
    const QString platzText =
        QStringLiteral("Bitte den Platz eingeben, auf den ") + name + QStringLiteral(" gesetzt ist");
    const QString zahlText =
        QStringLiteral("Bitte die Punkte von ") + name + QStringLiteral(" als gültige Zahl eingeben");
    const QString zeitText =
        QStringLiteral("Bitte die Zeit von ") + name + QStringLiteral(" als gültige Zeitangabe ([m:]ss,zh) eingeben");
    // Mode 4 is the only one in which the value may stay empty; the write then stores 0.
    if (z.punkte.isEmpty() && modus != 4) {
        const QString text = modus == 1   ? QStringLiteral("Bitte die Punkte von ") + name + QStringLiteral(" eingeben")
                             : modus == 2 ? QStringLiteral("Bitte die Zeit von ") + name + QStringLiteral(" eingeben")
                                          : platzText;
        return ablehnen(i, text, punkte);
    }
    if ((modus == 1 || modus == 4) && TeilstringZaehlen(z.punkte, QStringLiteral(","), 1) > 1)
        return ablehnen(i, zahlText, punkte);
    // ZahlLesen takes digits and one comma only, so "12a" and "-5" are refused here. Mode 2 is
    // left out because a time such as "1:02,50" is no plain number; it is read by ZeitLesen below.
    if (modus != 2 && !z.punkte.isEmpty() && !ZahlLesen(z.punkte))
        return ablehnen(i, modus == 1 || modus == 4 ? zahlText : platzText, punkte);
    if (modus == 2 && z.punktesort == u"0,00")
        return ablehnen(i, zeitText, punkte);
    if (modus == 2) {
        // A time that cannot be read, or reads as none, is refused rather than stored as 0.
        const auto zeit = ZeitLesen(z.punkte);
        if (!zeit || *zeit <= 0)
            return ablehnen(i, zeitText, punkte);
    }

    // Rows without a number must not be compared by number, since two empty texts would count as
    // equal and the second such row could never be saved.
    return doppeltePruefen(a.zeilen, i, !z.startnummer.isEmpty(),
                           QStringLiteral("Die Startnummer %1 ist doppelt vorhanden"));
}

} // namespace

// The row check receives the whole order besides the single row, because the search for duplicates
// needs all rows and the number check needs the removed ids.
std::optional<Teilnehmerablehnung> PSTeilnehmerPruefen(Verbindung& v, const PSSpeicherauftrag& a)
{
    return ersteAblehnung(a.zeilen, [&](const Teilnehmerzeile& z, int i) { return psZeilePruefen(v, a, z, i); });
}

void PSTeilnehmerSchreiben(Verbindung& v, const PSSpeicherauftrag& a)
{
    // Column names from fixed pairs, never from input.
    const QString wertSpalte = a.auslosungnach == 2 ? QStringLiteral("qualizeit") : QStringLiteral("punkte");
    // The same flag decides in nummerPruefen which column is searched, so a number is stored where
    // it was checked.
    const QString nummerSpalte = a.startnummernVorhanden ? QStringLiteral("startnr") : QStringLiteral("startnr_import");

    // Everything up to bestaetigen belongs to this transaction. An exception on the way skips the
    // confirmation, and the file keeps its former state.
    Transaktion t(v);
    geloeschteEntfernen(v, a.geloeschte);
    // The order of the columns must match the value lists in the loop below. The update leaves
    // id_gruppe out, so a stored participant stays in its group, and only the value column of the
    // current mode is touched.
    Befehl einfuegen(v, QStringLiteral("insert into teilnehmer (id_gruppe,nachname,vorname,geschlecht,jahrgang,verein,"
                                       "verband,code,%1,%2) values (?,?,?,?,?,?,?,?,?,?)")
                            .arg(wertSpalte, nummerSpalte));
    Befehl aendern(v, QStringLiteral("update teilnehmer set nachname=?,vorname=?,geschlecht=?,jahrgang=?,verein=?,"
                                     "verband=?,code=?,%1=?,%2=? where id_teilnehmer=?")
                          .arg(wertSpalte, nummerSpalte));
    for (const Teilnehmerzeile& z : a.zeilen) {
        if (z.ohneNamen())
            continue;
        // After a successful check the fallback to 0 is not needed for a value that was typed; 0
        // is stored for an empty field, which only mode 4 lets through, or for a typed 0.
        double wert = 0;
        if (a.auslosungnach == 2)
            wert = ZeitLesen(z.punkte).value_or(0);
        else if (!z.punkte.isEmpty())
            wert = ZahlLesen(z.punkte).value_or(0);
        const Wert nummer = nummerWert(z.startnummer);
        const Wert jahrgang = z.jahrgang.toInt();
        if (z.neu())
            einfuegen.ausfuehren(
                {a.gruppe, z.nachname, z.vorname, z.geschlecht, jahrgang, z.verein, z.verband, z.code, wert, nummer});
        else
            aendern.ausfuehren({z.nachname, z.vorname, z.geschlecht, jahrgang, z.verein, z.verband, z.code, wert,
                                nummer, z.tnid.toInt()});
    }
    t.bestaetigen();
}

// ---- Team event ----------------------------------------------------------------------------------

namespace {

// Follows the same sequence as psZeilePruefen, with a search for the person in other teams added
// before the comparison within the list. With imTeam set, the number field holds a position within
// the team instead of a start number.
std::optional<Teilnehmerablehnung> teamZeilePruefen(Verbindung& v, const TeamSpeicherauftrag& a, bool imTeam,
                                                    const Teilnehmerzeile& z, int i)
{
    const QString& name = z.name;
    const QString& n = z.startnummer;
    // Within a team the limit is 9, so "12" is refused with the wording for team numbers.
    const auto s = imTeam ? nummerPruefen(v, a, i, HoechsteNummerImTeam,
                                          QStringLiteral("Bitte eine gültige Nummer innerhalb des Teams für "))
                          : nummerPruefen(v, a, i);
    if (s)
        return s;
    // nummerPruefen accepts an empty number as long as no start numbers exist, which is the case
    // whenever imTeam is set. The number within the team is required, so it is demanded here.
    if (imTeam && n.isEmpty())
        return ablehnen(
            i, QStringLiteral("Bitte eine Nummer innerhalb des Teams für ") + name + QStringLiteral(" eingeben"),
            QStringLiteral("Startnr"));

    if (auto g = grunddatenPruefen(z, i))
        return g;

    const QString punkte = QStringLiteral("punkte");
    if (z.punkte.isEmpty() && a.auslosungnach == 1)
        return ablehnen(i, QStringLiteral("Bitte die Punkte von ") + name + QStringLiteral(" eingeben"), punkte);
    // The format is checked whatever auslosungnach is, as this screen takes points in every mode.
    // Empty points get through outside mode 1.
    if (TeilstringZaehlen(z.punkte, QStringLiteral(","), 1) > 1 || (!z.punkte.isEmpty() && !ZahlLesen(z.punkte)))
        return ablehnen(
            i, QStringLiteral("Bitte die Punkte von ") + name + QStringLiteral(" als gültige Zahl eingeben"), punkte);

    // The same person is recognised by last name, first name and year of birth, the names compared
    // with the collation DEUTSCH. Members of the team being edited are excluded, since their
    // stored rows would otherwise match themselves.
    const Ergebnis anderes =
        v.lesen(QStringLiteral("select t.teamname from teilnehmer tn,teams t "
                               "where tn.id_team = t.id_team and tn.id_team<>? "
                               "and tn.nachname collate DEUTSCH=? and tn.vorname collate DEUTSCH=? "
                               "and tn.jahrgang=?"),
                {a.team, z.nachname, z.vorname, z.jahrgang.toInt()});
    if (!anderes.leer())
        return ablehnen(i,
                        name + QStringLiteral(" ist bereits im Team ") + anderes.erste()["teamname"].alsText()
                            + QStringLiteral(" erfasst"),
                        QStringLiteral("nachname"));

    // Before start numbers exist a typed number is an imported one, unique in the file.
    const bool nummern = a.startnummernVorhanden || imTeam || !n.isEmpty();
    // The %1 stays open here and is filled by doppeltePruefen with the number of the row.
    const QString nummerText = imTeam ? QStringLiteral("Die Nummer %1 ist doppelt vorhanden")
                                      : QStringLiteral("Die Startnummer %1 ist doppelt vorhanden");
    return doppeltePruefen(a.zeilen, i, nummern, nummerText);
}

} // namespace

std::optional<Teilnehmerablehnung> TeammitgliederPruefen(Verbindung& v, const TeamSpeicherauftrag& a)
{
    // Scheme 6 numbers the members within the team, but only until start numbers exist; from then
    // on the field holds a start number again. TeammitgliederSchreiben repeats this condition, and
    // the two must stay alike, or a number would be checked as one kind and stored as another.
    const bool imTeam = !a.startnummernVorhanden && a.startnummernvergabe == 6;
    return ersteAblehnung(a.zeilen,
                          [&](const Teilnehmerzeile& z, int i) { return teamZeilePruefen(v, a, imTeam, z, i); });
}

void TeammitgliederSchreiben(Verbindung& v, const TeamSpeicherauftrag& a)
{
    const bool imTeam = !a.startnummernVorhanden && a.startnummernvergabe == 6;
    Transaktion t(v);
    geloeschteEntfernen(v, a.geloeschte);
    // The number column can change from row to row, depending on whether a number was typed. The
    // statements are therefore put together inside the loop and not once before it, as in
    // PSTeilnehmerSchreiben.
    for (const Teilnehmerzeile& z : a.zeilen) {
        if (z.ohneNamen())
            continue;
        // Before start numbers are given, a number typed in a scheme other than 6 is an imported
        // start number (the one its check looks at); startnr stays empty for the whole event.
        QString spalte = QStringLiteral("startnr");
        if (imTeam)
            spalte = QStringLiteral("nr_im_team");
        else if (!a.startnummernVorhanden && !z.startnummer.isEmpty())
            spalte = QStringLiteral("startnr_import");
        // Empty points are stored as the constant PunkteOhneTeamEditor. Unreadable points were
        // refused by the check, so the fallback to 0 does not apply to checked rows.
        const double punkte = z.punkte.isEmpty() ? PunkteOhneTeamEditor : ZahlLesen(z.punkte).value_or(0);
        const Wert nummer = nummerWert(z.startnummer);
        const Wert jahrgang = z.jahrgang.toInt();
        // Only the insert sets id_team; a stored member keeps its team.
        if (z.neu())
            v.ausfuehren(
                QStringLiteral("insert into teilnehmer (id_team,nachname,vorname,geschlecht,jahrgang,verein,"
                               "verband,code,punkte,%1) values (?,?,?,?,?,?,?,?,?,?)")
                    .arg(spalte),
                {a.team, z.nachname, z.vorname, z.geschlecht, jahrgang, z.verein, z.verband, z.code, punkte, nummer});
        else
            v.ausfuehren(QStringLiteral("update teilnehmer set nachname=?,vorname=?,geschlecht=?,jahrgang=?,verein=?,"
                                        "verband=?,code=?,punkte=?,%1=? where id_teilnehmer=?")
                             .arg(spalte),
                         {z.nachname, z.vorname, z.geschlecht, jahrgang, z.verein, z.verband, z.code, punkte, nummer,
                          z.tnid.toInt()});
    }
    // Reached only when every statement has succeeded; until then none of the deletions, inserts
    // or updates is final.
    t.bestaetigen();
}
