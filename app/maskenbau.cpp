/*
 * Maps string keys to free functions that build a screen or handle a menu item. Two constant hash
 * tables hold the pairs, one for screens and one for menu items, and each is read through its own
 * lookup function. The caller gets a plain function pointer and runs it itself with the main
 * window as argument; nothing is built or opened by the lookup.
 */
#include "app/maskenbau.h"

#include "app/alleteilnehmerloeschenmaske.h"
#include "app/dateimenuefenster.h"
#include "bracket/startnummernmaske.h"
#include "bracket_view/baumansichtmaske.h"
#include "certificates/urkundenbearbeitenmaske.h"
#include "certificates/urkundendruckmaske.h"
#include "devices/einstellungsmaske.h"
#include "import/importfenster.h"
#include "import/kandarelimportmaske.h"
#include "import/spaltenzuordnungsmaske.h"
#include "lists_team/teampaarungslistemaske.h"
#include "lists_team/teamranglistemaske.h"
#include "lists_team/teamteamlistemaske.h"
#include "lists_ps/gesamtlistemaske.h"
#include "lists_ps/listenkopfmaske.h"
#include "lists_ps/pspaarungslistemaske.h"
#include "lists_ps/psranglistemaske.h"
#include "lists_ps/psteilnehmerlistemaske.h"
#include "participants/psteilnehmermaske.h"
#include "participants/teamteammitgliedermaske.h"
#include "setup/gruppenmaske.h"
#include "setup/psparametermaske.h"
#include "setup/teammaske.h"
#include "setup/teamparametermaske.h"
#include "timing_ps/pszeiterfassungmaske.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QHash>

// One row per screen and menu item: a new screen is its header above and its row here.

static const QHash<QString, Maskenbauer>& bauer()
{
    // Built at the first call and kept until the program ends, so it does not depend on the order
    // in which static objects of other files are set up. Keys are compared exactly, including
    // case. A key entered twice would raise no error: the later row would replace the earlier one.
    static const QHash<QString, Maskenbauer> tabelle{
        {"DateiNeuTeam", DateiNeuTeamAnzeigen},

        {"DateiNeuPS", DateiNeuPSAnzeigen},

        {"TeamParameter", TeamParameterAnzeigen},

        {"PSParameter", PSParameterAnzeigen},

        {"TeamGruppen", TeamGruppenAnzeigen},

        {"PSGruppen", PSGruppenAnzeigen},

        {"TeamTeams", BearbeitenTeams_Click},

        {"TeamTeammitglieder", TeamTeammitgliederAnzeigen},

        {"PSTeilnehmer", PSTeilnehmerAnzeigen},

        {"TeamStartnummern", TeamStartnummernAnzeigen},

        {"PSStartnummern", PSStartnummernAnzeigen},

        {"TeamZeiterfassung", TeamZeiterfassungAnzeigen},

        {"PSZeiterfassung", PSZeiterfassungAnzeigen},

        {"Baumansicht", BaumansichtAnzeigen},

        {"TeamTeamliste", TeamTeamlisteAnzeigen},

        {"TeamPaarungsliste", TeamPaarungslisteAnzeigen},

        {"TeamRangliste", TeamRanglisteAnzeigen},

        {"PSTeilnehmerliste", PSTeilnehmerlisteAnzeigen},

        {"PSPaarungsliste", PSPaarungslisteAnzeigen},

        {"PSRangliste", PSRanglisteAnzeigen},

        {"Gesamtliste", ListenGesamtlisteAnzeigen},

        {"BearbeitenListenkopf", BearbeitenListenkopfAnzeigen},

        {"DateiImportierenPunkteliste", DateiImportierenPunktelisteAnzeigen},

        {"DateiImportierenCSV", DateiImportierenCSVAnzeigen},

        {"DateiImportierenKandarel", DateiImportierenKandarelAnzeigen},

        {"UrkundenBearbeiten", UrkundenBearbeitenAnzeigen},

        {"UrkundenDrucken", UrkundenDruckAnzeigen},

        {"Einstellungen", &OptionenEinstellungen_Click},

        {"AlleTeilnehmerLoeschen", AlleTeilnehmerLoeschenAnzeigen},
    };
    return tabelle;
}

// Kept apart from bauer() because a key can stand in both with different functions: "DateiNeuTeam"
// gives DateiNeuTeamKlick here and DateiNeuTeamAnzeigen there. One merged table would lose one of
// the two.
static const QHash<QString, Maskenbauer>& menuehandler()
{
    static const QHash<QString, Maskenbauer> tabelle{
        {"DateiNeuTeam", DateiNeuTeamKlick},

        {"DateiNeuPS", DateiNeuPSKlick},

        {"DateiOeffnen", DateiOeffnenKlick},

        {"DateiSchliessen", DateiSchliessenKlick},

        {"DateiImportierenDSV", DateiImportierenDSVKlick},
    };
    return tabelle;
}

// value() adds no entry for a missing key, it only returns the given nullptr; test the result
// before calling it.
Maskenbauer MaskenbauerFuer(const QString& schluessel) { return bauer().value(schluessel, nullptr); }

// "DateiOeffnen" finds DateiOeffnenKlick here, while MaskenbauerFuer gives nullptr for the same
// key.
Maskenbauer MenuehandlerFuer(const QString& menuepunkt) { return menuehandler().value(menuepunkt, nullptr); }
