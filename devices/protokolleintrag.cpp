#include "devices/protokolleintrag.h"

QString ProtokolleintragSeriell(const QString& schnittstelle, const QString& zeile)
{
    return (schnittstelle + QStringLiteral("   ")).left(5) + QStringLiteral(" - ") + zeile;
}

QString ProtokolleintragUsb(bool rot, const QString& zeile)
{
    return (rot ? QStringLiteral("USB_r - ") : QStringLiteral("USB_b - ")) + zeile;
}
