/*
 * Ties menu items to the functions that carry them out, in two lists joined into one table on
 * first use. A row in zeilen() describes a screen with its builder and the names that the menu and
 * the discard go by; an entry in handler() is a plain function for an item without a row. Several
 * menu items serve both kinds of competition through two rows, one marked A::Team and one
 * A::Sonst: "BearbeitenGruppen" stands with TeamGruppenAnzeigen and again with PSGruppenAnzeigen.
 * Moving a row changes the order in which open screens are discarded, so the order is more than
 * layout.
 */
#include "program/maskenbau.h"

#include "app/alleteilnehmerloeschenmaske.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "bracket/startnummernmaske.h"
#include "bracket_view/baumansichtmaske.h"
#include "certificates/urkundenbearbeitenmaske.h"
#include "certificates/urkundendruckmaske.h"
#include "devices/einstellungsmaske.h"
#include "import/importfenster.h"
#include "import/kandarelimportmaske.h"
#include "import/spaltenzuordnungsmaske.h"
#include "lists_ps/gesamtlistemaske.h"
#include "lists_ps/listenkopfmaske.h"
#include "lists_ps/pspaarungslistemaske.h"
#include "lists_ps/psranglistemaske.h"
#include "lists_ps/psteilnehmerlistemaske.h"
#include "lists_team/teampaarungslistemaske.h"
#include "lists_team/teamranglistemaske.h"
#include "lists_team/teamteamlistemaske.h"
#include "participants/psteilnehmermaske.h"
#include "participants/teamteammitgliedermaske.h"
#include "setup/gruppenmaske.h"
#include "setup/psparametermaske.h"
#include "setup/teammaske.h"
#include "setup/teamparametermaske.h"
#include "timing_ps/pszeiterfassungmaske.h"
#include "timing_team/teamzeiterfassungmaske.h"

