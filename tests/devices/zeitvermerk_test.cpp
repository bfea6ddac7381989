// The station's note of device times not stored, beside its settings: a line given up or held comes
// back whole on the next start with the place it took, the notice's times stay until seen, per
// competition file (the file itself, under any name: a rename, a hard link, a second mount name, the
// program's own compaction, a stick's files numbered anew; never a copy or another file saved under
// its name); two programs started from one folder keep each other's entries, and a note that cannot
// be read is kept aside, not written over.
#include "app/bewerbsdatei.h"
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "bracket/psauslosung.h"
#include "bracket/teamauslosung.h"
#include "devices/geraete.h"
#include "devices/geraeteziel.h"
#include "devices/uebergangene.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/heatreihe.h"
#include "tests/hilfe/mountnamensraum.h"
#include "tests/hilfe/notizstick.h"
#include "tests/hilfe/qtausgabe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

void PrintTo(const Platzvermerk& v, std::ostream* os)
{
    const Laufplatz& p = v.platz;
    *os << '{' << v.datei.pfad.toStdString() << ' ' << v.datei.knoten << ' ' << p.id_gruppe << '/' << p.rundederletzten
        << '/' << p.umplatz << '/' << p.rennen << " Lauf " << p.lauf << " Paar " << p.position << ' '
        << QString(p.kurs).toStdString() << ", nr " << v.startnr << ", " << v.zeit << ' ' << v.grund.toStdString()
        << (v.gehalten ? " gehalten" : "") << ", läufer " << v.id << ' ' << v.laeuferStartnr << ' '
        << v.laeuferName.toStdString() << ' ' << v.id_team << '}';
}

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
    Dateikennung datei() const { return ZeitvermerkDatei(z); }
    // The notice's times of a file, as a new start shows them.
    QStringList ungesehen(const Dateikennung& d) const
    {
        QStringList l;
        for (const UngeseheneZeit& u : ZeitvermerkUngeseheneZeiten(z, d))
            l << u.text;
        return l;
    }

    // The cases of DieselbeDateiUnterJedemNamen; `mounten`: a second mount may be made (a mount
    // namespace of the test's own).
    void dieselbeDateiUnterJedemNamen(bool mounten);

    QTemporaryDir ordner;
    Torvidazustand z;
};

// A line given up for racer `id` in run `lauf` of heat 8/1/1, on red.
Platzvermerk psVermerk(const Dateikennung& datei, int id, int lauf = 1)
{
    Platzvermerk v;
    v.datei = datei;
    v.platz = {0, 8, 1, 1, lauf, 0, u'r'};
    v.zeit = 20 + id;
    v.id = id;
    v.laeuferStartnr = id;
    return v;
}

Dateikennung anderswo(const QString& pfad)
{
    Dateikennung k;
    k.pfad = pfad;
    return k;
}

} // namespace

