/*
 * Offers the parts of the overall document as check boxes and starts the printing. When the screen
 * is built, the open file is asked once which parts have data, and that answer sets the boxes. A
 * click on the print button turns the boxes back into a selection and hands it over with the
 * printers of the competition kind.
 */
#include "lists_ps/gesamtlistemaske.h"

#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/torvidafenster.h"
#include "lists_ps/gesamtliste.h"
#include "platform/datenbank.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QCheckBox>
#include <QPushButton>

void ListenGesamtlisteAnzeigen(Torvida& f) { MaskeZeigen<Gesamtlistemaske>(f, QStringLiteral("Gesamtliste")); }

Gesamtlistemaske::Gesamtlistemaske(Torvida& fenster) : Maske(fenster) {}

void Gesamtlistemaske::aufbauen()
{
    Torvidazustand& z = zustand();
    const Listenkopfteile knoepfe = Listenknoepfe(this, QStringLiteral("Gesamtliste"));
    connect(knoepfe.drucken, &QPushButton::clicked, this, &Gesamtlistemaske::drucken);
    connect(knoepfe.schliessen, &QPushButton::clicked, this, &Gesamtlistemaske::verwerfen);
    // Narrower than its 7000 twips, so that it lies beside the boxes and not over them.
    Beschriftung(this, "Label001", QStringLiteral("Ausgabe der folgenden Teillisten in die Gesamtliste:"), 480, 740,
                 4800, 255);

    // All parts start as false, so if the query throws, the assignment never happens and every box
    // comes up disabled.
    Gesamtlistenteile da;
    try {
        da = GesamtlisteVerfuegbar(z);
    } catch (const Datenbankfehler&) {
        // a damaged file offers nothing
    }
    // One value drives both states: a disabled box is also unchecked. Therefore drucken() can go
    // by isChecked() alone and needs no second look at the data.
    auto haken = [this](const char* name, const QString& text, int oben, bool verfuegbar) {
        QCheckBox* h = Haken(this, name, text, 5360, oben, 3615);
        h->setChecked(verfuegbar);
        h->setEnabled(verfuegbar);
        return h;
    };
    const bool team = z.Bewerbsart == u"Team";
    m_listenkopf = haken("GL_Listenkopf", QStringLiteral("Listenkopf"), 740, da.listenkopf);
    m_baum = haken("GL_Baumansicht", QStringLiteral("Baumansicht"), 1440, da.baumansicht);
    m_teamliste = haken("GL_Teamliste", team ? QStringLiteral("Teamlisten") : QStringLiteral("Teilnehmerlliste"), 2140,
                        da.teamliste);
    m_paarungsliste = haken("GL_Paarungsliste", QStringLiteral("Paarungsliste"), 2840, da.paarungsliste);
    m_rangliste = haken("GL_Rangliste", QStringLiteral("Rangliste"), 3540, da.rangliste);
}

void Gesamtlistemaske::drucken()
{
    Torvidazustand& z = zustand();
    Gesamtlistenteile teile;
    teile.listenkopf = m_listenkopf->isChecked();
    teile.baumansicht = m_baum->isChecked();
    teile.teamliste = m_teamliste->isChecked();
    teile.paarungsliste = m_paarungsliste->isChecked();
    teile.rangliste = m_rangliste->isChecked();
    // The bool result is dropped because a failed part has already told the user; the step's own
    // text is for exceptions.
    Dateischritt([&] { GesamtlisteDrucken(z, teile, GesamtlistendruckerFuer(z.Bewerbsart)); }, Programmtitel,
                 QStringLiteral("Die Gesamtliste kann nicht erstellt werden:\n"));
}
