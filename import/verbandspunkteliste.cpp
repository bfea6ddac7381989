/*
 * Reads a points list with fixed column positions and replaces the stored list with it.
 * VerbandslisteLesen recognises data rows by the sex letter, repairs broken umlauts and cuts each
 * row into an entry; kind and date come from the last line. VerbandslisteSpeichern then deletes
 * the old list and inserts the new one in one transaction, so a bad row leaves the old list in
 * place.
 */
#include "import/verbandspunkteliste.h"

#include "app/bewerbsschema.h"
#include "import/textdatei.h"
#include "platform/datenbank.h"

namespace {

constexpr qsizetype Geschlechtsstelle = 105; // position 106

bool istDatenzeile(const QString& zeile)
{
    return zeile.size() > Geschlechtsstelle
           && (zeile.at(Geschlechtsstelle) == u'M' || zeile.at(Geschlechtsstelle) == u'F');
}

// Positions count from 1, as in a column description: position 45 with length 4 takes the
// characters at index 44 to 47.
QString feld(const QString& zeile, int position, int laenge) { return zeile.mid(position - 1, laenge); }

QString oderFragezeichen(const QString& text)
{
    const QString t = LeerzeichenEntfernen(text);
    return t.isEmpty() ? QStringLiteral("?") : t;
}

} // namespace

// Mends UTF-8 umlauts that were decoded as Windows-1252, where each became two characters.
// "MÃ¼ller" with 7 characters becomes "Müller" with 6, so each repair also moves the rest of the
// line one position to the left. An U+00C3 without a known partner stays as it is.
QString Umlautreparatur(const QString& zeile)
{
    // Second character of each pair, in the order tested, and the letter it stands for.
    static const char16_t paare[][2] = {{0x00A4, u'ä'}, {0x00B6, u'ö'}, {0x00BC, u'ü'}, {0x0178, u'ß'},
                                        {0x201E, u'Ä'}, {0x2013, u'Ö'}, {0x0153, u'Ü'}};
    if (!zeile.contains(QChar(0x00C3)))
        return zeile;
    QString r;
    r.reserve(zeile.size());
    const qsizetype n = zeile.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (zeile.at(i) == QChar(0x00C3) && i + 1 < n) {
            const char16_t zweites = zeile.at(i + 1).unicode();
            bool ersetzt = false;
            for (const auto& p : paare)
                if (p[0] == zweites) {
                    r += QChar(p[1]);
                    ersetzt = true;
                    break;
                }
            if (ersetzt) {
                ++i;
                continue;
            }
        }
        r += zeile.at(i);
    }
    return r;
}

Verbandsliste VerbandslisteLesen(const QStringList& zeilen)
{
    Verbandsliste l;
    // One data row among the unrepaired lines is enough to take the text for a points list. It
    // also proves that `zeilen` is not empty, which last() below relies on.
    for (const QString& z : zeilen)
        if (istDatenzeile(z)) {
            l.istListe = true;
            break;
        }
    if (!l.istListe)
        return l;
    l.art = feld(zeilen.last(), 11, 3);
    l.datum = feld(zeilen.last(), 31, 10);
    for (int i = 0; i < zeilen.size(); ++i) {
        // The repair must come before the row test and the cutting, because it shifts the columns
        // behind each umlaut.
        const QString z = Umlautreparatur(zeilen.at(i));
        if (!istDatenzeile(z))
            continue;
        Punktelisteneintrag e;
        // Counted from 1 over all lines, skipped ones included, so a message names the line as a
        // text editor shows it.
        e.zeile = i + 1;
        e.code = feld(z, 1, 5);
        e.nachname = oderFragezeichen(feld(z, 11, 20));
        e.vorname = oderFragezeichen(feld(z, 31, 14));
        e.jahrgang = feld(z, 45, 4);
        e.verein = oderFragezeichen(feld(z, 55, 30));
        e.verband = oderFragezeichen(feld(z, 85, 12));
        e.punkte = feld(z, 97, 7);
        // The list marks women with F, the database with W.
        e.geschlecht = z.at(Geschlechtsstelle) == u'F' ? QStringLiteral("W") : QStringLiteral("M");
        l.eintraege.push_back(std::move(e));
    }
    return l;
}

Importergebnis VerbandslisteSpeichern(Verbindung& v, const Verbandsliste& liste, const Fortschritt& fortschritt)
{
    // Without a single row the old list stays (the repair can move every sex letter away).
    if (!liste.istListe || liste.eintraege.empty())
        return Importwarnung(QStringLiteral("Import abgebrochen"), KeinePunktelisteText);
    const QString unveraendert =
        QStringLiteral("\r\nImport abgebrochen, die bisherige Punkteliste bleibt unverändert!");

    Transaktion t(v);
    // Empties the table whatever kind of list it held, so it never holds two lists side by side.
    v.ausfuehren(QStringLiteral("delete from punkteliste"));
    Befehl einfuegen(v, QStringLiteral("insert into punkteliste (listenart, code, nachname, vorname, geschlecht, "
                                       "jahrgang, verein, verband, punkte) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const int gesamt = static_cast<int>(liste.eintraege.size());
    int n = 0;
    for (const Punktelisteneintrag& e : liste.eintraege) {
        if (fortschritt && ++n % 2000 == 0)
            fortschritt(n, gesamt);
        const std::optional<int> jahrgang = GanzzahlAusFeld(e.jahrgang);
        std::optional<double> punkte;
        // ZahlAusFeld would also take a decimal comma. Points with a comma are kept from it, stay
        // empty and end the import below.
        if (!e.punkte.contains(u','))
            punkte = ZahlAusFeld(e.punkte);
        const QString zeile = QStringLiteral("Zeile ") + QString::number(e.zeile) + QStringLiteral(" (") + e.nachname
                              + u' ' + e.vorname + QStringLiteral(")");
        if (!jahrgang || !punkte)
            return Importwarnung(QStringLiteral("Import abgebrochen"),
                                 zeile + QStringLiteral(": Jahrgang oder Punkte sind keine Zahl.") + unveraendert);
        try {
            einfuegen.ausfuehren(
                {liste.art, e.code, e.nachname, e.vorname, e.geschlecht, *jahrgang, e.verein, e.verband, *punkte});
        } catch (const Datenbankfehler&) {
            return Importwarnung(QStringLiteral("Import abgebrochen"),
                                 zeile + QStringLiteral(" steht doppelt in der Liste.") + unveraendert);
        }
    }
    const QString blank = QStringLiteral(" ");
    // One extra row keeps kind and date of the list: ListenartKopfzeile marks it, the code column
    // holds the kind and the surname column the date. The remaining columns get blanks and zeros
    // as filler.
    einfuegen.ausfuehren({ListenartKopfzeile, liste.art, liste.datum, blank, blank, 0, blank, blank, 0.0});
    t.bestaetigen();

    Importergebnis r;
    r.fertig = true;
    r.titel = QStringLiteral("Liste importiert");
    r.text =
        (liste.art == u"LSV" ? QStringLiteral("Schüler-Punkteliste vom ") : QStringLiteral("Aktiven-Punkteliste vom "))
        + liste.datum + QStringLiteral(" importiert");
    // The number of entries, without the extra row.
    r.importiert = gesamt;
    return r;
}
