#pragma once
// The racers automatic mode passes by, for both kinds of competition: a device time measured for a
// course's target and not stored spends that target (a "spent entry"), so that the course's next
// finish goes to the racer the file runs next there, never to him, until his time is typed by hand.
// Entries are kept per file beside the settings (devices/zeitvermerk.h) and survive a restart.
//
// An entry counts only while the list holds its racer at its place (the heat or race by its place
// in the bracket, the same racer by id, start number and name) on the course the time was measured
// on in that run. It ends once his row of that run is in the file, or once the list, as the file
// holds it now, has another racer at that place (a correction moved him out, or another competition
// was copied in under the same name). One that does not count passes nobody by.
#include "app/zustand.h"
#include "devices/onlinezeit.h"

#include <QString>
#include <optional>
#include <vector>

// The entries that count for a heat or race of the list.
std::vector<const VerbrauchtesZiel*> UebergangeneIm(const Torvidazustand& z, const HeatEintrag& h);
std::vector<const VerbrauchtesZiel*> UebergangeneIm(const Torvidazustand& z, const TeamRennen& e);
// Whether an entry counts now.
bool UebergangGilt(const Torvidazustand& z, const VerbrauchtesZiel& v);

// Whether a course target is a racer passed by: an entry for him there counts.
bool Verbraucht(const Torvidazustand& z, const Kursziel& ziel);
bool Verbraucht(const Torvidazustand& z, const TeamKursziel& ziel);
// The target of course `kurs` ("r", "b") is spent: its store step chooses anew, the list as it is.
template <typename Ziel>
bool KurszielVerbraucht(const Torvidazustand& z, const QString& kurs, const Ziel& rot, const Ziel& blau)
{
    return (kurs == u"r" && Verbraucht(z, rot)) || (kurs == u"b" && Verbraucht(z, blau));
}

// The entries of the open file that end (see above), from memory and the note. Asked of the file:
// one that cannot be read ends nothing, and the list is taken as proof that a racer left only while
// no other connection wrote since it was read.
void UebergangeneBeenden(Torvidazustand& z);

// The entries a time given up spends: the racer its store step tried to store it for, as the file
// had him (Geraetezeitversuch), else the racer its course is armed for; in timing mode "D" the
// opponent's run with it. None outside automatic mode, for a line without a course, or where the
// racer is passed by already.
std::vector<VerbrauchtesZiel> AufgabeZiele(const Torvidazustand& z, const Geraetezeit& t, const QString& grund);
// The start number a time given up is shown with: the line's, or where a device sends none in
// automatic mode, that of the racer it spends (0 when none), so it can be typed for him.
int AufgabeStartnummer(const Torvidazustand& z, const Geraetezeit& t, const std::vector<VerbrauchtesZiel>& ziele);
// The racer's run a time given up was measured for (the store step's try, else the course's target),
// in either mode, for the notice to mark once a time for it is in the file; none where not known.
Zeitplatz AufgabePlatz(const Torvidazustand& z, const Geraetezeit& t);
// Into memory: the note has them already (noted first, so that a crash keeps them).
void ZieleVerbraucht(Torvidazustand& z, const std::vector<VerbrauchtesZiel>& neu);
// AufgabeZiele noted and kept, without a notice (the device road notes both in one change).
void ZielVerbrauchen(Torvidazustand& z, const Geraetezeit& t, const QString& grund = {});
// The start number of the racer a time given up now would spend; see AufgabeStartnummer.
int ZielStartnummer(const Torvidazustand& z, const Geraetezeit& t);

// The racer's time is in the file now (typed by hand): he is a target like any other again.
void VerbrauchtErledigt(Torvidazustand& z, const Kursziel& ziel);
void VerbrauchtErledigt(Torvidazustand& z, const TeamKursziel& ziel);
// The bracket of the open file was drawn anew or taken away: no heat or race of before is left, and
// its entries would pass by a racer of the same number in the new one.
void VerbrauchteDerDateiVergessen(Torvidazustand& z);

// Where the targets are shown (the timing screen's title): who automatic mode passes by.
QString VerbrauchteZieleText(const Torvidazustand& z);
// "Startnummer 8 (blau)" for each entry, as the title and the reasons name them.
QStringList UebergangeneNamen(const Torvidazustand& z, const std::vector<const VerbrauchtesZiel*>& eintraege);
// Why a course takes no time while the next heat (`heat`) or race of a later round cannot exist yet:
// a heat or race before it counts as run without being decided, and waits for these racers' times
// to be typed ("Startnummer 8 (blau)").
QString Wartegrund(bool heat, const QStringList& wartetAuf);

// The racer's run an entry was given up for, as the notice keeps it with the time.
Zeitplatz ZeitplatzVon(const VerbrauchtesZiel& v);
// What the file holds now for that run of that racer ("Zeit 26,66"), nothing while it holds no row.
// A file that cannot be read holds nothing here.
std::optional<QString> ZeitplatzInDatei(const Torvidazustand& z, const Zeitplatz& p);
