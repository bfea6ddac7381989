/*
 * Builds one PDF out of several printers. The document is created here, and a PdfVerkettung
 * carries its handle, the running page number and the clock through the header page and then each
 * chosen list. Each printer takes the page number reached so far and returns the new one, while
 * failure travels separately in the abgebrochen flag. The competition kind decides which printers
 * are used and which table is asked for rounds and winners. The document is closed only after all
 * parts succeeded, but its handle is freed on every path.
 */
#include "lists_ps/gesamtliste.h"

#include "app/listengruppen.h"
#include "app/zustand.h"
#include "bracket_view/baumansichtdruck.h"
#include "lists_ps/listenkopf.h"
#include "lists_ps/pslistendruck.h"
#include "lists_team/teamlistendruck.h"
#include "platform/datenbank.h"

#include <optional>

namespace {

bool team(const Torvidazustand& z) { return z.Bewerbsart == u"Team"; }

// One line of the header page. The index points into the column order of table listenkopf, while
// the array's own order decides what is printed first, so "Rennleiter" (10) can come before
// "Trainervertreter" (9).
struct Kopfzeile {
    const char* beschriftung;
    int spalte; // index into Listenkopfspalten
    bool meter = false;
    bool blockende = false; // a gap of 20 follows, printed or not
};

// The header page's own order and labels.
constexpr Kopfzeile Kopfzeilen[] = {
    {"Veranstalter", 0},         {"Ausrichter", 1},
    {"Wertung", 2, false, true}, {"Strecke", 3},
    {"Höhe Start", 4, true},     {"Höhe Ziel", 5, true},
    {"Höhendifferenz", 6, true}, {"Streckenlänge", 7, true, true},
    {"Schiedsrichter", 8},       {"Rennleiter", 10},
    {"ChefZeitnahme", 12},       {"Trainervertreter", 9},
    {"Streckenchef", 11},        {"Torrichterchef", 13, false, true},
    {"Kurssetzer", 14},          {"AnzahlTore", 15},
    {"Startzeit", 16},           {"Wetter", 17},
};

bool kopfzeileSchreiben(PdfBox box, int y, const QString& beschriftung, const QString& wert)
{
    return PdfZahlSetzen(box, PdfFett, 0) && PdfFehlerPruefen(TextOut(box, 150, y, beschriftung))
           && PdfZahlSetzen(box, PdfFett, 1) && PdfFehlerPruefen(TextOut(box, 550, y, wert));
}

bool kopfseiteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    v.seite += 1;
    if (!PdfSeitenrahmen(v.dokument, z, QStringLiteral("Veranstaltungsdaten"), v.seite, false, true, v.uhr))
        return false;
    // Without a row in the table all values are empty, and the page still gets its frame and the
    // discipline line.
    const Listenkopf kopf = ListenkopfLesen(*z.BewerbVerbindung).value_or(Listenkopf{});
    const PdfBox box = v.dokument;
    if (!(PdfTextSetzen(box, PdfSchriftart, QStringLiteral("Arial")) && PdfZahlSetzen(box, PdfSchriftgroesse, 10)
          && kopfzeileSchreiben(box, 370, QStringLiteral("Disziplin"),
                                team(z) ? QStringLiteral("Team-Bewerb") : QStringLiteral("Parallel-Slalom"))))
        return false;
    // Only filled fields take up a line of 50, but a block gap is added even when its own field is
    // empty. With just Veranstalter and Strecke filled, the first is printed at 420, y goes to
    // 470, the empty Wertung adds 20, and Strecke lands at 490.
    int y = 420;
    for (const Kopfzeile& k : Kopfzeilen) {
        const QString& wert = kopf[static_cast<size_t>(k.spalte)];
        if (!wert.isEmpty()) {
            if (!kopfzeileSchreiben(box, y, QString::fromUtf8(k.beschriftung),
                                    k.meter ? wert + QStringLiteral(" m") : wert))
                return false;
            y += 50;
        }
        if (k.blockende)
            y += 20;
    }
    return true;
}

