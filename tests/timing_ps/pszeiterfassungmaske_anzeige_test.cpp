// What the parallel-slalom timing screen shows after a step beside a second station: every frame
// as the file holds it after a refusal, the picture the operator saw kept when the file cannot be
// read after a failed commit, and a heat counter that counts again only the group a step stored in.
#include "app/torvidafenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"
#include "tests/hilfe/psstationen.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class Anzeige : public Maskentest {
protected:
    // Eight racers, one run, timing mode "L", no placement races, display "o".
    void oeffnen(const QString& name = QStringLiteral("PS"))
    {
        psZeiterfassungOeffnen(PSFeldAnlegen(ordner.path(), 8,
                                             "durchgaenge=1, ausfahrenbisplatz=2, laufdg1='r', "
                                             "moduszeiterfassung='L', penaltyzeit=0.5",
                                             {}, name),
                               QStringLiteral("o"));
    }
    void hineinTippen(const QString& name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name.toStdString();
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(e, text);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    void eintragen(const QString& name, const QString& text)
    {
        hineinTippen(name, text);
        tab();
    }
    // The other station's typed time for racer `id` of quarter-final `rennen`.
    void andereStation(int rennen, int id, double zeit)
    {
        ASSERT_EQ(PSAndereStationSpeichert(z(), QStringLiteral("1/4 Finale  –  Rennen %1").arg(rennen), id, zeit), "");
    }
    QString zeile(int rennen, int id)
    {
        return db()
            .wert("select ergcode||'/'||zeit from pszeiten where rundederletzten=8 and rennen=? and id_teilnehmer=?",
                  {rennen, id})
            .alsText();
    }
    QString hinweis()
    {
        auto* l = c<QLabel>("PSZeitVerworfenText");
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    // A commit of this connection's that the file refuses, after every statement of the step went
    // through (a deferred foreign key).
    void commitScheitert()
    {
        db().ausfuehren("pragma foreign_keys=on");
        db().ausfuehren("create table sperrziel (id integer primary key)");
        db().ausfuehren("create table sperrt (id integer references sperrziel(id) deferrable initially deferred)");
        db().ausfuehren("create trigger sperre after insert on pszeiten begin insert into sperrt values (-1); end");
    }
};

// The heat counter's reads of a connection as they run: of every group, or of one.
class Zaehlungen {
public:
    explicit Zaehlungen(Verbindung& v) : m_db(v.db().getHandle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Zaehlungen::gelaufen, this);
    }
    ~Zaehlungen() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    Zaehlungen(const Zaehlungen&) = delete;
    Zaehlungen& operator=(const Zaehlungen&) = delete;
    int alle = 0, eine = 0;

private:
    static int gelaufen(unsigned, void* selbst, void* anweisung, void*)
    {
        auto* z = static_cast<Zaehlungen*>(selbst);
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(anweisung))) {
            if (std::strstr(sql, "from pszeiten) group by id_gruppe"))
                ++z->alle;
            if (std::strstr(sql, "from pszeiten where id_gruppe=?) group by id_gruppe"))
                ++z->eine;
        }
        return 0;
    }
    sqlite3* m_db;
};

} // namespace

// The other station stores a time in quarter-final 3 (frame 3), and others in quarter-finals 1, 2
// and 4. This station's step in frame 3 is refused: a typed time, an outcome, the course swap; a
// device time for its racer goes to the blue course's next place instead, off the frames. Every frame
// shows the file then, not only the one of the step: what they show is what the next step on them is
// checked against.
TEST_F(Anzeige, AblehnungZeigtJedenRahmen)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    for (const char* fall : {"typed time", "outcome", "course swap", "device time"}) {
        SCOPED_TRACE(fall);
        const QString art = QString::fromLatin1(fall);
        oeffnen(QString(art).replace(u' ', u'_'));
        const bool geraet = art == u"device time";
        if (geraet) {
            for (int n : {1, 2}) {
                eintragen(QStringLiteral("PSHeat%1Zeit1l").arg(n), "20,00");
                eintragen(QStringLiteral("PSHeat%1Zeit1r").arg(n), "21,00");
            }
            algeVerbinden(sim);
            ASSERT_EQ(z().ZielfeldBlau, "31r");
        }
        const std::array<HeatEintrag, 4> vf{z().Heatliste[0], z().Heatliste[1], z().Heatliste[2], z().Heatliste[3]};
        andereStation(1, vf[0].id_teilnehmer1, 18.00);
        andereStation(2, vf[1].id_teilnehmer1, 17.00);
        andereStation(3, geraet ? vf[2].id_teilnehmer2 : vf[2].id_teilnehmer1, 19.00);
        andereStation(4, vf[3].id_teilnehmer2, 16.00);
        abfang.leeren();

        if (art == u"typed time") {
            eintragen("PSHeat3Zeit1l", "25,00");
        } else if (art == u"outcome") {
            tippen("PSHeat3Auss1l", "d");
        } else if (art == u"course swap") {
            QTest::mouseClick(c<QLabel>("PSHeat3Color"), Qt::LeftButton);
        } else {
            ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.00")));
            ASSERT_TRUE(Geraetesimulator::wartenBis([&] {
                return !hinweis().isEmpty() || db().wert("select count(*) from pszeiten where zeit=22").alsInt() > 0;
            }));
            // Every blue racer of the quarter-finals has his time: semi-final 1's blue racer takes it.
            EXPECT_EQ(db().wert("select rundederletzten from pszeiten where zeit=22").alsInt(), 4)
                << hinweis().toStdString();
        }
        EXPECT_EQ(abfang.meldungen().size(), geraet ? 0u : 1u) << letzteMeldung();
        EXPECT_EQ(text("PSHeat1Zeit1l"), "18,00");
        EXPECT_EQ(text("PSHeat2Zeit1l"), "17,00");
        EXPECT_EQ(text(geraet ? "PSHeat3Zeit1r" : "PSHeat3Zeit1l"), "19,00");
        EXPECT_EQ(text("PSHeat4Zeit1r"), "16,00");
        if (geraet) {
            sim.beenden();
            ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
        }
    }
}

