/*
 * Checks the entered parameters, brings date and penalty into a fixed text form and writes the
 * parameters to the database. The check works on plain texts and stops at the first refusal,
 * naming the field that should get the focus. The two writers take a complete parameter set and
 * validate nothing, so the check has to run before them. A new file starts as a copy of the
 * template, gets its parameters inserted and is deleted again when the database reports an error.
 */
#include "setup/parameterspeichern.h"

#include "app/bewerbsschema.h"
#include "app/programm.h"
#include "app/zustand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

// The fields the parameters and the program's state share, each from `von` to `nach`: one list
// for both directions.
template <class Von, class Nach>
void parameterUebertragen(const Von& von, Nach& nach)
{
    // The save starts from the copy made here. A field missing from this list would have its
    // default value in that copy, and the save would write the default over the stored value.
    nach.Bewerbsbezeichnung = von.Bewerbsbezeichnung;
    nach.Veranstaltungsort = von.Veranstaltungsort;
    nach.Veranstaltungsdatum = von.Veranstaltungsdatum;
    nach.Durchgaenge = von.Durchgaenge;
    nach.LaufDG1 = von.LaufDG1;
    nach.Moduszeiterfassung = von.Moduszeiterfassung;
    nach.Startnummernvergabe = von.Startnummernvergabe;
    nach.Startreihenfolge = von.Startreihenfolge;
    nach.Anzahlstarter = von.Anzahlstarter;
    nach.Geschlecht = von.Geschlecht;
    nach.Teampunkteherren = von.Teampunkteherren;
    nach.Teampunktedamen = von.Teampunktedamen;
    nach.Punktgleichheit = von.Punktgleichheit;
    nach.Auslosungnach = von.Auslosungnach;
    nach.Penaltyzeit = von.Penaltyzeit;
    nach.Ausfahrenbisplatz = von.Ausfahrenbisplatz;
    nach.Logo3Ausgeben = von.Logo3Ausgeben;
    nach.Logo3Hoehe = von.Logo3Hoehe;
}

} // namespace

Bewerbsparameter ParameterAusZustand(const Torvidazustand& z)
{
    Bewerbsparameter p;
    parameterUebertragen(z, p);
    return p;
}

void ParameterInZustand(const Bewerbsparameter& p, Torvidazustand& z) { parameterUebertragen(p, z); }

namespace {

// A part of a date as a German number reads: blanks around it, a sign, a decimal comma; rounded to
// the nearest whole number, a half to the even neighbour.
std::optional<double> datumsteil(const QString& text)
{
    // The pattern alone also accepts an empty text, a bare sign or a bare comma, so the test below
    // asks for at least one digit before or after the comma.
    static const QRegularExpression muster(QStringLiteral("^([+-]?)(\\d*)(?:,(\\d*))?$"));
    const QString t = text.trimmed();
    const auto treffer = muster.match(t);
    if (!treffer.hasMatch() || (treffer.captured(2).isEmpty() && treffer.captured(3).isEmpty()))
        return std::nullopt;
    QString zahl = treffer.captured(2).isEmpty() ? QStringLiteral("0") : treffer.captured(2);
    if (!treffer.captured(3).isEmpty())
        zahl += u'.' + treffer.captured(3);
    bool ok = false;
    double wert = zahl.toDouble(&ok);
    // A very long row of digits can exceed the range of double; it is refused here, before
    // anything is cast to int.
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    if (treffer.captured(1) == u"-")
        wert = -wert;
    // So 2,5 gives 2 and 3,5 gives 4.
    return std::nearbyint(wert); // the default rounding mode: half to even
}

Parameterablehnung ablehnung(const QString& titel, const QString& text, Parameterfeld fokus)
{
    return {titel, text, fokus};
}

} // namespace

