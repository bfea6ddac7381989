/*
 * Takes a CSV import from the choice of the file to its result, for the points list as well as for
 * the participants. oeffnen reads the file, has the columns paired automatically and shows the
 * screen; only the pairing and the path are kept, not the lines. On the screen zuordnen joins the
 * selected target row with the chosen heading, in m_zuordnung and in the visible list. speichern
 * reads the file again and hands it with the pairing to the import that m_art selects. The row
 * keys "T1", "T2" and so on link the list to the positions in m_zuordnung.zeilen.
 */
#include "import/spaltenzuordnungsmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "import/importfenster.h"
#include "import/namenliste.h"
#include "import/teilnehmerimport.h"
#include "import/textdatei.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"

#include <QPushButton>

namespace {

// Each key names the screen for maskeEinsetzen and is also the prefix of its two button names in
// aufbauen.
const QString SchluesselNamen = QStringLiteral("DateiImportierenPunkteliste");
const QString SchluesselTeilnehmer = QStringLiteral("DateiImportierenCSV");

// Counts from 1; zuordnen cuts off the "T" and subtracts 1 to get back to the vector.
QString zeilenschluessel(int n) { return QStringLiteral("T") + QString::number(n); }

void oeffnen(Torvida& f, CsvImportart art)
{
    const QString pfad =
        ImportdateiWaehlen(f, QStringLiteral("CSV-Datei wählen"), QStringLiteral("EXCEL-Dateien (*.csv *.txt)"), true);
    if (pfad.isEmpty())
        return;
    const std::optional<QStringList> zeilen = ImporttextLesen(pfad, true, ImportNichtMoeglich);
    if (!zeilen)
        return;
    const Torvidazustand& z = f.zustand();
    // The points list has fixed targets, while those of the participants depend on the kind and
    // draw parameters of the open competition.
    const std::vector<Ziel> ziele =
        art == CsvImportart::Namenliste
            ? NamenlistenZiele()
            : TeilnehmerZiele(z.Bewerbsart == BewerbsartTeam, z.Auslosungnach, z.Startnummernvergabe);
    std::optional<Spaltenzuordnung> zuordnung = ZuordnungAufbauen(zeilen->value(0), ziele);
    if (!zuordnung) {
        Meldung(ImportNichtMoeglich, KeineSpaltenText, Meldungssymbol::Ausrufezeichen);
        return;
    }
    // speichern reads the file through this path, so it has to be set before the pairing is moved
    // into the screen.
    zuordnung->importDatei = pfad;
    const bool namen = art == CsvImportart::Namenliste;
    f.maskeEinsetzen(std::make_unique<Spaltenzuordnungsmaske>(f, art, std::move(*zuordnung)),
                     namen ? SchluesselNamen : SchluesselTeilnehmer);
}

} // namespace

void DateiImportierenPunktelisteAnzeigen(Torvida& f) { oeffnen(f, CsvImportart::Namenliste); }
void DateiImportierenCSVAnzeigen(Torvida& f) { oeffnen(f, CsvImportart::Teilnehmer); }

Spaltenzuordnungsmaske::Spaltenzuordnungsmaske(Torvida& f, CsvImportart art, Spaltenzuordnung zuordnung)
    : Maske(f), m_art(art), m_zuordnung(std::move(zuordnung))
{
}

