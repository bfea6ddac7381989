#pragma once
// What decides which racer a device time is for, for both kinds of competition: the modes, when
// the list the targets come from is out of date, which course keeps its target while its racer is
// on his way, and the reasons a time finds no place; the racers automatic mode passes by are in
// devices/uebergangene.h. The timing folders' markings and store steps ask here.
#include "app/zustand.h"
#include "devices/laufordnung.h"
#include "devices/onlinezeit.h"

#include <QString>
#include <cstdint>

// The values of `UebernahmeModus`: the next open race or heat takes the times, or the racer whose
// start number a line announced. Any other value counts as start-number mode.
inline const QString UebernahmeAutomatisch = QStringLiteral("AUTOMATISCH");
inline const QString UebernahmeStartnr = QStringLiteral("STARTNR");
bool Automatisch(const Torvidazustand& z);

// The courses whose racer was on his way (started, his finish not yet come) when a device line came.
struct Unterwegs {
    bool rot = false;
    bool blau = false;
};
// A line for course `kurs` ("r", "b", empty: either) finds its racer on his way.
bool KursUnterwegs(Unterwegs u, const QString& kurs);

// Another connection wrote to the file since the list was read whole at `gelesenBei` (-1: not
// known, as a list put back after a refused commit), with devices connected or not. The list may
// then lack the races or heats the other station's steps made, hold a racer where he no longer is,
// or take a race decided there for open. False when the file cannot say: the list is taken as it is.
bool ListeVeraltet(const Torvidazustand& z, std::int64_t gelesenBei);
// Whether the list read at `gelesenBei` may prove what the file holds: no other connection wrote
// since (this station's own steps keep it as the file holds it). False when the file cannot say.
bool ListeAktuell(const Torvidazustand& z, std::int64_t gelesenBei);
// Whether a timing screen reads its list again by itself (the idle check, the picker about to
// move): the list is out of date, asked without waiting for another station's lock (a file held now
// is asked again next time), and no racer is on his way and no finish waits for the file, whose
// step is checked against the picture of the heat or race his start found.
bool ListeVonSelbstNachziehen(const Torvidazustand& z, std::int64_t gelesenBei);
// The list counts as out of date until it is read again (a line given up while the file could not
// be read: that reading binds its racer).
void ListeNeuLesenLassen(Torvidazustand& z);

// Whether a device time's store step reads the list again and chooses its course's target anew:
// the list is out of date, and the course's racer was not on his way (automatic mode: a started
// racer keeps the run his start took) or the racer is found by his start number, whose heat the
// file may have changed. A course that keeps its target keeps it also when the other course's line
// reads the list: only the course's own target is given up for the new choice.
bool ZielNeuWaehlen(const Torvidazustand& z, const Geraetezeit& t, Unterwegs u, std::int64_t gelesenBei);
// The targets of the courses the line may be for, given up for the new choice, unless the course's
// racer is on his way now.
template <typename Ziel>
void KurszieleFreigeben(Torvidazustand& z, const QString& kurs, Ziel& rot, Ziel& blau)
{
    if (kurs != u"b" && !z.StreckeBelegtRot) {
        rot = {};
        z.WarteplatzRot = {};
    }
    if (kurs != u"r" && !z.StreckeBelegtBlau) {
        blau = {};
        z.WarteplatzBlau = {};
    }
}

// Every course target of both kinds as a marking left them, to put back when a step or a marking
// fails half way: the time given up next must spend the racer it was measured for, not nobody.
class Zielstand {
public:
    explicit Zielstand(const Torvidazustand& z);
    void zuruecksetzen(Torvidazustand& z) const;

private:
    Kursziel m_rot, m_blau;
    TeamKursziel m_teamRot, m_teamBlau;
    QString m_feldRot, m_feldBlau, m_wartegrundRot, m_wartegrundBlau;
    Laufplatz m_warteplatzRot, m_warteplatzBlau;
    int m_rennen, m_lauf, m_rennenRot, m_rennenBlau;
};

// Whether a course keeps its target through a new marking: its racer is on his way, or his finish
// waits for the file (`belegt`), and the target was not spent. In start-number mode only while the
// file still has him there: `imZiel` says whether the target's race or heat, as the list holds it
// now, still holds him on that place; else his start number finds where he is now. Automatic mode
// keeps it whatever the list says: his finish then goes to the notice with the reason.
bool ZielBleibt(const Torvidazustand& z, bool belegt, bool verbraucht, bool imZiel);

// This station's device stored `zeit` for racer `id` in run `lauf` of the heat or race `rennen`
// (its place in the bracket). A step refused because the file holds just that names this station's
// device as the change, not another station: the row's `zeit` and device mark `zeit_el` both that
// time. Kept in memory for the file it was stored in.
void EigeneGeraetezeitMerken(Torvidazustand& z, const QString& rennen, int lauf, int id, double zeit);
bool EigeneGeraetezeitGespeichert(const Torvidazustand& z, const QString& rennen, int lauf, int id, double zeit,
                                  double zeit_el);
// Who changed what a refused step depended on: "an anderer Stelle", or this station's device.
QString GeaendertVon(bool eigeneGeraetezeit);

// The reasons a time finds no place, for the notice and the COM log.
QString OhneKursGrund();
QString KeinZeitfeldGrund();
QString AndereStartnummerGrund(int markiert);
