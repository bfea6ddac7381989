/*
 * Edits the certificate layout in a draft, m_entwurf, that reaches the competition file only on
 * saving. Input in a field goes to the draft's active row, and zeileAnzeigen then copies that row
 * into the list; in the other direction, choosing a row makes it active in the draft and
 * aktiveAnzeigen fills the fields from it. List and draft are matched by row key. The flag
 * m_intern marks changes made by the screen itself, so that the guarded handlers do not take them
 * for input.
 */
#include "certificates/urkundenbearbeitenmaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "certificates/urkundenzeichnen.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

namespace {

// Column keys of `UrkundeInhalt`; the active row is highlighted up to the horizontal position.
const QString SpText = QStringLiteral("Text");
const QString SpSchrift = QStringLiteral("Schrift");
const QString SpAusrichtung = QStringLiteral("Ausrichtung");
const QString SpVertikal = QStringLiteral("vertikal");
const QString SpHorizontal = QStringLiteral("horizontal");
// These two columns have width 0 and carry the draft's sorting values for the visible positions.
const QString SpVertikalNum = QStringLiteral("vertikal_num");
const QString SpHorizontalNum = QStringLiteral("horizontal_num");
constexpr int HervorhebenBis = 4;

const QString OberkanteSchrift = QStringLiteral("gemessen von oben zur Oberkante Schrift");
const QString OberkanteBild = QStringLiteral("gemessen von oben zur Oberkante Bild");

// The names have to match those in Platzhalterwerte character for character, since replacement
// compares text; a name known only here would be printed literally. The blank in front is the
// resting entry to which feldgewaehlt returns the box.
QStringList platzhalter(bool team)
{
    if (team)
        return {QStringLiteral(" "),
                QStringLiteral("<Teamname>"),
                QStringLiteral("<Teilnehmer>"),
                QStringLiteral("<Teilnehmer zweizeilig>"),
                QStringLiteral("<Teilnehmer einer pro Zeile>"),
                QStringLiteral("<Gruppe>"),
                QStringLiteral("<Disziplin>"),
                QStringLiteral("<Platz>"),
                QStringLiteral("<Veranstaltungsdatum>"),
                QStringLiteral("<Datum>")};
    return {QStringLiteral(" "),
            QStringLiteral("<Vorname Name>"),
            QStringLiteral("<Verein>"),
            QStringLiteral("<Gruppe>"),
            QStringLiteral("<Disziplin>"),
            QStringLiteral("<Platz>"),
            QStringLiteral("<Veranstaltungsdatum>"),
            QStringLiteral("<Datum>")};
}

QLabel* klein(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite)
{
    QLabel* l = Beschriftung(eltern, name, text, links, oben, breite, 375);
    l->setFont(Arial(7));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

std::optional<Schriftangabe> schriftdialog(QWidget* eltern, const Schriftangabe& vorgabe)
{
    QFont f(vorgabe.name);
    // QFont needs a size above zero, so a preset without a usable size opens the dialog at 10
    // points.
    f.setPointSizeF(vorgabe.groesse > 0 ? vorgabe.groesse : 10);
    f.setBold(vorgabe.fett);
    f.setItalic(vorgabe.kursiv);
    QFontDialog dialog(f, eltern);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Schriftart"));
    // A font this system lacks (Arial) shows as its stand-in; left so, the layout keeps its own name.
    const QString gezeigt = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont gewaehlt = dialog.selectedFont();
    return Schriftangabe{gewaehlt.family() == gezeigt ? vorgabe.name : gewaehlt.family(), gewaehlt.bold(),
                         gewaehlt.italic(), gewaehlt.pointSizeF()};
}

} // namespace

// Both dialogs are held as callables and can be exchanged before use. Their answers for a cancel
// differ: the font choice gives nullopt, the file choice an empty path.
Urkundenbearbeitenmaske::Urkundenbearbeitenmaske(Torvida& f) : Maske(f)
{
    schriftwahl = [this](const Schriftangabe& s) { return schriftdialog(this, s); };
    dateiwahl = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Urkunde kopieren aus"), zustand().Datenordner,
                                            QStringLiteral("Bewerbsdatei (*.mdb)"));
    };
}

