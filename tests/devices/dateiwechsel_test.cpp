// What this station keeps against a competition file's places (lines given up, lines held) stays the
// file's through what is done to the file: closed and compacted here or at the other station, opened
// again in the same run or after a restart, its inode numbered anew as on a stick. An entry the note
// holds that the file cannot have (the note edited by hand) is given up with its reason, never stored.
// Both kinds, one and two runs, timing modes "L" and "D".
#include "app/bewerbsdatei.h"
#include "tests/hilfe/notizstick.h"
#include "tests/hilfe/ordnungsbewerb.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const Art Arten[] = {{false, 1, 'L'}, {false, 2, 'L'}, {false, 1, 'D'}, {false, 2, 'D'}, {true}};

class Dateiwechsel : public Ordnungsbewerb {
protected:
    // Semi-final 1's (team: race 1's) first run given up on both courses, so that it has no winner;
    // then finishes on the courses in turn (team 1 winning each pair) until one is held for a place of
    // the finals: `zeit`.
    void aufgegebenUndGehalten(double& zeit)
    {
        const size_t zuvor = notiert().size();
        double sekunden = 20;
        if (m_art.team) {
            for (int k = 0; k < 4; ++k)
                for (const QChar kurs : {u'r', u'b'})
                    aufgeben(kurs, sekunden += 1);
        } else if (m_art.modus == 'D') {
            aufgeben(u'r', 0.05); // the heat's whole run
        } else {
            for (const QChar kurs : {u'r', u'b'})
                aufgeben(kurs, sekunden += 1);
        }
        m_aufgegeben = static_cast<int>(notiert().size() - zuvor);
        ASSERT_EQ(m_aufgegeben, m_art.team ? 8 : m_art.modus == 'D' ? 1 : 2);
        for (int i = 0; i < 40 && gehalten() == 0; ++i) {
            const QChar kurs = m_art.modus == 'D' || i % 2 ? u'r' : u'b';
            const TeamKursziel& t = teamZiel(kurs);
            zeit = m_art.modus == 'D' ? 0.10 + i * 0.01 : (sekunden += 1) + (m_art.team && t.ort.seite != 1 ? 0.5 : 0);
            ziel(kurs, zeit);
        }
        ASSERT_EQ(gehalten(), 1u);
        ASSERT_FALSE(mit(zeit));
    }
    // This station closes the file: its connection goes, and the file is compacted unless the
    // other station still has it open.
    bool schliessen()
    {
        z().BewerbVerbindung.reset();
        return Kompaktieren(b->pfad(), QDir(programm.path()).filePath(QStringLiteral("HelpCompress.mdb")));
    }
    // The program started anew: what it keeps comes from the note alone.
    void neustart()
    {
        z().Platzvermerke.clear();
        ZeitvermerkLesen(z());
        strecke = std::make_unique<Ordnungsstrecke>(z());
    }
    void oeffnen()
    {
        z().BewerbVerbindung = Verbindung::oeffnen(b->pfad());
        if (m_art.team)
            RennlisteLaden(z());
        else
            PSListeOeffnen(z());
        markieren();
    }
    // The racers given up get their times typed: semi-final 1 (race 1) is decided, the finals listed.
    void aufgegebeneTippen()
    {
        if (m_art.team)
            rennenTippen(z(), 0);
        else
            laufTippen(z(), 0, 1, heat(0).id_teilnehmer1);
        markieren();
        gehalteneAblegen();
    }

    int m_aufgegeben = 0;
};

enum class Ereignis { Schliessen, Neustart, AndereStation, AndereStationNeustart, Stick };

const char* name(Ereignis e)
{
    switch (e) {
    case Ereignis::Schliessen: return "geschlossen und geöffnet";
    case Ereignis::Neustart: return "geschlossen, Neustart";
    case Ereignis::AndereStation: return "andere Station kompaktiert";
    case Ereignis::AndereStationNeustart: return "andere Station kompaktiert, Neustart";
    case Ereignis::Stick: return "Stick neu eingesteckt";
    }
    return "";
}

} // namespace

