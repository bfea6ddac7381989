#pragma once
// Parts several screens share, built from the control kit: opening a screen from the menu, the head
// every list screen opens with, a step on the file at a screen's edge, the save of a list screen, and
// type-ahead in a selection box.
#include "app/torvidafenster.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Auswahlbox;
class Berichtsliste;
class QPushButton;
class QWidget;
struct Ablehnung;

// A menu item's builder: every screen closes, then a new `M` (built from the window and `weitere`)
// goes on show under `schluessel` with the title of its row in the table of screens.
template <class M, class... Weitere>
void MaskeZeigen(Torvida& f, const QString& schluessel, Weitere&&... weitere)
{
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<M>(f, std::forward<Weitere>(weitere)...), schluessel);
}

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

// One step on the competition file at a screen's edge: a file that refuses it is reported under
// `titel` as `fehlertext` followed by the file's own words, and the error goes no further. True once
// done.
bool Dateischritt(const std::function<void()>& schritt, const QString& titel, const QString& fehlertext,
                  Meldungssymbol symbol = Meldungssymbol::Ausrufezeichen);

// The save of a list screen: a refusal of the checks is shown and nothing is written; else
// `schreiben` runs, and a file that refuses it is reported after `fehlertext`. True once written.
bool ListeSpeichern(const std::optional<Ablehnung>& ablehnung, const std::function<void()>& schreiben,
                    const QString& fehlertext);

// The rows of a list screen that edits its rows in place, the active one highlighted up to column
// `hervorhebenBis`. A click makes `naechste` the active row when it names one, else the selected row:
// the highlight moves to it and `naechste` is cleared; false, and nothing changes, without such a row.
bool ZeileAktivieren(Berichtsliste& liste, QString& aktiv, QString& naechste, int hervorhebenBis);
// The active row leaves the list and `anzahl`, and no row is active; false without an active row.
bool AktiveZeileEntfernen(Berichtsliste& liste, QString& aktiv, int& anzahl);

// Makes type-ahead the change handler of an editable selection box: the hit, or the first entry.
// A click into its text selects the whole text.
void EintragZuBuchstabeVerbinden(Auswahlbox& box);
