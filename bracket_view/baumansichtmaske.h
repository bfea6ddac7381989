#pragma once
// The bracket view: one bracket of one group of either competition kind, the main bracket or one
// of its placement brackets, as name fields over the drawing of an empty bracket of 32.
#include "app/maske.h"

#include <QHash>
#include <QImage>
#include <vector>

class Auswahlbox;
class QFrame;
class QLabel;

// The builder of "Baumansicht"; the kind comes from Bewerbsart.
void BaumansichtAnzeigen(Torvida& f);

// The empty bracket of 32 that the name fields cover: boxes and grey connectors, 945 x 551 pixels.
QImage Baumbild();

class Baumansichtmaske : public Maske {
    Q_OBJECT
public:
    explicit Baumansichtmaske(Torvida& fenster);

    void aufbauen() override;

    void gruppeGewaehlt(); // BaumansichtGruppe.Click
    void baumGewaehlt();   // BaumansichtAuswahl.Click
    void drucken();        // Baumansicht_drucken.Click
    // Draws the bracket chosen in BaumansichtAuswahl of the group (0 without groups).
    void fuellen(int id_gruppe);

    // The umplatz of each entry of the bracket choice.
    const std::vector<int>& platzliste() const { return m_platzliste; }

private:
    void auswahlFuellen(int id_gruppe);
    // Index in Gruppentabelle of the group chosen; -1 when its name is not there.
    int gewaehlteGruppe() const;
    QString kuerzen(int schriftgroesse, const QString& text) const;

    bool m_team = false;
    bool m_mitGruppen = false;
    bool m_gruppeBereit = false;
    bool m_auswahlBereit = false;
    std::vector<int> m_platzliste;

    Auswahlbox* m_gruppe = nullptr;
    Auswahlbox* m_auswahl = nullptr;
    QLabel* m_bild = nullptr;
    QLabel* m_messen = nullptr;
    QFrame* m_maskeA = nullptr;
    QFrame* m_maskeB = nullptr;
    QHash<QString, QLabel*> m_felder;
};
