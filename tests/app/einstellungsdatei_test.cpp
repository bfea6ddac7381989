/*
 * Checks how program settings travel between an INI file and the fields of a Torvidazustand. The
 * fixture points Programmordner at a temporary folder, and Einstellungsdateipfad(z) derives the
 * file's place from it. A test then fills that file, either byte for byte through schreibeRoh or
 * key by key through IniDatei::schreiben, calls EinstellungenLesen(z) and compares the fields. Raw
 * bytes serve where spelling, spacing or encoding of the file matters. The last test stands apart:
 * it uses neither the fixture nor the state and only passes a folder through
 * LetztenOrdnerSchreiben and LetztenOrdnerLesen.
 */
#include "app/einstellungsdatei.h"
#include "app/zustand.h"
#include "platform/inidatei.h"
#include "setup/parameterspeichern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so folder and state start fresh there.
// Within one test z keeps its values from one read to the next.
class EinstellungsdateiTest : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    Torvidazustand z;
    void SetUp() override { z.Programmordner = ordner.path(); }
    // WriteOnly truncates, so a second call replaces the whole file. Without the Text flag the
    // bytes arrive unchanged, and the destructor of d closes the file before the caller reads it.
    // A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void schreibeRoh(const QByteArray& inhalt)
    {
        QFile d(Einstellungsdateipfad(z));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
    }
};

} // namespace

TEST_F(EinstellungsdateiTest, OhneDateiGeltenDieVorgaben)
{
    // The old value shows that reading resets a field whose key is absent instead of leaving it
    // alone.
    z.GeraetBlau = "alt";
    EinstellungenLesen(z);
    EXPECT_EQ(z.Datenordner, ordner.path() + "/Data/");
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 2);
    EXPECT_EQ(z.GeraetRot, "");
    EXPECT_EQ(z.SchnittstelleRot, "");
    EXPECT_EQ(z.GeraetBlau, "");
    EXPECT_TRUE(z.WechselbuttonAnzeigen);
    EXPECT_TRUE(z.WechselbuttonEinstellung);
    EXPECT_EQ(z.AnzeigeLaeufer, "b");
    EXPECT_EQ(z.UebernahmeModus, "STARTNR");

    // Only a value read from the file is cut; the default keeps a deep program folder whole.
    z.Programmordner = ordner.filePath(QString(90, u'p'));
    EinstellungenLesen(z);
    EXPECT_EQ(z.Datenordner, z.Programmordner + "/Data/");
}

TEST_F(EinstellungsdateiTest, WerteLaengenUndVergleiche)
{
    // 3 + 97 = 100 characters, all of which must come back.
    const QByteArray langerOrdner = "C:\\" + QByteArray(97, 'x');
    // Lower-case section and key names and the spaces around "=" are deliberate: both must be
    // tolerated. The literal is split after \xDC because the following E and B are hex digits and
    // would otherwise join the escape.
    schreibeRoh("[data]\r\ndatadir=" + langerOrdner
                + "\r\n[TIME]\r\nDEVICE=12\r\nDEVICE_R = Alge TdC 8000/8001\r\nINTERFACE_R=COM1\r\n"
                  "DEVICE_B=Alge Timy\r\nINTERFACE_B=TimyUSB\r\n"
                  "[ONLINE]\r\nWECHSELBUTTON=\r\nANZEIGELAEUFER=r\r\n\xDC"
                  "EBERNAHME=AUTOMATISCH\r\n");
    EinstellungenLesen(z);
    EXPECT_EQ(z.Datenordner, QString::fromLatin1(langerOrdner));
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 1); // "12" reads as its first character
    EXPECT_EQ(z.GeraetRot, "Alge TdC 8000/8001");
    EXPECT_EQ(z.SchnittstelleRot, "COM1");
    EXPECT_EQ(z.GeraetBlau, ""); // one device: the blue keys are not read
    EXPECT_EQ(z.SchnittstelleBlau, "");
    EXPECT_TRUE(z.WechselbuttonAnzeigen); // anything but "0" shows the buttons
    EXPECT_EQ(z.AnzeigeLaeufer, "r");
    EXPECT_EQ(z.UebernahmeModus, "AUTOMATISCH");

    schreibeRoh("[TIME]\r\nDEVICE=\r\nDEVICE_B=123456789012345678901234567890123\r\n[ONLINE]\r\nwechselbutton=0\r\n"
                "\xFC"
                "ebernahme=STARTNR\r\n");
    EinstellungenLesen(z);
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 2); // present but empty: two devices
    // The file holds 33 digits; a device name keeps the first 29.
    EXPECT_EQ(z.GeraetBlau, "12345678901234567890123456789");
    EXPECT_FALSE(z.WechselbuttonAnzeigen);
    EXPECT_FALSE(z.WechselbuttonEinstellung);
    EXPECT_EQ(z.UebernahmeModus, "STARTNR"); // the umlaut of the key matches without regard to case
}

