#pragma once
// The finish lines that automatic mode holds against their places of a course's running order
// (devices/laufordnung.h): lines given up (the racer of the place is passed by until his time is
// typed) and lines held (stored for the racer of the place once its heat or race is listed). An
// entry belongs to its file, the file itself under any name (platform/dateidienste.h), and keeps
// its place whatever becomes of the racer: a correction of his name or number, or one that moves
// another racer onto the place, leaves the place taken, so that no later line of the course shifts.
// It ends once the place has a result in the file (the time typed here or at the other station, or
// the held line stored), when a held line's heat or race can no longer come (its time is then one to
// type), or when the bracket is drawn anew. Entries are kept beside the settings
// (devices/zeitvermerk.h) and survive a restart and a crash.
#include "app/zustand.h"
#include "devices/laufordnung.h"
#include "devices/onlinezeit.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The entries of the open file.
std::vector<const Platzvermerk*> VermerkeDerDatei(const Torvidazustand& z);
// Whether a line given up or held has taken place `p` (timing mode "D": the heat's run).
bool PlatzVergeben(const Torvidazustand& z, const Laufplatz& p);

// The entry of a line given up at the place its store step tried, for the racer the file has
// there as `stand` says (nothing: the list could not be read; he is bound at the first reading).
// None outside automatic mode or without a place, and none where the place has a result or nobody
// is placed there: the line took a place that is not open.
std::optional<Platzvermerk> Aufgabevermerk(const Torvidazustand& z, const Geraetezeit& t, const Laufplatz& platz,
                                           const std::optional<Platzstand>& stand, const QString& grund);
// The entry of a line held for a place in a heat or race not listed yet.
Platzvermerk Haltevermerk(const Torvidazustand& z, const Geraetezeit& t, const Laufplatz& platz);
// Into memory: the note has them already (noted first, so that a crash keeps them).
void VermerkeAufnehmen(Torvidazustand& z, const std::vector<Platzvermerk>& neu);

// After the list was read from the file: the entries of the open file whose place has a result end,
// from memory and the note; one given up while the file could not be read is bound to the racer the
// list has at its place, where it was read with no other station writing since (`listeAktuell`).
// A file that cannot be read ends nothing.
void PlatzvermerkeAbgleichen(Torvidazustand& z, const Platzleser& leser, bool listeAktuell);

// The held entries of the open file whose heat or race is listed now: to be stored (never one that
// cannot be, Vermerkfehler).
std::vector<Platzvermerk> GehalteneBereit(const Torvidazustand& z);
// The held entries of the open file whose heat or race can no longer come (PlatzKommtNoch), asked
// only while the list is as the file holds it: to be given up, never stored on a guess.
std::vector<Platzvermerk> GehalteneOhneZukunft(Torvidazustand& z);
// Why such an entry is given up.
QString OhneZukunftGrund(const Torvidazustand& z);
// Held entries of the open file.
std::vector<const Platzvermerk*> GehalteneDerDatei(const Torvidazustand& z);
// An entry is done with (its held line stored, or refused for a result there): from memory and the note.
void VermerkErledigt(Torvidazustand& z, const Platzvermerk& v);
// A held entry is given up after all (the file refused it otherwise): it stays, as given up.
void VermerkAufgegeben(Torvidazustand& z, const Platzvermerk& gehalten, const Platzvermerk& aufgegeben);

// The bracket of the open file was drawn anew or taken away: no heat or race of before is left.
void VermerkeDerDateiVergessen(Torvidazustand& z);

// Why an entry cannot be one of the open file's (a note edited by hand): no course, a run the file
// does not have, or a time no device measures (not positive, or in timing mode "D" negative; not
// finite, beyond any time). Empty: it can.
QString Vermerkfehler(const Torvidazustand& z, const Platzvermerk& v);
// The open file's entries that cannot be: a held one whose place can be is given up there (the place
// stays taken, the racer's time is to be typed), any other ends. Each in one change of the note with
// its line of the notice and its reason, where the timing screen finds it (ZeitvermerkUngeseheneZeiten).
void UnbrauchbareVermerkeAufgeben(Torvidazustand& z);

// The start number a line given up is shown with: the line's, or where a device sends none (automatic
// mode, where its entry `v` comes from), that of the racer it passes by (0 when none), so it can be
// typed for him.
int AufgabeStartnummer(const Geraetezeit& t, const std::optional<Platzvermerk>& v);
// The notice's text of a line given up (ZeitablageText): with the start number to type it for, or,
// while the racer of its place is not known (the file could not be read), with the place.
QString Aufgabetext(const Torvidazustand& z, const Geraetezeit& t, const std::optional<Platzvermerk>& v,
                    const QString& grund);

// The start number a line of course `t.kurs` is shown with while it waits for the file: the line's,
// or in automatic mode that of the racer the list has at the course's place (0: none known).
int KursStartnummer(const Torvidazustand& z, const Geraetezeit& t);

// Where the targets are shown (the timing screen's title): the racers automatic mode passes by, as
// the list holds them at the places taken, and the lines held.
QString VerbrauchteZieleText(const Torvidazustand& z);
// Whose time is to be typed at place `s` of a listed heat or race, as the title and the reasons of
// the lines held name him ("Startnummer 8 (rot)"): empty where he has his result there or nobody is
// placed, and in timing mode "D", where one line carries the heat's run, for the racer whose
// opponent's difference the line given up there was.
QString ZuTippen(const Torvidazustand& z, const Platzstand& s);
// Why a course takes no time while the next heat (`heat`) or race of a later round cannot exist yet:
// a heat or race before it counts as run without being decided, and waits for these racers' times
// to be typed ("Startnummer 8 (blau)"), or every result of it is in and leaves it tied (its name).
QString Wartegrund(bool heat, const QStringList& wartetAuf, const QStringList& unentschieden = {},
                   const QStringList& kommtNoch = {});
// What a line held for place `p` waits for, as the marking last said for the course waiting there
// (this station's picture of the list); `sonst` where no course waits there.
QString Haltegrund(const Torvidazustand& z, const Laufplatz& p, const QString& sonst);
// Course, time and place of a line held ("Kurs rot, Zeit 34,00, für Finale, rot"), the heat or race
// named as the list names it now; without a time where none is known (0).
QString Haltekopf(const Torvidazustand& z, const Laufplatz& p, double zeit);
// The text of a line held: course, time, where its place is and what it waits for.
QString Haltetext(const Torvidazustand& z, const Platzvermerk& v, const QString& wartegrund);

// The racer's run an entry passes by, as the notice keeps it with the time (none while not bound).
Zeitplatz ZeitplatzVon(const Platzvermerk& v);
// What the file holds now for that run of that racer ("Zeit 26,66"), nothing while it holds no row.
// A file that cannot be read holds nothing here.
std::optional<QString> ZeitplatzInDatei(const Torvidazustand& z, const Zeitplatz& p);
