#include "devices/onlinezeit.h"

#include "app/zeittext.h"
#include "devices/geraeteziel.h"

QString ZeitablageText(const Geraetezeit& t, const QString& grund)
{
    const QString kurs = t.kurs == u"r"   ? QStringLiteral("Kurs rot")
                         : t.kurs == u"b" ? QStringLiteral("Kurs blau")
                                          : QStringLiteral("ohne Kurs");
    return QStringLiteral("Zeit nicht zugeordnet – %1, Startnummer %2, Zeit %3: %4")
        .arg(kurs)
        .arg(t.startnr)
        .arg(ZeitAlsText(AufHundertstel(t.zeit)))
        .arg(grund);
}
