#include "devices/onlinezeit.h"

#include "app/zeittext.h"

namespace {

// Stored times are hundredths; a device's third decimal is rounded away before anything compares.
double aufHundertstel(double sekunden) { return static_cast<double>(Hundertstel(sekunden)) / 100.0; }

} // namespace

QString ZeitablageText(const Geraetezeit& t, const QString& grund)
{
    const QString kurs = t.kurs == u"r"   ? QStringLiteral("Kurs rot")
                         : t.kurs == u"b" ? QStringLiteral("Kurs blau")
                                          : QStringLiteral("ohne Kurs");
    return QStringLiteral("Zeit nicht zugeordnet – %1, Startnummer %2, Zeit %3: %4")
        .arg(kurs)
        .arg(t.startnr)
        .arg(ZeitAlsText(aufHundertstel(t.zeit)))
        .arg(grund);
}
