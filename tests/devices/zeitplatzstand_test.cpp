// What the file says of the racer's run a device time was given up for, on a file of the other
// program: its pairs come from the start list, so only a time entered counts, named by the pair as
// the list captions it. (Both kinds of own file are checked through the timing screens.)
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/zeitplatzstand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "timing_ps/heatliste.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

static void PrintTo(const Zeitplatzstand& s, std::ostream* os)
{
    *os << static_cast<int>(s.art) << " \"" << s.vermerk.toStdString() << "\"";
}

TEST(Zeitplatzstand, KandarelDateiNenntDasPaarDerListe)
{
    QTemporaryDir ordner;
    Torvidazustand z;
    z.BewerbVerbindung = Verbindung::oeffnen(KandarelDateiAnlegen(QDir(ordner.path()).filePath("kdl.mdb")));
    z.Bewerbsart = BewerbsartKDL;
    Heatlistenladung l = KandarelHeatlisteLaden(*z.BewerbVerbindung);
    ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
    z.Heatliste = std::move(l.heats);
    z.AnzahlRennen = static_cast<int>(z.Heatliste.size());
    ASSERT_EQ(z.Heatliste.at(1).bezeichnung, "Startnummer 3 / 4");
    const int vier = z.Heatliste.at(1).id_teilnehmer2;
    const Zeitplatz platz{0, 0, 1, 2, 2, vier};

    EXPECT_EQ(ZeitplatzStand(z, platz), Zeitplatzstand{}) << "no row yet";
    z.BewerbVerbindung->ausfuehren(
        "insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,1,0,?)", {vier, 25.0 / 86400});
    EXPECT_EQ(ZeitplatzStand(z, platz), Zeitplatzstand{}) << "his run 1 is not the run of the time";
    z.BewerbVerbindung->ausfuehren(
        "insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) values (?,3,2,0,?)", {vier, 26.4 / 86400});
    EXPECT_EQ(ZeitplatzStand(z, platz),
              (Zeitplatzstand{Zeitplatzstand::Art::Eingetragen,
                              "inzwischen eingetragen: Startnummer 3 / 4, Lauf 2, Startnummer 4, Zeit 26,40"}));
}
