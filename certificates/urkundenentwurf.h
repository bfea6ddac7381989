#pragma once
// The designer's working copy of a layout: its rows in list order, the active row, the counters and
// the sort. The screen shows these rows; every edit of the screen lands here first.
#include "certificates/urkundenlayout.h"

#include <QString>
#include <optional>
#include <vector>

// A row of the designer's list: its id (key "T" and the id) and its values.
struct Entwurfszeile {
    int id = 0;
    Urkundenzeile werte;
    QString vertikalSortiert; // sort texts of the two positions ("00150")
    QString horizontalSortiert;
    QString schluessel() const { return QStringLiteral("T%1").arg(id); }
};

class Urkundenentwurf {
public:
    // Columns of the list, from 1: text, font, alignment, vertical, horizontal.
    static constexpr int SpalteVertikal = 4;

    // The stored layout, sorted by the vertical position as written (a text sort).
    void laden(const Urkundenlayout& layout);
    // Rows replaced by a copied layout; the landscape box is only ever ticked by it.
    void kopieren(const Urkundenlayout& layout);

    const std::vector<Entwurfszeile>& zeilen() const { return m_zeilen; }
    std::vector<Urkundenzeile> werte() const;
    int position(const QString& schluessel) const; // -1 when there is no such row
    const Entwurfszeile* zeile(const QString& schluessel) const;

    // The active row; empty when none. Activating a key that is not in the list changes nothing.
    const QString& aktiv() const { return m_aktiv; }
    const Entwurfszeile* aktiveZeile() const { return zeile(m_aktiv); }
    bool aktivieren(const QString& schluessel);

    // Edits of the active row; nothing while no row is active.
    void textSetzen(const QString& text);
    void vertikalSetzen(const QString& text);
    void horizontalSetzen(const QString& text);
    void bildbreiteSetzen(const QString& text);
    void bildhoeheSetzen(const QString& text);
    void schriftSetzen(const QString& schrift);
    // Alignment entry 0 "links", 1 "zentriert", 2 "rechts". Returns the horizontal position the
    // screen should show when the rule moves it (0 <-> 1050), else nothing.
    std::optional<QString> ausrichtungSetzen(int eintrag);

    // A new row after the last (at its sort place while sorted), made active.
    void textzeileHinzufuegen();
    void bildzeileHinzufuegen();
    // Removes the active row; afterwards no row is active.
    void aktiveEntfernen();

    // A click on column 1 .. 5: ascending, the same column again descending, then ascending again.
    void spaltenklick(int spalte);

    bool querformat = false;
    int anzahl() const { return static_cast<int>(m_zeilen.size()); }
    int hoechsteId() const { return m_hoechsteId; }
    QString sortierfolge() const { return m_absteigend ? QStringLiteral("D") : QStringLiteral("A"); }

private:
    Entwurfszeile* aktivBearbeiten();
    void hinzufuegen(const QString& schrift);
    void sortieren();
    void uebernehmen(const Urkundenlayout& layout);

    std::vector<Entwurfszeile> m_zeilen;
    QString m_aktiv;
    int m_hoechsteId = 0;
    // Sort key: 0 the text, k the k-th value (3 the vertical position as written, 5 and 6 the sort
    // texts); -1 unsorted.
    int m_sortschluessel = -1;
    bool m_absteigend = false;
};
