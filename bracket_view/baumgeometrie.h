#pragma once
// Where the slots of a bracket stand: the name fields of the bracket view (twips) and the boxes of
// the bracket chart (tenths of a millimetre), and how a text is cut to fit a field.
#include <QString>
#include <functional>
#include <optional>

// --- Bracket view ---------------------------------------------------------------------------------

// Every name field is this wide; the picture stands at this left without a mask.
inline constexpr int FeldBreite = 1900;
inline constexpr int BildLinks = 450;

// A name field: "Baum001".."Baum032" (round of 32, font 8) or "Label001".."Label031" (font 9).
struct Namensfeld {
    QString name;
    int schriftgroesse = 9;
    int links = 0;
    int oben = 0;
    int hoehe = 255;
};

// The field of slot 1 or 2 of race `rennen` of round `rundederletzten`; the winner row fills only
// Label031 with its slot 1, whatever its race number. nullopt: not drawn.
std::optional<Namensfeld> NamensfeldFuer(int rundederletzten, int rennen, int slot);

// Field k (from 1) of column c: 0 the round of 32 (k up to 32), 1 .. 5 the rounds after it.
Namensfeld Spaltenfeld(int spalte, int k);

// Masks over the columns a smaller bracket lacks, and the picture moved to the left by as much.
struct Maskenlage {
    bool masken = false;
    int frame16aBreite = 0; // Frame16a covers 0 .. this
    int frame16bLinks = 0;  // Frame16b, 450 wide, covers the lines into the first column used
    int bildLinks = BildLinks;
};

// By the bracket's first round; nullopt (no rows) and 32 show everything.
Maskenlage MaskenlageFuer(std::optional<int> ersteRunde);

// The text as it fits into maxBreite: whole, or its longest beginning that fits with "..." after
// it, or "..." alone. `breite` measures a text at the font size, in the unit of maxBreite.
using Textbreite = std::function<int(int schriftgroesse, const QString& text)>;
QString TextKuerzen(int schriftgroesse, int maxBreite, const QString& text, const Textbreite& breite);

// --- Bracket chart --------------------------------------------------------------------------------

// Row pitch and column step that a group's main bracket chooses by its first round.
struct Baumraster {
    int erste = 2; // first round of the main bracket
    int p = 88;    // row pitch
    int w = 550;   // column step; boxes are w - 100 wide

    int kastenBreite() const { return w - 100; }
    // Column of a round (2 the final, 1 the winner boxes).
    int spalteX(int rundederletzten) const;
};

Baumraster RasterFuer(int ersteRunde);

inline constexpr int KastenHoehe = 35;
inline constexpr int ZweiterAbstand = 55; // runner-up box below the winner box

// Top of slot j (from 0) of round k (0 the bracket's first round) of a block at top t.
int KastenOben(int t, int p, int k, int j);
// Top of the winner box of a bracket with first round nb.
int SiegerOben(int t, int p, int nb);
// Room a block takes down the page.
int Blockhoehe(int p, int nb);
// Rounds from the first round nb to the final (1 for a final alone); 0 for nb below 2.
int Rundenzahl(int nb);
