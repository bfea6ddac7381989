/*
 * Drives an Urkundenentwurf, the editable list of certificate rows, without a window or a
 * database. Loading hands out the keys T1, T2 and so on in the order given, sorts the list and
 * makes T1 active; the setters then work on the active row. Positions stay as typed, with a padded
 * copy beside them for sorting.
 */
#include "certificates/urkundenentwurf.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

Urkundenzeile zeile(const QString& text, const QString& v, const QString& h = "0")
{
    return {text, "Arial, 10", "links", v, h};
}

// Keys in list order.
QStringList schluessel(const Urkundenentwurf& e)
{
    QStringList l;
    for (const Entwurfszeile& z : e.zeilen())
        l << z.schluessel();
    return l;
}

QStringList texte(const Urkundenentwurf& e)
{
    QStringList l;
    for (const Entwurfszeile& z : e.zeilen())
        l << z.werte.text;
    return l;
}

} // namespace

TEST(Urkundenentwurf, LadenSortiertNachDerVertikalenWieGeschrieben)
{
    Urkundenentwurf e;
    e.laden({false, {zeile("oben", "1200"), zeile("mitte", "300"), zeile("unten", "80")}, 3});
    // Texts, not numbers: 1200 before 300 before 80.
    EXPECT_EQ(texte(e), (QStringList{"oben", "mitte", "unten"}));
    EXPECT_EQ(e.aktiv(), "T1");
    EXPECT_EQ(e.anzahl(), 3);
    EXPECT_EQ(e.hoechsteId(), 3);
    EXPECT_EQ(e.zeilen()[2].vertikalSortiert, "00080");
    EXPECT_EQ(e.zeilen()[2].werte.vertikal, "80");
    EXPECT_EQ(e.sortierfolge(), "A");
}

TEST(Urkundenentwurf, SchluesselWerdenNieZweimalVergeben)
{
    Urkundenentwurf e;
    e.laden({false, {zeile("a", "1"), zeile("b", "2"), zeile("c", "3")}, 3});
    // T3 carries the highest number. If new keys came from the row count, the next row would be T3
    // again; the counter keeps 3 after the removal, so it becomes T4.
    ASSERT_TRUE(e.aktivieren("T3"));
    e.aktiveEntfernen();
    EXPECT_TRUE(e.aktiv().isEmpty());
    // With no active row a setter does nothing; the text must not land in another row.
    e.textSetzen("geht nirgends hin");
    e.textzeileHinzufuegen();
    EXPECT_EQ(e.aktiv(), "T4");
    EXPECT_EQ(e.anzahl(), 3);
    const Entwurfszeile* neu = e.aktiveZeile();
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->werte.schrift, "Arial, 10");
    EXPECT_EQ(neu->werte.ausrichtung, "links");
    EXPECT_EQ(neu->vertikalSortiert, "00000");
    EXPECT_FALSE(texte(e).contains("geht nirgends hin"));
    // An unknown key is refused and the active row stays as it was.
    EXPECT_FALSE(e.aktivieren("T3"));
    EXPECT_EQ(e.aktiv(), "T4");
}

TEST(Urkundenentwurf, AusrichtungVerschiebtNurMitteUndNull)
{
    struct Fall {
        QString vorher;
        int eintrag;
        QString wort, nachher;
    };
    // Centring moves only "0" to "1050", and left only "1050" back to "0"; right moves nothing.
    // The comparison is on the text, so "01050" stays although its value is 1050.
    const Fall faelle[] = {
        {"0", 1, "zentr.", "1050"},     {"1050", 0, "links", "0"}, {"300", 1, "zentr.", "300"},
        {"300", 0, "links", "300"},     {"0", 2, "rechts", "0"},   {"1050", 2, "rechts", "1050"},
        {"01050", 0, "links", "01050"},
    };
    for (const Fall& f : faelle) {
        Urkundenentwurf e;
        e.laden({false, {zeile("a", "10", f.vorher)}, 1});
        e.ausrichtungSetzen(f.eintrag);
        EXPECT_EQ(e.aktiveZeile()->werte.ausrichtung, f.wort);
        EXPECT_EQ(e.aktiveZeile()->werte.horizontal, f.nachher) << f.vorher.toStdString() << " " << f.eintrag;
        EXPECT_EQ(e.aktiveZeile()->horizontalSortiert, Sortiertext(f.nachher));
    }
}

TEST(Urkundenentwurf, BildmasseUndPositionenAlsGetippt)
{
    Urkundenentwurf e;
    e.bildzeileHinzufuegen();
    EXPECT_EQ(e.aktiveZeile()->werte.schrift, "Bild 1x1");
    e.bildbreiteSetzen("500");
    EXPECT_EQ(e.aktiveZeile()->werte.schrift, "Bild 500x1");
    e.bildhoeheSetzen("300");
    EXPECT_EQ(e.aktiveZeile()->werte.schrift, "Bild 500x300");
    e.vertikalSetzen("150");
    EXPECT_EQ(e.aktiveZeile()->vertikalSortiert, "00150");
    // Text that is no number goes into the sort column unchanged, so half-typed input is kept and
    // not turned into zero.
    e.vertikalSetzen("abc");
    EXPECT_EQ(e.aktiveZeile()->vertikalSortiert, "abc");
    e.vertikalSetzen("");
    EXPECT_EQ(e.aktiveZeile()->vertikalSortiert, "");
}

TEST(Urkundenentwurf, SpaltenklickAufUndAbsteigend)
{
    Urkundenentwurf e;
    // Keys precede sorting: b is T1, c is T2, a is T3. Loading compares texts and gives c, b, a;
    // the click goes by value and puts 50 first.
    e.laden({false, {zeile("b", "200"), zeile("c", "1500"), zeile("a", "50")}, 3});
    e.spaltenklick(Urkundenentwurf::SpalteVertikal);
    EXPECT_EQ(texte(e), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(e.sortierfolge(), "A");
    e.spaltenklick(Urkundenentwurf::SpalteVertikal);
    EXPECT_EQ(texte(e), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(e.sortierfolge(), "D");
    e.spaltenklick(Urkundenentwurf::SpalteVertikal);
    EXPECT_EQ(texte(e), (QStringList{"a", "b", "c"}));
    // The list already stands a, b, c, so only the second click on this column visibly turns it.
    e.spaltenklick(1);
    EXPECT_EQ(texte(e), (QStringList{"a", "b", "c"}));
    e.spaltenklick(1);
    EXPECT_EQ(texte(e), (QStringList{"c", "b", "a"}));
    // The keys stay with their rows.
    EXPECT_EQ(schluessel(e), (QStringList{"T2", "T1", "T3"}));
}

TEST(Urkundenentwurf, KopierenTicktQuerformatNurAn)
{
    Urkundenentwurf e;
    e.laden({true, {zeile("a", "1")}, 1});
    EXPECT_TRUE(e.querformat);
    // Copying replaces the rows but can only switch landscape on: the source says false, the draft
    // stays true.
    e.kopieren({false, {zeile("x", "5"), zeile("y", "7")}, 2});
    EXPECT_TRUE(e.querformat);
    EXPECT_EQ(texte(e), (QStringList{"x", "y"}));
    EXPECT_EQ(e.aktiv(), "T1");
    // An empty source also resets the key counter, so keys are unique only within one loaded
    // layout.
    e.kopieren({});
    EXPECT_TRUE(e.zeilen().empty());
    EXPECT_TRUE(e.aktiv().isEmpty());
    EXPECT_EQ(e.hoechsteId(), 0);
}