// Cuts the text at its first two points and reads the three parts as numbers, so "5.3.7" becomes
// "05.03.2007". Whatever follows the second point belongs to the year; a third point therefore
// makes the year unreadable and the date is refused.
std::optional<QString> DatumNormalisieren(const QString& text)
{
    const qsizetype p1 = text.indexOf(u'.');
    if (p1 < 0)
        return std::nullopt;
    const qsizetype p2 = text.indexOf(u'.', p1 + 1);
    if (p2 < 0)
        return std::nullopt;
    const auto tag = datumsteil(text.left(p1));
    const auto monat = datumsteil(text.mid(p1 + 1, p2 - p1 - 1));
    const auto jahr = datumsteil(text.mid(p2 + 1));
    if (!tag || !monat || !jahr)
        return std::nullopt;
    if (*tag < 1 || *tag > 31 || *monat < 1 || *monat > 12)
        return std::nullopt;
    double j = *jahr;
    // Years 1 to 100 count from 2000, so 24 becomes 2024 and 100 becomes 2100. Four-digit years
    // must lie between 2000 and 2100; 0, 101 and 1999 are refused by the branch below.
    if (j >= 1 && j <= 100)
        j += 2000;
    else if (j < 2000 || j > 2100)
        return std::nullopt;
    // The checks above have bounded all three values and they are whole numbers, so the casts lose
    // nothing and the result has ten characters.
    return QStringLiteral("%1.%2.%3")
        .arg(static_cast<int>(*tag), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(*monat), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(j), 4, 10, QLatin1Char('0'));
}

std::optional<QString> PenaltyFormatieren(const QString& text)
{
    // What the key filter lets through: digits and one comma. Pasted text is held to the same.
    static const QRegularExpression muster(QStringLiteral("^(\\d*)(?:,(\\d*))?$"));
    // Unlike a part of a date, this text is not trimmed, so a leading space refuses it. The second
    // test refuses an empty text and a lone comma, which the pattern lets through.
    const auto treffer = muster.match(text);
    if (!treffer.hasMatch() || (treffer.captured(1).isEmpty() && treffer.captured(2).isEmpty()))
        return std::nullopt;
    QString ganz = treffer.captured(1);
    // Leading zeros go before the length is tested, so they do not count towards the limit of nine
    // digits; the last digit is kept even if it is 0.
    while (ganz.size() > 1 && ganz.startsWith(u'0'))
        ganz.remove(0, 1);
    if (ganz.isEmpty())
        ganz = QStringLiteral("0");
    // Nine digits times 100 stay far inside the range of qint64, so the conversion and the sum
    // below cannot overflow.
    if (ganz.size() > 9)
        return std::nullopt;
    // The added zeros make sure that three decimals can be read: for "7,5" this is "5000", which
    // gives 50 hundredths and nothing to round.
    const QString bruch = treffer.captured(2) + QStringLiteral("000");
    // Hundredths exactly as the decimal text reads, half a hundredth up.
    qint64 hundertstel = ganz.toLongLong() * 100 + bruch.left(2).toInt();
    // Only the third decimal decides. For 1,995 the sum is 199, the 5 raises it to 200, and the
    // result is "2,00"; 0,004 ends as "0,00".
    if (bruch.at(2) >= u'5')
        ++hundertstel;
    return QStringLiteral("%1,%2").arg(hundertstel / 100).arg(hundertstel % 100, 2, 10, QLatin1Char('0'));
}

double PenaltySekunden(const QString& text)
{
    QString t = text;
    t.replace(u',', u'.');
    return t.toDouble();
}

QString NeuerDateipfad(const QString& datenordner, const QString& name)
{
    QString ordner = datenordner;
    // Either kind of slash at the end is accepted, so "C:/Daten" and "C:/Daten/" lead to the same
    // file.
    if (!ordner.endsWith(u'/') && !ordner.endsWith(u'\\'))
        ordner += u'/';
    return ordner + name + QStringLiteral(".mdb");
}

