#pragma once
// The column-mapping screen of the two CSV imports: the targets of the import beside the headings
// of the file, paired automatically and corrected by the operator; the save runs the import.
#include "app/maske.h"
#include "import/spaltenzuordnung.h"

class Auswahlbox;
class Berichtsliste;

enum class CsvImportart { Namenliste, Teilnehmer };

class Spaltenzuordnungsmaske : public Maske {
    Q_OBJECT
public:
    Spaltenzuordnungsmaske(Torvida& f, CsvImportart art, Spaltenzuordnung zuordnung);

    void aufbauen() override;
    void speichern() override;

    const Spaltenzuordnung& zuordnung() const { return m_zuordnung; }

private:
    void zeileAktivieren(const QString& schluessel);
    void zuordnen();

    CsvImportart m_art;
    Spaltenzuordnung m_zuordnung;
    QString m_aktiv; // key of the highlighted row
    Berichtsliste* m_liste = nullptr;
    Auswahlbox* m_spalten = nullptr;
};

// "Namen-/Punkteliste aus CSV-Datei" and "Teilnehmer aus CSV-Datei".
void DateiImportierenPunktelisteAnzeigen(Torvida& f);
void DateiImportierenCSVAnzeigen(Torvida& f);