// Every field as written, a held line as held, a team place with its pair; the same place in two
// files, or the same place twice, is one entry each; a note of an earlier version, by the racer
// passed by, is read as the place he rode; a done entry leaves the note.
TEST_F(Zeitvermerk, JedesFeldKommtZurueckWieGeschrieben)
{
    Platzvermerk ps = psVermerk(datei(), 6, 2);
    ps.platz = {3, 4, 1, 2, 2, 0, u'b'};
    ps.startnr = 14;
    ps.zeit = 23.45;
    ps.grund = QStringLiteral("Die Datei ist belegt");
    ps.laeuferName = QStringLiteral("Muster Max");
    Platzvermerk team = ps;
    team.platz = {5, 4, 1, 2, 1, 3, u'r'};
    team.id_team = 7;
    team.datei.knotenWechselt = true;
    team.datei.einhaengung = QStringLiteral("boot/u42");
    Platzvermerk gehalten = ps;
    gehalten.platz = {3, 2, 1, 1, 1, 0, u'r'};
    gehalten.grund.clear();
    gehalten.gehalten = true;
    gehalten.id = 0;
    gehalten.laeuferStartnr = 0;
    gehalten.laeuferName.clear();
    Platzvermerk andereDatei = ps;
    andereDatei.datei = anderswo(ordner.filePath(QStringLiteral("Anders.mdb")));
    const std::vector<Platzvermerk> alle{ps, team, gehalten, andereDatei};
    ASSERT_TRUE(ZeitvermerkAufgegeben(z, {ps, team, gehalten, andereDatei, ps}, datei(), {}));
    EXPECT_EQ(neuGestartet().Platzvermerke, alle);

    ASSERT_TRUE(ZeitvermerkErledigt(z, {ps}));
    EXPECT_EQ(neuGestartet().Platzvermerke, (std::vector<Platzvermerk>{team, gehalten, andereDatei}));
    Platzvermerk gebunden = gehalten;
    gebunden.gehalten = false;
    gebunden.id = 9;
    ASSERT_TRUE(ZeitvermerkErsetzen(z, gehalten, gebunden));
    EXPECT_EQ(neuGestartet().Platzvermerke, (std::vector<Platzvermerk>{team, andereDatei, gebunden}));

    TextdateiAnlegen(ZeitvermerkPfad(z), QStringLiteral(R"({"verbraucht": [{"datei": "%1", "kurs": "b", "startnr": 4,
        "ps": {"heat": 1, "lauf": 2, "teilnehmer": 4, "id_gruppe": 0, "rundederletzten": 8, "umplatz": 1, "rennen": 2}},
        {"datei": "%1", "kurs": "r", "zeit": 41.5, "team": {"id_gruppe": 5, "rundederletzten": 4, "umplatz": 1,
        "rennen": 2, "seite": 1, "position": 3, "id_teilnehmer": 17, "id_team": 5, "startnr": 13, "kurs": "r"}}]})")
                                             .arg(datei().pfad)
                                             .toUtf8());
    const Torvidazustand alt = neuGestartet();
    ASSERT_EQ(alt.Platzvermerke.size(), 2u);
    EXPECT_EQ(alt.Platzvermerke[0].platz, (Laufplatz{0, 8, 1, 2, 2, 0, u'b'}));
    EXPECT_EQ(alt.Platzvermerke[0].id, 4);
    EXPECT_TRUE(DieselbeDatei(alt.Platzvermerke[0].datei, datei())) << "an old entry by its path";
    EXPECT_EQ(alt.Platzvermerke[1].platz, (Laufplatz{5, 4, 1, 2, 1, 3, u'r'}));
    EXPECT_EQ(alt.Platzvermerke[1].id, 17);
    EXPECT_EQ(alt.Platzvermerke[1].laeuferStartnr, 13);
    ASSERT_TRUE(ZeitvermerkErledigt(z, alt.Platzvermerke));
    EXPECT_TRUE(neuGestartet().Platzvermerke.empty());
}

TEST_F(Zeitvermerk, UngeseheneZeitenJeDateiBisGesehen)
{
    const Dateikennung b = anderswo(QStringLiteral("/anderswo/B.mdb"));
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("Zeit nicht zugeordnet – a")));
    EXPECT_TRUE(ZeitvermerkZeigen(z, b, QStringLiteral("Zeit nicht zugeordnet – b")));
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("Zeit nicht zugeordnet – c")));
    EXPECT_EQ(ungesehen(datei()),
              QStringList({QStringLiteral("Zeit nicht zugeordnet – a"), QStringLiteral("Zeit nicht zugeordnet – c")}));
    EXPECT_TRUE(ZeitvermerkGesehen(z, datei()));
    EXPECT_TRUE(ungesehen(datei()).isEmpty());
    EXPECT_EQ(ungesehen(b), QStringList{QStringLiteral("Zeit nicht zugeordnet – b")});
}

