#pragma once
// What the parallel-slalom participants screen and the team-members screen share: the entry row,
// the list `TmgTabelle` showing the working rows, adding and removing rows, and the points-list
// look-up with its hit list `PktTabelle`. The rows live in a Teilnehmerbearbeitung; every change
// of a field goes into it as it happens, and the list shows what it holds.
#include "app/maske.h"
#include "app/torvidafenster.h"
#include "participants/punktelistensuche.h"
#include "participants/teilnehmerbearbeitung.h"
#include "participants/teilnehmerspeichern.h"
#include "participants/teilnehmerzeile.h"
#include "platform/zeichenfilter.h"

#include <functional>
#include <memory>
#include <vector>

class Auswahlbox;
class Textfeld;
class Berichtsliste;
class QLabel;
class QPushButton;
class Verbindung;

class Teilnehmereditor : public Maske {
    Q_OBJECT
public:
    Teilnehmereditor(Torvida& fenster, Teilnehmerschirm schirm, const QString& schluessel);

    // <schluessel>_speichern: the loaded rows are checked and written, then the screen is discarded.
    void speichern() override;
    // <schluessel>_verwerfen: with a group or team chosen the screen is built anew at that choice,
    // else it closes.
    void verwerfen() override;
    void neu() override;       // Teilnehmer_neu: a new row at the end
    void entfernen() override; // Teilnehmer_entfernen: the active row goes
    bool neuMoeglich() const override;
    bool entfernenMoeglich() const override;

    // Row activation (a click on the list): the row named by `naechste`, else the list's selected
    // row, becomes the active row and fills the entry fields.
    void tabelleKlick();
    // Makes a row the active one, as the saves do with a refused row.
    void zeileAktuellMachen(const QString& zeile);

    // The working rows, in list order.
    const std::vector<Teilnehmerzeile>& zeilen() const { return m_bearbeitung.zeilen(); }
    // Key of the active row, "" while none is.
    const QString& aktiveZeile() const { return m_bearbeitung.aktiv(); }
    // Ids of stored rows removed since the load, in order of removal.
    const std::vector<int>& geloeschte() const { return m_bearbeitung.geloeschte(); }
    int letzteZeile() const { return m_bearbeitung.letzteZeile(); }

protected:
    // Places that differ between the screens.
    struct Anordnung {
        int y0 = 1050; // top of the first entry row
        int listenhoehe = 2250;
        int knoepfeOben = 6720;   // add and remove
        int speichernOben = 7620; // save and discard
        QString neuText;
        int neuBreite = 1855;
        QString startnrText;         // caption of Label003
        int startnrLaenge = 0;       // at most this many characters; 0: no limit
        QString punkteText;          // caption of Label010
        QString wertUeberschrift;    // heading of the seeding-value column
        QString nummerUeberschrift;  // heading of the number column
        bool nummerSichtbar = false; // number column shown, name column narrower by its width
        int nameBreite = 4230;       // name column without the number column
        bool anzahlZeigen = false;   // label `Teilnehmer_Anzahl`
    };

    // Build steps: state back to an empty list, detection of the points list, the controls.
    void zustandZuruecksetzen();
    void punktelisteErkennen();
    // The choice of group or team above the entry row: caption `Label001` and a box whose first
    // entry "-- bitte wählen --" stands for no choice.
    Auswahlbox* kopfauswahlAufbauen(const QString& beschriftung, const QString& name, int breite);
    void eingabeAufbauen(const Anordnung& a);

    // Load steps: the rows into the list, the entry row shown, the first row active or all
    // fields empty and locked.
    void zeilenLaden(const std::vector<Teilnehmerzeile>& zeilen);
    void eingabeZeigen(bool startnrZeigen);
    void ersteZeileOderLeer();
    void neuFreigeben();
    void anzahlZeigen();

    // The kind's part of the save and the discard: the loaded rows checked and written (true once
    // written), and whether a group or team is chosen.
    virtual bool auftragSpeichern() = 0;
    virtual bool auswahlGetroffen() const = 0;