// The fields are checked in a fixed order and the first refusal ends the check. Results found
// before it stay set: a refused penalty still comes back with the normalised date. Only when
// ablehnung is empty are date and penalty both certain to be filled.
Parameterpruefung ParameterPruefen(const Parametertexte& t, bool neueDatei, const QString& datenordner)
{
    Parameterpruefung r;
    const QString& S = TitelSpeichernBewerbsdatei;
    if (neueDatei) {
        if (t.dateiname.isEmpty()) {
            r.ablehnung = ablehnung(S, QStringLiteral("Bitte einen Dateinamen für die Bewerbsdatei eingeben"),
                                    Parameterfeld::DateiNeu);
            return r;
        }
        // The file belongs into the data folder: a name must not lead out of it.
        if (t.dateiname.contains(u'/') || t.dateiname.contains(u'\\') || t.dateiname.contains(QStringLiteral(".."))) {
            r.ablehnung = ablehnung(
                S,
                QStringLiteral(
                    "Bitte einen Dateinamen ohne Ordnerangabe (ohne \\, / und ..) für die Bewerbsdatei eingeben"),
                Parameterfeld::DateiNeu);
            return r;
        }
        r.dateipfad = NeuerDateipfad(datenordner, t.dateiname);
        // exists() follows a link and reports false when its target is gone, so a link is asked
        // for separately.
        if (QFileInfo::exists(r.dateipfad) || QFileInfo(r.dateipfad).isSymLink()) {
            r.ablehnung =
                ablehnung(TitelNeuanlageBewerbsdatei,
                          QStringLiteral("Die Bewerbsdatei ") + r.dateipfad + QStringLiteral(" existiert bereits"),
                          Parameterfeld::Keins);
            return r;
        }
    }
    if (t.bezeichnung.isEmpty()) {
        r.ablehnung = ablehnung(S, QStringLiteral("Bitte eine Bewerbsbezeichnung eingeben"), Parameterfeld::Bewerbsbez);
        return r;
    }
    if (t.ort.isEmpty()) {
        r.ablehnung = ablehnung(S, QStringLiteral("Bitte den Veranstaltungsort eingeben"), Parameterfeld::Veranstsort);
        return r;
    }
    if (t.datum.isEmpty()) {
        r.ablehnung =
            ablehnung(S, QStringLiteral("Bitte das Veranstaltungsdatum eingeben"), Parameterfeld::Veranstsdatum);
        return r;
    }
    r.datum = DatumNormalisieren(t.datum);
    if (!r.datum) {
        r.ablehnung =
            ablehnung(S, QStringLiteral("Bitte das Veranstaltungsdatum in der Form  Tag.Monat.Jahr  eingeben"),
                      Parameterfeld::Veranstsdatum);
        return r;
    }
    if (t.penalty.isEmpty()) {
        r.ablehnung = ablehnung(S, QStringLiteral("Bitte die Penalty-Zeit in sec eingeben"), Parameterfeld::Penalty);
        return r;
    }
    r.penalty = PenaltyFormatieren(t.penalty);
    if (!r.penalty) {
        r.ablehnung = ablehnung(S, QStringLiteral("Bitte die Penalty-Zeit in sec in der Form  s,zh  eingeben"),
                                Parameterfeld::Penalty);
        return r;
    }
    // Compared after formatting, so that 0 and 0,0 are caught, and also 0,004, which rounds to
    // nothing.
    if (*r.penalty == u"0,00") {
        r.ablehnung = ablehnung(S, QStringLiteral("Die Penalty-Zeit darf nicht 0 sein"), Parameterfeld::Penalty);
        return r;
    }
    // At most four digits, so toInt below cannot overflow. An unusable height is a reason for
    // refusal only while the picture is ticked.
    static const QRegularExpression ziffern(QStringLiteral("^\\d{1,4}$"));
    const bool hoeheGueltig = ziffern.match(t.logo3hoehe).hasMatch();
    if (t.logo3 && !hoeheGueltig) {
        r.ablehnung = ablehnung(S, QStringLiteral("Bitte die Höhe des Logos in mm eingeben"), Parameterfeld::Logo3ausg);
        return r;
    }
    // An unticked box may hold nothing usable; the height then stays as it was.
    if (hoeheGueltig)
        r.logo3hoehe = t.logo3hoehe.toInt();
    return r;
}