// Two programs from one folder, each with what it holds in memory: neither's change undoes the
// other's entries. A note that cannot be read is kept aside under another name.
TEST_F(Zeitvermerk, ZweiProgrammeUndEineUnlesbareNotiz)
{
    Torvidazustand zweites = neuGestartet();
    ASSERT_TRUE(ZeitvermerkAufgegeben(z, {psVermerk(datei(), 1)}, datei(), {}));
    ASSERT_TRUE(ZeitvermerkAufgegeben(zweites, {psVermerk(datei(), 4)}, datei(), {}));
    EXPECT_EQ(neuGestartet().Platzvermerke.size(), 2u);
    ASSERT_TRUE(ZeitvermerkErledigt(zweites, {psVermerk(datei(), 4)}));
    ASSERT_EQ(neuGestartet().Platzvermerke.size(), 1u);
    EXPECT_EQ(neuGestartet().Platzvermerke[0].id, 1);

    const QString pfad = ZeitvermerkPfad(z);
    TextdateiAnlegen(pfad, "{ kaputt");
    EXPECT_TRUE(neuGestartet().Platzvermerke.empty());
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("x")));
    EXPECT_EQ(DateiInhalt(pfad + QStringLiteral(".unlesbar")), QByteArray("{ kaputt"));
    EXPECT_EQ(ungesehen(datei()), QStringList{QStringLiteral("x")});
}

// Start numbers given anew or taken away: the bracket of before is gone, and with it every line held
// against its places, here and in the note. Another file's entries stay.
TEST_F(Zeitvermerk, NeueAuslosungVergisstDieVermerkeDerDatei)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "Team" : "PS");
        z.Platzvermerke.clear();
        z.BewerbVerbindung = Verbindung::oeffnen(
            team ? TeamDateiAnlegen(ordner.path(), QStringLiteral("T"))
                 : PSFeldAnlegen(ordner.path(), 8, QStringLiteral("ausfahrenbisplatz=8"), {}, QStringLiteral("P")));
        z.Bewerbsart = team ? BewerbsartTeam : BewerbsartPS;
        z.Durchgaenge = 1;
        z.Ausfahrenbisplatz = 8;
        z.BaumVerworfen = VermerkeDerDateiVergessen; // as the main window does
        const Platzvermerk eigen = psVermerk(datei(), 8);
        const Platzvermerk anders = psVermerk(anderswo(ordner.filePath(QStringLiteral("Anders.mdb"))), 8);
        ASSERT_TRUE(ZeitvermerkAufgegeben(z, {eigen, anders}, datei(), {}));
        VermerkeAufnehmen(z, {eigen, anders});

        if (team)
            TeamStartnummernEntfernen(z);
        else
            ASSERT_FALSE(PSStartnummernVergeben(z, false));
        EXPECT_EQ(z.Platzvermerke, std::vector<Platzvermerk>{anders});
        EXPECT_EQ(neuGestartet().Platzvermerke, std::vector<Platzvermerk>{anders});
        ASSERT_TRUE(ZeitvermerkErledigt(z, {anders}));
    }
}

// A line given up is noted with its place in one write with its text in the notice: a crash after it
// keeps both, and before it neither.
TEST_F(Zeitvermerk, AufgegebeneZeitUndIhrPlatzInEinemSchreiben)
{
    const QString text = QStringLiteral("Zeit nicht gespeichert – Startnummer 3, Zeit 22,50");
    std::vector<std::pair<size_t, QStringList>> geschrieben;
    z.ZeitvermerkGeschrieben = [&] {
        const Torvidazustand n = neuGestartet();
        geschrieben.emplace_back(n.Platzvermerke.size(), ungesehen(datei()));
    };
    ASSERT_TRUE(ZeitvermerkAufgegeben(z, {psVermerk(datei(), 3)}, datei(), text));
    EXPECT_EQ(geschrieben, (std::vector<std::pair<size_t, QStringList>>{{1, {text}}}));
}

