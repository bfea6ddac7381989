#pragma once
// The team timing screen beside a second station: a second connection and race list on the same
// file, storing through the same store steps, and the keys and clicks of the screen's operator.
#include "app/bewerbsschema.h"
#include "bracket/teamauslosung.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamrennanzeige.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

inline const QString Titel = "Speichern nicht möglich|";
inline const QString Nichts = " Es wurde nichts gespeichert, die Anzeige zeigt jetzt den neuen Stand.";

class TeamZweiStationenTest : public Maskentest {
public:
    // Teams of four (woman, man, woman, man: the pairs' genders) in start-number scheme `schema`,
    // drawn and opened, raced to place `bisPlatz`; with `platzieren` every race's racers placed by
    // their order in the team, as chosen on the screen before; the timing screen shown.
    void bewerbOeffnen(int teams, int schema, bool platzieren = false, int bisPlatz = 4)
    {
        pfad = TeamDateiAnlegen(neuerOrdner());
        {
            auto v = Verbindung::oeffnen(pfad);
            v->ausfuehren("update teambewerb set startnummernvergabe=?,anzahlstarter=4,geschlecht5=0,"
                          "ausfahrenbisplatz=?",
                          {schema, bisPlatz});
            TeamsEinfuegen(*v, teams);
        }
        ASSERT_TRUE(oeffnen(pfad));
        ASSERT_FALSE(TeamStartnummernVergeben(z(), false));
        for (int seite = 1; platzieren && seite <= 2; ++seite)
            for (int k = 1; k <= 4; ++k)
                db().ausfuehren(QString("update teamaufstellung set id_teilnehmer%1%2=(select id_teilnehmer from "
                                        "teilnehmer t where t.id_team=teamaufstellung.id_team%1 and t.nr_im_team=%2) "
                                        "where id_team1>0 and id_team2>0")
                                    .arg(seite)
                                    .arg(k));
        f->menuesAuffrischen(Menueauffrischung::Team);
        f->menuepunkt("Zeiterfassung");
        ASSERT_EQ(z().AktiveMaske, "TeamZeiterfassung");
    }

    // The second station, as it reads the file now.
    void zweiteOeffnen()
    {
        zweite = z();
        zweite.BewerbVerbindung = Verbindung::oeffnen(pfad);
        zweite.ZeiterfassungAnzeige = {};
        RennlisteLaden(zweite);
    }

    int zweiterIndex(const QString& rennen)
    {
        for (int i = 0; i < zweite.AnzahlRennen; ++i)
            if (zweite.Rennliste[static_cast<size_t>(i)].bezeichnung == rennen)
                return i;
        ADD_FAILURE() << rennen.toStdString();
        return 0;
    }

    // A time typed into a box and left with Tab, as the operator does.
    void zeitTippen(const QString& feld, const QString& zeit)
    {
        auto* box = c<QLineEdit>(feld);
        ASSERT_TRUE(box && box->isEnabled() && !box->isReadOnly()) << feld.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, zeit);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // An outcome picked in its box by the letter typed, which stores it at once.
    void ergebnisTippen(const QString& feld, const QString& buchstabe)
    {
        auto* auss = c<Auswahlbox>(feld);
        ASSERT_TRUE(auss && auss->isEnabled()) << feld.toStdString();
        QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
        QTest::keyClick(auss->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(auss->lineEdit(), buchstabe);
    }

    // "12 - Nachname Vorname" as the racer boxes show a racer.
    QString name(int id)
    {
        const Zeile r =
            db().lesen("select startnr,nachname,vorname from teilnehmer where id_teilnehmer=?", {id}).erste();
        return QString("\"%1 - %2 %3\"").arg(r[0].alsText(), r[1].alsText(), r[2].alsText());
    }

    QString inhalt() { return zeilenText("teamaufstellung") + zeilenText("teamzeiten"); }

    // The racer of pair `k`, side `s` (1 left, 2 right) of race `i` of this station's list.
    int laeufer(int i, int s, int k) const { return SlotLaeufer(z().Rennliste.at(static_cast<size_t>(i)), s, k); }
    // A racer's row as "ergcode|zeit|zeit_el|punkt", "-" without one.
    QString reihe(int id) const
    {
        const Ergebnis e = db().lesen("select ergcode,zeit,zeit_el,punkt from teamzeiten where id_teilnehmer=?", {id});
        if (e.leer())
            return "-";
        const Zeile& r = e.erste();
        return QString("%1|%2|%3|%4").arg(r[0].alsInt()).arg(r[1].alsDouble()).arg(r[2].alsDouble()).arg(r[3].alsInt());
    }

    QString neuerOrdner()
    {
        const QString o = QDir(ordner.path()).filePath(QString("datei%1").arg(++m_ordner));
        QDir().mkpath(o);
        return o;
    }

    QString pfad;
    Torvidazustand zweite;

private:
    int m_ordner = 0;
};
