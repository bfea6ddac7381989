/*
 * Holds the rows being edited in list order and sorts them again after loading, copying, adding a
 * row or a column click. The active row is remembered by its key, not its place, so sorting cannot
 * switch it to another row. Changing a value does not sort: the row keeps its place until the next
 * sort.
 */
#include "certificates/urkundenentwurf.h"

#include <algorithm>

namespace {

// The sort texts are derived together with the values; vertikalSetzen() and horizontalSetzen()
// must keep them in step afterwards.
Entwurfszeile entwurfszeile(int id, const Urkundenzeile& w)
{
    return {id, w, Sortiertext(w.vertikal), Sortiertext(w.horizontal)};
}

const QString& wert(const Entwurfszeile& z, int schluessel)
{
    // The numbers are those of m_sortschluessel; the default branch serves key 6.
    switch (schluessel) {
    case 0: return z.werte.text;
    case 1: return z.werte.schrift;
    case 2: return z.werte.ausrichtung;
    case 3: return z.werte.vertikal;
    case 4: return z.werte.horizontal;
    case 5: return z.vertikalSortiert;
    default: return z.horizontalSortiert;
    }
}

} // namespace

void Urkundenentwurf::uebernehmen(const Urkundenlayout& layout)
{
    m_zeilen.clear();
    m_aktiv.clear();
    m_hoechsteId = 0;
    // Stored ids run 1 .. n; the keys follow the rows' places, so they stay unique whatever a
    // table edited elsewhere holds.
    for (const Urkundenzeile& w : layout.zeilen)
        m_zeilen.push_back(entwurfszeile(++m_hoechsteId, w));
    // Only ever sets the flag: laden() clears it beforehand, while kopieren() leaves a tick that
    // is already there.
    if (layout.querformat)
        querformat = true;
    m_sortschluessel = 3;
    // Must come before the active row is chosen, so that the front row is the first one in the
    // list and not simply T1.
    sortieren();
    if (!m_zeilen.empty())
        m_aktiv = m_zeilen.front().schluessel();
}

void Urkundenentwurf::laden(const Urkundenlayout& layout)
{
    querformat = false;
    m_absteigend = false;
    uebernehmen(layout);
}

void Urkundenentwurf::kopieren(const Urkundenlayout& layout) { uebernehmen(layout); }

std::vector<Urkundenzeile> Urkundenentwurf::werte() const
{
    std::vector<Urkundenzeile> w;
    for (const Entwurfszeile& z : m_zeilen)
        w.push_back(z.werte);
    return w;
}

int Urkundenentwurf::position(const QString& schluessel) const
{
    for (size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].schluessel() == schluessel)
            return static_cast<int>(i);
    return -1;
}

const Entwurfszeile* Urkundenentwurf::zeile(const QString& schluessel) const
{
    const int i = position(schluessel);
    return i < 0 ? nullptr : &m_zeilen[static_cast<size_t>(i)];
}

bool Urkundenentwurf::aktivieren(const QString& schluessel)
{
    if (position(schluessel) < 0)
        return false;
    m_aktiv = schluessel;
    return true;
}

Entwurfszeile* Urkundenentwurf::aktivBearbeiten()
{
    // The pointer goes into m_zeilen, so it must not be kept across adding, removing or sorting
    // rows.
    const int i = position(m_aktiv);
    return i < 0 ? nullptr : &m_zeilen[static_cast<size_t>(i)];
}

void Urkundenentwurf::textSetzen(const QString& text)
{
    if (Entwurfszeile* z = aktivBearbeiten())
        z->werte.text = text;
}

void Urkundenentwurf::vertikalSetzen(const QString& text)
{
    if (Entwurfszeile* z = aktivBearbeiten()) {
        z->werte.vertikal = text;
        z->vertikalSortiert = Sortiertext(text);
    }
}

void Urkundenentwurf::horizontalSetzen(const QString& text)
{
    if (Entwurfszeile* z = aktivBearbeiten()) {
        z->werte.horizontal = text;
        z->horizontalSortiert = Sortiertext(text);
    }
}

