#include "app/maskenbau.h"

#include "app/alleteilnehmerloeschen.h"
#include "app/dateimenue.h"
#include "bracket/startnummernmaske.h"
#include "devices/einstellungen.h"
#include "lists_ps/gesamtlistemaske.h"
#include "lists_ps/listenkopfmaske.h"
#include "lists_ps/pspaarungslistemaske.h"
#include "lists_ps/psranglistemaske.h"
#include "lists_ps/psteilnehmerlistemaske.h"
#include "participants/psteilnehmer.h"
#include "participants/teamteammitglieder.h"
#include "setup/gruppenmaske.h"
#include "setup/psparameter.h"
#include "setup/teammaske.h"
#include "setup/teamparameter.h"

#include <QHash>

// One row per screen and menu item: a new screen is its header above and its row here.

static const QHash<QString, Maskenbauer>& bauer()
{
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

        {"TeamZeiterfassung", nullptr},

        {"PSZeiterfassung", nullptr},

        {"Baumansicht", nullptr},

        {"TeamTeamliste", nullptr},

        {"TeamPaarungsliste", nullptr},

        {"TeamRangliste", nullptr},

        {"PSTeilnehmerliste", PSTeilnehmerlisteAnzeigen},

        {"PSPaarungsliste", PSPaarungslisteAnzeigen},

        {"PSRangliste", PSRanglisteAnzeigen},

        {"Gesamtliste", ListenGesamtlisteAnzeigen},

        {"BearbeitenListenkopf", BearbeitenListenkopfAnzeigen},

        {"DateiImportierenPunkteliste", nullptr},

        {"DateiImportierenCSV", nullptr},

        {"DateiImportierenKandarel", nullptr},

        {"UrkundenBearbeiten", nullptr},

        {"UrkundenDrucken", nullptr},

        {"Einstellungen", &OptionenEinstellungen_Click},

        {"AlleTeilnehmerLoeschen", AlleTeilnehmerLoeschenAnzeigen},
    };
    return tabelle;
}

static const QHash<QString, Maskenbauer>& menuehandler()
{
    static const QHash<QString, Maskenbauer> tabelle{
        {"DateiNeuTeam", DateiNeuTeamKlick},

        {"DateiNeuPS", DateiNeuPSKlick},

        {"DateiOeffnen", DateiOeffnenKlick},

        {"DateiSchliessen", DateiSchliessenKlick},

        {"DateiImportierenDSV", nullptr},
    };
    return tabelle;
}

Maskenbauer MaskenbauerFuer(const QString& schluessel) { return bauer().value(schluessel, nullptr); }

Maskenbauer MenuehandlerFuer(const QString& menuepunkt) { return menuehandler().value(menuepunkt, nullptr); }
