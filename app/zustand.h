#pragma once
// The state of the running program: one object, owned by the main window and handed by reference
// to whatever needs it. Field names are those the whole program speaks of.

#include "app/programm.h"
#include "app/rangliste.h"
#include "app/rennliste.h"
#include "platform/dateidienste.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Verbindung; // platform/datenbank.h
template <class Eintrag>
class Listenjournal; // app/listenjournal.h

struct Gruppeneintrag {
    int id_gruppe = 0;
    QString gruppenname;
    int sort = 0;
    int startnr_ab = 0;
};

// Capacities of the data model; screens refuse data beyond these. The race and heat lists of the
// timing screens have none: they hold whatever the draw accepted.
inline constexpr int MaxGruppen = 51;
inline constexpr int MaxRanglistenplaetze = 32;

// Parallel slalom: the heat of Heatliste (-1: none), run and racer that take one course's next
// device time. The marking finds it and the device road stores there, so both always agree.
struct Kursziel {
    int heat = -1;
    int lauf = 1;
    int teilnehmer = 0;
    // The heat by its place in the bracket (rennen 0: none given): the list may be read again and
    // sorted anew while the course runs, and its finish still belongs to this heat.
    int id_gruppe = 0, rundederletzten = 0, umplatz = 0, rennen = 0;
    bool operator==(const Kursziel&) const = default;
};

// A finish line of a course that its file did not take (given up) or cannot take yet (held: the
// heat or race of its place is not listed, its racers are not known), recorded against the place of
// the course's running order it took (devices/laufordnung.h), in the file it was measured in. Kept
// beside the settings (devices/zeitvermerk.h), so that it survives a restart and a crash.
struct Platzvermerk {
    Dateikennung datei;
    Laufplatz platz;
    int startnr = 0;       // as the line carried it
    double zeit = 0;       // seconds, as measured
    QString grund;         // why it was given up; empty while held
    bool gehalten = false; // stored for the racer of its place once that is known
    // The racer the file had at the place when the line was given up, or when the place was first
    // known in the file after (0: not known yet). A correction of his name or number keeps him.
    int id = 0;
    int laeuferStartnr = 0;
    QString laeuferName;
    int id_team = 0;
    bool operator==(const Platzvermerk&) const = default;
};

struct Laufplan; // devices/laufordnung.h

// A time this station's device stored, in the file it was stored in: a step refused because of it
// names the device, not another station (devices/geraeteziel.h).
struct EigeneGeraetezeit {
    Dateikennung datei;
    QString rennen; // the heat or race by its place in the bracket
    int lauf = 0;
    int id_teilnehmer = 0;
    double zeit = 0;
};

struct Torvidazustand {
    // Program and screen
    QString Programmordner; // folder of the program: settings file, template, help file
    int DBVersionSoll = DBVersionSollWert;
    QString Listenfusszeile;
    QString AktiveMaske;
    bool MaskeNeuAufbauen = false;

    // Open file and kind
    std::shared_ptr<Verbindung> BewerbVerbindung;
    std::shared_ptr<Verbindung> ImportVerbindung;
    bool DateiOffen = false; // mirrors the enabled state of "Schließen"
    QString Datenordner;
    QString Bewerbsdateipfad;
    QString Bewerbsverzeichnis;
    QString Bewerbsdateiname;
    QString Bewerbsart; // "Team", "PS", "KDL" or empty
    int Disziplincode = 0;
    int ZeitIndex = 0;

    // Event parameters
    QString Bewerbsbezeichnung;
    QString Veranstaltungsort;
    QString Veranstaltungsdatum;
    int Durchgaenge = 0;
    int Startnummernvergabe = 0;
    int Startreihenfolge = 0;
    int Anzahlstarter = 0;
    std::array<int, 5> Geschlecht{}; // Geschlecht1 .. Geschlecht5 at index 0 .. 4
    int Ausfahrenbisplatz = 0;
    int Auslosungnach = 0;
    QString Moduszeiterfassung;
    int Teampunkteherren = 0;
    int Teampunktedamen = 0;
    int Punktgleichheit = 0;
    QString Penaltyzeit;
    QString LaufDG1;
    bool Logo3Ausgeben = false;
    int Logo3Hoehe = 0;
    int GesamtzahlHeats = 0;

    // Data-state counters
    int AnzahlGruppen = 0;
    int AnzahlGruppenMitTeams = 0;
    int AnzahlGruppenMitTeilnehmern = 0;
    int AnzahlTeams = 0;
    int AnzahlBewerbsteilnehmer = 0;
    int AnzahlZeiten = 0;
    bool StartnummernVorhanden = false;
    bool ImportStartnummernVorhanden = false;
    bool UrkundenVorhanden = false;
    bool PunktelisteVorhanden = false;

