/*
 * Keeps a flat list of rows in a tree widget, each row known by a text key stored as item data in
 * column 0. Lookup, position, highlighting and removal all go through one linear search for that
 * key, so with a key given twice only the first row would be reached. The columns must be set
 * before rows are appended, because a new row takes its alignments from the stored column list.
 */
#include "setup/listenansicht.h"

#include "platform/twips.h"
#include "setup/bausteine.h"

#include <QHeaderView>
#include <algorithm>

namespace {
constexpr int Schluesselrolle = Qt::UserRole;
}

Listenansicht::Listenansicht(QWidget* eltern) : QTreeWidget(eltern)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void Listenansicht::spaltenSetzen(const std::vector<Listenspalte>& spalten)
{
    m_spalten = spalten;
    setColumnCount(static_cast<int>(spalten.size()));
    QStringList koepfe;
    for (const auto& s : spalten)
        koepfe << s.ueberschrift;
    setHeaderLabels(koepfe);
    for (int i = 0; i < static_cast<int>(spalten.size()); ++i) {
        const auto& s = spalten[static_cast<size_t>(i)];
        headerItem()->setTextAlignment(i, s.ausrichtung | Qt::AlignVCenter);
        setColumnWidth(i, Twips(s.breite));
        setColumnHidden(i, s.breite == 0);
    }
}

QTreeWidgetItem* Listenansicht::zeileAnhaengen(const QString& schluessel)
{
    // The parent argument appends the item as the last top-level row and makes the tree its owner.
    auto* z = new QTreeWidgetItem(this);
    z->setData(0, Schluesselrolle, schluessel);
    for (int i = 0; i < static_cast<int>(m_spalten.size()); ++i)
        z->setTextAlignment(i, m_spalten[static_cast<size_t>(i)].ausrichtung | Qt::AlignVCenter);
    return z;
}

QTreeWidgetItem* Listenansicht::zeile(const QString& schluessel) const
{
    // schluessel() answers an empty text for a missing row, so an empty key has to find nothing.
    if (schluessel.isEmpty())
        return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, Schluesselrolle).toString() == schluessel)
            return topLevelItem(i);
    return nullptr;
}

QString Listenansicht::schluessel(const QTreeWidgetItem* z) const
{
    return z ? z->data(0, Schluesselrolle).toString() : QString();
}

int Listenansicht::position(const QString& schluessel) const
{
    const QTreeWidgetItem* z = zeile(schluessel);
    return z ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(z)) : -1;
}

void Listenansicht::entfernen(const QString& schluessel)
{
    // Deleting an item also takes it out of its tree; for an unknown key this deletes nullptr,
    // which does nothing.
    delete zeile(schluessel);
}

void Listenansicht::hervorheben(const QString& schluessel, bool aktiv, const std::vector<int>& spalten)
{
    QTreeWidgetItem* z = zeile(schluessel);
    if (!z)
        return;
    for (int s : spalten) {
        QFont f = z->font(s);
        f.setBold(aktiv);
        z->setFont(s, f);
        z->setForeground(s, aktiv ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
    viewport()->update();
}

void Listenansicht::sortieren(int spalte)
{
    std::vector<QTreeWidgetItem*> zeilen;
    // Taking a row out does not delete it. The same items go back below, so keys, fonts and
    // colours stay with them, and the stable sort keeps rows with equal texts in their former
    // order.
    while (topLevelItemCount() > 0)
        zeilen.push_back(takeTopLevelItem(0));
    std::stable_sort(zeilen.begin(), zeilen.end(), [spalte](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::compare(a->text(spalte), b->text(spalte), Qt::CaseInsensitive) < 0;
    });
    for (QTreeWidgetItem* z : zeilen)
        addTopLevelItem(z);
}
