/*
 * Drives the settings screen through a real program window and compares three places after each
 * step: the widgets, the state the window holds, and the ini file on disk. A test usually writes
 * ini values, starts the program so that they are read, opens the screen, operates widgets by
 * object name, then saves with F2 or leaves with Escape. Lists are filled when the screen opens,
 * so ports and USB timer counts have to be in place before that. Refusals are read back from the
 * caught messages, and a refused save must leave the file as it was.
 */
#include "app/einstellungsdatei.h"
#include "app/torvidafenster.h"
#include "devices/einstellungsmaske.h"
#include "devices/geraete.h"
#include "platform/inidatei.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "platform/seriell.h"
#include "tests/hilfe/maskentest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Heads the device lists, as Fragezeichen heads the interface lists. Both stand at entry 0, and a
// selection on entry 0 counts as no choice when saving.
const QString Platzhalter = QStringLiteral("-- bitte wählen --");
const QString Fragezeichen = QStringLiteral("-- ??? --");

// Common ground for the tests: helpers for the ini file, for starting the program with a chosen
// set of ports, and for reaching the open screen.
class EinstellungenTest : public Maskentest {
protected:
    // Read through a lambda that captures this, so a test that changes the list later also changes
    // what the running program finds at its next port check.
    QStringList ports{QStringLiteral("ttyS0"), QStringLiteral("ttyS1")};

    // The settings file is read as the program starts: the tests write it first.
    void SetUp() override { ordnerAnlegen(); }

    QString iniPfad() const { return QDir(programm).filePath(QStringLiteral("KandarelP.ini")); }
    // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but its next
    // line still runs.
    void iniSetzen(const QString& sektion, const QString& schluessel, const QString& wert)
    {
        ASSERT_TRUE(IniDatei(iniPfad()).schreiben(sektion, schluessel, wert));
    }
    QString ini(const QString& sektion, const QString& schluessel) const
    {
        // The default "<fehlt>" keeps a key that was never written apart from a key stored with an
        // empty value; the tests rely on that difference.
        return IniDatei(iniPfad()).lesen(sektion, schluessel, QStringLiteral("<fehlt>"), 200);
    }

    // Starts the program (reading the settings file as it is now) and opens the screen.
    void starten(int usbTimer = 0)
    {
        // The port list and the USB timer count are replaced before oeffnen, because the screen
        // builds its interface lists from them on opening.
        programmStarten([this, usbTimer](Torvida& t) {
            t.geraete().portliste = [this] { return ports; };
            t.geraete().TimyUSB_r.anzahlSetzen(usbTimer);
        });
        oeffnen();
    }
    void oeffnen() { maskeOeffnen(QStringLiteral("OptionenEinstellungen")); }
    // Null when the active screen is of another class, as qobject_cast checks the real type.
    Einstellungsmaske* maske() const { return qobject_cast<Einstellungsmaske*>(f->aktiveMaske()); }
    Auswahlbox* box(const char* name) const
    {
        auto* b = c<Auswahlbox>(QString::fromLatin1(name));
        EXPECT_TRUE(b) << name;
        return b;
    }
    // The key goes to the window itself, so saving doesn't depend on which input field has the
    // focus.
    void speichern() { QTest::keyClick(f.get(), Qt::Key_F2); }
    // The state names the screen "Einstellungen", while the menu item that opens it is
    // "OptionenEinstellungen".
    bool offen() const { return f->zustand().AktiveMaske == u"Einstellungen"; }
};

} // namespace

