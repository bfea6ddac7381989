#pragma once
// Drawing one layout row onto the current page of an open PDF document, and the designer's preview:
// the rows as they stand, placeholders unreplaced, on one page of the certificate file.
#include "certificates/urkundenlayout.h"
#include "platform/pdfbox.h"

#include <QSet>
#include <QString>
#include <vector>

struct Torvidazustand;

// Everything a row is drawn with besides its own values; one per document.
struct Urkundenseite {
    PdfBox box = 0;
    bool querformat = false;
    int versatzVertikal = 0; // added to text rows only
    int versatzHorizontal = 0;
    bool melden = false; // preview: a missing picture or a type not allowed is reported
    QString bildordner;  // the competition file's folder
    // Bottom of the last picture row, the lower bound handed with each text row.
    int untergrenze = 0;
    // Pictures reported once per document (the output draws the same row on every page).
    QSet<QString> gemeldet;
};

// Span and alignment of a text row before the offsets: "links" from x to the page's right edge,
// "zentr." centred on x over the text's width plus 10, any other word from 0 to x.
struct Textspanne {
    double x1 = 0;
    double x2 = 0;
    int32_t ausrichtung = PdfLinks;
};
Textspanne TextspanneBerechnen(const QString& ausrichtung, double x, int32_t textbreite, bool querformat);

// Box of a picture row: from y down by h; "links" from x, "zentr." centred on x, else ending at x.
struct Bildkasten {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Bildkasten BildkastenBerechnen(const QString& ausrichtung, double x, double y, double w, double h);

// Draws the row. False when a PDF call failed (the error box has been shown): the document is lost.
// A picture that is missing, refused or cannot be drawn (WMF, EMF, a damaged file) is left out; the
// rest of the page is drawn.
bool UrkundenzeileZeichnen(Urkundenseite& seite, const Urkundenzeile& zeile);

// The preview: "<Bewerbsdateiname>-Urkunde.pdf" (or a numbered name) with one page. The path
// written, or empty when nothing was written (the user has been told).
QString UrkundenvorschauSchreiben(const Torvidazustand& z, const std::vector<Urkundenzeile>& zeilen, bool querformat);

// Document of the certificate file: title, orientation, begun; `pfad` takes its path. 0 when there
// is none (the user has been told).
PdfBox UrkundendokumentErzeugen(const Torvidazustand& z, bool querformat, QString& pfad);

// EndDoc and FreeBox; the path when the file was written, else empty.
QString UrkundendokumentBeenden(PdfBox box, const QString& pfad);
