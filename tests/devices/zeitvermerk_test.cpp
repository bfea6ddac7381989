// The station's note of device times not stored, beside its settings: a spent target with its
// time and reason comes back whole on the next start, a racer whose row is in the file leaves it,
// the notice's times stay until seen, per competition file; two programs started from one folder
// keep each other's entries, and a note that cannot be read is kept aside, not written over.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/teamauslosung.h"
#include "devices/geraete.h"
#include "devices/geraeteziel.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/qtausgabe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    QString datei() const { return ZeitvermerkDatei(z); }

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

void PrintTo(const Kursziel& k, std::ostream* os)
{
    *os << "heat " << k.heat << " lauf " << k.lauf << " teilnehmer " << k.teilnehmer << " ort " << k.id_gruppe << '/'
        << k.rundederletzten << '/' << k.umplatz << '/' << k.rennen;
}

void PrintTo(const VerbrauchtesZiel& v, std::ostream* os)
{
    const TeamLaeuferort& o = v.team.ort;
    *os << '{' << v.datei.toStdString() << ' ' << v.kurs.toStdString() << " nr " << v.startnr << ", ";
    PrintTo(v.ps, os);
    *os << ", team " << o.id_gruppe << '/' << o.rundederletzten << '/' << o.umplatz << '/' << o.rennen << '/' << o.seite
        << '/' << o.position << '/' << o.id_teilnehmer << ' ' << v.team.id_team << ' ' << v.team.startnr << ' '
        << QString(v.team.kurs).toStdString() << ", " << v.zeit << ' ' << v.grund.toStdString() << ", läufer "
        << v.laeuferStartnr << ' ' << v.laeuferName.toStdString() << '}';
}

namespace {

VerbrauchtesZiel psZiel(const QString& datei, int teilnehmer, int lauf = 1)
{
    VerbrauchtesZiel v;
    v.datei = datei;
    v.kurs = QStringLiteral("r");
    v.ps = {0, lauf, teilnehmer, 0, 8, 1, 1};
    v.laeuferStartnr = teilnehmer;
    return v;
}

} // namespace

// Every field as written, run 2 as run 2, the racer the time was given up for too; the same target
// in two files, or for two racers at one place, is two entries; a note of before the racer was kept
// reads him as none.
TEST_F(Zeitvermerk, JedesFeldKommtZurueckWieGeschrieben)
{
    VerbrauchtesZiel ps{datei(),
                        QStringLiteral("b"),
                        14,
                        Kursziel{3, 2, 6, 2, 4, 1, 2},
                        {},
                        23.45,
                        QStringLiteral("Die Datei ist belegt"),
                        14,
                        QStringLiteral("Muster Max")};
    VerbrauchtesZiel team{datei(), QStringLiteral("r"),         13, {}, {}, 41.5, QStringLiteral("Trennen"),
                          13,      QStringLiteral("Huber Anna")};
    team.team = {{5, 4, 1, 2, 1, 3, 17}, 5, 13, u'r'};
    VerbrauchtesZiel andereDatei = ps;
    andereDatei.datei = ordner.filePath(QStringLiteral("Anders.mdb"));
    VerbrauchtesZiel andererLaeufer = ps;
    andererLaeufer.laeuferStartnr = 9;
    andererLaeufer.laeuferName = QStringLiteral("Anders Bert");
    const std::vector<VerbrauchtesZiel> alle{ps, team, andereDatei, andererLaeufer};
    ASSERT_TRUE(ZeitvermerkVerbraucht(z, alle));
    EXPECT_EQ(neuGestartet().VerbrauchteZiele, alle);

    ASSERT_TRUE(ZeitvermerkErledigt(z, {ps}));
    EXPECT_EQ(neuGestartet().VerbrauchteZiele, (std::vector<VerbrauchtesZiel>{team, andereDatei, andererLaeufer}));

    TextdateiAnlegen(ZeitvermerkPfad(z), QStringLiteral(R"({"verbraucht": [{"datei": "%1", "kurs": "b", "startnr": 4,
        "ps": {"heat": 1, "lauf": 2, "teilnehmer": 4, "id_gruppe": 0, "rundederletzten": 8, "umplatz": 1, "rennen": 2}}]})")
                                             .arg(datei())
                                             .toUtf8());
    const Torvidazustand alt = neuGestartet();
    ASSERT_EQ(alt.VerbrauchteZiele.size(), 1u);
    EXPECT_EQ(alt.VerbrauchteZiele[0].ps, (Kursziel{1, 2, 4, 0, 8, 1, 2}));
    EXPECT_EQ(alt.VerbrauchteZiele[0].laeuferStartnr, 0);
    EXPECT_EQ(alt.VerbrauchteZiele[0].laeuferName, "");
    ASSERT_TRUE(ZeitvermerkErledigt(z, alt.VerbrauchteZiele));
    EXPECT_TRUE(neuGestartet().VerbrauchteZiele.empty());
}