// With neither a port nor a USB timer the interface lists hold just their placeholder, so each
// attempt to save has to stop at the missing interface.
TEST_F(EinstellungenTest, OhnePortsUndUsbWirdAbgelehnt)
{
    ports.clear();
    starten();
    EXPECT_EQ(f->titel(), "Allgemeine Einstellungen");
    EXPECT_EQ(box("Schnittstelle_rot")->eintraege(), QStringList{Fragezeichen});
    EXPECT_EQ(box("Schnittstelle_blau")->eintraege(), QStringList{Fragezeichen});
    // For two devices the list offers the two Alge entries; TAG Heuer and Microgate appear only
    // once a single device serves both courses.
    EXPECT_EQ(box("Zeitmessgeraet_rot")->eintraege(), (QStringList{Platzhalter, "Alge TdC 8000/8001", "Alge Timy"}));
    EXPECT_FALSE(c<QCheckBox>("EinZeitmessgeraet")->isChecked());

    // Case doesn't matter: "a" finds "Alge TdC 8000/8001" at entry 1, ahead of "Alge Timy", which
    // begins with the same letter.
    tippen("Zeitmessgeraet_rot", "a");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Alge TdC 8000/8001");
    speichern();
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Speichern nicht möglich");
    EXPECT_EQ(abfang.meldungen()[0].symbol, Meldungssymbol::Ausrufezeichen);
    EXPECT_EQ(letzteMeldung(), "Bitte eine Schnittstelle für den roten Lauf auswählen");
    EXPECT_TRUE(offen());
    // No ini value was written beforehand, so a file here would mean that the refused save had
    // written something.
    EXPECT_FALSE(QFile::exists(iniPfad()));

    // The TdC is in the lists for one and for two devices, so it stays chosen across the switch.
    // Label and message now drop the mention of the red course.
    klicken("EinZeitmessgeraet");
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Zeitmessgerät für beide Läufe");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Alge TdC 8000/8001");
    speichern();
    EXPECT_EQ(letzteMeldung(), "Bitte eine Schnittstelle auswählen");

    // A single typed letter chooses the first entry beginning with it; anything else entry 0.
    tippen("Zeitmessgeraet_rot", "m");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Microgate REI2");
    tippen("Zeitmessgeraet_rot", "x");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), Platzhalter);
}

TEST_F(EinstellungenTest, UsbTimerUndSchnittstellenpaare)
{
    // A single USB timer is offered to the red course alone; blue gets the entry when there are
    // two.
    starten(1);
    EXPECT_EQ(box("Schnittstelle_rot")->eintraege(), (QStringList{Fragezeichen, "ttyS0", "ttyS1", "TimyUSB"}));
    EXPECT_EQ(box("Schnittstelle_blau")->eintraege(), (QStringList{Fragezeichen, "ttyS0", "ttyS1"}));
    // Closing and reopening is what lets the new count of USB timers reach the blue list.
    QTest::keyClick(f.get(), Qt::Key_Escape);

    f->geraete().TimyUSB_r.anzahlSetzen(2);
    oeffnen();
    EXPECT_EQ(box("Schnittstelle_blau")->eintraege().last(), "TimyUSB");
    // Choosing the USB timer chooses the Timy; another device chosen afterwards stays.
    waehlen("Schnittstelle_rot", "TimyUSB");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Alge Timy");
    waehlen("Schnittstelle_blau", "TimyUSB");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_blau"), "Alge Timy");
    // Leaves blue with the interface "TimyUSB" and the device TdC. Saving accepts this pair, and
    // it matters again when the screen is reopened below.
    waehlen("Zeitmessgeraet_blau", "Alge TdC 8000/8001");
    klicken("UebOnlineZeiten1");
    speichern();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_FALSE(offen());
    // Two courses may share the name "TimyUSB", since two USB timers are attached; the ban on
    // equal interfaces is tested with a serial port further down.
    EXPECT_EQ(ini("TIME", "INTERFACE_R"), "TimyUSB");
    EXPECT_EQ(ini("TIME", "INTERFACE_B"), "TimyUSB");
    EXPECT_EQ(ini("TIME", "DEVICE_B"), "Alge TdC 8000/8001");
    EXPECT_EQ(ini("ONLINE", "ÜEBERNAHME"), "AUTOMATISCH");
    // A save reaches the window's state as well as the file, so the new settings hold without a
    // restart.
    EXPECT_EQ(f->zustand().GeraetRot, "Alge Timy");
    EXPECT_EQ(f->zustand().UebernahmeModus, "AUTOMATISCH");

    // Reopened, the stored choices are preselected; one serial port for both courses is refused.
    oeffnen();
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), "TimyUSB");
    // DEVICE_B still says TdC in the file. Preselecting the interface comes after the device and
    // overrides it, in the list only.
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_blau"), "Alge Timy"); // a preselected USB timer chooses the Timy
    EXPECT_TRUE(c<QRadioButton>("UebOnlineZeiten1")->isChecked());
    waehlen("Schnittstelle_rot", "ttyS0");
    waehlen("Schnittstelle_blau", "ttyS0");
    speichern();
    EXPECT_EQ(letzteMeldung(), "Bitte unterschiedliche Schnittstellen auswählen");
    EXPECT_TRUE(offen());
    // The refused save keeps the earlier value and doesn't store "ttyS0" for red, although red by
    // itself was a valid choice.
    EXPECT_EQ(ini("TIME", "INTERFACE_R"), "TimyUSB");
}

