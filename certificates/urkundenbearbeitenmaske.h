#pragma once
// The certificate designer "UrkundenBearbeiten": the layout of the competition kind as a list of text
// and picture rows, one active row edited above the list, copy from another file, preview and save.
#include "app/maske.h"
#include "certificates/urkundenentwurf.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class Auswahlbox;
class Berichtsliste;
class Textfeld;

class Urkundenbearbeitenmaske : public Maske {
    Q_OBJECT
public:
    explicit Urkundenbearbeitenmaske(Torvida& f);
    void aufbauen() override;
    void speichern() override; // Urkunde_speichern

    // The handlers, by the names the operator's actions run.
    void UrkundeInhalt_Click();
    void UrkundeInhalt_ColumnClick(int spalte); // from 1
    void UrkundeSchrift_Click();
    void UrkundeAddText_Click();
    void UrkundeAddBild_Click();
    void UrkundeDel_Click();
    void Urkunde_kopieren_Click();
    void Urkunde_Vorschau_Click();

    const Urkundenentwurf& entwurf() const { return m_entwurf; }
    // The key the next activation takes instead of the list's selection.
    QString UrkundenzeileNaechste;

    // The font dialog (preset in, choice out; nothing when cancelled) and the copy's file dialog
    // (empty when cancelled); tests put their own in.
    std::function<std::optional<Schriftangabe>(const Schriftangabe&)> schriftwahl;
    std::function<QString()> dateiwahl;

private:
    void listeAnzeigen();
    void zeileAnzeigen(const QString& schluessel);
    void aktiveAnzeigen();
    void ohneAktiveZeile();
    void feldgewaehlt();
    void ausrichtunggewaehlt();

    Urkundenentwurf m_entwurf;
    bool m_intern = false; // the screen sets its own controls: their handlers stay still
    Berichtsliste* m_liste = nullptr;
    Textfeld* m_text = nullptr;
    Textfeld* m_vertikal = nullptr;
    Textfeld* m_horizontal = nullptr;
    Textfeld* m_bildbreite = nullptr;
    Textfeld* m_bildhoehe = nullptr;
    Auswahlbox* m_feld = nullptr;
    Auswahlbox* m_ausrichtung = nullptr;
    QPushButton* m_schrift = nullptr;
    QPushButton* m_entfernen = nullptr;
    QLabel* m_ausgabeSchrift = nullptr;
    QLabel* m_label[6] = {};
    QCheckBox* m_querformat = nullptr;
};

void UrkundenBearbeitenAnzeigen(Torvida& f);
