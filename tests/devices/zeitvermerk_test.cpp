// The station's note of device times not stored, beside its settings: a spent target with its
// time and reason comes back whole on the next start, a racer whose row is in the file leaves it,
// the notice's times stay until seen, per competition file; two programs started from one folder
// keep each other's entries, and a note that cannot be read is kept aside, not written over.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/teamauslosung.h"
#include "devices/geraeteziel.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class Zeitvermerk : public ::testing::Test {
protected:
    void SetUp() override
    {
        z.Programmordner = ordner.path();
        z.BewerbVerbindung = Verbindung::oeffnen(PSDateiAnlegen(ordner.path()));
        z.Bewerbsart = QStringLiteral("PS");
        z.Moduszeiterfassung = QStringLiteral("L");
        z.UebernahmeModus = UebernahmeAutomatisch;
    }
    // A new start of the program from the same folder.
    Torvidazustand neuGestartet() const
    {
        Torvidazustand n;
        n.Programmordner = ordner.path();
        n.BewerbVerbindung = z.BewerbVerbindung;
        n.Bewerbsart = z.Bewerbsart;
        n.UebernahmeModus = UebernahmeAutomatisch;
        ZeitvermerkLesen(n);
        return n;
    }
    QString datei() const { return z.BewerbVerbindung->pfad(); }

    QTemporaryDir ordner;
    Torvidazustand z;
};

} // namespace

TEST_F(Zeitvermerk, VerbrauchtesZielUeberlebtDasProgrammBisSeineZeileDaIst)
{
    z.ZielBlau = {2, 1, 6, 0, 8, 1, 3};
    ZielVerbrauchen(z, {QStringLiteral("b"), 0, 22.0}, QStringLiteral("Die Datei ist schreibgeschützt"));
    z.TeamZielRot.ort = {0, 4, 1, 2, 1, 3, 17};
    z.TeamZielRot.id_team = 5;
    z.TeamZielRot.startnr = 13;
    z.TeamZielRot.kurs = u'r';
    z.Bewerbsart = BewerbsartTeam;
    ZielVerbrauchen(z, {QStringLiteral("r"), 13, 41.5});
    ASSERT_EQ(z.VerbrauchteZiele.size(), 2u);

    Torvidazustand n = neuGestartet();
    ASSERT_EQ(n.VerbrauchteZiele.size(), 2u);
    const VerbrauchtesZiel& ps = n.VerbrauchteZiele[0];
    EXPECT_EQ(ps.datei, datei());
    EXPECT_EQ(ps.kurs, "b");
    EXPECT_EQ(ps.ps, (Kursziel{2, 1, 6, 0, 8, 1, 3}));
    EXPECT_DOUBLE_EQ(ps.zeit, 22.0);
    EXPECT_EQ(ps.grund, "Die Datei ist schreibgeschützt");
    EXPECT_EQ(n.VerbrauchteZiele[1].team, z.TeamZielRot);
    EXPECT_EQ(n.VerbrauchteZiele[1].startnr, 13);
    // Racer 6 rides blue in run 1 of heat 3 of the list: he is passed by there.
    n.Bewerbsart = BewerbsartPS;
    n.Heatliste = {Heat(8, 1, 1, 2), Heat(8, 2, 3, 4), Heat(8, 3, 5, 6)};
    n.AnzahlRennen = 3;
    EXPECT_TRUE(Verbraucht(n, Kursziel{2, 1, 6, 0, 8, 1, 3}));

    // His row is in the file: the entry goes, from the note too.
    VerbrauchtErledigt(n, Kursziel{2, 1, 6, 0, 8, 1, 3});
    const Torvidazustand danach = neuGestartet();
    ASSERT_EQ(danach.VerbrauchteZiele.size(), 1u);
    EXPECT_EQ(danach.VerbrauchteZiele[0].team, z.TeamZielRot);
}