TEST_F(EinstellungenTest, UmschaltenZwischenEinemUndZweiGeraeten)
{
    // Two USB timers put "TimyUSB" into both interface lists, so its disappearance after the
    // switch can be seen in each of them.
    starten(2);
    waehlen("Zeitmessgeraet_rot", "Alge Timy");
    waehlen("Schnittstelle_rot", "TimyUSB");
    // Stands in for the result of an interface test, so that the later check for an empty label
    // has something to lose.
    c<QLabel>("Label005")->setText("Verbindung in Ordnung");
    klicken("EinZeitmessgeraet");
    // A choice missing from the new list falls back to entry 0. Neither "Alge Timy" nor "TimyUSB"
    // is offered for a single device, so both red choices are lost.
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), Platzhalter);
    EXPECT_EQ(box("Zeitmessgeraet_rot")->eintraege(),
              (QStringList{Platzhalter, "Alge TdC 8000/8001", "TAG Heuer ChronoPrinter 540", "Microgate REI2"}));
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), Fragezeichen);
    EXPECT_FALSE(box("Schnittstelle_rot")->eintraege().contains("TimyUSB"));
    EXPECT_FALSE(box("Schnittstelle_blau")->eintraege().contains("TimyUSB"));
    EXPECT_EQ(c<QLabel>("Label005")->text(), ""); // a new choice empties the test status
    for (const char* n :
         {"Zeitmessgeraet_blau", "Schnittstelle_blau", "Test_Schnittstelle_blau", "Label003", "Label004", "Label006"})
        EXPECT_FALSE(c(n)->isVisible()) << n;

    waehlen("Zeitmessgeraet_rot", "Alge TdC 8000/8001");
    klicken("EinZeitmessgeraet");
    // Going back to two devices keeps the TdC, because it is in both device lists.
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Alge TdC 8000/8001");
    EXPECT_EQ(box("Zeitmessgeraet_rot")->eintraege(), (QStringList{Platzhalter, "Alge TdC 8000/8001", "Alge Timy"}));
    EXPECT_EQ(box("Schnittstelle_rot")->eintraege().last(), "TimyUSB");
    EXPECT_EQ(box("Schnittstelle_blau")->eintraege().last(), "TimyUSB");
    EXPECT_TRUE(c("Zeitmessgeraet_blau")->isVisible());
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Zeitmessgerät für roten Lauf");

    klicken("EinZeitmessgeraet");
    waehlen("Zeitmessgeraet_rot", "TAG Heuer ChronoPrinter 540");
    klicken("EinZeitmessgeraet");
    // The TAG Heuer exists only in the list for one device, so the switch back drops it to the
    // placeholder.
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), Platzhalter);
}