// Header page, then the chosen sections. False once a part failed: it has told the user, and the
// rest would run on a broken document.
bool abschnitteDrucken(Torvidazustand& z, PdfVerkettung& v, const Gesamtlistenteile& teile,
                       const Gesamtlistendrucker& drucker)
{
    if (teile.listenkopf && !kopfseiteDrucken(z, v))
        return false;
    GruppenInVerwendungLaden(z, team(z));
    const std::pair<bool, const Listendrucker*> abschnitte[] = {{teile.baumansicht, &drucker.baumansicht},
                                                                {teile.teamliste, &drucker.teamliste},
                                                                {teile.paarungsliste, &drucker.paarungsliste},
                                                                {teile.rangliste, &drucker.rangliste}};
    for (const auto& [gewaehlt, d] : abschnitte) {
        // An empty std::function throws when called, so a part without a printer is passed over
        // like one not chosen.
        if (!gewaehlt || !*d)
            continue;
        // The returned page number has to be stored before the next printer runs, as that one
        // continues counting from it. Being a plain number it cannot signal failure, hence the
        // separate check of the flag.
        v.seite = (*d)(z, v);
        if (v.abgebrochen)
            return false;
    }
    return true;
}

} // namespace

Gesamtlistendrucker GesamtlistendruckerFuer(const QString& bewerbsart)
{
    if (bewerbsart == u"Team")
        return {BaumansichtDrucken, TeamTeamlisteDrucken, TeamPaarungslisteDrucken, TeamRanglisteDrucken};
    return {BaumansichtDrucken, PSTeilnehmerlisteDrucken, PSPaarungslisteDrucken, PSRanglisteDrucken};
}

Gesamtlistenteile GesamtlisteVerfuegbar(Torvidazustand& z)
{
    Verbindung& v = *z.BewerbVerbindung;
    Gesamtlistenteile t;
    t.listenkopf = ListenkopfZeilen(v) != 0;
    t.baumansicht = z.StartnummernVorhanden;
    t.teamliste = z.AnzahlBewerbsteilnehmer != 0;
    t.paarungsliste = z.AnzahlZeiten != 0;
    // A ranking counts as available once at least one final (round 2, placement 1) has a winner,
    // whichever group it belongs to.
    t.rangliste = v.wert(QStringLiteral("select count(*) as anz from ")
                         + (team(z) ? QStringLiteral("teamaufstellung") : QStringLiteral("psheats"))
                         + QStringLiteral(" where rundederletzten=2 and umplatz=1 and sieger<>0"))
                      .alsInt()
                  != 0;
    return t;
}

bool GesamtlisteDrucken(Torvidazustand& z, const Gesamtlistenteile& teile, const Gesamtlistendrucker& drucker,
                        const PdfUhr& uhr)
{
    // A bracket chart that opens the document sets its first page's orientation.
    std::optional<bool> quer;
    // With a header page in front, the chart does not open the document and quer stays unset.
    // Otherwise a largest round of 16 gives landscape, while 8 or less also leaves it unset.
    if (teile.baumansicht && !teile.listenkopf) {
        const int runde = z.BewerbVerbindung
                              ->wert(QStringLiteral("select max(rundederletzten) as rdl from ")
                                     + (team(z) ? QStringLiteral("teamaufstellung") : QStringLiteral("psheats")))
                              .alsInt();
        if (runde > 8)
            quer = true;
    }
    const PdfBox box = PdfDokumentErzeugen(z, QStringLiteral("Ergebnisliste"),
                                           QStringLiteral("Ergebnisliste ") + z.Bewerbsdateiname, quer);
    if (box == 0)
        return false;
    z.Hochformat = true;
    PdfVerkettung v;
    v.anhaengen = true;
    v.dokument = box;
    v.uhr = uhr;
    bool gut = false;
    try {
        gut = abschnitteDrucken(z, v, teile, drucker);
    } catch (...) {
        FreeBox(box); // no half document is left behind
        throw;
    }
    // The short circuit keeps EndDoc away from a document with a failed part; FreeBox below runs
    // either way.
    gut = gut && PdfFehlerPruefen(EndDoc(box));
    FreeBox(box);
    return gut;
}
