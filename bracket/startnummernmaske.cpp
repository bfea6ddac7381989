/*
 * Builds the screen for assigning and removing start numbers and runs both actions through one
 * guarded step. What differs between competitions is reached through the functions held in m_art,
 * so the screen itself contains no SQL. aufbauen lays out the controls from the current state, and
 * the two click handlers then pass their work to mitZeitenLoeschen, which asks before times are
 * lost and turns database errors into a message. After a successful assignment the screen closes;
 * after a successful removal it is opened again.
 */
#include "bracket/startnummernmaske.h"

#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "platform/datenbank.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Unumkehrbar = QStringLiteral("\n\nAchtung: Diese Aktion kann nicht rückgängig gemacht werden!");

// A step that deletes the times with the start numbers: asked first when the file holds times. A file
// that refuses is reported under `fehlertitel`; nothing was kept, the whole step runs in one
// transaction. True once `schritt` ran and returned true.
bool mitZeitenLoeschen(const Startnummernart& art, Verbindung& v, const QString& titel, const QString& frage,
                       const QString& fehlertitel, const std::function<bool()>& schritt)
{
    // The count runs inside the try as well, so a file that fails on this first read is reported
    // like one that fails during the step.
    try {
        // The times are counted in the file at this moment, not taken from AnzahlZeiten. With a
        // count of 0 the question is skipped and the step runs at once; with 3, every answer but
        // Ja ends here before anything is written.
        if (art.zeitenZaehlen(v) > 0 && Sicherheitsfrage(titel, frage + Unumkehrbar) != Antwort::Ja)
            return false;
        return schritt();
    } catch (const Datenbankfehler& fehler) {
        Meldung(fehlertitel, fehler.text(), Meldungssymbol::Fehler);
        return false;
    }
}

} // namespace

Startnummernmaske::Startnummernmaske(Torvida& fenster, Startnummernart art) : Maske(fenster), m_art(std::move(art)) {}

void Startnummernmaske::aufbauen()
{
    const Torvidazustand& z = zustand();
    const QString p = m_art.praefix + QStringLiteral("Startnummern_");
    const bool mitZeiten = z.AnzahlZeiten >= 1;

    if (z.StartnummernVorhanden) {
        QLabel* warnung =
            Beschriftung(this, QStringLiteral("Label001"),
                         mitZeiten ? QStringLiteral("Achtung: es sind bereits Zeiten und Startnummern vorhanden!")
                                   : QStringLiteral("Achtung: es sind bereits Startnummern vorhanden!"),
                         480, 2600, 7000);
        warnung->setFont(Arial(9, true));
        Textfarbe(warnung, Qt::red);

        auto* entfernen = Knopf(this, p + QStringLiteral("entfernen"),
                                mitZeiten ? QStringLiteral("Zeiten + Startnummern entfernen")
                                          : QStringLiteral("Startnummern entfernen"),
                                480, 3100, 3000);
        connect(entfernen, &QPushButton::clicked, this, &Startnummernmaske::startnummernEntfernen);
    }

    // Created even when it is not shown, because speichern reads m_behalten without a null check.
    // While hidden it stays unchecked, so imported numbers are then not kept.
    m_behalten = Haken(this, p + QStringLiteral("behalten"), QStringLiteral("Startnummern vom Import beibehalten"), 480,
                       4600, 4500);
    m_behalten->setChecked(false);
    m_behalten->setVisible(z.ImportStartnummernVorhanden);

    auto* speichernKnopf = Knopf(this, p + QStringLiteral("speichern"),
                                 z.StartnummernVorhanden ? QStringLiteral("Startnummern neu vergeben (F2)")
                                                         : QStringLiteral("Startnummern vergeben (F2)"),
                                 480, 5200, 3000, 375, true);
    connect(speichernKnopf, &QPushButton::clicked, this, &Startnummernmaske::speichern);

    auto* schliessenKnopf = Knopf(this, p + QStringLiteral("verwerfen"), QStringLiteral("Schließen (Esc)"), 5545, 5200);
    connect(schliessenKnopf, &QPushButton::clicked, this, &Startnummernmaske::verwerfen);
}

void Startnummernmaske::speichern()
{
    Torvidazustand& z = zustand();
    if (!mitZeitenLoeschen(m_art, *z.BewerbVerbindung, QStringLiteral("Startnummern neu vergeben"),
                           QStringLiteral("Wollen Sie wirklich die Zeiten löschen und die Startnummern neu vergeben?"),
                           TitelStartnummervergabe, [&] {
                               // A refusal comes back as text, not as an exception. It is shown
                               // here, and the false result keeps the screen open with the user's
                               // choice intact.
                               const auto ablehnung = m_art.vergeben(z, m_behalten->isChecked());
                               if (ablehnung)
                                   Meldung(TitelStartnummervergabe, *ablehnung, Meldungssymbol::Ausrufezeichen);
                               return !ablehnung;
                           }))
        return;
    verwerfen();
}

void Startnummernmaske::startnummernEntfernen()
{
    Torvidazustand& z = zustand();
    const QString titel = QStringLiteral("Startnummer entfernen");
    if (!mitZeitenLoeschen(m_art, *z.BewerbVerbindung, titel,
                           QStringLiteral("Wollen Sie wirklich die vorhandenen Zeiten und die Startnummern löschen?"),
                           titel, [&] {
                               // Gives no result, so a failure can only arrive as an exception; a
                               // Datenbankfehler skips the return below and is reported by
                               // mitZeitenLoeschen.
                               m_art.entfernen(z);
                               return true;
                           }))
        return;
    // The menus are refreshed first, and menuepunkt stays the last statement because it replaces
    // this very screen.
    Torvida& f = fenster();
    f.menuesAuffrischen(m_art.menue);
    // Closes this screen and builds it again from the refreshed state.
    f.menuepunkt(QStringLiteral("BearbeitenStartnummern"));
}
