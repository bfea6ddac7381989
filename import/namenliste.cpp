/*
 * Replaces the points list of the competition with the names of a CSV file, all within one
 * transaction. The pairing is checked and resolved to column positions before anything is deleted;
 * then the table is emptied, its index rebuilt and the lines inserted one by one. A line with an
 * unusable sex, year or points value is left out and reported, whereas a row refused by the
 * database ends the whole import. The transaction is confirmed only when at least one name was
 * inserted.
 */
#include "import/namenliste.h"

#include "app/bewerbsschema.h"
#include "import/textdatei.h"
#include "platform/datenbank.h"

namespace {

// These targets may stay unpaired because the insert has a substitute for each of them; both
// names, sex and year of birth must have a column.
bool optional(Ziel z) { return z == Ziel::Code || z == Ziel::Verein || z == Ziel::Verband || z == Ziel::Punkte; }

Wert textOderNull(const QString& text) { return text.isEmpty() ? Wert() : Wert(text); }

} // namespace

Importergebnis NamenlisteImportieren(Verbindung& v, Spaltenzuordnung z, const QStringList& zeilen,
                                     const Fortschritt& fortschritt)
{
    if (const auto fehlt = FehlendeZuordnung(z, optional))
        return Importwarnung(ImportNichtMoeglich, *fehlt);
    // Writes the positions into z, which is a copy, so the caller's pairing stays as it was.
    // value(0) yields an empty heading for an empty list instead of reading out of range.
    if (const auto fehler = SpaltenAufloesen(z, zeilen.value(0)))
        return Importwarnung(ImportNichtMoeglich, *fehler);

    Transaktion t(v);
    v.ausfuehren(QStringLiteral("delete from punkteliste"));
    // The key comes afresh, as the template defines it, whatever an older file had.
    v.ausfuehren(QStringLiteral("drop index if exists Primarykey"));
    // Relies on the first index in the schema entry being the one just dropped.
    v.ausfuehren(EigeneTabelle(QStringLiteral("punkteliste")).indizes.at(0).sql);
    Befehl einfuegen(v, QStringLiteral("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, "
                                       "jahrgang, verein, verband, punkte) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    int importiert = 0;
    QString bericht;
    // The heading line does not count: 1201 lines give a total of 1200, with progress reported at
    // 500 and 1000.
    const int gesamt = static_cast<int>(zeilen.size()) - 1;
    for (int i = 1; i < zeilen.size(); ++i) {
        if (fortschritt && i % 500 == 0)
            fortschritt(i, gesamt);
        const QStringList felder = FelderTrennen(zeilen.at(i), z.trennzeichen, MaxCsvFelder);
        const auto feld = [&](Ziel ziel) { return Feldwert(z, felder, ziel); };
        // Lines lacking either name, blank ones included, are passed over without a report line.
        if (feld(Ziel::Nachname).isEmpty() || feld(Ziel::Vorname).isEmpty())
            continue;
        const auto [nachname, vorname] = NamenAufteilen(feld(Ziel::Nachname), feld(Ziel::Vorname));

        const std::optional<QString> geschlecht = GeschlechtErkennen(feld(Ziel::Geschlecht), true);
        if (!geschlecht) {
            bericht += Berichtszeile(nachname, vorname, GrundGeschlecht);
            continue;
        }
        const Jahrgangspruefung jahrgang = JahrgangPruefen(feld(Ziel::Jahrgang));
        if (!jahrgang.grund.isEmpty()) {
            bericht += Berichtszeile(nachname, vorname, jahrgang.grund);
            continue;
        }
        double punkte = PunkteOhneWert;
        const QString punktefeld = feld(Ziel::Punkte);
        // An empty field or "---" means no points and keeps PunkteOhneWert; only other text that
        // is not a number rejects the line.
        if (!punktefeld.isEmpty() && punktefeld != u"---") {
            const std::optional<double> zahl = ZahlAusFeld(punktefeld);
            if (!zahl) {
                bericht += Berichtszeile(nachname, vorname, GrundPunkte);
                continue;
            }
            punkte = *zahl;
        }
        const QString code = feld(Ziel::Code).left(10);
        try {
            // A missing code is stored as a single blank, while a missing Verein or Verband goes
            // in as an empty Wert.
            einfuegen.ausfuehren({ListenartNamen, code.isEmpty() ? QStringLiteral(" ") : code, Grossschreiben(nachname),
                                  vorname, *geschlecht, jahrgang.jahrgang, textOderNull(feld(Ziel::Verein)),
                                  textOderNull(feld(Ziel::Verband).left(10)), punkte});
        } catch (const Datenbankfehler&) {
            // Leaves before bestaetigen, so the rows inserted so far and the delete above are not
            // confirmed either.
            return Importwarnung(ImportNichtMoeglich,
                                 AbbruchText(nachname, vorname,
                                             QStringLiteral("Import abgebrochen, die bisherige Punkteliste bleibt "
                                                            "unverändert!")));
        }
        ++importiert;
    }
    Importergebnis e;
    e.titel = NamenlisteTitel;
    e.importiert = importiert;
    QString text = QString::number(importiert) + QStringLiteral(" Namen importiert!");
    // A file that yields no name does not replace the list there is.
    if (importiert == 0)
        text += QStringLiteral("\r\nDie bisherige Punkteliste bleibt unverändert.");
    else
        t.bestaetigen();
    // The mapping screen closes only on a finished result, so a file without a usable name leaves
    // it open.
    e.fertig = importiert > 0;
    e.text = MitBericht(text, bericht);
    return e;
}
