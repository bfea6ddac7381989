/*
 * Lets the operator pick a Kandarel .mdb file, opens it and shows a screen that imports
 * participants from it into the open competition. The opened connection sits in the shared state
 * as ImportVerbindung: the screen queries it while it is built and when the kind of selection
 * changes, and verwerfen closes it. Index 0 of every choice box is a placeholder, so an index of 0
 * or less means "not chosen" throughout. speichern lets fehlendeWahl check the choices and store
 * them in the state, from where aufbauen preselects them next time. With groups in the competition
 * the screen stays open after an import until no group is left to fill.
 */
#include "import/kandarelimportmaske.h"

#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "import/importfenster.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Bitte = QStringLiteral("-- bitte wählen --");
// The entries after the placeholder must stay plain numerals: fehlendeWahl turns the text into the
// number with toInt, and aufbauen looks the remembered number up by its text.
const QStringList Anzahlen{QStringLiteral("- ? -"), QStringLiteral("32"), QStringLiteral("16"), QStringLiteral("8"),
                           QStringLiteral("4")};

Auswahlbox* box(QWidget* eltern, const char* name, const QStringList& eintraege, int oben, int breite)
{
    Auswahlbox* b = Auswahl(eltern, name, eintraege, 3000, oben, breite);
    EintragZuBuchstabeVerbinden(*b);
    return b;
}

} // namespace

void DateiImportierenKandarelAnzeigen(Torvida& f)
{
    const QString pfad =
        ImportdateiWaehlen(f, QStringLiteral("Kandarel-Datei wählen"), QStringLiteral("Kandarel-Bewerb (*.mdb)"));
    if (pfad.isEmpty())
        return;
    QString meldung;
    std::shared_ptr<Verbindung> imp = KandareldateiOeffnen(pfad, meldung);
    if (!imp) {
        Meldung(QStringLiteral("Datei öffnen"), meldung, Meldungssymbol::Ausrufezeichen);
        return;
    }
    // Must be in the state before the screen is built, since aufbauen dereferences it without a
    // check.
    f.zustand().ImportVerbindung = imp;
    f.maskeEinsetzen(std::make_unique<Kandarelimportmaske>(f, QFileInfo(pfad).completeBaseName()),
                     QStringLiteral("DateiImportierenKandarel"));
}

Kandarelimportmaske::Kandarelimportmaske(Torvida& f, const QString& dateiname) : Maske(f), m_dateiname(dateiname) {}

void Kandarelimportmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    try {
        m_disziplinen = KandarelDisziplinen(*z.ImportVerbindung);
    } catch (const Datenbankfehler&) {
        m_disziplinen.clear(); // a file without disciplines: the save names the missing choice
    }

    Beschriftung(this, "Label001", QStringLiteral("Kandarel-Bewerbsdatei"), 480, 495, 2200, 255);
    QLabel* name = Beschriftung(this, "Label002", m_dateiname, 3000, 495, 3000, 255);
    name->setFont(Arial(9, true));

    // r is the top of the next row and moves down only for rows that are really shown. With groups
    // and disciplines the boxes from the count down stand at 1695, 2295, 2895 and 3495 and the
    // buttons at 4495; without groups each of them sits 600 higher.
    int r = 1095;
    if (z.AnzahlGruppen > 0) {
        Beschriftung(this, "Label003", QStringLiteral("Importieren für Gruppe"), 480, r, 2220, 255);
        m_gruppe = box(this, "ImpGruppe", {}, r - 45, 2775);
        gruppenFuellen();
        r += 600;
    }
    Beschriftung(this, "Label004", QStringLiteral("Anzahl Teilnehmer"), 480, r + 45, 1800, 255);
    m_anzahl = box(this, "AnzahlTeilnehmer", Anzahlen, r, 700);
    // A remembered 16 gives index 2. A number that is not on offer, such as 0, gives -1 and falls
    // back to the placeholder.
    const int vorher = Anzahlen.indexOf(QString::number(z.ImportAnzahl));
    m_anzahl->auswahlSetzen(vorher > 0 ? vorher : 0);

    if (!m_disziplinen.empty()) {
        r += 600;
        Beschriftung(this, "Label005", QStringLiteral("Übernahme von Disziplin"), 480, r + 45, 2220, 255);
        QStringList namen{Bitte};
        for (const Kandareldisziplin& d : m_disziplinen)
            namen << d.name;
        m_disziplin = box(this, "ImpDisziplin", namen, r, 2000);
        const int anzahl = static_cast<int>(m_disziplinen.size());
        // A single discipline is preselected at index 1, behind the placeholder. Otherwise the
        // remembered position counts if this file has that many disciplines: a remembered 3 with
        // only two disciplines gives 0.
        m_disziplin->auswahlSetzen(anzahl == 1 ? 1 : (z.ImportDisziplinIndex <= anzahl ? z.ImportDisziplinIndex : 0));
    }

    r += 600;
    Beschriftung(this, "Label006", QStringLiteral("Auswahl aus"), 480, r + 45, 1800, 255);
    m_auswahlart = box(this, "ImpAuswertungnach",
                       {Bitte, QStringLiteral("allen Teilnehmern"), QStringLiteral("Kategorie"),
                        QStringLiteral("Gruppe"), QStringLiteral("Klasse")},
                       r, 2000);
    m_auswahlart->beiAuswahl = [this] { auswahlartGewaehlt(); };
    // The range 0 to 4 covers the five entries above; any other remembered value shows the
    // placeholder.
    m_auswahlart->auswahlSetzen(z.ImportAuswahlIndex >= 0 && z.ImportAuswahlIndex <= 4 ? z.ImportAuswahlIndex : 0);

    r += 600;
    m_namenLabel = Beschriftung(this, "Label007", QString(), 480, r + 45, 1800, 255);
    m_namenLabel->hide();
    m_namen = box(this, "ImpKatGruKla", {Bitte}, r, 2775);
    m_namen->auswahlSetzen(0);
    m_namen->hide();

    r += 1000;
    connect(
        Knopf(this, "DateiImportierenKandarel_speichern", QStringLiteral("Speichern (F2)"), 360, r, 1455, 375, true),
        &QPushButton::clicked, this, &Kandarelimportmaske::speichern);
    connect(Knopf(this, "DateiImportierenKandarel_verwerfen", QStringLiteral("Verwerfen (Esc)"), 6240, r, 1455, 375),
            &QPushButton::clicked, this, &Kandarelimportmaske::verwerfen);

    // Until here the guard in auswahlartGewaehlt blocks refills, because the names box is created
    // after the box that triggers them. The explicit call then loads the names for a kind restored
    // from the state.
    m_bereit = true;
    auswahlartGewaehlt();
}

// Reads the groups afresh and keeps box and Gruppentabelle in step, shifted by one for the
// placeholder: box index 3 is Gruppentabelle[2]. speichern relies on that offset, so neither may
// be refilled without the other.
void Kandarelimportmaske::gruppenFuellen()
{
    Torvidazustand& z = zustand();
    z.Gruppentabelle = LeereGruppen(*z.BewerbVerbindung);
    QStringList namen{Bitte};
    for (const Gruppeneintrag& g : z.Gruppentabelle)
        namen << g.gruppenname;
    m_gruppe->clear();
    m_gruppe->addItems(namen);
    m_gruppe->auswahlSetzen(0);
}

// Adapts the names box to the chosen kind: entry 1 takes all participants and needs no name, while
// 2 to 4 load their names from the import file. The placeholder changes nothing here, and
// fehlendeWahl refuses it at the save.
void Kandarelimportmaske::auswahlartGewaehlt()
{
    Torvidazustand& z = zustand();
    if (!m_bereit || !m_namen)
        return;
    const int art = m_auswahlart->currentIndex();
    if (art <= 0)
        return;
    if (art == 1) {
        m_namenLabel->hide();
        m_namen->hide();
        return;
    }
    QStringList namen{Bitte};
    try {
        // The box index is cast straight to Kandarelauswahl here and in speichern, so the order of
        // the entries in aufbauen must follow the values of that enum.
        namen << KandarelNamen(*z.ImportVerbindung, static_cast<Kandarelauswahl>(art));
    } catch (const Datenbankfehler&) {
        // the names stay empty; the save then asks for one
    }
    m_namen->clear();
    m_namen->addItems(namen);
    m_namen->auswahlSetzen(0);
    // fehlendeWahl also builds its message from this label, for example "Bitte die Kategorie
    // auswählen".
    m_namenLabel->setText(m_auswahlart->itemText(art));
    m_namenLabel->show();
    m_namen->show();
}

