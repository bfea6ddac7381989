#include "app/listenjournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Liste = std::vector<std::string>;
using Journal = Listenjournal<std::string>;

struct Journaltest : ::testing::Test {
    Liste liste{"a", "b", "c", "d"};
    int anzahl = 3; // "d" lies beyond the count, as a stale entry does
    Journal* aktiv = nullptr;

    void aendern(size_t i, const std::string& neu)
    {
        Journal::vorAenderung(aktiv, i);
        liste[i] = neu;
    }
    void einfuegen(size_t i, const std::string& e)
    {
        liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(i), e);
        Journal::eingefuegt(aktiv, i);
        ++anzahl;
    }
    void entfernen(size_t i)
    {
        Journal::entfernt(aktiv, i, std::move(liste[i]));
        liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
        --anzahl;
    }
};

// Every kind of change, mixed, goes back exactly, count included: positions are taken in the order
// the changes were made, so an entry put in before a changed one does not shift what goes back.
TEST_F(Journaltest, JedeAenderungGehtGenauZurueck)
{
    {
        Journal j(liste, anzahl, aktiv);
        aendern(1, "B");
        einfuegen(0, "neu");
        entfernen(2);    // "B"
        aendern(2, "C"); // "c"
        Journal::ersetzen(aktiv, liste, Liste{"x", "y"}, anzahl);
        einfuegen(2, "z");
        aendern(0, "X");
        EXPECT_EQ(liste, (Liste{"X", "y", "z"}));
    }
    EXPECT_EQ(liste, (Liste{"a", "b", "c", "d"}));
    EXPECT_EQ(anzahl, 3);
    EXPECT_EQ(aktiv, nullptr);
}

// A step kept inside an outer one (an advance the bracket engine stored) goes back with the outer
// step when that fails; kept by the outer one too, it stays.
TEST_F(Journaltest, BehaltenesGehtMitDemAeusserenZurueck)
{
    for (const bool aeussererBehalten : {false, true}) {
        liste = {"a", "b", "c", "d"};
        anzahl = 3;
        {
            Journal aussen(liste, anzahl, aktiv);
            aendern(0, "A");
            {
                Journal innen(liste, anzahl, aktiv);
                EXPECT_EQ(aktiv, &innen);
                einfuegen(1, "neu");
                innen.behalten();
                aendern(3, "C"); // after it was kept, as a redisplay does: the outer step has it
            }
            EXPECT_EQ(aktiv, &aussen);
            {
                Journal verworfen(liste, anzahl, aktiv);
                entfernen(0);
            } // not kept: only its own change goes back
            EXPECT_EQ(liste, (Liste{"A", "neu", "b", "C", "d"}));
            EXPECT_EQ(anzahl, 4);
            if (aeussererBehalten)
                aussen.behalten();
        }
        if (aeussererBehalten)
            EXPECT_EQ(liste, (Liste{"A", "neu", "b", "C", "d"}));
        else
            EXPECT_EQ(liste, (Liste{"a", "b", "c", "d"}));
        EXPECT_EQ(anzahl, aeussererBehalten ? 4 : 3);
        EXPECT_EQ(aktiv, nullptr);
    }
}

// Without an open journal nothing is noted and the list is changed all the same.
TEST_F(Journaltest, OhneJournalNurDieAenderung)
{
    aendern(0, "A");
    Journal::ersetzen(aktiv, liste, Liste{"x"}, anzahl);
    EXPECT_EQ(liste, Liste{"x"});
    EXPECT_EQ(anzahl, 1);
}

} // namespace
