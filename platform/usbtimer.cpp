/*
 * Keeps the timer in memory: sent commands are collected in a list and fed lines go out as
 * zeileEmpfangen, both only while an index is open.
 */
#include "platform/usbtimer.h"

bool UsbTimerEinspeisung::oeffnen(int index)
{
    // The count starts at 0, so every index is refused until anzahlSetzen() raises it.
    if (index < 0 || index >= m_anzahl)
        return false;
    m_offenerIndex = index;
    return true;
}

int UsbTimerEinspeisung::befehlSenden(const QString& zeile)
{
    if (!istOffen())
        return -1;
    // Recorded even when m_sendestatus reports a failure.
    m_gesendet << zeile;
    return m_sendestatus;
}

bool UsbTimerEinspeisung::zeileEinspeisen(const QString& zeile)
{
    if (!istOffen())
        return false;
    emit zeileEmpfangen(zeile);
    return true;
}
