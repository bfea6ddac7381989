/*
 * Keeps ProtokollOffen set for as long as the window object exists, which closing ends through
 * WA_DeleteOnClose.
 */
#include "devices/comprotokoll.h"

#include "app/zustand.h"

COM_Protokoll::COM_Protokoll(Torvidazustand& z) : QWidget(nullptr), m_z(z)
{
    setObjectName(QStringLiteral("COM_Protokoll"));
    setWindowTitle(QStringLiteral("COM Protokoll"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_z.ProtokollOffen = true;
}

COM_Protokoll::~COM_Protokoll() { m_z.ProtokollOffen = false; }
