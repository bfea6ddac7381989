#include "devices/onlinezeit.h"

#include "app/zeittext.h"
#include "devices/geraeteziel.h"

namespace {

QString kursText(const QString& kurs)
{
    return kurs == u"r"   ? QStringLiteral("Kurs rot")
           : kurs == u"b" ? QStringLiteral("Kurs blau")
                          : QStringLiteral("ohne Kurs");
}

// The beginning of ZeitablageText up to the time.
QString anfang(const QString& kurs, int startnr)
{
    return QStringLiteral("Zeit nicht zugeordnet – %1, Startnummer %2, Zeit ").arg(kursText(kurs)).arg(startnr);
}

} // namespace

QString ZeitablageText(const Geraetezeit& t, const QString& grund)
{
    return anfang(t.kurs, t.startnr) + QStringLiteral("%1: %2").arg(ZeitAlsText(AufHundertstel(t.zeit)), grund);
}
