/*
 * Joins the entry fields, the participant list and the points-list hits to the rows held in
 * m_bearbeitung. Activating a row fills the fields; from then on each change of a field is written
 * to that row and its list cells are redrawn. For a new row the changes also start a look-up in
 * the points list, whose hits can be taken over into the fields. The points list has to be
 * detected before eingabeAufbauen(), which builds everything hidden; a load then fills the rows,
 * and eingabeZeigen() and ersteZeileOderLeer() open the screen for editing.
 */
#include "participants/teilnehmermaske.h"

#include "app/ablehnung.h"
#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The lists of these screens in Arial 9, their buttons in MS Sans Serif 8.
constexpr double Listenschrift = 9;
QFont knopfschrift(bool fett = false) { return MsSansSerif(fett, 8); }

// Columns 1 to 5 of the active row are highlighted.
constexpr int HervorhebenBis = 4;

} // namespace

Teilnehmereditor::Teilnehmereditor(Torvida& fenster, Teilnehmerschirm schirm, const QString& schluessel)
    : Maske(fenster), m_schirm(schirm), m_schluessel(schluessel)
{
}

// The pointer is followed without a test, so the competition's connection has to exist whenever
// this is called.
Verbindung& Teilnehmereditor::db() const { return *zustand().BewerbVerbindung; }

int Teilnehmereditor::auslosungnach() const { return zustand().Auslosungnach; }

// ---- Build ---------------------------------------------------------------------------------------

void Teilnehmereditor::zustandZuruecksetzen()
{
    // The screen and the seeding rule are fixed when the object is made, so a changed setting
    // takes effect only through a new one. Rows and noted deletions of an earlier load go with the
    // old object.
    m_bearbeitung = Teilnehmerbearbeitung(m_schirm, auslosungnach());
    m_naechste.clear();
    m_sucheAktiv = false;
    m_suchreihenfolge = SuchreihenfolgeNamen;
    m_letzterSuchschluessel.clear();
    // Stays false until punktelisteErkennen() has run, and eingabeAufbauen() picks the kind of
    // Verband field by it.
    zustand().PunktelisteVorhanden = false;
}

void Teilnehmereditor::punktelisteErkennen()
{
    const Punktelisteninfo info = PunktelisteErkennen(db());
    zustand().PunktelisteVorhanden = info.vorhanden;
    m_punktelistentitel = info.titel;
}

QLabel* Teilnehmereditor::label(int nr, const QString& text, int links, int oben, int breite)
{
    // The number is padded to three digits, so label 7 is named "Label007". Keeping the pointer
    // under nr lets other steps show and hide labels by number.
    m_label[nr] =
        Beschriftung(this, QStringLiteral("Label%1").arg(nr, 3, 10, QLatin1Char('0')), text, links, oben, breite);
    return m_label[nr];
}

Textfeld* Teilnehmereditor::textfeld(const QString& name, int links, int oben, int breite, Zeichenfilter filter,
                                     int hoechstlaenge)
{
    Textfeld* t = Eingabe(this, name, links, oben, breite, 285, hoechstlaenge, filter);
    // Locked until tabelleKlick() activates a row, since before that there is no row to take the
    // text.
    t->setEnabled(false);
    return t;
}

Auswahlbox* Teilnehmereditor::auswahlbox(const QString& name, int links, int oben, int breite)
{
    Auswahlbox* b = Auswahl(this, name, {}, links, oben, breite, 0);
    EintragZuBuchstabeVerbinden(*b);
    b->setEnabled(false);
    return b;
}

Auswahlbox* Teilnehmereditor::kopfauswahlAufbauen(const QString& beschriftung, const QString& name, int breite)
{
    label(1, beschriftung, 480, 495, 1800);
    Auswahlbox* b = auswahlbox(name, 1600, 450, breite);
    b->setEnabled(true); // unlike the entry row's boxes, chosen before any row is loaded
    // The prompt takes index 0, so entries appended later start at index 1.
    b->addItem(QStringLiteral("-- bitte wählen --"));
    return b;
}