// A deep data folder stands whole in the file, is read back whole, and new competition files go
// into it, not into a folder named by its first characters.
TEST_F(EinstellungsdateiTest, LangerDatenordnerGanzGelesen)
{
    QString tief = ordner.path();
    // Each level adds 25 characters while i has one digit, so a 20-character temporary path stops
    // after eight levels at 220. The number keeps the level names distinct.
    for (int i = 0; tief.size() < 220; ++i)
        tief += QStringLiteral("/Bewerbe der Saison %1 – Ä").arg(i);
    ASSERT_TRUE(QDir().mkpath(tief));
    namespace S = Einstellungsschluessel;
    ASSERT_TRUE(IniDatei(Einstellungsdateipfad(z)).schreiben(S::Data, S::Datadir, tief + u'/'));
    EinstellungenLesen(z);
    EXPECT_EQ(z.Datenordner, tief + u'/');
    // Only the folder is compared, which leaves the choice of the file name to NeuerDateipfad.
    EXPECT_EQ(QFileInfo(NeuerDateipfad(z.Datenordner, QStringLiteral("Cup"))).absolutePath(), tief);
}

TEST_F(EinstellungsdateiTest, PortnamenGanzGelesen)
{
    // Stable Linux names are far longer than the device names beside them.
    const QByteArray rot = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // 58 characters, and the red name has 62: both well beyond the 29 at which a device name is
    // cut.
    const QByteArray blau = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4.1:1.0-port0";
    schreibeRoh("[TIME]\r\nDEVICE=2\r\nDEVICE_R=Alge TdC 8000/8001\r\nINTERFACE_R=" + rot
                + "\r\nDEVICE_B=Alge Timy\r\nINTERFACE_B=" + blau + "\r\n");
    EinstellungenLesen(z);
    EXPECT_EQ(z.SchnittstelleRot, QString::fromLatin1(rot));
    EXPECT_EQ(z.SchnittstelleBlau, QString::fromLatin1(blau));
    EXPECT_EQ(z.GeraetBlau, "Alge Timy");
}

TEST_F(EinstellungsdateiTest, JederUebernahmewertAusserAutomatischIstStartnr)
{
    // Blanks around the value are ignored but its case counts, unlike that of the key:
    // "automatisch" gives STARTNR.
    const struct {
        QByteArray datei;
        const char* modus;
    } faelle[] = {
        {"AUTOMATISCH", "AUTOMATISCH"},
        {" AUTOMATISCH ", "AUTOMATISCH"},
        {"STARTNR", "STARTNR"},
        {"startnr", "STARTNR"},
        {"automatisch", "STARTNR"},
        {"", "STARTNR"},
        {"FOO", "STARTNR"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei.constData());
        schreibeRoh("[ONLINE]\r\n\xDC"
                    "EBERNAHME="
                    + f.datei + "\r\n");
        EinstellungenLesen(z);
        EXPECT_EQ(z.UebernahmeModus, QString::fromLatin1(f.modus));
    }
}