TEST_F(EinstellungenTest, EinGeraetSpeichertLeereBlaueSchluessel)
{
    // Starts with two devices and a filled blue course. Otherwise empty blue keys at the end could
    // just mean that blue was never set.
    iniSetzen("TIME", "DEVICE", "2");
    iniSetzen("TIME", "DEVICE_B", "Alge Timy");
    iniSetzen("TIME", "INTERFACE_B", "ttyS1");
    iniSetzen("ONLINE", "WECHSELBUTTON", "1");
    starten();
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_blau"), "Alge Timy");
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), "ttyS1");
    klicken("EinZeitmessgeraet");
    waehlen("Zeitmessgeraet_rot", "TAG Heuer ChronoPrinter 540");
    waehlen("Schnittstelle_rot", "ttyS0");
    c<QLineEdit>("Datenverzeichnis")->setText("D:\\Rennen\\");
    // The box was loaded as checked from the stored "1", so this click clears it and "0" is
    // expected below.
    klicken("Wechselbutton");
    klicken("PSAnzeigeLaeufer2");
    // Saves with the button, where other tests use F2; both ways have to lead to the same result.
    klicken("OptionenEinstellungen_speichern");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

    EXPECT_EQ(ini("DATA", "DATADIR"), "D:\\Rennen\\");
    EXPECT_EQ(ini("TIME", "DEVICE"), "1");
    EXPECT_EQ(ini("TIME", "DEVICE_R"), "TAG Heuer ChronoPrinter 540");
    // Empty, not "<fehlt>": the blue keys are written without a value, which wipes the "Alge Timy"
    // and "ttyS1" stored before the start.
    EXPECT_EQ(ini("TIME", "DEVICE_B"), "");
    EXPECT_EQ(ini("TIME", "INTERFACE_B"), "");
    EXPECT_EQ(ini("ONLINE", "WECHSELBUTTON"), "0");
    EXPECT_EQ(ini("ONLINE", "ANZEIGELAEUFER"), "r");
    // Reads the raw bytes, because ini() goes through IniDatei and would not show how the key is
    // encoded.
    QFile datei(iniPfad());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the E, B and E after \xDC would become part of it. Byte DC is Ü in Windows-1252, where UTF-8
    // would need two bytes.
    EXPECT_TRUE(datei.readAll().contains("\xDC"
                                         "EBERNAHME=STARTNR")); // the key's Ü is one byte
    const Torvidazustand& z = f->zustand();
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 1);
    EXPECT_TRUE(z.GeraetBlau.isEmpty());
    EXPECT_TRUE(z.SchnittstelleBlau.isEmpty());
    EXPECT_FALSE(z.WechselbuttonAnzeigen);
    EXPECT_EQ(z.Datenordner, "D:\\Rennen\\");

    // What was saved is what the next start reads.
    Torvidazustand neu;
    // The folder is the one thing a fresh state needs here, as the settings file is found through
    // it.
    neu.Programmordner = programm;
    EinstellungenLesen(neu);
    EXPECT_EQ(neu.GeraetRot, z.GeraetRot);
    EXPECT_EQ(neu.SchnittstelleRot, z.SchnittstelleRot);
    EXPECT_EQ(neu.AnzahlZeitmessgeraete, 1);
    EXPECT_EQ(neu.AnzeigeLaeufer, "r");
}

TEST_F(EinstellungenTest, OeffnenMitEinemGeraetUndMicrogate)
{
    iniSetzen("TIME", "DEVICE", "1");
    iniSetzen("TIME", "DEVICE_R", "Microgate REI2");
    iniSetzen("TIME", "INTERFACE_R", "ttyS1");
    // Blue values left over in the file. With DEVICE=1 they must not reach the hidden blue lists,
    // which the last part of the test checks.
    iniSetzen("TIME", "DEVICE_B", "Alge Timy");
    iniSetzen("TIME", "INTERFACE_B", "ttyS0");
    starten();
    EXPECT_TRUE(c<QCheckBox>("EinZeitmessgeraet")->isChecked());
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), "Microgate REI2");
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), "ttyS1");
    // No transfer mode is stored, so the start-number option is the one preselected.
    EXPECT_TRUE(c<QRadioButton>("UebOnlineZeiten2")->isChecked());

    klicken("UebOnlineZeiten1");
    speichern();
    EXPECT_EQ(letzteMeldung(), "Bei Microgate muss die Zuordnung über die Startnummer erfolgen");
    // The whole save is refused, so even the mode that caused the message isn't written.
    EXPECT_EQ(ini("ONLINE", "ÜEBERNAHME"), "<fehlt>");

    // The blue lists were never preselected; the Microgate goes with the switch.
    klicken("EinZeitmessgeraet");
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_blau"), Platzhalter);
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), Fragezeichen);
    EXPECT_EQ(gewaehlt("Zeitmessgeraet_rot"), Platzhalter);
}