// The file refuses the commit of an outcome in quarter-final 2. Its redisplay reads frame 1, where
// the other station has stored 19,00 for quarter-final 1's left racer since, but then the other
// station holds the file and frame 2 cannot be read. The screen shows what it showed before the
// step, and its list keeps the picture the frames show: a time typed for that racer from the frame
// without 19,00 is refused, naming it, and 19,00 stays.
TEST_F(Anzeige, UnlesbareAnzeigeNimmtIhreListenaenderungZurueck)
{
    oeffnen();
    const HeatEintrag vf1 = z().Heatliste[0];
    andereStation(1, vf1.id_teilnehmer1, 19.00);
    commitScheitert();
    db().wartezeitSetzen(50);
    std::shared_ptr<Verbindung> sperre;
    bool gesperrt = false;
    QObject::connect(c<QLineEdit>("PSHeat1Zeit1l"), &QLineEdit::textChanged, c<QLineEdit>("PSHeat1Zeit1l"),
                     [&](const QString& t) {
                         if (t == u"19,00" && !gesperrt) {
                             gesperrt = true;
                             sperre = Verbindung::oeffnen(db().pfad());
                             sperre->ausfuehren("begin exclusive");
                         }
                     });
    Meldungsabfang box([&](const Meldungsinhalt&) {
        if (sperre)
            sperre->ausfuehren("rollback");
        sperre.reset();
        return Antwort::Ok;
    });
    tippen("PSHeat2Auss1l", "d");
    ASSERT_TRUE(gesperrt) << "frame 1 was read";
    ASSERT_EQ(box.meldungen().size(), 1u);
    EXPECT_TRUE(box.meldungen()[0].text.startsWith(
        "Die Zeit wurde nicht gespeichert; angezeigt ist, was zuletzt in der Bewerbsdatei stand"))
        << box.meldungen()[0].text.toStdString();
    EXPECT_EQ(text("PSHeat1Zeit1l"), "") << "what the frame showed before";
    db().ausfuehren("drop trigger sperre");

    eintragen("PSHeat1Zeit1l", "20,00");
    ASSERT_EQ(box.meldungen().size(), 2u);
    EXPECT_EQ(box.meldungen()[1].text,
              QStringLiteral("Der Heat \"1/4 Finale  –  Rennen 1\" wurde inzwischen an anderer Stelle geändert: für "
                             "%1 ist inzwischen 19,00 gespeichert. Bitte prüfen und noch einmal eingeben.")
                  .arg(vf1.name1));
    EXPECT_EQ(zeile(1, vf1.id_teilnehmer1), "7/19.0");
}

// The heat counter after this station's own steps, a typed time and a device time: it counts again
// the group the step stored in, never every group of the file, so a step costs the same at any size
// of event; and it shows each run.
TEST_F(Anzeige, ZaehlerZaehltNurDieGruppeDesSchritts)
{
    Geraetesimulator sim;
    ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    oeffnen();
    algeVerbinden(sim);
    const int r = z().Heatliste[0].id_teilnehmer2;
    const QString vorher = text("PSHeatAnzahl");
    Zaehlungen gezaehlt(db());

    tippen("PSHeat2Auss1l", "z");
    QTest::keyClicks(QApplication::focusWidget(), "20,00");
    tab();
    ASSERT_EQ(zeile(2, z().Heatliste[1].id_teilnehmer1), "7/20.0");
    EXPECT_EQ(gezaehlt.alle, 0) << "a typed time";
    EXPECT_GT(gezaehlt.eine, 0);
    EXPECT_NE(text("PSHeatAnzahl"), vorher);

    const QString getippt = text("PSHeatAnzahl");
    gezaehlt.eine = 0;
    ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bRT  00:00:22.00")));
    ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return !zeile(1, r).isEmpty(); }));
    Geraetesimulator::warten(50);
    EXPECT_EQ(gezaehlt.alle, 0) << "a device time";
    EXPECT_GT(gezaehlt.eine, 0);
    EXPECT_NE(text("PSHeatAnzahl"), getippt);
}