namespace {

using A = Menueart;
using M = Menueauffrischung;
using T = Tasten;

// A new screen is its header above and one row here. The rows stand in the order in which
// closing all screens runs their discards; the new-file screens share theirs with the parameter
// screens.
std::vector<Maskenzeile> zeilen()
{
    // clang-format off
    return {
        // key, title, builder,
        //     menu item, kind, discard, keys, menus on closing
        {"DateiImportierenPunkteliste", "Importieren Namen-/Punkteliste aus EXCEL-(CSV)-Datei",
         DateiImportierenPunktelisteAnzeigen,
         "DateiImportierenPunkteliste", A::Jede, "DateiImportierenPunkteliste_verwerfen", T::F2, M::NachArt},
        {"DateiImportierenCSV", "Importieren Teilnehmer aus EXCEL-(CSV)-Datei", DateiImportierenCSVAnzeigen,
         "DateiImportierenCSV", A::Jede, "DateiImportierenCSV_verwerfen", T::F2, M::NachArt},
        {"DateiImportierenKandarel", "Importieren Teilnehmer aus Kandarel-Bewerbsdatei",
         DateiImportierenKandarelAnzeigen,
         "DateiImportierenKandarel", A::Jede, "DateiImportierenKandarel_verwerfen", T::F2, M::PS},
        {"BearbeitenListenkopf", "Daten für Listenkopf", BearbeitenListenkopfAnzeigen,
         "BearbeitenListenkopf", A::Jede, "BearbeitenListenkopf_verwerfen", T::F2, M::Keine},

        {"DateiNeuTeam", "Neuanlage Team-Bewerb", DateiNeuTeamAnzeigen,
         "", A::Jede, "TeamParameter_verwerfen", T::F2, M::Keine},
        {"TeamParameter", "Parameter Team-Bewerb bearbeiten", TeamParameterAnzeigen,
         "BearbeitenParameter", A::Team, "TeamParameter_verwerfen", T::F2, M::Keine},
        {"TeamGruppen", "Gruppen bearbeiten", TeamGruppenAnzeigen,
         "BearbeitenGruppen", A::Team, "TeamGruppen_verwerfen", T::F2, M::Team},
        {"TeamTeams", "Teams bearbeiten", BearbeitenTeams_Click,
         "BearbeitenTeams", A::Jede, "TeamTeams_verwerfen", T::F2, M::Team},
        {"TeamTeammitglieder", "Teammitglieder bearbeiten", TeamTeammitgliederAnzeigen,
         "BearbeitenTeammitglieder", A::Team, "TeamTeammitglieder_verwerfen", T::F2F3F4, M::Team},
        {"TeamStartnummern", "Startnummern an die Team-Mitglieder vergeben", TeamStartnummernAnzeigen,
         "BearbeitenStartnummern", A::Team, "TeamStartnummern_verwerfen", T::F2, M::Team},
        {"TeamZeiterfassung", "Zeiterfassung", TeamZeiterfassungAnzeigen,
         "Zeiterfassung", A::Team, "TeamZeiterfassung_verwerfen", T::Esc, M::Team},
        {"Baumansicht", "Baumansicht", BaumansichtAnzeigen,
         "Baumansicht", A::Jede, "Baumansicht_verwerfen", T::Esc, M::Keine},
        {"TeamTeamliste", "Teamliste", TeamTeamlisteAnzeigen,
         "ListenTeamliste", A::Team, "TeamTeamliste_verwerfen", T::Esc, M::Keine},
        {"TeamPaarungsliste", "Paarungsliste", TeamPaarungslisteAnzeigen,
         "ListenPaarungsliste", A::Team, "TeamPaarungsliste_verwerfen", T::Esc, M::Keine},
        {"TeamRangliste", "Rangliste", TeamRanglisteAnzeigen,
         "ListenRangliste", A::Team, "TeamRangliste_verwerfen", T::Esc, M::Keine},

        {"DateiNeuPS", "Neuanlage Parallel-Slalom", DateiNeuPSAnzeigen,
         "", A::Jede, "PSParameter_verwerfen", T::F2, M::Keine},
        {"PSParameter", "Parameter Parallel-Slalom bearbeiten", PSParameterAnzeigen,
         "BearbeitenParameter", A::Sonst, "PSParameter_verwerfen", T::F2, M::Keine},
        {"PSGruppen", "Gruppen bearbeiten", PSGruppenAnzeigen,
         "BearbeitenGruppen", A::Sonst, "PSGruppen_verwerfen", T::F2, M::PS},
        {"PSTeilnehmer", "Teilnehmer bearbeiten", PSTeilnehmerAnzeigen,
         "BearbeitenTeammitglieder", A::Sonst, "PSTeilnehmer_verwerfen", T::F2F3F4, M::PS},
        {"PSStartnummern", "Startnummern an die Teilnehmer vergeben und Baum erstellen", PSStartnummernAnzeigen,
         "BearbeitenStartnummern", A::Sonst, "PSStartnummern_verwerfen", T::F2, M::PS},
        {"PSZeiterfassung", "Zeiterfassung", PSZeiterfassungAnzeigen,
         "Zeiterfassung", A::Sonst, "PSZeiterfassung_verwerfen", T::Esc, M::PS},
        {"PSTeilnehmerliste", "Teilnehmerliste", PSTeilnehmerlisteAnzeigen,
         "ListenTeamliste", A::Sonst, "PSTeilnehmerliste_verwerfen", T::Esc, M::Keine},
        {"PSPaarungsliste", "Paarungsliste", PSPaarungslisteAnzeigen,
         "ListenPaarungsliste", A::Sonst, "PSPaarungsliste_verwerfen", T::Esc, M::Keine},
        {"PSRangliste", "Rangliste", PSRanglisteAnzeigen,
         "ListenRangliste", A::Sonst, "PSRangliste_verwerfen", T::Esc, M::Keine},
        {"Gesamtliste", "Gesamtliste", ListenGesamtlisteAnzeigen,
         "ListenGesamtliste", A::Jede, "Gesamtliste_verwerfen", T::Esc, M::Keine},

        {"UrkundenBearbeiten", "Bearbeiten Urkunden", UrkundenBearbeitenAnzeigen,
         "UrkundenBearbeiten", A::Jede, "Urkunde_verwerfen", T::F2, M::Keine},
        {"UrkundenDrucken", "Urkunden drucken", UrkundenDruckAnzeigen,
         "UrkundenDruck", A::Jede, "Urkunde_schliessen", T::F2, M::Keine},
        {"Einstellungen", "Allgemeine Einstellungen", OptionenEinstellungen_Click,
         "OptionenEinstellungen", A::Jede, "OptionenEinstellungen_verwerfen", T::F2, M::Keine},
        {"AlleTeilnehmerLoeschen", "Alle Teilnehmer aus dem Bewerb löschen", AlleTeilnehmerLoeschenAnzeigen,
         "AlleTeilnehmerLoeschen", A::Jede, "AlleTeilnehmerLoeschen_schliessen", T::F2, M::Keine},
    };
    // clang-format on
}

// Menu items that open no screen of their own.
std::vector<Menuehandler> handler()
{
    // Each entry pairs a menu item's name with a function that receives the main window.
    // "DateiNeuTeam" and "DateiNeuPS" appear here although zeilen() has rows with these keys:
    // those rows leave their menu item empty, so the click goes to the Klick function and not
    // straight to the screen's builder. Apart from that, no name listed here is used as a menu
    // item in a row, and a new entry should keep to this, so that one item does not have two
    // meanings.
    return {
        {"DateiNeuTeam", DateiNeuTeamKlick},
        {"DateiNeuPS", DateiNeuPSKlick},
        {"DateiOeffnen", DateiOeffnenKlick},
        {"DateiSchliessen", DateiSchliessenKlick},
        {"DateiImportierenDSV", DateiImportierenDSVKlick},
        {"DateiBeenden",
         [](Torvida& f) {
             // An open competition file is closed by the same function as the menu item
             // "DateiSchliessen" uses, while the window and its state still exist. Without an open
             // file this step is left out.
             if (f.zustand().DateiOffen)
                 DateiSchliessenKlick(f);
             // Reached in both cases, with or without a file. Once the last window is closed,
             // QApplication by default ends its event loop, and main() returns.
             f.close();
         }},
        {"COM_Protokoll_anzeigen", [](Torvida& f) { f.protokollZeigen(); }},
        {"Info", [](Torvida& f) { f.infoZeigen(); }},
    };
}

} // namespace

// Gives out the one table by reference, so every caller sees the same rows and nothing is copied.
// The reference stays valid until the program ends, and callers may keep it. The table is const: a
// screen or menu item can be added only in the two functions above, not while the program runs.
const Maskentabelle& Programmmasken()
{
    // A local static is built on the first call and kept from then on, so zeilen() and handler()
    // run once each. Building it here and not at namespace level also means that it does not
    // depend on the order in which globals of other source files are initialised. The screens come
    // first and the plain menu functions second, as the braces fill Maskentabelle in that order.
    static const Maskentabelle tabelle{zeilen(), handler()};
    return tabelle;
}
