#pragma once
// The settings file beside the program and the per-user folder of the last file opened.
#include <QString>

struct Torvidazustand;

// "KandarelP.ini" in the program folder.
QString Einstellungsdateipfad(const Torvidazustand& z);

// Fills data folder, devices and timing options; a missing file or key gives the defaults.
void EinstellungenLesen(Torvidazustand& z);

// Key names as they stand in the file.
namespace Einstellungsschluessel {
inline const QString Data = QStringLiteral("DATA");
inline const QString Time = QStringLiteral("TIME");
inline const QString Online = QStringLiteral("ONLINE");
inline const QString Datadir = QStringLiteral("DATADIR");
inline const QString Device = QStringLiteral("DEVICE");
inline const QString DeviceR = QStringLiteral("DEVICE_R");
inline const QString InterfaceR = QStringLiteral("INTERFACE_R");
inline const QString DeviceB = QStringLiteral("DEVICE_B");
inline const QString InterfaceB = QStringLiteral("INTERFACE_B");
inline const QString Wechselbutton = QStringLiteral("WECHSELBUTTON");
inline const QString Anzeigelaeufer = QStringLiteral("ANZEIGELAEUFER");
inline const QString Uebernahme = QStringLiteral("ÜEBERNAHME");
} // namespace Einstellungsschluessel

// Folder of the competition file opened last (no trailing separator); empty when none is stored.
QString LetztenOrdnerLesen();
bool LetztenOrdnerSchreiben(const QString& ordner);
