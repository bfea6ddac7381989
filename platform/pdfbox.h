#pragma once
// The PDF box: documents are written through handles ("boxes") and a small set of calls.
// Units are tenths of a millimetre from the top-left corner of an A4 page; colours are Windows RGB
// values (red in the low byte); font sizes are points. Every call that returns a status gives 0 on
// success and -1 on failure; the text of the last failure comes from GetErrorMsg.
//
// A document is written into a temporary file beside its target and moved into place by EndDoc, so
// an existing file is only replaced by a finished document; a box freed without EndDoc leaves no file.

#include <QString>
#include <cstdint>

class QImage;

using PdfBox = int32_t;

// Property numbers of SetNumProp / SetStrProp.
inline constexpr int32_t PdfDateiname = 10;      // text: output file, before BeginDoc
inline constexpr int32_t PdfSchriftart = 11;     // text: font name ("Arial", "Times New Roman", ...)
inline constexpr int32_t PdfTitel = 14;          // text: document title, before BeginDoc
inline constexpr int32_t PdfFuellfarbe = 21;     // RGB
inline constexpr int32_t PdfFett = 24;           // 0 / 1
inline constexpr int32_t PdfTextfarbe = 25;      // RGB
inline constexpr int32_t PdfKursiv = 27;         // 0 / 1
inline constexpr int32_t PdfSchriftgroesse = 28; // points
inline constexpr int32_t PdfAusrichtung = 33;    // 0 portrait, 1 landscape; before BeginDoc
inline constexpr int32_t PdfStiftfarbe = 37;     // RGB
inline constexpr int32_t PdfStiftbreite = 39;    // tenths of a millimetre
inline constexpr int32_t PdfKompatibel = 44;     // set to 1 right after CreateBox; kept, no effect

// DrawText alignments.
inline constexpr int32_t PdfLinks = 0;
inline constexpr int32_t PdfRechts = 1;
inline constexpr int32_t PdfZentriert = 2;

// DrawText codes: 0 one line (or CR LF lines) with its top at y1; 2 one line centred between y1 and y2.
inline constexpr int32_t PdfZeileOben = 0;
inline constexpr int32_t PdfZeileImKasten = 2;

// A new, empty box. The window handle is the owner of dialogs the library might show; it shows none.
PdfBox CreateBox(intptr_t fensterhandle, int32_t reserviert);
int32_t SetNumProp(PdfBox box, int32_t eigenschaft, int32_t wert);
int32_t SetStrProp(PdfBox box, int32_t eigenschaft, const QString& wert);

// Begins the document and its first page (orientation from property 33).
int32_t BeginDoc(PdfBox box);
// Next page in the orientation of the page before.
int32_t NewPage(PdfBox box);
// Next page as the first of a new section: (0, 0) portrait, (33, 0) landscape.
int32_t NewSection(PdfBox box, int32_t a, int32_t b);

// Text with its top-left corner at (x, y) in the current font.
int32_t TextOut(PdfBox box, int32_t x, int32_t y, const QString& text);
// Text in the span x1..x2 (alignment 0 left, 1 right, 2 centred). Code 0: top at y1, each CR LF
// begins a further line aligned the same way (y2 is not used); code 2: one line centred between y1 and y2.
int32_t DrawText(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ausrichtung, int32_t code,
                 const QString& text);
// Width of the text in the current font, in tenths of a millimetre (rounded); 0 for an unknown box.
int32_t TextWidth(PdfBox box, const QString& text);

int32_t MoveTo(PdfBox box, int32_t x, int32_t y);
// Line from the current point in the current pen; the end becomes the current point.
int32_t LineTo(PdfBox box, int32_t x, int32_t y);
// Outlined with the pen, filled with the fill colour.
int32_t Rectangle(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Picture stretched into the rectangle.
int32_t StretchDraw(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QImage& bild);
// Picture file (BMP, JPG, ICO, PNG, GIF) stretched into the rectangle; WMF and EMF are refused.
int32_t StretchDrawFromFile(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& datei);

// Finishes the document and moves it into place under the name of property 10.
int32_t EndDoc(PdfBox box);
// Releases the box; a document not finished by EndDoc is thrown away.
int32_t FreeBox(PdfBox box);

// Text of the last failure (at most 255 characters).
QString GetErrorMsg();
