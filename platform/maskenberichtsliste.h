#pragma once
// A list in report view: named columns (width 0 hides a column that only carries data), rows known
// by a key of their own, a highlighted row, and sorting by the text of any column.
//
//   Berichtsliste l;
//   l.spalteHinzufuegen("Name", "Name", 4230);
//   l.spalteHinzufuegen("tnid", "Tn-Id", 0);            // hidden data column
//   l.zeileHinzufuegen("1T", "MEIER Anna");
//   l.setzen("1T", "tnid", "17");
#include <QStringList>
#include <QTreeWidget>
#include <functional>

class Berichtsliste : public QTreeWidget {
    Q_OBJECT
public:
    explicit Berichtsliste(QWidget* eltern = nullptr);

    // Width in twips; 0 hides the column.
    void spalteHinzufuegen(const QString& schluessel, const QString& ueberschrift, int breiteTwips,
                           Qt::Alignment ausrichtung = Qt::AlignLeft);
    int spaltenindex(const QString& schluessel) const; // -1 when unknown
    QString spaltenschluessel(int index) const;
    int spaltenanzahl() const { return static_cast<int>(m_spalten.size()); }

    int anzahl() const { return topLevelItemCount(); }
    // Key of the row at a position (0 for the first row); "" outside the list.
    QString zeilenschluessel(int position) const;
    int position(const QString& zeile) const; // -1 when there is no such row
    bool hatZeile(const QString& zeile) const { return position(zeile) >= 0; }

    // Adds a row at the end; its cells are empty but for the first column's text.
    void zeileHinzufuegen(const QString& zeile, const QString& text);
    void zeileEntfernen(const QString& zeile);
    void leeren();

    QString text(const QString& zeile, const QString& spalte) const;
    void setzen(const QString& zeile, const QString& spalte, const QString& text);

    // Draws the row's columns 0 .. bisSpalte in bold blue, or back in plain black.
    void hervorheben(const QString& zeile, bool an, int bisSpalte);
    bool hervorgehoben(const QString& zeile) const;

    // Orders the rows by the text of column `nach` (German order, case ignored), keeping rows of
    // equal text in their order. Rows added later go to the end.
    void sortieren(int nach, bool absteigend);

    QString ausgewaehlteZeile() const; // key of the selected row, "" when none
    void zeileAuswaehlen(const QString& zeile);

    // A click on a row; a click on a column header (index from 0).
    std::function<void()> beiKlick;
    std::function<void(int)> beiSpaltenklick;

private:
    QTreeWidgetItem* eintrag(const QString& zeile) const;

    struct Spalte {
        QString schluessel;
        Qt::Alignment ausrichtung;
    };
    std::vector<Spalte> m_spalten;
};
