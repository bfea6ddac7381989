#pragma once
// The working rows of a participant editor and what the operator does to them: which row is
// active, adding and removing rows, the cells a change in the entry row writes, the list order.
// No widget: the editor shows these rows and hands every change of a field to one of these steps.
//
//   Teilnehmerbearbeitung b(Teilnehmerschirm::PS, 1);
//   b.laden(PSTeilnehmerLaden(v, 0, 1, false)); // rows "1T" .. "nT", none active
//   b.aktivieren(b.neueZeile());                // "n+1T", tnid "N"
//   b.nachnameSetzen("müller");                 // name "MÜLLER "
//   b.punkteSetzen("12,5");                     // punktesort "0012,50"
//   b.punkteVerlassen();                        // punkte "12,50"
#include "participants/teilnehmerzeile.h"

#include <vector>

class Teilnehmerbearbeitung {
public:
    Teilnehmerbearbeitung(Teilnehmerschirm schirm = Teilnehmerschirm::PS, int auslosungnach = 1);

    // The loaded rows, in list order; none is active and nothing waits for deletion.
    void laden(std::vector<Teilnehmerzeile> zeilen);
    const std::vector<Teilnehmerzeile>& zeilen() const { return m_zeilen; }
    int anzahl() const { return static_cast<int>(m_zeilen.size()); }
    // The row with that key; nullptr when there is none.
    const Teilnehmerzeile* zeile(const QString& schluessel) const;

    // Key of the active row, "" while none is.
    const QString& aktiv() const { return m_aktiv; }
    // Makes the row active; false, with nothing changed, when there is no such row.
    bool aktivieren(const QString& schluessel);
    void aktivLeeren() { m_aktiv.clear(); }

    // A new row at the end: tnid "N", no name yet, keyed one past every key given since the load
    // (keys are never reused). Not made active.
    QString neueZeile();
    // The active row goes, a stored one onto the list of deletions; then no row is active.
    void aktiveEntfernen();
    // Ids of stored rows removed since the load, in order of removal.
    const std::vector<int>& geloeschte() const { return m_geloeschte; }
    int letzteZeile() const { return m_letzte; }

    // A field of the entry row changed: its cell of the active row (a column key of TmgSpalten())
    // takes the text. Nothing happens while no row is active.
    void setzen(const QString& spalte, const QString& text);
    // Surname and first name also rebuild the display name, the surname in capitals.
    void nachnameSetzen(const QString& text);
    void vornameSetzen(const QString& text);
    // Points also set the sort text, except for qualification times, whose sort text waits for
    // the field to be left.
    void punkteSetzen(const QString& text);
    // The points field was left: a time is read and written as a time, points or a place in their
    // format. False when a time is wanted and none was typed (its sort text is then "0,00").
    bool punkteVerlassen();
    bool zeitModus() const { return ZeitModus(m_schirm, m_auslosungnach); }

    // Orders the rows by the text of column `spalte` of TmgSpalten() as the list sorts: German
    // order, case ignored, equal texts keeping their order.
    void sortieren(int spalte, bool absteigend);

private:
    Teilnehmerzeile* aktiveZeile();

    Teilnehmerschirm m_schirm;
    int m_auslosungnach;
    std::vector<Teilnehmerzeile> m_zeilen;
    QString m_aktiv;
    int m_letzte = 0;
    std::vector<int> m_geloeschte;
};
