/*
 * Checks the rules behind the settings screen without a window, on plain values.
 * EinstellungenPruefen returns the first objection to a set of choices or nothing,
 * EinstellungenSchreibliste turns the choices into ini entries, and EinstellungenUebernehmen
 * copies them into the state. Both of the latter also look at the state they are given, for the
 * competition type and for a transfer mode that wasn't chosen anew.
 */
#include "app/zustand.h"
#include "devices/einstellungspruefung.h"

#include <gtest/gtest.h>

namespace {

// The index decides whether something counts as chosen: 0 is the placeholder and -1 means no entry
// at all. The text is what gets stored and compared.
Listenwahl wahl(int index, const char* text) { return Listenwahl{index, QString::fromUtf8(text)}; }

// Two devices, everything chosen and valid.
Einstellungsauswahl zweiGeraete()
{
    Einstellungsauswahl a;
    a.datenverzeichnis = QStringLiteral("C:\\Daten");
    a.geraetRot = wahl(2, "Alge Timy");
    a.schnittstelleRot = wahl(1, "ttyS0");
    a.geraetBlau = wahl(1, "Alge TdC 8000/8001");
    a.schnittstelleBlau = wahl(2, "ttyS1");
    a.anzeigeLaeufer = 1;
    a.uebernahme = 2;
    return a;
}

// Turns "no objection" into an empty string, so a passed check can be compared just like a
// message.
std::string meldung(const Einstellungsauswahl& a)
{
    const auto f = EinstellungenPruefen(a);
    return f ? f->meldung.toStdString() : std::string();
}

} // namespace

TEST(EinstellungenPruefen, ReihenfolgeUndMeldungen)
{
    Einstellungsauswahl a = zweiGeraete();
    EXPECT_EQ(meldung(a), "");

    // Every check fails at once; each fix uncovers the next message in order.
    Einstellungsauswahl b;
    b.geraetRot = wahl(3, "Microgate REI2");
    b.uebernahme = 1;
    b.schnittstelleRot = wahl(0, "-- ??? --");
    b.geraetBlau = wahl(0, "-- bitte wählen --");
    b.schnittstelleBlau = wahl(-1, "");
    // The text stays "Microgate REI2" while the index says nothing is chosen. The index wins until
    // it is set back to 3; then the Microgate rule can apply at the end.
    b.geraetRot.index = 0;
    const auto f = EinstellungenPruefen(b);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->fokusDatenverzeichnis);
    EXPECT_EQ(f->meldung.toStdString(), "Bitte ein Datenverzeichnis (Laufwerk:\\Pfad) eingeben");
    b.datenverzeichnis = QStringLiteral("x");
    EXPECT_EQ(meldung(b), "Bitte ein Zeitmessgerät für den roten Lauf auswählen");
    // Only the missing folder asks for the focus; the later objections leave the flag false.
    EXPECT_FALSE(EinstellungenPruefen(b)->fokusDatenverzeichnis);
    b.geraetRot.index = 3;
    EXPECT_EQ(meldung(b), "Bitte eine Schnittstelle für den roten Lauf auswählen");
    b.schnittstelleRot = wahl(1, "ttyS0");
    EXPECT_EQ(meldung(b), "Bitte ein Zeitmessgerät für den blauen Lauf auswählen");
    b.geraetBlau = wahl(1, "Alge TdC 8000/8001");
    // No chosen entry at all counts like the placeholder.
    EXPECT_EQ(meldung(b), "Bitte eine Schnittstelle für den blauen Lauf auswählen");
    // Both courses now name "ttyS0". This is checked once each interface is chosen, and before the
    // Microgate rule, although that one is broken too.
    b.schnittstelleBlau = wahl(1, "ttyS0");
    EXPECT_EQ(meldung(b), "Bitte unterschiedliche Schnittstellen auswählen");
    b.schnittstelleBlau = wahl(2, "ttyS1");
    EXPECT_EQ(meldung(b), "Bei Microgate muss die Zuordnung über die Startnummer erfolgen");
    b.uebernahme = 2;
    EXPECT_EQ(meldung(b), "");
}

