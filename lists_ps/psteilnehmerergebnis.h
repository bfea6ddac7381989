#pragma once
// What the pairing lists show of one racer in one heat: start number, name, the result of each run
// and the heat total with the penalty rules.
#include <QString>
#include <array>
#include <map>

class Verbindung;
struct Torvidazustand;

// The run rows of one group (code and time by heat, run and racer; the first row of each), read
// once for the many heats of a list.
class PSLaufzeiten {
public:
    PSLaufzeiten(Verbindung& v, int id_gruppe);
    struct Lauf {
        int code = 0;
        double zeit = 0;
    };
    const Lauf* finden(int rundederletzten, int umplatz, int rennen, int durchgang, int id_teilnehmer) const;

private:
    std::map<std::array<int, 5>, Lauf> m_laeufe;
};

struct PSTeilnehmerErgebnis {
    QString startnr; // only in the print forms 3 and 4
    QString name;
    QString ergebnis1;
    QString ergebnis2; // empty in a one-run event
    double gesamt = 0; // seconds, penalties included, not rounded
    // Two runs: a run whose time the penalty rule counts as the opponent's time plus the penalty
    // carries PSGewertetZeichen after its text.
    bool gewertetMarkiert = false;
};

// The mark of such a run, and the line that explains it on the lists.
inline const QString PSGewertetZeichen = QStringLiteral("\u00b0");
inline const QString PSGewertetLegende = QStringLiteral("\u00b0 gewertet: Gegnerzeit + Penaltyzeit");

// darstellung: 1 participant 1, name "Nachname Vorname - 7"; 2 participant 2, "7 - Nachname Vorname";
// 3 and 4 the same slots with the start number in `startnr` and the name alone. id_teilnehmer 0 gives
// the empty record; id_gegner 0 looks up no opponent time for the penalty of an eliminated racer.
// `zeiten`, when given, holds the group's runs, which are then not read one by one.
PSTeilnehmerErgebnis PSTeilnehmerErgebnisErmitteln(Torvidazustand& z, int id_gruppe, int rundederletzten, int umplatz,
                                                   int rennen, int id_teilnehmer, int id_gegner, int darstellung,
                                                   const PSLaufzeiten* zeiten = nullptr);
