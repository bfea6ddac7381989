#pragma once
// The entries of the COM log, as the device road writes them.
#include <QString>

// An entry of a serial port: the interface name ("COM1" padded to five characters, a longer name whole), " - ", the
// line.
QString ProtokolleintragSeriell(const QString& schnittstelle, const QString& zeile);
// An entry of a USB timer or a typed telegram: "USB_r - " or "USB_b - " and the line.
QString ProtokolleintragUsb(bool rot, const QString& zeile);