TEST(EinstellungenPruefen, EinGeraet)
{
    Einstellungsauswahl a;
    a.datenverzeichnis = QStringLiteral("D:\\");
    // A single device shortens the order: folder, device, interface, Microgate rule. The messages
    // no longer name a course.
    a.einGeraet = true;
    a.geraetRot = wahl(0, "-- bitte wählen --");
    // The hidden blue row is not looked at.
    a.schnittstelleBlau = wahl(0, "-- ??? --");
    EXPECT_EQ(meldung(a), "Bitte ein Zeitmessgerät auswählen");
    a.geraetRot = wahl(3, "Microgate REI2");
    EXPECT_EQ(meldung(a), "Bitte eine Schnittstelle auswählen");
    a.schnittstelleRot = wahl(1, "ttyS0");
    a.uebernahme = 1;
    EXPECT_EQ(meldung(a), "Bei Microgate muss die Zuordnung über die Startnummer erfolgen");
    a.uebernahme = 0; // no option chosen: the stored mode stays, which is not checked here
    EXPECT_EQ(meldung(a), "");
}

// "TimyUSB" is exempt from the rule against equal interfaces that stops two courses on "ttyS0".
TEST(EinstellungenPruefen, ZweimalTimyUsbErlaubt)
{
    Einstellungsauswahl a = zweiGeraete();
    a.schnittstelleRot = wahl(3, "TimyUSB");
    a.schnittstelleBlau = wahl(3, "TimyUSB");
    EXPECT_EQ(meldung(a), "");
}

TEST(EinstellungenSchreiben, SchluesselReihenfolgeUndFelder)
{
    Torvidazustand z;
    // A mode that no option stands for. With uebernahme at 0 it has to pass unchanged into both
    // the write list and the state.
    z.UebernahmeModus = QStringLiteral("IRGENDWAS");
    Einstellungsauswahl a = zweiGeraete();
    a.einGeraet = true; // the blue choices stay in the hidden lists but are not stored
    a.wechselbutton = false;
    a.anzeigeLaeufer = 0;
    a.uebernahme = 0;
    const auto liste = EinstellungenSchreibliste(z, a);
    std::vector<std::string> zeilen;
    for (const Iniwert& w : liste)
        zeilen.push_back((w.abschnitt + u'/' + w.schluessel + u'=' + w.wert).toStdString());
    // Compared as a whole, so the order counts as well as the values. Display option 0 gives "o",
    // and the blue keys are present but empty.
    const std::vector<std::string> erwartet{
        "DATA/DATADIR=C:\\Daten", "TIME/DEVICE=1",           "TIME/DEVICE_R=Alge Timy",
        "TIME/INTERFACE_R=ttyS0", "TIME/DEVICE_B=",          "TIME/INTERFACE_B=",
        "ONLINE/WECHSELBUTTON=0", "ONLINE/ANZEIGELAEUFER=o", "ONLINE/ÜEBERNAHME=IRGENDWAS",
    };
    EXPECT_EQ(zeilen, erwartet);

    EinstellungenUebernehmen(z, a);
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 1);
    EXPECT_EQ(z.GeraetRot, QStringLiteral("Alge Timy"));
    // The state follows the same rule as the file: blue is emptied although the choices still hold
    // a TdC and "ttyS1".
    EXPECT_TRUE(z.GeraetBlau.isEmpty());
    EXPECT_TRUE(z.SchnittstelleBlau.isEmpty());
    EXPECT_FALSE(z.WechselbuttonAnzeigen);
    EXPECT_FALSE(z.WechselbuttonEinstellung);
    EXPECT_EQ(z.AnzeigeLaeufer, QStringLiteral("o"));
    EXPECT_EQ(z.UebernahmeModus, QStringLiteral("IRGENDWAS"));
}

TEST(EinstellungenSchreiben, KdlLaesstWechselbuttonStehen)
{
    Torvidazustand z;
    z.Bewerbsart = QStringLiteral("KDL");
    // The two flags start out different, so a save that wrote the checked box into either, or
    // copied one to the other, would show.
    z.WechselbuttonAnzeigen = false;
    z.WechselbuttonEinstellung = true;
    Einstellungsauswahl a = zweiGeraete();
    a.wechselbutton = true;
    a.uebernahme = 1;
    // Under "KDL" the key is left out of the list altogether, so whatever the file holds stays.
    for (const Iniwert& w : EinstellungenSchreibliste(z, a))
        EXPECT_NE(w.schluessel, QStringLiteral("WECHSELBUTTON"));
    EinstellungenUebernehmen(z, a);
    EXPECT_FALSE(z.WechselbuttonAnzeigen);
    EXPECT_TRUE(z.WechselbuttonEinstellung);
    // Options are numbered: transfer 1 gives "AUTOMATISCH", and display option 1 gives "b" further
    // down.
    EXPECT_EQ(z.UebernahmeModus, QStringLiteral("AUTOMATISCH"));
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 2);
    EXPECT_EQ(z.SchnittstelleBlau, QStringLiteral("ttyS1"));
    EXPECT_EQ(z.AnzeigeLaeufer, QStringLiteral("b"));
}
