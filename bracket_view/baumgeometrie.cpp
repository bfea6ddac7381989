/*
 * Turns round, race and slot numbers into positions by plain arithmetic, without shared state. For
 * the view, the round picks a column and race and slot pick the field in it; for the chart, the
 * raster chosen by the first round supplies the pitch and step for the position functions. Both
 * centre a slot between the two that feed it.
 */
#include "bracket_view/baumgeometrie.h"

#include <algorithm>
#include <bit>

namespace {

// Column of a round: 0 for the round of 32 up to 5 for the winner.
std::optional<int> spalteDerRunde(int rundederletzten)
{
    switch (rundederletzten) {
    case 32: return 0;
    case 16: return 1;
    case 8: return 2;
    case 4: return 3;
    case 2: return 4;
    case 1: return 5;
    default: return std::nullopt;
    }
}

} // namespace

Namensfeld Spaltenfeld(int spalte, int k)
{
    Namensfeld f;
    f.links = 150 + 2400 * spalte;
    if (spalte == 0) {
        f.name = QStringLiteral("Baum%1").arg(k, 3, 10, QLatin1Char('0'));
        f.schriftgroesse = 8;
        f.oben = 75 + 255 * (k - 1);
        f.hoehe = 195;
        return f;
    }
    // Labels are numbered on from column to column: 16 in column 1, 8 in column 2, ...
    int vorher = 0;
    // Column 1 uses Label001 to Label016 and column 2 the next eight, so field 2 of column 3 is
    // Label026 (16 + 8 + 2).
    for (int c = 1; c < spalte; ++c)
        vorher += 32 >> c;
    f.name = QStringLiteral("Label%1").arg(vorher + k, 3, 10, QLatin1Char('0'));
    const int stufe = 1 << spalte;
    // Column 2 starts at 173 + 255 = 428, midway between the first two fields of column 1 at 173
    // and 683.
    f.oben = 173 + 255 * (stufe / 2 - 1) + 255 * stufe * (k - 1);
    return f;
}

std::optional<Namensfeld> NamensfeldFuer(int rundederletzten, int rennen, int slot)
{
    const std::optional<int> spalte = spalteDerRunde(rundederletzten);
    if (!spalte || (slot != 1 && slot != 2))
        return std::nullopt;
    if (rundederletzten == 1)
        return slot == 1 ? std::optional(Spaltenfeld(5, 1)) : std::nullopt;
    if (rennen < 1 || rennen > rundederletzten / 2)
        return std::nullopt;
    return Spaltenfeld(*spalte, 2 * rennen - 2 + slot);
}

Maskenlage MaskenlageFuer(std::optional<int> ersteRunde)
{
    if (!ersteRunde)
        return {};
    const std::optional<int> spalte = spalteDerRunde(*ersteRunde);
    if (!spalte || *spalte == 0 || *spalte == 5)
        return {};
    // For first round 8 the edge is 4470; Frame16b then ends at 4920, just left of column 2 at
    // 4950.
    const int rand = 2070 + 2400 * (*spalte - 1);
    return {true, rand, rand, BildLinks - 1400 - 1200 * (*spalte - 1)};
}

QString TextKuerzen(int schriftgroesse, int maxBreite, const QString& text, const Textbreite& breite)
{
    if (breite(schriftgroesse, text) <= maxBreite)
        return text;
    const QString punkte = QStringLiteral("...");
    QString t = text;
    QString ergebnis = t;
    // An emptied text ends the loop even when the dots alone are too wide.
    do {
        t.chop(1);
        ergebnis = t + punkte;
    } while (!t.isEmpty() && breite(schriftgroesse, ergebnis) > maxBreite);
    return ergebnis;
}

int Baumraster::spalteX(int rundederletzten) const
{
    if (rundederletzten < 1)
        return 150;
    // Rounds after the first: one step to the right each, the winner one step after the final.
    const int schritte =
        std::bit_width(static_cast<unsigned>(erste)) - std::bit_width(static_cast<unsigned>(rundederletzten));
    // First round 32 and round 8 give two steps of 465, so 1080; a round larger than the first
    // stays at 150.
    return 150 + w * std::max(0, schritte);
}

Baumraster RasterFuer(int ersteRunde)
{
    if (ersteRunde >= 32)
        return {32, 44, 465};
    if (ersteRunde >= 16)
        return {16, 66, 550};
    if (ersteRunde >= 8)
        return {8, 88, 480};
    if (ersteRunde >= 4)
        return {4, 88, 550};
    return {2, 88, 550};
}

int KastenOben(int t, int p, int k, int j)
{
    const int stufe = 1 << k;
    // With p = 44, slot 0 of round 1 stands at t + 22, midway between its feeders at t and t + 44.
    return t + p * (stufe - 1) / 2 + j * p * stufe;
}

int SiegerOben(int t, int p, int nb) { return t + p * (nb - 1) / 2; }

int Blockhoehe(int p, int nb) { return p * nb + 20; }

int Rundenzahl(int nb) { return nb < 2 ? 0 : std::bit_width(static_cast<unsigned>(nb)) - 1; }
