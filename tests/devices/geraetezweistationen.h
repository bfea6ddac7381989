#pragma once
// A timing screen of either kind beside a second station, with an ALGE device on the simulator in
// "AUTOMATISCH": finishes sent and waited for, the notice read, a store step the file refuses.
#include "tests/hilfe/geraetesimulator.h"
#include "tests/timing_team/teamzweistationen.h"

#include <QLabel>

class GeraeteZweiStationenTest : public TeamZweiStationenTest {
protected:
    void SetUp() override
    {
        TeamZweiStationenTest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    QString hinweis() const
    {
        auto* l = c<QLabel>(team ? QStringLiteral("TeamZeitVerworfenText") : QStringLiteral("PSZeitVerworfenText"));
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }
    QString tabelle() const { return team ? QStringLiteral("teamzeiten") : QStringLiteral("pszeiten"); }
    int zeilenzahl() { return zaehlen(QStringLiteral("select count(*) from ") + tabelle()); }
    // An ALGE finish on `kurs` without a start number, as in "AUTOMATISCH"; then the wait until a
    // row more is stored or the notice says why not.
    void zielzeit(char kurs, double sekunden)
    {
        const int vorher = zeilenzahl();
        const QString gesagt = hinweis();
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000%1RT  00:00:%2")
                                        .arg(QChar(kurs == 'r' ? u' ' : u'b'))
                                        .arg(sekunden, 5, 'f', 2, QChar(u'0'))));
        ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return zeilenzahl() > vorher || hinweis() != gesagt; }))
            << kurs << " " << sekunden;
    }
    // The file refuses the next store step into `tabelle` after every statement of the step went
    // through: a deferred foreign key its commit breaks.
    void commitScheitert(const QString& tabelle)
    {
        db().ausfuehren("pragma foreign_keys=on");
        db().ausfuehren("create table if not exists sperrziel (id integer primary key)");
        db().ausfuehren("create table if not exists sperrt (id integer references sperrziel(id) deferrable "
                        "initially deferred)");
        db().ausfuehren(
            QStringLiteral("create trigger sperre after insert on %1 begin insert into sperrt values (-1); end")
                .arg(tabelle));
    }
    // Blue's finish first, then the runs course by course from 31 s on, until red's waits for its
    // place (the notice says `wartetRot`); then blue's next waits too (`wartetBlau`). Their times.
    struct Gehalten {
        double rot = 0, blau = 0;
    };
    void rotUndBlauGehalten(const QString& wartetRot, const QString& wartetBlau, Gehalten& gehalten)
    {
        double sekunden = 30;
        ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        double gehaltenRot = 0;
        while (gehaltenRot == 0 && sekunden < 60) {
            ASSERT_NO_FATAL_FAILURE(zielzeit('r', sekunden += 1));
            if (hinweis().contains(wartetRot))
                gehaltenRot = sekunden;
            else
                ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        }
        ASSERT_GT(gehaltenRot, 0) << hinweis().toStdString();
        ASSERT_NO_FATAL_FAILURE(zielzeit('b', sekunden += 1));
        gehalten = {gehaltenRot, sekunden};
        ASSERT_TRUE(hinweis().contains(wartetBlau)) << hinweis().toStdString();
    }
    // The program ended (the simulator too) and started anew on the file, its timing screen shown.
    void neuGestartet()
    {
        sim.beenden();
        f.reset();
        programmStarten();
        ASSERT_TRUE(oeffnen(pfad));
        z().AnzeigeLaeufer = QStringLiteral("o");
        f->menuepunkt("Zeiterfassung");
    }
    int startnr(int id) { return db().wert("select startnr from teilnehmer where id_teilnehmer=?", {id}).alsInt(); }

    Geraetesimulator sim;
    bool team = false; // the screen shown is the team event's
};