void PSParameterSchreiben(Verbindung& v, const Bewerbsparameter& p, bool einfuegen)
{
    // The values are bound by position, so their order must match the column order of both
    // statements below: penaltyzeit is the seventh value and the seventh column in each. The
    // penalty is written as a number, the date as text.
    const Werte werte{p.Bewerbsbezeichnung,
                      p.Veranstaltungsort,
                      p.Veranstaltungsdatum,
                      p.Durchgaenge,
                      p.Auslosungnach,
                      p.LaufDG1,
                      PenaltySekunden(p.Penaltyzeit),
                      p.Ausfahrenbisplatz,
                      p.Logo3Ausgeben ? 1 : 0,
                      p.Logo3Hoehe,
                      p.Moduszeiterfassung};
    Transaktion t(v);
    // The update has no where clause and sets every row, so it relies on the table holding a
    // single one. If the statement throws, bestaetigen() is not reached.
    if (einfuegen)
        v.ausfuehren(QStringLiteral("insert into psbewerb (bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, "
                                    "durchgaenge, auslosungnach, laufdg1, penaltyzeit, ausfahrenbisplatz, "
                                    "logo3ausgeben, logo3hoehe, moduszeiterfassung) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     werte);
    else
        v.ausfuehren(QStringLiteral("update psbewerb set bewerbsbezeichnung = ?, veranstaltungsort = ?, "
                                    "veranstaltungsdatum = ?, durchgaenge = ?, auslosungnach = ?, laufdg1 = ?, "
                                    "penaltyzeit = ?, ausfahrenbisplatz = ?, logo3ausgeben = ?, logo3hoehe = ?, "
                                    "moduszeiterfassung = ?"),
                     werte);
    t.bestaetigen();
}

void TeamParameterSchreiben(Verbindung& v, const Bewerbsparameter& p, bool einfuegen)
{
    // Nineteen values in the column order of both statements; a change to one of the three lists
    // needs the same change in the other two. Geschlecht counts from 0 and the columns from 1, so
    // Geschlecht[0] goes to geschlecht1.
    const Werte werte{
        p.Bewerbsbezeichnung, p.Veranstaltungsort,     p.Veranstaltungsdatum, p.Startnummernvergabe,
        p.Startreihenfolge,   p.Anzahlstarter,         p.Geschlecht[0],       p.Geschlecht[1],
        p.Geschlecht[2],      p.Geschlecht[3],         p.Geschlecht[4],       p.Auslosungnach,
        p.Teampunkteherren,   p.Teampunktedamen,       p.Punktgleichheit,     PenaltySekunden(p.Penaltyzeit),
        p.Ausfahrenbisplatz,  p.Logo3Ausgeben ? 1 : 0, p.Logo3Hoehe};
    Transaktion t(v);
    if (einfuegen)
        v.ausfuehren(QStringLiteral("insert into teambewerb (bewerbsbezeichnung, veranstaltungsort, "
                                    "veranstaltungsdatum, startnummernvergabe, startreihenfolge, anzahlstarter, "
                                    "geschlecht1, geschlecht2, geschlecht3, geschlecht4, geschlecht5, auslosungnach, "
                                    "teampunkteherren, teampunktedamen, punktgleichheit, penaltyzeit, "
                                    "ausfahrenbisplatz, logo3ausgeben, logo3hoehe) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     werte);
    else
        v.ausfuehren(QStringLiteral("update teambewerb set bewerbsbezeichnung = ?, veranstaltungsort = ?, "
                                    "veranstaltungsdatum = ?, startnummernvergabe = ?, startreihenfolge = ?, "
                                    "anzahlstarter = ?, geschlecht1 = ?, geschlecht2 = ?, geschlecht3 = ?, "
                                    "geschlecht4 = ?, geschlecht5 = ?, auslosungnach = ?, teampunkteherren = ?, "
                                    "teampunktedamen = ?, punktgleichheit = ?, penaltyzeit = ?, "
                                    "ausfahrenbisplatz = ?, logo3ausgeben = ?, logo3hoehe = ?"),
                     werte);
    t.bestaetigen();
}

std::optional<Parameterablehnung> BewerbsdateiAnlegen(const QString& vorlage, const QString& pfad,
                                                      const QString& bewerbsart, const Bewerbsparameter& p)
{
    // QFile::copy does not overwrite, so a file that has appeared under this path since the check
    // makes the copy fail and is left as it is.
    if (!QFileInfo(vorlage).isFile() || !QFile::copy(vorlage, pfad))
        return ablehnung(TitelNeuanlageBewerbsdatei,
                         QStringLiteral("Auf die Datei Datei ") + Programmtitel
                             + QStringLiteral(".mdb im Installationspfad von ") + Programmtitel
                             + QStringLiteral(".exe kann nicht zugriffen werden"),
                         Parameterfeld::Keins);
    // The copy carries the template's permissions; the new file must be writable whatever they were.
    QFile::setPermissions(pfad, QFile::permissions(pfad) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    try {
        auto v = Verbindung::oeffnen(pfad);
        // Any kind other than BewerbsartTeam is written to psbewerb.
        if (bewerbsart == BewerbsartTeam)
            TeamParameterSchreiben(*v, p, true);
        else
            PSParameterSchreiben(*v, p, true);
        // Closed before returning, because the caller opens the same path again.
        v->schliessen();
    } catch (const Datenbankfehler& e) {
        // The connection object v is already destroyed when the handler runs. A copy left behind
        // would make the next attempt under the same name end with "existiert bereits".
        QFile::remove(pfad);
        return ablehnung(TitelNeuanlageBewerbsdatei,
                         QStringLiteral("Die Bewerbsdatei ") + pfad + QStringLiteral(" konnte nicht angelegt werden:\n")
                             + e.text(),
                         Parameterfeld::Keins);
    }
    return std::nullopt;
}
