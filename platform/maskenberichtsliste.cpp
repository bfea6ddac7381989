/*
 * Keeps a table whose rows are addressed by a key and whose columns by a name. A row is a tree
 * item whose key lies in column 0 under a role of its own, apart from the shown text; lookups scan
 * the rows or columns from the front. Columns come before rows, because a row takes its cell
 * alignment from the columns known when it is added. An unknown row or column reads as empty text
 * and is skipped on writing.
 */
#include "platform/maskenberichtsliste.h"

#include "platform/datenbank.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <algorithm>

namespace {
constexpr int Schluesselrolle = Qt::UserRole + 1;
}

Berichtsliste::Berichtsliste(QWidget* eltern) : QTreeWidget(eltern)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // Qt's own sorting would move rows as they are added or edited; here the order is left to
    // sortieren.
    setSortingEnabled(false);
    setColumnCount(0);
    // A header that is not clickable sends no sectionClicked, so beiSpaltenklick would not be
    // called.
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // Lets a column be as narrow as the screen asks instead of being widened to the style's
    // minimum.
    header()->setMinimumSectionSize(0);
    connect(this, &QTreeWidget::itemClicked, this, [this] {
        if (beiKlick)
            beiKlick();
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int index) {
        if (beiSpaltenklick)
            beiSpaltenklick(index);
    });
}

void Berichtsliste::spalteHinzufuegen(const QString& schluessel, const QString& ueberschrift, int breiteTwips,
                                      Qt::Alignment ausrichtung)
{
    const int index = static_cast<int>(m_spalten.size());
    m_spalten.push_back({schluessel, ausrichtung});
    setColumnCount(index + 1);
    QTreeWidgetItem* kopf = headerItem();
    kopf->setText(index, ueberschrift);
    kopf->setTextAlignment(index, ausrichtung | Qt::AlignVCenter);
    // A hidden column keeps its index and its texts, so setzen, text and sortieren work on it as
    // on a shown one.
    if (breiteTwips <= 0) {
        setColumnHidden(index, true);
    } else {
        setColumnHidden(index, false);
        setColumnWidth(index, Twips(breiteTwips));
    }
}

int Berichtsliste::spaltenindex(const QString& schluessel) const
{
    for (size_t i = 0; i < m_spalten.size(); ++i)
        if (m_spalten[i].schluessel == schluessel)
            return static_cast<int>(i);
    return -1;
}

QString Berichtsliste::spaltenschluessel(int index) const
{
    return index >= 0 && index < spaltenanzahl() ? m_spalten[static_cast<size_t>(index)].schluessel : QString();
}

QString Berichtsliste::zeilenschluessel(int pos) const
{
    const QTreeWidgetItem* e = topLevelItem(pos);
    return e ? e->data(0, Schluesselrolle).toString() : QString();
}

// With a duplicate key the first row from the top wins; the later one can't be reached by key
// until that one is removed.
int Berichtsliste::position(const QString& zeile) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, Schluesselrolle).toString() == zeile)
            return i;
    return -1;
}

QTreeWidgetItem* Berichtsliste::eintrag(const QString& zeile) const
{
    const int p = position(zeile);
    return p >= 0 ? topLevelItem(p) : nullptr;
}

void Berichtsliste::zeileHinzufuegen(const QString& zeile, const QString& text)
{
    auto* e = new QTreeWidgetItem();
    e->setData(0, Schluesselrolle, zeile);
    for (int i = 0; i < spaltenanzahl(); ++i)
        e->setTextAlignment(i, m_spalten[static_cast<size_t>(i)].ausrichtung | Qt::AlignVCenter);
    e->setText(0, text);
    addTopLevelItem(e);
}

void Berichtsliste::zeileEntfernen(const QString& zeile)
{
    const int p = position(zeile);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    if (p >= 0)
        delete takeTopLevelItem(p);
}

void Berichtsliste::leeren() { clear(); }

QString Berichtsliste::text(const QString& zeile, const QString& spalte) const
{
    const QTreeWidgetItem* e = eintrag(zeile);
    const int s = spaltenindex(spalte);
    return e && s >= 0 ? e->text(s) : QString();
}

void Berichtsliste::setzen(const QString& zeile, const QString& spalte, const QString& text)
{
    QTreeWidgetItem* e = eintrag(zeile);
    const int s = spaltenindex(spalte);
    if (e && s >= 0)
        e->setText(s, text);
}

void Berichtsliste::hervorheben(const QString& zeile, bool an, int bisSpalte)
{
    QTreeWidgetItem* e = eintrag(zeile);
    if (!e)
        return;
    QFont schrift = font();
    schrift.setBold(an);
    const QBrush farbe(an ? QColor(0, 0, 255) : QColor(0, 0, 0));
    // With bisSpalte 1 in a list of four columns, 0 and 1 change; a value past the last column
    // stops there, a negative one changes nothing.
    for (int i = 0; i <= bisSpalte && i < spaltenanzahl(); ++i) {
        e->setFont(i, schrift);
        e->setForeground(i, farbe);
    }
    viewport()->update();
}

bool Berichtsliste::hervorgehoben(const QString& zeile) const
{
    // No flag is kept: the bold font of column 0 is the mark that hervorheben leaves.
    const QTreeWidgetItem* e = eintrag(zeile);
    return e && e->font(0).bold();
}

void Berichtsliste::sortieren(int nach, bool absteigend)
{
    if (nach < 0 || nach >= spaltenanzahl())
        return;
    // Taking the items out loses the selection, so it is remembered by key.
    const QString gewaehlt = ausgewaehlteZeile();
    std::vector<QTreeWidgetItem*> zeilen;
    while (topLevelItemCount() > 0)
        zeilen.push_back(takeTopLevelItem(0));
    std::stable_sort(zeilen.begin(), zeilen.end(), [nach, absteigend](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int v = DeutschVergleichen(a->text(nach), b->text(nach));
        // Equal texts give false in both directions, which the strict order of std::stable_sort
        // needs and which keeps them in their order when descending too.
        return absteigend ? v > 0 : v < 0;
    });
    for (QTreeWidgetItem* e : zeilen)
        addTopLevelItem(e);
    if (!gewaehlt.isEmpty())
        zeileAuswaehlen(gewaehlt);
}

QString Berichtsliste::ausgewaehlteZeile() const
{
    const QList<QTreeWidgetItem*> auswahl = selectedItems();
    return auswahl.isEmpty() ? QString() : auswahl.first()->data(0, Schluesselrolle).toString();
}

void Berichtsliste::zeileAuswaehlen(const QString& zeile)
{
    QTreeWidgetItem* e = eintrag(zeile);
    if (!e)
        return;
    setCurrentItem(e);
    e->setSelected(true);
    scrollToItem(e);
}