void Urkundenentwurf::bildbreiteSetzen(const QString& text)
{
    // A picture row keeps its size in the font text, so the other measure is read back and written
    // again: width 20 turns "Bild 1x1" into "Bild 20x1". Call it for picture rows only, since any
    // other font text is replaced.
    if (Entwurfszeile* z = aktivBearbeiten())
        z->werte.schrift = BildmassText(text, BildmassLesen(z->werte.schrift).hoehe);
}

void Urkundenentwurf::bildhoeheSetzen(const QString& text)
{
    if (Entwurfszeile* z = aktivBearbeiten())
        z->werte.schrift = BildmassText(BildmassLesen(z->werte.schrift).breite, text);
}

void Urkundenentwurf::schriftSetzen(const QString& schrift)
{
    if (Entwurfszeile* z = aktivBearbeiten())
        z->werte.schrift = schrift;
}

std::optional<QString> Urkundenentwurf::ausrichtungSetzen(int eintrag)
{
    Entwurfszeile* z = aktivBearbeiten();
    if (!z)
        return std::nullopt;
    std::optional<QString> neu;
    if (eintrag == 0) {
        z->werte.ausrichtung = QStringLiteral("links");
        // Only the exact text of the other alignment's default moves; a position such as "300"
        // stays where the operator put it.
        if (z->werte.horizontal == u"1050")
            neu = QStringLiteral("0");
    } else if (eintrag == 1) {
        z->werte.ausrichtung = QStringLiteral("zentr.");
        if (z->werte.horizontal == u"0")
            neu = QStringLiteral("1050");
    } else {
        z->werte.ausrichtung = QStringLiteral("rechts");
    }
    // Goes through the setter so that the sort text follows: "1050" also stores "01050".
    if (neu)
        horizontalSetzen(*neu);
    return neu;
}

void Urkundenentwurf::hinzufuegen(const QString& schrift)
{
    // The counter does not go back when a row is removed, so a key is not used twice until another
    // layout is taken over.
    const int id = ++m_hoechsteId;
    m_zeilen.push_back(
        entwurfszeile(id, {QString(), schrift, QStringLiteral("links"), QStringLiteral("0"), QStringLiteral("0")}));
    sortieren();
    m_aktiv = QStringLiteral("T%1").arg(id);
}

void Urkundenentwurf::textzeileHinzufuegen() { hinzufuegen(QStringLiteral("Arial, 10")); }

void Urkundenentwurf::bildzeileHinzufuegen() { hinzufuegen(QStringLiteral("Bild 1x1")); }

void Urkundenentwurf::aktiveEntfernen()
{
    const int i = position(m_aktiv);
    if (i >= 0)
        m_zeilen.erase(m_zeilen.begin() + i);
    m_aktiv.clear();
}

void Urkundenentwurf::spaltenklick(int spalte)
{
    // Columns 1 to 3 map to keys 0 to 2, columns 4 and 5 to the sort texts 5 and 6. Column 0 gives
    // -1 and is ignored.
    const int schluessel = spalte <= 3 ? spalte - 1 : std::min(spalte + 1, 6);
    if (schluessel < 0)
        return;
    // Loading leaves key 3, which no click produces, so the first click on the vertical column
    // sorts ascending.
    m_absteigend = m_sortschluessel == schluessel && !m_absteigend;
    m_sortschluessel = schluessel;
    sortieren();
}

void Urkundenentwurf::sortieren()
{
    if (m_sortschluessel < 0)
        return;
    // The list compares texts, not numbers: 1200 comes before 300 unless the sort texts are used.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [this](const Entwurfszeile& a, const Entwurfszeile& b) {
        // Descending swaps the comparison instead of reversing the list, so rows with equal texts
        // keep their order either way.
        const int c = QString::compare(wert(a, m_sortschluessel), wert(b, m_sortschluessel), Qt::CaseInsensitive);
        return m_absteigend ? c > 0 : c < 0;
    });
}
