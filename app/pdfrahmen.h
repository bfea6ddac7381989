#pragma once
// What every PDF list shares: the checked library calls, the file name, the page frame with its
// footer, the page start and page break, the group heading, and the chaining of printers into one
// document. Positions are tenths of a millimetre from the top-left corner of the page.
//
// A failed library call never ends the program: the error box tells the user, the printer stops
// and gives its document up (a document of its own is freed and leaves no file; a chained printer
// sets `abgebrochen`, and the owner of the document frees it).

#include "platform/pdfbox.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Gruppeneintrag;
struct Torvidazustand;

// Gives the print date and time of the footer; tests fix it.
using PdfUhr = std::function<QDateTime()>;

// Handed to every list printer, by reference.
struct PdfVerkettung {
    bool anhaengen = false;   // true: draw into `dokument`; false: a document and file of one's own
    PdfBox dokument = 0;      // the caller's open document (only when anhaengen)
    int32_t seite = 0;        // pages written so far; each page adds 1 and shows the new value
    bool abgebrochen = false; // set when a PDF call failed: the document is lost, stop printing
    PdfUhr uhr;               // empty: the system clock
};

// -1: the library's text in the error box "PDF In-The-Box", result false. Anything else: true.
bool PdfFehlerPruefen(int32_t ergebnis);
bool PdfZahlSetzen(PdfBox box, int32_t eigenschaft, int32_t wert);
bool PdfTextSetzen(PdfBox box, int32_t eigenschaft, const QString& text);

// A picture file in the folder: Windows finds "Logo2.BMP" under "logo2.bmp", so do we; hidden and
// read-only files count. Empty when there is none.
QString PdfBildImOrdner(const QString& ordner, const QString& name);

// Numbered names tried after the plain one.
inline constexpr int PdfNamensgrenze = 99;

// The file of a document of its own: Bewerbsverzeichnis/Bewerbsdateiname-<listenname>.pdf, or, when
// that can't be written, the same with "(n)" before ".pdf" for the first n = 1 .. PdfNamensgrenze that
// can. The test writes nothing: an existing file stays as it is until the new document replaces it.
// Empty, after a warning, when no name can be written.
QString PdfDateinameErmitteln(const Torvidazustand& z, const QString& listenname);

// A begun document of its own: file name, CreateBox, property 44, title, file name, orientation (when
// given), BeginDoc. 0 when there is none (the user has been told).
// `pfadAus`, when given, takes the file's path.
PdfBox PdfDokumentErzeugen(const Torvidazustand& z, const QString& listenname, const QString& titel,
                           std::optional<bool> querformat = std::nullopt, QString* pfadAus = nullptr);

// Height of the picture band "logo3.bmp" that the page-break limits keep free.
int PdfBandhoehe(const Torvidazustand& z, bool bandErlaubt = true);

// Header and footer of one page: logos, title, subtitle, rules, place and date, page number, footer
// line and print time; the picture band when allowed and present. Leaves Arial 10 bold, pen width 1.
bool PdfSeitenrahmen(PdfBox box, const Torvidazustand& z, const QString& untertitel, int32_t seite, bool querformat,
                     bool bandErlaubt = true, const PdfUhr& uhr = {}, int verbandslogoOben = 90);

struct PdfSpaltenkopf {
    QString text;
    int32_t x1 = 0;
    int32_t x2 = 0; // right end of the span for right-aligned and centred heads
    int32_t ausrichtung = PdfLinks;
};

// One printer call: the list's layout and its working state.
struct PdfDruck {
    PdfDruck(Torvidazustand& zustand, PdfVerkettung& verkettung) : z(zustand), v(verkettung) {}

    Torvidazustand& z;
    PdfVerkettung& v;
    PdfBox box = 0;

    // Layout of the list
    QString untertitel;
    std::vector<PdfSpaltenkopf> spaltenkoepfe; // at y 370
    int reserve = 0;
    int gruppenX = 280;
    int verbandslogoOben = 90;
    // Bracket chart: own section rule, landscape frame while Hochformat is false, no column heads
    // (content from 370), group heading right-aligned.
    bool baumansicht = false;
    bool bandErlaubt = true;

    // Working state
    bool ersteSeite = true;
    int y = 3000; // below every limit: the first line begins a page
    int letzteGruppe = 0;

    bool querformat() const;
};

// Opens the document: standalone through PdfDokumentErzeugen (the bracket chart with its orientation),
// chained the caller's box. False when there is nothing to print into (no file name, or the chain
// is broken already).
//
// A printer returns PdfDruckAbbrechen(d) whenever one of these helpers or a checked call says false.
bool PdfDruckBeginnen(PdfDruck& d, const QString& listenname, const QString& titel);

// A page break is due before a line at d.y of group `gruppe`.
bool PdfNeueSeiteNoetig(const PdfDruck& d, int gruppe);

// Counts and begins a page, draws the frame and the column heads; afterwards d.y is the first line.
bool PdfSeiteBeginnen(PdfDruck& d);

// The underlined heading of a group at d.y.
bool PdfGruppenueberschrift(PdfDruck& d, int gruppe, const QString& gruppenname);

// Before a line of a list: page break when due (or when `umbruch` asks for one), then the heading
// of a group not yet shown. The line then goes at d.y.
bool PdfZeileVorbereiten(PdfDruck& d, int gruppe, const QString& gruppenname, bool umbruch = false);

// Standalone: EndDoc and FreeBox, result 0; chained: the page counter.
int32_t PdfDruckBeenden(PdfDruck& d);

// A printer's document begun (PdfDruckBeginnen), filled by `inhalt` and ended. A false from `inhalt`
// gives the document up; so does an exception (a database error), which then goes on to the caller.
int32_t PdfDrucken(PdfDruck& d, const QString& listenname, const QString& titel, const std::function<bool()>& inhalt);
// The same for a list of groups, titled by its subtitle and the file's name: `gruppe` prints each of
// the first `anzahl` groups in turn (Druckgruppen).
int32_t PdfGruppenweiseDrucken(PdfDruck& d, const QString& listenname, int anzahl,
                               const std::function<bool(const Gruppeneintrag& g)>& gruppe);

// After a failed call: frees a document of one's own, marks the chain as broken. Result as the
// printer's: 0 standalone, the page counter chained.
int32_t PdfDruckAbbrechen(PdfDruck& d);