void Spaltenzuordnungsmaske::aufbauen()
{
    const QByteArray praefix = (m_art == CsvImportart::Namenliste ? SchluesselNamen : SchluesselTeilnehmer).toLatin1();
    Beschriftung(this, "Label01", QStringLiteral("Spaltenzuordnung"), 240, 330, 1575, 255);
    m_liste = Liste(this, "Spaltendefinition", 1920, 260, 2895, 3445);
    m_liste->setFont(Arial(9));
    m_liste->spalteHinzufuegen(Programmtitel, Programmtitel, 1400);
    m_liste->spalteHinzufuegen(QStringLiteral("Excel"), QStringLiteral("Excel"), 1400);
    // Has width 0 and is filled with "0" only; the position the import uses is
    // Zuordnungszeile::col, set at the save.
    m_liste->spalteHinzufuegen(QStringLiteral("Col"), QStringLiteral("Col"), 0);
    for (size_t i = 0; i < m_zuordnung.zeilen.size(); ++i) {
        const QString n = zeilenschluessel(static_cast<int>(i) + 1);
        m_liste->zeileHinzufuegen(n, m_zuordnung.zeilen[i].titel);
        m_liste->setzen(n, QStringLiteral("Excel"), m_zuordnung.zeilen[i].excel);
        m_liste->setzen(n, QStringLiteral("Col"), QStringLiteral("0"));
    }
    m_liste->beiKlick = [this] { zeileAktivieren(m_liste->ausgewaehlteZeile()); };

    Beschriftung(this, "Label02", QStringLiteral("Excel:"), 2280, 3870, 495, 255);
    m_spalten = Auswahl(this, "SpalteCSV", m_zuordnung.kopf, 2880, 3810, 1935);
    EintragZuBuchstabeVerbinden(*m_spalten);
    // With the first heading preselected, a click on "zuordnen" pairs it with the selected row at
    // once.
    m_spalten->auswahlSetzen(0);
    connect(Knopf(this, "Spalte_zuordnen", QStringLiteral("zuordnen"), 4892, 3810, 855, 375), &QPushButton::clicked,
            this, &Spaltenzuordnungsmaske::zuordnen);

    // The joined name is a temporary that lives until the end of this statement, so the pointer is
    // good only during the call.
    connect(
        Knopf(this, (praefix + "_speichern").constData(), QStringLiteral("Speichern (F2)"), 840, 5020, 1455, 375, true),
        &QPushButton::clicked, this, &Spaltenzuordnungsmaske::speichern);
    connect(Knopf(this, (praefix + "_verwerfen").constData(), QStringLiteral("Verwerfen (Esc)"), 5880, 5020, 1455, 375),
            &QPushButton::clicked, this, &Spaltenzuordnungsmaske::verwerfen);

    // Selection and highlight are separate: zuordnen goes by the selected row, m_aktiv only by the
    // highlighted one. Both are set here so that they start on the same row.
    m_liste->zeileAuswaehlen(zeilenschluessel(1));
    zeileAktivieren(zeilenschluessel(1));
}

// Moves the highlight by clearing the former row first, otherwise two rows would stay marked. An
// empty key just removes it.
void Spaltenzuordnungsmaske::zeileAktivieren(const QString& schluessel)
{
    if (!m_aktiv.isEmpty())
        m_liste->hervorheben(m_aktiv, false, 1);
    m_aktiv = schluessel;
    if (!m_aktiv.isEmpty())
        m_liste->hervorheben(m_aktiv, true, 1);
}

// Writes the pairing twice: m_zuordnung is what the import reads, the list only shows it. Key "T4"
// gives n = 4 and thus zeilen[3]. The heading may already be paired with another row, which keeps
// it.
void Spaltenzuordnungsmaske::zuordnen()
{
    const QString zeile = m_liste->ausgewaehlteZeile();
    const int index = m_spalten->currentIndex();
    if (zeile.isEmpty() || index < 0)
        return;
    const int n = zeile.mid(1).toInt();
    m_zuordnung.zeilen.at(static_cast<size_t>(n - 1)).excel = m_spalten->itemText(index);
    m_liste->setzen(zeile, QStringLiteral("Excel"), m_spalten->itemText(index));
    zeileAktivieren(zeile);
}

void Spaltenzuordnungsmaske::speichern()
{
    Torvidazustand& z = zustand();
    // Reads the file anew, so changes made to it since the screen opened take part in the import.
    const std::optional<QStringList> zeilen = ImporttextLesen(m_zuordnung.importDatei, true, ImportNichtMoeglich);
    if (!zeilen)
        return;
    if (!z.BewerbVerbindung)
        return;
    Importergebnis e;
    {
        // The inner block ends the life of the progress object before the result is shown.
        Importfortschritt fortschritt(fenster());
        try {
            if (m_art == CsvImportart::Namenliste)
                e = NamenlisteImportieren(*z.BewerbVerbindung, m_zuordnung, *zeilen, fortschritt.funktion());
            else
                e = TeilnehmerImportieren(*z.BewerbVerbindung,
                                          {z.Bewerbsart == BewerbsartTeam, z.Auslosungnach, z.Startnummernvergabe},
                                          m_zuordnung, *zeilen, fortschritt.funktion());
        } catch (const Datenbankfehler& f) {
            // Takes the database errors the import does not handle itself; for the points list
            // these include a failing delete or index rebuild, while a refused row comes back as
            // an ordinary result.
            e = Importwarnung(ImportNichtMoeglich,
                              QStringLiteral("Der Import ist fehlgeschlagen, die Bewerbsdatei bleibt unverändert (")
                                  + f.text() + QLatin1Char(')'));
        }
    }
    ImportergebnisZeigen(e);
    // The screen stays with its pairing, so the operator can correct a column and save again.
    if (!e.fertig)
        return;
    // Only the import of the points list changes this flag; the participants import leaves it
    // alone.
    if (m_art == CsvImportart::Namenliste)
        z.PunktelisteVorhanden = e.importiert > 0;
    verwerfen();
}
