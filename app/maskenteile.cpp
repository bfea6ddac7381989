/*
 * Builds the controls that list screens have in common and wraps the steps they share: writing to
 * the file with errors shown as a message, moving or removing the active row, and type-ahead in a
 * selection box. The row functions keep no state of their own; the screen passes in its row keys
 * and counter, which are changed in place.
 */
#include "app/maskenteile.h"

#include "app/ablehnung.h"
#include "app/texthilfen.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"

Listenkopfteile Listenknoepfe(QWidget* maske, const QString& praefix)
{
    Listenkopfteile k;
    k.drucken = Knopf(maske, praefix + QStringLiteral("_drucken"), QStringLiteral("PDF ausgeben"), 11425, 140);
    k.schliessen = Knopf(maske, praefix + QStringLiteral("_verwerfen"), QStringLiteral("Schließen (Esc)"), 13180, 140);
    return k;
}

Listenkopfteile Listenkopfbauen(QWidget* maske, const QString& praefix, const std::optional<QStringList>& gruppen,
                                const QString& listenname, int listenbreite)
{
    Auswahlbox* gruppe = nullptr;
    // Built before the buttons because Maske::ersterFokus takes controls in the order of creation,
    // so the group box comes ahead of them.
    if (gruppen) {
        Beschriftung(maske, QStringLiteral("Label001"), QStringLiteral("Gruppe"), 450, 185, 800);
        gruppe = Auswahl(maske, praefix + QStringLiteral("Gruppe"), *gruppen, 1250, 140, 2775, 315, false);
    }
    // Listenknoepfe returns a new struct with gruppe and liste still null; both are filled in
    // afterwards.
    Listenkopfteile k = Listenknoepfe(maske, praefix);
    k.gruppe = gruppe;
    k.liste = Liste(maske, listenname, 480, 600, listenbreite, 8135);
    k.liste->spalteHinzufuegen(QStringLiteral("x"), QStringLiteral("x"), 1);
    return k;
}

bool ListeSpeichern(const std::optional<Ablehnung>& ablehnung, const std::function<void()>& schreiben,
                    const QString& fehlertext)
{
    if (ablehnung) {
        Meldung(ablehnung->titel, ablehnung->text, ablehnung->symbol);
        return false;
    }
    return Dateischritt(schreiben, TitelSpeichernNichtMoeglich, fehlertext);
}

bool Dateischritt(const std::function<void()>& schritt, const QString& titel, const QString& fehlertext,
                  Meldungssymbol symbol)
{
    // Only Datenbankfehler becomes a message; other exceptions pass on to the caller. What the
    // step did before it threw is not undone here.
    try {
        schritt();
    } catch (const Datenbankfehler& e) {
        Meldung(titel, fehlertext + e.text(), symbol);
        return false;
    }
    return true;
}

bool ZeileAktivieren(Berichtsliste& liste, QString& aktiv, QString& naechste, int hervorhebenBis)
{
    const QString neu = naechste.isEmpty() ? liste.ausgewaehlteZeile() : naechste;
    if (!liste.hatZeile(neu))
        return false;
    // The old row loses its highlight before the new one gets it. If both are the same row, the
    // other order would leave it without one.
    if (!aktiv.isEmpty())
        liste.hervorheben(aktiv, false, hervorhebenBis);
    aktiv = neu;
    naechste.clear();
    liste.hervorheben(aktiv, true, hervorhebenBis);
    return true;
}

bool AktiveZeileEntfernen(Berichtsliste& liste, QString& aktiv, int& anzahl)
{
    if (aktiv.isEmpty())
        return false;
    // The key is still needed for the removal, so it is cleared afterwards.
    liste.zeileEntfernen(aktiv);
    --anzahl;
    aktiv.clear();
    return true;
}

void EintragZuBuchstabeVerbinden(Auswahlbox& box)
{
    // A letter typed into a text placed by a click would match no entry and choose the first.
    box.ganzAuswaehlenJeKlick(true);
    box.beiAenderung = [&box] {
        // Without entries the fallback index 0 would name an entry that does not exist.
        if (box.count() == 0)
            return;
        box.auswahlSetzen(EintragZuBuchstabe(box.eintraege(), box.auswahlIndex(), box.eingabetext()).value_or(0));
    };
}
