#pragma once
// A certificate layout: the landscape switch and the rows that place one text or one picture each on
// an A4 page, in tenths of a millimetre. Stored in table XtblUrkunde under the kind's discipline code;
// this program's own files and those of the other program share the table's form.
#include <QString>
#include <optional>
#include <vector>

class Verbindung;

// One drawn row as the designer and the renderer hold it: five texts.
struct Urkundenzeile {
    QString text;        // text with placeholders, or the picture file's name
    QString schrift;     // "Arial, fett, kursiv, 12" or, for a picture, "Bild 600x400"
    QString ausrichtung; // "links", "zentr." or "rechts"
    QString vertikal;    // from the top of the page to the top of the text or picture
    QString horizontal;  // from the left edge to the left edge, centre or right edge
};

struct Urkundenlayout {
    bool querformat = false;
    std::vector<Urkundenzeile> zeilen; // in id order
    int letzteId = 0;                  // id of the last row read (0: none, or the landscape row only)
};

inline const QString Urkundentabelle = QStringLiteral("XtblUrkunde");
inline constexpr int UrkundeTextlaenge = 150;
inline constexpr int UrkundeSchriftlaenge = 50;

// A picture row: the font text begins with "Bild" (case as written).
bool IstBildzeile(const QString& schrift);

// Font text read the way every reader of the layout reads it.
struct Schriftangabe {
    QString name;
    bool fett = false;
    bool kursiv = false;
    double groesse = 10;
};
Schriftangabe SchriftLesen(const QString& schrift);
// "Times New Roman, fett, kursiv, 14"; a size with a fraction gets a decimal comma.
QString SchriftText(const Schriftangabe& s);

// Width and height texts of a picture box text ("Bild 600x400"): after the first five characters,
// cut at the first "x".
struct Bildmass {
    QString breite;
    QString hoehe;
};
Bildmass BildmassLesen(const QString& schrift);
QString BildmassText(const QString& breite, const QString& hoehe);

// 0 "links", 2 "zentr.", anything else "rechts" - and back.
QString AusrichtungWort(int code);
int AusrichtungCode(const QString& wort);

// Sort text of a position: a number is rounded and padded to five digits ("00150", "-00005");
// any other text stays as it is.
QString Sortiertext(const QString& position);

// A number as the operator types it: decimal comma (a point counts as one), blanks around allowed.
std::optional<double> NumerischLesen(const QString& text);
// Nearest whole number, a half going to the even neighbour (2,5 -> 2; 3,5 -> 4).
long long GeradeRunden(double wert);

// The picture's type, lower case: the text after the last "." (the whole name without one).
QString Bildtyp(const QString& name);
bool BildtypZugelassen(const QString& name); // bmp, jpg, jpeg, ico, wmf, emf
// A picture is a bare file name in the competition folder: nothing that leads elsewhere.
bool BildnameImOrdner(const QString& name);
QString BildnameAbgelehntText(const QString& name);

// Table present and layout of one discipline; a file without the table holds none.
bool UrkundentabelleVorhanden(Verbindung& v);
Urkundenlayout UrkundenlayoutLesen(Verbindung& v, int disziplin);

// The save's checks, row by row in list order; the first failure's message, or nothing.
std::optional<QString> UrkundenlayoutPruefen(const std::vector<Urkundenzeile>& zeilen,
                                             const QString& bewerbsverzeichnis);

// Replaces the layout of the discipline (creating the table on the first save), all or nothing.
// Rows get the ids 1 .. n in the given order; the rows must have passed the checks.
void UrkundenlayoutSchreiben(Verbindung& v, int disziplin, const Urkundenlayout& layout);

// What a file offers to copy from.
struct KandarelDisziplin {
    bool aktiv = false;
    int dtyp = 0;
    QString dname;
};
struct Kopierquelle {
    bool eigeneDatei = false;                   // teambewerb or psbewerb present
    bool hatUrkunden = false;                   // XtblUrkunde present
    bool teamZeile = false;                     // teambewerb holds a row
    bool psZeile = false;                       // psbewerb holds a row
    std::vector<KandarelDisziplin> disziplinen; // other program: disciplines whose type has a layout
};
Kopierquelle KopierquelleLesen(Verbindung& v);