// The device road gives a time up that the file refused: the note changes once, with the place it
// took and its racer and the notice's line together, so that a crash at any moment keeps both or
// neither.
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
        geschrieben.emplace_back(n.Platzvermerke.size(), ungesehen(datei()));
    };
    g.usbZeile(true, QStringLiteral(" 0000 RT  00:00:29.00"));
    ASSERT_EQ(geschrieben.size(), 1u);
    EXPECT_EQ(geschrieben[0].first, 1u);
    ASSERT_EQ(geschrieben[0].second.size(), 1);
    EXPECT_TRUE(geschrieben[0].second[0].contains(QStringLiteral("Startnummer 1, Zeit 29,00")))
        << geschrieben[0].second[0].toStdString();
    ASSERT_EQ(z.Platzvermerke.size(), 1u);
    EXPECT_EQ(z.Platzvermerke[0].platz, (Laufplatz{0, 8, 1, 1, 1, 0, u'r'}));
    EXPECT_EQ(z.Platzvermerke[0].id, 1);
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
    const Dateikennung bewerb = datei();
    std::latch los(4);
    std::atomic<int> nichtGeschrieben = 0;
    std::vector<std::thread> programme;
    for (int p = 0; p < 4; ++p)
        programme.emplace_back([&, p] {
            Torvidazustand eigenes;
            eigenes.Programmordner = ordner.path();
            los.arrive_and_wait();
            for (int i = 1; i <= 25; ++i)
                if (!ZeitvermerkAufgegeben(eigenes, {psVermerk(bewerb, 25 * p + i)}, bewerb, {}))
                    ++nichtGeschrieben;
        });
    for (std::thread& t : programme)
        t.join();
    EXPECT_EQ(nichtGeschrieben, 0);
    EXPECT_EQ(neuGestartet().Platzvermerke.size(), 100u);
}

// The lock file a crashed program left behind is taken over at once.
TEST_F(Zeitvermerk, LiegengebliebeneSperreHaeltNichtAuf)
{
    const QString sperrdatei = ZeitvermerkPfad(z) + QStringLiteral(".lock");
    TextdateiAnlegen(sperrdatei, {});
    EXPECT_TRUE(ZeitvermerkZeigen(z, datei(), QStringLiteral("a")));
    EXPECT_EQ(ungesehen(datei()), QStringList{QStringLiteral("a")});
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
        {"kein JSON", "{ kaputt"},
        {"kein Objekt", "[]"},
        {"leer", ""},
        {"zu groß", zuGross},
        {"Plätze keine Liste", R"({"plaetze": {"zeit": 30}})"},
        {"Plätze keine Einträge", R"({"plaetze": [7, "x"]})"},
        {"Ungesehene keine Liste", R"({"ungesehen": "Zeit 30,00"})"}};
    z.Platzvermerke = {psVermerk(datei(), 1), psVermerk(anderswo(ordner.filePath(QStringLiteral("Anders.mdb"))), 2)};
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
        EXPECT_EQ(neuGestartet().Platzvermerke, z.Platzvermerke);
        EXPECT_EQ(ungesehen(datei()), QStringList{QStringLiteral("x")});
    }
    EXPECT_EQ(DateiInhalt(pfad + QStringLiteral(".unlesbar")), "{ kaputt");
    EXPECT_TRUE(ZeitvermerkBeiseiteText(z, pfad + QStringLiteral(".unlesbar"))
                    .contains(QStringLiteral("als „%1.unlesbar“ beiseitegelegt").arg(pfad)));
}