TEST_F(Zeitvermerk, UngeseheneZeitenJeDateiBisGesehen)
{
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("Zeit nicht zugeordnet – a")));
    EXPECT_TRUE(ZeitvermerkZeigen(z, QStringLiteral("/anderswo/B.mdb"), QStringLiteral("Zeit nicht zugeordnet – b")));
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("Zeit nicht zugeordnet – c")));
    EXPECT_EQ(ZeitvermerkUngesehen(z, datei()),
              QStringList({QStringLiteral("Zeit nicht zugeordnet – a"), QStringLiteral("Zeit nicht zugeordnet – c")}));
    EXPECT_TRUE(ZeitvermerkGesehen(z, datei()));
    EXPECT_TRUE(ZeitvermerkUngesehen(z, datei()).isEmpty());
    EXPECT_EQ(ZeitvermerkUngesehen(z, QStringLiteral("/anderswo/B.mdb")),
              QStringList{QStringLiteral("Zeit nicht zugeordnet – b")});
}

// Two programs from one folder, each with what it holds in memory: neither's change undoes the
// other's entries. A note that cannot be read is kept aside under another name.
TEST_F(Zeitvermerk, ZweiProgrammeUndEineUnlesbareNotiz)
{
    Torvidazustand zweites = neuGestartet();
    z.ZielRot = {0, 1, 1, 0, 8, 1, 1};
    ZielVerbrauchen(z, {QStringLiteral("r"), 0, 21.0});
    zweites.ZielBlau = {1, 1, 4, 0, 8, 1, 2};
    ZielVerbrauchen(zweites, {QStringLiteral("b"), 0, 22.0});
    EXPECT_EQ(neuGestartet().VerbrauchteZiele.size(), 2u);
    VerbrauchtErledigt(zweites, Kursziel{1, 1, 4, 0, 8, 1, 2});
    ASSERT_EQ(neuGestartet().VerbrauchteZiele.size(), 1u);
    EXPECT_EQ(neuGestartet().VerbrauchteZiele[0].ps.teilnehmer, 1);

    const QString pfad = ZeitvermerkPfad(z);
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ kaputt");
    }
    EXPECT_TRUE(neuGestartet().VerbrauchteZiele.empty());
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("x")));
    EXPECT_EQ(DateiInhalt(pfad + QStringLiteral(".unlesbar")), QByteArray("{ kaputt"));
    EXPECT_EQ(ZeitvermerkUngesehen(z, datei()), QStringList{QStringLiteral("x")});
}

// Start numbers given anew or taken away: the bracket of before is gone, and with it every target
// spent in it, here and in the note; a racer of the same number in the new bracket is a target like
// any other. Another file's entries stay.
TEST_F(Zeitvermerk, NeueAuslosungVergisstDieZieleDerDatei)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        z.VerbrauchteZiele.clear();
        z.BewerbVerbindung = Verbindung::oeffnen(
            team ? TeamDateiAnlegen(ordner.path(), QStringLiteral("T"))
                 : PSFeldAnlegen(ordner.path(), 8, QStringLiteral("ausfahrenbisplatz=8"), {}, QStringLiteral("P")));
        z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
        z.Durchgaenge = 1;
        z.Ausfahrenbisplatz = 8;
        z.ZielBlau = {0, 1, 8, 0, 8, 1, 1};
        z.TeamZielBlau.ort = {0, 4, 1, 1, 1, 2, 17};
        z.TeamZielBlau.kurs = u'b';
        ZielVerbrauchen(z, {QStringLiteral("b"), 0, 22.0});
        ASSERT_EQ(z.VerbrauchteZiele.size(), 1u);
        VerbrauchtesZiel anders = z.VerbrauchteZiele[0];
        anders.datei = ordner.filePath(QStringLiteral("Anders.mdb"));
        z.VerbrauchteZiele.push_back(anders);

        if (team)
            TeamStartnummernEntfernen(z);
        else
            ASSERT_FALSE(PSStartnummernVergeben(z, false));
        ASSERT_EQ(z.VerbrauchteZiele.size(), 1u);
        EXPECT_EQ(z.VerbrauchteZiele[0].datei, anders.datei);
        const Torvidazustand n = neuGestartet();
        EXPECT_TRUE(std::none_of(n.VerbrauchteZiele.begin(), n.VerbrauchteZiele.end(),
                                 [&](const VerbrauchtesZiel& v) { return v.datei == datei(); }));
    }
}