// A time given up is noted with the target it spent in one write: a crash after it keeps both, and
// before it neither.
TEST_F(Zeitvermerk, AufgegebeneZeitUndIhrZielInEinemSchreiben)
{
    const QString text = QStringLiteral("Zeit nicht gespeichert – Startnummer 3, Zeit 22,50");
    std::vector<std::pair<size_t, QStringList>> geschrieben;
    z.ZeitvermerkGeschrieben = [&] {
        const Torvidazustand n = neuGestartet();
        geschrieben.emplace_back(n.VerbrauchteZiele.size(), ZeitvermerkUngesehen(n, datei()));
    };
    ASSERT_TRUE(ZeitvermerkAufgegeben(z, {psZiel(datei(), 3)}, datei(), text));
    EXPECT_EQ(geschrieben, (std::vector<std::pair<size_t, QStringList>>{{1, {text}}}));
}

// The device road gives a time up that the file refused: the note changes once, with the racer it
// spent and the notice's line together, so that a crash at any moment keeps both or neither.
TEST_F(Zeitvermerk, GeraetestreckeNotiertDieAufgabeInEinemSchreiben)
{
    z.ZeiterfassungOnline = true;
    z.Heatliste = {Heat(8, 1, 1, 2, 1, 2)};
    z.AnzahlRennen = 1;
    z.ZielRot = {0, 1, 1, 0, 8, 1, 1};
    Geraetesteuerung g(z, [](const QString&) {});
    g.anschluss.zeitSpeichern = [](const QString&, int, double) {
        throw Datenbankfehler(Datenbankfehler::Art::Schreibgeschuetzt,
                              QStringLiteral("Die Datei ist schreibgeschützt."));
    };
    std::vector<std::pair<size_t, QStringList>> geschrieben;
    z.ZeitvermerkGeschrieben = [&] {
        const Torvidazustand n = neuGestartet();
        geschrieben.emplace_back(n.VerbrauchteZiele.size(), ZeitvermerkUngesehen(n, datei()));
    };
    g.usbZeile(true, QStringLiteral(" 0000 RT  00:00:29.00"));
    ASSERT_EQ(geschrieben.size(), 1u);
    EXPECT_EQ(geschrieben[0].first, 1u);
    ASSERT_EQ(geschrieben[0].second.size(), 1);
    EXPECT_TRUE(geschrieben[0].second[0].contains(QStringLiteral("Startnummer 1, Zeit 29,00")))
        << geschrieben[0].second[0].toStdString();
}

// The note cannot be written (its lock is a folder here): the device road says so once in the band,
// beside the times, so that the operator knows a restart would lose them.
TEST_F(Zeitvermerk, UnschreibbareNotizWirdEinmalGemeldet)
{
    z.ZeiterfassungOnline = true;
    z.Heatliste = {Heat(8, 1, 1, 2, 1, 2), Heat(8, 2, 3, 4, 3, 4)};
    z.AnzahlRennen = 2;
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QFileInfo(ZeitvermerkPfad(z)).fileName() + QStringLiteral(".lock")));
    Geraetesteuerung g(z, [](const QString&) {});
    g.anschluss.zeitSpeichern = [](const QString&, int, double) {
        throw Datenbankfehler(Datenbankfehler::Art::Schreibgeschuetzt,
                              QStringLiteral("Die Datei ist schreibgeschützt."));
    };
    for (const int heat : {0, 1}) {
        z.ZielRot = {heat, 1, 2 * heat + 1, 0, 8, 1, heat + 1};
        g.usbZeile(true, QStringLiteral(" 0000 RT  00:00:2%1.00").arg(heat));
    }
    const QStringList band = g.verworfen().zeilen();
    ASSERT_EQ(band.size(), 3) << band.join(u'\n').toStdString();
    EXPECT_TRUE(band[0].contains(QStringLiteral("Startnummer 1, Zeit 20,00"))) << band[0].toStdString();
    EXPECT_TRUE(band[1].contains(QStringLiteral("kann nicht geschrieben werden"))) << band[1].toStdString();
    EXPECT_TRUE(band[2].contains(QStringLiteral("Startnummer 3, Zeit 21,00"))) << band[2].toStdString();
}

