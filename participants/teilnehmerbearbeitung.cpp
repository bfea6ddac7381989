/*
 * Edits the rows in memory: each step finds the active row by its key, changes it in place and
 * does nothing while no row is active. A row carries its points twice, as the text shown and as a
 * sort text, and punkteSetzen() and punkteVerlassen() share the work of keeping the two in step. A
 * removed stored row leaves only its id behind.
 */
#include "participants/teilnehmerbearbeitung.h"

#include "app/zeittext.h"
#include "platform/datenbank.h"

#include <algorithm>

Teilnehmerbearbeitung::Teilnehmerbearbeitung(Teilnehmerschirm schirm, int auslosungnach)
    : m_schirm(schirm), m_auslosungnach(auslosungnach)
{
}

void Teilnehmerbearbeitung::laden(std::vector<Teilnehmerzeile> zeilen)
{
    m_zeilen = std::move(zeilen);
    m_aktiv.clear();
    // New keys continue from the row count, which relies on the loaded rows being keyed 1 to n:
    // after three rows the next key is "4T", also when one of the three has been removed
    // meanwhile.
    m_letzte = anzahl();
    m_geloeschte.clear();
}

const Teilnehmerzeile* Teilnehmerbearbeitung::zeile(const QString& schluessel) const
{
    const auto z = std::find_if(m_zeilen.begin(), m_zeilen.end(),
                                [&](const Teilnehmerzeile& t) { return t.schluessel == schluessel; });
    return z == m_zeilen.end() ? nullptr : &*z;
}

Teilnehmerzeile* Teilnehmerbearbeitung::aktiveZeile()
{
    // The pointer goes into m_zeilen and holds only until rows are added, removed or sorted. The
    // cast is allowed because the vector itself is not const here.
    return m_aktiv.isEmpty() ? nullptr : const_cast<Teilnehmerzeile*>(zeile(m_aktiv));
}

bool Teilnehmerbearbeitung::aktivieren(const QString& schluessel)
{
    if (!zeile(schluessel))
        return false;
    m_aktiv = schluessel;
    return true;
}

QString Teilnehmerbearbeitung::neueZeile()
{
    Teilnehmerzeile z;
    z.schluessel = Zeilenschluessel(++m_letzte);
    z.tnid = NeueZeileKennung;
    m_zeilen.push_back(z);
    return z.schluessel;
}

void Teilnehmerbearbeitung::aktiveEntfernen()
{
    const Teilnehmerzeile* z = aktiveZeile();
    if (!z)
        return;
    // The id is taken before the erase below, after which z no longer points to this row.
    if (!z->neu())
        m_geloeschte.push_back(z->tnid.toInt());
    m_zeilen.erase(m_zeilen.begin() + (z - m_zeilen.data()));
    m_aktiv.clear();
}

void Teilnehmerbearbeitung::setzen(const QString& spalte, const QString& text)
{
    if (Teilnehmerzeile* z = aktiveZeile())
        z->feld(spalte) = text;
}

void Teilnehmerbearbeitung::nachnameSetzen(const QString& text)
{
    if (Teilnehmerzeile* z = aktiveZeile()) {
        z->nachname = text;
        z->name = Anzeigename(text, z->vorname);
    }
}

void Teilnehmerbearbeitung::vornameSetzen(const QString& text)
{
    if (Teilnehmerzeile* z = aktiveZeile()) {
        z->vorname = text;
        z->name = Anzeigename(z->nachname, text);
    }
}

void Teilnehmerbearbeitung::punkteSetzen(const QString& text)
{
    Teilnehmerzeile* z = aktiveZeile();
    if (!z)
        return;
    z->punkte = text;
    if (!zeitModus())
        z->punktesort = TextFormatieren(text, 2, 4);
}

bool Teilnehmerbearbeitung::punkteVerlassen()
{
    Teilnehmerzeile* z = aktiveZeile();
    if (!z)
        return true;
    if (!zeitModus()) {
        z->punkte = PunkteNormalisieren(z->punkte, m_schirm, m_auslosungnach);
        return true;
    }
    if (z->punkte.isEmpty() || z->punkte == u"0") {
        z->punktesort = QStringLiteral("0,00");
        return false;
    }
    // An unreadable time is reported by the reading; it and a time of 0 leave the row as typed.
    const double t = TextAlsZeit(z->punkte, true);
    if (t != 0) {
        z->punktesort = Zahltext(t, 2, 4);
        z->punkte = ZeitAlsText(t, QStringLiteral("rnd"));
    }
    return true;
}

void Teilnehmerbearbeitung::sortieren(int spalte, bool absteigend)
{
    if (spalte < 0 || spalte >= TmgSpalten().size())
        return;
    const QString& s = TmgSpalten().at(spalte);
    // Both directions compare strictly, so equal texts count as neither before nor after each
    // other. The active row is held by key and stays active wherever it moves.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [&](const Teilnehmerzeile& a, const Teilnehmerzeile& b) {
        const int v = DeutschVergleichen(a.feld(s), b.feld(s));
        return absteigend ? v > 0 : v < 0;
    });
}
