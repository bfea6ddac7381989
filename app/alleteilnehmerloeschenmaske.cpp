/*
 * Builds the screen that empties a competition of its participants and carries the deletion out
 * once the operator has confirmed it. The warning text and the table of times to be emptied both
 * follow the competition kind in the shared state. The deletion runs as one file step: if it fails
 * the screen stays as it is, and if it succeeds the screen is dismissed and the main window
 * refreshes its menus.
 */
#include "app/alleteilnehmerloeschenmaske.h"

#include "app/bewerbsdatei.h"
#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QLabel>
#include <QPushButton>

void AlleTeilnehmerLoeschenAnzeigen(Torvida& f)
{
    MaskeZeigen<AlleTeilnehmerLoeschenMaske>(f, QStringLiteral("AlleTeilnehmerLoeschen"));
}

namespace {

QLabel* beschriftung(QWidget* eltern, const QString& name, const QString& text, const QColor& farbe, int links,
                     int oben, int breite, int hoehe)
{
    QLabel* l = Beschriftung(eltern, name, text, links, oben, breite, hoehe);
    l->setFont(Arial(9, true));
    Textfarbe(l, farbe);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Both buttons stand in one row: the top edge 3140 is fixed here, so a caller gives just the left
// edge and the width.
QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text, bool fett, int links, int breite)
{
    QPushButton* k = Knopf(eltern, name, text, links, 3140, breite);
    k->setFont(Schrift(QStringLiteral("MS Sans Serif"), 8, fett));
    return k;
}

} // namespace

void AlleTeilnehmerLoeschenMaske::aufbauen()
{
    QLabel* achtung =
        beschriftung(this, "Label01", QStringLiteral("Achtung:"), QColor(192, 0, 0), 1080, 1820, 3375, 255);
    // The label hands out its font read-only, so a copy is changed and then set again.
    QFont unterstrichen = achtung->font();
    unterstrichen.setUnderline(true);
    achtung->setFont(unterstrichen);

    const QString text =
        zustand().Bewerbsart == BewerbsartTeam
            ? QStringLiteral("Es werden alle Teilnehmer von allen Teams gelöscht! Dieser Vorgang kann "
                             "nicht rückgängig gemacht werden.")
            : QStringLiteral("Es werden alle Teilnehmer gelöscht! Dieser Vorgang kann nicht rückgängig "
                             "gemacht werden.");
    beschriftung(this, "Label02", text, QColor(255, 0, 0), 1080, 2060, 2535, 975)->setWordWrap(true);

    connect(
        knopf(this, "AlleTeilnehmerLoeschen_speichern", QStringLiteral("Teilnehmer löschen (F2)"), true, 1080, 2295),
        &QPushButton::clicked, this, &AlleTeilnehmerLoeschenMaske::speichern);
    connect(knopf(this, "AlleTeilnehmerLoeschen_schliessen", QStringLiteral("Abbruch (Esc)"), false, 4560, 2055),
            &QPushButton::clicked, this, &AlleTeilnehmerLoeschenMaske::verwerfen);
}

void AlleTeilnehmerLoeschenMaske::speichern()
{
    const QString titel = QStringLiteral("Alle Teilnehmer löschen");
    if (Sicherheitsfrage(titel, QStringLiteral("Wollen Sie wirklich alle Teilnehmer löschen?\n\n"
                                               "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!"))
        != Antwort::Ja)
        return;
    Torvidazustand& z = zustand();
    const bool geloescht = Dateischritt(
        [&] {
            // Thrown as a database error so that Dateischritt meets a missing connection in the
            // same form as a failing statement.
            if (!z.BewerbVerbindung)
                throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("keine Datei geöffnet"));
            AlleTeilnehmerLoeschen(*z.BewerbVerbindung, z.Bewerbsart == BewerbsartTeam);
        },
        titel, QStringLiteral("Die Teilnehmer konnten nicht gelöscht werden; die Datei bleibt unverändert.\n\n"),
        Meldungssymbol::Warnung);
    if (!geloescht)
        return;
    // Fetched before verwerfen, so that nothing after that call needs this screen any more.
    Torvida& f = fenster();
    verwerfen();
    f.menuesAuffrischen(Menueauffrischung::NachArt);
}