TEST_F(EinstellungenTest, KdlUndUnbekannteWerte)
{
    iniSetzen("TIME", "DEVICE", "1");
    iniSetzen("TIME", "DEVICE_R", "Alge TdC 8000/8001");
    iniSetzen("TIME", "INTERFACE_R", "ttyS0");
    iniSetzen("ONLINE", "WECHSELBUTTON", "1");
    iniSetzen("ONLINE", "ANZEIGELAEUFER", "x");
    iniSetzen("ONLINE", "ÜEBERNAHME", "FOO");
    // Calls programmStarten directly instead of starten(), since the competition type has to be in
    // the state before the screen opens.
    programmStarten([this](Torvida& t) {
        t.geraete().portliste = [this] { return ports; };
        t.zustand().Bewerbsart = "KDL";
        t.zustand().WechselbuttonAnzeigen = false;
    });
    oeffnen();

    // Under "KDL" the box is locked and shown empty, although the file holds "1".
    EXPECT_FALSE(c<QCheckBox>("Wechselbutton")->isEnabled());
    EXPECT_FALSE(c<QCheckBox>("Wechselbutton")->isChecked());
    // The stored "x" matches none of the three display options, so none is checked. "FOO" likewise
    // leaves the automatic transfer unchecked.
    for (const char* n : {"PSAnzeigeLaeufer1", "PSAnzeigeLaeufer2", "PSAnzeigeLaeufer3", "UebOnlineZeiten1"})
        EXPECT_FALSE(c<QRadioButton>(n)->isChecked()) << n;
    // Any transfer mode but "AUTOMATISCH" is read as the start-number assignment.
    EXPECT_TRUE(c<QRadioButton>("UebOnlineZeiten2")->isChecked());
    speichern();
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    // The locked, empty box isn't stored as "0": under "KDL" a save leaves both the key and
    // WechselbuttonEinstellung alone.
    EXPECT_EQ(ini("ONLINE", "WECHSELBUTTON"), "1");
    EXPECT_TRUE(f->zustand().WechselbuttonEinstellung);
    EXPECT_FALSE(f->zustand().WechselbuttonAnzeigen);
    // With no display option checked, a save writes "o", which replaces the unknown "x".
    EXPECT_EQ(ini("ONLINE", "ANZEIGELAEUFER"), "o");
    EXPECT_EQ(ini("ONLINE", "ÜEBERNAHME"), "STARTNR");
}

TEST_F(EinstellungenTest, VerwerfenUndDatenverzeichnis)
{
    iniSetzen("TIME", "DEVICE_R", "Alge TdC 8000/8001");
    iniSetzen("TIME", "INTERFACE_R", "Eingabe");
    starten();
    const QString ordnerVorher = f->zustand().Datenordner;
    // "Eingabe" is never offered: the list shows the placeholder, and the stored value survives Esc.
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), Fragezeichen);
    auto* dv = c<QLineEdit>("Datenverzeichnis");
    EXPECT_EQ(dv->text(), ordnerVorher);

    // Replaces the folder dialog. The result is the start folder plus "Rennen", so the check below
    // also proves that the text of the field was handed over as the start.
    maske()->ordnerWaehlen = [](QWidget*, const QString& start) { return start + QStringLiteral("Rennen"); };
    klicken("Datenverzeichnis_suchen");
    EXPECT_EQ(dv->text(), ordnerVorher + "Rennen");
    // An empty string stands for a cancelled dialog and must not clear the field.
    maske()->ordnerWaehlen = [](QWidget*, const QString&) { return QString(); }; // cancelled
    klicken("Datenverzeichnis_suchen");
    EXPECT_EQ(dv->text(), ordnerVorher + "Rennen");

    dv->clear();
    // Moves the focus away first; otherwise the later check could pass without the refusal having
    // put the cursor into the empty field.
    c<QPushButton>("OptionenEinstellungen_speichern")->setFocus();
    speichern();
    EXPECT_EQ(letzteMeldung(), "Bitte ein Datenverzeichnis (Laufwerk:\\Pfad) eingeben");
    EXPECT_TRUE(dv->hasFocus());

    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(offen());
    EXPECT_EQ(f->titel(), "");
    // Escape drops the edits: neither the placeholder on show nor the emptied folder field gets
    // into the state.
    EXPECT_EQ(f->zustand().SchnittstelleRot, "Eingabe");
    EXPECT_EQ(f->zustand().Datenordner, ordnerVorher);
    EXPECT_EQ(ini("TIME", "INTERFACE_R"), "Eingabe");
    // Closing takes the screen's widgets out of the window, so dv must not be used after the
    // Escape.
    EXPECT_EQ(f->findChild<QWidget*>("Frame001"), nullptr);
}