void Teilnehmereditor::eingabeAufbauen(const Anordnung& a)
{
    // All positions of the entry row hang on y0, in steps of 600 per line. Labels sit 45 lower
    // than their fields, so both have to move together.
    const int y0 = a.y0;
    label(2, QStringLiteral("Code/DSV-Id"), 480, y0 + 45, 1800);
    m_code = textfeld(QStringLiteral("Code"), 1600, y0, 1200, Zeichenfilter::Alle);
    label(3, a.startnrText, 4700, y0 + 45, 1800);
    m_startnr = textfeld(QStringLiteral("Startnr"), 5800, y0, 500, Zeichenfilter::Ziffern, a.startnrLaenge);
    label(4, QStringLiteral("Nachname"), 480, y0 + 645, 1800);
    m_nachname = textfeld(QStringLiteral("nachname"), 1600, y0 + 600, 2700, Zeichenfilter::Grossbuchstaben);
    label(5, QStringLiteral("Jahrgang"), 4700, y0 + 645, 800);
    m_jahrgang = textfeld(QStringLiteral("Jahrgang"), 5800, y0 + 600, 600, Zeichenfilter::Ziffern);
    label(6, QStringLiteral("Vorname"), 480, y0 + 1245, 1800);
    m_vorname = textfeld(QStringLiteral("vorname"), 1600, y0 + 1200, 2700, Zeichenfilter::Alle);
    label(7, QStringLiteral("Geschlecht"), 4700, y0 + 1245, 1000);
    m_geschlecht = auswahlbox(QStringLiteral("Geschlecht"), 5800, y0 + 1200, 700);
    // The order is relied on by geschlechtZeigen(), which selects W as index 1 and M as index 2.
    m_geschlecht->addItems({QStringLiteral("- ? -"), QStringLiteral("W"), QStringLiteral("M")});
    m_geschlecht->auswahlSetzen(0);
    label(8, QStringLiteral("Verein"), 480, y0 + 1845, 1800);
    m_verein = textfeld(QStringLiteral("Verein"), 1600, y0 + 1800, 2700, Zeichenfilter::Alle);
    label(9, QStringLiteral("Verband"), 4700, y0 + 1845, 1000);
    // One of the two Verband fields is built, never both, and later code tests m_verband to learn
    // which. With a points list the value is chosen from that list's associations, otherwise it is
    // free text.
    if (zustand().PunktelisteVorhanden) {
        m_verband = auswahlbox(QStringLiteral("Verband"), 5800, y0 + 1800, 1200);
        m_verband->addItem(QStringLiteral("- ? -"));
        m_verband->addItems(PunktelistenVerbaende(db()));
        m_verband->auswahlSetzen(0);
    } else {
        m_verbandTB = textfeld(QStringLiteral("Verband_TB"), 5800, y0 + 1800, 1200, Zeichenfilter::Alle);
    }
    label(10, a.punkteText, 480, y0 + 2445, 1800);
    // The filter is fixed here for the life of the field, so a change between times and points
    // needs the mask to be built anew.
    const bool zeit = ZeitModus(m_schirm, auslosungnach());
    m_punkte =
        textfeld(QStringLiteral("punkte"), 1600, y0 + 2400, 900, zeit ? Zeichenfilter::Zeit : Zeichenfilter::Punkte, 7);
    m_punkte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_punkte->setEnabled(true); // locked only with the rest of the entry row

    m_tabelle = Liste(this, QStringLiteral("TmgTabelle"), 480, y0 + 3120, 6500, a.listenhoehe, Listenschrift);
    // The name column gives up what the number column takes, so the sum of both stays the same: a
    // nameBreite of 4000 becomes 3400 plus 600, or 4000 plus 0 when the number is hidden.
    const int nummerBreite = a.nummerSichtbar ? 600 : 0;
    m_tabelle->spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), a.nameBreite - nummerBreite);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Punkte"), a.wertUeberschrift, 800, Qt::AlignRight);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Startnummer"), a.nummerUeberschrift, nummerBreite, Qt::AlignHCenter);
    // Columns of width 0 are not seen but have to exist, because zeileZeigen() writes a cell for
    // each key of TmgSpalten().
    const char* versteckt[][2] = {{"tnid", "Tn-Id"},      {"Code", "Code"},     {"Nachname", "Nachname"},
                                  {"Vorname", "Vormane"}, {"Verein", "Verein"}, {"Verband", "Verband"},
                                  {"Punktesort", "PS"}};
    for (const auto& s : versteckt)
        m_tabelle->spalteHinzufuegen(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), 0);
    m_tabelle->setEnabled(false);

    m_neu =
        Knopf(this, QStringLiteral("Teilnehmer_neu"), a.neuText, 480, a.knoepfeOben, a.neuBreite, 375, knopfschrift());
    m_neu->setEnabled(false);
    m_entfernen = Knopf(this, QStringLiteral("Teilnehmer_entfernen"), QStringLiteral("Entfernen (F4)"), 2600,
                        a.knoepfeOben, 1455, 375, knopfschrift());
    m_entfernen->setEnabled(false);
    if (a.anzahlZeigen) {
        m_anzahl = Beschriftung(this, QStringLiteral("Teilnehmer_Anzahl"), QString(), 4100, a.knoepfeOben, 2880);
        m_anzahl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    m_speichern = Knopf(this, m_schluessel + QStringLiteral("_speichern"), QStringLiteral("Speichern (F2)"), 480,
                        a.speichernOben, 1455, 375, knopfschrift(true));
    m_verwerfen = Knopf(this, m_schluessel + QStringLiteral("_verwerfen"), QStringLiteral("Schließen (Esc)"), 5545,
                        a.speichernOben, 1455, 375, knopfschrift());

    label(11, m_punktelistentitel, 8280, 1095, 5500);
    m_treffer = Liste(this, QStringLiteral("PktTabelle"), 8280, 1395, 5800, 6000, Listenschrift);
    m_treffer->spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), 3600);
    m_treffer->spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    m_treffer->spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    m_treffer->spalteHinzufuegen(QStringLiteral("Punkte"), QStringLiteral("Punkte"), 800, Qt::AlignRight);
    const char* trefferVersteckt[][2] = {{"Code", "Code"},     {"Nachname", "Nachname"}, {"Vorname", "Vormane"},
                                         {"Verein", "Verein"}, {"Verband", "Verband"},   {"Punktesort", "PS"}};
    for (const auto& s : trefferVersteckt)
        m_treffer->spalteHinzufuegen(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), 0);

    // Everything of the entry row waits for the load.
    for (int nr = 2; nr <= 11; ++nr)
        m_label[nr]->hide();
    for (QWidget* w : eingabefelder())
        w->hide();
    // The start number is not among eingabefelder(), since its visibility and its lock follow
    // rules of their own; each step that treats the whole entry row has to handle it separately.
    m_startnr->hide();
    // The closing button is left out and stays visible, so the screen can be left before anything
    // is loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabelle, m_neu, m_entfernen, m_speichern, m_treffer})
        w->hide();

    // Handlers
    connect(m_nachname, &QLineEdit::textChanged, this, [this] { nachnameGeaendert(); });
    // Trimming waits until the field is left, because doing it at each keystroke would swallow the
    // blank inside a double name while it is typed. The trimmed text reaches the row through
    // textChanged.
    m_nachname->beiFokusverlust = [this] {
        const QString t = m_nachname->text().trimmed();
        if (t != m_nachname->text())
            m_nachname->setText(t);
    };
    connect(m_vorname, &QLineEdit::textChanged, this, [this] { vornameGeaendert(); });
    m_vorname->beiFokusverlust = [this] { vornameVerlassen(); };
    // The row has to be written before the search, which reads its terms from the active row and
    // not from the fields.
    connect(m_jahrgang, &QLineEdit::textChanged, this, [this](const QString& t) {
        schreiben(QStringLiteral("Jahrgang"), t);
        suchen();
    });
    connect(m_startnr, &QLineEdit::textChanged, this,
            [this](const QString& t) { schreiben(QStringLiteral("Startnummer"), t); });
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& t) { schreiben(QStringLiteral("Code"), t); });
    connect(m_verein, &QLineEdit::textChanged, this, [this](const QString& t) {
        schreiben(QStringLiteral("Verein"), t);
        suchen();
    });
    if (m_verbandTB)
        connect(m_verbandTB, &QLineEdit::textChanged, this,
                [this](const QString& t) { schreiben(QStringLiteral("Verband"), t); });
    m_geschlecht->beiAuswahl = [this] { geschlechtGewaehlt(); };
    if (m_verband)
        m_verband->beiAuswahl = [this] { verbandGewaehlt(); };
    connect(m_punkte, &QLineEdit::textChanged, this, [this] { punkteGeaendert(); });
    m_punkte->beiFokusverlust = [this] { punkteVerlassen(); };

    m_tabelle->beiKlick = [this] { tabelleKlick(); };
    // The rows themselves are sorted and the list is redrawn from them, so the order on screen is
    // also the order handed over for saving.
    m_tabelle->beiSpaltenklick = [this](int spalte) {
        const Sortierung s = TmgSortierung(spalte);
        m_bearbeitung.sortieren(s.spalte, s.absteigend);
        listeZeigen();
    };
    m_treffer->beiKlick = [this] { trefferUebernehmen(); };
    // Here just the displayed list is sorted, while m_trefferzeilen keeps the order of the search.
    // The chosen order is remembered and passed to the next search.
    m_treffer->beiSpaltenklick = [this](int spalte) {
        const Sortierung s = TrefferSortierung(spalte);
        m_treffer->sortieren(s.spalte, s.absteigend);
        m_suchreihenfolge = s.reihenfolge;
    };
    connect(m_neu, &QPushButton::clicked, this, [this] { neu(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { entfernen(); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(m_verwerfen, &QPushButton::clicked, this, [this] { verwerfen(); });
}

// Usable only after eingabeAufbauen(), because callers act on each pointer without a test.
QList<QWidget*> Teilnehmereditor::eingabefelder() const
{
    QList<QWidget*> felder{m_code, m_nachname, m_vorname, m_jahrgang, m_geschlecht, m_verein, m_punkte};
    felder << (m_verband ? static_cast<QWidget*>(m_verband) : static_cast<QWidget*>(m_verbandTB));
    return felder;
}

// ---- Load ----------------------------------------------------------------------------------------

void Teilnehmereditor::zeilenLaden(const std::vector<Teilnehmerzeile>& zeilen)
{
    m_bearbeitung.laden(zeilen);
    // Keys start again at "1T" with each load, so a key left waiting from before could name a
    // different participant now.
    m_naechste.clear();
    listeZeigen();
}

void Teilnehmereditor::eingabeZeigen(bool startnrZeigen)
{
    // Label 1 belongs to the choice at the top and is visible already, label 3 depends on the
    // start number, and label 11 appears with the hit list.
    for (int nr : {2, 4, 5, 6, 7, 8, 9, 10})
        m_label[nr]->show();
    for (QWidget* w : eingabefelder())
        w->show();
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabelle, m_neu, m_entfernen, m_speichern})
        w->show();
    m_label[3]->setVisible(startnrZeigen);
    m_startnr->setVisible(startnrZeigen);
    // From here on there may be input to lose, so the button no longer just says close.
    m_verwerfen->setText(QStringLiteral("Verwerfen (Esc)"));
}

void Teilnehmereditor::ersteZeileOderLeer()
{
    if (!zeilen().empty()) {
        // The freshly filled list need not have a selected row, so the first row is named through
        // m_naechste instead of being read from the selection.
        m_naechste = zeilen().front().schluessel;
        tabelleKlick();
    } else {
        eingabeLeerenUndSperren();
    }
    m_tabelle->setEnabled(true);
    anzahlZeigen();
}

void Teilnehmereditor::neuFreigeben()
{
    const Torvidazustand& z = zustand();
    m_neu->setEnabled(
        NeuerTeilnehmerMoeglich(m_schirm, m_bearbeitung.anzahl(), z.StartnummernVorhanden, z.Startnummernvergabe));
}

void Teilnehmereditor::anzahlZeigen()
{
    if (m_anzahl)
        m_anzahl->setText(QString::number(m_bearbeitung.anzahl()) + QStringLiteral(" Teilnehmer"));
}

// Clearing a field fires its change handler, which writes the empty text into the active row.
// Callers therefore make sure that no row is active first: after an empty load none is, and
// entfernen() removes the row beforehand.
void Teilnehmereditor::eingabeLeerenUndSperren()
{
    for (Textfeld* t : {m_code, m_startnr, m_nachname, m_vorname, m_jahrgang, m_verein, m_punkte})
        t->clear();
    m_geschlecht->auswahlSetzen(0);
    if (m_verband) {
        // Blocks the box's signals while its text is emptied, so that this does not count as
        // input.
        const QSignalBlocker sperre(m_verband);
        m_verband->setEditText(QString());
    } else {
        m_verbandTB->clear();
    }
    for (QWidget* w : eingabefelder())
        w->setEnabled(false);
    m_startnr->setEnabled(false);
}

// ---- Rows ----------------------------------------------------------------------------------------

void Teilnehmereditor::listeZeigen()
{
    // The selection is kept by key across the rebuild, since emptying the list removes the rows it
    // refers to. It is separate from the highlight of the active row, which is set again on its
    // own.
    const QString gewaehlt = m_tabelle->ausgewaehlteZeile();
    m_tabelle->leeren();
    for (const Teilnehmerzeile& z : zeilen()) {
        m_tabelle->zeileHinzufuegen(z.schluessel, z.name);
        zeileZeigen(z);
    }
    if (!aktiveZeile().isEmpty())
        m_tabelle->hervorheben(aktiveZeile(), true, HervorhebenBis);
    if (!gewaehlt.isEmpty())
        m_tabelle->zeileAuswaehlen(gewaehlt);
}

void Teilnehmereditor::zeileZeigen(const Teilnehmerzeile& z)
{
    // The row has to be in the list already; listeZeigen() and neu() add it before they come here.
    for (const QString& s : TmgSpalten())
        m_tabelle->setzen(z.schluessel, s, z.feld(s));
}

void Teilnehmereditor::aktiveZeigen()
{
    if (const Teilnehmerzeile* z = m_bearbeitung.zeile(aktiveZeile()))
        zeileZeigen(*z);
}

void Teilnehmereditor::schreiben(const QString& spalte, const QString& text)
{
    // Without an active row neither step has an effect: the text is dropped and there is no row to
    // redraw.
    m_bearbeitung.setzen(spalte, text);
    aktiveZeigen();
}

void Teilnehmereditor::tabelleKlick()
{
    if (!m_tabelle || zeilen().empty())
        return;
    // A key set by the program wins over the list's selection. It is used once and cleared at
    // once, so that the next real click goes by the selection again.
    QString schluessel = m_naechste.isEmpty() ? m_tabelle->ausgewaehlteZeile() : m_naechste;
    m_naechste.clear();
    // A click that selects no row leaves the active row as it is.
    if (!m_bearbeitung.zeile(schluessel))
        return;
    const Torvidazustand& z = zustand();
    // The old highlight has to go before aktivieren(), after which aktiveZeile() already names the
    // new row.
    if (!aktiveZeile().isEmpty())
        m_tabelle->hervorheben(aktiveZeile(), false, HervorhebenBis);
    // The row is made active before any field is filled, because setText() fires the handlers that
    // write to the active row. In the other order the new row's values would overwrite the
    // previous one.
    m_bearbeitung.aktivieren(schluessel);
    m_entfernen->setEnabled(!z.StartnummernVorhanden);
    m_tabelle->hervorheben(schluessel, true, HervorhebenBis);

    // Each field shows the row as the handlers of the fields before left it.
    auto wert = [&](QString Teilnehmerzeile::*feld) { return m_bearbeitung.zeile(schluessel)->*feld; };
    geschlechtZeigen(wert(&Teilnehmerzeile::geschlecht));
    m_geschlecht->setEnabled(true);
    m_jahrgang->setText(wert(&Teilnehmerzeile::jahrgang));
    m_jahrgang->setEnabled(true);
    m_punkte->setText(wert(&Teilnehmerzeile::punkte));
    m_punkte->setEnabled(true);
    m_startnr->setText(wert(&Teilnehmerzeile::startnummer));
    // The number is shown in any case but can be changed only when assigned or imported start
    // numbers exist, or in the team screen under scheme 6, where it is the number within the team.
    m_startnr->setEnabled(z.StartnummernVorhanden || z.ImportStartnummernVorhanden
                          || (m_schirm == Teilnehmerschirm::Team && z.Startnummernvergabe == 6));
    m_code->setText(wert(&Teilnehmerzeile::code));
    m_code->setEnabled(true);
    m_nachname->setText(wert(&Teilnehmerzeile::nachname));
    m_nachname->setEnabled(true);
    m_nachname->setFocus();
    nachnameGeaendert(); // the display name in capitals, also when the text stayed the same
    m_vorname->setText(wert(&Teilnehmerzeile::vorname));
    m_vorname->setEnabled(true);
    m_verein->setText(wert(&Teilnehmerzeile::verein));
    m_verein->setEnabled(true);
    // With the box an association has to match one of its entries to be selected; the text field
    // takes it as it is.
    if (m_verband) {
        verbandZeigen(wert(&Teilnehmerzeile::verband));
        m_verband->setEnabled(true);
    } else {
        m_verbandTB->setText(wert(&Teilnehmerzeile::verband));
        m_verbandTB->setEnabled(true);
    }

    // Only a new row is looked up, so that clicking through stored participants starts no search
    // and hides the hit list.
    const bool suche = m_bearbeitung.zeile(schluessel)->neu() && z.PunktelisteVorhanden;
    m_sucheAktiv = suche;
    suchlisteZeigen(suche);
}

// An unknown key changes nothing: tabelleKlick() leaves the active row as it was, and the
// comparison below then keeps the list's selection from moving either.
void Teilnehmereditor::zeileAktuellMachen(const QString& schluessel)
{
    m_naechste = schluessel;
    tabelleKlick();
    // The list's own highlight follows, so that one row looks selected.
    if (aktiveZeile() == schluessel)
        m_tabelle->zeileAuswaehlen(schluessel);
}

void Teilnehmereditor::neu()
{
    // Switched on before the row is activated, so that the handlers running while the fields are
    // filled already search for the new row. Hits of the entry before are then replaced, unless
    // the search key is still the same.
    if (zustand().PunktelisteVorhanden)
        m_sucheAktiv = true;
    const QString schluessel = m_bearbeitung.neueZeile();
    // The list row has to exist before its cells are written and before activation highlights it.
    m_tabelle->zeileHinzufuegen(schluessel, QString());
    zeileZeigen(*m_bearbeitung.zeile(schluessel));
    zeileAktuellMachen(schluessel);
    m_nachname->setFocus();
    // Comes after the row was added, because the number of rows takes part in deciding whether
    // another one is possible.
    neuFreigeben();
    anzahlZeigen();
    m_tabelle->zeileAuswaehlen(schluessel);
}

void Teilnehmereditor::entfernen()
{
    // A copy of the key is needed: aktiveEntfernen() clears the active key, and the list still has
    // to be told which row to drop.
    const QString schluessel = aktiveZeile();
    if (schluessel.isEmpty())
        return;
    m_sucheAktiv = false;
    suchlisteZeigen(false);
    // Has to come before the fields are cleared, or their handlers would empty the cells of a row
    // that is still there.
    m_bearbeitung.aktiveEntfernen();
    m_tabelle->zeileEntfernen(schluessel);
    anzahlZeigen();
    eingabeLeerenUndSperren();
    m_entfernen->setEnabled(false);
    // With one row fewer a new participant may be possible again.
    neuFreigeben();
}

// Also answers before the button is built, with false.
bool Teilnehmereditor::neuMoeglich() const { return m_neu && m_neu->isEnabled(); }

bool Teilnehmereditor::entfernenMoeglich() const { return m_entfernen && m_entfernen->isEnabled(); }

// ---- Field handlers ------------------------------------------------------------------------------

void Teilnehmereditor::nachnameGeaendert()
{
    if (aktiveZeile().isEmpty())
        return;
    // Changes two cells, the surname and the display name, which is why the whole row is redrawn
    // afterwards.
    m_bearbeitung.nachnameSetzen(m_nachname->text());
    aktiveZeigen();
    suchen();
}

void Teilnehmereditor::vornameGeaendert()
{
    if (aktiveZeile().isEmpty())
        return;
    m_bearbeitung.vornameSetzen(m_vorname->text());
    aktiveZeigen();
    // The row is updated in any case; just the search is left out while vornameVerlassen()
    // rewrites the text.
    if (!m_sucheAussetzen)
        suchen();
}

void Teilnehmereditor::vornameVerlassen()
{
    const QString getrimmt = m_vorname->text().trimmed();
    if (getrimmt != m_vorname->text())
        m_vorname->setText(getrimmt);
    // Trimming above may still start a search. The rewriting of capitals below goes into the row
    // as well but is kept from searching, and the flag has to be taken back afterwards or typing a
    // first name would no longer search.
    m_sucheAussetzen = true;
    const QString gross = VornameGrossschreiben(m_vorname->text());
    if (gross != m_vorname->text())
        m_vorname->setText(gross);
    m_sucheAussetzen = false;
}

void Teilnehmereditor::punkteGeaendert()
{
    if (aktiveZeile().isEmpty())
        return;
    m_bearbeitung.punkteSetzen(m_punkte->text());
    aktiveZeigen();
}

void Teilnehmereditor::punkteVerlassen()
{
    if (aktiveZeile().isEmpty())
        return;
    // The row is put into its final format first and then shown in the field, so a typed "12,5"
    // comes back as "12,50". A missing time brings a warning, but the field is still refreshed.
    if (!m_bearbeitung.punkteVerlassen())
        Meldung(Programmtitel, QStringLiteral("Bitte eine gültige Zeit eingeben"), Meldungssymbol::Warnung);
    if (const Teilnehmerzeile* z = m_bearbeitung.zeile(aktiveZeile())) {
        zeileZeigen(*z);
        // This fires punkteGeaendert() once more. For points the sort text is then rebuilt from
        // the formatted text; for times it stays as punkteVerlassen() left it.
        m_punkte->setText(z->punkte);
    }
}

void Teilnehmereditor::geschlechtZeigen(const QString& geschlecht)
{
    // Anything other than W or M, an empty text included, selects "- ? -".
    m_geschlecht->auswahlSetzen(geschlecht == u"W" ? 1 : geschlecht == u"M" ? 2 : 0);
}

void Teilnehmereditor::verbandZeigen(const QString& verband)
{
    int index = 0; // "- ? -"
    // The search starts at 1 to pass over the placeholder. An empty association, or one the points
    // list does not know, ends at index 0.
    for (int i = 1; i < m_verband->count() && !verband.isEmpty(); ++i)
        if (m_verband->itemText(i) == verband) {
            index = i;
            break;
        }
    m_verband->auswahlSetzen(index);
}

void Teilnehmereditor::geschlechtGewaehlt()
{
    const int i = m_geschlecht->currentIndex();
    // The placeholder at index 0, or no selection at -1, is stored as an empty text, so "- ? -"
    // never gets into the row.
    schreiben(QStringLiteral("Geschlecht"), i <= 0 ? QString() : m_geschlecht->itemText(i));
    suchen();
}

void Teilnehmereditor::verbandGewaehlt()
{
    const int i = m_verband->currentIndex();
    schreiben(QStringLiteral("Verband"), i <= 0 ? QString() : m_verband->currentText());
    suchen();
}

// ---- Points-list look-up -------------------------------------------------------------------------

void Teilnehmereditor::suchlisteZeigen(bool an)
{
    m_label[11]->setVisible(an);
    m_treffer->setVisible(an);
}

void Teilnehmereditor::suchen()
{
    if (!m_sucheAktiv || aktiveZeile().isEmpty())
        return;
    const Teilnehmerzeile r = *m_bearbeitung.zeile(aktiveZeile());
    // A stored participant is never looked up, even while the search is switched on.
    if (!r.neu())
        return;
    const QString schluessel = Suchschluessel(r);
    // When the change did not alter the search key, the hits on screen still fit and the query is
    // saved.
    if (schluessel == m_letzterSuchschluessel)
        return;
    // Emptied before the query, so that a failed look-up cannot leave the hits of an earlier name
    // standing beside the new one.
    m_treffer->leeren();
    m_trefferzeilen.clear();
    try {
        m_trefferzeilen = PunktelisteSuchen(db(), r, m_suchreihenfolge);
    } catch (const Datenbankfehler&) {
        // The look-up is a help only: without an answer the list stays empty.
    }
    int n = 0;
    for (const Treffer& t : m_trefferzeilen) {
        const QString k = Zeilenschluessel(++n);
        m_treffer->zeileHinzufuegen(k, t.name);
        for (int s = 1; s < PktSpalten().size(); ++s)
            m_treffer->setzen(k, PktSpalten().at(s), Trefferfeld(t, PktSpalten().at(s)));
    }
    // Remembered after a failed query too, so the same terms are not tried again until something
    // in them changes.
    m_letzterSuchschluessel = schluessel;
}

void Teilnehmereditor::trefferUebernehmen()
{
    const QString k = m_treffer->ausgewaehlteZeile();
    if (k.isEmpty() || aktiveZeile().isEmpty())
        return;
    // Hit n is keyed "nT" whatever order the hit list shows.
    const qsizetype n = k.chopped(1).toInt();
    // For "3T" n is 3 and the hit is taken from index 2. A key without a readable number gives 0
    // and is turned away here.
    if (n < 1 || n > static_cast<qsizetype>(m_trefferzeilen.size()))
        return;
    const Treffer t = m_trefferzeilen[static_cast<size_t>(n - 1)];
    // Off while the fields are filled, because each setText() would otherwise search with a
    // mixture of old and new values and replace the hits in between.
    m_sucheAktiv = false;
    m_code->setText(t.code);
    m_nachname->setText(t.nachname);
    m_nachname->setFocus();
    m_vorname->setText(t.vorname);
    m_jahrgang->setText(t.jahrgang);
    geschlechtZeigen(t.geschlecht);
    m_verein->setText(t.verein);
    if (m_verband)
        verbandZeigen(t.verband);
    m_punkte->setText(TrefferPunkte(t, m_schirm, auslosungnach()));
    m_sucheAktiv = true;
    // Starts the one search for the completed row, now that all fields are taken over. It also
    // redraws the row when the surname stayed the same.
    nachnameGeaendert();
}

// ---- Save and discard ----------------------------------------------------------------------------

void Teilnehmereditor::auftragFuellen(Speicherauftrag& a) const
{
    const Torvidazustand& z = zustand();
    // The rows are copied in their present order, and a refusal names its row by the index in this
    // copy.
    a.zeilen = zeilen();
    a.auslosungnach = auslosungnach();
    a.startnummernVorhanden = z.StartnummernVorhanden;
    a.importStartnummernVorhanden = z.ImportStartnummernVorhanden;
    a.geloeschte = m_bearbeitung.geloeschte();
}

bool Teilnehmereditor::speichernAusfuehren(const Speicherauftrag& a,
                                           const std::function<std::optional<Teilnehmerablehnung>()>& pruefen,
                                           const std::function<void()>& schreiben, const QString& fehlertext)
{
    // Set only after schreiben() has returned, so a refusal or an exception on the way leaves it
    // false and the caller keeps the screen open.
    bool geschrieben = false;
    Dateischritt(
        [&] {
            if (const auto ab = pruefen()) {
                Meldung(TitelSpeichernNichtMoeglich, ab->text, Meldungssymbol::Ausrufezeichen);
                // A refusal need not concern a single row, so the index is checked before it is
                // used.
                if (ab->zeile >= 0 && ab->zeile < static_cast<int>(a.zeilen.size())) {
                    // The row is activated first because that puts the focus on the surname; the
                    // field in question takes it afterwards. The field is found by its object
                    // name, so names given in eingabeAufbauen() have to match those used in
                    // refusals.
                    zeileAktuellMachen(a.zeilen[static_cast<size_t>(ab->zeile)].schluessel);
                    if (QWidget* w = findChild<QWidget*>(ab->feld))
                        w->setFocus();
                }
                return;
            }
            schreiben();
            geschrieben = true;
        },
        TitelSpeichernNichtMoeglich, fehlertext);
    return geschrieben;
}

void Teilnehmereditor::speichern()
{
    // Before a load there is nothing to save and the step goes straight on to closing. When saving
    // fails, the screen stays with all its input.
    if (geladen() && !auftragSpeichern())
        return;
    verwerfen();
}

void Teilnehmereditor::verwerfen()
{
    Torvida& f = fenster();
    f.titelSetzen(QString());
    // If another mask has become the active one, this one is neither closed nor rebuilt.
    if (zustand().AktiveMaske != m_schluessel)
        return;
    // Without a choice the screen closes. With one it is replaced by a fresh mask, so a second
    // press from there leaves the screen.
    if (!auswahlGetroffen()) {
        schliessen();
        return;
    }
    // Built anew under the same key, closing nothing else.
    const QString schluessel = m_schluessel;
    hide();
    setParent(nullptr);
    // Deletion waits for the event loop, because this runs inside the click handler of one of the
    // mask's own buttons. Hiding and detaching take the old mask out of the window at once, before
    // the new one is shown.
    deleteLater();
    // The request to rebuild has to be set before maskeAnzeigen() is called. The key is passed
    // from a local copy, not from the member of the mask on its way out.
    f.zustand().MaskeNeuAufbauen = true;
    f.maskeAnzeigen(schluessel);
}
