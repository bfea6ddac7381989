#include "devices/protokolleintrag.h"

QString ProtokolleintragSeriell(const QString& schnittstelle, const QString& zeile)
{
    // Short names line up as they always did; a long one (/dev/serial/by-id/…) stands whole.
    const QString name = schnittstelle.size() > 5 ? schnittstelle : (schnittstelle + QStringLiteral("   ")).left(5);
    return name + QStringLiteral(" - ") + zeile;
}

QString ProtokolleintragUsb(bool rot, const QString& zeile)
{
    return (rot ? QStringLiteral("USB_r - ") : QStringLiteral("USB_b - ")) + zeile;
}
