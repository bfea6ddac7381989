// Any bytes into the readers of the imports: CSV files (decoding, lines, fields, the column mapping
// and the line rules) and the federation's fixed-width points list. No crash, no hang.
#include "import/importregeln.h"
#include "import/spaltenzuordnung.h"
#include "import/textdatei.h"
#include "import/verbandspunkteliste.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Uses the first byte as a switch and sends the rest through decoding and line splitting into one
// of two readers. One road checks that each entry of the points list carries W or M; the other
// builds a column mapping from the first line and reads the later lines through it. A result
// outside its range ends in abort, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge)
{
    if (laenge < 1)
        return 0;
    const bool punkteliste = daten[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(daten + 1), static_cast<qsizetype>(laenge - 1));
    const QStringList zeilen = ZeilenTrennen(TextDekodieren(bytes, !punkteliste));
    if (punkteliste) {
        const Verbandsliste l = VerbandslisteLesen(zeilen);
        for (const Punktelisteneintrag& e : l.eintraege)
            if (e.geschlecht != u"W" && e.geschlecht != u"M")
                std::abort();
        return 0;
    }
    // Bit 0 chose the road, so bit 1 is free to vary the targets. value(0) gives an empty string
    // when there are no lines.
    std::optional<Spaltenzuordnung> z = ZuordnungAufbauen(zeilen.value(0), TeilnehmerZiele(daten[0] & 2, 1, 6));
    if (!z)
        return 0;
    if (SpaltenAufloesen(*z, zeilen.value(0)))
        return 0;
    for (int i = 1; i < zeilen.size(); ++i) {
        const QStringList felder = FelderTrennen(zeilen.at(i), z->trennzeichen, MaxCsvFelder);
        if (felder.size() > MaxCsvFelder)
            std::abort();
        NamenAufteilen(Feldwert(*z, felder, Ziel::Nachname), Feldwert(*z, felder, Ziel::Vorname));
        GeschlechtErkennen(Feldwert(*z, felder, Ziel::Geschlecht), true);
        const Jahrgangspruefung j = JahrgangPruefen(Feldwert(*z, felder, Ziel::Jahrgang));
        // The year is held to 1900 to 2030 only while grund is empty; with a reason given, its
        // number is not looked at.
        if (j.grund.isEmpty() && (j.jahrgang < 1900 || j.jahrgang > 2030))
            std::abort();
        ZahlAusFeld(Feldwert(*z, felder, Ziel::Punkte));
    }
    return 0;
}
