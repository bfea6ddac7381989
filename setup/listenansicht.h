#pragma once
// The report list of the list-editing screens: rows known by a text key that is never given twice
// while the screen is open, hidden columns of width 0, the active row bold and blue.
#include <QString>
#include <QTreeWidget>
#include <vector>

struct Listenspalte {
    QString schluessel;
    QString ueberschrift;
    int breite; // twips; 0 hides the column
    Qt::Alignment ausrichtung = Qt::AlignLeft;
};

class Listenansicht : public QTreeWidget {
    Q_OBJECT
public:
    explicit Listenansicht(QWidget* eltern);
    void spaltenSetzen(const std::vector<Listenspalte>& spalten);

    QTreeWidgetItem* zeileAnhaengen(const QString& schluessel);
    QTreeWidgetItem* zeile(const QString& schluessel) const; // nullptr when there is none
    QString schluessel(const QTreeWidgetItem* z) const;
    int position(const QString& schluessel) const; // from 0; -1 when there is none
    QTreeWidgetItem* zeileAn(int position) const { return topLevelItem(position); }
    int anzahl() const { return topLevelItemCount(); }
    void entfernen(const QString& schluessel);

    // Bold and blue (RGB 0, 0, 255) or plain black, in the given columns.
    void hervorheben(const QString& schluessel, bool aktiv, const std::vector<int>& spalten);

    // Rows ascending by the text of a column; the keys move with their rows.
    void sortieren(int spalte);

private:
    std::vector<Listenspalte> m_spalten;
};
