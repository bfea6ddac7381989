/*
 * The time counts only for ErgGeraetezeit and ErgHandzeit, formatted alike with "rnd", so the
 * trailing asterisk alone tells the two apart.
 */
#include "app/ergebnistext.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"

QString Ergebnistext(int ergcode, double zeit)
{
    switch (ergcode) {
    case ErgGeraetezeit: return ZeitAlsText(zeit, QStringLiteral("rnd"));
    case ErgNaS: return QStringLiteral("NaS");
    case ErgNiZ: return QStringLiteral("NiZ");
    case ErgDis: return QStringLiteral("Dis");
    case ErgHandzeit: return ZeitAlsText(zeit, QStringLiteral("rnd")) + QLatin1Char('*');
    default: return {};
    }
}