TEST_F(EinstellungenTest, PortsKommenUndGehen)
{
    iniSetzen("TIME", "DEVICE_R", "Alge Timy");
    iniSetzen("TIME", "INTERFACE_R", "ttyS1");
    starten();
    // Chosen but not saved, so that the test can tell the choice on screen from the stored setting
    // when a port goes away.
    waehlen("Schnittstelle_blau", "ttyS0");
    ASSERT_TRUE(maske()->portbeobachter());
    EXPECT_TRUE(maske()->portbeobachter()->laeuft());

    ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    // Runs the port check at once instead of waiting for the observer's own timing. Here ttyS1 has
    // gone and ttyUSB0 has been added.
    maske()->portbeobachter()->pruefen();
    EXPECT_EQ(box("Schnittstelle_rot")->eintraege(), (QStringList{Fragezeichen, "ttyS0", "ttyUSB0"}));
    EXPECT_EQ(box("Schnittstelle_blau")->eintraege(), (QStringList{Fragezeichen, "ttyS0", "ttyUSB0"}));
    // The port chosen in red went away: placeholder. Blue keeps its choice.
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), Fragezeichen);
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), "ttyS0");
    // A removed port moves each course's interface setting to its list's choice of that moment
    // (red: the port that went, blue: the unsaved choice); the settings file waits for a save.
    EXPECT_EQ(f->zustand().SchnittstelleRot, "ttyS1");
    EXPECT_EQ(f->zustand().SchnittstelleBlau, "ttyS0");
    // The state took over blue's unsaved "ttyS0", but the file still has no such key.
    EXPECT_EQ(ini("TIME", "INTERFACE_B"), "<fehlt>");
    waehlen("Schnittstelle_rot", "ttyUSB0");
    // Now the port chosen in blue goes away. Red keeps "ttyUSB0", blue falls to the placeholder,
    // and the state still records "ttyS0" for blue.
    ports = {QStringLiteral("ttyUSB0")};
    maske()->portbeobachter()->pruefen();
    EXPECT_EQ(f->zustand().SchnittstelleRot, "ttyUSB0");
    EXPECT_EQ(f->zustand().SchnittstelleBlau, "ttyS0");
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), "ttyUSB0");
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), Fragezeichen);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    // Escape doesn't take back what a removed port had already moved into the state.
    EXPECT_EQ(f->zustand().SchnittstelleRot, "ttyUSB0");
}

TEST_F(EinstellungenTest, SchreibfehlerWirdGemeldet)
{
    // The program starts before the folder is made, so it is the write that fails here, not the
    // reading at the start.
    starten();
    // A folder in the place of the settings file cannot be written.
    ASSERT_TRUE(QDir(programm).mkdir(QStringLiteral("KandarelP.ini")));
    // All four choices are valid and the ports differ, so the one message expected below can come
    // only from the failed write.
    waehlen("Zeitmessgeraet_rot", "Alge Timy");
    waehlen("Schnittstelle_rot", "ttyS0");
    waehlen("Zeitmessgeraet_blau", "Alge Timy");
    waehlen("Schnittstelle_blau", "ttyS1");
    speichern();
    ASSERT_EQ(abfang.meldungen().size(), 1u);
    EXPECT_EQ(abfang.meldungen()[0].titel, "Speichern nicht möglich");
    EXPECT_NE(letzteMeldung().find("konnten nicht in die Datei"), std::string::npos) << letzteMeldung();
    // The settings hold for this run.
    EXPECT_EQ(f->zustand().SchnittstelleBlau, "ttyS1");
    // Unlike a refused choice, a failed write still closes the screen.
    EXPECT_FALSE(offen());
}
