/*
 * Builds the operator's texts for a device time in nested steps: the course, then start number and
 * time, then the reason it found no place.
 */
#include "devices/onlinezeit.h"

#include "app/zeittext.h"
#include "devices/geraeteziel.h"

QString Kursangabe(const QString& kurs)
{
    return kurs == u"r"   ? QStringLiteral("Kurs rot")
           : kurs == u"b" ? QStringLiteral("Kurs blau")
                          : QStringLiteral("ohne Kurs");
}

QString Geraetezeitangabe(const Geraetezeit& t)
{
    // A line without a start number (automatic mode, or none sent) names none.
    const QString nummer =
        t.startnr != 0 ? QStringLiteral("Startnummer %1").arg(t.startnr) : QStringLiteral("ohne Startnummer");
    return QStringLiteral("%1, %2, Zeit %3").arg(Kursangabe(t.kurs), nummer, ZeitAlsText(AufHundertstel(t.zeit)));
}

QString ZeitablageText(const Geraetezeit& t, const QString& grund)
{
    // One call fills both places, so a place marker inside an inserted text is not filled in turn.
    return QStringLiteral("Zeit nicht zugeordnet – %1: %2").arg(Geraetezeitangabe(t), grund);
}