// Four programs from one folder give times up at once: the lock lets each change read what the
// others wrote, and no entry is lost.
TEST_F(Zeitvermerk, VierProgrammeZugleichVerlierenKeinenEintrag)
{
    const QString bewerb = datei();
    std::latch los(4);
    std::atomic<int> nichtGeschrieben = 0;
    std::vector<std::thread> programme;
    for (int p = 0; p < 4; ++p)
        programme.emplace_back([&, p] {
            Torvidazustand eigenes;
            eigenes.Programmordner = ordner.path();
            los.arrive_and_wait();
            for (int i = 1; i <= 25; ++i)
                if (!ZeitvermerkVerbraucht(eigenes, {psZiel(bewerb, 25 * p + i)}))
                    ++nichtGeschrieben;
        });
    for (std::thread& t : programme)
        t.join();
    EXPECT_EQ(nichtGeschrieben, 0);
    EXPECT_EQ(neuGestartet().VerbrauchteZiele.size(), 100u);
}

// The lock file a crashed program left behind is taken over at once.
TEST_F(Zeitvermerk, LiegengebliebeneSperreHaeltNichtAuf)
{
    const QString sperrdatei = ZeitvermerkPfad(z) + QStringLiteral(".lock");
    TextdateiAnlegen(sperrdatei, {});
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("a")));
    EXPECT_EQ(ZeitvermerkUngesehen(z, datei()), QStringList{QStringLiteral("a")});
}

// A note that cannot be read is set aside under a name of its own, never over one set aside before,
// and told once: at the start, by the name it got; a change that meets one begins the note anew
// with everything this program holds, every file's entries.
TEST_F(Zeitvermerk, UnlesbareNotizBeiseiteGelegtUndGemeldet)
{
    const QString pfad = ZeitvermerkPfad(z);
    QByteArray zuGross = "{}";
    zuGross.append(ZeitvermerkHoechstgroesse - 1, ' ');
    const std::vector<std::pair<const char*, QByteArray>> faelle{
        {"kein JSON", "{ kaputt"}, {"kein Objekt", "[]"}, {"leer", ""}, {"zu groß", zuGross}};
    z.VerbrauchteZiele = {psZiel(datei(), 1), psZiel(ordner.filePath(QStringLiteral("Anders.mdb")), 2)};
    int nr = 0;
    const auto naechster = [&] {
        ++nr;
        return pfad + QStringLiteral(".unlesbar") + (nr > 1 ? QString::number(nr) : QString());
    };
    for (const auto& [fall, inhalt] : faelle) {
        SCOPED_TRACE(fall);
        TextdateiAnlegen(pfad, inhalt);
        Torvidazustand n;
        n.Programmordner = ordner.path();
        EXPECT_EQ(ZeitvermerkLesen(n), naechster());
        EXPECT_EQ(ZeitvermerkLesen(n), QString());

        TextdateiAnlegen(pfad, inhalt);
        const Vermerkt v = ZeitvermerkZeigen(z, datei(), QStringLiteral("x"));
        EXPECT_TRUE(v.geschrieben);
        EXPECT_EQ(v.beiseite, naechster());
        EXPECT_EQ(DateiInhalt(v.beiseite), inhalt);
        EXPECT_EQ(neuGestartet().VerbrauchteZiele, z.VerbrauchteZiele);
        EXPECT_EQ(ZeitvermerkUngesehen(z, datei()), QStringList{QStringLiteral("x")});
    }
    EXPECT_EQ(DateiInhalt(pfad + QStringLiteral(".unlesbar")), "{ kaputt");
    EXPECT_TRUE(ZeitvermerkBeiseiteText(z, pfad + QStringLiteral(".unlesbar"))
                    .contains(QStringLiteral("als „%1.unlesbar“ beiseitegelegt").arg(pfad)));
}

