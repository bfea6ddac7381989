#include "app/maske.h"

#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "platform/maskenauswahlbox.h"

using M = Menueauffrischung;

const std::vector<Maskenzeile>& Maskentabelle()
{
    static const std::vector<Maskenzeile> tabelle{
        {"DateiNeuTeam", "TeamParameter_verwerfen", true, false, M::Keine},
        {"DateiNeuPS", "PSParameter_verwerfen", true, false, M::Keine},
        {"TeamParameter", "TeamParameter_verwerfen", true, false, M::Keine},
        {"PSParameter", "PSParameter_verwerfen", true, false, M::Keine},
        {"TeamGruppen", "TeamGruppen_verwerfen", true, false, M::Team},
        {"PSGruppen", "PSGruppen_verwerfen", true, false, M::PS},
        {"TeamTeams", "TeamTeams_verwerfen", true, false, M::Team},
        {"TeamTeammitglieder", "TeamTeammitglieder_verwerfen", true, true, M::Team},
        {"PSTeilnehmer", "PSTeilnehmer_verwerfen", true, true, M::PS},
        {"TeamStartnummern", "TeamStartnummern_verwerfen", true, false, M::Team},
        {"PSStartnummern", "PSStartnummern_verwerfen", true, false, M::PS},
        {"TeamZeiterfassung", "TeamZeiterfassung_verwerfen", false, false, M::Team},
        {"PSZeiterfassung", "PSZeiterfassung_verwerfen", false, false, M::PS},
        {"Baumansicht", "Baumansicht_verwerfen", false, false, M::Keine},
        {"TeamTeamliste", "TeamTeamliste_verwerfen", false, false, M::Keine},
        {"TeamPaarungsliste", "TeamPaarungsliste_verwerfen", false, false, M::Keine},
        {"TeamRangliste", "TeamRangliste_verwerfen", false, false, M::Keine},
        {"PSTeilnehmerliste", "PSTeilnehmerliste_verwerfen", false, false, M::Keine},
        {"PSPaarungsliste", "PSPaarungsliste_verwerfen", false, false, M::Keine},
        {"PSRangliste", "PSRangliste_verwerfen", false, false, M::Keine},
        {"Gesamtliste", "Gesamtliste_verwerfen", false, false, M::Keine},
        {"BearbeitenListenkopf", "BearbeitenListenkopf_verwerfen", true, false, M::Keine},
        {"DateiImportierenPunkteliste", "DateiImportierenPunkteliste_verwerfen", true, false, M::NachArt},
        {"DateiImportierenCSV", "DateiImportierenCSV_verwerfen", true, false, M::NachArt},
        {"DateiImportierenKandarel", "DateiImportierenKandarel_verwerfen", true, false, M::PS},
        {"UrkundenBearbeiten", "Urkunde_verwerfen", true, false, M::Keine},
        {"UrkundenDrucken", "Urkunde_schliessen", true, false, M::Keine},
        {"Einstellungen", "OptionenEinstellungen_verwerfen", true, false, M::Keine},
        {"AlleTeilnehmerLoeschen", "AlleTeilnehmerLoeschen_schliessen", true, false, M::Keine},
    };
    return tabelle;
}

const Maskenzeile* MaskenzeileFuer(const QString& schluessel)
{
    for (const auto& zeile : Maskentabelle())
        if (zeile.schluessel == schluessel)
            return &zeile;
    return nullptr;
}

const std::vector<QString>& Verwerfenreihenfolge()
{
    static const std::vector<QString> reihenfolge{
        "DateiImportierenPunkteliste_verwerfen", "DateiImportierenCSV_verwerfen",
        "DateiImportierenKandarel_verwerfen", "BearbeitenListenkopf_verwerfen",
        "TeamParameter_verwerfen", "TeamGruppen_verwerfen", "TeamTeams_verwerfen",
        "TeamTeammitglieder_verwerfen", "TeamStartnummern_verwerfen", "TeamZeiterfassung_verwerfen",
        "Baumansicht_verwerfen", "TeamTeamliste_verwerfen", "TeamPaarungsliste_verwerfen",
        "TeamRangliste_verwerfen", "PSParameter_verwerfen", "PSGruppen_verwerfen",
        "PSTeilnehmer_verwerfen", "PSStartnummern_verwerfen", "PSZeiterfassung_verwerfen",
        "PSTeilnehmerliste_verwerfen", "PSPaarungsliste_verwerfen", "PSRangliste_verwerfen",
        "Gesamtliste_verwerfen", "Urkunde_verwerfen", "Urkunde_schliessen",
        "OptionenEinstellungen_verwerfen", "AlleTeilnehmerLoeschen_schliessen",
    };
    return reihenfolge;
}

Maske::Maske(Torvida& fenster, QWidget* eltern) : QWidget(eltern), m_fenster(fenster) {}

Torvidazustand& Maske::zustand() const { return m_fenster.zustand(); }

void Maske::verwerfen() { schliessen(); }

QWidget* Maske::ersterFokus() const
{
    for (QWidget* w : findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            return w;
    return nullptr;
}

void Maske::schliessen() { m_fenster.maskeEntfernen(this); }

void EintragZuBuchstabeVerbinden(Auswahlbox& box)
{
    box.beiAenderung = [&box] {
        if (box.count() == 0)
            return;
        box.auswahlSetzen(EintragZuBuchstabe(box.eintraege(), box.auswahlIndex(), box.eingabetext()).value_or(0));
    };
}
