#pragma once
// The save of the settings screen as logic: the checks in their order with their messages, the
// settings fields it sets and the INI keys it writes, each by itself and in this order.

#include "devices/geraeteziel.h"

#include <QString>
#include <optional>
#include <vector>

struct Torvidazustand;

inline const QString GeraetPlatzhalter = QStringLiteral("-- bitte wählen --");
inline const QString SchnittstellePlatzhalter = QStringLiteral("-- ??? --");
inline const QString SchnittstelleTimyUsb = QStringLiteral("TimyUSB");
inline const QString SchnittstelleEingabe = QStringLiteral("Eingabe");

// The chosen entry of a list: entry 0 is the placeholder, -1 no entry at all; both mean nothing
// is chosen.
struct Listenwahl {
    int index = -1;
    QString text;
    bool gewaehlt() const { return index > 0; }
};

struct Einstellungsauswahl {
    QString datenverzeichnis;
    bool einGeraet = false;
    Listenwahl geraetRot, schnittstelleRot, geraetBlau, schnittstelleBlau;
    bool wechselbutton = true;
    int anzeigeLaeufer =
        0;              // 1 "links blau / rechts rot", 2 "links rot / rechts blau", 3 "links der Obere im Baum", 0 none
    int uebernahme = 0; // 1 "auf nächsten freien Platz", 2 "Zuordnung und Prüfung der Startnummer", 0 none
};

struct Einstellungsfehler {
    QString meldung;
    bool fokusDatenverzeichnis = false;
};

inline const QString EinstellungenFehlertitel = QStringLiteral("Speichern nicht möglich");

// The first check that fails, in the order the screen tests them; nothing when all pass.
std::optional<Einstellungsfehler> EinstellungenPruefen(const Einstellungsauswahl& a);

struct Iniwert {
    QString abschnitt;
    QString schluessel;
    QString wert;
};

// The keys a save writes, in order. WECHSELBUTTON is left out while the kind is "KDL", and
// ÜEBERNAHME keeps the stored mode when no option is chosen.
std::vector<Iniwert> EinstellungenSchreibliste(const Torvidazustand& z, const Einstellungsauswahl& a);

// The settings fields after a save, from the same choices.
void EinstellungenUebernehmen(Torvidazustand& z, const Einstellungsauswahl& a);
