#pragma once
// The layout the three parallel-slalom list screens share: "Gruppe" with its box (only when groups
// hold participants), "PDF ausgeben", "Schließen (Esc)" and one read-only report list showing one
// group at a time. The box acts only once it is filled.
#include "app/maske.h"
#include "lists_ps/gesamtliste.h"
#include "participants/teilnehmerzeile.h" // Zeilenschluessel

#include <QColor>
#include <memory>

class Auswahlbox;
class Berichtsliste;

class PSListenmaske : public Maske {
    Q_OBJECT
public:
    struct Art {
        QString praefix;    // "PSRangliste": controls <praefix>Gruppe, <praefix>_drucken, <praefix>_verwerfen
        QString tabelle;    // name of the list
        int tabellenbreite; // twips
        Listendrucker drucker;
    };
    PSListenmaske(Torvida& fenster, Art art);

    void aufbauen() override;

    Berichtsliste* tabelle() const { return m_tabelle; }
    bool bereit() const { return m_bereit; }
    int gruppe() const { return m_gruppe; } // the group on show (0 without groups)

    // <praefix>Gruppe.Click: shows the group whose name the box holds.
    void gruppeGewaehlt();
    // <praefix>_drucken.Click: the document of every group; the screen stays as it is.
    void drucken();

protected:
    virtual void spaltenAnlegen(Berichtsliste& t) = 0;
    // Empties the list and shows the group.
    virtual void fuellen(int id_gruppe) = 0;

private:
    void anzeigen(int id_gruppe);

    Art m_art;
    Auswahlbox* m_box = nullptr;
    Berichtsliste* m_tabelle = nullptr;
    bool m_bereit = false;
    int m_gruppe = 0;
};

// Bold and, when given, a text colour for one cell.
void ZelleFormatieren(Berichtsliste& t, const QString& zeile, const QString& spalte, bool fett,
                      const QColor& farbe = QColor());

// The builder's steps after closing all screens: the screen goes on show under its key, with its
// title in the singular for one group or none, else in the plural.
void PSListeEinsetzen(Torvida& f, std::unique_ptr<PSListenmaske> maske, const QString& schluessel,
                      const QString& einzahl, const QString& mehrzahl);