    // The save both screens run. `auftragFuellen` gives the order what the screen holds for either
    // kind; `speichernAusfuehren` runs the checks, then the write. A refusal shows its message, makes
    // its row current and focuses its field; a file that refuses a statement is reported after
    // `fehlertext`. True once written.
    void auftragFuellen(Speicherauftrag& a) const;
    bool speichernAusfuehren(const Speicherauftrag& a,
                             const std::function<std::optional<Teilnehmerablehnung>()>& pruefen,
                             const std::function<void()>& schreiben, const QString& fehlertext);
    // What closing every screen does before the discard handler runs.
    void sucheAbschalten() { m_sucheAktiv = false; }
    void aktivLeeren() { m_bearbeitung.aktivLeeren(); }

    Verbindung& db() const;
    int auslosungnach() const;
    bool geladen() const { return m_geladen; }
    void geladenSetzen() { m_geladen = true; }

    Teilnehmerschirm m_schirm;
    QString m_schluessel;

    QLabel* m_label[12] = {};
    Textfeld* m_code = nullptr;
    Textfeld* m_startnr = nullptr;
    Textfeld* m_nachname = nullptr;
    Textfeld* m_jahrgang = nullptr;
    Textfeld* m_vorname = nullptr;
    Auswahlbox* m_geschlecht = nullptr;
    Textfeld* m_verein = nullptr;
    Auswahlbox* m_verband = nullptr; // with a points list
    Textfeld* m_verbandTB = nullptr; // without
    Textfeld* m_punkte = nullptr;
    Berichtsliste* m_tabelle = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_entfernen = nullptr;
    QLabel* m_anzahl = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_verwerfen = nullptr;
    Berichtsliste* m_treffer = nullptr;

private:
    QLabel* label(int nr, const QString& text, int links, int oben, int breite);
    Textfeld* textfeld(const QString& name, int links, int oben, int breite, Zeichenfilter filter,
                       int hoechstlaenge = 0);
    Auswahlbox* auswahlbox(const QString& name, int links, int oben, int breite);

    // The list shows all rows in their order, or one row as it now is.
    void listeZeigen();
    void zeileZeigen(const Teilnehmerzeile& z);
    void aktiveZeigen();
    // A field's text into a cell of the active row.
    void schreiben(const QString& spalte, const QString& text);
    QList<QWidget*> eingabefelder() const;
    void eingabeLeerenUndSperren();

    // A row's or a hit's sex and association in their boxes; "- ? -" for anything the box lacks.
    void geschlechtZeigen(const QString& geschlecht);
    void verbandZeigen(const QString& verband);

    // Field handlers
    void nachnameGeaendert();
    void vornameGeaendert();
    void vornameVerlassen();
    void punkteGeaendert();
    void punkteVerlassen();
    void geschlechtGewaehlt();
    void verbandGewaehlt();

    // Points-list look-up
    void suchen();
    void trefferUebernehmen();
    void suchlisteZeigen(bool an);

    Teilnehmerbearbeitung m_bearbeitung;
    QString m_naechste;
    std::vector<Treffer> m_trefferzeilen; // hit n is keyed "nT"
    bool m_sucheAktiv = false;            // the active row is new and a points list is loaded
    bool m_sucheAussetzen = false;
    QString m_suchreihenfolge;
    QString m_letzterSuchschluessel;
    QString m_punktelistentitel;
    bool m_geladen = false;
};

// The menu item of an editor, and its rebuild at the choice after a save or discard: a rebuild closes
// no other screen.
template <class Editor>
void TeilnehmereditorZeigen(Torvida& f, const QString& schluessel)
{
    Torvidazustand& z = f.zustand();
    if (!z.MaskeNeuAufbauen)
        f.alleMaskenSchliessen();
    z.MaskeNeuAufbauen = false;
    f.maskeEinsetzen(std::make_unique<Editor>(f), schluessel);
}
