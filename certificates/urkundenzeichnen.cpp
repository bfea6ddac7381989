/*
 * Draws certificate rows onto a PDF page and produces the preview document. UrkundenzeileZeichnen
 * sends each row to the picture or the text branch, and both get their coordinates from the two
 * Berechnen functions. The Urkundenseite passed along carries state from row to row: a picture row
 * leaves its lower edge there for later text rows, so row order matters. A document is created
 * first, then drawn on, then either finished with UrkundendokumentBeenden or, after a failed text
 * row, just freed.
 */
#include "certificates/urkundenzeichnen.h"

#include "app/pdfrahmen.h"
#include "app/programm.h"
#include "app/zustand.h"
#include "platform/meldung.h"

#include <algorithm>

namespace {

// Halves go to the even neighbour, so 895,5 becomes 896 and 894,5 becomes 894. The clamp to plus
// or minus 1000000000 keeps the cast within 32 bits whatever number was typed.
int32_t ganz(double wert)
{
    return static_cast<int32_t>(std::clamp<long long>(GeradeRunden(wert), -1000000000LL, 1000000000LL));
}

// Text that is no number counts as 0, so a row with an unreadable position is still drawn,
// measured from the edge.
double zahl(const QString& text) { return NumerischLesen(text).value_or(0); }

// The key is the picture's name, not the message: once a picture has been reported, a different
// trouble with it stays silent for this document.
void warnen(Urkundenseite& s, const QString& schluessel, const QString& text)
{
    if (s.gemeldet.contains(schluessel))
        return;
    s.gemeldet.insert(schluessel);
    Meldung(Programmtitel, text, Meldungssymbol::Ausrufezeichen);
}

bool textZeichnen(Urkundenseite& s, const Urkundenzeile& zeile)
{
    const Schriftangabe schrift = SchriftLesen(zeile.schrift);
    const QString name = schrift.name.trimmed().isEmpty() ? QStringLiteral("Arial") : schrift.name;
    // Whole sizes from 1 to 1000 only: 10,5 is set as 10, and 0 as 1.
    const int32_t groesse = static_cast<int32_t>(std::clamp<long long>(GeradeRunden(schrift.groesse), 1, 1000));
    if (!(PdfTextSetzen(s.box, PdfSchriftart, name) && PdfZahlSetzen(s.box, PdfFett, schrift.fett ? 1 : 0)
          && PdfZahlSetzen(s.box, PdfKursiv, schrift.kursiv ? 1 : 0)
          && PdfZahlSetzen(s.box, PdfSchriftgroesse, groesse)))
        return false;
    // Measured after the font calls above, because the width depends on the font just set. The
    // other alignments do not use it.
    const int32_t breite = zeile.ausrichtung == u"zentr." ? TextWidth(s.box, zeile.text) : 0;
    const Textspanne sp = TextspanneBerechnen(zeile.ausrichtung, zahl(zeile.horizontal), breite, s.querformat);
    const double y = zahl(zeile.vertikal) + s.versatzVertikal;
    return PdfFehlerPruefen(DrawText(s.box, ganz(sp.x1 + s.versatzHorizontal), ganz(y),
                                     ganz(sp.x2 + s.versatzHorizontal), s.untergrenze, sp.ausrichtung, PdfZeileOben,
                                     zeile.text));
}

bool bildZeichnen(Urkundenseite& s, const Urkundenzeile& zeile)
{
    const Bildmass mass = BildmassLesen(zeile.schrift);
    const Bildkasten k = BildkastenBerechnen(zeile.ausrichtung, zahl(zeile.horizontal), zahl(zeile.vertikal),
                                             zahl(mass.breite), zahl(mass.hoehe));
    // Set before the early returns below, so a picture that is left out still moves the bound for
    // the text rows after it.
    s.untergrenze = ganz(k.y2);
    const QString& name = zeile.text;
    const QString nichtAusgegeben = QStringLiteral(", Bild-Datei nicht ausgegeben!");
    if (!BildnameImOrdner(name)) {
        // The message loses its last character so that the added clause continues the sentence.
        warnen(s, name, BildnameAbgelehntText(name).chopped(1) + nichtAusgegeben);
        return true;
    }
    const QString pfad = PdfBildImOrdner(s.bildordner, name);
    if (pfad.isEmpty()) {
        if (s.melden)
            warnen(s, name, QStringLiteral("Bild-Datei ") + name + QStringLiteral(" nicht gefunden!"));
        return true;
    }
    if (s.melden && !BildtypZugelassen(name)) {
        warnen(s, name,
               QStringLiteral("Nur folgende Bild-Dateitypen zugelassen: BMP, JPG, ICO, WMF oder EMF")
                   + nichtAusgegeben);
        return true;
    }
    const QString typ = Bildtyp(name);
    if (typ == u"wmf" || typ == u"emf") {
        warnen(s, name,
               QStringLiteral("Bild-Datei ") + name
                   + QStringLiteral(": Bilder im Format WMF oder EMF können nicht ausgegeben werden")
                   + nichtAusgegeben);
        return true;
    }
    // A damaged picture costs its own place only, not the document.
    if (StretchDrawFromFile(s.box, ganz(k.x1), ganz(k.y1), ganz(k.x2), ganz(k.y2), pfad) != 0)
        warnen(s, name, GetErrorMsg() + nichtAusgegeben);
    return true;
}

} // namespace

