#pragma once
// The settings screen "Einstellungen": data folder, timing devices with their interfaces, and the
// options of the timing screens. Saving checks, writes the settings file and the settings fields,
// and closes; discarding changes nothing.
#include "app/maske.h"

#include <QString>
#include <functional>

class Auswahlbox;
class PortBeobachter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Menu item "Einstellungen": closes the screen on show and builds this one.
void OptionenEinstellungen_Click(Torvida& fenster);

class Einstellungsmaske : public Maske {
    Q_OBJECT
public:
    explicit Einstellungsmaske(Torvida& fenster);

    void aufbauen() override;
    void speichern() override; // OptionenEinstellungen_speichern.Click
    void verwerfen() override; // OptionenEinstellungen_verwerfen.Click

    // The folder pick of "Suchen": the chosen folder, or empty when cancelled. Tests replace it.
    std::function<QString(QWidget* eltern, const QString& start)> ordnerWaehlen;

    PortBeobachter* portbeobachter() const { return m_ports; }

private:
    void einZeitmessgeraetClick();
    void geraetClick(QLabel* status);
    void schnittstelleClick(Auswahlbox* schnittstelle, Auswahlbox* geraet, QLabel* status);
    void datenverzeichnisSuchen();
    void verbindungTesten(bool rot); // Test_Schnittstelle_rot / _blau
    void portHinzugefuegt(const QString& name);
    void portEntfernt(const QString& name);
    int usbTimer() const;

    QLineEdit* m_datenverzeichnis = nullptr;
    QCheckBox* m_einGeraet = nullptr;
    QLabel* m_label001 = nullptr;
    QLabel* m_label003 = nullptr;
    QLabel* m_label004 = nullptr;
    QLabel* m_statusRot = nullptr;  // Label005
    QLabel* m_statusBlau = nullptr; // Label006
    Auswahlbox* m_geraetRot = nullptr;
    Auswahlbox* m_schnittstelleRot = nullptr;
    Auswahlbox* m_geraetBlau = nullptr;
    Auswahlbox* m_schnittstelleBlau = nullptr;
    QPushButton* m_testBlau = nullptr;
    QCheckBox* m_wechselbutton = nullptr;
    QRadioButton* m_anzeige[3] = {};
    QRadioButton* m_uebernahme[2] = {};
    PortBeobachter* m_ports = nullptr;
};