// A change that would make the note too large to be read again is not written: the note stays as it
// was, and readable.
TEST_F(Zeitvermerk, NotizWaechstNichtUeberIhreGrenze)
{
    ASSERT_TRUE(ZeitvermerkAufgegeben(z, {psVermerk(datei(), 1)}, datei(), {}));
    std::vector<Platzvermerk> viele;
    for (int i = 2; static_cast<qint64>(viele.size()) * 4000 <= ZeitvermerkHoechstgroesse; ++i) {
        viele.push_back(psVermerk(datei(), i));
        viele.back().grund = QString(4000, u'x');
    }
    EXPECT_FALSE(ZeitvermerkAufgegeben(z, viele, datei(), {}));
    Torvidazustand n;
    n.Programmordner = ordner.path();
    EXPECT_EQ(ZeitvermerkLesen(n), QString());
    EXPECT_EQ(n.Platzvermerke, std::vector<Platzvermerk>{psVermerk(datei(), 1)});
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

namespace {

// How the file is reached next.
enum class Weg { Gleich, Verweis, Umbenannt, HarterLink, ZweiterMount, Kopie, AndereDateiGleichenNamens, Kompaktiert };

const char* name(Weg w)
{
    switch (w) {
    case Weg::Gleich: return "derselbe Pfad";
    case Weg::Verweis: return "Verweis auf den Ordner";
    case Weg::Umbenannt: return "umbenannt";
    case Weg::HarterLink: return "harter Link";
    case Weg::ZweiterMount: return "zweiter Mount des Ordners";
    case Weg::Kopie: return "Kopie";
    case Weg::AndereDateiGleichenNamens: return "andere Datei gleichen Namens";
    case Weg::Kompaktiert: return "kompaktiert";
    }
    return "";
}

// Runs `pruefen` on a thread of its own in a mount namespace of its own: what it mounts there never
// reaches the machine's namespace and goes with the thread, even when the test dies. `pruefen` is told
// whether it may mount: not where the machine gives the test no namespace (not root, a container).
void imEigenenMountNamensraum(const std::function<void(bool)>& pruefen)
{
    std::thread([&] {
        const bool eigen = EigenerMountNamensraum();
        try {
            pruefen(eigen);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what();
        }
    }).join();
}

} // namespace

// The file itself under any name: a line given up and its notice line follow it through a link to its
// folder, a rename while the program was closed, a hard link, a second mount of its folder and the
// program's own compaction; a copy, or another file saved under its name, inherits nothing, and the
// notice names the other file's line as such. On a stick whose file system numbers the files anew at
// each mount, the file at its path with its birth time is the same file whatever its inode number
// now; there a rename or another mount path loses the entries, and without a birth time the path
// alone is not enough.
void Zeitvermerk::dieselbeDateiUnterJedemNamen(bool mounten)
{
    enum Stick { Nein, Ja, OhneGeburt };
    const struct {
        Weg weg;
        Stick stick;
        bool erbt; // the file itself: its entries and notice lines go with it
    } faelle[] = {{Weg::Verweis, Nein, true},      {Weg::Umbenannt, Nein, true},
                  {Weg::HarterLink, Nein, true},   {Weg::ZweiterMount, Nein, true},
                  {Weg::Kopie, Nein, false},       {Weg::AndereDateiGleichenNamens, Nein, false},
                  {Weg::Kompaktiert, Nein, true},  {Weg::Gleich, Ja, true},
                  {Weg::Verweis, Ja, true},        {Weg::Kompaktiert, Ja, true},
                  {Weg::Umbenannt, Ja, false},     {Weg::ZweiterMount, Ja, false},
                  {Weg::Kopie, Ja, false},         {Weg::AndereDateiGleichenNamens, Ja, false},
                  {Weg::Gleich, OhneGeburt, false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(name(fall.weg))
                     + (fall.stick == Ja ? ", Stick"
                        : fall.stick     ? ", Stick ohne Geburt"
                                         : ""));
        QTemporaryDir wurzel;
        const QString echt = QDir(wurzel.path()).filePath(QStringLiteral("echt"));
        ASSERT_TRUE(QDir().mkpath(echt));
        const QString pfad = PSDateiAnlegen(echt);
        z.BewerbVerbindung = Verbindung::oeffnen(pfad);
        const Dateikennung vorher = datei();
        ASSERT_TRUE(ZeitvermerkAufgegeben(z, {psVermerk(vorher, 5)}, vorher, QStringLiteral("Zeit 25,00")));
        z.BewerbVerbindung.reset();

        QString danach = pfad;
        QString mount;
        switch (fall.weg) {
        case Weg::Gleich: break;
        case Weg::Verweis:
            ASSERT_TRUE(QFile::link(echt, QDir(wurzel.path()).filePath(QStringLiteral("verweis"))));
            danach = QDir(wurzel.path()).filePath(QStringLiteral("verweis/")) + QFileInfo(pfad).fileName();
            break;
        case Weg::Umbenannt:
            danach = pfad + QStringLiteral(".neu.mdb");
            ASSERT_TRUE(QFile::rename(pfad, danach));
            break;
        case Weg::HarterLink:
            danach = QDir(echt).filePath(QStringLiteral("link.mdb"));
            ASSERT_EQ(::link(QFile::encodeName(pfad).constData(), QFile::encodeName(danach).constData()), 0);
            break;
        case Weg::ZweiterMount:
            mount = QDir(wurzel.path()).filePath(QStringLiteral("mount"));
            ASSERT_TRUE(QDir().mkpath(mount));
            if (!mounten) {
                std::printf("[ übersprungen ] zweiter Mount: kein eigener Mount-Namensraum auf dieser Maschine\n");
                continue;
            }
            if (::mount(QFile::encodeName(echt).constData(), QFile::encodeName(mount).constData(), nullptr, MS_BIND,
                        nullptr)
                != 0) {
                std::printf("[ übersprungen ] kein zweiter Mount auf dieser Maschine\n");
                continue;
            }
            EXPECT_TRUE(Eingehaengt("/proc/thread-self/mountinfo", mount));
            EXPECT_FALSE(Eingehaengt("/proc/self/mountinfo", mount)) << "mounted in the program's own namespace";
            danach = QDir(mount).filePath(QFileInfo(pfad).fileName());
            break;
        case Weg::Kopie:
            danach = pfad + QStringLiteral(".kopie.mdb");
            ASSERT_TRUE(QFile::copy(pfad, danach));
            break;
        case Weg::AndereDateiGleichenNamens: {
            // Made once the clock has moved on from the file's birth: another file's birth time.
            const QString neu = pfad + QStringLiteral(".x");
            do {
                QFile::remove(neu);
                ASSERT_TRUE(QFile::copy(pfad, neu));
            } while (DateikennungLesen(neu).geburt == vorher.geburt && vorher.geburt != 0);
            ASSERT_TRUE(QFile::remove(pfad));
            ASSERT_TRUE(QFile::rename(neu, pfad));
            break;
        }
        case Weg::Kompaktiert: ASSERT_TRUE(Kompaktieren(pfad, ordner.filePath(QStringLiteral("hilfe.mdb")))); break;
        }
        if (fall.stick != Nein)
            NotizAufDemStick(ZeitvermerkPfad(z), fall.stick == OhneGeburt);
        z.BewerbVerbindung = Verbindung::oeffnen(danach);
        const std::vector<Platzvermerk> vermerke = neuGestartet().Platzvermerke;
        ASSERT_EQ(vermerke.size(), 1u);
        EXPECT_EQ(DieselbeDatei(vermerke[0].datei, datei()), fall.erbt);
        if (fall.stick == Nein) {
            EXPECT_EQ(DieselbeDatei(vorher, datei()), fall.erbt);
        }
        const std::vector<UngeseheneZeit> zeiten = ZeitvermerkUngeseheneZeiten(z, datei());
        if (fall.erbt || datei().pfad == vorher.pfad) {
            ASSERT_EQ(zeiten.size(), 1u);
            EXPECT_EQ(zeiten[0].fremd, !fall.erbt) << "another file's line is never this file's";
        } else {
            EXPECT_TRUE(zeiten.empty());
        }
        z.BewerbVerbindung.reset();
        if (!mount.isEmpty())
            ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
        TextdateiAnlegen(ZeitvermerkPfad(z), "{}");
    }
}

// The second mount only in a mount namespace of the test's own.
TEST_F(Zeitvermerk, DieselbeDateiUnterJedemNamen)
{
    imEigenenMountNamensraum([this](bool mounten) { dieselbeDateiUnterJedemNamen(mounten); });
}
