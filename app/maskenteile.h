#pragma once
// Parts several screens share, built from the control kit: the head every list screen opens with,
// the save of a list screen, and type-ahead in a selection box.
#include "platform/maskenbausteine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Auswahlbox;
class Berichtsliste;
class QPushButton;
class QWidget;
struct Ablehnung;

// The head of a list screen: the group choice ("Gruppe", only when `gruppen` is given), "PDF ausgeben"
// and "Schließen (Esc)" named after `praefix`, and the list below them with its hidden first column.
struct Listenkopfteile {
    Auswahlbox* gruppe = nullptr;
    QPushButton* drucken = nullptr;
    QPushButton* schliessen = nullptr;
    Berichtsliste* liste = nullptr;
};
Listenkopfteile Listenkopfbauen(QWidget* maske, const QString& praefix, const std::optional<QStringList>& gruppen,
                                const QString& listenname, int listenbreite);
// Only the two buttons of that head, for a list screen without a list.
Listenkopfteile Listenknoepfe(QWidget* maske, const QString& praefix);

// The save of a list screen: a refusal of the checks is shown and nothing is written; else
// `schreiben` runs, and a file that refuses it is reported after `fehlertext`. True once written.
bool ListeSpeichern(const std::optional<Ablehnung>& ablehnung, const std::function<void()>& schreiben,
                    const QString& fehlertext);

// Makes type-ahead the change handler of an editable selection box: the hit, or the first entry.
// A click into its text selects the whole text.
void EintragZuBuchstabeVerbinden(Auswahlbox& box);
