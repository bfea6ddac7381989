#pragma once
// Looks into written PDF files through poppler-utils (pdftotext, pdfinfo, pdffonts, pdftoppm).
// Positions come back in tenths of a millimetre from the top-left corner of the page, as the
// program draws them.

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace pdfpruefung {

// One word as pdftotext finds it; the box is the font's cell (top = the text's top as drawn).
struct Wort {
    int seite = 0; // from 1
    QString text;
    double links = 0, oben = 0, rechts = 0, unten = 0;
};

struct Seitenformat {
    double breite = 0, hoehe = 0; // tenths of a millimetre
    int drehung = 0;
    bool quer() const { return breite > hoehe; }
};

struct Schrift {
    QString name;
    QString typ;
    bool eingebettet = false;
};

// Text of the whole document, laid out as on the page (pdftotext -layout); pages end with \f.
QString Text(const QString& pdf);
// Text of one page (from 1).
QString SeitenText(const QString& pdf, int seite);
// Every word with its position.
std::vector<Wort> Woerter(const QString& pdf);

// The words of a document, read once, for many look-ups.
class Dokument {
public:
    explicit Dokument(const QString& pdf);
    // Words on one page, in reading order, joined by blanks into runs that share a line top: handy to
    // find a phrase such as "Seite 2" with its left and right end.
    std::vector<Wort> Zeilenstuecke(int seite) const;
    // The first run on the page whose text equals `text` (or an empty Wort with seite 0).
    Wort Finden(int seite, const QString& text) const;

private:
    std::vector<Wort> m_woerter;
};

std::vector<Wort> Zeilenstuecke(const QString& pdf, int seite);
Wort Finden(const QString& pdf, int seite, const QString& text);

// pdfinfo's fields ("Title", "Pages", ...).
QMap<QString, QString> Info(const QString& pdf);
int Seitenzahl(const QString& pdf);
std::vector<Seitenformat> Seitenformate(const QString& pdf);
std::vector<Schrift> Schriften(const QString& pdf);

// One page rendered in grey at 254 dpi: one pixel per tenth of a millimetre.
QImage SeitenBild(const QString& pdf, int seite);
// Share of dark pixels (grey below 128) in a rectangle of the rendered page.
double DunkelAnteil(const QImage& bild, int x1, int y1, int x2, int y2);

// How much of a horizontal rule from x1 to x2 near y (within two pixels) is drawn: the largest share
// of pixels darker than light grey in one of those rows.
double Waagrechte(const QImage& bild, int y, int x1, int x2);

// Runs a tool and returns its standard output; a failure to run fails the current test.
QString Aufruf(const QString& programm, const QStringList& argumente);

} // namespace pdfpruefung