TEST_F(EinstellungsdateiTest, SchreibenUndWiederLesenJedesSchluessels)
{
    namespace S = Einstellungsschluessel;
    IniDatei ini(Einstellungsdateipfad(z));
    // Device must be "2" here, otherwise the blue keys would be written but not read back.
    const struct {
        QString sektion, schluessel, wert;
    } werte[] = {
        {S::Data, S::Datadir, "/daten/Bewerbe/Ä"}, {S::Time, S::Device, "2"},
        {S::Time, S::DeviceR, "Microgate REI2"},   {S::Time, S::InterfaceR, "/dev/ttyUSB0"},
        {S::Time, S::DeviceB, "Alge Timy"},        {S::Time, S::InterfaceB, "TimyUSB"},
        {S::Online, S::Wechselbutton, "0"},        {S::Online, S::Anzeigelaeufer, "o"},
        {S::Online, S::Uebernahme, "AUTOMATISCH"},
    };
    for (const auto& w : werte)
        ASSERT_TRUE(ini.schreiben(w.sektion, w.schluessel, w.wert));
    // Rewriting a key replaces its line and keeps the rest.
    ASSERT_TRUE(ini.schreiben("time", "device_b", "Alge TdC 8000/8001"));
    EinstellungenLesen(z);
    EXPECT_EQ(z.Datenordner, "/daten/Bewerbe/Ä");
    EXPECT_EQ(z.GeraetRot, "Microgate REI2");
    EXPECT_EQ(z.SchnittstelleRot, "/dev/ttyUSB0");
    EXPECT_EQ(z.GeraetBlau, "Alge TdC 8000/8001");
    EXPECT_EQ(z.SchnittstelleBlau, "TimyUSB");
    EXPECT_FALSE(z.WechselbuttonEinstellung);
    EXPECT_EQ(z.AnzeigeLaeufer, "o");
    EXPECT_EQ(z.UebernahmeModus, "AUTOMATISCH");

    QFile d(Einstellungsdateipfad(z));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QByteArray roh = d.readAll();
    EXPECT_TRUE(roh.contains("\r\n[ONLINE]\r\n"));
    EXPECT_TRUE(roh.contains("\xDC"
                             "EBERNAHME=AUTOMATISCH\r\n")); // one byte for the Ü
    EXPECT_TRUE(roh.contains("DATADIR=/daten/Bewerbe/\xC4\r\n"));
    // The count is case-sensitive: after the rewrite as "device_b" there is still exactly one key
    // spelled DEVICE_B.
    EXPECT_EQ(roh.count("DEVICE_B"), 1);
}

TEST_F(EinstellungsdateiTest, ZeilenumbruchImWertMachtKeineNeueZeile)
{
    // A pasted folder with line breaks must not add a section or a key, new or rewritten.
    namespace S = Einstellungsschluessel;
    IniDatei ini(Einstellungsdateipfad(z));
    ASSERT_TRUE(ini.schreiben(S::Time, S::Device, "2"));
    // The first write of Datadir takes the path for a new key, the next one the path for an
    // existing key.
    ASSERT_TRUE(ini.schreiben(S::Data, S::Datadir, "/daten\r\n[TIME]\nDEVICE=1\r"));
    ASSERT_TRUE(ini.schreiben(S::Data, S::Datadir, "/daten/neu\n[ONLINE]\rWECHSELBUTTON=0\n"));
    EinstellungenLesen(z);
    // Line breaks are dropped without a substitute, and the second "=" stays part of the value.
    EXPECT_EQ(z.Datenordner, "/daten/neu[ONLINE]WECHSELBUTTON=0");
    EXPECT_EQ(z.AnzahlZeitmessgeraete, 2);
    // Had the pasted WECHSELBUTTON=0 become a line of its own under [ONLINE], this would be false.
    EXPECT_TRUE(z.WechselbuttonEinstellung);
    QFile d(Einstellungsdateipfad(z));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll().count("\r\n"), 4); // two sections, two keys
}

TEST_F(EinstellungsdateiTest, MisslungenesSchreibenWirdGemeldetUndLaesstDieDateiStehen)
{
    // A folder where the file should be: nothing can be written there.
    QDir(ordner.path()).mkdir("KandarelP.ini");
    IniDatei ini(Einstellungsdateipfad(z));
    EXPECT_FALSE(ini.schreiben("DATA", "DATADIR", "x"));

    // The parent folder does not exist, and schreiben is expected to report failure rather than
    // create it.
    IniDatei woanders(ordner.filePath("fehlt/KandarelP.ini"));
    EXPECT_FALSE(woanders.schreiben("DATA", "DATADIR", "x"));
}

TEST(LetzterOrdner, WirdProBenutzerGespeichert)
{
    ASSERT_TRUE(LetztenOrdnerSchreiben("/tmp/bewerbe"));
    EXPECT_EQ(LetztenOrdnerLesen(), "/tmp/bewerbe");
}