// Each value is stored right after its own check, so a save stopped at the discipline has already
// remembered the count. The group is checked but not remembered, and only when the competition has
// groups.
QString Kandarelimportmaske::fehlendeWahl()
{
    Torvidazustand& z = zustand();
    if (m_gruppe && m_gruppe->currentIndex() <= 0)
        return QStringLiteral("Bitte die Gruppe auswählen, für die die Teilnehmer importiert werden sollen");
    if (m_anzahl->currentIndex() <= 0)
        return QStringLiteral("Bitte auswählen wieviel Teilnehmer maximal importiert werden sollen");
    z.ImportAnzahl = m_anzahl->currentText().toInt();
    // The box is missing altogether when the file gave no disciplines; that counts as not chosen.
    if (!m_disziplin || m_disziplin->currentIndex() <= 0)
        return QStringLiteral("Bitte auswählen von welcher Disziplin die Teilnehmer importiert werden sollen");
    z.ImportDisziplinIndex = m_disziplin->currentIndex();
    if (m_auswahlart->currentIndex() <= 0)
        return QStringLiteral("Bitte auswählen woraus die Teilnehmer ausgewählt werden sollen");
    z.ImportAuswahlIndex = m_auswahlart->currentIndex();
    if (m_auswahlart->currentIndex() >= 2 && m_namen->currentIndex() <= 0)
        return QStringLiteral("Bitte die ") + m_namenLabel->text() + QStringLiteral(" auswählen");
    return {};
}

void Kandarelimportmaske::speichern()
{
    Torvidazustand& z = zustand();
    if (const QString fehlt = fehlendeWahl(); !fehlt.isEmpty()) {
        Meldung(QStringLiteral("Import nicht möglich"), fehlt, Meldungssymbol::Ausrufezeichen);
        return;
    }
    Kandarelimport a;
    a.mitGruppen = m_gruppe != nullptr;
    if (m_gruppe)
        a.gruppe = z.Gruppentabelle.at(static_cast<size_t>(m_gruppe->currentIndex() - 1));
    a.anzahl = z.ImportAnzahl;
    // fehlendeWahl has ensured an index of at least 1, so taking off the placeholder cannot go
    // below 0. The same holds for the group above.
    a.disziplin = m_disziplinen.at(static_cast<size_t>(m_disziplin->currentIndex() - 1));
    a.auswahl = static_cast<Kandarelauswahl>(m_auswahlart->currentIndex());
    if (a.auswahl != Kandarelauswahl::Alle)
        a.name = m_namen->currentText();

    Importergebnis e;
    try {
        e = KandarelTeilnehmerUebernehmen(*z.BewerbVerbindung, *z.ImportVerbindung, a);
    } catch (const Datenbankfehler& f) {
        e = Importwarnung(QStringLiteral("Import nicht möglich"),
                          QStringLiteral("Der Import ist fehlgeschlagen, die Bewerbsdatei bleibt unverändert (")
                              + f.text() + QLatin1Char(')'));
    }
    ImportergebnisZeigen(e);
    // An unfinished import leaves screen and connection open, so the operator can change the
    // choices and save again.
    if (!e.fertig)
        return;
    if (!m_gruppe)
        return verwerfen();
    // Reading the groups again decides whether another round is possible; with none left the
    // screen closes like one without groups.
    gruppenFuellen();
    if (z.Gruppentabelle.empty())
        return verwerfen();
    fenster().menuesAuffrischen(Menueauffrischung::PS);
}

void Kandarelimportmaske::verwerfen()
{
    // The pointer is shared, so reset alone would not end the connection while another owner
    // exists; hence the explicit close first. The check allows a call when the connection is
    // already gone.
    if (zustand().ImportVerbindung) {
        zustand().ImportVerbindung->schliessen();
        zustand().ImportVerbindung.reset();
    }
    Maske::verwerfen();
}
