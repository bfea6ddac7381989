#pragma once
// What a store step changed in a timing screen's race list, to put back when the file refuses the
// step: the entries it changed in place, put in or took out, or the whole list it replaced. A copy
// of a large event's list (thousands of races, each with its picture of the file) would cost more
// than the step itself; the changes are few.
//
// Journals nest: while one is open for a list it is the list's active journal, and every change
// made through the functions below is noted in it. One that ends kept hands its changes on to the
// journal it was opened in, so that the outer step can still put them back; without an outer one
// they are dropped.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <class Eintrag>
class Listenjournal {
public:
    // `aktiv` is where the list's active journal is kept (in the state object); `anzahl` its count
    // of valid entries, put back with it.
    Listenjournal(std::vector<Eintrag>& liste, int& anzahl, Listenjournal*& aktiv)
        : m_liste(liste), m_anzahl(anzahl), m_anzahlVorher(anzahl), m_aktiv(aktiv), m_aussen(aktiv)
    {
        m_aktiv = this;
    }
    // Not kept: the list goes back to what it was when the journal was opened.
    ~Listenjournal()
    {
        if (!m_behalten)
            zuruecksetzen();
        m_aktiv = m_aussen;
    }
    Listenjournal(const Listenjournal&) = delete;
    Listenjournal& operator=(const Listenjournal&) = delete;

    // The step is stored: its changes stay, and the outer journal can still put them back.
    void behalten()
    {
        if (m_behalten)
            return;
        m_behalten = true;
        if (m_aussen)
            for (Aenderung& a : m_aenderungen)
                m_aussen->m_aenderungen.push_back(std::move(a));
        m_aenderungen.clear();
    }
    // Every change undone, last first; the journal stays open for the next.
    void zuruecksetzen()
    {
        for (auto a = m_aenderungen.rbegin(); a != m_aenderungen.rend(); ++a) {
            const auto stelle = m_liste.begin() + static_cast<std::ptrdiff_t>(a->stelle);
            switch (a->art) {
            case Art::Eingefuegt: m_liste.erase(stelle); break;
            case Art::Entfernt: m_liste.insert(stelle, std::move(*a->vorher)); break;
            case Art::Geaendert: *stelle = std::move(*a->vorher); break;
            case Art::Ersetzt: m_liste = std::move(*a->liste); break;
            }
        }
        m_aenderungen.clear();
        m_anzahl = m_anzahlVorher;
    }

    // Entry `i` is about to be changed in place.
    static void vorAenderung(Listenjournal* j, size_t i)
    {
        if ((j = offen(j)))
            j->m_aenderungen.push_back({Art::Geaendert, i, j->m_liste[i], std::nullopt});
    }
    // An entry was put in at `i`.
    static void eingefuegt(Listenjournal* j, size_t i)
    {
        if ((j = offen(j)))
            j->m_aenderungen.push_back({Art::Eingefuegt, i, std::nullopt, std::nullopt});
    }
    // The entry at `i` is taken out: `e`, moved from the list.
    static void entfernt(Listenjournal* j, size_t i, Eintrag&& e)
    {
        if ((j = offen(j)))
            j->m_aenderungen.push_back({Art::Entfernt, i, std::move(e), std::nullopt});
    }
    // The whole list is replaced by `neu`; the old one is kept, not copied.
    static void ersetzen(Listenjournal* j, std::vector<Eintrag>& liste, std::vector<Eintrag>&& neu, int& anzahl)
    {
        if ((j = offen(j)))
            j->m_aenderungen.push_back({Art::Ersetzt, 0, std::nullopt, std::move(liste)});
        liste = std::move(neu);
        anzahl = static_cast<int>(liste.size());
    }

private:
    // A kept journal still open takes no more changes: they go to the step around it.
    static Listenjournal* offen(Listenjournal* j)
    {
        while (j && j->m_behalten)
            j = j->m_aussen;
        return j;
    }

    enum class Art { Eingefuegt, Entfernt, Geaendert, Ersetzt };
    struct Aenderung {
        Art art;
        size_t stelle;
        std::optional<Eintrag> vorher;
        std::optional<std::vector<Eintrag>> liste;
    };

    std::vector<Eintrag>& m_liste;
    int& m_anzahl;
    const int m_anzahlVorher;
    Listenjournal*& m_aktiv;
    Listenjournal* const m_aussen;
    std::vector<Aenderung> m_aenderungen;
    bool m_behalten = false;
};