// A change that would make the note too large to be read again is not written: the note stays as it
// was, and readable.
TEST_F(Zeitvermerk, NotizWaechstNichtUeberIhreGrenze)
{
    ASSERT_TRUE(ZeitvermerkVerbraucht(z, {psZiel(datei(), 1)}));
    std::vector<VerbrauchtesZiel> viele;
    for (int i = 2; static_cast<qint64>(viele.size()) * 4000 <= ZeitvermerkHoechstgroesse; ++i) {
        viele.push_back(psZiel(datei(), i));
        viele.back().grund = QString(4000, u'x');
    }
    EXPECT_FALSE(ZeitvermerkVerbraucht(z, viele));
    Torvidazustand n;
    n.Programmordner = ordner.path();
    EXPECT_EQ(ZeitvermerkLesen(n), QString());
    EXPECT_EQ(n.VerbrauchteZiele, std::vector<VerbrauchtesZiel>{psZiel(datei(), 1)});
}

// A note that is a link to a FIFO (or a device) is not read: the start goes on, and the link is set
// aside.
TEST_F(Zeitvermerk, NotizOhneDateiHaeltDenStartNichtAuf)
{
    const QString fifo = ordner.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pfad = ZeitvermerkPfad(z);
    ASSERT_TRUE(QFile::link(fifo, pfad));
    auto lesen = std::async(std::launch::async, [&] {
        Torvidazustand n;
        n.Programmordner = ordner.path();
        return ZeitvermerkLesen(n);
    });
    if (lesen.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading the note waits on the FIFO";
        // Writers that come and go let each read end, so that the test fails instead of hanging.
        do
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        while (lesen.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    }
    EXPECT_EQ(lesen.get(), pfad + QStringLiteral(".unlesbar"));
    EXPECT_TRUE(QFileInfo(pfad + QStringLiteral(".unlesbar")).isSymLink());
}

// The same file reached through a link to its folder (a stick under another mount name) is the same
// file to the note; a note of before, that named it through the link, is read under its canonical
// path, its entries end and its times are seen there.
TEST_F(Zeitvermerk, DateiUeberEinenVerweisIstDieselbe)
{
    const QString echt = ordner.filePath(QStringLiteral("echt"));
    ASSERT_TRUE(QDir().mkpath(echt));
    const QString name = QFileInfo(PSDateiAnlegen(echt)).fileName();
    const QString verweis = ordner.filePath(QStringLiteral("verweis"));
    ASSERT_TRUE(QFile::link(echt, verweis));
    Torvidazustand ueberVerweis = neuGestartet();
    ueberVerweis.BewerbVerbindung = Verbindung::oeffnen(QDir(verweis).filePath(name));
    z.BewerbVerbindung = Verbindung::oeffnen(QDir(echt).filePath(name));
    ASSERT_EQ(ZeitvermerkDatei(ueberVerweis), ZeitvermerkDatei(z));

    const QString alt = QDir(verweis).filePath(name);
    TextdateiAnlegen(ZeitvermerkPfad(z), QStringLiteral(R"({"verbraucht": [{"datei": "%1", "kurs": "r",
        "ps": {"heat": 0, "lauf": 1, "teilnehmer": 1, "rundederletzten": 8, "umplatz": 1, "rennen": 1}}],
        "ungesehen": [{"datei": "%1", "text": "a"}]})")
                                             .arg(alt)
                                             .toUtf8());
    const Torvidazustand n = neuGestartet();
    ASSERT_EQ(n.VerbrauchteZiele.size(), 1u);
    EXPECT_EQ(n.VerbrauchteZiele[0].datei, ZeitvermerkDatei(z));
    EXPECT_EQ(ZeitvermerkUngesehen(z, ZeitvermerkDatei(z)), QStringList{QStringLiteral("a")});
    EXPECT_EQ(ZeitvermerkUngesehen(z, alt), QStringList{QStringLiteral("a")});
    ASSERT_TRUE(ZeitvermerkErledigt(z, n.VerbrauchteZiele));
    ASSERT_TRUE(ZeitvermerkGesehen(z, alt));
    EXPECT_TRUE(neuGestartet().VerbrauchteZiele.empty());
    EXPECT_TRUE(ZeitvermerkUngesehen(z, ZeitvermerkDatei(z)).isEmpty());
}