    // Settings
    int AnzahlZeitmessgeraete = 2;
    QString GeraetRot, SchnittstelleRot;
    QString GeraetBlau, SchnittstelleBlau;
    bool WechselbuttonEinstellung = true;
    bool WechselbuttonAnzeigen = true;
    QString AnzeigeLaeufer = QStringLiteral("b");
    QString UebernahmeModus = QStringLiteral("STARTNR");

    // Timing and device state
    bool ZeiterfassungOnline = false;
    bool WiederVerbinden = false;
    bool GeraetAntwort = false; // the device queried last has answered
    QString ZielfeldRot, ZielfeldBlau;
    // List position of the race or heat, and run, that take the next device time (-1: none).
    int AutoRennen = -1, AutoLauf = 1;
    int AutoRennenRot = -1, AutoRennenBlau = -1; // team races: the same for each course alone
    Kursziel ZielRot, ZielBlau;                  // parallel slalom: each course's target
    TeamKursziel TeamZielRot, TeamZielBlau;      // team races: each course's target
    bool StreckeBelegtRot = false, StreckeBelegtBlau = false;
    // A course's finish the file could not take yet (another station held it): it is stored once the
    // file is free, and until then the course keeps the target it was started for.
    bool ZeitAusstehendRot = false, ZeitAusstehendBlau = false;
    bool LaufzeitRotLoeschen = false, LaufzeitBlauLoeschen = false;
    // Key of the box that shows a course's running time now: the clear goes there, even when the
    // target has moved on meanwhile.
    QString LaufzeitfeldRot, LaufzeitfeldBlau;
    int LetzteStartnrRot = 0, LetzteStartnrBlau = 0;
    // Every file's finish lines given up or held, as the note beside the settings keeps them.
    std::vector<Platzvermerk> Platzvermerke;
    // Called by the draw once the open file's bracket was drawn anew or taken away: the main window
    // lets the device road forget what it held against the old places, which the draw cannot know.
    std::function<void(Torvidazustand&)> BaumVerworfen;
    // Automatic mode: a course whose next place is in a heat or race not listed yet (a heat before it
    // waits for a time to be typed): the place its next line is held for, and why, naming the racers
    // whose times are to be typed.
    Laufplatz WarteplatzRot, WarteplatzBlau;
    QString WartegrundRot, WartegrundBlau;
    // The heats or races of the open file's bracket that will be run, worked out from its draw once
    // per reading of the list (null: not yet).
    std::shared_ptr<const Laufplan> Rennplan;
    // Called after each change written to the note of times not stored (devices/zeitvermerk.h):
    // tests look there at the note as a crash at that moment would leave it.
    std::function<void()> ZeitvermerkGeschrieben;
    // That note set aside while the program ran, because it could no longer be read: the device road
    // tells the operator once (empty: nothing to tell).
    QString ZeitvermerkBeiseite;
    std::vector<EigeneGeraetezeit> EigeneGeraetezeiten;
    bool ProtokollOffen = false;

    // Shared lists
    std::vector<Gruppeneintrag> Gruppentabelle;
    std::vector<TeamRennen> Rennliste;
    // Rows of teamzeiten as `Rennliste` was last read, with this station's steps since; -1 unknown.
    int AnzahlTeamzeiten = -1;
    // The file's change mark of other connections when that count was taken from the file.
    std::int64_t TeamzeitenFremdstand = -1;
    // The file's change mark of other connections when `Rennliste` was last read whole (-1: not
    // known): once another station wrote since, the list may lack the races its steps made.
    std::int64_t RennlisteFremdstand = -1;
    std::vector<HeatEintrag> Heatliste;
    // The file's change mark of other connections when `Heatliste` was last read whole (-1: not
    // known): once another station wrote since, the list may lack the heats its steps made.
    std::int64_t HeatlisteFremdstand = -1;
    int AnzahlRennen = 0;
    int AktuellesRennen = 0;
    // The journals of the store step under way, which put the lists back if the file refuses it.
    Listenjournal<TeamRennen>* RennlistenJournal = nullptr;
    Listenjournal<HeatEintrag>* HeatlistenJournal = nullptr;
    Rennlistenanzeige ZeiterfassungAnzeige;           // set by the timing screen on show
    std::vector<Ranglisteneintrag> Ranglistentabelle; // index 0 unused, places 1 .. 32
    bool Hochformat = true;

    // The import screens' last choices, kept from one opening to the next
    int ImportAnzahl = 0;
    int ImportDisziplinIndex = 0;
    int ImportAuswahlIndex = 0;
};