// The file closed, compacted and opened again: by this station in the same run or after a restart;
// by the other station, which had it open still as this one closed it and so compacts it as it closes
// it last; on a stick, whose file system numbered the file anew. The places stay taken, the title
// names the racers passed by and the line held, and once their times are typed the held line is
// stored at its place.
TEST_F(Dateiwechsel, VermerkeFolgenDerDatei)
{
    for (const Art& art : Arten)
        for (const Ereignis ereignis : {Ereignis::Schliessen, Ereignis::Neustart, Ereignis::AndereStation,
                                        Ereignis::AndereStationNeustart, Ereignis::Stick}) {
            SCOPED_TRACE(ArtText(art) + ", " + name(ereignis));
            ASSERT_NO_FATAL_FAILURE(anlegen(art));
            double gehalteneZeit = 0;
            ASSERT_NO_FATAL_FAILURE(aufgegebenUndGehalten(gehalteneZeit));

            if (ereignis == Ereignis::AndereStation || ereignis == Ereignis::AndereStationNeustart) {
                Torvidazustand andere = andereStation();
                EXPECT_FALSE(schliessen()) << "the other station has it open";
                andere.BewerbVerbindung.reset();
                ASSERT_TRUE(Kompaktieren(b->pfad(), QDir(programm.path()).filePath(QStringLiteral("andere.mdb"))));
            } else {
                ASSERT_TRUE(schliessen());
            }
            if (ereignis == Ereignis::Stick)
                NotizAufDemStick(ZeitvermerkPfad(z()));
            if (ereignis == Ereignis::Neustart || ereignis == Ereignis::AndereStationNeustart
                || ereignis == Ereignis::Stick)
                neustart();
            oeffnen();

            EXPECT_EQ(VermerkeDerDatei(z()).size(), static_cast<size_t>(m_aufgegeben) + 1);
            EXPECT_EQ(notiert().size(), static_cast<size_t>(m_aufgegeben) + 1);
            const QString titel = VerbrauchteZieleText(z());
            EXPECT_TRUE(titel.contains(QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: ")))
                << titel.toStdString();
            EXPECT_TRUE(titel.contains(QStringLiteral("1 Zeit wartet auf"))) << titel.toStdString();

            ASSERT_NO_FATAL_FAILURE(aufgegebeneTippen());
            const std::optional<Zeilenort> o = mit(gehalteneZeit);
            ASSERT_TRUE(o) << "held line not stored";
            EXPECT_EQ(o->runde, 2) << ::testing::PrintToString(*o);
            EXPECT_EQ(notiert().size(), 0u);
        }
}

// The note edited by hand: the held line's time is none a device measures (below nought, beyond any
// time, a text, a run time that would be stored as 0,00 and win its heat), or its run one the file
// does not have. Opening the timing screen gives it up with its reason in the notice: with a place the file can have,
// the place stays taken and the racer's time is to be typed; else it ends. Either way nothing of it is stored once its
// heat is listed. Run 2 of a file of one run (a team race has one) is a run the file does not have.
TEST_F(Dateiwechsel, UnbrauchbarerVermerkWirdNichtGespeichert)
{
    const struct {
        const char* name;
        const char* feld;
        QJsonValue wert;
        const char* grund;
        bool differenz = true; // also in timing mode "D", where a difference of 0,00 is one
    } faelle[] = {{"negativ", "zeit", -5.0, "keine gültige Zeit vermerkt"},
                  {"zu groß", "zeit", 1e12, "keine gültige Zeit vermerkt"},
                  {"Text", "zeit", QStringLiteral("0,00"), "keine gültige Zeit vermerkt"},
                  {"unter 0,005", "zeit", 0.004, "keine gültige Zeit vermerkt (0,00 misst kein Gerät)", false},
                  {"Lauf 7", "lauf", 7, "Lauf 7 gibt es in diesem Bewerb nicht"},
                  {"Lauf 2 bei einem Lauf", "lauf", 2, "Lauf 2 gibt es in diesem Bewerb nicht"}};
    for (const Art& art : Arten)
        for (const auto& fall : faelle) {
            if (fall.wert == QJsonValue(2) && art.durchgaenge == 2)
                continue; // a run the file has
            if (!fall.differenz && art.modus == 'D')
                continue;
            SCOPED_TRACE(ArtText(art) + ", " + fall.name);
            ASSERT_NO_FATAL_FAILURE(anlegen(art));
            double gehalteneZeit = 0;
            ASSERT_NO_FATAL_FAILURE(aufgegebenUndGehalten(gehalteneZeit));
            ASSERT_TRUE(schliessen());

            const QString notiz = ZeitvermerkPfad(z());
            QJsonObject inhalt = QJsonDocument::fromJson(DateiInhalt(notiz)).object();
            QJsonArray plaetze = inhalt.value("plaetze").toArray();
            for (qsizetype i = 0; i < plaetze.size(); ++i) {
                QJsonObject e = plaetze.at(i).toObject();
                if (!e.value("gehalten").toBool())
                    continue;
                if (QLatin1String(fall.feld) == QLatin1String("lauf")) {
                    QJsonArray p = e.value("platz").toArray();
                    p.replace(4, fall.wert);
                    e.insert("platz", p);
                } else {
                    e.insert("zeit", fall.wert);
                }
                plaetze.replace(i, e);
            }
            inhalt.insert("plaetze", plaetze);
            TextdateiAnlegen(notiz, QJsonDocument(inhalt).toJson());
            neustart();
            oeffnen();
            strecke->geraete().ungeseheneLaden();

            const QString band = strecke->geraete().verworfen().zeilen().join(u'\n');
            EXPECT_TRUE(band.contains(QStringLiteral("Zeit aus der Liste der nicht gespeicherten Zeiten unbrauchbar")))
                << band.toStdString();
            EXPECT_TRUE(band.contains(QString::fromUtf8(fall.grund))) << band.toStdString();
            EXPECT_EQ(gehalten(), 0u);
            const bool platzBleibt = QLatin1String(fall.feld) == QLatin1String("zeit");
            EXPECT_EQ(notiert().size(), static_cast<size_t>(m_aufgegeben) + (platzBleibt ? 1 : 0));

            const int zeilenVorher = zeilen();
            ASSERT_NO_FATAL_FAILURE(aufgegebeneTippen());
            EXPECT_FALSE(mit(gehalteneZeit));
            EXPECT_FALSE(mit(-5) || mit(1e12));
            // Only the typed times are new; the given-up place stays taken for the racer there.
            EXPECT_EQ(zeilen() - zeilenVorher, m_art.team ? 8 : 2);
            EXPECT_EQ(notiert().size(), platzBleibt ? 1u : 0u);
            if (platzBleibt) {
                EXPECT_NE(notiert().at(0).id, 0) << "bound to the racer of its place once it is listed";
            }
        }
}