Textspanne TextspanneBerechnen(const QString& ausrichtung, double x, int32_t textbreite, bool querformat)
{
    if (ausrichtung == u"links")
        return {x, querformat ? 2970.0 : 2100.0, PdfLinks};
    if (ausrichtung == u"zentr.") {
        // A text 300 wide centred on 1050 gets the width 310 and runs from 895 to 1205.
        const double w = textbreite + 10.0;
        const double x1 = x - w / 2;
        return {x1, x1 + w, PdfZentriert};
    }
    return {0, x, PdfRechts};
}

Bildkasten BildkastenBerechnen(const QString& ausrichtung, double x, double y, double w, double h)
{
    if (ausrichtung == u"links")
        return {x, y, x + w, y + h};
    if (ausrichtung == u"zentr.")
        return {x - w / 2, y, x - w / 2 + w, y + h};
    return {x - w, y, x, y + h};
}

bool UrkundenzeileZeichnen(Urkundenseite& seite, const Urkundenzeile& zeile)
{
    return IstBildzeile(zeile.schrift) ? bildZeichnen(seite, zeile) : textZeichnen(seite, zeile);
}

PdfBox UrkundendokumentErzeugen(const Torvidazustand& z, bool querformat, QString& pfad)
{
    return PdfDokumentErzeugen(z, QStringLiteral("Urkunde"), QStringLiteral("Urkunde ") + z.Bewerbsdateiname,
                               querformat, &pfad);
}

QString UrkundendokumentBeenden(PdfBox box, const QString& pfad)
{
    // The box is freed whether or not EndDoc succeeded; only the returned path tells the two
    // apart.
    const bool fertig = PdfFehlerPruefen(EndDoc(box));
    FreeBox(box);
    return fertig ? pfad : QString();
}

QString UrkundenvorschauSchreiben(const Torvidazustand& z, const std::vector<Urkundenzeile>& zeilen, bool querformat)
{
    QString pfad;
    const PdfBox box = UrkundendokumentErzeugen(z, querformat, pfad);
    if (!box)
        return {};
    Urkundenseite seite;
    seite.box = box;
    seite.querformat = querformat;
    seite.melden = true;
    seite.bildordner = z.Bewerbsverzeichnis;
    for (const Urkundenzeile& zeile : zeilen) {
        if (!UrkundenzeileZeichnen(seite, zeile)) {
            // Freed without EndDoc, since the document is given up at the first failed row.
            FreeBox(box);
            return {};
        }
    }
    return UrkundendokumentBeenden(box, pfad);
}
