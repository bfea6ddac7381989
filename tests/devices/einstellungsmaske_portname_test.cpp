// A stable port name, far longer than the names the port list gives, through the settings file and
// the settings screen: read whole, shown whole, saved whole; and a hand-edited transfer mode.
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/inidatei.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/maskentest.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Fragezeichen = QStringLiteral("-- ??? --");

class Portname : public Maskentest {
protected:
    QStringList ports{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    // A stable name as udev makes it: a link to the device.
    QString stabil;

    void SetUp() override
    {
        ordnerAnlegen();
        const QString ordner = QDir(programm).filePath(QStringLiteral("serial/by-id"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        stabil = ordner + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), stabil));
    }
    QString iniPfad() const { return QDir(programm).filePath(QStringLiteral("KandarelP.ini")); }
    void iniSetzen(const QString& sektion, const QString& schluessel, const QString& wert)
    {
        ASSERT_TRUE(IniDatei(iniPfad()).schreiben(sektion, schluessel, wert));
    }
    QString ini(const QString& sektion, const QString& schluessel) const
    {
        return IniDatei(iniPfad()).lesen(sektion, schluessel, QStringLiteral("<fehlt>"), 1000);
    }
    void starten()
    {
        programmStarten([this](Torvida& t) { t.geraete().portliste = [this] { return ports; }; });
        maskeOeffnen(QStringLiteral("OptionenEinstellungen"));
    }
};

} // namespace

TEST_F(Portname, WirdGanzGezeigtUndGespeichert)
{
    iniSetzen("TIME", "DEVICE", "2");
    iniSetzen("TIME", "DEVICE_R", "Alge TdC 8000/8001");
    iniSetzen("TIME", "INTERFACE_R", stabil);
    iniSetzen("TIME", "DEVICE_B", "Alge TdC 8000/8001");
    iniSetzen("TIME", "INTERFACE_B", "/dev/kein-port-hier");
    starten();
    ASSERT_GT(stabil.size(), 29);
    EXPECT_EQ(z().SchnittstelleRot, stabil);

    auto* rot = c<Auswahlbox>("Schnittstelle_rot");
    auto* blau = c<Auswahlbox>("Schnittstelle_blau");
    EXPECT_EQ(gewaehlt("Schnittstelle_rot"), stabil);
    EXPECT_EQ(rot->toolTip(), stabil);
    // Offered to both courses, once; a stored port that is not there stays unoffered.
    EXPECT_EQ(rot->eintraege(), (QStringList{Fragezeichen, "ttyS0", "ttyUSB0", stabil}));
    EXPECT_EQ(blau->eintraege(), rot->eintraege());
    EXPECT_EQ(gewaehlt("Schnittstelle_blau"), Fragezeichen);
    // The opened list is wide enough for the whole name.
    EXPECT_GE(rot->view()->minimumWidth(), rot->view()->fontMetrics().horizontalAdvance(stabil));

    // A port arriving under a name offered already is not listed twice.
    ports << stabil;
    f->aktiveMaske()->findChild<PortBeobachter*>()->pruefen();
    EXPECT_EQ(rot->eintraege().count(stabil), 1);

    waehlen("Schnittstelle_blau", "ttyUSB0");
    taste(Qt::Key_F2);
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    EXPECT_EQ(ini("TIME", "INTERFACE_R"), stabil);
    EXPECT_EQ(ini("TIME", "INTERFACE_B"), "ttyUSB0");
    EXPECT_EQ(z().SchnittstelleRot, stabil);
}

TEST_F(Portname, UebernahmeVonHandGeaendertGiltAlsStartnummer)
{
    // A hand-edited "startnr" is the start-number option on screen, and a save writes it as such.
    iniSetzen("ONLINE", "ÜEBERNAHME", "startnr");
    starten();
    EXPECT_EQ(z().UebernahmeModus, "STARTNR");
    EXPECT_FALSE(c<QRadioButton>("UebOnlineZeiten1")->isChecked());
    EXPECT_TRUE(c<QRadioButton>("UebOnlineZeiten2")->isChecked());
}