// Creates the widgets, connects them and loads the stored layout last, because showing the active
// row relies on every widget being there. A failed read closes the screen again.
void Urkundenbearbeitenmaske::aufbauen()
{
    const Torvidazustand& z = zustand();
    auto* kopieren = Knopf(this, "Urkunde_kopieren", QStringLiteral("Daten kopieren"), 600, 100);
    auto* vorschau = Knopf(this, "Urkunde_Vorschau", QStringLiteral("Vorschau"), 6240, 100);
    m_label[0] = Beschriftung(this, "UrkundeLabel0", QStringLiteral("Text"), 600, 675, 1335);
    m_text = Eingabe(this, "UrkundeText", 1800, 660, 5895, 285, UrkundeTextlaenge);
    m_label[1] = Beschriftung(this, "UrkundeLabel1", QStringLiteral("Feld einfügen"), 600, 1050, 1335);
    // Width field and placeholder box share one place, as do the height field and the font button
    // below. aktiveAnzeigen shows one of each pair, depending on whether the row is an image or a
    // text.
    m_bildbreite = Eingabe(this, "UrkundeBildbreite", 1800, 1020, 735);
    m_label[4] = Beschriftung(this, "UrkundeLabel4", QStringLiteral("(1/10 mm)"), 2640, 1050, 975);
    m_feld = Auswahl(this, "UrkundeFeld", platzhalter(z.Bewerbsart == BewerbsartTeam), 1800, 1020, 2515);
    m_label[2] = Beschriftung(this, "UrkundeLabel2", QStringLiteral("Schriftart"), 600, 1470, 1335);
    m_bildhoehe = Eingabe(this, "UrkundeBildhoehe", 1800, 1420, 735);
    m_schrift = Knopf(this, "UrkundeSchrift", QStringLiteral("wählen"), 1800, 1425, 1335);
    m_label[5] = Beschriftung(this, "UrkundeLabel5", QStringLiteral("(1/10 mm)"), 2640, 1470, 975);
    m_ausgabeSchrift = Beschriftung(this, "UrkundeAusgabeSchrift", QStringLiteral(" "), 3600, 1470, 4095);
    m_ausgabeSchrift->setFont(Arial(9, true));
    Beschriftung(this, "Label01", QStringLiteral("Ausrichtung"), 600, 1900, 1095);
    m_ausrichtung =
        Auswahl(this, "UrkundeAusrichtung",
                {QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts")}, 1800, 1860, 1455);
    Beschriftung(this, "Label02", QStringLiteral("Position"), 600, 2370, 735);
    Beschriftung(this, "Label03", QStringLiteral("vertikal"), 1800, 2370, 900);
    m_vertikal = Eingabe(this, "Urkundevertikal", 2760, 2340, 735);
    Beschriftung(this, "Label04", QStringLiteral("(1/10 mm)"), 3600, 2370, 975);
    m_label[3] = klein(this, "UrkundeLabel3", OberkanteSchrift, 4570, 2400, 3455);
    Beschriftung(this, "Label05", QStringLiteral("horizontal"), 1800, 2730, 900);
    m_horizontal = Eingabe(this, "Urkundehorizontal", 2760, 2700, 735);
    Beschriftung(this, "Label06", QStringLiteral("(1/10 mm)"), 3600, 2730, 975);
    klein(this, "Label07", QStringLiteral("gemessen von links"), 4570, 2760, 1455);
    m_liste = Liste(this, "UrkundeInhalt", 600, 3180, 7095, 3920);
    m_liste->setFont(Arial(8.25));
    m_liste->spalteHinzufuegen(SpText, QStringLiteral("Text / Bild-Datei"), 3450);
    m_liste->spalteHinzufuegen(SpSchrift, QStringLiteral("Darstellung"), 1400);
    m_liste->spalteHinzufuegen(SpAusrichtung, QStringLiteral("Ausr."), 720);
    m_liste->spalteHinzufuegen(SpVertikal, QStringLiteral("vert."), 600, Qt::AlignRight);
    m_liste->spalteHinzufuegen(SpHorizontal, QStringLiteral("hor."), 600, Qt::AlignRight);
    m_liste->spalteHinzufuegen(SpVertikalNum, QString(), 0);
    m_liste->spalteHinzufuegen(SpHorizontalNum, QString(), 0);
    auto* addText = Knopf(this, "UrkundeAddText", QStringLiteral("Text einfügen"), 600, 7200, 1215);
    auto* addBild = Knopf(this, "UrkundeAddBild", QStringLiteral("Bild einfügen"), 1850, 7200, 1215);
    m_entfernen = Knopf(this, "UrkundeDel", QStringLiteral("Entfernen"), 3120, 7200, 1215);
    m_querformat = Haken(this, "UrkundeQuerformat", QString(), 600, 7750, 255);
    Beschriftung(this, "Label08", QStringLiteral("Urkunde im Querformat"), 900, 7750, 3000);
    auto* sp = Knopf(this, "Urkunde_speichern", QStringLiteral("Speichern (F2)"), 600, 8300, 1455, 375, true);
    auto* vw = Knopf(this, "Urkunde_verwerfen", QStringLiteral("Verwerfen (Esc)"), 6240, 8300);
    // The check box's caption is the label beside it: a click there ticks it too.
    m_querformat->setFocusPolicy(Qt::StrongFocus);

    m_liste->beiKlick = [this] { UrkundeInhalt_Click(); };
    // The list's column number is raised by one for the draft, so column 0 arrives there as 1.
    m_liste->beiSpaltenklick = [this](int i) { UrkundeInhalt_ColumnClick(i + 1); };
    // This handler and the two for the positions do not ask m_intern, so they also run while
    // aktiveAnzeigen fills the fields. They then write the row's own values back, which holds only
    // as long as the draft's active row is switched before the fields are filled.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_entwurf.textSetzen(t);
        zeileAnzeigen(m_entwurf.aktiv());
    });
    connect(m_vertikal, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_entwurf.vertikalSetzen(t);
        zeileAnzeigen(m_entwurf.aktiv());
    });
    connect(m_horizontal, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_entwurf.horizontalSetzen(t);
        zeileAnzeigen(m_entwurf.aktiv());
    });
    // Unlike the text, width and height are two parts of one stored value. The guard keeps the
    // draft from being written while only one of the two fields has been filled.
    connect(m_bildbreite, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_intern)
            return;
        m_entwurf.bildbreiteSetzen(t);
        zeileAnzeigen(m_entwurf.aktiv());
    });
    connect(m_bildhoehe, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_intern)
            return;
        m_entwurf.bildhoeheSetzen(t);
        zeileAnzeigen(m_entwurf.aktiv());
    });
    m_feld->beiAuswahl = [this] { feldgewaehlt(); };
    m_ausrichtung->beiAuswahl = [this] { ausrichtunggewaehlt(); };
    EintragZuBuchstabeVerbinden(*m_feld);
    EintragZuBuchstabeVerbinden(*m_ausrichtung);
    connect(m_schrift, &QPushButton::clicked, this, [this] { UrkundeSchrift_Click(); });
    connect(addText, &QPushButton::clicked, this, [this] { UrkundeAddText_Click(); });
    connect(addBild, &QPushButton::clicked, this, [this] { UrkundeAddBild_Click(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { UrkundeDel_Click(); });
    connect(kopieren, &QPushButton::clicked, this, [this] { Urkunde_kopieren_Click(); });
    connect(vorschau, &QPushButton::clicked, this, [this] { Urkunde_Vorschau_Click(); });
    connect(sp, &QPushButton::clicked, this, [this] { speichern(); });
    connect(vw, &QPushButton::clicked, this, [this] { verwerfen(); });

    // Without the flag, putting the boxes on their first entries could count as a choice and add a
    // blank to the text.
    m_intern = true;
    m_feld->auswahlSetzen(0);
    m_ausrichtung->auswahlSetzen(0);
    m_intern = false;

    // Without a connection the layout keeps its defaults and the screen starts from those.
    Urkundenlayout layout;
    const bool gelesen = Dateischritt(
        [&] {
            if (z.BewerbVerbindung)
                layout = UrkundenlayoutLesen(*z.BewerbVerbindung, z.Disziplincode);
        },
        Programmtitel, QStringLiteral("Die Urkunde kann nicht gelesen werden:\n"));
    if (!gelesen) {
        // Without the stored layout a save would drop it: the screen does not open.
        schliessen();
        return;
    }
    m_entwurf.laden(layout);
    // From here on the check box holds the orientation: preview and save read the box, not the
    // draft.
    m_querformat->setChecked(m_entwurf.querformat);
    listeAnzeigen();
    if (m_entwurf.aktiv().isEmpty())
        ohneAktiveZeile();
    else
        aktiveAnzeigen();
}

// Rebuilds the list in the draft's order. The list is emptied on the way, so a caller that wants a
// certain row shown afterwards names it in UrkundenzeileNaechste and calls UrkundeInhalt_Click.
void Urkundenbearbeitenmaske::listeAnzeigen()
{
    m_liste->leeren();
    for (const Entwurfszeile& z : m_entwurf.zeilen()) {
        m_liste->zeileHinzufuegen(z.schluessel(), z.werte.text);
        zeileAnzeigen(z.schluessel());
    }
}

// Copies one draft row into the list, including its highlight. A key missing in the draft or in
// the list is ignored, so handlers may call this even when no row is active.
void Urkundenbearbeitenmaske::zeileAnzeigen(const QString& schluessel)
{
    const Entwurfszeile* z = m_entwurf.zeile(schluessel);
    if (!z || !m_liste->hatZeile(schluessel))
        return;
    m_liste->setzen(schluessel, SpText, z->werte.text);
    m_liste->setzen(schluessel, SpSchrift, z->werte.schrift);
    m_liste->setzen(schluessel, SpAusrichtung, z->werte.ausrichtung);
    m_liste->setzen(schluessel, SpVertikal, z->werte.vertikal);
    m_liste->setzen(schluessel, SpHorizontal, z->werte.horizontal);
    m_liste->setzen(schluessel, SpVertikalNum, z->vertikalSortiert);
    m_liste->setzen(schluessel, SpHorizontalNum, z->horizontalSortiert);
    m_liste->hervorheben(schluessel, schluessel == m_entwurf.aktiv(), HervorhebenBis);
    // An image row keeps its size where a text row keeps its font; that must not appear in the
    // font label.
    if (schluessel == m_entwurf.aktiv() && !IstBildzeile(z->werte.schrift))
        m_ausgabeSchrift->setText(z->werte.schrift);
}

// Serves real clicks and the steps that choose a row themselves. A key left in
// UrkundenzeileNaechste goes before the list's selection and is cleared at once, or the next real
// click would lead back to that row.
void Urkundenbearbeitenmaske::UrkundeInhalt_Click()
{
    const QString neu = UrkundenzeileNaechste.isEmpty() ? m_liste->ausgewaehlteZeile() : UrkundenzeileNaechste;
    UrkundenzeileNaechste.clear();
    const QString vorher = m_entwurf.aktiv();
    if (!m_entwurf.aktivieren(neu))
        return; // a click beside the rows keeps the active row
    // After an insertion the new row is already active, so both keys are equal and there is no old
    // highlight to remove.
    if (vorher != neu)
        m_liste->hervorheben(vorher, false, HervorhebenBis);
    aktiveAnzeigen();
}

void Urkundenbearbeitenmaske::aktiveAnzeigen()
{
    const Entwurfszeile* z = m_entwurf.aktiveZeile();
    if (!z)
        return;
    // This has to be a copy: filling the text and position fields below sets off handlers that
    // write into the same draft row, and the later lines still need the values as they were on
    // entry.
    const Urkundenzeile w = z->werte;
    for (QWidget* c : std::initializer_list<QWidget*>{m_entfernen, m_text, m_feld, m_schrift, m_ausrichtung, m_vertikal,
                                                      m_horizontal})
        c->setEnabled(true);
    m_liste->hervorheben(z->schluessel(), true, HervorhebenBis);
    m_intern = true;
    m_text->setText(w.text);
    // What the row stores as its font decides its kind; the labels and the paired fields all
    // follow from this one value.
    const bool bild = IstBildzeile(w.schrift);
    m_ausgabeSchrift->setVisible(!bild);
    if (!bild)
        m_ausgabeSchrift->setText(w.schrift);
    m_label[0]->setText(bild ? QStringLiteral("Bild Datei") : QStringLiteral("Text"));
    m_label[1]->setText(bild ? QStringLiteral("max. Breite") : QStringLiteral("Feld einfügen"));
    m_label[2]->setText(bild ? QStringLiteral("max. Höhe") : QStringLiteral("Schriftart"));
    m_label[3]->setText(bild ? OberkanteBild : OberkanteSchrift);
    m_label[1]->show();
    m_label[2]->show();
    m_label[4]->setVisible(bild);
    m_label[5]->setVisible(bild);
    m_feld->setVisible(!bild);
    m_schrift->setVisible(!bild);
    m_bildbreite->setVisible(bild);
    m_bildhoehe->setVisible(bild);
    if (bild) {
        const Bildmass m = BildmassLesen(w.schrift);
        m_bildbreite->setText(m.breite);
        m_bildhoehe->setText(m.hoehe);
    }
    m_vertikal->setText(w.vertikal);
    m_horizontal->setText(w.horizontal);
    // The draft stores the middle choice as "zentr." although the box reads "zentriert". Any value
    // other than the two named here is shown as right-aligned.
    m_ausrichtung->auswahlSetzen(w.ausrichtung == u"links" ? 0 : w.ausrichtung == u"zentr." ? 1 : 2);
    m_intern = false;
}

// Call this only once the draft has no active row. Emptying the text and position fields runs
// their handlers, and these would otherwise empty the row that is still active.
void Urkundenbearbeitenmaske::ohneAktiveZeile()
{
    m_intern = true;
    m_text->setText(QString());
    m_feld->auswahlSetzen(0);
    m_ausgabeSchrift->setText(QString());
    m_ausrichtung->auswahlSetzen(0);
    m_vertikal->setText(QString());
    m_horizontal->setText(QString());
    m_intern = false;
    for (QWidget* c : std::initializer_list<QWidget*>{m_entfernen, m_text, m_feld, m_schrift, m_ausrichtung, m_vertikal,
                                                      m_horizontal})
        c->setEnabled(false);
    m_label[0]->setText(QStringLiteral("Text"));
    // With no row there is neither a text nor an image, so both halves of the paired fields are
    // hidden; aktiveAnzeigen brings the fitting half back.
    for (QWidget* c : std::initializer_list<QWidget*>{m_label[1], m_label[2], m_label[4], m_label[5], m_bildbreite,
                                                      m_bildhoehe, m_feld, m_schrift, m_ausgabeSchrift})
        c->hide();
}

// The placeholder is added at the end of the text, wherever the cursor stands. Setting the text
// runs its handler, which carries the change into draft and list, so nothing more is needed here.
void Urkundenbearbeitenmaske::feldgewaehlt()
{
    if (m_intern || m_feld->currentIndex() < 0)
        return;
    m_text->setText(m_text->text() + m_feld->currentText());
    m_intern = true;
    // Back to the resting entry, so that the same placeholder can be chosen twice in a row; the
    // flag keeps this from counting as another choice.
    m_feld->auswahlSetzen(0);
    m_intern = false;
    m_text->setFocus();
}

void Urkundenbearbeitenmaske::ausrichtunggewaehlt()
{
    if (m_intern || m_ausrichtung->currentIndex() < 0)
        return;
    // A change of alignment can bring a new horizontal position with it. That value goes into its
    // field, whose handler passes it on to the draft.
    const auto neu = m_entwurf.ausrichtungSetzen(m_ausrichtung->currentIndex());
    if (neu)
        m_horizontal->setText(*neu);
    // Needed even without a new position, because the changed alignment itself reaches the list
    // only through this call.
    zeileAnzeigen(m_entwurf.aktiv());
}

// The row pointer is used only before the dialog opens; what is needed later has been read into
// the preset by then. The result is written to the draft on a cancel too.
void Urkundenbearbeitenmaske::UrkundeSchrift_Click()
{
    const Entwurfszeile* z = m_entwurf.aktiveZeile();
    const Schriftangabe vorgabe = SchriftLesen(z ? z->werte.schrift : m_ausgabeSchrift->text());
    // Cancelled: the preset goes back, in the designer's form.
    const Schriftangabe gewaehlt = schriftwahl(vorgabe).value_or(vorgabe);
    const QString text = SchriftText(gewaehlt);
    m_ausgabeSchrift->setText(text);
    m_entwurf.schriftSetzen(text);
    zeileAnzeigen(m_entwurf.aktiv());
}

// The order matters: the draft creates the row and makes it active, its key is noted, and the list
// is rebuilt so that the row exists there before the click path shows it. The focus comes last
// because the text field is disabled while no row is active, and a disabled widget takes no focus.
void Urkundenbearbeitenmaske::UrkundeAddText_Click()
{
    m_entwurf.textzeileHinzufuegen();
    UrkundenzeileNaechste = m_entwurf.aktiv();
    listeAnzeigen();
    UrkundeInhalt_Click();
    m_text->setFocus();
}

void Urkundenbearbeitenmaske::UrkundeAddBild_Click()
{
    m_entwurf.bildzeileHinzufuegen();
    UrkundenzeileNaechste = m_entwurf.aktiv();
    listeAnzeigen();
    UrkundeInhalt_Click();
    m_text->setFocus();
}

void Urkundenbearbeitenmaske::UrkundeDel_Click()
{
    // The key is kept because the list still needs it after the draft has let go of the row.
    const QString aktiv = m_entwurf.aktiv();
    if (aktiv.isEmpty())
        return;
    // The draft comes first: ohneAktiveZeile empties the fields, and their handlers write to
    // whatever row is active then.
    m_entwurf.aktiveEntfernen();
    m_liste->zeileEntfernen(aktiv);
    ohneAktiveZeile();
}

void Urkundenbearbeitenmaske::UrkundeInhalt_ColumnClick(int spalte)
{
    m_entwurf.spaltenklick(spalte);
    listeAnzeigen();
}

// Takes a layout from another competition file into the draft; the own file stays as it is until
// saving. The source is opened for reading, the user settles which discipline to take, and that
// layout is read before the source is closed. On the early returns the shared pointer lets go of
// the connection.
void Urkundenbearbeitenmaske::Urkunde_kopieren_Click()
{
    const QString pfad = dateiwahl();
    if (pfad.isEmpty())
        return;
    const QString titel = QStringLiteral("Urkunde kopieren nicht möglich");
    std::shared_ptr<Verbindung> fremd;
    Kopierquelle quelle;
    if (!Dateischritt(
            [&] {
                fremd = Verbindung::lesendOeffnen(pfad); // a source on read-only media is fine
                quelle = KopierquelleLesen(*fremd);
            },
            titel, QStringLiteral("Die Datei kann nicht gelesen werden:\n")))
        return;
    if (!quelle.hatUrkunden) {
        Meldung(titel, QStringLiteral("Bewerbsdatei enthält keine Urkunden"), Meldungssymbol::Ausrufezeichen);
        return;
    }
    auto frage = [](const QString& text) {
        return Meldung(QStringLiteral("Auswahl Disziplin"), text, Meldungssymbol::Keins, Meldungsknoepfe::JaNein)
               == Antwort::Ja;
    };
    std::optional<int> code;
    // Both questions are asked one after the other, and a yes to both takes the parallel slalom
    // because the second answer overwrites the first.
    if (quelle.eigeneDatei) {
        if (quelle.teamZeile && frage(QStringLiteral("Teambewerb-Urkunde übernehmen?")))
            code = DisziplincodeTeam;
        if (quelle.psZeile && frage(QStringLiteral("Parallelslalom-Urkunde übernehmen?")))
            code = DisziplincodePS;
    } else if (quelle.disziplinen.empty()) {
        Meldung(QStringLiteral("Achtung"), QStringLiteral("Keine Daten gefunden!"), Meldungssymbol::Ausrufezeichen);
    } else {
        // Inactive disciplines are passed over, and the first yes ends the questions.
        for (const KandarelDisziplin& d : quelle.disziplinen) {
            if (d.aktiv && frage(d.dname + QStringLiteral("-Urkunde übernehmen?"))) {
                code = d.dtyp;
                break;
            }
        }
    }
    // Without a chosen discipline nothing is read and the layout passed to the draft has its
    // default values.
    Urkundenlayout layout;
    if (code
        && !Dateischritt([&] { layout = UrkundenlayoutLesen(*fremd, *code); }, titel,
                         QStringLiteral("Die Urkunde kann nicht gelesen werden:\n")))
        return;
    fremd->schliessen();
    m_entwurf.kopieren(layout);
    // Copying only ever ticks the box here; a copied portrait layout leaves it as it stands.
    if (m_entwurf.querformat)
        m_querformat->setChecked(true);
    listeAnzeigen();
    if (m_entwurf.aktiv().isEmpty()) {
        ohneAktiveZeile();
    } else {
        // The click path fills the fields from the active row, just as after an insertion.
        UrkundenzeileNaechste = m_entwurf.aktiv();
        UrkundeInhalt_Click();
    }
}

// Works on the draft and the check box as they stand, so unsaved changes show in the preview.
void Urkundenbearbeitenmaske::Urkunde_Vorschau_Click()
{
    UrkundenvorschauSchreiben(zustand(), m_entwurf.werte(), m_querformat->isChecked());
}

void Urkundenbearbeitenmaske::speichern()
{
    Torvidazustand& z = zustand();
    // The rows are taken once, so exactly what passed the check is written. A refusal or a failed
    // write leaves the screen open with the draft intact.
    const std::vector<Urkundenzeile> zeilen = m_entwurf.werte();
    if (const auto fehler = UrkundenlayoutPruefen(zeilen, z.Bewerbsverzeichnis)) {
        Meldung(Programmtitel, *fehler, Meldungssymbol::Ausrufezeichen);
        return;
    }
    const bool gespeichert = Dateischritt(
        [&] {
            UrkundenlayoutSchreiben(*z.BewerbVerbindung, z.Disziplincode, {m_querformat->isChecked(), zeilen, 0});
        },
        Programmtitel,
        QStringLiteral("Die Urkunde konnte nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n"));
    if (!gespeichert)
        return;
    // This closes the present screen along with the others, so it has to remain the last step.
    fenster().alleMaskenSchliessen();
}

void UrkundenBearbeitenAnzeigen(Torvida& f)
{
    MaskeZeigen<Urkundenbearbeitenmaske>(f, QStringLiteral("UrkundenBearbeiten"));
}
