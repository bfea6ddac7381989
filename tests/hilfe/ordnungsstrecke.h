#pragma once
// The device road on the running order without a screen, for logic tests of both kinds: a line goes
// through Geraetesteuerung and the kind's own store step as the timing screen would call it (a line
// not stored is kept by the road against its place before the targets are marked again), held lines
// are stored once their heat or race is listed, and the road asks the file for a place's racer as the
// screen does. `scheitern` makes the file refuse the store steps (not busy: the line is given up);
// `unlesbar` makes it refuse to be read as well, for the place's racer and the marking.
#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "devices/geraete.h"
#include "platform/datenbank.h"
#include "timing_ps/rennbild.h"
#include "timing_ps/zielfelder.h"
#include "timing_team/teamgeraetezeit.h"
#include "timing_team/zeitfeldmarkierung.h"

#include <QString>
#include <vector>

class Ordnungsstrecke {
public:
    explicit Ordnungsstrecke(Torvidazustand& z) : m_z(z), m_g(z, [](const QString&) {})
    {
        Zeiterfassungsanschluss& a = m_g.anschluss;
        a.zeitfeldMarkieren = [this] {
            nichtLesbar();
            markieren();
        };
        a.zeitAblegen = [this](const Geraetezeit& t, Zeitversuch& versuch) {
            if (scheitern)
                throw Datenbankfehler(Datenbankfehler::Art::Schreibgeschuetzt,
                                      QStringLiteral("Die Datei ist schreibgeschützt."));
            m_letzte = team() ? GeraetezeitTeamSpeichern(m_z, t, versuch, {}) : PSRennbild(m_z).geraetezeit(t, versuch);
            if (!m_letzte.gespeichert())
                m_g.nichtAbgelegt(t, versuch, m_letzte);
            markieren();
        };
        a.gehalteneAblegen = [this](const Platzvermerk& v, Zeitversuch& versuch) {
            if (scheitern)
                throw Datenbankfehler(Datenbankfehler::Art::Schreibgeschuetzt,
                                      QStringLiteral("Die Datei ist schreibgeschützt."));
            const Zeitablage ablage =
                team() ? TeamGehalteneAblegen(m_z, v, versuch) : PSRennbild(m_z).gehaltene(v, versuch);
            markieren();
            return ablage;
        };
        a.platzstand = [this](const Laufplatz& p) {
            nichtLesbar();
            return team() ? TeamPlatzstand(m_z, p) : PSRennbild(m_z).platzstand(p);
        };
    }

    // The targets as the marking sets them, without a frame on show, and the notice following the
    // file, as the screen's marking draws it.
    void markieren()
    {
        if (team()) {
            std::vector<Zeitfeldstand> keine;
            ZeitfeldMarkieren(m_z, keine);
        } else {
            PSKurszieleSuchen(m_z);
        }
        m_g.hinweisNachziehen();
    }
    void gehalteneAblegen() { m_g.gehalteneAblegen(); }

    // A finish of course `kurs` ('r', 'b') taking `sekunden`, without a start number: what the store
    // step made of it (nothing where the file refused it).
    Zeitablage linie(QChar kurs, double sekunden)
    {
        if (m_z.AktiveMaske.isEmpty())
            m_z.AktiveMaske = team() ? QStringLiteral("TeamZeiterfassung") : QStringLiteral("PSZeiterfassung");
        m_letzte = {};
        const int hundertstel = static_cast<int>(sekunden * 100 + 0.5);
        m_g.usbZeile(kurs == u'r', QStringLiteral(" 0000 RT  00:%1:%2.%3")
                                       .arg(hundertstel / 6000, 2, 10, QLatin1Char('0'))
                                       .arg(hundertstel / 100 % 60, 2, 10, QLatin1Char('0'))
                                       .arg(hundertstel % 100, 2, 10, QLatin1Char('0')));
        return m_letzte;
    }
    // The same finish refused by the file: given up at its place.
    void aufgeben(QChar kurs, double sekunden)
    {
        scheitern = true;
        linie(kurs, sekunden);
        scheitern = false;
        markieren();
    }

    Geraetesteuerung& geraete() { return m_g; }
    bool scheitern = false;
    bool unlesbar = false;

private:
    bool team() const { return m_z.Bewerbsart == BewerbsartTeam; }
    void nichtLesbar() const
    {
        if (unlesbar)
            throw Datenbankfehler(Datenbankfehler::Art::Belegt, QStringLiteral("Die Datei ist belegt."));
    }

    Torvidazustand& m_z;
    Geraetesteuerung m_g;
    Zeitablage m_letzte;
};
